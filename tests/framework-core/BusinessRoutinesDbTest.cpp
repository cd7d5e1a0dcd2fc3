/*
 * Runs the business routines that need a database against real tables: currency quotations, column
 * probes, defaults for complementary rows, company masks and report group access. The fixture
 * makes company 1 and system "T" current and creates the shared tables, because the routines take
 * both values from the session and not as arguments. Tests fill tables through the fixture
 * helpers, call a routine, then check its result or read the rows back with a new query. Session
 * state is global to the process, so what a test changes is put back afterwards. The last test
 * needs no database and supplies only permission levels.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSPermission.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Takes day, month, year, so a literal reads like the dates in the messages: D(25, 3, 2024) is
// 25/03/2024.
QDate D(int d, int m, int y) { return QDate(y, m, d); }

// Keeps the company and system that were current before a test and hands them back after it, so a
// test that switches company, such as the mask test, needs no clean-up of its own for these two.
class BusinessDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    // The base set-up has to come first, as the Exec calls below work on Db.
    DbTest::SetUp();
    FColigada = PlenorbQX()->CodColigada;
    FSistema = PlenorbQX()->CodSistema;
    // These two values decide which default rows match: rows of company 2 or system "F" added by a
    // test must be left out.
    PlenorbQX()->CodColigada = 1;
    PlenorbQX()->CodSistema = QStringLiteral("T");
    Exec(
        "CREATE TABLE GMOEDA (SIMBOLO VARCHAR(10) NOT NULL PRIMARY KEY, NUMCASASDECIMAIS SMALLINT, "
        "DEFASAGEM SMALLINT, TIPO VARCHAR(1))");
    // The key includes SIMBOLOREF and DATA, so a currency can be quoted in several references on
    // one day, but only once for each reference.
    Exec(
        "CREATE TABLE GCOTACAO (SIMBOLO VARCHAR(10) NOT NULL, SIMBOLOREF VARCHAR(10) NOT NULL, "
        "DATA DATE NOT NULL, FATOR NUMERIC(18,4), PRIMARY KEY (SIMBOLO, SIMBOLOREF, DATA))");
    // The company is part of the key, so one column can have a default for company 1 and another
    // for company 0.
    Exec(
        "CREATE TABLE GDEFCOMPL (CODCOLIGADA SMALLINT NOT NULL, APLICACAO VARCHAR(1) NOT NULL, "
        "TABDADOS VARCHAR(30) NOT NULL, NOMECOLUNA VARCHAR(30) NOT NULL, VALORDEFAULT VARCHAR(60), "
        "PRIMARY KEY (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA))");
    // VAZIO is there to receive an empty default. SEMCOLUNA, which a test below gives a default,
    // deliberately has no column here.
    Exec(
        "CREATE TABLE FCFOCOMPL (CODCOLIGADA SMALLINT NOT NULL, CODCFO VARCHAR(10) NOT NULL, "
        "REGIAO VARCHAR(10), LIMITE NUMERIC(15,2), VAZIO VARCHAR(5), PRIMARY KEY (CODCOLIGADA, CODCFO))");
  }
  void TearDown() override
  {
    PlenorbQX()->CodColigada = FColigada;
    PlenorbQX()->CodSistema = FSistema;
    DbTest::TearDown();
  }
  // Values are bound to :1, :2 and so on in list order, so the list must follow the numbering in
  // the SQL text.
  void Exec(const char* Sql, const QVariantList& Values = {}) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), Values); }
  // Casas scales the stored quotation and Defasagem is a lag in months. Tipo "I" makes the
  // currency its own reference when none is given, where "M" falls back to R$.
  void Moeda(const char* Simbolo, int Casas, int Defasagem, const char* Tipo)
  {
    Exec("INSERT INTO GMOEDA (SIMBOLO, NUMCASASDECIMAIS, DEFASAGEM, TIPO) VALUES (:1, :2, :3, :4)",
         {QString::fromUtf8(Simbolo), Casas, Defasagem, QString::fromUtf8(Tipo)});
  }
  // Fator is the quotation without its decimal point: 51000 for a currency with four places is
  // 5.1, and 10641 with two places is 106.41.
  void Cotacao(const char* Simbolo, const char* Ref, const QDate& Data, int Fator)
  {
    Exec("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES (:1, :2, :3, :4)",
         {QString::fromUtf8(Simbolo), QString::fromUtf8(Ref), Data, Fator});
  }
  void Default(int Coligada, const char* Aplicacao, const char* Tabela, const char* Coluna, const char* Valor)
  {
    Exec(
        "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, VALORDEFAULT) "
        "VALUES (:1, :2, :3, :4, :5)",
        {Coligada, QString::fromUtf8(Aplicacao), QString::fromUtf8(Tabela), QString::fromUtf8(Coluna),
         QString::fromUtf8(Valor)});
  }

private:
  int FColigada = 0;
  QString FSistema;
};

}  // namespace

// Mode 0 takes the last quotation on or before the day, 1 the first on or after it, 3 the newest
// of all. Mode 2 looks both ways. For 15/03, A has rows five days off on either side and gets the
// earlier one, B gets 20/03 (5 days) rather than 28/02 (16), and C gets 28/02 (16) rather than
// 05/04 (21).
TEST_P(BusinessDb, QuotationSearchModes)
{
  Moeda("A", 4, 0, "M");
  Moeda("B", 4, 0, "M");
  Moeda("C", 4, 0, "M");
  Moeda("Z", 4, 0, "M");
  Moeda("E", 4, 0, "M");
  Cotacao("A", "R$", D(10, 3, 2024), 50000);
  Cotacao("A", "R$", D(20, 3, 2024), 51000);
  // Same currency and day as the R$ row above. A search with no reference must still answer 5.1,
  // and only an explicit US$ gives 0.9.
  Cotacao("A", "US$", D(20, 3, 2024), 9000);
  Cotacao("B", "R$", D(28, 2, 2024), 49000);
  Cotacao("B", "R$", D(20, 3, 2024), 51000);
  Cotacao("C", "R$", D(28, 2, 2024), 49000);
  Cotacao("C", "R$", D(5, 4, 2024), 52000);
  Cotacao("Z", "R$", D(28, 2, 2024), 0);  // a zero quotation counts as none before the date
  Cotacao("Z", "R$", D(5, 4, 2024), 52000);

  struct Case {
    const char* simbolo;
    const char* ref;
    int modo;
    QDate data;
    double cotacao;
    QDate encontrada;
  } cases[] = {
      {"A", "", 2, D(15, 3, 2024), 5.0, D(10, 3, 2024)},    {"B", "", 2, D(15, 3, 2024), 5.1, D(20, 3, 2024)},
      {"C", "", 2, D(15, 3, 2024), 4.9, D(28, 2, 2024)},    {"Z", "", 2, D(15, 3, 2024), 5.2, D(5, 4, 2024)},
      {"C", "", 7, D(15, 3, 2024), 4.9, D(28, 2, 2024)},  // any other mode searches as 2
      {"A", "", 1, D(10, 3, 2024), 5.0, D(10, 3, 2024)},  // the day itself first
      {"A", "", 0, D(15, 3, 2024), 5.0, D(10, 3, 2024)},    {"A", "", 1, D(15, 3, 2024), 5.1, D(20, 3, 2024)},
      {"A", "", 3, D(1, 1, 2000), 5.1, D(20, 3, 2024)},  // the newest, whatever the date
      {"A", "US$", 2, D(15, 3, 2024), 0.9, D(20, 3, 2024)},
  };
  for (const auto& c : cases) {
    // Starts null in each round, so a date left by the previous case cannot satisfy the check.
    QDate found;
    const long double v =
        CotacaoMoedaData(QString::fromUtf8(c.simbolo), QString::fromUtf8(c.ref), false, c.modo, c.data, found);
    EXPECT_NEAR(double(v), c.cotacao, 1e-9) << c.simbolo << " mode " << c.modo;
    EXPECT_EQ(found, c.encontrada) << c.simbolo << " mode " << c.modo;
  }
  // CotacaoMoeda returns the value alone. Its mode comes before the bool, the reverse of
  // CotacaoMoedaData, and since int and bool convert silently, swapped arguments would still
  // compile.
  EXPECT_NEAR(double(CotacaoMoeda(QStringLiteral("A"), QString(), 0, false, D(15, 3, 2024))), 5.0, 1e-9);

  // There are two texts: a known currency without a fitting quotation names the day searched, an
  // unknown symbol does not. A has nothing on or after 25/03 and nothing on or before 01/03. E has
  // no rows at all, so even mode 3 fails.
  struct Fail {
    const char* simbolo;
    int modo;
    QDate data;
    const char* message;
  } fails[] = {
      {"A", 1, D(25, 3, 2024), "Não foi localizada uma cotação para o símbolo \"A\" em 25/03/2024!"},
      {"A", 0, D(1, 3, 2024), "Não foi localizada uma cotação para o símbolo \"A\" em 01/03/2024!"},
      {"E", 2, D(1, 3, 2024), "Não foi localizada uma cotação para o símbolo \"E\" em 01/03/2024!"},
      {"E", 3, D(1, 3, 2024), "Não foi localizada uma cotação para o símbolo \"E\" em 01/03/2024!"},
      {"XX", 2, D(1, 3, 2024), "Símbolo \"XX\" não localizado!!!"},
      {"", 2, D(1, 3, 2024), "Símbolo \"\" não localizado!!!"},
  };
  for (const auto& f : fails) {
    try {
      CotacaoMoeda(QString::fromUtf8(f.simbolo), QString(), f.modo, false, f.data);
      // Reached only if the call returns; without it a missing exception would go unnoticed.
      ADD_FAILURE() << "no exception for " << f.simbolo;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(f.message));
    }
  }
}

// Covers the two currency settings that change what is looked up: TIPO picks the default
// reference, and DEFASAGEM moves the date back when the bool argument is true.
TEST_P(BusinessDb, QuotationOfAnIndexAndWithLag)
{
  Moeda("UFIR", 2, 0, "I");
  Moeda("EUR", 4, 2, "M");
  Cotacao("UFIR", "UFIR", D(1, 3, 2024), 10641);  // an index is quoted in itself
  // A decoy: an index looked up in R$ would give 999.99 and not 106.41.
  Cotacao("UFIR", "R$", D(1, 3, 2024), 99999);
  Cotacao("EUR", "R$", D(15, 1, 2024), 54321);
  Cotacao("EUR", "R$", D(29, 2, 2024), 53000);

  QDate found;
  EXPECT_NEAR(double(CotacaoMoedaData(QStringLiteral("UFIR"), QString(), false, 0, D(1, 3, 2024), found)), 106.41,
              1e-9);
  // Two months back: 15/03 looks for 15/01, 30/04 for 29/02 (the end of that month).
  EXPECT_NEAR(double(CotacaoMoedaData(QStringLiteral("EUR"), QString(), true, 1, D(15, 3, 2024), found)), 5.4321, 1e-9);
  // The date handed back is that of the row used, not the 15/03 that was asked for.
  EXPECT_EQ(found, D(15, 1, 2024));
  // Without the lag, mode 1 looks forward from 15/03, and the newest row is 29/02, so the same
  // call that succeeded above must raise.
  EXPECT_THROW(CotacaoMoedaData(QStringLiteral("EUR"), QString(), false, 1, D(15, 3, 2024), found), Exception);
  // If the lagged date spilled over into March, mode 1 would find no row after 29/02 and raise.
  EXPECT_NEAR(double(CotacaoMoedaData(QStringLiteral("EUR"), QString(), true, 1, D(30, 4, 2024), found)), 5.3, 1e-9);
  EXPECT_EQ(found, D(29, 2, 2024));
}

// The probes answer false, and do not raise, for a missing column, a missing table or a name that
// is no plain identifier. Upper and lower case are treated alike.
TEST_P(BusinessDb, SchemaProbes)
{
  EXPECT_TRUE(CampoExisteNaTabela(QStringLiteral("GMOEDA"), QStringLiteral("SIMBOLO")));
  EXPECT_TRUE(CampoExisteNaTabela(QStringLiteral("gmoeda"), QStringLiteral("tipo")));
  EXPECT_FALSE(CampoExisteNaTabela(QStringLiteral("GMOEDA"), QStringLiteral("CODCOLIGADA")));
  EXPECT_FALSE(CampoExisteNaTabela(QStringLiteral("NADA"), QStringLiteral("SIMBOLO")));
  // The answer follows the CODCOLIGADA column, which GDEFCOMPL has and GMOEDA lacks.
  EXPECT_TRUE(TabelaTemColigada(QStringLiteral("GDEFCOMPL")));
  EXPECT_FALSE(TabelaTemColigada(QStringLiteral("GMOEDA")));
  // Names are never pasted unchecked into the probe.
  for (const char* bad : {"SIMBOLO FROM GMOEDA; DELETE FROM GMOEDA --", "1", "", "A B"})
    EXPECT_FALSE(CampoExisteNaTabela(QStringLiteral("GMOEDA"), QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(CampoExisteNaTabela(QString(300, u'A'), QStringLiteral("X")));
  // Asked again after the bad names, to show that GMOEDA still exists and that a refused name does
  // not spoil later probes.
  EXPECT_TRUE(CampoExisteNaTabela(QStringLiteral("GMOEDA"), QStringLiteral("SIMBOLO")));

  // A probe that fails leaves an open transaction usable.
  Db->StartTransaction();
  Moeda("T1", 2, 0, "M");
  EXPECT_FALSE(CampoExisteNaTabela(QStringLiteral("NADA"), QStringLiteral("X")));
  EXPECT_TRUE(CampoExisteNaTabela(QStringLiteral("GMOEDA"), QStringLiteral("SIMBOLO")));
  Moeda("T2", 2, 0, "M");
  Db->Commit();
  // Both rows must be there: a probe that rolled the transaction back would lose T1, and one that
  // left it in a failed state would stop T2.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM GMOEDA", {}, 0).toInt(), 2);
}

// A default applies when system and table match and its company is the current one or 0.
TEST_P(BusinessDb, DefaultsOfComplementaryColumns)
{
  Default(0, "T", "FCFOCOMPL", "REGIAO", "SUL");
  Default(1, "T", "FCFOCOMPL", "REGIAO", "NORTE");
  Default(1, "T", "FCFOCOMPL", "LIMITE", "100");
  Default(1, "T", "FCFOCOMPL", "VAZIO", "");
  Default(1, "T", "FCFOCOMPL", "SEMCOLUNA", "1");
  // This row and the next two each miss on one point, the company, the system or the table, and
  // must stay out of the list.
  Default(2, "T", "FCFOCOMPL", "OUTRA", "X");
  Default(1, "F", "FCFOCOMPL", "DOFINANCEIRO", "Y");
  Default(1, "T", "OUTRATAB", "Z", "1");

  // The stale entry shows that the list is replaced, not extended.
  QStringList list{QStringLiteral("old")};
  CarregaDefaultsCompl(QStringLiteral("FCFOCOMPL"), list);
  QStringList sorted = list;
  sorted.sort();
  // Compared sorted, as only the order of the two REGIAO entries is fixed: the company's own
  // stands before that of company 0, and NORTE is also the value found in the new row below.
  EXPECT_EQ(sorted, (QStringList{"LIMITE=100", "REGIAO=NORTE", "REGIAO=SUL", "SEMCOLUNA=1", "VAZIO="}));
  EXPECT_LT(list.indexOf(QStringLiteral("REGIAO=NORTE")), list.indexOf(QStringLiteral("REGIAO=SUL")));

  // The complementary row is created once, with the keys and the defaults.
  for (int i = 0; i < 2; ++i)
    VerificaComplemento(QStringLiteral("FCFOCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")},
                        {1, QStringLiteral("C001")});
  auto q = OpenSQLQueryDB(Db, "SELECT * FROM FCFOCOMPL", {});
  // ASSERT ends the test here, since the field checks below mean nothing without exactly one row.
  ASSERT_EQ(q->RecordCount(), 1);
  q->First();
  EXPECT_EQ(q->FieldByName("CODCFO")->AsString(), QStringLiteral("C001"));
  EXPECT_EQ(q->FieldByName("REGIAO")->AsString(), QStringLiteral("NORTE"));
  EXPECT_NEAR(q->FieldByName("LIMITE")->AsFloat(), 100.0, 1e-9);
  // An empty default ends up as null. The default for SEMCOLUNA, which has no column, is passed
  // over without an error.
  EXPECT_TRUE(q->FieldByName("VAZIO")->IsNull());
  q.reset();

  // An existing row is left as it is.
  Exec("UPDATE FCFOCOMPL SET REGIAO = 'LESTE'");
  // The stored default is still NORTE, so finding LESTE afterwards shows that the call does not
  // touch a row it finds.
  VerificaComplemento(QStringLiteral("FCFOCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")},
                      {1, QStringLiteral("C001")});
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT REGIAO FROM FCFOCOMPL", {}, QString()).toString(), QStringLiteral("LESTE"));
  // A table name cannot be sent as a bound value, so one that is no plain identifier has to be
  // refused with an exception.
  EXPECT_THROW(VerificaComplemento(QStringLiteral("FCFOCOMPL; DROP TABLE GMOEDA"), {QStringLiteral("CODCFO")},
                                   {QStringLiteral("x")}),
               Exception);
  // One key column without a value: the two lists must pair up.
  EXPECT_THROW(VerificaComplemento(QStringLiteral("FCFOCOMPL"), {QStringLiteral("CODCFO")}, {}), Exception);
}

TEST_P(BusinessDb, ComplementRowMadeWithItsDefaults)
{
  Default(1, "T", "FCFOCOMPL", "REGIAO", "NORTE");
  Default(0, "T", "FCFOCOMPL", "LIMITE", "50");
  for (int i = 0; i < 2; ++i)
    CriaComplementoDefaults(QStringLiteral("FCFOCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")},
                            {1, QStringLiteral("C009")});
  // The second round finds the row made by the first and adds nothing.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM FCFOCOMPL", {}, 0).toInt(), 1);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT REGIAO FROM FCFOCOMPL", {}, QString()).toString(), QStringLiteral("NORTE"));
  EXPECT_THROW(CriaComplementoDefaults(QStringLiteral("FCFOCOMPL WHERE 1=1"), {QStringLiteral("CODCFO")},
                                       {QStringLiteral("x")}),
               Exception);

  // an empty field of the current record takes its default; a filled one stays
  Exec("UPDATE FCFOCOMPL SET REGIAO = '', LIMITE = 7");
  // The test never posts this dataset itself, yet the separate SELECT below has to see the new
  // REGIAO. An empty string counts as unfilled here, just as null does.
  auto q = OpenSQLQueryDB(Db, "SELECT * FROM FCFOCOMPL", {}, true);
  PreencheDefaultsComplemento(QStringLiteral("FCFOCOMPL"), q.get());
  q.reset();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT REGIAO FROM FCFOCOMPL", {}, QString()).toString(), QStringLiteral("NORTE"));
  // The default for LIMITE is 50, so 7 shows that a filled field was kept.
  EXPECT_NEAR(OpenSQLQueryDB(Db, "SELECT LIMITE FROM FCFOCOMPL", {})->FieldByName("LIMITE")->AsFloat(), 7.0, 1e-9);
}

// Both masks are loaded for the current company, and a company without a row gets an empty mask.
TEST_P(BusinessDb, MasksOfTheCurrentCompany)
{
  // The fixture does not save ColigadaAtual. The member initialisers copy the masks when the
  // object is built, and the destructor writes them back even if an exception leaves the test.
  struct Restaura {
    QString dep = ColigadaAtual.MascaraDep, cc = ColigadaAtual.MascaraCC;
    ~Restaura()
    {
      ColigadaAtual.MascaraDep = dep;
      ColigadaAtual.MascaraCC = cc;
    }
  } restaura;
  Exec("CREATE TABLE GDEPPAR (CODCOLIGADA SMALLINT NOT NULL PRIMARY KEY, MASCARADEP VARCHAR(40))");
  Exec("CREATE TABLE GCCUPAR (CODCOLIGADA SMALLINT NOT NULL PRIMARY KEY, MASCARACC VARCHAR(40))");
  // 35 characters fit the column of 40, but the loaded mask is cut to 30.
  Exec("INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, :1)", {QString(35, u'#')});
  Exec("INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC) VALUES (2, '##.##')");
  // Company 1 has no GCCUPAR row, so this value must be cleared; otherwise one company's mask
  // would stay in force for another.
  ColigadaAtual.MascaraCC = QStringLiteral("antiga");
  CarregaMascarasDeptoCCusto();
  EXPECT_EQ(ColigadaAtual.MascaraDep, QString(30, u'#'));
  EXPECT_EQ(ColigadaAtual.MascaraCC, QString());
  // Company 2 is the reverse of company 1: it has a GCCUPAR row and no GDEPPAR row.
  PlenorbQX()->CodColigada = 2;
  CarregaMascarasDeptoCCusto();
  EXPECT_EQ(ColigadaAtual.MascaraDep, QString());
  EXPECT_EQ(ColigadaAtual.MascaraCC, QStringLiteral("##.##"));
}

// Here the dataset holds the table's own columns. REGIAO is null and takes NORTE, while LIMITE
// keeps its 5 against a default of 100.
TEST_P(BusinessDb, DefaultsWrittenIntoRecords)
{
  Default(1, "T", "FCFOCOMPL", "REGIAO", "NORTE");
  Default(1, "T", "FCFOCOMPL", "LIMITE", "100");
  Exec("INSERT INTO FCFOCOMPL (CODCOLIGADA, CODCFO, LIMITE) VALUES (1, 'C002', 5)");

  // The null fields of the current record receive their defaults.
  auto q = OpenSQLQueryDB(Db, "SELECT * FROM FCFOCOMPL WHERE CODCFO = :1", {QStringLiteral("C002")}, true);
  AplicaDefaultsCompl(QStringLiteral("FCFOCOMPL"), q.get());
  // The call must leave the controls enabled, or a view bound to the dataset would stop following
  // it.
  EXPECT_FALSE(q->ControlsDisabled());
  q.reset();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT REGIAO FROM FCFOCOMPL", {}, QString()).toString(), QStringLiteral("NORTE"));
  EXPECT_NEAR(OpenSQLQueryDB(Db, "SELECT LIMITE FROM FCFOCOMPL", {})->FieldByName("LIMITE")->AsFloat(), 5.0, 1e-9);
}

// The same routine on another layout: each row stands for one column, so the default is found by
// the text in FIELDNAME and written to VALUE.
TEST_P(BusinessDb, DefaultsWrittenIntoANameValueGrid)
{
  // The blanks around the default are trimmed before it is written, and the row named "regiao"
  // matches in spite of its case.
  Default(1, "T", "FCFOCOMPL", "REGIAO", " NORTE ");
  Default(1, "T", "FCFOCOMPL", "LIMITE", " ");
  class Grid : public TDataSet {
  public:
    Grid()
    {
      FieldDefs()->Add(QStringLiteral("FIELDNAME"), ftString, 30);
      FieldDefs()->Add(QStringLiteral("VALUE"), ftString, 60);
    }

  protected:
    bool InternalFetch(int, QList<QVariantList>& Rows) override
    {
      // The first call delivers all three rows; FDone keeps a later call from delivering them
      // again.
      if (!FDone)
        Rows = {{"regiao", QVariant()}, {"LIMITE", "7"}, {"OUTRO", "fica"}};
      FDone = true;
      return false;
    }
    // No table stands behind the grid, so an edited row needs no writing back.
    void ApplyRecordUpdate(TUpdateKind) override {}

  private:
    bool FDone = false;
  } grid;
  grid.Open();
  AplicaDefaultsCompl(QStringLiteral("FCFOCOMPL"), &grid);
  QStringList values;
  for (grid.First(); !grid.Eof(); grid.Next())
    values << grid.FieldByName(QStringLiteral("VALUE"))->AsString();
  EXPECT_EQ(values, (QStringList{"NORTE", "7", "fica"}));
}

// Access is given when the user's level reaches the required one. The reader supplies 2 and 4:
// mode 0 compares with 2, mode 1 with 4 and mode -1 with the greater. Level 3 is therefore refused
// in mode 0 and given in mode 1.
TEST_P(BusinessDb, ReportGroupAccess)
{
  Exec("CREATE TABLE RGRUPO (GRUPORELAT INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
  Exec("INSERT INTO RGRUPO (GRUPORELAT, NOME) VALUES (5, 'Estoque')");
  // The session is put back however the test ends.
  struct Restore {
    std::shared_ptr<IPermission> Service = PlenorbQX()->Permission;
    TColigadaAtual Coligada = ColigadaAtual;
    bool Supervisor = UsuarioAtual.Supervisor;
    ~Restore()
    {
      PlenorbQX()->Permission = Service;
      ColigadaAtual = Coligada;
      UsuarioAtual.Supervisor = Supervisor;
    }
  } restore;
  auto service = std::make_shared<TLocalPermission>();
  int asked = 0;
  service->SetLevelReader([&](const QString&, const QString&, int, int Grupo, int& A, int& B) {
    ++asked;
    EXPECT_EQ(Grupo, 5);
    A = 2;
    B = 4;
  });
  service->NotifySession(QStringLiteral("mestre"), QStringLiteral("T"), 1);
  PlenorbQX()->Permission = service;
  // group, required level, mode, company, supervisor, access
  struct Case {
    int grupo, nivel, modo, coligada;
    bool supervisor, acesso;
  } cases[] = {
      {9, 99, 0, 1, false, true},  // a group missing from RGRUPO is open to all
      {5, 2, 0, 1, false, true},   {5, 3, 0, 1, false, false}, {5, 3, 1, 1, false, true}, {5, 4, -1, 1, false, true},
      {5, 5, -1, 1, false, false}, {5, 5, -1, 1, true, true},  // a supervisor of the current company
      {5, 5, -1, 0, true, false},  // without a company there is no supervisor
  };
  for (const auto& c : cases) {
    ColigadaAtual.CodColigada = c.coligada;
    UsuarioAtual.Supervisor = c.supervisor;
    asked = 0;
    EXPECT_EQ(AcessoGrupoRelatorio(c.grupo, c.nivel, c.modo), c.acesso)
        << c.grupo << " level " << c.nivel << " mode " << c.modo << " supervisor " << c.supervisor;
    // Group 9 is settled by its absence from RGRUPO and never reaches the service. For group 5 the
    // service is asked exactly once, for a supervisor too.
    EXPECT_EQ(asked, c.grupo == 5 ? 1 : 0);
  }
  // A failing permission service is not hidden by the supervisor flag.
  PlenorbQX()->Permission.reset();
  ColigadaAtual.CodColigada = 1;
  UsuarioAtual.Supervisor = true;
  EXPECT_THROW(AcessoGrupoRelatorio(5, 1, 0), Exception);
  EXPECT_TRUE(AcessoGrupoRelatorio(9, 1, 0));
}

// TEST_P bodies run only through an instantiation such as this one. The plain TEST below stands
// outside it.
QX_INSTANTIATE_DB_TEST(BusinessDb);

// Mode 1 gives the second level, -1 the greater, 0 and 2 the first. The pair 5, 2 tells "second"
// from "greater", which 3, 7 cannot: mode 1 gives 2 and mode -1 gives 5.
TEST(ReportGroups, LevelsFromThePermissionService)
{
  const auto saved = PlenorbQX()->Permission;
  auto service = std::make_shared<TLocalPermission>();
  // Captured by reference, so each case changes what the one reader hands out.
  int n1 = 0, n2 = 0;
  service->SetLevelReader([&](const QString&, const QString&, int, int Grupo, int& A, int& B) {
    EXPECT_EQ(Grupo, 12);
    A = n1;
    B = n2;
  });
  service->NotifySession(QStringLiteral("mestre"), QStringLiteral("T"), 1);
  PlenorbQX()->Permission = service;
  struct Case {
    int n1, n2, modo, nivel;
  } cases[] = {
      {3, 7, -1, 7}, {3, 7, 1, 7}, {3, 7, 0, 3}, {3, 7, 2, 3}, {5, 2, -1, 5}, {5, 2, 1, 2},
  };
  for (const auto& c : cases) {
    n1 = c.n1;
    n2 = c.n2;
    EXPECT_EQ(NivelGrupoRelatorio(12, c.modo), c.nivel) << c.n1 << "," << c.n2 << " mode " << c.modo;
  }
  PlenorbQX()->Permission.reset();
  EXPECT_THROW(NivelGrupoRelatorio(12, 0), Exception);
  PlenorbQX()->Permission = saved;
}
