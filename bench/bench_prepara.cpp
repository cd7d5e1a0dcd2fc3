// Inserting QX_BENCH_CABECALHOS headers (1000) of a sale type with three movement taxes,
// against bare prepared statements writing the same rows, in one run, on SQLite (a
// temporary file) and on PostgreSQL when QX_TEST_PG holds a connection text. The company
// already holds 2000 sales with their history and taxes, and PostgreSQL has its statistics,
// so that neither benchmark depends on what ran before it:
//   insere: InsereMovimento with the type's defaults, the party's default row, the
//           provisional number, the history and the three tax rows, in one transaction
//   bare:   per header, the counter's step, the header's insert with the values the
//           first writes, its history and three tax inserts, prepared, in one transaction
#include "MDPrepare.h"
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
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include "BenchWidgets.h"
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using qxbench::Fail;

// Both benchmarks take their loop length and item count from here, so their rates per header
// compare directly.
int Cabecalhos() { return qxbench::EnvInt("QX_BENCH_CABECALHOS", 1000); }

// One database under test, reached in two ways: BM_Insere works through Db, while BM_Bare looks up
// the Qt connection named in QtConnection.
struct TTarget {
  QString Name;
  std::unique_ptr<TQXSDatabase> Db;
  QString QtConnection;
  bool Pg = false;
};

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// The schema comes first, then the registers, then the old sales, whose history and taxes are
// selected from the TMOV rows just written. The keys are fixed, so a second call on the same
// database would insert duplicates.
void Prepara(TDatabase& Db)
{
  RunSchema(Db, SchemaFiles());
  Exec(Db,
       QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('ANA', "
                      "'Ana Lima', 1, :1, 1)"),
       {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  // Company, system and movement type stand ahead of the rows carrying their codes, and that order
  // matters wherever the schema declares a key. Two values are tied to code further down: the
  // IDMOV counter of 2000 equals the number of old sales, and the tax rates must agree with the
  // 18, 4 and 3 that BM_Bare writes. For TB the type's row holds 0 and the 4 stands in DTRIBUTO.
  const char* const linhas[] = {
      "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, CONTROLACGC) VALUES (1, 'Pedra Azul', '11', "
      "'Pedra Azul SA', 2)",
      "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')",
      "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'ANA', 1)",
      "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')",
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', 2000)",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO, CODETD, CODMUNICIPIO) VALUES (1, "
      "'C1', 'C1', 'C1', 3, 1, 'ES', '03205')",
      "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODCPGVENDA) VALUES (1, 1, 'C1', '010')",
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA) VALUES (1, 'TA', 'C', 0), (1, 'TB', 'T', "
      "4), (1, 'TC', 'C', 0)",
      "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME, EDICAONUMEROMOV, USATRBMOV, EDICAOCONDPGTO, CODFILIAL, CODLOC) "
      "VALUES (1, '2.1.01', 'Venda', 'M', 1, 'E', 1, '01')",
      "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.1.01')",
      "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV, EDICAOFILIAL) VALUES (1, '2.1.01', 'M')",
      "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', 'A', 1)",
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, ACHARALIQUOTA, ALIQUOTATRIBUTO, "
      "NUMEROSEQUENCIAL) VALUES (1, '2.1.01', 'TA', 'M', 'C', 18, 1), (1, '2.1.01', 'TB', 'M', 'T', 0, 2), (1, "
      "'2.1.01', 'TC', 'M', 'C', 3, 3)",
  };
  for (const char* l : linhas)
    Exec(Db, QString::fromUtf8(l));
  // Earlier than the 20 March the benchmarks work on, so the old sales lie in the past of the new
  // ones.
  const QDateTime antes(QDate(2026, 3, 2), QTime(0, 0));
  // the company's earlier sales (IDMOV 1 to 2000, the counter's value) with their history and taxes
  const QString series =
      QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < 2000) ");
  // One statement generates the 2000 headers inside the database. The recursion stops once N
  // reaches 2000, so the numbers run from V1 to V2000, and the four date parameters take the same
  // day.
  Exec(Db,
       QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, SERIE, NUMEROMOV, CODFILIAL, CODLOC, CODCOLCFO, "
                      "CODCFO, CODCOLCFONATUREZA, CODCFONATUREZA, CODCFOAUX, CODCPG, STATUS, DATAEMISSAO, "
                      "DATAMOVIMENTO, DATACONTABILIZACAO, DATACRIACAO, USUARIOCRIACAO, CODUSUARIO, OBSERVACAO, "
                      "CODETDMUNSERV, CODMUNSERVICO, INTEGRAAPLICACAO, CODCOLCXA, GERADOPORLOTE, MOVIMPRESSO, "
                      "DOCIMPRESSO, FATIMPRESSA, STATUSEXPORTCONT, SEGUNDONUMERO, VALORBRUTO, VALORLIQUIDO, "
                      "VALOROUTROS) ") +
           series +
           QStringLiteral("SELECT 1, N, '2.1.01', 'A', 'V' || N, 1, '01', 1, 'C1', 1, 'C1', 'C1', '010', 'N', :1, :2, "
                          ":3, :4, 'ANA', 'ANA', 'Chapas', 'ES', '03205', 'T', 1, 0, 0, 0, 0, 0, '0', 0, 0, 0 FROM S"),
       {antes, antes, antes, antes});
  Exec(Db, QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) SELECT 1, IDMOV, 'Venda' "
                          "FROM TMOV"));
  // One pass per tax adds a row to each old sale, 6000 in total. NSEQITMMOV 0 is also what BM_Bare
  // writes for its movement taxes.
  for (const char* trb : {"TA", "TB", "TC"})
    Exec(Db,
         QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, FATORREDUCAO, "
                        "FATORSUBSTTRIB, EDITADO, PERCDIFERIMENTOPARCIALICMS) SELECT 1, IDMOV, 0, :1, 1, 0, 0, 0, 0 "
                        "FROM TMOV"),
         {QString::fromLatin1(trb)});
}

// The session lives in globals, so a benchmark calls this before its loop to point them at its own
// target; otherwise they would still refer to the database used before.
void Sessao(TTarget* T)
{
  TQXSApplication* app = QXSApplication();
  CodSistema = QStringLiteral("T");
  // A new context replaces the previous one, so nothing it held for another target carries over.
  PlenorbContext = std::make_shared<TPlenorbContext>();
  app->SetDatabase(T->Db.get());
  DefaultDatabaseName = T->Db->DatabaseName;
  SetDefaultConnection(T->Db.get());
  // Set before Login. ANA is the user to whom Prepara gave the GUSUARIO and GPERMIS rows.
  LoginProc = [](bool, TDatabase*) { UsuarioAtual.CodUsuario = QStringLiteral("ANA"); };
  app->Login(false);
  app->SetCodColigada(1);
  app->SetDataBase(QDate(2026, 3, 20));
  PlenorbQX()->SetContextDate(QDate(2026, 3, 20));
}

void BM_Insere(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Cabecalhos();
  // Built before the loop starts, which keeps its construction out of the measured time.
  TfdmPrepare modulo;
  // The names pair by position with the value list in the loop: HISTORICO takes "Venda 0", CODCFO
  // takes C1, CODCOLCFO takes 1, and so on. Reordering one list means reordering the other.
  const QString campos = QStringLiteral("HISTORICO;CODCFO;CODCOLCFO;DATAEMISSAO;OBSERVACAO");
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  // Rows stay after the commit, so the tables grow between iterations: with 1000 headers the
  // second one starts from at least 3000 sales.
  for (auto _ : State) {
    T->Db->StartTransaction();
    for (int i = 0; i < n; ++i)
      InsereMovimento(QStringLiteral("2.1.01"), campos,
                      {QStringLiteral("Venda %1").arg(i), QStringLiteral("C1"), 1, dia, QStringLiteral("Chapas")},
                      true);
    T->Db->Commit();
  }
  State.SetItemsProcessed(State.iterations() * n);
}

void BM_Bare(benchmark::State& State, TTarget* T)
{
  Sessao(T);
  const int n = Cabecalhos();
  // The false argument keeps Qt from opening the connection here, so it must already be open.
  QSqlDatabase db = QSqlDatabase::database(T->QtConnection, false);
  // Owns the statements through pointers, because the raw pointers handed out by prepara must stay
  // valid while the vector grows. Declared after db, so the queries are destroyed before that
  // handle.
  std::vector<std::unique_ptr<QSqlQuery>> comandos;
  const auto prepara = [&](const QString& Sql) {
    comandos.push_back(std::make_unique<QSqlQuery>(db));
    if (!comandos.back()->prepare(Sql))
      Fail(comandos.back()->lastError().text());
    return comandos.back().get();
  };
  // Values bind by position and must follow the order of the question marks. An empty list binds
  // nothing, as for the two counter statements.
  const auto executa = [](QSqlQuery* Q, const QVariantList& V) {
    for (int i = 0; i < V.size(); ++i)
      Q->bindValue(i, V.at(i));
    if (!Q->exec())
      Fail(Q->lastError().text());
  };
  QSqlQuery* contador = prepara(QStringLiteral(
      "UPDATE GAUTOINC SET VALAUTOINC = VALAUTOINC + 1 WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = "
      "'IDMOV'"));
  QSqlQuery* leitura = prepara(QStringLiteral(
      "SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'"));
  // Eight values vary: the id, the provisional number, four dates and two times. The rest are
  // literals that repeat what the type, the party and the session supply to the other benchmark,
  // so a change in Prepara may need one here.
  QSqlQuery* cab = prepara(QStringLiteral(
      "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, SERIE, NUMEROMOV, CODFILIAL, CODLOC, CODCOLCFO, CODCFO, "
      "CODCOLCFONATUREZA, CODCFONATUREZA, CODCFOAUX, CODCPG, STATUS, DATAEMISSAO, DATAMOVIMENTO, DATACONTABILIZACAO, "
      "DATACRIACAO, USUARIOCRIACAO, CODUSUARIO, HORULTIMAALTERACAO, HORARIOEMISSAO, OBSERVACAO, CODETDMUNSERV, "
      "CODMUNSERVICO, INTEGRAAPLICACAO, CODCOLCXA, GERADOPORLOTE, MOVIMPRESSO, DOCIMPRESSO, FATIMPRESSA, "
      "STATUSEXPORTCONT, SEGUNDONUMERO, VALORBRUTO, VALORLIQUIDO, VALOROUTROS) VALUES (1, ?, '2.1.01', 'A', ?, 1, "
      "'01', 1, 'C1', 1, 'C1', 'C1', '010', 'N', ?, ?, ?, ?, 'ANA', 'ANA', ?, ?, 'Chapas', 'ES', '03205', 'T', 1, 0, "
      "0, 0, 0, 0, '0', 0, 0, 0)"));
  QSqlQuery* hist =
      prepara(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, ?, ?)"));
  QSqlQuery* trb = prepara(QStringLiteral(
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, ALIQUOTA, FATORREDUCAO, FATORSUBSTTRIB, EDITADO, "
      "PERCDIFERIMENTOPARCIALICMS) VALUES (1, ?, 0, ?, ?, 0, 0, 0, 0)"));
  const QDateTime dia(QDate(2026, 3, 20), QTime(0, 0));
  for (auto _ : State) {
    if (!db.transaction())
      Fail(db.lastError().text());
    for (int i = 0; i < n; ++i) {
      executa(contador, {});
      // Read after the update and in the same transaction, so the value includes this header's own
      // step.
      executa(leitura, {});
      if (!leitura->next())
        Fail(QStringLiteral("contador"));
      // The offset puts these ids in a range far above the old sales: a counter of 2001 gives
      // 500002001. The sum is an int and has to stay below 2147483648.
      const int id = leitura->value(0).toInt() + 500000000;
      // The value is already copied, so the result can be released before the statement runs again
      // for the next header.
      leitura->finish();
      const QDateTime agora = QDateTime::currentDateTime();
      // The provisional number uses the last three digits of the id without padding: 500002001
      // gives ?1?!. It repeats after 1000 ids.
      executa(cab, {id, QStringLiteral("?%1?!").arg(id % 1000), dia, dia, dia, dia, agora, agora});
      executa(hist, {id, QStringLiteral("Venda %1").arg(i)});
      // These rates are fixed copies of the ones Prepara configures, 18 and 3 from the type and 4
      // from the tax itself.
      executa(trb, {id, QStringLiteral("TA"), 18.0});
      executa(trb, {id, QStringLiteral("TB"), 4.0});
      executa(trb, {id, QStringLiteral("TC"), 3.0});
    }
    if (!db.commit())
      Fail(db.lastError().text());
  }
  State.SetItemsProcessed(State.iterations() * n);
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RunWidgetBench<TTarget>(argc, argv, QStringLiteral("qxbench_prep"),
                                          [](TTarget& T) {
                                            // The flag depends on this exact name and decides
                                            // whether ANALYZE runs. That statement follows Prepara
                                            // so that the statistics cover the 2000 sales.
                                            T.Pg = T.Name == QStringLiteral("PostgreSQL");
                                            Prepara(*T.Db);
                                            // a live database's statistics: without them PostgreSQL checks the
                                            // rows' keys into TMOV through whichever index comes first, reading
                                            // every movement of the company at each insert
                                            if (T.Pg)
                                              Exec(*T.Db, QStringLiteral("ANALYZE"));
                                          },
                                          3, {{"insere", BM_Insere}, {"bare", BM_Bare}});
}
