/*
 * Takes a movement's accounting back out in two ways. Un-posting subtracts the movement's lines
 * from the entries, apportionments and batch total they went into, then deletes them; the
 * subtraction has to come first, because the ZMOVCONT and ZMOVRAT rows hold the amounts and keys
 * it works with. Reversal writes inverse entries into another batch and keeps the old lines as
 * inactive. It inserts each entry directly, or gathers them in a TMDRAContDataSets when a debit
 * and a credit are to share one double entry. Rows travel as maps keyed by upper-case column
 * names.
 */
#include "MDEstornoContabilMov.h"
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDDiarioPTG.h"
#include "MDParametros.h"
#include "MDRAContDataSets.h"
#include "PEDadosApp.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QObject>
#include <algorithm>

namespace {

int EstColigada() { return PEDadosApp()->GetCodColigada(); }

// Reads the whole result into memory, so the callers can update the same tables while they loop
// over the rows. A NULL field is stored as an invalid QVariant: isNull() is true, toInt() gives 0
// and toString() an empty text.
TLinhasContabeis EstLe(const QString& SQL, const QVariantList& Valores)
{
  TLinhasContabeis r;
  // a query kept from one movement to the next
  const TConsultaGuardada q(SQL, Valores);
  for (; !q->Eof(); q->Next()) {
    QVariantMap m;
    // The map's lookup is case-sensitive and the callers ask in upper case, so the names are
    // brought to upper case whatever the database returns.
    for (TField* f : *q->Fields())
      m.insert(f->FieldName.toUpper(), f->IsNull() ? QVariant() : f->AsVariant());
    r << m;
  }
  return r;
}

// A column that was not read and a column that is NULL look the same here: both come back as an
// invalid QVariant.
QVariant EstV(const QVariantMap& L, const char* Campo) { return L.value(QLatin1String(Campo)); }

// The amount goes through Currency so that what is bound to the SQL has the same precision as the
// totals summed in Currency. A NULL VALOR counts as 0.
double EstValor(const QVariantMap& L) { return Currency(EstV(L, "VALOR").toDouble()).ToDouble(); }

// The version is compared as trimmed text, so "11.00" or "12.0" does not count.
// ApagaLancamentoZerado uses the answer to decide whether CLCTLOTE is cleaned as well.
bool EstVersao11()
{
  return ExecSQLValor(QStringLiteral("SELECT VERSAOMINIMA FROM  GSISTEMA(NOLOCK) WHERE CODSISTEMA='T' "), {}, QString())
             .toString()
             .trimmed() == u"11.0";
}

// The value is handed over as a dynamic property named Nome. The object carrying it lives on this
// stack frame, so a plug-in has to read the value during the call and must not keep the object's
// address. An event nobody registered is passed over silently.
void EstPlugin(const char* Evento, const char* Nome, const QVariant& Valor)
{
  TQXSPlugin* plugins = QXSPlugin();
  const QString evento = QString::fromLatin1(Evento);
  if (!plugins || !plugins->Commands()->IsRegistered(evento))
    return;
  QObject parametro;
  parametro.setProperty(Nome, Valor);
  plugins->Commands()->Execute(evento, false, &parametro);
}

// Each key of the map serves as column name and as parameter name: DATA and VALOR give
// "(DATA,VALOR) VALUES (:DATA,:VALOR)". The keys go into the SQL text as they are, so they must be
// real column names; the values are bound. The query is returned without being run, and the caller
// executes it.
std::unique_ptr<TQXSQuery> EstInsert(const QString& Tabela, const QVariantMap& Valores)
{
  QStringList colunas, marcas;
  for (auto it = Valores.cbegin(); it != Valores.cend(); ++it) {
    colunas << it.key();
    marcas << u':' + it.key();
  }
  std::unique_ptr<TQXSQuery> q = CreateSQLQuery(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, colunas.join(u','), marcas.join(u',')), {});
  for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
    q->ParamByName(it.key())->SetValue(it.value());
  return q;
}

// Takes one line's value out of its entry; the second currency is recomputed at the
// entry's own date.
void SubtraiValorLancamento(const QVariantMap& Linha)
{
  const QVariant data =
      ExecSQLValor(QStringLiteral("SELECT DATA FROM ZLCTLOTE WHERE CODCOLIGADA = :1 AND LCTREF = :2 "
                                  "AND CODLOTE = :3"),
                   {EstV(Linha, "CODCOLIGADA"), EstV(Linha, "LCTREF"), EstV(Linha, "CODLOTE")}, QVariant());
  // An entry that is not found, or that has no date, is converted at the application's base date.
  const QDate dia = data.isNull() ? QXSApplication()->GetDataBase() : data.toDateTime().date();
  // Converting 1 gives the rate alone, which the UPDATE then multiplies by whatever is left in the
  // entry, an amount this function never reads.
  const Currency fator = ConverteValorMoedaConta(EstV(Linha, "CODCOLCONTA").toInt(), EstV(Linha, "CODCONTA").toString(),
                                                 EstV(Linha, "TIPO").toInt(), dia, Currency::FromInt(1));
  const double valor = EstValor(Linha);
  // The right-hand sides of an UPDATE see the row as it was before, so the second expression has
  // to subtract the amount again. With VALOR 100, a line of 30 and a rate of 0.5, VALOR becomes 70
  // and VALOR2 becomes (100 - 30) * 0.5 = 35.
  const int n =
      ExecSQLCommand(QStringLiteral(
                         " UPDATE ZLCTLOTE SET VALOR = VALOR - :1,  VALOR2 = ((VALOR - :2) * :3),  DATA2 = :4  WHERE "
                         "CODCOLIGADA = :5  AND   LCTREF      = :6 AND   CODLOTE     = :7 "),
                     {valor, valor, fator.ToDouble(), QDateTime(dia, QTime()), EstV(Linha, "CODCOLIGADA"),
                      EstV(Linha, "LCTREF"), EstV(Linha, "CODLOTE")});
  // A line whose entry no longer exists, or whose LCTREF is NULL, matches no row. Raising here
  // stops the un-posting before the line is deleted with its amount still unaccounted for.
  if (n <= 0)
    throw Exception(QStringLiteral("Não foi possível excluir a contabilidade do movimento."));
}

// An entry can hold amounts besides the line just taken out, so it is deleted only when nothing is
// left in it. The test is on VALOR in the database, which is why the call must come after
// SubtraiValorLancamento.
void ApagaLancamentoZerado(int CodColigada, const QVariant& Lote, const QVariant& Lct)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM ZLCTLOTE WHERE CODCOLIGADA= :1    AND VALOR = 0 AND CODLOTE = :2 AND "
                                "LCTREF = :3"),
                 {CodColigada, Lote, Lct});
  if (EstVersao11())
    ExecSQLCommand(QStringLiteral("DELETE FROM CLCTLOTE WHERE CODCOLIGADA= :1    AND VALOR = 0 AND CODLOTE = :2 AND "
                                  "LCTREF = :3"),
                   {CodColigada, Lote, Lct});
}

}  // namespace

namespace {

// The header of a movement without accounting: no event, batch nor export status.
void ZeraCabecalhoContabil(int Coligada, int IdMov)
{
  // The event is cleared here, while the reversal keeps CODEVENTO and clears the journal columns
  // instead.
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET CODEVENTO=NULL, CODLOTE=NULL, CONTABILIZADOPORTOTAL=NULL, "
                                "STATUSEXPORTCONT=0 WHERE CODCOLIGADA= :1 AND IDMOV= :2"),
                 {Coligada, IdMov});
}

}  // namespace

// Joins the transaction the caller has open or runs one of its own, and commits or rolls back only
// its own. Inside the caller's transaction a failure leaves the partial work there, for the caller
// to roll back. The result is true or an exception, never false.
bool ExcluiContabilidadeMov(int IdMov, const QVariant&, bool, bool ZeraCabecalho, bool SemLinhas)
{
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    if (SemLinhas) {
      // nothing to take out nor delete: the event and the header as with lines
      EstPlugin("ccOnExcluiContabilidade", "IDMOV", IdMov);
      if (ZeraCabecalho)
        ZeraCabecalhoContabil(EstColigada(), IdMov);
    } else {
      const TContabilidadeLida lida = ExcluiLancamentosContabeisMov(EstColigada(), IdMov);
      ApagaContabilidadeMov(IdMov, ZeraCabecalho, lida);
    }
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    // The transaction is tested again because the failure itself may already have ended it.
    if (propria && db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Erro ao excluir contabilidade:") + e.Message());
  }
  return true;
}

// Both tables are read before the first update, and the loops below work on those copies. That is
// why LCTREF can be cleared in the database and still be used from memory afterwards.
TContabilidadeLida ExcluiLancamentosContabeisMov(int CodColigada, int IdMov)
{
  // every line of the movement read, the active ones taken out: whether any is left to delete
  // is known with them (sorted after the movement's index found them: on SQLite the order of
  // the lines' key would walk every line of the company)
  TLinhasContabeis linhas =
      EstLe(QStringLiteral("SELECT * FROM ZMOVCONT WHERE CODCOLIGADA= :1 AND IDMOV= :2 ORDER BY +IDMOVCONT "),
            {CodColigada, IdMov});
  TContabilidadeLida lida;
  // This must be noted before the filter below. A movement with two inactive lines leaves the list
  // empty, yet its rows are still in the table and have to be deleted, so SemLinhas must be false.
  lida.SemLinhas = linhas.isEmpty();
  linhas.removeIf([](const QVariantMap& l) {
    const QVariant ativo = EstV(l, "ATIVO");
    // A NULL ATIVO counts as inactive, so such a line is not subtracted from anything.
    return ativo.isNull() || ativo.toInt() != 1;
  });
  const TLinhasContabeis rateios =
      EstLe(QStringLiteral("SELECT * FROM ZMOVRAT WHERE CODCOLIGADA= :1 AND IDMOV= :2 ORDER BY +IDMOVCONT "),
            {CodColigada, IdMov});
  bool dobrada = false;
  if (!linhas.isEmpty()) {
    const QVariantMap& p = linhas.first();
    // An entry with both accounts filled means that a debit line and a credit line share it. The
    // first active line's entry decides for the whole movement; the -1 returned when no such entry
    // exists leaves the flag false.
    dobrada = ExecSQLValor(QStringLiteral("SELECT LCTREF FROM ZLCTLOTE  WHERE CODCOLIGADA = :1 AND CODLOTE = :2 AND "
                                          "LCTREF = :3 AND (DEBITO IS NOT NULL) AND (CREDITO IS NOT NULL) "),
                           {EstV(p, "CODCOLIGADA"), EstV(p, "CODLOTE"), EstV(p, "LCTREF")}, -1)
                  .toInt() > 0;
  }
  Currency total;
  int contador = 1;
  for (const QVariantMap& l : linhas) {
    // The batch total counts each posting once, by its debit side (TIPO 1). A debit of 100 against
    // a credit of 100 lowers the batch by 100, not 200.
    if (EstV(l, "TIPO").toInt() == 1)
      total += Currency(EstV(l, "VALOR").toDouble());
    // Two lines of 100 that share one double entry of 100 must reduce it once, otherwise it would
    // end at -100. The second line does it, and by then both lines have given up their LCTREF, so
    // the entry can be deleted with neither pointing to it.
    const bool reduz = !dobrada || contador == 2;
    if (reduz)
      SubtraiValorLancamento(l);
    // The line lets go of its entry before the entry may be deleted below. The map keeps the old
    // number for that delete and for the apportionments further down.
    ExecSQLCommand(QStringLiteral("UPDATE ZMOVCONT SET LCTREF = NULL WHERE CODCOLIGADA = :1  AND   IDMOVCONT   = :2"),
                   {EstV(l, "CODCOLIGADA"), EstV(l, "IDMOVCONT")});
    if (reduz)
      ApagaLancamentoZerado(EstColigada(), EstV(l, "CODLOTE"), EstV(l, "LCTREF"));
    ++contador;
  }
  lida.SemRateios = rateios.isEmpty();
  // a plug-in told now may write rows of the movement
  if (TQXSPlugin* plugins = QXSPlugin();
      plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnExcluiContabilidade"))) {
    // Both flags go back to false, so ApagaContabilidadeMov runs both deletes whatever was found
    // earlier.
    lida = TContabilidadeLida();
    EstPlugin("ccOnExcluiContabilidade", "IDMOV", IdMov);
  }
  // A total above zero also proves that there is at least one active line, which linhas.last()
  // needs. That line's batch is taken for the whole movement.
  if (total > Currency())
    ExecSQLCommand(QStringLiteral(
                       " UPDATE CLOTE SET VALOR = VALOR - :1  WHERE CODCOLIGADA = :2  AND   CODLOTE     = :3 "),
                   {total.ToDouble(), EstV(linhas.last(), "CODCOLIGADA"), EstV(linhas.last(), "CODLOTE")});
  for (const QVariantMap& r : rateios) {
    const auto linha = std::find_if(linhas.cbegin(), linhas.cend(), [&](const QVariantMap& l) {
      return EstV(l, "IDMOVCONT").toInt() == EstV(r, "IDMOVCONT").toInt();
    });
    if (linha == linhas.cend())
      continue;  // a row of an inactive line
    const bool debito = EstV(r, "TIPO").toInt() == 1;
    const double valor = EstValor(r);
    // the row's entry is its line's (the row keeps it only when the posting wrote it there)
    const QVariant lct = EstV(r, "LCTREF").isNull() ? EstV(*linha, "LCTREF") : EstV(r, "LCTREF");
    const QVariant lote = EstV(r, "CODLOTE").isNull() ? EstV(*linha, "CODLOTE") : EstV(r, "CODLOTE");
    // One side gets the amount and the other gets 0. COALESCE is needed because NULL minus a
    // number stays NULL. A debit row of 40 against VLRDEBITO 100 and VLRCREDITO NULL leaves 60 and
    // 0.
    ExecSQLCommand(QStringLiteral(" UPDATE CRATEIOLC SET VLRDEBITO = COALESCE(VLRDEBITO, 0) - :1,  VLRCREDITO = "
                                  "COALESCE(VLRCREDITO, 0) - :2 WHERE CODCOLIGADA  = :3  AND   LCTREF       = :4 AND   "
                                  "CODCONTA     = :5  AND   CODGERENCIAL = :6  AND   CODLOTE      = :7 "),
                   {debito ? valor : 0.0, debito ? 0.0 : valor, EstV(r, "CODCOLIGADA"), lct, EstV(r, "CODCONTA"),
                    EstV(r, "CODCONTAGER"), lote});
    ExecSQLCommand(QStringLiteral(
                       " UPDATE ZMOVRAT SET LCTREF = NULL  WHERE CODCOLIGADA    = :1  AND   IDMOVCONT   = :2 "
                       "AND   CODCONTAGER    = :3  AND   CODCOLCONTAGER = :4 "),
                   {EstV(r, "CODCOLIGADA"), EstV(r, "IDMOVCONT"), EstV(r, "CODCONTAGER"), EstV(r, "CODCOLCONTAGER")});
    // The row goes only when neither side holds an amount, so one that still carries other
    // postings stays. NULL is tested apart because NULL = 0 is not true in SQL.
    ExecSQLCommand(QStringLiteral(
                       " DELETE FROM CRATEIOLC WHERE CODCOLIGADA= :1 AND ((VLRDEBITO = 0) OR (VLRDEBITO IS "
                       "NULL))  AND ((VLRCREDITO = 0) OR (VLRCREDITO IS NULL))  AND CODLOTE = :2 AND  LCTREF "
                       "= :3 AND CODCONTA = :4 AND CODGERENCIAL = :5"),
                   {EstColigada(), lote, lct, EstV(r, "CODCONTA"), EstV(r, "CODCONTAGER")});
  }
  return lida;
}

// Expects the amounts to have been taken out already, since after this nothing tells what they
// were. The default Lida has both flags false, so both tables are deleted from. Apportionment rows
// go first because they refer to the lines through IDMOVCONT.
void ApagaContabilidadeMov(int IdMov, bool ZeraCabecalho, const TContabilidadeLida& Lida)
{
  const int col = EstColigada();
  if (!Lida.SemRateios)
    ExecSQLCommand(QStringLiteral("DELETE FROM ZMOVRAT WHERE CODCOLIGADA=:1 AND IDMOV=:2"), {col, IdMov});
  if (!Lida.SemLinhas)
    ExecSQLCommand(QStringLiteral("DELETE FROM ZMOVCONT WHERE CODCOLIGADA=:1 AND IDMOV=:2"), {col, IdMov});
  // the older line tables are these same rows: nothing more to delete there
  if (ZeraCabecalho)
    ZeraCabecalhoContabil(col, IdMov);
}

// Reads everything it needs, draws one journal sequence, writes an inverse entry for each active
// line and only then deactivates the lines and updates header and batch. It opens no transaction
// of its own for these steps, so without the caller's a failure midway would leave entries written
// for a movement that still looks posted.
void EstornaContabilidadeMov(int LoteEstorno, int IdMov, const QString& Complemento, const QDate& Data,
                             const QString& Documento)
{
  const int col = EstColigada();
  TMDRAContDataSets espelho{QString()};
  // The date is checked before a sequence is drawn and before the first write.
  VerificaPeriodoContabil(Data);
  std::unique_ptr<TQXSQuery> lote =
      OpenSQLQuery(QStringLiteral("SELECT DATAINICIAL, DATAFINAL FROM CLOTE WHERE CODCOLIGADA= :1 AND CODLOTE= :2"),
                   {col, LoteEstorno});
  const TLinhasContabeis linhas =
      EstLe(QStringLiteral(
                "SELECT * FROM ZMOVCONT WHERE CODCOLIGADA= :1 AND IDMOV= :2 AND ATIVO = 1 ORDER BY +IDMOVCONT"),
            {col, IdMov});
  const TLinhasContabeis rateios =
      EstLe(QStringLiteral("SELECT * FROM ZMOVRAT WHERE CODCOLIGADA= :1 AND IDMOV= :2 ORDER BY +IDMOVCONT"),
            {col, IdMov});
  std::unique_ptr<TQXSQuery> mov =
      OpenSQLQuery(QStringLiteral(
                       "SELECT CODDIARIO, CODFILIAL FROM TMOV(NOLOCK) WHERE  CODCOLIGADA= :1 AND   IDMOV= :2"),
                   {col, IdMov});
  // The journal is read now because the UPDATE of TMOV at the end sets it to NULL. A movement that
  // is not found gives an empty journal and branch 0.
  const QString codDiario = mov->IsEmpty() ? QString() : mov->FieldByName(QStringLiteral("CODDIARIO"))->AsString();
  const int codFilial = mov->IsEmpty() ? 0 : mov->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();

  // the counterparts: the one active line of each side
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  QVariantMap unicoDebito, unicoCredito;
  if (par && par->UsarContraPartida())
    for (int tipo : {1, 2}) {
      const TLinhasContabeis l =
          EstLe(QStringLiteral("SELECT * FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA = :1  AND IDMOV = :2 AND TIPO = :3 "
                               "AND ATIVO = 1"),
                {col, IdMov, tipo});
      // With more than one line on a side there is no single counterpart, and the map stays empty.
      // For one debit against two credits, both reversed credits get the debit's account as
      // PARTIDA, while the reversed debit gets none.
      if (l.size() == 1)
        (tipo == 1 ? unicoDebito : unicoCredito) = l.first();
    }

  QString seqEstorno;
  // Called once, so that all the entries of this reversal carry the same sequence.
  GeraSequencialEstorno(col, codDiario, codFilial, seqEstorno, IdMov, Data);
  // Joining is tried only for a movement of exactly two active lines; with three or more each line
  // gets its own entry.
  const bool junta = par && par->UsarPartidaDobrada() && linhas.size() == 2;
  const QDateTime quando(Data, QTime());
  Currency total;
  for (const QVariantMap& l : linhas) {
    std::unique_ptr<TQXSQuery> estorno =
        OpenSQLQuery(QStringLiteral(
                         "SELECT CODCOLCONTAESTORNO, CONTAESTORNO FROM CCONTA WHERE CODCOLIGADA=:1 AND CODCONTA =:2 "),
                     {EstV(l, "CODCOLCONTA"), EstV(l, "CODCONTA")});
    QVariant colConta = EstV(l, "CODCOLCONTA"), conta = EstV(l, "CODCONTA");
    // An account may name another one to receive its reversals. Code and company are replaced
    // together, since the code belongs to that company; otherwise the reversal goes to the line's
    // own account.
    if (!estorno->IsEmpty() && !estorno->FieldByName(QStringLiteral("CONTAESTORNO"))->AsString().isEmpty()) {
      conta = estorno->FieldByName(QStringLiteral("CONTAESTORNO"))->AsString();
      colConta = estorno->FieldByName(QStringLiteral("CODCOLCONTAESTORNO"))->AsVariant();
    }
    VerificaHistoricoContabil(EstV(l, "CODHISTP").toString(), Complemento);
    const int novo = QXSAutoInc()->NextValue(QStringLiteral("LCTREF"));
    // When joining, LCTREFINT serves as a provisional key: JuntaPartidas merges entries with equal
    // company and LCTREF, and GravaLancamentos then gives the result its final number.
    const QVariant lct = junta ? EstV(l, "LCTREFINT") : QVariant(novo);
    const bool debito = EstV(l, "TIPO").toInt() == 1;
    const Currency valor(EstV(l, "VALOR").toDouble());

    QVariantMap e;
    e[QStringLiteral("CODCOLIGADA")] = col;
    e[QStringLiteral("LCTREF")] = lct;
    e[QStringLiteral("CODFILIAL")] = EstV(l, "CODFILIAL");
    e[QStringLiteral("DATA")] = quando;
    e[QStringLiteral("DATA2")] = quando;
    e[QStringLiteral("VALOR")] = valor.ToDouble();
    e[QStringLiteral("CODHISTP")] = EstV(l, "CODHISTP");
    e[QStringLiteral("CODCCUSTO")] = EstV(l, "CODCCUSTO");
    e[QStringLiteral("CODDEPARTAMENTO")] = EstV(l, "CODDEPARTAMENTO");
    e[QStringLiteral("COMPLEMENTO")] = Complemento;
    e[QStringLiteral("INTEGRAAPLICACAO")] = QStringLiteral("T");
    e[QStringLiteral("INTEGRACHAVE")] = EstV(l, "IDMOV").toString();
    e[QStringLiteral("CODLOTE")] = LoteEstorno;
    e[QStringLiteral("DOCUMENTO")] = Documento;
    e[QStringLiteral("USUARIO")] = QXSApplication()->GetCodUsuario();
    e[QStringLiteral("USUARIOALTER")] = QXSApplication()->GetCodUsuario();
    e[QStringLiteral("DATAINCLU")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
    e[QStringLiteral("DATAALTER")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
    e[QStringLiteral("VALOR2")] = ConverteValorMoedaConta(EstV(l, "CODCOLCONTA").toInt(),
                                                          EstV(l, "CODCONTA").toString(), debito ? 1 : 2, Data, valor)
                                      .ToDouble();
    // Journal and sequence are written together or not at all; one without the other would not
    // identify a journal record.
    const bool comDiario = !codDiario.isEmpty() && !seqEstorno.isEmpty();
    e[QStringLiteral("CODDIARIO")] = comDiario ? QVariant(codDiario) : QVariant();
    e[QStringLiteral("SEQDIARIO")] = comDiario ? QVariant(seqEstorno) : QVariant();
    e[QStringLiteral("PARTIDA")] = QVariant();
    e[QStringLiteral("CODCOLPARTIDA")] = EstV(l, "CODCOLCONTA");
    // Both sides get the company of this account, though only one side has an account yet. If the
    // entry is joined, JuntaPartidas overwrites the empty side's company along with its account.
    e[QStringLiteral("CODCOLDEBITO")] = colConta;
    e[QStringLiteral("CODCOLCREDITO")] = colConta;
    // the sides are exchanged
    const QVariantMap& outro = debito ? unicoCredito : unicoDebito;
    // A debit line on account X produces an entry with CREDITO = X and DEBITO empty, and a credit
    // line the opposite. The amount stays positive; the side alone carries the inversion.
    e[debito ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO")] = conta;
    e[debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO")] = QVariant();
    if (!outro.isEmpty()) {
      e[QStringLiteral("CODCOLPARTIDA")] = EstV(outro, "CODCOLCONTA");
      e[QStringLiteral("PARTIDA")] = EstV(outro, "CODCONTA");
    }
    // The original credits are the debits of the reversal, so this adds up the debit side, as the
    // un-posting does.
    if (!debito)
      total += valor;
    // A joined entry waits in the mirror until its other side has arrived; the others are inserted
    // at once.
    if (junta)
      espelho.AdicionaLancamento(e);
    else
      ExecutaInsercaoContabil(EstInsert(QStringLiteral("ZLCTLOTE"), e).get());

    for (const QVariantMap& r : rateios) {
      if (EstV(r, "IDMOVCONT").toInt() != EstV(l, "IDMOVCONT").toInt())
        continue;
      // The row takes the account chosen above, reversal account included, so it stays on the same
      // account as its entry.
      QVariantMap a;
      a[QStringLiteral("CODCOLIGADA")] = col;
      a[QStringLiteral("LCTREF")] = lct;
      a[QStringLiteral("DATA")] = quando;
      a[QStringLiteral("CODCONTA")] = conta;
      a[QStringLiteral("CODCOLCONTA")] = colConta;
      a[QStringLiteral("CODLOTE")] = LoteEstorno;
      a[QStringLiteral("CODGERENCIAL")] = EstV(r, "CODCONTAGER");
      a[QStringLiteral("CODCOLGERENCIAL")] = EstV(r, "CODCOLCONTAGER");
      a[debito ? QStringLiteral("VLRCREDITO") : QStringLiteral("VLRDEBITO")] = EstValor(r);
      a[debito ? QStringLiteral("VLRDEBITO") : QStringLiteral("VLRCREDITO")] = QVariant();
      // The direct insert follows that of the entry, so the LCTREF it carries already exists. In
      // the mirror, the row goes to the list of its new side: a debit line's rows become credit
      // apportionments.
      if (!junta)
        EstInsert(QStringLiteral("CRATEIOLC"), a)->ExecSQL();
      else if (debito)
        espelho.AdicionaRateioCredito(a);
      else
        espelho.AdicionaRateioDebito(a);
    }
  }
  if (junta) {
    // Must come before GravaLancamentos, which writes the mirror as it stands and would otherwise
    // store two single entries.
    espelho.JuntaPartidas();
    // the mirror has no journal columns: the entries written from it take them here
    QVariantMap diario;
    if (!codDiario.isEmpty() && !seqEstorno.isEmpty())
      diario = {{QStringLiteral("CODDIARIO"), codDiario}, {QStringLiteral("SEQDIARIO"), seqEstorno}};
    espelho.GravaLancamentos(LoteEstorno, diario);
  }
  // With no active line left, a second reversal would find nothing to invert, and a later
  // un-posting deletes these rows without subtracting them.
  ExecSQLCommand(QStringLiteral("UPDATE ZMOVCONT SET ATIVO = 0 WHERE CODCOLIGADA= :1 AND IDMOV= :2"), {col, IdMov});
  ExecSQLCommand(QStringLiteral(
                     "UPDATE TMOV SET CODLOTE=NULL, CONTABILIZADOPORTOTAL=NULL, STATUSEXPORTCONT=0,  "
                     "SEQDIARIOESTORNO=:1, CODDIARIO=NULL, SEQDIARIO=NULL   WHERE CODCOLIGADA = :2 AND IDMOV "
                     "= :3"),
                 {seqEstorno.isEmpty() ? QVariant() : QVariant(seqEstorno), col, IdMov});
  // The batch's dates are only ever widened. For a batch from day 5 to day 10, a reversal on day
  // 15 gives 5 to 15 and one on day 7 changes nothing. An empty limit takes the reversal's date.
  QDateTime inicio = quando, fim = quando;
  if (!lote->IsEmpty()) {
    TField* i = lote->FieldByName(QStringLiteral("DATAINICIAL"));
    TField* f = lote->FieldByName(QStringLiteral("DATAFINAL"));
    if (!i->IsNull() && i->AsDateTime() < inicio)
      inicio = i->AsDateTime();
    if (!f->IsNull() && f->AsDateTime() > fim)
      fim = f->AsDateTime();
  }
  ExecSQLCommand(QStringLiteral("UPDATE CLOTE SET VALOR=COALESCE(VALOR, 0)+:1, DATAINICIAL=:2, DATAFINAL=:3 WHERE "
                                "CODCOLIGADA= :4 AND CODLOTE= :5"),
                 {total.ToDouble(), inicio, fim, col, LoteEstorno});
  // Told last, when entries, header and batch total are already updated, and by the reversal batch
  // rather than the movement.
  EstPlugin("ccOnEstornoContabilidade", "CODLOTE", LoteEstorno);
}
