/*
 * Keeps texts paired with object pointers; the methods that take an index go through Check first,
 * so a bad index raises EListError before the list is touched.
 */
#include "StringList.h"
#include "Exception.h"

TObject::~TObject() = default;

void TStringList::Check(int Index) const
{
  if (Index < 0 || Index >= FItems.size())
    throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
}

const QString& TStringList::Strings(int Index) const
{
  Check(Index);
  return FItems.at(Index).Text;
}

TObject* TStringList::Objects(int Index) const
{
  Check(Index);
  return FItems.at(Index).Object;
}

// FVersion stays as it is: no text changes here, so an index kept over the texts still holds.
void TStringList::PutObject(int Index, TObject* Object)
{
  Check(Index);
  FItems[Index].Object = Object;
}

int TStringList::AddObject(const QString& S, TObject* Object)
{
  FItems.append({S, Object});
  ++FVersion;
  return int(FItems.size()) - 1;
}

int TStringList::IndexOf(const QString& S) const
{
  for (qsizetype i = 0; i < FItems.size(); ++i)
    if (FItems.at(i).Text.compare(S, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

void TStringList::Delete(int Index)
{
  Check(Index);
  FItems.removeAt(Index);
  ++FVersion;
}
