/*
 * Tests the compiler that turns a formula text into a row of postfix units and the machine that
 * runs them. A small host supplies system variables and functions as tables closed by an empty
 * entry, and a helper compiles a text with them and runs it when the syntax is right. Values,
 * error codes with their place, the units themselves and the limits of tables and stacks are
 * checked. Random texts and handwritten units are then run plainly, with a trace or through
 * decoded steps, and the outcomes must agree. The date format and the loop limit are global
 * settings that the tests change and set back.
 */
#include "QXSFormatSettings.h"
#include "uformula.h"
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Sets the short date format for one test and puts the system's back.
struct ShortDateFormat {
  // A quoted text becomes a date only when it fits this format: under dd/mm/yyyy '01/03/2006' is a
  // date and '5/3/2006' stays a text. Without a fixed format the results would depend on the
  // machine.
  explicit ShortDateFormat(const char* F) : Saved(FormatSettings().ShortDateFormat)
  {
    FormatSettings().ShortDateFormat = S(F);
  }
  // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
  ~ShortDateFormat() { FormatSettings().ShortDateFormat = Saved; }
  QString Saved;
};

// A small host: system variables A-D read from Valores, and a few functions.
struct Host {
  // Read when the formula runs, not when it is compiled, so a test can change a value and run the
  // same code again.
  double Valores[4] = {0, 0, 0, 0};
  // These two vectors are handed over as bare arrays through data(), without a count, so each must
  // close with an empty entry.
  std::vector<TEntradaVariavelSistema> Variaveis;
  std::vector<TEntradaFuncao> Funcoes;
  QList<int> Altos;  // the highest argument index each call received

  // The variable callbacks capture this host. A copy would still read the values of the original,
  // which is why the helpers take it by reference.
  Host()
  {
    // The place in this list becomes the unit of the variable: A compiles to 10000, B to 10001.
    // Functions count the same way from 100, so DIFERENCA is 100 and UMNOMEMUITOLONGODEMAIS, the
    // fifth, is 104.
    const char* nomes[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
      Variaveis.push_back({nomes[i], [this, i](TValorFormula& R) { R = ValorNumero(Valores[i]); }});
    Variaveis.push_back({});
    // DIFERENCA(x, y) = x - y shows the order of the arguments.
    Funcoes.push_back({"DIFERENCA",
                       [this](TValorFormula& R, const TValorFormula* P, int Alto) {
                         // Alto is the highest index and not a count: two arguments give 1.
                         Altos << Alto;
                         R = ValorNumero(P[0].Numero - P[1].Numero);
                       },
                       2});
    // SOMA10 adds its ten arguments.
    Funcoes.push_back({"SOMA10",
                       [](TValorFormula& R, const TValorFormula* P, int Alto) {
                         double s = 0;
                         // Inclusive, because Alto is the index of the last argument; ten
                         // arguments arrive with Alto 9.
                         for (int i = 0; i <= Alto; ++i)
                           s += P[i].Numero;
                         R = ValorNumero(s);
                       },
                       10});
    // NADA writes nothing: the result stays the number 0.
    Funcoes.push_back({"NADA", [](TValorFormula& R, const TValorFormula*, int) { R.Numero = 0; }, 1});
    // Throws a general Exception, which has to reach the caller as it is instead of turning into
    // an error code.
    Funcoes.push_back(
        {"FALHA", [](TValorFormula&, const TValorFormula*, int) { throw Exception(S("falha da função")); }, 1});
    // Longer than the 15 characters that the compiler keeps of a name, for the test on shortened
    // names.
    Funcoes.push_back(
        {"UMNOMEMUITOLONGODEMAIS", [](TValorFormula& R, const TValorFormula*, int) { R = ValorNumero(15); }, 1});
    Funcoes.push_back({});
  }
};

// Both codes are 0 on success. Local is filled after a syntax error and Valor after a run, so
// callers look at Sintaxe before Execucao and at both before Valor.
struct Resultado {
  int Sintaxe = 0;
  int Execucao = 0;
  TValorFormula Valor;
  TLocalErroFormula Local;
  std::shared_ptr<TCodigoFormula> Codigo;  // keeps text results alive
};

// Runs the two stages in a row. After a syntax error it returns at once, so Execucao is still 0
// although nothing ran. Exceptions from callbacks or floating-point faults pass on to the caller.
Resultado Avalia(Host& H, const QString& Texto)
{
  Resultado r;
  r.Codigo = std::make_shared<TCodigoFormula>();
  r.Sintaxe = CompilaFormula(Texto, *r.Codigo, H.Variaveis.data(), H.Funcoes.data());
  if (r.Sintaxe) {
    // The place of the error is read from the code object itself, so it must be fetched before
    // that object is compiled into again.
    r.Local = LocalErroFormula(*r.Codigo);
    return r;
  }
  r.Execucao = ExecutaCodigoFormula(*r.Codigo, H.Variaveis.data(), {}, r.Valor, H.Funcoes.data());
  return r;
}

// Collects the units up to and including the closing 0, or the whole code when there is none.
// EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
std::vector<qint32> CodigoDe(Host& H, const QString& Texto)
{
  TCodigoFormula c;
  EXPECT_EQ(CompilaFormula(Texto, c, H.Variaveis.data(), H.Funcoes.data()), 0) << Texto.toStdString();
  std::vector<qint32> r;
  for (int i = 0; i < TamanhoCodigoFormula; ++i) {
    r.push_back(c.Codigo[i]);
    if (c.Codigo[i] == 0)
      break;
  }
  return r;
}

// The values of A, B and C come last and default to 0, so a row lists them only where the formula
// reads them.
struct CasoValor {
  const char* Texto;
  double Esperado;
  double A = 0, B = 0, C = 0;
};

void ConfereValores(const std::vector<CasoValor>& Casos)
{
  // A new host per row keeps the values of one row out of the next.
  for (const CasoValor& c : Casos) {
    Host h;
    h.Valores[0] = c.A;
    h.Valores[1] = c.B;
    h.Valores[2] = c.C;
    const Resultado r = Avalia(h, S(c.Texto));
    SCOPED_TRACE(c.Texto);
    ASSERT_EQ(r.Sintaxe, 0) << MensagemErroSintaxe(r.Sintaxe).toStdString() << " col " << r.Local.PosicaoNaLinha;
    ASSERT_EQ(r.Execucao, 0) << MensagemErroExecucao(r.Execucao).toStdString();
    // The kind is checked before the number is read, since Numero means nothing for a text or a
    // date.
    ASSERT_EQ(r.Valor.Tipo, tvfNumero);
    // The tolerance grows with the expected value but not below 1e-12: for 0.5 it is 1e-12, for
    // 1e17 it is 100000.
    EXPECT_NEAR(r.Valor.Numero, c.Esperado, 1e-12 * qMax(1.0, std::fabs(c.Esperado)));
  }
}

}  // namespace

// Powers group from the left like the other operators, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. The sign @
// starts a decimal exponent: 1.5@-3 is 0.0015 and @3 alone is 1000. VERDADE counts as 1 and FALSO
// as 0, and 1@-400, too small for a double, becomes 0 without an error.
TEST(FormulaEvaluation, OperatorsPrecedenceAndAssociativity)
{
  ConfereValores({
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3},  // left-associative
      {"100 / 10 / 5", 2},
      {"2 ^ 3 ^ 2", 64},  // (2 ^ 3) ^ 2
      {"-2 ^ 2", -4},  // the power binds tighter than the sign change
      {"- 3 + 5", 2},
      {"-(2 + 3) * 2", -10},
      {"2 * 3 % 4", 2},
      {"7 % (-3)", 1},  // remainder has the sign of the dividend
      {"-7 % 3", -1},
      {"7.9 % 2.5", 1},  // both truncated first
      {"(-2) ^ 2", 4},
      {"(-2) ^ 3", -8},  // a negative base with a whole exponent
      {"(-2) ^ (-1)", -0.5},
      {"0 ^ 2", 0},
      {"0 ^ 0", 1},
      {"2 ^ 0.5", std::sqrt(2.0)},
      {"10 ^ 2", 100},
      {"1.5@-3", 0.0015},
      {"@3", 1000},
      {".5", 0.5},
      {"2.", 2},
      {"1@-400", 0},
      {"PI", 3.141592653589793},
      {"VERDADE + FALSO", 1},
      {"A * B + C", 7, 2, 3, 1},
      {"/* comentário\n*/ 1 +\n\t2", 3},
  });
}

// INT cuts towards zero and TETO goes up to the next whole number, so -2.5 gives -2 with either.
// ARRED is the floor of x + 0.5 and sends halves upwards: 2.5 gives 3 but -2.5 gives -2. LOG has
// base ten, LN is the natural logarithm, and a function may stand before its operand without
// parentheses.
TEST(FormulaEvaluation, Intrinsics)
{
  ConfereValores({
      {"ABS(-2.5)", 2.5},        {"COS(0)", 1},
      {"EXP(1)", std::exp(1.0)}, {"INT(-2.7)", -2},
      {"INT(2.7)", 2},           {"LOG(1000)", 3},
      {"LN(EXP(2))", 2},         {"SEN(PI / 2)", 1},
      {"RAIZ(16)", 4},           {"TAN(0)", 0},
      {"TAN(PI / 4)", 1},        {"COTAN(PI / 4)", 1},
      {"TETO(2.0)", 2},          {"TETO(2.1)", 3},
      {"TETO(-2.5)", -2},        {"TETO(-0.5)", 0},
      {"ARRED(2.5)", 3},         {"ARRED(2.4999)", 2},
      {"ARRED(-2.5)", -2},       {"ARRED(-2.7)", -3},
      {"FRAC(-2.75)", -0.75},    {"FRAC(2.75)", 0.75},
      {"MAX(2, 3)", 3},          {"MAX(3, 2)", 3},
      {"MIN(2, 3)", 2},          {"MIN(1 + 1, 4 / 2)", 2},
      {"ABS 2 + 3", 5},          {"-ABS(2)", -2},
      {"2 ^ ABS(-3)", 8},
  });
  // ARRED by its floor of x + 0.5, about zero and past 2^52
  ConfereValores({{"ARRED(-0.2)", 0},
                  {"ARRED(-0.5)", 0},
                  {"ARRED(-0.7)", -1},
                  {"ARRED(-1.5)", -1},
                  {"ARRED(4503599627370495.5)", 4503599627370496.0},
                  {"ARRED(-4503599627370495.5)", -4503599627370495.0},
                  {"ARRED(1@17)", 1e17},
                  {"ARRED(-1@17)", -1e17}});
  // MAX of two equal values keeps the first: tell them apart by kind-free identity.
  ConfereValores({{"MAX(2, 2.0000001)", 2.0000001}, {"MIN(2, 2)", 2}});
}

TEST(FormulaEvaluation, ConditionsLoopsAndVariables)
{
  ConfereValores({
      {"SE A > 1 ENTAO 1 SENAO 2 FIMSE", 1, 2},
      {"SE A > 1 ENTAO 1 SENAO 2 FIMSE", 2, 1},
      // "OU" binds tighter than "E": (A > 1 OU B > 2) E C > 3
      {"SE A > 1 OU B > 2 E C > 3 ENTAO 1 SENAO 0 FIMSE", 0, 2, 0, 0},
      {"SE A > 1 OU B > 2 E C > 3 ENTAO 1 SENAO 0 FIMSE", 1, 0, 3, 4},
      {"SE 1 < 2 OU 2 < 3 ENTAO 5 FIMSE", 5},  // OU of two trues is 2: still true
      {"SE 0.1 + 0.2 = 0.3 ENTAO 1 SENAO 0 FIMSE", 1},
      {"SE 1 = 1.0000005 ENTAO 1 SENAO 0 FIMSE", 1},
      {"SE 1 = 1.00001 ENTAO 1 SENAO 0 FIMSE", 0},
      {"SE 1 <> 1.00001 E 2 >= 2 E 2 <= 2 ENTAO 1 SENAO 0 FIMSE", 1},
      {"SE NAO A > 0 ENTAO 1 SENAO 2 FIMSE", 1, 0},
      {"SE NAO A > 0 ENTAO 1 SENAO 2 FIMSE", 2, 5},
      // the else branch runs a statement that leaves 2 and then the 3
      {"SE A > 1 ENTAO 1 SENAO SE B > 1 ENTAO 2 FIMSE; 3 FIMSE", 1, 2, 2},
      {"SE A > 1 ENTAO 1 SENAO SE B > 1 ENTAO 2 FIMSE; 3 FIMSE", 3, 0, 2},
      {"DECL X; SETVAR(X, 2); X * 3", 6},
      {"DECL I, S; REPITA SETVAR(I, I + 1); SETVAR(S, S + I) ATE I >= 4; S", 10},
      {"DECL I; REPITA SETVAR(I, I + 1) ATE I > 4 E VERDADE = 1; I", 5},
      {"DECL X; SE A > 0 ENTAO SETVAR(X, 7) FIMSE; X", 7, 1},
      {"DECL X; SE A > 0 ENTAO SETVAR(X, 7) FIMSE; X", 0, 0},
      {"1; 2; 3", 3},
  });
}

// Two dates subtract to a number of days without sign, 9 in either order. A number added to a date
// counts with its whole part: 31/12/2006 plus 1.9 is 1 January 2007. Texts compare by character
// code, so 'a' is greater than 'B' and a trailing blank makes a difference. Percent signs in a
// text must come through unchanged.
TEST(FormulaEvaluation, DatesAndTexts)
{
  ShortDateFormat f("dd/mm/yyyy");
  Host h;
  struct Caso {
    const char* Texto;
    quint8 Tipo;
    double Numero;
    TDataPacked Data;
    const char* Texto2;
  } casos[] = {
      {"'10/03/2006' - '01/03/2006'", tvfNumero, 9, 0, ""},
      {"'01/03/2006' - '10/03/2006'", tvfNumero, 9, 0, ""},
      {"'01/03/2006' + 30", tvfData, 0, DataPacked(31, 3, 2006), ""},
      {"30 + '01/03/2006'", tvfData, 0, DataPacked(31, 3, 2006), ""},
      {"'01/03/2006' - 1", tvfData, 0, DataPacked(28, 2, 2006), ""},
      {"'31/12/2006' + 1.9", tvfData, 0, DataPacked(1, 1, 2007), ""},
      {"'01/03/2006' + (-1)", tvfData, 0, DataPacked(28, 2, 2006), ""},  // a negative count moves back
      {"'28/02/2006' - (-1)", tvfData, 0, DataPacked(1, 3, 2006), ""},
      {"'01/03/2006' - '01/03/2006'", tvfNumero, 0, 0, ""},
      {"SE '01/03/2006' < '02/03/2006' ENTAO 1 SENAO 0 FIMSE", tvfNumero, 1, 0, ""},
      {"SE 'ABC' < 'ABD' ENTAO 1 SENAO 0 FIMSE", tvfNumero, 1, 0, ""},
      {"SE 'AB' < 'ABC' E 'a' > 'B' ENTAO 1 SENAO 0 FIMSE", tvfNumero, 1, 0, ""},
      {"SE 'ABC' = 'ABC ' ENTAO 1 SENAO 0 FIMSE", tvfNumero, 0, 0, ""},
      {"'5/3/2006'", tvfTexto, 0, 0, "5/3/2006"},
      {"'32/03/2006'", tvfTexto, 0, 0, "32/03/2006"},
      {"DECL X; SETVAR(X, 'A'); X", tvfTexto, 0, 0, "A"},
      {"\"it's\"", tvfTexto, 0, 0, "it's"},
      {"''", tvfTexto, 0, 0, ""},
      {"'100% %s %1 São Paulo €'", tvfTexto, 0, 0, "100% %s %1 São Paulo €"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    const Resultado r = Avalia(h, S(c.Texto));
    ASSERT_EQ(r.Sintaxe, 0);
    ASSERT_EQ(r.Execucao, 0) << MensagemErroExecucao(r.Execucao).toStdString();
    // Fatal, because the branches below read just the field that belongs to this kind.
    ASSERT_EQ(r.Valor.Tipo, c.Tipo);
    if (c.Tipo == tvfNumero)
      EXPECT_EQ(r.Valor.Numero, c.Numero);
    else if (c.Tipo == tvfData)
      EXPECT_EQ(r.Valor.Data, c.Data);
    else
      EXPECT_EQ(TextoDoValor(r.Valor), S(c.Texto2));
  }
}

// Code 3 answers an operator between kinds that do not fit, 2 a function or sign change on a wrong
// kind. 5 % 0.5 gives 5 because the divisor is cut to 0 first. With A at 0 the SE without SENAO
// leaves no value, which is 8. ATAN, ASEN, ACOS and the hyperbolic functions compile but end with
// 4 when run.
TEST(FormulaEvaluation, RunTimeErrors)
{
  ShortDateFormat f("dd/mm/yyyy");
  struct Caso {
    const char* Texto;
    int Codigo;
  } casos[] = {
      {"1 / 0", 5},
      {"5 % 0", 5},
      {"5 % 0.5", 5},
      {"SE A > 1 ENTAO 5 FIMSE", 8},
      {"ATAN(1)", 4},
      {"ASEN(1)", 4},
      {"ACOS(1)", 4},
      {"SINH(1)", 4},
      {"COSH(1)", 4},
      {"TANH(1)", 4},
      {"RAIZ(-1)", 9},
      {"COTAN(0)", 6},
      {"'A' + 'B'", 3},
      {"'A' * 2", 3},
      {"30 - '01/03/2006'", 3},
      {"'01/03/2006' * 2", 3},
      {"'01/03/2006' + '01/03/2006'", 3},
      {"ABS('A')", 2},
      {"MAX('A', 1)", 2},
      {"MIN(1, '01/03/2006')", 2},
      {"REPITA 1 ATE 'A'", 1},
      {"DECL X; SETVAR(X, 'A'); -X", 2},
  };
  for (const Caso& c : casos) {
    // A fresh host has A at 0, which the row with the false condition relies on.
    Host h;
    const Resultado r = Avalia(h, S(c.Texto));
    ASSERT_EQ(r.Sintaxe, 0) << c.Texto;
    EXPECT_EQ(r.Execucao, c.Codigo) << c.Texto;
  }
  EXPECT_EQ(MensagemErroExecucao(5), S("Divisão por zero"));
  EXPECT_EQ(MensagemErroExecucao(8), S("Nenhum valor de retorno"));
  EXPECT_EQ(MensagemErroExecucao(11), S("Estouro/underflow de pilha"));
  EXPECT_EQ(MensagemErroExecucao(-1), S("Código de erro inválido - Contate o suporte"));
  // A number past the list of messages gets a fixed text, the same one as 10, instead of being
  // used as an index.
  EXPECT_EQ(MensagemErroExecucao(99), MensagemErroExecucao(10));
  EXPECT_EQ(NomeOperacaoFormula(5), S("Resto da divisao"));
  EXPECT_EQ(NomeOperacaoFormula(16), S("Operador invalido - Contacte o suporte "));
}

// The machine counts the jumps back of a whole run and stops with its own error code when they
// pass the limit, so a formula that never ends cannot hang its caller.
TEST(FormulaEvaluation, EndlessLoopsStopWithARunError)
{
  // Keeps the limit found at the start and restores it on any exit, since the variable is global
  // and later tests read it.
  struct Limite {
    qint64 Antes = LimiteRepeticoesFormula;
    ~Limite() { LimiteRepeticoesFormula = Antes; }
  } limite;
  {
    // a loop that never ends, at the limit of every run
    Host h;
    // Runs with the limit as it was found, so the normal setting is shown to be finite too.
    const Resultado r = Avalia(h, S("REPITA 1 ATE 0"));
    ASSERT_EQ(r.Sintaxe, 0);
    EXPECT_EQ(r.Execucao, erLimiteRepeticoes);
  }
  LimiteRepeticoesFormula = 1000;
  // With nested loops both kinds of jump count. At 30 by 30 the inner loop goes back 29 times in
  // each of 30 rounds, 870, and the outer one 29 times, together 899 and below 1000. At 40 by 40
  // it would be 1560 + 39 = 1599.
  struct Caso {
    const char* Texto;
    int Codigo;
    double Valor;
  } casos[] = {
      {"DECL I; REPITA SETVAR(I, I + 1) ATE I > 1000; I", 0, 1001},  // 1000 times back
      {"DECL I; REPITA SETVAR(I, I + 1) ATE I > 1001; I", erLimiteRepeticoes, 0},
      {"DECL I, J; REPITA SETVAR(J, 0); REPITA SETVAR(J, J + 1) ATE J >= 30; SETVAR(I, I + 1) ATE I >= 30; I * J", 0,
       900},
      {"DECL I, J; REPITA SETVAR(J, 0); REPITA SETVAR(J, J + 1) ATE J >= 40; SETVAR(I, I + 1) ATE I >= 40; I * J",
       erLimiteRepeticoes, 0},  // the count is of the whole run
      {"DECL I; REPITA SETVAR(I, I + 1) ATE I < 0", erLimiteRepeticoes, 0},
  };
  for (const Caso& c : casos) {
    Host h;
    SCOPED_TRACE(c.Texto);
    const Resultado r = Avalia(h, S(c.Texto));
    ASSERT_EQ(r.Sintaxe, 0);
    ASSERT_EQ(r.Execucao, c.Codigo);
    // A stopped run leaves no result, so the value is compared only after success.
    if (c.Codigo == 0) {
      EXPECT_EQ(r.Valor.Numero, c.Valor);
    }
  }
  // traced like any run-time error; a callback raises it too
  Host h;
  TCodigoFormula c;
  ASSERT_EQ(CompilaFormula(S("REPITA 1 ATE 0"), c, h.Variaveis.data(), h.Funcoes.data()), 0);
  QStringList passos;
  TValorFormula v;
  EXPECT_EQ(ExecutaCodigoFormula(
                c, h.Variaveis.data(), [&](const QString& Passo, int, const TValorFormula*) { passos << Passo; }, v,
                h.Funcoes.data()),
            erLimiteRepeticoes);
  EXPECT_EQ(passos.last(), S("Erro : Limite de repetições excedido (laço sem fim)"));
  EXPECT_EQ(MensagemErroExecucao(erLimiteRepeticoes), S("Limite de repetições excedido (laço sem fim)"));
  // EErroExecucaoFormula thrown by a callback becomes the return code of the run, while other
  // exceptions pass through.
  const TEntradaFuncao funcoes[] = {
      {"LIMITE", [](TValorFormula&, const TValorFormula*, int) { throw EErroExecucaoFormula(erLimiteRepeticoes); }, 1},
      {}};
  // Compiled and run with the same function table, because the units hold only the place of a
  // function in it.
  ASSERT_EQ(CompilaFormula(S("1 + LIMITE(2)"), c, h.Variaveis.data(), funcoes), 0);
  EXPECT_EQ(ExecutaCodigoFormula(c, h.Variaveis.data(), {}, v, funcoes), erLimiteRepeticoes);
}

// These faults arrive as exceptions and not as return codes. A pole such as LN(0) or 0 ^ (-1) is a
// division by zero, while LN(-1) and a fractional power of a negative number are invalid
// operations. In the last row the overflow must be raised although a subtraction follows it.
TEST(FormulaEvaluation, FloatingPointFaultsAreRaised)
{
  struct Caso {
    const char* Texto;
    int Tipo;  // 0 invalid operation, 1 division by zero, 2 overflow
  } casos[] = {
      {"LN(0)", 1},     {"LOG(0)", 1},        {"LN(-1)", 0},   {"(-8) ^ 0.5", 0}, {"0 ^ (-1)", 1},
      {"EXP(1000)", 2}, {"1@300 * 1@300", 2}, {"10 ^ 400", 2}, {"1@30 % 7", 0},   {"1@300 * 1@300 - 1", 2},
  };
  for (const Caso& c : casos) {
    Host h;
    SCOPED_TRACE(c.Texto);
    try {
      Avalia(h, S(c.Texto));
      // Reached when the run returns normally, which means that the fault was lost.
      ADD_FAILURE() << "no fault raised";
    } catch (const EInvalidOp&) {
      EXPECT_EQ(c.Tipo, 0);
    } catch (const EZeroDivide&) {
      EXPECT_EQ(c.Tipo, 1);
    } catch (const EOverflow&) {
      EXPECT_EQ(c.Tipo, 2);
    }
  }
}

// Each row gives the error code, the line, the column and the length of the token at fault. A
// length of 0 puts the error at the end of the text, as after the semicolon of '1 + 2;'. Code 2 is
// the general one for a misplaced or absent part, 9 an unknown name, 15 a name declared twice and
// 16 one that the host already uses.
TEST(FormulaCompiler, SyntaxErrorsWithTheirPlace)
{
  struct Caso {
    QString Texto;
    int Codigo;
    int Linha;
    int Coluna;  // from 0
    int Tamanho;
  };
  // One character more than the 255 a text may have; with its quotes the token is 258 long.
  const QString longo = QLatin1Char('\'') + QString(256, QLatin1Char('x')) + QLatin1Char('\'');
  const std::vector<Caso> casos = {
      {S("A + B > 3"), 2, 1, 6, 1},  // comparison outside a condition
      {S("SE A > 1 B > 2 ENTAO 1 FIMSE"), 2, 1, 9, 1},  // two comparisons without E or OU
      {S("SE A ENTAO 1 FIMSE"), 2, 1, 5, 5},  // a condition without comparison
      {S("SE A > 1 E B ENTAO 1 FIMSE"), 2, 1, 13, 5},
      {S("NAO A"), 2, 1, 0, 3},  // NAO outside a condition
      {S("SE NAO(A > 1) ENTAO 1 FIMSE"), 5, 1, 12, 1},
      {S("1 000"), 2, 1, 2, 3},
      {S("1.2.3"), 10, 1, 0, 4},
      {S("1@2@3"), 8, 1, 0, 4},
      {S("."), 10, 1, 0, 1},
      {S("1@"), 8, 1, 0, 2},
      {S("1@+3"), 8, 1, 0, 2},
      {S("1 + 2;"), 2, 1, 6, 0},  // ends in ";"
      {S("(1, 2)"), 6, 1, 5, 1},
      {S("MAX(1)"), 5, 1, 5, 1},
      {S("DIFERENCA(1, 2, 3)"), 5, 1, 17, 1},
      {S("SETVAR(2, 3)"), 7, 1, 7, 1},
      {S("DECL X; SETVAR(X + 1, 3)"), 7, 1, 17, 1},
      {S("1 )"), 3, 1, 2, 1},
      {S("(1"), 1, 1, 2, 0},
      {S("(1; 2)"), 1, 1, 2, 1},
      {S("2 * -3"), 2, 1, 4, 1},  // a minus after "*" is a subtraction
      {S("1 +\n  ZZZ"), 9, 2, 2, 3},
      {S("'abc"), 13, 1, 0, 4},
      {S("1 + /* sem fim"), 17, 1, 4, 10},
      {S("1 # 2"), 12, 1, 2, 1},
      {S("1 + _A"), 12, 1, 4, 1},
      {S("'é' + é"), 12, 1, 6, 1},
      {S("DECL X, X; 1"), 15, 1, 8, 1},
      {S("DECL A; 1"), 16, 1, 5, 1},
      {S("DECL DIFERENCA; 1"), 16, 1, 5, 9},
      {S("DECL X, 2; 1"), 2, 1, 8, 1},
      {S("1 + DECL X; 2"), 2, 1, 4, 4},  // DECL only starts a statement
      {S(""), 2, 1, 0, 0},
      {S("SE 1 > 0 ENTAO 1 FIMSE + 2"), 2, 1, 23, 1},  // nothing follows FIMSE but ";" or a closing word
      {S("ABS -2"), 2, 1, 4, 1},
      {S("REPITA 1"), 2, 1, 8, 0},
      {S("SE 1 > 0 ENTAO 1"), 2, 1, 16, 0},
      {S("1 SENAO 2"), 2, 1, 2, 5},
      {S("SE 1 > 0 ENTAO 1 SENAO 2 SENAO 3 FIMSE"), 2, 1, 25, 5},
      {longo, 11, 1, 0, 258},
      {S("123456789012345678901234567890123"), 11, 1, 0, 32},
      {S("1@999"), 11, 1, 0, 5},
      {S("1 + 2 ^ (3"), 1, 1, 10, 0},
  };
  Host h;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto.toStdString());
    const Resultado r = Avalia(h, c.Texto);
    EXPECT_EQ(r.Sintaxe, c.Codigo);
    EXPECT_EQ(r.Local.Linha, c.Linha);
    // The compiler counts from 1 and the table from 0, hence the subtraction.
    EXPECT_EQ(r.Local.PosicaoNaLinha - 1, c.Coluna);
    // Coluna lies just past the token, so the difference is its length: ZZZ starts at 3 and ends
    // before 6, which gives 3.
    EXPECT_EQ(r.Local.Coluna - r.Local.PosicaoNaLinha, c.Tamanho);
    // After an error the units are a complete code of one predefined constant and the closing 0,
    // with nothing left of the part that was compiled.
    EXPECT_EQ(r.Codigo->Codigo[0], 50);
    EXPECT_EQ(r.Codigo->Codigo[1], 0);
  }
  // The position counts the whole text from 1.
  EXPECT_EQ(Avalia(h, S("1 +\n  ZZZ")).Local.Posicao, 7);
  EXPECT_EQ(MensagemErroSintaxe(0), S("Nenhum erro"));
  EXPECT_EQ(MensagemErroSintaxe(16), S("Variável com nome de função ou variável do sistema"));
  // Codes on either side of the list share one message: 19 lies above it and -3 below.
  EXPECT_EQ(MensagemErroSintaxe(19), S("Código de erro inválido - Contate o suporte"));
  EXPECT_EQ(MensagemErroSintaxe(-3), MensagemErroSintaxe(18));
}

// Operands come before their operator, and a 0 closes the code. 1 to 4 are minus, plus, times and
// divide, 6 is the power, 8 greater than, 20 the sign change and 43 the assignment. Constants
// start at 50, functions at 100, system variables at 10000 and declared variables at 30000.
TEST(FormulaCompiler, PostfixCodeOfStatements)
{
  Host h;
  // constants from entry 3 on: 2 is 53, 3 is 54; 1 is the predefined entry 1 (51)
  EXPECT_EQ(CodigoDe(h, S("2 ^ 3 ^ 2")), (std::vector<qint32>{53, 54, 6, 53, 6, 0}));
  // The power comes before the sign change, so -2 ^ 2 is computed as -(2 ^ 2).
  EXPECT_EQ(CodigoDe(h, S("-2 ^ 2")), (std::vector<qint32>{53, 53, 6, 20, 0}));
  // A unit from the range of -6 jumps when the condition is false, to the index one lower: here 5,
  // the 32767 that closes the SE.
  EXPECT_EQ(CodigoDe(h, S("SE A > 1 ENTAO 5 FIMSE")), (std::vector<qint32>{10000, 51, 8, -6, 53, 32767, 0}));
  // A false condition jumps by -7 to index 6, the 54 of the SENAO part. The first part ends with
  // -20008, which jumps without a condition to index 8, the closing 0; this kind is not lowered by
  // one.
  EXPECT_EQ(CodigoDe(h, S("SE A > 1 ENTAO 5 SENAO 6 FIMSE")),
            (std::vector<qint32>{10000, 51, 8, -7, 53, -20008, 54, 32767, 0}));
  EXPECT_EQ(CodigoDe(h, S("DECL I; REPITA SETVAR(I, I + 1) ATE I > 4; I")),
            (std::vector<qint32>{32767, -30000, 30000, 51, 2, 43, 32766, 30000, 53, 8, -1, 32766, 30000, 0}));
  // Arguments are pushed from left to right and the function's unit follows them.
  EXPECT_EQ(CodigoDe(h, S("DIFERENCA(B, 1) * 2")), (std::vector<qint32>{10001, 51, 100, 53, 3, 0}));
  // equal constants share one entry; PI, 1 and 0 are the predefined ones
  EXPECT_EQ(CodigoDe(h, S("1 + 1.0 + 0 + PI + 3.141592653589793")),
            (std::vector<qint32>{51, 51, 2, 52, 2, 50, 2, 50, 2, 0}));
  // names keep 15 characters: both spellings reach the same function
  EXPECT_EQ(CodigoDe(h, S("UMNOMEMUITOLONGOXYZ(1)")), (std::vector<qint32>{51, 104, 0}));
  // Names are matched without regard to case, and beyond 15 characters the rest is ignored.
  EXPECT_EQ(CodigoDe(h, S("umnomemuitolongodemais(1)")), (std::vector<qint32>{51, 104, 0}));
}

TEST(FormulaCompiler, ConstantTableAndTextPoolLimits)
{
  Host h;
  // 47 constants of the text's own fit the tokens 53-99 and are all exact.
  QStringList parcelas;
  double soma = 0;
  // The constants 2 to 48, each different, because equal ones would share an entry and the table
  // would not fill up.
  for (int i = 0; i < 47; ++i) {
    parcelas << QString::number(i + 2);
    soma += i + 2;
  }
  // The 5 and the 3 are already in the table, so the call adds no constants. It adds 2 to the sum
  // and shows that unit 100 still means the function.
  Resultado r = Avalia(h, parcelas.join(QLatin1String(" + ")) + S(" + DIFERENCA(5, 3)"));
  ASSERT_EQ(r.Sintaxe, 0);
  ASSERT_EQ(r.Execucao, 0);
  EXPECT_EQ(r.Valor.Numero, soma + 2);
  // A 48th would take token 100, the first function's: a compile error instead.
  parcelas << S("1000");
  r = Avalia(h, parcelas.join(QLatin1String(" + ")));
  EXPECT_EQ(r.Sintaxe, 14);
  // The place is the start of 1000, the last four characters, which is the constant without room.
  EXPECT_EQ(r.Local.PosicaoNaLinha - 1, parcelas.join(QLatin1String(" + ")).size() - 4);
  // The pool holds 1023 bytes: three texts of 255 and one of 254 fill it exactly.
  const auto literal = [](int n, char c) { return QLatin1Char('\'') + QString(n, QLatin1Char(c)) + QLatin1Char('\''); };
  // Each text also takes a length byte: 255 + 255 + 255 + 254 + 4 = 1023.
  const QString cheio = S("SE ") + literal(255, 'a') + S(" = ") + literal(255, 'b') + S(" E ") + literal(255, 'c') +
                        S(" = ") + literal(254, 'd') + S(" ENTAO 1 SENAO 2 FIMSE");
  r = Avalia(h, cheio);
  EXPECT_EQ(r.Sintaxe, 0);
  // The first two texts differ, so the condition is false and the formula gives 2.
  EXPECT_EQ(r.Valor.Numero, 2);
  QString demais = cheio;
  demais.replace(literal(254, 'd'), literal(255, 'd'));
  // One character more needs 1024 bytes and is refused while compiling.
  EXPECT_EQ(Avalia(h, demais).Sintaxe, 11);
  // an equal text takes no room
  demais = cheio;
  // The last text now repeats the first one and shares its bytes, so only three texts are stored.
  demais.replace(literal(254, 'd'), literal(255, 'a'));
  r = Avalia(h, demais);
  EXPECT_EQ(r.Sintaxe, 0);
  EXPECT_EQ(r.Valor.Numero, 2);
}

// The compiler works out how many values a run will hold and refuses a formula that would not fit,
// so a compiled formula cannot overflow the stack while running.
TEST(FormulaCompiler, EvaluationDepthIsCheckedWhenCompiling)
{
  Host h;
  // Each open SOMA10 leaves nine values waiting on the stack.
  const auto aninhado = [](int Niveis) {
    // The inner call is the last argument, so the nine before it are already on the stack. Three
    // levels hold 9 + 9 + 10 = 28 values and four hold 37.
    QString t = S("SOMA10(1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
    for (int i = 1; i < Niveis; ++i)
      t = S("SOMA10(1, 1, 1, 1, 1, 1, 1, 1, 1, ") + t + S(")");
    return t;
  };
  Resultado r = Avalia(h, aninhado(3));  // 28 values at the deepest point
  ASSERT_EQ(r.Sintaxe, 0);
  ASSERT_EQ(r.Execucao, 0);
  EXPECT_EQ(r.Valor.Numero, 28);
  r = Avalia(h, aninhado(4));  // 37: more than the stack holds
  EXPECT_EQ(r.Sintaxe, 4);
  EXPECT_EQ(r.Local.Linha, 1);
  // The operator stack holds 50 items; 100,000 open parentheses stop at the 51st.
  r = Avalia(h, QString(100000, QLatin1Char('(')) + S("1") + QString(100000, QLatin1Char(')')));
  EXPECT_EQ(r.Sintaxe, 4);
  // Counted from 0, column 50 is the 51st parenthesis, where compiling stops instead of going
  // through the other thousands.
  EXPECT_EQ(r.Local.PosicaoNaLinha - 1, 50);
  // 25 nested additions use 50 items and 26 values: they fit.
  QString t = S("1");
  for (int i = 0; i < 25; ++i)
    t = S("1 + (") + t + S(")");
  r = Avalia(h, t);
  ASSERT_EQ(r.Sintaxe, 0);
  EXPECT_EQ(r.Valor.Numero, 26);
  // The code holds 2048 units.
  QStringList somas;
  // 1100 ones need 1099 pluses, 2199 units in all and more than the code holds. The first 1000
  // need 1999 and the closing 0. The ones share a constant entry, so the code size is the limit
  // reached here.
  for (int i = 0; i < 1100; ++i)
    somas << S("1");
  EXPECT_EQ(Avalia(h, somas.join(S(" + "))).Sintaxe, 4);
  EXPECT_EQ(Avalia(h, somas.mid(0, 1000).join(S(" + "))).Valor.Numero, 1000);
  // 255 declared variables and no more
  QStringList nomes;
  for (int i = 0; i < 256; ++i)
    nomes << QStringLiteral("V%1").arg(i);
  // V254 is the last of the 255 variables; storing and reading 4 there proves that the highest
  // index works.
  EXPECT_EQ(Avalia(h, S("DECL ") + nomes.mid(0, 255).join(S(", ")) + S("; SETVAR(V254, 4); V254")).Valor.Numero, 4);
  EXPECT_EQ(Avalia(h, S("DECL ") + nomes.join(S(", ")) + S("; 1")).Sintaxe, 4);
}

// Handwritten units pass by the checks of the compiler, so the machine has to guard itself:
// leaving the stack, the variables or the code gives 11.
TEST(FormulaEvaluation, HandMadeCodeNeverLeavesTheStack)
{
  Host h;
  TValorFormula v;
  auto codigo = std::make_unique<TCodigoFormula>();
  // 31 constants with no operator between them are more values than the stack takes.
  for (int i = 0; i < 31; ++i)
    codigo->Codigo[i] = 51;
  codigo->Codigo[31] = 0;
  EXPECT_EQ(ExecutaCodigoFormula(*codigo, h.Variaveis.data(), {}, v, h.Funcoes.data()), 11);
  // An addition with a single value on the stack.
  const qint32 semOperandos[] = {51, 2, 0};
  // Only the first units are overwritten. The old ones behind the 0 stay there but are never
  // reached.
  std::copy(std::begin(semOperandos), std::end(semOperandos), codigo->Codigo);
  EXPECT_EQ(ExecutaCodigoFormula(*codigo, h.Variaveis.data(), {}, v, h.Funcoes.data()), 11);
  // 43 stores into a variable but finds the constant 1 where a reference such as -30000 belongs,
  // which is error 7.
  const qint32 semReferencia[] = {51, 51, 43, 0};
  std::copy(std::begin(semReferencia), std::end(semReferencia), codigo->Codigo);
  codigo->NumVariaveis = 1;
  EXPECT_EQ(ExecutaCodigoFormula(*codigo, h.Variaveis.data(), {}, v, h.Funcoes.data()), 7);
  // 30003 is the fourth declared variable, while this form has one.
  const qint32 variavelAlheia[] = {30003, 0};
  std::copy(std::begin(variavelAlheia), std::end(variavelAlheia), codigo->Codigo);
  EXPECT_EQ(ExecutaCodigoFormula(*codigo, h.Variaveis.data(), {}, v, h.Funcoes.data()), 11);
  // -25000 is a jump to index 5000, far past the 2048 units.
  const qint32 saltoFora[] = {-25000, 0};
  std::copy(std::begin(saltoFora), std::end(saltoFora), codigo->Codigo);
  EXPECT_EQ(ExecutaCodigoFormula(*codigo, h.Variaveis.data(), {}, v, h.Funcoes.data()), 11);
}

// Callbacks get their arguments in the order of the text, may leave the result alone, may throw,
// and may run another formula before they return.
TEST(FormulaEvaluation, CallbacksArgumentsAndNestedRuns)
{
  Host h;
  Resultado r = Avalia(h, S("DIFERENCA(10, 3)"));
  EXPECT_EQ(r.Valor.Numero, 7);  // the first argument is the deepest value
  EXPECT_EQ(h.Altos, QList<int>{1});
  // a callback that writes nothing leaves the number 0
  r = Avalia(h, S("NADA(5) + 1"));
  EXPECT_EQ(r.Valor.Tipo, tvfNumero);
  EXPECT_EQ(r.Valor.Numero, 1);
  // a callback's exception passes through
  EXPECT_THROW(Avalia(h, S("FALHA(1)")), Exception);
  // a callback may compile and run another formula while the outer run waits
  TEntradaFuncao interna{"INTERNA",
                         [&h](TValorFormula& R, const TValorFormula* P, int) {
                           auto c = std::make_unique<TCodigoFormula>();
                           ASSERT_EQ(CompilaFormula(S("DECL X; SETVAR(X, A * 10); X + 1"), *c, h.Variaveis.data(),
                                                    h.Funcoes.data()),
                                     0);
                           TValorFormula v;
                           ASSERT_EQ(ExecutaCodigoFormula(*c, h.Variaveis.data(), {}, v, h.Funcoes.data()), 0);
                           R = ValorNumero(v.Numero + P[0].Numero);
                         },
                         1};
  // The outer formula has a table of its own with INTERNA as its first function, while the inner
  // one compiles with the functions of the host.
  std::vector<TEntradaFuncao> funcoes{interna, {}};
  h.Valores[0] = 2;
  TCodigoFormula c;
  ASSERT_EQ(CompilaFormula(S("DECL Y; SETVAR(Y, 100); INTERNA(Y) + Y"), c, h.Variaveis.data(), funcoes.data()), 0);
  TValorFormula v;
  ASSERT_EQ(ExecutaCodigoFormula(c, h.Variaveis.data(), {}, v, funcoes.data()), 0);
  // Inside, X is 2 * 10 = 20 and the formula gives 21; with the argument 100 that makes 121, and Y
  // adds 100. X and Y are both the first variable of their formula, so 221 also shows that the two
  // runs keep their variables apart.
  EXPECT_EQ(v.Numero, 221);
  // running never changes the compiled form
  const auto antes = std::make_unique<TCodigoFormula>(c);
  ASSERT_EQ(ExecutaCodigoFormula(c, h.Variaveis.data(), {}, v, funcoes.data()), 0);
  // A run must treat the compiled form as read-only, because the same form may be run many times.
  EXPECT_EQ(std::memcmp(antes->Codigo, c.Codigo, sizeof c.Codigo), 0);
  EXPECT_EQ(v.Numero, 221);
}

// The trace is told the name of each step and how many values come with it: two for the operands
// of a comparison and one for its result. The text x%s must not be taken for a format.
TEST(FormulaEvaluation, TraceFollowsEachStep)
{
  Host h;
  TCodigoFormula c;
  ASSERT_EQ(CompilaFormula(S("SE A > 1 ENTAO 'x%s' SENAO 6 / 0 FIMSE"), c, h.Variaveis.data(), h.Funcoes.data()), 0);
  QStringList passos;
  TFormulaTrace trace = [&](const QString& Passo, int Quantos, const TValorFormula*) {
    passos << QStringLiteral("%1/%2").arg(Passo).arg(Quantos);
  };
  TValorFormula v;
  h.Valores[0] = 2;
  ASSERT_EQ(ExecutaCodigoFormula(c, h.Variaveis.data(), trace, v, h.Funcoes.data()), 0);
  EXPECT_EQ(passos,
            (QStringList{S("Variável A/1"), S("Constante literal/1"), S("Comparacao (>)/2"),
                         S("Resultado Comparacao (>)/1"), S("Condição verdadeira: Executa ENTAO ou Fim do REPITA/1"),
                         S("Constante literal/1"), S("Resultado da formula/1")}));
  EXPECT_EQ(TextoDoValor(v), S("x%s"));
  passos.clear();
  h.Valores[0] = 0;
  ASSERT_EQ(ExecutaCodigoFormula(c, h.Variaveis.data(), trace, v, h.Funcoes.data()), 5);
  // The first four steps, up to the result of the comparison, are the same as before and are
  // skipped. The step that reports the error carries no values.
  EXPECT_EQ(passos.mid(4), (QStringList{S("Executa SENAO/1"), S("Constante literal/1"), S("Constante literal/1"),
                                        S("Divisao/2"), S("Erro : Divisão por zero/0")}));
}

// Builds 6000 texts in turn from raw bytes, from words mixed with single characters, and from the
// grammar itself. Any of them must give a code from 0 to 17 and, on an error, a place inside the
// text. Those that compile and contain no REPITA are run twice, plainly and with a trace.
TEST(FormulaCompiler, AnyTextGivesACodeAndAPlaceNeverACrash)
{
  Host h;
  h.Valores[0] = 2;
  h.Valores[1] = -0.5;
  // The fixed seed gives the same texts each time, so a failure can be repeated.
  QRandomGenerator rng(20261212);
  const QByteArray alfabeto = "0123456789.@ABCDEFSEOUNAOMAXPIXYZ+-*/%^<>=(),;'\" \n\t/**/";
  const QStringList palavras = {S("SE"),   S("ENTAO"),  S("SENAO"),     S("FIMSE"),  S("REPITA"),      S("ATE"),
                                S("DECL"), S("SETVAR"), S("NAO"),       S("MAX"),    S("E"),           S("OU"),
                                S("A"),    S("X"),      S("DIFERENCA"), S("SOMA10"), S("'01/01/2020'")};
  auto codigo = std::make_unique<TCodigoFormula>();
  int compilados = 0;
  // Expressions and statements of the language, some of them damaged afterwards.
  std::function<QByteArray(int)> expressao = [&](int Nivel) -> QByteArray {
    static const char* const folhas[] = {"1", "2.5", "0", "A", "B", "PI", "X", "'01/01/2020'", "'t'", "1@-2"};
    static const char* const ops[] = {" + ", " - ", " * ", " / ", " % ", " ^ "};
    static const char* const funcoes[] = {"ABS", "INT", "TETO", "ARRED", "FRAC", "RAIZ", "LN", "EXP", "COS"};
    // Past level 4 only leaves are chosen, which ends the recursion and bounds the length of the
    // text.
    const quint32 sorte = Nivel > 4 ? 0 : rng.bounded(6);
    switch (sorte) {
    case 0: return folhas[rng.bounded(10)];
    case 1: return '(' + expressao(Nivel + 1) + ops[rng.bounded(6)] + expressao(Nivel + 1) + ')';
    case 2: return QByteArray(funcoes[rng.bounded(9)]) + '(' + expressao(Nivel + 1) + ')';
    case 3: return "MAX(" + expressao(Nivel + 1) + ", " + expressao(Nivel + 1) + ')';
    case 4: return "DIFERENCA(" + expressao(Nivel + 1) + ", " + expressao(Nivel + 1) + ')';
    // The minus stands in parentheses because one right after an operator is a syntax error, as in
    // 2 * -3.
    default: return "(-" + expressao(Nivel + 1) + ')';
    }
  };
  auto condicao = [&]() -> QByteArray {
    static const char* const comparacoes[] = {" < ", " > ", " = ", " <> ", " <= ", " >= "};
    // Comparisons are made only here, since outside a condition the compiler refuses them.
    QByteArray c = expressao(2) + comparacoes[rng.bounded(6)] + expressao(2);
    if (rng.bounded(3) == 0)
      c += QByteArray(rng.bounded(2) ? " E " : " OU ") + expressao(3) + " > " + expressao(3);
    return c;
  };
  auto comando = [&]() -> QByteArray {
    switch (rng.bounded(4)) {
    case 0: return "SE " + condicao() + " ENTAO " + expressao(1) + " SENAO " + expressao(1) + " FIMSE";
    case 1: return "SE " + condicao() + " ENTAO SETVAR(X, " + expressao(1) + ") FIMSE";
    case 2: return "SETVAR(X, " + expressao(1) + ')';
    default: return expressao(0);
    }
  };
  for (int i = 0; i < 6000; ++i) {
    QByteArray texto;
    const int n = int(rng.bounded(120));
    if (i % 3 == 0) {
      // Includes the zero byte and bytes that are not ASCII.
      for (int k = 0; k < n; ++k)
        texto += char(rng.bounded(256));
    } else if (i % 3 == 1) {
      for (int k = 0; k < n; ++k) {
        if (rng.bounded(10) < 3)
          texto += ' ' + palavras[int(rng.bounded(palavras.size()))].toLatin1() + ' ';
        else
          texto += alfabeto[int(rng.bounded(alfabeto.size()))];
      }
    } else {
      // X is declared first because the statements assign to it and the expressions read it.
      texto = "DECL X; " + comando();
      for (quint32 k = rng.bounded(3); k > 0; --k)
        texto += "; " + comando();
      // About one text in four gets one to three changes, each removing or inserting a character,
      // so that errors also turn up deep inside nearly correct formulas.
      for (quint32 k = rng.bounded(4) == 0 ? rng.bounded(3) + 1 : 0; k > 0; --k) {
        const int lugar = int(rng.bounded(quint32(texto.size())));
        if (rng.bounded(2))
          texto.remove(lugar, 1);
        else
          texto.insert(lugar, alfabeto[int(rng.bounded(alfabeto.size()))]);
      }
    }
    const int erro = CompilaFormula(texto, *codigo, h.Variaveis.data(), h.Funcoes.data());
    ASSERT_GE(erro, 0) << texto.toStdString();
    ASSERT_LE(erro, 17) << texto.toStdString();
    if (erro) {
      const TLocalErroFormula l = LocalErroFormula(*codigo);
      ASSERT_GE(l.Posicao, 1);
      // One past the end is allowed: an error at the end of the text has no token to point at.
      ASSERT_LE(l.Posicao, texto.size() + 1);
      ASSERT_GE(l.Linha, 1);
      ASSERT_GE(l.PosicaoNaLinha, 1);
      ASSERT_GE(l.Coluna, l.PosicaoNaLinha);
      continue;
    }
    ++compilados;
    if (texto.contains("REPITA"))
      continue;  // a loop may never end
    // The run with a trace takes the long way through every step: both agree.
    const auto executa = [&](const TFormulaTrace& Trace, TValorFormula& V) {
      try {
        return ExecutaCodigoFormula(*codigo, h.Variaveis.data(), Trace, V, h.Funcoes.data());
      } catch (const EInvalidOp&) {
        return -1;
      } catch (const EZeroDivide&) {
        return -2;
      } catch (const EOverflow&) {
        return -3;
      }
    };
    TValorFormula v, w;
    const int e = executa({}, v);
    // A code above 9 would mean that the compiler let through a form that the machine cannot run.
    ASSERT_TRUE(e < 0 || e <= 9) << texto.toStdString();  // never a stack fault
    ASSERT_EQ(executa([](const QString&, int, const TValorFormula*) {}, w), e) << texto.toStdString();
    if (e == 0) {
      ASSERT_EQ(v.Tipo, w.Tipo) << texto.toStdString();
      // Compares the bits, so that 0.0 and -0.0 count as different.
      ASSERT_EQ(std::memcmp(&v.Numero, &w.Numero, sizeof(double)), 0) << texto.toStdString();
    }
  }
  // Keeps the test from passing with little to run, should most of the texts stop compiling.
  EXPECT_GT(compilados, 1000);
  // Texts that end inside a comment or a string, and a text with a zero byte.
  EXPECT_EQ(CompilaFormula(QByteArray("1 + /* 2"), *codigo, nullptr, nullptr), 17);
  EXPECT_EQ(CompilaFormula(QByteArray("1 + 'abc"), *codigo, nullptr, nullptr), 13);
  EXPECT_EQ(CompilaFormula(QByteArray("1 + \"abc'"), *codigo, nullptr, nullptr), 13);
  // The length is passed because the constructor would otherwise end the text at the zero byte.
  EXPECT_EQ(CompilaFormula(QByteArray("1\0 + 2", 6), *codigo, nullptr, nullptr), 12);
  EXPECT_EQ(CompilaFormula(QByteArray("'a\0b'", 5), *codigo, nullptr, nullptr), 12);
  // Very long input must end in an ordinary error code: too long a number here, and below a second
  // minus where an operand belongs.
  EXPECT_EQ(CompilaFormula(QByteArray(1000000, '1'), *codigo, nullptr, nullptr), 11);
  EXPECT_EQ(CompilaFormula(QByteArray(100000, '-') + "1", *codigo, nullptr, nullptr), 2);
}

namespace {

// What a run gives: its code, or the text of what it raised, and its value.
struct FormulaDesfecho {
  int Codigo = 0;
  QString Falha;
  quint8 Tipo = tvfNumero;
  double Numero = 0;
  TDataPacked Data = 0;
  QString Texto;
  bool operator==(const FormulaDesfecho&) const = default;
};

// The three ways to run a formula are judged by this record, so an exception is turned into its
// message here instead of ending the test.
FormulaDesfecho FormulaRoda(Host& H, const TCodigoFormula& C, const TFormulaTrace& Trace)
{
  FormulaDesfecho d;
  TValorFormula v;
  try {
    d.Codigo = ExecutaCodigoFormula(C, H.Variaveis.data(), Trace, v, H.Funcoes.data());
  } catch (const Exception& E) {
    d.Falha = E.Message();
  }
  if (d.Codigo == 0 && d.Falha.isEmpty()) {
    d.Tipo = v.Tipo;
    // A field that does not belong to the kind is set to 0, or leftovers in it could make equal
    // results look different.
    d.Numero = v.Tipo == tvfNumero ? v.Numero : 0;
    d.Data = v.Tipo == tvfData ? v.Data : 0;
    // Copied into a QString, so the outcome does not depend on memory that the value points to.
    d.Texto = TextoDoValor(v);
  }
  return d;
}

// The same through the steps decoded from C.
FormulaDesfecho FormulaRodaPassos(Host& H, const TCodigoFormula& C)
{
  FormulaDesfecho d;
  TValorFormula v;
  try {
    // Decoding stands inside the try, so what it raises is compared too. The steps are run
    // together with the form they were decoded from.
    const auto passos = DecodificaFormula(C);
    d.Codigo = ExecutaPassosFormula(C, *passos, H.Variaveis.data(), v, H.Funcoes.data());
  } catch (const Exception& E) {
    d.Falha = E.Message();
  }
  if (d.Codigo == 0 && d.Falha.isEmpty()) {
    d.Tipo = v.Tipo;
    d.Numero = v.Tipo == tvfNumero ? v.Numero : 0;
    d.Data = v.Tipo == tvfData ? v.Data : 0;
    d.Texto = TextoDoValor(v);
  }
  return d;
}

}  // namespace

// The host with names of every kind besides the numbers: a text, a date, one that stops
// the run with an error and one without a callback.
struct FormulaHostMisto : Host {
  FormulaHostMisto()
  {
    // Static, because the callback hands out a pointer into these bytes that is still read after
    // the callback has returned.
    static const QByteArray texto = TextoPrefixado(S("xy"));
    // The new names go before the closing empty entry, as nothing behind it would be seen. A to D
    // keep their places and therefore their units.
    const auto fim = Variaveis.end() - 1;
    Variaveis.insert(fim,
                     {{"T", [](TValorFormula& R) { R = ValorTexto(reinterpret_cast<const quint8*>(texto.data())); }},
                      {"DT", [](TValorFormula& R) { R = ValorData(DataPacked(1, 3, 2006)); }},
                      {"ERRO", [](TValorFormula&) { throw EErroExecucaoFormula(5); }},
                      {"VAZIA", nullptr}});
  }
};

// Runs each text with four sets of values in three ways and demands the same kind, value, code and
// message. The traced run is the measure for the other two.
TEST(FormulaEvaluation, UntracedRunGivesWhatTheTracedRunGives)
{
  ShortDateFormat f("dd/mm/yyyy");
  const qint64 limite = LimiteRepeticoesFormula;
  // A low limit lets the loop up to I > 100 and the one with ATE 0 end by the repetition error
  // within a few steps.
  LimiteRepeticoesFormula = 50;
  const char* const textos[] = {
      "(A * B + C) / 2 - ARRED(D * 100) / 100",
      "A - B * C / D + 2 - 3 * 4 / 5",
      "A / 0",
      "A / B",
      "1 / (A - A)",
      "2 ^ 3 ^ 2 + 7 % 3 - A % B",
      "-A + (B * 2) + ABS(-C) + INT(D) + FRAC(D) + TETO(-1.5) + ARRED(-2.5)",
      "RAIZ(A) + COS(0) + SEN(0) + EXP(1) + LOG(100) + LN(1) + TAN(0) + COTAN(1)",
      "RAIZ(-A)",
      "ATAN(A)",
      "MAX(A, B) + MIN(C, D) + MAX(MIN(A, 2), -1)",
      "MAX('A', B)",
      "SE A > B ENTAO A SENAO B FIMSE",
      "SE A > B E C < D OU A = 1 ENTAO 1 SENAO 0 FIMSE",
      "SE A = 1 ENTAO 5 FIMSE",
      "DECL I, S; REPITA SETVAR(I, I + 1); SETVAR(S, S + I * A) ATE I >= 4; S",
      "DECL I; REPITA SETVAR(I, I + 1) ATE I > 100; I",
      "REPITA 1 ATE 'A'",
      "DECL X; SETVAR(X, 'A'); X",
      "DECL X; SETVAR(X, 'A'); -X",
      "'10/03/2006' - '01/03/2006' + A",
      "'01/03/2006' + A",
      "A + '01/03/2006'",
      "'01/03/2006' - A",
      "SE 'ABC' < 'ABD' ENTAO 'sim' SENAO 'não' FIMSE",
      "'A' + 'B'",
      "'A' * A",
      "DIFERENCA(A, B) + SOMA10(1, 2, 3, 4, 5, 6, 7, 8, 9, A)",
      "NADA(A) + A",
      "FALHA(A) + 1",
      "UMNOMEMUITOLONGODEMAIS(1) * A",
      "A * 1@300 * 1@300",
      "A - 1@308 * 10",
      "1 % 0.5",
      "A * 2 + T",
      "SE T = 'xy' ENTAO A * 2 SENAO B FIMSE",
      "A + B * (DT - '01/01/2006') - DT",
      "A * 3 + ERRO",
      "A + VAZIA * 2 + VAZIA",
      "REPITA A ATE 0",
      "1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22 + 23 + "
      "24 + 25 + 26 + 27 + 28 + 29 + 30 + 31 + 32 + 33 + 34 + 35",
      "A + (B * (C - (D / (A + (B * (C - (D / (A + (B * (C - D))))))))))",
      "MAX(A, 2) - MIN(B, 1) + A % 2 + A ^ 2",
      "SE A <> B E A <= B ENTAO 1 SENAO -A FIMSE",
      "A / (B - B)",
      "DECL I; SETVAR(I, A); I * 2",
  };
  // The sets lead the same text down different ways: with zeros A / B fails, with A at 1 RAIZ(-A)
  // fails, and with A at -2 RAIZ(A) does.
  const double valores[][4] = {{1, 2, 3, 4}, {3.25, 17.5, 0.125, 2.34567}, {0, 0, 0, 0}, {-2, 5, -0.5, 1e-9}};
  for (const char* texto : textos)
    for (const auto& vs : valores) {
      SCOPED_TRACE(texto);
      FormulaHostMisto h;
      std::copy(std::begin(vs), std::end(vs), h.Valores);
      auto c = std::make_unique<TCodigoFormula>();
      ASSERT_EQ(CompilaFormula(S(texto), *c, h.Variaveis.data(), h.Funcoes.data()), 0);
      // the untraced run applies an operand and the arithmetic that follows it in one step
      const FormulaDesfecho direto = FormulaRoda(h, *c, {});
      const FormulaDesfecho rastreado = FormulaRoda(h, *c, [](const QString&, int, const TValorFormula*) {});
      EXPECT_EQ(direto, rastreado) << vs[0] << " " << direto.Codigo << " " << rastreado.Codigo << " "
                                   << direto.Falha.toStdString();
      // and so do the decoded steps
      const FormulaDesfecho passos = FormulaRodaPassos(h, *c);
      EXPECT_EQ(passos, rastreado) << vs[0] << " " << passos.Codigo << " " << rastreado.Codigo << " "
                                   << passos.Falha.toStdString();
    }
  LimiteRepeticoesFormula = limite;
}

// The units present at the time of the run decide the result, so nothing remembered from compiling
// may replace them.
TEST(FormulaEvaluation, CodeChangedAfterCompilingRunsAsWritten)
{
  Host h;
  auto c = std::make_unique<TCodigoFormula>();
  ASSERT_EQ(CompilaFormula(S("1 + 2"), *c, h.Variaveis.data(), h.Funcoes.data()), 0);
  TValorFormula v;
  ASSERT_EQ(ExecutaCodigoFormula(*c, h.Variaveis.data(), {}, v, h.Funcoes.data()), 0);
  EXPECT_EQ(v.Numero, 3);
  // the units become "1 - 2"
  const qint32 menos[] = {51, 51, 1, 0};
  std::copy(std::begin(menos), std::end(menos), c->Codigo);
  ASSERT_EQ(ExecutaCodigoFormula(*c, h.Variaveis.data(), {}, v, h.Funcoes.data()), 0);
  // 51 is the constant 1 and the unit 1 subtracts, so this run takes 1 from 1 and gives 0.
  EXPECT_EQ(v.Numero, 0);
  // a copy of the compiled form runs on its own units
  ASSERT_EQ(CompilaFormula(S("A * 2"), *c, h.Variaveis.data(), h.Funcoes.data()), 0);
  // A was 0 while compiling and is 21 now; the copy reads it when it runs and gives 21 * 2 = 42.
  const TCodigoFormula copia = *c;
  h.Valores[0] = 21;
  ASSERT_EQ(ExecutaCodigoFormula(copia, h.Variaveis.data(), {}, v, h.Funcoes.data()), 0);
  EXPECT_EQ(v.Numero, 42);
}

// Strings together random pieces of the language and compares the three ways of running for the
// texts that happen to compile.
TEST(FormulaEvaluation, RandomTextsRunAlikeUntracedAndTraced)
{
  ShortDateFormat f("dd/mm/yyyy");
  const qint64 limite = LimiteRepeticoesFormula;
  LimiteRepeticoesFormula = 50;
  const QStringList pedacos = {
      S("SE "),        S(" ENTAO "),    S(" SENAO "), S(" FIMSE"), S("REPITA "),
      S(" ATE "),      S("SETVAR(X, "), S("NAO "),    S("("),      S(")"),
      S(";"),          S("+"),          S("-"),       S("*"),      S("/"),
      S("%"),          S(">"),          S("="),       S(" E "),    S(" OU "),
      S("1"),          S("0"),          S("2.5"),     S("'ab'"),   S("'01/02/2003'"),
      S("X"),          S("A"),          S("B"),       S("ARRED("), S("MAX("),
      S("DIFERENCA("), S(","),
  };
  QRandomGenerator rng(20261213);
  int comparados = 0;
  for (int i = 0; i < 60000; ++i) {
    QString texto = S("DECL X; ");
    // From 1 to 19 pieces, since the upper bound is excluded.
    const int n = int(rng.bounded(1, 20));
    for (int k = 0; k < n; ++k)
      texto += pedacos.at(int(rng.bounded(pedacos.size())));
    Host h;
    // One positive and one negative value, so that comparisons and signs can go either way.
    h.Valores[0] = 3;
    h.Valores[1] = -2;
    auto c = std::make_unique<TCodigoFormula>();
    if (CompilaFormula(texto, *c, h.Variaveis.data(), h.Funcoes.data()) != 0)
      continue;
    SCOPED_TRACE(texto.toStdString());
    const FormulaDesfecho rastreado = FormulaRoda(h, *c, [](const QString&, int, const TValorFormula*) {});
    EXPECT_EQ(FormulaRoda(h, *c, {}), rastreado);
    EXPECT_EQ(FormulaRodaPassos(h, *c), rastreado);
    ++comparados;
  }
  // Makes sure that enough of the random texts compiled for the comparison to mean something.
  EXPECT_GT(comparados, 800);
  LimiteRepeticoesFormula = limite;
}

// Units a compiler would not write, at the edges of the code: the decoded steps stop or
// go on where the units do.
TEST(FormulaEvaluation, HandMadeCodeRunsAlikeThroughDecodedSteps)
{
  const qint64 limite = LimiteRepeticoesFormula;
  LimiteRepeticoesFormula = 50;
  struct Caso {
    const char* Nome;
    // The places between Inicio and Fim are 0, so a run that gets there ends.
    std::vector<qint32> Inicio;  // units from 0
    std::vector<qint32> Fim;  // units that end at the last unit of the code
    int NumVariaveis;
    int Erro;
    double Valor;
  };
  // A jump of -(20000 + n) goes to index n. 3000 is outside the 2048 units and gives 11, while
  // 2047 is the last unit, a 0, and ends the run with the 1 pushed before. In the loop ended by
  // its count the variable becomes 1, then 2, which equals 1 + 1, and 2 is the result.
  const Caso casos[] = {
      {"jump past the code", {51, -(20000 + 3000)}, {}, 0, 11, 0},
      {"jump onto the last unit, a zero", {51, -(20000 + 2047)}, {}, 0, 0, 1},
      {"the last units run off the code", {-(20000 + 2046)}, {51, 51}, 0, 11, 0},
      {"an operator on the last unit", {-(20000 + 2046)}, {51, 2}, 0, 11, 0},
      {"a loop that never ends", {52, -1}, {}, 0, 12, 0},
      {"a loop ended by its count", {-30000, 30000, 51, 2, 43, 30000, 51, 51, 2, 9, -1, 30000, 0}, {}, 1, 0, 2},
      {"units that are no operation", {51, 51, 17, 0}, {}, 0, 11, 0},
      {"an intrinsic unit past the last", {51, 44, 0}, {}, 0, 11, 0},
      {"a number divided by the zero constant", {51, 52, 4, 0}, {}, 0, 5, 0},
      {"the zero constant divided", {52, 51, 4, 0}, {}, 0, 0, 0},
      {"discard and keep on an empty stack", {32766, 32767, 51, 0}, {}, 0, 0, 1},
      {"a reference to a variable not declared", {-30001, 51, 43, 0}, {}, 1, 7, 0},
      {"nothing to return", {51, 32766, 0}, {}, 0, 8, 0},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    Host h;
    auto c = std::make_unique<TCodigoFormula>();
    // Compiling a plain 1 first gives a form whose constants are in place; after that only the
    // units and the number of variables are replaced.
    ASSERT_EQ(CompilaFormula(S("1"), *c, h.Variaveis.data(), h.Funcoes.data()), 0);
    std::fill(std::begin(c->Codigo), std::end(c->Codigo), 0);
    std::copy(caso.Inicio.begin(), caso.Inicio.end(), c->Codigo);
    // Placed so that the last unit of Fim falls on the last unit of the code, where reading one
    // further would leave the array.
    std::copy(caso.Fim.begin(), caso.Fim.end(), std::end(c->Codigo) - caso.Fim.size());
    c->NumVariaveis = quint8(caso.NumVariaveis);
    const FormulaDesfecho unidades = FormulaRoda(h, *c, {});
    EXPECT_EQ(unidades.Codigo, caso.Erro);
    if (caso.Erro == 0) {
      EXPECT_EQ(unidades.Numero, caso.Valor);
    }
    // The decoded steps are held to the outcome of the units, error code included, and not to a
    // table of their own.
    EXPECT_EQ(FormulaRodaPassos(h, *c), unidades);
  }
  // every unit discards: the run goes off the end of the code
  auto c = std::make_unique<TCodigoFormula>();
  // With no 0 anywhere the run passes the last unit and must stop there with 11. Discarding is
  // allowed on an empty stack, so no stack error ends it earlier.
  std::fill(std::begin(c->Codigo), std::end(c->Codigo), cfDescarta);
  Host h;
  EXPECT_EQ(FormulaRoda(h, *c, {}).Codigo, 11);
  EXPECT_EQ(FormulaRodaPassos(h, *c), FormulaRoda(h, *c, {}));
  LimiteRepeticoesFormula = limite;
}
