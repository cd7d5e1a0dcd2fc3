/*
 * Puts a data set into a quiet state for batch work and back, and compares its current record with
 * the row stored in the database. Saving moves the event handlers into a list keyed by owner name
 * plus event name and records position, filter and control state; restoring looks the handlers up
 * by the same keys, so both calls need the same list and options. DiscardUpdates wraps its work in
 * such a pair. The comparison builds a select from the key fields, opens the stored row and checks
 * it column by column until one differs.
 */
#include "QXSDataSetState.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TDBDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <cmath>

// ---- TItensDataSetProps ----

namespace {

// One counter per thread, raised only for names of equal length that are compared without regard
// to case.
thread_local quint64 tComparacoesSemCaixa = 0;

// Whether Name is Owner followed by Event, in the case given.
bool Junto(const QString& Name, QStringView Owner, QLatin1String Event, Qt::CaseSensitivity Cs)
{
  // names that differ in length differ without regard to case too
  if (Name.size() != Owner.size() + Event.size())
    return false;
  if (Cs == Qt::CaseInsensitive)
    ++tComparacoesSemCaixa;
  const QStringView n(Name);
  return n.first(Owner.size()).compare(Owner, Cs) == 0 && n.sliced(Owner.size()).compare(Event, Cs) == 0;
}

}  // namespace

quint64 TItensDataSetProps::ComparacoesSemCaixa() { return tComparacoesSemCaixa; }

// The whole name is passed as the owner with an empty event, so both lookups share one matching
// rule.
int TItensDataSetProps::IndexOf(const QString& Name) const { return IndexOf(Name, QLatin1String()); }

int TItensDataSetProps::IndexOf(QStringView Owner, QLatin1String Event) const
{
  // Add keeps one item per name without regard to case: a name in the case asked is that item
  for (size_t i = 0; i < FItems.size(); ++i)
    if (Junto(FItems[i].first, Owner, Event, Qt::CaseSensitive))
      return int(i);
  // Reached only when no name matches exactly, so the usual lookup never pays for case folding. It
  // finds an item saved as "ClientesAFTERPOST" when asked for "CLIENTES" and "AFTERPOST".
  for (size_t i = 0; i < FItems.size(); ++i)
    if (Junto(FItems[i].first, Owner, Event, Qt::CaseInsensitive))
      return int(i);
  return -1;
}

TClasseDefEventos* TItensDataSetProps::Find(const QString& Name) const
{
  const int i = IndexOf(Name);
  return i < 0 ? nullptr : Objects(i);
}

TClasseDefEventos* TItensDataSetProps::Find(QStringView Owner, QLatin1String Event) const
{
  const int i = IndexOf(Owner, Event);
  return i < 0 ? nullptr : Objects(i);
}

void TItensDataSetProps::Add(const QString& Name, std::unique_ptr<TClasseDefEventos> Item)
{
  // The first item under a name wins and a later one is destroyed. A second save into the same
  // list therefore keeps the original handlers instead of replacing them with the cleared ones.
  if (IndexOf(Name) < 0)
    FItems.emplace_back(Name, std::move(Item));
}

void LiberaObjetosLista(TItensDataSetProps& List) { List.Clear(); }

// ---- Saving and restoring ----

namespace {

struct TEventSlot {
  const char* Name;  // in upper case, as its key takes it
  TDataSetNotifyEvent TDataSet::*Member;
};

// The handlers held off during batch work; BeforePost only on request (the last one).
constexpr TEventSlot kSlots[] = {
    {"AFTERINSERT", &TDataSet::AfterInsert}, {"AFTEREDIT", &TDataSet::AfterEdit},
    {"AFTERPOST", &TDataSet::AfterPost},     {"AFTERSCROLL", &TDataSet::AfterScroll},
    {"BEFOREEDIT", &TDataSet::BeforeEdit},   {"BEFORESCROLL", &TDataSet::BeforeScroll},
    {"BEFOREPOST", &TDataSet::BeforePost},
};

// The count cuts kSlots short by its last entry, so BEFOREPOST must stay last and both numbers
// must follow the table's length.
int SlotCount(bool IncludeBeforePost) { return IncludeBeforePost ? 7 : 6; }

// Event is in upper case already.
QString Key(const QString& Owner, const char* Event)
{
  // the event's letters written straight into the key
  const QLatin1String e(Event);
  QString k;
  k.reserve(Owner.size() + e.size());
  k.append(Owner).append(e);
  return k;
}

}  // namespace

// One list serves one data set at a time, since the bookmark, filter and control state are single
// values. Each save needs its restore, or the handlers stay off and the controls disabled.
void SaveDataSetState(TItensDataSetProps& State, TDataSet* DataSet, bool SaveFilter, bool SavePosition,
                      bool IncludeBeforePost)
{
  for (int i = 0; i < SlotCount(IncludeBeforePost); ++i) {
    TDataSetNotifyEvent& handler = DataSet->*kSlots[i].Member;
    // The handler is moved into the list and then cleared explicitly, because a moved-from object
    // need not be empty.
    State.Add(Key(DataSet->Name(), kSlots[i].Name), std::make_unique<TClasseDefEventos>(std::move(handler)));
    handler = nullptr;
  }
  // The position is taken first: switching the filter moves to the first record.
  if (SavePosition)
    State.Bookmark = DataSet->GetBookmark();
  if (SaveFilter && DataSet->Filtered()) {
    State.Filtered = true;
    State.FilterText = DataSet->Filter();
    DataSet->SetFiltered(false);
  }
  // Remembers whether the controls were already disabled by an outer caller. In that case neither
  // this call nor the restore touches them, so the outer caller's state survives.
  State.ControlsDisabled = DataSet->ControlsDisabled();
  if (!State.ControlsDisabled)
    DataSet->DisableControls();
}

// Handlers are copied back, not moved, so the list still holds them afterwards. They return before
// the filter and the position, so the record moves below happen with the handlers in place.
void RestoreDataSetState(TItensDataSetProps& State, TDataSet* DataSet, bool RestoreFilter, bool IncludeBeforePost)
{
  for (int i = 0; i < SlotCount(IncludeBeforePost); ++i)
    if (TClasseDefEventos* saved = State.Find(DataSet->Name(), QLatin1String(kSlots[i].Name)))
      DataSet->*kSlots[i].Member = saved->DataSetEvent;
  // The filter first: switching it on moves to the first record.
  if (RestoreFilter && State.Filtered)
    DataSet->SetFiltered(true);
  // The bookmark is tested first because its row may have gone, or the data set may have been
  // closed, during the batch work.
  if (!State.Bookmark.isEmpty() && DataSet->Active() && DataSet->BookmarkValid(State.Bookmark))
    DataSet->GotoBookmark(State.Bookmark);
  if (!State.ControlsDisabled)
    DataSet->EnableControls();
}

void SaveFieldOnChange(TItensDataSetProps& State, TField* Field)
{
  // The key holds the field name without its data set, so fields of the same name from two data
  // sets need separate lists; otherwise the second handler would be dropped.
  State.Add(Key(Field->FieldName, "ONCHANGE"), std::make_unique<TClasseDefEventos>(std::move(Field->OnChange)));
  Field->OnChange = nullptr;
}

void RestoreFieldOnChange(TItensDataSetProps& State, TField* Field)
{
  if (TClasseDefEventos* saved = State.Find(Field->FieldName, QLatin1String("ONCHANGE")))
    Field->OnChange = saved->FieldEvent;
}

// The flags are stored by position. Fields must not be added, removed or reordered before the
// restore, or flags land on other fields.
void SaveFieldsReadOnly(TDataSet* DataSet, TStatusReadOnly& Flags)
{
  Flags.clear();
  for (TField* f : *DataSet->Fields()) {
    Flags << f->ReadOnly;
    f->ReadOnly = false;
  }
}

void RestoreFieldsReadOnly(TDataSet* DataSet, const TStatusReadOnly& Flags)
{
  // Stops at the shorter of the two, so fields added at the end since the save keep the cleared
  // flag.
  for (int i = 0; i < DataSet->FieldCount() && i < Flags.size(); ++i)
    DataSet->Fields(i)->ReadOnly = Flags.at(i);
}

// Works by position as SaveFieldsReadOnly does, so the same rule on field order holds until the
// restore.
void SaveFieldsRequired(TDataSet* DataSet, TStatusReadOnly& Flags)
{
  Flags.clear();
  for (TField* f : *DataSet->Fields()) {
    Flags << f->Required;
    f->Required = false;
  }
}

void RestoreFieldsRequired(TDataSet* DataSet, const TStatusReadOnly& Flags)
{
  for (int i = 0; i < DataSet->FieldCount() && i < Flags.size(); ++i)
    DataSet->Fields(i)->Required = Flags.at(i);
}

void SetFieldsRequired(TDataSet* DataSet, bool Value)
{
  for (TField* f : *DataSet->Fields())
    f->Required = Value;
}

// ---- Cached updates ----

bool IsCachedDataSet(TDataSet* DataSet)
{
  if (!DataSet || !DataSet->Active())
    return false;
  // A client data set counts as cached by its type alone; a database data set only while
  // CachedUpdates is on.
  if (qobject_cast<TClientDataSet*>(DataSet))
    return true;
  return qobject_cast<TDBDataSet*>(DataSet) && DataSet->CachedUpdates();
}

bool HasPendingUpdates(TDataSet* DataSet)
{
  if (!DataSet || !DataSet->Active())
    return false;
  if (auto* client = qobject_cast<TClientDataSet*>(DataSet))
    return client->ChangeCount() > 0;
  return qobject_cast<TDBDataSet*>(DataSet) && DataSet->CachedUpdates() && DataSet->UpdatesPending();
}

// The filter is off while the changes are dropped. The position is not saved, so the caller can't
// count on the same current record, and BeforePost stays attached.
void DiscardUpdates(TDataSet* DataSet)
{
  if (!DataSet || !DataSet->Active())
    return;
  TItensDataSetProps state;
  SaveDataSetState(state, DataSet, true, false, false);
  try {
    if (auto* client = qobject_cast<TClientDataSet*>(DataSet)) {
      client->CancelUpdates();
    } else if (qobject_cast<TDBDataSet*>(DataSet) && DataSet->CachedUpdates()) {
      DataSet->CancelUpdates();
      DataSet->CommitUpdates();
    }
  } catch (...) {
    // Restored before the error goes on, since the caller has no access to the saved state.
    RestoreDataSetState(state, DataSet, true, false);
    throw;
  }
  RestoreDataSetState(state, DataSet, true, false);
}

// Null entries and closed data sets are skipped, so nothing is opened that was not open before.
// The position is not kept, and an error on one data set leaves the later ones unrefreshed.
void RefreshOpenDataSets(const QList<TDataSet*>& DataSets)
{
  for (TDataSet* ds : DataSets)
    if (ds && ds->Active()) {
      ds->Close();
      ds->Open();
    }
}

void SetDataModuleDatabase(QObject* DataModule)
{
  QString name;
  PlenorbQX()->GetDatabaseName(name);
  // Only direct children of the module are changed; data sets nested deeper keep their database
  // name.
  const QList<TDBDataSet*> sets = DataModule->findChildren<TDBDataSet*>(Qt::FindDirectChildrenOnly);
  for (qsizetype i = sets.size() - 1; i >= 0; --i)
    sets.at(i)->DatabaseName = name;
}

int CountDataSetRecords(TDataSet* DataSet)
{
  if (!DataSet->Filtered())
    return DataSet->RecordCount();
  // With a filter on, the records are counted by walking them, so the position is taken beforehand
  // and the controls are held still. Event handlers stay attached during the walk.
  const TBookmark mark = DataSet->GetBookmark();
  DataSet->DisableControls();
  int count = 0;
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      ++count;
    if (!mark.isEmpty() && DataSet->BookmarkValid(mark))
      DataSet->GotoBookmark(mark);
  } catch (...) {
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
  return count;
}

// ---- Comparing the record with its row ----

int GetColumnDataType(const QString& Table, const QString& Column) { return GetColumnFieldType(Table, Column); }

// Keys A and B on table T give "SELECT * FROM T WHERE A = :A AND B = :B ", with Values in the same
// order. KeyFields must name at least one column, because without any there is no WHERE and the
// whole table is selected.
QString BuildKeySelect(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields, QVariantList& Values)
{
  Values.clear();
  QString sql = QStringLiteral("SELECT * FROM ") + Table;
  for (qsizetype i = 0; i < KeyFields.size(); ++i) {
    const QString key = KeyFields.at(i).trimmed();
    sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral("AND ")) + key + QStringLiteral(" = :") + key + u' ';
    TField* field = DataSet->FieldByName(key);
    // A column whose type is reported as 1 is bound in the field's text form, the others with the
    // field's own value.
    Values << (GetColumnDataType(Table, key) == 1 ? QVariant(field->AsString()) : field->Value());
  }
  return sql;
}

namespace {

bool IsDateTimeType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

// Brings dates, times and date-times to one scale in days, so they can be subtracted. A bare time
// is a fraction of a day: 12:00 is 43200000 / 86400000 = 0.5.
double DateSerial(const QVariant& V)
{
  if (V.typeId() == QMetaType::QDate)
    return DbConvert::DateTimeToSerial(V.toDate().startOfDay());
  if (V.typeId() == QMetaType::QTime)
    return V.toTime().msecsSinceStartOfDay() / 86400000.0;
  return DbConvert::DateTimeToSerial(V.toDateTime());
}

// One column of the stored row against the same field of the dataset.
bool SameValue(TField* Stored, TField* Current)
{
  // The stored column's type picks the rule. Floats are compared as text, so a difference that the
  // text does not show is no change. Memo columns count as equal without being read, so a changed
  // memo goes unnoticed here.
  switch (Stored->DataType) {
  case ftFloat: return Stored->AsString() == Current->AsString();
  case ftMemo:
  case ftFmtMemo: return true;
  default: break;
  }
  if (IsDateTimeType(Stored->DataType)) {
    // Two nulls are equal, and a null against a date is a difference; a null never reaches the
    // subtraction.
    if (Stored->IsNull() || Current->IsNull())
      return Stored->IsNull() == Current->IsNull();
    // The tolerance is a millionth of a day, about 0.086 seconds: values 50 milliseconds apart are
    // equal, values a second apart (about 0.0000116) are not.
    return std::fabs(DateSerial(Stored->Value()) - DateSerial(Current->Value())) < 0.000001;
  }
  return Stored->Value() == Current->Value();
}

// Opens the stored row; false (and no row) when none.
std::unique_ptr<TQXSQuery> OpenStoredRow(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields)
{
  QVariantList values;
  const QString sql = BuildKeySelect(DataSet, Table, KeyFields, values);
  // the main database by its name, else the session's connection
  TDatabase* db = TSession::Default()->FindDatabase(DefaultDatabaseName);
  ResolveDatabase(db);
  return OpenSQLQueryDB(db, sql, values);
}

bool NewRecordPending(TDataSet* DataSet)
{
  // Decides the result when no stored row exists: a query with cached updates pending counts as
  // matching, anything else as different. It asks about the data set as a whole, not about the
  // current record.
  return qobject_cast<TQuery*>(DataSet) && DataSet->CachedUpdates() && DataSet->UpdatesPending();
}

void ShowCompareFailure(const QString& Name)
{
  ShowMessage(QStringLiteral("Impossível comparar registros. Campo ") + Name + QStringLiteral(" não encontrado."));
}

}  // namespace

namespace {

// The column a data field reads, as its dataset's source told it; nullptr when unbound.
const TColumnOrigin* ReadOrigin(const TField* Field)
{
  // The value slot doubles as the index into the field definitions, hence the range check.
  // Calculated and lookup fields are not data fields and have no origin.
  const TDataSet* d = Field->DataSet();
  const int slot = Field->ValueSlot();
  if (!d || Field->FieldKind != fkData || slot < 0 || slot >= d->FieldDefs()->Count())
    return nullptr;
  return &d->FieldDefs()->Items(slot).Origin;
}

}  // namespace

bool ReadsSameColumn(const TField* Field, const TField* Stored)
{
  const TColumnOrigin* a = ReadOrigin(Field);
  const TColumnOrigin* b = ReadOrigin(Stored);
  if (!a || !b)
    return true;
  // by the engine's numbers, else by the names (upper case); unknown on either side: the same
  if (a->TableId && b->TableId)
    return a->TableId == b->TableId && a->ColumnId == b->ColumnId;
  if (a->Column.isEmpty() || b->Column.isEmpty())
    return true;
  return a->Column == b->Column && a->Table == b->Table;
}

bool CompareDataSetRecords(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields)
{
  // Opened outside the try block, so a failure to read the stored row reaches the caller as an
  // exception and not as the message below.
  auto stored = OpenStoredRow(DataSet, Table, KeyFields);
  if (stored->IsEmpty())
    return NewRecordPending(DataSet);
  bool result = true;
  QString name;
  try {
    for (int i = 0; i < stored->FieldCount() && result; ++i) {
      TField* s = stored->Fields(i);
      // Kept outside the try block so that the message can name the column at which the comparison
      // failed.
      name = s->FieldName;
      // Columns the data set lacks are skipped, and so are fields of the same name that read
      // another column, such as a NOME joined in from a second table. Without that test the joined
      // value would look like a change.
      if (TField* c = DataSet->FindField(name); c && ReadsSameColumn(c, s))
        result = SameValue(s, c);
    }
  } catch (const std::exception&) {
    ShowCompareFailure(name);
    return false;
  }
  return result;
}

// Compares just the listed fields, and by name alone, without the origin test of
// CompareDataSetRecords. A name the data set lacks is skipped, but one missing from the stored row
// raises, which shows the message and returns false.
bool CompareDataSetFields(TDataSet* DataSet, const QString& Table, const QStringList& KeyFields,
                          const QStringList& Fields)
{
  auto stored = OpenStoredRow(DataSet, Table, KeyFields);
  if (stored->IsEmpty())
    return NewRecordPending(DataSet);
  bool result = true;
  QString name;
  try {
    for (qsizetype i = 0; i < Fields.size() && result; ++i) {
      name = Fields.at(i).trimmed();
      TField* c = DataSet->FindField(name);
      if (!c)
        continue;
      result = SameValue(stored->FieldByName(name), c);
    }
  } catch (const std::exception&) {
    ShowCompareFailure(name);
    return false;
  }
  return result;
}

void SetHistoricoOrigin(TField* Field, const QString& Table, int Kind)
{
  // Kind 1 selects the long text and every other value the short one: table T with Kind 2 gives
  // "T.HISTORICOCURTO".
  Field->Origin = Table + u'.' + (Kind == 1 ? QStringLiteral("HISTORICOLONGO") : QStringLiteral("HISTORICOCURTO"));
}
