#include "DbFixture.h"
#include "db/TDatabase.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdlib>
#include <chrono>
#include <libpq-fe.h>
#include <thread>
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
    static const bool dropAtExit = [] { return std::atexit(DropPgDatabase) == 0; }();
    (void)dropAtExit;
  }
  const QString error = PgAdmin(s.Database,
                                "SET lock_timeout = '30s'; DROP SCHEMA IF EXISTS public CASCADE; "
                                "CREATE SCHEMA public; CREATE EXTENSION IF NOT EXISTS unaccent");
  if (!error.isEmpty())
    ADD_FAILURE() << "limpeza do banco de testes: " << error.toStdString();
  return error.isEmpty();
}

// The PostgreSQL database of this process made again as a copy of Template; false when
// the server would not copy it (the caller then builds its own).
bool CopyPgDatabase(const QString& Template)
{
  TPgServer& s = Server();
  const QByteArray name = s.Database.toUtf8();
  PgAdmin(QString(), ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").constData());
  s.Created = false;
  const QByteArray sql = "CREATE DATABASE " + name + " TEMPLATE " + Template.toUtf8();
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (PgAdmin(QString(), sql.constData()).isEmpty()) {
      s.Created = true;
      static const bool dropAtExit = [] { return std::atexit(DropPgDatabase) == 0; }();
      (void)dropAtExit;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

bool PgDatabaseExists(const QString& Name)
{
  // asked of the server's default database: a connection to the template would keep
  // other processes from copying it
  const QByteArray sql = "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '" + Name.toUtf8() +
                         "') THEN RAISE EXCEPTION 'ausente'; END IF; END$$";
  return PgAdmin(QString(), sql.constData()).isEmpty();
}

// Keeps the database of this process as Template for the run's other processes: a copy made
// under a name of its own, then renamed (the first process to finish one wins). The source may
// have no connection while it is copied; the server waits a moment for closed ones to end.
void KeepPgTemplate(const QString& Template)
{
  const QByteArray own = (Template + QStringLiteral("_%1").arg(getpid())).toUtf8();
  const QByteArray source = Server().Database.toUtf8();
  QString error;
  for (int attempt = 0; attempt < 5; ++attempt) {
    error = PgAdmin(QString(), ("CREATE DATABASE " + own + " TEMPLATE " + source).constData());
    if (error.isEmpty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  if (!error.isEmpty())
    return;  // the next test builds its own
  if (!PgAdmin(QString(), ("ALTER DATABASE " + own + " RENAME TO " + Template.toUtf8()).constData()).isEmpty())
    PgAdmin(QString(), ("DROP DATABASE IF EXISTS " + own).constData());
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
  OpenDatabase(false);
}

void DbTest::SetUpFromTemplate(const QByteArray& Key, const std::function<void(TDatabase&)>& Build)
{
  ++TestNumber();
  const QString cache = qEnvironmentVariable("QX_TEST_CACHE");
  if (cache.isEmpty() || !QDir().mkpath(cache)) {
    OpenDatabase(false);
    if (!HasFatalFailure())
      Build(*Db);
    return;
  }
  const QString key = QString::fromLatin1(QCryptographicHash::hash(Key, QCryptographicHash::Sha1).toHex().left(16));
  if (IsPostgreSQL()) {
    const QString tmpl = QStringLiteral("qxtmpl_") + key;
    const bool have = PgDatabaseExists(tmpl) && CopyPgDatabase(tmpl);
    OpenDatabase(have);
    if (HasFatalFailure())
      return;
    Build(*Db);
    if (!have) {
      Db->Close();
      KeepPgTemplate(tmpl);
      Db->Open();
    }
    return;
  }
  const QString file = QDir(cache).filePath(QStringLiteral("schema-%1.db").arg(key));
  const bool have = QFile::exists(file);
  if (have) {
    ASSERT_TRUE(QFile::copy(file, SqliteFile()));
  }
  OpenDatabase(false);
  if (HasFatalFailure())
    return;
  Build(*Db);
  if (!have) {
    const QString own = file + QStringLiteral(".%1").arg(getpid());
    QString quoted = own;
    quoted.replace(u'\'', QStringLiteral("''"));
    Db->Execute(QStringLiteral("VACUUM INTO '%1'").arg(quoted), {});
    if (!QFile::rename(own, file))
      QFile::remove(own);
  }
}

void DbTest::OpenDatabase(bool PgCopied)
{
  QString text = u'[' + AliasName + QStringLiteral("]\n");
  if (IsPostgreSQL()) {
    ASSERT_TRUE(PgCopied || PreparePgDatabase());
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
