// Reading and inserting rows through the query layer, beside the same work in bare Qt SQL,
// on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
//   walk:   100,000 rows of five columns, every field read, First/Next
//   insert: 10,000 rows with four parameters, one transaction
// The heap is kept between iterations (no trimming back to the system), so that the figures
// measure the code and not the page faults of growing the heap again for the rows a dataset
// keeps; QX_BENCH_MALLOC=default leaves glibc's settings. "faults" counts the minor page
// faults of one iteration.
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Both walks compare their row count with this number, and CreateTables fills BENCH with ids 1 to
// it.
constexpr int kWalkRows = 100000;
constexpr int kInsertRows = 10000;

// WalkQtOnce reads these columns by position, 0 to 4, so a change of their order must be made
// there too; WalkQxOnce finds them by name.
const char* const kWalkSql = "SELECT ID, NOME, CIDADE, VALOR, DATA FROM BENCH ORDER BY ID";
const char* const kInsertSql = "INSERT INTO BENCH_INS (ID, NOME, VALOR, DATA) VALUES (:A, :B, :C, :D)";
// The same insert as kInsertSql with positional marks; both lists of columns must stay equal for
// the comparison to hold.
const char* const kInsertSqlQt = "INSERT INTO BENCH_INS (ID, NOME, VALOR, DATA) VALUES (?, ?, ?, ?)";

// CreateTables picks with i % 8, so the array must keep at least eight names. The accents are
// UTF-8 bytes, hence fromUtf8 there.
const char* const kCities[] = {"Cachoeiro de Itapemirim", "Vitória", "Nova Venécia",
                               "Barra de São Francisco",  "Castelo", "Ecoporanga",
                               "Santo Antônio de Pádua",  "Itaúnas"};

// One backend: our connection and a bare Qt connection to the same database.
struct TTarget {
  QString Name;
  std::unique_ptr<TDatabase> Db;
  // Only the connection's name is kept, since a stored QSqlDatabase copy would still be in use
  // when the connection is removed. Qt() looks it up with false, so a closed connection isn't
  // opened by the lookup.
  QString QtConnection;
  QSqlDatabase Qt() const { return QSqlDatabase::database(QtConnection, false); }
};

using qxbench::Fail;

void QtExec(QSqlDatabase Db, const QString& Sql)
{
  QSqlQuery q(Db);
  if (!q.exec(Sql))
    Fail(Sql + QStringLiteral(": ") + q.lastError().text());
}

QString Nome(int I) { return QStringLiteral("Granito Branco Itaúnas polido %1").arg(I); }
// Values have at most four decimals, so they fit NUMERIC(15,4): row 1 gives 1.2345 + 0.0001 =
// 1.2346, row 100000 gives 0 + 0.0005.
double Valor(int I) { return (I % 100000) * 1.2345 + 0.0001 * (I % 7); }
// Dates cycle through 1500 days, 2020-01-01 to 2024-02-08; row 1500 is back at the first.
QDate Data(int I) { return QDate(2020, 1, 1).addDays(I % 1500); }

// The two tables; BENCH filled through the Qt connection.
void CreateTables(TTarget& T, const QString& NumericType)
{
  QSqlDatabase db = T.Qt();
  QtExec(db, QStringLiteral("CREATE TABLE BENCH (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                            "CIDADE VARCHAR(40), VALOR %1, DATA DATE)")
                 .arg(NumericType));
  QtExec(db, QStringLiteral("CREATE TABLE BENCH_INS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), "
                            "VALOR %1, DATA DATE)")
                 .arg(NumericType));
  // One transaction around the whole filling; otherwise each of the 100,000 inserts would be
  // committed by itself.
  if (!db.transaction())
    Fail(db.lastError().text());
  QSqlQuery q(db);
  q.prepare(QStringLiteral("INSERT INTO BENCH (ID, NOME, CIDADE, VALOR, DATA) VALUES (?, ?, ?, ?, ?)"));
  for (int i = 1; i <= kWalkRows; ++i) {
    q.addBindValue(i);
    q.addBindValue(Nome(i));
    q.addBindValue(QString::fromUtf8(kCities[i % 8]));
    q.addBindValue(Valor(i));
    // Bound as ISO text ("2020-01-02" for row 1), as SQLite has no date type of its own.
    q.addBindValue(Data(i).toString(Qt::ISODate));
    if (!q.exec())
      Fail(q.lastError().text());
  }
  if (!db.commit())
    Fail(db.lastError().text());
}

// The count covers the whole process since its start, so only the difference of two readings means
// anything.
long MinorFaults()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Page faults per iteration, from the start of the timed loop.
struct TFaults {
  // Read when the object is constructed: declare it after any warm-up and right before the loop.
  // PauseTiming doesn't stop this count, so faults of paused steps are included.
  long Start = MinorFaults();
  void Report(benchmark::State& State) const
  {
    State.counters["faults"] = benchmark::Counter(double(MinorFaults() - Start), benchmark::Counter::kAvgIterations);
  }
};

// ---- walking ----

qint64 WalkQxOnce(TTarget* T)
{
  // The sum makes use of every value read; the callers hand it to DoNotOptimize, so the reads
  // can't be dropped as dead code.
  qint64 check = 0;
  auto q = OpenSQLQueryDB(T->Db.get(), QString::fromLatin1(kWalkSql), {});
  // Fields are looked up by name once, before the loop, so the rows pay only for the reading of
  // values.
  TField* id = q->FieldByName(QStringLiteral("ID"));
  TField* nome = q->FieldByName(QStringLiteral("NOME"));
  TField* cidade = q->FieldByName(QStringLiteral("CIDADE"));
  TField* valor = q->FieldByName(QStringLiteral("VALOR"));
  TField* data = q->FieldByName(QStringLiteral("DATA"));
  int rows = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    check += id->AsInteger();
    check += nome->AsString().size();
    check += cidade->AsString().size();
    check += qint64(valor->AsFloat());
    check += data->AsDate().day();
    ++rows;
  }
  // A short result would look like a fast one, so the count is checked inside the timed work, in
  // both walks alike.
  if (rows != kWalkRows)
    Fail(QStringLiteral("%1 linhas lidas").arg(rows));
  return check;
}

qint64 WalkQtOnce(TTarget* T)
{
  qint64 check = 0;
  QSqlQuery q(T->Qt());
  // Must be set before exec; it lets the driver give up keeping rows for moving backwards, which
  // this walk never does.
  q.setForwardOnly(true);
  if (!q.exec(QString::fromLatin1(kWalkSql)))
    Fail(q.lastError().text());
  int rows = 0;
  while (q.next()) {
    check += q.value(0).toInt();
    check += q.value(1).toString().size();
    check += q.value(2).toString().size();
    check += qint64(q.value(3).toDouble());
    check += q.value(4).toDate().day();
    ++rows;
  }
  if (rows != kWalkRows)
    Fail(QStringLiteral("%1 linhas lidas").arg(rows));
  return check;
}

void WalkQx(benchmark::State& State, TTarget* T)
{
  // The first walk also pays for growing the heap and filling the caches; run here, it stays out
  // of both the time and the fault count.
  qint64 check = WalkQxOnce(T);  // warm-up, untimed
  const TFaults faults;
  for (auto _ : State)
    check += WalkQxOnce(T);
  faults.Report(State);
  benchmark::DoNotOptimize(check);
  State.SetItemsProcessed(State.iterations() * kWalkRows);
}

void WalkQt(benchmark::State& State, TTarget* T)
{
  qint64 check = WalkQtOnce(T);  // warm-up, untimed
  const TFaults faults;
  for (auto _ : State)
    check += WalkQtOnce(T);
  faults.Report(State);
  benchmark::DoNotOptimize(check);
  State.SetItemsProcessed(State.iterations() * kWalkRows);
}

// ---- inserting ----

void EmptyInsertTable(TTarget* T) { T->Db->Execute(QStringLiteral("DELETE FROM BENCH_INS"), {}); }

void InsertQx(benchmark::State& State, TTarget* T)
{
  const QString sql = QString::fromLatin1(kInsertSql);
  const TFaults faults;
  for (auto _ : State) {
    State.PauseTiming();
    // Every iteration inserts ids 1 to 10,000 again, which would break the primary key if the last
    // rows were still there.
    EmptyInsertTable(T);
    State.ResumeTiming();
    T->Db->StartTransaction();
    // The SQL text is handed over again for each row, while InsertQt prepares once per
    // transaction; finding the statement again is thus part of the figure. The values follow the
    // order of :A to :D.
    for (int i = 1; i <= kInsertRows; ++i)
      ExecSQLCommandDB(T->Db.get(), sql, {i, Nome(i), Valor(i), Data(i)});
    T->Db->Commit();
  }
  faults.Report(State);
  State.SetItemsProcessed(State.iterations() * kInsertRows);
}

void InsertQt(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = T->Qt();
  const TFaults faults;
  for (auto _ : State) {
    State.PauseTiming();
    EmptyInsertTable(T);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    // Built and prepared inside the timed part, so each iteration pays for one prepare spread over
    // its 10,000 rows.
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(kInsertSqlQt)))
      Fail(q.lastError().text());
    for (int i = 1; i <= kInsertRows; ++i) {
      q.addBindValue(i);
      q.addBindValue(Nome(i));
      q.addBindValue(Valor(i));
      q.addBindValue(Data(i));
      if (!q.exec())
        Fail(q.lastError().text());
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  faults.Report(State);
  State.SetItemsProcessed(State.iterations() * kInsertRows);
}

// ---- backends ----

std::unique_ptr<TDatabase> OpenOurs(const QString& Alias)
{
  // The alias must have been added to the default session beforehand, since the database is opened
  // by that name alone.
  auto db = std::make_unique<TDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  // The database file lies in Dir, so the directory must outlive the target.
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + file});
  t->Db = OpenOurs(QStringLiteral("QXBENCH_SQLITE"));  // creates the file in WAL mode
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), t->QtConnection);
  db.setDatabaseName(file);
  if (!db.open())
    Fail(db.lastError().text());
  // the settings of our connections
  QtExec(db, QStringLiteral("PRAGMA synchronous=FULL"));
  // SQLite keeps this setting and synchronous per connection, not in the file, so the Qt
  // connection has to be given them itself; without them the two sides would do different work.
  QtExec(db, QStringLiteral("PRAGMA foreign_keys=ON"));
  CreateTables(*t, QStringLiteral("NUMERIC(15,4)"));
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps two runs at the same time from sharing a database.
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_%1").arg(getpid()));

  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = OpenOurs(QStringLiteral("QXBENCH_PG"));
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  CreateTables(*t, QStringLiteral("NUMERIC(15,4)"));
  // PostgreSQL refuses VACUUM inside a transaction block, so it comes after CreateTables has
  // committed. BENCH_INS is still empty and is left out.
  QtExec(db, QStringLiteral("VACUUM ANALYZE BENCH"));
  return t;
}

void Register(TTarget* T)
{
  const std::string n = T->Name.toStdString();
  // Real time is measured because PostgreSQL works in a server process, whose effort this
  // process's CPU time wouldn't show.
  auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
  // Names come out as "walk/SQLite/qx". The benchmarks keep the pointer T, so the target must live
  // until they have run.
  unit(benchmark::RegisterBenchmark(("walk/" + n + "/qx").c_str(), WalkQx, T));
  unit(benchmark::RegisterBenchmark(("walk/" + n + "/qt").c_str(), WalkQt, T));
  unit(benchmark::RegisterBenchmark(("insert/" + n + "/qx").c_str(), InsertQx, T));
  unit(benchmark::RegisterBenchmark(("insert/" + n + "/qt").c_str(), InsertQt, T));
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Start = [] {
    if (qEnvironmentVariable("QX_BENCH_MALLOC") != QLatin1String("default")) {
      // Free memory at the heap's top is given back only beyond 1 GiB, and blocks below 32 MiB
      // come from the heap instead of their own mapping. Setting either also stops glibc from
      // adjusting these thresholds by itself.
      mallopt(M_TRIM_THRESHOLD, 1 << 30);
      mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
  };
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string&) { Register(&T); };
  p.Release = [](TTarget& T) {
    // Our connection goes first, then Qt's is closed and removed. The copy that database() returns
    // dies at the end of its statement, so removeDatabase finds none in use.
    T.Db.reset();
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
