#pragma once
#include <QtCore/QString>

struct sqlite3;
struct sqlite3_stmt;
class EDBEngineError;
struct TForeignKey;
template <typename T> class QList;

// SQLite's result codes as engine errors: unique key 1555/2067, foreign key 787 (and a
// trigger's "FOREIGN KEY constraint failed: <name>", the foreign key that names the
// constraint), not null 1299, check 275, busy/locked; everything else a general SQL error.
class TSqliteErrors {
public:
  static int EngineCode(int ExtendedCode);
  static EDBEngineError Error(int ExtendedCode, const QString& Message, const QString& Statement);
  // The connection's last error.
  static EDBEngineError Error(sqlite3* Db, const QString& Statement);
  // The error of a write that failed with ExtendedCode, naming the violated key or foreign
  // key as the schema names it ("Restrição: <name>"), as other engines report it. A foreign
  // key is found by running the statement again with the check deferred, inside a savepoint
  // that is rolled back.
  static EDBEngineError WriteError(sqlite3* Db, sqlite3_stmt* Stmt, int ExtendedCode, const QString& Statement);
  // The foreign keys of a table that its CREATE TABLE names, as the backend's catalogue
  // question answers them.
  static QList<TForeignKey> ForeignKeys(sqlite3* Db, const QString& Table);
  // The name of the violated constraint; empty when the schema gives it none.
  static QString ConstraintName(sqlite3* Db, sqlite3_stmt* Stmt, int ExtendedCode, const QString& Message);
};
