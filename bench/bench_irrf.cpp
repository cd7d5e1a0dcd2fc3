// The income tax of a natural person's new payable when the person already has 10,000 payables
// in the month, against one bare sum over the same rows, in one run, on SQLite (a temporary
// file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   entry: TLancamento::ValorIRRF on the new entry (the person's deductions, the month's fixed
//          deduction and bands, the month's accumulated base and tax in one aggregate statement)
//   bare:  one prepared bare Qt SQL statement summing base, tax and INSS of the same rows
#include "PEuLancamento.h"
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

namespace {

using qxbench::Fail;

// Read by the seeding and by both benchmarks to work out ids, so it must give one value for the
// whole run. With 10000, March rows of P1 take ids 1 to 10000, February rows 10001 to 20000, the
// P2 copies 20001 to 30000, and the new payable 30001.
int Lancamentos() { return qxbench::EnvInt("QX_BENCH_LANCAMENTOS", 10000); }

// Db owns the database the program's classes work on; QtConnection is the name under which the
// bare side looks up its Qt connection.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

// Must fall in the month the March rows are spread over and inside the validity dates of the table
// and fixed value that Prepara inserts.
const QDate Dia(2026, 3, 10);

QDateTime Data(const QDate& D) { return QDateTime(D, QTime(0, 0)); }

// VALORBASEIRRF is a percentage, so 100 makes the whole value the base, and the tax withheld is 5%
// of it: a Valor of 50 gives base 50 and tax 2.50. Classification 5 and status 0 let the row
// through the filters of the bare statement.
void Entrada(TDatabase& Db, int IdLan, double Valor, const QDate& Emissao)
{
  ExecSQLCommandDB(&Db,
                   QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, CODCOLCFO, CODCFO, "
                                  "CODMOEVALORORIGINAL, CODTDO, CODFILIAL, VALORORIGINAL, VALORBASEIRRF, VALORIRRF, "
                                  "VALORINSS, STATUSLAN, NFOUDUP, CLASSIFICACAO, CODRECEITA, IMPOSTOEDITADO, "
                                  "DATAEMISSAO, DATAVENCIMENTO) VALUES (1, :1, 2, 1, 'P1', 'R$', 'NF', 1, :2, 100, :3, "
                                  "0, 0, 0, 5, '0588', 0, :4, :5)"),
                   {IdLan, Valor, Valor * 0.05, Data(Emissao), Data(Emissao.addDays(20))});
}

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, PESSOAFISOUJUR, NUMDEPENDENTES) "
      "VALUES (1, 'P1', 'P1', 'P1', 2, 1, 'F', 2)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'P2', "
      "'P2', 'P2', 2, 1, 'F')",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO FIRRF (CODRECEITA, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('0588', 0, 'F', '0588')",
      "INSERT INTO PTABCALC (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, ARREDONDAVALOR, "
      "DESPREZACENTAVOS) VALUES (1, 'IR', '2026-01-01', '2026-12-31', 2, 1, 0)",
      "INSERT INTO PVALFIX (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, VALOR) VALUES (1, 'DEP', "
      "'2026-01-01', '2026-12-31', 4, 189.59)",
  };
  for (const char* l : linhas)
    ExecSQLCommandDB(&db, QString::fromUtf8(l), {});
  // Each row holds upper limit, percentage and amount to deduct. The deductions make neighbouring
  // bands meet at their limit: 2826.65 at 7.5% less 158.40 is 53.60, and so is 2826.65 at 15% less
  // 370.40. The last limit only has to exceed any base reached here.
  const double faixas[][3] = {{2112.00, 0, 0},
                              {2826.65, 7.5, 158.40},
                              {3751.05, 15, 370.40},
                              {4664.68, 22.5, 651.73},
                              {99999999, 27.5, 884.96}};
  int n = 0;
  for (const auto& f : faixas)
    ExecSQLCommandDB(&db,
                     QStringLiteral("INSERT INTO PCALCVLR (CODCOLIGADA, CODTABCALC, INICIOVIGENCIA, NROFAIXA, "
                                    "LIMITESUPERIOR, PERCENTUAL, VALDEDUZIR, VALACRESCENTAR, PERCENTUAL2) VALUES (1, "
                                    "'IR', :1, :2, :3, :4, :5, 0, 0)"),
                     {QDate(2026, 1, 1), ++n, f[0], f[1], f[2]});
  // the month's payables of P1, spread over March, and as many of P2 and of February beside them
  db.StartTransaction();
  const int quantos = Lancamentos();
  // The remainder keeps the day between 1 and 31: i = 30 gives day 31 and i = 31 starts again at
  // day 1. Values run from 10 to 99.
  for (int i = 1; i <= quantos; ++i)
    Entrada(db, i, 10 + i % 90, QDate(2026, 3, 1 + i % 31));
  // These rows must stay out of the month's sum: P1's by their date, P2's by their party. The
  // remainder by 28 keeps every February date valid.
  for (int i = 1; i <= quantos; ++i) {
    Entrada(db, quantos + i, 50, QDate(2026, 2, 1 + i % 28));
    // Copies March row i, which the loop above must already have inserted, to id 2 * quantos + i
    // under P2. Base, tax and classification are not in the column list, so the copy does not
    // carry them.
    ExecSQLCommandDB(&db,
                     QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, CODCOLCFO, CODCFO, "
                                    "CODMOEVALORORIGINAL, CODTDO, CODFILIAL, VALORORIGINAL, STATUSLAN, NFOUDUP, "
                                    "DATAEMISSAO, DATAVENCIMENTO) SELECT CODCOLIGADA, IDLAN + :1, PAGREC, "
                                    "CODCOLCFO, 'P2', CODMOEVALORORIGINAL, CODTDO, CODFILIAL, VALORORIGINAL, "
                                    "STATUSLAN, NFOUDUP, DATAEMISSAO, DATAVENCIMENTO FROM FLAN WHERE "
                                    "CODCOLIGADA = 1 AND IDLAN = :2"),
                     {2 * quantos, i});
  }
  // the new payable whose tax is asked
  Entrada(db, 3 * quantos + 1, 5000, Dia);
  db.Commit();
}

// Points the process-wide session at one target. Every run of the entry side repeats it, because
// the previous run may have left these globals on the other backend.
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
  // Set after the defaults are applied, so they cannot overwrite it.
  ParametrosPecuno()->UsarIRRF = true;
}

void BM_Lancamento(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  // The id Prepara gave to the last payable it inserted.
  const int id = 3 * Lancamentos() + 1;
  const auto q = OpenSQLQueryDB(T->Db.get(), QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1"),
                                {id}, true);
  Currency valor;
  for (auto _ : State) {
    // Built anew in each iteration, so its construction is part of the time and no state of the
    // object passes to the next one. The row itself is read once, before the loop.
    TLancamento lan(q.get());
    valor = lan.ValorIRRF(q.get());
  }
  // A zero tax would mean the time was taken on a calculation that taxed nothing, so the run fails
  // instead of reporting it.
  if (valor <= Currency())
    Fail(QStringLiteral("o imposto calculado é zero"));
  State.counters["imposto"] = valor.ToDouble();
}

// Needs no session, since it uses only the Qt connection. Preparing stays off the clock; binding,
// running and fetching are timed.
void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery soma(db);
  if (!soma.prepare(QStringLiteral(
          "SELECT SUM(VALORORIGINAL * VALORBASEIRRF / 100), SUM(VALORIRRF), SUM(VALORINSS), COUNT(*) FROM FLAN "
          "WHERE CODCOLIGADA = ? AND CODCOLCFO = ? AND CODCFO = ? AND CLASSIFICACAO IN (?, ?, ?, ?) AND STATUSLAN "
          "<> ? AND DATAEMISSAO BETWEEN ? AND ? AND IDLAN <> ?")))
    Fail(soma.lastError().text());
  // the month as texts both backends compare with their stored date-times
  const QVariantList valores{1,
                             1,
                             QStringLiteral("P1"),
                             5,
                             10,
                             25,
                             30,
                             2,
                             QStringLiteral("2026-03-01"),
                             QStringLiteral("2026-03-31 23:59:59.999"),
                             3 * Lancamentos() + 1};
  double quantidade = 0;
  for (auto _ : State) {
    for (int i = 0; i < valores.size(); ++i)
      soma.bindValue(i, valores.at(i));
    // An aggregate without GROUP BY returns one row even when nothing matches, so a missing row is
    // an error too.
    if (!soma.exec() || !soma.next())
      Fail(soma.lastError().text());
    // Should equal Lancamentos(): the February rows, the P2 rows and the new payable are all
    // filtered out.
    quantidade = soma.value(3).toDouble();
    // Releases the result but keeps the statement prepared for the next iteration.
    soma.finish();
  }
  State.counters["linhas"] = quantidade;
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  p.Sqlite = [](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, Prepara); };
  p.Pg = [] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_irrf"), Prepara); };
  // The benchmarks keep the target's address, so it must stay in place until they have run. Real
  // time is used because PostgreSQL works in a process of its own, whose effort this process's CPU
  // time would miss.
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    qxbench::RegisterGuarded("lancamento/" + N, t, BM_Lancamento)->Unit(benchmark::kMillisecond)->UseRealTime();
    qxbench::RegisterGuarded("bare/" + N, t, BM_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  // Drops the plain pointer Sessao left in the global object, which does not own the database.
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
