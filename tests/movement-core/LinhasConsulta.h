#pragma once
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtCore/QStringList>

// The rows of the statement, their columns joined by " | " (a null as "<nulo>").
inline QStringList LinhasConsulta(TDatabase* Db, const QString& Sql, const QVariantList& Valores = {})
{
  QStringList out;
  std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, Sql, Valores);
  for (; !q->Eof(); q->Next()) {
    QStringList t;
    for (int i = 0; i < q->FieldCount(); ++i)
      t << (q->Fields(i)->IsNull() ? QStringLiteral("<nulo>") : q->Fields(i)->AsString());
    out << t.join(QStringLiteral(" | "));
  }
  return out;
}
