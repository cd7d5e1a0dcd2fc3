/*
 * Expands a history template by passing one working text through a fixed series of tag
 * replacements, fed by fields of the current row or by small lookups. The untouched template
 * decides which lookups run, so a tag that is not asked for costs no query. The replacements act
 * on the working text, so their order matters: a value put in early can bring a tag that a later
 * step expands. Complementary columns come last, through a SELECT built from the names kept in
 * GDEFCOMPL, and the cut to the maximum length closes both builders.
 */
#include "PEuHistorico.h"
#include "PEConstantes.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

// Counted in QString characters; the complementary step cuts to it as well as the final
// assignments.
constexpr int kHistTamanho = 255;

// Ignores case as SubstituiTag does, so a test made here and the replacement that follows it agree
// on what counts as a tag.
bool HistTem(const QString& Texto, const QString& Tag) { return Texto.contains(Tag, Qt::CaseInsensitive); }

// Makes the text at once, whether or not a tag asks for it; HistTrocaCampo puts that off until the
// tag is found.
QString HistCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome)->AsString(); }

// The text of the first column of the first row, empty when there is none.
QString HistLookup(const QString& Sql, const QVariantList& Valores)
{
  // The values are bound by position: the first of the list is :1, the second :2.
  auto q = OpenSQLQuery(Sql, Valores);
  // A code without a row makes its tag vanish from the history instead of stopping the operation.
  if (q->IsEmpty())
    return QString();
  return q->Fields(0)->AsString();
}

// A name from GDEFCOMPL or a caller that may go into a statement.
bool HistIdentificador(const QString& Nome)
{
  // Names of tables and columns cannot be bound as parameters, so their form is checked instead:
  // "CAMPO_1" passes, while "1CAMPO", "A.B" and an empty name are refused.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(Nome).hasMatch();
}

// Valor is worked out before the call even when the tag is absent, which is why callers put a
// HistTem test around the costly lookups.
void HistTroca(const char* Tag, const QString& Valor, QString& Texto)
{
  Texto = SubstituiTag(QLatin1String(Tag), Valor, Texto);
}

// HistTroca with the text of the column Nome of D; the column must exist, its text is made
// only when the text holds the tag.
void HistTrocaCampo(const QString& Tag, TDataSet* D, const QString& Nome, QString& Texto)
{
  TField* f = D->FieldByName(Nome);
  if (Texto.contains(Tag, Qt::CaseInsensitive))
    Texto = SubstituiTag(Tag, f->AsString(), Texto);
}
void HistTrocaCampo(const char* Tag, TDataSet* D, const char* Nome, QString& Texto)
{
  TField* f = D->FieldByNameLatin1(Nome);
  if (Texto.contains(QLatin1String(Tag), Qt::CaseInsensitive))
    Texto = SubstituiTag(QLatin1String(Tag), f->AsString(), Texto);
}

// The numbered tags of the history and their columns, 1 to 5.
constexpr const char* kTagsTabela[] = {"[CT1]", "[CT2]", "[CT3]", "[CT4]", "[CT5]"};
// Paired by position with the [CT] tags and also with the [DT] tags, whose lookups take their code
// from the same columns; the arrays must keep one order.
constexpr const char* kColunasTabela[] = {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
constexpr const char* kTagsDescricaoTabela[] = {"[DT1]", "[DT2]", "[DT3]", "[DT4]", "[DT5]"};
constexpr const char* kTagsDataOp[] = {"[DO1]", "[DO2]", "[DO3]", "[DO4]", "[DO5]"};
constexpr const char* kColunasDataOp[] = {"DATAOP1", "DATAOP2", "DATAOP3", "DATAOP4", "DATAOP5"};

// Replaces "[<Prefixo>" + column + "]" by the columns of the query's row (empty without row).
void HistColunas(const QString& Prefixo, TDataSet* Q, QString& Texto)
{
  TFields* campos = Q->Fields();
  for (int i = 0; i < campos->Count(); ++i) {
    TField* f = campos->Fields(i);
    // Prefixo brings the opening bracket and the colon: "[CCL:" and a column Obra make
    // "[CCL:OBRA]". The tag is in capitals because the test below compares it with the text in
    // capitals.
    const QString tag = Prefixo + f->FieldName.toUpper() + u']';
    if (Texto.toUpper().contains(tag))
      Texto = SubstituiTag(tag, Q->IsEmpty() ? QString() : f->AsString(), Texto);
  }
}

// The complementary fields of the row: "[CCL:" column "]".
void HistComplementares(const QString& Tabela, const char* Chave, int Coligada, int Id, QString& Texto)
{
  // Without such a tag neither GDEFCOMPL nor the complementary table is read.
  if (!HistTem(Texto, QStringLiteral("[CCL:")))
    return;
  QString sql;
  SelectCamposComplementares(Tabela, QStringLiteral("F"), Coligada, sql);
  // An empty statement is how SelectCamposComplementares tells that the table has no complementary
  // columns; adding the key condition to it would make invalid SQL.
  if (sql.isEmpty())
    return;
  // The statement already ends in its company condition and a blank, so only the key is added. The
  // company stands there as a number, which leaves :1 free for Id.
  auto q = OpenSQLQuery(sql + QStringLiteral("AND %1 = :1").arg(QLatin1String(Chave)), {Id});
  HistColunas(QStringLiteral("[CCL:"), q.get(), Texto);
  Texto = Texto.left(kHistTamanho);
}

}  // namespace

QString SubstituiTag(const QString& Tag, const QString& Valor, const QString& Texto)
{
  // QString::replace finds an empty pattern at every position and would scatter Valor through the
  // text.
  if (Tag.isEmpty())
    return Texto;
  QString r = Texto;
  // A single pass over a copy: a Valor that holds Tag itself is not expanded again, so the
  // replacement always ends.
  return r.replace(Tag, Valor, Qt::CaseInsensitive);
}

QStringList ListaCamposComplementares(const QString& Tabela, const QString& Aplicacao, int Coligada)
{
  const int coligada = Coligada == -1 ? CodColigadaAtual() : Coligada;
  QString sql = QStringLiteral("SELECT NOMECOLUNA FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND TABDADOS = :2");
  QVariantList valores{coligada, Tabela};
  // The condition and its value are added together, so that :3 exists exactly when there is a
  // third value to bind.
  if (!Aplicacao.isEmpty()) {
    sql += QStringLiteral(" AND APLICACAO = :3");
    valores << Aplicacao;
  }
  QStringList colunas;
  // The trimming matters beyond looks: a name with trailing blanks would fail the identifier check
  // of SelectCamposComplementares.
  for (auto q = OpenSQLQuery(sql, valores); !q->Eof(); q->Next())
    colunas << q->Fields(0)->AsString().trimmed();
  return colunas;
}

void SelectCamposComplementares(const QString& Tabela, const QString& Aplicacao, int Coligada, QString& Sql)
{
  // Cleared first, so a caller never finds an older statement there after the early return or an
  // exception.
  Sql.clear();
  const QStringList colunas = ListaCamposComplementares(Tabela, Aplicacao, Coligada);
  if (colunas.isEmpty())
    return;
  // the table and its columns are names of GDEFCOMPL: only plain names reach the statement
  if (!HistIdentificador(Tabela))
    throw Exception(QStringLiteral("Nome de tabela inválido: \"%1\".").arg(Tabela));
  // One bad name refuses the whole statement; columns are not skipped one by one.
  for (const QString& c : colunas)
    if (!HistIdentificador(c))
      throw Exception(QStringLiteral("Nome de campo inválido: \"%1\".").arg(c));
  const int coligada = Coligada == -1 ? CodColigadaAtual() : Coligada;
  // With columns A and B of FLANCOMPL in company 3 this gives "SELECT A, B FROM FLANCOMPL WHERE
  // CODCOLIGADA = 3 "; callers rely on the last blank when they append "AND ...".
  Sql = QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = %3 ")
            .arg(colunas.join(QStringLiteral(", ")), Tabela)
            .arg(coligada);
}

void MontaHistoricoLancamento(const QString& Template, TDataSet* L, int IdLan, QString& Historico)
{
  QString h = Template;
  // every tag opens with "[": a text without one is kept as it is
  if (!L || !Template.contains(u'[')) {
    Historico = h.left(kHistTamanho);
    return;
  }
  // The lookups below are decided by this original text, not by h. If HISTORICO brings in "[DTD]"
  // and the template has none, it stays as plain text; a "[NCH]" brought in the same way is
  // expanded, since HistTrocaCampo looks at h.
  const QString& t = Template;
  // The lookups do not share one company: this one serves FTB1 to FTB5, GCCUSTO and GDEPTO, the
  // row's CODCOLIGADA serves PFUNC, FTDO and TEVENTOSCONT, and FCFO, FCXA and FXCX are read with
  // the company columns the row keeps for them.
  const int atual = CodColigadaAtual();
  const QVariant colCfo = L->FieldByName(QStringLiteral("CODCOLCFO"))->AsVariant();
  const QVariant codCfo = L->FieldByName(QStringLiteral("CODCFO"))->AsVariant();
  HistTrocaCampo("[CCF]", L, "CODCFO", h);
  if (HistTem(t, QStringLiteral("[FAN]")))
    HistTroca("[FAN]",
              HistLookup(QStringLiteral("SELECT NOMEFANTASIA FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                         {colCfo, codCfo}),
              h);
  // Both tags stand for the same name, so one query serves the two.
  if (HistTem(t, QStringLiteral("[NOM]")) || HistTem(t, QStringLiteral("[RAZ]"))) {
    const QString nome =
        HistLookup(QStringLiteral("SELECT NOME FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"), {colCfo, codCfo});
    HistTroca("[NOM]", nome, h);
    HistTroca("[RAZ]", nome, h);
  }
  if (HistTem(t, QStringLiteral("[CPF]")))
    HistTroca("[CPF]",
              HistLookup(QStringLiteral("SELECT CGCCFO FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                         {colCfo, codCfo}),
              h);
  HistTrocaCampo("[NUM]", L, "NUMERODOCUMENTO", h);
  HistTrocaCampo("[HIS]", L, "HISTORICO", h);
  // The key of the cash-statement row the entry points to; each of the two tags then reads its own
  // column of FXCX.
  if (HistTem(t, QStringLiteral("[HEX]")) || HistTem(t, QStringLiteral("[NOC]"))) {
    const QVariantList chave{L->FieldByName(QStringLiteral("CODCOLXCX"))->AsVariant(),
                             L->FieldByName(QStringLiteral("IDXCX"))->AsVariant()};
    if (HistTem(t, QStringLiteral("[HEX]")))
      HistTroca("[HEX]",
                HistLookup(QStringLiteral("SELECT HISTORICO FROM FXCX WHERE CODCOLIGADA = :1 AND IDXCX = :2"), chave),
                h);
    if (HistTem(t, QStringLiteral("[NOC]")))
      HistTroca("[NOC]",
                HistLookup(QStringLiteral("SELECT NOMINAL FROM FXCX WHERE CODCOLIGADA = :1 AND IDXCX = :2"), chave), h);
  }
  if (HistTem(t, QStringLiteral("[DVF]"))) {
    // an entry without invoice (or an invoice without due date) gives an empty text
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT DATAVENCIMENTO FROM FFAT WHERE CODCOLIGADA = :1 AND IDFAT = :2 AND CODCFO = :3"),
                          {colCfo, L->FieldByName(QStringLiteral("IDFAT"))->AsVariant(), codCfo});
    // Formatted here with a fixed mask, while [EMI] and [VEN] take the text their fields give.
    const QDate d = q->IsEmpty() ? QDate() : q->Fields(0)->AsDateTime().date();
    HistTroca("[DVF]", d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(), h);
  }
  // Drops the first three characters and keeps up to seven: "15/03/2024" becomes "03/2024", and an
  // empty field gives an empty text.
  HistTroca("[MDC]", HistCampo(L, "MESDECOMPETENCIA").mid(3, 7), h);
  HistTrocaCampo("[NCH]", L, "NUMEROCHEQUE", h);
  HistTrocaCampo("[EMI]", L, "DATAEMISSAO", h);
  HistTrocaCampo("[VEN]", L, "DATAVENCIMENTO", h);
  HistTrocaCampo("[SNU]", L, "SEGUNDONUMERO", h);
  HistTrocaCampo("[CHA]", L, "CHAPA", h);
  const QVariant coligada = L->FieldByName(QStringLiteral("CODCOLIGADA"))->AsVariant();
  if (HistTem(t, QStringLiteral("[FUN]")))
    HistTroca("[FUN]",
              HistLookup(QStringLiteral("SELECT NOME FROM PFUNC WHERE CODCOLIGADA = :1 AND CHAPA = :2"),
                         {coligada, L->FieldByName(QStringLiteral("CHAPA"))->AsVariant()}),
              h);
  HistTrocaCampo("[TDO]", L, "CODTDO", h);
  if (HistTem(t, QStringLiteral("[DTD]")))
    HistTroca("[DTD]",
              HistLookup(QStringLiteral("SELECT DESCRICAO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                         {coligada, L->FieldByName(QStringLiteral("CODTDO"))->AsVariant()}),
              h);
  HistTrocaCampo("[CXA]", L, "CODCXA", h);
  if (HistTem(t, QStringLiteral("[DCX]")))
    HistTroca("[DCX]",
              HistLookup(QStringLiteral("SELECT DESCRICAO FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                         {L->FieldByName(QStringLiteral("CODCOLCXA"))->AsVariant(),
                          L->FieldByName(QStringLiteral("CODCXA"))->AsVariant()}),
              h);
  for (int n = 1; n <= 5; ++n)
    HistTrocaCampo(kTagsTabela[n - 1], L, kColunasTabela[n - 1], h);
  // The number goes into both the table and the column: n = 2 reads FTB2 by CODTB2PCN, with the
  // code taken from the row's column of that name.
  for (int n = 1; n <= 5; ++n) {
    const QLatin1String tag(kTagsDescricaoTabela[n - 1]);
    if (t.contains(tag, Qt::CaseInsensitive))
      h = SubstituiTag(
          tag,
          HistLookup(QStringLiteral("SELECT DESCRICAO FROM FTB%1 WHERE CODCOLIGADA = :1 AND CODTB%1PCN = :2").arg(n),
                     {atual, L->FieldByNameLatin1(kColunasTabela[n - 1])->AsVariant()}),
          h);
  }
  for (int n = 1; n <= 5; ++n)
    HistTrocaCampo(kTagsDataOp[n - 1], L, kColunasDataOp[n - 1], h);
  // Tested against the template, unlike the neighbouring fields, so a "[REF]" that came in with a
  // value is left as text.
  if (HistTem(t, QStringLiteral("[REF]")))
    HistTrocaCampo("[REF]", L, "IDLAN", h);
  HistTrocaCampo("[DCH]", L, "DATACHEQUE", h);
  HistTrocaCampo("[BAI]", L, "DATABAIXA", h);
  HistTrocaCampo("[DCI]", L, "DATACONTABILIZ", h);
  HistTrocaCampo("[DCB]", L, "DATACONTABILIZBX", h);
  HistTrocaCampo("[NCI]", L, "NUMEROCONTABIL", h);
  HistTrocaCampo("[NCB]", L, "NUMCONTABILBX", h);
  // Read once because each code serves twice, for its own tag and as the key of the name lookup
  // below.
  const QString ccusto = HistCampo(L, "CODCCUSTO");
  const QString depto = HistCampo(L, "CODDEPARTAMENTO");
  HistTroca("[CCU]", ccusto, h);
  HistTroca("[DEP]", depto, h);
  if (HistTem(t, QStringLiteral("[DCG]")) && !ccusto.isEmpty())
    HistTroca("[DCG]",
              HistLookup(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                         {atual, ccusto}),
              h);
  // A department is found within its branch, so the row's CODFILIAL completes the key.
  if (HistTem(t, QStringLiteral("[DDG]")) && !depto.isEmpty())
    HistTroca("[DDG]",
              HistLookup(QStringLiteral("SELECT NOME FROM GDEPTO WHERE CODCOLIGADA = :1 AND CODDEPARTAMENTO = :2 AND "
                                        "CODFILIAL = :3"),
                         {atual, depto, L->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant()}),
              h);
  HistTrocaCampo("[REC]", L, "CODRECEITA", h);
  if (HistTem(t, QStringLiteral("[NEC]")))
    HistTroca("[NEC]",
              HistLookup(QStringLiteral("SELECT NOME FROM TEVENTOSCONT WHERE CODCOLIGADA = :1 AND CODEVENTO = :2"),
                         {coligada, L->FieldByName(QStringLiteral("CODEVENTO"))->AsVariant()}),
              h);
  if (HistTem(t, QStringLiteral("[NEB]")))
    HistTroca("[NEB]",
              HistLookup(QStringLiteral("SELECT NOME FROM TEVENTOSCONT WHERE CODCOLIGADA = :1 AND CODEVENTO = :2"),
                         {coligada, L->FieldByName(QStringLiteral("CODEVENTOBAIXA"))->AsVariant()}),
              h);
  for (int n = 1; n <= 3; ++n)
    HistTrocaCampo(QStringLiteral("[AL%1]").arg(n), L, QStringLiteral("CAMPOALFAOP%1").arg(n), h);
  // The identifier passed in counts only while the row is being inserted: with IdLan 57 an insert
  // uses 57, while an edit, or an insert with 0, uses the row's IDLAN.
  const int id = L->State() == dsInsert && IdLan >= 1 ? IdLan : L->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  // Kept as the last replacement, so tags of the other kinds inside a complementary value stay as
  // typed.
  HistComplementares(QStringLiteral("FLANCOMPL"), "IDLAN", coligada.toInt(), id, h);
  // The result is written only here or in the early return, so the caller may pass the same
  // variable as Template and Historico.
  Historico = h.left(kHistTamanho);
}

void MontaHistoricoXCx(const QString& Template, TDataSet* X, QString& Historico)
{
  QString h = Template;
  // Only a missing row ends early; a template without tags goes through the steps unchanged and is
  // just cut.
  if (!X) {
    Historico = h.left(kHistTamanho);
    return;
  }
  const QString& t = Template;
  const QVariant coligada = X->FieldByName(QStringLiteral("CODCOLIGADA"))->AsVariant();
  HistTroca("[NUM]", HistCampo(X, "NUMERODOCUMENTO"), h);
  // The row is itself the cash-statement row, so [HEX], which an entry fetches from FXCX, is the
  // same text as [HIS]; likewise [NCH] repeats [NUM].
  HistTroca("[HIS]", HistCampo(X, "HISTORICO"), h);
  HistTroca("[HEX]", HistCampo(X, "HISTORICO"), h);
  HistTroca("[NCH]", HistCampo(X, "NUMERODOCUMENTO"), h);
  HistTroca("[EMI]", HistCampo(X, "DATA"), h);
  HistTroca("[VEN]", HistCampo(X, "DATAVENCIMENTO"), h);
  HistTroca("[CXA]", HistCampo(X, "CODCXA"), h);
  HistTroca("[NOM]", HistCampo(X, "NOMINAL"), h);
  HistTroca("[VEX]", HistCampo(X, "VALOR"), h);
  if (HistTem(t, QStringLiteral("[DCX]")))
    HistTroca("[DCX]",
              HistLookup(QStringLiteral("SELECT DESCRICAO FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                         {X->FieldByName(QStringLiteral("CODCOLCXA"))->AsVariant(),
                          X->FieldByName(QStringLiteral("CODCXA"))->AsVariant()}),
              h);
  // TIPO is a number in the row; the history shows the name NomeTipoExtrato gives for it.
  HistTroca("[OPE]", NomeTipoExtrato(X->FieldByName(QStringLiteral("TIPO"))->AsInteger()), h);
  HistTroca("[CMP]", HistCampo(X, "DATACOMPENSACAO"), h);
  HistTroca("[REF]", HistCampo(X, "IDXCX"), h);
  // The descriptions that an entry's template asks for as [DT1] to [DT5] are [TB1] to [TB5] here,
  // and they are looked up in the row's company instead of the current one.
  for (int n = 1; n <= 5; ++n) {
    const QString tag = QStringLiteral("[TB%1]").arg(n);
    if (HistTem(t, tag))
      h = SubstituiTag(
          tag,
          HistLookup(QStringLiteral("SELECT DESCRICAO FROM FTB%1 WHERE CODCOLIGADA = :1 AND CODTB%1PCN = :2").arg(n),
                     {coligada, X->FieldByName(QStringLiteral("CODTB%1PCN").arg(n))->AsVariant()}),
          h);
  }
  // The bank number is reached from the stored FXCX row by its IDXCX, so a row not yet in that
  // table gives an empty text.
  if (HistTem(t, QStringLiteral("[NBA]")))
    HistTroca("[NBA]",
              HistLookup(QStringLiteral(
                             "SELECT C.NUMBANCO FROM FXCX X JOIN FCXA C ON C.CODCOLIGADA = X.CODCOLIGADA AND "
                             "C.CODCXA = X.CODCXA WHERE X.CODCOLIGADA = :1 AND X.IDXCX = :2"),
                         {coligada, X->FieldByName(QStringLiteral("IDXCX"))->AsVariant()}),
              h);
  for (int n = 1; n <= 5; ++n)
    h = SubstituiTag(QStringLiteral("[CT%1]").arg(n), X->FieldByName(QStringLiteral("CODTB%1PCN").arg(n))->AsString(),
                     h);
  HistTroca("[CXT]", HistCampo(X, "CODCXATRANSF"), h);
  if (HistTem(t, QStringLiteral("[DCT]")))
    HistTroca("[DCT]",
              HistLookup(QStringLiteral("SELECT DESCRICAO FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                         {X->FieldByName(QStringLiteral("CODCOLCXATRANSF"))->AsVariant(),
                          X->FieldByName(QStringLiteral("CODCXATRANSF"))->AsVariant()}),
              h);
  if (HistTem(t, QStringLiteral("[NEC]")))
    HistTroca("[NEC]",
              HistLookup(QStringLiteral("SELECT NOME FROM TEVENTOSCONT WHERE CODCOLIGADA = :1 AND CODEVENTO = :2"),
                         {coligada, X->FieldByName(QStringLiteral("CODEVENTO"))->AsVariant()}),
              h);
  // FindField lets a dataset without IDAPLFIN through, where FieldByName is used for columns that
  // must exist. The query runs only for a filled identifier and a template that asks for it.
  if (TField* apl = X->FindField(QStringLiteral("IDAPLFIN"));
      apl && !apl->IsNull() && HistTem(t, QStringLiteral("[TAF:"))) {
    auto q = OpenSQLQuery(QStringLiteral("SELECT T.* FROM FAPLFIN A JOIN FTIPOAPLFIN T ON T.CODCOLIGADA = "
                                         "A.CODCOLIGADA AND T.IDTIPOAPLFIN = A.IDTIPOAPLFIN WHERE A.CODCOLIGADA = :1 "
                                         "AND A.IDAPLFIN = :2"),
                          {coligada, apl->AsVariant()});
    // The query selects T.*, so a template can name any column of FTIPOAPLFIN after "[TAF:" with
    // no list to maintain here.
    HistColunas(QStringLiteral("[TAF:"), q.get(), h);
    h = h.left(kHistTamanho);
  }
  HistComplementares(QStringLiteral("FXCXCOMPL"), "IDXCX", coligada.toInt(),
                     X->FieldByName(QStringLiteral("IDXCX"))->AsInteger(), h);
  Historico = h.left(kHistTamanho);
}
