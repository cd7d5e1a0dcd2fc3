/*
 * Checks how a database object connects, fails to connect and reconnects, and how a session reads
 * and edits the aliases it connects by. The parameterised tests run real statements through the
 * fixture's Db and branch on IsPostgreSQL() where the two backends differ. The plain tests at the
 * end write a private aliases file instead, so they can point a connection at a dead port or a
 * login that does not exist. Failed connections go through one helper that hands back the caught
 * error, whose code and message are then checked.
 */
#include "DbFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using qxtest::SelectAll;

namespace {

// A session of its own on an aliases file written by the test.
struct ScratchSession {
  // Declared before Session, so the directory exists before the session does and is removed only
  // after the session is destroyed.
  QTemporaryDir Dir;
  TSession Session;
  explicit ScratchSession(const QByteArray& Text)
  {
    Session.SetConfigFile(Dir.filePath(QStringLiteral("aliases.ini")));
    // The local QFile closes when the constructor ends, so the text is on disk before a test makes
    // its first lookup.
    QFile f(Session.ConfigFile());
    f.open(QIODevice::WriteOnly);
    f.write(Text);
  }
  QByteArray FileText() const
  {
    QFile f(Session.ConfigFile());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
};

// A loopback port where nothing listens.
int ClosedPort()
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so sin_port is 0 and bind lets the kernel pick a free port.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), len);
  // Reads back the port the kernel chose. Once the socket is closed, a connection to that port is
  // refused at once instead of waiting for a timeout.
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// Opens Db and returns a copy of the error it throws. If the open succeeds, the test is marked
// failed and an error with code 0 comes back, so the caller's own checks still run. ADD_FAILURE is
// used because FAIL() cannot return from a function that has a result.
EDBEngineError ConnectError(TDatabase& Db)
{
  try {
    Db.Open();
  } catch (const EDBEngineError& e) {
    return e;
  }
  ADD_FAILURE() << "a conexão deveria falhar";
  return EDBEngineError(0, QString());
}

}  // namespace

class BackendConnect : public qxtest::DbTest {};

TEST_P(BackendConnect, ConnectsByAliasAndRunsStatements)
{
  ASSERT_TRUE(Db->Connected());
  EXPECT_EQ(Db->EngineDriverName(), IsPostgreSQL() ? "POSTGRESQL" : "SQLITE");
  Db->Execute(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(20))"), {});
  EXPECT_EQ(Db->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)"),
                        {{1, ftInteger}, {QStringLiteral("um"), ftString}}),
            1);
  EXPECT_EQ(Db->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'dois')"), {}), 1);
  // Setting B to itself changes no value but still counts the rows matched: A > 0 matches 1 and 2,
  // hence 2.
  EXPECT_EQ(Db->Execute(QStringLiteral("UPDATE T SET B = B WHERE A > ?"), {{0, ftInteger}}), 2);
  const auto rows = SelectAll(*Db, QStringLiteral("SELECT A, B FROM T ORDER BY A"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1], (QVariantList{2, QStringLiteral("dois")}));

  // a second connection sees the same database; closing and reopening works
  auto other = NewConnection(QStringLiteral("OUTRA"));
  EXPECT_EQ(SelectAll(*other, QStringLiteral("SELECT COUNT(*) FROM T"))[0][0].toInt(), 2);
  Db->Close();
  EXPECT_FALSE(Db->Connected());
  // Db is closed here and Open is not called: running a statement connects it again, as the check
  // after it confirms.
  EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT B FROM T WHERE A = 1"))[0][0].toString(), "um");
  EXPECT_TRUE(Db->Connected());
}

// The server ends the connection between two statements, as a restart does: the next
// statement outside a transaction runs on the connection made again, with the session's
// settings and its statements prepared again; a transaction that held it is reported undone
// (by its next statement or its Commit), its Rollback is quiet, nothing of it stays, and the
// statement after that works.
TEST_P(BackendConnect, AConnectionTheServerEndedIsMadeAgain)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "o servidor PostgreSQL encerra a conexão";
  Db->Execute(QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL PRIMARY KEY, B VARCHAR(20))"), {});
  Db->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (1, 'um')"), {});
  auto admin = NewConnection(QStringLiteral("ADMIN"));
  // every other session of the database ended (the main one and its read connections)
  // (asked in a transaction: on the administrator's own session, with fresh statistics)
  auto others = [&](const char* What) {
    // What is the expression selected over the other client sessions, so one query can either
    // count them or end them. The administrator's own pid is left out, or it would end itself.
    admin->StartTransaction();
    const int n = SelectAll(*admin, QStringLiteral("SELECT %1 FROM pg_stat_activity WHERE datname = "
                                                   "current_database() AND pid <> pg_backend_pid() AND "
                                                   "backend_type = 'client backend'")
                                        .arg(QLatin1String(What)))[0][0]
                      .toInt();
    admin->Commit();
    return n;
  };
  // Ends the other sessions and waits until they are gone. pg_terminate_backend only sends a
  // signal, so the count is polled up to 500 times, 10 ms apart, about 5 seconds of sleep at most.
  auto restart = [&] {
    ASSERT_GT(others("COUNT(pg_terminate_backend(pid))"), 0);
    for (int i = 0; i < 500 && others("COUNT(*)") > 0; ++i)
      usleep(10000);
  };
  // Gives an invalid QVariant when no row matches, since value(0) tolerates an empty list where
  // [0] would not.
  auto b = [&](int A) {
    return SelectAll(*Db, QStringLiteral("SELECT B FROM T WHERE A = ?"), {{A, ftInteger}}).value(0).value(0);
  };
  // The text stays the same from call to call, so a later call meets the statement prepared before
  // the connection was lost.
  auto update = [&](const char* B) {
    return Db->Execute(QStringLiteral("UPDATE T SET B = ? WHERE A = ?"),
                       {{QString::fromUtf8(B), ftString}, {1, ftInteger}});
  };
  const QString perdida =
      QStringLiteral("A conexão com o servidor de banco de dados foi perdida e a transação em andamento foi desfeita");
  // Run must throw the lost-transaction error. By then the database must already count itself out
  // of the transaction, and a Rollback made afterwards must not throw.
  auto lost = [&](const std::function<void()>& Run) {
    try {
      Run();
      ADD_FAILURE() << "a transação perdida deveria ser avisada";
    } catch (const EDBEngineError& e) {
      EXPECT_TRUE(e.Message().contains(perdida)) << e.Message().toStdString();
    }
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_NO_THROW(Db->Rollback());
  };
  struct Case {
    const char* Name;
    std::function<void()> Before;  // on the connection before the server ends it
    std::function<void()> After;
  };
  // The cases run in this order on the same table. Row 1 goes from 'um' to 'uno' to 'one' in the
  // second case, and the later ones must leave it there.
  const Case cases[] = {
      {"leitura", [&] { EXPECT_EQ(b(1).toString(), "um"); }, [&] { EXPECT_EQ(b(1).toString(), "um"); }},
      {"gravação preparada", [&] { EXPECT_EQ(update("uno"), 1); },
       [&] {
         EXPECT_EQ(update("one"), 1);
         EXPECT_EQ(b(1).toString(), "one");
       }},
      {"ajustes da sessão", [] {},
       [&] {
         Db->StartTransaction();
         EXPECT_EQ(SelectAll(*Db, QStringLiteral("SHOW DATESTYLE"))[0][0].toString(), "ISO, YMD");
         Db->Commit();
       }},
      {"comando da transação",
       [&] {
         // Row 2 is inserted but never committed, so it disappears with the connection, and the
         // INSERT of row 3 must report the loss instead of running alone on a new one.
         Db->StartTransaction();
         Db->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (2, 'dois')"), {});
       },
       [&] { lost([&] { Db->Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (3, 'três')"), {}); }); }},
      {"confirmação da transação",
       [&] {
         // Here no statement follows the loss, so Commit itself has to report it. Succeeding
         // quietly would hide that 'dois' was never stored.
         Db->StartTransaction();
         EXPECT_EQ(update("dois"), 1);
       },
       [&] { lost([&] { Db->Commit(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Before();
    restart();
    c.After();
    // the statement after it works, and the transactions wrote nothing
    EXPECT_EQ(SelectAll(*Db, QStringLiteral("SELECT COUNT(*) FROM T"))[0][0].toInt(), 1);
    // The administrator reads on its own connection and sees only committed data, so agreement
    // with b(1) shows that Db is not reading an unfinished change.
    EXPECT_EQ(SelectAll(*admin, QStringLiteral("SELECT B FROM T"))[0][0].toString(), b(1).toString());
  }
  // 'one' was written outside a transaction and stays; 'dois' was undone with its transaction.
  EXPECT_EQ(b(1).toString(), "one");
}

TEST_P(BackendConnect, ConnectionSettings)
{
  auto value = [&](const char* sql) { return SelectAll(*Db, QString::fromUtf8(sql)).value(0).value(0).toString(); };
  if (IsPostgreSQL()) {
    // The level shown is that of the transaction StartTransaction opened, not just a server
    // default.
    Db->StartTransaction();
    EXPECT_EQ(value("SHOW TRANSACTION_ISOLATION"), "read committed");
    Db->Rollback();
  } else {
    EXPECT_EQ(value("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(value("PRAGMA synchronous"), "2");  // FULL
    // SQLite sets this per connection and normally leaves it off, so it has to be turned on at
    // each connect.
    EXPECT_EQ(value("PRAGMA foreign_keys"), "1");
    // In milliseconds: a locked database is retried for up to 10 seconds before the statement
    // fails.
    EXPECT_EQ(value("PRAGMA busy_timeout"), "10000");
  }
}

TEST_P(BackendConnect, UnknownAliasOrDriverChangesNothing)
{
  TDatabase missing(nullptr, TSession::Default());
  missing.DatabaseName = QStringLiteral("X");
  missing.AliasName = QStringLiteral("NAO_EXISTE");
  EDBEngineError e = ConnectError(missing);
  EXPECT_EQ(e.ErrorCode(), DbiErr::InvalidAlias);
  EXPECT_TRUE(e.Message().contains(QStringLiteral("O alias \"NAO_EXISTE\" não existe"))) << e.what();
  EXPECT_FALSE(missing.Connected());

  // No alias this time, only a driver name. An unknown driver gives the same code as an unknown
  // alias, so the message is what tells them apart.
  TDatabase odd(nullptr, TSession::Default());
  odd.DriverName = QStringLiteral("PARADOX");
  e = ConnectError(odd);
  EXPECT_EQ(e.ErrorCode(), DbiErr::InvalidAlias);
  EXPECT_TRUE(e.Message().contains(QStringLiteral("Driver de banco de dados desconhecido"))) << e.what();
  EXPECT_FALSE(odd.Connected());
}

TEST_P(BackendConnect, OpenDatabaseFindsOrOpensTemporaryOnAlias)
{
  TSession* s = TSession::Default();
  EXPECT_EQ(s->OpenDatabase(QStringLiteral("qxtest")), Db);  // by name, any case
  // Db is not a temporary database, so giving back this use leaves it connected.
  s->CloseDatabase(Db);
  EXPECT_TRUE(Db->Connected());

  // an alias nobody opened: a temporary database, freed with its last user
  s->AddAlias(QStringLiteral("SEGUNDO"), Db->EngineDriverName(), s->GetAliasParams(AliasName));
  const auto before = s->Databases().size();
  TDatabase* t = s->OpenDatabase(QStringLiteral("SEGUNDO"));
  EXPECT_TRUE(t->Temporary);
  EXPECT_TRUE(t->Connected());
  // The second open returns the same object and counts as a second use, so two closes are needed:
  // after the first the list still holds before + 1, after the second it is back to before. t must
  // not be used after that.
  EXPECT_EQ(s->OpenDatabase(QStringLiteral("SEGUNDO")), t);
  s->CloseDatabase(t);
  EXPECT_EQ(s->Databases().size(), before + 1);
  s->CloseDatabase(t);
  EXPECT_EQ(s->Databases().size(), before);

  try {
    s->OpenDatabase(QStringLiteral("NENHUM"));
    FAIL();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::InvalidAlias);
  }
}

TEST_P(BackendConnect, DescendantWrapsTheEngineConnect)
{
  // Records the order of steps around the inherited connect: the alias can already be looked up
  // before it, and code placed after it runs once the engine has connected.
  struct Framed : TDatabase {
    using TDatabase::TDatabase;
    QStringList Steps;
    bool FailAfter = false;
    void DoConnect() override
    {
      Steps << QStringLiteral("antes:") + Session()->GetAliasDriverName(AliasName);
      TDatabase::DoConnect();
      Steps << QStringLiteral("depois");
      if (FailAfter)
        throw EDatabaseError(QStringLiteral("falhou depois"));
    }
  };
  Framed d(nullptr, TSession::Default());
  d.AliasName = AliasName;
  d.Open();
  EXPECT_EQ(d.Steps, (QStringList{QStringLiteral("antes:") + d.EngineDriverName(), QStringLiteral("depois")}));
  d.Close();
  // The engine connects and then the override throws. Open must pass the exception on and leave
  // the database disconnected, not half open.
  d.FailAfter = true;
  EXPECT_THROW(d.Open(), EDatabaseError);
  EXPECT_FALSE(d.Connected());
}

QX_INSTANTIATE_DB_TEST(BackendConnect);

TEST(BackendConnectPg, UnreachableServerGivesNetworkError)
{
  ScratchSession s("[PG]\nDRIVER=POSTGRESQL\nSERVER NAME=127.0.0.1\nPORT=" + QByteArray::number(ClosedPort()) +
                   "\nDATABASE NAME=qx\nUSER NAME=qx\nPASSWORD=x\n");
  TDatabase d(nullptr, &s.Session);
  // Written in small letters while the section is [PG]: aliases are found in any case.
  d.AliasName = QStringLiteral("pg");
  const EDBEngineError e = ConnectError(d);
  EXPECT_EQ(e.ErrorCode(), DbiErr::NetworkInit);
  EXPECT_TRUE(
      e.Message().startsWith(QStringLiteral("Não foi possível conectar ao servidor de banco de dados 127.0.0.1:")))
      << e.what();
  EXPECT_FALSE(d.Connected());
}

TEST(BackendConnectPg, RefusedLoginIsNotANetworkError)
{
  const QByteArray conn = qgetenv("QX_TEST_PG");
  if (conn.isEmpty())
    GTEST_SKIP() << "QX_TEST_PG não definido";
  QByteArray host = "localhost", port = "5432";
  // The variable holds key=value parts separated by spaces. "host=" and "port=" are both five
  // characters, so "port=5433" gives "5433" through mid(5); a part that is absent keeps its
  // default.
  for (const QByteArray& part : conn.split(' ')) {
    if (part.startsWith("host="))
      host = part.mid(5);
    if (part.startsWith("port="))
      port = part.mid(5);
  }
  ScratchSession s("[PG]\nDRIVER=POSTGRESQL\nSERVER NAME=" + host + "\nPORT=" + port +
                   "\nDATABASE NAME=postgres\nUSER NAME=qx_usuario_inexistente\nPASSWORD=x\n");
  TDatabase d(nullptr, &s.Session);
  d.AliasName = QStringLiteral("PG");
  const EDBEngineError e = ConnectError(d);
  // The server was reached and answered, so a refused login must not carry the NetworkInit code of
  // an unreachable one.
  EXPECT_EQ(e.ErrorCode(), DbiErr::GeneralSQL);
  EXPECT_TRUE(e.Message().contains(QStringLiteral("recusou o acesso"))) << e.what();
  EXPECT_FALSE(d.Connected());
}

TEST(BackendAliases, ModifyAliasKeepsOtherSectionsAndKeys)
{
  ScratchSession s(
      "; aliases\n[OUTRO]\nDRIVER=SQLITE\nDATABASE NAME=/tmp/outro.db\n\n"
      "[Principal]\nDriver=POSTGRESQL\nServer Name=srv\nPORT=5432\nLANGDRIVER=\n");
  TSession& t = s.Session;
  // Names come in file order and spelled as in the file, although lookups ignore case.
  EXPECT_EQ(t.GetAliasNames(), (QStringList{QStringLiteral("OUTRO"), QStringLiteral("Principal")}));
  EXPECT_TRUE(t.IsAlias(QStringLiteral("principal")));
  EXPECT_EQ(t.GetAliasDriverName(QStringLiteral("PRINCIPAL")), "POSTGRESQL");
  EXPECT_EQ(t.GetAliasDriverName(QStringLiteral("NENHUM")), "");
  // The driver line is left out of the parameters, while a key with an empty value stays.
  EXPECT_EQ(t.GetAliasParams(QStringLiteral("principal")),
            (QStringList{QStringLiteral("Server Name=srv"), QStringLiteral("PORT=5432"),
                         QStringLiteral("LANGDRIVER=")}));

  // SERVER NAME matches "Server Name" in any case and replaces that line where it stands, taking
  // the new spelling. PORT and LANGDRIVER are not mentioned and stay; USER NAME and ENABLE BCD are
  // new and go to the end of the section. The comment line and [OUTRO] must come through
  // unchanged.
  t.ModifyAlias(QStringLiteral("PRINCIPAL"), {QStringLiteral("SERVER NAME=novo"), QStringLiteral("USER NAME=ana"),
                                              QStringLiteral("ENABLE BCD=TRUE")});
  EXPECT_EQ(
      s.FileText(),
      "; aliases\n[OUTRO]\nDRIVER=SQLITE\nDATABASE NAME=/tmp/outro.db\n\n"
      "[Principal]\nDriver=POSTGRESQL\nSERVER NAME=novo\nPORT=5432\nLANGDRIVER=\nUSER NAME=ana\nENABLE BCD=TRUE\n");
  // Changing an unknown alias throws, whereas asking for its driver name above just gave an empty
  // text.
  EXPECT_THROW(t.ModifyAlias(QStringLiteral("NENHUM"), {QStringLiteral("A=1")}), EDBEngineError);

  t.AddAlias(QStringLiteral("NOVO"), QStringLiteral("SQLITE"), {QStringLiteral("DATABASE NAME=/tmp/novo.db")});
  // "novo" differs from "NOVO" only in case, so it is a duplicate and is refused.
  EXPECT_THROW(t.AddAlias(QStringLiteral("novo"), QStringLiteral("SQLITE"), {}), EDatabaseError);
  t.DeleteAlias(QStringLiteral("OUTRO"));
  EXPECT_EQ(t.GetAliasNames(), (QStringList{QStringLiteral("Principal"), QStringLiteral("NOVO")}));
  EXPECT_EQ(t.GetAliasParams(QStringLiteral("NOVO")), QStringList{QStringLiteral("DATABASE NAME=/tmp/novo.db")});
}
