/*
 * Runs the movement helper functions against rows in a database, and where a helper builds a
 * statement or a condition, executes that text to see which rows come back. The fixture prepares
 * the tables and each test inserts the rows it needs. Movement types are read through a cache, so
 * after a type's row is inserted or changed the caches are cleared and the type is fetched again
 * before a helper gets it. The status texts stand apart: they depend on arguments alone and need
 * no database.
 */
#include "MovimentoFixture.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDuMovUtil.h"
#include "db/TClientDataSet.h"
#include <QtCore/QRegularExpression>
#include <algorithm>

namespace {

// Adds the product, product link and complement tables to the movement session and fixes how
// amounts are rounded. The expected amounts in the tests depend on that setting, and the helpers
// below work on company 1.
class MovUtilDb : public MovimentoSession {
protected:
  void SetUp() override
  {
    MovimentoSession::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    // The column lists must cover what the statements under test name, because those statements
    // are executed and not just compared as text. A helper that starts to read another product
    // column needs that column here.
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"),
                           {col, "IDPRD INTEGER NOT NULL", "CODIGOPRD VARCHAR(30)", "CODIGOREDUZIDO VARCHAR(10)",
                            "CODFAB VARCHAR(10)", "NUMNOFABRIC VARCHAR(30)", "CODIGOAUXILIAR VARCHAR(30)",
                            "INATIVO SMALLINT", "ULTIMONIVEL SMALLINT", "TIPO VARCHAR(1)", "TIPOCONTA VARCHAR(1)",
                            "PRODUTOBASE SMALLINT", "PRODUTOEPI SMALLINT"},
                           QStringLiteral("CODCOLIGADA, IDPRD"));
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCODIGO"),
                           {col, "IDPRD INTEGER", "CODIGO VARCHAR(30)", "TIPO SMALLINT"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCFO"),
                           {col, "IDPRD INTEGER", "CODCOLCFO SMALLINT", "CODCFO VARCHAR(25)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TMOVCOMPL"), {col, "IDMOV INTEGER", "CAMPO1 VARCHAR(10)"});
    ParametrosGeraisAtuais();
    // Amounts are rounded to two decimals, not cut off: the item tests expect 8.999 to become 9.00
    // and 1.0051 to become 1.01, where cutting would give 8.99 and 1.00.
    Exec("UPDATE zPAR SET NUMDECVALORES = 2, ARREDOUTRUNCA = 'A' WHERE CODCOLIGADA = 1");
    LimpaCachesModulo();
  }
  // The type of company 1 with its TTMV columns, loaded afresh.
  TTMV* Tipo(const QString& CodTmv, const QMap<QString, QVariant>& Colunas = {})
  {
    // Inserts a new row each time, so a test must use a different code for each call. To read a
    // type whose row already exists, use Recarrega.
    InsereTipo(1, CodTmv, Colunas);
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(CodTmv);
  }
  TTMV* Recarrega(const QString& CodTmv)
  {
    // For rows changed by SQL after they were loaded. Take the returned pointer in place of an
    // earlier one, since the caches that supplied the earlier one have just been cleared.
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(CodTmv);
  }
  // The values of the column (the first one when none is named), sorted.
  QList<int> Ids(const QString& SQL, const QVariantList& Valores, const QString& Coluna = QString())
  {
    QList<int> r;
    std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Main.get(), SQL, Valores);
    for (q->First(); !q->Eof(); q->Next())
      r << (Coluna.isEmpty() ? q->Fields(0) : q->FieldByName(Coluna))->AsInteger();
    // Sorting makes the comparison independent of the order in which the database returns rows.
    // Duplicates are kept, so a join that returned the same record twice would fail the test.
    std::sort(r.begin(), r.end());
    return r;
  }
};

// Each case checks the condition twice: its exact text, and the customers it selects when it is
// executed.
TEST_P(MovUtilDb, CustomerLookupConditionByTheTypesParties)
{
  Insere(
      "FCFO",
      {{"CODCOLIGADA", 1}, {"CODCFO", "F1"}, {"NOMEFANTASIA", "F1"}, {"CGCCFO", "12.345.678/0001-90"}, {"PAGREC", 2}});
  // PAGREC 3 passes both PAGREC <> 1 and PAGREC <> 2, so F2 is expected on the customer side and
  // on the supplier side. Its tax number equals that of F1 up to the slash, which makes the two
  // match by root.
  Insere(
      "FCFO",
      {{"CODCOLIGADA", 1}, {"CODCFO", "F2"}, {"NOMEFANTASIA", "F2"}, {"CGCCFO", "12.345.678/0002-71"}, {"PAGREC", 3}});
  // This tax number has the personal form, without a slash, so no root can be taken from it.
  Insere("FCFO",
         {{"CODCOLIGADA", 1}, {"CODCFO", "F3"}, {"NOMEFANTASIA", "F3"}, {"CGCCFO", "123.456.789-01"}, {"PAGREC", 2}});
  // Differs from F1 only in the first two digits of the tax number and in PAGREC, so it shares no
  // root with F1 and drops out wherever PAGREC 1 is refused.
  Insere(
      "FCFO",
      {{"CODCOLIGADA", 1}, {"CODCFO", "C1"}, {"NOMEFANTASIA", "C1"}, {"CGCCFO", "99.345.678/0001-90"}, {"PAGREC", 1}});
  TClientDataSet cab;
  cab.FieldDefs()->Add(QStringLiteral("CODCOLCFO"), ftInteger);
  cab.FieldDefs()->Add(QStringLiteral("CODCFO"), ftString, 25);
  cab.CreateDataSet();
  QString base;
  // The condition under test has to begin with exactly this text, so the cases list just what is
  // added after it.
  FiltroColigadaCfo(base);
  // The copy reason wins over the parties: reason 4 refuses PAGREC 1 although the destination is
  // "C", while the same destination without a reason refuses PAGREC 2. The root condition needs
  // three things together: CONSISTECODCFO set, mode 4 and a tax number that has a root. The last
  // two cases each take one of these away.
  struct Caso {
    const char* Nome;
    QString CodTmv;
    QMap<QString, QVariant> Tipo;
    quint8 Modo;
    QString CodCfo;
    QString Acrescimo;
    QStringList Encontrados;
  } casos[] = {
      {"copy reason 4 whatever the parties",
       "1.2.01",
       {{"IDMOTIVOREF", 4}, {"TIPODESTIN", "C"}},
       0,
       "F1",
       " AND ( PAGREC <> 1 )",
       {"F1", "F2", "F3"}},
      {"copy reason 5",
       "1.2.02",
       {{"IDMOTIVOREF", 5}, {"TIPODESTIN", "F"}},
       0,
       "F1",
       " AND ( PAGREC <> 2 )",
       {"C1", "F2"}},
      {"a customer type", "2.1.01", {{"TIPODESTIN", "C"}}, 4, "F1", " AND ( PAGREC <> 2 )", {"C1", "F2"}},
      {"a supplier type", "1.2.03", {{"TIPOEMITENTE", "F"}}, 4, "F1", " AND ( PAGREC <> 1 )", {"F1", "F2", "F3"}},
      {"billing with the tax number root",
       "1.2.04",
       {{"TIPOEMITENTE", "F"}, {"CONSISTECODCFO", 1}},
       4,
       "F1",
       " AND ( PAGREC <> 1 ) AND CGCCFO LIKE :RAIZCGCCFO",
       {"F1", "F2"}},
      {"a personal tax number has no root",
       "1.2.05",
       {{"TIPOEMITENTE", "F"}, {"CONSISTECODCFO", 1}},
       4,
       "F3",
       " AND ( PAGREC <> 1 )",
       {"F1", "F2", "F3"}},
      {"root only while billing",
       "1.2.06",
       {{"TIPOEMITENTE", "F"}, {"CONSISTECODCFO", 1}},
       0,
       "F1",
       " AND ( PAGREC <> 1 )",
       {"F1", "F2", "F3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    TTMV* t = Tipo(c.CodTmv, c.Tipo);
    ASSERT_NE(t, nullptr);
    // The header keeps a single record, that of the customer in the case, so the current record is
    // the right one.
    cab.EmptyDataSet();
    cab.AppendRecord({1, c.CodCfo});
    QString filtro;
    QVariantMap parametros;
    FiltroCfoMovimento(&cab, t, c.Modo, filtro, parametros);
    EXPECT_EQ(filtro, base + c.Acrescimo);
    QVariantList valores;
    // The root is passed as a value and not written into the condition. For F1, 12.345.678/0001-90
    // becomes 12.345.678/%, which matches F1 and F2 but neither C1 nor F3.
    if (parametros.contains(QStringLiteral("RAIZCGCCFO"))) {
      EXPECT_EQ(parametros.value(QStringLiteral("RAIZCGCCFO")).toString(), QStringLiteral("12.345.678/%"));
      valores << parametros.value(QStringLiteral("RAIZCGCCFO"));
    }
    // Values are given by position. The root is the one value this condition can need, so the list
    // holds one entry or none.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Main.get(), QStringLiteral("SELECT CODCFO FROM FCFO WHERE ") + filtro, valores);
    QStringList achados;
    for (q->First(); !q->Eof(); q->Next())
      achados << q->Fields(0)->AsString();
    achados.sort();
    EXPECT_EQ(achados, c.Encontrados);
  }
}

TEST_P(MovUtilDb, ProductStatementsRunOnTheDatabase)
{
  // Product 2 is the one service and product 3 the one inactive record. The codes differ in every
  // column, so a statement that searched the wrong column would find nothing.
  const char* produtos[][7] = {
      // IDPRD, CODIGOPRD, CODIGOREDUZIDO, NUMNOFABRIC, CODIGOAUXILIAR, TIPO, INATIVO
      {"1", "01.001", "R1", "NF1", "AUX1", "P", "0"},
      {"2", "01.002", "R2", "NF2", "AUX2", "S", "0"},
      {"3", "01.003", "R3", "NF3", "AUX3", "P", "1"},
  };
  for (const auto& p : produtos)
    Insere("TPRD", {{"CODCOLIGADA", 1},
                    {"IDPRD", QString::fromLatin1(p[0]).toInt()},
                    {"CODIGOPRD", p[1]},
                    {"CODIGOREDUZIDO", p[2]},
                    {"CODFAB", "FB"},
                    {"NUMNOFABRIC", p[3]},
                    {"CODIGOAUXILIAR", p[4]},
                    {"TIPO", p[5]},
                    {"INATIVO", QString::fromLatin1(p[6]).toInt()},
                    {"ULTIMONIVEL", 1}});
  // The bar code is kept in a table of its own, so this case finds product 2 only if the statement
  // reaches TPRDCODIGO.
  Insere("TPRDCODIGO", {{"CODCOLIGADA", 1}, {"IDPRD", 2}, {"CODIGO", "7891234"}, {"TIPO", 1}});
  // Qual selects the column to search and Identific the kind of product allowed: "A" finds both
  // the service 01.002 and the product R1, "S" refuses 01.001 because it is a product, and "P"
  // accepts R1. Product 3 is not found even by its exact code, as it is inactive.
  struct Caso {
    const char* Nome;
    QString Qual, Identific, Codigo;
    QList<int> Esperados;
  } casos[] = {
      {"main code", "0", "A", "01.002", {2}},    {"short code", "1", "A", "R1", {1}},
      {"maker's number", "3", "A", "NF2", {2}},  {"bar code", "4", "A", "7891234", {2}},
      {"auxiliary code", "5", "A", "AUX1", {1}}, {"an inactive product", "0", "A", "01.003", {}},
      {"services only", "0", "S", "01.001", {}}, {"products only", "1", "P", "R1", {1}},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Gives each case its own type code, padded to two digits: 2.1.01 for the first and 2.1.08 for
    // the last.
    const QString cod = QStringLiteral("2.1.%1").arg(++n, 2, 10, QChar(u'0'));
    TTMV* t = Tipo(cod, {{"QUALCODIGOIT", c.Qual}, {"TIPOIDENTIFIC", c.Identific}});
    QString sql;
    SQLProdutoPorCodigo(t, sql);
    QVariantList valores{1};
    // The search by maker's number takes one value more, the maker's code, and it stands between
    // the company and the number. Values are bound by position, so the order matters.
    if (c.Qual == u"3")
      valores << QStringLiteral("FB");
    valores << c.Codigo;
    EXPECT_EQ(Ids(sql, valores), c.Esperados) << sql.toStdString();
  }
}

// The customer codes contain quotes on purpose. Written into the statement as text, O'Brien would
// end the literal early; bound as a value, it matches its own row.
TEST_P(MovUtilDb, TheItemsProductConditionBindsTheCustomer)
{
  // Product 1 is the plain one. Each of the other three has one reason to be left out: 2 is
  // protective equipment, 3 is a base product and 4 belongs to company 2.
  Insere("TPRD", {{"CODCOLIGADA", 1}, {"IDPRD", 1}, {"CODIGOPRD", "A"}, {"TIPO", "P"}, {"ULTIMONIVEL", 1}});
  Insere("TPRD",
         {{"CODCOLIGADA", 1}, {"IDPRD", 2}, {"CODIGOPRD", "B"}, {"TIPO", "P"}, {"ULTIMONIVEL", 1}, {"PRODUTOEPI", 1}});
  Insere("TPRD",
         {{"CODCOLIGADA", 1}, {"IDPRD", 3}, {"CODIGOPRD", "C"}, {"TIPO", "P"}, {"ULTIMONIVEL", 1}, {"PRODUTOBASE", 1}});
  Insere("TPRD", {{"CODCOLIGADA", 2}, {"IDPRD", 4}, {"CODIGOPRD", "D"}, {"TIPO", "P"}, {"ULTIMONIVEL", 1}});
  Insere("TPRDCFO", {{"CODCOLIGADA", 1}, {"IDPRD", 2}, {"CODCOLCFO", 1}, {"CODCFO", "O'Brien"}});
  Insere("TPRDCFO", {{"CODCOLIGADA", 1}, {"IDPRD", 1}, {"CODCOLCFO", 1}, {"CODCFO", "X' OR '1'='1"}});
  auto consulta = [this](TTMV* T, const QString& CodCfo) {
    QString filtro;
    QVariantMap parametros;
    FiltroProdutosItem(T, 1, CodCfo, filtro, parametros);
    QString sql = QStringLiteral("SELECT IDPRD FROM TPRD WHERE ") + filtro;
    // the named values in the order the statement names them
    QVariantList valores;
    static const QRegularExpression marca(QStringLiteral(":([A-Z]+)"));
    // Turns the named values into the positional list the query takes. A name that occurs twice
    // adds its value twice, and one absent from the map adds a null. The pattern reads capital
    // letters only, so a name with a digit or an underscore would be cut short.
    for (auto it = marca.globalMatch(sql); it.hasNext();)
      valores << parametros.value(it.next().captured(1));
    return Ids(sql, valores);
  };
  TTMV* comum = Tipo(QStringLiteral("2.1.01"), {{"EFEITOSALDOA2", "D"}});
  EXPECT_EQ(consulta(comum, QString()), (QList<int>{1}));  // no protective equipment, no base product
  // With USARELACPRODFORN set, the products are narrowed to those linked to the customer in
  // TPRDCFO.
  TTMV* relacionado = Tipo(QStringLiteral("2.1.02"), {{"USARELACPRODFORN", 1}});
  EXPECT_EQ(consulta(relacionado, QStringLiteral("O'Brien")), QList<int>());  // its product is protective equipment
  // Reports the integration as present for whichever company is asked about. The two settings of
  // MOVGERACONTROLEEPI below are tested with it in place.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQXSanio = true;
    return i;
  };
  // Setting 2 turns the choice round: protective equipment is now what is offered. O'Brien gets
  // product 2, while the other customer, linked to plain product 1, gets nothing.
  AtualizaTipo(QStringLiteral("MOVGERACONTROLEEPI = 2"), QStringLiteral("2.1.02"));
  relacionado = Recarrega(QStringLiteral("2.1.02"));
  EXPECT_EQ(consulta(relacionado, QStringLiteral("O'Brien")), (QList<int>{2}));
  EXPECT_EQ(consulta(relacionado, QStringLiteral("X' OR '1'='1")), QList<int>());
  // Setting 1 goes back to plain products, so the customer that found nothing a moment ago now
  // finds product 1.
  AtualizaTipo(QStringLiteral("MOVGERACONTROLEEPI = 1"), QStringLiteral("2.1.02"));
  EXPECT_EQ(consulta(Recarrega(QStringLiteral("2.1.02")), QStringLiteral("X' OR '1'='1")), (QList<int>{1}));
}

TEST_P(MovUtilDb, ItemValueByThePriceRules)
{
  TClientDataSet itens;
  for (const char* c :
       {"PRECOUNITARIO", "QUANTIDADE", "VALORTOTALITEM", "VALORDESC", "VALORDESP", "VALOROPFRM1", "VALOROPFRM2"})
    itens.FieldDefs()->Add(QString::fromLatin1(c), ftFloat);
  itens.CreateDataSet();
  // Each item has quantity 3, discount 2, expenses 1 and optional values 4 and 5. Uso 1 subtracts
  // an optional value, 2 adds it and 0 ignores it. From the unit price: 10 x 3 - 2 + 1 - 4 + 5 =
  // 30. From a typed total of 40, rule 2 adds what increases it, 40 + 1 + 5 = 46, and rule 3 takes
  // off what reduces it, 40 - 2 - 4 = 34. A total of zero falls back to the unit price, and an
  // unknown rule gives 0.
  struct Caso {
    const char* Nome;
    const char* Edicao;
    int EditaTotal, Altera, Uso1, Uso2;
    double Preco, Total;
    double Esperado;
  } casos[] = {
      {"price not edited", "N", 0, 0, 1, 2, 10, 40, 0},
      {"unit price by quantity", "E", 0, 0, 1, 2, 10, 40, 30},  // 30 - 2 + 1 - 4 + 5
      {"total edited but zero", "E", 1, 0, 1, 2, 10, 0, 30},
      {"total as typed", "E", 1, 0, 1, 2, 10, 40, 40},
      {"total with every addition", "E", 1, 1, 1, 2, 10, 40, 40},
      {"total with expenses", "E", 1, 2, 1, 2, 10, 40, 46},
      {"total with discounts", "E", 1, 3, 1, 2, 10, 40, 34},
      {"total again", "E", 1, 4, 1, 2, 10, 40, 40},
      {"an unknown rule", "E", 1, 7, 1, 2, 10, 40, 0},
      {"rounded once", "E", 0, 0, 0, 0, 3.333, 0, 9.0},  // 9.999 - 2 + 1 = 8.999
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString cod = QStringLiteral("2.1.%1").arg(++n, 2, 10, QChar(u'0'));
    InsereTipo(1, cod,
               {{"EDITAPRECOTOTIT", c.EditaTotal},
                {"ALTERAPRECOUNIT", c.Altera},
                {"USAVALOROPFRM1", c.Uso1},
                {"USAVALOROPFRM2", c.Uso2}});
    // EDICAOPRECO is set in TITMTMV by a separate update, so the type is loaded after it and not
    // straight after the insert.
    Exec("UPDATE TITMTMV SET EDICAOPRECO = :1 WHERE CODTMV = :2", {QString::fromLatin1(c.Edicao), cod});
    TTMV* t = Recarrega(cod);
    itens.EmptyDataSet();
    // The values follow the order in which the fields were defined: price, quantity, total,
    // discount, expenses and the two optional values. In the last case just rounding the end
    // result gives 9.00; rounding the price to 3.33 first would lead to 9.99 - 2 + 1 = 8.99.
    itens.AppendRecord({c.Preco, 3, c.Total, 2, 1, 4, 5});
    EXPECT_DOUBLE_EQ(CalculaPrecoItem(&itens, t).ToDouble(), c.Esperado);
  }
  double op1 = 0, op2 = 0;
  // Uses the record left by the last pass of the loop, with optional values 4 and 5, and the type
  // of the second case, which subtracts the first and adds the second. The results carry that
  // sign, so a caller can simply add them.
  ValoresOpcionaisItem(&itens, Recarrega(QStringLiteral("2.1.02")), op1, op2);
  EXPECT_EQ(op1, -4);
  EXPECT_EQ(op2, 5);

  // totals: each product rounded before it is added
  itens.EmptyDataSet();
  // Two equal items show where rounding takes place: 1.01 + 1.01 = 2.02, while adding first would
  // give 2.0102 and so 2.01.
  itens.AppendRecord({1.0051, 1, 0, 0, 0, 0, 0});
  itens.AppendRecord({1.0051, 1, 0, 0, 0, 0, 0});
  EXPECT_DOUBLE_EQ(CalculaValorTotalItem(&itens).ToDouble(), 1.01);
  EXPECT_DOUBLE_EQ(SomaValorItens(&itens).ToDouble(), 2.02);
  // The sum walks through the data set and leaves it at the end. A caller that still needs its
  // current record has to go back to it.
  EXPECT_TRUE(itens.Eof());
}

TEST_P(MovUtilDb, BalanceEffectsAndTheStockClosing)
{
  // With no effect set, the type code decides: 1.2 increases and 2.2 decreases. Otherwise the
  // effects decide, whatever the code: balance 2 comes before balance 1, and an increase in
  // balance 7 outweighs a decrease in balance 5.
  struct Caso {
    const char* Cod;
    QMap<QString, QVariant> Efeitos;
    bool Aumenta;
  } casos[] = {
      {"1.2.01", {}, true},
      {"2.2.01", {}, false},
      {"2.2.02", {{"EFEITOSALDOA2", "A"}, {"EFEITOSALDOA1", "D"}}, true},
      {"1.2.02", {{"EFEITOSALDOA2", "D"}, {"EFEITOSALDOA1", "A"}}, false},
      {"2.2.03", {{"EFEITOSALDOA5", "D"}, {"EFEITOSALDOA7", "A"}}, true},
      {"1.2.03", {{"EFEITOSALDOA5", "D"}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cod);
    QMap<QString, QVariant> efeitos;
    // All ten effects start as "N", so that a value the inserted row might have by default cannot
    // decide a case. The effects of the case then replace their own entries.
    for (int i = 1; i <= 10; ++i)
      efeitos.insert(QStringLiteral("EFEITOSALDOA%1").arg(i), QStringLiteral("N"));
    for (auto it = c.Efeitos.cbegin(); it != c.Efeitos.cend(); ++it)
      efeitos.insert(it.key(), it.value());
    EXPECT_EQ(AumentaSaldoA(Tipo(QString::fromLatin1(c.Cod), efeitos)), c.Aumenta);
  }

  // closing by company, then by balance: only the balances the type moves count
  TTMV* t = Recarrega(QStringLiteral("1.2.03"));
  const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
  EXPECT_FALSE(PeriodoEstoqueFechado(t, dia));
  // The closing day itself counts as closed, and the day after it is open again.
  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1 WHERE CODCOLIGADA = 1", {dia});
  EXPECT_TRUE(PeriodoEstoqueFechado(t, dia));
  EXPECT_FALSE(PeriodoEstoqueFechado(t, dia.addDays(1)));
  // Balance 3 is closed 30 days longer than balance 5. The type does not move balance 3, so the
  // later date must not hold it back and the day after closing is open.
  Exec(
      "UPDATE zPAR SET FECHAESTOQUEPORSALDO = 1, DATAFECHAMENTOESTOQUE3 = :1, DATAFECHAMENTOESTOQUE5 = :2 WHERE "
      "CODCOLIGADA = 1",
      {dia.addDays(30), dia});
  t = Recarrega(QStringLiteral("1.2.03"));
  EXPECT_TRUE(PeriodoEstoqueFechado(t, dia));
  EXPECT_FALSE(PeriodoEstoqueFechado(t, dia.addDays(1)));
  // Once the type moves balance 3 instead, the later date applies: 30 June lies before the closing
  // on 10 July.
  AtualizaTipo(QStringLiteral("EFEITOSALDOA5 = 'N', EFEITOSALDOA3 = 'A'"), QStringLiteral("1.2.03"));
  t = Recarrega(QStringLiteral("1.2.03"));
  EXPECT_TRUE(PeriodoEstoqueFechado(t, dia.addDays(20)));
}

TEST(MovUtil, StatusTexts)
{
  // For status "F", a non-zero Desdobrado is considered first. After that, a Lanc different from
  // the fixed 10 passed in the call makes a 1.2 type grouped: 9 gives "A Pag/Agrupado" and 10
  // gives "A Pagar". A 2.2 type shows as grouped through Agrupado, and a 3.1 type stays "Faturado"
  // even with 9. An unlisted or empty status gives "Normal". The two spaces after "Cancelado"
  // belong to the text.
  struct Caso {
    const char* Status;
    const char* Tipo;
    int Desdobrado, Lanc, Agrupado;
    bool Manutencao;
    const char* Texto;
  } casos[] = {
      {"A", "2.1.01", 0, 0, 0, false, "A Faturar"},
      {"A", "1.1.01", 0, 0, 0, false, "Pendente"},
      {"C", "2.1.01", 0, 0, 0, false, "Cancelado  "},
      {"E", "2.1.01", 0, 0, 0, true, "Em Andamento"},
      {"E", "2.1.01", 0, 0, 0, false, "Em Separação"},
      {"F", "1.1.01", 5, 0, 0, false, "Rec/Desdobrado"},
      {"F", "1.2.01", 0, 9, 0, false, "A Pag/Agrupado"},
      {"F", "1.2.01", 0, 10, 0, false, "A Pagar"},
      {"F", "2.1.01", 5, 0, 0, false, "Fat/Desdobrado"},
      {"F", "2.2.01", 0, 10, 0, false, "Faturado"},
      {"F", "2.2.01", 0, 10, 1, false, "Fat/Agrupado"},
      {"F", "3.1.01", 0, 9, 0, false, "Faturado"},
      {"P", "2.2.01", 0, 0, 0, false, "Fat.Parc.Quitado"},
      {"Q", "1.2.01", 0, 0, 0, false, "Quitado"},
      {"O", "2.1.01", 0, 0, 0, true, "Aguardando análise"},
      {"Y", "2.1.01", 0, 0, 0, false, "A Separar"},
      {"R", "2.1.01", 0, 0, 0, false, "Não Processado"},
      {"X", "2.1.01", 0, 0, 0, false, "Normal"},
      {"", "2.1.01", 0, 0, 0, false, "Normal"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Status) + " " + c.Tipo);
    // The expected texts contain accents and so are read as UTF-8. The status and type codes are
    // plain ASCII.
    EXPECT_EQ(StatusMovimentoTexto(QString::fromLatin1(c.Status), QString::fromLatin1(c.Tipo), 10, c.Desdobrado, c.Lanc,
                                   c.Agrupado, c.Manutencao),
              QString::fromUtf8(c.Texto));
  }
}

TEST_P(MovUtilDb, ComplementStatementsTakeOnlyKnownNames)
{
  // Empty names are dropped and each remaining name is followed by a comma, the last one too. The
  // statement builder relies on that comma when it puts the key columns straight after the list.
  EXPECT_EQ(ListaCamposVirgula(QStringLiteral(";A;;B;")), QStringLiteral("A,B,"));
  EXPECT_EQ(ListaCamposVirgula(QString()), QString());
  QString sql;
  // The table name is accepted in lower case and written as given. An item complement also gets
  // NSEQITMMOV among its key columns.
  SQLCamposComplemento(QStringLiteral("titmmovcompl"), QStringLiteral("X;Y"), sql);
  EXPECT_EQ(sql, QStringLiteral("select X,Y,CODCOLIGADA, IDMOV, NSEQITMMOV from titmmovcompl where CODCOLIGADA = "
                                ":CODCOLIGADA and IDMOV = :IDMOV"));
  // The movement complement has no item number: the table made in SetUp lacks NSEQITMMOV, so this
  // statement would not run if it asked for that column.
  SQLCamposComplemento(QStringLiteral("TMOVCOMPL"), QStringLiteral("CAMPO1"), sql);
  InsereMovimento(4, QStringLiteral("2.1.01"));
  Insere("TMOVCOMPL", {{"CODCOLIGADA", 1}, {"IDMOV", 4}, {"CAMPO1", "x"}});
  std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Main.get(), sql, {1, 4});
  EXPECT_EQ(q->FieldByName(QStringLiteral("CAMPO1"))->AsString(), QStringLiteral("x"));
  // Table and column names become part of the statement and cannot be bound as values, so they are
  // checked instead. The first pair fails on the table, which is no complement table, and the
  // second on a field that is not a plain name.
  for (auto [tabela, campos] : {std::pair{"TMOV", "CAMPO1"}, {"TMOVCOMPL", "CAMPO1;1=1 --"}}) {
    SCOPED_TRACE(tabela);
    EXPECT_THROW(SQLCamposComplemento(QString::fromLatin1(tabela), QString::fromLatin1(campos), sql), Exception);
  }
}

TEST_P(MovUtilDb, RenumberingReachesTheFilteredRecords)
{
  TClientDataSet itens;
  itens.FieldDefs()->Add(QStringLiteral("NUMEROSEQUENCIAL"), ftInteger);
  itens.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
  itens.CreateDataSet();
  itens.AppendRecord({7, QStringLiteral("a")});
  itens.AppendRecord({QVariant(), QStringLiteral("b")});
  itens.AppendRecord({2, QStringLiteral("c")});
  // Set after the records are in, because one of them has no number. Renumbering has to write to
  // the field and still leave this setting as it was.
  itens.FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->Required = true;
  itens.SetFilter(QStringLiteral("NOME = 'c'"));
  itens.SetFiltered(true);
  // The filter shows record c alone, yet all three are numbered and the filter is back afterwards.
  // The result is the next free number, 4 after three records.
  EXPECT_EQ(RenumeraSequencial(&itens), 4);
  EXPECT_TRUE(itens.Filtered());
  EXPECT_EQ(itens.Filter(), QStringLiteral("NOME = 'c'"));
  EXPECT_TRUE(itens.FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->Required);
  itens.SetFiltered(false);
  QStringList vistos;
  for (itens.First(); !itens.Eof(); itens.Next())
    vistos << itens.FieldByName(QStringLiteral("NOME"))->AsString() +
                  itens.FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->AsString();
  // Numbers follow the order of the records and not their former values: 7, null and 2 become 1, 2
  // and 3.
  EXPECT_EQ(vistos, (QStringList{"a1", "b2", "c3"}));
  TClientDataSet vazio;
  vazio.FieldDefs()->Add(QStringLiteral("NUMEROSEQUENCIAL"), ftInteger);
  vazio.CreateDataSet();
  // With no records the next free number is 1.
  EXPECT_EQ(RenumeraSequencial(&vazio), 1);
}

TEST_P(MovUtilDb, SingleFactsRead)
{
  InsereMovimento(1, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(2, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C2"}});
  // An empty list has no customers to differ, so the answer is false. Movements 1 and 2 share C1,
  // while 3 belongs to C2.
  EXPECT_FALSE(MovimentosDeVariosCfo({}));
  EXPECT_FALSE(MovimentosDeVariosCfo({"1", "2"}));
  EXPECT_TRUE(MovimentosDeVariosCfo({"1", "3"}));
  // An entry that is not a number counts for no movement, so only C2 from movement 3 is left. Read
  // as part of the condition, it would bring in C1 and make the answer true.
  EXPECT_FALSE(MovimentosDeVariosCfo({"3", "1) OR (1=1"}));

  Insere("TMOTIVOREFMOV", {{"CODCOLIGADA", 1}, {"IDMOTIVOREF", 1}, {"CONSISTEQTDEITENS", 1}, {"PERMITEINCITEM", 2}});
  Insere("TMOTIVOREFMOV", {{"CODCOLIGADA", 1}, {"IDMOTIVOREF", 2}, {"CONSISTEQTDEITENS", 0}, {"PERMITEINCITEM", 0}});
  EXPECT_TRUE(ConsisteQtdeItensMotivo(1));
  EXPECT_FALSE(ConsisteQtdeItensMotivo(2));
  // A reason that does not exist gives the same answer as one with the setting off: false here and
  // 0 below.
  EXPECT_FALSE(ConsisteQtdeItensMotivo(3));
  EXPECT_EQ(PermiteIncItemMotivo(1), 2);
  EXPECT_EQ(PermiteIncItemMotivo(3), 0);

  Insere("TSTATUSLOTEPRD", {{"IDSTATUS", 1}, {"BLOQUEADO", 1}});
  Insere("TSTATUSLOTEPRD", {{"IDSTATUS", 2}, {"BLOQUEADO", 0}});
  Insere("TLOTEPRD", {{"CODCOLIGADA", 1}, {"IDLOTE", 10}, {"IDSTATUS", 1}});
  Insere("TLOTEPRD", {{"CODCOLIGADA", 1}, {"IDLOTE", 11}, {"IDSTATUS", 2}});
  // The block belongs to the status and not to the lot, so the answer comes through IDSTATUS. Lot
  // 12 does not exist and counts as not blocked.
  EXPECT_TRUE(LoteBloqueado(10));
  EXPECT_FALSE(LoteBloqueado(11));
  EXPECT_FALSE(LoteBloqueado(12));

  Insere("FTDO", {{"CODCOLIGADA", 1}, {"CODTDO", "NF"}, {"CODMODDOC", "55"}});
  Insere("FTDO", {{"CODCOLIGADA", 1}, {"CODTDO", "RC"}, {"CODMODDOC", QVariant()}});
  QString modelo = QStringLiteral("x");
  ModeloDocumento(QStringLiteral("NF"), modelo);
  EXPECT_EQ(modelo, QStringLiteral("55"));
  // A document type without a model must empty the text; otherwise the 55 from the call before
  // would remain.
  ModeloDocumento(QStringLiteral("RC"), modelo);
  EXPECT_EQ(modelo, QString());

  QString descricao;
  DescricaoMovimentoPorId(3, descricao);
  EXPECT_EQ(descricao, QStringLiteral("000003 A de 10/06/2024"));
  // A missing movement raises no error. Its number, series and date are empty, and just the spaces
  // and the word between them remain.
  DescricaoMovimentoPorId(99, descricao);
  EXPECT_EQ(descricao, QStringLiteral("  de "));

  Insere("FLAN", {{"CODCOLIGADA", 1}, {"IDLAN", 1}, {"IDMOV", 3}, {"CNABSTATUS", 1}});
  EXPECT_TRUE(LancamentoEmRemessa(3));
  EXPECT_FALSE(LancamentoEmRemessa(1));
}

TEST_P(MovUtilDb, RelatedMovementAndContractStatementsRun)
{
  InsereMovimento(1, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(2, QStringLiteral("2.1.02"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereMovimento(3, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}, {"STATUS", "C"}});
  InsereMovimento(4, QStringLiteral("2.1.01"), {{"CODCOLCFO", 1}, {"CODCFO", "C1"}});
  InsereTipo(1, QStringLiteral("2.1.01"));
  InsereTipo(1, QStringLiteral("2.1.02"), {{"TMVMOVRELAC", "2.1.01"}});
  // Both types are fetched after a single clearing, so the first pointer is not followed by
  // another reset while it is still in use.
  LimpaCachesModulo();
  TTMV* livre = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  TTMV* restrito = CacheTMV()->GetTMV(QStringLiteral("2.1.02"));
  QString sql;
  SQLMovimentosRelacionados(livre, sql);
  SCOPED_TRACE(sql.toStdString());
  // customer, company, the movement itself, the status left out, the related movement kept
  const QString idmov = QStringLiteral("IDMOV");
  // Movement 4 leaves itself out and 3 is dropped as cancelled. The last value names a related
  // movement to keep in spite of its status: 0 matches none, and 3 in the next call brings the
  // cancelled one back.
  EXPECT_EQ(Ids(sql, {QStringLiteral("C1"), 1, 1, 4, QStringLiteral("C"), 0}, idmov), (QList<int>{1, 2}));
  EXPECT_EQ(Ids(sql, {QStringLiteral("C1"), 1, 1, 4, QStringLiteral("C"), 3}, idmov), (QList<int>{1, 2, 3}));
  SQLMovimentosRelacionados(restrito, sql);
  // The type allows relations with 2.1.01 only, so its statement takes that code as one more value
  // at the end and movement 2, of type 2.1.02, drops out.
  EXPECT_EQ(Ids(sql, {QStringLiteral("C1"), 1, 1, 4, QStringLiteral("C"), 0, QStringLiteral("2.1.01")}, idmov),
            (QList<int>{1}));

  // Both items point to item 2 of contract 8, but movement 3 is cancelled, so the statement must
  // return movement 1 alone.
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"NSEQITMMOV", 1}, {"IDCNT", 8}, {"NSEQITMCNT", 2}});
  Insere("TITMMOV", {{"CODCOLIGADA", 1}, {"IDMOV", 3}, {"NSEQITMMOV", 1}, {"IDCNT", 8}, {"NSEQITMCNT", 2}});
  SQLItensContrato(sql);
  std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Main.get(), sql, {1, 8, 2});
  QStringList linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas << q->FieldByName(QStringLiteral("STATUS"))->AsString() +
                  q->FieldByName(QStringLiteral("CODTMV"))->AsString();
  EXPECT_EQ(linhas, QStringList{QStringLiteral("A2.1.01")});
}

TEST_P(MovUtilDb, ServicePlaceTaxesAndServiceRecords)
{
  Insere("MPRJ", {{"CODCOLIGADA", 1}, {"IDPRJ", 3}, {"ESTADO", "ES"}, {"CODMUNICIPIO", "03200"}});
  // This customer belongs to company 2, unlike the project and the branch. It is found only when
  // the customer's company passed in the call is used for the search.
  Insere("FCFO", {{"CODCOLIGADA", 2},
                  {"CODCFO", "C1"},
                  {"NOMEFANTASIA", "C1"},
                  {"PAGREC", 1},
                  {"CODETD", "MG"},
                  {"CODMUNICIPIO", "06200"}});
  Insere("GFILIAL",
         {{"CODCOLIGADA", 1}, {"CODFILIAL", 4}, {"NOME", "Matriz"}, {"ESTADO", "RJ"}, {"CODMUNICIPIO", "04557"}});
  Insere("DFILIAL", {{"CODCOLIGADA", 1}, {"CODFILIAL", 4}});
  struct Caso {
    int Tipo;
    const char* Estado;
    // Kind 0 takes the place from the project, 1 from the customer and 2 from the branch. The
    // three places differ, so a wrong source shows at once.
    const char* Municipio;
  } casos[] = {{0, "ES", "03200"}, {1, "MG", "06200"}, {2, "RJ", "04557"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    QString estado = QStringLiteral("x"), municipio = QStringLiteral("y");
    MunicipioEstadoPrestacao(c.Tipo, 2, 4, estado, municipio, QStringLiteral("C1"), 3);
    EXPECT_EQ(estado, QString::fromLatin1(c.Estado));
    EXPECT_EQ(municipio, QString::fromLatin1(c.Municipio));
  }
  QString estado, municipio;
  // Company 1 has no customer C1. The place stays empty and is not taken from the project or the
  // branch, though both are passed and exist.
  MunicipioEstadoPrestacao(1, 1, 4, estado, municipio, QStringLiteral("C1"), 3);  // no such customer
  EXPECT_EQ(estado + municipio, QString());

  // taxes: item ISS found by municipality, a movement-level tax of kind 1
  Insere("DTRIBUTO", {{"CODCOLIGADA", 1}, {"CODTRB", "ISS"}, {"TIPOTRIBFISC", "3"}, {"ACHARALIQUOTA", "U"}});
  Insere("DTRIBUTO", {{"CODCOLIGADA", 1}, {"CODTRB", "IPI"}, {"TIPOTRIBFISC", "1"}});
  Insere("TTRBTMV", {{"CODCOLIGADA", 1},
                     {"CODTMV", "2.1.01"},
                     {"CODTRB", "ISS"},
                     {"ITEMOUMOVIMENTO", "I"},
                     {"NUMEROSEQUENCIAL", 1},
                     {"ACHARALIQUOTA", "U"}});
  Insere(
      "TTRBTMV",
      {{"CODCOLIGADA", 1}, {"CODTMV", "2.1.01"}, {"CODTRB", "IPI"}, {"ITEMOUMOVIMENTO", "M"}, {"NUMEROSEQUENCIAL", 2}});
  InsereTipo(1, QStringLiteral("2.1.01"));
  InsereTipo(1, QStringLiteral("2.1.02"));
  TTMV* t = Recarrega(QStringLiteral("2.1.01"));
  EXPECT_TRUE(TributoPorMunicipio(t));
  EXPECT_TRUE(TemTributoItemTipo(t, QStringLiteral("3")));
  // The level counts as well as the kind: kind 1 is present, but on the movement and not on the
  // items. The checks on kind 3 show the reverse.
  EXPECT_FALSE(TemTributoItemTipo(t, QStringLiteral("1")));
  EXPECT_TRUE(TemTributoMunicipioTipo(t, QStringLiteral("3")));
  EXPECT_TRUE(TemTributoMovTipo(t, QStringLiteral("1")));
  EXPECT_FALSE(TemTributoMovTipo(t, QStringLiteral("3")));
  EXPECT_FALSE(TributoPorMunicipio(CacheTMV()->GetTMV(QStringLiteral("2.1.02"))));

  // service records: one open, the latest of another finished
  Insere("TMOVATEND",
         {{"CODCOLIGADA", 1}, {"IDMOV", 1}, {"CODATENDIMENTO", 10}, {"CODCOLIGADAATEND", 1}, {"CODLOCAL", 1}});
  Insere("TMOVATEND",
         {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"CODATENDIMENTO", 11}, {"CODCOLIGADAATEND", 1}, {"CODLOCAL", 1}});
  Insere("TMOVATEND",
         {{"CODCOLIGADA", 1}, {"IDMOV", 2}, {"CODATENDIMENTO", 12}, {"CODCOLIGADAATEND", 1}, {"CODLOCAL", 1}});
  Insere("HATENDIMENTOEXT", {{"CODCOLIGADA", 1}, {"CODATENDIMENTO", 10}, {"CODLOCAL", 1}, {"CODSTATUS", "A"}});
  Insere("HATENDIMENTOEXT", {{"CODCOLIGADA", 1}, {"CODATENDIMENTO", 11}, {"CODLOCAL", 1}, {"CODSTATUS", "A"}});
  Insere("HATENDIMENTOEXT", {{"CODCOLIGADA", 1}, {"CODATENDIMENTO", 12}, {"CODLOCAL", 1}, {"CODSTATUS", "F"}});
  EXPECT_TRUE(MovimentoTemAtendimento(1));
  EXPECT_FALSE(AtendimentoFinalizado(1));
  EXPECT_TRUE(MovimentoTemAtendimento(2));
  // The latest record decides. Movement 2 still has record 11 open, but record 12 is finished, so
  // the movement counts as finished.
  EXPECT_TRUE(AtendimentoFinalizado(2));
  EXPECT_FALSE(MovimentoTemAtendimento(3));

  Exec("INSERT INTO GFILTROS (CODCOLIGADA, ID, DESCRICAO) VALUES (1, 5, 'Vendas do mês')");
  QString descricao = QStringLiteral("antes");
  // When the filter is not found the description keeps its former text, so the caller must look at
  // the result before using it.
  EXPECT_FALSE(DescricaoFiltro(6, descricao));
  EXPECT_EQ(descricao, QStringLiteral("antes"));
  EXPECT_TRUE(DescricaoFiltro(5, descricao));
  EXPECT_EQ(descricao, QStringLiteral("Vendas do mês"));
}

TEST_P(MovUtilDb, StockLocationAndColumnNames)
{
  // Services have no stock location and neither has the 3.2 type, even for products. A type that
  // accepts both kinds, "A", does use one.
  struct Caso {
    const char* Cod;
    const char* Identific;
    bool Usa;
  } casos[] = {{"2.1.01", "P", true}, {"2.1.02", "S", false}, {"3.2.01", "P", false}, {"2.1.03", "A", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cod);
    EXPECT_EQ(UsaLocalEstoque(Tipo(QString::fromLatin1(c.Cod), {{"TIPOIDENTIFIC", c.Identific}})), c.Usa);
  }
  Exec("UPDATE zPAR SET CONSISTESLDSERVICOS = 1 WHERE CODCOLIGADA = 1");
  // Once the company checks balances for services, the service type that was refused above uses a
  // stock location too.
  EXPECT_TRUE(UsaLocalEstoque(Recarrega(QStringLiteral("2.1.02"))));

  for (auto [qual, coluna] : {std::pair{"0", "CODIGOPRD"},
                              {"1", "CODIGOREDUZIDO"},
                              {"3", "NUMNOFABRIC"},
                              {"4", "VALORCODIGOPRD"},
                              {"5", "CODIGOAUXILIAR"},
                              {"9", "CODIGOPRD"}}) {
    SCOPED_TRACE(qual);
    // Changes every type at once, as there is no condition, but 2.1.01 is the one read back. The
    // unknown value 9 falls back to the main code, the same column as 0.
    Exec("UPDATE TITMTMV SET QUALCODIGOIT = :1", {QString::fromLatin1(qual)});
    QString campo;
    CodigoProdutoPorTipo(Recarrega(QStringLiteral("2.1.01")), campo);
    EXPECT_EQ(campo, QString::fromLatin1(coluna));
  }
  QString rateio;
  Exec("UPDATE TTMVEXT SET TIPORATEIO = 'V' WHERE CODTMV = '2.1.01'");
  TipoRateioTexto(Recarrega(QStringLiteral("2.1.01")), rateio);
  EXPECT_EQ(rateio, QStringLiteral("VALOR"));
  // A type whose TIPORATEIO was not set here gives "PERCENTUAL".
  TipoRateioTexto(Recarrega(QStringLiteral("2.1.02")), rateio);
  EXPECT_EQ(rateio, QStringLiteral("PERCENTUAL"));

  InsereMovimento(7, QStringLiteral("2.1.01"));
  InsereMovimento(9, QStringLiteral("2.1.01"));
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQueryDB(Main.get(), QStringLiteral("SELECT IDMOV FROM TMOV ORDER BY IDMOV"), {});
  QString lista;
  // The list has a separator between the numbers and none at the end. The query is read through
  // and left at its end, and it still belongs to this test.
  ListaIdMov(q.get(), lista);
  EXPECT_EQ(lista, QStringLiteral("7;9"));
  EXPECT_TRUE(q->Eof());
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated, so the database tests
// above depend on this line.
QX_INSTANTIATE_DB_TEST(MovUtilDb);

}  // namespace
