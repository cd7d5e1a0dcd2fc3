// Numbering the 1,000 receivables of one movement with their collection numbers, against the
// least writing of the same rows, in one run, on SQLite (a temporary file) and on PostgreSQL
// when QX_TEST_PG holds a connection text:
//   calculator: TExecutaCalculo on the movement (remittance locked, our-number, bar code and
//               typeable line of each entry, the sequence advanced, all in one transaction)
//   bare:       in one transaction, per entry, two prepared bare Qt SQL statements: the
//               sequence's advance and the update of the entry's three columns with fixed texts
// Each run numbers its own movement (created beforehand, off the clock).
#include "PEuCalcCobranca.h"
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
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include "BenchMain.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

// Both benchmarks read this once, before their loop, and use it for the size of the movement and
// for the items processed.
int Lancamentos() { return qxbench::EnvInt("QX_BENCH_BOLETOS", 1000); }

// Proximo and Movimento hold the last entry and movement identifiers given out. They only grow and
// are shared by both benchmarks of a target, so no run meets rows numbered by an earlier one.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  int Proximo = 0;
  int Movimento = 0;
};

QDateTime Dia() { return QDateTime(QDate(2025, 3, 10), QTime(0, 0)); }

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  // Rows come after those they name: bank, agency, account, then the cash account CX1 that points
  // to them. Agreement 1234567, bank 001 and portfolio 18 are repeated in the entries made by
  // NovoMovimento, and remittance 1 starts its sequence at 1.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'C1', 'C1', 'C1', 1, 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) VALUES ('001', 'Banco do Brasil', '001')",
      "INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA, NOME, DIGAG) VALUES ('001', '1234', 'Centro', '5')",
      "INSERT INTO FCONTA (CODCOLIGADA, NUMBANCO, NUMAGENCIA, NROCONTA, DIGCONTA, CONVENIO, CARTEIRA, TIPOCOB, "
      "TIPOCARTEIRA, CODCEDENTE) VALUES (1, '001', '1234', '56789', '0', '1234567', '18', 1, 1, '7654321')",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO, NUMBANCO, "
      "NUMAGENCIA, NROCONTA, CODCOLCONTA) VALUES (1, 'CX1', 'Banco', 1, 0, 0, '001', '1234', '56789', 1)",
      "INSERT INTO FBANCOLAYOUTS (NUMBANCO, VALORCODBARRAS, CODBARRATAMNOSSONUMERO) VALUES ('001', 1, 17)",
      "INSERT INTO FREMCOB (CODCOLIGADA, IDREMCOB, CODBANCO, AGENCIA, CEDENTE, CONVENIO, SEQNOSSONUMERO) VALUES "
      "(1, 1, '001', '1234', '7654321', '1234567', 1)",
  };
  for (const char* l : linhas)
    ExecSQLCommandDB(&db, QString::fromUtf8(l), {});
}

// A movement of Quantos receivables of 100.00 on CX1 due on Dia(); its identifier.
int NovoMovimento(TTarget* T, int Quantos)
{
  const int mov = ++T->Movimento;
  TDatabase* db = T->Db.get();
  // One transaction for the whole movement; its commit must come before the bare connection can
  // update the rows.
  db->StartTransaction();
  for (int i = 0; i < Quantos; ++i) {
    // Identifiers within a movement are consecutive, which BM_Bare relies on to find its entries
    // without a query.
    const int id = ++T->Proximo;
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, NFOUDUP, PAGREC, CODCOLCFO, CODCFO, "
                                    "CODTDO, NUMERODOCUMENTO, VALORORIGINAL, STATUSLAN, CODFILIAL, CODCOLCXA, CODCXA, "
                                    "DATAEMISSAO, DATAVENCIMENTO, CODMOEVALORORIGINAL, CNABBANCO, CNABCARTEIRA, "
                                    "CONVENIO) VALUES (1, :1, :2, 0, 1, 1, 'C1', 'NF', :3, 100, 0, 1, 1, 'CX1', :4, "
                                    ":5, 'R$', '001', '18', '1234567')"),
                     {id, mov, QStringLiteral("B-%1").arg(id), Dia(), Dia()});
  }
  db->Commit();
  return mov;
}

// Company 1 and user ANA are set in the context, in PlenorbQX() and, for the company, in
// ColigadaAtual as well. These are globals shared by the targets, so each benchmark calls this
// first to point them, and the default connection, at its own database.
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

void BM_Calculadora(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Lancamentos();
  for (auto _ : State) {
    State.PauseTiming();
    const int mov = NovoMovimento(T, n);
    State.ResumeTiming();
    TExecutaCalculo calc;
    // Supplies the remittance from code: number 1, the row Prepara inserted, with NaoExibir set.
    // It has to be assigned before Calcula runs.
    calc.OnInformaRemessa = [](TParRemCob& P) {
      P.IdRemCob = 1;
      P.NaoExibir = true;
    };
    calc.SetIdMov(mov);
    calc.Calcula();
  }
  State.SetItemsProcessed(State.iterations() * n);
  // Read once after the loop, so it costs no measured time. Prepara inserts a single remittance
  // numbered 1, so the identifier is enough to find it; 0 is reported if there is no row.
  State.counters["sequencia"] =
      ExecSQLValor(QStringLiteral("SELECT SEQNOSSONUMERO FROM FREMCOB WHERE IDREMCOB = 1"), {}, 0).toDouble();
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Lancamentos();
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery seq(db), lan(db);
  const std::pair<QSqlQuery*, const char*> comandos[] = {
      {&seq, "UPDATE FREMCOB SET SEQNOSSONUMERO = SEQNOSSONUMERO + 1 WHERE CODCOLIGADA = ? AND IDREMCOB = ?"},
      {&lan, "UPDATE FLAN SET CNABNOSSONUMERO = ?, CODIGOBARRA = ?, IPTE = ? WHERE CODCOLIGADA = ? AND IDLAN = ?"},
  };
  // Prepared once, before the loop, so the timed part only binds, executes and commits.
  for (const auto& [q, sql] : comandos)
    if (!q->prepare(QString::fromLatin1(sql)))
      Fail(q->lastError().text());
  // Values are bound by position, so each list must follow the order of the question marks in its
  // statement.
  auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  // Fixed texts of 44 and 47 characters, the lengths of a bar code and of its typeable line, so
  // that the update writes values of realistic size without computing them.
  const QString codigo(44, u'0'), linha(47, u'0');
  for (auto _ : State) {
    State.PauseTiming();
    NovoMovimento(T, n);
    // With n = 1000 and entries 1 to 1000 already used, the new movement ends at 2000 and primeiro
    // is 2000 - 1000 + 1 = 1001.
    const int primeiro = T->Proximo - n + 1;
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int id = primeiro; id <= T->Proximo; ++id) {
      // The sequence is advanced for company 1, remittance 1, once per entry rather than once by
      // n.
      executa(seq, {1, 1});
      // The agreement followed by the identifier padded to ten digits: entry 1001 gets
      // 12345670000001001, 17 characters, the size Prepara sets in the bank's layout.
      executa(lan, {QStringLiteral("1234567%1").arg(id, 10, 10, QLatin1Char('0')), codigo, linha, 1, id});
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_rc"), Prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) {
      // Real time includes the wait for the database, which the CPU time of this process would
      // leave out. One iteration already covers a whole movement, and fixing it keeps the library
      // from repeating the run to calibrate itself.
      b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    };
    unidade(qxbench::RegisterGuarded("calculadora/" + N, t, BM_Calculadora));
    unidade(qxbench::RegisterGuarded("bare/" + N, t, BM_Bare));
  };
  // Sessao left a raw pointer here to a database that the target owns, so it is cleared before it
  // can outlive that object.
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
