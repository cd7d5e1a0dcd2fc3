// A list view's first screen over a big table and over a small one, on SQLite (a temporary
// file) and on PostgreSQL when QX_TEST_PG holds a connection text (in a database of its own):
// open the list's query (2,000,000 or 20,000 rows, in key order), read its first 100 rows,
// then run a lookup on the same connection. Time is that of the first screen; the counters
// give what the open list holds after the lookup: "rows" (records of the dataset plus rows
// read ahead by the backend) and "rss_kb" (growth of the process's resident memory over the
// iteration, with the heap kept between iterations).
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/postgresql/PgBackend.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBigRows = 2000000;
constexpr int kSmallRows = 20000;
constexpr int kScreenRows = 100;

struct TTarget {
  QString Name;
  std::unique_ptr<TDatabase> Db;
};

using qxbench::Fail;
using qxbench::PgText;

long ResidentKb()
{
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Table Name with Rows rows, made by the server.
void MakeTable(TDatabase* Db, const QString& Name, int Rows)
{
  Db->Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                             "CIDADE VARCHAR(40), VALOR NUMERIC(15,4), DATA DATE)")
                  .arg(Name),
              {});
  Db->Execute(QStringLiteral("INSERT INTO %1 (ID, NOME, CIDADE, VALOR, DATA) WITH RECURSIVE S(N) AS (SELECT 1 "
                             "UNION ALL SELECT N + 1 FROM S WHERE N < ?) SELECT N, 'Granito Branco Itaúnas ' || N, "
                             "'Cachoeiro de Itapemirim', N * 1.2345, ? FROM S")
                  .arg(Name),
              {{Rows, ftInteger}, {QDate(2020, 1, 1), ftDate}});
}

// One first screen: the list's query, its first rows and a lookup. Returns what the list holds.
qint64 FirstScreen(TDatabase* Db, const QString& Table, int Rows, qint64& Check, std::unique_ptr<TQuery>& List)
{
  List = std::make_unique<TQuery>();
  List->DatabaseName = Db->DatabaseName;
  List->SetSQLText(QStringLiteral("SELECT ID, NOME, CIDADE, VALOR, DATA FROM %1 ORDER BY ID").arg(Table));
  List->Open();
  for (int i = 0; i < kScreenRows && !List->Eof(); ++i, List->Next()) {
    for (int f = 0; f < List->FieldCount(); ++f)
      Check += List->Fields(f)->AsString().size();
  }
  Check += ExecSQLValorDB(Db, QStringLiteral("SELECT NOME FROM %1 WHERE ID = :1").arg(Table), {Rows / 2}, QString())
               .toString()
               .size();
  return List->LoadedRecordCount() + TPgBackend::BufferedRows();
}

void Screen(benchmark::State& State, TTarget* T, const QString& Table, int Rows)
{
  qint64 check = 0, held = 0;
  long rss = 0;
  std::unique_ptr<TQuery> list;
  FirstScreen(T->Db.get(), Table, Rows, check, list);  // warm-up: connections, statement caches
  list.reset();
  for (auto _ : State) {
    const long before = ResidentKb();
    held = FirstScreen(T->Db.get(), Table, Rows, check, list);
    State.PauseTiming();
    rss = std::max(rss, ResidentKb() - before);
    list.reset();
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(check);
  State.counters["rows"] = double(held);
  State.counters["rss_kb"] = double(rss);
}

// ---- backends ----

QString PgDatabase() { return QStringLiteral("qxbench_listview_%1").arg(getpid()); }

std::unique_ptr<TDatabase> OpenAlias(const QString& Alias)
{
  auto db = std::make_unique<TDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  QCoreApplication app(argc, argv);
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxbench-XXXXXX"));
  if (!dir.isValid())
    Fail(QStringLiteral("pasta temporária"));
  TSession::Default()->SetConfigFile(dir.filePath(QStringLiteral("aliases.ini")));

  std::vector<std::unique_ptr<TTarget>> targets;
  try {
    TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                  {QStringLiteral("DATABASE NAME=") + dir.filePath(QStringLiteral("bench.db"))});
    auto lite = std::make_unique<TTarget>();
    lite->Name = QStringLiteral("SQLite");
    lite->Db = OpenAlias(QStringLiteral("QXBENCH_SQLITE"));
    targets.push_back(std::move(lite));
    if (!PgText().isEmpty()) {
      TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"),
                                    qxbench::PgOwnDatabase(PgDatabase()).AliasParams());
      auto pg = std::make_unique<TTarget>();
      pg->Name = QStringLiteral("PostgreSQL");
      pg->Db = OpenAlias(QStringLiteral("QXBENCH_PG"));
      targets.push_back(std::move(pg));
    }
    for (auto& t : targets) {
      MakeTable(t->Db.get(), QStringLiteral("LISTA_GRANDE"), kBigRows);
      MakeTable(t->Db.get(), QStringLiteral("LISTA_PEQUENA"), kSmallRows);
      if (t->Name == QLatin1String("PostgreSQL"))
        t->Db->Execute(QStringLiteral("VACUUM ANALYZE"), {});
    }
  } catch (const std::exception& e) {
    Fail(QString::fromUtf8(e.what()));
  }
  for (auto& t : targets) {
    const std::string n = t->Name.toStdString();
    auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    unit(benchmark::RegisterBenchmark(("screen/" + n + "/2000000").c_str(), Screen, t.get(),
                                      QStringLiteral("LISTA_GRANDE"), kBigRows));
    unit(benchmark::RegisterBenchmark(("screen/" + n + "/20000").c_str(), Screen, t.get(),
                                      QStringLiteral("LISTA_PEQUENA"), kSmallRows));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  targets.clear();
  qxbench::DropPgDatabase();
  return 0;
}
