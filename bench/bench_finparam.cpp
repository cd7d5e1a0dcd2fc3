// Loading the financial parameters of a company that has a row for every parameter,
// against a bare Qt SQL SELECT of the same rows into a list, in one run:
//   load/<backend>/qx:  the record's load (defaults, then every row read by its kind)
//   load/<backend>/qt:  QSqlQuery, forward only, the same rows appended to a list
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using qxbench::Fail;

// One database reached over two connections: Db is the connection opened by OpenOurs, and
// QtConnection is the name under which a separate Qt connection to the same data is registered.
// Both must be released before the database itself goes away.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// The alias must already be registered in the default session. DatabaseName takes the same text,
// so each alias yields a database of its own name.
std::unique_ptr<TQXSDatabase> OpenOurs(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// The schema, one company and its parameters stored with their defaults.
void Prepara(TTarget& T)
{
  RunSchema(*T.Db, SchemaFiles());
  T.Db->Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', "
                               "'Coligada 1')"),
                {});
  // The load takes no arguments, so the connection and the company it works on are chosen
  // beforehand through global state.
  SetDefaultConnection(T.Db.get());
  PlenorbQX()->CodColigada = 1;
  // The two calls store the parameters and check the result. The first must return false, as the
  // new company has none yet; the second must return true, which shows that the first call left
  // them stored.
  if (PEuParam::CarregaParametrosPecuno())
    Fail(QStringLiteral("a coligada já tinha parâmetros"));
  if (!PEuParam::CarregaParametrosPecuno())
    Fail(QStringLiteral("parâmetros não gravados"));
}

void LoadQx(benchmark::State& State, TTarget* T)
{
  // Selected again here because preparing another target also changes the default connection, and
  // the load would then be timed on the wrong database.
  SetDefaultConnection(T->Db.get());
  PlenorbQX()->CodColigada = 1;
  for (auto _ : State)
    benchmark::DoNotOptimize(PEuParam::CarregaParametrosPecuno());
  // Items are table entries, not loads: with 200 entries, 10 passes count as 2,000. LoadQt uses
  // the same count, so the items per second of both can be compared.
  State.SetItemsProcessed(State.iterations() * int64_t(TabelaParametrosPecuno().size()));
}

void LoadQt(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection);
  for (auto _ : State) {
    // The query is built and prepared again on each pass, so the preparation is part of the
    // measured time. Forward-only mode has to be set before the query is prepared and executed.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ID, TEXTO, INTEIRO FROM FPARAM WHERE CODCOLIGADA = ? ORDER BY ID"));
    q.addBindValue(1);
    if (!q.exec())
      Fail(q.lastError().text());
    QList<QVariantList> rows;
    while (q.next())
      rows.append({q.value(0), q.value(1), q.value(2)});
    benchmark::DoNotOptimize(rows);
  }
  State.SetItemsProcessed(State.iterations() * int64_t(TabelaParametrosPecuno().size()));
}

// Dir owns the folder of the database file and must outlive the target. The schema and rows are
// written through Db first, then the Qt connection opens the same file.
std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + file});
  t->Db = OpenOurs(QStringLiteral("QXBENCH_SQLITE"));
  Prepara(*t);
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), t->QtConnection);
  db.setDatabaseName(file);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps simultaneous runs apart: process 4321 works in qxbench_4321.
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = OpenOurs(QStringLiteral("QXBENCH_PG"));
  Prepara(*t);
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    // The benchmark keeps the address of T, so the target must stay in place until the benchmarks
    // have run.
    benchmark::RegisterBenchmark(("load/" + N + "/qx").c_str(), LoadQx, &T)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("load/" + N + "/qt").c_str(), LoadQt, &T)->Unit(benchmark::kMicrosecond);
  };
  p.Release = [](TTarget& T) {
    T.Db.reset();
    // Passing false fetches the connection without opening it. The temporary handle is gone at the
    // end of this statement, which matters because Qt warns when a connection is removed while a
    // handle to it still exists.
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
