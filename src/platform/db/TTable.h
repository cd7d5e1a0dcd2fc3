#pragma once
#include "TDBDataSet.h"
#include <QtCore/QStringList>
#include <memory>

class TTableMasterLink;

// One index of a table: its fields ("A;B") and options.
struct TIndexDef {
  QString Name;
  QString Fields;
  TIndexOptions Options;
};

class TIndexDefs {
public:
  int Count() const { return FList.size(); }
  const TIndexDef& Items(int Index) const { return FList.at(Index); }
  const TIndexDef& operator[](int Index) const { return FList.at(Index); }
  const TIndexDef* Find(const QString& Name) const;  // any case; nullptr when absent
  const TIndexDef* GetIndexForFields(const QString& Fields) const;  // an index that starts with Fields
  void Add(const QString& Name, const QString& Fields, TIndexOptions Options);
  void Clear() { FList.clear(); }

private:
  QList<TIndexDef> FList;
};

// A table of the database, read in the order of its current index (IndexFieldNames, else
// IndexName, else the primary key) and written back by its primary key. With a
// MasterSource and MasterFields it shows the records whose first index fields equal the
// master's fields, and new records take those values.
class TTable : public TDBDataSet {
  Q_OBJECT
public:
  explicit TTable(QObject* Owner = nullptr);
  ~TTable() override;

  QString TableName;
  bool ReadOnly = false;
  bool Exclusive = false;

  QString IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const QString& Value);  // an open table is read again in that order
  QString IndexName() const { return FIndexName; }
  void SetIndexName(const QString& Value);
  // The table's indexes as the database reports them (the primary key).
  TIndexDefs* IndexDefs();
  void GetIndexNames(QStringList& List);
  // Fields of the current index.
  int IndexFieldCount();
  TField* IndexFields(int Index);

  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);
  QString MasterFields() const { return FMasterFields; }
  void SetMasterFields(const QString& Value);
  TDataSource* GetDataSource() const override { return MasterSource(); }
  // MasterFields of the master and the first index fields of this table.
  void GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields) override;

  // Keys: SetKey, assign the index fields, then GotoKey (exact) or GotoNearest.
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();
  bool FindKey(const QVariantList& KeyValues);
  void FindNearest(const QVariantList& KeyValues);

  // Ranges: only the records whose first index fields lie between Start and End
  // (inclusive, compared as one key; a shorter list leaves the later fields free) are
  // read. Closing cancels it; a range set on a closed table applies at the next opening.
  void SetRange(const QVariantList& Start, const QVariantList& End);
  void CancelRange();
  bool RangeActive() const { return FRangeActive; }
  QVariantList RangeStart() const { return FRangeStart; }
  QVariantList RangeEnd() const { return FRangeEnd; }

protected:
  // The table name and the key of the rows handed to the engine; descendants adjust them.
  virtual QString EngineTableName() const { return TableName; }
  void InternalOpen() override;
  void ReopenCursor() override;
  void InternalClose() override;
  void DoOnNewRecord() override;
  bool GetCanModify() const override;
  QString UpdateTableName() const override;

private:
  friend class TTableMasterLink;
  QStringList CurrentIndexFields();
  void ReadIndexDefs();
  void BuildSelect(QString& Sql, QList<TSqlValue>& Values);
  void AddRangeConditions(const QStringList& Index, QStringList& Conds, QList<TSqlValue>& Values);
  void MasterChanged();
  int SearchKey(bool Nearest);
  QString FIndexFieldNames;
  QString FIndexName;
  QString FMasterFields;
  std::unique_ptr<TIndexDefs> FIndexDefs;
  bool FIndexDefsRead = false;
  std::unique_ptr<TTableMasterLink> FMasterLink;
  QVariantList FRangeStart, FRangeEnd;
  bool FRangeActive = false;
};
