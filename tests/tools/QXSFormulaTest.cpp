/*
 * Tests a formula engine together with the provider that gives it functions, over formulas stored
 * in a test database. The tests store formula texts, run them by code and compare the variant or
 * the error message that comes back. The fixture replaces the session's database and the global
 * engine with its own and gives both back afterwards. Engine state that lasts between runs, such
 * as the cache, open SQL sentences and the data-set context, is checked for when it is kept and
 * when it is dropped. The last tests compare two engines over the same formulas and go through the
 * start-up registration.
 */
#include "FormulaSession.h"
#include "QXSFormula.h"
#include "QXSMDI.h"
#include "UiScript.h"
#include "core/Currency.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <QtCore/QDate>
#include <cmath>

namespace {

// Decodes the literals as UTF-8, so accented Portuguese messages compare equal whatever the local
// encoding of the machine.
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A session on company 1, system "T", with the engine object and the program's provider
// made as at start-up (the main engine of FormulaSession stands beside them).
class FrmEngineTest : public FormulaSession {
protected:
  void SetUp() override
  {
    FormulaSession::SetUp();
    qxui::App();  // the test run's progress window
    // The session's pointers are saved before they are overwritten; TearDown has no other way to
    // find them again.
    FSavedDatabase = PlenorbQX()->Database;
    PlenorbQX()->Database = Main.get();
    // Company 1 decides which stored formulas are found: one stored for company 2 counts as
    // missing. Both values also come back in the context text that the comparison test expects,
    // COLIGADA=1;SISTEMA=T.
    PlenorbQX()->CodColigada = 1;
    PlenorbQX()->CodSistema = QStringLiteral("T");
    Engine = std::make_unique<TFrmEngine>();
    // The semicolon list names the key fields of the provider's context in order, so index 1 of
    // KeyValues is CHAPA.
    Provider = std::make_unique<TPLFrmProvider>(QStringLiteral("CODCOLIGADA;CHAPA"));
    Engine->AddProvider(Provider.get());
    FSavedEngine = FrmEngine;
    FrmEngine = Engine.get();
  }
  // Undoes SetUp backwards. The global is put back before the engine it named is destroyed, so it
  // never points at a dead object, and the provider goes while the engine it was added to still
  // exists.
  void TearDown() override
  {
    FrmEngine = FSavedEngine;
    Provider.reset();
    Engine.reset();
    PlenorbQX()->Database = FSavedDatabase;
    FormulaSession::TearDown();
  }
  // Goes through the engine's cache: a code that has run before keeps its old text until
  // ClearCache or eviction, even when the stored row has changed.
  QVariant Run(const QString& Code) { return Engine->Execute(Code); }
  // The value of a formula text stored under a scratch code.
  QVariant Value(const QString& Text)
  {
    Formula(QStringLiteral("TMP"), Text);
    // The scratch texts share the code TMP, so without this the second call would run the first
    // text again from the cache.
    Engine->ClearCache();
    return Run(QStringLiteral("TMP"));
  }
  // Gives the message of the exception, or an empty string when the formula runs; callers use
  // isEmpty to tell the two apart. An exception of another family is not caught and fails the
  // test.
  QString Failure(const QString& Text)
  {
    try {
      Value(Text);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }

  // Declared before Provider, so that member destruction, which runs backwards, also removes the
  // provider first.
  std::unique_ptr<TFrmEngine> Engine;
  std::unique_ptr<TPLFrmProvider> Provider;

private:
  // Borrowed pointers, kept for TearDown and not deleted here.
  TDatabase* FSavedDatabase = nullptr;
  TFrmEngine* FSavedEngine = nullptr;
};

// Numbers come back as doubles, quoted texts as strings and a date plus days as a QDate: 25
// December 2004 plus 7 crosses the year and gives 1 January 2005.
TEST_P(FrmEngineTest, ExecuteGivesVariantsAndReportsFailures)
{
  EXPECT_EQ(Value(S("1 + 2 * 3")), QVariant(7.0));
  EXPECT_EQ(Value(S("'texto'")).typeId(), QMetaType::QString);
  EXPECT_EQ(Value(S("'25/12/2004' + 7")), QVariant(QDate(2005, 1, 1)));

  // The engine wraps the run-time error: its number, the code of the formula and then the plain
  // text of the error.
  EXPECT_EQ(Failure(S("7 / 0")), S("Erro 5 na execução da fórmula \"TMP\": Divisão por zero"));
  EXPECT_THROW(Run(S("NADA")), Exception);
  // Runs the missing code a second time because EXPECT_THROW does not hand over the exception
  // whose message is wanted.
  try {
    Run(S("NADA"));
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Fórmula \"NADA\" não encontrada"));
  }
  // formulas of another company are not seen
  Formula(S("OUTRA"), S("1"), 2);
  EXPECT_THROW(Run(S("OUTRA")), Exception);
  // The failures above must unwind the nesting count as well; a count left above zero would make
  // the next top-level run look like a nested one.
  EXPECT_EQ(Engine->NestingDepth(), 0);
}

TEST_P(FrmEngineTest, CompileErrorLocatesItsTokenEveryTime)
{
  // The faulty token is the asterisk. Lines count from 1, column and position from 0: 8 characters
  // of the first line with its break, 4 of the second and 2 blanks make position 14.
  Formula(S("ERRO"), S("DECL A;\n1 +\n  * 2"));
  // Two rounds, because a result remembered from the first failure could lose the place of the
  // token in the second.
  for (int i = 0; i < 2; ++i) {
    try {
      Run(S("ERRO"));
      FAIL() << "compiled";
    } catch (const EFormulaError& E) {
      EXPECT_EQ(E.Message(), S("Erro na compilação da fórmula!\rFalta operando ou operador"));
      EXPECT_EQ(E.Line, 3);
      EXPECT_EQ(E.Column, 2);
      EXPECT_EQ(E.Position, 14);
      EXPECT_EQ(E.Length, 1);
    }
    // A text that does not compile must take no cache entry, or the corrected formula below would
    // not be read.
    EXPECT_EQ(Engine->CacheCount(), 0);
  }
  // corrected, the next execution reads and compiles it again
  Formula(S("ERRO"), S("DECL A;\n1 +\n  2"));
  EXPECT_EQ(Run(S("ERRO")), QVariant(3.0));
}

// Changing the stored row under a cached code shows where a result came from: the old number means
// the cache, the new one means the table.
TEST_P(FrmEngineTest, CacheKeepsFiftyFormulasUntilCleared)
{
  Formula(S("F1"), S("1"));
  EXPECT_EQ(Run(S("F1")), QVariant(1.0));
  Formula(S("F1"), S("100"));
  EXPECT_EQ(Run(S(" f1 ")), QVariant(1.0));  // read once, found trimmed and in any case
  Engine->ClearCache();
  EXPECT_EQ(Run(S("F1")), QVariant(100.0));

  // 50 more formulas evict the first one
  for (int i = 2; i <= 51; ++i) {
    Formula(QStringLiteral("F%1").arg(i), QString::number(i));
    EXPECT_EQ(Run(QStringLiteral("F%1").arg(i)), QVariant(double(i)));
  }
  EXPECT_EQ(Engine->CacheCount(), 50);
  Formula(S("F1"), S("1000"));
  Formula(S("F51"), S("5100"));
  // F1 was the oldest of 51 and is read anew as 1000. That pushes out another entry, but not F51,
  // the newest, which still gives 51 although its row says 5100.
  EXPECT_EQ(Run(S("F1")), QVariant(1000.0));
  EXPECT_EQ(Run(S("F51")), QVariant(51.0));
}

// Named values written by ATRIBUI are shared with nested formulas and looked up without regard to
// case. They are emptied when the outermost run ends, by a result or by an exception.
TEST_P(FrmEngineTest, MemoryLivesForTheOutermostExecution)
{
  // A name that was never written reads as an unsigned byte zero, which is a valid variant.
  EXPECT_EQ(Engine->GetMemory(S("NUNCA")), QVariant::fromValue<uchar>(0));
  Formula(S("LE"), S("MEMORIA('total') * 2"));
  // GRAVA runs LE inside itself: 21 stored as TOTAL is read there as total and doubled to 42.
  Formula(S("GRAVA"), S("ATRIBUI('TOTAL', 21); FOR('LE')"));
  EXPECT_EQ(Run(S("GRAVA")), QVariant(42.0));
  EXPECT_EQ(Engine->MemoryCount(), 0);

  // The value is stored before the division fails, so this covers the clearing of memory on the
  // error path.
  Formula(S("FALHA"), S("ATRIBUI('TOTAL', 1); 1 / 0"));
  EXPECT_THROW(Run(S("FALHA")), Exception);
  EXPECT_EQ(Engine->MemoryCount(), 0);
  EXPECT_EQ(Engine->NestingDepth(), 0);

  // a formula that runs itself stops at the nesting limit instead of exhausting the stack
  Formula(S("RECURSA"), S("FOR('RECURSA') + 1"));
  EXPECT_THROW(Run(S("RECURSA")), Exception);
  EXPECT_EQ(Engine->NestingDepth(), 0);
  // nested executions that evict the running formulas from the cache leave them whole
  QStringList g1, g2;
  // Together with MUITAS, G1 and G2 these 55 formulas overfill the cache of 50 while the outer
  // formulas are still running.
  for (int i = 0; i < 55; ++i) {
    Formula(QStringLiteral("N%1").arg(i), QString::number(i));
    (i < 30 ? g1 : g2) << QStringLiteral("FOR('N%1')").arg(i);
  }
  Formula(S("G1"), g1.join(u'+'));
  Formula(S("G2"), g2.join(u'+'));
  Formula(S("MUITAS"), S("FOR('G1') + FOR('G2') + 1000"));
  // The codes N0 to N54 add up to 55 * 54 / 2 = 1485, and the outer formula adds 1000, which makes
  // 2485.
  EXPECT_EQ(Run(S("MUITAS")), QVariant(55.0 * 54 / 2 + 1000));
}

TEST_P(FrmEngineTest, ProviderFunctions)
{
  // Month steps wrap within 1 to 12: INCMES(11, 3) reaches 14 and gives 2, INCMES(1, 30) reaches
  // 31 and gives 7. INCANO gives the year of the same step, 2005 for month 11 of 2004 plus 3.
  const struct {
    // STRLEFT returns the last characters and STRRIGHT the first. STR with a colon mask reads the
    // number as minutes, so 135 becomes 02:15; in number masks a 9 pads with blanks and a 0 with
    // zeros. CHR wraps at 256: 321 - 256 = 65, the letter A.
    const char* Text;
    QVariant Value;
  } cases[] = {
      {"INCMES(11, 3)", 2.0},
      {"INCMES(1, 30)", 7.0},
      {"DECMES(2, 3)", 11.0},
      {"DECMES(2, 26)", 12.0},
      {"INCMES(1, 1@12)", 5.0},  // at once, not by 12 at a time
      {"DECMES(1, 1@12)", 9.0},
      {"INCANO(11, 2004, 3)", 2005.0},
      {"DECANO(2, 2005, 3)", 2004.0},
      {"MTDATA(29, 2, 2004)", QDate(2004, 2, 29)},
      {"DIADT('25/12/2004') + MESDT('25/12/2004') + ANODT('25/12/2004')", 25.0 + 12 + 2004},
      {"DIADT(DATANULA)", 30.0},
      {"HOJE", QDate::currentDate()},
      {"SUBSTR('ABCDE', 2, 3)", S("BCD")},
      {"SUBSTR('ABCDE', 4, 5)", S("DE")},
      {"SUBSTR('ABCDE', 9, 1)", S("")},
      {"CONCAT('AB', 'CD')", S("ABCD")},
      {"VAL('1234,5') * 2", 2469.0},
      {"STRLEFT('ABCDE', 2)", S("DE")},
      {"STRRIGHT('ABCDE', 2)", S("AB")},
      {"TAMSTR('ABCDE')", 5.0},
      {"RETIRACARACTERES('./-', '1.234/56-7')", S("1234567")},
      {"ASCII('')", 0.0},
      {"ASCII('Ç')", 199.0},
      {"CHR(65.4)", S("A")},
      {"CHR(321)", S("A")},
      {"STR('1234,5', '9.999,99')", S("1.234,50")},
      {"STR('5', '9.999,99')", S("    5,00")},
      {"STR('5', '0.000,00')", S("00005,00")},
      {"STR('135', '99:99')", S("02:15")},
      {"STR('135', '999:99')", S("002:15")},
      {"ARREDVALOR(123.45, 5)", 125.0},
      {"ARREDVALOR(121.5, 2)", 122.0},
      {"ARREDVALOR(120, 5)", 120.0},
      {"ARREDVALOR(125, 5)", 130.0},
      {"ARREDVALOR(123.45, 0)", 123.45},
      {"ATRIBUI('X', 'um'); MEMORIA('x')", S("um")},
  };
  for (const auto& c : cases) {
    // The rows fail from the same source line, so the formula text is added to the message.
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Value(S(c.Text)), c.Value);
  }
  // A wrong argument type is refused with the position of the parameter, counted from 1.
  EXPECT_EQ(Failure(S("DIADT(5)")), S("Parâmetro 1 da função \"DIADT\" inválido"));
  EXPECT_EQ(Failure(S("VAL('abc')")), S("'abc' não é um valor numérico válido"));
  // 30 February has no date. For this row and the next the test fixes that they fail, not the
  // wording.
  EXPECT_FALSE(Failure(S("MTDATA(30, 2, 2004)")).isEmpty());
  EXPECT_FALSE(Failure(S("STR('x', '999')")).isEmpty());
  EXPECT_EQ(Failure(S("STR('100000000000000000000', '99:99')")), S("Estouro de ponto flutuante"));
  EXPECT_EQ(Failure(S("FOR('NADA')")), S("Fórmula \"NADA\" não encontrada"));

  try {
    // The lower-case name collides with the registered INCMES, so uniqueness ignores case. The
    // null callback is never reached.
    Provider->AddFunction(S("incmes"), S("de novo"), {fvtDouble}, fvtDouble, nullptr);
    FAIL() << "registered twice";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("Função \"incmes\" já registrada"));
  }
  // The refused registration adds nothing. This number has to follow whenever a function is added
  // to the provider.
  EXPECT_EQ(Provider->FunctionCount(), 27);
}

// Guards the numeric way of reading a host value: against the variant way it must keep the result
// type, the value, the sign of zero and the error message.
TEST_P(FrmEngineTest, HostNumbersReadWithoutVariantsGiveWhatVariantsGive)
{
  // the same value served as a variant (V) and as a number (N)
  double x = 0;
  // The callbacks hold a reference to x, which is declared first and therefore outlives the
  // provider.
  TFrmProvider host;
  host.AddFunctionNoArgs(S("V"), S("variant"), fvtDouble,
                         [&x](TFrmProvider*, const QVariantList&, QVariant& R) { R = x; });
  host.AddNumber(S("N"), S("number"), [&x](TFrmProvider*) { return x; });
  // Clearing the cache in the middle of a run takes away the entry of the formula being run, which
  // must still finish with the right sum.
  host.AddFunction(S("LIMPA"), S("clears the cache"), {fvtDouble}, fvtDouble,
                   [this](TFrmProvider*, const QVariantList& A, QVariant& R) {
                     Engine->ClearCache();
                     R = A.at(0);
                   });
  Engine->AddProvider(&host);
  // The dollar sign is replaced by V or by N, so one text gives two formulas that differ only in
  // how x is read.
  const char* const texts[] = {
      "$",     "$ + 1", "$ * 3 - 2", "$ / 4", "1 / $",     "10 - $",           "ARRED($ * 100) / 100",
      "$ > 1", "$ = 0", "$ * $ * $", "-$",    "MAX($, 2)", "LIMPA($) + $ + 1",
  };
  // Both zeros make 1 / $ fail, the cube of 1e300 overflows, and 0.1 + 0.2 is not exactly 0.3 in
  // binary.
  const double values[] = {0.0, -0.0, 1.5, -2.25, 7, 123456789.125, 1e-300, 1e300, 0.1 + 0.2};
  for (const double v : values)
    for (const char* t : texts) {
      x = v;
      SCOPED_TRACE(QStringLiteral("%1 with %2").arg(S(t)).arg(v).toStdString());
      const QString viaVariant = QString::fromLatin1(t).replace(u'$', u'V');
      const QString viaNumber = QString::fromLatin1(t).replace(u'$', u'N');
      // Failures are compared first, since a text that fails has no value to compare afterwards.
      const QString failure = Failure(viaVariant);
      EXPECT_EQ(Failure(viaNumber), failure);
      if (failure.isEmpty()) {
        const QVariant expected = Value(viaVariant);
        const QVariant got = Value(viaNumber);
        EXPECT_EQ(got.typeId(), expected.typeId());
        EXPECT_EQ(got.toDouble(), expected.toDouble());
        // 0.0 and -0.0 count as equal in the line above, so the sign needs its own check.
        EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(expected.toDouble()));
      }
    }
  // division by zero and overflow are reported alike
  x = 0;
  EXPECT_EQ(Failure(S("1 / N")), S("Erro 5 na execução da fórmula \"TMP\": Divisão por zero"));
  x = 1e300;
  EXPECT_EQ(Failure(S("N * N")), S("Estouro de ponto flutuante"));
  // the number's result comes through the variant of Call as well
  QVariantList none;
  QVariant r;
  x = 2.5;
  // Index 1 is N, the second function added, since the list counts from 0.
  host.Functions(1)->Call(none, r);
  EXPECT_EQ(r, QVariant(2.5));
  // The provider is local to this test, so the engine, which lives on until TearDown, must let go
  // of it first.
  Engine->RemoveProvider(&host);
}

// A change is reported at the start, after a row with other key values and after the data set is
// taken away, but not when the same row is set again.
TEST_P(FrmEngineTest, ProviderContextFollowsItsKeyFields)
{
  EXPECT_TRUE(Provider->ContextChanged());
  Formula(S("K"), S("1"));
  // The alias gives the row a CHAPA field, so that it carries both key fields.
  auto row =
      OpenSQLQueryDB(Main.get(), S("SELECT CODCOLIGADA, CODIGO AS CHAPA FROM GFORMULA WHERE CODIGO = :1"), {S("K")});
  Provider->SetDataSet(row.get());
  EXPECT_TRUE(Provider->ContextChanged());
  EXPECT_EQ(Provider->KeyValues().at(1).toString(), S("K"));
  Provider->SetDataSet(row.get());
  EXPECT_FALSE(Provider->ContextChanged());
  // a data set without the key fields changes nothing
  auto other = OpenSQLQueryDB(Main.get(), S("SELECT CODIGO FROM GFORMULA"), {});
  Provider->SetDataSet(other.get());
  EXPECT_EQ(Provider->DataSet(), row.get());
  Provider->SetDataSet(nullptr);
  EXPECT_TRUE(Provider->ContextChanged());
  // Without a data set the key value is an invalid variant, not an empty text.
  EXPECT_FALSE(Provider->KeyValues().at(1).isValid());
}

// EXECSQL opens a stored sentence and gives 0 when it finds no row, RESULTSQL reads a column of
// the current row, and PROXREGSQL moves on and gives 0 after the last one.
TEST_P(FrmEngineTest, SqlSentencesReadRowByRowWithBoundParameters)
{
  Formula(S("X1"), S("1"));
  Formula(S("X2"), S("2"));
  // Makes the titles differ from the codes, so the joined text X1-X2- proves which column was read
  // and in which order.
  Exec(S("UPDATE GFORMULA SET TITULO = CODIGO || '-' WHERE CODIGO LIKE 'X%'"));
  Formula(S("COL"), S("1"));
  // The parameter PARCOD gets the result of the formula COD, which reads ALVO from memory; a test
  // text thus chooses its row by setting ALVO first.
  Formula(S("COD"), S("MEMORIA('ALVO')"));
  Sentenca(S("TODAS"), S("SELECT CODIGO, TITULO FROM GFORMULA WHERE CODCOLIGADA = :PARCOL AND CODIGO LIKE 'X%' "
                         "ORDER BY CODIGO"));
  Sentenca(S("UMA"), S("SELECT CODIGO, CODCOLIGADA FROM GFORMULA WHERE CODCOLIGADA = :PARCOL AND CODIGO = :PARCOD"));

  EXPECT_EQ(Value(S("DECL T; SETVAR(T, ''); SE EXECSQL('TODAS') > 0 ENTAO REPITA SETVAR(T, CONCAT(T, "
                    "RESULTSQL('TODAS', 'TITULO'))) ATE PROXREGSQL('TODAS') = 0 FIMSE; T")),
            QVariant(S("X1-X2-")));
  EXPECT_EQ(Provider->OpenSentenceCount(), 0);

  // an open sentence is not run again; after its last row it is
  EXPECT_EQ(Value(S("ATRIBUI('ALVO', 'X1'); EXECSQL('UMA'); ATRIBUI('ALVO', 'X2'); EXECSQL('UMA'); "
                    "RESULTSQL('UMA', 'CODIGO')")),
            QVariant(S("X1")));
  // Open sentences belong to the provider and outlive a run: this formula reads the row that the
  // one before it opened.
  EXPECT_EQ(Value(S("RESULTSQL('UMA', 'CODCOLIGADA') + 1")), QVariant(2.0));
  // Moving past the single row ends the sentence, so the EXECSQL that follows binds the new ALVO
  // and reads X2.
  EXPECT_EQ(Value(S("PROXREGSQL('UMA'); ATRIBUI('ALVO', 'X2'); EXECSQL('UMA'); RESULTSQL('UMA', 'CODIGO')")),
            QVariant(S("X2")));
  // Also ends the sentence left open above; otherwise the next EXECSQL would not run it again.
  EXPECT_EQ(Value(S("PROXREGSQL('UMA')")), QVariant(0.0));

  // values are bound, never pasted into the statement
  EXPECT_EQ(Value(S("ATRIBUI('ALVO', \"X1' OR 'a' = 'a\"); EXECSQL('UMA')")), QVariant(0.0));
  // A sentence that ran without rows still counts as initialised, so this gives 0 and not the
  // error expected below for NENHUMA.
  EXPECT_EQ(Value(S("PROXREGSQL('UMA')")), QVariant(0.0));

  EXPECT_EQ(Failure(S("RESULTSQL('NENHUMA', 'CODIGO')")), S("Consulta \"NENHUMA\" não foi inicializada!"));
  EXPECT_EQ(Failure(S("PROXREGSQL('NENHUMA')")), S("Consulta \"NENHUMA\" não foi inicializada!"));
  EXPECT_EQ(Failure(S("EXECSQL('TODAS'); RESULTSQL('TODAS', 'NADA')")),
            S("Coluna \"NADA\" não foi encontrada na sentença \"TODAS\"!"));
  EXPECT_FALSE(Failure(S("EXECSQL('INEXISTE')")).isEmpty());
  // A sentence that could not be opened leaves no entry behind.
  EXPECT_EQ(Provider->OpenSentence(S("INEXISTE")), nullptr);
}

// Formulas that both languages accept, with the same results.
const char* const Comuns[][2] = {
    {"C01", "1 + 2 * 3"},
    {"C02", "10 % 3"},
    {"C03", "SE 1 > 0 ENTAO 2 SENAO 3 FIMSE"},
    {"C04", "DECL A; SETVAR(A, 5); A * 2"},
    {"C05", "DECL A; SETVAR(A, 0); REPITA SETVAR(A, A + 1) ATE A > 3; A"},
    {"C06", "ABS(-2.5) + INT(2.7)"},
    {"C07", "MAX(3, 4) - MIN(3, 4)"},
    {"C08", "TETO(2.1) + ARRED(2.5) + 10 * TETO(-1.5)"},
    {"C09", "'abc'"},
    {"C10", "'25/12/2004' + 7"},
};

TEST_P(FrmEngineTest, TestRunComparesBothEnginesOverEveryFormula)
{
  for (const auto& f : Comuns)
    Formula(S(f[0]), S(f[1]));
  // Three rows, and each formula is run once per row: ten formulas make 30 tests.
  auto rows = OpenSQLQueryDB(Main.get(),
                             S("SELECT CODIGO FROM GFORMULA WHERE CODIGO IN ('C01', 'C02', 'C03') "
                               "ORDER BY CODIGO"),
                             {});
  // The gateway leads to the engine under test; MainEngine is the fixture's other engine, whose
  // results are compared with it.
  TFrmEngineGateway gateway(Engine.get(), Provider.get());
  TFormDebug debug;
  debug.DataSet = rows.get();
  debug.Condition = S("(CODIGO LIKE 'C%')");
  debug.MainEngine = Motor.get();
  debug.Gateway = &gateway;
  debug.Run();
  EXPECT_EQ(debug.TestedCount, 30);
  EXPECT_EQ(debug.ErrorCount, 0);
  EXPECT_EQ(debug.Log, QStringList()) << qPrintable(debug.Log.join(u'\n'));
  EXPECT_EQ(gateway.Context, S("COLIGADA=1;SISTEMA=T;USUARIO=ANA"));

  // the main engine keeps two decimals: the difference is logged; a failure on both
  // sides is logged for each
  Formula(S("C11"), S("10 / 3"));
  Formula(S("C12"), S("1 / 0"));
  debug.Log.clear();
  debug.Run();
  // Twelve formulas over three rows. The counters restart with each Run, or this would be 66.
  EXPECT_EQ(debug.TestedCount, 36);
  // C11 differs once per row, which makes 3, and C12 fails on both engines in each row, which
  // makes 6.
  EXPECT_EQ(debug.ErrorCount, 9);
  EXPECT_TRUE(debug.Log.contains(S("===> Valores diferentes para fórmula: C11 - OLD: 3.33 - NEW: 3.33333333333333")))
      << qPrintable(debug.Log.join(u'\n'));
  EXPECT_TRUE(debug.Log.contains(
      S("---> Erro na execução da fórmula \"C12\" no NOVO Engine! - Erro 5 na execução da fórmula \"C12\": Divisão "
        "por zero")));
  // The closing rule of 80 dashes comes after the total, which is why the total is the last line
  // but one.
  EXPECT_EQ(debug.Log.last(), QString(80, u'-'));
  EXPECT_EQ(debug.Log.at(debug.Log.size() - 2), S("Total de Erros: 9"));
}

// Creating the registered objects must set the globals, and deleting them must set the globals
// back to null.
TEST_P(FrmEngineTest, StartUpCreatesTheEngineWithTheProgramsFunctions)
{
  // Starts without a global engine, so a value found later can only come from the creator.
  // TearDown still restores the saved pointer.
  FrmEngine = nullptr;
  RegistraFormulaEngine();
  QObject owner;
  QList<QObject*> made;
  for (const char* name : {"FrmEngine", "PLFrmProvider", "FormDebug"}) {
    TObjectCreator creator = FindGlobalCreator(S(name));
    // Stops the test at an unregistered name, because the next line calls the creator.
    ASSERT_TRUE(bool(creator)) << name;
    made << creator(&owner);
  }
  ASSERT_NE(FrmEngine, nullptr);
  ASSERT_NE(PLFrmProvider, nullptr);
  ASSERT_NE(FormDebug, nullptr);
  EXPECT_EQ(FormulaGateway != nullptr, true);
  // The month minus itself is 0 and the formatted 7 is two characters long, so the result is 2 on
  // any day of the year.
  Formula(S("INICIO"), S("INCMES(MESDT(HOJE), 0) - MESDT(HOJE) + TAMSTR(STR('7', '99'))"));
  EXPECT_EQ(FrmEngine->Execute(S("INICIO")), QVariant(2.0));
  // Deleted before owner goes out of scope; a QObject that is deleted leaves its parent's list, so
  // nothing is deleted twice.
  for (QObject* o : made)
    delete o;
  EXPECT_EQ(FrmEngine, nullptr);
  EXPECT_EQ(PLFrmProvider, nullptr);
  EXPECT_EQ(FormDebug, nullptr);
  EXPECT_EQ(FormulaGateway, nullptr);
  EXPECT_EQ(FrmHost, nullptr);
}

QX_INSTANTIATE_DB_TEST(FrmEngineTest);

}  // namespace
