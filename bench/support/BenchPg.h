#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

namespace qxbench {

// Ends the benchmark program with the message, after the program's name.
[[noreturn]] void Fail(const QString& What);

// The PostgreSQL server of QX_TEST_PG ("host=... port=... user=..."), empty when none.
QString PgText();
// Administrative SQL on that server; the program ends with the server's message when it fails.
void PgAdmin(const QByteArray& Sql);

// A database of the program's own on the server of QX_TEST_PG: made afresh, dropped when the
// program ends (or by DropPgDatabase).
struct TPgServer {
  QString Host, Port, User, Password, Database;
  // The alias parameters that reach the database.
  QStringList AliasParams() const;
};
const TPgServer& PgOwnDatabase(const QString& Name);
void DropPgDatabase();
// A bare Qt SQL connection (not opened) to that database under the connection name.
QSqlDatabase AddQtPg(const TPgServer& Server, const QString& Connection);

}  // namespace qxbench
