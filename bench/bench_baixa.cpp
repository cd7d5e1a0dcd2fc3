// Settling 10,000 open receivables one by one, against the least writing of the same rows, in
// one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection
// text:
//   facade: TBxLan::Baixar for each entry (check, values at the date, the entry with its
//           details, the statement line and the account balance in one transaction)
//   bare:   per entry, in one transaction, three prepared bare Qt SQL statements: the entry's
//           update, the line's insert and the balance's update
//   alternado: both in turn, blocks of 500 entries each, timed apart (facade_ms, bare_ms and
//           their ratio): both meet the same load of a busy machine
// Each run settles its own entries (created beforehand, off the clock).
#include "PEuBxLan.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

int Lancamentos() { return qxbench::EnvInt("QX_BENCH_BAIXAS", 10000); }

struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  int Proximo = 0;
  // the last line number the bare writing took (apart from the numbers the facade draws)
  int UltimaLinhaNua = 1000000;
};

QDateTime Dia() { return QDateTime(QDate(2025, 3, 10), QTime(0, 0)); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'C1', 'C1', 'C1', 1, 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO) VALUES (1, "
      "'CX1', 'Caixa', 1, 0, 0)",
  };
  for (const char* l : linhas)
    ExecSQLCommandDB(&db, QString::fromUtf8(l), {});
}

// Open receivables of 100.00 due on Dia(), numbered from the target's next identifier.
int NovosLancamentos(TTarget* T, int Quantos)
{
  const int primeiro = T->Proximo + 1;
  TDatabase* db = T->Db.get();
  db->StartTransaction();
  for (int i = 0; i < Quantos; ++i) {
    const int id = ++T->Proximo;
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, CODCOLCFO, CODCFO, CODTDO, "
                                    "NUMERODOCUMENTO, VALORORIGINAL, STATUSLAN, CODFILIAL, CODCOLCXA, CODCXA, "
                                    "DATAEMISSAO, DATAVENCIMENTO, CODMOEVALORORIGINAL) VALUES (1, :1, 1, 1, 'C1', "
                                    "'NF', :2, 100, 0, 1, 1, 'CX1', :3, :4, 'R$')"),
                     {id, QStringLiteral("B-%1").arg(id), Dia(), Dia()});
  }
  db->Commit();
  qxbench::Estatisticas(*db);
  return primeiro;
}

void Sessao(TTarget* T)
{
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  ColigadaAtual.CodColigada = 1;
  DefaultDatabaseName = T->Db->DatabaseName;
  CodSistema = QStringLiteral("F");
  SetDefaultConnection(T->Db.get());
  AplicaDefaultsParametros();
}

void BM_Facade(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Lancamentos();
  for (auto _ : State) {
    State.PauseTiming();
    const int primeiro = NovosLancamentos(T, n);
    State.ResumeTiming();
    TBxLan bx;
    bx.SetDataBaixa(Dia().date());
    for (int id = primeiro; id < primeiro + n; ++id)
      bx.Baixar(id);
  }
  State.SetItemsProcessed(State.iterations() * n);
  State.counters["saldo"] =
      ExecSQLValor(QStringLiteral("SELECT SALDONAOCOMPENSADO + SALDOINSTANTANEO FROM FCXA WHERE CODCXA = 'CX1'"), {}, 0)
          .toDouble();
}

// The bare writing of one settlement: three prepared statements in one transaction.
class TBare {
public:
  // the lines are numbered after the target's last bare line, also across repetitions
  explicit TBare(TTarget* T)
      : FDb(QSqlDatabase::database(T->QtConnection, false)), FLan(FDb), FLinha(FDb), FSaldo(FDb),
        FIdXCx(T->UltimaLinhaNua)
  {
    const std::pair<QSqlQuery*, const char*> comandos[] = {
        {&FLan,
         "UPDATE FLAN SET STATUSLAN = 1, CODBAIXA = 2, DATABAIXA = ?, DATAPAG = ?, VALORBAIXADO = ?, CODCOLXCX = ?, "
         "IDXCX = ? WHERE CODCOLIGADA = ? AND IDLAN = ? AND STATUSLAN = 0"},
        {&FLinha,
         "INSERT INTO FXCX (CODCOLIGADA, IDXCX, CODCOLCXA, CODCXA, DATA, TIPO, VALOR, NUMERODOCUMENTO, COMPENSADO, "
         "CONTABIL, STATUSEXPORTACAO, CODFILIAL) VALUES (?, ?, ?, ?, ?, 5, ?, ?, 0, 0, 0, 1)"},
        {&FSaldo, "UPDATE FCXA SET SALDONAOCOMPENSADO = SALDONAOCOMPENSADO + ? WHERE CODCOLIGADA = ? AND CODCXA = ?"},
    };
    for (const auto& [q, sql] : comandos)
      if (!q->prepare(QString::fromLatin1(sql)))
        Fail(q->lastError().text());
  }
  void Baixa(int Id)
  {
    if (!FDb.transaction())
      Fail(FDb.lastError().text());
    ++FIdXCx;
    Executa(FLan, {Dia(), Dia(), 100.0, 1, FIdXCx, 1, Id});
    Executa(FLinha, {1, FIdXCx, 1, FConta, Dia(), 100.0, QStringLiteral("B-%1").arg(Id)});
    Executa(FSaldo, {100.0, 1, FConta});
    if (!FDb.commit())
      Fail(FDb.lastError().text());
  }

private:
  static void Executa(QSqlQuery& Q, const QVariantList& V)
  {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  }
  QSqlDatabase FDb;
  QSqlQuery FLan, FLinha, FSaldo;
  const QString FConta = QStringLiteral("CX1");
  int& FIdXCx;
};

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Lancamentos();
  TBare bare(T);
  for (auto _ : State) {
    State.PauseTiming();
    const int primeiro = NovosLancamentos(T, n);
    State.ResumeTiming();
    for (int id = primeiro; id < primeiro + n; ++id)
      bare.Baixa(id);
  }
  State.SetItemsProcessed(State.iterations() * n);
}

// Both ways in turn, blocks of 500 entries each, so that both meet the same load of the
// machine: the facade's and the bare writing's milliseconds and their ratio.
void BM_Alternado(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Lancamentos();
  const int bloco = 500;
  TBare bare(T);
  double facade = 0, nua = 0;
  for (auto _ : State) {
    State.PauseTiming();
    const int primeiro = NovosLancamentos(T, 2 * n);
    State.ResumeTiming();
    TBxLan bx;
    bx.SetDataBaixa(Dia().date());
    QElapsedTimer relogio;
    for (int feitos = 0; feitos < n; feitos += bloco) {
      const int quantos = std::min(bloco, n - feitos);
      const int a = primeiro + 2 * feitos, b = a + quantos;
      relogio.start();
      for (int id = a; id < a + quantos; ++id)
        bx.Baixar(id);
      facade += relogio.nsecsElapsed() / 1e6;
      relogio.start();
      for (int id = b; id < b + quantos; ++id)
        bare.Baixa(id);
      nua += relogio.nsecsElapsed() / 1e6;
    }
  }
  State.SetItemsProcessed(State.iterations() * 2 * n);
  State.counters["facade_ms"] = facade / double(State.iterations());
  State.counters["bare_ms"] = nua / double(State.iterations());
  State.counters["ratio"] = nua > 0 ? facade / nua : 0;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_bx"), Prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    unidade(qxbench::RegisterGuarded("facade/" + N, t, BM_Facade));
    unidade(qxbench::RegisterGuarded("bare/" + N, t, BM_Bare));
    unidade(qxbench::RegisterGuarded("alternado/" + N, t, BM_Alternado));
  };
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
