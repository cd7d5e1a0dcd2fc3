#include "SqliteDialect.h"
#include "SqliteFunctions.h"
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"

namespace {

const qxsql::TDialectRules& Rules()
{
  static const qxsql::TDialectRules r{QLatin1Char('?'), &TSqliteFunctions::Rewrite, &TSqliteDialect::CastExpression};
  return r;
}

}  // namespace

QString TSqliteDialect::AdaptStatement(const QString& Sql, int* MarkerCount)
{
  return qxsql::AdaptStatement(Sql, Rules(), MarkerCount);
}

QString TSqliteDialect::AdaptSchemaStatement(const QString& Ddl)
{
  // SQLite takes the portable type names as written (they give the column affinities).
  return qxsql::AdaptStatement(Ddl, Rules());
}

QString TSqliteDialect::CastExpression(const QString& Expr, const QString& Type)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Type, base, args);
  static const QStringList text = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CHARACTER", "VARCHAR2", "TEXT", "NTEXT"};
  static const QStringList whole = {"INT", "INTEGER", "SMALLINT", "BIGINT", "TINYINT", "BIT"};
  static const QStringList decimal = {"NUMERIC", "DECIMAL", "MONEY", "SMALLMONEY"};
  static const QStringList real = {"FLOAT", "REAL", "DOUBLE", "DOUBLE PRECISION"};
  if (text.contains(base)) {
    const QString cast = QStringLiteral("CAST(%1 AS TEXT)").arg(Expr);
    return args.isEmpty() || args[0] <= 0 ? cast : QStringLiteral("SUBSTR(%1, 1, %2)").arg(cast).arg(args[0]);
  }
  if (whole.contains(base))
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(Expr);
  if (decimal.contains(base)) {
    const int scale = args.size() > 1 ? args[1] : (base.endsWith(u"MONEY") ? 4 : 0);
    return QStringLiteral("ROUND(CAST(%1 AS REAL), %2)").arg(Expr).arg(scale);
  }
  if (real.contains(base))
    return QStringLiteral("CAST(%1 AS REAL)").arg(Expr);
  if (base == u"DATE")
    return QStringLiteral("DATE(%1)").arg(Expr);
  if (base == u"TIME")
    return QStringLiteral("TIME(%1)").arg(Expr);
  if (base == u"DATETIME" || base == u"DATETIME2" || base == u"SMALLDATETIME" || base == u"TIMESTAMP")
    return QStringLiteral("STRFTIME('%Y-%m-%d %H:%M:%f', %1)").arg(Expr);
  if (base == u"BLOB" || base == u"VARBINARY" || base == u"BINARY" || base == u"IMAGE")
    return QStringLiteral("CAST(%1 AS BLOB)").arg(Expr);
  return QStringLiteral("CAST(%1 AS %2)").arg(Expr, Type);
}
