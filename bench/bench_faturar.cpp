// The billing check of a list of movements against the least reading those movements costs,
// in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a
// connection text:
//   faturar: TPermissao.VerificaPermissaoMovimentos("faturar") on 1,000 open movements of one
//            type that moves stock, the user holding every right
//   bare:    the same 1,000 TMOV rows read by id, the columns the check reads, through one
//            prepared bare Qt SQL statement
// The program's schema, the movement-type tables and the movement tables are made for the run.
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDPermissao.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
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
#include <unistd.h>
#include <vector>

namespace {

using qxbench::Fail;

// The insert loop, the id list, the bare loop and both item counts use this number, so ids 1 to
// 1000 mean the same rows in each.
constexpr int kMovimentos = 1000;
const QString kTipo = QStringLiteral("2.1.01");

// Run after the schema scripts with a plain CREATE TABLE, so a schema that already had this table
// would make the preparation fail.
const char* const kDdl[] = {
    "CREATE TABLE TMOVRELAC (CODCOLORIGEM SMALLINT, IDMOVORIGEM INTEGER, CODCOLDESTINO SMALLINT, IDMOVDESTINO "
    "INTEGER, TIPORELAC VARCHAR(1))",
    "CREATE INDEX TMOVRELAC_DESTINO ON TMOVRELAC (CODCOLDESTINO, IDMOVDESTINO)",
};

// Columns of the movements the statement reads, added to the schema's table where it lacks them.
const char* const kColunasTmov[] = {
    "CODTMV VARCHAR(10)",          "NUMEROMOV VARCHAR(35)",       "SERIE VARCHAR(8)",
    "DATAEMISSAO TIMESTAMP",       "DATAMOVIMENTO TIMESTAMP",     "STATUS VARCHAR(1)",
    "IDLOTEPROCESSOREFAT INTEGER", "FLAGAGRUPADOPECUNO SMALLINT", "IDMOVLCTPECUNO INTEGER",
    "MOVIMPRESSO SMALLINT",        "DOCIMPRESSO SMALLINT",        "IDLOT INTEGER",
    "INTEGRADOHAVRO SMALLINT",     "NUMEROLCTGERADO SMALLINT",    "IDOBJRN VARCHAR(20)",
    "CODLAF VARCHAR(20)",          "CODLAFE VARCHAR(20)",         "FATIMPRESSA SMALLINT",
    "NUMEROLCTABERTO SMALLINT",    "GEROUFATURA SMALLINT",        "STATUSEXPORTCONT SMALLINT",
    "STSCOMPRAS VARCHAR(1)",       "FLAGPROCESSADO SMALLINT",     "IDREDUCAOZ INTEGER",
    "STSEMAIL SMALLINT",
};

// The two markers are bound by position, company first and then id. The list has 26 columns, and
// the read loop of BM_Bare counts on that number.
const char* const kSelectBare =
    "SELECT IDMOV, CODTMV, IDLOTEPROCESSOREFAT, FLAGAGRUPADOPECUNO, IDMOVLCTPECUNO, MOVIMPRESSO, STATUS, DOCIMPRESSO, "
    "IDLOT, INTEGRADOHAVRO, NUMEROLCTGERADO, IDOBJRN, DATAMOVIMENTO, CODLAF, CODLAFE, FATIMPRESSA, NUMEROLCTABERTO, "
    "GEROUFATURA, STATUSEXPORTCONT, STSCOMPRAS, FLAGPROCESSADO, NUMEROMOV, SERIE, DATAEMISSAO, IDREDUCAOZ, STSEMAIL "
    "FROM TMOV WHERE CODCOLIGADA = ? AND IDMOV = ?";

// One database reached by two connections: Db goes through the program's own layer and is owned
// here, while QtConnection is only the name of a connection kept in Qt's global registry, which
// has to be closed and removed by that name.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  QString Ids;  // "1;2;...;1000"
};

// Needs a database of its own that is still empty, because the rows have fixed keys and the tables
// are created unconditionally. The schema comes first, then the columns it lacks, and the
// movements last, since their insert names some of those columns.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  {
    // The false condition returns no rows but still gives the field list, which is all that is
    // needed to see which columns exist.
    const std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(&Db, QStringLiteral("SELECT * FROM TMOV WHERE 1 = 0"), {});
    QStringList faltam;
    // The text up to the first space is the column's name: "CODTMV VARCHAR(10)" is looked up as
    // CODTMV, and the whole text goes into the ALTER TABLE when it is not found.
    for (const char* c : kColunasTmov)
      if (!q->FindField(QString::fromLatin1(c).section(u' ', 0, 0)))
        faltam << QString::fromLatin1(c);
    for (const QString& c : faltam)
      ExecSQLCommandDB(&Db, QStringLiteral("ALTER TABLE TMOV ADD %1").arg(c), {});
  }
  for (const char* s : kDdl)
    ExecSQLCommandDB(&Db, QString::fromLatin1(s), {});
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra "
                                  "Azul', '11', 'Pedra Azul SA')"),
                   {});
  ExecSQLCommandDB(&Db, QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, :1, 'Venda')"),
                   {kTipo});
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA1, STATUSINICIAL) VALUES "
                                  "(1, :1, 'D', 'A')"),
                   {kTipo});
  ExecSQLCommandDB(&Db, QStringLiteral("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, :1)"), {kTipo});
  // The rights belong to the user name that Sessao sets, so the two have to change together.
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR, ALTERAR, FATURAR) "
                                  "VALUES (1, :1, 'ANA', 1, 1, 1)"),
                   {kTipo});
  // One transaction for all the inserts, so that SQLite does not commit to disk once per row. The
  // number is the id padded to six digits: id 7 is stored as 000007.
  Db.StartTransaction();
  const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
  for (int i = 1; i <= kMovimentos; ++i)
    ExecSQLCommandDB(&Db,
                     QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, DATAEMISSAO, "
                                    "DATAMOVIMENTO, STATUS) VALUES (1, :1, :2, :3, 'A', :4, :5, 'A')"),
                     {i, kTipo, QStringLiteral("%1").arg(i, 6, 10, QChar(u'0')), dia, dia});
  Db.Commit();
  // the stock closed a month before the movements
  ExecSQLCommandDB(&Db, QStringLiteral("UPDATE zPAR SET DATAFECHAMENTOESTOQUE = :1 WHERE CODCOLIGADA = 1"),
                   {dia.addDays(-30)});
}

// The alias must already be registered in the default session. The caller owns the opened
// database.
std::unique_ptr<TQXSDatabase> Abre(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// Makes the target the session's database: company 1, user ANA.
void Sessao(TTarget* T)
{
  // Both targets run in one process, so values cached from the previous database must go before
  // this one is used.
  LimpaCachesModulo();
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  // Company and user are held both in this context and in PlenorbQX, and the two must agree.
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  // A bare pointer that owns nothing; AfterRun sets it back to null.
  PlenorbQX()->Database = T->Db.get();
  SetDefaultConnection(T->Db.get());
}

// The session and the parameter row are set up before the timed loop, so their cost stays out of
// the measurement.
void BM_Faturar(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  if (!ParametrosGeraisAtuais())  // the parameter row, made on the first read
    Fail(QStringLiteral("parâmetros não carregados"));
  for (auto _ : State)
    TPermissao::VerificaPermissaoMovimentos(OpMov::Faturar, T->Ids, false, 0);
  // One pass counts as 1,000 items, here and in BM_Bare, so the items per second of the two
  // compare directly.
  State.SetItemsProcessed(State.iterations() * kMovimentos);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  if (!q.prepare(QString::fromLatin1(kSelectBare)))
    Fail(q.lastError().text());
  q.setForwardOnly(true);
  for (auto _ : State)
    for (int i = 1; i <= kMovimentos; ++i) {
      q.bindValue(0, 1);
      q.bindValue(1, i);
      // A missing row ends in Fail just as an SQL error does, so a pass cannot look fast by
      // finding nothing.
      if (!q.exec() || !q.next())
        Fail(q.lastError().text());
      // Each value is fetched and kept from being optimised away, so the cost of converting the
      // columns is counted.
      for (int c = 0; c < 26; ++c)
        benchmark::DoNotOptimize(q.value(c));
      // Only one row is fetched, so the result is still open here; closing it ends the read before
      // the next id is bound.
      q.finish();
    }
  State.SetItemsProcessed(State.iterations() * kMovimentos);
}

QString ListaIds()
{
  QStringList ids;
  for (int i = 1; i <= kMovimentos; ++i)
    ids << QString::number(i);
  return ids.join(u';');
}

// The file is created and filled through the program's layer first, then opened a second time by
// Qt. It lies in Dir, which must outlive the target.
std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                                {QStringLiteral("DATABASE NAME=") + file});
  t->Db = Abre(QStringLiteral("QXBENCH_SQLITE"));
  Prepara(*t->Db);
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), t->QtConnection);
  db.setDatabaseName(file);
  if (!db.open())
    Fail(db.lastError().text());
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps runs going on at the same time in separate databases.
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_fat_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = Abre(QStringLiteral("QXBENCH_PG"));
  Prepara(*t->Db);
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  // Gives the planner statistics for the rows just loaded. VACUUM cannot run inside a transaction,
  // so it comes after the load is committed.
  QSqlQuery(db).exec(QStringLiteral("VACUUM ANALYZE TMOV"));
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    T.Ids = ListaIds();
    // The benchmarks run after this function has returned, so they keep a pointer to the target,
    // which must stay where it is until they end.
    TTarget* t = &T;
    // Wall-clock time is used because PostgreSQL works in another process, whose time this
    // process's CPU clock would leave out.
    auto unidade = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    unidade(benchmark::RegisterBenchmark(("faturar/" + N).c_str(), [t](benchmark::State& S) {
      // BM_Bare reports its errors through Fail itself, but the program's layer throws, so its
      // message is passed on here.
      try {
        BM_Faturar(S, t);
      } catch (const Exception& e) {
        Fail(e.Message());
      }
    }));
    unidade(benchmark::RegisterBenchmark(("bare/" + N).c_str(), [t](benchmark::State& S) { BM_Bare(S, t); }));
  };
  p.AfterRun = [] {
    LimpaCachesModulo();
    PlenorbQX()->Database = nullptr;
  };
  p.Release = [](TTarget& T) {
    T.Db.reset();
    // The handle is a temporary that is gone at the end of this statement. Qt warns that a
    // connection is still in use if a copy is alive when it is removed.
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
