/*
 * Opens TQXSDatabase objects through aliases kept by a TSession and checks what connecting writes,
 * what a refused connection leaves alone, which object is the default connection and which
 * connection text each driver gets. The parameterized tests use the fixture's alias, backed by
 * PostgreSQL or SQLite, and read its parameters back through the session. The other tests never
 * call Open: they only create objects, or build text from alias and database parameters.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// Gives the value of the first entry with this name, whatever its case. All that follows the first
// '=' is kept, so "A=b=c" gives "b=c". A missing entry gives a marker instead of an empty string,
// so that "LANGDRIVER=" can be told from no LANGDRIVER at all.
QString Line(const QStringList& Params, const QString& Name)
{
  for (const QString& l : Params)
    if (l.section(u'=', 0, 0).compare(Name, Qt::CaseInsensitive) == 0)
      return l.section(u'=', 1);
  return QStringLiteral("<ausente>");
}

class QXSDatabaseTest : public qxtest::DbTest {};

TEST_P(QXSDatabaseTest, ConnectWritesTheEngineSettingsIntoDatabaseAndAlias)
{
  TQXSDatabase db;
  db.DatabaseName = QStringLiteral("QXS");
  db.AliasName = AliasName;
  db.Open();
  ASSERT_TRUE(db.Connected());
  const QStringList alias = db.Session()->GetAliasParams(AliasName);
  // The object's own Params and the stored alias must carry the same settings. The alias list is
  // read after Open, and later serves as the reference for the second connect.
  for (const QStringList* p : std::initializer_list<const QStringList*>{&db.Params, &alias}) {
    EXPECT_EQ(Line(*p, QStringLiteral("LANGDRIVER")), QString());
    EXPECT_EQ(Line(*p, QStringLiteral("ENABLE BCD")), QStringLiteral("TRUE"));
    EXPECT_EQ(Line(*p, QStringLiteral("ENABLE SCHEMA CACHE")), QStringLiteral("FALSE"));
    EXPECT_EQ(Line(*p, QStringLiteral("SCHEMA CACHE SIZE")), QStringLiteral("32"));
    EXPECT_EQ(Line(*p, QStringLiteral("SQLPASSTHRU MODE")), QStringLiteral("SHARED AUTOCOMMIT"));
    EXPECT_EQ(Line(*p, QStringLiteral("HOST NAME")), QStringLiteral("<ausente>"));  // SQL Server only
  }
  // The settings are already there: a second connect changes nothing.
  db.Close();
  db.Open();
  EXPECT_EQ(db.Session()->GetAliasParams(AliasName), alias);
  EXPECT_EQ(db.Kind(), IsPostgreSQL() ? dkPostgreSQL : dkSQLite);
}

TEST_P(QXSDatabaseTest, RefusedConnectionsChangeNothing)
{
  TQXSDatabase missing;
  missing.DatabaseName = QStringLiteral("QXS1");
  missing.AliasName = QStringLiteral("NAO_EXISTE");
  try {
    missing.Open();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Alias  não existe   !\r\rVerifique no BDE Administrator se o alias  "
                                          "existe e se seus parâmetros estão preenchidos corretamente."));
  }
  EXPECT_FALSE(missing.Connected());
  // A failed Open must not register the alias it was asked for.
  EXPECT_FALSE(missing.Session()->IsAlias(QStringLiteral("NAO_EXISTE")));

  TQXSDatabase locked;
  locked.DatabaseName = QStringLiteral("QXS2");
  locked.AliasName = AliasName;
  locked.Locked = true;
  // Taken before Open, to show that Locked also keeps the settings out of the alias. The alias
  // itself is the one that connects in the test above, so the refusal comes from Locked alone.
  const QStringList before = locked.Session()->GetAliasParams(AliasName);
  EXPECT_THROW(locked.Open(), EDatabaseError);
  EXPECT_FALSE(locked.Connected());
  EXPECT_EQ(locked.Session()->GetAliasParams(AliasName), before);
}

QX_INSTANTIATE_DB_TEST(QXSDatabaseTest);

TEST(QXSDatabase, FirstCreatedIsTheDefaultConnectionUntilFreed)
{
  // The default connection is shared by the whole process, so a TQXSDatabase still alive from
  // another test would stop this one here.
  ASSERT_EQ(DefaultConnection(), nullptr);
  {
    // Locals are destroyed in reverse order: second goes while first is still the default, then
    // first goes and leaves none.
    TQXSDatabase first, second;
    EXPECT_EQ(DefaultConnection(), &first);
  }
  EXPECT_EQ(DefaultConnection(), nullptr);
}

TEST(QXSDatabase, ConnectionStringPerKind)
{
  TSession session;
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  session.SetConfigFile(QDir::tempPath() +
                        QStringLiteral("/qx-connstr-%1.ini").arg(QCoreApplication::applicationPid()));
  // Three aliases share these parameters, so their texts differ by driver alone: just the SQL
  // Server one turns DATABASE NAME into Initial Catalog.
  const QStringList server = {QStringLiteral("SERVER NAME=srv01"), QStringLiteral("DATABASE NAME=CORPORE")};
  session.AddAlias(QStringLiteral("MS"), QStringLiteral("SQL Server"), server);
  session.AddAlias(QStringLiteral("ORA"), QStringLiteral("ORACLE"), server);
  session.AddAlias(QStringLiteral("NC"), QStringLiteral("Microsoft Excel Driver (*.xls)"), server);
  session.AddAlias(QStringLiteral("LITE"), QStringLiteral("SQLITE"), {QStringLiteral("DATABASE NAME=/tmp/x.db")});
  struct Case {
    const char* alias;
    const char* text;
  } cases[] = {
      {"MS",
       "Provider=SQLOLEDB;User ID=sa;Password=pw;Data Source=srv01;Initial Catalog=CORPORE;Persist Security Info=True"},
      {"ORA", "Provider=MSDAORA;User ID=sa;Password=pw;Data Source=srv01;Persist Security Info=True"},
      {"NC", "Provider=SQLNCLI11;User ID=sa;Password=pw;Data Source=srv01;Persist Security Info=True"},
  };
  for (const auto& c : cases) {
    TQXSDatabase db(nullptr, &session);
    db.AliasName = QString::fromUtf8(c.alias);
    // User and password come from the database object, the server from its alias; the text joins
    // both.
    db.Params = {QStringLiteral("USER NAME=sa"), QStringLiteral("PASSWORD=pw")};
    EXPECT_EQ(BuildConnectionString(&db), QString::fromUtf8(c.text)) << c.alias;
  }
  TQXSDatabase lite(nullptr, &session);
  lite.AliasName = QStringLiteral("LITE");
  try {
    BuildConnectionString(&lite);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Só pode ser gerada a String de conexão para Oracle e SQL Server!"));
  }
  QFile::remove(session.ConfigFile());
}

}  // namespace
