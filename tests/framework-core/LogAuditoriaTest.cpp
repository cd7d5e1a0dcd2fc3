/*
 * Checks which marking action the audit picks for a kind and version of server, and what its calls
 * leave behind. The plain tests run without a connection. The parameterised ones start from a
 * fixture that runs the framework schema on a test database, then compare what each session
 * reports about itself and which rows the log table holds.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSLogAuditoria.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include <gtest/gtest.h>

namespace {

TEST(LogAuditoria, ActionPerServer)
{
  struct Case {
    TDatabaseKind Kind;
    const char* Version;
    TLogProcessAction Action;
  };
  // The match ignores case but needs both blanks before 7.00 and the kind dkMSSQL: the same text
  // under dkODBC gives lpaContextInfo.
  const Case cases[] = {
      {dkMSSQL, "Microsoft SQL Server  7.00 - 7.00.623 (Intel X86)", lpaZLogProcessos},
      {dkMSSQL, "MICROSOFT SQL SERVER  7.00", lpaZLogProcessos},
      {dkMSSQL, "Microsoft SQL Server 7.00", lpaContextInfo},  // one blank only
      {dkMSSQL, "Microsoft SQL Server 2005 - 9.00.1399.06", lpaContextInfo},
      {dkODBC, "Microsoft SQL Server  7.00", lpaContextInfo},
      {dkOracle, "", lpaClientInfo},
      {dkInterBase, "", lpaClientInfo},
      {dkPostgreSQL, "", lpaApplicationName},
      {dkSQLite, "", lpaNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogProcessAction(c.Kind, QString::fromLatin1(c.Version)), c.Action) << c.Version;
}

TEST(LogAuditoria, NoConnectionNothingRuns)
{
  // A default connection left open elsewhere would let the calls below reach a database, so the
  // test stops here if there is one.
  ASSERT_EQ(DefaultConnection(), nullptr);
  ASSERT_EQ(DefaultADOConnection(), nullptr);
  EXPECT_NO_THROW(TLogAuditoria().LogProcess(QStringLiteral("TQXSDataSetProvider"), QString(), QString()));
  EXPECT_NO_THROW(TLogAuditoria().LogProcessADO(QStringLiteral("TQXSDataSetProvider"), QString(), QString()));
}

class LogAuditoriaDb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    QList<QPair<QString, QByteArray>> files;
    for (const auto& f : SchemaFiles())
      if (f.first == QLatin1String("01-framework-core.sql"))
        files << f;
    RunSchema(*Db, files);
  }
};

TEST_P(LogAuditoriaDb, SessionMarkedOnPostgreSQLAndNothingOnSQLite)
{
  TQXSDatabase main;
  main.DatabaseName = QStringLiteral("QXSMAIN");
  main.AliasName = AliasName;
  main.Open();
  TQXSADOConnection ado;
  ado.ConnectionString = BuildADOConnectionString(&main);
  ado.Open();
  // The two calls use different names because application_name belongs to a session: each
  // connection must report its own.
  TLogAuditoria().LogProcess(QStringLiteral("TQXSDataSetProvider"), QString(), QString());
  TLogAuditoria().LogProcessADO(QStringLiteral("TQXSProvider"), QString(), QString());
  if (IsPostgreSQL()) {
    EXPECT_EQ(ExecSQLValorDB(&main, "SELECT current_setting('application_name')", {}, QString()).toString(),
              QStringLiteral("TQXSDataSetProvider"));
    EXPECT_EQ(ExecSQLValorADO("SELECT current_setting('application_name')", {}, QString(), &ado).toString(),
              QStringLiteral("TQXSProvider"));
  }
  // Neither call may fall back to the log table, so it must still be empty.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM ZLOGPROCESSOS", {}, -1).toInt(), 0);
}

TEST_P(LogAuditoriaDb, OneRowPerWorkstationWithTheLatestUser)
{
  auto exec = [this](const QString& Sql, const QVariantList& Values) { return ExecSQLCommandDB(Db, Sql, Values); };
  // Both writes come from one workstation, so the second must replace the user and not add a row.
  WriteZLogProcessos(exec, QString(), QString(), QStringLiteral("ana"));
  WriteZLogProcessos(exec, QString(), QString(), QStringLiteral("bia"));
  auto q = OpenSQLQueryDB(Db, "SELECT COMPUTERNAME, PROCESSO, USERNAME FROM ZLOGPROCESSOS", {});
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->Fields(0)->AsString(), LogWorkstationName());
  EXPECT_EQ(q->Fields(1)->AsString(), QStringLiteral("; "));
  EXPECT_EQ(q->Fields(2)->AsString(), QStringLiteral("bia"));
  q->Close();
  // The joined text is cut at 100 characters: 80 of the first part, 2 for the separator and 18 of
  // the second.
  WriteZLogProcessos(exec, QString(80, u'a'), QString(80, u'b'), QStringLiteral("ana"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT PROCESSO FROM ZLOGPROCESSOS", {}, QString()).toString(),
            QString(80, u'a') + QStringLiteral("; ") + QString(18, u'b'));
}

QX_INSTANTIATE_DB_TEST(LogAuditoriaDb);

}  // namespace
