#include "DbFixture.h"
#include "db/TDatabase.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdlib>
#include <libpq-fe.h>
#include <unistd.h>

namespace qxtest {

namespace {

QString PgConnText() { return qEnvironmentVariable("QX_TEST_PG").trimmed(); }

// Files of this test process: aliases files and SQLite databases.
QTemporaryDir& Scratch()
{
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qxtest-XXXXXX"));
  return dir;
}

// The server of QX_TEST_PG and the database of this process on it.
struct TPgServer {
  QString Host, Port, User, Password;
  QString Database = QStringLiteral("qxt_%1").arg(getpid());
  bool Created = false;
};

TPgServer& Server()
{
  static TPgServer s = [] {
    TPgServer r;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(PgConnText().toUtf8().constData(), &error);
    if (!options) {
      ADD_FAILURE() << "QX_TEST_PG inválido: " << (error ? error : "");
      PQfreemem(error);
      return r;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
      const QString v = QString::fromUtf8(o->val);
      if (qstrcmp(o->keyword, "host") == 0)
        r.Host = v;
      else if (qstrcmp(o->keyword, "port") == 0)
        r.Port = v;
      else if (qstrcmp(o->keyword, "user") == 0)
        r.User = v;
      else if (qstrcmp(o->keyword, "password") == 0)
        r.Password = v;
    }
    PQconninfoFree(options);
    return r;
  }();
  return s;
}

// Runs administrative statements on a database of the server (the one of QX_TEST_PG
// when Database is empty); empty text when they worked, else the server's message.
QString PgAdmin(const QString& Database, const char* Sql)
{
  const QByteArray conn = PgConnText().toUtf8(), db = Database.toUtf8();
  const char* keys[] = {"dbname", Database.isEmpty() ? nullptr : "dbname", nullptr};
  const char* values[] = {conn.constData(), db.constData(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 1);
  QString error;
  if (PQstatus(c) != CONNECTION_OK) {
    error = QString::fromUtf8(PQerrorMessage(c));
  } else {
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    PGresult* r = PQexec(c, Sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
      error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
  }
  PQfinish(c);
  return error;
}

void DropPgDatabase()
{
  const QByteArray sql = "DROP DATABASE IF EXISTS " + Server().Database.toUtf8() + " WITH (FORCE)";
  PgAdmin(QString(), sql.constData());
}

// A fresh, empty database: created once per process, emptied before each test.
bool PreparePgDatabase()
{
  TPgServer& s = Server();
  if (!s.Created) {
    const QByteArray name = s.Database.toUtf8();
    PgAdmin(QString(), ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").constData());
    const QString error = PgAdmin(QString(), ("CREATE DATABASE " + name).constData());
    if (!error.isEmpty()) {
      ADD_FAILURE() << "CREATE DATABASE: " << error.toStdString();
      return false;
    }
    s.Created = true;
    std::atexit(DropPgDatabase);
  }
  const QString error = PgAdmin(s.Database,
                                "SET lock_timeout = '30s'; DROP SCHEMA IF EXISTS public CASCADE; "
                                "CREATE SCHEMA public; CREATE EXTENSION IF NOT EXISTS unaccent");
  if (!error.isEmpty())
    ADD_FAILURE() << "limpeza do banco de testes: " << error.toStdString();
  return error.isEmpty();
}

int& TestNumber()
{
  static int n = 0;
  return n;
}

QString SqliteFile() { return Scratch().filePath(QStringLiteral("test-%1.db").arg(TestNumber())); }
QString AliasesFile() { return Scratch().filePath(QStringLiteral("aliases-%1.ini").arg(TestNumber())); }

}  // namespace

std::vector<Backend> Backends()
{
  std::vector<Backend> r{Backend::SQLite};
  if (!PgConnText().isEmpty())
    r.push_back(Backend::PostgreSQL);
  return r;
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& Info)
{
  return Info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void DbTest::SetUp()
{
  ++TestNumber();
  QString text = u'[' + AliasName + QStringLiteral("]\n");
  if (IsPostgreSQL()) {
    ASSERT_TRUE(PreparePgDatabase());
    const TPgServer& s = Server();
    text += QStringLiteral("DRIVER=POSTGRESQL\nSERVER NAME=%1\nPORT=%2\nDATABASE NAME=%3\nUSER NAME=%4\nPASSWORD=%5\n")
                .arg(s.Host, s.Port, s.Database, s.User, s.Password);
  } else {
    ASSERT_TRUE(Scratch().isValid());
    text += QStringLiteral("DRIVER=SQLITE\nDATABASE NAME=%1\n").arg(SqliteFile());
  }
  QFile f(AliasesFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
  f.close();
  TSession::Default()->SetConfigFile(AliasesFile());
  Db = new TDatabase(nullptr, TSession::Default());
  Db->DatabaseName = AliasName;
  Db->AliasName = AliasName;
  Db->Open();
}

void DbTest::TearDown()
{
  // the databases a test left behind: temporary ones freed, the others closed
  for (TDatabase* d : TSession::Default()->Databases()) {
    if (d == Db)
      continue;
    if (d->Temporary)
      delete d;
    else
      d->Close();
  }
  delete Db;
  Db = nullptr;
  for (const char* suffix : {"", "-wal", "-shm"})
    QFile::remove(SqliteFile() + QLatin1String(suffix));
  QFile::remove(AliasesFile());
}

std::unique_ptr<TDatabase> DbTest::NewConnection(const QString& DatabaseName)
{
  auto d = std::make_unique<TDatabase>(nullptr, TSession::Default());
  d->DatabaseName = DatabaseName;
  d->AliasName = AliasName;
  d->Open();
  return d;
}

QList<QVariantList> SelectAll(TDatabase& Db, const QString& Sql, const QList<TSqlValue>& Values)
{
  auto c = Db.OpenCursor(Sql, Values);
  QList<QVariantList> rows;
  while (c->Fetch(100, rows)) {
  }
  return rows;
}

}  // namespace qxtest
