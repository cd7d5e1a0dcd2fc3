/*
 * Rewrites SQL Server idioms and schema DDL into PostgreSQL's form. Rules holds the settings and
 * callbacks that qxsql::AdaptStatement works from: function calls go to TPgFunctions, while casts
 * and conversions come back to this class. CREATE and ALTER statements first pass through
 * MapDdlTypes with TypeName and Collation. CastExpression uses the same type map, and
 * ConvertExpression falls back to it where no date pattern applies.
 */
#include "PgDialect.h"
#include "PgFunctions.h"
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>

const qxsql::TDialectRules& TPgDialect::Rules()
{
  // C++ runs this initializer once, even when threads race to it; later calls return the same
  // object.
  static const qxsql::TDialectRules r = [] {
    qxsql::TDialectRules d;
    d.MarkerPrefix = QLatin1Char('$');
    d.Call = &TPgFunctions::Rewrite;
    d.Rewrites = &TPgFunctions::Rewrites;
    d.Cast = &TPgDialect::CastExpression;
    d.ConvertStyle = &TPgDialect::ConvertExpression;
    d.DateLiteral = [](const QDateTime& V) { return u'\'' + QxSqlDateTime(V) + u'\''; };
    d.RowId = QStringLiteral("ctid");
    // lastval() gives the value last drawn from a sequence in this session, and raises an error if
    // none was drawn yet.
    d.Identity = QStringLiteral("lastval()");
    // "+" between texts is an operator of the schema; LIKE ignores case and accents
    // (in "C": PostgreSQL matches no pattern under the columns' nondeterministic collation)
    d.LikeFold =
        QStringLiteral("(LOWER(public.unaccent('public.unaccent'::regdictionary, CAST(%1 AS TEXT))) COLLATE \"C\")");
    return d;
  }();
  return r;
}

QString TPgDialect::AdaptStatement(const QString& Sql, int* MarkerCount, const qxsql::TColumnSource* Columns)
{
  // DDL of the system (user-defined tables and fields) names SQL Server's types
  if (qxsql::IsCreateOrAlter(Sql))
    return qxsql::AdaptStatement(qxsql::MapDdlTypes(Sql, &TPgDialect::TypeName, &TPgDialect::Collation), Rules(),
                                 MarkerCount, Columns);
  return qxsql::AdaptStatement(Sql, Rules(), MarkerCount, Columns);
}

const qxsql::TDialectRules* TPgDialect::PlainRules(const QString& Sql)
{
  // DDL needs its type names mapped before the rules apply, so the rules alone would not give what
  // AdaptStatement gives.
  return qxsql::IsCreateOrAlter(Sql) ? nullptr : &Rules();
}

QString TPgDialect::TypeName(const QString& UpperType)
{
  // The lookup is exact, so keys and argument must be upper case. A name not listed gives an empty
  // string, which CastExpression takes as leave the type as written. BIT becomes SMALLINT, which
  // accepts the "1" and "0" that boolean parameters are sent as.
  static const QHash<QString, QString> map = {{"BLOB", "BYTEA"},
                                              {"IMAGE", "BYTEA"},
                                              {"VARBINARY", "BYTEA"},
                                              {"DATETIME", "TIMESTAMP"},
                                              {"DATETIME2", "TIMESTAMP"},
                                              {"SMALLDATETIME", "TIMESTAMP"},
                                              {"TINYINT", "SMALLINT"},
                                              {"BIT", "SMALLINT"},
                                              {"NVARCHAR", "VARCHAR"},
                                              {"NCHAR", "CHAR"},
                                              {"NTEXT", "TEXT"},
                                              {"CLOB", "TEXT"},
                                              {"MONEY", "NUMERIC(19,4)"},
                                              {"SMALLMONEY", "NUMERIC(10,4)"},
                                              {"FLOAT", "DOUBLE PRECISION"}};
  return map.value(UpperType);
}

QString TPgDialect::AdaptSchemaStatement(const QString& Ddl)
{
  return qxsql::AdaptStatement(qxsql::MapDdlTypes(Ddl, &TPgDialect::TypeName, &TPgDialect::Collation), Rules());
}

QString TPgDialect::Collation(const QString& UpperColumn)
{
  return QxByteWiseTextColumn(UpperColumn) ? QStringLiteral("COLLATE \"C\"") : QStringLiteral("COLLATE qxci");
}

QString TPgDialect::CastExpression(const QString& Expr, const QString& Type)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Type, base, args);
  static const QStringList whole = {"INT", "INTEGER", "SMALLINT", "BIGINT", "TINYINT"};
  // CAST(2.7 AS INT) gives 2 through TRUNC, where the plain cast would give 3. PostgreSQL has no
  // TINYINT, so it widens to SMALLINT.
  if (whole.contains(base))  // SQL Server drops the fraction where PostgreSQL rounds
    return QStringLiteral("CAST(TRUNC(CAST(%1 AS NUMERIC)) AS %2)")
        .arg(Expr, base == u"TINYINT" ? QStringLiteral("SMALLINT") : base);
  const QString mapped = TypeName(base);
  // An unmapped type passes with its arguments: DECIMAL(10,2) stays as it is.
  QString type = Type.trimmed();
  if (!mapped.isEmpty()) {
    type = mapped;
    // Arguments return only to names that should carry them: NVARCHAR(50) becomes VARCHAR(50),
    // DATETIME2(7) becomes plain TIMESTAMP, and MONEY's mapping already has its own.
    if (!args.isEmpty() && !mapped.contains(u'(') && mapped != u"TIMESTAMP" && mapped != u"SMALLINT" &&
        mapped != u"DOUBLE PRECISION" && mapped != u"BYTEA") {
      QStringList a;
      for (int v : args)
        a << QString::number(v);
      type += u'(' + a.join(u',') + u')';
    }
  }
  return QStringLiteral("CAST(%1 AS %2)").arg(Expr, type);
}

QString TPgDialect::ConvertExpression(const QString& Expr, const QString& Type, int Style)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Type, base, args);
  static const QStringList text = {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "CHARACTER", "VARCHAR2"};
  static const QStringList dates = {"DATETIME", "DATETIME2", "SMALLDATETIME", "DATE", "TIMESTAMP"};
  QString pattern;
  const bool dateStyle = QxConvertDateStyle(Style, nullptr, &pattern);
  // Without a pattern, styles 0 and 100 count as the default and end in a plain cast. Any other
  // style on a text or date type is refused, since ignoring it would silently change the format;
  // on other types the style is ignored.
  if (!dateStyle && Style != 0 && Style != 100 && (text.contains(base) || dates.contains(base)))
    qxsql::RefuseForm(QStringLiteral("CONVERT com estilo %1").arg(Style));
  if (!dateStyle)
    return CastExpression(Expr, Type);
  if (text.contains(base)) {
    const QString f = QStringLiteral("TO_CHAR(CAST(%1 AS TIMESTAMP), '%2')").arg(Expr, pattern);
    // The outer cast cuts the text to the asked length, as an explicit cast to VARCHAR(n)
    // truncates instead of failing. With no length, or one not above 0, the whole pattern stays.
    return args.isEmpty() || args[0] <= 0 ? f : QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(f).arg(args[0]);
  }
  // TO_TIMESTAMP returns a timestamp with time zone; the outer cast brings it back to a plain one.
  if (dates.contains(base))
    return QStringLiteral("CAST(TO_TIMESTAMP(%1, '%2') AS TIMESTAMP)").arg(Expr, pattern);
  return CastExpression(Expr, Type);
}
