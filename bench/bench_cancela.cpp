// Cancelling an open payable whose related set holds QX_BENCH_RELACIONADOS entries (50, the
// payable among them), each with a cost-centre share, a cash row, a tax row and its two
// inclusion accounting lines, against bare prepared statements writing the same changes,
// in one run, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a
// connection text:
//   cancela: the entry module open on the payable, CancelaLancamento: every related entry
//            cancelled with what hangs on it and its inclusion accounting reversed, in one
//            transaction
//   bare:    per entry, the entry's update, the deletions of its relations, shares, tax rows,
//            accounting lines, value log, settlements and pass-on rows, the cash row let go,
//            and the reversal batch with its lines, prepared, in one transaction
// Each iteration cancels entries of its own, made beforehand, off the clock. With
// QX_BENCH_TABELAS set, the tables whose row count a cancellation changed are printed.
#include "PEmLanBase.h"
#include "PEuLanCancel.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using qxbench::Fail;

// Read again at each call. Conjunto and the benchmark that calls it must get the same number,
// since the benchmark works out the set's last entry from it.
int Relacionados() { return qxbench::EnvInt("QX_BENCH_RELACIONADOS", 50); }

// Holds what must outlast a single benchmark call. The library calls a benchmark function several
// times while it settles the iteration count, so numbers kept in local variables would start over
// and collide with rows already written.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  // Set in main from the target's name; Tabelas reads it to choose the catalogue query.
  bool Pg = false;
  // The last entry number handed out. Conjunto moves it on by a whole set, so the first set of 50
  // is 1001 to 1050 and the next starts at 1051.
  int Proximo = 1000;
  // the bare statements' batch and line numbers, going on over repetitions
  int Partida = 900000000;
};

// The entry module as the entry forms have it.
class TModulo : public TfPEmLanBase {
public:
  // Called from this constructor, where virtual calls already reach the overrides below; during
  // the base class's constructor they would still go to the base versions.
  TModulo() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override
  {
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN "
        "FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  // A condition that is true for every row, so this text filters nothing out.
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // Conjunto and Sessao use these keys as literals: user ANA, party F1, document type NF, cash
  // account CX1, accounts 1.1 and 2.1, cost centre 01. A key renamed here has to be renamed there
  // too.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'F1', 'F1', 'F1', 3, 1)",
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'NF', 3, 0)",
      "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0')",
      "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')",
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Adm', '01')",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // The currency may already be there once the schema scripts have run, so it is inserted only
  // when absent.
  if (!ExistsSQLDB(&Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
    Exec(Db, QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
}

// Both benchmarks begin with this, because the session lives in globals that the other backend's
// run may have left on its own database. Helpers that take no database, such as ExecSQLValor,
// depend on the default connection set here.
void Sessao(TTarget* T)
{
  TQXSApplication* app = QXSApplication();
  // Set before the login, and the same system code under which Prepara gives ANA her GPERMIS row.
  CodSistema = QStringLiteral("T");
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Stands in for the login step: it names the user without asking anyone, so the run needs no
  // input.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 20));
  PlenorbQX()->CodSistema = QStringLiteral("F");
  // Comes last, when the database, user, company and date of the session are already in place.
  AplicaDefaultsParametros();
}

// The payable and its related entries (relation 1 from the payable), with their rows;
// returns the payable.
int Conjunto(TTarget* T)
{
  TDatabase& db = *T->Db;
  const int n = Relacionados();
  const int primeiro = T->Proximo + 1;
  // The numbers are reserved before any row is written, so a later set cannot reuse them. The set
  // is one unbroken range, which BM_Cancela's check and BM_Bare's loop rely on.
  T->Proximo += n;
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  db.StartTransaction();
  for (int id = primeiro; id < primeiro + n; ++id) {
    // Status 0 is the state before cancelling; BM_Cancela later counts the entries that reached
    // status 2. The document number, D1001 for entry 1001, is built again in the same way by
    // BM_Bare.
    Exec(db,
         QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, "
                        "CODMOEVALORORIGINAL, TIPOCONTABILLAN, NUMERODOCUMENTO, CODTDO, CODFILIAL, CODCOLCXA, CODCXA, "
                        "VALORORIGINAL, HISTORICO, DATAEMISSAO, DATAVENCIMENTO, STATUSEXPORTACAO) VALUES (1, :1, 2, 0, "
                        "0, 1, 'F1', 'R$', 0, :2, 'NF', 1, 1, 'CX1', 100, 'Compra', :3, :4, 2)"),
         {id, QStringLiteral("D%1").arg(id), dia, dia.addDays(30)});
    // The payable gets no relation to itself. All relations start from it, so a set of 50 has 49
    // of them and none between the other entries.
    if (id != primeiro)
      Exec(db, QStringLiteral("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, :2, 1)"),
           {primeiro, id});
    // Two lines per entry, type 1 on account 1.1 and type 2 on 2.1. The key is the entry number
    // times ten plus the type: entry 1001 gives 10011 and 10012, which cannot clash with another
    // entry's lines.
    for (int tipo : {1, 2})
      Exec(db,
           QStringLiteral("INSERT INTO ZLANCONT (CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, VALOR, CODCOLCONTA, "
                          "CODCONTA) VALUES (1, :1, :2, :3, 4, 100, 1, :4)"),
           {id * 10 + tipo, id, tipo, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    // One share, one cash row and one tax row per entry, so the entry number can serve as each
    // row's own key as well.
    Exec(db,
         QStringLiteral("INSERT INTO FLANRATCCU (CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR) VALUES (1, :1, :2, "
                        "'01', 100)"),
         {id, id});
    Exec(db, QStringLiteral("INSERT INTO FXCX (CODCOLIGADA, IDXCX, IDLAN) VALUES (1, :1, :2)"), {id, id});
    Exec(db,
         QStringLiteral("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, VALOR) VALUES (1, :1, :2, 'ISS', "
                        "5)"),
         {id, id});
  }
  // Committed before returning, so the set is complete and the cancellation that follows runs in a
  // transaction of its own.
  db.Commit();
  return primeiro;
}

QStringList Tabelas(TTarget* T)
{
  // Each backend lists its tables in a different catalogue. The PostgreSQL query keeps to base
  // tables of the current schema, leaving out views and system tables.
  const QString sql = T->Pg ? QStringLiteral(
                                  "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                  "current_schema() AND table_type = 'BASE TABLE'")
                            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
  QStringList t;
  // Upper case makes the printed names alike on both backends. The names still work unquoted in
  // Contagens, since PostgreSQL folds them to lower case and SQLite ignores case in table names.
  ForEachSQLRecord(sql, {}, [&](TDataSet* D) { t << D->Fields(0)->AsString().toUpper(); });
  return t;
}
QMap<QString, int> Contagens(const QStringList& Tabelas)
{
  QMap<QString, int> c;
  // A table name cannot be bound as a parameter, so it is put into the text; the names come from
  // the database's own catalogue.
  for (const QString& t : Tabelas)
    c[t] = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t), {}, 0).toInt();
  return c;
}

void BM_Cancela(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Relacionados();
  // Any text that is not empty turns the listing on, even 0.
  const bool tabelas = !qEnvironmentVariableIsEmpty("QX_BENCH_TABELAS");
  for (auto _ : State) {
    State.PauseTiming();
    const int id = Conjunto(T);
    TModulo m;
    m.MontaSQLLancamento(true);
    // Follows MontaSQLLancamento, which sets up the statement, and opens the module on the payable
    // alone, the first number of the set.
    m.AbreLancamentoColigadaAtual(id);
    // The detail sets not yet active are opened while the clock is stopped, so these openings are
    // not charged to the cancellation.
    for (TDataSet* d : {m.qLanContDeb, m.qLanContCred, m.qLanRat, m.qLanRatCCu, m.qLanRatDep, m.qTrbLan})
      if (!d->Active())
        d->Open();
    // The same day as the session date in Sessao and as the date BM_Bare writes.
    m.SetDataCancelamento(QDate(2026, 3, 20));
    QStringList nomes;
    QMap<QString, int> antes;
    if (tabelas) {
      nomes = Tabelas(T);
      antes = Contagens(nomes);
    }
    State.ResumeTiming();
    // Only the payable's number is passed. The other entries of the set have to be reached through
    // their relations, which the count below confirms.
    m.CancelaLancamento(id, false, false, false, false, false, -1, QString(), false, false, QDate());
    State.PauseTiming();
    // The numbers run on without a gap, so the set is id to id + n - 1: for 50 entries from 1001,
    // up to 1050. The count takes in the payable itself.
    const int cancelados = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN BETWEEN :1 AND :2 AND "
                                                       "STATUSLAN = 2"),
                                        {id, id + n - 1}, 0)
                               .toInt();
    if (cancelados != n)
      Fail(QStringLiteral("cancelados: %1").arg(cancelados));
    if (tabelas) {
      const QMap<QString, int> depois = Contagens(nomes);
      // Compares row counts only. A table whose rows were just updated, or gained as many as it
      // lost, is not printed.
      for (const QString& t : nomes)
        if (antes.value(t) != depois.value(t))
          std::fprintf(stderr, "%s: %d -> %d\n", qPrintable(t), antes.value(t), depois.value(t));
    }
    // Pauses and resumes come in pairs, because the library expects the clock to be running when
    // the loop ends.
    State.ResumeTiming();
  }
  // Counts entries, not sets, as BM_Bare does, so the two rates compare directly whatever the size
  // of the set.
  State.SetItemsProcessed(State.iterations() * n);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Relacionados();
  // Fetches the connection by name; false keeps Qt from opening it here if it is closed.
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // Held by pointer, so the addresses that prepara returns stay valid when the vector grows and
  // moves its elements.
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  const auto prepara = [&](const char* Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(QString::fromLatin1(Sql)))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  // Binds by position, so each list of values must follow the order of the question marks in its
  // statement. An empty QVariant is written as NULL.
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  QSqlQuery* lan = prepara(
      "UPDATE FLAN SET STATUSLAN = 2, DATACANCELAMENTO = ?, HISTORICO = ?, STATUSEXPORTACAO = 0, USUARIO = ? WHERE "
      "CODCOLIGADA = ? AND IDLAN = ?");
  // Matches the entry at either end of a relation. The payable goes first and its deletion already
  // removes every relation of the set, so for the other entries the statement runs but finds no
  // rows.
  QSqlQuery* rel = prepara("DELETE FROM FRELLAN WHERE CODCOLIGADA = ? AND (IDLAN = ? OR IDLANREL = ?)");
  // The cash row itself stays; only its link to the entry is cleared.
  QSqlQuery* xcx = prepara("UPDATE FXCX SET IDLAN = NULL WHERE CODCOLIGADA = ? AND IDLAN = ?");
  QSqlQuery* rat = prepara("DELETE FROM FLANRATCCU WHERE CODCOLIGADA = ? AND IDLAN = ?");
  QSqlQuery* trb = prepara("DELETE FROM FTRBLAN WHERE CODCOLIGADA = ? AND IDLAN = ?");
  QSqlQuery* cont = prepara("DELETE FROM ZLANCONT WHERE CODCOLIGADA = ? AND IDLAN = ?");
  // Conjunto inserts nothing into this table, FLANBAIXA or FREPASSE. The three deletions still run
  // for each entry, so their cost is part of the bare time.
  QSqlQuery* log = prepara("DELETE FROM FLOGVALORES WHERE CODCOLIGADA = ? AND IDLAN = ?");
  QSqlQuery* bx = prepara("DELETE FROM FLANBAIXA WHERE CODCOLIGADA = ? AND IDLAN = ?");
  QSqlQuery* rep = prepara("DELETE FROM FREPASSE WHERE CODCOLIGADA = ? AND (IDLAN = ? OR IDLANREPASSE = ?)");
  QSqlQuery* lote = prepara(
      "INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO, INTEGRAAPLICACAO, DATAINICIAL, DATAFINAL, VALOR) VALUES "
      "(?, ?, ?, 'F', ?, ?, ?)");
  QSqlQuery* linha = prepara(
      "INSERT INTO CLCTLOTE (CODCOLIGADA, LCTREF, CODLOTE, CODFILIAL, DATA, CODCOLDEBITO, DEBITO, CODCOLCREDITO, "
      "CREDITO, VALOR, COMPLEMENTO, DOCUMENTO, INTEGRAAPLICACAO, INTEGRACHAVE, USUARIO) VALUES (?, ?, ?, 1, ?, ?, ?, "
      "?, ?, ?, ?, ?, 'F', ?, ?)");
  QSqlQuery* contador = prepara(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + ? WHERE CODCOLIGADA = ? AND CODSISTEMA = 'C' AND CODAUTOINC = ?");
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  // A reference, so the numbers used here stay used in the target and the next call of this
  // function goes on after them.
  int& partida = T->Partida;
  for (auto _ : State) {
    // The new set is written and committed off the clock, before the timed transaction below
    // begins.
    State.PauseTiming();
    const int primeiro = Conjunto(T);
    State.ResumeTiming();
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int id = primeiro; id < primeiro + n; ++id) {
      executa(lan, {dia, QStringLiteral("Compra"), QStringLiteral("ANA"), 1, id});
      executa(rel, {1, id, id});
      executa(xcx, {1, id});
      executa(rat, {1, id});
      executa(trb, {1, id});
      executa(cont, {1, id});
      executa(log, {1, id});
      executa(bx, {1, id});
      executa(rep, {1, id, id});
      // Batches and lines draw from one sequence, three numbers per entry: the first entry takes
      // 900000001 for its batch and the next two for its lines, and the second entry's batch is
      // 900000004. No number is used twice in either table.
      const int codLote = ++partida;
      const QString chave = QStringLiteral("EI%1").arg(id), doc = QStringLiteral("D%1").arg(id);
      // The batch value of 200 is the sum of its two lines of 100.
      executa(lote, {1, codLote, QStringLiteral("Estorno"), dia, dia, 200.0});
      // This line fills only the debit side, with account 2.1, and the next only the credit side,
      // with 1.1. The empty values keep the places of the unused account columns.
      executa(linha, {1, ++partida, codLote, dia, 1, QStringLiteral("2.1"), QVariant(), QVariant(), 100.0,
                      QStringLiteral("Estorno"), doc, chave, QStringLiteral("ANA")});
      executa(linha, {1, ++partida, codLote, dia, QVariant(), QVariant(), 1, QStringLiteral("1.1"), 100.0,
                      QStringLiteral("Estorno"), doc, chave, QStringLiteral("ANA")});
    }
    // The counters move once per set, not once per entry: by n for the batches and 2 * n for the
    // lines, so 50 and 100 for a set of 50.
    executa(contador, {n, 1, QStringLiteral("CODLOTE")});
    executa(contador, {2 * n, 1, QStringLiteral("LCTREF")});
    // Inside the timed part, so the cost of making the changes durable counts.
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_canc"),
                                          [](TTarget& T) {
                                            // The target's name is already filled in when this
                                            // runs. The comparison is exact, and any other name
                                            // leaves Pg false, so Tabelas would then query
                                            // SQLite's catalogue.
                                            T.Pg = T.Name == QStringLiteral("PostgreSQL");
                                            Prepara(*T.Db);
                                          },
                                          5, {{"cancela", BM_Cancela}, {"bare", BM_Bare}});
}
