#pragma once
#include <QtCore/QString>

namespace qxsql {
class TColumnSource;
struct TDialectRules;
}  // namespace qxsql

// PostgreSQL's form of the system's statements and of the portable schema dialect.
class TPgDialect {
public:
  // SQL Server idioms adapted (and type names in CREATE/ALTER); "?" markers numbered "$1", "$2" ...
  // MarkerCount receives their number. Columns, when given, tells which date-looking literals
  // meet a text column.
  static QString AdaptStatement(const QString& Sql, int* MarkerCount = nullptr,
                                const qxsql::TColumnSource* Columns = nullptr);
  // BLOB → BYTEA (and SQL Server type names to PostgreSQL's), then the statement adaptation.
  static QString AdaptSchemaStatement(const QString& Ddl);
  // What the statement adaptation rewrites on this backend.
  static const qxsql::TDialectRules& Rules();
  // Rules() where AdaptStatement adapts Sql as it stands with them; nullptr for DDL.
  static const qxsql::TDialectRules* PlainRules(const QString& Sql);
  // CAST(Expr AS Type) / CONVERT(Type, Expr) with SQL Server's type names mapped.
  static QString CastExpression(const QString& Expr, const QString& Type);
  // CONVERT(Type, Expr, Style) with a date style of SQL Server.
  static QString ConvertExpression(const QString& Expr, const QString& Type, int Style);
  // A type name of SQL Server or of the schema dialect as PostgreSQL names it ("" when the same).
  static QString TypeName(const QString& UpperType);
  // The collation clause of a text column: the case- and accent-blind "qxci" (which the
  // connection creates), or "C" for a column that compares byte-wise.
  static QString Collation(const QString& UpperColumn);
};
