#pragma once
#include "QXSDates.h"
#include "core/Exception.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cmath>
#include <functional>
#include <memory>

// The formula language: values, the compiled form, the compiler and the evaluator.

// Value kinds.
constexpr quint8 tvfNumero = 0;
constexpr quint8 tvfData = 1;
constexpr quint8 tvfTexto = 2;
constexpr quint8 tvfReferencia = 3;  // reference to a declared variable
constexpr quint8 tvfNenhum = 4;  // no value (host slots only)

// One value. A text is a length-prefixed Windows-1252 text of at most 255 characters
// that lives elsewhere (the pool of the running compiled formula, or storage the host
// keeps alive). In the constant table of a compiled formula a text holds its pool
// position instead (PosicaoTexto).
struct TValorFormula {
  quint8 Tipo = tvfNumero;
  union {
    double Numero = 0.0;
    TDataPacked Data;
    const quint8* Texto;
    qint32 Variavel;
    qint32 PosicaoTexto;
  };
};

inline TValorFormula ValorNumero(double Valor)
{
  TValorFormula v;
  v.Numero = Valor;
  return v;
}
inline TValorFormula ValorData(TDataPacked Data)
{
  TValorFormula v;
  v.Tipo = tvfData;
  v.Data = Data;
  return v;
}
// Text value over a length-prefixed text (Texto[0] is the length).
inline TValorFormula ValorTexto(const quint8* Texto)
{
  TValorFormula v;
  v.Tipo = tvfTexto;
  v.Texto = Texto;
  return v;
}
// The characters of a text value (empty for other kinds).
QString TextoDoValor(const TValorFormula& Valor);
QByteArray BytesDoValor(const TValorFormula& Valor);
// A length-prefixed Windows-1252 text, cut to 255 characters: storage for ValorTexto.
QByteArray TextoPrefixado(const QString& Texto);

// Windows-1252 conversions of formula texts; a character outside the code page
// becomes '?'.
QByteArray ParaWindows1252(const QString& Texto);
QString DeWindows1252(const char* Dados, qsizetype Tamanho);

// Callbacks of the run-time name tables. A system variable writes its value into the
// result; a function gets its arguments (first argument first, Alto the highest index).
using TProcVariavelSistema = std::function<void(TValorFormula& Resultado)>;
using TProcFuncao = std::function<void(TValorFormula& Resultado, const TValorFormula* Argumentos, int Alto)>;

// Run-time name tables, each ended by an entry with an empty name. Names keep their
// first 15 characters.
struct TEntradaVariavelSistema {
  QByteArray Nome;
  TProcVariavelSistema Callback;
};
struct TEntradaFuncao {
  QByteArray Nome;
  TProcFuncao Callback;
  int NumParametros = 0;
};

// Limits of the compiled form.
constexpr int MaxConstantesFormula = 50;  // constant tokens 50-99; three are predefined
constexpr int TamanhoTextosFormula = 1024;  // pool positions 1-1023
constexpr int TamanhoCodigoFormula = 2048;
constexpr int MaxVariaveisFormula = 255;
constexpr int TamanhoPilhaFormula = 30;  // evaluation stack, above the result slot
constexpr int TamanhoNomeFormula = 15;

// Special code units.
constexpr qint32 cfFim = 0;
constexpr qint32 cfTrocaSinal = 20;
constexpr qint32 cfDescarta = 32766;
constexpr qint32 cfResultado = 32767;

// The compiled form of one formula. On a syntax error Codigo[0..5] hold 50, 0, the
// token's text position (from 1), its line (from 1), its position in the line (from 1)
// and the column one past its end.
struct TCodigoFormula {
  quint8 NumVariaveis = 0;
  TValorFormula Constantes[MaxConstantesFormula];
  quint8 Textos[TamanhoTextosFormula] = {};
  qint32 Codigo[TamanhoCodigoFormula] = {};
};

// Place of a syntax error, read from a compiled form that failed.
struct TLocalErroFormula {
  int Posicao = 0;  // from 1
  int Linha = 0;  // from 1
  int PosicaoNaLinha = 0;  // from 1
  int Coluna = 0;  // column counter: one past the token's end
};
TLocalErroFormula LocalErroFormula(const TCodigoFormula& Codigo);

// Compiles Texto into Codigo; 0 or a syntax error code (1-17). Either table may be
// null (no names). One compilation at a time.
int CompilaFormula(const QByteArray& Texto, TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                   const TEntradaFuncao* Funcoes);
int CompilaFormula(const QString& Texto, TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                   const TEntradaFuncao* Funcoes);
QString MensagemErroSintaxe(int Codigo);

// Floating-point faults of the formula engines: not a number is an invalid operation,
// an infinity an overflow.
[[noreturn]] void FalhaPontoFlutuante(double Valor);
inline double Verifica(double Valor)
{
  if (!std::isfinite(Valor)) [[unlikely]]
    FalhaPontoFlutuante(Valor);
  return Valor;
}
// A whole number of a double, as Trunc: out of the 64-bit range is an invalid operation.
qint64 Trunca(double Valor);

// Trace hook: a step text and Quantos (0-3) values. An empty hook traces nothing.
using TFormulaTrace = std::function<void(const QString& Passo, int Quantos, const TValorFormula* Valores)>;

// Runs compiled code; 0 or a run-time error code (1-12). Text results and text
// constants refer into Codigo's pool, so Codigo must outlive the result. Floating-point
// faults and callback failures are raised as exceptions; a callback stops the run with
// a run-time error code by raising EErroExecucaoFormula.
int ExecutaCodigoFormula(const TCodigoFormula& Codigo, const TEntradaVariavelSistema* Variaveis,
                         const TFormulaTrace& Trace, TValorFormula& Resultado, const TEntradaFuncao* Funcoes);
QString MensagemErroExecucao(int Codigo);
QString NomeOperacaoFormula(int Codigo);

// Compiled code decoded once into steps, for untraced runs of code that no longer
// changes (a stored formula held compiled): each unit's kind and operand found once, an
// operand and the arithmetic that follows it taken as one step.
struct TPassosFormula;
std::shared_ptr<const TPassosFormula> DecodificaFormula(const TCodigoFormula& Codigo);
// Runs Passos, decoded from Codigo as it still is, without a trace: the same results,
// errors and exceptions as ExecutaCodigoFormula.
int ExecutaPassosFormula(const TCodigoFormula& Codigo, const TPassosFormula& Passos,
                         const TEntradaVariavelSistema* Variaveis, TValorFormula& Resultado,
                         const TEntradaFuncao* Funcoes);

// A loop repeated more than LimiteRepeticoesFormula times stops its run with this code:
// the backward jumps of REPITA of one run, and the counts of the functions' own loops.
constexpr int erLimiteRepeticoes = 12;
extern qint64 LimiteRepeticoesFormula;  // 10,000,000

// A run-time error raised by a callback: the run stops with its code.
class EErroExecucaoFormula : public Exception {
public:
  explicit EErroExecucaoFormula(int Codigo);
  int Codigo;
};

// Floating-point faults of formula arithmetic.
class EMathError : public Exception {
public:
  using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
  EInvalidOp();
};
class EZeroDivide : public EMathError {
public:
  EZeroDivide();
};
class EOverflow : public EMathError {
public:
  EOverflow();
};
