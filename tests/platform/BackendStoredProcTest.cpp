/*
 * Checks how EXEC statements are split into a routine name and arguments, and how they reach
 * routines registered in C++. The first test calls the parser directly, without a database. The
 * fixture test sends statements through Db, covering execution inside a transaction, the cursor
 * path and the error for an unregistered name.
 */
#include "DbFixture.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TDatabase.h"
#include <gtest/gtest.h>

TEST(StoredProcCall, ParsesNamesAndArguments)
{
  struct Case {
    const char* Sql;
    const char* Name;
    QList<QVariant> Args;
  } cases[] = {
      {"EXEC DBO.SP_COMPOECUSTO ?, ? ", "DBO.SP_COMPOECUSTO", {1, 2}},
      {"exec dbo.SP_GERAREMESSA(?,?,?) ", "dbo.SP_GERAREMESSA", {1, 2, 3}},
      {"EXECUTE COPIASUBITEM ?, 'T', -5, 2.5, NULL", "COPIASUBITEM", {1, QStringLiteral("T"), -5, 2.5, QVariant()}},
      {"EXEC SP_X @A = ?, @B = 'O''NEIL', @C = ? OUTPUT", "SP_X", {1, QStringLiteral("O'NEIL"), 2}},
      {"EXEC SP_VAZIO", "SP_VAZIO", {}},
  };
  // Markers take these values from left to right and literals consume none, so in the SP_X case @C
  // receives 2, although it is the third argument. Cases with fewer than three markers leave the
  // tail unused.
  const QList<TSqlValue> values = {{1, ftInteger}, {2, ftInteger}, {3, ftInteger}};
  for (const Case& c : cases) {
    QString name;
    QList<TSqlValue> params;
    ASSERT_TRUE(ParseExecStatement(QString::fromUtf8(c.Sql), values, name, params)) << c.Sql;
    EXPECT_EQ(name, QString::fromUtf8(c.Name));
    // Stops on a size mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(params.size(), c.Args.size()) << c.Sql;
    for (qsizetype i = 0; i < params.size(); ++i)
      EXPECT_EQ(params[i].Value, c.Args[i]) << c.Sql << " argumento " << i;
  }
  QString name;
  QList<TSqlValue> params;
  // EXEC counts only as a whole leading keyword: neither the word inside a literal nor the prefix
  // of EXECUTADO makes a call.
  EXPECT_FALSE(ParseExecStatement(QStringLiteral("SELECT 'EXEC X'"), values, name, params));
  EXPECT_FALSE(ParseExecStatement(QStringLiteral("EXECUTADO = 1"), values, name, params));
  EXPECT_EQ(StoredProcKey(QStringLiteral(" dbo.[sp_x] ")), "SP_X");
}

class BackendStoredProc : public qxtest::DbTest {
protected:
  void TearDown() override
  {
    // The test's lambda captures its local list by reference, so it must not be run after the test
    // body ends.
    RegisterStoredProc(QStringLiteral("SP_ACERTA"), {});
    qxtest::DbTest::TearDown();
  }
};

// An EXEC runs the registered routine on the caller's connection and transaction.
TEST_P(BackendStoredProc, ExecRunsTheRoutineInTheCallersTransaction)
{
  Db->Execute(QStringLiteral("CREATE TABLE T (IDMOV INTEGER, COLIGADA INTEGER)"), {});
  QStringList seen;
  RegisterStoredProc(QStringLiteral("dbo.sp_acerta"), [&](TDatabase& D, const QString& Name, QList<TSqlValue>& P) {
    seen << Name << P[0].Value.toString() << P[1].Value.toString() << (D.InTransaction() ? "tx" : "-");
    D.Execute(QStringLiteral("INSERT INTO T (IDMOV, COLIGADA) VALUES (?, ?)"), P);
  });
  Db->StartTransaction();
  // The bound 42 and the literal 3 arrive together as P, which the routine passes on unchanged to
  // its two-marker INSERT.
  Db->Execute(QStringLiteral("EXEC DBO.SP_ACERTA ?, 3"), {{42, ftInteger}});
  EXPECT_EQ(seen, (QStringList{QStringLiteral("SP_ACERTA"), QStringLiteral("42"), QStringLiteral("3"),
                               QStringLiteral("tx")}));
  // Counting 1 before the rollback and 0 after it shows that the routine's insert belonged to the
  // caller's transaction.
  auto c = Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM T"), {});
  QList<QVariantList> rows;
  c->Fetch(1, rows);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  Db->Rollback();
  rows.clear();
  Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM T"), {})->Fetch(1, rows);
  EXPECT_EQ(rows[0][0].toInt(), 0);

  // an EXEC through OpenCursor gives no rows
  auto none = Db->OpenCursor(QStringLiteral("EXEC SP_ACERTA ?, ?"), {{1, ftInteger}, {1, ftInteger}});
  rows.clear();
  EXPECT_FALSE(none->Fetch(10, rows));
  EXPECT_TRUE(rows.isEmpty());

  try {
    Db->Execute(QStringLiteral("EXEC DBO.SP_NAO_REGISTRADO ?"), {{1, ftInteger}});
    FAIL();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::GeneralSQL);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Procedimento armazenado não encontrado: SP_NAO_REGISTRADO")));
    // The last error entry keeps the statement as written, schema included, while the message
    // names the routine without it.
    EXPECT_EQ(e.Errors().last().Message, QStringLiteral("EXEC DBO.SP_NAO_REGISTRADO ?"));
  }
}

QX_INSTANTIATE_DB_TEST(BackendStoredProc);
