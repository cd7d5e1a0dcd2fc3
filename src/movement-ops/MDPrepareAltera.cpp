/*
 * Changes a movement or one of its items after undoing the effects of its processing. The update
 * functions check the user's right, have the module unprocess the movement, and then write the
 * named columns with one UPDATE built from parallel lists of names, values and kinds. Deleting an
 * item goes further: it renumbers the remaining items and processes the movement again. Failures
 * travel as exceptions carrying a general message; the int-returning variants turn them into 0 and
 * keep the text for UltimoErroPrepare.
 */
#include "MDPrepareAltera.h"
#include "InvalidaMov.h"
#include "MDCacheTMV.h"
#include "MDEstornoContabilMov.h"
#include "MDMovHistorico.h"
#include "MDMovRotinas.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "MDPrepare.h"
#include "MDPrepareServicos.h"
#include "MDServicosOutrosModulos.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <QtCore/QSet>
#include <functional>
#include <memory>

namespace {

// Shared by all callers of the int-returning functions: each failure overwrites it and each
// success clears it, so it must be read before the next such call.
QString GUltimoErroPrepare;

// A missing type or a missing field counts as switched off.
bool AlteraTipoLigado(const TTMV* Tipo, const char* Campo)
{
  const TTMVItem* i = Tipo ? Tipo->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && i->GetAsInteger() != 0;
}

// The value as its kind binds it: floating point, currency and decimal as numbers; a null
// keeps a null of that kind.
QVariant AlteraValor(const QVariant& Valor, const QVariant& Tipo)
{
  // A missing kind converts to 0, which leaves the value untouched. With kind 6 the text "12.5" is
  // bound as the number 12.5.
  const int t = Tipo.toInt();
  if (t == 6 || t == 7 || t == 8)
    return Valor.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(Valor.toDouble());
  return Valor;
}

// The columns of the table, upper case.
QSet<QString> AlteraColunas(const QString& Tabela)
{
  // The condition is never true, so no rows come back, yet the result still describes its columns.
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
  QSet<QString> r;
  for (int i = 0; i < q->FieldCount(); ++i)
    r.insert(q->Fields(i)->FieldName.toUpper());
  return r;
}

// The SET list of the given values and their values; names the table lacks are refused,
// the ignored names are left out.
void AlteraMontaSet(const QString& Tabela, const QStringList& Nomes, const QVariantList& Valores,
                    const QVariantList& Tipos, const QSet<QString>& Ignorar, QStringList& Sets, QVariantList& Params)
{
  // The names go into the statement as text, so only those found among the table's real columns
  // are let through.
  const QSet<QString> colunas = AlteraColunas(Tabela);
  for (qsizetype i = 0; i < Nomes.size(); ++i) {
    const QString nome = Nomes.at(i).trimmed().toUpper();
    if (nome.isEmpty() || Ignorar.contains(nome))
      continue;
    if (!colunas.contains(nome))
      throw Exception(QStringLiteral("O campo %1 não pertence à tabela %2.").arg(nome, Tabela));
    const QVariant v = i < Valores.size() ? Valores.at(i) : QVariant();
    // A missing or invalid value leaves its column unchanged, whereas a valid null is written as
    // null.
    if (!v.isValid())
      continue;
    Params << AlteraValor(v, i < Tipos.size() ? Tipos.at(i) : QVariant());
    // Markers are numbered by the values kept, not by list position. For "A;IDMOV;B" with IDMOV
    // ignored, the result is A = :1 and B = :2.
    Sets << nome + QStringLiteral(" = :") + QString::number(Params.size());
  }
}

// Runs Passo; a failure comes out as Mensagem followed by its cause.
void AlteraEmbrulha(const QString& Mensagem, const std::function<void()>& Passo)
{
  // An abort is caught first and passes on unchanged, without the added message.
  try {
    Passo();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    throw Exception(Mensagem + QStringLiteral("\r\n") + E.Message());
  }
}

void AlteraVerificaDireito(int IdMov)
{
  TPermissao::VerificaPermissaoMovimentos(OpMov::Alterar, QString::number(IdMov), true, 0);
}

// Gives back IdMov on success and 0 on failure, with the message stored. An abort still reaches
// the caller as an exception and leaves the stored message as it was.
int AlteraCaptura(const std::function<void()>& Passo, int IdMov)
{
  try {
    Passo();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    GUltimoErroPrepare = E.Message();
    return 0;
  }
  GUltimoErroPrepare.clear();
  return IdMov;
}

}  // namespace

QString UltimoErroPrepare() { return GUltimoErroPrepare; }

// Undoes the effects of processing in turn: invoice check, stock, budget control, accounting. The
// status becomes 'R' only after these, so an exception on the way keeps that last update from
// running.
void TfdmPrepare::DesprocessaMovimento(int IdMov, bool AtualizaCusto)
{
  const int col = CurrentCodColigada();
  AbreMovimento(IdMov);
  if (qMov->IsEmpty())
    throw Exception(QStringLiteral("Movimento Id. %1 não encontrado!").arg(IdMov));
  // The type must be loaded from this movement before it is read, since the settings below decide
  // which effects there are to undo.
  SetTipoMovimento(qMov->FieldByName(QStringLiteral("CODTMV"))->AsString());
  TTMV* tipo = TipoMovimento();
  ExecSQLCommand(QStringLiteral(
                     "UPDATE TMOV SET HORULTIMAALTERACAO = :1, CODUSUARIO = :2 WHERE CODCOLIGADA = :3 AND IDMOV = :4"),
                 {DataHoraSemMilissegundos(), QXSApplication()->GetCodUsuario(), col, IdMov});
  if (AlteraTipoLigado(tipo, "FATURA"))
    CriaFinanceiro()->VerificaGerouFatura(IdMov, nullptr, true);
  if (tipo->AfetaSaldo())
    AtualizaEstoqueMovimento(IdMov, false, false, AtualizaCusto, tipo->GetPrefixoCodigo() == QLatin1String("3.1"));
  ControleOrcamentoPreparado(tipo, IdMov, true);
  // The lot and the by-total flag come from the header as it was opened at the start.
  if (MovimentoContabilizado(IdMov))
    ExcluiContabilidadeMov(IdMov, qMov->FieldByName(QStringLiteral("CODLOTE"))->AsVariant(),
                           qMov->FieldByName(QStringLiteral("CONTABILIZADOPORTOTAL"))->AsInteger() == 1, true);
  // its effects are gone: it reads as not processed until processed again
  ExecSQLCommand(QStringLiteral(
                     "UPDATE TMOV SET STATUS = 'R', FLAGPROCESSADO = 0 WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                 {col, IdMov});
  // Opened again so that the datasets show the new status, user and time instead of the values
  // read before the updates.
  AbreMovimento(IdMov);
}

void TfdmPrepare::ExcluiItem(int IdMov, int NSeqItmMov)
{
  const int col = CurrentCodColigada();
  // Counted before anything is deleted, so 1, not 0, leads on to removing the whole movement. With
  // 3 items the method ends after the item's own rows.
  const int itens = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                 {col, IdMov}, -1)
                        .toInt();
  // the relations of this item alone: those of the other items stay
  TExclusaoMov exclusao;
  exclusao.ExcluiRelacoesItens(IdMov, NSeqItmMov);
  exclusao.ExcluiTabelaItem(QStringLiteral("TITMMOVLOGFAT"), IdMov, NSeqItmMov);
  // The row in TITMMOV goes last, after the rows that hang from it.
  for (const char* t : {"TITMNUMSERIEPRD", "TITMLOTEPRD", "TITMMOVCOMPL", "TITMMOVHISTORICO", "TTRBMOV", "TITMMOVGRD",
                        "TITMMOVRATDEP", "TITMMOVRATCCU", "TITMMOV"})
    exclusao.ExcluiTabelaItem(QLatin1String(t), IdMov, NSeqItmMov);
  if (itens != 1)
    return;
  // the last item: the movement goes as well
  const QString relacoes =
      QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOL%1 = :1 AND IDMOV%1 = :2 AND TIPORELAC IN ('P', 'Q')");
  // The placeholder occurs twice and both are filled, giving CODCOLDESTINO and IDMOVDESTINO here.
  // The second run covers relations in which the movement is the origin.
  ExecSQLCommand(relacoes.arg(QStringLiteral("DESTINO")), {col, IdMov});
  ExecSQLCommand(relacoes.arg(QStringLiteral("ORIGEM")), {col, IdMov});
  exclusao.ExcluiRelacoesItens(IdMov, 0);
  exclusao.ExcluiTabela(QStringLiteral("TMOVLOGFAT"), IdMov);
  // The payment numbers are collected first because they are reached through TMOVPAGTO, whose rows
  // are deleted before those of TPAGTO.
  QList<int> pagamentos;
  ForEachSQLRecord(QStringLiteral(
                       "SELECT B.IDSEQPAGTO FROM TMOVPAGTO A, TPAGTO B WHERE A.CODCOLIGADA=B.CODCOLIGADA AND "
                       "A.IDSEQPAGTO=B.IDSEQPAGTO AND A.CODCOLIGADA=:1 AND A.IDMOV=:2"),
                   {col, IdMov}, [&pagamentos](TDataSet* D) { pagamentos << D->Fields(0)->AsInteger(); });
  exclusao.ExcluiTabela(QStringLiteral("TMOVPAGTO"), IdMov);
  for (int p : std::as_const(pagamentos))
    ExecSQLCommand(QStringLiteral("DELETE FROM TPAGTO WHERE CODCOLIGADA=:1 AND IDSEQPAGTO=:2"), {col, p});
  // TMOV is last in the list, so the header outlives its dependent rows.
  for (const char* t : {"TMOVFISCAL", "TNFE", "TMOVRATDEP", "TMOVRATCCU", "TMOVCOMPL", "ZMOVRESUMOTRBIT",
                        "TMOVHISTORICO", "TTRBMOV", "TMOVTRANSP", "RNLOGSERV", "TMOVAPROVA", "TMOV"})
    exclusao.ExcluiTabela(QLatin1String(t), IdMov);
}

// Makes NUMEROSEQUENCIAL run from 1 without gaps, in NSEQITMMOV order; the key NSEQITMMOV itself
// never changes.
void TfdmPrepare::RenumeraItens(int IdMov)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction is started, committed or rolled back here only if none was open; otherwise that
  // stays with whoever opened it.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // The items are read into memory first, so the updates run after the reading is over.
    QList<QPair<int, int>> itens;
    ForEachSQLRecord(QStringLiteral("SELECT NSEQITMMOV, NUMEROSEQUENCIAL FROM TITMMOV WHERE CODCOLIGADA = :1 AND "
                                    "IDMOV = :2 ORDER BY NSEQITMMOV"),
                     {CurrentCodColigada(), IdMov}, [&itens](TDataSet* D) {
                       itens.append({D->Fields(0)->AsInteger(), D->Fields(1)->AsInteger()});
                     });
    int n = 0;
    // Only rows whose number differs are written. Numbers 1, 3, 4 become 1, 2, 3 with two updates.
    for (const auto& [seq, numero] : std::as_const(itens))
      if (++n != numero)
        ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET NUMEROSEQUENCIAL = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3 "
                                      "AND NSEQITMMOV = :4"),
                       {n, CurrentCodColigada(), IdMov, seq});
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Campos holds column names separated by semicolons; Valores and Tipos match them by position.
void AtualizaMovimento(const QString& CodTmv, int IdMov, const QString& Campos, const QVariantList& Valores,
                       const QVariantList& Tipos)
{
  TfdmPrepare* m = dmPrepareExigido();
  const QString erro = QStringLiteral("Erro atualizando movimento!");
  const int col = CurrentCodColigada();
  AlteraEmbrulha(erro, [&] {
    AlteraVerificaDireito(IdMov);
    const QString status = ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                        {col, IdMov}, QString())
                               .toString();
    // An unknown movement gives an empty status, so it enters here too and DesprocessaMovimento
    // reports it as not found.
    if (status != QLatin1String("R"))
      m->DesprocessaMovimento(IdMov, false);
  });
  // This comes after the unprocessing, which sets the type stored in the movement and would
  // replace the one given here.
  if (!CodTmv.isEmpty())
    m->SetTipoMovimento(CodTmv);
  // Without columns the call still has an effect: the movement has been unprocessed and the type
  // may have been set.
  if (Campos.trimmed().isEmpty())
    return;
  AlteraEmbrulha(erro, [&] {
    QString campos = Campos;
    QVariantList valores = Valores;
    QVariantList tipos = Tipos;
    // HISTORICO leaves the three lists at the same place
    const QStringList antes = campos.split(u';');
    // RetiraHistorico gets only the names and values, so the kinds are realigned here, using the
    // names as they were before the call. For "A;HISTORICO;B" kind 1 is removed and B finds its
    // own at place 1.
    bool temHistorico = false;
    const QString historico = RetiraHistorico(campos, valores, temHistorico);
    if (temHistorico)
      for (qsizetype i = 0; i < antes.size(); ++i)
        if (antes.at(i).trimmed().compare(QLatin1String("HISTORICO"), Qt::CaseInsensitive) == 0) {
          if (i < tipos.size())
            tipos.removeAt(i);
          break;
        }
    QStringList sets;
    QVariantList params;
    // the key columns are never written
    AlteraMontaSet(QStringLiteral("TMOV"), campos.split(u';'), valores, tipos,
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}, sets, params);
    // Assigns the column to itself, which changes nothing but keeps the SET list from being empty
    // when HISTORICO was the only column given.
    sets << QStringLiteral("CODDEPARTAMENTO = CODDEPARTAMENTO");
    // The keys take the last two markers: with two columns set they are :3 and :4.
    params << col << IdMov;
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET %1 WHERE CODCOLIGADA = :%2 AND IDMOV = :%3")
                       .arg(sets.join(QStringLiteral(", ")))
                       .arg(params.size() - 1)
                       .arg(params.size()),
                   params);
    // The text is stored on its own, under the field that the module's current type selects and
    // after AjustaTamanhoHistorico.
    if (temHistorico) {
      TTMV* tipo = m->TipoMovimento();
      GravaTextoHistoricoMov(col, IdMov, CampoHistoricoTmv(tipo), AjustaTamanhoHistorico(tipo, historico));
    }
  });
}

// The caller decides about unprocessing here: when asked for, it runs whatever the movement's
// status is.
void AtualizaItemMovimento(const QString& /*CodTmv*/, int IdMov, int NSeqItmMov, const QString& Campos,
                           const QVariantList& Valores, const QVariantList& Tipos, bool Desprocessa)
{
  TfdmPrepare* m = dmPrepareExigido();
  const QString erro = QStringLiteral("Erro atualizando item de movimento!");
  AlteraEmbrulha(erro, [&] {
    AlteraVerificaDireito(IdMov);
    if (Desprocessa)
      m->DesprocessaMovimento(IdMov, false);
  });
  AlteraEmbrulha(erro, [&] {
    QStringList sets;
    QVariantList params;
    AlteraMontaSet(QStringLiteral("TITMMOV"), Campos.trimmed().split(u';'), Valores, Tipos,
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")}, sets,
                   params);
    // With nothing to write no statement is run, though any unprocessing asked for has already
    // been done.
    if (sets.isEmpty())
      return;
    // The three keys follow the values, so one column at :1 puts them at :2, :3 and :4.
    params << CurrentCodColigada() << IdMov << NSeqItmMov;
    const qsizetype n = params.size();
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET %1 WHERE CODCOLIGADA = :%2 AND IDMOV = :%3 AND NSEQITMMOV = :%4")
                       .arg(sets.join(QStringLiteral(", ")))
                       .arg(n - 2)
                       .arg(n - 1)
                       .arg(n),
                   params);
  });
}

int AlteraMovimento(const QString& CodTmv, int IdMov, const QString& Campos, const QVariantList& Valores,
                    const QVariantList& Tipos)
{
  return AlteraCaptura([&] { AtualizaMovimento(CodTmv, IdMov, Campos, Valores, Tipos); }, IdMov);
}

int AlteraItemMovimento(const QString& CodTmv, int IdMov, int NSeqItmMov, const QString& Campos,
                        const QVariantList& Valores, const QVariantList& Tipos, bool Desprocessa)
{
  return AlteraCaptura([&] { AtualizaItemMovimento(CodTmv, IdMov, NSeqItmMov, Campos, Valores, Tipos, Desprocessa); },
                       IdMov);
}

// The right is checked outside the wrapped step, so a refusal comes out without the deletion
// message in front. Deleting an item asks for the same right as altering the movement.
void ExcluiItemMovimento(int IdMov, int NSeqItmMov)
{
  TfdmPrepare* m = dmPrepareExigido();
  AlteraVerificaDireito(IdMov);
  const int col = CurrentCodColigada();
  AlteraEmbrulha(QStringLiteral("Erro deletando item de movimento!"), [&] {
    // Read before the unprocessing, which overwrites it with 'R', so that it can be put back at
    // the end.
    const QString status = ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                        {col, IdMov}, QString())
                               .toString();
    m->DesprocessaMovimento(IdMov, true);
    // The datasets are closed before the rows behind them are deleted.
    m->FechaMovimento();
    m->ExcluiItem(IdMov, NSeqItmMov);
    // If that was the last item, ExcluiItem has removed the movement too, and nothing is left to
    // renumber or process.
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, IdMov}))
      return;
    m->RenumeraItens(IdMov);
    m->ProcessaMovimento(IdMov, false, false, 0);
    // processed again, it has its status back unless the processing blocked it
    ExecSQLCommand(QStringLiteral(
                       "UPDATE TMOV SET STATUS = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3 AND STATUS <> 'B'"),
                   {status, col, IdMov});
  });
}

// Coluna must be in upper case, since it is compared with upper-case names. A null or missing cost
// comes back as 0.
double CustoProdutoLocal(int CodColigada, int IdPrd, int CodFilial, const QString& CodLoc, const QString& Coluna)
{
  // the conversion to branch costs is a date; none (or zero) keeps costs per location
  const QVariant conversao =
      ExecSQLValor(QStringLiteral("SELECT DATACONVCUSTOFILIAL FROM zPAR WHERE CODCOLIGADA = :1"), {CodColigada}, {});
  // A zero date value stands for 30 December 1899, so only a later date counts as a conversion.
  const bool convertido = !conversao.isNull() && conversao.isValid() && conversao.toDateTime().isValid() &&
                          conversao.toDateTime().date() > QDate(1899, 12, 30);
  QVariant v;
  // After the conversion the average cost is looked up by branch and CodLoc plays no part; other
  // columns are still read per location.
  if (Coluna == QLatin1String("CUSTOMEDIO") && convertido) {
    v = ExecSQLValor(QStringLiteral("SELECT CUSTOMEDIO FROM TPRDCUSTOFILIAL WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND "
                                    "CODFILIAL=:3"),
                     {CodColigada, IdPrd, CodFilial}, {});
  } else {
    // the column name goes into the statement only when the table has it
    if (!AlteraColunas(QStringLiteral("TPRDLOC")).contains(Coluna))
      throw Exception(QStringLiteral("O campo %1 não pertence à tabela %2.").arg(Coluna, QStringLiteral("TPRDLOC")));
    v = ExecSQLValor(QStringLiteral(
                         "SELECT %1 FROM TPRDLOC WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND CODFILIAL=:3 AND CODLOC=:4")
                         .arg(Coluna),
                     {CodColigada, IdPrd, CodFilial, CodLoc}, {});
  }
  return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}
