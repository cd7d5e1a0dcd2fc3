// The withholding of one payment, on SQLite and (with QX_TEST_PG) PostgreSQL:
//   EntradaIRRF: the income tax of an entry in the financial entries' calling order (the
//                deduction per dependant, the table valid in the month, its load, the
//                bands, the release), each call through its own facade
//   FaixaIRRF:   the bands alone on a table already loaded
//   INSSMes:     the INSS of a self-employed person for a month (table and fixed values
//                loaded on every call)
#include "BenchPg.h"
#include "MDCalcImpostos.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

TSqlValue Sv(const QVariant& V)
{
  TSqlValue s;
  s.Value = V;
  return s;
}

// Writes 130 rows in one transaction: the company, 12 months of two tables with five and three
// bands (120 rows), and nine fixed values. The schema must exist already.
void Prepara(TDatabase& Db)
{
  Db.StartTransaction();
  Db.Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', 'C1')"),
             {});
  struct Tabela {
    const char* Codigo;
    int Finalidade;
    // Each pair is the upper limit of a band and its percentage. Bands are numbered in the order
    // listed, so they are kept in ascending order.
    std::vector<std::pair<double, double>> Faixas;
  } tabelas[] = {
      {"IRRF", 2, {{1903.98, 0}, {2826.65, 7.5}, {3751.05, 15}, {4664.68, 22.5}, {99999999, 27.5}}},
      {"INSS", 1, {{1751.81, 8}, {2919.72, 9}, {5839.45, 11}}},
  };
  // a year of tables a month apart, as a company keeps them
  for (const Tabela& t : tabelas)
    for (int m = 1; m <= 12; ++m) {
      const QDate ini(2023, m, 1);
      // The period ends on the day before the next month begins: the February table runs from
      // 2023-02-01 to 2023-02-28. The periods neither overlap nor leave a gap, so a month of 2023
      // matches one table of each code.
      Db.Execute(QStringLiteral("INSERT INTO PTABCALC (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, "
                                "ARREDONDAVALOR, DESPREZACENTAVOS) VALUES (1, ?, ?, ?, ?, 0, 0)"),
                 {Sv(QString::fromLatin1(t.Codigo)), Sv(ini), Sv(ini.addMonths(1).addDays(-1)), Sv(t.Finalidade)});
      int n = 0;
      for (const auto& [limite, perc] : t.Faixas)
        Db.Execute(QStringLiteral(
                       "INSERT INTO PCALCVLR (CODCOLIGADA, CODTABCALC, INICIOVIGENCIA, NROFAIXA, "
                       "LIMITESUPERIOR, PERCENTUAL, VALDEDUZIR, VALACRESCENTAR, PERCENTUAL2) VALUES (1, ?, ?, "
                       "?, ?, ?, 0, 0, ?)"),
                   {Sv(QString::fromLatin1(t.Codigo)), Sv(ini), Sv(++n), Sv(limite), Sv(perc), Sv(perc)});
    }
  // Each fixed value is ten times its number, so VF4 holds 40. The range from 2020 to 2030 covers
  // the months used by the benchmarks.
  for (int f = 1; f <= 9; ++f)
    Db.Execute(QStringLiteral("INSERT INTO PVALFIX (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, "
                              "VALOR) VALUES (1, ?, ?, ?, ?, ?)"),
               {Sv(QStringLiteral("VF%1").arg(f)), Sv(QDate(2020, 1, 1)), Sv(QDate(2030, 12, 31)), Sv(f),
                Sv(10.0 * f)});
  Db.Commit();
}

struct TAlvo {
  QString Alias, Nome;
  std::unique_ptr<TDatabase> Db;
};
// The registered benchmarks keep pointers to these elements, so the vector must not grow once
// Registra has been called; main adds every target before it registers the first.
std::vector<TAlvo> Alvos;

// Makes one target current by replacing the process-wide database, context and company. Each
// benchmark calls it before its loop, since main opens all the targets before any benchmark runs.
void Ativa(const TAlvo& Alvo)
{
  DefaultDatabaseName = Alvo.Db->DatabaseName;
  PlenorbQX()->Database = Alvo.Db.get();
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  ColigadaAtual.CodColigada = 1;
  PlenorbQX()->SetPais(QStringLiteral("BRA"));
}

void EntradaIRRF(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  long double soma = 0;
  int mes = 0;
  for (auto _ : State) {
    // Cycles through 1 to 12 (0 gives 1, and 12 gives 1 again), so consecutive passes ask for
    // different tables.
    mes = mes % 12 + 1;
    QString cod;
    long double deducao = 0, aliq = 0;
    if (!ImpValorFixo(4, mes, 2023, cod, deducao))
      Fail(QStringLiteral("sem valor fixo"));
    TDataPacked inicio = 0;
    // The lookup yields the start date that the load below needs to pick the table of that month,
    // so the two calls cannot change places.
    if (!ImpBuscaTabelaVigente(2, mes, 2023, cod, inicio))
      Fail(QStringLiteral("sem tabela"));
    ImpCarregaTabela(QStringLiteral("IRRF"), inicio, TabelaIRRF);
    int faixa = 0;
    // The deduction is taken twice, for two dependants: a deduction of 40 leaves a base of 4,920,
    // which is above the fourth limit of 4,664.68.
    soma += ImpCalculaFaixa(TabelaIRRF, false, false, 5000 - 2 * deducao, aliq, faixa, false);
    // TabelaIRRF is shared with FaixaIRRF. Releasing it on each pass makes the next one start with
    // a load of its own.
    ImpLimpaTabela(TabelaIRRF);
  }
  // A total of zero means that no tax came out, and the time measured would then say nothing about
  // the calculation.
  if (soma <= 0)
    Fail(QStringLiteral("imposto não calculado"));
  benchmark::DoNotOptimize(soma);
}

void FaixaIRRF(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  // The date must be the start of a stored table; 1 May 2023 is the one Prepara writes for m = 5.
  // Loading before the loop keeps the database out of the measured time.
  ImpCarregaTabela(QStringLiteral("IRRF"), DataPacked(1, 5, 2023), TabelaIRRF);
  long double soma = 0, aliq = 0;
  int faixa = 0;
  for (auto _ : State)
    soma += ImpCalculaFaixa(TabelaIRRF, false, false, 4980, aliq, faixa, false);
  ImpLimpaTabela(TabelaIRRF);
  benchmark::DoNotOptimize(soma);
}

void INSSMes(benchmark::State& State, const TAlvo& Alvo)
{
  Ativa(Alvo);
  long double soma = 0;
  int mes = 0;
  for (auto _ : State) {
    mes = mes % 12 + 1;
    long double aliq = 0, valor = 0, aliq2 = 0, valor2 = 0;
    ImpCalculaINSSMes(mes, 2023, aliq, 3000, 0, valor, aliq2, valor2, 1, QStringLiteral("A"), QString());
    soma += valor;
  }
  if (soma <= 0)
    Fail(QStringLiteral("INSS não calculado"));
  benchmark::DoNotOptimize(soma);
}

void Registra(const TAlvo& Alvo)
{
  // The lambdas copy this pointer and run long after this function has returned, so Alvo must
  // remain at the same address until then. The name helper is used only during registration.
  const TAlvo* a = &Alvo;
  auto nome = [&](const char* N) { return (Alvo.Nome + u'/' + QLatin1String(N)).toStdString(); };
  benchmark::RegisterBenchmark(nome("EntradaIRRF").c_str(), [a](benchmark::State& S) {
    EntradaIRRF(S, *a);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(nome("FaixaIRRF").c_str(), [a](benchmark::State& S) {
    FaixaIRRF(S, *a);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(nome("INSSMes").c_str(), [a](benchmark::State& S) {
    INSSMes(S, *a);
  })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  // The block closes the alias file before the session is given its path, so that the whole text
  // has been written out by then.
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
    Alvos.push_back({QStringLiteral("BENCHLITE"), QStringLiteral("SQLite"), nullptr});
    // Without a connection text no PostgreSQL target is added and the run covers SQLite alone.
    if (!qxbench::PgText().isEmpty()) {
      const qxbench::TPgServer& srv =
          qxbench::PgOwnDatabase(QStringLiteral("qxbench_impostos_%1").arg(qint64(getpid())));
      f.write(("[BENCHPG]\nDRIVER=POSTGRESQL\n" + srv.AliasParams().join(u'\n') + u'\n').toUtf8());
      Alvos.push_back({QStringLiteral("BENCHPG"), QStringLiteral("PostgreSQL"), nullptr});
    }
  }
  TSession::Default()->SetConfigFile(aliases);
  try {
    for (TAlvo& a : Alvos) {
      a.Db = std::make_unique<TDatabase>();
      a.Db->DatabaseName = a.Alias;
      a.Db->AliasName = a.Alias;
      a.Db->Open();
      RunSchema(*a.Db, SchemaFiles());
      Prepara(*a.Db);
      Registra(a);
    }
    benchmark::RunSpecifiedBenchmarks();
    // The global pointer is cleared before the databases it may refer to are destroyed on the next
    // line.
    PlenorbQX()->Database = nullptr;
    Alvos.clear();
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  // Comes after the targets are gone, because PostgreSQL refuses to drop a database that still has
  // connections.
  qxbench::DropPgDatabase();
  benchmark::Shutdown();
  return 0;
}
