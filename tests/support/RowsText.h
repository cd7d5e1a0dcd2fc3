#pragma once
#include "QXSBDE.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace qxtest {

// The rows of a statement as one text: columns joined by "," and rows by ";". With
// NullsNamed a NULL reads "null" instead of an empty text.
inline QString RowsText(TDatabase* Db, const QString& Sql, bool NullsNamed = false)
{
  QStringList l;
  ForEachSQLRecordDB(Db, Sql, {}, [&](TDataSet* D) {
    QStringList c;
    for (int i = 0; i < D->FieldCount(); ++i)
      c << (NullsNamed && D->Fields(i)->IsNull() ? QStringLiteral("null") : D->Fields(i)->AsString());
    l << c.join(u',');
  });
  return l.join(u';');
}

}  // namespace qxtest
