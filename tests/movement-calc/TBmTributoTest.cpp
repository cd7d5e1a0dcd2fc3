// The tribute's field rules, its defaults and title, and the fixed lists of the registry.
#include "NaturezaFixture.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "TBmTributo.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <functional>
#include <memory>

namespace {

// Builds an in-memory dataset with the tribute columns the rules read, so that the rule tests need
// no database. The caller owns it and gets it on one blank row in insert state, never posted. No
// event handlers are attached, so a rule runs only when a test calls it.
std::unique_ptr<TClientDataSet> TributoMemoria()
{
  auto d = std::make_unique<TClientDataSet>();
  // The size counts only for text columns; numbers pass 0. A rule that reads a further column
  // needs it added here, since the fields come from this table alone.
  const struct {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
  } campos[] = {{"CODCOLIGADA", ftSmallint, 0}, {"CODTRB", ftString, 10},      {"DESCRICAO", ftString, 50},
                {"ACHARALIQUOTA", ftString, 1}, {"INCIDENCIA", ftString, 1},   {"TIPO", ftString, 1},
                {"ABRANGENCIA", ftString, 1},   {"APURACAO", ftString, 1},     {"BASECALCULO", ftString, 1},
                {"FATOR", ftFloat, 0},          {"TIPOTRIBFISC", ftString, 2}, {"ALIQUOTA", ftFloat, 0},
                {"VALORMINIMOGUIA", ftFloat, 0}};
  for (const auto& c : campos)
    d->FieldDefs()->Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
  // The fields exist only after this call, so the labels below must be set after it.
  d->CreateDataSet();
  // The rules build their messages from these labels. The blank at the end of "Sigla " matters: it
  // gives "Sigla  nulo(a) Inválido !" with two blanks, while "Incidência" gives one.
  d->FieldByName(QStringLiteral("ALIQUOTA"))->DisplayLabel = QStringLiteral("Alíquota");
  d->FieldByName(QStringLiteral("CODTRB"))->DisplayLabel = QStringLiteral("Sigla ");
  d->FieldByName(QStringLiteral("INCIDENCIA"))->DisplayLabel = QStringLiteral("Incidência");
  d->Append();
  return d;
}

// Sets one field of the current row, which must be in insert or edit state, as TributoMemoria
// leaves it.
void TributoPoe(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  D->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor);
}

// Turns a refusal into text: the message of the Exception thrown, or an empty string when the
// action went through. Other kinds of exception are not caught and fail the test.
QString TributoErro(const std::function<void()>& Acao)
{
  try {
    Acao();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// Kind "1" takes only a rate of 0 and kind "2" only a rate above 0. The two cases with -1 show
// that a negative rate is refused for both.
TEST(TributoRegras, RateMustMatchItsKind)
{
  const struct {
    const char* Tipo;
    double Aliquota;
    bool Aceita;
  } casos[] = {{"1", 0, true}, {"1", 5, false}, {"2", 5, true}, {"2", 0, false}, {"2", -1, false}, {"1", -1, false}};
  for (const auto& c : casos) {
    // A new dataset for each case, so no value of the case before takes part in the check.
    auto d = TributoMemoria();
    TributoPoe(d.get(), "TIPO", QString::fromLatin1(c.Tipo));
    TributoPoe(d.get(), "ALIQUOTA", c.Aliquota);
    const QString erro = TributoErro([&] { ValidaAliquotaTributo(d.get()); });
    EXPECT_EQ(erro, c.Aceita ? QString() : QStringLiteral("Alíquota inválida !")) << c.Tipo << " " << c.Aliquota;
  }
}

// The same row goes through both kinds. With "2" the adjustment leaves the rate at 5; after the
// change to "1" it sets the rate 5 and the factor 1.5 to 0.
TEST(TributoRegras, VariableKindClearsRateAndFactor)
{
  auto d = TributoMemoria();
  TributoPoe(d.get(), "TIPO", QStringLiteral("2"));
  TributoPoe(d.get(), "ALIQUOTA", 5.0);
  TributoPoe(d.get(), "FATOR", 1.5);
  AjustaTipoAliquotaTributo(d.get());
  EXPECT_EQ(d->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 5.0);
  TributoPoe(d.get(), "TIPO", QStringLiteral("1"));
  AjustaTipoAliquotaTributo(d.get());
  EXPECT_EQ(d->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 0.0);
  EXPECT_EQ(d->FieldByName(QStringLiteral("FATOR"))->AsFloat(), 0.0);
}

// Source "R" is accepted for ISS and ISSQN and refused for ICMS, IS and lower-case iss, so the
// code is compared with its case and a mere part of ISS is not enough. Source "P" is not tied to
// the code: ICMS may use it.
TEST(TributoRegras, ProjectRateSourceOnlyForIss)
{
  const struct {
    const char* Codigo;
    const char* Fonte;
    bool Aceita;
  } casos[] = {{"ICMS", "R", false}, {"ISS", "R", true},  {"ISSQN", "R", true},
               {"IS", "R", false},   {"ICMS", "P", true}, {"iss", "R", false}};
  for (const auto& c : casos) {
    auto d = TributoMemoria();
    TributoPoe(d.get(), "CODTRB", QString::fromLatin1(c.Codigo));
    TributoPoe(d.get(), "ACHARALIQUOTA", QString::fromLatin1(c.Fonte));
    const QString erro = TributoErro([&] { ValidaBuscaAliquotaTributo(d.get()); });
    // The blank at the end of the message is part of the comparison.
    EXPECT_EQ(erro, c.Aceita
                        ? QString()
                        : QStringLiteral("Só se deve buscar a Alíquota no Projeto se a Sigla do Tributo for ISS. "))
        << c.Codigo;
  }
}

// Checks before post in their order; a NULL minimum guide value is stored as 0.
TEST(TributoRegras, BeforePostChecksInOrder)
{
  auto d = TributoMemoria();
  // Nothing is filled in yet, so this message shows that the code is checked ahead of the other
  // required fields.
  EXPECT_EQ(TributoErro([&] { ValidaTributoAntesGravar(d.get()); }), QStringLiteral("Sigla  nulo(a) Inválido !"));
  TributoPoe(d.get(), "CODTRB", QStringLiteral("ICMS"));
  TributoPoe(d.get(), "TIPO", QStringLiteral("2"));
  TributoPoe(d.get(), "ALIQUOTA", 0.0);
  // INCIDENCIA is still empty here too. Getting the rate message, with kind "2" and rate 0, shows
  // that the rate is checked before it.
  EXPECT_EQ(TributoErro([&] { ValidaTributoAntesGravar(d.get()); }), QStringLiteral("Alíquota inválida !"));
  TributoPoe(d.get(), "ALIQUOTA", 18.0);
  TributoPoe(d.get(), "ACHARALIQUOTA", QStringLiteral("T"));
  EXPECT_EQ(TributoErro([&] { ValidaTributoAntesGravar(d.get()); }), QStringLiteral("Incidência nulo(a) Inválido !"));
  // No line of this test sets the field: one of the refused calls filled it. A check that throws
  // can therefore already have changed the row.
  EXPECT_FALSE(d->FieldByName(QStringLiteral("VALORMINIMOGUIA"))->IsNull());
  EXPECT_EQ(d->FieldByName(QStringLiteral("VALORMINIMOGUIA"))->AsFloat(), 0.0);
  TributoPoe(d.get(), "INCIDENCIA", QStringLiteral("P"));
  EXPECT_EQ(TributoErro([&] { ValidaTributoAntesGravar(d.get()); }), QString());
}

// The defaults are the same in both countries except TIPOTRIBFISC, which starts as "40" for
// Portugal and stays empty elsewhere.
TEST(TributoRegras, NewTributeDefaultsAndTitle)
{
  for (bool portugal : {false, true}) {
    auto d = TributoMemoria();
    IniciaTributo(d.get(), 3, portugal);
    EXPECT_EQ(d->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 3);
    EXPECT_EQ(d->FieldByName(QStringLiteral("ABRANGENCIA"))->AsString(), QStringLiteral("F"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("APURACAO"))->AsString(), QStringLiteral("M"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("TIPO"))->AsString(), QStringLiteral("1"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("BASECALCULO"))->AsString(), QStringLiteral("1"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("VALORMINIMOGUIA"))->AsFloat(), 0.0);
    EXPECT_EQ(d->FieldByName(QStringLiteral("TIPOTRIBFISC"))->AsString(), portugal ? QStringLiteral("40") : QString());
  }
  auto d = TributoMemoria();
  TributoPoe(d.get(), "CODTRB", QStringLiteral("ISS"));
  TributoPoe(d.get(), "DESCRICAO", QStringLiteral("Imposto sobre serviços"));
  // Called on the class, with no module created: the title needs only the heading and the current
  // row of the dataset passed in.
  EXPECT_EQ(TdmTributo::Titulo(QStringLiteral("Tributo"), d.get()),
            QStringLiteral("Tributo : ISS - Imposto sobre serviços"));
  EXPECT_EQ(DescricaoTipoTributo(QStringLiteral("1")), QStringLiteral("Variavel"));
  EXPECT_EQ(DescricaoTipoTributo(QStringLiteral("2")), QStringLiteral("Fixo"));
  // An empty kind gets the same text as kind "2", so the description alone does not tell a missing
  // kind from a fixed rate.
  EXPECT_EQ(DescricaoTipoTributo(QString()), QStringLiteral("Fixo"));
}

// Collects the CODIGO values in the order of the dataset, so the comparisons also check that
// order. It leaves the cursor at the end; a caller that then reads a row must move first.
QStringList TributoCodigos(TClientDataSet* D)
{
  QStringList r;
  for (D->First(); !D->Eof(); D->Next())
    r << D->FieldByName(QStringLiteral("CODIGO"))->AsString();
  return r;
}

TEST(TributoRegras, ListsInTheirOrderAndRefilledWithoutDuplicates)
{
  TdmTributo dm;
  // Creating the module sets the global pointer dmTributo to it, even for a local object like this
  // one.
  EXPECT_EQ(dmTributo, &dm);
  dm.CarregaOpcoesAliquota();
  EXPECT_EQ(TributoCodigos(dm.OpcoesAliquota).join(u','), QStringLiteral("P,T,C,E,F,N,I,D,R"));
  // Each entry is a code and a description, both closed by a semicolon. The new list replaces the
  // nine built-in codes, and the empty third entry adds no row, so two rows remain.
  dm.CarregaOpcoesAliquota({QStringLiteral("P;Produto;"), QStringLiteral("D;Código de Receita;"), QString()});
  EXPECT_EQ(TributoCodigos(dm.OpcoesAliquota).join(u','), QStringLiteral("P,D"));
  // Moves to the row of "D", since reading the codes left the cursor past the last row.
  dm.OpcoesAliquota->Last();
  EXPECT_EQ(dm.OpcoesAliquota->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
            QStringLiteral("Código de Receita"));
  TClientDataSet tipos;
  tipos.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 2);
  tipos.FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 30);
  tipos.CreateDataSet();
  PreencheTiposTributoFiscal(&tipos, true);
  EXPECT_EQ(TributoCodigos(&tipos).join(u','), QStringLiteral("40,6"));
  // Filling the same dataset again must drop the "40,6" of the call before; if it only appended,
  // the string below would start with those two codes.
  PreencheTiposTributoFiscal(&tipos, false);
  // The order is not numeric and is part of what is checked. The list has 25 codes, 1 to 26
  // without 17, so a new code must be placed here exactly where the function puts it.
  EXPECT_EQ(TributoCodigos(&tipos).join(u','),
            QStringLiteral("1,4,2,5,22,7,9,16,10,11,18,19,20,21,3,14,15,12,13,8,23,24,6,25,26"));
}

// Adds nothing to the session; the separate type gives these database tests a suite of their own
// to instantiate.
class TributoRegrasDb : public NaturezaSession {};

// The kind cannot change once financial entries of the same company use the tribute.
TEST_P(TributoRegrasDb, KindLockedByFinancialEntries)
{
  Exec(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN) VALUES (1, 1)"));
  Exec(QStringLiteral("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB) VALUES (1, 1, 1, 'ISS')"));
  // Compared as a whole, so the leading blanks and the carriage return must stay as the rule
  // writes them.
  const QString bloqueio = QStringLiteral(
      "           Tipo do Tributo não pode ser alterado!\r Já existem Lançamentos "
      "Financeiros vinculados a este Tributo.");
  // The single stored entry belongs to company 1 and ISS. Changing only the company, or only the
  // code, already lifts the lock, so both must match.
  const struct {
    int Coligada;
    const char* Codigo;
    const char* Tipo;
    bool Bloqueia;
  } casos[] = {{1, "ISS", "3", true}, {2, "ISS", "3", false}, {1, "ICMS", "1", false}};
  for (const auto& c : casos) {
    auto d = TributoMemoria();
    TributoPoe(d.get(), "CODCOLIGADA", c.Coligada);
    TributoPoe(d.get(), "CODTRB", QString::fromLatin1(c.Codigo));
    TributoPoe(d.get(), "TIPOTRIBFISC", QString::fromLatin1(c.Tipo));
    EXPECT_EQ(TributoErro([&] { ValidaTipoTributoFiscal(d.get()); }), c.Bloqueia ? bloqueio : QString()) << c.Codigo;
  }
  // Here company, code and kind are all empty, so the message comes from the required check and
  // not from the lock. The label is set in the test because TributoMemoria gives this field none.
  auto d = TributoMemoria();
  d->FieldByName(QStringLiteral("TIPOTRIBFISC"))->DisplayLabel = QStringLiteral("Tipo Tributo");
  EXPECT_EQ(TributoErro([&] { ValidaTipoTributoFiscal(d.get()); }), QStringLiteral("Tipo Tributo nulo(a) Inválido !"));
}

// Debit and credit lines take distinct numbers from the company's counter and the
// tribute's key; the tables and their captions exist.
TEST_P(TributoRegrasDb, DefaultLinesNumberedByTheCounter)
{
  // The tribute stays unposted: the line takes its key from the current row of this dataset, not
  // from the table.
  auto trb = TributoMemoria();
  TributoPoe(trb.get(), "CODCOLIGADA", 1);
  TributoPoe(trb.get(), "CODTRB", QStringLiteral("ICMS"));
  QList<int> ids;
  // Debit, credit and debit again: numbers that rise across all three show one counter shared by
  // both kinds, not one for each.
  for (int tipo : {1, 2, 1}) {
    TClientDataSet linha;
    for (const char* c : {"CODCOLIGADA", "IDTRBCONT", "TIPO"})
      linha.FieldDefs()->Add(QString::fromLatin1(c), ftInteger, 0);
    linha.FieldDefs()->Add(QStringLiteral("CODTRB"), ftString, 10);
    linha.CreateDataSet();
    linha.Append();
    IniciaLinhaContaTributo(&linha, trb.get(), tipo);
    EXPECT_EQ(linha.FieldByName(QStringLiteral("TIPO"))->AsInteger(), tipo);
    EXPECT_EQ(linha.FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
    ids << linha.FieldByName(QStringLiteral("IDTRBCONT"))->AsInteger();
    // Stores the line under the number it was given; the first of them is used again for the
    // apportionment rows below.
    Exec(QStringLiteral("INSERT INTO DTRBCONT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB) VALUES (1, :1, :2, 'ICMS')"),
         {ids.last(), tipo});
  }
  // Only a rising order is required, so gaps in the numbering are allowed.
  EXPECT_LT(ids[0], ids[1]);
  EXPECT_LT(ids[1], ids[2]);
  Exec(QStringLiteral("INSERT INTO DTRBRAT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB, CODCOLCONTAGER, CODCONTAGER, "
                      "PERCENTUAL) VALUES (1, :1, 1, 'ICMS', 1, '01.001', 100)"),
       {ids[0]});
  // Repeats the company, line and account of the row just stored and leaves out TIPO, CODTRB and
  // PERCENTUAL; the database must refuse it.
  EXPECT_THROW(Exec(QStringLiteral("INSERT INTO DTRBRAT (CODCOLIGADA, IDTRBCONT, CODCOLCONTAGER, CODCONTAGER) "
                                   "VALUES (1, :1, 1, '01.001')"),
                    {ids[0]}),
               Exception);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = 'DTRBRAT' AND "
                                        "COLUNA = 'CODCONTAGER'"),
                         {}, QVariant())
                .toString(),
            QStringLiteral("Conta Gerencial"));
}

// The TEST_P cases above get the databases they run on from this line.
QX_INSTANTIATE_DB_TEST(TributoRegrasDb);

// The registry's data module over tribute ICMS of company 1: debit line 10 with two
// apportionment rows and credit line 11.
class TributoGravaDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    qxui::App();
    // The default database name is global. It is kept here and put back in TearDown, so that later
    // tests do not inherit the database of this one.
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    Exec(
        QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, TIPO, ALIQUOTA, ACHARALIQUOTA, "
                       "INCIDENCIA, TIPOTRIBFISC) VALUES (1, 'ICMS', 'Antigo', '2', 18, 'T', 'P', '1')"));
    Exec(
        QStringLiteral("INSERT INTO DTRBCONT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB, CODCOLCONTA, CODCONTA) VALUES "
                       "(1, 10, 1, 'ICMS', 1, '1.1.01'), (1, 11, 2, 'ICMS', 1, '2.1.01')"));
    Exec(
        QStringLiteral("INSERT INTO DTRBRAT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB, CODCOLCONTA, CODCONTA, "
                       "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 10, 1, 'ICMS', 1, '1.1.01', 1, 'G1', "
                       "60), (1, 10, 1, 'ICMS', 1, '1.1.01', 1, 'G2', 40)"));
    // Created only after the default name points to the test database and the rows are stored, so
    // that the queries opened below find them.
    Dm = std::make_unique<TdmTributo>();
    Dm->SetParamColigada(Dm->QTrb);
    Dm->QTrb->Open();
    // SetParamsTributo is given a query but no key, so the tribute list is opened first and stands
    // on ICMS, its only row.
    for (TQXSQuery* q : {Dm->QTrbContDeb, Dm->QTrbContCred, Dm->QTrbContRat}) {
      Dm->SetParamsTributo(q);
      q->Open();
    }
  }
  void TearDown() override
  {
    // The module goes first, while the database it works on is still open; the session is closed
    // last.
    Dm.reset();
    DefaultDatabaseName = FBanco;
    NaturezaSession::TearDown();
  }
  // The rows of the tribute's tables, in key order.
  QString Gravado()
  {
    // Gives the stored state as one string that can be compared before and after a save: each line
    // as kind:account, each apportionment as account/management account, then the description. It
    // reads the tables, not the module's datasets, so pending changes do not appear. The line
    // numbers are left out, since new ones come from a counter.
    QStringList r;
    auto linhas =
        OpenSQLQuery(QStringLiteral("SELECT IDTRBCONT, TIPO, CODCONTA FROM DTRBCONT ORDER BY TIPO, CODCONTA"), {});
    for (; !linhas->Eof(); linhas->Next())
      r << QStringLiteral("%1:%2").arg(linhas->Fields(1)->AsString(), linhas->Fields(2)->AsString());
    // The join lists an apportionment row only together with its line.
    auto rat = OpenSQLQuery(QStringLiteral("SELECT C.CODCONTA, R.CODCONTAGER FROM DTRBRAT R JOIN DTRBCONT C ON "
                                           "C.CODCOLIGADA = R.CODCOLIGADA AND C.IDTRBCONT = R.IDTRBCONT ORDER BY "
                                           "C.CODCONTA, R.CODCONTAGER"),
                            {});
    for (; !rat->Eof(); rat->Next())
      r << rat->Fields(0)->AsString() + QStringLiteral("/") + rat->Fields(1)->AsString();
    r << Valor(QStringLiteral("SELECT DESCRICAO FROM DTRIBUTO WHERE CODTRB = 'ICMS'")).toString();
    return r.join(u' ');
  }
  void Rateio(int Id, const char* Conta)
  {
    // Adds a pending debit apportionment of 100 percent to the given line. Post keeps it in the
    // dataset only, so a repeated key is not noticed until the save.
    TDataSet* r = Dm->QTrbContRat;
    r->Append();
    r->FieldByName(QStringLiteral("IDTRBCONT"))->SetAsInteger(Id);
    r->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
    r->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetAsInteger(1);
    r->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(QString::fromLatin1(Conta));
    r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
    r->Post();
  }
  // Held by pointer so that SetUp can create it after the database name is set and TearDown can
  // destroy it before the session ends.
  std::unique_ptr<TdmTributo> Dm;
  QString FBanco;
};

// A save that deletes a debit line with its apportionment and inserts a new line: a
// failure in the last dataset written leaves the tribute and its lines as they were and
// keeps the changes pending; once mended the same save writes them all.
TEST_P(TributoGravaDb, OneTransactionOverTheTributeAndItsLines)
{
  const QString antes = QStringLiteral("1:1.1.01 2:2.1.01 1.1.01/G1 1.1.01/G2 Antigo");
  ASSERT_EQ(Gravado(), antes);
  ASSERT_EQ(Dm->QTrbContRat->RecordCount(), 2);
  Dm->QTrbContDeb->Delete();
  EXPECT_EQ(Dm->QTrbContRat->RecordCount(), 0);  // its apportionment went with it
  // Lifts the filter on the apportionment, so that the rows added next and the Locate further down
  // do not depend on which line is current.
  Dm->QTrbContRat->SetFiltered(false);
  Dm->QTrbContDeb->Append();
  Dm->QTrbContDeb->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
  Dm->QTrbContDeb->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("1.1.02"));
  Dm->QTrbContDeb->Post();
  // The new line has its number before it is saved, so the apportionment rows can already refer to
  // it.
  const int novo = Dm->QTrbContDeb->FieldByName(QStringLiteral("IDTRBCONT"))->AsInteger();
  EXPECT_EQ(Dm->QTrbContDeb->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
  Rateio(novo, "G3");
  Rateio(novo, "G3");  // the same key twice: the apportionment, written last, fails
  Dm->QTrb->Edit();
  Dm->QTrb->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Novo"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Lançamento de rateio da nota com chave repetida."));
    // The user sees the message first, then EAbort stops the post. The script supplies the answer
    // to that message box.
    EXPECT_THROW(Dm->QTrb->Post(), EAbort);
  }
  EXPECT_EQ(Gravado(), antes);
  EXPECT_TRUE(Dm->LinhasPendentes());

  // Finds one of the two G3 rows. Deleting it leaves the key once, which is all the second save
  // needs.
  ASSERT_TRUE(Dm->QTrbContRat->Locate(QStringLiteral("CODCONTAGER"), QStringLiteral("G3")));
  Dm->QTrbContRat->Delete();
  Dm->Grava();
  // Account 1.1.01 with G1 and G2 is gone, 1.1.02 with G3 has taken its place, and the credit line
  // is untouched.
  EXPECT_EQ(Gravado(), QStringLiteral("1:1.1.02 2:2.1.01 1.1.02/G3 Novo"));
  EXPECT_FALSE(Dm->LinhasPendentes());
  EXPECT_EQ(Dm->QTrb->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
}

// Posting a tribute whose code exists: the label and the code in the message, nothing written.
TEST_P(TributoGravaDb, DuplicateCodeShownWithItsLabel)
{
  Dm->QTrb->Append();
  Dm->QTrb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
  // The source and the incidence are filled in so that the checks before post pass and the
  // repeated code is what stops the save.
  Dm->QTrb->FieldByName(QStringLiteral("ACHARALIQUOTA"))->SetAsString(QStringLiteral("P"));
  Dm->QTrb->FieldByName(QStringLiteral("INCIDENCIA"))->SetAsString(QStringLiteral("T"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Sigla   ICMS  já existente !"));
    EXPECT_THROW(Dm->QTrb->Post(), EAbort);
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DTRIBUTO")).toInt(), 1);
  // cancel drops the pending tribute and stands on the stored one
  Dm->QTrb->Cancel();
  // Cancel ends only the edit of the current row; this call also drops changes that were posted
  // but not saved.
  Dm->QTrb->CancelUpdates();
  Dm->Reposiciona(1, QStringLiteral("ICMS"));
  EXPECT_EQ(Dm->QTrb->RecordCount(), 1);
}

// Deleting a tribute deletes its lines and their apportionment, also when only the list
// was open; another tribute keeps its own.
TEST_P(TributoGravaDb, ADeletedTributeTakesItsLinesAlong)
{
  Exec(
      QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPO, ALIQUOTA, ACHARALIQUOTA, INCIDENCIA) VALUES "
                     "(1, 'PIS', '1', 0, 'T', 'P')"));
  // PIS has one line and no apportionment, so the second pass also deletes a tribute that lacks
  // the lowest level.
  Exec(
      QStringLiteral("INSERT INTO DTRBCONT (CODCOLIGADA, IDTRBCONT, TIPO, CODTRB, CODCOLCONTA, CODCONTA) VALUES "
                     "(1, 20, 1, 'PIS', 1, '1.1.09')"));
  // The first pass deletes ICMS with the three line queries closed, the second PIS with them open.
  // The order matters: the second pass counts on ICMS being gone already.
  for (bool listaApenas : {true, false}) {
    SCOPED_TRACE(listaApenas);
    if (listaApenas)
      for (TQXSQuery* q : {Dm->QTrbContDeb, Dm->QTrbContCred, Dm->QTrbContRat})
        q->Close();
    Dm->Reposiciona(1, QStringLiteral("ICMS"));
    if (!listaApenas) {
      ASSERT_TRUE(Dm->QTrb->Locate(QStringLiteral("CODTRB"), QStringLiteral("PIS")));
      // The queries are given the new key before they open; otherwise they would not hold the
      // lines of PIS.
      for (TQXSQuery* q : {Dm->QTrbContDeb, Dm->QTrbContCred, Dm->QTrbContRat}) {
        Dm->SetParamsTributo(q);
        q->Open();
      }
    }
    Dm->QTrb->Delete();
    // Active is tested first, so a closed query, as in the first pass, is not asked for pending
    // changes.
    EXPECT_FALSE(Dm->QTrbContDeb->Active() && Dm->QTrbContDeb->UpdatesPending());
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DTRIBUTO")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DTRBCONT")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DTRBRAT")).toInt(), 0);
}

// A tribute other tables refer to: the delete is refused with the registry's message, and
// the tribute and its lines stay, stored and listed.
TEST_P(TributoGravaDb, ARefusedDeleteLeavesTheTributeAndItsLines)
{
  // A foreign key without a cascade makes the database itself refuse the delete while the row
  // stored below names ICMS.
  Exec(
      QStringLiteral("CREATE TABLE ZTRBUSO (CODCOLIGADA SMALLINT NOT NULL, CODTRB VARCHAR(10) NOT NULL, PRIMARY KEY "
                     "(CODCOLIGADA, CODTRB), FOREIGN KEY (CODCOLIGADA, CODTRB) REFERENCES DTRIBUTO (CODCOLIGADA, "
                     "CODTRB))"));
  Exec(QStringLiteral("INSERT INTO ZTRBUSO (CODCOLIGADA, CODTRB) VALUES (1, 'ICMS')"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Este Tributo está sendo referenciado em outras tabelaso mesmo näo pode ser "
                                  "excluído ! "));
    EXPECT_THROW(Dm->QTrb->Delete(), EAbort);
  }
  // Lines and apportionment must all be stored, whatever the refused delete had already removed in
  // its transaction.
  EXPECT_EQ(Gravado(), QStringLiteral("1:1.1.01 2:2.1.01 1.1.01/G1 1.1.01/G2 Antigo"));
  // The datasets must show the rows again too. Nothing may stay pending, or the next save would
  // try to delete the lines.
  EXPECT_EQ(Dm->QTrb->RecordCount(), 1);
  EXPECT_EQ(Dm->QTrbContDeb->RecordCount(), 1);
  EXPECT_FALSE(Dm->LinhasPendentes());
}

// The second fixture needs its own instantiation; the one for TributoRegrasDb does not cover it.
QX_INSTANTIATE_DB_TEST(TributoGravaDb);

}  // namespace
