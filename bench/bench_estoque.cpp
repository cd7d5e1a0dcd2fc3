// Applying the stock effect of a new 1,000-item purchase (1,000 products, one lot each)
// against the least writing of the same rows, in one run, on SQLite (a temporary file) and on
// PostgreSQL when QX_TEST_PG holds a connection text:
//   engine: TEstoque::AtualizaEstoqueMov on the movement: the pass (item values, location,
//           lot balances and costs, the stock sequence) and the products' totals
//   bare:   the same item, location, lot, product and header rows changed through five
//           prepared bare Qt SQL updates in one transaction
// The balance rows exist before either side runs (a first movement is applied at set-up).
// Each iteration starts, off the clock, from the same table state: the earlier movement is
// deleted and the new one written; on PostgreSQL the tables are vacuumed and analysed (their
// own autovacuum off) and a checkpoint taken, on SQLite the log is checkpointed. The two
// sides run several times in a random interleaved order (medians reported), and besides the
// wall time each reports its processor time: this process's and the PostgreSQL server's.
#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/sqlite/SqliteFunctions.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

using qxbench::Fail;

constexpr int kItens = 1000;
const QString kTipo = QStringLiteral("1.1.01");

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  bool Pg = false;
  int Proximo = 0;
  qint64 Servidor = 0;  // the PostgreSQL server's main process, when it runs on this machine
};

// The tables the iterations write.
const char* const kTabelas[] = {"TMOV", "TITMMOV", "TITMLOTEPRD", "TPRDLOC", "TLOTEPRDLOC", "TPRD"};

QDateTime Dia() { return QDateTime(QDate(2024, 6, 10), QTime(0, 0)); }

void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')",
      "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro quadrado', 'M2', 1)",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '1.1.01', 'Compra')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV, EFEITOSALDOA2, EFEITOSALDOB2) VALUES (1, '1.1.01', 'A', 'A')",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.1.01')",
  };
  for (const char* l : linhas)
    ExecSQLCommandDB(&Db, QString::fromUtf8(l), {});
  Db.StartTransaction();
  for (int i = 1; i <= kItens; ++i) {
    ExecSQLCommandDB(&Db,
                     QStringLiteral(
                         "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, CONTROLADOPORLOTE, "
                         "TIPOCALCULOCUSTO) VALUES (1, :1, :2, 'M2', 1, 0)"),
                     {i, QStringLiteral("01.%1").arg(i, 4, 10, QChar(u'0'))});
    ExecSQLCommandDB(&Db,
                     QStringLiteral(
                         "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, :1, :2, :3)"),
                     {i, i, QStringLiteral("L-%1").arg(i)});
  }
  Db.Commit();
}

// Makes the target the session's database: company 1, user ANA, the module parameters with
// four quantity and two money decimals.
void Sessao(TTarget* T)
{
  LimpaCachesModulo();
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  ColigadaAtual.CodColigada = 1;
  SetDefaultConnection(T->Db.get());
  if (!ParametrosGeraisAtuais())
    Fail(QStringLiteral("parâmetros não carregados"));
  ExecSQLCommand(QStringLiteral("UPDATE zPAR SET NUMDECSALDO = 4, NUMDECCUSTO = 2 WHERE CODCOLIGADA = 1"), {});
  LimpaCachesModulo();
}

void Manutencao(TTarget* T);

// A new purchase of every product, 2.5 M2 each into its lot, in place of the earlier one,
// the tables then brought to the same state as at every iteration.
int NovoMovimento(TTarget* T)
{
  const int id = ++T->Proximo;
  TDatabase* db = T->Db.get();
  db->StartTransaction();
  for (const char* t : {"TITMLOTEPRD", "TITMMOV", "TMOV"})
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = 1").arg(QLatin1String(t)), {});
  ExecSQLCommandDB(db,
                   QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, SERIE, STATUS, CODFILIAL, "
                                  "CODLOC, DATAMOVIMENTO, DATAEMISSAO) VALUES (1, :1, :2, :3, 'A', 'A', 1, '01', :4, "
                                  ":5)"),
                   {id, kTipo, QString::number(id), Dia(), Dia()});
  for (int i = 1; i <= kItens; ++i) {
    ExecSQLCommandDB(db,
                     QStringLiteral(
                         "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                         "QUANTIDADE, CODUND, CODLOC, VALORUNITARIO, VALORFINANCEIRO) VALUES (1, :1, :2, :3, "
                         ":4, 2.5, 'M2', '01', 10, 25)"),
                     {id, i, i, i});
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) "
                                    "VALUES (1, :1, :2, :3, 2.5)"),
                     {id, i, i});
  }
  db->Commit();
  Manutencao(T);
  return id;
}

void ExecutaQt(TTarget* T, const QString& Sql)
{
  QSqlQuery q(QSqlDatabase::database(T->QtConnection, false));
  if (!q.exec(Sql))
    Fail(Sql + QStringLiteral(": ") + q.lastError().text());
}

// Dead rows vacuumed, statistics taken afresh and a checkpoint (PostgreSQL), the log
// checkpointed (SQLite); through the bare connection, so that the program's connection keeps
// what it holds.
void Manutencao(TTarget* T)
{
  if (!T->Pg) {
    ExecutaQt(T, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return;
  }
  QStringList tabelas;
  for (const char* t : kTabelas)
    tabelas << QLatin1String(t);
  ExecutaQt(T, QStringLiteral("VACUUM ANALYZE ") + tabelas.join(QStringLiteral(", ")));
  ExecutaQt(T, QStringLiteral("CHECKPOINT"));
}

// The fields of /proc/PID/stat after the command's name (the state is the first), or none.
QList<QByteArray> CamposStat(qint64 Pid)
{
  QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QByteArray s = f.readAll();
  const qsizetype fim = s.lastIndexOf(')');
  return fim < 0 ? QList<QByteArray>() : s.mid(fim + 2).split(' ');
}

// Nanoseconds a process has run, or 0 when it is gone.
qint64 TempoExecucao(qint64 Pid)
{
  QFile f(QStringLiteral("/proc/%1/schedstat").arg(Pid));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  return f.readAll().split(' ').value(0).toLongLong();
}

// Processor nanoseconds of the PostgreSQL server: its main process, its live processes and
// those that ended; 0 when its processes cannot be seen.
qint64 TempoServidor(const TTarget* T)
{
  if (T->Servidor == 0)
    return 0;
  const QList<QByteArray> principal = CamposStat(T->Servidor);
  if (principal.size() < 15)
    return 0;
  // the children that ended, in clock ticks (fields 16 and 17 of the stat line)
  qint64 total =
      (principal.at(13).toLongLong() + principal.at(14).toLongLong()) * (1000000000LL / sysconf(_SC_CLK_TCK));
  total += TempoExecucao(T->Servidor);
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& p : pids) {
    bool numero = false;
    const qint64 pid = p.toLongLong(&numero);
    if (!numero)
      continue;
    const QList<QByteArray> campos = CamposStat(pid);
    if (campos.size() > 1 && campos.at(1).toLongLong() == T->Servidor)
      total += TempoExecucao(pid);
  }
  return total;
}

qint64 TempoProcesso()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Processor time of the timed part of each iteration, this process's and the server's.
struct TTempoCpu {
  qint64 Processo = 0, Servidor = 0, InicioProcesso = 0, InicioServidor = 0;
  const TTarget* Alvo;
  explicit TTempoCpu(const TTarget* T) : Alvo(T) {}
  // called off the clock
  void Inicio()
  {
    InicioServidor = TempoServidor(Alvo);
    InicioProcesso = TempoProcesso();
  }
  void Fim()
  {
    Processo += TempoProcesso() - InicioProcesso;
    Servidor += TempoServidor(Alvo) - InicioServidor;
  }
  void Relata(benchmark::State& State) const
  {
    const double n = double(std::max<benchmark::IterationCount>(State.iterations(), 1)) * 1e6;
    State.counters["cpu_ms"] = double(Processo + Servidor) / n;
    if (Alvo->Servidor != 0)
      State.counters["srv_ms"] = double(Servidor) / n;
  }
};

void BM_Engine(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  TTMV* tmv = CacheTMV()->GetTMV(kTipo);
  if (!tmv)
    Fail(QStringLiteral("tipo não carregado"));
  TTempoCpu cpu(T);
  for (auto _ : State) {
    State.PauseTiming();
    const int id = NovoMovimento(T);
    std::unique_ptr<TQXSQuery> cab =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id});
    cpu.Inicio();
    State.ResumeTiming();
    TEstoque::AtualizaEstoqueMov(cab.get(), tmv, false, nullptr, true);
    State.PauseTiming();
    cpu.Fim();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * kItens);
  cpu.Relata(State);
  // every product holds what the iterations put in
  const double saldo =
      ExecSQLValor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = :1"), {kItens}, 0).toDouble();
  State.counters["saldo"] = saldo;
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery item(db), local(db), lote(db), produto(db), cab(db);
  const std::pair<QSqlQuery*, const char*> comandos[] = {
      {&item,
       "UPDATE TITMMOV SET VALORFINANCEIRO = ?, VALORUNITARIO = ?, FLAGEFEITOSALDO = ? WHERE CODCOLIGADA = ? "
       "AND IDMOV = ? AND NSEQITMMOV = ?"},
      {&local,
       "UPDATE TPRDLOC SET CUSTOUNITARIO = ?, DATACUSTOUNITARIO = ?, CUSTOMEDIO = ?, DATACUSTOMEDIO = ?, "
       "SALDOFISICO2 = SALDOFISICO2 + ?, SALDOFINANCEIRO2 = SALDOFINANCEIRO2 + ? WHERE CODCOLIGADA = ? AND "
       "IDPRD = ? AND CODFILIAL = ? AND CODLOC = ?"},
      {&lote,
       "UPDATE TLOTEPRDLOC SET SALDOFISICO2 = SALDOFISICO2 + ? WHERE CODCOLIGADA = ? AND IDPRD = ? AND "
       "CODFILIAL = ? AND CODLOC = ? AND IDLOTE = ?"},
      {&produto,
       "UPDATE TPRD SET SALDOGERALFISICO = ?, SALDOGERALFINANC = ?, RECALCSALDO2 = 1 WHERE CODCOLIGADA = ? "
       "AND IDPRD = ?"},
      {&cab, "UPDATE TMOV SET SEQUENCIALESTOQUE = ? WHERE CODCOLIGADA = ? AND IDMOV = ?"},
  };
  for (const auto& [q, sql] : comandos)
    if (!q->prepare(QString::fromLatin1(sql)))
      Fail(q->lastError().text());
  auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  const QString codLoc = QStringLiteral("01");
  TTempoCpu cpu(T);
  for (auto _ : State) {
    State.PauseTiming();
    const int id = NovoMovimento(T);
    cpu.Inicio();
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int i = 1; i <= kItens; ++i) {
      executa(item, {0.0, 0.0, 1, 1, id, i});
      executa(local, {0.0, Dia(), 0.0, Dia(), 2.5, 0.0, 1, i, 1, codLoc});
      executa(lote, {2.5, 1, i, 1, codLoc, i});
      executa(produto, {2.5 * id, 0.0, 1, i});
    }
    executa(cab, {id, 1, id});
    if (!db.commit())
      Fail(db.lastError().text());
    State.PauseTiming();
    cpu.Fim();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * kItens);
  cpu.Relata(State);
}

// The balance rows made by a first movement applied through the engine.
void Aquece(TTarget* T)
{
  Sessao(T);
  TTMV* tmv = CacheTMV()->GetTMV(kTipo);
  if (!tmv)
    Fail(QStringLiteral("tipo não carregado"));
  const int id = NovoMovimento(T);
  std::unique_ptr<TQXSQuery> cab =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id});
  TEstoque::AtualizaEstoqueMov(cab.get(), tmv, false, nullptr, true);
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TLOTEPRDLOC"), {}, 0).toInt() != kItens)
    Fail(QStringLiteral("saldos dos lotes não criados"));
}

std::unique_ptr<TTarget> SqliteTarget(QTemporaryDir& Dir)
{
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("SQLite");
  const QString file = Dir.filePath(QStringLiteral("bench.db"));
  t->Db = qxbench::OpenAlias(QStringLiteral("QXBENCH_SQLITE"), QStringLiteral("SQLITE"),
                             {QStringLiteral("DATABASE NAME=") + file});
  Prepara(*t->Db);
  t->QtConnection = QStringLiteral("bench_qt_sqlite");
  qxbench::OpenQtSqlite(file, t->QtConnection);
  Aquece(t.get());
  return t;
}

std::unique_ptr<TTarget> PgTarget()
{
  const qxbench::TPgServer& s = qxbench::PgOwnDatabase(QStringLiteral("qxbench_est_%1").arg(getpid()));
  auto t = std::make_unique<TTarget>();
  t->Name = QStringLiteral("PostgreSQL");
  t->Pg = true;
  t->Db = qxbench::OpenAlias(QStringLiteral("QXBENCH_PG"), QStringLiteral("POSTGRESQL"), s.AliasParams());
  Prepara(*t->Db);
  t->QtConnection = QStringLiteral("bench_qt_pg");
  QSqlDatabase db = qxbench::AddQtPg(s, t->QtConnection);
  if (!db.open())
    Fail(db.lastError().text());
  // the iterations vacuum the tables themselves
  for (const char* tabela : kTabelas)
    ExecutaQt(t.get(), QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(tabela)));
  QSqlQuery pid(db);
  if (pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next()) {
    const QList<QByteArray> campos = CamposStat(pid.value(0).toLongLong());
    if (campos.size() > 1)
      t->Servidor = campos.at(1).toLongLong();
  }
  Aquece(t.get());
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  // the two sides' repetitions run in a random interleaved order, unless told otherwise
  std::vector<char*> args(argv, argv + argc);
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(),
                   [](const char* A) { return std::strncmp(A, "--benchmark_enable_random_interleaving", 38) == 0; }))
    args.insert(args.begin() + 1, interleaving);
  argc = int(args.size());
  args.push_back(nullptr);
  argv = args.data();
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = SqliteTarget;
  p.Pg = PgTarget;
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(qxbench::EnvInt("QX_BENCH_ITERACOES", 5))
          ->Repetitions(qxbench::EnvInt("QX_BENCH_REPETICOES", 5))
          ->ComputeStatistics("min", [](const std::vector<double>& V) { return *std::min_element(V.begin(), V.end()); })
          ->ReportAggregatesOnly(true);
    };
    unidade(benchmark::RegisterBenchmark(("engine/" + N).c_str(), [t](benchmark::State& S) {
      try {
        BM_Engine(S, t);
      } catch (const Exception& e) {
        Fail(e.Message());
      }
    }));
    unidade(benchmark::RegisterBenchmark(("bare/" + N).c_str(), [t](benchmark::State& S) {
      try {
        BM_Bare(S, t);
      } catch (const Exception& e) {
        Fail(e.Message());
      }
    }));
  };
  p.AfterRun = [] {
    LimpaCachesModulo();
    PlenorbQX()->Database = nullptr;
  };
  p.Release = [](TTarget& T) {
    T.Db.reset();
    QSqlDatabase::database(T.QtConnection, false).close();
    QSqlDatabase::removeDatabase(T.QtConnection);
  };
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
