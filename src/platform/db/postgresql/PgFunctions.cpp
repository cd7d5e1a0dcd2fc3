/*
 * Translates SQL Server function calls into PostgreSQL expressions. Rewrites tells by name alone
 * whether a function is handled; Rewrite then matches name and argument count and puts the
 * replacement in Out. Date arithmetic goes through DateAdd and DateDiff, which get their unit
 * names from Part. Arguments are pasted in as SQL text, and some of them appear more than once in
 * the result.
 */
#include "PgFunctions.h"
#include <QtCore/QHash>
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"

namespace {

// An empty name means the part is not supported, and the call goes to RefuseForm with the part as
// written. The names returned must match the keys in DateAdd and the comparisons in DateDiff.
QString Part(const QString& Function, const QString& Part)
{
  const QString p = QxDateAddPartName(Part);
  if (p.isEmpty())
    qxsql::RefuseForm(QStringLiteral("%1(%2, ...)").arg(Function, Part));
  return p;
}

// DATEADD(part, n, date): n whole units; PostgreSQL's months keep the day when the month has it.
QString DateAdd(const QString& P, const QString& N, const QString& D)
{
  static const QHash<QString, QString> units = {{"YEAR", "1 year"},
                                                {"QUARTER", "3 months"},
                                                {"MONTH", "1 month"},
                                                {"WEEK", "7 days"},
                                                {"DAY", "1 day"},
                                                {"DAYOFYEAR", "1 day"},
                                                {"WEEKDAY", "1 day"},
                                                {"HOUR", "1 hour"},
                                                {"MINUTE", "1 minute"},
                                                {"SECOND", "1 second"},
                                                {"MILLISECOND", "1 millisecond"}};
  // The count multiplies a fixed interval: DATEADD(QUARTER, 2, d) adds 2 * INTERVAL '3 months',
  // and a count of 1.9 is cut to 1. Passing all texts to one arg call keeps a "%1" inside an
  // argument from being replaced.
  return QStringLiteral("(CAST(%1 AS TIMESTAMP) + CAST(TRUNC(CAST(%2 AS NUMERIC)) AS INTEGER) * INTERVAL '%3')")
      .arg(D, N, units.value(Part(QStringLiteral("DATEADD"), P)));
}

// DATEDIFF(part, a, b): the part's boundaries crossed from a to b, as SQL Server counts them.
QString DateDiff(const QString& P, const QString& A0, const QString& B0)
{
  const QString p = Part(QStringLiteral("DATEDIFF"), P);
  const QString a = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(A0),
                b = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(B0);
  auto field = [&](const char* f) {
    return QStringLiteral("(EXTRACT(%1 FROM %2) - EXTRACT(%1 FROM %3))").arg(QLatin1String(f), b, a);
  };
  // Differences of single fields add up to boundaries crossed. From November 2023 to February 2024
  // the years differ by 1, and MONTH gives 1 * 12 + (2 - 11) = 3.
  const QString years = field("YEAR");
  const QString days = QStringLiteral("(CAST(%1 AS DATE) - CAST(%2 AS DATE))").arg(b, a);
  // From 23:59 to 00:01 the next day, days is 1, hours is 1 * 24 + (0 - 23) = 1, and minutes is 1
  // * 60 + (1 - 59) = 2.
  const QString hours = QStringLiteral("(%1 * 24 + %2)").arg(days, field("HOUR"));
  const QString minutes = QStringLiteral("(%1 * 60 + %2)").arg(hours, field("MINUTE"));
  // 1899-12-31 was a Sunday, so the WEEK quotient steps up on each Sunday, and FLOOR keeps that
  // true for earlier dates. MILLISECONDS already includes the seconds, hence 60000 per minute and
  // no term for seconds; it returns BIGINT because about 25 days of milliseconds overflow an
  // INTEGER. Parts without a branch, such as DAYOFYEAR, count days.
  QString r;
  if (p == u"YEAR")
    r = years;
  else if (p == u"QUARTER")
    r = QStringLiteral("(%1 * 4 + %2)").arg(years, field("QUARTER"));
  else if (p == u"MONTH")
    r = QStringLiteral("(%1 * 12 + %2)").arg(years, field("MONTH"));
  else if (p == u"WEEK")
    r = QStringLiteral(
            "(FLOOR((CAST(%1 AS DATE) - DATE '1899-12-31') / 7.0) - FLOOR((CAST(%2 AS DATE) - DATE '1899-12-31') / "
            "7.0))")
            .arg(b, a);
  else if (p == u"HOUR")
    r = hours;
  else if (p == u"MINUTE")
    r = minutes;
  else if (p == u"SECOND")
    r = QStringLiteral("(%1 * 60 + FLOOR(EXTRACT(SECOND FROM %2)) - FLOOR(EXTRACT(SECOND FROM %3)))").arg(minutes, b, a);
  else if (p == u"MILLISECOND")
    return QStringLiteral(
               "CAST((%1 * 60000 + FLOOR(EXTRACT(MILLISECONDS FROM %2)) - FLOOR(EXTRACT(MILLISECONDS FROM %3))) AS "
               "BIGINT)")
        .arg(minutes, b, a);
  else
    r = days;
  return QStringLiteral("CAST(%1 AS INTEGER)").arg(r);
}

}  // namespace

bool TPgFunctions::Rewrites(QStringView Name)
{
  // This list and the chain in Rewrite must name the same functions. A match here is no promise:
  // Rewrite can still decline over the argument count.
  for (const char* f : {"ISNULL", "GETDATE", "LEN", "CHARINDEX", "REPLACE", "REPLICATE", "SCOPE_IDENTITY", "DATEADD",
                        "DATEDIFF", "SQUARE", "YEAR", "MONTH", "DAY", "DATEPART"})
    if (Name.compare(QLatin1StringView(f), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Name is compared exactly, so it must come in upper case. False leaves Out untouched, also for a
// known name with another argument count, such as CHARINDEX with a start position.
bool TPgFunctions::Rewrite(const QString& Name, const QStringList& Args, QString& Out)
{
  const auto n = Args.size();
  // CHARINDEX takes the sought text first and STRPOS takes it second, so the arguments swap.
  // REPLICATE needs the CASE because REPEAT gives an empty text, not NULL, for a negative count.
  // SQUARE wraps its argument so that a + 1 is multiplied as a whole.
  if (Name == u"ISNULL" && n == 2)
    Out = QStringLiteral("COALESCE(%1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"GETDATE" && n == 0)
    Out = QStringLiteral("LOCALTIMESTAMP");
  else if (Name == u"LEN" && n == 1)  // SQL Server's LEN does not count trailing blanks
    Out = QStringLiteral("LENGTH(RTRIM(%1))").arg(Args[0]);
  // substring searches in "C": PostgreSQL refuses them under a nondeterministic collation
  else if (Name == u"CHARINDEX" && n == 2)
    Out = QStringLiteral("STRPOS(CAST(%1 AS TEXT) COLLATE \"C\", %2)").arg(Args[1], Args[0]);
  else if (Name == u"REPLACE" && n == 3)
    Out = QStringLiteral("REPLACE(CAST(%1 AS TEXT) COLLATE \"C\", %2, %3)").arg(Args[0], Args[1], Args[2]);
  else if (Name == u"REPLICATE" && n == 2)
    Out =
        QStringLiteral("(CASE WHEN (%2) < 0 THEN NULL ELSE REPEAT(%1, CAST(%2 AS INTEGER)) END)").arg(Args[0], Args[1]);
  else if (Name == u"SCOPE_IDENTITY" && n == 0)
    Out = QStringLiteral("lastval()");
  else if (Name == u"DATEADD" && n == 3)
    Out = DateAdd(Args[0], Args[1], Args[2]);
  else if (Name == u"DATEDIFF" && n == 3)
    Out = DateDiff(Args[0], Args[1], Args[2]);
  else if (Name == u"SQUARE" && n == 1)
    Out = QStringLiteral("((%1) * (%1))").arg(Args[0]);
  else if ((Name == u"YEAR" || Name == u"MONTH" || Name == u"DAY") && n == 1)
    return Rewrite(QStringLiteral("DATEPART"), {Name, Args[0]}, Out);
  else if (Name == u"DATEPART" && n == 2) {
    // YEAR, MONTH and DAY also arrive here, passed on with their own name as the part.
    const QString part = QxDatePartName(Args[0]);
    if (part.isEmpty())
      qxsql::RefuseForm(QStringLiteral("DATEPART(%1, ...)").arg(Args[0]));
    // DOW numbers Sunday 0, so adding 1 gives SQL Server's default of 1 for Sunday to 7 for
    // Saturday. For the other parts FLOOR comes before the cast, which would round 59.7 seconds to
    // 60.
    if (part == u"WEEKDAY")
      Out = QStringLiteral("(CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1)").arg(Args[1]);
    else
      Out = QStringLiteral("CAST(FLOOR(EXTRACT(%1 FROM %2)) AS INTEGER)").arg(part, Args[1]);
  } else
    return false;
  return true;
}
