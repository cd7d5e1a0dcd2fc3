#include "QXSPagedQuery.h"
#include <limits>

TQXSPagedQuery::TQXSPagedQuery(QObject* Owner, int PageSize) : TQXSQuery(Owner), FPageSize(PageSize) {}

QString TQXSPagedQuery::GetStatementText()
{
  QString s = TQXSQuery::GetStatementText();
  if (FRest < 0)
    s += QStringLiteral(" LIMIT %1").arg(FPageSize);
  else
    s += QStringLiteral(" LIMIT %1 OFFSET %2").arg(std::numeric_limits<qint64>::max()).arg(FRest);
  return s;
}

void TQXSPagedQuery::InternalOpen()
{
  Restart();
  TQXSQuery::InternalOpen();
}

void TQXSPagedQuery::ReopenCursor()
{
  Restart();
  TQXSQuery::ReopenCursor();
}

void TQXSPagedQuery::Restart()
{
  FRest = -1;
  FRead = 0;
  FLast.clear();
}

bool TQXSPagedQuery::InternalFetch(int Max, QList<QVariantList>& Rows)
{
  if (FRest >= 0)
    return TQXSQuery::InternalFetch(Max, Rows);
  const qsizetype before = Rows.size();
  const bool more = TQXSQuery::InternalFetch(Max, Rows);
  FRead += int(Rows.size() - before);
  if (Rows.size() > before)
    FLast = Rows.last();
  if (more || FRead < FPageSize)
    return more;
  // the page is read whole: the rest from its last row on
  FRest = FPageSize - 1;
  TQXSQuery::ReopenCursor();
  QList<QVariantList> row;
  bool rest = TQXSQuery::InternalFetch(1, row);
  if (row.isEmpty() || row.first() != FLast) {
    // the list changed: the rest follows that row where it stands now, or else comes after
    // as many rows as were read
    FRest = 0;
    TQXSQuery::ReopenCursor();
    bool found = false;
    do {
      row.clear();
      rest = TQXSQuery::InternalFetch(1, row);
      found = !row.isEmpty() && row.first() == FLast;
    } while (!found && rest);
    if (!found) {
      TQXSQuery::ReopenCursor();
      row.clear();
      rest = TQXSQuery::InternalFetch(FPageSize, row);
    }
  }
  const int missing = Max - int(Rows.size() - before);
  return rest && (missing <= 0 || TQXSQuery::InternalFetch(missing, Rows));
}
