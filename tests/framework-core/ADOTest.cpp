/*
 * Checks how an ADO connection text is read and adjusted, how query parameters get their types,
 * and which connection and transaction a piece of work ends up in. The first tests need no
 * reachable server, as they look at texts, kinds and types or expect Open to fail. Those on the
 * database fixture share a small table and follow the default connection of each thread, queries
 * without a connection of their own, live editing, and services that share one transaction. The
 * order in which connections are created matters there, since the first one on a thread becomes
 * its default.
 */
#include "DbFixture.h"
#include "QXSADO.h"
#include "QXSContext.h"
#include "QXSTerminal.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// An entry that is missing is appended at the end, while one already present is rewritten where it
// stands: in the third text, Persist Security Info stays second and only its value changes to
// True.
TEST(ADOConnectionString, AdjustedPerKind)
{
  const QString ss = QStringLiteral("Provider=SQLOLEDB;Data Source=srv01;Initial Catalog=CORPORE");
  EXPECT_EQ(AdjustADOConnectionString(ss, dkMSSQL, QStringLiteral("ESTACAO7")),
            QStringLiteral("Provider=SQLOLEDB;Data Source=srv01;Initial Catalog=CORPORE;Auto Translate=False;"
                           "Workstation ID=ESTACAO7;Persist Security Info=True"));
  // For InterBase only Persist Security Info is added; the workstation name "X" passed in does not
  // appear in the result.
  EXPECT_EQ(AdjustADOConnectionString(QStringLiteral("Provider=LCPI.IBProvider;Data Source=c:\\db.gdb"), dkInterBase,
                                      QStringLiteral("X")),
            QStringLiteral("Provider=LCPI.IBProvider;Data Source=c:\\db.gdb;Persist Security Info=True"));
  // entries already there are replaced, whatever their case; quoted values stay whole
  EXPECT_EQ(AdjustADOConnectionString(QStringLiteral(" provider=SQLNCLI11;persist security info=False;"
                                                     "Password=\"a;b\";auto translate=True "),
                                      dkMSSQL, QStringLiteral("W")),
            QStringLiteral("provider=SQLNCLI11;Persist Security Info=True;Password=\"a;b\";Auto Translate=False;"
                           "Workstation ID=W"));
  // Inside a quoted value a semicolon does not end the entry and a doubled quote stands for one,
  // so the password reads as a;"b. The entry's name is matched whatever its case.
  EXPECT_EQ(ADOConnectionStringValue(QStringLiteral("Provider=X;Password=\"a;\"\"b\";User ID=sa"),
                                     QStringLiteral("password")),
            QStringLiteral("a;\"b"));
}

// Two classifications come from the same Provider entry, and the server kind is the narrower one:
// SQLOLEDB and SQLNCLI11 are both dkMSSQL, but only the first gives skSQLServer, the second
// skOther.
TEST(ADOConnectionString, ProviderKinds)
{
  struct Case {
    const char* Provider;
    TDatabaseKind Kind;
    TServerKind Server;
  };
  const Case cases[] = {
      {"SQLOLEDB", dkMSSQL, skSQLServer},     {"SQLNCLI11", dkMSSQL, skOther},
      {"MSDASQL", dkMSSQL, skOther},          {"MSDAORA", dkOracle, skOracle},
      {"OraOLEDB.Oracle", dkOracle, skOther}, {"LCPI.IBProvider", dkInterBase, skOther},
      {"SQLite", dkSQLite, skSQLite},         {"PostgreSQL", dkPostgreSQL, skPostgreSQL},
  };
  for (const Case& c : cases) {
    const QString text = QStringLiteral("Provider=%1;Data Source=x").arg(QString::fromLatin1(c.Provider));
    // The test never calls Open, so the kinds have to follow from the connection text alone.
    TADOServices s(text);
    EXPECT_EQ(s.ADOConnection()->GetDatabaseKind(), c.Kind) << c.Provider;
    EXPECT_EQ(s.GetServerKind(), c.Server) << c.Provider;
    EXPECT_EQ(IsOracleADO(s.ADOConnection()), c.Kind == dkOracle) << c.Provider;
    EXPECT_EQ(IsInterBaseADO(s.ADOConnection()), c.Kind == dkInterBase) << c.Provider;
  }
}

TEST(ADOQuery, ParameterTypesFollowTheValueAndTheKind)
{
  struct Case {
    const char* Provider;
    QVariant Value;
    TFieldType Type;
  };
  const QString longText(300, u'x');
  // The same value can take different types: 300 characters become ftMemo on SQLOLEDB but stay
  // ftString on InterBase, and 2.5 is ftBCD on SQLOLEDB but ftFloat on Oracle. The unsigned
  // 3000000000 is above 2147483647, the largest signed 32-bit integer, so it goes to ftBCD, while
  // 7 fits ftInteger. An empty variant is typed ftString.
  const Case cases[] = {
      {"SQLOLEDB", longText, ftMemo},
      {"LCPI.IBProvider", longText, ftString},
      {"SQLOLEDB", QStringLiteral("abc"), ftString},
      {"SQLOLEDB", 2.5, ftBCD},
      {"MSDAORA", 2.5, ftFloat},
      {"SQLOLEDB", QVariant(3000000000u), ftBCD},
      {"SQLOLEDB", QVariant(7u), ftInteger},
      {"SQLOLEDB", QVariant(), ftString},
      {"SQLOLEDB", MakeBlobVariant("\x01\x02", ftBlob), ftBlob},
  };
  for (const Case& c : cases) {
    TQXSADOConnection conn;
    conn.ConnectionString = QStringLiteral("Provider=%1").arg(QString::fromLatin1(c.Provider));
    TQXSADOQuery q;
    // The connection is set before the value is given, because the type chosen depends on its
    // provider.
    q.SetConnection(&conn);
    q.SetSQLText(QStringLiteral("SELECT :P"));
    q.SetParamValue(q.Params()->Items(0), c.Value);
    EXPECT_EQ(q.Params()->Items(0)->DataType, c.Type) << c.Provider << " " << c.Value.toString().left(10).toStdString();
  }
}

TEST(ADOQuery, AParameterThatHasATypeKeepsIt)
{
  struct Case {
    TFieldType Given;
    QVariant Value;
    TFieldType Type;
    const char* Bound;  // nullptr: NULL
  };
  // The value is converted to the type given, not the other way round: 2.5 under ftString is bound
  // as the text "2.5". A raw Currency counts ten-thousandths, so 12500 is 1.25. The exception is a
  // blob variant under ftVarBytes, which turns the parameter into ftBlob; that type then stays.
  const Case cases[] = {
      {ftInteger, QStringLiteral("12"), ftInteger, "12"},
      {ftDate, QVariant(), ftDate, nullptr},
      {ftString, 2.5, ftString, "2.5"},
      {ftFloat, QVariant::fromValue(Currency::FromRaw(12500)), ftFloat, "1.25"},
      {ftVarBytes, MakeBlobVariant("\x01\x02", ftBlob), ftBlob, "\x01\x02"},
  };
  TQXSADOConnection conn;
  conn.ConnectionString = QStringLiteral("Provider=SQLOLEDB");
  for (const Case& c : cases) {
    TQXSADOQuery q;
    q.SetConnection(&conn);
    q.SetSQLText(QStringLiteral("SELECT :P"));
    TParam* p = q.Params()->Items(0);
    p->DataType = c.Given;
    q.SetParamValue(p, c.Value);
    EXPECT_EQ(p->DataType, c.Type) << int(c.Given);
    // SqlValue is what would be bound, so both the type and the converted value are checked there,
    // and a null must stay null under its type.
    const TSqlValue v = p->SqlValue();
    EXPECT_EQ(v.DataType, c.Type) << int(c.Given);
    if (c.Bound)
      EXPECT_EQ(v.Value.toString(), QString::fromLatin1(c.Bound)) << int(c.Given);
    else
      EXPECT_TRUE(v.Value.isNull()) << int(c.Given);
    // bound again, the type chosen the first time stays
    q.SetParamValue(p, QStringLiteral("3"));
    EXPECT_EQ(p->DataType, c.Type) << int(c.Given);
  }

  // The engine's queries type the parameter after each value anew.
  TQXSQuery bde;
  bde.SetSQLText(QStringLiteral("SELECT :P"));
  TParam* p = bde.Params()->Items(0);
  // This type does not hold: the text "abc" makes it ftString, whereas the ADO query above kept
  // ftInteger when given the text "12".
  p->DataType = ftInteger;
  bde.SetParamValue(p, QStringLiteral("abc"));
  EXPECT_EQ(p->DataType, ftString);
}

TEST(ADOConnection, ProvidersOfOtherServersAreRefusedWithAMessage)
{
  TQXSADOConnection c;
  // There is no Workstation ID in this text, so finding one after the failure shows that Open
  // writes the adjusted text back to the same property.
  c.ConnectionString = QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=X");
  try {
    c.Open();
    // Reached only if Open returns normally; without it, a missing exception would go unnoticed
    // here.
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("SQLOLEDB")));
  }
  EXPECT_FALSE(c.Connected());
  // the string was adjusted before connecting
  EXPECT_EQ(ADOConnectionStringValue(c.ConnectionString, QStringLiteral("Workstation ID")), GetClientHostName());
}

// Makes the table through Db and keeps an ADO connection text for the same database, so a test can
// write on one side and check on the other.
class ADODb : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ExecSQLCommandDB(Db, "CREATE TABLE TADOT (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), OBS VARCHAR(20))", {});
    Conn = BuildADOConnectionString(Db);
  }
  QString Conn;
};

TEST_P(ADODb, FirstConnectionOfTheThreadIsItsDefault)
{
  // Holds only once the connections created earlier on this thread are gone, since the first one
  // alive becomes the default.
  ASSERT_EQ(DefaultADOConnection(), nullptr);
  {
    TQXSADOConnection first;
    TQXSADOConnection second;
    // Creation alone decides: `first` is the default before it has a connection text or is open,
    // and `second` does not displace it.
    EXPECT_EQ(DefaultADOConnection(), &first);
    first.ConnectionString = Conn;
    first.Open();
    EXPECT_EQ(ADOConnectionStringValue(first.ConnectionString, QStringLiteral("Persist Security Info")),
              QStringLiteral("True"));
    EXPECT_EQ(ExecSQLCommandADO("INSERT INTO TADOT (ID, NOME) VALUES (:1, :2)", {1, QStringLiteral("Ana")}), 1);
    EXPECT_EQ(ExecSQLValorADO("SELECT NOME FROM TADOT WHERE ID = :1", {1}, QString()).toString(),
              QStringLiteral("Ana"));
    // The insert left OBS as NULL, and a NULL result gives the fallback passed in.
    EXPECT_EQ(ExecSQLValorADO("SELECT OBS FROM TADOT WHERE ID = :1", {1}, QStringLiteral("nada")).toString(),
              QStringLiteral("nada"));
    EXPECT_TRUE(ServerDateTimeADO().isValid());
    EXPECT_FALSE(ServerVersionADO().isEmpty());

    // another thread has no default until it creates a connection of its own
    bool none = false, own = false;
    QString name;
    std::thread t([&] {
      none = DefaultADOConnection() == nullptr;
      TQXSADOConnection mine;
      mine.ConnectionString = Conn;
      // `mine` is never opened explicitly, so the value query below has to open it before it can
      // read "Ana".
      own = DefaultADOConnection() == &mine;
      name = ExecSQLValorADO("SELECT NOME FROM TADOT WHERE ID = 1", {}, QString()).toString();
    });
    t.join();
    EXPECT_TRUE(none);
    EXPECT_TRUE(own);
    EXPECT_EQ(name, QStringLiteral("Ana"));
    EXPECT_EQ(DefaultADOConnection(), &first);
  }
  // Both connections have been destroyed by now, which leaves the thread without a default again.
  EXPECT_EQ(DefaultADOConnection(), nullptr);
  SetDefaultADOConnectionString(QString());
}

TEST_P(ADODb, QueryWithoutConnectionUsesTheDefaultOnlyInsideItsTransaction)
{
  TQXSADOConnection def;
  def.ConnectionString = Conn;
  def.Open();
  // The open transaction is what makes a query without a connection borrow `def`. Once it is
  // committed, the second query below opens a private connection instead.
  def.BeginTrans();
  ExecSQLCommandADO("INSERT INTO TADOT (ID, NOME) VALUES (7, 'Bia')", {});
  {
    TQXSADOQuery q;
    q.SetSQLText(QStringLiteral("SELECT NOME FROM TADOT WHERE ID = 7"));
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), QStringLiteral("Bia"));  // uncommitted, same connection
    EXPECT_EQ(q.Connection(), &def);
    EXPECT_FALSE(q.UsesPrivateConnection());
    // Close detaches the query from the borrowed connection, so a later Open would choose again.
    q.Close();
    EXPECT_EQ(q.Connection(), nullptr);
  }
  def.CommitTrans();
  TQXSADOQuery q;
  q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM TADOT"));
  q.Open();
  EXPECT_TRUE(q.UsesPrivateConnection());
  EXPECT_NE(q.Connection(), &def);
  // The one row counted is the one inserted through `def`, visible to the private connection
  // because it was committed first.
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
  q.Close();
  EXPECT_FALSE(q.UsesPrivateConnection());
  EXPECT_EQ(q.Connection(), nullptr);
  SetDefaultADOConnectionString(QString());
}

TEST_P(ADODb, LiveQueryPostsWithReadOnlyFieldsAndKeepsOldValues)
{
  ExecSQLCommandDB(Db, "INSERT INTO TADOT (ID, NOME) VALUES (1, 'Ana')", {});
  // Declared before the query, so it is destroyed after it and the connection outlives the query
  // that uses it.
  TADOServices s(Conn);
  auto q = CreateSQLQueryADO("SELECT * FROM TADOT WHERE ID = :1", {1}, s.ADOConnection());
  q->RequestLive = true;
  q->Open();
  // Posting must succeed with a read-only field in the row and must leave the flag as the caller
  // set it.
  q->FieldByName(QStringLiteral("OBS"))->ReadOnly = true;
  q->Edit();
  q->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Ana Paula"));
  // Read between the edit and Post, when the field already holds "Ana Paula" but the old values
  // still give "Ana".
  EXPECT_EQ(q->OldValues().GetOldValue(QStringLiteral("NOME")).toString(), QStringLiteral("Ana"));
  q->Post();
  EXPECT_TRUE(q->FieldByName(QStringLiteral("OBS"))->ReadOnly);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM TADOT WHERE ID = 1", {}, QString()).toString(),
            QStringLiteral("Ana Paula"));
}

TEST_P(ADODb, PlenorbServicesEndOnlyTheTransactionsTheyStarted)
{
  TPlenorbContext ctx;
  ctx.SetConnectionString(Conn);
  TPlenorbServices owner(ctx.GetText());
  EXPECT_TRUE(owner.Owner());
  owner.StartTransaction();
  owner.ExecSQLCommand(QStringLiteral("INSERT INTO TADOT (ID, NOME) VALUES (:1, :2)"), {1, QStringLiteral("A")});

  // a service on the owner's connection neither commits nor rolls back
  TPlenorbServices guest(owner.ADOConnection());
  EXPECT_FALSE(guest.Owner());
  // The owner's transaction is already open, so the guest joins it; its insert and Commit leave
  // that transaction running.
  guest.StartTransaction();
  guest.ExecSQLCommand(QStringLiteral("INSERT INTO TADOT (ID, NOME) VALUES (2, 'B')"), {});
  guest.Commit();
  EXPECT_TRUE(owner.ADOConnection()->InTransaction());
  // With no exception being handled, a guest's Rollback cannot undo anything itself and raises its
  // own error, so that the caller does not carry on as if the work were undone.
  try {
    guest.Rollback();
    FAIL();
  } catch (const EPlenorbServices& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Rollback em \"TPlenorbServices\""));
  }
  try {
    try {
      throw EDatabaseError(QStringLiteral("falhou o passo 2"));
    } catch (...) {
      // While another exception is being handled, the guest's Rollback lets that one through, so
      // the original cause reaches the caller and not the service's own message.
      guest.Rollback();
    }
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("falhou o passo 2"));
  }
  EXPECT_TRUE(owner.ADOConnection()->InTransaction());
  owner.Rollback();
  // Zero rows: the guest's insert belonged to the owner's transaction and was undone together with
  // the owner's.
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM TADOT", {}, -1).toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(ADODb);

}  // namespace
