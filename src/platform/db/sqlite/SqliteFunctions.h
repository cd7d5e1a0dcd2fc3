#pragma once
#include <QtCore/QStringList>

struct sqlite3;

// The functions of the system's statements on SQLite: rewritten to SQLite's own, or
// registered on each connection (GETDATE, LEN, ISNULL, QX_UNACCENT, Unicode UPPER/LOWER), and
// the collation QXCI of the text columns, which ignores case and accents.
class TSqliteFunctions {
public:
  // Name upper case, Args adapted; false keeps the call as written.
  static bool Rewrite(const QString& Name, const QStringList& Args, QString& Out);
  // Whether Rewrite may change a call of this name (any case).
  static bool Rewrites(QStringView Name);
  // Registers the functions and the collation on a connection; false when SQLite refused one.
  static bool Register(sqlite3* Db);
};
