#pragma once
#include "db/TDatabase.h"

struct sqlite3_stmt;

// Column types and values on SQLite: a column's type comes from its declared type; an
// expression has none and takes it from its first value. Dates are stored as ISO text
// ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss.zzz") and read back as QDate/QDateTime.
class TSqliteColumnTypes {
public:
  // False when the declared type (as SQLite gives it, UTF-8) names none of the types of the
  // schema dialect.
  static bool FromDeclaredType(const char* Declared, TColumnInfo& Column);
  static void FromValue(sqlite3_stmt* Stmt, int Index, TColumnInfo& Column);
  // The value of a column of the current row; NULL gives an invalid QVariant. Declared
  // false reads the value by what SQLite stored. Stored: sqlite3_column_type of the column,
  // asked before any other read of it.
  static QVariant Value(sqlite3_stmt* Stmt, int Index, const TColumnInfo& Column, bool Declared, int Stored);
  // Binds one value to the parameter Index (1-based); the SQLite result code.
  static int Bind(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value);
  // Bind of a value QxIsNullBindValue found not null.
  static int BindNotNull(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value);
  // Binds what BindNotNull binds for a value of the kinds most columns take as they stand (a
  // whole number or money of a number column, a valid date-time of a date-time column, a
  // short ASCII text without NUL of a text column), with nothing to check first; kNotPlain,
  // binding nothing, for any other value.
  static constexpr int kNotPlain = -1;
  static int BindPlain(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value);
};
