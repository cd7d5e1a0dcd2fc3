#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// Base of the objects that lists and tree nodes hold without owning them.
class TObject {
public:
  virtual ~TObject();
};

// A list of texts, each with an object it does not own. Indexes outside the list raise
// EListError "Índice da lista fora dos limites (<index>)".
class TStringList {
public:
  int Count() const { return int(FItems.size()); }
  const QString& Strings(int Index) const;
  TObject* Objects(int Index) const;
  void PutObject(int Index, TObject* Object);
  int Add(const QString& S) { return AddObject(S, nullptr); }
  int AddObject(const QString& S, TObject* Object);
  // Index of the first entry equal to S ignoring letter case; -1 when none.
  int IndexOf(const QString& S) const;
  void Delete(int Index);
  void Clear()
  {
    FItems.clear();
    ++FVersion;
  }
  // Changes whenever a text is added or removed, so that an index kept over the list knows
  // when it is out of date.
  quint64 Version() const { return FVersion; }

private:
  struct TItem {
    QString Text;
    TObject* Object = nullptr;
  };
  void Check(int Index) const;
  QList<TItem> FItems;
  quint64 FVersion = 0;
};
