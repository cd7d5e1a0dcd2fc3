// Loading one movement type with every column of its three parameter tables, in one run:
//   CargaTipo:  the type cache emptied, then CacheTMV.GetTMV of the type (the three rows,
//               its taxes and its series)
//   Bare:       the same three rows read whole by plain queries, every field read once
// One database (SQLite, a temporary file) with the program's schema and a tributes' table.
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>

namespace {

using qxbench::Fail;

const QString kTipoBench = QStringLiteral("2.1.01");

void BM_CargaTipo(benchmark::State& State)
{
  for (auto _ : State) {
    LimpaCachesModulo();
    benchmark::DoNotOptimize(CacheTMV()->GetTMV(kTipoBench));
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_Bare(benchmark::State& State)
{
  for (auto _ : State)
    for (const char* t : {"TITMTMV", "TTMVEXT", "TTMV"}) {
      const std::unique_ptr<TQXSQuery> q =
          OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND CODTMV = :2").arg(QLatin1String(t)),
                       {1, kTipoBench});
      for (int i = 0; i < q->FieldCount(); ++i)
        benchmark::DoNotOptimize(q->Fields(i)->Value());
    }
  State.SetItemsProcessed(State.iterations());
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
  try {
    db.Open();
    RunSchema(db, SchemaFiles());
    ExecSQLCommandDB(&db,
                     QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', "
                                    "'1', 'Coligada 1')"),
                     {});
    // the tributes' table of the fiscal books, which the type's taxes join
    if (!ExisteTabela(&db, QStringLiteral("DTRIBUTO")))
      ExecSQLCommandDB(&db,
                       QStringLiteral("CREATE TABLE DTRIBUTO (CODCOLIGADA SMALLINT, CODTRB VARCHAR(10), TIPOTRIBFISC "
                                      "VARCHAR(5))"),
                       {});
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
      ExecSQLCommandDB(&db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(t)),
                       {kTipoBench});
    auto contexto = std::make_shared<TPlenorbContext>();
    contexto->SetCodColigada(1);
    PlenorbContext = contexto;
    PlenorbQX()->CodColigada = 1;
    if (!CacheTMV()->GetTMV(kTipoBench))
      Fail(QStringLiteral("tipo não carregado"));
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  benchmark::RegisterBenchmark("CargaTipo", BM_CargaTipo)->Iterations(300);
  benchmark::RegisterBenchmark("Bare", BM_Bare)->Iterations(300);
  benchmark::RunSpecifiedBenchmarks();
  LimpaCachesModulo();
  benchmark::Shutdown();
  return 0;
}
