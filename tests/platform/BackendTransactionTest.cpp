#include "DbFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>

namespace {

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

QX_INSTANTIATE_DB_TEST(BackendTransaction);
