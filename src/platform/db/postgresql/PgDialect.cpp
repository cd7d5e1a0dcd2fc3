#include "PgDialect.h"
#include "PgFunctions.h"
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"
#include <QtCore/QHash>

namespace {

const qxsql::TDialectRules& Rules()
{
  static const qxsql::TDialectRules r{QLatin1Char('$'), &TPgFunctions::Rewrite, &TPgDialect::CastExpression};
  return r;
}

}  // namespace

QString TPgDialect::AdaptStatement(const QString& Sql, int* MarkerCount)
{
  // DDL of the system (user-defined tables and fields) names SQL Server's types
  const QString head = Sql.trimmed().left(7).toUpper();
  if (head.startsWith(QLatin1String("CREATE ")) || head.startsWith(QLatin1String("ALTER ")))
    return qxsql::AdaptStatement(qxsql::MapDdlTypes(Sql, &TPgDialect::TypeName), Rules(), MarkerCount);
  return qxsql::AdaptStatement(Sql, Rules(), MarkerCount);
}

QString TPgDialect::TypeName(const QString& UpperType)
{
  static const QHash<QString, QString> map = {
    {"BLOB", "BYTEA"}, {"IMAGE", "BYTEA"}, {"VARBINARY", "BYTEA"}, {"DATETIME", "TIMESTAMP"},
    {"DATETIME2", "TIMESTAMP"}, {"SMALLDATETIME", "TIMESTAMP"}, {"TINYINT", "SMALLINT"}, {"BIT", "SMALLINT"},
    {"NVARCHAR", "VARCHAR"}, {"NCHAR", "CHAR"}, {"NTEXT", "TEXT"}, {"CLOB", "TEXT"},
    {"MONEY", "NUMERIC(19,4)"}, {"SMALLMONEY", "NUMERIC(10,4)"}, {"FLOAT", "DOUBLE PRECISION"}};
  return map.value(UpperType);
}

QString TPgDialect::AdaptSchemaStatement(const QString& Ddl)
{
  return qxsql::AdaptStatement(qxsql::MapDdlTypes(Ddl, &TPgDialect::TypeName), Rules());
}

QString TPgDialect::CastExpression(const QString& Expr, const QString& Type)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Type, base, args);
  const QString mapped = TypeName(base);
  QString type = Type.trimmed();
  if (!mapped.isEmpty()) {
    type = mapped;
    if (!args.isEmpty() && !mapped.contains(u'(') && mapped != u"TIMESTAMP" && mapped != u"SMALLINT" &&
        mapped != u"DOUBLE PRECISION" && mapped != u"BYTEA") {
      QStringList a;
      for (int v : args) a << QString::number(v);
      type += u'(' + a.join(u',') + u')';
    }
  }
  return QStringLiteral("CAST(%1 AS %2)").arg(Expr, type);
}
