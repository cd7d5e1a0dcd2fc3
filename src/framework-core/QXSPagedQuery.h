#pragma once
#include "QXSBDE.h"
#include <QtCore/QVariant>

// A list's query read a first page at a time: the statement (one ordered SELECT) runs first
// for PageSize rows, which the database plans to give at once; the rows after them come from
// the statement run again past that page once they are wanted. The rest starts on the page's
// last row: a row that moved meanwhile (written by another session) is found again instead
// of being shown twice or skipped.
class TQXSPagedQuery : public TQXSQuery {
public:
  explicit TQXSPagedQuery(QObject* Owner = nullptr, int PageSize = 100);
  int PageSize() const { return FPageSize; }

protected:
  QString GetStatementText() override;
  void InternalOpen() override;
  void ReopenCursor() override;
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override;

private:
  void Restart();
  int FPageSize;
  int FRest = -1;  // the offset of the rest once the first page is read
  int FRead = 0;
  QVariantList FLast;
};
