// The rows of a movement deleted table by table, and the reversal, cancel and delete steps
// of each movement an operation covers.
#include "InvalidaMov.h"
#include "InvalidaMovRotinas.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDEstoqueInterface.h"
#include "MDEstornoContabilMov.h"
#include "MDMovHistorico.h"
#include "MDMovRotinas.h"
#include "MDParametros.h"
#include "MDPlugins.h"
#include "MDRequisicoesMovimento.h"
#include "MDReservas.h"
#include "MDServicosOutrosModulos.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <climits>

namespace {

// The session's database, which ResolveDatabase puts into the pointer handed to it as null. The
// schema questions below go through it.
TDatabase* BaseSessao()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

}  // namespace

// a plain table's name is answered from what the connection keeps of the schema
bool InvTemTabela(const QString& Tabela) { return ExisteTabela(BaseSessao(), Tabela); }

// Passes a derived table where a table name is expected, so the column counts as present when
// selecting it from its table works. For TITMMOV and NSEQITMCNTMEDICAO the name asked is "(SELECT
// NSEQITMCNTMEDICAO FROM TITMMOV) C". Both names are spliced into the text, so they must be plain
// identifiers.
bool InvTemColuna(const QString& Tabela, const QString& Coluna)
{
  return ExisteTabela(BaseSessao(), QStringLiteral("(SELECT %1 FROM %2) C").arg(Coluna, Tabela));
}

// A field the query did not bring and a field that is null both read as 0, so a caller cannot tell
// either from a stored 0.
int InvInteiro(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A missing or null field gives a null string. The trimming lets values padded with blanks compare
// equal to short codes, as in the STATUS tests against "C".
QString InvTexto(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The same reading for a field of the movement type. A null T is accepted and reads as an empty
// text, like an unknown or null field.
QString InvTextoTipo(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Goes through the text, so an empty or non-numeric value gives 0 as well.
int InvInteiroTipo(const TTMV* T, const char* Nome) { return InvTextoTipo(T, Nome).toInt(); }

// One statement serves several uses. A null Status keeps the stored one through COALESCE, while an
// empty but non-null string would be written. The date changes only with ComData: a null Status
// with ComData true touches DATACANCELAMENTOMOV alone, and a status without ComData leaves the
// date as it was.
void InvGravaStatus(int Coligada, int IdMov, const QString& Status, bool ComData, const QDateTime& Data)
{
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS = COALESCE(:1, STATUS), DATACANCELAMENTOMOV = CASE WHEN :2 = "
                                "1 THEN :3 ELSE DATACANCELAMENTOMOV END WHERE CODCOLIGADA = :4 AND IDMOV = :5"),
                 {Status.isNull() ? QVariant() : QVariant(Status), ComData ? 1 : 0,
                  ComData ? QVariant(Data) : QVariant(), Coligada, IdMov});
}

// ---------------------------------------------------------------------------------------

void TExclusaoMov::ExcluiTabela(const QString& Tabela, int IdMov) { ExcluiTabelaItem(Tabela, IdMov, 0); }

// Fills FVazias with the tables and relation sides found empty for IdMov, which SemLinhas then
// answers from. What was known before is dropped first, so an early return or a failing read
// leaves nothing known and the deletions all run. Absent tables are filtered out, since naming one
// would fail the whole statement. The two relation tables are named without that check, so they
// must exist.
void TExclusaoMov::ConheceLinhas(int IdMov, const QStringList& Tabelas)
{
  EsqueceLinhas();
  const int col = CurrentCodColigada();
  QStringList nomes;
  for (const QString& t : Tabelas)
    if (InvTemTabela(t) && !nomes.contains(t))
      nomes << t;
  // With no table present the relation sides are not asked either, and their deletions run as
  // usual.
  if (nomes.isEmpty())
    return;
  // the item and batch relations, on each side, asked with them
  static const QStringList relacoes{QStringLiteral("TITMMOVRELAC:DESTINO"), QStringLiteral("TITMMOVRELAC:ORIGEM"),
                                    QStringLiteral("TITMLOTEPRDRELAC:DESTINO"),
                                    QStringLiteral("TITMLOTEPRDRELAC:ORIGEM")};
  // one question per set of tables present, made once
  thread_local QHash<QString, QString> perguntas;
  // The text depends only on the names and their order, so the joined names identify it. Company
  // and movement are parameters, which lets one text serve any movement.
  const QString chave = nomes.join(u',');
  auto pergunta = perguntas.constFind(chave);
  if (pergunta == perguntas.cend()) {
    // one row, a column per table or side telling whether it holds rows: cheaper to prepare
    // than a select of each
    QStringList partes;
    // Each column takes two parameters of its own: the first table gets :1 and :2, the second :3
    // and :4.
    for (qsizetype i = 0; i < nomes.size(); ++i)
      partes << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE CODCOLIGADA = :%2 AND IDMOV = :%3)")
                    .arg(nomes.at(i))
                    .arg(2 * i + 1)
                    .arg(2 * i + 2);
    // The relation columns go on numbering after the tables. With three tables the first relation
    // has n = 3 and reads CODCOLDESTINO = :7 AND IDMOVDESTINO = :8. The part after the colon is
    // the side, which completes both column names.
    for (qsizetype i = 0; i < relacoes.size(); ++i) {
      const QStringList tabelaLado = relacoes.at(i).split(u':');
      const qsizetype n = nomes.size() + i;
      partes << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE CODCOL%2 = :%3 AND IDMOV%2 = :%4)")
                    .arg(tabelaLado.at(0), tabelaLado.at(1))
                    .arg(2 * n + 1)
                    .arg(2 * n + 2);
    }
    // Keeps the cache bounded by emptying it at 16 texts. The iterator from the lookup is replaced
    // by the one insert returns, so clearing here leaves no stale iterator in use.
    if (perguntas.size() >= 16)
      perguntas.clear();
    pergunta = perguntas.insert(chave, QStringLiteral("SELECT ") + partes.join(QStringLiteral(", ")));
  }
  const QString texto = *pergunta;
  // The same pair of company and movement is repeated once per column, in the order the
  // placeholders were numbered.
  QVariantList valores;
  valores.reserve(2 * (nomes.size() + relacoes.size()));
  for (qsizetype i = 0; i < nomes.size() + relacoes.size(); ++i)
    valores << col << IdMov;
  // Without a row, value(0) gives an empty list. The width test in the loop below then fails and
  // no table is taken as empty, so doubt leads to running the deletions and not to skipping them.
  const QVariantList linha = SelectSQLRowsDB(nullptr, texto, valores, 1).value(0);
  QSet<QString> vazias;
  for (qsizetype i = 0; i < nomes.size() + relacoes.size() && linha.size() == valores.size() / 2; ++i)
    if (linha.at(i).toInt() == 0)
      vazias.insert(i < nomes.size() ? nomes.at(i) : relacoes.at(i - nomes.size()));
  // Stored only after the read has succeeded. The set and the identifier belong together, because
  // the set holds names without saying whose rows they are.
  FVazias = vazias;
  FIdConhecido = IdMov;
}

// Needed once rows of the movement may be written again: a table still remembered as empty would
// have its new rows passed over by the deletions.
void TExclusaoMov::EsqueceLinhas()
{
  FIdConhecido = 0;
  FVazias.clear();
}

// True only for a whole-movement question about the movement last read. False means "not known to
// be empty", never "has rows", so callers must still run their statement. A question about a
// single item is always false and goes to the database.
bool TExclusaoMov::SemLinhas(const QString& Chave, int IdMov, int NSeqItmMov) const
{
  return NSeqItmMov <= 0 && IdMov == FIdConhecido && FVazias.contains(Chave);
}

// Ignored for any movement but the known one, since the name alone would otherwise be credited to
// the wrong movement.
void TExclusaoMov::Esvaziada(const QString& Tabela, int IdMov)
{
  if (IdMov == FIdConhecido)
    FVazias.insert(Tabela);
}

// Two ways out come before the statement: the table is absent from this database, or it is known
// to hold nothing of the movement. The table name is spliced into the text, so it must come from
// the code's own lists, and a deletion by item needs the table to have NSEQITMMOV.
void TExclusaoMov::ExcluiTabelaItem(const QString& Tabela, int IdMov, int NSeqItmMov)
{
  if (!InvTemTabela(Tabela))
    return;
  if (SemLinhas(Tabela, IdMov, NSeqItmMov))
    return;
  if (NSeqItmMov <= 0)
    ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(Tabela),
                   {CurrentCodColigada(), IdMov});
  else
    ExecSQLCommand(
        QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3").arg(Tabela),
        {CurrentCodColigada(), IdMov, NSeqItmMov});
}

// Each side has its own deletion because the movement can be the origin in some relations and the
// destination in others. The extra condition and the third value depend on the same flag and must
// stay in step. The reservations are not covered by SemLinhas, so their call is always made.
void TExclusaoMov::ExcluiRelacoesItens(int IdMov, int NSeqItmMov)
{
  const int col = CurrentCodColigada();
  const bool item = NSeqItmMov > 0;
  if (!SemLinhas(QStringLiteral("TITMMOVRELAC:DESTINO"), IdMov, NSeqItmMov))
    ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = :2") +
                       (item ? QStringLiteral(" AND NSEQITMMOVDESTINO = :3") : QString()),
                   item ? QVariantList{col, IdMov, NSeqItmMov} : QVariantList{col, IdMov});
  ExcluiReservasMov(IdMov, NSeqItmMov);
  if (!SemLinhas(QStringLiteral("TITMMOVRELAC:ORIGEM"), IdMov, NSeqItmMov))
    ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2") +
                       (item ? QStringLiteral(" AND NSEQITMMOVORIGEM = :3") : QString()),
                   item ? QVariantList{col, IdMov, NSeqItmMov} : QVariantList{col, IdMov});
}

// Rows hanging on the items go first and TITMMOV last, so no step leaves detail rows behind an
// item already gone. A sequence of 0 or below takes the whole movement, as the deletion of a
// movement does.
void TExclusaoMov::ExcluiItens(TTMV* Tmv, int IdMov, int NSeqItmMov)
{
  const int col = CurrentCodColigada();
  const bool item = NSeqItmMov > 0;
  for (const char* t : {"TITMMOVRATCCU", "TITMMOVFISCAL", "TITMMOVRATDEP", "TITMMOVGRD", "TTRBMOV", "TITMMOVHISTORICO",
                        "TITMMOVCOMPL", "TITMLOTEPRD", "TITMNUMSERIEPRD", "TITMMOVBEM", "TITMLOTEPEPSUEPS"})
    ExcluiTabelaItem(QLatin1String(t), IdMov, NSeqItmMov);
  // the batch relations of the items, on both sides
  const QString lotes = QStringLiteral("DELETE FROM TITMLOTEPRDRELAC WHERE CODCOL%1 = :1 AND IDMOV%1 = :2");
  // The side replaces each %1 in the text: with ORIGEM the item form ends in NSEQITMMOVORIGEM =
  // :3. Only the conditions for :1 and :2 apply when the whole movement goes.
  const QString loteItem = QStringLiteral(" AND NSEQITMMOV%1 = :3");
  for (const char* lado : {"DESTINO", "ORIGEM"})
    if (!SemLinhas(QStringLiteral("TITMLOTEPRDRELAC:") + QLatin1String(lado), IdMov, NSeqItmMov))
      ExecSQLCommand(lotes.arg(QLatin1String(lado)) + (item ? loteItem.arg(QLatin1String(lado)) : QString()),
                     item ? QVariantList{col, IdMov, NSeqItmMov} : QVariantList{col, IdMov});
  // production-order links
  if (InvInteiroTipo(Tmv, "INTEGRADOFABRIX") != 0)
    ExcluiTabelaItem(QStringLiteral("KITMMOVITEMORDEM"), IdMov, NSeqItmMov);
  // every service-order link recorded for the movement and exactly this item sequence
  if (InvTemTabela(QStringLiteral("RNITMMOV")))
    ExecSQLCommand(QStringLiteral("DELETE FROM RNITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                   {col, IdMov, qMax(NSeqItmMov, 0)});
  // The relations name the items by sequence on either side, so they are removed before the items
  // themselves.
  ExcluiRelacoesItens(IdMov, NSeqItmMov);
  ExcluiTabelaItem(QStringLiteral("TITMMOV"), IdMov, NSeqItmMov);
}

// ---------------------------------------------------------------------------------------

void TInvalidaMov::TrataMovimentos(int IdMov)
{
  // quotation reversal: nothing while this database has no quotations
  for (Movimentos->First(); !Movimentos->Eof(); Movimentos->Next())
    TrataMovimento(Movimentos.get());

  // freight documents that covered the selected movement
  if (InvTemTabela(QStringLiteral("TCTRCENTRADA"))) {
    // From here the work is done once, for IdMov alone, and not for the other movements the loop
    // went through.
    const int col = CurrentCodColigada();
    const bool notas = InvTemTabela(QStringLiteral("TCTRC"));
    // whether a freight row names the movement, and a freight note covers it, asked at once;
    // the share's writes below leave the notes as they are
    bool entrada = false, coberto = !notas;
    // Each row that comes back carries the number of the question that held: 1 sets entrada, 2
    // sets coberto. No rows leave both false and nothing below runs.
    if (notas)
      for (const QVariantList& l :
           SelectSQLRowsDB(nullptr,
                           QStringLiteral("SELECT 1 AS QUAL WHERE EXISTS (SELECT 1 FROM TCTRCENTRADA WHERE CODCOLIGADA "
                                          "= :1 AND IDMOVNF = :2) UNION ALL SELECT 2 AS QUAL WHERE EXISTS (SELECT 1 "
                                          "FROM TCTRC WHERE CODCOLIGADA = :3 AND IDMOVCOBERTO = :4)"),
                           {col, IdMov, col, IdMov}, INT_MAX))
        (l.value(0).toInt() == 1 ? entrada : coberto) = true;
    else
      entrada =
          ExistsSQL(QStringLiteral("SELECT 1 FROM TCTRCENTRADA WHERE CODCOLIGADA = :1 AND IDMOVNF = :2"), {col, IdMov});
    // no freight row names the movement: no document's share changes
    if (entrada) {
      // Read from TMOV after the loop, which is possible because the dependent steps of a deletion
      // leave the TMOV row in place.
      const QVariant liquido =
          ExecSQLValor(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                       {col, IdMov}, 0);
      // Takes the movement out of the share of each freight document that lists it. A document
      // with 3 movements and 1000 shared, losing one of 250, is left with 2 and 750.
      if (InvTemTabela(QStringLiteral("TCTRCMOV")))
        ExecSQLCommand(QStringLiteral("UPDATE TCTRCMOV SET QUANTIDADERATEADAS = QUANTIDADERATEADAS - 1, "
                                      "VALORRATEADO = VALORRATEADO - :1 WHERE CODCOLIGADA = :2 AND IDMOV IN (SELECT "
                                      "E.IDMOVCTRC FROM TCTRCENTRADA E WHERE E.CODCOLIGADA = :3 AND E.IDMOVNF = :4)"),
                       {liquido, col, col, IdMov});
      // Must follow the update, whose subselect finds the freight documents through these very
      // rows.
      ExecSQLCommand(QStringLiteral("DELETE FROM TCTRCENTRADA WHERE CODCOLIGADA = :1 AND IDMOVNF = :2"), {col, IdMov});
    }
    // Deletes by IDMOVCOBERTO, the movement covered. The TCTRC rows under the movement's own IDMOV
    // are a separate matter, handled by ExcluiDependencias.
    if (notas && coberto)
      ExecSQLCommand(QStringLiteral("DELETE FROM TCTRC WHERE CODCOLIGADA = :1 AND IDMOVCOBERTO = :2"), {col, IdMov});
  }
}

// Reverses stock and budget first, while the item rows are still there, then handles the
// dependents. A movement already in status C skips the reversals, which would otherwise be made a
// second time: deleting a cancelled movement goes straight to its rows.
void TInvalidaMov::TrataMovimento(TDataSet* Mov)
{
  if (InvTexto(Mov, "STATUS") != QLatin1String("C")) {
    EstornaEstoque(Mov);
    EstornaOrcamento(Mov);
  }
  // Only a deletion removes the rows. Writing off as a loss takes the same path as cancelling.
  if (Operacao == OpExcluir)
    ExcluiDependencias(Mov);
  else
    CancelaDependencias(Mov);
}

// Does nothing without general parameters or with stock control off. Movements whose type code
// starts with 3.2, those with a re-invoicing lot and those generated by a work account are left
// out too.
void TInvalidaMov::EstornaEstoque(TDataSet* Mov)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par || !par->EstoqueAtivo())
    return;
  const QString status = InvTexto(Mov, "STATUS");
  if (InvTexto(Mov, "CODTMV").left(3) == QLatin1String("3.2") || status == QLatin1String("C") ||
      !Mov->FieldByName(QStringLiteral("IDLOTEPROCESSOREFAT"))->IsNull() ||
      InvInteiro(Mov, "GERADOPORCONTATRABALHO") != 0)
    return;
  // Decides whether there is stock to reverse. A type whose STATUSINICIAL is not R, empty
  // included, always qualifies. Otherwise the movement must have left R and, where its IDOBJRN
  // uses a maintenance object, have FLAGPROCESSADO 1. With an initial R, a current status F, such
  // an object and a flag of 0, nothing is reversed.
  const bool processado = InvTextoTipo(Tmv, "STATUSINICIAL") != QLatin1String("R") ||
                          (status != QLatin1String("R") &&
                           (!UsaObjetoManutencao(InvTexto(Mov, "IDOBJRN")) || InvInteiro(Mov, "FLAGPROCESSADO") == 1));
  if (processado)
    AtualizaEstoqueMov(Mov, Tmv, true, nullptr, true);
}

// A plug-in may take over the reversal. Resultado starts as true, so with no plug-in, or with none
// that changes it, the standard reversal runs; setting it to false suppresses that.
void TInvalidaMov::EstornaOrcamento(TDataSet* Mov)
{
  bool desfaz = true;
  if (TQXSPlugin* plugins = QXSPlugin()) {
    TPlgGenerico plg;
    plg.DataSet = Mov;
    plg.Resultado = true;
    plugins->Commands()->Execute(QStringLiteral("ccOnDesfazBaixaOrcamento"), false, &plg);
    desfaz = plg.Resultado.toBool();
  }
  if (desfaz)
    OrcamentoMovimento(InvTexto(Mov, "CODTMV"), InvInteiro(Mov, "IDMOV"), false);
}

void TInvalidaMov::GerouFaturaLida(TFinanceiro* Financeiro, TDataSet* Mov)
{
  // the movement alone, read after its lock: nothing but a plug-in writes its GEROUFATURA till
  // its entries are taken (another movement of the group may, cancelling an invoice of both)
  TQXSPlugin* plugins = QXSPlugin();
  // Any of these conditions leaves Financeiro without the value. With two movements covered, for
  // instance, handling the first could change the GEROUFATURA already read for the second.
  if (Mov != Movimentos.get() || Movimentos->RecordCount() != 1 || (plugins && plugins->Commands()->Count() > 0))
    return;
  Financeiro->SetGerouFaturaLida(InvInteiro(Mov, "IDMOV"), InvInteiro(Mov, "GEROUFATURA"));
}

// The movement and its items stay; what is undone is what they caused: financial entries,
// accounting, the contract items' billing state, relations and reservations. STATUS is not written
// here.
void TInvalidaMov::CancelaDependencias(TDataSet* Mov)
{
  const int col = CurrentCodColigada();
  const int id = InvInteiro(Mov, "IDMOV");
  // re-invoicing: the source invoice's items of these products can be re-invoiced again
  if (InvInteiro(Mov, "IDLOTEPROCESSOREFAT") > 0 && InvInteiro(Mov, "IDMOVRELAC") > 0)
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET FLAGREFATURAMENTO = 0 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                  "IDPRD IN (SELECT I.IDPRD FROM TITMMOV I WHERE I.CODCOLIGADA = :3 AND I.IDMOV = :4)"),
                   {col, InvInteiro(Mov, "IDMOVRELAC"), col, id});
  const auto financeiro = CriaFinanceiro();
  // a failure undoes the operation's own transaction whole: the entries need no savepoints
  financeiro->SetDesfeitaPeloChamador(FDesfeitaInteira);
  // dropped once the entries are cancelled
  financeiro->SetDescartadoAposCancelar(true);
  // Has to come before the cancellation, which is the call that can make use of the value.
  GerouFaturaLida(financeiro.get(), Mov);
  financeiro->CancelaFinanceiroMovimento(id, true, DataCancelamento.date());
  ExcluiContabilidadeMov(id, Mov->FieldByName(QStringLiteral("CODLOTE"))->Value(),
                         InvInteiro(Mov, "CONTABILIZADOPORTOTAL") == 1, true);
  // the stored history, its column and the rows it is written to, read at once
  const THistoricoLido lido = LeHistoricoParaGravar(col, id);
  // The new block is put in front of the stored text, so after repeated cancellations the latest
  // reason is read first and nothing earlier is lost.
  const QString historico = QStringLiteral("Motivo do Cancelamento: ") + Motivo + u'\r' + QStringLiteral("Usuario: ") +
                            MdDadosApp()->GetCodUsuario() + u'\r' + QStringLiteral("Data: ") +
                            DataCancelamento.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\r") +
                            lido.Texto;
  // A failed write stops the operation with an exception, so a movement is not cancelled without
  // its reason on record.
  if (!GravaHistoricoMov(col, id, historico, Motivo, lido))
    throw Exception(QStringLiteral("Erro ao atualizar histórico do movimento!"));
  ReabreItensContrato(id);
  Exclusao->ExcluiRelacoesItens(id, 0);
}

// Finds the contract items through the movement's own TITMMOV rows, so it must run while these
// exist. A database without TITMCNT, or a movement with no item under a contract, ends it before
// any update.
void TInvalidaMov::ReabreItensContrato(int IdMov)
{
  if (!InvTemTabela(QStringLiteral("TITMCNT")))
    return;
  const int col = CurrentCodColigada();
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND IDCNT IS NOT NULL"),
                 {col, IdMov}))
    return;
  // one form for both backends: the contract items named by the movement's items
  const QString doMovimento = QStringLiteral(
      "EXISTS (SELECT 1 FROM TITMMOV I WHERE I.CODCOLIGADA = :1 AND I.IDMOV = :2 AND I.CODCOLIGADA = "
      "TITMCNT.CODCOLIGADA AND I.IDCNT = TITMCNT.IDCNT AND I.NSEQITMCNT = TITMCNT.NSEQITMCNT)");
  const int parciais =
      ExecSQLCommand(QStringLiteral("UPDATE TITMCNT SET STATUSFAT = 'P' WHERE ") + doMovimento +
                         QStringLiteral(" AND EXISTS (SELECT 1 FROM TITMMOV O, TMOV M WHERE O.CODCOLIGADA = "
                                        "TITMCNT.CODCOLIGADA AND O.IDCNT = TITMCNT.IDCNT AND O.NSEQITMCNT = "
                                        "TITMCNT.NSEQITMCNT AND O.IDMOV <> :3 AND M.CODCOLIGADA = O.CODCOLIGADA AND "
                                        "M.IDMOV = O.IDMOV AND M.STATUS = 'C')"),
                     {col, IdMov, IdMov});
  if (parciais == 0)
    ExecSQLCommand(QStringLiteral("UPDATE TITMCNT SET STATUSFAT = 'A' WHERE ") + doMovimento, {col, IdMov});
  // Both checks are needed because the statement names the table and the column, and lacking
  // either it would fail. Only the measurements the movement's items point to are set back to 0.
  if (InvTemTabela(QStringLiteral("TITMCNTMEDICAO")) &&
      InvTemColuna(QStringLiteral("TITMMOV"), QStringLiteral("NSEQITMCNTMEDICAO")))
    ExecSQLCommand(QStringLiteral("UPDATE TITMCNTMEDICAO SET STATUS = 0 WHERE EXISTS (SELECT 1 FROM TITMMOV I WHERE "
                                  "I.CODCOLIGADA = :1 AND I.IDMOV = :2 AND I.CODCOLIGADA = TITMCNTMEDICAO.CODCOLIGADA "
                                  "AND I.IDCNT = TITMCNTMEDICAO.IDCNT AND I.NSEQITMCNT = TITMCNTMEDICAO.NSEQITMCNT AND "
                                  "I.NSEQITMCNTMEDICAO = TITMCNTMEDICAO.NSEQMEDICAO)"),
                   {col, IdMov});
}

// Clears what hangs on the movement in a fixed order: the financial check, accounting, logs,
// items, the movement's own tables and last its relations. The TMOV row itself stays, and the
// identifier is noted at the end.
void TInvalidaMov::ExcluiDependencias(TDataSet* Mov)
{
  const int col = CurrentCodColigada();
  const int id = InvInteiro(Mov, "IDMOV");
  const auto financeiro = CriaFinanceiro();
  financeiro->SetDesfeitaPeloChamador(FDesfeitaInteira);
  GerouFaturaLida(financeiro.get(), Mov);
  financeiro->VerificaGerouFatura(id, nullptr, true);
  // the tables below that hold none of its rows are known at once, not asked by a deletion each;
  // asked before its accounting goes, which only deletes, unless a plug-in may write then
  TQXSPlugin* plugins = QXSPlugin();
  // True when no plug-in command is registered. Only then can nothing outside this code add rows
  // between the reading and the deletions.
  const bool antes = !(plugins && plugins->Commands()->Count() > 0);
  // Built once. A table listed here must not receive rows of the movement between the reading and
  // its deletion, or they would be left behind. A table deleted below but not listed merely costs
  // its own statement.
  static const QStringList tabelas = [] {
    QStringList l;
    for (const char* t : {"TMOVLOGFAT",
                          "TITMMOVLOGFAT",
                          "TMOVAPROVA",
                          "TMOVATEND",
                          "TTRBMOV",
                          "TITMMOVRATCCU",
                          "TITMMOVFISCAL",
                          "TITMMOVRATDEP",
                          "TITMMOVGRD",
                          "TITMMOVHISTORICO",
                          "TITMMOVCOMPL",
                          "TITMLOTEPRD",
                          "TITMNUMSERIEPRD",
                          "TITMMOVBEM",
                          "TITMLOTEPEPSUEPS",
                          "KITMMOVITEMORDEM",
                          "TITMMOV",
                          "TMOVHISTORICO",
                          "TMOVCOMPL",
                          "TMOVPAGTO",
                          "TMOVRATCCU",
                          "TMOVRATDEP",
                          "TMOVSUGESTAO",
                          "TMOVSEPARACAO",
                          "TCTRC",
                          "TMOVDISPOSITIVO",
                          "ZMOVRESUMOTRBIT",
                          "TCTRCMOV",
                          "TNFTERCEIROS",
                          "TMOVTRANSP",
                          "TMOVFISCAL",
                          "TNFE",
                          "TMOVORCAMENTO",
                          "TMOVINTEGRADO",
                          "TCOMPONENTECARGA",
                          "TMOVNORMA",
                          "ZMOVRAT",
                          "ZMOVCONT",
                          "TMOVNFECAMPOSLIVRES",
                          "TCHAVEACESSOREF",
                          "TMOVLAN",
                          "ZLOTEMOVSTATUS",
                          "ZTEMPLOTE"})
      l << QLatin1String(t);
    return l;
  }();
  // Set up before anything is learnt and run on every way out, exceptions included, so the next
  // use of Exclusao never relies on this movement's answers.
  const auto esquece = qScopeGuard([this] { Exclusao->EsqueceLinhas(); });
  if (antes)
    Exclusao->ConheceLinhas(id, tabelas);
  // without lines nor their shares the accounting has nothing to read nor delete
  const bool semLinhas = antes && Exclusao->SemLinhas(QStringLiteral("ZMOVCONT"), id, 0) &&
                         Exclusao->SemLinhas(QStringLiteral("ZMOVRAT"), id, 0);
  // The last argument is true only when both tables exist and were found empty. An absent table is
  // never among the known ones, so the accounting then runs its normal course.
  ExcluiContabilidadeMov(id, Mov->FieldByName(QStringLiteral("CODLOTE"))->Value(),
                         InvInteiro(Mov, "CONTABILIZADOPORTOTAL") == 1, true, semLinhas);
  // With plug-ins the tables are read only now, after the accounting step, so that rows written
  // during it are seen. Without them the earlier answers hold, and the two tables the accounting
  // has just emptied are added so that the loop near the end passes over them.
  if (!antes)
    Exclusao->ConheceLinhas(id, tabelas);
  else
    for (const char* t : {"ZMOVRAT", "ZMOVCONT"})
      Exclusao->Esvaziada(QLatin1String(t), id);
  // the item relations on both sides go with the items, the movement's relations of every
  // kind but the billings' at the end
  Exclusao->ExcluiTabela(QStringLiteral("TMOVLOGFAT"), id);
  Exclusao->ExcluiTabela(QStringLiteral("TITMMOVLOGFAT"), id);
  // The update is spared when the field was read as null or 0.
  if (InvInteiro(Mov, "IDMOVCFO") != 0)
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET IDMOVCFO = NULL WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, id});
  for (const char* t : {"TMOVAPROVA", "TMOVATEND", "TTRBMOV"})
    Exclusao->ExcluiTabela(QLatin1String(t), id);
  // The 0 asks for all items. Tmv is passed because the production-order links are removed only
  // for types integrated with that module.
  Exclusao->ExcluiItens(Tmv, id, 0);
  // Works on other movements of the company: those that name this one as their split order lose
  // the reference, so none points to a movement being deleted.
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET IDMOVPEDDESDOBRADO = NULL WHERE CODCOLIGADA = :1 AND "
                                "IDMOVPEDDESDOBRADO = :2"),
                 {col, id});
  for (const char* t : {"TMOVHISTORICO", "TMOVCOMPL", "TMOVPAGTO", "TMOVRATCCU", "TMOVRATDEP", "TMOVSUGESTAO",
                        "TMOVSEPARACAO", "TCTRC", "TMOVDISPOSITIVO", "ZMOVRESUMOTRBIT"})
    Exclusao->ExcluiTabela(QLatin1String(t), id);
  for (const char* t : {"TCTRCMOV", "TNFTERCEIROS", "TMOVTRANSP", "TMOVFISCAL", "TNFE", "TMOVORCAMENTO",
                        "TMOVINTEGRADO", "TCOMPONENTECARGA", "TMOVNORMA"})
    Exclusao->ExcluiTabela(QLatin1String(t), id);
  // the rest a deleted movement leaves: its boxes, lines, fiscal texts and relations of
  // any other kind
  LiberaCaixasMovimento(col, id);
  // TMOVLAN links the movement to its financial entries, so it goes only here, well after the
  // financial check above.
  for (const char* t :
       {"ZMOVRAT", "ZMOVCONT", "TMOVNFECAMPOSLIVRES", "TCHAVEACESSOREF", "TMOVLAN", "ZLOTEMOVSTATUS", "ZTEMPLOTE"})
    Exclusao->ExcluiTabela(QLatin1String(t), id);
  // Relations of kinds P and Q are kept on both sides, and so is a row whose TIPORELAC is null,
  // since NOT IN is not true for null. Company and movement are passed twice, once for each side.
  ExecSQLCommand(QStringLiteral("DELETE FROM TMOVRELAC WHERE ((CODCOLORIGEM = :1 AND IDMOVORIGEM = :2) OR "
                                "(CODCOLDESTINO = :3 AND IDMOVDESTINO = :4)) AND TIPORELAC NOT IN ('P', 'Q')"),
                 {col, id, col, id});
  // Reached only when each step above succeeded, so a movement in this set has really lost its
  // dependent rows.
  FDependenciasExcluidas.insert(id);
}
