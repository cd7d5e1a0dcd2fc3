#pragma once
#include "db/TDataSet.h"
#include "db/TField.h"
#include "core/Exception.h"
#include "QtPrinters.h"
#include <QtCore/QStringList>
#include <functional>
#include <ostream>

// A dataset over rows held in the test: rows are handed out in the blocks the dataset
// asks for, and every write reaching the store is recorded ("I:1,Ana" ...).
class TMemDataSet : public TDataSet {
public:
  struct Column {
    const char* Name;
    TFieldType Type;
    int Size = 0;
  };

  explicit TMemDataSet(const QList<Column>& Columns, QList<QVariantList> Rows = {}, QObject* Owner = nullptr)
      : TDataSet(Owner), Source(std::move(Rows))
  {
    for (const Column& c : Columns)
      FieldDefs()->Add(QString::fromUtf8(c.Name), c.Type, c.Size);
  }

  QList<QVariantList> Source;
  int FetchCalls = 0;
  int RowsHandedOut = 0;
  QStringList Writes;  // one entry per write to the store
  std::function<void(TUpdateKind)> OnWrite;  // may raise to make a write fail

protected:
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    ++FetchCalls;
    while (FNext < Source.size() && Rows.size() < Max) {
      Rows.append(Source.at(FNext++));
      ++RowsHandedOut;
    }
    return FNext < Source.size();
  }

  void InternalClose() override
  {
    FNext = 0;
    TDataSet::InternalClose();
  }

  void ApplyRecordUpdate(TUpdateKind Kind) override
  {
    if (OnWrite)
      OnWrite(Kind);
    QStringList values;
    for (int i = 0; i < FieldCount(); ++i)
      if (Fields(i)->FieldKind == fkData)
        values << Fields(i)->AsString();
    const char* k = Kind == ukInsert ? "I" : (Kind == ukModify ? "M" : "D");
    Writes << QString::fromLatin1(k) + u':' + values.join(u',');
    TDataSet::ApplyRecordUpdate(Kind);
  }

private:
  int FNext = 0;
};

// Rows (ID integer, NAME string 20, VALUE float) numbered from 1.
inline QList<QVariantList> NumberedRows(int Count)
{
  QList<QVariantList> rows;
  for (int i = 1; i <= Count; ++i)
    rows.append({i, QStringLiteral("N%1").arg(i), i * 1.5});
  return rows;
}

inline QList<TMemDataSet::Column> IdNameValue()
{
  return {{"ID", ftInteger}, {"NAME", ftString, 20}, {"VALUE", ftFloat}};
}
