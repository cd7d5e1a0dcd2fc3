// The net value of open financial entries against a bare walk of the same dataset, in one
// run:
//   ValorLiquido:  10,000 open entries (interest, fine and discount, national currency, no
//                  plug-in) walked in one open dataset, the net value of each at one base date
//   SomaOriginal:  the same dataset walked, VALORORIGINAL summed
// The withheld taxes come from the caller's open tax rows (none for these entries), so no
// entry costs a query. One database (SQLite, a temporary file) with the program's schema.
#include "PEuCalc.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>

namespace {

using qxbench::Fail;

constexpr int kLancamentos = 10000;
const QDate kBase(2024, 6, 28);
TQuery* Lancamentos = nullptr;
TQuery* Tributos = nullptr;

void Prepara(TDatabase& Db)
{
  // the entries' currency
  Db.Execute(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"), {});
  Db.StartTransaction();
  const QDate inicio(2024, 1, 2);
  for (int i = 1; i <= kLancamentos; ++i) {
    // due dates from January to September: most are late at the base date
    const QDate vencimento = inicio.addDays((i * 7) % 270);
    QList<TSqlValue> v;
    for (const QVariant& x : QVariantList{i, 1 + i % 2, QDateTime(inicio, QTime()), QDateTime(vencimento, QTime()),
                                          100 + i % 900, 0.033, 0.1, 5 + i % 10}) {
      TSqlValue s;
      s.Value = x;
      v << s;
    }
    Db.Execute(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, CODFILIAL, "
                              "CODMOEVALORORIGINAL, DATAEMISSAO, DATAVENCIMENTO, VALORORIGINAL, JUROSDIA, MULTADIA, "
                              "VALORDESCONTO) VALUES (1, ?, ?, 0, 1, 'R$', ?, ?, ?, ?, ?, ?)"),
               v);
  }
  Db.Commit();
}

void BM_ValorLiquido(benchmark::State& State)
{
  Currency total;
  for (auto _ : State) {
    total = Currency();
    for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next())
      total += CalculaValorLiquido(Lancamentos, Tributos, false, kBase);
    benchmark::DoNotOptimize(total);
  }
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

void BM_SomaOriginal(benchmark::State& State)
{
  Currency total;
  for (auto _ : State) {
    total = Currency();
    TField* valor = Lancamentos->FieldByName(QStringLiteral("VALORORIGINAL"));
    for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next())
      total += valor->AsCurrency();
    benchmark::DoNotOptimize(total);
  }
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);
  TDatabase db;
  db.DatabaseName = QStringLiteral("BENCHLITE");
  db.AliasName = QStringLiteral("BENCHLITE");
  std::unique_ptr<TQXSQuery> lancamentos, tributos;
  try {
    db.Open();
    RunSchema(db, SchemaFiles());
    Prepara(db);
    AplicaDefaultsParametros();
    lancamentos = OpenSQLQueryDB(&db, QStringLiteral("SELECT * FROM FLAN ORDER BY IDLAN"), {});
    tributos = OpenSQLQueryDB(&db, QStringLiteral("SELECT * FROM FTRBLAN WHERE CODCOLIGADA = 1"), {});
    Lancamentos = lancamentos.get();
    Tributos = tributos.get();
    // the net value holds interest, fine and discount: it differs from the sum of the amounts
    Currency liquido, soma;
    for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next()) {
      liquido += CalculaValorLiquido(Lancamentos, Tributos, false, kBase);
      soma += Lancamentos->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
    }
    if (liquido <= soma)
      Fail(QStringLiteral("valor líquido sem juros e multa: %1 <= %2").arg(liquido.ToString(), soma.ToString()));
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  benchmark::RegisterBenchmark("ValorLiquido", BM_ValorLiquido)->Iterations(20)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("SomaOriginal", BM_SomaOriginal)->Iterations(20)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  lancamentos.reset();
  tributos.reset();
  return 0;
}
