/*
 * Checks the module's small helpers for rounding, code masks, text layout, edit masks and SQL
 * names, then those that depend on the database. The pure helpers run through tables of cases that
 * are compared as text. The database tests write parameters and rows first, clear the parameter
 * caches where a changed setting must be seen, and then call the helper.
 */
#include "MDuUtil.h"
#include "QXSMask.h"
#include "ModuleSession.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "UiScript.h"
#include <QtTest/QTest>
#include "core/Exception.h"
#include <functional>

namespace {

// Four decimals match the scale of Currency, so a result rounded to fewer places shows trailing
// zeros and none of its digits are hidden.
QString Num(double V) { return QString::number(V, 'f', 4); }
QString Num(Currency V) { return Num(V.ToDouble()); }

// Rounding, price rules, balance codes, code masks and text widths: each case computes
// a text and compares it.
TEST(ModuleUtilities, ValuesAndCodes)
{
  // The price rules compare the part below the rounding unit with the limit, and reaching the
  // limit rounds up. With "C" and 50, 10.49 has 49 cents and falls to 10, while 10.50 rises to 11.
  // With "D" and 5, 123.40 leaves 3.40 and gives 120, while 125.10 leaves 5.10 and gives 130. A
  // limit of 0 is reached even by an exact 120, which becomes 130. An unknown rule returns the
  // value unchanged.
  const struct {
    const char* Caso;
    // The helpers return numbers as well as strings, so each case converts its own result to text
    // and one loop can compare them all.
    std::function<QString()> Calcula;
    // For codes, a level deeper than the mask counts as 0, yet its parent is the code cut to the
    // mask's depth, and a first-level code is its own parent. In the fitted texts a cut spends its
    // last position on a ".", and centring puts the odd blank on the right. The counter key pads
    // "1" to three characters and 7 to six digits.
    const char* Esperado;
  } casos[] = {
      {"truncates -2.349", [] { return Num(ArredondaOuTruncaValor(2, false, -2.349)); }, "-2.3400"},
      {"truncates 2.129", [] { return Num(ArredondaOuTruncaValor(2, false, 2.129)); }, "2.1200"},
      {"rounds 2.125", [] { return Num(ArredondaOuTruncaValor(2, true, 2.125)); }, "2.1300"},
      {"six places keep four", [] { return Num(ArredondaOuTruncaValor(6, true, 1.234567)); }, "1.2346"},
      {"decimal 2.675", [] { return Num(ArredondaDecimal(2, 2.675)); }, "2.6800"},
      {"decimal -2.5", [] { return Num(ArredondaDecimal(0, -2.5)); }, "-3.0000"},
      {"cents 10.49", [] { return Num(ArredondaRegraPreco(QStringLiteral("C"), 50, 10.49)); }, "10.0000"},
      {"cents 10.50", [] { return Num(ArredondaRegraPreco(QStringLiteral("C"), 50, 10.50)); }, "11.0000"},
      {"tens 123.40", [] { return Num(ArredondaRegraPreco(QStringLiteral("D"), 5, 123.40)); }, "120.0000"},
      {"tens 125.10", [] { return Num(ArredondaRegraPreco(QStringLiteral("D"), 5, 125.10)); }, "130.0000"},
      {"tens 120 at 0", [] { return Num(ArredondaRegraPreco(QStringLiteral("D"), 0, 120)); }, "130.0000"},
      {"hundreds 1234", [] { return Num(ArredondaRegraPreco(QStringLiteral("DC"), 50, 1234)); }, "1200.0000"},
      {"other rule", [] { return Num(ArredondaRegraPreco(QStringLiteral("X"), 50, 10.49)); }, "10.4900"},
      {"balance 0", [] { return QString(CodigoSaldoPorMascara(0)); }, "0"},
      {"balance 512", [] { return QString(CodigoSaldoPorMascara(512)); }, "A"},
      {"balance 4096", [] { return QString(CodigoSaldoPorMascara(4096)); }, "D"},
      {"balance 8192", [] { return QString(CodigoSaldoPorMascara(8192)); }, "F"},
      {"balance 6", [] { return QString(CodigoSaldoPorMascara(6)); }, "E"},
      {"level 01.02", [] { return QString::number(NivelCodigo(QStringLiteral("##.##.###"), QStringLiteral("01.02"))); },
       "2"},
      {"level 01", [] { return QString::number(NivelCodigo(QStringLiteral("##.##.###"), QStringLiteral("01"))); }, "1"},
      {"level too deep",
       [] { return QString::number(NivelCodigo(QStringLiteral("##.##.###"), QStringLiteral("01.02.003.4"))); }, "0"},
      {"level empty", [] { return QString::number(NivelCodigo(QStringLiteral("##.##.###"), QString())); }, "0"},
      {"parent 01.02", [] { return CodigoPai(QStringLiteral("##.##.###"), QStringLiteral("01.02")); }, "01"},
      {"parent 01", [] { return CodigoPai(QStringLiteral("##.##.###"), QStringLiteral("01")); }, "01"},
      {"parent too deep", [] { return CodigoPai(QStringLiteral("##.##.###"), QStringLiteral("01.02.003.4")); },
       "01.02.003"},
      {"like free", [] { return PadraoLikeMascara(QStringLiteral("QQQ")); }, "_%"},
      {"like mask", [] { return PadraoLikeMascara(QStringLiteral("##.##")); }, "_____"},
      {"cut", [] { return AjustaTexto(QStringLiteral("ABCDEFG"), 5); }, "ABCD."},
      {"centred", [] { return AjustaTexto(QStringLiteral("AB"), 5, 2); }, " AB  "},
      {"right", [] { return AjustaTexto(QStringLiteral("AB"), 4, 1); }, "  AB"},
      {"counter key", [] { return ChaveContador(QStringLiteral("1"), 7); }, "1  000007"},
      {"filter line",
       [] {
         // The "=" is not passed in but supplied by the helper, and the connector "E" ends up
         // after the closing parenthesis although it is passed before both parentheses.
         return MontaChaveParametro(3, QStringLiteral("FLAN.CODTDO"), QStringLiteral("NF"), QStringLiteral("E"),
                                    QStringLiteral("("), QStringLiteral(")"));
       },
       "3;(;;FLAN.CODTDO;=;NF;;;);E;"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(c.Calcula(), QString::fromUtf8(c.Esperado)) << c.Caso;
  // A sign is enough to fail the test, so the check accepts less than a general integer conversion
  // would.
  EXPECT_FALSE(ValidaInteiro(QStringLiteral("-1")));
  EXPECT_TRUE(ValidaInteiro(QStringLiteral("12")));
  // Blank text gives the default, but text that is not a number throws instead of falling back to
  // it.
  EXPECT_EQ(StrToCurrDef(QStringLiteral("  "), Currency(7)), Currency(7));
  EXPECT_THROW(StrToCurrDef(QStringLiteral("x1"), Currency(7)), EConvertError);
}

// A name is qualified unless a "." or a letter stands before it, also at the start.
// A free-text mask lets the code edit take any text and length; a code mask keeps its rules.
TEST(ModuleUtilities, FreeTextMaskLeavesTheEditFree)
{
  struct Caso {
    const char* Mascara;
    const char* Digitado;
    const char* Texto;
    bool Incompleto;
  };
  // "QQQ" takes six letters although the mask has three positions. With "##.##" the typed "a" is
  // dropped and the point is inserted by the edit, so "1a234" becomes "12.34".
  const Caso casos[] = {{"QQQ", "abcdef", "abcdef", true}, {"##.##", "1a234", "12.34", false}};
  // Qt requires the application object to exist before the first widget is constructed.
  qxui::App();
  for (const Caso& c : casos) {
    qxdbEditMask e;
    e.SetMascara(QString::fromLatin1(c.Mascara));
    e.VerificaExistencia = false;  // no table of codes here
    // The helper receives nothing but the edit and decides from its mask, so SetMascara has to
    // come first.
    AjustaMascaraVazia(&e);
    e.show();
    QTest::keyClicks(&e, QString::fromLatin1(c.Digitado));
    EXPECT_EQ(e.text(), QString::fromLatin1(c.Texto)) << c.Mascara;
    EXPECT_EQ(e.PermiteIncompleto, c.Incompleto) << c.Mascara;
    EXPECT_TRUE(e.CheckExit()) << c.Mascara;
  }
  // A null edit is accepted and ignored.
  AjustaMascaraVazia(nullptr);
}

TEST(ModuleUtilities, FieldNamesQualified)
{
  // In "VALOR+T.VALOR" the first name stands at the start and gets "M.", while the second follows
  // a "." and keeps its own qualifier. "XVALOR" must stay whole, as a plain text replacement would
  // turn it into "XM.VALOR".
  const struct {
    const char *Expressao, *Esperado;
  } casos[] = {{"VALOR+T.VALOR", "M.VALOR+T.VALOR"},
               {"(VALOR)", "(M.VALOR)"},
               {"XVALOR*2", "XVALOR*2"},
               {"VALOR", "M.VALOR"},
               {"QUANT", "QUANT"}};
  for (const auto& c : casos)
    EXPECT_EQ(SubstituiNomeCampo(QString::fromLatin1(c.Expressao), QStringLiteral("VALOR"), QStringLiteral("M")),
              QString::fromLatin1(c.Esperado))
        << c.Expressao;
}

// Adds nothing to the session fixture; it gives these tests a suite name of their own to be
// instantiated under.
class ModuleUtilitiesDb : public ModuleSession {};

// The rows are counted with the query's own parameters: a quote in a value and a date
// work as they do in the list itself.
TEST_P(ModuleUtilitiesDb, RowLimitCountsWithTheQueryParameters)
{
  // The doubled quote is SQL escaping, so the stored name is Pedra D'Ouro. Together with the row
  // inserted next, two companies match the query.
  Exec("UPDATE GCOLIGADA SET NOME = 'Pedra D''Ouro' WHERE CODCOLIGADA = 1");
  Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (3, 'Terceira', '33', 'Pedra D''Ouro')");
  std::unique_ptr<TQXSQuery> q =
      CreateSQLQuery(QStringLiteral("SELECT CODCOLIGADA FROM GCOLIGADA WHERE NOME = :NOME AND CODCOLIGADA >= :MINIMO "
                                    "ORDER BY CODCOLIGADA"),
                     {QStringLiteral("Pedra D'Ouro"), 1});
  // The inner quote is not doubled in this text, so it suits display but would not parse as SQL
  // for such a value.
  EXPECT_EQ(TextoSQLDataSet(q.get()),
            QStringLiteral("SELECT CODCOLIGADA FROM GCOLIGADA WHERE NOME = 'Pedra D'Ouro' AND CODCOLIGADA >= 1 "
                           "ORDER BY CODCOLIGADA"));
  // Two rows against a limit of 2 pass; only exceeding the limit raises the exception.
  EXPECT_NO_THROW(VerificaLimiteLinhas(q.get(), 2, QStringLiteral("Coligadas")));
  try {
    VerificaLimiteLinhas(q.get(), 1, QStringLiteral("Coligadas"));
    ADD_FAILURE() << "no limit";
  } catch (const MdException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O Limite máximo de linhas a serem mostradas excedeu\ro valor informado no "
                                          "parâmetro <Nº Máximo de Linhas na Visão>.\rColigadas"));
  }
  // no limit: nothing is counted, not even a statement that cannot run
  std::unique_ptr<TQXSQuery> ruim = CreateSQLQuery(QStringLiteral("SELECT X FROM NAOEXISTE"), {});
  // A limit of 0 returns before the statement is run. With a limit of 1 the same statement is
  // executed and its database error reaches the caller.
  EXPECT_NO_THROW(VerificaLimiteLinhas(ruim.get(), 0, QString()));
  EXPECT_THROW(VerificaLimiteLinhas(ruim.get(), 1, QString()), Exception);
}

// Rounding follows the company's parameter; closing dates and the one-line tests read
// the database.
TEST_P(ModuleUtilitiesDb, ParametersAndLookups)
{
  EXPECT_EQ(ArredondaValorParametro(2, 2.129), Currency(2.13));
  Exec("UPDATE zPAR SET ARREDOUTRUNCA = 'T'");
  // Drops the loaded parameters so that the next call sees 'T', which truncates 2.129 to 2.12.
  LimpaParametrosGerais();
  EXPECT_EQ(ArredondaValorParametro(2, 2.129), Currency(2.12));

  const QDateTime marco(QDate(2025, 3, 31), QTime(0, 0));
  Exec("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1", {marco});
  EXPECT_EQ(DataFechamentoEstoqueEfetiva(), marco);
  Exec("UPDATE zPAR SET FECHAESTOQUEPORSALDO = 1");
  LimpaParametrosGerais();
  // With closing by balance switched on, the single closing date is no longer used, and with the
  // numbered dates still empty the result is an invalid date.
  EXPECT_FALSE(DataFechamentoEstoqueEfetiva().isValid());
  // Number 7 gets the earliest date, five days before the mark, while the others lie one to ten
  // days after it. The expected result is therefore the minimum and not the first or last column.
  for (int n = 1; n <= 10; ++n)
    Exec(QStringLiteral("UPDATE zPAR SET DATAFECHAMENTOESTOQUE%1 = :1").arg(n), {marco.addDays(n == 7 ? -5 : n)});
  EXPECT_EQ(DataFechamentoEstoqueEfetiva(), marco.addDays(-5));

  Exec("UPDATE GUSUARIO SET EMAIL = 'ana@pedra.com' WHERE CODUSUARIO = 'ANA'");
  Exec("INSERT INTO GETD (CODETD, NOME, NACIONAL) VALUES ('Q1', 'Quarto', 'S')");
  Exec("INSERT INTO GETD (CODETD, NOME, NACIONAL) VALUES ('Q2', 'Fora', 'N')");
  EXPECT_EQ(EmailUsuario(QStringLiteral("ANA")), QStringLiteral("ana@pedra.com"));
  // An unknown user gives an empty string, not an exception.
  EXPECT_EQ(EmailUsuario(QStringLiteral("NINGUEM")), QString());
  EXPECT_TRUE(EstadoNacional(QStringLiteral("Q1")));
  EXPECT_FALSE(EstadoNacional(QStringLiteral("Q2")));
}

// Filters by company, the parent of a code, due dates in short months, the decimals of a
// unit price by its source and the returned document types.
TEST_P(ModuleUtilitiesDb, FiltersCodesDueDatesAndPriceDecimals)
{
  EXPECT_EQ(FiltroCodColigada(3), QStringLiteral("(CODCOLIGADA = 3)"));
  EXPECT_EQ(FiltroCodColigadaPermiteLanc(3), QStringLiteral("((CODCOLIGADA = 3) AND ( PERMITELANC = 'T'))"));
  // Trailing points are ignored before the last level is removed, so "1.2.03.." gives "1.2".
  // Unlike CodigoPai, a code with one level has an empty parent here.
  const std::pair<const char*, const char*> niveis[] = {{"5.102", "5"}, {"1.2.03..", "1.2"}, {"5", ""}, {"", ""}};
  for (const auto& [codigo, pai] : niveis)
    EXPECT_EQ(UltimoNivelMascara(QString::fromLatin1(codigo)), QString::fromLatin1(pai)) << codigo;
  // February 2024 has 29 days. With the flag set, the two days beyond it run over to 2 March;
  // without it, the date stops at the 29th.
  EXPECT_EQ(CalculaDataVencimento(31, 2, 2024, true), QDate(2024, 3, 2));
  EXPECT_EQ(CalculaDataVencimento(31, 2, 2024, false), QDate(2024, 2, 29));
  EXPECT_EQ(CalculaDataVencimento(15, 4, 2025, true), QDate(2025, 4, 15));

  Exec("DROP TABLE IF EXISTS FTDO");
  Exec(
      "CREATE TABLE FTDO (CODCOLIGADA SMALLINT NOT NULL, CODTDO VARCHAR(10) NOT NULL, EDEVOLUCAO INTEGER, PRIMARY "
      "KEY (CODCOLIGADA, CODTDO))");
  Exec("INSERT INTO FTDO VALUES (1, 'DEV', 2)");
  Exec("INSERT INTO FTDO VALUES (1, 'NF', 1)");
  // The same code is a return in company 2 only, so the false result for "NF" shows that the
  // lookup is limited to the current company.
  Exec("INSERT INTO FTDO VALUES (2, 'NF', 2)");
  EXPECT_TRUE(TipoDocEDevolucaoMD(QStringLiteral("DEV")));
  EXPECT_FALSE(TipoDocEDevolucaoMD(QStringLiteral("NF")));
  EXPECT_FALSE(TipoDocEDevolucaoMD(QString()));

  Exec("UPDATE zPAR SET NUMDECVALORES = 2, NUMDECCUSTO = 4, USANUMDECPROD = 0");
  LimpaCachesModulo();
  // Both sources give the 2 of NUMDECVALORES; the 4 of NUMDECCUSTO applies to neither.
  EXPECT_EQ(CasasDecimaisPreco(0, QStringLiteral("7")), 2);
  EXPECT_EQ(CasasDecimaisPreco(0, QStringLiteral("1")), 2);
}

// Google Test runs TEST_P bodies only for a suite that is instantiated.
QX_INSTANTIATE_DB_TEST(ModuleUtilitiesDb);

}  // namespace
