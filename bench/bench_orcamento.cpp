// Recomputing the realised values of a hierarchical budget of 201 cost-centre lines over
// 100,000 entries, against a bare Qt SQL GROUP BY of the same entries, in one run:
//   recalcula/<backend>/qx:  TOrcamento::RecalculaRealizado (sums grouped in the database,
//                            rows locked and written in one transaction)
//   recalcula/<backend>/qt:  QSqlQuery, forward only, the same grouped sum read into a list
// On SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text.
#include "PEuOrcamento.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/sqlite/SqliteFunctions.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using qxbench::Fail;

// Each target is loaded once and then read through two connections to one database: the engine's,
// which recomputes the budget, and Qt's, which runs the comparison query. The set-up creates the
// schema and the budget through the engine first, then opens the Qt connection and fills the
// entries through it, so that order has to stay. RecalculaQx and RecalculaQt both report
// kLancamentos as their item count, so their rates compare directly. Release drops the engine
// connection before the Qt one.
constexpr int kLancamentos = 100000;

// QtConnection is only the registered name of the Qt connection; each user looks the handle up
// again, so no handle outlives its function and the name can be removed at the end.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// The alias must already be in TSession::Default(), as both callers arrange. The database has no
// owner object, so the returned pointer alone frees it.
std::unique_ptr<TQXSDatabase> OpenOurs(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

void Parametros()
{
  // The defaults go in first; the four fields set below would otherwise be open to being
  // overwritten by them.
  AplicaDefaultsParametros();
  TPECXParametros* p = ParametrosPecuno();
  p->OrcamentoHierarquico = true;
  p->ControlarOrcBxInc = 1;
  p->TabNivel1Orcamento = 107;
  p->NumeroDeNiveisOrcamento = 1;
}

// The schema, one company, the entry tables, one budget and its lines.
void Prepara(TTarget& T)
{
  // The tables must exist before the inserts below, and before Preenche writes through the other
  // connection.
  RunSchema(*T.Db, SchemaFiles());
  const char* sqls[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'C1', '1', 'Coligada 1')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 0)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'PREV', 4)",
      "INSERT INTO FORCAMENTO (CODCOLIGADA, IDORCAMENTO, DESCRICAO, VALORPREVISTO, VALORREALIZADO, DATAINICIAL, "
      "DATAFINAL) VALUES (1, 1, 'Receitas', 1000000, 0, '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000')",
      "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, VALORPREVISTO) VALUES (1, 1, '01', 0)",
  };
  for (const char* s : sqls)
    T.Db->Execute(QString::fromUtf8(s), {});
  // Centres 01.100 to 01.299 each get a budget line; with the line of their parent 01 that makes
  // 201.
  for (int c = 100; c < 300; ++c) {
    // the entries' cost centres
    T.Db->Execute(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, ?, ?, ?)"),
                  {TSqlValue{QStringLiteral("01.%1").arg(c), ftString},
                   TSqlValue{QStringLiteral("CC %1").arg(c), ftString}, TSqlValue{QString::number(c), ftString}});
    T.Db->Execute(QStringLiteral("INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, VALORPREVISTO) "
                                 "VALUES (1, 1, ?, 5000)"),
                  {TSqlValue{QStringLiteral("01.%1").arg(c), ftString}});
  }
}

// Needs the Qt connection open and the schema in place. One INSERT makes every row inside the
// database, so a failure leaves none of them.
void Preenche(TTarget& T)
{
  QSqlQuery q(QSqlDatabase::database(T.QtConnection));
  const QString insere = QStringLiteral(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODTDO, "
      "VALORORIGINAL, DATAVENCIMENTO, CODCCUSTO) ");
  const QString numeros =
      QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) ").arg(kLancamentos);
  // Row 7 is PAGREC 2, status 1, type NF, value 7.25, centre 01.107. Centres whose number ends in
  // 0 receive only PREV entries, because I % 10 and I % 200 reach zero together there.
  const QString linhas = QStringLiteral(
      "SELECT 1, I, 1 + I % 2, I % 3, 0, CASE WHEN I % 10 = 0 THEN 'PREV' ELSE 'NF' "
      "END, I % 1000 + 0.25, '2026-03-10 00:00:00.000', '01.' || CAST(100 + I % "
      "200 AS VARCHAR(10)) FROM N");
  const QString sql = insere + numeros + linhas;
  if (!q.exec(sql))
    Fail(q.lastError().text());
}

void RecalculaQx(benchmark::State& State, TTarget* T)
{
  // Both backends can live in one process, so each run points the globals at its own target before
  // the budget object is built.
  SetDefaultConnection(T->Db.get());
  PlenorbQX()->CodColigada = 1;
  Parametros();
  TOrcamentoCCusto o;
  for (auto _ : State)
    o.RecalculaRealizado();
  // Counts the entries loaded, not the ones that pass the filter, as RecalculaQt does too.
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

void RecalculaQt(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection);
  for (auto _ : State) {
    // The query is built and prepared inside the loop, so its preparation is part of the measured
    // time.
    QSqlQuery q(db);
    // Forward only has to be set before the statement runs; it spares the driver from keeping rows
    // for moving back.
    q.setForwardOnly(true);
    // The factor 3 - PAGREC * 2 gives +1 for PAGREC 1 and -1 for PAGREC 2, so row 7 adds -7.25.
    // The IS NULL test keeps entries without a type, since NULL <> 4 is not true in SQL. Of the
    // 100,000 entries 60,000 pass, in 180 groups.
    q.prepare(QStringLiteral(
        "SELECT L.CODCCUSTO, SUM((3 - L.PAGREC * 2) * L.VALORORIGINAL) FROM FLAN L LEFT JOIN FTDO D ON "
        "D.CODCOLIGADA = L.CODCOLIGADA AND D.CODTDO = L.CODTDO WHERE L.CODCOLIGADA = ? AND L.DATAVENCIMENTO "
        "BETWEEN ? AND ? AND L.STATUSLAN IN (0, 1) AND L.NFOUDUP <> 1 AND (D.EDEVOLUCAO IS NULL OR D.EDEVOLUCAO <> "
        "4) GROUP BY L.CODCCUSTO"));
    if (q.lastError().isValid())
      Fail(q.lastError().text());
    q.addBindValue(1);
    q.addBindValue(QStringLiteral("2026-01-01 00:00:00.000"));
    q.addBindValue(QStringLiteral("2026-12-31 00:00:00.000"));
    if (!q.exec())
      Fail(q.lastError().text());
    QList<QVariantList> rows;
    while (q.next())
      rows.append({q.value(0), q.value(1)});
    benchmark::DoNotOptimize(rows);
  }
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

// The file lives in Dir, which must outlast the target. Preenche comes last because it looks up
// the connection by the name stored just before.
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
  qxbench::OpenQtSqlite(file, t->QtConnection);
  Preenche(*t);
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps two runs at the same time out of each other's database.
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
  Preenche(*t);
  // Gives the planner statistics for the rows just loaded before anything is timed.
  QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    // The benchmark keeps the target's address, so the target has to stay in place until the run
    // is over.
    benchmark::RegisterBenchmark(("recalcula/" + N + "/qx").c_str(), RecalculaQx, &T)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("recalcula/" + N + "/qt").c_str(), RecalculaQt, &T)->Unit(benchmark::kMillisecond);
  };
  p.Release = [](TTarget& T) {
    T.Db.reset();
    // The false argument keeps the lookup from opening the connection again. The temporary handle
    // is gone by the end of this statement, as removeDatabase expects.
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
