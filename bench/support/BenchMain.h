#pragma once
#include "BenchPg.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include "db/sqlite/SqliteBackend.h"
#include "db/sqlite/SqliteFunctions.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <exception>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <unistd.h>

namespace qxbench {

// What one benchmark program does over its targets (SQLite, then PostgreSQL when QX_TEST_PG is set).
template <class TTarget> struct TBenchProgram {
  // Before the application is made (allocator settings and the like).
  std::function<void()> Start;
  std::function<std::unique_ptr<TTarget>(QTemporaryDir&)> Sqlite;
  std::function<std::unique_ptr<TTarget>()> Pg;
  // Registers the target's benchmarks; Name is the target's name.
  std::function<void(TTarget&, const std::string& Name)> Register;
  // Once the session reads the folder's "aliases.ini", before the targets are built.
  std::function<void(QTemporaryDir&)> Prepare;
  // After the benchmarks' shutdown, before the connections are let go.
  std::function<void()> AfterRun;
  // Lets go of one target's connections (the default connection is already cleared).
  std::function<void(TTarget&)> Release;
  // After every target is released, before the PostgreSQL database is dropped.
  std::function<void()> Finish;
  // A failure while the benchmarks run ends the program with its message.
  bool CatchRun = false;
};

// The program's main: the application TApp, a temporary folder whose "aliases.ini" is the
// session's configuration file, the targets, the benchmarks and the teardown.
template <class TApp, class TTarget> int RunBenchProgram(int argc, char** argv, const TBenchProgram<TTarget>& P)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (P.Start)
    P.Start();
  TApp app(argc, argv);
  QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxbench-XXXXXX"));
  if (!dir.isValid())
    Fail(QStringLiteral("pasta temporária"));
  TSession::Default()->SetConfigFile(dir.filePath(QStringLiteral("aliases.ini")));
  if (P.Prepare)
    P.Prepare(dir);
  std::vector<std::unique_ptr<TTarget>> targets;
  try {
    targets.push_back(P.Sqlite(dir));
    if (!qEnvironmentVariable("QX_TEST_PG").trimmed().isEmpty())
      targets.push_back(P.Pg());
  } catch (const std::exception& e) {
    Fail(QString::fromUtf8(e.what()));
  }
  for (auto& t : targets)
    P.Register(*t, t->Name.toStdString());
  if (P.CatchRun) {
    try {
      benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
      Fail(QString::fromUtf8(e.what()));
    }
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  if (P.AfterRun)
    P.AfterRun();
  SetDefaultConnection(nullptr);
  for (auto& t : targets) {
    if (P.Release)
      P.Release(*t);
    else
      t->Db.reset();
  }
  if (P.Finish)
    P.Finish();
  DropPgDatabase();
  return 0;
}

// The database of a target as the program opens its own, under an alias of the session: a
// SQLite file in the program's folder, or this run's own PostgreSQL database.
inline std::unique_ptr<TQXSDatabase> OpenAlias(const QString& Alias, const QString& Driver, const QStringList& Params)
{
  TSession::Default()->AddAlias(Alias, Driver, Params);
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// A bare Qt SQL connection to the SQLite file under the connection name, opened as every
// connection of the program runs: the text collation and the pragmas.
inline QSqlDatabase OpenQtSqlite(const QString& File, const QString& Connection)
{
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
  db.setDatabaseName(File);
  if (!db.open())
    Fail(db.lastError().text());
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
      !TSqliteFunctions::Register(*static_cast<sqlite3* const*>(handle.constData())))
    Fail(QStringLiteral("funções do SQLite não registradas"));
  QSqlQuery q(db);
  for (const char* p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
    q.exec(QString::fromLatin1(p));
  return db;
}

// A target named "SQLite" or "PostgreSQL" over such a database, prepared by Prepara.
template <class TTarget>
std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir, const std::function<void(TTarget&)>& Prepara)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  t->Db = OpenAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                    {QStringLiteral("DATABASE NAME=") + Dir.filePath(QStringLiteral("bench.db"))});
  Prepara(*t);
  return t;
}

template <class TTarget> std::unique_ptr<TTarget> PgTarget(const std::function<void(TTarget&)>& Prepara)
{
  const TPgServer& s = PgOwnDatabase(QStringLiteral("qxbench_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  t->Db = OpenAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  Prepara(*t);
  return t;
}

// Targets whose benchmarks set the program against a bare reference: the program's own database,
// prepared by Prepara, and a bare Qt SQL connection to it, named in TTarget::QtConnection.
template <class TTarget>
std::unique_ptr<TTarget> SqliteTargetWithQt(QTemporaryDir& Dir, const std::function<void(TTarget&)>& Prepara)
{
  auto t = SqliteTarget<TTarget>(Dir, Prepara);
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  OpenQtSqlite(Dir.filePath(QStringLiteral("bench.db")), t->QtConnection);
  return t;
}

// Database names the run's own PostgreSQL database (the process id is added).
template <class TTarget>
std::unique_ptr<TTarget> PgTargetWithQt(const QString& Database, const std::function<void(TTarget&)>& Prepara)
{
  const TPgServer& s = PgOwnDatabase(QStringLiteral("%1_%2").arg(Database).arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  t->Db = OpenAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  Prepara(*t);
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

// Lets go of such a target's two connections.
template <class TTarget> void ReleaseWithQt(TTarget& T)
{
  T.Db.reset();
  QSqlDatabase::database(T.QtConnection, false).close();
  QSqlDatabase::removeDatabase(T.QtConnection);
}

// Registers Body(State, Target) under Name; a failure of the program ends the run with its message.
template <class TTarget, class F>
benchmark::internal::Benchmark* RegisterGuarded(const std::string& Name, TTarget* T, F Body)
{
  return benchmark::RegisterBenchmark(Name.c_str(), [T, Body](benchmark::State& S) {
    try {
      Body(S, T);
    } catch (const Exception& e) {
      Fail(e.Message());
    }
  });
}

// Off the clock, after a bench made its rows: PostgreSQL counts them for its planner, as its
// autovacuum keeps the statistics of a database in use (SQLite plans without them).
inline void Estatisticas(TDatabase& Db)
{
  if (Db.Backend()->DriverName() == u"POSTGRESQL")
    Db.Execute(QStringLiteral("ANALYZE"), {});
}

// On SQLite, writes each statement the connection runs to stderr while on.
inline void EscreveComandos(TDatabase* Db, bool Liga)
{
  auto* sqlite = dynamic_cast<TSqliteBackend*>(Db->Backend());
  if (!sqlite)
    return;
  sqlite3* handle = sqlite->Handle();
  if (!Liga) {
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return;
  }
  sqlite3_trace_v2(
      handle, SQLITE_TRACE_STMT,
      [](unsigned, void*, void*, void* Texto) {
        fprintf(stderr, "SQL %s\n", static_cast<const char*>(Texto));
        return 0;
      },
      nullptr);
}

// A whole number from the environment, or Default when it is not set.
inline int EnvInt(const char* Name, int Default)
{
  const QByteArray n = qgetenv(Name);
  return n.isEmpty() ? Default : n.toInt();
}

// A guarded benchmark in milliseconds of real time, run QX_BENCH_ITERACOES times (Iterations
// when not set).
template <class TTarget, class F> void RegisterTimed(const std::string& Name, TTarget* T, F Body, int Iterations)
{
  RegisterGuarded(Name, T, Body)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(EnvInt("QX_BENCH_ITERACOES", Iterations));
}

// A column of a movement type of company 1, written into whichever of the type's three
// tables holds it; a column none holds fails the bench.
inline void ColunaTipoMov(TDatabase& Db, const QString& CodTmv, const QString& Coluna, const QVariant& Valor)
{
  for (const char* t : {"TTMV", "TTMVEXT", "TITMTMV"}) {
    auto q = OpenSQLQueryDB(&Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t)), {});
    if (!q->FindField(Coluna))
      continue;
    ExecSQLCommandDB(
        &Db,
        QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2").arg(QLatin1String(t), Coluna),
        {Valor, CodTmv});
    return;
  }
  Fail(QStringLiteral("coluna do tipo ") + Coluna);
}

// A new movement type of company 1: its three rows, then the columns given.
inline void NovoTipoMov(TDatabase& Db, const QString& CodTmv, const QList<QPair<const char*, QVariant>>& Colunas)
{
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
    ExecSQLCommandDB(&Db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(t)),
                     {CodTmv});
  for (const auto& [coluna, valor] : Colunas)
    ColunaTipoMov(Db, CodTmv, QLatin1String(coluna), valor);
}

// The user ANA's rights on the type: each right column given set to 1.
inline void DireitosTipoMov(TDatabase& Db, const QString& CodTmv, const QStringList& Direitos)
{
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, %1) VALUES (1, :1, 'ANA'%2)")
                       .arg(Direitos.join(u','), QStringLiteral(", 1").repeated(Direitos.size())),
                   {CodTmv});
}

}  // namespace qxbench
