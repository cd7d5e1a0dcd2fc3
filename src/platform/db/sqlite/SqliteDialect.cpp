/*
 * Turns SQL Server style statements and portable DDL into text that SQLite runs. Rules() hands the
 * shared adapter in qxsql a set of callbacks: function calls go to TSqliteFunctions, casts and
 * conversions to the two expression builders here. DDL passes through CollateTextColumns first and
 * then through the same adapter. The resulting SQL may call QX_ functions and name the collation
 * QXCI, so it needs a connection on which TSqliteFunctions::Register has run.
 */
#include "SqliteDialect.h"
#include "SqliteFunctions.h"
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>

const qxsql::TDialectRules& TSqliteDialect::Rules()
{
  // Built on the first call and kept until the program ends, so the pointer PlainRules gives out
  // stays valid.
  static const qxsql::TDialectRules r = [] {
    qxsql::TDialectRules d;
    d.MarkerPrefix = QLatin1Char('?');
    d.Call = &TSqliteFunctions::Rewrite;
    d.Rewrites = &TSqliteFunctions::Rewrites;
    d.Cast = &TSqliteDialect::CastExpression;
    d.ConvertStyle = &TSqliteDialect::ConvertExpression;
    // dates and date-times are stored in one text form, which compares as it sorts
    d.DateLiteral = [](const QDateTime& V) { return u'\'' + QxSqlDateTime(V) + u'\''; };
    d.RowId = QStringLiteral("rowid");
    d.Identity = QStringLiteral("last_insert_rowid()");
    d.AddFunction = QStringLiteral("QX_ADD");
    return d;  // LIKE: the registered like() ignores case and accents
  }();
  return r;
}

QString TSqliteDialect::AdaptStatement(const QString& Sql, int* MarkerCount, const qxsql::TColumnSource* Columns)
{
  if (qxsql::IsCreateOrAlter(Sql))
    return qxsql::AdaptStatement(CollateTextColumns(Sql), Rules(), MarkerCount, Columns);
  return qxsql::AdaptStatement(Sql, Rules(), MarkerCount, Columns);
}

const qxsql::TDialectRules* TSqliteDialect::PlainRules(const QString& Sql)
{
  // DDL gets no plain rules because AdaptStatement changes its text with CollateTextColumns before
  // the adapter sees it.
  return qxsql::IsCreateOrAlter(Sql) ? nullptr : &Rules();
}

QString TSqliteDialect::AdaptSchemaStatement(const QString& Ddl)
{
  // SQLite takes the portable type names as written (they give the column affinities).
  return qxsql::AdaptStatement(CollateTextColumns(Ddl), Rules());
}

QString TSqliteDialect::CollateTextColumns(const QString& Ddl)
{
  return qxsql::MapDdlTypes(Ddl, {}, [](const QString& Column) {
    return QxByteWiseTextColumn(Column) ? QString() : QStringLiteral("COLLATE QXCI");
  });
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
    // SQLite does not enforce a length given in a type name, so VARCHAR(30) becomes SUBSTR(CAST(x
    // AS TEXT), 1, 30). Without a length, or with one of zero or less, the text stays uncut.
    return args.isEmpty() || args[0] <= 0 ? cast : QStringLiteral("SUBSTR(%1, 1, %2)").arg(cast).arg(args[0]);
  }
  if (whole.contains(base))
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(Expr);
  if (decimal.contains(base)) {
    // DECIMAL(10,2) rounds to 2 places and DECIMAL(10) to 0; MONEY and SMALLMONEY without
    // arguments round to 4.
    const int scale = args.size() > 1 ? args[1] : (base.endsWith(u"MONEY") ? 4 : 0);
    return QStringLiteral("ROUND(CAST(%1 AS REAL), %2)").arg(Expr).arg(scale);
  }
  if (real.contains(base))
    return QStringLiteral("CAST(%1 AS REAL)").arg(Expr);
  if (base == u"DATE")  // a date is a date-time at midnight, as stored
    return QStringLiteral("STRFTIME('%Y-%m-%d 00:00:00.000', %1)").arg(Expr);
  if (base == u"TIME")
    return QStringLiteral("TIME(%1)").arg(Expr);
  // %f gives the seconds with three decimals, so the result has the stored form and compares with
  // stored date-times as text.
  if (base == u"DATETIME" || base == u"DATETIME2" || base == u"SMALLDATETIME" || base == u"TIMESTAMP")
    return QStringLiteral("STRFTIME('%Y-%m-%d %H:%M:%f', %1)").arg(Expr);
  if (base == u"BLOB" || base == u"VARBINARY" || base == u"BINARY" || base == u"IMAGE")
    return QStringLiteral("CAST(%1 AS BLOB)").arg(Expr);
  return QStringLiteral("CAST(%1 AS %2)").arg(Expr, Type);
}

QString TSqliteDialect::ConvertExpression(const QString& Expr, const QString& Type, int Style)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Type, base, args);
  static const QStringList text = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CHARACTER", "VARCHAR2"};
  static const QStringList dates = {"DATETIME", "DATETIME2", "SMALLDATETIME", "DATE", "TIMESTAMP"};
  const bool dateStyle = QxConvertDateStyle(Style, nullptr, nullptr);
  // An unknown style is refused for text and date types, where it would change the result. Styles
  // 0 and 100, when not known as date styles, go on to the plain cast, and for the other types the
  // style is ignored.
  if (!dateStyle && Style != 0 && Style != 100 && (text.contains(base) || dates.contains(base)))
    qxsql::RefuseForm(QStringLiteral("CONVERT com estilo %1").arg(Style));
  if (!dateStyle)
    return CastExpression(Expr, Type);
  if (text.contains(base)) {
    const QString f = QStringLiteral("QX_DATEFORMAT(%1, %2)").arg(Expr).arg(Style);
    return args.isEmpty() || args[0] <= 0 ? f : QStringLiteral("SUBSTR(%1, 1, %2)").arg(f).arg(args[0]);
  }
  if (dates.contains(base))
    return QStringLiteral("QX_DATEPARSE(%1, %2)").arg(Expr).arg(Style);
  return CastExpression(Expr, Type);
}
