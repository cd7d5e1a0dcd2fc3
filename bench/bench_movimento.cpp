// Saving a new movement of 50 items against the least writing of its rows, in one run, on
// SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   store: ArmazenaMovimento on the movement request of a new movement (header and 50
//          items), as the header post hands it over: parse, checks and every row in one
//          transaction
//   bare:  the same header and 50 item rows through two prepared bare Qt SQL inserts in
//          one transaction
// The program's schema and a movement type are made for the run.
#include "MDArmazenaMovimento.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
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
#include <sqlite3.h>
#include <unistd.h>

namespace {

using qxbench::Fail;

// Both benchmarks write this many item rows per movement, and the items-per-second figures use it
// too, so the two sides stay comparable when it changes.
constexpr int kItens = 50;
const QString kTipo = QStringLiteral("2.2.01");

// One backend under test: the data layer's connection, which this struct owns, and the name of a
// bare Qt connection to the same database. The Qt connection itself lives in Qt's registry under
// that name and has to be removed from there explicitly.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // Last movement number handed out. Both benchmarks increment it before use, so the first one is
  // 100001 and the store and bare runs never take the same number in one database.
  int Proximo = 100000;
};

// The schema has to run first, since the inserts need its tables. The two rows are the company and
// the movement type that the request names, company 1 and kTipo.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra "
                                  "Azul', '11', 'Pedra Azul SA')"),
                   {});
  ExecSQLCommandDB(&Db, QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, :1, 'Venda')"),
                   {kTipo});
}

// The alias must already be registered with the default session, because the database finds its
// driver and parameters through it on Open. The caller owns the result.
std::unique_ptr<TQXSDatabase> Abre(const QString& Alias)
{
  auto db = std::make_unique<TQXSDatabase>(nullptr, TSession::Default());
  db->DatabaseName = Alias;
  db->AliasName = Alias;
  db->Open();
  return db;
}

// Points the program's global state at this target: context, company, user and default connection.
// With two backends in one run, the globals may still refer to the other one, so this comes before
// any store. The globals hold a raw pointer to the database, which must therefore outlive their
// use.
void Sessao(TTarget* T)
{
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  SetDefaultConnection(T->Db.get());
}

// El("IDMOV", "-1") gives <IDMOV>-1</IDMOV>. The value goes in without escaping, so callers must
// pass text free of markup characters.
QString El(const char* Nome, const QString& Valor)
{
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(Nome), Valor);
}

// The request of a new movement whose provisional id is Id, as the module renders it.
QString Requisicao(int Id)
{
  // The header, the items and the TMOVVALIDATE block all carry IDMOV -1, and Id travels in
  // IDINTEGRACAO alone. The totals are fixed text, not a sum of the items: 50 x 2.5 x 10.25 would
  // give 1281.25, not 1234.5.
  QString r = QStringLiteral(
                  "<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>ANA</CodUsuario>"
                  "<CodSistema>T</CodSistema></Context><TMOV>") +
              El("IDMOV", QStringLiteral("-1")) + El("DATAEMISSAO", QStringLiteral("2024-06-10")) +
              El("DATASAIDA", QStringLiteral("1899-12-30")) + El("CODCOLIGADA", QStringLiteral("1")) +
              El("CODFILIAL", QStringLiteral("1")) + El("CODLOC", QStringLiteral("01")) +
              El("CODCFO", QStringLiteral("C001")) + El("NUMEROMOV", QStringLiteral("000123")) +
              El("SERIE", QStringLiteral("A")) + El("CODTMV", kTipo) + El("STATUS", QStringLiteral("A")) +
              El("VALORBRUTO", QStringLiteral("1234.5")) + El("VALORLIQUIDO", QStringLiteral("1234.5")) +
              El("IDINTEGRACAO", QString::number(Id)) + QStringLiteral("</TMOV>");
  // The counter serves as item key, sequence number and product at once, so item 7 is also number
  // 7 of product 7.
  for (int i = 1; i <= kItens; ++i) {
    const QString n = QString::number(i);
    r += QStringLiteral("<TITMMOV>") + El("CODCOLIGADA", QStringLiteral("1")) + El("IDMOV", QStringLiteral("-1")) +
         El("NSEQITMMOV", n) + El("CODFILIAL", QStringLiteral("1")) + El("CODLOC", QStringLiteral("01")) +
         El("DATAEMISSAO", QStringLiteral("2024-06-10")) + El("NUMEROSEQUENCIAL", n) + El("IDPRD", n) +
         El("QUANTIDADE", QStringLiteral("2.5")) + El("QUANTIDADETRIBUTAVEL", QString()) +
         El("QUANTIDADEARECEBER", QStringLiteral("2.5")) + El("PRECOUNITARIO", QStringLiteral("10.25")) +
         El("DATAENTREGA", QStringLiteral("1899-12-30")) + El("CODUND", QStringLiteral("M2")) +
         El("IDNAT", QStringLiteral("0")) + El("VALORDESC", QStringLiteral("00")) +
         El("VALORTOTALITEM", QStringLiteral("0")) + El("VALORDESP", QStringLiteral("00")) +
         El("PERCENTUALDESC", QStringLiteral("0")) + El("PERCENTUALDESP", QStringLiteral("0")) +
         El("CODCCUSTO", QString()) + El("CAMPOLIVRE", QString()) + El("RATEIOFRETE", QStringLiteral("0")) +
         El("RATEIODESP", QStringLiteral("0")) + El("RATEIODESC", QStringLiteral("0")) +
         El("CODTBORCAMENTO", QString()) + El("CODCOLTBORCAMENTO", QStringLiteral("0")) +
         El("TIPOCODIGOPRD", QStringLiteral("0")) + El("IDREGRATRIBUTARIA", QString()) +
         El("DATARE", QStringLiteral("1899-12-30")) + El("CST", QString()) + QStringLiteral("</TITMMOV>");
  }
  r += QStringLiteral("<TMOVVALIDATE><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV></TMOVVALIDATE></MovMovimento>");
  return r;
}

void BM_Store(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  for (auto _ : State) {
    // Building the request text stays off the clock; the timed part starts with the parse inside
    // ArmazenaMovimento.
    State.PauseTiming();
    const QString req = Requisicao(++T->Proximo);
    State.ResumeTiming();
    const QString r = ArmazenaMovimento(req, QStringLiteral("ANA"));
    // The outcome is judged by the length of the reply: more than 11 characters counts as a
    // failure, and the reply itself becomes the message.
    if (r.size() > 11)
      Fail(r);
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  // The false argument keeps Qt from opening the connection here; it was opened when the target
  // was made.
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // Both statements are prepared once, ahead of the loop, so the timed part holds binding,
  // execution and the transaction but no SQL parsing.
  QSqlQuery cab(db), item(db);
  if (!cab.prepare(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, DATAEMISSAO, CODFILIAL, CODLOC, CODCFO, "
                                  "NUMEROMOV, SERIE, CODTMV, STATUS, VALORBRUTO, VALORLIQUIDO, IDINTEGRACAO) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    Fail(cab.lastError().text());
  if (!item.prepare(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODLOC, DATAEMISSAO, "
                                   "NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, QUANTIDADEARECEBER, PRECOUNITARIO, CODUND, "
                                   "VALORDESC, VALORTOTALITEM, VALORDESP, PERCENTUALDESC, PERCENTUALDESP, RATEIOFRETE, "
                                   "RATEIODESP, RATEIODESC, CODCOLTBORCAMENTO, TIPOCODIGOPRD) VALUES (?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    Fail(item.lastError().text());
  const QDateTime dia(QDate(2024, 6, 10), QTime(0, 0));
  for (auto _ : State) {
    const int id = ++T->Proximo;
    // The header and its 50 items share one transaction, as in the store. Without it each of the
    // 51 inserts would commit by itself and the commits would dominate the time.
    if (!db.transaction())
      Fail(db.lastError().text());
    // Values are bound by position, so their order must follow the column list of the header
    // insert. The id appears twice, as IDMOV and, at the end, as IDINTEGRACAO.
    const QVariantList c{1,
                         id,
                         dia,
                         1,
                         QStringLiteral("01"),
                         QStringLiteral("C001"),
                         QStringLiteral("000123"),
                         QStringLiteral("A"),
                         kTipo,
                         QStringLiteral("A"),
                         1234.5,
                         1234.5,
                         id};
    for (int i = 0; i < c.size(); ++i)
      cab.bindValue(i, c.at(i));
    if (!cab.exec())
      Fail(cab.lastError().text());
    for (int n = 1; n <= kItens; ++n) {
      // These 21 values follow the item insert's column list in the same way; n fills NSEQITMMOV,
      // NUMEROSEQUENCIAL and IDPRD, like the counter in the request.
      const QVariantList v{1,
                           id,
                           n,
                           QStringLiteral("01"),
                           dia,
                           n,
                           n,
                           2.5,
                           2.5,
                           10.25,
                           QStringLiteral("M2"),
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0.0,
                           0,
                           0};
      for (int i = 0; i < v.size(); ++i)
        item.bindValue(i, v.at(i));
      if (!item.exec())
        Fail(item.lastError().text());
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * kItens);
}

// The file lies in Dir, so Dir must outlive the target. The data layer opens it and builds the
// schema before the bare connection is made on the same file.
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
  qxbench::OpenQtSqlite(file, t->QtConnection);
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  // The process id in the name keeps two runs on one server from sharing a database.
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_mov_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  TSession::Default()->AddAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  t->Db = Abre(QStringLiteral("QXBENCH_PG"));
  Prepara(*t->Db);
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
    // The benchmarks run after this function has returned, so they capture a pointer to the target
    // by value. The target must stay at the same address until the run ends.
    TTarget* t = &T;
    // Wall-clock time is reported because much of the work is waiting on the disk or the database
    // server, which the CPU time of this process would leave out.
    auto unidade = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    unidade(benchmark::RegisterBenchmark(("store/" + N).c_str(), [t](benchmark::State& S) {
      // The data layer reports errors by throwing; catching here turns them into Fail with their
      // message instead of letting them escape through the benchmark library. The bare benchmark
      // checks return values instead.
      try {
        BM_Store(S, t);
      } catch (const Exception& e) {
        Fail(e.Message());
      }
    }));
    unidade(benchmark::RegisterBenchmark(("bare/" + N).c_str(), [t](benchmark::State& S) { BM_Bare(S, t); }));
  };
  // Clears the global pointer that Sessao set, so that it does not keep referring to a database
  // that Release destroys.
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  // Qt expects no QSqlDatabase or QSqlQuery to be using a connection when it is removed. The
  // handles in BM_Bare are locals and the one used for close is a temporary, so they are gone by
  // then.
  p.Release = [](TTarget& T) {
    T.Db.reset();
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
