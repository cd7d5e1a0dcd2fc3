#include "PgFunctions.h"
#include "db/SqlSupport.h"

bool TPgFunctions::Rewrite(const QString& Name, const QStringList& Args, QString& Out)
{
  const auto n = Args.size();
  if (Name == u"ISNULL" && n == 2)
    Out = QStringLiteral("COALESCE(%1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"GETDATE" && n == 0)
    Out = QStringLiteral("LOCALTIMESTAMP");
  else if (Name == u"LEN" && n == 1)  // SQL Server's LEN does not count trailing blanks
    Out = QStringLiteral("LENGTH(RTRIM(%1))").arg(Args[0]);
  else if (Name == u"CHARINDEX" && n == 2)
    Out = QStringLiteral("STRPOS(%1, %2)").arg(Args[1], Args[0]);
  else if (Name == u"SQUARE" && n == 1)
    Out = QStringLiteral("((%1) * (%1))").arg(Args[0]);
  else if ((Name == u"YEAR" || Name == u"MONTH" || Name == u"DAY") && n == 1)
    return Rewrite(QStringLiteral("DATEPART"), {Name, Args[0]}, Out);
  else if (Name == u"DATEPART" && n == 2) {
    const QString part = QxDatePartName(Args[0]);
    if (part.isEmpty())
      return false;
    if (part == u"WEEKDAY")
      Out = QStringLiteral("(CAST(EXTRACT(DOW FROM %1) AS INTEGER) + 1)").arg(Args[1]);
    else
      Out = QStringLiteral("CAST(FLOOR(EXTRACT(%1 FROM %2)) AS INTEGER)").arg(part, Args[1]);
  } else
    return false;
  return true;
}
