#include "InvalidaMov.h"
#include "InvalidaMovRotinas.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDControleOrcamentario.h"
#include "MDOrcamento.h"
#include "MDParametros.h"
#include "MDPermissao.h"
#include "MDPlugins.h"
#include "MDuMovUtil.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopedValueRollback>
#include <climits>

namespace {

const QString kInvCancelada = QStringLiteral("Operação cancelada pelo usuário!");

QString InvStatusMovimento(int IdMov)
{
  return ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                      {CurrentCodColigada(), IdMov}, QString())
      .toString()
      .trimmed();
}

bool InvSim(const QString& Pergunta) { return MessageDlg(Pergunta, mtConfirmation, mbYes | mbNo) == mrYes; }

// The movements' query of the last operation, closed, with its fields kept for the next
// operation; one started while another holds it makes its own.
thread_local std::unique_ptr<TQXSQuery> MovimentosGuardados;

// Whether the movements' query an operation leaves may serve the next one: nothing outside
// the operation's own steps looked at it (no plug-in command), it was opened and left as read,
// and it holds a database that its use keeps neither alive nor connected beyond its own life.
bool GuardaMovimentos(TQXSQuery* Q)
{
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->Count() > 0)
    return false;
  const TDatabase* db = Q->HeldDatabase();
  if (!db || db->Temporary || !db->KeepConnection || Q->FieldCount() == 0 || Q->Filtered() ||
      (Q->Active() && (Q->State() != dsBrowse || Q->UpdatesPending())))
    return false;
  Q->Close();
  return !Q->Active();
}

}  // namespace

void OrcamentoMovimento(const QString& CodTmv, int IdMov, bool Inclusao)
{
  ControleOrcamentoSelecionado(CodTmv, IdMov, Inclusao, Inclusao ? QStringLiteral("2") : QStringLiteral("0"),
                               !Inclusao);
}

// ---------------------------------------------------------------------------------------

TInvalidaMov::TInvalidaMov(const QString& CodTmv_) : CodTmv(CodTmv_), Exclusao(std::make_unique<TExclusaoMov>())
{
  Tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
}

TInvalidaMov::~TInvalidaMov()
{
  if (!Movimentos)
    return;
  try {
    if (GuardaMovimentos(Movimentos.get()))
      MovimentosGuardados = std::move(Movimentos);
  } catch (...) {
    // a query that fails to close is not kept
  }
}

void TInvalidaMov::SetOperacao(const QString& Valor)
{
  Operacao = Valor;
  if (Valor == OpCancelar)
    NovoStatus = QStringLiteral("C");
  else if (Valor == OpPerda)
    NovoStatus = QStringLiteral("D");
  else if (Valor != OpExcluir)
    throw Exception(QStringLiteral("Operação a ser executada ainda não definida!"));
}

void TInvalidaMov::Executa(const QString& Operacao_, int IdMov, const QString& Motivo_, const QDateTime& Data)
{
  DataCancelamento = Data;
  Motivo = Motivo_;
  SetOperacao(Operacao_);
  if (Operacao == OpCancelar) {
    TQXSPlugin* plugins = QXSPlugin();
    if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnCancelamentoMovimento"))) {
      TPlgCancelMov plg;
      plg.IdMov = IdMov;
      plg.DataCancelamento = DataCancelamento;
      plg.CodTmv = CodTmv;
      plg.Motivo = Motivo;
      plugins->Commands()->Execute(QStringLiteral("ccOnCancelamentoMovimento"), false, &plg);
      if (InvStatusMovimento(IdMov) == QLatin1String("C"))
        return;
    }
  }
  ProcessaMovimento(IdMov);
}

// The movements' rows are read once they are locked; until then their identifiers only.
// The operation's steps read the columns listed; a plug-in command may read any, and then the
// rows are read whole.
void TInvalidaMov::AbreMovimentos(const QString& Condicao, const QVariantList& Valores)
{
  const QString ordem = QStringLiteral(" ORDER BY IDMOV");
  TQXSPlugin* plugins = QXSPlugin();
  const bool inteiros = plugins && plugins->Commands()->Count() > 0;
  // the listed columns start with the identifier: their text reads the identifiers too, and
  // is prepared once for both reads
  const QString texto = (inteiros ? QStringLiteral("SELECT * FROM TMOV WHERE ")
                                  : QStringLiteral("SELECT IDMOV, CODTMV, STATUS, CODFILIAL, IDLOTEPROCESSOREFAT, "
                                                   "IDMOVRELAC, GERADOPORCONTATRABALHO, IDOBJRN, FLAGPROCESSADO, "
                                                   "GEROUFATURA, CODLOTE, CONTABILIZADOPORTOTAL, IDMOVCFO FROM TMOV "
                                                   "WHERE ")) +
                        Condicao + ordem;
  if (!Movimentos && MovimentosGuardados) {
    // kept for the database the operation runs on
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    std::unique_ptr<TQXSQuery> guardado = std::move(MovimentosGuardados);
    if (guardado->HeldDatabase() == db)
      Movimentos = std::move(guardado);
  }
  if (Movimentos) {
    // opened again on the same columns, its fields are the ones it had
    Movimentos->Close();
    PrepareSQLDataSet(Movimentos.get(), texto, Valores);
  } else {
    Movimentos = CreateSQLQuery(texto, Valores);
    Movimentos->KeepDefaultFields = true;
  }
  FIds.clear();
  for (const QVariantList& l :
       SelectSQLRowsDB(nullptr, inteiros ? QStringLiteral("SELECT IDMOV FROM TMOV WHERE ") + Condicao + ordem : texto,
                       Valores, INT_MAX))
    FIds << l.value(0).toInt();
}

// The selected movement with the movements of billing Processo that came from its origins;
// a null billing leaves it alone. One text for both, so the reads are prepared once; the
// identifiers are a list, so the movements are found by their key (an OR would scan them).
void TInvalidaMov::AbreMovimentosDoFaturamento(int IdMov, const QVariant& Processo)
{
  const int col = CurrentCodColigada();
  AbreMovimentos(QStringLiteral("CODCOLIGADA = :1 AND IDMOV IN (SELECT :2 UNION ALL SELECT R.IDMOVDESTINO FROM "
                                "TMOVRELAC R WHERE R.CODCOLDESTINO = :3 AND R.TIPORELAC IN ('P', 'Q') AND R.IDPROCESSO "
                                "= :4 AND EXISTS (SELECT 1 FROM TMOVRELAC S WHERE S.CODCOLDESTINO = :5 AND "
                                "S.IDMOVDESTINO = :6 AND S.TIPORELAC IN ('P', 'Q') AND S.CODCOLORIGEM = R.CODCOLORIGEM "
                                "AND S.IDMOVORIGEM = R.IDMOVORIGEM))"),
                 {col, IdMov, col, Processo, col, IdMov});
}

QList<int> TInvalidaMov::IdsMovimentos() { return FIds; }

void TInvalidaMov::DeterminaMovimentos(int IdMov)
{
  const int col = CurrentCodColigada();
  OrigemFaturada = true;
  if (CodTmv.left(3) == QLatin1String("1.1") && Operacao == OpCancelar && DeterminaGrupoCotacao(IdMov))
    return;
  // the selected movement comes from its origin's last billing: then the last billing it came
  // from, asked with it (a relation the question finds has its billing, so the answer is not
  // empty)
  const QVariant ultimo =
      ExecSQLValor(QStringLiteral(
                       "SELECT MAX(T.IDPROCESSO) FROM TMOVRELAC T WHERE T.CODCOLDESTINO = :1 AND T.IDMOVDESTINO = :2 "
                       "AND T.TIPORELAC IN ('P', 'Q') AND EXISTS (SELECT 1 FROM TMOVRELAC R, TMOV O WHERE "
                       "R.CODCOLDESTINO = :3 AND R.IDMOVDESTINO = :4 AND R.TIPORELAC IN ('P', 'Q') AND O.CODCOLIGADA = "
                       "R.CODCOLORIGEM AND O.IDMOV = R.IDMOVORIGEM AND O.STATUS = 'F' AND R.IDPROCESSO = (SELECT "
                       "MAX(U.IDPROCESSO) FROM TMOVRELAC U WHERE U.CODCOLORIGEM = R.CODCOLORIGEM AND U.IDMOVORIGEM = "
                       "R.IDMOVORIGEM AND U.TIPORELAC = 'P'))"),
                   {col, IdMov, col, IdMov}, QVariant());
  OrigemFaturada = ultimo.isValid() && !ultimo.isNull();
  const int processo = OrigemFaturada ? ultimo.toInt() : -1;
  TipoGrupo = processo < 0 ? 0 : 1;
  AbreMovimentosDoFaturamento(IdMov, processo < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(processo));
  const int total = IdsMovimentos().size();
  if (total > 1 &&
      !InvSim(
          QStringLiteral("A operação de %1 será realizada não só sobre o movimento selecionado mas sobre os %2 "
                         "movimentos gerados simultaneamente durante o faturamento do pedido.\rConfirma a operação?")
              .arg(Operacao)
              .arg(total)))
    throw Exception(kInvCancelada);
}

bool TInvalidaMov::DeterminaGrupoCotacao(int IdMov)
{
  const int col = CurrentCodColigada();
  if (ExecSQLValor(QStringLiteral("SELECT STSCOMPRAS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, IdMov},
                   QString())
          .toString()
          .trimmed() != QLatin1String("G"))
    return false;
  // without quotations in this database no movement comes from one
  if (!InvTemTabela(QStringLiteral("TCCOTACAOITMMOV")))
    return false;
  TipoGrupo = 2;
  const QVariant cotacao =
      ExecSQLValor(QStringLiteral("SELECT MIN(CODCOTACAO) FROM TCCOTACAOITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 "
                                  "AND TIPOMOVCOMPRAS = 2"),
                   {col, IdMov}, 0);
  AbreMovimentos(QStringLiteral("CODCOLIGADA = :1 AND STATUS <> 'C' AND IDMOV IN (SELECT I.IDMOV FROM TITMMOV I, "
                                "TCCOTACAOITMMOV C WHERE C.CODCOLIGADA = I.CODCOLIGADA AND C.IDMOV = I.IDMOV AND "
                                "C.NSEQITMMOV = I.NSEQITMMOV AND I.CODCOLIGADA = :2 AND C.CODCOTACAO = :3 AND "
                                "C.TIPOMOVCOMPRAS = 2)"),
                 {col, col, cotacao});
  const QList<int> ids = IdsMovimentos();
  bool restringe = false;
  if (ids.size() > 1) {
    QVariant permite = 0;
    if (InvTemTabela(QStringLiteral("TCPARAMETROS"))) {
      if (!Movimentos->Active())
        Movimentos->Open();
      const QVariant filial = Movimentos->FieldByName(QStringLiteral("CODFILIAL"))->Value();
      permite = ExecSQLValor(QStringLiteral("SELECT PERMITECOTPARCGERADO FROM TCPARAMETROS WHERE CODCOLIGADA = :1 AND "
                                            "CODFILIAL = :2"),
                             {col, filial}, QVariant());
      if (permite.isNull())
        permite = ExecSQLValor(QStringLiteral("SELECT PERMITECOTPARCGERADO FROM TCPARAMETROS WHERE CODCOLIGADA = :1 "
                                              "AND (CODFILIAL IS NULL OR CODFILIAL = 0)"),
                               {col}, 0);
    }
    if (permite.toInt() == 1)
      restringe = true;
    else if (!InvSim(QStringLiteral("A operação de %1 verificou que existem outros movimentos gerados simultaneamente "
                                    "durante o faturamento do pedido.\rDeseja cancelar todos os movimentos e reabrir a "
                                    "cotação?")
                         .arg(Operacao))) {
      if (!InvSim(QStringLiteral("ATENÇÃO: os itens que deram origem a esse movimento serão excluídos da "
                                 "cotação.\r\nConfirma cancelamento do movimento?")))
        throw Exception(kInvCancelada);
      restringe = true;
    }
  }
  if (restringe) {
    AbreMovimentosDoFaturamento(IdMov, QVariant(QMetaType(QMetaType::Int)));
    TodosDaCotacao = false;
  }
  return !IdsMovimentos().isEmpty();
}

void TInvalidaMov::ProcessaMovimento(int IdMov)
{
  // reference rows (document types, parties, cash accounts, user filters) are read once for
  // the movements and entries of the operation
  TLeiturasOperacao leituras;
  FDependenciasExcluidas.clear();
  DeterminaMovimentos(IdMov);
  const QList<int> ids = IdsMovimentos();
  QStringList textos;
  for (int id : ids)
    textos << QString::number(id);
  TPermissao::VerificaPermissaoMovimentos(Operacao == OpExcluir ? OpExcluir : OpCancelar, textos.join(u';'), true, 0);

  const int col = CurrentCodColigada();
  const bool formaPagamento = Tmv && Tmv->ProcuraCampo(QStringLiteral("EDITARFORMAPAGAMENTO")) &&
                              Tmv->ProcuraCampo(QStringLiteral("EDITARFORMAPAGAMENTO"))->GetAsInteger() != 0;
  // a deleted movement takes its payment rows along, whatever its type edits
  const bool pagamentos = formaPagamento || Operacao == OpExcluir;
  if (pagamentos) {
    Pagamentos.clear();
    for (int id : ids)
      ForEachSQLRecord(QStringLiteral("SELECT IDSEQPAGTO FROM TMOVPAGTO WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                       {col, id}, [this](TDataSet* D) { Pagamentos << D->Fields(0)->AsString(); });
  }

  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  const QScopedValueRollback desfeita(FDesfeitaInteira, propria);
  try {
    // the selected movement is locked before its status is read again: a second station
    // doing the same waits here and then finds nothing to do
    InvGravaStatus(col, IdMov, QString());
    // the covered movements as they stand now; the selected one's status read among them
    Movimentos->Close();
    Movimentos->Open();
    bool pode = false;
    bool lido = false;
    for (Movimentos->First(); !Movimentos->Eof() && !lido; Movimentos->Next())
      if (InvInteiro(Movimentos.get(), "IDMOV") == IdMov) {
        lido = true;
        pode = !(Operacao == OpCancelar && InvTexto(Movimentos.get(), "STATUS") == QLatin1String("C"));
      }
    Movimentos->First();
    if (!lido)
      pode = PodeExecutarOperacao(Operacao, IdMov);
    if (!pode) {
      if (propria)
        db->Rollback();
      return;
    }

    TrataMovimentos(IdMov);
    // the billing relations of a movement, on both sides
    const QString relacoes = QStringLiteral(
        "DELETE FROM TMOVRELAC WHERE ((CODCOLDESTINO = :1 AND IDMOVDESTINO = :2) OR (CODCOLORIGEM = :3 AND "
        "IDMOVORIGEM = :4)) AND TIPORELAC IN ('P', 'Q')");
    if (!OrigemFaturada)
      ExecSQLCommand(relacoes, {col, IdMov, col, IdMov});
    if (TipoGrupo != 0) {
      ReabreOrigens(IdMov);
      for (int id : ids)
        ExecSQLCommand(relacoes, {col, id, col, id});
    }
    if (Operacao == OpExcluir) {
      // every movement of the group goes whole: none is left behind without its rows
      for (int id : ids) {
        ExcluiLinhasFinanceiras(id);
        ExecSQLCommand(QStringLiteral("DELETE FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, id});
      }
    } else {
      ExcluiLinhasFinanceiras(IdMov);
      for (int id : ids)
        InvGravaStatus(col, id, NovoStatus, true, DataCancelamento);
    }
    if (pagamentos) {
      // the selected movement's payment links went with its financial rows above
      if (Operacao == OpExcluir && !ids.contains(IdMov))
        ExecSQLCommand(QStringLiteral("DELETE FROM TMOVPAGTO WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, IdMov});
      for (const QString& p : std::as_const(Pagamentos))
        ExecSQLCommand(QStringLiteral("DELETE FROM TPAGTO WHERE CODCOLIGADA = :1 AND IDSEQPAGTO = :2"),
                       {col, p.toInt()});
    }
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

void TInvalidaMov::ExcluiLinhasFinanceiras(int IdMov)
{
  const int col = CurrentCodColigada();
  const QString lancamentos =
      QStringLiteral("IDLAN IN (SELECT L.IDLAN FROM FLAN L WHERE L.CODCOLIGADA = :2 AND L.IDMOV = :3)");
  const auto dosLancamentos = [&](const QSet<QString>& Vazias) {
    for (const char* t : {"TPAGTO", "FLOGVALORES", "FLANBAIXA"})
      if (!Vazias.contains(QLatin1String(t)))
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND ").arg(QLatin1String(t)) + lancamentos,
                       {col, col, IdMov});
  };
  if (Operacao == OpExcluir && FDependenciasExcluidas.contains(IdMov)) {
    // with no entry of the movement left (a deletion removed them before) these find nothing
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, IdMov}))
      return;
    dosLancamentos({});
    return;
  }
  // the tables holding none of the movement's rows, asked at once, are not deleted from; a
  // deletion only takes rows away, so a table found empty stays so
  static const QString pergunta = [] {
    QStringList partes;
    int n = 0;
    const auto marca = [&n] { return QStringLiteral(":%1").arg(++n); };
    for (const char* t : {"TMOVLAN", "TMOVPAGTO"})
      partes << QStringLiteral("SELECT '%1' AS TABELA WHERE EXISTS (SELECT 1 FROM %1 WHERE CODCOLIGADA = ")
                        .arg(QLatin1String(t)) +
                    marca() + QStringLiteral(" AND IDMOV = ") + marca() + u')';
    for (const char* t : {"TPAGTO", "FLOGVALORES", "FLANBAIXA"})
      partes << QStringLiteral("SELECT '%1' AS TABELA WHERE EXISTS (SELECT 1 FROM %1 WHERE CODCOLIGADA = ")
                        .arg(QLatin1String(t)) +
                    marca() + QStringLiteral(" AND IDLAN IN (SELECT L.IDLAN FROM FLAN L WHERE L.CODCOLIGADA = ") +
                    marca() + QStringLiteral(" AND L.IDMOV = ") + marca() + QStringLiteral("))");
    return partes.join(QStringLiteral(" UNION ALL "));
  }();
  QSet<QString> vazias{QStringLiteral("TMOVLAN"), QStringLiteral("TMOVPAGTO"), QStringLiteral("TPAGTO"),
                       QStringLiteral("FLOGVALORES"), QStringLiteral("FLANBAIXA")};
  for (const QVariantList& l :
       SelectSQLRowsDB(nullptr, pergunta, {col, IdMov, col, IdMov, col, col, IdMov, col, col, IdMov, col, col, IdMov},
                       INT_MAX))
    vazias.remove(l.value(0).toString().trimmed());
  for (const char* t : {"TMOVLAN", "TMOVPAGTO"})
    if (!vazias.contains(QLatin1String(t)))
      ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(QLatin1String(t)),
                     {col, IdMov});
  // the movement's payment links went first: they point at the payment rows deleted next
  dosLancamentos(vazias);
}

void TInvalidaMov::ReabreOrigens(int IdMov)
{
  bool reabre = true;
  if (TQXSPlugin* plugins = QXSPlugin()) {
    TPlgReabreMovimentoOrigem plg;
    plg.IdMov = IdMov;
    plg.Reabre = true;
    plugins->Commands()->Execute(QStringLiteral("ccOnReabreMovimentoOrigem"), false, &plg);
    reabre = plg.Reabre;
  }
  if (!reabre || !OnReabreOrigem)
    return;
  const int col = CurrentCodColigada();
  // each origin once, however many relations lead to it
  QList<int> origens;
  const auto junta = [&origens](const QString& Sql, const QVariantList& Valores) {
    for (const QVariantList& l : SelectSQLRowsDB(nullptr, Sql, Valores, INT_MAX)) {
      const int id = l.value(0).toInt();
      if (!origens.contains(id))
        origens << id;
    }
  };
  if (TipoGrupo == 2 && TodosDaCotacao)
    junta(QStringLiteral("SELECT DISTINCT M.IDMOV FROM TMOV M, TCCOTACAOITMMOV C, TMOVRELAC R WHERE "
                         "M.CODCOLIGADA = :1 AND M.STATUS = 'F' AND C.CODCOLIGADA = M.CODCOLIGADA AND "
                         "C.IDMOV = M.IDMOV AND C.TIPOMOVCOMPRAS = 1 AND C.CODCOTACAO IN (SELECT "
                         "S.CODCOTACAO FROM TCCOTACAOITMMOV S WHERE S.CODCOLIGADA = :2 AND S.IDMOV = :3 "
                         "AND S.TIPOMOVCOMPRAS = 2) AND R.CODCOLORIGEM = M.CODCOLIGADA AND R.IDMOVORIGEM "
                         "= M.IDMOV AND R.TIPORELAC IN ('P', 'Q') AND R.CODCOLDESTINO = :4 ORDER BY M.IDMOV"),
          {col, col, IdMov, col});
  else
    junta(QStringLiteral("SELECT DISTINCT R.IDMOVORIGEM FROM TMOVRELAC R, TMOV O WHERE R.CODCOLDESTINO = "
                         ":1 AND R.IDMOVDESTINO = :2 AND R.TIPORELAC IN ('P', 'Q') AND O.CODCOLIGADA = "
                         "R.CODCOLORIGEM AND O.IDMOV = R.IDMOVORIGEM AND O.STATUS = 'F' ORDER BY "
                         "R.IDMOVORIGEM"),
          {col, IdMov});
  for (int id : std::as_const(origens))
    OnReabreOrigem(this, id);
}

// ---------------------------------------------------------------------------------------

bool PodeExecutarOperacao(const QString& Operacao, int IdMov)
{
  const QVariant status = ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                       {CurrentCodColigada(), IdMov}, QVariant());
  if (!status.isValid())
    return false;
  return !(Operacao == OpCancelar && status.toString().trimmed() == QLatin1String("C"));
}

void ExecutaOperacaoLista(const QString& CodTmv, TSelectionList* Lista, const QString& Motivo,
                          const TReabreOrigemEvent& OnReabreOrigem, const QDateTime& Data, const QString& Operacao)
{
  TInvalidaMov processador(CodTmv);
  processador.OnReabreOrigem = OnReabreOrigem;
  for (int i = 0; i < Lista->Count(); ++i) {
    const int id = Lista->Strings(i).trimmed().toInt();
    // open attendances live in the workflow's tables, where this database has them
    if (InvTemTabela(QStringLiteral("HATENDIMENTOEXT")) && MovimentoTemAtendimento(id))
      throw Exception(
          QStringLiteral("Movimento em WorkFlow para aprovação. É necessário concluir o atendimento "
                         "gerado no QX Cursio!!!"));
    if (!PodeExecutarOperacao(Operacao, id))
      continue;
    processador.Executa(Operacao, id, Motivo, Data);
  }
}

void ExecutaOperacaoMovimento(const QString& CodTmv, int IdMov, const QString& Motivo,
                              const TReabreOrigemEvent& OnReabreOrigem, const QDateTime& Data, const QString& Operacao)
{
  TSelectionList lista;
  lista.AddSelecao(QString::number(IdMov));
  ExecutaOperacaoLista(CodTmv, &lista, Motivo, OnReabreOrigem, Data, Operacao);
}

void CancelaMovimento(const QString& CodTmv, int IdMov, const QString& Motivo, const QDateTime& Data,
                      const QString& Operacao)
{
  TSelectionList lista;
  lista.AddSelecao(QString::number(IdMov));
  CancelaMovimentos(CodTmv, &lista, Motivo, Data, Operacao);
}

void CancelaMovimentos(const QString& CodTmv, TSelectionList* Lista, const QString& Motivo, const QDateTime& Data,
                       const QString& Operacao)
{
  TReabrePedido reabre;
  ExecutaOperacaoLista(
      CodTmv, Lista, Motivo, [&reabre](TInvalidaMov* S, const QVariant& Id) { reabre.ReabreOrigem(S, Id); }, Data,
      Operacao);
}
