#include "SqliteFunctions.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <sqlite3.h>

bool TSqliteFunctions::Rewrite(const QString& Name, const QStringList& Args, QString& Out)
{
  const auto n = Args.size();
  if (Name == u"ISNULL" && n == 2)  // ISNULL is an operator keyword in SQLite
    Out = QStringLiteral("COALESCE(%1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"SUBSTRING" && n == 3)
    Out = QStringLiteral("SUBSTR(%1, %2, %3)").arg(Args[0], Args[1], Args[2]);
  else if (Name == u"CHARINDEX" && n == 2)
    Out = QStringLiteral("INSTR(%1, %2)").arg(Args[1], Args[0]);
  else if (Name == u"LEFT" && n == 2)  // LEFT and RIGHT are join keywords in SQLite
    Out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"RIGHT" && n == 2)
    Out = QStringLiteral("SUBSTR(%1, -(%2), %2)").arg(Args[0], Args[1]);
  else if (Name == u"SQUARE" && n == 1)
    Out = QStringLiteral("((%1) * (%1))").arg(Args[0]);
  else if ((Name == u"YEAR" || Name == u"MONTH" || Name == u"DAY") && n == 1)
    return Rewrite(QStringLiteral("DATEPART"), {Name, Args[0]}, Out);
  else if (Name == u"DATEPART" && n == 2) {
    const QString part = QxDatePartName(Args[0]);
    static const QHash<QString, QString> formats = {{"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"},
                                                    {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"},
                                                    {"WEEKDAY", "%w"}};
    if (!formats.contains(part))
      return false;
    Out = QStringLiteral("CAST(STRFTIME('%1', %2) AS INTEGER)").arg(formats[part], Args[1]);
    if (part == u"WEEKDAY")
      Out = u'(' + Out + QStringLiteral(" + 1)");
  } else
    return false;
  return true;
}

namespace {

QString ArgText(sqlite3_value* v)
{
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
  const QByteArray b = s.toUtf8();
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
  ResultText(ctx, QxSqlDateTime(QDateTime::currentDateTime()));
}

// SQL Server's LEN: characters without the trailing blanks.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  QString s = ArgText(argv[0]);
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  sqlite3_result_int64(ctx, n);
}

void IsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void Unaccent(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const QString d = ArgText(argv[0]).normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing)
      out += c;
  ResultText(ctx, out.toLower());
}

void Upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toUpper());
}

void Lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toLower());
}

}  // namespace

bool TSqliteFunctions::Register(sqlite3* Db)
{
  using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
  struct Entry { const char* Name; int Args; bool Deterministic; Fn F; };
  static const Entry entries[] = {
    {"GETDATE", 0, false, GetDate}, {"LEN", 1, true, Len}, {"ISNULL", 2, true, IsNull},
    {"QX_UNACCENT", 1, true, Unaccent}, {"UPPER", 1, true, Upper}, {"LOWER", 1, true, Lower}};
  bool ok = true;
  for (const Entry& e : entries) {
    const int flags = SQLITE_UTF8 | (e.Deterministic ? SQLITE_DETERMINISTIC : 0);
    ok = sqlite3_create_function_v2(Db, e.Name, e.Args, flags, nullptr, e.F, nullptr, nullptr, nullptr) ==
             SQLITE_OK && ok;
  }
  return ok;
}
