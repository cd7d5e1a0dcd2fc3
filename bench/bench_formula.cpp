// One formula compiled once and evaluated 1,000,000 times, with its four variables read
// through the host, beside the same expression in muParser (when built with it). ARRED of
// the formula language takes one argument: rounding D to two places is written
// ARRED(D * 100) / 100 in both.
//   formula_engine_eval: the main engine as the program runs it: TQXFormula.ExecuteFormula
//                  of a formula stored in GFORMULA, its variables system variables of the
//                  catalogue (the engine rounds the result to its two decimals)
//   frm_engine_eval: the engine object as the program runs it: TFrmEngine.Execute of the
//                  stored formula, its variables host names of a provider
//   formula_eval:  ExecutaCodigoFormula of the compiled expression alone
//   frm_eval:      RunFormula of the compact language, its names served by the engine
//                  object's host functions (TFrmEngine.CallFunction)
//   frm_core_eval: the same image, its names served by a host that writes the cells
//                  directly: the interpreter alone, without the variant round trip
//   muparser_eval: mu::Parser::Eval of the same expression
//   formula_compile: CompilaFormula of the expression
// "allocs" counts the calls of malloc per evaluation. The stored formula lives in an
// SQLite database of a temporary folder.
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFormula.h"
#include "db/TDatabase.h"
#include "uformula.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>
#ifdef QX_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {
long long Alocacoes = 0;
}  // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* malloc(size_t Tamanho)
{
  ++Alocacoes;
  return __libc_malloc(Tamanho);
}

namespace {

const char* const Expressao = "(A * B + C) / 2 - ARRED(D * 100) / 100";

struct Valores {
  double A = 3.25, B = 17.5, C = 0.125, D = 2.34567;
};

void formula_eval(benchmark::State& State)
{
  Valores v;
  const std::vector<TEntradaVariavelSistema> variaveis = {
      {"A", [&v](TValorFormula& R) { R = ValorNumero(v.A); }},
      {"B", [&v](TValorFormula& R) { R = ValorNumero(v.B); }},
      {"C", [&v](TValorFormula& R) { R = ValorNumero(v.C); }},
      {"D", [&v](TValorFormula& R) { R = ValorNumero(v.D); }},
      {},
  };
  const std::vector<TEntradaFuncao> funcoes = {{}};
  auto codigo = std::make_unique<TCodigoFormula>();
  if (CompilaFormula(QString::fromLatin1(Expressao), *codigo, variaveis.data(), funcoes.data()) != 0) {
    State.SkipWithError("a expressão não compila");
    return;
  }
  const TFormulaTrace semTrace;
  TValorFormula r;
  double soma = 0;
  const long long antes = Alocacoes;
  for (auto _ : State) {
    ExecutaCodigoFormula(*codigo, variaveis.data(), semTrace, r, funcoes.data());
    soma += r.Numero;
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(formula_eval)->Iterations(1000000);

const QString CodigoFormula = QStringLiteral("BENCH");

void formula_engine_eval(benchmark::State& State)
{
  Valores v;
  RegistraFuncoesBase();
  RegistraFuncoesInternas();
  const auto valor = [](const double* X) { return [X](TValorFormula& R) { R = ValorNumero(*X); }; };
  TFuncoesFormula& catalogo = FuncoesFormula();
  catalogo.Add("A", "A", tpValor, {tpSemParametros}, valor(&v.A), kfVariavelSistema);
  catalogo.Add("B", "B", tpValor, {tpSemParametros}, valor(&v.B), kfVariavelSistema);
  catalogo.Add("C", "C", tpValor, {tpSemParametros}, valor(&v.C), kfVariavelSistema);
  catalogo.Add("D", "D", tpValor, {tpSemParametros}, valor(&v.D), kfVariavelSistema);
  TQXFormula motor(nullptr, 2, 16, 16, QStringLiteral("BENCH"), QStringLiteral("T"), 1);
  FormulaCorrente = &motor;
  motor.FormulaCode = CodigoFormula;
  TValorFormula r;
  motor.ExecuteFormula(r, {});
  double soma = 0;
  const long long antes = Alocacoes;
  for (auto _ : State) {
    motor.ExecuteFormula(r, {});
    soma += r.Numero;
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
  FormulaCorrente = nullptr;
}
BENCHMARK(formula_engine_eval)->Iterations(1000000);

// The host variables A to D of the second engine, read from V.
void AdicionaValores(TFrmProvider& Provider, Valores& V)
{
  const auto valor = [](const double* X) { return [X](TFrmProvider*) { return *X; }; };
  Provider.AddNumber("A", "A", valor(&V.A));
  Provider.AddNumber("B", "B", valor(&V.B));
  Provider.AddNumber("C", "C", valor(&V.C));
  Provider.AddNumber("D", "D", valor(&V.D));
}

void frm_engine_eval(benchmark::State& State)
{
  Valores v;
  TFrmProvider provider;
  AdicionaValores(provider, v);
  TFrmEngine engine;
  engine.AddProvider(&provider);
  QVariant r;
  engine.Execute(CodigoFormula, r);
  double soma = 0;
  const long long antes = Alocacoes;
  for (auto _ : State) {
    engine.Execute(CodigoFormula, r);
    soma += r.toDouble();
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(frm_engine_eval)->Iterations(1000000);

void frm_eval(benchmark::State& State)
{
  Valores v;
  TFrmProvider provider;
  AdicionaValores(provider, v);
  TFrmEngine engine;
  engine.AddProvider(&provider);
  auto image = std::make_unique<TFormulaImage>();
  if (CompileFormula(QString::fromLatin1(Expressao), *image, engine.NameTable(), engine.FunctionTable()) != 0) {
    State.SkipWithError("a expressão não compila");
    return;
  }
  const TFrmTrace semTrace;
  TaggedVal r;
  double soma = 0;
  const long long antes = Alocacoes;
  for (auto _ : State) {
    RunFormula(*image, engine.NameTable(), engine.FunctionTable(), r, semTrace, &engine);
    soma += r.Num;
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(frm_eval)->Iterations(1000000);

// A host that serves the four names straight from the values.
class HostDireto : public TFrmHost {
public:
  explicit HostDireto(const Valores& V) : FV(V) {}
  void CallFunction(int Index, TaggedVal& Result, TaggedVal*, int) override
  {
    const double* x[] = {&FV.A, &FV.B, &FV.C, &FV.D};
    Result.SetNumber(*x[Index]);
  }

private:
  const Valores& FV;
};

void frm_core_eval(benchmark::State& State)
{
  Valores v;
  HostDireto host(v);
  const std::vector<TNameEntry> nomes = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {}};
  const std::vector<TFunctionEntry> funcoes = {{}};
  auto image = std::make_unique<TFormulaImage>();
  if (CompileFormula(QString::fromLatin1(Expressao), *image, nomes.data(), funcoes.data()) != 0) {
    State.SkipWithError("a expressão não compila");
    return;
  }
  const TFrmTrace semTrace;
  TaggedVal r;
  double soma = 0;
  const long long antes = Alocacoes;
  for (auto _ : State) {
    RunFormula(*image, nomes.data(), funcoes.data(), r, semTrace, &host);
    soma += r.Num;
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(frm_core_eval)->Iterations(1000000);

#ifdef QX_HAVE_MUPARSER
double Arred(double X) { return std::floor(X + 0.5); }

void muparser_eval(benchmark::State& State)
{
  Valores v;
  mu::Parser p;
  p.DefineVar("A", &v.A);
  p.DefineVar("B", &v.B);
  p.DefineVar("C", &v.C);
  p.DefineVar("D", &v.D);
  p.DefineFun("ARRED", Arred);
  p.SetExpr(Expressao);
  double soma = p.Eval();
  const long long antes = Alocacoes;
  for (auto _ : State) {
    soma += p.Eval();
    v.C += 1e-9;
  }
  benchmark::DoNotOptimize(soma);
  State.counters["allocs"] = benchmark::Counter(double(Alocacoes - antes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(muparser_eval)->Iterations(1000000);
#endif

void formula_compile(benchmark::State& State)
{
  const std::vector<TEntradaVariavelSistema> variaveis = {
      {"A", nullptr}, {"B", nullptr}, {"C", nullptr}, {"D", nullptr}, {}};
  const std::vector<TEntradaFuncao> funcoes = {{}};
  auto codigo = std::make_unique<TCodigoFormula>();
  const QByteArray texto(Expressao);
  for (auto _ : State)
    benchmark::DoNotOptimize(CompilaFormula(texto, *codigo, variaveis.data(), funcoes.data()));
}
BENCHMARK(formula_compile);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  QCoreApplication app(argc, argv);
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxbench-XXXXXX"));
  if (!dir.isValid())
    return 1;
  TSession::Default()->SetConfigFile(dir.filePath(QStringLiteral("aliases.ini")));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + dir.filePath(QStringLiteral("formula.db"))});
  auto db = std::make_unique<TDatabase>(nullptr, TSession::Default());
  db->DatabaseName = QStringLiteral("BENCH");
  db->AliasName = QStringLiteral("QXBENCH_SQLITE");
  db->Open();
  ExecSQLCommandDB(db.get(),
                   QStringLiteral("CREATE TABLE GFORMULA (CODCOLIGADA SMALLINT, APLICACAO VARCHAR(1), CODIGO "
                                  "VARCHAR(8), TITULO VARCHAR(70), TEXTO TEXT)"),
                   {});
  ExecSQLCommandDB(db.get(), QStringLiteral("INSERT INTO GFORMULA VALUES (1, 'T', :1, :2, :3)"),
                   {CodigoFormula, CodigoFormula, QString::fromLatin1(Expressao)});
  ColigadaAtual.CodColigada = 1;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodSistema = QStringLiteral("T");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db.reset();
  return 0;
}
