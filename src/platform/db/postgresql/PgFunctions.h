#pragma once
#include <QtCore/QStringList>

// The functions of the system's statements on PostgreSQL: rewritten to PostgreSQL's own.
// The few that must exist in the database (QX_UNACCENT, ROUND of a double, "+" between
// texts) are created by the schema (schema/00-platform.sql).
class TPgFunctions {
public:
  // Name upper case, Args adapted; false keeps the call as written.
  static bool Rewrite(const QString& Name, const QStringList& Args, QString& Out);
  // Whether Rewrite may change a call of this name (any case).
  static bool Rewrites(QStringView Name);
};
