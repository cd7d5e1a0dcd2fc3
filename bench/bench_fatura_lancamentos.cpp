// Grouping 1,000 open receivables of one customer into a 12-instalment invoice, against bare
// prepared statements that write the same invoice, instalments and marks, in one run, on
// SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text:
//   fatura: the invoice module's builder steps, from the parameter record to the save
//   bare:   1 invoice, 12 instalments and 1,000 marks through prepared Qt SQL statements in
//           one transaction
// The open entries of each iteration are written outside the timing.
#include "PEmFat.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSMidas.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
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

// BM_Bare writes the invoice total as a literal, 1,000 x 12.34 = 12,340.00, and its instalment
// value as 1028.33. Changing this count, the number of instalments or the amount in Abertos means
// changing those literals too.
constexpr int kLancamentos = 1000;
constexpr int kParcelas = 12;

// The counters live in the target because rows of earlier iterations are never deleted: each
// iteration needs identifiers that no previous one has used in this database.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // First identifier of the next batch for BM_Fatura, which moves on by 1,000 per iteration:
  // 100000, 101000, 102000.
  int Proximo = 100000;
  // The same for BM_Bare, started far above the other range so that the two do not meet in FLAN.
  int ProximoBare = 5000000;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  const char* sqls[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '11', 'Pedra Azul SA')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR, CFOIMOB) VALUES (1, "
      "'C01', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J', 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, 'DUP', 3, 'N', '-')",
  };
  for (const char* s : sqls)
    Exec(Db, QString::fromUtf8(s));
  // The currency is inserted only when the schema run has not already left one with this symbol,
  // which avoids a duplicate.
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
}

// The open receivables of one iteration, written in one transaction; their identifiers.
QStringList Abertos(TDatabase& Db, int Primeiro)
{
  QStringList ids;
  const QDateTime dia(QDate(2031, 1, 2), QTime(0, 0));
  // A single transaction spares a commit for each of the 1,000 inserts.
  Db.StartTransaction();
  for (int i = 0; i < kLancamentos; ++i) {
    const int id = Primeiro + i;
    // NFOUDUP starts at 0, which is what lets the mark statement of BM_Bare pick these rows up.
    // The identifier also serves as document number, so numbers do not repeat within a batch.
    Exec(Db,
         QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCOLCFO, CODCFO, PAGREC, STATUSLAN, NFOUDUP, CODTDO, "
                        "NUMERODOCUMENTO, SERIEDOCUMENTO, CODFILIAL, CODCOLCXA, CODCXA, VALORORIGINAL, VALORBAIXADO, "
                        "VALORNOTACREDITO, VALORDEVOLUCAO, CLASSIFICACAO, TIPOCONTABILLAN, CODMOEVALORORIGINAL, "
                        "DATAEMISSAO, DATAVENCIMENTO) VALUES (1, :1, 1, 'C01', 1, 0, 0, 'DUP', :2, '@@@', 1, 1, "
                        "'CX1', 12.34, 0, 0, 0, 0, 0, 'R$', :3, :4)"),
         {id, QString::number(id), dia, dia.addDays(20)});
    ids << QString::number(id);
  }
  // The entries are committed before the list is returned, because BM_Bare reaches them through
  // QtConnection and not through Db.
  Db.Commit();
  return ids;
}

// Points the globals used by the invoice module at this target. BM_Bare does without it, since its
// statements and helpers are handed their connection directly.
void Sessao(TTarget* T)
{
  auto contexto = std::make_shared<TPlenorbContext>();
  contexto->SetCodColigada(1);
  contexto->SetCodUsuario(QStringLiteral("ANA"));
  PlenorbContext = contexto;
  PlenorbQX()->CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->Database = T->Db.get();
  // The working date equals the issue date that Abertos gives the entries.
  QXSApplication()->SetDataBase(QDate(2031, 1, 2));
  ColigadaAtual.CodColigada = 1;
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // The defaults come first, so that the settings below are laid over them.
  AplicaDefaultsParametros();
  TPECXParametros* p = ParametrosPecuno();
  p->NumCasasDecimais = 2;
  p->TamNumeroDoc = 12;
  p->ObrigUsarRatCCu = 4;
  p->ObrigUsarRatDep = 4;
}

void BM_Fatura(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  for (auto _ : State) {
    State.PauseTiming();
    // Every iteration groups a new batch, as entries already tied to an invoice are no longer
    // open.
    const QStringList ids = Abertos(*T->Db, T->Proximo);
    T->Proximo += kLancamentos;
    qxbench::Estatisticas(*T->Db);
    State.ResumeTiming();
    TfPEmFat f;
    // The builder steps share the state of f, above all the CDSFatura record, and run in this
    // order. If one fails, the instalments made so far are discarded while f still exists, and the
    // same exception goes on to the caller.
    try {
      f.AbreParametros();
      f.PreparaFatura(ids);
      f.InsereParametros();
      f.AjustaNumeroBase();
      f.ConfereNumeroFatura();
      f.ValidaLancamentos();
      f.SomaTributos();
      f.PreencheCabecalho(true);
      f.InicializaParametros(false);
      f.CDSFatura->Edit();
      f.CDSFatura->FieldByName(QStringLiteral("DataVencimento"))->SetValue(QDateTime(QDate(2031, 1, 31), QTime(0, 0)));
      // This count and the first argument of GeraParcelas below come from the same constant, so
      // the header and the instalments agree.
      f.CDSFatura->FieldByName(QStringLiteral("NumeroLanGerados"))->SetValue(kParcelas);
      f.CDSFatura->FieldByName(QStringLiteral("CodTdo"))->SetValue(QStringLiteral("DUP"));
      f.CDSFatura->FieldByName(QStringLiteral("SeparadorNumDoc"))->SetValue(QStringLiteral("-"));
      f.CDSFatura->Post();
      // Runs a second time because the record posted just above now carries a document type and a
      // separator.
      f.AjustaNumeroBase();
      f.CalculaRateios();
      f.GeraParcelas(kParcelas, 30, Currency(), true);
      f.GravaFatura();
    } catch (...) {
      f.DescartaParcelas();
      throw;
    }
  }
  // The rate counts grouped entries, not instalments, on both sides.
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  QSqlQuery fat(db), lan(db), marca(db);
  // Called before the loop only, so preparing stays out of the timing.
  const auto prepara = [](QSqlQuery& Q, const char* Sql) {
    if (!Q.prepare(QString::fromLatin1(Sql)))
      Fail(Q.lastError().text());
  };
  prepara(fat,
          "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODFILIAL, CODCOLCFO, CODCFO, SERIEDOCUMENTO, PAGREC, "
          "DATAVENCIMENTO, DATAEMISSAO, VALORORIGINAL, STATUSLAN, NUMERODOCUMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?)");
  prepara(lan,
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, CODCOLCFO, CODCFO, CODTDO, SERIEDOCUMENTO, NFOUDUP, "
          "PAGREC, DATAVENCIMENTO, DATAEMISSAO, CODMOEVALORORIGINAL, VALORORIGINAL, STATUSLAN, NUMERODOCUMENTO, IDFAT, "
          "CODCOLCXA, CODCXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // An entry already marked 1 is left alone. One with a null NFOUDUP would be passed over too,
  // since the comparison is then not true.
  prepara(marca, "UPDATE FLAN SET NFOUDUP = ?, IDFAT = ? WHERE CODCOLIGADA = ? AND IDLAN = ? AND NFOUDUP <> 1");
  // Binds by position, so each list must match the order of the question marks in its statement.
  const auto executa = [](QSqlQuery& Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q.bindValue(i, V.at(i));
    if (!Q.exec())
      Fail(Q.lastError().text());
  };
  const QDateTime dia(QDate(2031, 1, 2), QTime(0, 0));
  for (auto _ : State) {
    State.PauseTiming();
    const QStringList ids = Abertos(*T->Db, T->ProximoBare);
    // One block holds the entries, the instalments and the invoice. Starting at 5,000,000, the
    // entries take 5,000,000 to 5,000,999, the instalments 5,001,000 to 5,001,011 and the invoice
    // 5,001,012; the next block starts at 5,001,013.
    T->ProximoBare += kLancamentos + kParcelas + 1;
    const int id = T->ProximoBare - 1;
    qxbench::Estatisticas(*T->Db);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    // The due date is that of the last instalment, twelve months after issue: 2 January 2032.
    executa(fat, {1, id, 1, 1, QStringLiteral("C01"), QStringLiteral("@@@"), 1, dia.addMonths(12), dia, 12340.0, 0,
                  QString::number(id)});
    // Instalments take the identifiers just below the invoice's, fall due one month apart and are
    // numbered with two digits, such as 5001012-01. They carry NFOUDUP 2, while the grouped
    // entries get 1.
    for (int n = 1; n <= kParcelas; ++n)
      executa(lan, {1, id - n, 1, 1, QStringLiteral("C01"), QStringLiteral("DUP"), QStringLiteral("@@@"), 2, 1,
                    dia.addMonths(n), dia, QStringLiteral("R$"), 1028.33, 0,
                    QStringLiteral("%1-%2").arg(id).arg(n, 2, 10, QChar(u'0')), id, 1, QStringLiteral("CX1")});
    for (const QString& l : ids)
      executa(marca, {1, id, 1, l.toInt()});
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * kLancamentos);
}

}  // namespace

int main(int argc, char** argv)
{
  qxbench::TBenchProgram<TTarget> p;
  // Prepara takes a plain database, so this unwraps the target. The lambdas below hold it by copy,
  // as they are called later through p.
  const auto prepara = [](TTarget& T) { Prepara(*T.Db); };
  p.Sqlite = [prepara](QTemporaryDir& Dir) { return qxbench::SqliteTargetWithQt<TTarget>(Dir, prepara); };
  p.Pg = [prepara] { return qxbench::PgTargetWithQt<TTarget>(QStringLiteral("qxbench_fatlan"), prepara); };
  p.Register = [](TTarget& T, const std::string& N) {
    TTarget* t = &T;
    auto unidade = [](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    unidade(qxbench::RegisterGuarded("fatura/" + N, t, BM_Fatura));
    unidade(benchmark::RegisterBenchmark(("bare/" + N).c_str(), [t](benchmark::State& S) { BM_Bare(S, t); }));
  };
  p.AfterRun = [] { PlenorbQX()->Database = nullptr; };
  p.Release = qxbench::ReleaseWithQt<TTarget>;
  return qxbench::RunBenchProgram<QCoreApplication>(argc, argv, p);
}
