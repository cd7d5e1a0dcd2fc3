// Numbers drawn per second from one counter of GAUTOINC, on SQLite (a temporary file)
// and on PostgreSQL when QX_TEST_PG holds a connection text (in a database of its own).
//   QXSAutoInc:  the program's numbering service on its default connection (locked read
//                and write in a transaction of its own), one connection
//   SrvAutoInc:  the service of a context connection (conditional update), one per thread
//   Bare:        the least a draw costs: UPDATE ... RETURNING on PostgreSQL; BEGIN
//                IMMEDIATE, UPDATE, SELECT, COMMIT on SQLite; one connection per thread
#include "QXSADO.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

struct TTarget {
  QString Name;
  QString Alias;
  QString Driver;
  QStringList Params;
  QString Context;  // context text of the service connections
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

void BM_Bare(benchmark::State& State, const TTarget* Target)
{
  // a session of its own: nothing shared with the other threads
  TSession session;
  TDatabase db(nullptr, &session);
  db.DatabaseName = QStringLiteral("BARE");
  db.DriverName = Target->Driver;
  db.Params = Target->Params;
  db.Open();
  const QList<TSqlValue> key{{1, ftInteger}, {QStringLiteral("T"), ftString}, {QStringLiteral("IDMOV"), ftString}};
  const bool pg = Target->Driver == QLatin1String("POSTGRESQL");
  const QString update = QStringLiteral(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + 1 WHERE CODCOLIGADA = ? AND "
      "CODSISTEMA = ? AND CODAUTOINC = ?");
  const QString select = QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = ? AND CODSISTEMA = ? "
      "AND CODAUTOINC = ?");
  if (State.thread_index() == 0)
    db.Execute(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = 0 WHERE CODCOLIGADA = ? AND CODSISTEMA = ? AND "
                              "CODAUTOINC = ?"),
               key);
  QList<QVariantList> rows;
  int busy = 0;
  for (auto _ : State) {
    rows.clear();
    try {
      if (pg) {
        db.OpenCursor(update + QStringLiteral(" RETURNING VALAUTOINC"), key)->Fetch(1, rows);
      } else {
        db.StartTransaction();
        db.Execute(update, key);
        db.OpenCursor(select, key)->Fetch(1, rows);
        db.Commit();
      }
    } catch (const EDBEngineError& e) {
      // a database busy beyond its timeout: counted and drawn again
      if (e.ErrorCode() != DbiErr::Locked)
        throw;
      db.Rollback();
      ++busy;
    }
    benchmark::DoNotOptimize(rows);
  }
  State.SetItemsProcessed(State.iterations() - busy);
  State.counters["busy"] = busy;
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  QList<TTarget> targets;
  targets << TTarget{QStringLiteral("SQLite"),
                     QStringLiteral("BENCHLITE"),
                     QStringLiteral("SQLITE"),
                     {QStringLiteral("DATABASE NAME=") + dir.filePath(QStringLiteral("bench.db"))},
                     QString()};
  if (!PgText().isEmpty()) {
    const QStringList params = qxbench::PgOwnDatabase(PgDatabase()).AliasParams();
    targets << TTarget{QStringLiteral("PostgreSQL"), QStringLiteral("BENCHPG"), QStringLiteral("POSTGRESQL"), params,
                       QString()};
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
