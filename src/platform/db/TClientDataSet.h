#pragma once
#include "TDataSet.h"
#include "TField.h"
#include "core/Exception.h"
#include <QtCore/QHash>
#include <QtCore/QMetaType>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>
#include <optional>

class TDataSetProvider;
class TDataSource;
class TParams;
class TClientMasterLink;
class TDatabase;

// One row of a data packet: its values in column order and, for a change, the values
// before it (modified and deleted rows) and its status.
struct TPacketRow {
  QVariantList Values;
  QVariantList Orig;
  TUpdateStatus Status = usUnmodified;
  bool operator==(const TPacketRow& Other) const
  {
    return Status == Other.Status && Values == Other.Values && Orig == Other.Orig;
  }
};

// What travels between a client dataset and its provider: the columns and the rows.
// A client's Data carries its pending changes as row statuses; a Delta holds only the
// changed rows, in the order they were first changed. A nested dataset column holds, in
// each row, the packet of that row's detail rows.
struct TDataPacket {
  QList<TFieldDef> FieldDefs;
  QList<TPacketRow> Rows;
  bool IsEmpty() const { return FieldDefs.isEmpty(); }
  int IndexOf(const QString& FieldName) const;
  bool operator==(const TDataPacket& Other) const { return FieldDefs == Other.FieldDefs && Rows == Other.Rows; }
};
Q_DECLARE_METATYPE(TDataPacket)

// A packet inside a QVariant, and back (an invalid packet when the variant holds none).
QVariant PacketToVariant(const TDataPacket& Packet);
bool VariantIsPacket(const QVariant& Value);
TDataPacket VariantToPacket(const QVariant& Value);
// The rows of a packet as merged: deleted rows gone, the others unmodified, nested
// packets alike.
void MergePacketChanges(TDataPacket& Packet);
// Whether a packet, or one nested in it, holds a pending change.
bool PacketHasChanges(const TDataPacket& Packet);

// One change the provider could not write.
struct TUpdateErrorInfo {
  int DeltaIndex = -1;  // row of the delta
  TUpdateKind UpdateKind = ukModify;
  QString Message;
  int ErrorCode = 0;  // engine code, 0 when none
};

// Error of one change, as the client reconciles it.
class EReconcileError : public EDatabaseError {
public:
  EReconcileError(const QString& Message, int ErrorCode) : EDatabaseError(Message), FErrorCode(ErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

// Error of one change, as the provider sees it while resolving.
class EUpdateError : public EDatabaseError {
public:
  EUpdateError(const QString& Message, int ErrorCode) : EDatabaseError(Message), FErrorCode(ErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

private:
  int FErrorCode;
};

enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
enum TResolverResponse { rrSkip, rrAbort, rrMerge, rrApply, rrIgnore };

// Sort orders of a client dataset: fields ("A;B"), the descending ones among them.
struct TClientIndexDef {
  QString Name;
  QString Fields;
  QString DescFields;
  TIndexOptions Options;
};

class TClientDataSet;
using TReconcileErrorEvent =
    std::function<void(TClientDataSet* DataSet, EReconcileError& E, TUpdateKind UpdateKind, TReconcileAction& Action)>;
using TRemoteEvent = std::function<void(QObject* Sender, QVariant& OwnerData)>;

// An in-memory dataset. Its data comes from a provider (whole, or PacketRecords rows at a
// time as navigation needs them), from a packet given as Data, or from CreateDataSet.
// Every post and delete is kept in a change log (ChangeCount) until ApplyUpdates sends
// it to the provider, or it is merged, cancelled or undone.
class TClientDataSet : public TDataSet {
  Q_OBJECT
public:
  explicit TClientDataSet(QObject* Owner = nullptr);
  ~TClientDataSet() override;

  // The provider: found by name among the owner's components, or given directly.
  QString ProviderName() const { return FProviderName; }
  void SetProviderName(const QString& Value);
  TDataSetProvider* Provider() const;
  void SetProvider(TDataSetProvider* Value);
  bool HasProvider() const { return Provider() != nullptr; }

  int PacketRecords = -1;  // rows per packet: -1 all, 0 columns only
  bool FetchOnDemand = true;
  bool ReadOnly = false;
  bool LogChanges = true;  // false: posts and deletes are not logged
  QString CommandText;
  TParams* Params() const { return FParams.get(); }

  // The data with its pending changes; setting it replaces the data and opens.
  TDataPacket Data() const;
  void SetData(const TDataPacket& Value);
  // The pending changes as a packet (usModified, usInserted, usDeleted rows).
  TDataPacket Delta() const;
  // Creates an empty dataset from FieldDefs (or from the persistent fields).
  void CreateDataSet();
  // Reads the next packet from the provider; false when no more rows came.
  bool GetNextPacket();
  // The provider's parameters into Params.
  void FetchParams();
  // Runs CommandText (or the provider's statement) on the provider.
  void Execute();
  // Removes every record and forgets the change log.
  void EmptyDataSet();

  // Change log.
  int ChangeCount() const { return int(FLog.size()); }
  int ApplyUpdates(int MaxErrors);
  void CancelUpdates() override;
  void RevertRecord() override;
  // Undoes the last change of the log; with FollowChange the cursor goes to its record.
  bool UndoLastChange(bool FollowChange);
  // Undoes the last change of the current record only, other records' changes stay.
  bool UndoCurrentRecordChange();
  void MergeChangeLog();
  void Post() override;
  // Status of the current record in the change log.
  TUpdateStatus UpdateStatus() const override;

  // Sort orders.
  virtual QString IndexFieldNames() const { return FIndexFieldNames; }
  virtual void SetIndexFieldNames(const QString& Value);
  QString IndexName() const { return FIndexName; }
  void SetIndexName(const QString& Value);
  void AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options = {},
                const QString& DescFields = QString());
  void DeleteIndex(const QString& Name);
  const QList<TClientIndexDef>& IndexDefs() const { return FIndexDefs; }

  // Detail of a master: shows the records whose index fields (or, without an index, the
  // fields named as the master's) equal MasterFields of the master's current record.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);
  QString MasterFields() const { return FMasterFields; }
  void SetMasterFields(const QString& Value);
  TDataSource* GetDataSource() const override { return MasterSource(); }
  void GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields) override;

  // Platform requests, with the owner-data steps around them.
  QVariant DataRequest(const QVariant& Data);

  // Nested dataset: shows the detail rows held in a dataset field of the parent's
  // current record. Its changes go back into that record (the parent is put into edit
  // state) and reach the provider with the parent's ApplyUpdates.
  TDataSetField* DataSetField() const;
  void SetDataSetField(TDataSetField* Field);
  void SetDataSetField(TClientDataSet* Parent, const QString& FieldName);
  TClientDataSet* ParentDataSet() const { return FParentDataSet.data(); }
  QString DataSetFieldName() const { return FDataSetFieldName; }
  void Cancel() override;
  void DataEvent(TDataEvent Event, qintptr Info = 0) override;

  // While OnReconcileError runs: the failed change as its current record (its fields the
  // new values, OldValue the values before the change).
  TDataSet* ReconcileDataSet() const { return FReconcileDataSet; }
  TReconcileErrorEvent OnReconcileError;
  TRemoteEvent BeforeGetRecords, AfterGetRecords, BeforeApplyUpdates, AfterApplyUpdates;
  TRemoteEvent BeforeExecute, AfterExecute, BeforeGetParams, AfterGetParams, BeforeRowRequest, AfterRowRequest;

protected:
  // Owner-data steps (the events fire here; descendants wrap the owner data).
  virtual void DoBeforeGetRecords(QVariant& OwnerData);
  virtual void DoAfterGetRecords(QVariant& OwnerData);
  virtual void DoBeforeApplyUpdates(QVariant& OwnerData);
  virtual void DoAfterApplyUpdates(QVariant& OwnerData);
  virtual void DoBeforeExecute(QVariant& OwnerData);
  virtual void DoAfterExecute(QVariant& OwnerData);
  virtual void DoBeforeGetParams(QVariant& OwnerData);
  virtual void DoAfterGetParams(QVariant& OwnerData);
  virtual void DoBeforeRowRequest(QVariant& OwnerData);
  virtual void DoAfterRowRequest(QVariant& OwnerData);
  // Runs when a change fails on the provider (default: OnReconcileError, else skip).
  virtual void HandleReconcileError(EReconcileError& E, TUpdateKind UpdateKind, TReconcileAction& Action);

  void InternalOpen() override;
  void InternalInitFieldDefs() override;
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override;
  void InternalClose() override;
  void InternalRefresh() override;
  void ApplyRecordUpdate(TUpdateKind UpdateKind) override;
  bool GetCanModify() const override;
  void DoOnNewRecord() override;
  void DoBeforeInsert() override;
  void DoBeforeEdit() override;
  void DoBeforeDelete() override;
  void DoAfterOpen() override;
  // True while a nested dataset follows its parent's record (no change goes back then).
  bool SyncingFromParent() const { return FSyncing; }

  // Where the open finds its data: true when rows are already in memory.
  bool DataLoaded() const { return FLoaded || FHasPending; }

private:
  struct TRow {
    QVariantList Values;
    QVariantList Orig;
    TUpdateStatus Status = usUnmodified;
  };
  struct TChange {
    int RowId;
    TUpdateKind Kind;
    QVariantList Before;
    TUpdateStatus StatusBefore;
    int Position;
  };
  void LoadPacket(const TDataPacket& Packet, bool Append);
  void ReadFromProvider(bool Reset);
  void ClearStore();
  int RowIdAtCursor() const;
  QVariantList FieldValuesOfBuffer() const;
  void Undo(const TChange& C);
  void Reload(int FocusRowId);
  void SortStore();
  // Orders an open dataset by the current index, keeping the current record.
  void ApplyIndex();
  void BuildIndexFromFieldNames();
  int CompareRows(const QVariantList& A, const QVariantList& B) const;
  void RemoveFromLive(int RowId);
  friend class TClientMasterLink;
  void MasterChanged();
  void UpdateRange();
  bool InRange(const QVariantList& Values) const;
  void RebuildShown();
  void ReconcileErrors(const TDataPacket& Delta, const QList<int>& DeltaRowIds, const QList<TUpdateErrorInfo>& Errors,
                       bool RolledBack);
  void MergeNestedValues(QVariantList& Values) const;
  // Nested datasets.
  void OpenFromParent();
  void LoadFromParent();
  void WriteToParent();
  void EnsureParentEditing();
  QList<TClientDataSet*> AttachedNested() const;
  friend class TDataSetField;

  QString FProviderName;
  mutable QPointer<TDataSetProvider> FProvider;
  std::unique_ptr<TParams> FParams;
  QHash<int, TRow> FRows;
  QList<int> FLive;  // rows not deleted, in order
  QList<int> FShown;  // those of FLive within the master's range: the rows read
  std::unique_ptr<TClientMasterLink> FMasterLink;
  QString FMasterFields;
  QList<QPair<int, QVariant>> FRange;  // column, value
  bool FRangeEmpty = false;
  std::vector<TChange> FLog;
  int FNextId = 1;
  int FNext = 0;  // rows of FLive handed to the dataset
  bool FLoaded = false;
  bool FProviderMore = false;
  bool FUndoing = false;
  TDataPacket FPending;  // data given while closed
  bool FHasPending = false;
  QString FIndexFieldNames;
  QString FIndexName;
  QList<TClientIndexDef> FIndexDefs;
  QList<QPair<int, bool>> FSort;  // column, descending
  bool FSortCaseInsensitive = false;
  TDataSet* FReconcileDataSet = nullptr;
  QPointer<TClientDataSet> FParentDataSet;
  QString FDataSetFieldName;
  QList<QPointer<TClientDataSet>> FNested;
  TBookmark FParentBookmark;
  bool FSyncing = false;
  bool FWritingParent = false;
  // The field FindField finds for each column, kept while the fields and the columns are of
  // the generations they were found in and each found field keeps its name. Names holds the
  // found fields' names, sharing their text: a field renamed since holds another text. When a
  // column found no field (Complete off), a field renamed since may be its field now, and the
  // fields are found again.
  struct TColumnFields {
    quint64 Generation = 0;
    quint64 DefsGeneration = 0;
    QList<TField*> Fields;
    QStringList Names;
    bool Complete = false;
  };
  const TColumnFields& ColumnFields() const;
  mutable std::optional<TColumnFields> FColumnFields;
};

enum TProviderOption {
  poFetchBlobsOnDemand = 0x1,
  poFetchDetailsOnDemand = 0x2,
  poIncFieldProps = 0x4,
  poCascadeDeletes = 0x8,
  poCascadeUpdates = 0x10,
  poReadOnly = 0x20,
  poAllowMultiRecordUpdates = 0x40,
  poDisableInserts = 0x80,
  poDisableEdits = 0x100,
  poDisableDeletes = 0x200,
  poNoReset = 0x400,
  poAutoRefresh = 0x800,
  poPropogateChanges = 0x1000,
  poAllowCommandText = 0x2000,
  poRetainServerOrder = 0x4000
};
Q_DECLARE_FLAGS(TProviderOptions, TProviderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProviderOptions)

using TBeforeUpdateRecordEvent =
    std::function<void(QObject* Sender, TDataSet* SourceDS, TDataSet* DeltaDS, TUpdateKind UpdateKind, bool& Applied)>;
using TResolverErrorEvent = std::function<void(QObject* Sender, TDataSet* DataSet, EUpdateError& E,
                                               TUpdateKind UpdateKind, TResolverResponse& Response)>;
using TDataRequestEvent = std::function<QVariant(QObject* Sender, const QVariant& Input)>;

// Serves a source dataset to client datasets: its rows as packets, and their changes
// written back through the source's update object (when it has one) or as SQL of its
// own, on the source's database inside one transaction (rolled back when the errors
// exceed the maximum allowed).
class TDataSetProvider : public QObject {
  Q_OBJECT
public:
  explicit TDataSetProvider(QObject* Owner = nullptr);
  ~TDataSetProvider() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Name) { setObjectName(Name); }
  TDataSet* DataSet() const { return FDataSet.data(); }
  void SetDataSet(TDataSet* Value) { FDataSet = Value; }
  TProviderOptions Options;
  TUpdateMode UpdateMode = upWhereAll;
  // The table the changes are written to (empty: the source's own table).
  QString UpdateTableName;

  TBeforeUpdateRecordEvent BeforeUpdateRecord, AfterUpdateRecord;
  TResolverErrorEvent OnUpdateError;
  TDataRequestEvent OnDataRequest;
  TRemoteEvent BeforeGetRecords, AfterGetRecords, BeforeApplyUpdates, AfterApplyUpdates;
  TRemoteEvent BeforeExecute, AfterExecute, BeforeGetParams, AfterGetParams, BeforeRowRequest, AfterRowRequest;

  // Requests of a client. Count -1: all rows; 0: columns only. Reset starts again
  // from the first row (CommandText and Params given then are applied to the source).
  TDataPacket GetRecords(int Count, bool Reset, bool& More, const QString& CommandText, TParams* Params,
                         QVariant& OwnerData);
  // Writes the delta; returns the number of errors (rolled back when they exceed
  // MaxErrors, unless it is -1).
  int ApplyUpdates(const TDataPacket& Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors, QVariant& OwnerData);
  void Execute(const QString& CommandText, TParams* Params, QVariant& OwnerData);
  void GetParams(TParams* Params, QVariant& OwnerData);
  void RowRequest(QVariant& OwnerData);
  virtual QVariant DataRequest(const QVariant& Input);
  // Ends the reading of a client (the source is closed when the provider opened it).
  void Reset();

protected:
  virtual void DoBeforeGetRecords(QVariant& OwnerData);
  virtual void DoAfterGetRecords(QVariant& OwnerData);
  virtual void DoBeforeApplyUpdates(QVariant& OwnerData);
  virtual void DoAfterApplyUpdates(QVariant& OwnerData);
  virtual void DoBeforeExecute(QVariant& OwnerData);
  virtual void DoAfterExecute(QVariant& OwnerData);
  virtual void DoBeforeGetParams(QVariant& OwnerData);
  virtual void DoAfterGetParams(QVariant& OwnerData);
  virtual void DoBeforeRowRequest(QVariant& OwnerData);
  virtual void DoAfterRowRequest(QVariant& OwnerData);
  // Opens the source and reads its rows (descendants rework the statement around it).
  virtual void OpenAndFetch(int Count, bool Reset, bool& More, TDataPacket& Packet);
  // Writes the delta (descendants wrap it, e.g. with a log entry).
  virtual void InternalApplyUpdates(TDataSet* Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors);
  // Answer of the update-error step for one failed change.
  virtual void DoUpdateError(TDataSet* Delta, EUpdateError& E, TUpdateKind UpdateKind, TResolverResponse& Response);
  // The database the changes are written to (the source's).
  virtual TDatabase* ResolveDatabase() const;

  // Refuses a kind of change the options do not allow.
  void CheckAllowed(TUpdateKind Kind) const;

private:
  void WriteChange(TDataSet* Delta, TUpdateKind Kind, const QString& Table, const QStringList& KeyFields);
  // Writes the detail rows held in the nested columns of the delta's current record
  // (all of them as deletions when the record is deleted).
  void ApplyNested(TDataSet* MasterDelta, TDataSet* MasterSource, bool DeletingMaster);
  void CloseOpenedDetails();
  QPointer<TDataSet> FDataSet;
  QList<QPointer<TDataSet>> FOpenedDetails;
  bool FOpenedSource = false;
};
