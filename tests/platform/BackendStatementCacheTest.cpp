#include "DbFixture.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include "db/postgresql/PgBackend.h"
#include "db/sqlite/SqliteBackend.h"
#include "db/sqlite/SqliteMemory.h"
#include <QtCore/QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <cstring>
#include <unistd.h>
#include <vector>

using qxtest::SelectAll;

namespace {

int KeptStatements(TDatabase& Db)
{
  if (auto* pg = dynamic_cast<TPgBackend*>(Db.Backend()))
    return pg->PreparedStatements();
  if (auto* lite = dynamic_cast<TSqliteBackend*>(Db.Backend()))
    return lite->PreparedStatements();
  return -1;
}

}  // namespace

class BackendStatements : public qxtest::DbTest {};

// A write run again and again keeps one prepared statement, and its results follow
// commits, rollbacks and failures as a freshly prepared one would.
TEST_P(BackendStatements, RepeatedWritesFollowTransactionsAndFailures)
{
  Db->Execute(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(20), D DATE)"), {});
  const QString insert = QStringLiteral("INSERT INTO T (A, B, D) VALUES (?, ?, ?)");
  auto add = [&](int a) {
    return Db->Execute(insert, {{a, ftInteger},
                                {QStringLiteral("b%1").arg(a), ftString},
                                {QDate(2024, 2, 28).addDays(a), ftDate}});
  };
  auto keyViolation = [&](int a) {
    try {
      add(a);
    } catch (const EDBEngineError& e) {
      return e.ErrorCode() == DbiErr::KeyViol;
    }
    return false;
  };

  Db->StartTransaction();
  for (int a = 1; a <= 3; ++a)
    EXPECT_EQ(add(a), 1);
  Db->Rollback();
  Db->StartTransaction();
  for (int a = 1; a <= 3; ++a)
    EXPECT_EQ(add(a), 1);  // the rolled back rows are gone
  Db->Commit();
  EXPECT_EQ(KeptStatements(*Db), 1);

  EXPECT_EQ(add(4), 1);
  EXPECT_TRUE(keyViolation(4));
  EXPECT_EQ(add(5), 1);
  Db->StartTransaction();
  EXPECT_EQ(add(6), 1);
  EXPECT_TRUE(keyViolation(6));
  Db->Rollback();
  EXPECT_EQ(add(6), 1);
  EXPECT_EQ(Db->Execute(QStringLiteral("UPDATE T SET B = ? WHERE A > ?"),
                        {{QStringLiteral("x"), ftString}, {4, ftInteger}}),
            2);
  EXPECT_EQ(Db->Execute(QStringLiteral("UPDATE T SET B = ? WHERE A > ?"),
                        {{QStringLiteral("y"), ftString}, {5, ftInteger}}),
            1);

  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT A, B, D FROM T ORDER BY A")),
            (QList<QVariantList>{{1, "b1", QDate(2024, 2, 29)},
                                 {2, "b2", QDate(2024, 3, 1)},
                                 {3, "b3", QDate(2024, 3, 2)},
                                 {4, "b4", QDate(2024, 3, 3)},
                                 {5, "x", QDate(2024, 3, 4)},
                                 {6, "y", QDate(2024, 3, 5)}}));
}

// A write or read run again with nulls where its last run had values, short or long (a null,
// a typed null, an invalid date, a blank date text), takes the nulls, not the values bound
// before.
TEST_P(BackendStatements, NullsRunAgainAreNotTheValuesBoundBefore)
{
  Db->Execute(QStringLiteral("CREATE TABLE U (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(6000), D DATE, N INTEGER)"),
              {});
  const QString insert = QStringLiteral("INSERT INTO U (A, B, D, N) VALUES (?, ?, ?, ?)");
  const QString nulos = QStringLiteral("SELECT COUNT(*) FROM U WHERE A = ? AND B IS NULL AND D IS NULL AND N IS NULL");
  const QString porTexto = QStringLiteral("SELECT COUNT(*) FROM U WHERE B = ?");
  struct TCaso {
    const char* Nome;
    TSqlValue B, D, N;
    qsizetype Antes;  // the length of the text bound before
  };
  const TCaso casos[] = {
      {"nulos", {QVariant(), ftString}, {QVariant(), ftDate}, {QVariant(), ftInteger}, 2},
      {"nulos de tipo",
       {QVariant(QMetaType::fromType<QString>()), ftString},
       {QVariant(QMetaType::fromType<QDate>()), ftDate},
       {QVariant(QMetaType::fromType<int>()), ftInteger},
       2},
      {"data inválida", {QVariant(), ftString}, {QDate(), ftDate}, {QVariant(), ftInteger}, 5000},
      {"data em branco", {QVariant(), ftString}, {QStringLiteral("  "), ftDate}, {QVariant(), ftInteger}, 2},
  };
  int a = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString texto = QStringLiteral("v%1").arg(++a).leftJustified(c.Antes, u'x');
    EXPECT_EQ(Db->Execute(insert, {{a, ftInteger}, {texto, ftString}, {QDate(2024, 5, a), ftDate}, {a, ftInteger}}), 1);
    EXPECT_EQ(SelectAll(*Db, porTexto, {{texto, ftString}}), (QList<QVariantList>{{1}}));
    EXPECT_EQ(Db->Execute(insert, {{++a, ftInteger}, c.B, c.D, c.N}), 1);
    EXPECT_EQ(SelectAll(*Db, nulos, {{a, ftInteger}}), (QList<QVariantList>{{1}}));
    EXPECT_EQ(SelectAll(*Db, porTexto, {c.B}), (QList<QVariantList>{{0}}));
  }
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM U WHERE B IS NULL")), (QList<QVariantList>{{4}}));
}

// Write texts made as the program runs (each one let go before the next is made, so its memory
// may hold the next), or changed in place after a run, run as what they say; the same text
// made twice runs on one kept statement.
TEST_P(BackendStatements, WritesMadeAsTheProgramGoesRunAsWritten)
{
  Db->Execute(QStringLiteral("CREATE TABLE W (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(5))"), {});
  const auto texto = [](char Valor) {
    return QStringLiteral("INSERT INTO W (A, B) VALUES (?, '%1')").arg(QLatin1Char(Valor));
  };
  const int antes = KeptStatements(*Db);
  EXPECT_EQ(Db->Execute(texto('a'), {{1, ftInteger}}), 1);
  EXPECT_EQ(Db->Execute(texto('a'), {{2, ftInteger}}), 1);
  EXPECT_EQ(KeptStatements(*Db), antes + 1);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(Db->Execute(texto(char('c' + i)), {{10 + i, ftInteger}}), 1);
  QString mudado = texto('x');
  EXPECT_EQ(Db->Execute(mudado, {{40, ftInteger}}), 1);
  mudado[mudado.indexOf(u'x')] = u'y';
  EXPECT_EQ(Db->Execute(mudado, {{41, ftInteger}}), 1);

  QList<QVariantList> esperado{{1, "a"}, {2, "a"}};
  for (int i = 0; i < 20; ++i)
    esperado.append({10 + i, QString(QLatin1Char(char('c' + i)))});
  esperado.append({40, "x"});
  esperado.append({41, "y"});
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT A, B FROM W ORDER BY A")), esperado);
}

// Read texts made as the program runs (each one let go before the next is made), made twice,
// or changed in place after a read, read what they say, on cursors taken again or afresh.
TEST_P(BackendStatements, ReadsMadeAsTheProgramGoesReadAsWritten)
{
  Db->Execute(QStringLiteral("CREATE TABLE R (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(5))"), {});
  for (int a = 1; a <= 4; ++a)
    Db->Execute(QStringLiteral("INSERT INTO R (A, B) VALUES (?, ?)"),
                {{a, ftInteger}, {QStringLiteral("r%1").arg(a), ftString}});
  const auto texto = [](int A) { return QStringLiteral("SELECT B FROM R WHERE A = %1").arg(A); };
  for (int vez = 0; vez < 3; ++vez)
    for (int a = 1; a <= 4; ++a)
      EXPECT_EQ(SelectAll(*Db, texto(a)), (QList<QVariantList>{{QStringLiteral("r%1").arg(a)}})) << a;
  QString mudado = texto(1);
  EXPECT_EQ(SelectAll(*Db, mudado), (QList<QVariantList>{{"r1"}}));
  mudado[mudado.size() - 1] = u'3';
  EXPECT_EQ(SelectAll(*Db, mudado), (QList<QVariantList>{{"r3"}}));
  mudado.append(QStringLiteral(" OR A = 4 ORDER BY A"));
  EXPECT_EQ(SelectAll(*Db, mudado), (QList<QVariantList>{{"r3"}, {"r4"}}));
}

// Statements prepared and run on SQLite leave the library's memory uncounted: the program's
// first connection turned the count off, so no allocation of theirs takes the count's lock.
TEST_P(BackendStatements, PreparingTakesNoMemoryCount)
{
  Db->Execute(QStringLiteral("CREATE TABLE M (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(5))"), {});
  Db->Execute(QStringLiteral("INSERT INTO M (A, B) VALUES (?, ?)"), {{1, ftInteger}, {QStringLiteral("m"), ftString}});
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT * FROM M")), (QList<QVariantList>{{1, "m"}}));
  if (dynamic_cast<TSqliteBackend*>(Db->Backend())) {
    EXPECT_EQ(sqlite3_memory_used(), 0);
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
  }
}

// Texts of every size about the bounds of the sizes of SQLite's store of blocks, written, grown,
// joined and read back as they were; on SQLite the blocks come from the store.
TEST_P(BackendStatements, TextsAboutTheStoresBlockSizesReadBackAsWritten)
{
  Db->Execute(QStringLiteral("CREATE TABLE G (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(250000))"), {});
  const auto texto = [](int N) {
    QString t(N, Qt::Uninitialized);
    for (int i = 0; i < N; ++i)
      t[i] = QChar(u'a' + i % 26);
    return t;
  };
  int a = 0;
  for (const int n :
       {1, 7, 8, 9, 999, 1000, 1007, 1008, 1009, 1016, 1017, 1279, 2040, 4096, 8183, 8184, 8185, 9000, 120000}) {
    SCOPED_TRACE(n);
    const QString t = texto(n);
    Db->Execute(QStringLiteral("INSERT INTO G (A, B) VALUES (?, ?)"), {{++a, ftInteger}, {t, ftString}});
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT B, B || B FROM G WHERE A = %1").arg(a)),
              (QList<QVariantList>{{t, t + t}}));
    // grown in place, past the size it was written with
    Db->Execute(QStringLiteral("UPDATE G SET B = B || ? WHERE A = ?"), {{t, ftString}, {a, ftInteger}});
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT B FROM G WHERE A = %1").arg(a)), (QList<QVariantList>{{t + t}}));
  }
  if (dynamic_cast<TSqliteBackend*>(Db->Backend())) {
    EXPECT_GT(TSqliteMemory::Reserved(), 0);
  }
}

// A table replaced with other column types, through this connection or another one, is
// written as the new table wants by statements that ran before the change.
TEST_P(BackendStatements, SchemaChangesReachStatementsRunBefore)
{
  for (const bool sameConnection : {true, false}) {
    SCOPED_TRACE(sameConnection ? "mesma conexão" : "outra conexão");
    Db->Execute(QStringLiteral("CREATE TABLE S (K INTEGER, V INTEGER)"), {});
    const QString insert = QStringLiteral("INSERT INTO S (K, V) VALUES (?, ?)");
    const QString update = QStringLiteral("UPDATE S SET V = ? WHERE K = ?");
    // a write that returns rows, read by a cursor
    auto returned = [&](const QString& V, int K) {
      QList<QVariantList> rows;
      auto c =
          Db->OpenCursor(QStringLiteral("UPDATE S SET V = ? WHERE K = ? RETURNING V"), {{V, ftString}, {K, ftInteger}});
      while (c->Fetch(10, rows)) {
      }
      return rows;
    };
    for (int k = 1; k <= 2; ++k) {
      Db->Execute(insert, {{k, ftInteger}, {QStringLiteral("5"), ftString}});
      Db->Execute(update, {{QStringLiteral("7"), ftString}, {k, ftInteger}});
      EXPECT_EQ(returned(QStringLiteral("8"), k), (QList<QVariantList>{{8}}));
    }

    std::unique_ptr<TDatabase> other = sameConnection ? nullptr : NewConnection(QStringLiteral("OUTRA"));
    TDatabase& changer = sameConnection ? *Db : *other;
    changer.Execute(QStringLiteral("DROP TABLE S"), {});
    changer.Execute(QStringLiteral("CREATE TABLE S (K INTEGER, V VARCHAR(10))"), {});

    EXPECT_EQ(Db->Execute(insert, {{3, ftInteger}, {QStringLiteral("abc"), ftString}}), 1);
    EXPECT_EQ(Db->Execute(update, {{QStringLiteral("def"), ftString}, {3, ftInteger}}), 1);
    EXPECT_EQ(returned(QStringLiteral("ghi"), 3), (QList<QVariantList>{{"ghi"}}));
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT K, V FROM S")), (QList<QVariantList>{{3, "ghi"}}));
    Db->Execute(QStringLiteral("DROP TABLE S"), {});
  }
}

// On PostgreSQL a connection's own schema change, in a transaction or not, drops what it kept
// prepared, and what it prepares after the change stays kept when it next prepares a read; a
// change made by another connection drops them then.
TEST_P(BackendStatements, PreparedAfterTheConnectionsOwnSchemaChangeStayKept)
{
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  if (!pg)
    GTEST_SKIP() << "SQLite keeps its statements by the tables they name";
  const auto le = [&](int K) {
    QList<QVariantList> rows;
    auto c = Db->OpenCursor(QStringLiteral("SELECT V FROM P WHERE K = ?"), {{K, ftInteger}});
    while (c->Fetch(10, rows)) {
    }
    return rows;
  };
  // the read twice in a transaction: prepared on the main connection
  const auto leNaTransacao = [&](int K) {
    Db->StartTransaction();
    EXPECT_EQ(le(K), (QList<QVariantList>{{10 * K}}));
    EXPECT_EQ(le(K), (QList<QVariantList>{{10 * K}}));
    Db->Commit();
  };
  for (const bool transacao : {true, false}) {
    SCOPED_TRACE(transacao ? "na transação" : "fora dela");
    if (transacao)
      Db->StartTransaction();
    Db->Execute(QStringLiteral("CREATE TABLE P (K INTEGER NOT NULL PRIMARY KEY, V INTEGER)"), {});
    if (transacao)
      Db->Commit();
    EXPECT_EQ(pg->PreparedStatements(), 0);
    Db->Execute(QStringLiteral("INSERT INTO P (K, V) VALUES (?, ?)"), {{1, ftInteger}, {10, ftInteger}});
    EXPECT_EQ(pg->PreparedStatements(), 1);
    leNaTransacao(1);
    EXPECT_EQ(pg->PreparedStatements(), 2) << "the insert kept with the read";
    Db->Execute(QStringLiteral("DROP TABLE P"), {});
  }
  Db->Execute(QStringLiteral("CREATE TABLE P (K INTEGER NOT NULL PRIMARY KEY, V INTEGER)"), {});
  Db->Execute(QStringLiteral("INSERT INTO P (K, V) VALUES (?, ?)"), {{2, ftInteger}, {20, ftInteger}});
  const auto outra = NewConnection(QStringLiteral("OUTRA"));
  outra->Execute(QStringLiteral("CREATE TABLE P2 (A INTEGER)"), {});
  leNaTransacao(2);
  EXPECT_EQ(pg->PreparedStatements(), 1) << "only the read, prepared after the other connection's change";
  outra->Execute(QStringLiteral("DROP TABLE P2"), {});
  Db->Execute(QStringLiteral("DROP TABLE P"), {});
}

// On PostgreSQL a write is prepared in the round trip of its first run and runs again on what it
// kept; a run that fails (a repeated key) keeps its statement, and a text the server refuses
// raises its error and keeps nothing.
TEST_P(BackendStatements, AWriteIsPreparedWithItsFirstRun)
{
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  if (!pg)
    GTEST_SKIP() << "SQLite prepares on its own connection";
  Db->Execute(QStringLiteral("CREATE TABLE W (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"), {});
  const int antes = pg->PreparedWithTheirRun(), guardados = pg->PreparedStatements();
  const QString insert = QStringLiteral("INSERT INTO W (K, V) VALUES (?, ?)");
  const QString update = QStringLiteral("UPDATE W SET K = ? WHERE K = ?");
  EXPECT_EQ(Db->Execute(insert, {{1, ftInteger}, {QStringLiteral("a"), ftString}}), 1);
  EXPECT_EQ(pg->PreparedWithTheirRun() - antes, 1);
  EXPECT_EQ(Db->Execute(insert, {{2, ftInteger}, {QStringLiteral("b"), ftString}}), 1);
  EXPECT_EQ(pg->PreparedWithTheirRun() - antes, 1);
  EXPECT_EQ(pg->PreparedStatements() - guardados, 1);
  try {
    Db->Execute(update, {{2, ftInteger}, {1, ftInteger}});
    ADD_FAILURE() << "chave repetida aceita";
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::KeyViol);
  }
  EXPECT_EQ(pg->PreparedStatements() - guardados, 2);
  EXPECT_EQ(Db->Execute(update, {{3, ftInteger}, {1, ftInteger}}), 1);
  EXPECT_EQ(pg->PreparedWithTheirRun() - antes, 2);
  EXPECT_THROW(Db->Execute(QStringLiteral("UPDATE W SET NADA = ? WHERE K = ?"), {{1, ftInteger}, {2, ftInteger}}),
               EDBEngineError);
  EXPECT_EQ(pg->PreparedStatements() - guardados, 2);
  EXPECT_EQ(pg->PreparedWithTheirRun() - antes, 2);
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT K, V FROM W ORDER BY K")), (QList<QVariantList>{{2, "b"}, {3, "a"}}));
  Db->Execute(QStringLiteral("DROP TABLE W"), {});
}

// A counter drawn by a write that returns its row (the way numbers are taken) runs on one
// kept statement: each draw gives the next number, a cursor half read on the table keeps
// what it saw, a rollback gives the number back, and the draw follows a schema step and a
// reconnect.
TEST_P(BackendStatements, CounterDrawsKeepTheirStatementAndFollowChanges)
{
  Db->Execute(QStringLiteral("CREATE TABLE N (K INTEGER NOT NULL PRIMARY KEY, V INTEGER)"), {});
  Db->Execute(QStringLiteral("INSERT INTO N (K, V) VALUES (1, 0)"), {});
  Db->Execute(QStringLiteral("INSERT INTO N (K, V) VALUES (2, 100)"), {});
  Db->Execute(QStringLiteral("INSERT INTO N (K, V) VALUES (3, 200)"), {});
  auto draw = [&](int K) {
    QList<QVariantList> rows;
    auto c = Db->OpenCursor(QStringLiteral("UPDATE N SET V = V + 1 WHERE K = ? RETURNING V"), {{K, ftInteger}});
    while (c->Fetch(10, rows)) {
    }
    return rows.size() == 1 ? rows.first().value(0).toInt() : -rows.size();
  };
  auto idle = [&] {
    auto* lite = dynamic_cast<TSqliteBackend*>(Db->Backend());
    return lite ? lite->IdleCursorStatements() : 0;
  };
  auto rest = [](TSqlCursor& C) {
    QList<QVariantList> rows;
    while (C.Fetch(1, rows)) {
    }
    return rows;
  };

  EXPECT_EQ(draw(1), 1);
  const int kept = idle();
  EXPECT_EQ(draw(1), 2);
  EXPECT_EQ(draw(1), 3);
  EXPECT_EQ(idle(), kept);
  if (!IsPostgreSQL()) {
    EXPECT_GE(kept, 1);
  }

  // the reader keeps the rows it began with while the kept draw writes
  auto reader = Db->OpenCursor(QStringLiteral("SELECT K, V FROM N ORDER BY K DESC"), {});
  QList<QVariantList> seen;
  ASSERT_TRUE(reader->Fetch(1, seen));
  EXPECT_EQ(draw(1), 4);
  EXPECT_EQ(seen + rest(*reader), (QList<QVariantList>{{3, 200}, {2, 100}, {1, 3}}));

  Db->StartTransaction();
  EXPECT_EQ(draw(1), 5);
  Db->Rollback();
  EXPECT_EQ(draw(1), 5);

  // a schema step that makes the counter's table again
  RunSchema(*Db, {{QStringLiteral("90-contador.sql"),
                   QByteArrayLiteral("DROP TABLE N;\nCREATE TABLE N (K INTEGER NOT NULL PRIMARY KEY, V INTEGER, W "
                                     "INTEGER);\nINSERT INTO N (K, V, W) VALUES (1, 50, 0);\n")}});
  EXPECT_EQ(draw(1), 51);
  EXPECT_EQ(draw(2), 0);  // no row of 2 any more
  Db->Close();
  Db->Open();
  EXPECT_EQ(draw(1), 52);
  EXPECT_EQ(draw(1), 53);
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT K, V FROM N")), (QList<QVariantList>{{1, 53}}));
}

// A write after a WITH list that returns rows (a counter's step and the insert taking its value
// are run so on PostgreSQL) is kept prepared as a write returning rows is: run again, it gives its
// rows from the same statement.
TEST_P(BackendStatements, WriteAfterAWithListReturningRowsKeepsItsStatement)
{
  Db->Execute(QStringLiteral("CREATE TABLE R (K INTEGER NOT NULL PRIMARY KEY, V INTEGER)"), {});
  const auto insere = [&](int K, int V) {
    QList<QVariantList> rows;
    auto c = Db->OpenCursor(
        QStringLiteral(
            "WITH M AS (SELECT CAST(? AS INTEGER) AS V) INSERT INTO R (K, V) SELECT ?, V FROM M RETURNING K, V"),
        {{V, ftInteger}, {K, ftInteger}});
    while (c->Fetch(10, rows)) {
    }
    return rows;
  };
  const int antes = KeptStatements(*Db);
  EXPECT_EQ(insere(1, 10), (QList<QVariantList>{{1, 10}}));
  const int depois = KeptStatements(*Db);
  EXPECT_EQ(insere(2, 20), (QList<QVariantList>{{2, 20}}));
  EXPECT_EQ(KeptStatements(*Db), depois);
  if (IsPostgreSQL()) {
    EXPECT_EQ(depois, antes + 1);
  }
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT K, V FROM R ORDER BY K")), (QList<QVariantList>{{1, 10}, {2, 20}}));
}

// A read run again and again takes a statement kept from a finished cursor of the same
// text; cursors of one text open at once each read their own rows, and a later cursor sees
// the table as changed since, through this connection or another one, columns included.
TEST_P(BackendStatements, RepeatedReadsKeepTheirOwnRowsAndFollowChanges)
{
  Db->Execute(QStringLiteral("CREATE TABLE R (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"), {});
  for (int k = 1; k <= 5; ++k)
    Db->Execute(QStringLiteral("INSERT INTO R (K, V) VALUES (?, ?)"),
                {{k, ftInteger}, {QStringLiteral("v%1").arg(k), ftString}});
  const QString select = QStringLiteral("SELECT K, V FROM R WHERE K >= ? ORDER BY K");
  auto open = [&](int From) { return Db->OpenCursor(select, {{From, ftInteger}}); };
  auto rest = [](TSqlCursor& C) {
    QList<QVariantList> rows;
    while (C.Fetch(2, rows)) {
    }
    return rows;
  };
  auto keys = [](const QList<QVariantList>& Rows) {
    QList<int> k;
    for (const QVariantList& r : Rows)
      k << r.value(0).toInt();
    return k;
  };
  auto idle = [&] {
    auto* lite = dynamic_cast<TSqliteBackend*>(Db->Backend());
    return lite ? lite->IdleCursorStatements() : -1;
  };

  for (int round = 0; round < 2; ++round) {  // the second round runs on the kept statements
    SCOPED_TRACE(round);
    auto a = open(2);
    QList<QVariantList> first;
    ASSERT_TRUE(a->Fetch(1, first));
    auto b = open(4);
    auto c = open(1);
    EXPECT_EQ(keys(rest(*b)), (QList<int>{4, 5}));
    auto d = open(5);  // takes the statement b gave back while a and c still read
    EXPECT_EQ(keys(first + rest(*a)), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(keys(rest(*d)), (QList<int>{5}));
    EXPECT_EQ(keys(rest(*c)), (QList<int>{1, 2, 3, 4, 5}));
    if (!IsPostgreSQL()) {
      EXPECT_EQ(idle(), 3);
    }
  }
  // on PostgreSQL a read run again on a read connection is kept prepared there
  if (auto* pg = dynamic_cast<TPgBackend*>(Db->Backend())) {
    EXPECT_GE(pg->ReadPreparedStatements(), 1);
  }

  // a cursor half read when the table changes keeps what it saw; the next one sees the change
  auto old = open(1);
  QList<QVariantList> seen;
  ASSERT_TRUE(old->Fetch(1, seen));
  Db->Execute(QStringLiteral("UPDATE R SET V = 'novo' WHERE K = 3"), {});
  Db->Execute(QStringLiteral("DELETE FROM R WHERE K = 5"), {});
  Db->Execute(QStringLiteral("INSERT INTO R (K, V) VALUES (6, 'v6')"), {});
  EXPECT_EQ(rest(*open(3)),
            (QList<QVariantList>{{3, QStringLiteral("novo")}, {4, QStringLiteral("v4")}, {6, QStringLiteral("v6")}}));
  EXPECT_EQ(keys(seen + rest(*old)), (QList<int>{1, 2, 3, 4, 5}));
  // a failed read gives no statement that reads wrong afterwards
  EXPECT_THROW(Db->OpenCursor(select, {}), EDBEngineError);
  EXPECT_EQ(keys(rest(*open(4))), (QList<int>{4, 6}));

  // the table made again with other columns
  for (const bool sameConnection : {true, false}) {
    SCOPED_TRACE(sameConnection ? "mesma conexão" : "outra conexão");
    const QString all = QStringLiteral("SELECT * FROM R ORDER BY K");
    EXPECT_EQ(rest(*Db->OpenCursor(all, {})).value(0).size(), sameConnection ? 2 : 3);
    // the same with a parameter, run often enough to be kept
    const QString allFrom = QStringLiteral("SELECT * FROM R WHERE K >= ? ORDER BY K");
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(rest(*Db->OpenCursor(allFrom, {{0, ftInteger}})).value(0).size(), sameConnection ? 2 : 3);
    std::unique_ptr<TDatabase> other = sameConnection ? nullptr : NewConnection(QStringLiteral("OUTRA"));
    TDatabase& changer = sameConnection ? *Db : *other;
    changer.Execute(QStringLiteral("DROP TABLE R"), {});
    changer.Execute(QStringLiteral("CREATE TABLE R (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), W INTEGER)"), {});
    changer.Execute(QStringLiteral("INSERT INTO R (K, V, W) VALUES (?, 'w', ?)"),
                    {{sameConnection ? 7 : 8, ftInteger}, {70, ftInteger}});
    auto c = Db->OpenCursor(all, {});
    ASSERT_EQ(c->Columns().size(), 3);
    EXPECT_EQ(c->Columns().at(2).Name, "W");
    EXPECT_EQ(rest(*c), (QList<QVariantList>{{sameConnection ? 7 : 8, QStringLiteral("w"), 70}}));
    EXPECT_EQ(keys(rest(*open(0))), (QList<int>{sameConnection ? 7 : 8}));
    for (int i = 0; i < 2; ++i) {
      auto f = Db->OpenCursor(allFrom, {{0, ftInteger}});
      ASSERT_EQ(f->Columns().size(), 3);
      EXPECT_EQ(rest(*f), (QList<QVariantList>{{sameConnection ? 7 : 8, QStringLiteral("w"), 70}}));
    }
  }

  // a column renamed by a connection the program does not know of
  if (auto* lite = dynamic_cast<TSqliteBackend*>(Db->Backend())) {
    const QString all = QStringLiteral("SELECT * FROM R ORDER BY K");
    EXPECT_EQ(Db->OpenCursor(all, {})->Columns().at(2).Name, "W");
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(sqlite3_db_filename(lite->Handle(), "main"), &outra), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(outra, "ALTER TABLE R RENAME COLUMN W TO X", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outra);
    auto c = Db->OpenCursor(all, {});
    EXPECT_EQ(c->Columns().at(2).Name, "X");
    EXPECT_EQ(rest(*c), (QList<QVariantList>{{8, QStringLiteral("w"), 70}}));
  }
}

// Inside a transaction a read run again keeps one statement: it sees what the transaction
// wrote, and a table made again with other columns by another connection is read as it now is.
TEST_P(BackendStatements, RepeatedReadsInATransactionFollowChanges)
{
  Db->Execute(QStringLiteral("CREATE TABLE Q (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"), {});
  const QString select = QStringLiteral("SELECT * FROM Q WHERE K >= ? ORDER BY K");
  auto read = [&](int From, int* Columns = nullptr) {
    QList<QVariantList> rows;
    auto c = Db->OpenCursor(select, {{From, ftInteger}});
    if (Columns)
      *Columns = int(c->Columns().size());
    while (c->Fetch(10, rows)) {
    }
    return rows;
  };
  Db->StartTransaction();
  const int before = KeptStatements(*Db);
  for (int k = 1; k <= 3; ++k) {
    Db->Execute(QStringLiteral("INSERT INTO Q (K, V) VALUES (?, ?)"),
                {{k, ftInteger}, {QStringLiteral("v%1").arg(k), ftString}});
    EXPECT_EQ(read(k), (QList<QVariantList>{{k, QStringLiteral("v%1").arg(k)}}));
  }
  EXPECT_EQ(read(2), (QList<QVariantList>{{2, "v2"}, {3, "v3"}}));
  if (IsPostgreSQL()) {
    EXPECT_EQ(KeptStatements(*Db), before + 2);  // the insert and the read
  }
  Db->Commit();

  std::unique_ptr<TDatabase> other = NewConnection(QStringLiteral("OUTRA"));
  other->Execute(QStringLiteral("DROP TABLE Q"), {});
  other->Execute(QStringLiteral("CREATE TABLE Q (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20), W INTEGER)"), {});
  other->Execute(QStringLiteral("INSERT INTO Q (K, V, W) VALUES (9, 'w', 90)"), {});
  Db->StartTransaction();
  for (int i = 0; i < 2; ++i) {
    int columns = 0;
    EXPECT_EQ(read(0, &columns), (QList<QVariantList>{{9, "w", 90}}));
    EXPECT_EQ(columns, 3);
  }
  Db->Commit();
  Db->Execute(QStringLiteral("DROP TABLE Q"), {});
}

// Values of every kind come back as bound however the write goes: prepared on its first run, run
// again with what waits (a savepoint), or kept to go with the next statement; and a read run
// again finds each row by the same values.
TEST_P(BackendStatements, ValuesOfEveryKindRoundTripOnEveryWayAWriteGoes)
{
  Db->Execute(QStringLiteral("CREATE TABLE V (K INTEGER NOT NULL PRIMARY KEY, I INTEGER, L BIGINT, S SMALLINT, "
                             "F FLOAT, N NUMERIC(15,4), T VARCHAR(40), D DATE, H TIMESTAMP, M TIME, B BLOB)"),
              {});
  const QString insert =
      QStringLiteral("INSERT INTO V (K, I, L, S, F, N, T, D, H, M, B) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  const QString select = QStringLiteral(
      "SELECT K FROM V WHERE I = ? AND L = ? AND S = ? AND F = ? AND N = ? AND T = ? AND D = ? AND H = ? AND M = ?");
  struct TCaso {
    int I;
    qint64 L;
    bool S;
    double F;
    qint64 N;  // raw Currency
    const char16_t* T;
    QDate D;
    QDateTime H;
    QTime M;
    QByteArray B;
  };
  const TCaso casos[] = {
      {0, 0, false, 0.1, 0, u"a", QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QTime(0, 0),
       QByteArray()},
      {-7, std::numeric_limits<qint64>::min(), true, -1234567.890625, -123456789, u"João d'Ávila", QDate(1900, 1, 1),
       QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123)), QTime(23, 59, 59, 999),
       QByteArray("\x00\x01\xff'\\x", 6)},
      {std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max(), true, 1e300, 999999999990000, u"ação – çé ",
       QDate(2099, 12, 31), QDateTime(QDate(2026, 3, 20), QTime(12, 0, 0, 5)), QTime(8, 30), QByteArray(300, 'z')},
      {std::numeric_limits<int>::min(), -1, false, 1.0 / 3, 1, u"C1", QDate(2026, 3, 20),
       QDateTime(QDate(2026, 3, 20), QTime(0, 0, 0, 1)), QTime(0, 0, 0, 1), QByteArray(1, '\0')},
  };
  const auto valores = [](int K, const TCaso& C) {
    return QList<TSqlValue>{{K, ftInteger},
                            {C.I, ftInteger},
                            {C.L, ftLargeint},
                            {C.S, ftBoolean},
                            {C.F, ftFloat},
                            {QVariant::fromValue(Currency::FromRaw(C.N)), ftBCD},
                            {QString::fromUtf16(C.T), ftString},
                            {C.D, ftDate},
                            {C.H, ftDateTime},
                            {C.M, ftTime},
                            {C.B, ftBlob}};
  };
  const auto confere = [&](int K, const TCaso& C) {
    SCOPED_TRACE(K);
    const auto linhas =
        SelectAll(*Db, QStringLiteral("SELECT I, L, S, F, N, T, D, H, M, B FROM V WHERE K = ?"), {{K, ftInteger}});
    ASSERT_EQ(linhas.size(), 1);
    const QVariantList& r = linhas[0];
    EXPECT_EQ(r[0].toInt(), C.I);
    EXPECT_EQ(r[1].toLongLong(), C.L);
    EXPECT_EQ(r[2].toInt(), C.S ? 1 : 0);
    EXPECT_EQ(r[3].toDouble(), C.F);
    EXPECT_EQ(Currency(r[4].toDouble()), Currency::FromRaw(C.N));
    EXPECT_EQ(r[5].toString(), QString::fromUtf16(C.T));
    EXPECT_EQ(r[6].toDate(), C.D);
    EXPECT_EQ(r[7].toDateTime(), C.H);
    EXPECT_EQ(r[8].toTime(), C.M);
    EXPECT_EQ(r[9].toByteArray(), C.B);
  };
  int k = 0;
  // first run (prepared then), and again outside a transaction
  for (const TCaso& c : casos)
    EXPECT_EQ(Db->Execute(insert, valores(++k, c)), 1);
  Db->StartTransaction();
  for (const TCaso& c : casos) {
    // after a savepoint that waits, in its round trip
    Db->Execute(QStringLiteral("SAVEPOINT VALORES"), {});
    EXPECT_EQ(Db->Execute(insert, valores(++k, c)), 1);
    Db->Execute(QStringLiteral("RELEASE SAVEPOINT VALORES"), {});
    // kept to go with the next statement
    Db->ExecuteWithNext(insert, valores(++k, c), 1);
    if (auto* pg = dynamic_cast<TPgBackend*>(Db->Backend())) {
      EXPECT_EQ(pg->WaitingWrites(), 1);
    }
  }
  Db->Commit();
  // each case's three rows, read back and found again by their values (all but the bytes)
  for (int c = 0; c < 4; ++c) {
    const QList<int> chaves{c + 1, 5 + 2 * c, 6 + 2 * c};
    QList<QVariantList> esperadas;
    for (const int chave : chaves) {
      confere(chave, casos[c]);
      esperadas.append(QVariantList{chave});
    }
    EXPECT_EQ(SelectAll(*Db, select + QStringLiteral(" ORDER BY K"), valores(0, casos[c]).mid(1, 9)), esperadas) << c;
  }
}

QX_INSTANTIATE_DB_TEST(BackendStatements);

// The text forms of dates are Qt's own; reading them back from QString and from the
// server's bytes gives the same values.
TEST(SqlSupport, DateTextsRoundTrip)
{
  const QTime times[] = {QTime(0, 0), QTime(9, 5, 7, 40), QTime(23, 59, 59, 999)};
  for (const QDate& d : {QDate(1, 1, 1), QDate(44, 3, 15), QDate(1899, 12, 30), QDate(2024, 2, 29), QDate(9999, 12, 31),
                         QDate(10000, 1, 1), QDate()}) {
    SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
    const QString text = QxSqlDate(d);
    EXPECT_EQ(text, d.toString(QStringLiteral("yyyy-MM-dd")));
    for (const QTime& t : times) {
      const QDateTime dt(d, t);
      EXPECT_EQ(QxSqlDateTime(dt), dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
      EXPECT_EQ(QxSqlTime(t), t.toString(QStringLiteral("hh:mm:ss.zzz")));
      if (d.isValid() && d.year() <= 9999) {
        const QByteArray bytes = QxSqlDateTime(dt).toLatin1();
        QDateTime a, b;
        ASSERT_TRUE(QxParseSqlDateTime(QxSqlDateTime(dt), a));
        ASSERT_TRUE(QxParseSqlDateTime(QLatin1String(bytes), b));
        EXPECT_EQ(a, dt);
        EXPECT_EQ(b, dt);
      }
    }
    QDate a, b;
    const QByteArray bytes = text.toLatin1();
    const bool readable = d.isValid() && d.year() <= 9999;
    EXPECT_EQ(QxParseSqlDate(text, a), readable);
    EXPECT_EQ(QxParseSqlDate(QLatin1String(bytes), b), readable);
    if (readable) {
      EXPECT_EQ(a, d);
      EXPECT_EQ(b, d);
    }
  }
}

TEST(SqlSupport, DateTextsReadTheSameFromBothForms)
{
  struct Case {
    const char* Text;
    bool Date, DateTime, Time;
  } cases[] = {
      {"2024-02-29", true, true, false},
      {"2024-02-29 10:11", true, true, false},
      {"2024-02-29T10:11:12.5", true, true, false},
      {"2024-02-29 10:11:12.123456", true, true, false},
      {" 2024-02-29 10:11:12,25 ", false, true, false},
      {"2024-02-29 10:11:12+03", true, true, false},
      {"2024-02-29 10:11:12-03:30", true, true, false},
      {"2024-02-29 10:11:12Z", true, true, false},
      {"2024-02-29 10:11:12 BC", true, false, false},
      {"2024-02-30", false, false, false},
      {"2024-13-01", false, false, false},
      {"2024/02/29", false, false, false},
      {"24-02-29", false, false, false},
      {"10:11:12.5", false, false, true},
      {" 23:59 ", false, false, true},
      {"24:00", false, false, false},
      {"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const QString text = QString::fromLatin1(c.Text);
    const QLatin1String bytes(c.Text);
    QDate d1, d2;
    QDateTime dt1, dt2;
    QTime t1, t2;
    EXPECT_EQ(QxParseSqlDate(text, d1), c.Date);
    EXPECT_EQ(QxParseSqlDate(bytes, d2), c.Date);
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(QxParseSqlDateTime(text, dt1), c.DateTime);
    EXPECT_EQ(QxParseSqlDateTime(bytes, dt2), c.DateTime);
    EXPECT_EQ(dt1, dt2);
    EXPECT_EQ(QxParseSqlTime(text, t1), c.Time);
    EXPECT_EQ(QxParseSqlTime(bytes, t2), c.Time);
    EXPECT_EQ(t1, t2);
  }
  QDateTime offset;
  ASSERT_TRUE(QxParseSqlDateTime(QLatin1String("2024-02-29 10:11:12-03:30"), offset));
  EXPECT_EQ(offset.toUTC(), QDateTime(QDate(2024, 2, 29), QTime(13, 41, 12), Qt::UTC));
}

// A word of a statement counts where it stands on its own (not inside a longer name), in quotes
// and comments too; the answer is that of looking for each word in turn, for every text and
// every piece of one.
TEST(SqlSupport, AStatementHoldsAWordWhereItStandsOnItsOwn)
{
  auto isName = [](char c) { return isalnum(uchar(c)) || c == '_'; };
  const auto eachInTurn = [&](const QByteArray& Upper, std::initializer_list<const char*> Words) {
    for (const char* w : Words) {
      const qsizetype len = qsizetype(strlen(w));
      for (qsizetype i = Upper.indexOf(w); i >= 0; i = Upper.indexOf(w, i + 1))
        if ((i == 0 || !isName(Upper[i - 1])) && (i + len >= Upper.size() || !isName(Upper[i + len])))
          return true;
    }
    return false;
  };
  const std::initializer_list<const char*> sessao = {"INTO", "CURRENT_SETTING", "NEXTVAL", "PG_TEMP", "LASTVAL"};
  const std::initializer_list<const char*> esquema = {"CREATE", "ALTER", "DROP", "DISCARD", "DEALLOCATE"};
  const std::initializer_list<const char*> outros = {"A.B", "X Y", "$1"};  // not names alone
  const struct {
    const char* Texto;
    bool Sessao, Esquema, Outros;
  } casos[] = {
      {"SELECT A FROM T WHERE B = $1", false, false, true},
      {"SELECT A INTO B FROM T", true, false, false},
      {"SELECT NEXTVAL('S')", true, false, false},
      {"SELECT INTOX, XINTO, _INTO, INTO_, INTO1, 1INTO FROM T", false, false, false},
      {"SELECT 'INTO' FROM T", true, false, false},
      {"SELECT A FROM T -- INTO\n", true, false, false},
      {"SELECT A.INTO FROM T", true, false, false},
      {"INTO", true, false, false},
      {"SELECT (NEXTVAL)", true, false, false},
      {"SELECT PG_TEMP.X, CURRENT_SETTINGS", true, false, false},
      {"CREATE TABLE T (A INT); DROP TABLE U", false, true, false},
      {"SELECT DROPPED, RECREATE FROM T", false, false, false},
      {"UPDATE T SET A = 1; ALTER TABLE T ADD B INT", false, true, false},
      {"SELECT A.B, X Y FROM T", false, false, true},
      {"SELECT A.BC, XX Y, $12 FROM T", false, false, false},
      {"SELECT $1", false, false, true},
      {"", false, false, false},
  };
  for (const auto& c : casos) {
    const QByteArray texto(c.Texto);
    EXPECT_EQ(QxSqlHasWord(texto, sessao), c.Sessao) << c.Texto;
    EXPECT_EQ(QxSqlHasWord(texto, esquema), c.Esquema) << c.Texto;
    EXPECT_EQ(QxSqlHasWord(texto, outros), c.Outros) << c.Texto;
    for (qsizetype i = 0; i <= texto.size(); ++i)
      for (const QByteArray& parte : {texto.left(i), texto.mid(i)})
        for (const auto& palavras : {sessao, esquema, outros})
          ASSERT_EQ(QxSqlHasWord(parte, palavras), eachInTurn(parte, palavras)) << parte.constData();
  }
}

TEST(SqlSupport, DecimalTextOfCurrencyIsItsOwn)
{
  for (const qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(10), qint64(10000), qint64(-10000), qint64(-5),
                           qint64(123456789), qint64(1234500), qint64(-1000001), std::numeric_limits<qint64>::max(),
                           std::numeric_limits<qint64>::min() + 1}) {
    const Currency c = Currency::FromRaw(raw);
    EXPECT_EQ(QxVariantDecimal(QVariant::fromValue(c)), c.ToString()) << raw;
  }
}

// Read connections stay open when free, each with the reads kept prepared on it: a read run
// again goes to the free one that keeps it, and to another one when that one is busy or the
// server has ended it.
TEST_P(BackendStatements, ReadsRunAgainGoWhereTheyAreKept)
{
  Db->Execute(QStringLiteral("CREATE TABLE L (K INTEGER NOT NULL PRIMARY KEY)"), {});
  for (int k = 1; k <= 50; ++k)
    Db->Execute(QStringLiteral("INSERT INTO L (K) VALUES (?)"), {{k, ftInteger}});
  const QString desde = QStringLiteral("SELECT K FROM L WHERE K >= ? ORDER BY K");
  const QString ate = QStringLiteral("SELECT K FROM L WHERE K <= ? ORDER BY K");
  auto first = [&](const QString& Sql, int K) {
    const auto rows = SelectAll(*Db, Sql, {{K, ftInteger}});
    return QPair<int, int>(int(rows.size()), rows.value(0).value(0).toInt());
  };
  auto* pg = dynamic_cast<TPgBackend*>(Db->Backend());
  auto preparations = [&] { return pg ? pg->ReadPreparations() : 0; };
  auto connections = [&] { return pg ? pg->ReadConnections() : 0; };

  EXPECT_EQ(first(desde, 1), qMakePair(50, 1));
  EXPECT_EQ(first(desde, 2), qMakePair(49, 2));  // kept prepared on its read connection
  const int kept = preparations();
  {
    // four results half read at once: the one that keeps desde and three new ones, freed in turn
    std::vector<std::unique_ptr<TSqlCursor>> half;
    for (int i = 0; i < 4; ++i) {
      half.push_back(Db->OpenCursor(ate, {{40 + i, ftInteger}}));
      QList<QVariantList> rows;
      ASSERT_TRUE(half.back()->Fetch(1, rows));
      EXPECT_EQ(rows.value(0).value(0).toInt(), 1);
    }
    for (auto& c : half)
      c.reset();
  }
  if (pg) {
    EXPECT_EQ(connections(), 4);
    EXPECT_EQ(preparations(), kept + 3);
  }
  EXPECT_EQ(first(desde, 3), qMakePair(48, 3));
  EXPECT_EQ(first(ate, 10), qMakePair(10, 1));
  if (pg) {
    EXPECT_EQ(preparations(), kept + 3);  // each on a connection that kept it
  }

  // the one that keeps it busy: another prepares it
  auto busy = Db->OpenCursor(desde, {{4, ftInteger}});
  QList<QVariantList> rows;
  ASSERT_TRUE(busy->Fetch(1, rows));
  EXPECT_EQ(first(desde, 5), qMakePair(46, 5));
  if (pg) {
    EXPECT_EQ(preparations(), kept + 4);
  }
  while (busy->Fetch(100, rows)) {
  }
  EXPECT_EQ(rows.size(), 47);
  busy.reset();

  // every read connection ended by the server: a new one reads, and prepares it again
  if (pg) {
    auto readers = [&](const char* What) {
      Db->StartTransaction();
      const int n = SelectAll(*Db, QStringLiteral("SELECT %1 FROM pg_stat_activity WHERE datname = "
                                                  "current_database() AND pid <> pg_backend_pid() AND "
                                                  "application_name = 'Quarrodex'")
                                       .arg(QLatin1String(What)))[0][0]
                        .toInt();
      Db->Commit();
      return n;
    };
    ASSERT_EQ(readers("COUNT(pg_terminate_backend(pid))"), 4);
    for (int i = 0; i < 500 && readers("COUNT(*)") > 0; ++i)
      usleep(10000);
  }
  EXPECT_EQ(first(desde, 6), qMakePair(45, 6));
  if (pg) {
    EXPECT_EQ(connections(), 1);
    EXPECT_EQ(preparations(), kept + 5);
  }
}

// A read prepared with its second run streams as any other, outside a transaction (on a read
// connection) and inside one: half read while the connection runs another statement, it keeps
// the rest; a run that fails on a row (PostgreSQL) raises its error and leaves the connection
// reading, with the statement kept for the next run.
TEST_P(BackendStatements, AReadPreparedWithItsRunStreamsAndFailsAsAnyOther)
{
  Db->Execute(QStringLiteral("CREATE TABLE R (K INTEGER NOT NULL PRIMARY KEY, D INTEGER)"), {});
  for (int k = 1; k <= 9; ++k)
    Db->Execute(QStringLiteral("INSERT INTO R (K, D) VALUES (?, ?)"), {{k, ftInteger}, {k % 3, ftInteger}});
  for (const bool transacao : {false, true}) {
    SCOPED_TRACE(transacao ? "na transação" : "fora de transação");
    // D is 0 where K is a multiple of 3
    const QString sql =
        QStringLiteral("SELECT K, %1 / D FROM R WHERE K >= ? AND K <= ? ORDER BY K").arg(transacao ? 60 : 120);
    const int v = transacao ? 60 : 120;
    const auto le = [&](int De, int Ate) { return SelectAll(*Db, sql, {{De, ftInteger}, {Ate, ftInteger}}); };
    if (transacao)
      Db->StartTransaction();
    EXPECT_EQ(le(1, 2), (QList<QVariantList>{{1, v}, {2, v / 2}}));
    const int guardados = KeptStatements(*Db);
    {
      auto c = Db->OpenCursor(sql, {{4, ftInteger}, {5, ftInteger}});
      QList<QVariantList> rows;
      ASSERT_TRUE(c->Fetch(1, rows));
      Db->Execute(QStringLiteral("UPDATE R SET D = D WHERE K = ?"), {{9, ftInteger}});
      while (c->Fetch(10, rows)) {
      }
      EXPECT_EQ(rows, (QList<QVariantList>{{4, v}, {5, v / 2}}));
    }
    if (IsPostgreSQL())
      EXPECT_THROW(le(6, 7), EDBEngineError);
    else  // SQLite divides by zero into NULL
      EXPECT_EQ(le(6, 7), (QList<QVariantList>{{6, QVariant()}, {7, v}}));
    if (transacao) {
      Db->Rollback();
      Db->StartTransaction();
    }
    EXPECT_EQ(le(7, 8), (QList<QVariantList>{{7, v}, {8, v / 2}}));
    if (transacao) {
      Db->Commit();
      if (IsPostgreSQL()) {
        EXPECT_EQ(KeptStatements(*Db), guardados + 1);
      }
    }
  }
  Db->Execute(QStringLiteral("DROP TABLE R"), {});
}
