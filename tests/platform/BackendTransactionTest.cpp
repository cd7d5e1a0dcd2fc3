#include "DbFixture.h"
#include "core/Exception.h"
#include "db/DbWrites.h"
#include "db/KeptWrites.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include "db/postgresql/PgBackend.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Files the process holds open that SQLite made for itself in the temporary folder.
int TemporaryFilesOpen()
{
  int n = 0;
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("etilqs_")))
      ++n;
  return n;
}

int Count(TDatabase& Db, const QString& Table)
{
  auto c = Db.OpenCursor(QStringLiteral("SELECT COUNT(*) FROM ") + Table, {});
  QList<QVariantList> rows;
  c->Fetch(1, rows);
  return rows.at(0).at(0).toInt();
}

}  // namespace

class BackendTransaction : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxtest::DbTest::SetUp();
    Db->Execute(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY)"), {});
  }
  void Insert(int A) { Db->Execute(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {{A, ftInteger}}); }
  void Exec(const char* Sql) { Db->Execute(QString::fromLatin1(Sql), {}); }
  // the rows of T read by A; the read of 0 overflows
  int Le(int A)
  {
    auto c = Db->OpenCursor(QStringLiteral("SELECT A FROM T WHERE A = ? AND ABS(A - 9223372036854775807 - 1) > 0"),
                            {{A, ftInteger}});
    QList<QVariantList> rows;
    c->Fetch(2, rows);
    return rows.size();
  }
  static QList<int> Guardados(TDatabase& Other)
  {
    return Inteiros(Other, QStringLiteral("SELECT A FROM T ORDER BY A"));
  }
  // the first column of every row of a read
  static QList<int> Inteiros(TDatabase& Conexao, const QString& Sql)
  {
    auto c = Conexao.OpenCursor(Sql, {});
    QList<QVariantList> rows;
    while (c->Fetch(10, rows)) {
    }
    QList<int> guardados;
    for (const QVariantList& r : rows)
      guardados << r.at(0).toInt();
    return guardados;
  }
};

TEST_P(BackendTransaction, CommitKeepsAndRollbackDiscards)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  Db->StartTransaction();
  EXPECT_TRUE(Db->InTransaction());
  Insert(1);
  Insert(2);
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 2);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 0);  // not committed yet
  Db->Commit();
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 2);

  Db->StartTransaction();
  Insert(3);
  Db->Execute(QStringLiteral("DELETE FROM T WHERE A = 1"), {});
  Db->Rollback();
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 2);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 2);
}

// Each transaction started has a number of its own, on any connection; without a
// transaction (after commit, rollback or a closed connection) it is 0.
TEST_P(BackendTransaction, EachTransactionHasANumberOfItsOwn)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  EXPECT_EQ(TransactionNumber(Db), 0u);
  EXPECT_EQ(TransactionNumber(nullptr), 0u);
  Db->StartTransaction();
  const quint64 primeira = TransactionNumber(Db);
  EXPECT_NE(primeira, 0u);
  Insert(1);
  EXPECT_EQ(TransactionNumber(Db), primeira);
  EXPECT_EQ(TransactionNumber(other.get()), 0u);
  Db->Commit();
  EXPECT_EQ(TransactionNumber(Db), 0u);
  other->StartTransaction();
  const quint64 outra = TransactionNumber(other.get());
  EXPECT_NE(outra, 0u);
  EXPECT_NE(outra, primeira);
  other->Rollback();
  Db->StartTransaction();
  const quint64 segunda = TransactionNumber(Db);
  EXPECT_NE(segunda, 0u);
  EXPECT_NE(segunda, primeira);
  EXPECT_NE(segunda, outra);
  Db->Rollback();
  EXPECT_EQ(TransactionNumber(Db), 0u);
  Db->StartTransaction();
  EXPECT_NE(TransactionNumber(Db), segunda);
  Db->Close();
  EXPECT_EQ(TransactionNumber(Db), 0u);
}

TEST_P(BackendTransaction, NestingAndCommitWithoutTransactionRaise)
{
  EXPECT_THROW(Db->Commit(), EDatabaseError);
  EXPECT_NO_THROW(Db->Rollback());
  Db->StartTransaction();
  try {
    Db->StartTransaction();
    FAIL() << "uma segunda transação foi aberta";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Já existe uma transação ativa"));
  }
  EXPECT_TRUE(Db->InTransaction());
  Db->Rollback();
  // closing the connection rolls back what was open
  Db->StartTransaction();
  Insert(7);
  Db->Close();
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 0);
}

TEST_P(BackendTransaction, FailedStatementThenRollbackWritesNothing)
{
  Insert(1);
  Db->StartTransaction();
  Insert(2);
  EXPECT_THROW(Insert(1), EDBEngineError);
  Db->Rollback();
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 1);

  // PostgreSQL aborts the whole transaction: a commit raises and writes nothing
  if (IsPostgreSQL()) {
    Db->StartTransaction();
    Insert(3);
    EXPECT_THROW(Insert(1), EDBEngineError);
    EXPECT_THROW(Db->Commit(), EDBEngineError);
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_EQ(Count(*Db, QStringLiteral("T")), 1);
  }
}

// A transaction's first statement may carry its BEGIN (a read kept prepared, run again): the
// rows it locks stay locked to the transaction's end and what follows it is undone with it; a
// transaction that ran nothing ends quietly.
TEST_P(BackendTransaction, ItsFirstStatementBeginsIt)
{
  Insert(1);
  Insert(2);
  auto other = NewConnection(QStringLiteral("OUTRA"));
  if (IsPostgreSQL())
    other->Execute(QStringLiteral("SET lock_timeout = '300ms'"), {});
  const QString read = QStringLiteral("SELECT A FROM T WHERE A = ?") + Db->Backend()->LockClause();
  for (int round = 0; round < 3; ++round) {  // the later rounds run the read kept prepared
    SCOPED_TRACE(round);
    Db->StartTransaction();
    {
      auto c = Db->OpenCursor(read, {{1, ftInteger}});
      QList<QVariantList> rows;
      c->Fetch(2, rows);
      ASSERT_EQ(rows.size(), 1);
    }
    if (IsPostgreSQL()) {
      EXPECT_THROW(other->Execute(QStringLiteral("UPDATE T SET A = 10 WHERE A = 1"), {}), EDBEngineError)
          << "a linha lida segue travada";
    }
    Insert(3);
    Db->Rollback();
    EXPECT_EQ(Count(*other, QStringLiteral("T")), 2);
  }
  Db->StartTransaction();
  Db->Commit();
  Db->StartTransaction();
  Db->Rollback();
  EXPECT_FALSE(Db->InTransaction());
  Insert(4);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 3);
}

TEST_P(BackendTransaction, WriteCountMovesWithWhatMayChangeData)
{
  Insert(1);
  // reads leave the count where it is, also after blanks and in lower case
  quint64 antes = DbWriteCount();
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 1);
  Db->OpenCursor(QStringLiteral("\n  select A FROM T"), {});
  EXPECT_EQ(DbWriteCount(), antes);
  const struct {
    const char* nome;
    std::function<void()> passo;
  } escritas[] = {
      {"execute", [&] { Insert(2); }},
      {"a failed execute", [&] { EXPECT_THROW(Insert(1), EDBEngineError); }},
      {"a cursor that writes",
       [&] {
         Db->OpenCursor(QStringLiteral("DELETE FROM T WHERE A = ?"), {{2, ftInteger}});
       }},
      {"begin", [&] { Db->StartTransaction(); }},
      {"commit", [&] { Db->Commit(); }},
      {"begin again", [&] { Db->StartTransaction(); }},
      {"rollback", [&] { Db->Rollback(); }},
  };
  for (const auto& e : escritas) {
    SCOPED_TRACE(e.nome);
    antes = DbWriteCount();
    e.passo();
    if (QByteArray(e.nome).startsWith("begin"))
      EXPECT_EQ(DbWriteCount(), antes);
    else
      EXPECT_GT(DbWriteCount(), antes);
  }
}

// A table's count moves with the writes that may change it: an INSERT, UPDATE or DELETE whose
// text names it (in any case, anywhere in the text), any statement of another kind, a commit and
// a rollback; a write naming only other tables and a read leave it where it is.
TEST_P(BackendTransaction, TableWriteCountMovesWithTheWritesThatNameIt)
{
  Exec("CREATE TABLE QXLISTA (A INTEGER NOT NULL PRIMARY KEY)");
  const QString tabela = QStringLiteral("QXLISTA");
  const struct {
    const char* nome;
    std::function<void()> passo;
    bool move;
  } casos[] = {
      {"insert into another table", [&] { Insert(1); }, false},
      {"a read of the table", [&] { Count(*Db, tabela); }, false},
      {"insert into the table", [&] { Exec("INSERT INTO QXLISTA (A) VALUES (1)"); }, true},
      {"update in lower case", [&] { Exec("\n  update qxLista SET A = 2"); }, true},
      {"update of another table", [&] { Exec("UPDATE T SET A = 3 WHERE A = 1"); }, false},
      {"delete of another table naming it", [&] { Exec("DELETE FROM T WHERE A IN (SELECT A FROM QXLISTA)"); }, true},
      {"a cursor that deletes",
       [&] {
         Db->OpenCursor(QStringLiteral("DELETE FROM QXLISTA WHERE A = ?"), {{2, ftInteger}});
       },
       true},
      {"a write with the next statement",
       [&] { Db->ExecuteWithNext(QStringLiteral("INSERT INTO QXLISTA (A) VALUES (5)"), {}); }, true},
      {"another kind of statement", [&] { Exec("CREATE TABLE QXOUTRA (A INTEGER)"); }, true},
      {"begin", [&] { Db->StartTransaction(); }, false},
      {"insert into another table in it", [&] { Insert(7); }, false},
      {"commit", [&] { Db->Commit(); }, true},
      {"begin again", [&] { Db->StartTransaction(); }, false},
      {"rollback", [&] { Db->Rollback(); }, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const quint64 antes = TableWriteCount(tabela), todas = DbWriteCount();
    c.passo();
    EXPECT_EQ(TableWriteCount(tabela) != antes, c.move);
    if (!QByteArray(c.nome).startsWith("a read") && !QByteArray(c.nome).startsWith("begin")) {
      EXPECT_GT(DbWriteCount(), todas);
    }
  }
}

// A write given to go with the next statement is in the transaction before that statement
// (a read sees it, the read prepared before in the same round trip), commits with it and is undone with it; its failure is raised at the latest
// by the next statement or the commit, and nothing of the transaction is written.
TEST_P(BackendTransaction, WriteWithTheNextStatement)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  const QString insere = QStringLiteral("INSERT INTO T (A) VALUES (?)");
  const auto comOProximo = [&](int A) { Db->ExecuteWithNext(insere, {{A, ftInteger}}); };
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto esperando = [pg] { return pg ? pg->WaitingWrites() : 0; };
  // outside a transaction it runs at once
  Insert(1);
  comOProximo(2);
  EXPECT_EQ(esperando(), 0);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 2);

  Db->StartTransaction();
  Insert(3);
  comOProximo(4);
  if (pg) {
    EXPECT_EQ(esperando(), 1);  // prepared before: kept for the next statement
  }
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), 4);
  EXPECT_EQ(esperando(), 0);
  // a read prepared before takes it along
  const auto le = [&](int A) {
    auto c = Db->OpenCursor(QStringLiteral("SELECT A FROM T WHERE A = ?"), {{A, ftInteger}});
    QList<QVariantList> rows;
    c->Fetch(2, rows);
    return rows.size();
  };
  le(1);
  le(1);
  comOProximo(5);
  EXPECT_EQ(le(5), 1);
  EXPECT_EQ(esperando(), 0);
  // or sent alone
  comOProximo(51);
  SendKeptWrites(Db);
  EXPECT_EQ(esperando(), 0);
  SendKeptWrites(Db);
  Exec("DELETE FROM T WHERE A = 51");
  Db->Commit();
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 5);

  Db->StartTransaction();
  Insert(6);
  comOProximo(7);
  Db->Rollback();
  EXPECT_EQ(esperando(), 0);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 5);

  // a repeated key: raised by the next statement (a write or a read), or by the commit
  const std::function<void()> seguintes[] = {[&] { Insert(8); }, [&] { le(9); }, [&] { Db->Commit(); },
                                             [&] { SendKeptWrites(Db); }};
  for (const auto& seguinte : seguintes) {
    Db->StartTransaction();
    Insert(9);
    EXPECT_THROW(
        {
          comOProximo(1);
          seguinte();
        },
        EDBEngineError);
    EXPECT_TRUE(Db->InTransaction());
    Db->Rollback();
    EXPECT_EQ(esperando(), 0);
    EXPECT_EQ(Count(*other, QStringLiteral("T")), 5);
  }
  Insert(10);
  EXPECT_EQ(Count(*other, QStringLiteral("T")), 6);
}

// A write kept for the next statement that must change a count of rows: where it changes that
// count it is written with the transaction; another count fails as a row changed by another user,
// raised by the next statement once that statement has run (a write, a read, the commit or a send
// alone), the transaction staying open for the caller to roll back. Outside a transaction, or
// before its statement is prepared, it runs at once and fails there.
TEST_P(BackendTransaction, WriteWithTheNextStatementChangesTheRowsMeant)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  const auto muda = [&](int De, int Ate, int Linhas) {
    Db->ExecuteWithNext(QStringLiteral("UPDATE T SET A = A + 100 WHERE A >= ? AND A <= ?"),
                        {{De, ftInteger}, {Ate, ftInteger}}, Linhas);
  };
  const auto recusa = [](const std::function<void()>& Passos) {
    try {
      Passos();
      ADD_FAILURE() << "a contagem errada não foi percebida";
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.ErrorCode(), DbiErr::UpdateFailed) << e.what();
    }
  };
  for (int a : {1, 2, 3})
    Insert(a);
  muda(1, 1, 1);
  recusa([&] { muda(50, 60, 1); });
  EXPECT_EQ(Guardados(*other), (QList<int>{2, 3, 101}));

  const struct {
    const char* Nome;
    std::function<void()> Seguinte;
  } seguintes[] = {{"escrita", [&] { Insert(8); }},
                   {"leitura", [&] { Le(2); }},
                   {"commit", [&] { Db->Commit(); }},
                   {"envio", [&] { SendKeptWrites(Db); }}};
  for (const auto& s : seguintes) {
    SCOPED_TRACE(s.Nome);
    Db->StartTransaction();
    Le(2);
    Le(2);
    muda(2, 3, 2);
    // two rows where three were meant
    recusa([&] {
      muda(102, 103, 3);
      // on PostgreSQL it waits (having changed nothing yet, it has not failed)
      if (pg) {
        EXPECT_GE(pg->WaitingWrites(), 1);
      }
      s.Seguinte();
    });
    EXPECT_TRUE(Db->InTransaction());
    if (pg) {
      EXPECT_EQ(pg->WaitingWrites(), 0);
    }
    Db->Rollback();
    EXPECT_EQ(Guardados(*other), (QList<int>{2, 3, 101}));
  }

  Db->StartTransaction();
  muda(2, 3, 2);
  muda(102, 103, 2);
  Insert(8);
  Db->Commit();
  EXPECT_EQ(Guardados(*other), (QList<int>{8, 101, 202, 203}));
}

// Savepoints set and released in a transaction (on PostgreSQL sent with the statement that
// follows): a write or a read refused under one fails in its own statement and is undone to the
// savepoint, the transaction going on; nested ones undo what ran under them; one released with
// nothing under it leaves the transaction as it was; a write kept for the next statement after a
// release is written.
TEST_P(BackendTransaction, SavepointsAroundTheStatementsThatFollow)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  Insert(0);
  Insert(1);
  Db->StartTransaction();
  EXPECT_EQ(Le(1), 1);
  EXPECT_EQ(Le(1), 1);  // prepared
  Exec("SAVEPOINT QXTESTE");
  Insert(2);
  Exec("RELEASE SAVEPOINT QXTESTE");
  Exec("SAVEPOINT QXTESTE");
  EXPECT_THROW(Insert(1), EDBEngineError);
  Exec("ROLLBACK TO SAVEPOINT QXTESTE");
  Exec("RELEASE SAVEPOINT QXTESTE");
  Exec("SAVEPOINT QXTESTE");
  EXPECT_THROW(Le(0), EDBEngineError);
  Exec("ROLLBACK TO SAVEPOINT QXTESTE");
  Exec("RELEASE SAVEPOINT QXTESTE");
  Insert(3);
  Exec("SAVEPOINT QXFORA");
  Exec("SAVEPOINT QXDENTRO");
  Insert(4);
  Exec("RELEASE SAVEPOINT QXDENTRO");
  Insert(5);
  Exec("ROLLBACK TO SAVEPOINT QXFORA");
  Exec("RELEASE SAVEPOINT QXFORA");
  Exec("SAVEPOINT QXVAZIO");
  Exec("RELEASE SAVEPOINT QXVAZIO");
  EXPECT_EQ(Le(1), 1);
  // a write given to go with the next statement after a release
  Exec("SAVEPOINT QXTESTE");
  Insert(7);
  Exec("RELEASE SAVEPOINT QXTESTE");
  Db->ExecuteWithNext(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {{8, ftInteger}});
  Insert(6);
  Db->Commit();
  EXPECT_EQ(Guardados(*other), (QList<int>{0, 1, 2, 3, 6, 7, 8}));
}

// A read refused after an inner savepoint was released is undone by going back to the outer one,
// the transaction going on with what ran before the inner savepoint.
TEST_P(BackendTransaction, ReadRefusedAfterAReleaseIsUndoneToTheOuterSavepoint)
{
  auto other = NewConnection(QStringLiteral("OUTRA"));
  Insert(0);
  Db->StartTransaction();
  Insert(1);
  Exec("SAVEPOINT QXFORA");
  Exec("SAVEPOINT QXDENTRO");
  Insert(2);
  Exec("RELEASE SAVEPOINT QXDENTRO");
  EXPECT_THROW(Le(0), EDBEngineError);
  Exec("ROLLBACK TO SAVEPOINT QXFORA");
  Exec("RELEASE SAVEPOINT QXFORA");
  Insert(3);
  Db->Commit();
  EXPECT_EQ(Guardados(*other), (QList<int>{0, 1, 3}));
}

// On PostgreSQL the connection counts a table filled from empty once it has grown past a few
// pages, at the commit that ends a round (50 commits, then 100 more, then 200 more), on a
// connection of its own while the commit returns, and counts it again only when it has grown
// fourfold since: a small table is left uncounted.
TEST_P(BackendTransaction, TablesGrownFromEmptyAreCounted)
{
  Exec(
      "CREATE TABLE GRANDE (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, OUTRO INTEGER, TEXTO "
      "VARCHAR(200), PRIMARY KEY (CODCOLIGADA, ID))");
  Exec("CREATE INDEX GRANDE_OUTRO ON GRANDE (CODCOLIGADA, OUTRO)");
  Exec("CREATE TABLE PEQUENA (A INTEGER NOT NULL PRIMARY KEY)");
  if (IsPostgreSQL()) {
    // the server's own rounds kept off both tables: only the connection counts them
    Exec("ALTER TABLE GRANDE SET (autovacuum_enabled = false)");
    Exec("ALTER TABLE PEQUENA SET (autovacuum_enabled = false)");
  }
  auto escrita = NewConnection(QStringLiteral("ESCRITA"));  // its rounds of commits start here
  const QString texto(150, u'x');
  int id = 0;
  const auto transacoes = [&](int Ate) {  // up to the Ate-th commit, ten rows each
    for (; id < Ate * 10;) {
      escrita->StartTransaction();
      for (int i = 0; i < 10; ++i, ++id)
        escrita->Execute(QStringLiteral("INSERT INTO GRANDE (CODCOLIGADA, ID, OUTRO, TEXTO) VALUES (1, ?, 0, ?)"),
                         {{id, ftInteger}, {texto, ftString}});
      if (id <= 100)
        escrita->Execute(QStringLiteral("INSERT INTO PEQUENA (A) VALUES (?)"), {{id, ftInteger}});
      escrita->Commit();
    }
  };
  // the table's count (-1 while never counted) and the time of the last count asked by a session
  const auto contagem = [this](const char* Tabela) {
    const auto linhas = qxtest::SelectAll(
        *Db,
        QStringLiteral("SELECT CAST(c.reltuples AS INTEGER), CAST(s.last_analyze AS TEXT) FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_stat_user_tables s ON s.relid = c.oid WHERE c.relname = ?"),
        {{QString::fromLatin1(Tabela), ftString}});
    return linhas.isEmpty() ? QVariantList{} : linhas.at(0);
  };
  // the count a round sends goes on a connection of its own, while the commit returns: waited
  // for here
  auto* pg = dynamic_cast<TPgBackend*>(escrita->Backend());
  const auto contou = [pg] {
    if (pg)
      pg->FinishCount();
  };
  constexpr int rodada = TPgBackend::kCommitsPerCount;
  transacoes(rodada - 1);
  if (IsPostgreSQL()) {
    EXPECT_EQ(contagem("grande").value(0).toInt(), -1) << "contada antes do fim da rodada";
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->CountConnections(), 0);
  }
  transacoes(rodada);
  EXPECT_EQ(Count(*Db, QStringLiteral("GRANDE")), rodada * 10);
  EXPECT_EQ(Count(*Db, QStringLiteral("PEQUENA")), 10);
  if (!IsPostgreSQL())
    return;
  EXPECT_EQ(pg->CountConnections(), 1) << "a contagem não foi a uma conexão só dela";
  EXPECT_EQ(pg->ReadConnections(), 0) << "a contagem tomou uma conexão de leitura";
  contou();
  const QVariantList contada = contagem("grande");
  ASSERT_EQ(contada.size(), 2);
  EXPECT_EQ(contada.at(0).toInt(), rodada * 10) << "a tabela que cresceu é contada";
  EXPECT_FALSE(contada.at(1).isNull());
  EXPECT_EQ(contagem("pequena").value(0).toInt(), -1) << "a tabela de uma página não é contada";
  // the next round ends with the table three times as large: not counted again
  transacoes(3 * rodada);
  contou();
  EXPECT_EQ(contagem("grande"), contada);
  // the one after, seven times: counted again
  transacoes(7 * rodada);
  contou();
  EXPECT_EQ(contagem("grande").value(0).toInt(), 7 * rodada * 10);
  EXPECT_EQ(contagem("pequena").value(0).toInt(), -1);
}

// Undoing a savepoint over some hundred kilobytes of changed rows (as a sale's save under its
// marks) puts every row back, and SQLite keeps what it undoes by in memory, not in a file.
TEST_P(BackendTransaction, LargeSavepointUndoneInMemory)
{
  Exec("CREATE TABLE W (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(1000))");
  const auto texto = [](int A, char C) { return QString(900, QLatin1Char(C)) + QString::number(A); };
  Db->StartTransaction();
  for (int a = 1; a <= 200; ++a)
    Db->Execute(QStringLiteral("INSERT INTO W (A, B) VALUES (?, ?)"), {{a, ftInteger}, {texto(a, 'x'), ftString}});
  Db->Commit();
  const int antes = TemporaryFilesOpen();
  Db->StartTransaction();
  Exec("SAVEPOINT GRANDE");
  Exec("UPDATE W SET B = 'y'");
  Exec("INSERT INTO T (A) VALUES (7)");
  EXPECT_EQ(TemporaryFilesOpen(), antes) << "as alterações desfeitas ficaram num arquivo";
  Exec("ROLLBACK TO SAVEPOINT GRANDE");
  Exec("RELEASE SAVEPOINT GRANDE");
  Insert(8);
  Db->Commit();
  const auto linhas = qxtest::SelectAll(*Db, QStringLiteral("SELECT A, B FROM W ORDER BY A"));
  ASSERT_EQ(linhas.size(), 200);
  for (int a = 1; a <= 200; ++a)
    EXPECT_EQ(linhas.at(a - 1).at(1).toString(), texto(a, 'x')) << a;
  auto other = NewConnection(QStringLiteral("OUTRA"));
  EXPECT_EQ(Guardados(*other), QList<int>{8});
}

// A mark of the connection's writes tells, in the same write transaction, whether a table was
// written since: by its own statements, through a trigger or a foreign key's action, or by
// anything whose tables are not known (a savepoint undone). Only SQLite, whose write
// transaction keeps every other writer out, gives marks.
TEST_P(BackendTransaction, WriteMarkTellsWhetherATableWasWrittenSince)
{
  Exec("CREATE TABLE P (A INTEGER NOT NULL PRIMARY KEY)");
  Exec("CREATE TABLE C (A INTEGER NOT NULL PRIMARY KEY, PA INTEGER REFERENCES P (A) ON DELETE CASCADE)");
  Exec("CREATE TABLE U (A INTEGER NOT NULL PRIMARY KEY)");
  if (!IsPostgreSQL())
    Exec("CREATE TRIGGER U_T AFTER INSERT ON U BEGIN INSERT INTO T (A) VALUES (NEW.A + 1000); END");
  Exec("INSERT INTO P (A) VALUES (1)");
  Exec("INSERT INTO C (A, PA) VALUES (1, 1)");
  TSqlBackend* b = Db->Backend();
  EXPECT_EQ(b->WriteMark(), 0u) << "fora de transação";
  struct TCaso {
    const char* Nome;
    std::function<void()> Escreve;
    const char* Tabela;
    bool Intocada;
  };
  const QList<TCaso> casos{
      {"leitura", [&] { Le(1); }, "T", true},
      {"outra tabela", [&] { Exec("INSERT INTO P (A) VALUES (5)"); }, "T", true},
      {"a própria", [&] { Insert(3); }, "T", false},
      {"nome em minúsculas", [&] { Insert(4); }, "t", false},
      {"gatilho", [&] { Exec("INSERT INTO U (A) VALUES (1)"); }, "T", IsPostgreSQL()},
      {"chave estrangeira", [&] { Exec("DELETE FROM P WHERE A = 1"); }, "C", false},
      {"ponto de retorno desfeito",
       [&] {
         Exec("SAVEPOINT S");
         Exec("ROLLBACK TO SAVEPOINT S");
         Exec("RELEASE SAVEPOINT S");
       },
       "T", false},
  };
  for (const TCaso& c : casos) {
    Db->StartTransaction();
    const quint64 marca = b->WriteMark();
    EXPECT_EQ(marca != 0, !IsPostgreSQL()) << c.Nome;
    c.Escreve();
    EXPECT_EQ(b->UnwrittenSince(QString::fromLatin1(c.Tabela), marca), !IsPostgreSQL() && c.Intocada) << c.Nome;
    Db->Rollback();
  }
  // a mark of a transaction ended tells nothing of the next
  Db->StartTransaction();
  const quint64 marca = b->WriteMark();
  Db->Commit();
  Db->StartTransaction();
  EXPECT_FALSE(b->UnwrittenSince(QStringLiteral("T"), marca));
  Db->Rollback();
}

// The connection tells whether its last write changed one row and nothing else: a change of
// two rows, of none, or one whose trigger or foreign key's action changes another row does
// not; reads after it keep what it told, the next write tells its own. Only SQLite tells.
TEST_P(BackendTransaction, LastWriteTellsWhetherItChangedOneRowAlone)
{
  Exec("CREATE TABLE P (A INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
  Exec("CREATE TABLE C (A INTEGER NOT NULL PRIMARY KEY, PA INTEGER REFERENCES P (A) ON DELETE CASCADE)");
  Exec("CREATE TABLE U (A INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
  if (!IsPostgreSQL())
    Exec("CREATE TRIGGER U_T AFTER UPDATE ON U BEGIN INSERT INTO T (A) VALUES (NEW.A + 1000); END");
  for (int a : {1, 2})
    Exec(QStringLiteral("INSERT INTO P (A, V) VALUES (%1, 0)").arg(a).toLatin1().constData());
  Exec("INSERT INTO C (A, PA) VALUES (1, 1)");
  Exec("INSERT INTO U (A, V) VALUES (1, 0)");
  TSqlBackend* b = Db->Backend();
  struct TCaso {
    const char* Nome;
    std::function<void()> Escreve;
    bool UmaLinha;
  };
  const QList<TCaso> casos{
      {"uma linha", [&] { Exec("UPDATE P SET V = 1 WHERE A = 2"); }, true},
      {"uma linha, depois uma leitura",
       [&] {
         Exec("UPDATE P SET V = 1 WHERE A = 2");
         Le(1);
       },
       true},
      {"duas linhas", [&] { Exec("UPDATE P SET V = 1"); }, false},
      {"nenhuma linha", [&] { Exec("UPDATE P SET V = 1 WHERE A = 9"); }, false},
      {"gatilho", [&] { Exec("UPDATE U SET V = 1 WHERE A = 1"); }, false},
      {"chave estrangeira", [&] { Exec("DELETE FROM P WHERE A = 1"); }, false},
      {"a última escrita",
       [&] {
         Exec("UPDATE P SET V = 1 WHERE A = 2");
         Exec("UPDATE P SET V = 1");
       },
       false},
      {"depois de outra",
       [&] {
         Exec("UPDATE P SET V = 1");
         Exec("UPDATE P SET V = 2 WHERE A = 2");
       },
       true},
  };
  for (const TCaso& c : casos) {
    Db->StartTransaction();
    c.Escreve();
    EXPECT_EQ(b->LastWriteChangedOneRow(), !IsPostgreSQL() && c.UmaLinha) << c.Nome;
    Db->Rollback();
  }
  // the end of a transaction is a write of its own
  Db->StartTransaction();
  Exec("UPDATE P SET V = 1 WHERE A = 2");
  Db->Commit();
  EXPECT_FALSE(b->LastWriteChangedOneRow());
}

// Modifies of one row each by its key, kept by the connection: those of one text and values
// go as one statement before the connection's next statement (or at the commit), each other
// text or value starting another; a row not found fails them all; a rollback forgets them; a
// table with triggers keeps none. Only SQLite keeps them: elsewhere the caller writes each.
TEST_P(BackendTransaction, KeyWritesKeptGoTogetherBeforeTheNextStatement)
{
  Exec("CREATE TABLE P (A INTEGER NOT NULL PRIMARY KEY, V INTEGER, W INTEGER)");
  Exec("CREATE TABLE U (A INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
  if (!IsPostgreSQL())
    Exec("CREATE TRIGGER U_T AFTER UPDATE ON U BEGIN INSERT INTO T (A) VALUES (NEW.A + 1000); END");
  for (int a : {1, 2, 3, 4})
    Exec(QStringLiteral("INSERT INTO P (A, V, W) VALUES (%1, 0, 0)").arg(a).toLatin1().constData());
  Exec("INSERT INTO U (A, V) VALUES (1, 0)");
  TSqlBackend* b = Db->Backend();
  const bool guarda = !IsPostgreSQL();
  // kept, or written by the caller where the connection keeps none
  const auto escreve = [&](const char* Sql, int V, int A) {
    const QList<TSqlValue> valores{{V, ftInteger}, {A, ftInteger}};
    const bool kept = Db->KeepKeyWrite(QString::fromLatin1(Sql), valores);
    if (!kept) {
      EXPECT_EQ(Db->Execute(QString::fromLatin1(Sql), valores), 1);
    }
    return kept;
  };
  const char* const v = "UPDATE P SET V = ?, W = 7 WHERE A = ?";
  const auto valores = [&] { return Inteiros(*Db, QStringLiteral("SELECT V FROM P ORDER BY A")); };

  Db->StartTransaction();
  const quint64 marca = b->WriteMark();
  EXPECT_EQ(escreve(v, 1, 1), guarda);
  EXPECT_EQ(escreve(v, 1, 2), guarda);
  EXPECT_EQ(escreve(v, 1, 3), guarda);
  EXPECT_EQ(b->KeyWritesKept(), guarda);
  if (guarda) {
    // nothing ran yet
    EXPECT_EQ(b->WriteMark(), marca);
    EXPECT_TRUE(b->UnwrittenSince(QStringLiteral("P"), marca));
  }
  // the read runs after them: one statement wrote the three rows and nothing else
  EXPECT_EQ(valores(), (QList<int>{1, 1, 1, 0}));
  EXPECT_FALSE(b->KeyWritesKept());
  if (guarda) {
    EXPECT_EQ(b->WriteMark(), marca + 1);
    EXPECT_EQ(b->KeyWritesSentAt(), marca + 1);
    EXPECT_TRUE(b->KeyWritesSentAlone());
  }
  // another value starts another statement, and so does a row kept already: the writes keep
  // their order; the commit sends them
  escreve(v, 2, 1);
  escreve(v, 3, 2);
  escreve(v, 3, 4);
  escreve(v, 3, 2);
  escreve(v, 4, 2);
  Db->Commit();
  EXPECT_FALSE(b->KeyWritesKept());
  EXPECT_EQ(valores(), (QList<int>{2, 4, 1, 3}));

  // a row not found fails them all, raised where they go
  Db->StartTransaction();
  const bool kept = escreve(v, 5, 1);
  if (kept) {
    escreve(v, 5, 9);
    try {
      SendKeptWrites(Db);
      ADD_FAILURE() << "not refused";
    } catch (const EDBEngineError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
    }
  }
  Db->Rollback();
  EXPECT_EQ(valores(), (QList<int>{2, 4, 1, 3}));

  // a rollback forgets them, and so does a rollback to a savepoint set before them; a release
  // sends them
  Db->StartTransaction();
  escreve(v, 6, 3);
  Db->Rollback();
  EXPECT_FALSE(b->KeyWritesKept());
  EXPECT_EQ(valores(), (QList<int>{2, 4, 1, 3}));
  Db->StartTransaction();
  Exec("SAVEPOINT S1");
  escreve(v, 7, 3);
  Exec("ROLLBACK TO SAVEPOINT S1");
  EXPECT_FALSE(b->KeyWritesKept());
  escreve(v, 8, 4);
  Exec("RELEASE SAVEPOINT S1");
  EXPECT_FALSE(b->KeyWritesKept());
  Db->Commit();
  EXPECT_EQ(valores(), (QList<int>{2, 4, 1, 8}));

  // a table with triggers, or another statement than a modify by the last marker, is not kept
  Db->StartTransaction();
  EXPECT_FALSE(escreve("UPDATE U SET V = ? WHERE A = ?", 1, 1));
  EXPECT_FALSE(
      Db->KeepKeyWrite(QStringLiteral("DELETE FROM P WHERE V = ? AND A = ?"), {{0, ftInteger}, {9, ftInteger}}));
  EXPECT_FALSE(Db->KeepKeyWrite(QStringLiteral("UPDATE P SET V = ? WHERE A = ?"),
                                {{0, ftInteger}, {QStringLiteral("x"), ftString}}));
  Db->Commit();
  EXPECT_EQ(Count(*Db, QStringLiteral("T")), guarda ? 1 : 0);
}

QX_INSTANTIATE_DB_TEST(BackendTransaction);
