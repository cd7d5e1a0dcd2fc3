// Numbers drawn per second from one counter of GAUTOINC, on SQLite (a temporary file)
// and on PostgreSQL when QX_TEST_PG holds a connection text (in a database of its own).
//   QXSAutoInc:  the program's numbering service on its default connection (locked read
//                and write in a transaction of its own), one connection
//   SrvAutoInc:  the service of a context connection (conditional update), one per thread
//   Bare:        the least a draw costs: the counter's own statement (UPDATE ... RETURNING,
//                standing alone) prepared once per connection and run straight through libpq
//                or SQLite's C interface, with the connection settings of the program (on
//                SQLite its collation of text columns too); one connection per thread
#include "QXSADO.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/sqlite/SqliteFunctions.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

struct TTarget {
  QString Name;
  QString Alias;
  QString Driver;
  QStringList Params;
  QString Context;  // context text of the service connections
  QString File;  // SQLite: the database file
  qxbench::TPgServer Server;  // PostgreSQL: where the database is
};

using qxbench::Fail;
using qxbench::PgText;

QString PgDatabase() { return QStringLiteral("qxbench_autoinc_%1").arg(getpid()); }

// The counter starts over before each benchmark (the others reset it on their own connections).
void ResetCounter()
{
  ExecSQLCommand(QStringLiteral(
                     "DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'"),
                 {});
  ExecSQLCommand(
      QStringLiteral(
          "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', 0)"),
      {});
}

void BM_QXSAutoInc(benchmark::State& State, const TTarget* Target)
{
  // the numbering service's connection: the program's default while it lives
  TQXSDatabase db;
  db.DatabaseName = Target->Alias;
  db.AliasName = Target->Alias;
  db.Open();
  ResetCounter();
  for (auto _ : State)
    benchmark::DoNotOptimize(QXSAutoInc()->NextValueFor(1, QStringLiteral("T"), QStringLiteral("IDMOV")));
  State.SetItemsProcessed(State.iterations());
}

void BM_SrvAutoInc(benchmark::State& State, const TTarget* Target)
{
  TSrvAutoInc srv(Target->Context);
  if (State.thread_index() == 0)
    srv.WriteValue(QStringLiteral("T"), 1, 0, QStringLiteral("IDMOV"));
  srv.ReadValue(QStringLiteral("T"), 1, QStringLiteral("IDMOV"));  // connected before timing
  for (auto _ : State)
    benchmark::DoNotOptimize(srv.NextValue(QStringLiteral("T"), 1, QStringLiteral("IDMOV")));
  State.SetItemsProcessed(State.iterations());
}

// The statement of a draw, as the numbering service runs it.
const char* const kDraw =
    "UPDATE GAUTOINC SET VALAUTOINC = COALESCE(VALAUTOINC, 0) + 1 WHERE CODCOLIGADA = %1 AND CODSISTEMA = %2 "
    "AND CODAUTOINC = %3 AND (VALAUTOINC IS NULL OR VALAUTOINC < 2147483647) RETURNING VALAUTOINC";

// The counter at 0, created when missing: the bare reference may run first.
const char* const kResetCounter =
    "DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'; "
    "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', 0)";

QByteArray DrawSql(const char* A, const char* B, const char* C)
{
  return QString::fromLatin1(kDraw).arg(QLatin1String(A), QLatin1String(B), QLatin1String(C)).toLatin1();
}

void BarePg(benchmark::State& State, const TTarget* Target)
{
  const qxbench::TPgServer& s = Target->Server;
  const QByteArray host = s.Host.toUtf8(), port = s.Port.toUtf8(), db = s.Database.toUtf8(), user = s.User.toUtf8(),
                   password = s.Password.toUtf8();
  const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  const char* values[] = {host.constData(), port.isEmpty() ? nullptr : port.constData(),         db.constData(),
                          user.constData(), password.isEmpty() ? nullptr : password.constData(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 0);
  if (PQstatus(c) != CONNECTION_OK)
    Fail(QString::fromUtf8(PQerrorMessage(c)));
  auto check = [c](PGresult* R, ExecStatusType Want) {
    if (PQresultStatus(R) != Want)
      Fail(QString::fromUtf8(PQerrorMessage(c)));
    return R;
  };
  if (State.thread_index() == 0)
    PQclear(check(PQexec(c, kResetCounter), PGRES_COMMAND_OK));
  PQclear(check(PQprepare(c, "draw", DrawSql("$1", "$2", "$3").constData(), 3, nullptr), PGRES_COMMAND_OK));
  const char* params[] = {"1", "T", "IDMOV"};
  int last = 0;
  for (auto _ : State) {
    PGresult* r = check(PQexecPrepared(c, "draw", 3, params, nullptr, nullptr, 0), PGRES_TUPLES_OK);
    if (PQntuples(r) != 1)
      Fail(QStringLiteral("o contador não avançou"));
    last = atoi(PQgetvalue(r, 0, 0));
    PQclear(r);
    benchmark::DoNotOptimize(last);
  }
  PQfinish(c);
  State.SetItemsProcessed(State.iterations());
}

void BareSqlite(benchmark::State& State, const TTarget* Target)
{
  sqlite3* db = nullptr;
  if (sqlite3_open(Target->File.toUtf8().constData(), &db) != SQLITE_OK)
    Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  // the program's connection waits for a busy database from its opening on
  sqlite3_busy_timeout(db, 10000);
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  // the collation of the table's text columns, which the counter's key compares through
  if (!TSqliteFunctions::Register(db))
    Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  if (State.thread_index() == 0 && sqlite3_exec(db, kResetCounter, nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  sqlite3_stmt* draw = nullptr;
  if (sqlite3_prepare_v2(db, DrawSql("?1", "?2", "?3").constData(), -1, &draw, nullptr) != SQLITE_OK)
    Fail(QString::fromUtf8(sqlite3_errmsg(db)));
  sqlite3_bind_int(draw, 1, 1);
  sqlite3_bind_text(draw, 2, "T", -1, SQLITE_STATIC);
  sqlite3_bind_text(draw, 3, "IDMOV", -1, SQLITE_STATIC);
  int busy = 0, last = 0;
  for (auto _ : State) {
    int rc = sqlite3_step(draw);
    if (rc == SQLITE_ROW) {
      last = sqlite3_column_int(draw, 0);
      rc = sqlite3_step(draw);
    } else if (rc == SQLITE_DONE) {
      Fail(QStringLiteral("o contador não avançou"));
    }
    sqlite3_reset(draw);
    // a database busy beyond its timeout: counted and drawn again
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
      ++busy;
    else if (rc != SQLITE_DONE)
      Fail(QString::fromUtf8(sqlite3_errmsg(db)));
    benchmark::DoNotOptimize(last);
  }
  sqlite3_finalize(draw);
  sqlite3_close(db);
  State.SetItemsProcessed(State.iterations() - busy);
  State.counters["busy"] = busy;
}

void BM_Bare(benchmark::State& State, const TTarget* Target)
{
  if (Target->Driver == QLatin1String("POSTGRESQL"))
    BarePg(State, Target);
  else
    BareSqlite(State, Target);
}

}  // namespace

int main(int argc, char** argv)
{
  // Each draw waits on the database: its time drifts with the machine's load. Unless told
  // otherwise, the benchmarks run ten short times each in an interleaved random order and
  // report the mean, median and spread, so that the ratios compare runs of the same moments.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=10";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  char minTime[] = "--benchmark_min_time=0.2";
  if (std::none_of(args.begin(), args.end(),
                   [](const char* A) { return std::strncmp(A, "--benchmark_repetitions", 23) == 0; }))
    args.insert(args.begin() + 1, {repetitions, interleaving, aggregates});
  if (std::none_of(args.begin(), args.end(),
                   [](const char* A) { return std::strncmp(A, "--benchmark_min_time", 20) == 0; }))
    args.insert(args.begin() + 1, minTime);
  argc = int(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  QList<TTarget> targets;
  const QString file = dir.filePath(QStringLiteral("bench.db"));
  targets << TTarget{QStringLiteral("SQLite"),
                     QStringLiteral("BENCHLITE"),
                     QStringLiteral("SQLITE"),
                     {QStringLiteral("DATABASE NAME=") + file},
                     QString(),
                     file,
                     {}};
  if (!PgText().isEmpty()) {
    const qxbench::TPgServer& server = qxbench::PgOwnDatabase(PgDatabase());
    targets << TTarget{QStringLiteral("PostgreSQL"),
                       QStringLiteral("BENCHPG"),
                       QStringLiteral("POSTGRESQL"),
                       server.AliasParams(),
                       QString(),
                       QString(),
                       server};
  }
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    for (const TTarget& t : targets)
      f.write(
          (u'[' + t.Alias + QStringLiteral("]\nDRIVER=") + t.Driver + u'\n' + t.Params.join(u'\n') + u'\n').toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);

  QList<QPair<QString, QByteArray>> schema;
  for (const auto& f : SchemaFiles())
    if (f.first == QLatin1String("01-framework-core.sql"))
      schema << f;

  for (TTarget& t : targets) {
    TDatabase db;
    db.DatabaseName = t.Alias;
    db.AliasName = t.Alias;
    try {
      db.Open();
      RunSchema(db, schema);
    } catch (const Exception& e) {
      Fail(e.Message());
    }
    TPlenorbContext context;
    context.SetConnectionString(BuildADOConnectionString(&db));
    t.Context = context.GetText();
  }
  for (const TTarget& t : targets) {
    const std::string n = t.Name.toStdString();
    benchmark::RegisterBenchmark((n + "/QXSAutoInc").c_str(), BM_QXSAutoInc, &t)->UseRealTime();
    benchmark::RegisterBenchmark((n + "/SrvAutoInc").c_str(), BM_SrvAutoInc, &t)->Threads(1)->Threads(8)->UseRealTime();
    benchmark::RegisterBenchmark((n + "/Bare").c_str(), BM_Bare, &t)->Threads(1)->Threads(8)->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
