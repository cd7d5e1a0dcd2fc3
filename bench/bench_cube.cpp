// Pivoting a fact sentence into a cube beside the same aggregation done by the database
// (GROUP BY), on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a
// connection text. 100,000 and 1,000,000 rows (tables BCUBE100000 and BCUBE1000000),
// dimensions of 10, 100 and 1,000 members, 2 measures summed; the pivot shows D1 by D2 with
// D3 in the query area.
#include "BenchMain.h"
#include "BenchPg.h"
#include "DCube.h"
#include "QXSADO.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Drives both the tables that Fill creates and the arguments registered in main, so a size added
// here gets its table and its runs together.
constexpr int kSizes[] = {100000, 1000000};
using qxbench::Fail;

// One database under test. Ado is declared after Db because its connection string is built from
// Db, and members are destroyed in reverse order, so Ado goes first.
struct TTarget {
  QString Name;
  std::unique_ptr<TDatabase> Db;
  std::unique_ptr<TQXSADOConnection> Ado;
};

// The alias must already be registered in the default session, so callers run AddAlias first.
std::unique_ptr<TDatabase> OpenOurs(const QString& Alias)
{
  auto db = std::make_unique<TDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

QString Table(int Rows) { return QStringLiteral("BCUBE%1").arg(Rows); }

// Walk reads these columns by position, five of them, and Pivot by name, so a change here must be
// carried into both.
QString Fact(int Rows) { return QStringLiteral("SELECT D1, D2, D3, M1, M2 FROM ") + Table(Rows); }

void Fill(TTarget& T, bool Pg, int Rows)
{
  ExecSQLCommandDB(T.Db.get(),
                   QStringLiteral("CREATE TABLE %1 (D1 INTEGER, D2 INTEGER, D3 INTEGER, M1 INTEGER, "
                                  "M2 NUMERIC(15,2))")
                       .arg(Table(Rows)),
                   {});
  // Computed from the row number, so both databases hold the same rows. Row 1234 gives D1 = 4, D2
  // = 23, D3 = 33, M1 = 2 and M2 = 2.34. The divisions in D2 and D3 are integer ones, while 100.0
  // keeps the decimals of M2. The space after each percent sign matters: without it, the later arg
  // calls would take "%10" for a place marker.
  const QString cols = QStringLiteral("i % 10, (i / 10) % 100, (i / 37) % 1000, i % 7, (i % 1000) / 100.0");
  // Both forms number the rows from 0 to Rows - 1: generate_series includes its end, and the
  // recursion stops adding once i reaches it.
  const QString sql = Pg ? QStringLiteral("INSERT INTO %3 SELECT %1 FROM generate_series(0, %2) AS g(i)")
                               .arg(cols)
                               .arg(Rows - 1)
                               .arg(Table(Rows))
                         : QStringLiteral(
                               "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %2) "
                               "INSERT INTO %3 SELECT %1 FROM s")
                               .arg(cols)
                               .arg(Rows - 1)
                               .arg(Table(Rows));
  ExecSQLCommandDB(T.Db.get(), sql, {});
  // Gives the PostgreSQL planner statistics on the freshly loaded table before any query is timed.
  if (Pg)
    ExecSQLCommandDB(T.Db.get(), QStringLiteral("ANALYZE ") + Table(Rows), {});
}

void Fill(TTarget& T, bool Pg)
{
  for (int rows : kSizes)
    Fill(T, Pg, rows);
  T.Ado = std::make_unique<TQXSADOConnection>();
  T.Ado->ConnectionString = BuildADOConnectionString(T.Db.get());
}

void Pivot(benchmark::State& State, TTarget* T)
{
  const int rows = int(State.range(0));
  size_t cells = 0;
  for (auto _ : State) {
    // A new cube on each pass, so the timing covers reading the facts as well as aggregating them.
    TDCube cube;
    cube.Connection = T->Ado.get();
    cube.DCRecordSource = Fact(rows);
    cube.AddField(QStringLiteral("M1"), QString(), DCData);
    cube.AddField(QStringLiteral("M2"), QString(), DCData);
    cube.AddField(QStringLiteral("D3"), QString(), DCPage);
    cube.AddField(QStringLiteral("D1"), QString(), DCRow);
    cube.AddField(QStringLiteral("D2"), QString(), DCColumn);
    cube.FetchData();
    benchmark::DoNotOptimize(cube.DataValue(cube.DataRows() - 1, cube.DataCols() - 1));
    cells = size_t(cube.DataRows()) * size_t(cube.DataCols());
  }
  State.counters["grid_cells"] = double(cells);
  // Counts fact rows, not cells, so the rates of the three benchmarks compare directly.
  State.SetItemsProcessed(State.iterations() * rows);
}

// Reading the rows alone, every field as a value: what any pivot over the query layer pays.
void Walk(benchmark::State& State, TTarget* T)
{
  const int rows = int(State.range(0));
  for (auto _ : State) {
    auto q = OpenSQLQueryADO(Fact(rows), {}, T->Ado.get());
    double s = 0;
    for (; !q->Eof(); q->Next())
      for (int i = 0; i < 5; ++i)
        s += q->Fields(i)->AsVariant().toDouble();
    benchmark::DoNotOptimize(s);
  }
  State.SetItemsProcessed(State.iterations() * rows);
}

// Groups by all three dimensions, as the cube holds them. The values repeat every 37,000 rows, so
// either size returns 37,000 groups, and fetching them is timed too.
void GroupBy(benchmark::State& State, TTarget* T)
{
  const int rows = int(State.range(0));
  const QString sql =
      QStringLiteral("SELECT D1, D2, D3, SUM(M1), SUM(M2) FROM %1 GROUP BY D1, D2, D3").arg(Table(rows));
  for (auto _ : State) {
    auto q = OpenSQLQueryADO(sql, {}, T->Ado.get());
    double s = 0;
    for (; !q->Eof(); q->Next())
      s += q->Fields(3)->AsFloat();
    benchmark::DoNotOptimize(s);
  }
  State.SetItemsProcessed(State.iterations() * rows);
}

std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto s = std::make_unique<TTarget>();
  s->Name = QStringLiteral("SQLite");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + Dir.filePath(QStringLiteral("cube.db"))});
  s->Db = OpenOurs(QStringLiteral("QXBENCH_SQLITE"));
  Fill(*s, false);
  return s;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps simultaneous runs in separate databases.
  const qxbench::TPgServer& srv = qxbench::PgOwnDatabase(QStringLiteral("qxbench_cube_%1").arg(getpid()));
  auto p = std::make_unique<TTarget>();
  p->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), srv.AliasParams());
  p->Db = OpenOurs(QStringLiteral("QXBENCH_PG"));
  Fill(*p, true);
  return p;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  // The benchmarks keep the address of T, so the target must stay in place until they have run.
  p.Register = [](TTarget& T, const std::string& N) {
    auto sizes = [](benchmark::internal::Benchmark* B) {
      for (int rows : kSizes)
        B->Arg(rows);
      // Wall time, because the PostgreSQL server works in other processes whose processor time
      // would not be counted here.
      B->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    sizes(benchmark::RegisterBenchmark(("pivot/" + N).c_str(), Pivot, &T));
    sizes(benchmark::RegisterBenchmark(("walk/" + N).c_str(), Walk, &T));
    sizes(benchmark::RegisterBenchmark(("groupby/" + N).c_str(), GroupBy, &T));
  };
  // Same order as the destructor: the connection built from Db goes before Db.
  p.Release = [](TTarget& T) {
    T.Ado.reset();
    T.Db.reset();
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
