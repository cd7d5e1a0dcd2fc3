/*
 * Makes a PostgreSQL database for one run on the server QX_TEST_PG describes, and drops it on
 * request or at exit. PgOwnDatabase parses the connection text into the shared gServer and returns
 * a reference to it, from which AliasParams and AddQtPg build the session alias and the Qt
 * connection. Each administrative statement opens and closes its own libpq connection.
 */
#include "BenchPg.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

namespace qxbench {

namespace {
TPgServer gServer;
bool gCreated = false;
}  // namespace

void Fail(const QString& What)
{
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(What));
  // exit runs the atexit handlers, so a database already made is still dropped after a failure.
  std::exit(1);
}

QString PgText() { return qEnvironmentVariable("QX_TEST_PG").trimmed(); }

void PgAdmin(const QByteArray& Sql)
{
  PGconn* c = PQconnectdb(PgText().toUtf8().constData());
  if (PQstatus(c) != CONNECTION_OK)
    Fail(QString::fromUtf8(PQerrorMessage(c)));
  PQsetNoticeProcessor(
      c, [](void*, const char*) {}, nullptr);
  PGresult* r = PQexec(c, Sql.constData());
  // Only statements that return no rows count as successful; a SELECT would end the program.
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  // Copied before PQclear frees the result that holds the text.
  const QString error = QString::fromUtf8(PQresultErrorMessage(r));
  PQclear(r);
  PQfinish(c);
  if (!ok)
    Fail(QString::fromUtf8(Sql) + QStringLiteral(": ") + error);
}

QStringList TPgServer::AliasParams() const
{
  return {QStringLiteral("SERVER NAME=") + Host, QStringLiteral("PORT=") + Port,
          QStringLiteral("DATABASE NAME=") + Database, QStringLiteral("USER NAME=") + User,
          QStringLiteral("PASSWORD=") + Password};
}

const TPgServer& PgOwnDatabase(const QString& Name)
{
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(PgText().toUtf8().constData(), &error);
  if (!options)
    Fail(QStringLiteral("QX_TEST_PG inválido: ") + QString::fromUtf8(error ? error : ""));
  // The array ends at a null keyword. Options not given have a null value, which becomes an empty
  // string; a database name in the text is ignored.
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    const QString v = QString::fromUtf8(o->val);
    if (qstrcmp(o->keyword, "host") == 0)
      gServer.Host = v;
    else if (qstrcmp(o->keyword, "port") == 0)
      gServer.Port = v;
    else if (qstrcmp(o->keyword, "user") == 0)
      gServer.User = v;
    else if (qstrcmp(o->keyword, "password") == 0)
      gServer.Password = v;
  }
  PQconninfoFree(options);
  gServer.Database = Name;
  // Name goes in unquoted, so it must be a plain lower-case identifier. FORCE ends sessions still
  // connected to an older database of that name.
  PgAdmin("DROP DATABASE IF EXISTS " + Name.toUtf8() + " WITH (FORCE)");
  PgAdmin("CREATE DATABASE " + Name.toUtf8());
  if (!gCreated)
    std::atexit(DropPgDatabase);
  gCreated = true;
  return gServer;
}

void DropPgDatabase()
{
  if (gCreated && !gServer.Database.isEmpty())
    PgAdmin("DROP DATABASE IF EXISTS " + gServer.Database.toUtf8() + " WITH (FORCE)");
  // Makes the exit handler do nothing after an explicit drop.
  gCreated = false;
}

QSqlDatabase AddQtPg(const TPgServer& Server, const QString& Connection)
{
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Connection);
  db.setHostName(Server.Host);
  if (!Server.Port.isEmpty())
    db.setPort(Server.Port.toInt());
  db.setDatabaseName(Server.Database);
  db.setUserName(Server.User);
  db.setPassword(Server.Password);
  return db;
}

}  // namespace qxbench
