#pragma once
#include <QtCore/QString>

namespace qxsql {
class TColumnSource;
struct TDialectRules;
}  // namespace qxsql

// SQLite's form of the system's statements and of the portable schema dialect.
class TSqliteDialect {
public:
  // SQL Server idioms adapted; "?" markers numbered "?1", "?2" ... MarkerCount receives their number.
  // Columns, when given, tells which date-looking literals meet a text column.
  static QString AdaptStatement(const QString& Sql, int* MarkerCount = nullptr,
                                const qxsql::TColumnSource* Columns = nullptr);
  static QString AdaptSchemaStatement(const QString& Ddl);
  // What the statement adaptation rewrites on this backend.
  static const qxsql::TDialectRules& Rules();
  // Rules() where AdaptStatement adapts Sql as it stands with them; nullptr for DDL.
  static const qxsql::TDialectRules* PlainRules(const QString& Sql);
  // DDL with "COLLATE QXCI" on the text columns that do not compare byte-wise.
  static QString CollateTextColumns(const QString& Ddl);
  // CAST(Expr AS Type) / CONVERT(Type, Expr) with SQL Server's meaning of Type.
  static QString CastExpression(const QString& Expr, const QString& Type);
  // CONVERT(Type, Expr, Style) with a date style of SQL Server.
  static QString ConvertExpression(const QString& Expr, const QString& Type, int Style);
};
