// Saving 10,000 lines of one cash account (half pending, half compensated, no accounting)
// through the statement module, against the least writing of the same rows, in one run, on
// SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   module: the lines appended to TfPEmXCx's statement and written by one Salva (validation
//           pass, lines, balances, in one transaction); salva_ms is the save alone
//   bare:   in one transaction, per line a prepared bare Qt SQL insert and the additive
//           update of the account's balance
// Each run writes new lines; their account is emptied beforehand, off the clock.
#include "PEmXCx.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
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
#include <memory>

namespace {

using qxbench::Fail;

// Each benchmark reads this once, before its loop, so the module and the bare statements write the
// same number of lines as long as the variable stays unchanged during the run.
int Quantidade() { return qxbench::EnvInt("QX_BENCH_EXTRATOS", 10000); }

// Two ways into one database: the module and the clean-up go through Db, the bare statements
// through the Qt connection named in QtConnection. The target owns Db; the session's globals hold
// raw pointers to it.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
};

QDateTime Dia() { return QDateTime(QDate(2025, 3, 10), QTime(0, 0)); }

// The account starts with both balances at 0 and not null, because they are later raised by
// addition, and in SQL null plus an amount stays null.
void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  RunSchema(db, SchemaFiles());
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', 'Financeiro')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO) VALUES (1, "
      "'CX1', 'Caixa', 1, 0, 0)",
  };
  for (const char* l : linhas)
    ExecSQLCommandDB(&db, QString::fromUtf8(l), {});
}

// The module finds its database, company and user through process-wide globals, so both benchmarks
// call this first. A run on the second target would otherwise still work with the database of the
// first.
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
  // ExecSQLValor at the end of BM_Modulo names no database, so it depends on the defaults set
  // here.
  SetDefaultConnection(T->Db.get());
  AplicaDefaultsParametros();
}

// Both steps are needed. The balances are kept by addition and would grow from one iteration to
// the next, and BM_Bare numbers its lines from 1 each time, so it counts on an empty FXCX. The
// delete covers all accounts.
void Esvazia(TTarget* T)
{
  ExecSQLCommandDB(T->Db.get(), QStringLiteral("DELETE FROM FXCX"), {});
  ExecSQLCommandDB(T->Db.get(), QStringLiteral("UPDATE FCXA SET SALDOINSTANTANEO = 0, SALDONAOCOMPENSADO = 0"), {});
}

// Deposits of 10.00 and withdrawals of 7.00 in turn; every other line compensated.
double ValorDa(int I) { return I % 2 == 0 ? 10.0 : -7.0; }

// Each iteration builds a new module, which is also destroyed on the clock. The benchmark's own
// time therefore covers opening, appending, saving and tearing down.
void BM_Modulo(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Quantidade();
  double salva = 0;
  for (auto _ : State) {
    State.PauseTiming();
    Esvazia(T);
    State.ResumeTiming();
    TfPEmXCx m;
    // No row meets this condition, so the statement starts empty and Salva deals with the appended
    // lines alone.
    m.SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
    TDataSet* d = m.qExtrato;
    // The fields are looked up once per module and not once per line. They are used only within
    // this iteration, since the next one has another dataset.
    TField* tipo = d->FieldByName(QStringLiteral("TIPO"));
    TField* valor = d->FieldByName(QStringLiteral("VALOR"));
    TField* conta = d->FieldByName(QStringLiteral("CODCXA"));
    TField* filial = d->FieldByName(QStringLiteral("CODFILIAL"));
    TField* data = d->FieldByName(QStringLiteral("DATA"));
    TField* documento = d->FieldByName(QStringLiteral("NUMERODOCUMENTO"));
    TField* compensado = d->FieldByName(QStringLiteral("COMPENSADO"));
    TField* dataCompensacao = d->FieldByName(QStringLiteral("DATACOMPENSACAO"));
    for (int i = 0; i < n; ++i) {
      d->Append();
      tipo->SetAsInteger(i % 2 == 0 ? 2 : 1);
      valor->SetAsFloat(ValorDa(i));
      conta->SetAsString(QStringLiteral("CX1"));
      filial->SetAsInteger(1);
      data->SetAsDateTime(Dia());
      documento->SetAsString(QString::number(i + 1));
      // Lines go in groups of four: 0 and 1 are pending, 2 and 3 compensated. Each state thus gets
      // one deposit and one withdrawal, a net 3.00 per group.
      compensado->SetAsInteger(i % 4 < 2 ? 0 : 1);
      if (i % 4 >= 2)
        dataCompensacao->SetAsDateTime(Dia());
      d->Post();
    }
    // Nanoseconds divided by 1e6 keep the fraction of a millisecond: 2,500,000 ns count as 2.5.
    QElapsedTimer relogio;
    relogio.start();
    m.Salva();
    salva += relogio.nsecsElapsed() / 1e6;
  }
  State.SetItemsProcessed(State.iterations() * n);
  // the save alone, without the appends (each new line draws its number as it is appended)
  State.counters["salva_ms"] = salva / double(State.iterations());
  // Every iteration starts from zero balances, so this shows the last one only. With 10,000 lines
  // the amounts add up to 5,000 x 10 - 5,000 x 7 = 15,000.
  State.counters["saldo"] =
      ExecSQLValor(QStringLiteral("SELECT SALDONAOCOMPENSADO + SALDOINSTANTANEO FROM FCXA WHERE CODCXA = 'CX1'"), {}, 0)
          .toDouble();
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Quantidade();
  // The false argument means that the lookup does not open the connection; it has to be open
  // already.
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery linha(db), pendente(db), instantaneo(db);
  const std::pair<QSqlQuery*, const char*> comandos[] = {
      {&linha,
       "INSERT INTO FXCX (CODCOLIGADA, IDXCX, CODCOLCXA, CODCXA, DATA, TIPO, VALOR, VALOREMREAIS, VALORCONTABIL, "
       "NUMERODOCUMENTO, COMPENSADO, DATACOMPENSACAO, CONTABIL, STATUSEXPORTACAO, CODFILIAL) VALUES (1, ?, 1, 'CX1', "
       "?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)"},
      {&pendente,
       "UPDATE FCXA SET SALDONAOCOMPENSADO = SALDONAOCOMPENSADO + ? WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'"},
      {&instantaneo,
       "UPDATE FCXA SET SALDOINSTANTANEO = SALDOINSTANTANEO + ? WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'"},
  };
  // Preparing happens before the loop, so the timing holds execution only.
  for (const auto& [q, sql] : comandos)
    if (!q->prepare(QString::fromLatin1(sql)))
      Fail(q->lastError().text());
  // Values are bound by position, so the list must follow the order of the question marks. A value
  // left out would keep what the previous call bound.
  auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  for (auto _ : State) {
    State.PauseTiming();
    Esvazia(T);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int i = 0; i < n; ++i) {
      const double v = ValorDa(i);
      const int comp = i % 4 < 2 ? 0 : 1;
      // A pending line binds a null that still carries the date type, which stores NULL in
      // DATACOMPENSACAO.
      executa(linha, {i + 1, Dia(), i % 2 == 0 ? 2 : 1, v, v, v, QString::number(i + 1), comp,
                      comp == 1 ? QVariant(Dia()) : QVariant(QMetaType(QMetaType::QDateTime))});
      // Each line moves one of the two balances, chosen by its state, so 10,000 lines run 20,000
      // statements before the commit.
      executa(comp == 1 ? instantaneo : pendente, {v});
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
  p.Pg = [] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_xcx"), Prepara); };
  // The registered benchmarks keep the address of the target, which must stay in place until they
  // have run.
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) {
      // Real time is used because a PostgreSQL server works in another process, whose effort the
      // CPU time of this one would not show.
      b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    unidade(qxbench::RegisterGuarded("module/" + N, t, BM_Modulo));
    unidade(qxbench::RegisterGuarded("bare/" + N, t, BM_Bare));
  };
  // Sessao left a raw pointer in this global; clearing it keeps the pointer from outliving the
  // target's Db.
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
