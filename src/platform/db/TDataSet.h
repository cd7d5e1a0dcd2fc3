#pragma once
#include "DbTypes.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class EDatabaseError;
class TDataSet;
class TDataSource;
class TDataSetUpdateObject;
class TField;
struct TFieldDef;
class TFieldDefs;
class TFields;
struct TDataSetData;
struct TRecord;

// A position in a dataset, valid while its record exists.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TUpdateRecordEvent = std::function<void(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)>;
using TUpdateErrorEvent =
    std::function<void(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)>;

// The dataset: records with typed fields, states, navigation, events and data links.
// Records live in memory once read; descendants feed them through InternalFetch (in
// blocks, as navigation needs them) and write them through ApplyRecordUpdate.
class TDataSet : public QObject {
  Q_OBJECT
public:
  explicit TDataSet(QObject* Owner = nullptr);
  ~TDataSet() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Name) { setObjectName(Name); }
  int Tag = 0;
  bool AutoCalcFields = true;
  // The fields made from the columns outlive a close: the next opening takes them back,
  // with what code set on them, while the columns are the same (names, kinds, sizes) and no
  // field was added or removed; otherwise they are made anew. Off: made at every opening.
  bool KeepDefaultFields = false;

  // Opening and state.
  bool Active() const { return FState != dsInactive; }
  virtual void SetActive(bool Value);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return FState; }
  bool Modified() const;
  bool CanModify() const { return GetCanModify(); }

  // Fields.
  TFields* Fields() const { return FFields.get(); }
  TField* Fields(int Index) const;  // the field at Index (raises when out of range)
  TFieldDefs* FieldDefs() const { return FFieldDefs.get(); }
  int FieldCount() const;
  TField* FieldByName(const QString& FieldName) const;
  TField* FindField(const QString& FieldName) const;
  // FindField of a literal name (Latin-1, alive while the program runs), found faster again.
  TField* FindFieldLatin1(const char* FieldName) const;
  TField* FieldByNameLatin1(const char* FieldName) const;
  TField* FieldByNumber(int FieldNo) const;
  void GetFieldNames(QStringList& List) const;
  // Fields named in a ";" list (an unknown name raises).
  void GetFieldList(QList<TField*>& List, const QString& FieldNames) const;
  // One field: its value; several ("A;B"): a QVariantList.
  QVariant FieldValues(const QString& FieldNames) const;
  void SetFieldValues(const QString& FieldNames, const QVariant& Values);

  // Editing.
  void Insert();
  void Append();
  void Edit();
  virtual void Post();
  virtual void Cancel();
  void Delete();
  void InsertRecord(const QVariantList& Values);
  void AppendRecord(const QVariantList& Values);
  void SetFields(const QVariantList& Values);
  void ClearFields();
  void CheckBrowseMode();
  void UpdateRecord();
  void Refresh();
  void Resync();

  // Navigation.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int Distance);
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  bool IsEmpty() const;
  int RecordCount() const;  // reads every remaining row
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int Value);

  // Bookmarks.
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& Bookmark);
  void FreeBookmark(TBookmark& Bookmark) { Bookmark.clear(); }
  bool BookmarkValid(const TBookmark& Bookmark) const;
  int CompareBookmarks(const TBookmark& A, const TBookmark& B) const;
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }

  // Searching: KeyFields "A;B", KeyValues a value or a QVariantList.
  virtual bool Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options = {});
  virtual QVariant Lookup(const QString& KeyFields, const QVariant& KeyValues, const QString& ResultFields);

  // Filtering.
  QString Filter() const { return FFilterText; }
  void SetFilter(const QString& Value);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions Value);

  // Controls.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }
  // True when DataSource leads back to this dataset through master links.
  bool IsLinkedTo(TDataSource* DataSource) const;
  // The master source of a detail dataset (none by default).
  virtual TDataSource* GetDataSource() const { return nullptr; }
  // The master's fields and this dataset's fields that link a detail to its master.
  virtual void GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields);
  // The datasets that follow this one as their master, in the order they were linked.
  void GetDetailDataSets(QList<TDataSet*>& List) const;

  // Cached updates.
  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool Value);
  bool UpdatesPending() const;
  // Whether a deletion waits among the cached updates.
  bool DeletionsPending() const;
  virtual TUpdateStatus UpdateStatus() const;
  virtual void ApplyUpdates();
  virtual void CommitUpdates();
  virtual void CancelUpdates();
  virtual void RevertRecord();
  TUpdateRecordTypes UpdateRecordTypes() const { return FUpdateRecordTypes; }
  void SetUpdateRecordTypes(TUpdateRecordTypes Value);
  TDataSetUpdateObject* UpdateObject() const;
  void SetUpdateObject(TDataSetUpdateObject* Value);
  // A provider over this dataset writes one change of a client (Delta's active record)
  // through the dataset's own means; false leaves the writing to the provider.
  virtual bool ProviderUpdateRecord(TUpdateKind UpdateKind, TDataSet* Delta);

  // Reading records without moving (lists and grids). Index is 0-based among the
  // records shown. While a display record is set, fields read that record.
  int LoadedRecordCount() const;
  bool FetchMoreRecords();
  bool AllRecordsLoaded() const;
  int CurrentRecordIndex() const { return FCur; }
  void SetDisplayRecord(int Index);  // -1: the current record again
  int DisplayRecord() const { return FDisplay; }

  // Events.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TFilterRecordEvent OnFilterRecord;
  TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;
  TUpdateRecordEvent OnUpdateRecord;
  TUpdateErrorEvent OnUpdateError;

  // Values of a field in the buffers of the active record (used by TField).
  QVariant GetFieldValue(const TField* Field) const { return FieldValueRef(Field); }
  const QVariant& FieldValueRef(const TField* Field) const;
  // The stored values of the record the fields read now, by value slot (nullptr when none).
  const QVariantList* ActiveRecordValues() const;
  // ActiveRecordValues when every column of the record is loaded, so that each slot holds
  // what FieldValueRef gives; nullptr otherwise.
  const QVariantList* LoadedRecordValues() const;
  // The values the record had before the edit, by value slot, when every column is loaded, so
  // that each slot holds what FieldOldValueRef gives a data field; nullptr otherwise (none read,
  // or a record being inserted).
  const QVariantList* LoadedOldRecordValues() const;
  QVariant GetFieldOldValue(const TField* Field) const { return FieldOldValueRef(Field); }
  // The value a field had before the edit, held where it is stored (no copy).
  const QVariant& FieldOldValueRef(const TField* Field) const;
  QVariant GetFieldCurValue(const TField* Field) const;
  void SetFieldNewValue(TField* Field, const QVariant& Value);
  // Stores a field's value in the active record: state checks, OnValidate, the store,
  // then the change notification (OnChange). Descendants may change what is stored.
  virtual void SetFieldData(TField* Field, const QVariant& Value);
  // Sets Field in the record being inserted or edited as its SetValue does, storing the value
  // straight into the record when no one would see the change: a writable data field without
  // OnValidate or OnChange, a text field's value null or a text not empty (descendants store an
  // empty text their own way, any other as given), and a dataset without calculated or lookup
  // fields whose sources have no OnDataChange and whose links pass over field changes. For the
  // many plain defaults of a new record.
  void SetUnwatchedValue(TField* Field, const QVariant& Value);
  // SetUnwatchedValue of several values in a row: whether anyone follows the dataset's field
  // changes is found once, and again after a value that went through SetValue (its events
  // may link or unlink). The code between the values must not link or unlink the dataset.
  class TUnwatchedValues {
  public:
    explicit TUnwatchedValues(TDataSet* DataSet) : FDataSet(DataSet), FWatched(DataSet->FieldChangesWatched()) {}
    TDataSet* DataSet() const { return FDataSet; }
    void Set(TField* Field, const QVariant& Value);
    // Set, with Converted what Field->ConvertValue(Value) gives: a value stored straight is
    // not converted again.
    void SetConverted(TField* Field, const QVariant& Value, const QVariant& Converted);

  private:
    TDataSet* FDataSet;
    bool FWatched;
  };

  // Drops every row: the dataset stays open on the same fields, with their events and the
  // handlers, browsing no record, as an opening that read no rows leaves it, and without the
  // events of a close and an open. For a dataset browsing with no pending changes.
  void DropRows();

  // Stores Values into Fields of the record being inserted or edited at once, each value as a
  // record of this dataset holds it (converted and stored already): only when nothing watches
  // field changes and no field of Fields has events of its own or is read-only. false, with
  // nothing stored, otherwise.
  bool StoreUnwatchedValues(const QList<TField*>& Fields, const QVariantList& Values);

  // Notifies the data sources and links (Info: the field of field events, the distance of scrolls).
  virtual void DataEvent(TDataEvent Event, qintptr Info = 0);

protected:
  // Engine steps, wrapped by descendants.
  virtual void InternalOpen();  // field defs, fields, bindings
  virtual void InternalInitFieldDefs();  // fills FieldDefs (default: as given)
  virtual bool InternalFetch(int Max, QList<QVariantList>& Rows);  // false once exhausted
  virtual void InternalClose();
  virtual void InternalEdit();
  virtual void InternalInsert();
  virtual void InternalPost();  // required fields, write, store
  virtual void InternalCancel();
  virtual void InternalDelete();
  virtual void InternalRefresh();
  // What DropRows lets go besides the rows (the source they were read from).
  virtual void InternalDropRows() {}
  // Writes the active record to the store behind the dataset (the update object when
  // there is one; nothing for a memory dataset).
  virtual void ApplyRecordUpdate(TUpdateKind UpdateKind);
  // Runs one attempt at writing a cached record (OnUpdateRecord or ApplyRecordUpdate).
  // A failed attempt must leave the store as it was before it, so that the update-error
  // handler may skip, retry or abort (descendants on a database use a savepoint).
  virtual void ApplyUpdateAttempt(const std::function<void()>& Attempt) { Attempt(); }
  // Filter text handed to the filter parser.
  virtual QString EngineFilterText() const { return FFilterText; }

  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoBeforeRefresh();
  virtual void DoAfterRefresh();
  virtual void DoOnNewRecord();
  virtual void DoOnCalcFields();

  void SetState(TDataSetState Value);
  void CheckActive() const;
  void CheckInactive() const;
  void CheckCanModify() const;
  void CheckRequiredFields();
  void CreateFields();
  bool DefaultFields() const { return FDefaultFields; }
  // Discards the records read; the next reads come from the source again.
  void ClearRecords();
  // The key buffer of the set-key state.
  QVariantList& KeyBuffer();
  // Runs Op; an EDatabaseError goes to Handler, which may retry or abort.
  void CheckOperation(const std::function<void()>& Op, const TDataSetErrorEvent& Handler);
  // The values of the current record as stored (nullptr when there is none).
  const QVariantList* CurrentRecordValues() const;
  // Moves to the record at Index among those shown, with scroll events.
  void MoveToIndex(int Index);
  // Makes the record at Index current without events (the nearest one when out of range).
  void SetCurrentRecordIndex(int Index);
  // Reads all remaining rows.
  void FetchAll() const;
  // The first record shown whose stored values match (reading rows as needed).
  bool FindRecordIndex(const std::function<bool(const QVariantList&)>& Match, int& Index) const;
  virtual bool GetCanModify() const;

  // Columns read on demand (read-only datasets): the records do not hold the values of the
  // slots marked deferred until a read of one calls LoadDeferredColumn, which fills them in
  // every record (FillColumn). The marks go when the dataset closes.
  void SetDeferredColumns(const QList<int>& Slots);
  bool ColumnDeferred(int Slot) const;
  virtual void LoadDeferredColumn(TField* Field);
  // Sets one slot of every record read to the value Value gives for the record's values.
  void FillColumn(int Slot, const std::function<QVariant(const QVariantList& Values)>& Value);
  // Close then Open with the default fields kept bound as they are between, their events
  // and notifications as both give them: Drop, at the close, lets the rows' source go;
  // OpenRows, where InternalOpen would run, opens the rows on the same columns and answers
  // true, or false when the columns may differ (the fields then go and come back as a
  // close and an open make them). A dataset that is not open, not browsing, holds pending
  // changes or has other fields is closed and opened.
  void ReopenKeepingFields(const std::function<void()>& Drop, const std::function<bool()>& OpenRows);

private:
  friend class TField;
  friend class TDataSource;

  TRecord* ActiveRec() const;
  // Whether a change of a data field is seen past the record: calculated fields, or a source
  // or link that follows it.
  bool FieldChangesWatched() const;
  // Stores Value in Field straight when nothing watches it (Watched: the dataset's changes
  // are followed); false when it must go through SetValue.
  // Converted: Value as the field converts it, when known.
  bool StoreUnwatched(TField* Field, const QVariant& Value, bool Watched, const QVariant* Converted = nullptr);
  TRecord* CurrentRec() const;
  void OpenInternal();
  // OpenInternal past the events before it: the records cleared, Open run and the first
  // records fetched (a failure leaves the dataset closed), then the events after it.
  void OpenRecords(const std::function<void()>& Open);
  void CloseInternal();
  void BeginInsertAppend(bool Append);
  bool EnsureLoaded(int Index) const;
  bool FetchBlock() const;
  void AddFetchedRows(QList<QVariantList>& Rows) const;
  bool RecordVisible(TRecord* Rec) const;
  bool NeedsProjection() const;
  void RebuildView();
  void CalculateFields(TRecord* Rec);
  void CurrentChanged();
  void RemoveFromRows(TRecord* Rec);
  void InsertIntoRows(TRecord* Rec, int ViewIndex);
  int LocateIndex(const QList<TField*>& Fields, const QVariantList& Values, TLocateOptions Options) const;
  void ApplyOneUpdate(TRecord* Rec);
  void ApplyDefaults();
  TField* NewDefaultField(const TFieldDef& Def);
  void AttachField(TField* Field);
  void DetachField(TField* Field);
  void BindFields();
  void UnbindFields();
  // The fields kept at the last close back in place; false when they do not fit the columns.
  bool RestoreKeptFields();
  void DropKeptFields();
  void UpdateFilter();
  // Loads a deferred column before its values are read.
  void EnsureColumn(const TField* Field) const;
  void LinkSource(TDataSource* Source, bool Link);

  TDataSetState FState = dsInactive;
  bool FBof = true;
  bool FEof = true;
  int FCur = -1;
  int FDisplay = -1;
  bool FFiltered = false;
  bool FCachedUpdates = false;
  bool FDefaultFields = false;
  int FDisableCount = 0;
  QString FFilterText;
  TFilterOptions FFilterOptions;
  TUpdateRecordTypes FUpdateRecordTypes = TUpdateRecordTypes(rtModified | rtInserted | rtUnmodified);
  QPointer<TDataSetUpdateObject> FUpdateObject;
  std::unique_ptr<TFields> FFields;
  std::unique_ptr<TFieldDefs> FFieldDefs;
  std::unique_ptr<TDataSetData> D;
};
