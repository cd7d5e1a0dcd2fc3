/*
 * Puts formula texts through CompileFormula and RunFormula and checks values, error codes, raised
 * faults and trace steps. Eval is the usual path: it compiles a text into an image, runs it
 * against a FakeHost and gives both codes and the value. Bad text shows as a compile code, a bad
 * operation as a run code, and a floating-point fault as an exception. Other tests keep the image
 * to run it again, change its words, or compare plain, traced, number-sourced and decoded runs,
 * which must agree. The date format and loop limit are global, so tests that change them restore
 * them on exit.
 */
#include "QXSCompiler.h"
#include "QXSFormatSettings.h"
#include "uformula.h"
#include <gtest/gtest.h>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <variant>

namespace {

// A host with one name (X, valued 5) and two functions: DOBRO(n) and JUNTA(a, b); its entry 3
// gives the text 'ab'.
class FakeHost : public TFrmHost {
public:
  // Index is the number from the name or function table, not the position in it. JUNTA falls to
  // the last branch and gives its argument count, so JUNTA(1, 2) is 2.
  void CallFunction(int Index, TaggedVal& Result, TaggedVal* Args, int Count) override
  {
    ++Calls;
    if (Index == 0)
      Result.SetNumber(5);
    else if (Index == 3)
      Result.SetString("ab", 2);
    else if (Index == 1)
      Result.SetNumber(Args[0].Num * 2);
    else
      Result.SetNumber(Count);
  }
  // Counts names and functions alike, which lets tests tell a value read through the host from one
  // read elsewhere.
  int Calls = 0;
};

// An entry with an empty name ends the table, here and in Functions.
const TNameEntry Names[] = {{"X", 0}, {}};
// The first number is how many arguments the function takes, the second the index that
// CallFunction receives.
const TFunctionEntry Functions[] = {{"DOBRO", 1, 1}, {"JUNTA", 2, 2}, {}};

struct Outcome {
  int Compile = 0;
  int Run = 0;
  TaggedVal Value;
};

// Run stays 0 when compiling fails, so a caller must look at Compile before it trusts Run or
// Value. Faults raised by the arithmetic pass through to the caller.
Outcome Eval(const QString& Text, const TFrmTrace& Trace = TFrmTrace())
{
  static FakeHost host;
  auto image = std::make_unique<TFormulaImage>();
  Outcome o;
  o.Compile = CompileFormula(Text, *image, Names, Functions);
  if (o.Compile == 0)
    o.Run = RunFormula(*image, Names, Functions, o.Value, Trace, &host);
  return o;
}

// The short date format of the tests, put back afterwards.
class DateFormat {
public:
  // The old format is saved before the body overwrites it, and the destructor puts it back even
  // when an ASSERT leaves the test early.
  DateFormat() : FSaved(FormatSettings().ShortDateFormat)
  {
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  }
  ~DateFormat() { FormatSettings().ShortDateFormat = FSaved; }

private:
  QString FSaved;
};

using Expected = std::variant<double, QString, TDataPacked>;

TEST(QXSCompiler, FormulasGiveTheirValues)
{
  DateFormat fmt;
  // Rules the table fixes: ^ groups from the left, so 2^3^2 is 8^2 = 64, and binds tighter than
  // the sign, so -2^2 is -4. In "1 > 2 E 1 > 0 OU 2 > 1" the OU part is taken first, leaving false
  // E true, hence 6. A REPITA body runs before its test, so a start of 10 gives 11. When several
  // expressions are separated by semicolons, the last one gives the value.
  const struct {
    // Names ignore case and count up to 15 characters, which is why three spellings of the
    // ABCDEFGHIJKLMNO local reach the same one. The % case with -9223372036854775808 and -1 is
    // there because its quotient, 2^63, does not fit a signed 64-bit integer.
    const char* Text;
    // The alternative held here also fixes the expected Kind. A text that reads as a date becomes
    // one when a number is added or subtracted, while two dates subtracted give the distance in
    // days, 5 in either order. Alone, '2004-12-25' stays text.
    Expected Value;
  } cases[] = {
      {"1 + 2 * 3", 7.0},
      {"2^3^2", 64.0},
      {"-2^2", -4.0},
      {"(-2)^2", 4.0},
      {"10 % 3", 1.0},
      {"-7 % 2", -1.0},
      {"-9223372036854775808 % (-1)", 0.0},
      {"2*(-3)", -6.0},
      {"1 - 2 - 3", -4.0},
      {"8 / 2 / 2", 2.0},
      {"SE 1 > 0 ENTAO 2 SENAO 3 FIMSE", 2.0},
      {"SE 1 < 0 ENTAO 2 SENAO 3 FIMSE", 3.0},
      {"SE 1 > 2 E 1 > 0 OU 2 > 1 ENTAO 5 SENAO 6 FIMSE", 6.0},
      {"SE (1 > 0) E (2 >= 2) ENTAO 5 SENAO 6 FIMSE", 5.0},
      {"SE x > -1 ENTAO 1 SENAO 0 FIMSE", 1.0},
      {"DECL A; SETVAR(A, 5); A * 2", 10.0},
      {"DECL A; SETVAR(A, 0); REPITA SETVAR(A, A + 1) ATE A > 3; A", 4.0},
      {"DECL A; SETVAR(A, 10); REPITA SETVAR(A, A + 1) ATE A > 3; A", 11.0},
      {"DECL A, B; SETVAR(A, 0); SETVAR(B, 0); REPITA SETVAR(B, B + 1); REPITA SETVAR(A, A + 1) ATE A % 3 = 0 ATE B "
       "= 4; A",
       12.0},
      {"SE 1 > 0 ENTAO 1 SENAO SE 2 > 1 ENTAO 2 FIMSE; 9 FIMSE", 1.0},
      {"SE 1 < 0 ENTAO 1 SENAO SE 2 > 1 ENTAO 2 FIMSE; 9 FIMSE", 9.0},
      {"SE 'abc' = \"abc\" ENTAO 1 SENAO 0 FIMSE", 1.0},
      {"SE 'ab' < 'abc' E 'b' > 'abc' ENTAO 1 SENAO 0 FIMSE", 1.0},
      {"SE NAO 0 > 0 ENTAO 1 SENAO 2 FIMSE", 1.0},
      {"TETO(-1.5)", -1.0},  // the ceiling, as in the main language
      {"TETO(-2.5)", -2.0},
      {"TETO(-0.5)", 0.0},
      {"TETO(-2)", -2.0},
      {"TETO(2.1)", 3.0},
      {"TETO(2)", 2.0},
      {"ARRED(-1.2)", -1.0},
      {"ARRED(2.5)", 3.0},
      {"INT(-2.7)", -2.0},
      {"FRAC(-2.5)", -0.5},
      {"ABS(-3) + MAX(1, 2) + MIN(4, 3)", 8.0},
      {"RAIZ(16) + LOG(100) + EXP(0) + LN(1)", 7.0},
      {"COS(0) + SEN(0) + TAN(0)", 1.0},
      {"@3", 1000.0},
      {"1.5@-2", 0.015},
      {".5 + 5.", 5.5},
      {"VERDADE + FALSO", 1.0},
      {"/* um comentário\n de duas linhas */ 5", 5.0},
      {"DECL ABCDEFGHIJKLMNOPQ; SETVAR(ABCDEFGHIJKLMNOZZ, 3); abcdefghijklmno", 3.0},
      {"x * DOBRO(3) + JUNTA(1, 2)", 32.0},
      {"DOBRO x", 10.0},
      {"5; 'texto'", QStringLiteral("texto")},
      {"'a'", QStringLiteral("a")},
      {"'2004-12-25'", QStringLiteral("2004-12-25")},
      {"'25/12/2004' + 7", DataPacked(1, 1, 2005)},
      {"7 + '25/12/2004'", DataPacked(1, 1, 2005)},
      {"'01/01/2005' - 1", DataPacked(31, 12, 2004)},
      {"'25/12/2004' - '20/12/2004'", 5.0},
      {"'20/12/2004' - '25/12/2004'", 5.0},
      {"SE '25/12/2004' > '24/12/2004' ENTAO 1 SENAO 0 FIMSE", 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const Outcome o = Eval(QString::fromUtf8(c.Text));
    // Both codes must be 0 before the value is looked at, as a failed formula has none to compare.
    ASSERT_EQ(o.Compile, 0);
    ASSERT_EQ(o.Run, 0);
    if (const double* d = std::get_if<double>(&c.Value)) {
      ASSERT_EQ(o.Value.Kind, tgNumber);
      // The tolerance allows for fractions such as 0.015 that a double cannot hold exactly.
      EXPECT_NEAR(o.Value.Num, *d, 1e-12);
    } else if (const QString* s = std::get_if<QString>(&c.Value)) {
      ASSERT_EQ(o.Value.Kind, tgString);
      EXPECT_EQ(o.Value.Text(), *s);
    } else {
      ASSERT_EQ(o.Value.Kind, tgDate);
      EXPECT_EQ(o.Value.Date, std::get<TDataPacked>(c.Value));
    }
  }
  // PI is the double nearest to pi
  const Outcome pi = Eval(QStringLiteral("PI"));
  EXPECT_EQ(pi.Value.Num, std::numbers::pi);
}

// The two formula languages round alike: ARRED is the floor of x + 0.5 in both, negative
// values included (ARRED(-2.7) is -3, ARRED(-2.5) is -2).
TEST(QXSCompiler, RoundsAsTheMainFormulaLanguage)
{
  // A single empty entry is a table with no names in it, since the empty name is the terminator.
  const std::vector<TEntradaVariavelSistema> variaveis = {{}};
  const std::vector<TEntradaFuncao> funcoes = {{}};
  // The list covers halves, values just beside them, and large sizes: at -1@17 a double can no
  // longer hold the added 0.5, and -4503599627370495.5 lies just below 2^52, where the spacing is
  // still one half.
  for (const char* arg : {"-2.7", "-2.5", "-2.4999", "-1.5", "-1.2", "-0.7", "-0.5", "-0.2", "0", "0.49", "2.5", "2.7",
                          "-1@17", "-4503599627370495.5", "-123456.5", "-123456.51"}) {
    const QString texto = QStringLiteral("ARRED(%1)").arg(QLatin1String(arg));
    SCOPED_TRACE(texto.toStdString());
    TCodigoFormula codigo;
    ASSERT_EQ(CompilaFormula(texto, codigo, variaveis.data(), funcoes.data()), 0);
    TValorFormula principal;
    ASSERT_EQ(ExecutaCodigoFormula(codigo, variaveis.data(), TFormulaTrace(), principal, funcoes.data()), 0);
    const Outcome o = Eval(texto);
    ASSERT_EQ(o.Compile, 0);
    ASSERT_EQ(o.Run, 0);
    EXPECT_EQ(o.Value.Num, principal.Numero);
    // 0.0 and -0.0 compare equal, so the sign needs its own check. It matters for arguments such
    // as -0.5 and -0.2, which round to zero.
    EXPECT_EQ(std::signbit(o.Value.Num), std::signbit(principal.Numero));
  }
  // Floor of -2.7 + 0.5 = -2.2 is -3. This fixed value keeps the test meaningful even if both
  // languages changed together.
  EXPECT_EQ(Eval(QStringLiteral("ARRED(-2.7)")).Value.Num, -3.0);
}

TEST(QXSCompiler, CompileErrorsStopAtTheirToken)
{
  // When the text ends too early, the position is one past its end: the 19 characters of the
  // comment-only text give column 20. Columns count characters, not UTF-8 bytes, and start again
  // after a line break. A malformed number, or a text or comment left open, is reported where it
  // begins.
  const struct {
    const char* Text;
    int Code;
    int Line;
    int Column;  // of the token, from 1
  } cases[] = {
      {"", 2, 1, 1},
      {"/* só comentário */", 2, 1, 20},
      {"2*-3", 2, 1, 3},
      {"1 > 0", 2, 1, 3},
      {"SE 1 ENTAO 2 FIMSE", 2, 1, 6},
      {"SE 1 > 0 > 1 ENTAO 2 FIMSE", 2, 1, 10},
      {"SE 1 > 0 E 2 ENTAO 2 FIMSE", 2, 1, 14},
      {"SE 1 > 0 ENTAO 2", 2, 1, 17},
      {"REPITA 1", 2, 1, 9},
      {"1 SE", 2, 1, 3},
      {"1 2", 2, 1, 3},
      {"ABS()", 2, 1, 5},
      {"1;;2", 2, 1, 3},
      {"NAO 1", 2, 1, 5},
      {"SETVAR(1, 2)", 7, 1, 8},
      {"SE NAO(1) > 0 ENTAO 1 FIMSE", 5, 1, 9},
      {"NAO(1)", 5, 1, 6},
      {"ABS(1, 2)", 5, 1, 9},
      {"DOBRO(1, 2)", 5, 1, 11},
      {"(1, 2)", 6, 1, 6},
      {"(1 + 2", 1, 1, 7},
      {"1 + 2)", 3, 1, 6},
      {"1.2.3", 10, 1, 1},
      {"1@2@3", 8, 1, 1},
      {"12345678901234567890123456789012", 11, 1, 1},
      {"Y + 1", 9, 1, 1},
      {"1 # 2", 12, 1, 3},
      {"'abc", 13, 1, 1},
      {"DECL A, A", 15, 1, 9},
      {"DECL X", 16, 1, 6},
      {"DECL DOBRO", 16, 1, 6},
      {"DECL ABS", 16, 1, 6},
      {"1 /* sem fim", 17, 1, 3},
      {"1 +\n* 2", 2, 2, 1},
      {"DECL A;\nSETVAR(A, 1);\n  A + ", 2, 3, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    auto image = std::make_unique<TFormulaImage>();
    ASSERT_EQ(CompileFormula(QString::fromUtf8(c.Text), *image, Names, Functions), c.Code);
    // On failure the start of Code holds an error record instead of a program: 50, 0, position in
    // the text, line, first column and end column.
    EXPECT_EQ(image->Code[0], 50);
    EXPECT_EQ(image->Code[1], 0);
    EXPECT_EQ(image->Code[3], c.Line);
    EXPECT_EQ(image->Code[4], c.Column);
  }
  // the record of "1 +\n* 2": the "*" is the 5th character, one character long
  auto image = std::make_unique<TFormulaImage>();
  CompileFormula(QStringLiteral("1 +\n* 2"), *image, Names, Functions);
  // The position counts from 1 over the whole text and includes the line break, unlike the column,
  // which is 1 for this token.
  EXPECT_EQ(image->Code[2], 5);
  EXPECT_EQ(image->Code[5] - image->Code[4], 1);
}

TEST(QXSCompiler, ConstantSlotsAndTheStringPoolHaveLimits)
{
  // 0 and 1 reuse FALSO and VERDADE: 47 more distinct literals fit, the 48th does not
  QStringList terms = {QStringLiteral("0"), QStringLiteral("1")};
  // Gives 2 to 48, the 47 literals that need a slot of their own.
  for (int i = 2; i < 49; ++i)
    terms << QString::number(i);
  EXPECT_EQ(Eval(terms.join(u'+')).Compile, 0);
  // The sum of 0 to 48 is 1176, which also shows that no slot was overwritten by another literal.
  EXPECT_EQ(Eval(terms.join(u'+')).Value.Num, 48 * 49 / 2);
  terms << QStringLiteral("49");
  EXPECT_EQ(Eval(terms.join(u'+')).Compile, 14);
  // equal literals share one slot
  QStringList same;
  // 200 literals are far more than the slots available, so this compiles just because they are
  // equal: 200 * 7 = 1400.
  for (int i = 0; i < 200; ++i)
    same << QStringLiteral("7");
  EXPECT_EQ(Eval(same.join(u'+')).Value.Num, 1400);

  // a literal keeps at most 255 characters and is cut at the pool's end; once the pool
  // is full, error 11
  const QString a = QString(300, u'a'), b = QString(100, u'b'), c = QString(300, u'c');
  EXPECT_EQ(Eval(QStringLiteral("'%1'").arg(a)).Value.Text(), QString(255, u'a'));
  // The pool holds 512 characters and each literal takes one more than its length. The first is
  // cut to 255 and uses 256, the second uses 101, so 155 remain and the third keeps 154. The last
  // literal is the value of the formula, so its cut length can be read here.
  const Outcome cut = Eval(QStringLiteral("'%1'; '%2'; '%3'").arg(a, b, c));
  ASSERT_EQ(cut.Compile, 0);
  EXPECT_EQ(cut.Value.Text(), QString(512 - 256 - 101 - 1, u'c'));
  // After the cut literal nothing is left in the pool, so even one more character fails to
  // compile.
  EXPECT_EQ(Eval(QStringLiteral("'%1'; '%2'; '%3'; 'd'").arg(a, b, c)).Compile, 11);
}

TEST(QXSCompiler, CodeImageAndPendingStackNeverOverflow)
{
  // 1100 additions need 2201 code words
  EXPECT_EQ(Eval(QStringLiteral("1") + QStringLiteral("+1").repeated(1100)).Compile, 4);
  // The first number takes one word and each addition two, so 1000 additions need 2001 words and
  // still fit.
  EXPECT_EQ(Eval(QStringLiteral("1") + QStringLiteral("+1").repeated(1000)).Value.Num, 1001);
  // 50 pending entries fit, the 51st does not
  EXPECT_EQ(Eval(QStringLiteral("(").repeated(50) + QStringLiteral("1") + QStringLiteral(")").repeated(50)).Value.Num,
            1);
  // An open parenthesis stays pending until it is closed, so nesting depth is what fills this
  // stack. Overflow gives the same code 4 as a full code image.
  EXPECT_EQ(Eval(QStringLiteral("(").repeated(51) + QStringLiteral("1") + QStringLiteral(")").repeated(51)).Compile, 4);
  // more than 255 locals
  QStringList names;
  for (int i = 0; i < 256; ++i)
    names << QStringLiteral("V%1").arg(i);
  // mid(0, 255) takes V0 to V254, exactly the limit; the next line adds V255 and fails.
  EXPECT_EQ(Eval(QStringLiteral("DECL ") + names.mid(0, 255).join(u',') + QStringLiteral("; 1")).Compile, 0);
  EXPECT_EQ(Eval(QStringLiteral("DECL ") + names.join(u',') + QStringLiteral("; 1")).Compile, 4);
}

TEST(QXSCompiler, RunErrorsAndFloatingPointFaults)
{
  DateFormat fmt;
  // The operands of % are cut to integers first, so 0.5 counts as a zero divisor. Code 3 is for
  // operand types that an arithmetic operator cannot combine, and code 2 for a text given to a
  // function or sign that needs a number. SETVAR leaves no value, so a formula that ends with it
  // fails with 8.
  const struct {
    const char* Text;
    int Code;
  } cases[] = {
      {"7 % 0", 5},
      {"7 % 0.5", 5},
      {"1 / 0", 5},
      {"ATAN(1)", 4},
      {"ASEN(1) + ACOS(1) + SINH(1)", 4},
      {"RAIZ(-1)", 9},
      {"COTAN(0)", 6},
      {"'a' + 'b'", 3},
      {"'a' * 2", 3},
      {"2 - '25/12/2004'", 3},
      {"'25/12/2004' * 2", 3},
      {"ABS('a')", 2},
      {"-'a'", 2},
      {"DECL A; SETVAR(A, 5);", 8},
      {"DECL A; REPITA SETVAR(A, 1) ATE A > 0", 8},
      {"SE 'a' ENTAO 1 FIMSE", 2},  // compile: a condition needs a comparison
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const Outcome o = Eval(QString::fromUtf8(c.Text));
    // The one SE case fails while compiling, so its Run would stay 0. For the others a failed
    // compile would leave Run at 0 too and miss the expected code.
    if (QLatin1String(c.Text).startsWith(QLatin1String("SE ")))
      EXPECT_EQ(o.Compile, c.Code);
    else
      EXPECT_EQ(o.Run, c.Code);
  }
  EXPECT_EQ(RunErrorText(5), QStringLiteral("Divisão por zero"));
  // A code outside the table gives a fallback text instead of failing, and the same holds for the
  // two lookups below.
  EXPECT_EQ(RunErrorText(99), QStringLiteral("Código de erro inválido - Contate o suporte"));
  EXPECT_EQ(CompileErrorText(99), QStringLiteral("Código de erro inválido - Contate o suporte"));
  EXPECT_EQ(OperationText(99), QStringLiteral("Operador invalido - Contacte a TRIVAX"));
  EXPECT_EQ(OperationText(13), QStringLiteral("E logico"));

  // faults of the arithmetic reach the caller as exceptions
  EXPECT_THROW(Eval(QStringLiteral("LN(0)")), EZeroDivide);
  EXPECT_THROW(Eval(QStringLiteral("LOG(-1)")), EInvalidOp);
  // A zero base raises the same fault class as LN(0), and a negative base with exponent 3 the same
  // as LOG(-1), although (-2)^2 gives 4 in the value table.
  EXPECT_THROW(Eval(QStringLiteral("0 ^ 2")), EZeroDivide);
  EXPECT_THROW(Eval(QStringLiteral("(-2) ^ 3")), EInvalidOp);
  EXPECT_THROW(Eval(QStringLiteral("EXP(1000)")), EOverflow);
  // 1e600 is beyond the largest double, about 1.8e308.
  EXPECT_THROW(Eval(QStringLiteral("1@300 * 1@300")), EOverflow);
  // % works on integers, and 1e300 does not fit one.
  EXPECT_THROW(Eval(QStringLiteral("1@300 % 2")), EInvalidOp);
  EXPECT_THROW(Eval(QStringLiteral("'25/12/2004' + 1@12")), EInvalidOp);
}

TEST(QXSCompiler, EndlessLoopStopsWithARunError)
{
  // The condition is never true, so the loop limit alone ends the run. It comes back as a run
  // code, not an exception, and the 5 is not reached.
  const Outcome o = Eval(QStringLiteral("REPITA 1 ATE 0 > 1; 5"));
  EXPECT_EQ(o.Compile, 0);
  EXPECT_EQ(o.Run, rfLoopLimit);
  EXPECT_EQ(RunErrorText(rfLoopLimit), QStringLiteral("Limite de repetições excedido (laço sem fim)"));
}

TEST(QXSCompiler, ValueStackNeverOverflowsOrRunsDry)
{
  // images made by hand: the compiler never makes these
  FakeHost host;
  TaggedVal r;
  auto image = std::make_unique<TFormulaImage>();
  // Compiling a real formula first fills in the rest of the image, so just the code words need
  // replacing.
  CompileFormula(QStringLiteral("1"), *image, Names, Functions);
  // Each word 51 puts one value on the stack, so this run asks for one more than FrmStackSize.
  for (int i = 0; i < FrmStackSize + 1; ++i)
    image->Code[i] = 51;
  image->Code[FrmStackSize + 1] = fwEnd;
  EXPECT_EQ(RunFormula(*image, Names, Functions, r, TFrmTrace(), &host), rfStack);
  // Ending one word earlier leaves exactly FrmStackSize values, which must still run without
  // error.
  image->Code[FrmStackSize] = fwEnd;
  EXPECT_EQ(RunFormula(*image, Names, Functions, r, TFrmTrace(), &host), 0);

  image->Code[0] = 51;
  image->Code[1] = 2;  // "+" with one value
  image->Code[2] = fwEnd;
  // The addition needs two values and finds one. The run must report that and not read below the
  // stack.
  EXPECT_EQ(RunFormula(*image, Names, Functions, r, TFrmTrace(), &host), rfStack);
  // a host function whose table declares more values than the stack holds (the count
  // is checked only for arguments in parentheses)
  const TFunctionEntry many[] = {{"MUITOS", 200, 2}, {}};
  ASSERT_EQ(CompileFormula(QStringLiteral("MUITOS 1"), *image, Names, many), 0);
  // The call would take 200 arguments while the stack holds one value, so the run has to check the
  // declared count itself.
  EXPECT_EQ(RunFormula(*image, Names, many, r, TFrmTrace(), &host), rfStack);
  EXPECT_EQ(RunErrorText(rfStack), QStringLiteral("Estouro/underflow da pilha de execução"));
}

TEST(QXSCompiler, ImagesRunManyTimesAndTraceTheirSteps)
{
  FakeHost host;
  auto image = std::make_unique<TFormulaImage>();
  ASSERT_EQ(CompileFormula(QStringLiteral("DECL A; SETVAR(A, x); SE A > 4 ENTAO DOBRO(A) SENAO 0 FIMSE"), *image, Names,
                           Functions),
            0);
  QStringList steps;
  // The callback collects step texts by reference, so steps must be cleared before each run or an
  // earlier run would satisfy the checks.
  const TFrmTrace trace = [&](const QString& Text, int, const TaggedVal*) { steps << Text; };
  for (int i = 0; i < 3; ++i) {
    TaggedVal r;
    steps.clear();
    ASSERT_EQ(RunFormula(*image, Names, Functions, r, trace, &host), 0);
    EXPECT_EQ(r.Num, 10);
  }
  // Each of the three runs calls the host twice, once for x and once for DOBRO: A becomes 5,
  // passes the test A > 4 and gives 10.
  EXPECT_EQ(host.Calls, 6);
  for (const char* s : {"Variável X", "Funcao interna SETVAR", "Atribui valor a 1 a. variável",
                        "Resultado Comparacao (>)", "Condição verdadeira: Executa ENTAO ou Fim do REPITA",
                        "Chamada a funcao DOBRO", "Resultado da funcao DOBRO", "Resultado da formula"})
    EXPECT_TRUE(steps.contains(QString::fromUtf8(s))) << s;
  steps.clear();
  TaggedVal r;
  ASSERT_EQ(CompileFormula(QStringLiteral("SE 1 > 2 ENTAO 1 SENAO 7 / 0 FIMSE"), *image, Names, Functions), 0);
  // 1 > 2 is false, so the run enters SENAO and divides 7 by 0. The steps before the failure are
  // still traced, and the error text comes last.
  EXPECT_EQ(RunFormula(*image, Names, Functions, r, trace, &host), 5);
  EXPECT_TRUE(steps.contains(QStringLiteral("Executa SENAO")));
  EXPECT_EQ(steps.last(), QStringLiteral("Erro : Divisão por zero"));
}

TEST(QXSCompiler, RandomTextsNeverCrash)
{
  const QStringList pieces = {
      QStringLiteral("SE "),    QStringLiteral(" ENTAO "), QStringLiteral(" SENAO "),
      QStringLiteral(" FIMSE"), QStringLiteral("REPITA "), QStringLiteral(" ATE "),
      QStringLiteral("DECL "),  QStringLiteral("SETVAR"),  QStringLiteral("NAO "),
      QStringLiteral("("),      QStringLiteral(")"),       QStringLiteral(","),
      QStringLiteral(";"),      QStringLiteral("+"),       QStringLiteral("-"),
      QStringLiteral("*"),      QStringLiteral("/"),       QStringLiteral("%"),
      QStringLiteral("^"),      QStringLiteral(">"),       QStringLiteral("<="),
      QStringLiteral("="),      QStringLiteral(" E "),     QStringLiteral(" OU "),
      QStringLiteral("1"),      QStringLiteral("0"),       QStringLiteral("2.5"),
      QStringLiteral("@3"),     QStringLiteral("'ab'"),    QStringLiteral("'01/02/2003'"),
      QStringLiteral("A"),      QStringLiteral("B"),       QStringLiteral("x"),
      QStringLiteral("DOBRO"),  QStringLiteral("JUNTA"),   QStringLiteral("ABS"),
      QStringLiteral("MAX"),    QStringLiteral("RAIZ"),    QStringLiteral("/*"),
      QStringLiteral("*/"),     QStringLiteral("\n"),      QStringLiteral("\""),
      QStringLiteral("'"),      QStringLiteral("#"),
  };
  struct TLimit {
    qint64 Saved = FrmLoopLimit;
    // Restores the global limit however the test ends, so later tests run with the usual one.
    ~TLimit() { FrmLoopLimit = Saved; }
  } limit;
  // Random loops often have no end; a low limit keeps 20000 texts quick.
  FrmLoopLimit = 1000;
  // A fixed seed makes the same texts on each run, so a failure can be repeated.
  QRandomGenerator rng(20261212);
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    QString text = rng.bounded(4) == 0 ? QStringLiteral("DECL A, B; ") : QString();
    const int n = int(rng.bounded(1, 30));
    // About one piece in twenty is a single character from 1 to 255 instead of a word of the
    // language, which reaches the lexer's error paths.
    for (int k = 0; k < n; ++k)
      text += rng.bounded(20) == 0 ? QChar(char16_t(rng.bounded(1, 256))) : pieces.at(int(rng.bounded(pieces.size())));
    // Arithmetic faults are a legal outcome of a random formula. An exception of another type is
    // not caught here and fails the test.
    try {
      const Outcome o = Eval(text);
      compiled += o.Compile == 0;
    } catch (const EMathError&) {
    }
  }
  // Guards against a test that proves nothing: enough texts must get past the compiler for the run
  // to be exercised.
  EXPECT_GT(compiled, 100);
}

// What a run gives: its code, or the text of what it raised, and its value.
struct QXSCompilerOutcome {
  // These defaults are what an outcome holds when a run raises, so Fault tells a raised fault from
  // a run that returned 0.
  int Run = 0;
  QString Fault;
  quint8 Kind = tgNumber;
  double Num = 0;
  TDataPacked Date = 0;
  QString Text;
  // Num is compared with the ordinary ==, so 0.0 and -0.0 count as equal here.
  bool operator==(const QXSCompilerOutcome&) const = default;
};

// The names of the run comparison: X and the text T.
const TNameEntry QXSCompilerNames[] = {{"X", 0}, {"T", 3}, {}};

QXSCompilerOutcome QXSCompilerRun(const TFormulaImage& Image, const TFrmTrace& Trace,
                                  const TFrmNumberSource* Numbers = nullptr)
{
  // A new host for each run keeps one run from affecting the next.
  FakeHost host;
  QXSCompilerOutcome o;
  TaggedVal r;
  try {
    o.Run = RunFormula(Image, QXSCompilerNames, Functions, r, Trace, &host, Numbers);
  } catch (const Exception& E) {
    // The text is kept so that two runs can be checked for raising the same fault. The value
    // fields below are filled after a fault too.
    o.Fault = E.Message();
  }
  o.Kind = r.Kind;
  // Members that do not belong to the kind are set to 0, so leftovers in them cannot make two
  // equal results differ.
  o.Num = r.Kind == tgNumber || r.Kind == tgReference ? r.Num : 0;
  o.Date = r.Kind == tgDate ? r.Date : 0;
  o.Text = r.Text();
  return o;
}

TEST(QXSCompiler, UntracedRunGivesWhatTheTracedRunGives)
{
  DateFormat fmt;
  struct TLimit {
    qint64 Saved = FrmLoopLimit;
    ~TLimit() { FrmLoopLimit = Saved; }
  } limit;
  // Makes the loop up to A > 100 stop at the limit, so the plain and traced runs are also compared
  // on where they give up.
  FrmLoopLimit = 50;
  const QStringList texts = {
      QStringLiteral("(x * 3.25 + 0.125) / 2 - ARRED(x * 100) / 100"),
      QStringLiteral("x / 0"),
      QStringLiteral("x - x / 2 * 3 + 1 - -x"),
      QStringLiteral("DECL A; SETVAR(A, 0); REPITA SETVAR(A, A + 1) ATE A > 3; A"),
      QStringLiteral("DECL A; REPITA SETVAR(A, A + 1) ATE A > 100; A"),
      QStringLiteral("SE x > 1 E x < 9 OU x = 0 ENTAO 'sim' SENAO 'não' FIMSE"),
      QStringLiteral("SE x > 9 ENTAO 1 FIMSE"),
      QStringLiteral("'25/12/2004' + x - 1"),
      QStringLiteral("'a' + x"),
      QStringLiteral("DOBRO(x) + JUNTA(x, 2) * DOBRO x"),
      QStringLiteral("ARRED(-x) + TETO(-x / 2) + MAX(x, 2) + MIN(x, 2) + ABS(-x) + ATAN(x)"),
      QStringLiteral("ARRED('a')"),
      QStringLiteral("x * 1@300 * 1@300"),
      QStringLiteral("REPITA x ATE 0"),
      QStringLiteral("SE x > 1 E x <= 9 ENTAO MAX(x, 7) - -x SENAO MIN(x, 2) FIMSE; x % 3 + 2^x + (x <> 5)"),
      QStringLiteral("SE x = 5 OU x >= 6 ENTAO SE x < 1 ENTAO 1 SENAO FRAC(x / 3) FIMSE FIMSE"),
      QStringLiteral("x % 0"),
      QStringLiteral("RAIZ(-x)"),
      QStringLiteral("SE 1 ENTAO 'a' SENAO x FIMSE"),
      QStringLiteral("x * 2 + T"),
      QStringLiteral("SE T = 'ab' ENTAO x * 2 SENAO 1 FIMSE"),
      QStringLiteral("x + 1; T"),
  };
  QStringList all = texts;
  // and random texts of the language's pieces, as the fuzzer makes them
  const QStringList pieces = {
      QStringLiteral("SE "),
      QStringLiteral(" ENTAO "),
      QStringLiteral(" SENAO "),
      QStringLiteral(" FIMSE"),
      QStringLiteral("REPITA "),
      QStringLiteral(" ATE "),
      QStringLiteral("SETVAR(A, "),
      QStringLiteral("NAO "),
      QStringLiteral("("),
      QStringLiteral(")"),
      QStringLiteral(";"),
      QStringLiteral("+"),
      QStringLiteral("-"),
      QStringLiteral("*"),
      QStringLiteral("/"),
      QStringLiteral("%"),
      QStringLiteral(">"),
      QStringLiteral("="),
      QStringLiteral(" E "),
      QStringLiteral(" OU "),
      QStringLiteral("1"),
      QStringLiteral("0"),
      QStringLiteral("2.5"),
      QStringLiteral("'ab'"),
      QStringLiteral("'01/02/2003'"),
      QStringLiteral("A"),
      QStringLiteral("x"),
      QStringLiteral("DOBRO("),
      QStringLiteral("ARRED("),
      QStringLiteral("MAX("),
      QStringLiteral(","),
  };
  QRandomGenerator rng(20261213);
  for (int i = 0; i < 60000; ++i) {
    // Starting with a declaration lets the pieces A and SETVAR(A, compile in many of the random
    // texts.
    QString text = QStringLiteral("DECL A; ");
    const int n = int(rng.bounded(1, 20));
    for (int k = 0; k < n; ++k)
      text += pieces.at(int(rng.bounded(pieces.size())));
    all << text;
  }
  // Gives the same 5 as the host gives for X, so reading from the source must not change any
  // result.
  const std::function<double(TFrmProvider*)> readX = [](TFrmProvider*) { return 5.0; };
  // Entries line up with QXSCompilerNames by position: X has a source, T has none and still comes
  // from the host, and the last entry matches the terminator.
  const TFrmNumberSource numbers[] = {{&readX, nullptr}, {}, {}};
  int compared = 0;
  for (const QString& text : all) {
    auto image = std::make_unique<TFormulaImage>();
    if (CompileFormula(text, *image, QXSCompilerNames, Functions) != 0)
      continue;
    SCOPED_TRACE(text.toStdString());
    // the untraced run applies an operand and the arithmetic that follows it in one step
    const QXSCompilerOutcome untraced = QXSCompilerRun(*image, TFrmTrace());
    // The callback does nothing, but being set it makes the run take the traced path.
    const QXSCompilerOutcome traced = QXSCompilerRun(*image, [](const QString&, int, const TaggedVal*) {});
    EXPECT_EQ(untraced, traced) << untraced.Run << " " << traced.Run << " " << untraced.Fault.toStdString();
    // and with the host name X read from a number source, as the engine object runs it
    const QXSCompilerOutcome sourced = QXSCompilerRun(*image, TFrmTrace(), numbers);
    EXPECT_EQ(sourced, traced) << sourced.Run << " " << traced.Run << " " << sourced.Fault.toStdString();
    ++compared;
  }
  // Most random texts do not compile and are skipped, so this makes sure that enough pairs were
  // really compared.
  EXPECT_GT(compared, 800);
}

TEST(QXSCompiler, ImageChangedAfterCompilingRunsAsWritten)
{
  FakeHost host;
  TaggedVal r;
  auto image = std::make_unique<TFormulaImage>();
  ASSERT_EQ(CompileFormula(QStringLiteral("1 + 1"), *image, Names, Functions), 0);
  ASSERT_EQ(RunFormula(*image, Names, Functions, r, TFrmTrace(), &host), 0);
  EXPECT_EQ(r.Num, 2);
  // The words are the two numbers and then the operator, 2 for "+" and 3 for "*". The image has
  // already run once, so this catches a run that would reuse something kept from the first one.
  image->Code[2] = 3;  // "1 * 1"
  ASSERT_EQ(RunFormula(*image, Names, Functions, r, TFrmTrace(), &host), 0);
  EXPECT_EQ(r.Num, 1);
}

TEST(QXSCompiler, NamesWithANumberSourceAreReadFromIt)
{
  FakeHost host;
  // Both names have host index 0, so the host would give 5 for either. Only a read from the source
  // can make X 7.
  const TNameEntry names[] = {{"X", 0}, {"Z", 0}, {}};
  double x = 7;
  const std::function<double(TFrmProvider*)> readX = [&x](TFrmProvider*) { return x; };
  const TFrmNumberSource numbers[] = {{&readX, nullptr}, {}, {}};
  auto image = std::make_unique<TFormulaImage>();
  ASSERT_EQ(CompileFormula(QStringLiteral("X * 10 + Z"), *image, names, Functions), 0);
  for (const bool traced : {false, true}) {
    TaggedVal r;
    const TFrmTrace trace = traced ? TFrmTrace([](const QString&, int, const TaggedVal*) {}) : TFrmTrace();
    ASSERT_EQ(RunFormula(*image, names, Functions, r, trace, &host, numbers), 0);
    // 7 * 10 + 5 = 75; with X from the host it would be 55.
    EXPECT_EQ(r.Num, 75);  // X from its source, Z from the host
  }
  // One call in each of the two runs, for Z. X does not reach the host at all.
  EXPECT_EQ(host.Calls, 2);
  // without a host the run fails as before, source or not
  TFrmHost* const saved = std::exchange(FrmHost, nullptr);
  TaggedVal r;
  EXPECT_EQ(RunFormula(*image, names, Functions, r, TFrmTrace(), nullptr, numbers), 4);
  FrmHost = saved;
}

// An image of numbers alone decoded into steps gives what the run of the image gives:
// values, run errors and raised faults; any other image is not decoded.
TEST(QXSCompiler, DecodedImagesRunAsTheImage)
{
  FakeHost host;
  const TNameEntry names[] = {{"X", 0}, {"Y", 1}, {"Z", 2}, {}};
  double x = 7.25, y = -3;
  const std::function<double(TFrmProvider*)> readX = [&x](TFrmProvider*) { return x; };
  const std::function<double(TFrmProvider*)> readY = [&y](TFrmProvider*) { return y; };
  // Z has an empty source here, which the second list below uses to show an image that cannot be
  // decoded.
  const TFrmNumberSource numbers[] = {{&readX, nullptr}, {&readY, nullptr}, {}, {}};
  // Y is -3 throughout, so Y + 3 is a zero divisor and RAIZ(Y) a negative root. The decoded form
  // must give the same errors as the image, not just the same values.
  const char* const decodificaveis[] = {
      "(X * Y + 0.125) / 2 - ARRED(X * 100) / 100",
      "X - Y - 1 + 2 * 3 / 4",
      "-(X + Y * 2) - X",
      "MAX(X, Y) + MIN(X, Y) + ABS(Y) + INT(-X) + FRAC(X) + TETO(-X) + ARRED(-X) + RAIZ(X) + LN(X) + LOG(X)",
      "COS(X) + SEN(Y) + TAN(1) + EXP(1) + ATAN(X) + COTAN(1)",
      "X / 0",
      "X / (Y + 3)",
      "RAIZ(Y)",
      "X % 0",
      "X * 1@300 * 1@300",
      "2",
  };
  for (const char* texto : decodificaveis) {
    SCOPED_TRACE(texto);
    auto image = std::make_unique<TFormulaImage>();
    ASSERT_EQ(CompileFormula(QString::fromLatin1(texto), *image, names, Functions), 0);
    // Decoded once, then run for four values of X, so the steps must read the source at each run
    // and not keep its value.
    const std::unique_ptr<TFrmDecoded> d = DecodeFormula(*image, numbers);
    ASSERT_TRUE(d);
    for (const double vx : {7.25, 0.0, -2.5, 1e6}) {
      x = vx;
      TaggedVal a, b;
      QString erroA, erroB;
      // -1 stays in place when a run raises, so comparing the codes also checks that either both
      // raise or neither does.
      int ca = -1, cb = -1;
      try {
        ca = RunFormula(*image, names, Functions, a, TFrmTrace(), &host, numbers);
      } catch (const std::exception& e) {
        erroA = QString::fromUtf8(e.what());
      }
      try {
        cb = RunDecoded(*d, b, numbers);
      } catch (const std::exception& e) {
        erroB = QString::fromUtf8(e.what());
      }
      EXPECT_EQ(ca, cb) << vx;
      EXPECT_EQ(erroA, erroB) << vx;
      if (ca == 0 && cb == 0) {
        EXPECT_EQ(a.Kind, b.Kind);
        // Compares the bits, which is stricter than ==: the decoded run must do the same
        // arithmetic in the same order, down to the last digit and the sign of zero.
        EXPECT_EQ(std::memcmp(&a.Num, &b.Num, sizeof(double)), 0) << vx << " " << a.Num << " " << b.Num;
      }
    }
  }
  x = 7.25;
  // texts, host names without a source, host functions, locals and branches stay with the image
  for (const char* texto :
       {"'a'", "Z + 1", "DOBRO(X)", "DECL A; SETVAR(A, X); A", "SE X > 1 ENTAO 1 SENAO 2 FIMSE", "X; Y"}) {
    SCOPED_TRACE(texto);
    auto image = std::make_unique<TFormulaImage>();
    ASSERT_EQ(CompileFormula(QString::fromLatin1(texto), *image, names, Functions), 0);
    // These texts compile, so the empty result is the decoder's refusal and the caller keeps using
    // RunFormula. "X; Y" is refused as well, although both names have sources.
    EXPECT_FALSE(DecodeFormula(*image, numbers));
  }
}

}  // namespace
