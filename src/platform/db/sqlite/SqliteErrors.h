#pragma once
#include <QtCore/QString>

struct sqlite3;
class EDBEngineError;

// SQLite's result codes as engine errors: unique key 1555/2067, foreign key 787,
// not null 1299, check 275, busy/locked; everything else a general SQL error.
class TSqliteErrors {
public:
  static int EngineCode(int ExtendedCode);
  static EDBEngineError Error(int ExtendedCode, const QString& Message, const QString& Statement);
  // The connection's last error.
  static EDBEngineError Error(sqlite3* Db, const QString& Statement);
};
