/*
 * Runs a compiled formula on a small value stack and hands back its result, and also converts
 * formula texts to and from Windows-1252. Two engines do the same work: one reads the raw code
 * units and can trace them, the other runs steps that DecodificaFormula prepared from those units.
 * They share the operator, intrinsic and arithmetic helpers, so a change of rule there reaches
 * both, while a change in the handling of one unit has to be made twice. Faults of the formula
 * come back as error codes; floating-point faults leave as exceptions. The step engine still reads
 * constants, texts and the variable count from the compiled form, so the two must belong together.
 */
#include "uformula.h"
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

// The formula evaluator and the value helpers.

EInvalidOp::EInvalidOp() : EMathError(QStringLiteral("Operação inválida de ponto flutuante")) {}
EZeroDivide::EZeroDivide() : EMathError(QStringLiteral("Divisão por zero em ponto flutuante")) {}
EOverflow::EOverflow() : EMathError(QStringLiteral("Estouro de ponto flutuante")) {}
// The message passes through MensagemErroExecucao, which replaces a code outside 0-12, while the
// Codigo member keeps the number as given, and the engines return that number.
EErroExecucaoFormula::EErroExecucaoFormula(int Codigo) : Exception(MensagemErroExecucao(Codigo)), Codigo(Codigo) {}

// Both engines compare against this at a backward conditional jump that is taken; a run may take
// exactly this many and fails on the next one.
qint64 LimiteRepeticoesFormula = 10000000;

namespace {

// Windows-1252 characters 0x80-0x9F; 0 where the code page has none.
const char16_t Cp1252Altos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QByteArray ParaWindows1252(const QString& Texto)
{
  QByteArray r(Texto.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Texto.size(); ++i) {
    const char16_t c = Texto[i].unicode();
    char b = '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      b = char(c);
    } else {
      // The euro sign matches k = 0 and gives byte 0x80. The second test lets the positions
      // without a character pass through by number, so U+0081 gives 0x81 and DeWindows1252 turns
      // it back into U+0081.
      for (int k = 0; k < 32; ++k)
        if (Cp1252Altos[k] == c || (Cp1252Altos[k] == 0 && c == 0x80 + k)) {
          b = char(0x80 + k);
          break;
        }
    }
    r[i] = b;
  }
  return r;
}

QString DeWindows1252(const char* Dados, qsizetype Tamanho)
{
  QString r(Tamanho, Qt::Uninitialized);
  QChar* d = r.data();
  for (qsizetype i = 0; i < Tamanho; ++i) {
    const quint8 b = quint8(Dados[i]);
    // Outside 0x80-0x9F the byte value is the Unicode value. Inside that range a zero in the table
    // also keeps the byte value, which mirrors ParaWindows1252.
    char16_t c = b;
    if (b >= 0x80 && b <= 0x9F && Cp1252Altos[b - 0x80])
      c = Cp1252Altos[b - 0x80];
    d[i] = QChar(c);
  }
  return r;
}

// The bytes are copied, so the array stays valid after the pool is gone. The length comes from the
// prefix, so a zero byte inside the text is kept.
QByteArray BytesDoValor(const TValorFormula& Valor)
{
  if (Valor.Tipo != tvfTexto || !Valor.Texto)
    return QByteArray();
  return QByteArray(reinterpret_cast<const char*>(Valor.Texto + 1), Valor.Texto[0]);
}

QString TextoDoValor(const TValorFormula& Valor)
{
  if (Valor.Tipo != tvfTexto || !Valor.Texto)
    return QString();
  return DeWindows1252(reinterpret_cast<const char*>(Valor.Texto + 1), Valor.Texto[0]);
}

QByteArray TextoPrefixado(const QString& Texto)
{
  // The cut comes before the conversion because the length has to fit one byte; with one byte per
  // unit, b never exceeds 255. "ABC" gives the byte 3 followed by the three letters, and an empty
  // text gives a single zero byte.
  const QByteArray b = ParaWindows1252(Texto.left(255));
  return char(quint8(b.size())) + b;
}

QString MensagemErroExecucao(int Codigo)
{
  // The error code is the index, so the order must follow the er constants.
  static const char* const Textos[] = {
      "Nenhum erro",
      "Erro interno: tag expressão condicional",
      "Parâmetro não numérico para função intrínseca",
      "Operação inválida para os tipos dos operandos",
      "Função não existente",
      "Divisão por zero",
      "Parâmetro de COTAN inválido",
      "Atribuição inválida",
      "Nenhum valor de retorno",
      "Parâmetro de RAIZ inválido",
      "Código de erro inválido - Contate o suporte",
      "Estouro/underflow de pilha",
      "Limite de repetições excedido (laço sem fim)",
  };
  // A callback may raise a code of its own, such as 99; it then shows the text of entry 10 instead
  // of reading past the table.
  if (Codigo < 0 || Codigo > 12)
    Codigo = 10;
  return QString::fromUtf8(Textos[Codigo]);
}

QString NomeOperacaoFormula(int Codigo)
{
  // Entries 1-14 are indexed by the operator's code unit; the last one serves a number outside the
  // table.
  static const char* const Nomes[] = {
      "Nenhum erro",     "Subtracao",        "Adicao",          "Multiplicacao",
      "Divisao",         "Resto da divisao", "Exponenciacao",   "Comparacao (<)",
      "Comparacao (>)",  "Comparacao (=)",   "Comparacao (<=)", "Comparacao (>=)",
      "Comparacao (<>)", "E logico",         "OU logico",       "Operador invalido - Contacte o suporte ",
  };
  if (Codigo < 0 || Codigo > 15)
    Codigo = 15;
  return QString::fromLatin1(Nomes[Codigo]);
}

namespace {

// These values index the texts of MensagemErroExecucao. Number 10 is missing here because that
// entry is the message for an unknown code.
constexpr int erTipoCondicao = 1;
constexpr int erNaoNumerico = 2;
constexpr int erTipos = 3;
constexpr int erFuncaoInexistente = 4;
constexpr int erDivisaoZero = 5;
constexpr int erCotan = 6;
constexpr int erAtribuicao = 7;
constexpr int erSemRetorno = 8;
constexpr int erRaiz = 9;
constexpr int erPilha = 11;

// Indexed by code unit minus 21, so ABS is unit 21 and SETVAR is unit 43. The trace takes its
// names from here.
const char* const NomesIntrinsecas[] = {
    "ABS",  "ATAN", "COS",  "EXP",  "INT",   "LOG",  "LN",    "NAO", "SEN", "RAIZ", "TAN",    "ASEN",
    "ACOS", "SINH", "COSH", "TANH", "COTAN", "TETO", "ARRED", "MAX", "MIN", "FRAC", "SETVAR",
};

// A zero base is settled before std::pow: 0 ^ 0 is 1, 0 ^ 2 is 0 and 0 ^ -1 raises a division by
// zero, as an exception and not as an error code.
double Potencia(double Base, double Expoente)
{
  if (Base == 0.0) {
    if (Expoente == 0.0)
      return 1.0;
    if (Expoente < 0.0)
      throw EZeroDivide();
    return 0.0;
  }
  // A negative base needs a whole exponent to have a real result; (-8) ^ 0.5 stops here.
  if (Base < 0.0 && std::trunc(Expoente) != Expoente)
    throw EInvalidOp();
  // A negative base with a whole exponent keeps its sign by parity: (-2) ^ 3 is -8.
  return Verifica(std::pow(Base, Expoente));
}

double Logaritmo(double Valor, bool Decimal)
{
  // Without this test the logarithm of zero would be minus infinity, which the caller's Verifica
  // would report as an overflow and not as a division by zero.
  if (Valor == 0.0)
    throw EZeroDivide();
  if (Valor < 0.0)
    throw EInvalidOp();
  return Decimal ? std::log10(Valor) : std::log(Valor);
}

// Orders by Windows-1252 byte value, not by language rules, so "Z" comes before "a". When one text
// begins the other, the shorter is the smaller: "AB" against "ABC" gives -1.
int ComparaTextos(const quint8* A, const quint8* B)
{
  const int na = A[0], nb = B[0];
  const int r = std::memcmp(A + 1, B + 1, size_t(qMin(na, nb)));
  if (r != 0)
    return r < 0 ? -1 : 1;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

// 1.0 or 0.0 for comparison Op (7-12) from the comparison's sign.
inline double Comparacao(int Op, int Sinal)
{
  switch (Op) {
  case 7: return Sinal < 0;
  case 8: return Sinal > 0;
  case 9: return Sinal == 0;
  case 10: return Sinal <= 0;
  case 11: return Sinal >= 0;
  default: return Sinal != 0;
  }
}

// Drops the fraction toward zero, so 1.9 and -1.9 days count as 1 and -1.
qint32 DiasInteiros(double Valor)
{
  const double t = std::trunc(Valor);
  // Written as a negation so that a value that is not a number fails too. The conversion below is
  // undefined in C++ for values outside the 32-bit range.
  if (!(t >= -2147483648.0 && t <= 2147483647.0))
    throw EInvalidOp();
  return qint32(t);
}

// Binary operator Op on A (left, receives the result) and B.
int Opera(int Op, TValorFormula& A, const TValorFormula& B)
{
  // The kinds of the two operands choose the block. Pairs and operators without a rule end in
  // erTipos. A is written last, so an error code leaves both operands as they were.
  if (A.Tipo == tvfNumero && B.Tipo == tvfNumero) [[likely]] {
    const double x = A.Numero, y = B.Numero;
    double r;
    switch (Op) {
    case 1: r = x - y; break;
    case 2: r = x + y; break;
    case 3: r = x * y; break;
    // A zero divisor gives an error code here, while a quotient too large for a double reaches
    // Verifica below and raises an exception.
    case 4:
      if (y == 0.0)
        return erDivisaoZero;
      r = x / y;
      break;
    case 5: {
      // The remainder works on whole parts, so 7.9 and 2.9 give 7 % 2 = 1. A divisor of 0.5
      // becomes 0 and counts as a division by zero. The sign follows the left operand: -7 and 3
      // give -1.
      const qint64 a = Trunca(x), b = Trunca(y);
      if (b == 0)
        return erDivisaoZero;
      // The remainder by -1 is zero for any whole number; computing it for the smallest 64-bit
      // value would overflow.
      r = b == -1 ? 0.0 : double(a % b);
      break;
    }
    case 6: r = Potencia(x, y); break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
      // Numbers at most 0.000001 apart count as equal in all six comparisons, so 0.1 + 0.2 equals
      // 0.3, and 1 < 1.0000005 is false while 1 >= 1.0000005 is true. The tolerance is absolute
      // and does not grow with the operands.
      const int sinal = std::fabs(x - y) <= 0.000001 ? 0 : (x < y ? -1 : 1);
      r = Comparacao(Op, sinal);
      break;
    }
    // The logical operators work by product and sum, so 2 and 3 give 6 here and 1 and 1 give 2
    // below. A conditional jump only asks whether the value is zero, so both count as true.
    case 13: r = x * y; break;
    case 14: r = x + y; break;
    default: return erTipos;
    }
    // The check covers the whole switch: 1e308 * 10 becomes an infinity and raises an overflow
    // before A changes.
    A.Numero = Verifica(r);
    return 0;
  }
  if (A.Tipo == tvfData && B.Tipo == tvfData) {
    if (Op == 1) {
      // The right operand goes first: for A - B the call runs from B to A.
      A = ValorNumero(DiasEntreDatas(B.Data, A.Data));
      return 0;
    }
    if (Op >= 7 && Op <= 12) {
      A = ValorNumero(Comparacao(Op, ComparaDataPacked(A.Data, B.Data)));
      return 0;
    }
    return erTipos;
  }
  if (A.Tipo == tvfTexto && B.Tipo == tvfTexto) {
    if (Op >= 7 && Op <= 12) {
      // A is replaced by a number here, so the text pointers must be compared before the
      // assignment, as the nested call does.
      A = ValorNumero(Comparacao(Op, ComparaTextos(A.Texto, B.Texto)));
      return 0;
    }
    return erTipos;
  }
  if (A.Tipo == tvfData && B.Tipo == tvfNumero && (Op == 1 || Op == 2)) {
    // The sum works on a copy, so A still holds its date if DiasInteiros raises.
    TDataPacked d = A.Data;
    const qint32 dias = DiasInteiros(B.Numero);
    if (Op == 2)
      SomaDias(d, dias);
    else
      SubtraiDias(d, dias);
    A = ValorData(d);
    return 0;
  }
  // Addition accepts the number on either side; a number minus a date has no rule and falls to
  // erTipos.
  if (A.Tipo == tvfNumero && B.Tipo == tvfData && Op == 2) {
    TDataPacked d = B.Data;
    SomaDias(d, DiasInteiros(A.Numero));
    A = ValorData(d);
    return 0;
  }
  return erTipos;
}

// The floor of Y without a call: a value of 2^52 or more (or not finite) is whole already.
// Y is never -0 here (a sum with 0.5).
inline double Piso(double Y)
{
  // The negated test also returns a value that is not a number, and it keeps the conversion below
  // within the 64-bit range.
  if (!(std::fabs(Y) < 4503599627370496.0))
    return Y;
  const double t = double(qint64(Y));
  // The conversion drops the fraction toward zero, which is one too high for a negative fraction:
  // -2.5 converts to -2, and as -2 > -2.5 the result is -3.
  return t > Y ? t - 1.0 : t;
}

// Sign change and one-operand intrinsics on X.
int Intrinseca(int Op, double& X)
{
  // X is written only at the end, so an error code or an exception leaves the operand unchanged.
  const double x = X;
  double r;
  switch (Op) {
  case 20: r = -x; break;
  case 21: r = std::fabs(x); break;
  case 23: r = std::cos(x); break;
  case 24: r = std::exp(x); break;
  case 25: r = std::trunc(x); break;
  case 26: r = Logaritmo(x, true); break;
  case 27: r = Logaritmo(x, false); break;
  // Only an exact zero turns into 1; the tolerance of the comparisons does not apply here.
  case 28: r = x == 0.0 ? 1.0 : 0.0; break;
  case 29: r = std::sin(x); break;
  case 30:
    if (x < 0.0)
      return erRaiz;
    r = std::sqrt(x);
    break;
  // The tangent is formed from sine and cosine so that a cosine of exactly zero can return a code;
  // it shares that code with the cotangent.
  case 31: {
    const double c = std::cos(x);
    if (c == 0.0)
      return erCotan;
    r = std::sin(x) / c;
    break;
  }
  case 37: {
    const double s = std::sin(x);
    if (s == 0.0)
      return erCotan;
    r = std::cos(x) / s;
    break;
  }
  case 38: r = std::ceil(x); break;
  // Halves go up, toward the larger number: 2.5 gives 3 and -2.5 gives -2.
  case 39: r = Piso(x + 0.5); break;
  // The fraction keeps the sign of its number: -2.75 gives -0.75.
  case 42: r = x - std::trunc(x); break;
  default: return erFuncaoInexistente;  // ATAN, ASEN, ACOS, SINH, COSH, TANH
  }
  X = Verifica(r);
  return 0;
}

// Verifica in one operation less: X - X is 0 for a finite X and not a number otherwise.
[[gnu::always_inline]] inline double VerificaPasso(double Valor)
{
  // An infinity minus itself is not a number either, so one test catches both faults. The original
  // value is passed on because FalhaPontoFlutuante tells them apart by it.
  if (std::isnan(Valor - Valor)) [[unlikely]]
    FalhaPontoFlutuante(Valor);
  return Valor;
}

// An operand followed by "-", "+", "*" or "/" on two numbers is applied at once,
// without pushing it; false leaves it to the general path.
[[gnu::always_inline]] inline bool OperaDireto(qint32 Op, TValorFormula& A, double Y)
{
  // The caller must have checked that A is a number, since its kind is not looked at here.
  double r;
  switch (Op) {
  case 1: r = A.Numero - Y; break;
  case 2: r = A.Numero + Y; break;
  case 3: r = A.Numero * Y; break;
  case 4:
    // Refusing a zero divisor, with A untouched, sends the operation to Opera, which returns
    // erDivisaoZero.
    if (Y == 0.0)
      return false;
    r = A.Numero / Y;
    break;
  default: return false;
  }
  A.Numero = VerificaPasso(r);
  return true;
}

// Copies a value field by field: a value a callback has just written is read back
// without a wide load over narrower stores.
inline void Copia(TValorFormula& Destino, const TValorFormula& Origem)
{
  Destino.Tipo = Origem.Tipo;
  // The union moves as eight raw bytes whatever the kind, so a text copies its pointer and not its
  // characters.
  std::memcpy(&Destino.Numero, &Origem.Numero, sizeof(double));
}

// Raw slots: the stack and the variables are not cleared on each run (nor built one by
// one).
union TSlot {
  // The member defaults of TValorFormula would initialise a plain array slot by slot. The engines
  // lay these slots over raw bytes instead, so a slot holds nothing meaningful until it is
  // written.
  TValorFormula V;
};

QString TextoPasso(const QString& Texto) { return Texto.left(255); }

}  // namespace

namespace {

// The run, with and without the trace (the untraced one carries no trace tests).
template <bool Rastreia> int Executa(const TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                                     const TFormulaTrace& Trace, TValorFormula& Resultado,
                                     const TEntradaFuncao* Funcoes)
{
  // One block holds three regions: slot 0 for function results, slots 1-30 for the stack and then
  // 255 variables. sp is the index of the top, and 0 means an empty stack.
  alignas(TSlot) unsigned char memoria[sizeof(TSlot) * (TamanhoPilhaFormula + 1 + MaxVariaveisFormula)];
  TSlot* const pilha = reinterpret_cast<TSlot*>(memoria);
  TSlot* const variaveis = pilha + TamanhoPilhaFormula + 1;
  const int numVariaveis = Codigo.NumVariaveis;
  // Only the declared variables are set to zero. The slots after them stay uninitialised, which is
  // why a variable number is checked against numVariaveis before use.
  for (int i = 0; i < numVariaveis; ++i)
    variaveis[i].V = ValorNumero(0.0);
  constexpr bool rastreia = Rastreia;
  int sp = 0;
  int pc = 0;
  // One counter serves the whole run: the repetitions of different loops add up.
  qint64 voltas = 0;
  TValorFormula corrente;
  // Ends a run with a code. Resultado is written only when the run ends well, so after a failure
  // it still has the caller's value.
  auto falha = [&](int Erro) {
    if constexpr (rastreia)
      Trace(TextoPasso(QStringLiteral("Erro : %1").arg(MensagemErroExecucao(Erro))), 0, nullptr);
    return Erro;
  };
  auto passo = [&](const QString& Texto, int Quantos, const TValorFormula* Valores) {
    Trace(TextoPasso(Texto), Quantos, Valores);
  };

  for (;;) {
    // Code that runs or jumps past its end stops with the stack error.
    if (pc < 0 || pc >= TamanhoCodigoFormula) [[unlikely]]
      return falha(erPilha);
    const qint32 u = Codigo.Codigo[pc++];
    // The range of a unit gives its meaning: 50-99 a constant, 100-9999 a function, 10000-29999 a
    // system variable, 30000-32765 a variable's value, 1-43 operators and intrinsics. Below zero,
    // down to -19999 is a conditional jump, down to -29999 a plain jump, and the rest are
    // references.
    if (u >= 50) {
      if (u <= 99) {
        const TValorFormula& k = Codigo.Constantes[u - 50];
        // Looks one unit ahead to save a push. The unsigned subtraction holds for units 1-4 only,
        // because 0 wraps to a huge number. With 10 on the top, constant 3 and unit 1, the top
        // becomes 7 and the operator unit is skipped. The trace needs both steps, so it never
        // takes this path.
        if (!rastreia && pc < TamanhoCodigoFormula && quint32(Codigo.Codigo[pc] - 1) < 4 && sp > 0 &&
            k.Tipo == tvfNumero && pilha[sp].V.Tipo == tvfNumero &&
            OperaDireto(Codigo.Codigo[pc], pilha[sp].V, k.Numero)) {
          ++pc;
          continue;
        }
        // The test must come before the push: one slot further would be the first variable.
        if (sp >= TamanhoPilhaFormula) [[unlikely]]
          return falha(erPilha);
        TValorFormula& v = pilha[++sp].V;
        v = Codigo.Constantes[u - 50];
        // The table holds a pool position, so the copy on the stack gets a real pointer; the table
        // itself does not change.
        if (v.Tipo == tvfTexto)
          v.Texto = &Codigo.Textos[v.PosicaoTexto];
        if constexpr (rastreia)
          passo(QStringLiteral("Constante literal"), 1, &v);
      } else if (u <= 9999) {
        const TEntradaFuncao& f = Funcoes[u - 100];
        const int n = f.NumParametros;
        // A call removes n values and adds one. With a full stack of 30, a function of one
        // argument still fits but one without arguments does not.
        if (sp < n || sp - n >= TamanhoPilhaFormula) [[unlikely]]
          return falha(erPilha);
        // The arguments are read where they lie on the stack: with sp = 5 and n = 2 they are slots
        // 4 and 5. Without arguments the callback gets -1 as the highest index.
        const TValorFormula* argumentos = &pilha[sp - n + 1].V;
        const QString nome = rastreia ? QString::fromLatin1(f.Nome) : QString();
        if constexpr (rastreia)
          passo(QStringLiteral("Chamada a funcao %1").arg(nome), qMin(n, 3), argumentos);
        // The result goes to slot 0 because the arguments still fill the stack while the callback
        // runs. It starts as the number 0, which is also the result when the entry has no
        // callback.
        TValorFormula& r = pilha[0].V;
        r.Tipo = tvfNumero;
        r.Numero = 0.0;
        if (f.Callback) {
          try {
            f.Callback(r, argumentos, n - 1);
          } catch (const EErroExecucaoFormula& E) {
            // Only this exception becomes a code; others pass through to the caller of the run.
            return falha(E.Codigo);
          }
        }
        sp -= n;
        Copia(pilha[++sp].V, r);
        if constexpr (rastreia)
          passo(QStringLiteral("Resultado da funcao %1").arg(nome), 1, &pilha[sp].V);
      } else if (u <= 29999) {
        if (sp >= TamanhoPilhaFormula) [[unlikely]]
          return falha(erPilha);
        const TEntradaVariavelSistema& e = Variaveis[u - 10000];
        // the value is written straight into its stack slot
        TValorFormula& r = pilha[sp + 1].V;
        r.Tipo = tvfNumero;
        r.Numero = 0.0;
        if (e.Callback) {
          try {
            e.Callback(r);
          } catch (const EErroExecucaoFormula& E) {
            return falha(E.Codigo);
          }
        }
        // The same shortcut as for constants. sp has not moved yet, so the value just read lies
        // above the top and the next push overwrites it.
        if (!rastreia && pc < TamanhoCodigoFormula && quint32(Codigo.Codigo[pc] - 1) < 4 && sp > 0 &&
            r.Tipo == tvfNumero && pilha[sp].V.Tipo == tvfNumero &&
            OperaDireto(Codigo.Codigo[pc], pilha[sp].V, r.Numero)) {
          ++pc;
          continue;
        }
        ++sp;
        if constexpr (rastreia)
          passo(QStringLiteral("Variável %1").arg(QString::fromLatin1(e.Nome)), 1, &r);
      } else if (u < cfDescarta) {
        const int n = u - 30000;
        if (n >= numVariaveis || sp >= TamanhoPilhaFormula) [[unlikely]]
          return falha(erPilha);
        Copia(pilha[++sp].V, variaveis[n].V);
        if constexpr (rastreia)
          passo(QStringLiteral("Valor atual da %1a. variável").arg(n + 1), 1, &pilha[sp].V);
      } else if (u == cfDescarta) {
        // On an empty stack this does nothing and is no error.
        if (sp > 0)
          --sp;
      } else if (u == cfResultado) {
        if (sp > 0)
          Copia(corrente, pilha[sp].V);
      } else {
        return falha(erPilha);
      }
    } else if (u > 0) {
      if (u <= 14) {
        if (sp < 2) [[unlikely]]
          return falha(erPilha);
        // The right operand is on the top and the left one below it, where the result goes: 7 - 2
        // pushes 7, then 2, and leaves 5 in the slot of the 7.
        const TValorFormula& b = pilha[sp].V;
        TValorFormula& a = pilha[sp - 1].V;
        if constexpr (rastreia) {
          const TValorFormula ops[2] = {a, b};
          passo(NomeOperacaoFormula(u), 2, ops);
        }
        // arithmetic of two numbers, the common case, inline
        if (rastreia || a.Tipo != tvfNumero || b.Tipo != tvfNumero || !OperaDireto(u, a, b.Numero))
          if (const int e = Opera(u, a, b))
            return falha(e);
        --sp;
        if constexpr (rastreia)
          passo(QStringLiteral("Resultado %1").arg(NomeOperacaoFormula(u)), 1, &a);
      } else if (u >= 20 && u <= 43) {
        // MAX, MIN and SETVAR take two values; the other units of this range take one.
        const bool dois = u == 40 || u == 41 || u == 43;
        if (sp < (dois ? 2 : 1)) [[unlikely]]
          return falha(erPilha);
        TValorFormula& x = pilha[sp].V;
        if constexpr (rastreia) {
          const QString nome = u == 20
                                   ? QStringLiteral("Troca de sinal")
                                   : QStringLiteral("Funcao interna %1").arg(QLatin1String(NomesIntrinsecas[u - 21]));
          passo(nome, dois ? 2 : 1, dois ? &pilha[sp - 1].V : &x);
        }
        // Assignment comes before the number test because the value may be of any kind.
        if (u == 43) {
          TValorFormula& ref = pilha[sp - 1].V;
          if (ref.Tipo != tvfReferencia || ref.Variavel < 0 || ref.Variavel >= numVariaveis)
            return falha(erAtribuicao);
          // The number is kept aside because Variavel shares its storage with the value, and the
          // copy into ref below overwrites it while the trace still needs it.
          const int n = ref.Variavel;
          Copia(variaveis[n].V, x);
          // The assigned value takes the place of the reference, so an assignment is itself an
          // expression with a value.
          Copia(ref, x);
          --sp;
          if constexpr (rastreia)
            passo(QStringLiteral("Atribui valor a %1 a. variável").arg(n + 1), 1, &ref);
          continue;
        }
        if (x.Tipo != tvfNumero)
          return falha(erNaoNumerico);
        if (dois) {
          TValorFormula& a = pilha[sp - 1].V;
          if (a.Tipo != tvfNumero)
            return falha(erNaoNumerico);
          // Unit 40 keeps the larger and 41 the smaller: 3 and 5 leave 5 or 3. The comparison is
          // exact, without the tolerance of the operators.
          if (u == 40 ? a.Numero < x.Numero : a.Numero > x.Numero)
            a.Numero = x.Numero;
          --sp;
        } else if (u == 39) {
          // ARRED, the common one, inline
          x.Numero = Verifica(Piso(x.Numero + 0.5));
        } else if (const int e = Intrinseca(u, x.Numero)) {
          return falha(e);
        }
        if constexpr (rastreia)
          passo(QStringLiteral("Resultado da funcao interna"), 1, &pilha[sp].V);
      } else {
        return falha(erPilha);
      }
    } else if (u == cfFim) {
      // The result is whatever is on the top; values below it are ignored, and an empty stack
      // means the formula returned nothing.
      if (sp == 0)
        return falha(erSemRetorno);
      Copia(corrente, pilha[sp].V);
      if constexpr (rastreia)
        passo(QStringLiteral("Resultado da formula"), 1, &corrente);
      Copia(Resultado, corrente);
      return 0;
    } else if (u <= -30000) {
      if (sp >= TamanhoPilhaFormula) [[unlikely]]
        return falha(erPilha);
      TValorFormula& v = pilha[++sp].V;
      v.Tipo = tvfReferencia;
      // The unit -30002 refers to variable 2, counted from 0.
      v.Variavel = -u - 30000;
    } else if (u <= -20000) {
      // The unit -20015 continues at position 15.
      pc = -u - 20000;
    } else {
      if (sp < 1) [[unlikely]]
        return falha(erPilha);
      // The condition is copied before its slot is given up, and it is consumed whether or not the
      // jump is taken.
      const TValorFormula c = pilha[sp--].V;
      if (c.Tipo != tvfNumero)
        return falha(erTipoCondicao);
      if (c.Numero == 0.0) {
        // The target is stored negated and one lower, so that position 0 becomes -1 and does not
        // collide with the end unit; -16 leads to 15. The jump is taken when the condition is
        // zero; otherwise the run goes on with the next unit.
        const int destino = -u - 1;
        // pc is already past the jump here, so a jump to itself counts as backward too.
        if (destino < pc && ++voltas > LimiteRepeticoesFormula) [[unlikely]]
          return falha(erLimiteRepeticoes);
        if constexpr (rastreia)
          passo(destino > pc ? QStringLiteral("Executa SENAO") : QStringLiteral("Volta Início do REPITA"), 1, &c);
        pc = destino;
      } else if constexpr (rastreia) {
        passo(QStringLiteral("Condição verdadeira: Executa ENTAO ou Fim do REPITA"), 1, &c);
      }
    }
  }
}

}  // namespace

// The decoded steps: one per code unit a run can reach, in the units' order, and one more
// that stops the run with a stack error. A jump holds the step it goes to.
enum TTipoPasso : quint8 {
  // The values index the label table of ExecutaPassosFormula, so both lists must keep the same
  // order. Within the number, variable and plain operator groups the order is subtract, add,
  // multiply, divide, because the decoder adds the unit minus 1 to the first of the group.
  psConstante,
  // a number and the arithmetic unit that follows it ("-", "+", "*", "/")
  psNumeroSubtrai,
  psNumeroSoma,
  psNumeroMultiplica,
  psNumeroDivide,
  psFuncao,
  psVariavel,
  // a system variable and the arithmetic unit that follows it
  psVariavelSubtrai,
  psVariavelSoma,
  psVariavelMultiplica,
  psVariavelDivide,
  psLocal,
  psDescarta,
  psResultado,
  psSubtrai,
  psSoma,
  psMultiplica,
  psDivide,
  psOpera,
  psIntrinseca,
  psArred,
  psMaxMin,
  psAtribui,
  psFim,
  psReferencia,
  psSalto,
  psSaltoCondicional,
  // Must stay last, as the size check of the label table counts up to it.
  psErroPilha,
};

// The defaults describe the stack error, so a unit that the decoder gives no kind, such as 45,
// stops the run just as it does in Executa.
struct TPassoFormula {
  TTipoPasso Tipo = psErroPilha;
  // the unit of an operator or an intrinsic; for a conditional jump, 1 when it goes back
  quint8 Op = 0;
  // Otherwise the index of a constant or function, the number of a variable, or the step a jump
  // goes to.
  qint32 Argumento = 0;  // for a system variable, its entry's byte offset in the table
  double Numero = 0.0;  // the number of psNumero*
};

// A step has the same index as its code unit, so jump targets need no translation; the extra error
// step is at the end.
struct TPassosFormula {
  std::vector<TPassoFormula> Passos;
};

namespace {

TPassoFormula DecodificaUnidade(const TCodigoFormula& Codigo, int Pc, int Tamanho)
{
  const qint32 u = Codigo.Codigo[Pc];
  // Past the decoded length the next unit counts as 0, which is no operator.
  const qint32 seguinte = Pc + 1 < Tamanho ? Codigo.Codigo[Pc + 1] : 0;
  // the arithmetic unit that follows (1-4), or 0
  const int opSeguinte = quint32(seguinte - 1) < 4 ? seguinte : 0;
  // every target inside the code is a step; past it, the stack error
  auto destino = [Tamanho](int Alvo) { return Alvo < Tamanho ? Alvo : Tamanho; };
  TPassoFormula p;
  if (u >= 50) {
    if (u <= 99) {
      const TValorFormula& k = Codigo.Constantes[u - 50];
      p = {psConstante, 0, u - 50};
      // The operator keeps a step of its own after the combined one. That step is skipped when the
      // combined one succeeds, and it runs when the left operand is not a number, when a divisor
      // is zero or when a jump lands on it.
      if (opSeguinte && k.Tipo == tvfNumero) {
        // For a following unit 3 this is psNumeroSubtrai + 2, which is psNumeroMultiplica.
        p.Tipo = TTipoPasso(psNumeroSubtrai + opSeguinte - 1);
        p.Numero = k.Numero;
      }
    } else if (u <= 9999) {
      p = {psFuncao, 0, u - 100};
    } else if (u <= 29999) {
      // the entry's byte offset in the table
      p = {opSeguinte ? TTipoPasso(psVariavelSubtrai + opSeguinte - 1) : psVariavel, 0,
           (u - 10000) * qint32(sizeof(TEntradaVariavelSistema))};
    } else if (u < cfDescarta) {
      p = {psLocal, 0, u - 30000};
    } else if (u == cfDescarta) {
      p = {psDescarta};
    } else if (u == cfResultado) {
      p = {psResultado};
    }
  } else if (u > 0) {
    // The order of the tests matters: 39, 40, 41 and 43 must be picked out before the general
    // range 20-42 takes the rest.
    if (u <= 4)
      p = {TTipoPasso(psSubtrai + u - 1), quint8(u)};
    else if (u <= 14)
      p = {psOpera, quint8(u)};
    else if (u == 39)
      p = {psArred, quint8(u)};
    else if (u == 40 || u == 41)
      p = {psMaxMin, quint8(u)};
    else if (u == 43)
      p = {psAtribui, quint8(u)};
    else if (u >= 20 && u <= 42)
      p = {psIntrinseca, quint8(u)};
  } else if (u == cfFim) {
    p = {psFim};
  } else if (u <= -30000) {
    p = {psReferencia, 0, -u - 30000};
  } else if (u <= -20000) {
    p = {psSalto, 0, destino(-u - 20000)};
  } else {
    const int alvo = -u - 1;
    // Pc is the jump's own position, so this is the same backward test as in Executa, where pc has
    // already moved on. A unit -6 at position 12 leads to 5 and is marked 1.
    p = {psSaltoCondicional, quint8(alvo <= Pc ? 1 : 0), destino(alvo)};
  }
  return p;
}

// A system variable's value, written straight into its slot; a callback's run-time error
// comes back as its code.
[[gnu::always_inline]] inline int LeVariavel(const TEntradaVariavelSistema& E, TValorFormula& R)
{
  // The slot must hold a valid number before the call, since an entry without a callback leaves it
  // as it is.
  R.Tipo = tvfNumero;
  R.Numero = 0.0;
  if (E.Callback) {
    try {
      E.Callback(R);
    } catch (const EErroExecucaoFormula& Erro) {
      return Erro.Codigo;
    }
  }
  return 0;
}

// The entry of a variable step from its byte offset.
inline const TEntradaVariavelSistema& EntradaVariavel(const TEntradaVariavelSistema* Tabela, qint32 Deslocamento)
{
  // The decoder has already multiplied the index by the entry size, so a run only adds.
  return *reinterpret_cast<const TEntradaVariavelSistema*>(reinterpret_cast<const char*>(Tabela) + Deslocamento);
}

}  // namespace

std::shared_ptr<const TPassosFormula> DecodificaFormula(const TCodigoFormula& Codigo)
{
  // The units a run can reach: up to the zero past the last unit that is not zero and
  // past every jump's target (a zero ends the run), or the whole code.
  int ultimo = -1, alvoMaximo = 0;
  for (int i = 0; i < TamanhoCodigoFormula; ++i) {
    const qint32 u = Codigo.Codigo[i];
    if (u == 0)
      continue;
    ultimo = i;
    // References, from -30000 down, are left out because they are not jumps.
    if (u < 0 && u > -30000)
      alvoMaximo = qMax(alvoMaximo, u <= -20000 ? -u - 20000 : -u - 1);
  }
  // With the last nonzero unit at 9 and no further jump, 11 steps are decoded and step 10 ends the
  // run; a jump to 15 raises that to 16. Code that is all zeros still gets one step, which reports
  // that there is no return value.
  const int tamanho = qMin(TamanhoCodigoFormula, qMax(ultimo + 2, qMin(alvoMaximo, TamanhoCodigoFormula - 1) + 1));
  auto r = std::make_shared<TPassosFormula>();
  // The additional element keeps its default, the stack error, and receives jumps that lead
  // outside the code.
  r->Passos.resize(size_t(tamanho) + 1);
  for (int i = 0; i < tamanho; ++i)
    r->Passos[size_t(i)] = DecodificaUnidade(Codigo, i, tamanho);
  return r;
}

int ExecutaPassosFormula(const TCodigoFormula& Codigo, const TPassosFormula& Passos,
                         const TEntradaVariavelSistema* Variaveis, TValorFormula& Resultado,
                         const TEntradaFuncao* Funcoes)
{
  // The same layout as in Executa, addressed by pointers: topo equal to base means an empty stack.
  alignas(TSlot) unsigned char memoria[sizeof(TSlot) * (TamanhoPilhaFormula + 1 + MaxVariaveisFormula)];
  TValorFormula* const base = &reinterpret_cast<TSlot*>(memoria)->V;  // the result slot of functions
  TValorFormula* const limite = base + TamanhoPilhaFormula;  // the highest stack slot
  TValorFormula* const variaveis = base + TamanhoPilhaFormula + 1;
  const int numVariaveis = Codigo.NumVariaveis;
  for (int i = 0; i < numVariaveis; ++i)
    variaveis[i] = ValorNumero(0.0);
  const TPassoFormula* const inicio = Passos.Passos.data();
  const TPassoFormula* p = inicio;
  TValorFormula* topo = base;  // the top of the stack; base when it is empty
  qint64 voltas = 0;

// An operand Y on the top with arithmetic unit OP in one step: false leaves it to the
// unit's own step.
#define QX_OPERA_TOPO(OP, Y) (topo > base && topo->Tipo == tvfNumero && OperaDireto(OP, *topo, Y))

  // Label addresses are an extension of GCC and Clang. The entries follow the order of TTipoPasso.
  static const void* const Rotulos[] = {&&rotConstante,
                                        &&rotNumeroSubtrai,
                                        &&rotNumeroSoma,
                                        &&rotNumeroMultiplica,
                                        &&rotNumeroDivide,
                                        &&rotFuncao,
                                        &&rotVariavel,
                                        &&rotVariavelSubtrai,
                                        &&rotVariavelSoma,
                                        &&rotVariavelMultiplica,
                                        &&rotVariavelDivide,
                                        &&rotLocal,
                                        &&rotDescarta,
                                        &&rotResultado,
                                        &&rotSubtrai,
                                        &&rotSoma,
                                        &&rotMultiplica,
                                        &&rotDivide,
                                        &&rotOpera,
                                        &&rotIntrinseca,
                                        &&rotArred,
                                        &&rotMaxMin,
                                        &&rotAtribui,
                                        &&rotFim,
                                        &&rotReferencia,
                                        &&rotSalto,
                                        &&rotSaltoCondicional,
                                        &&rotErroPilha};
  // This compares the number of entries only; two swapped labels would compile and run the wrong
  // code.
  static_assert(std::size(Rotulos) == psErroPilha + 1);
  const TPassoFormula* passo;
// the next step: each step jumps straight to the code of the one that follows
#define QX_PROXIMO goto* Rotulos[(passo = p++)->Tipo]
  // From here passo is the running step and p already the next one, so a step skips its successor
  // with ++p and a jump only has to set p.
  QX_PROXIMO;
rotNumeroSubtrai:
  if (QX_OPERA_TOPO(1, passo->Numero)) {
    ++p;
    QX_PROXIMO;
  }
  // When the shortcut is refused the number is pushed and the operator's own step follows, which
  // then handles a date on the left or reports an empty stack.
  goto empilhaNumero;
rotNumeroSoma:
  if (QX_OPERA_TOPO(2, passo->Numero)) {
    ++p;
    QX_PROXIMO;
  }
  goto empilhaNumero;
rotNumeroMultiplica:
  if (QX_OPERA_TOPO(3, passo->Numero)) {
    ++p;
    QX_PROXIMO;
  }
  goto empilhaNumero;
// A zero divisor is refused too: the zero is pushed by the code below, and the division step that
// follows returns erDivisaoZero.
rotNumeroDivide:
  if (QX_OPERA_TOPO(4, passo->Numero)) {
    ++p;
    QX_PROXIMO;
  }
empilhaNumero:
  if (topo >= limite) [[unlikely]]
    return erPilha;
  *++topo = ValorNumero(passo->Numero);
  QX_PROXIMO;
rotConstante : {
  if (topo >= limite) [[unlikely]]
    return erPilha;
  TValorFormula& v = *++topo;
  v = Codigo.Constantes[passo->Argumento];
  if (v.Tipo == tvfTexto)
    v.Texto = &Codigo.Textos[v.PosicaoTexto];
  QX_PROXIMO;
}
rotFuncao : {
  const TEntradaFuncao& f = Funcoes[passo->Argumento];
  const int n = f.NumParametros;
  const int sp = int(topo - base);
  // As in Executa, the result takes the place of the arguments, so a free slot is only missing for
  // a call without arguments on a full stack.
  if (sp < n || sp - n >= TamanhoPilhaFormula) [[unlikely]]
    return erPilha;
  const TValorFormula* argumentos = topo - n + 1;
  // The result is built in the slot below the stack, since the callback still reads its arguments
  // above it.
  TValorFormula& r = *base;
  r.Tipo = tvfNumero;
  r.Numero = 0.0;
  if (f.Callback) {
    try {
      f.Callback(r, argumentos, n - 1);
    } catch (const EErroExecucaoFormula& E) {
      return E.Codigo;
    }
  }
  topo -= n;
  Copia(*++topo, r);
  QX_PROXIMO;
}
rotVariavel:
  if (topo >= limite) [[unlikely]]
    return erPilha;
  // The value goes into the free slot above the top, so the limit must be tested first. topo moves
  // only once the read has succeeded.
  if (const int e = LeVariavel(EntradaVariavel(Variaveis, passo->Argumento), topo[1]))
    return e;
  ++topo;
  QX_PROXIMO;

// A system variable and arithmetic unit OP in one step, when both are numbers.
#define QX_VARIAVEL_OPERA(OP)                                                      \
  {                                                                                \
    if (topo >= limite) [[unlikely]]                                               \
      return erPilha;                                                              \
    TValorFormula& r = topo[1];                                                    \
    if (const int e = LeVariavel(EntradaVariavel(Variaveis, passo->Argumento), r)) \
      return e;                                                                    \
    if (r.Tipo == tvfNumero && QX_OPERA_TOPO(OP, r.Numero)) {                      \
      ++p;                                                                         \
      QX_PROXIMO;                                                                  \
    }                                                                              \
    ++topo;                                                                        \
    QX_PROXIMO;                                                                    \
  }
// The callback runs once even when the shortcut is refused: the value it wrote is then kept by
// raising topo, and the operator's step uses it.
rotVariavelSubtrai:
  QX_VARIAVEL_OPERA(1)
rotVariavelSoma:
  QX_VARIAVEL_OPERA(2)
rotVariavelMultiplica:
  QX_VARIAVEL_OPERA(3)
rotVariavelDivide:
  QX_VARIAVEL_OPERA(4)
#undef QX_VARIAVEL_OPERA
rotLocal : {
  const int n = passo->Argumento;
  // The decoder does not check the variable number, so it is checked here before the slot is read.
  if (n >= numVariaveis || topo >= limite) [[unlikely]]
    return erPilha;
  Copia(*++topo, variaveis[n]);
  QX_PROXIMO;
}
rotDescarta:
  if (topo > base)
    --topo;
  QX_PROXIMO;
rotResultado:
  QX_PROXIMO;  // what it keeps is replaced at the end
rotSubtrai:
rotSoma:
rotMultiplica:
rotDivide:
rotOpera : {
  if (topo - base < 2) [[unlikely]]
    return erPilha;
  const TValorFormula& b = *topo;
  TValorFormula& a = topo[-1];
  // Units from 5 on go straight to Opera, as the direct path knows only the first four. A division
  // by zero also ends up there and gets its code.
  if (passo->Tipo == psOpera || a.Tipo != tvfNumero || b.Tipo != tvfNumero || !OperaDireto(passo->Op, a, b.Numero))
    if (const int e = Opera(passo->Op, a, b))
      return e;
  --topo;
  QX_PROXIMO;
}
rotArred:
  if (topo == base) [[unlikely]]
    return erPilha;
  if (topo->Tipo != tvfNumero)
    return erNaoNumerico;
  topo->Numero = VerificaPasso(Piso(topo->Numero + 0.5));
  QX_PROXIMO;
rotIntrinseca:
  if (topo == base) [[unlikely]]
    return erPilha;
  if (topo->Tipo != tvfNumero)
    return erNaoNumerico;
  if (const int e = Intrinseca(passo->Op, topo->Numero))
    return e;
  QX_PROXIMO;
rotMaxMin : {
  if (topo - base < 2) [[unlikely]]
    return erPilha;
  const TValorFormula& x = *topo;
  TValorFormula& a = topo[-1];
  if (x.Tipo != tvfNumero || a.Tipo != tvfNumero)
    return erNaoNumerico;
  if (passo->Op == 40 ? a.Numero < x.Numero : a.Numero > x.Numero)
    a.Numero = x.Numero;
  --topo;
  QX_PROXIMO;
}
rotAtribui : {
  if (topo - base < 2) [[unlikely]]
    return erPilha;
  const TValorFormula& x = *topo;
  TValorFormula& ref = topo[-1];
  if (ref.Tipo != tvfReferencia || ref.Variavel < 0 || ref.Variavel >= numVariaveis)
    return erAtribuicao;
  // The variable must be written before the reference is replaced, because the copy into ref
  // overwrites the variable number.
  Copia(variaveis[ref.Variavel], x);
  Copia(ref, x);
  --topo;
  QX_PROXIMO;
}
rotFim:
  if (topo == base)
    return erSemRetorno;
  Copia(Resultado, *topo);
  return 0;
rotReferencia : {
  if (topo >= limite) [[unlikely]]
    return erPilha;
  TValorFormula& v = *++topo;
  v.Tipo = tvfReferencia;
  v.Variavel = passo->Argumento;
  QX_PROXIMO;
}
rotSalto:
  // The decoder has limited the target to the step list, so the worst case is the final error
  // step.
  p = inicio + passo->Argumento;
  QX_PROXIMO;
rotSaltoCondicional : {
  if (topo == base) [[unlikely]]
    return erPilha;
  const TValorFormula c = *topo--;
  if (c.Tipo != tvfNumero)
    return erTipoCondicao;
  if (c.Numero == 0.0) {
    // Op is tested first, so forward jumps do not count toward the limit.
    if (passo->Op && ++voltas > LimiteRepeticoesFormula) [[unlikely]]
      return erLimiteRepeticoes;
    p = inicio + passo->Argumento;
  }
  QX_PROXIMO;
}
// Reached by a unit without a meaning and by running or jumping past the last step.
rotErroPilha:
  return erPilha;
#undef QX_PROXIMO
#undef QX_OPERA_TOPO
}

int ExecutaCodigoFormula(const TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                         const TFormulaTrace& Trace, TValorFormula& Resultado, const TEntradaFuncao* Funcoes)
{
  // The hook is tested once per run and selects the engine variant, so untraced runs do not test
  // it at every unit.
  if (Trace)
    return Executa<true>(Codigo, Variaveis, Trace, Resultado, Funcoes);
  return Executa<false>(Codigo, Variaveis, Trace, Resultado, Funcoes);
}

void FalhaPontoFlutuante(double Valor)
{
  // Callers come here only with a value that is not finite, so what is left after this test is an
  // infinity of either sign.
  if (std::isnan(Valor))
    throw EInvalidOp();
  throw EOverflow();
}

qint64 Trunca(double Valor)
{
  const double t = std::trunc(Valor);
  // The upper limit is excluded because 2^63 is one more than the largest 64-bit number, while
  // -2^63 itself fits. The negation makes a value that is not a number fail as well.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
    throw EInvalidOp();
  return qint64(t);
}
