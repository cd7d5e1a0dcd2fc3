/*
 * Holds the rows of a dataset in memory and gives fields, navigation, filtering, searching,
 * editing and cached updates over them. Opening binds each field to a slot number, and rows are
 * then fetched in growing blocks, each row being a list of values indexed by slot. Reads and
 * writes through fields go to whichever record ActiveRec picks: a temporary override, a displayed
 * row, the edit buffer or the current row. An edit works on a buffer that Post copies into the
 * row, and with cached updates the row also joins a log until it is committed or cancelled. State
 * changes and edits reach the linked data sources through DataEvent, and most moves and edits
 * begin with CheckBrowseMode, which posts or cancels what is pending.
 */
#include "TDataSet.h"
#include "DataSetFilter.h"
#include "TDataSource.h"
#include "TField.h"
#include "TUpdateSQL.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>
#include "DbValues.h"

using qxdb::IsNullV;

// One record: its values (data columns, then calculated and lookup fields), and under
// cached updates its status and the values as read.
struct TRecord {
  QVariantList Values;
  // Null while the row holds its values as read. The first cached post of an unmodified row fills
  // it and later posts leave it alone, so it keeps the values from before the first change.
  std::unique_ptr<QVariantList> Orig;
  // Numbered from 1 by NewRecord, so 0 can stand for no record in SerialBeforeInsert. Bookmarks
  // carry this number.
  qint64 Serial = 0;
  TUpdateStatus Status = usUnmodified;
  // The dataset's generation when the calculated fields were last computed. The dataset's own
  // counter starts at 1, so 0 marks a record as not yet calculated.
  quint32 CalcGen = 0;
  // Set when an update attempt ends with uaSkip. CommitUpdates then leaves the record pending
  // instead of treating it as saved.
  bool Skipped = false;
  // The memory of a removed record stays in its chunk until the records are cleared, so a pointer
  // still held to it can be tested with this flag.
  bool Removed = false;
};

namespace {

constexpr int kChunk = 256;
// Each fetch doubles the size of the next one up to kMaxFetch: 64, 128, 256 and so on to 4096. A
// dataset of which only the start is read stays cheap, and a long one needs few round trips.
constexpr int kFirstFetch = 64;

constexpr int kMaxFetch = 4096;
// The most values a dataset keeps in spare value lists over a clear.
constexpr int kSpareValues = 8192;
// Past this many columns names are matched through a hash rather than one by one.
constexpr int kManyColumns = 16;

// Deleted rows are left out by default, which is why NeedsProjection must also look at the count
// of cached deletions and not just at a changed mask.
const TUpdateRecordTypes kDefaultRecordTypes = TUpdateRecordTypes(rtModified | rtInserted | rtUnmodified);

// The first column of each name, case ignored as CaseFoldKey ignores it: an open-addressed
// table of column numbers, names folded as they are hashed and compared (no copies made
// unless a name holds letters past ASCII).
class TColumnNames {
public:
  // The size is a power of two, so the mask can replace a division, and at least twice the column
  // count, so an empty slot is there to end each probe. With 20 columns it grows from 16 to 32 to
  // 64 and the mask is 63. The table keeps a reference to Defs, which must outlive it and stay
  // unchanged.
  explicit TColumnNames(const TFieldDefs& Defs) : FDefs(Defs)
  {
    const int n = Defs.Count();
    int size = 16;
    while (size < 2 * n)
      size *= 2;
    FMask = size - 1;
    FSlots.assign(size_t(size), -1);
    for (int i = 0; i < n; ++i) {
      const QString& name = Defs.Items(i).Name;
      // Linear probing from the hashed slot, wrapping at the end. Columns enter in ascending order
      // and a name already present is not entered again, so the lowest column number of a repeated
      // name stays.
      for (size_t at = Hash(name) & FMask;; at = (at + 1) & FMask) {
        const int c = FSlots[at];
        if (c < 0) {
          FSlots[at] = i;
          break;
        }
        if (Same(Defs.Items(c).Name, name))
          break;
      }
    }
  }
  // The first column named Name, -1 for none.
  int First(const QString& Name) const
  {
    // The probe ends at the match or at an empty slot, whose stored -1 is itself the answer for an
    // unknown name.
    for (size_t at = Hash(Name) & FMask;; at = (at + 1) & FMask) {
      const int c = FSlots[at];
      if (c < 0 || Same(FDefs.Items(c).Name, Name))
        return c;
    }
  }

private:
  static char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
  static size_t Hash(const char16_t* P, qsizetype N, bool& Ascii)
  {
    size_t h = 1469598103934665603ULL;
    char16_t any = 0;
    for (qsizetype i = 0; i < N; ++i) {
      // Gathers the bits of every character, so a single comparison after the loop tells whether
      // all of them were ASCII.
      any |= P[i];
      h = (h ^ Fold(P[i])) * 1099511628211ULL;
    }
    Ascii = any < 0x80;
    return h ^ (h >> 29);
  }
  // A name with letters past ASCII is hashed again from its CaseFoldKey. Names that Same holds
  // equal must get the same hash, or the probe would start at another slot and miss the column.
  static size_t Hash(const QString& Name)
  {
    bool ascii;
    const size_t h = Hash(reinterpret_cast<const char16_t*>(Name.constData()), Name.size(), ascii);
    if (ascii)
      return h;
    const QString key = CaseFoldKey(Name);
    return Hash(reinterpret_cast<const char16_t*>(key.constData()), key.size(), ascii);
  }
  // The quick pass settles ASCII names of equal length. If it fails, the folded keys are compared
  // when either name holds a character past ASCII, even for different lengths, since folding
  // decides equality there.
  static bool Same(const QString& A, const QString& B)
  {
    const qsizetype n = A.size();
    const char16_t* a = reinterpret_cast<const char16_t*>(A.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(B.constData());
    char16_t any = 0;
    if (n == B.size()) {
      qsizetype i = 0;
      for (; i < n && Fold(a[i]) == Fold(b[i]); ++i)
        any |= a[i];
      if (i == n && any < 0x80)
        return true;
    }
    // letters past ASCII fold as CaseFoldKey folds them
    for (const QString* s : {&A, &B})
      for (const QChar c : *s)
        if (c.unicode() >= 0x80)
          return CaseFoldKey(A) == CaseFoldKey(B);
    return false;
  }
  const TFieldDefs& FDefs;
  std::vector<int> FSlots;
  size_t FMask = 0;
};

// Being noreturn, it can stand as the default branch of a state switch, and the code after the
// switch may rely on one of the accepted states.
[[noreturn]] void NotEditing()
{
  throw EDatabaseError(QStringLiteral("Conjunto de dados não está em modo de edição ou inserção"));
}

// Turns a record's status into the bit RecordVisible tests against FUpdateRecordTypes.
TUpdateRecordType RecordType(TUpdateStatus s)
{
  switch (s) {
  case usModified: return rtModified;
  case usInserted: return rtInserted;
  case usDeleted: return rtDeleted;
  default: return rtUnmodified;
  }
}

}  // namespace

// The private store behind a dataset. Chunks own the records, while All, View, UpdateLog, Inserted
// and Override hold plain pointers into them, so these must be emptied whenever the chunks are
// reused, as ClearRecords does.
struct TDataSetData {
  // Records are allocated in chunks and never move.
  std::vector<std::unique_ptr<TRecord[]>> Chunks;
  // Starts as if a chunk were full, so the first NewRecord allocates one.
  int ChunkUsed = kChunk;
  std::vector<TRecord*> All;  // every record read or inserted, in order
  std::vector<char> Deferred;  // by slot: the records do not hold the column's values yet
  int DeferredCount = 0;
  // Kept up to date just while Projected is true. Otherwise Rows gives All and this list is not
  // consulted, so code that adds or removes rows has to treat the two cases apart.
  std::vector<TRecord*> View;  // the records shown, when some are hidden
  bool Projected = false;
  bool EndOfData = true;
  int FetchSize = kFirstFetch;
  // Not reset when the records are cleared, so a bookmark taken before a clear does not match a
  // row fetched after it.
  qint64 Serial = 0;
  // Data columns plus calculated and lookup fields. Lists coming from a fetch may be shorter,
  // which is why readers check the size and writers resize first.
  int SlotCount = 0;
  int CalcCount = 0;
  std::vector<TField*> CalcFields;
  // The buffer that fields read and write in dsEdit and dsInsert. The row in All keeps its stored
  // values until InternalPost copies the buffer over them, so a cancel just drops the buffer.
  TRecord EditRec;
  TRecord KeyRec;
  TRecord* Override = nullptr;  // record that fields read while set
  TRecord* Inserted = nullptr;  // the new record while inserting
  // Lets Cancel go back to the row that was current before an insert, even if its index has
  // changed. It is 0 when there was none.
  qint64 SerialBeforeInsert = 0;
  bool Modified = false;
  std::unique_ptr<TFilterExpression> FilterExpr;
  // what FilterExpr was compiled from: the text, the options and each field's name, type
  // and slot at the time
  struct TFilterKey {
    QString Text;
    TFilterOptions Options;
    quint64 Generation = 0;
    std::vector<std::tuple<const TField*, QString, TFieldType, int>> Fields;
    bool operator==(const TFilterKey&) const = default;
  } FilterKey;
  std::vector<TRecord*> UpdateLog;  // pending cached changes, in the order they were made
  int DeletedCount = 0;  // cached deletions kept in All
  QList<TDataSource*> Sources;
  // The state when the controls were disabled, compared with the state on enabling to tell whether
  // they missed a change.
  TDataSetState DisableState = dsInactive;
  // what the controls hear when enabled again: the fields made anew when the dataset
  // was closed or changed its layout meanwhile
  TDataEvent EnableEvent = deDataSetChange;
  quint32 CalcGen = 1;
  // Default fields kept over a close: the columns they were made for, the field list open
  // (with its name index) and as the close left it.
  std::vector<TField*> Kept;
  TFieldDefs KeptDefs;
  QList<TField*> KeptOpen, KeptClosed;
  QHash<QString, TField*> KeptIndex;
  bool KeptIndexed = false;
  quint64 KeptGeneration = 0;
  // the bindings of KeptOpen: each field's kind, slot and column number, and the slot counts
  struct TKeptBinding {
    TFieldKind Kind;
    int Slot, FieldNo;
  };
  std::vector<TKeptBinding> KeptBindings;
  // the fields CreateFields made alone, with their columns, until they are bound
  std::vector<std::pair<TField*, int>> Made;
  int KeptCalcCount = 0, KeptSlotCount = 0;

  // SlotCount nulls, which a record being inserted shares as its stored values until the post
  // gives it the edited ones (a write to it copies it first, as to any shared list)
  QVariantList NullRow;
  // Value lists of cleared records, emptied in place, for the next inserts' edit buffers: at
  // most as many as the dataset inserted between two clears, each held by nothing else
  std::vector<QVariantList> Spare;
  int InsertsSinceClear = 0;

  std::vector<TRecord*>& Rows() { return Projected ? View : All; }
  // Made again when the number of slots has changed since it was last used.
  const QVariantList& NullValues()
  {
    if (NullRow.size() != SlotCount)
      NullRow = QVariantList(SlotCount);
    return NullRow;
  }
  // Gives a numbered record that is in no list yet; the caller fills it and puts it in All, and in
  // View when needed.
  TRecord* NewRecord()
  {
    if (ChunkUsed == kChunk) {
      Chunks.push_back(std::make_unique<TRecord[]>(kChunk));
      ChunkUsed = 0;
    }
    TRecord* r = &Chunks.back()[ChunkUsed++];
    r->Serial = ++Serial;
    return r;
  }
  // A list of SlotCount nulls for a new record's edit buffer: a spare one when there is one.
  QVariantList NewValues()
  {
    ++InsertsSinceClear;
    while (!Spare.empty()) {
      // A spare list left from another layout has the wrong length and is thrown away here rather
      // than resized.
      QVariantList v = std::move(Spare.back());
      Spare.pop_back();
      if (v.size() == SlotCount)
        return v;
    }
    return QVariantList(SlotCount);
  }
  // Lets a record's values go. While fewer than Keep are kept, a list of SlotCount values
  // that nothing else holds (a copy someone holds stays as it is) is kept as a spare one,
  // emptied in one pass: only a value that holds something runs its destructor, and a null
  // takes its place.
  void DropValues(QVariantList& Values, size_t Keep)
  {
    // A list that is shared must not be emptied in place: writing to it would first copy it, which
    // costs what the reuse is meant to save. Such a list is just released.
    if (Spare.size() >= Keep || Values.size() != SlotCount || !Values.isDetached()) {
      Values = QVariantList();
      return;
    }
    for (QVariant *v = Values.data(), *end = v + Values.size(); v != end; ++v)
      if (v->data_ptr().typeInterface()) {
        std::destroy_at(v);
        std::construct_at(v);
      }
    Spare.push_back(std::move(Values));
  }
  // Empties the dataset's record store and ends fetching. The destructor passes false, as no
  // insert will follow. Every TRecord pointer obtained before the call is dead after it.
  void ClearRecords(bool KeepLists = true)
  {
    // the spare lists serve as many inserts as the dataset made between two clears, no more
    // than a bounded number of values
    size_t keep = 0;
    if (KeepLists) {
      std::erase_if(Spare, [this](const QVariantList& L) { return L.size() != SlotCount; });
      // With 20 slots the bound is 8192 / 20 = 409 lists. After 100 inserts and no spare lists
      // left, 100 are kept; after 1000 inserts, 409. At least one is allowed however many slots
      // there are.
      keep = std::min(std::max(Spare.size(), size_t(InsertsSinceClear)),
                      size_t(std::max(1, kSpareValues / std::max(1, SlotCount))));
    }
    InsertsSinceClear = 0;
    if (Spare.size() > keep)
      Spare.resize(keep);
    // the first block stays for the next records, the ones it held emptied
    if (!Chunks.empty()) {
      for (size_t c = 0; c < Chunks.size(); ++c) {
        // All chunks but the last are full, and ChunkUsed counts the last one.
        const int used = c + 1 == Chunks.size() ? ChunkUsed : kChunk;
        for (int i = 0; i < used; ++i)
          DropValues(Chunks[c][i].Values, keep);
      }
      // Just the part of the first chunk that was handed out needs resetting, the rest being in
      // its initial state already. This has to be worked out before the resize, while the number
      // of chunks still tells whether the first one was full.
      const int used = Chunks.size() == 1 ? ChunkUsed : kChunk;
      Chunks.resize(1);
      for (int i = 0; i < used; ++i)
        Chunks.front()[i] = TRecord();
      ChunkUsed = 0;
    }
    All.clear();
    View.clear();
    UpdateLog.clear();
    DeletedCount = 0;
    Override = nullptr;
    Inserted = nullptr;
    // Nothing can be fetched after a plain clear. A caller that wants rows again must set this to
    // false itself, as OpenRecords and TDataSet::ClearRecords do.
    EndOfData = true;
    FetchSize = kFirstFetch;
  }
};

namespace {

// Sets a record for fields to read and a temporary state; restores both on exit.
class TTempRecord {
public:
  // Writes the state directly instead of through SetState, so no deUpdateState goes out and the
  // Modified flag survives. The previous override is saved, so uses can nest, and the destructor
  // restores both when an event handler throws as well.
  TTempRecord(TDataSetData* D, TRecord* Rec, TDataSetState* StatePtr = nullptr, TDataSetState Temp = dsBrowse)
      : FD(D), FSaved(D->Override), FStatePtr(StatePtr), FSavedState(StatePtr ? *StatePtr : dsBrowse)
  {
    D->Override = Rec;
    if (StatePtr)
      *StatePtr = Temp;
  }
  ~TTempRecord()
  {
    FD->Override = FSaved;
    if (FStatePtr)
      *FStatePtr = FSavedState;
  }

private:
  TDataSetData* FD;
  TRecord* FSaved;
  TDataSetState* FStatePtr;
  TDataSetState FSavedState;
};

}  // namespace

TDataSet::TDataSet(QObject* Owner)
    : QObject(Owner), FFields(std::make_unique<TFields>(this)), FFieldDefs(std::make_unique<TFieldDefs>()),
      D(std::make_unique<TDataSetData>())
{}

// The state goes to inactive first, so that whatever the sources or fields ask during the teardown
// finds no active record.
TDataSet::~TDataSet()
{
  FState = dsInactive;
  D->ClearRecords(false);
  DropKeptFields();
  // Works on a copy, since LinkSource changes the list when a source lets go of the dataset.
  const auto sources = D->Sources;
  for (TDataSource* s : sources)
    s->SetDataSet(nullptr);
  const auto fields = FFields->FList;
  FFields->FList.clear();
  FFields->Forget();
  for (TField* f : fields) {
    // Each field is cut off before it may be deleted, so its destruction cannot reach back into a
    // dataset that is half gone. Fields with another parent are cut off too but left to their
    // owner.
    f->FDataSet = nullptr;
    if (f->parent() == this || (f->FDefaultField && !f->parent()))
      delete f;
  }
}

// ---- fields ----

TField* TDataSet::Fields(int Index) const { return FFields->Fields(Index); }

int TDataSet::FieldCount() const { return FFields->Count(); }

TField* TDataSet::FieldByName(const QString& FieldName) const { return FFields->FieldByName(FieldName); }

TField* TDataSet::FindField(const QString& FieldName) const { return FFields->FindField(FieldName); }

TField* TDataSet::FindFieldLatin1(const char* FieldName) const { return FFields->FindFieldLatin1(FieldName); }

// Builds a QString just when the Latin-1 search misses, leaving the miss to be handled as
// FieldByName handles it.
TField* TDataSet::FieldByNameLatin1(const char* FieldName) const
{
  if (TField* f = FFields->FindFieldLatin1(FieldName))
    return f;
  return FieldByName(QString::fromLatin1(FieldName));
}

TField* TDataSet::FieldByNumber(int FieldNo) const { return FFields->FieldByNumber(FieldNo); }

void TDataSet::GetFieldNames(QStringList& List) const { FFields->GetFieldNames(List); }

// Names are separated by semicolons, trimmed, and empty parts dropped: "A; B;;C" gives the fields
// A, B and C in that order.
void TDataSet::GetFieldList(QList<TField*>& List, const QString& FieldNames) const
{
  List.clear();
  for (const QString& n : FieldNames.split(u';')) {
    const QString name = n.trimmed();
    if (!name.isEmpty())
      List.append(FieldByName(name));
  }
}

// One name gives the plain value, several give a list in the order of the names. KeyList undoes
// the same convention, so the result can be passed as key values to Lookup.
QVariant TDataSet::FieldValues(const QString& FieldNames) const
{
  QList<TField*> fields;
  GetFieldList(fields, FieldNames);
  if (fields.size() == 1)
    return fields.first()->Value();
  QVariantList out;
  for (TField* f : fields)
    out.append(f->Value());
  return out;
}

void TDataSet::SetFieldValues(const QString& FieldNames, const QVariant& Values)
{
  QList<TField*> fields;
  GetFieldList(fields, FieldNames);
  if (fields.size() == 1) {
    fields.first()->SetValue(Values);
    return;
  }
  const QVariantList list = Values.toList();
  // A list shorter than the names gives an invalid variant for the fields past its end, so these
  // are set to null.
  for (int i = 0; i < fields.size(); ++i)
    fields.at(i)->SetValue(list.value(i));
}

void TDataSet::AttachField(TField* Field)
{
  Field->FDataSet = this;
  FFields->FList.append(Field);
  FFields->Added(Field);
  DataEvent(deFieldListChange);
}

// With its slot back at -1 the field reads as null through FieldValueRef and a write through
// SetFieldData is refused, instead of touching a value list it no longer belongs to.
void TDataSet::DetachField(TField* Field)
{
  FFields->FList.removeOne(Field);
  FFields->Forget();
  auto& calc = D->CalcFields;
  calc.erase(std::remove(calc.begin(), calc.end(), Field), calc.end());
  Field->FDataSet = nullptr;
  Field->FSlot = -1;
  Field->FFieldNo = 0;
}

TField* TDataSet::NewDefaultField(const TFieldDef& Def)
{
  // owned by the dataset without being its child: made and freed at every opening, they
  // cost no child events
  TField* f = CreateFieldOfType(Def.DataType, nullptr);
  f->FieldName = Def.Name;
  // The size of the column is carried over just for text and byte types; other types keep the size
  // their field class starts with.
  if (Def.DataType == ftString || Def.DataType == ftFixedChar || Def.DataType == ftWideString ||
      Def.DataType == ftBytes || Def.DataType == ftVarBytes)
    f->Size = Def.Size;
  f->Required = Def.Required;
  f->FDataSet = this;
  f->FDefaultField = true;
  return f;
}

void TDataSet::CreateFields()
{
  // Data fields for every column the persistent fields do not cover, in column order,
  // ahead of the calculated and lookup fields.
  int pos = 0;
  // the fields as FindField finds them: the first of an exact name, else of the name
  // without case. Without fields of its own the dataset only meets the fields made here,
  // which a repeated column name skips whichever of them is found.
  const bool own = !FFields->FList.isEmpty();
  if (!own) {
    // only the fields made here: one per name, at its first column
    const TColumnNames names(*FFieldDefs);
    D->Made.clear();
    for (int i = 0; i < FFieldDefs->Count(); ++i) {
      const TFieldDef& def = FFieldDefs->Items(i);
      // A later column with the same name gets no field, so a lookup by name leads to the first
      // one.
      if (names.First(def.Name) == i) {
        TField* f = NewDefaultField(def);
        FFields->FList.append(f);
        // Remembers the column beside the field, so BindFields can skip the search by name.
        D->Made.push_back({f, i});
      }
    }
    FFields->Forget();
    FDefaultFields = true;
    return;
  }
  QHash<QString, TField*> exact, folded;
  folded.reserve(FFields->FList.size() + FFieldDefs->Count());
  auto remember = [&](TField* F, const QString& Key) {
    if (own && !exact.contains(F->FieldName))
      exact.insert(F->FieldName, F);
    if (!folded.contains(Key))
      folded.insert(Key, F);
  };
  for (TField* f : FFields->FList)
    remember(f, CaseFoldKey(f->FieldName));
  for (int i = 0; i < FFieldDefs->Count(); ++i) {
    const TFieldDef& def = FFieldDefs->Items(i);
    const QString key = CaseFoldKey(def.Name);
    TField* existing = own ? exact.value(def.Name) : nullptr;
    if (!existing)
      existing = folded.value(key);
    if (existing) {
      // A data field that already covers the column is moved up to the next place in column order.
      // One found before that place was put there by an earlier column of the same name and stays.
      const int at = FFields->FList.indexOf(existing);
      if (existing->FieldKind == fkData && at >= pos) {
        if (at != pos)
          FFields->Forget();
        FFields->FList.move(at, pos++);
      }
      // A field of any kind with the column's name prevents a default one. New fields go in at
      // pos: with one calculated field Total and the columns Id and Name, the list ends as Id,
      // Name, Total.
      continue;
    }
    TField* f = NewDefaultField(def);
    FFields->FList.insert(pos++, f);
    FFields->Added(f);
    remember(f, key);
  }
  FDefaultFields = true;
}

// Gives each field its slot. Data and internally calculated fields take the index of their column,
// and the others get slots after the last column. A data field without a column stops the opening
// with an exception.
void TDataSet::BindFields()
{
  const int columns = FFieldDefs->Count();
  int calc = 0;
  D->CalcFields.clear();
  // the fields CreateFields has just made alone, at the columns it made them for
  const auto made = std::exchange(D->Made, {});
  if (!made.empty() && made.size() == size_t(FFields->FList.size())) {
    bool same = true;
    // The shortcut holds just if the list is still exactly the one CreateFields left: the same
    // fields in the same order, with names that still match their columns. Any difference leads to
    // the search by name below.
    for (size_t i = 0; i < made.size() && same; ++i)
      same = made[i].first == FFields->FList.at(qsizetype(i)) &&
             made[i].first->FieldName == FFieldDefs->Items(made[i].second).Name;
    if (same) {
      for (const auto& [f, i] : made) {
        f->FFieldNo = FFieldDefs->Items(i).FieldNo;
        f->FSlot = i;
      }
      D->CalcCount = 0;
      D->SlotCount = columns;
      return;
    }
  }
  // wide rows: the first column of each name (case ignored) found once
  std::optional<TColumnNames> positions;
  if (columns > kManyColumns)
    positions.emplace(*FFieldDefs);
  for (TField* f : FFields->FList) {
    if (f->FieldKind == fkData || f->FieldKind == fkInternalCalc) {
      const int i = positions ? positions->First(f->FieldName) : FFieldDefs->IndexOf(f->FieldName);
      if (i < 0)
        throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(f->FieldName));
      f->FFieldNo = FFieldDefs->Items(i).FieldNo;
      f->FSlot = i;
    } else {
      f->FFieldNo = 0;
      // With 5 columns and 2 calculated fields, these get the slots 5 and 6, and SlotCount becomes
      // 7.
      f->FSlot = columns + calc++;
      D->CalcFields.push_back(f);
    }
  }
  D->CalcCount = calc;
  D->SlotCount = columns + calc;
}

void TDataSet::UnbindFields()
{
  for (TField* f : FFields->FList) {
    f->FSlot = -1;
    f->FFieldNo = 0;
  }
  D->CalcFields.clear();
  D->CalcCount = 0;
}

// ---- field values ----

TRecord* TDataSet::CurrentRec() const
{
  auto& rows = D->Rows();
  return FCur >= 0 && FCur < int(rows.size()) ? rows[FCur] : nullptr;
}

// The order matters. An override wins, so events and calculations see their own record; then a
// display row other than the current one, so that a grid can paint it during an edit; and last the
// record the state calls for. Null means there is nothing to read.
TRecord* TDataSet::ActiveRec() const
{
  if (D->Override)
    return D->Override;
  if (FDisplay >= 0 && FDisplay != FCur) {
    auto& rows = D->Rows();
    if (FDisplay < int(rows.size()))
      return rows[FDisplay];
  }
  switch (FState) {
  case dsInactive:
  case dsOpening: return nullptr;
  case dsEdit:
  case dsInsert: return &D->EditRec;
  case dsSetKey: return &D->KeyRec;
  default: return CurrentRec();
  }
}

const QVariant& TDataSet::FieldValueRef(const TField* Field) const
{
  static const QVariant kNull;
  const int s = Field->FSlot;
  // The deferred column is loaded before the record is looked up, because filling it can resize
  // the value lists. The returned reference points into the record and holds just until its values
  // are changed or replaced.
  if (D->DeferredCount > 0 && s >= 0 && s < int(D->Deferred.size()) && D->Deferred[size_t(s)])
    EnsureColumn(Field);
  const TRecord* r = ActiveRec();
  if (!r)
    return kNull;
  if (s < 0 || s >= r->Values.size())
    return kNull;
  return r->Values.at(s);
}

const QVariantList* TDataSet::ActiveRecordValues() const
{
  const TRecord* r = ActiveRec();
  return r ? &r->Values : nullptr;
}

// Null while any column is still deferred, since the raw list would show such a column without its
// values and give no hint of it.
const QVariantList* TDataSet::LoadedRecordValues() const
{
  return D->DeferredCount > 0 ? nullptr : ActiveRecordValues();
}

// The old value is the one from before the cached changes, or the stored value when there are
// none. An inserted record has no old values and gives null, as does a dataset in dsInsert unless
// an override chooses another record.
const QVariant& TDataSet::FieldOldValueRef(const TField* Field) const
{
  static const QVariant kNull;
  if (Field->FieldKind != fkData)
    return FieldValueRef(Field);
  EnsureColumn(Field);
  if (!D->Override && FState == dsInsert)
    return kNull;
  const TRecord* r = D->Override ? D->Override : CurrentRec();
  if (!r || r->Status == usInserted)
    return kNull;
  const QVariantList& v = r->Orig ? *r->Orig : r->Values;
  const int s = Field->FSlot;
  return s >= 0 && s < v.size() ? v.at(s) : kNull;
}

const QVariantList* TDataSet::LoadedOldRecordValues() const
{
  if (D->DeferredCount > 0 || (!D->Override && FState == dsInsert))
    return nullptr;
  const TRecord* r = D->Override ? D->Override : CurrentRec();
  if (!r || r->Status == usInserted)
    return nullptr;
  return r->Orig ? r->Orig.get() : &r->Values;
}

// Reads the stored row and not the edit buffer, so during an edit it gives the value from before
// the edit.
QVariant TDataSet::GetFieldCurValue(const TField* Field) const
{
  EnsureColumn(Field);
  const TRecord* r = D->Override ? D->Override : CurrentRec();
  const int s = Field->FSlot;
  return r && s >= 0 && s < r->Values.size() ? r->Values.at(s) : QVariant();
}

// Must come after the fields are bound, because it sizes its flags by SlotCount. Slots out of
// range or named twice are skipped, so the count stays equal to the number of flags set.
void TDataSet::SetDeferredColumns(const QList<int>& Slots)
{
  D->Deferred.assign(size_t(std::max(D->SlotCount, 0)), 0);
  D->DeferredCount = 0;
  for (int s : Slots)
    if (s >= 0 && s < int(D->Deferred.size()) && !D->Deferred[size_t(s)]) {
      D->Deferred[size_t(s)] = 1;
      ++D->DeferredCount;
    }
}

bool TDataSet::ColumnDeferred(int Slot) const
{
  return Slot >= 0 && Slot < int(D->Deferred.size()) && D->Deferred[size_t(Slot)];
}

void TDataSet::LoadDeferredColumn(TField*) {}

void TDataSet::EnsureColumn(const TField* Field) const
{
  const int s = Field->FSlot;
  if (D->DeferredCount == 0 || !ColumnDeferred(s))
    return;
  // marked loaded first: the load reads the dataset's own fields
  D->Deferred[size_t(s)] = 0;
  --D->DeferredCount;
  try {
    const_cast<TDataSet*>(this)->LoadDeferredColumn(const_cast<TField*>(Field));
  } catch (...) {
    // A failed load puts the mark back, so the next read tries again. The flags are tested again
    // because the load itself may have cleared or rebuilt them.
    if (s < int(D->Deferred.size()) && !D->Deferred[size_t(s)]) {
      D->Deferred[size_t(s)] = 1;
      ++D->DeferredCount;
    }
    throw;
  }
}

// Fills the column in every record read so far, hidden ones included. Value is called with the
// record's list before the slot is written.
void TDataSet::FillColumn(int Slot, const std::function<QVariant(const QVariantList& Values)>& Value)
{
  if (Slot < 0)
    return;
  for (TRecord* r : D->All) {
    QVariant v = Value(r->Values);
    if (r->Values.size() <= Slot)
      r->Values.resize(std::max<qsizetype>(Slot + 1, D->SlotCount));
    // The original values get the same value, or a late load would look like a change made by the
    // user.
    if (r->Orig) {
      if (r->Orig->size() <= Slot)
        r->Orig->resize(std::max<qsizetype>(Slot + 1, D->SlotCount));
      (*r->Orig)[Slot] = v;
    }
    r->Values[Slot] = std::move(v);
  }
}

// Stores straight into the active record, with no validation, no read-only check and no event. It
// does nothing when there is no record or the field is unbound.
void TDataSet::SetFieldNewValue(TField* Field, const QVariant& Value)
{
  TRecord* r = ActiveRec();
  const int s = Field->FSlot;
  if (!r || s < 0)
    return;
  if (r->Values.size() < D->SlotCount)
    r->Values.resize(D->SlotCount);
  r->Values[s] = Value;
}

// The checked way to store a value: the state must allow writing, data fields are closed while
// calculated fields are computed, and ReadOnly is waived for key and filter buffers. Validation
// runs before anything is stored, so a refused value leaves the record as it was.
void TDataSet::SetFieldData(TField* Field, const QVariant& Value)
{
  const TDataSetState st = FState;
  switch (st) {
  case dsEdit:
  case dsInsert:
  case dsSetKey:
  case dsCalcFields:
  case dsFilter:
  case dsNewValue:
  case dsInternalCalc: break;
  default: NotEditing();
  }
  if (Field->FieldKind == fkData) {
    if (st == dsCalcFields)
      NotEditing();
    if (Field->ReadOnly && st != dsSetKey && st != dsFilter)
      throw EDatabaseError(QStringLiteral("O campo '%1' não pode ser modificado").arg(Field->DisplayName()));
    if (st != dsSetKey)
      Field->Validate(Value);
  }
  TRecord* r = ActiveRec();
  const int s = Field->FSlot;
  if (!r || s < 0)
    NotEditing();
  if (r->Values.size() < D->SlotCount)
    r->Values.resize(D->SlotCount);
  r->Values[s] = Value;
  // Writes made while calculating, filtering or setting new values stay silent. An event from
  // there would run the field's Change and notify the controls in the middle of a temporary state.
  if (st != dsCalcFields && st != dsFilter && st != dsNewValue && st != dsInternalCalc)
    DataEvent(deFieldChange, reinterpret_cast<qintptr>(Field));
}

// Calculated fields count even with the controls disabled, because DataEvent recomputes them
// before it looks at the disable count. Data sources are not notified while disabled, so they are
// asked after that test.
bool TDataSet::FieldChangesWatched() const
{
  if (AutoCalcFields && D->CalcCount)
    return true;
  if (FDisableCount != 0)
    return false;
  // read through a const list: walking it must not detach it
  for (const TDataSource* s : std::as_const(D->Sources)) {
    if (s->OnDataChange)
      return true;
    for (const TDataLink* l : s->DataLinks())
      if (l->Active() && l->FollowsFieldChanges())
        return true;
  }
  return false;
}

// Stores a value without events when nobody would notice the difference. False means nothing was
// stored, and the caller must go through SetValue. Converted, when given, has to be what
// ConvertValue would make of Value.
bool TDataSet::StoreUnwatched(TField* Field, const QVariant& Value, bool Watched, const QVariant* Converted)
{
  TRecord* r = FState == dsInsert || FState == dsEdit ? ActiveRec() : nullptr;
  const int s = Field->FSlot;
  if (Watched || !r || s < 0 || Field->DataSet() != this || Field->FieldKind != fkData || Field->ReadOnly ||
      Field->OnValidate || Field->OnChange)
    return false;
  QVariant v = qxdb::IsNullV(Value) ? QVariant() : Converted ? *Converted : Field->ConvertValue(Value);
  // descendants may store a text otherwise than given (an empty one as null): a text is stored
  // straight only when it is null or a text of something
  const TFieldType t = Field->DataType;
  if ((t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo) && !qxdb::IsNullV(v) &&
      (v.typeId() != QMetaType::QString || static_cast<const QString*>(v.constData())->isEmpty()))
    return false;
  if (r->Values.size() < D->SlotCount)
    r->Values.resize(D->SlotCount);
  r->Values[s] = std::move(v);
  // Set by hand, as no deFieldChange passes through DataEvent here. Without it CheckBrowseMode
  // would cancel the record instead of posting it.
  D->Modified = true;
  return true;
}

void TDataSet::SetUnwatchedValue(TField* Field, const QVariant& Value)
{
  if (!StoreUnwatched(Field, Value, FieldChangesWatched()))
    Field->SetValue(Value);
}

void TDataSet::TUnwatchedValues::Set(TField* Field, const QVariant& Value)
{
  if (FDataSet->StoreUnwatched(Field, Value, FWatched))
    return;
  Field->SetValue(Value);
  // SetValue may have run handlers that link controls or set events, so the remembered answer is
  // asked for again. After a silent store nothing can have changed and it is kept.
  FWatched = FDataSet->FieldChangesWatched();
}

void TDataSet::TUnwatchedValues::SetConverted(TField* Field, const QVariant& Value, const QVariant& Converted)
{
  if (FDataSet->StoreUnwatched(Field, Value, FWatched, &Converted))
    return;
  Field->SetValue(Value);
  FWatched = FDataSet->FieldChangesWatched();
}

// Empties an open dataset and leaves it open, at no record. D->ClearRecords also ends fetching, so
// the dropped rows are not read again. Pending changes are refused because their records would
// vanish with the rest.
void TDataSet::DropRows()
{
  CheckActive();
  if (FState != dsBrowse || UpdatesPending())
    throw EDatabaseError(
        QStringLiteral("Não é possível descartar as linhas de um conjunto de dados em edição ou com alterações "
                       "pendentes"));
  InternalDropRows();
  FDisplay = -1;
  D->ClearRecords();
  D->Deferred.clear();
  D->DeferredCount = 0;
  D->Modified = false;
  FCur = -1;
  FBof = FEof = true;
  CurrentChanged();
  DataEvent(deDataSetChange);
}

// All or nothing: each field is checked before the first value is written, so false leaves the
// record untouched. Values are stored as given, without ConvertValue or Validate, so they must
// already have the fields' types.
bool TDataSet::StoreUnwatchedValues(const QList<TField*>& Fields, const QVariantList& Values)
{
  TRecord* r = FState == dsInsert || FState == dsEdit ? ActiveRec() : nullptr;
  if (!r || Fields.size() != Values.size() || FieldChangesWatched())
    return false;
  for (const TField* f : Fields)
    if (f->DataSet() != this || f->FieldKind != fkData || f->FSlot < 0 || f->ReadOnly || f->OnValidate || f->OnChange)
      return false;
  if (r->Values.size() < D->SlotCount)
    r->Values.resize(D->SlotCount);
  for (qsizetype i = 0; i < Fields.size(); ++i)
    r->Values[Fields.at(i)->FSlot] = Values.at(i);
  D->Modified = true;
  return true;
}

// ---- notifications ----

void TDataSet::LinkSource(TDataSource* Source, bool Link)
{
  if (Link) {
    if (!D->Sources.contains(Source))
      D->Sources.append(Source);
  } else {
    D->Sources.removeOne(Source);
  }
}

// Walks from the source to its dataset and on to that dataset's own source. A true answer means
// that linking this dataset to DataSource would close a loop of masters and details.
bool TDataSet::IsLinkedTo(TDataSource* DataSource) const
{
  for (TDataSource* s = DataSource; s;) {
    TDataSet* ds = s->DataSet();
    if (!ds)
      break;
    if (ds == this)
      return true;
    s = ds->GetDataSource();
  }
  return false;
}

void TDataSet::GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields)
{
  MasterFields.clear();
  DetailFields.clear();
}

void TDataSet::GetDetailDataSets(QList<TDataSet*>& List) const
{
  List.clear();
  for (TDataSource* s : std::as_const(D->Sources))
    for (TDataLink* l : s->DataLinks())
      if (TDataSet* d = l->DetailDataSet())
        if (!List.contains(d))
          List.append(d);
}

// A field change is handled in a fixed order: the record is marked modified, the calculated fields
// are recomputed, the field's Change runs, and then the sources hear of it. Listeners therefore
// read calculated values that fit the new data.
void TDataSet::DataEvent(TDataEvent Event, qintptr Info)
{
  switch (Event) {
  case deFieldChange: {
    auto* f = reinterpret_cast<TField*>(Info);
    if (f->FieldKind == fkData || f->FieldKind == fkInternalCalc)
      D->Modified = true;
    if (FState != dsSetKey) {
      if (AutoCalcFields && D->CalcCount && f->FieldKind == fkData)
        CalculateFields(ActiveRec());
      f->Change();
    }
    break;
  }
  case deDataSetChange:
  case deDataSetScroll:
  // Raising the generation makes the calculated values of all records out of date at once. They
  // are computed again when a record is next shown, filtered, searched or made current.
  case deLayoutChange: ++D->CalcGen; break;
  default: break;
  }
  if (FDisableCount != 0) {
    // Closing or a layout change while disabled means the controls' field pointers may be stale,
    // so they get deLayoutChange on enabling. Other events are dropped, as the closing event
    // covers them.
    if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange)
      D->EnableEvent = deLayoutChange;
    return;
  }
  const auto sources = D->Sources;
  // A handler may unlink a source during the loop. The copy keeps the walk valid, and this test
  // skips a source that is no longer linked.
  for (TDataSource* s : sources)
    if (D->Sources.contains(s))
      s->DataEvent(Event, Info);
}

void TDataSet::DisableControls()
{
  if (FDisableCount == 0) {
    D->DisableState = FState;
    D->EnableEvent = deDataSetChange;
  }
  ++FDisableCount;
}

// Calls nest, and just the last one notifies. Sources hear of a state change if there was one,
// then get a single data event provided the dataset was open both before and now. A surplus call
// does nothing.
void TDataSet::EnableControls()
{
  if (FDisableCount == 0)
    return;
  if (--FDisableCount != 0)
    return;
  if (D->DisableState != FState)
    DataEvent(deUpdateState);
  if (D->DisableState != dsInactive && FState != dsInactive)
    DataEvent(D->EnableEvent);
}

// ---- events ----

void TDataSet::DoBeforeOpen()
{
  if (BeforeOpen)
    BeforeOpen(this);
}
void TDataSet::DoAfterOpen()
{
  if (AfterOpen)
    AfterOpen(this);
}
void TDataSet::DoBeforeClose()
{
  if (BeforeClose)
    BeforeClose(this);
}
void TDataSet::DoAfterClose()
{
  if (AfterClose)
    AfterClose(this);
}
void TDataSet::DoBeforeInsert()
{
  if (BeforeInsert)
    BeforeInsert(this);
}
void TDataSet::DoAfterInsert()
{
  if (AfterInsert)
    AfterInsert(this);
}
void TDataSet::DoBeforeEdit()
{
  if (BeforeEdit)
    BeforeEdit(this);
}
void TDataSet::DoAfterEdit()
{
  if (AfterEdit)
    AfterEdit(this);
}
void TDataSet::DoBeforePost()
{
  if (BeforePost)
    BeforePost(this);
}
void TDataSet::DoAfterPost()
{
  if (AfterPost)
    AfterPost(this);
}
void TDataSet::DoBeforeCancel()
{
  if (BeforeCancel)
    BeforeCancel(this);
}
void TDataSet::DoAfterCancel()
{
  if (AfterCancel)
    AfterCancel(this);
}
void TDataSet::DoBeforeDelete()
{
  if (BeforeDelete)
    BeforeDelete(this);
}
void TDataSet::DoAfterDelete()
{
  if (AfterDelete)
    AfterDelete(this);
}
void TDataSet::DoBeforeScroll()
{
  if (BeforeScroll)
    BeforeScroll(this);
}
void TDataSet::DoAfterScroll()
{
  if (AfterScroll)
    AfterScroll(this);
}
void TDataSet::DoBeforeRefresh()
{
  if (BeforeRefresh)
    BeforeRefresh(this);
}
void TDataSet::DoAfterRefresh()
{
  if (AfterRefresh)
    AfterRefresh(this);
}
void TDataSet::DoOnNewRecord()
{
  if (OnNewRecord)
    OnNewRecord(this);
}
void TDataSet::DoOnCalcFields()
{
  if (OnCalcFields)
    OnCalcFields(this);
}

// ---- state ----

void TDataSet::SetState(TDataSetState Value)
{
  // Setting the state it already has leaves the Modified flag alone and sends nothing. A real
  // change clears the flag, so a new edit starts as unmodified.
  if (FState == Value)
    return;
  FState = Value;
  D->Modified = false;
  DataEvent(deUpdateState);
}

bool TDataSet::Modified() const { return D->Modified; }

void TDataSet::CheckActive() const
{
  if (FState == dsInactive || FState == dsOpening)
    throw EDatabaseError(QStringLiteral("Não é possível executar esta operação em um conjunto de dados fechado"));
}

void TDataSet::CheckInactive() const
{
  if (Active())
    throw EDatabaseError(QStringLiteral("Não é possível executar esta operação em um conjunto de dados aberto"));
}

void TDataSet::CheckCanModify() const
{
  if (!CanModify())
    throw EDatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
}

// Runs Op until it succeeds or the handler gives up. Without a handler the action stays daFail and
// the error goes on to the caller. Any answer other than daFail and daAbort runs Op again, so Op
// must be repeatable after a failure.
void TDataSet::CheckOperation(const std::function<void()>& Op, const TDataSetErrorEvent& Handler)
{
  for (;;) {
    try {
      Op();
      return;
    } catch (EDatabaseError& E) {
      TDataAction action = daFail;
      if (Handler)
        Handler(this, E, action);
      if (action == daFail)
        throw;
      if (action == daAbort)
        Abort();
    }
  }
}

// ---- opening and closing ----

void TDataSet::SetActive(bool Value)
{
  if (Value == Active())
    return;
  if (Value)
    OpenInternal();
  else
    CloseInternal();
}

void TDataSet::OpenInternal()
{
  DoBeforeOpen();
  OpenRecords([this] { InternalOpen(); });
}

// Shared by a normal opening and by ReopenKeepingFields. While the state is dsOpening, ActiveRec
// gives no record. A failure sets the dataset inactive and undoes the opening, dropping errors of
// that cleanup so the caller sees the first one.
void TDataSet::OpenRecords(const std::function<void()>& Open)
{
  FState = dsOpening;
  try {
    D->ClearRecords();
    Open();
    D->EndOfData = false;
    D->FetchSize = kFirstFetch;
    // The filter and the Projected flag must be ready before the first fetch, because
    // AddFetchedRows decides with them which records enter View.
    UpdateFilter();
    D->Projected = NeedsProjection();
    FCur = EnsureLoaded(0) ? 0 : -1;
  } catch (...) {
    FState = dsInactive;
    try {
      InternalClose();
    } catch (...) {
    }
    throw;
  }
  FBof = true;
  FEof = FCur < 0;
  // the first record's calculated fields are there before the controls read it
  FState = dsBrowse;
  D->Modified = false;
  CurrentChanged();
  DataEvent(deUpdateState);
  DoAfterOpen();
  if (!IsEmpty())
    DoAfterScroll();
}

// Closes and opens again with the same events as Close and Open, but leaves the fields bound. Drop
// releases the old rows and OpenRows fetches anew, answering false when the columns differ. Edits,
// pending updates, own data fields or KeepDefaultFields being off lead to the full close and open.
void TDataSet::ReopenKeepingFields(const std::function<void()>& Drop, const std::function<bool()>& OpenRows)
{
  if (!Active() || FState != dsBrowse || UpdatesPending() || !FDefaultFields || !KeepDefaultFields) {
    Close();
    Open();
    return;
  }
  const quint64 fields = FFields->Generation();
  const int count = FFields->Count();
  // the close: what InternalClose drops but the fields' bindings
  DoBeforeClose();
  FDisplay = -1;
  D->Override = nullptr;
  D->EditRec = TRecord();
  SetState(dsInactive);
  try {
    Drop();
    D->ClearRecords();
    D->Deferred.clear();
    D->DeferredCount = 0;
    D->FilterExpr.reset();
    D->Projected = false;
    D->Made.clear();
  } catch (...) {
    FCur = -1;
    FBof = FEof = true;
    try {
      InternalClose();
    } catch (...) {
    }
    throw;
  }
  FCur = -1;
  FBof = FEof = true;
  DoAfterClose();
  DoBeforeOpen();
  OpenRecords([&] {
    // fields changed by the events, or other columns: unbound and bound again
    if (FFields->Generation() != fields || FFields->Count() != count || !OpenRows()) {
      InternalClose();
      InternalOpen();
    }
  });
}

// Sources learn of the inactive state while the fields are still bound. InternalClose then drops
// records and bindings, and AfterClose runs when all of it is done.
void TDataSet::CloseInternal()
{
  DoBeforeClose();
  FDisplay = -1;
  D->Override = nullptr;
  D->EditRec = TRecord();
  SetState(dsInactive);
  InternalClose();
  FCur = -1;
  FBof = FEof = true;
  DoAfterClose();
}

void TDataSet::InternalOpen()
{
  InternalInitFieldDefs();
  bool persistentData = false;
  for (TField* f : FFields->FList)
    if (f->FieldKind == fkData)
      persistentData = true;
  FDefaultFields = false;
  // Own data fields rule out default ones, so the kept fields are tried just without them. If they
  // do not fit, they are freed before new ones are made.
  if (persistentData || !RestoreKeptFields()) {
    DropKeptFields();
    if (!persistentData)
      CreateFields();
    BindFields();
  }
}

// Takes back the default fields of the last close when columns, own fields and kinds are
// unchanged, saving their creation and binding. False tells the caller to build them anew; slots
// written before the refusal do no harm, as they are dropped or bound again.
bool TDataSet::RestoreKeptFields()
{
  if (D->Kept.empty() || !KeepDefaultFields || FFields->FList != D->KeptClosed)
    return false;
  const int n = FFieldDefs->Count();
  if (n != D->KeptDefs.Count())
    return false;
  // defs of the generation kept are the very defs kept: compared only when made again
  if (FFieldDefs->Generation() != D->KeptDefs.Generation())
    for (int i = 0; i < n; ++i)
      if (!(FFieldDefs->Items(i) == D->KeptDefs.Items(i)))
        return false;
  // the fields bind as they were bound: the same columns, the same fields of the same kinds;
  // each takes its binding as it is checked (a refusal drops or binds them all again)
  const QList<TField*>& open = D->KeptOpen;
  if (D->KeptBindings.size() != size_t(open.size()))
    return false;
  const TFieldDef* defs = n > 0 ? &FFieldDefs->Items(0) : nullptr;
  TField* const* campos = open.constData();
  const auto* ligacoes = D->KeptBindings.data();
  D->CalcFields.clear();
  for (qsizetype i = 0; i < open.size(); ++i) {
    TField* f = campos[i];
    const auto& b = ligacoes[i];
    if (f->FieldKind != b.Kind)
      return false;
    if (b.Kind != fkData && b.Kind != fkInternalCalc) {
      D->CalcFields.push_back(f);
    } else {
      if (b.Slot < 0 || b.Slot >= n)
        return false;
      // the names are mostly spelt alike: the exact comparison first
      // (a default field's name shares its text with its column's: seen without reading it)
      const QString& coluna = defs[b.Slot].Name;
      const bool mesmo = f->FieldName.constData() == coluna.constData() && f->FieldName.size() == coluna.size();
      if (!mesmo && f->FieldName != coluna && f->FieldName.compare(coluna, Qt::CaseInsensitive) != 0)
        return false;
    }
    f->FSlot = b.Slot;
    f->FFieldNo = b.FieldNo;
  }
  D->CalcCount = D->KeptCalcCount;
  D->SlotCount = D->KeptSlotCount;
  FFields->FList = std::exchange(D->KeptOpen, {});
  FFields->FByName = std::exchange(D->KeptIndex, {});
  FFields->FIndexed = D->KeptIndexed;
  // the very list of that opening: what was found in it by name holds again
  FFields->FGeneration = D->KeptGeneration;
  for (TField* f : D->Kept)
    f->FDataSet = this;
  // The fields belong to the open list again. Emptying Kept keeps DropKeptFields from deleting
  // them.
  D->Kept.clear();
  D->KeptClosed.clear();
  D->KeptDefs.Clear();
  D->KeptBindings.clear();
  FDefaultFields = true;
  return true;
}

void TDataSet::DropKeptFields()
{
  const std::vector<TField*> kept = std::exchange(D->Kept, {});
  D->KeptOpen.clear();
  D->KeptClosed.clear();
  D->KeptIndex.clear();
  D->KeptDefs.Clear();
  D->KeptBindings.clear();
  for (TField* f : kept)
    delete f;  // detached already
}

void TDataSet::InternalInitFieldDefs() {}

// The base has no source of rows. A descendant adds up to the asked number of rows to the list and
// returns whether more may follow; false or an empty list ends the fetching, and rows delivered
// together with false still count.
bool TDataSet::InternalFetch(int, QList<QVariantList>&) { return false; }

void TDataSet::InternalClose()
{
  D->ClearRecords();
  D->Deferred.clear();
  D->DeferredCount = 0;
  D->FilterExpr.reset();
  D->Projected = false;
  D->Made.clear();
  // Kinds, slots and column numbers are saved before UnbindFields resets them.
  if (FDefaultFields && KeepDefaultFields) {
    DropKeptFields();
    D->KeptBindings.reserve(size_t(FFields->FList.size()));
    for (const TField* f : FFields->FList)
      D->KeptBindings.push_back({f->FieldKind, f->FSlot, f->FFieldNo});
    D->KeptCalcCount = D->CalcCount;
    D->KeptSlotCount = D->SlotCount;
  }
  UnbindFields();
  if (FDefaultFields && KeepDefaultFields) {
    D->KeptOpen = FFields->FList;
    D->KeptIndex = FFields->FByName;
    D->KeptIndexed = FFields->FIndexed;
    D->KeptGeneration = FFields->FGeneration;
    D->KeptDefs = *FFieldDefs;
    QList<TField*> rest;
    D->Kept.reserve(size_t(D->KeptOpen.size()));
    // Default fields are detached and owned by Kept until the next opening, while the dataset's
    // own fields stay listed. KeptClosed remembers that remainder, so fields added or removed
    // while closed are noticed.
    for (TField* f : D->KeptOpen) {
      if (f->FDefaultField) {
        f->FDataSet = nullptr;
        D->Kept.push_back(f);
      } else
        rest << f;
    }
    FFields->FList = rest;
    D->KeptClosed = rest;
    FFields->Forget();
    FDefaultFields = false;
  }
  // Reached with the flag still set just when fields are not kept. The list is put right first and
  // the default fields are deleted after.
  if (FDefaultFields) {
    QList<TField*> rest, made;
    for (TField* f : std::as_const(FFields->FList))
      (f->FDefaultField ? made : rest) << f;
    FFields->FList = rest;
    FFields->Forget();
    for (TField* f : made) {
      f->FDataSet = nullptr;
      delete f;
    }
    FDefaultFields = false;
  }
}

// Unlike the clear in D, this leaves the end of data open, so the next access fetches again from
// wherever InternalFetch stands.
void TDataSet::ClearRecords()
{
  D->ClearRecords();
  D->EndOfData = false;
  FCur = -1;
  FBof = FEof = true;
  FDisplay = -1;
}

// ---- fetching ----

bool TDataSet::FetchBlock() const
{
  if (D->EndOfData)
    return false;
  QList<QVariantList> rows;
  rows.reserve(D->FetchSize);
  const bool more = const_cast<TDataSet*>(this)->InternalFetch(D->FetchSize, rows);
  if (!more || rows.isEmpty())
    D->EndOfData = true;
  D->FetchSize = std::min(D->FetchSize * 2, kMaxFetch);
  AddFetchedRows(rows);
  return !rows.isEmpty();
}

void TDataSet::AddFetchedRows(QList<QVariantList>& Rows) const
{
  for (QVariantList& row : Rows) {
    TRecord* r = D->NewRecord();
    r->Values = std::move(row);
    D->All.push_back(r);
    if (D->Projected && RecordVisible(r))
      D->View.push_back(r);
  }
}

bool TDataSet::EnsureLoaded(int Index) const
{
  // Goes on fetching while the filter hides what arrives, so an index beyond the visible rows can
  // read the whole source. A negative index fetches nothing and gives false.
  while (Index >= int(D->Rows().size()) && !D->EndOfData)
    FetchBlock();
  return Index >= 0 && Index < int(D->Rows().size());
}

void TDataSet::FetchAll() const
{
  while (!D->EndOfData)
    FetchBlock();
}

// Counts the visible rows fetched so far and fetches none, whereas RecordCount reads to the end
// first.
int TDataSet::LoadedRecordCount() const { return int(D->Rows().size()); }

bool TDataSet::FetchMoreRecords() { return FetchBlock(); }

bool TDataSet::AllRecordsLoaded() const { return D->EndOfData; }

// ---- visibility ----

bool TDataSet::NeedsProjection() const
{
  return FFiltered || FUpdateRecordTypes != kDefaultRecordTypes || D->DeletedCount > 0;
}

// Tests from cheap to dear: removed, being inserted, status, compiled filter, then the event. A
// record being inserted shows whatever the filter says, as its values are still in the edit
// buffer.
bool TDataSet::RecordVisible(TRecord* Rec) const
{
  if (Rec->Removed)
    return false;
  if (Rec == D->Inserted)
    return true;
  if (!(FUpdateRecordTypes & RecordType(Rec->Status)))
    return false;
  if (FFiltered) {
    if (D->FilterExpr && !D->FilterExpr->Evaluate(Rec->Values))
      return false;
    if (OnFilterRecord) {
      auto* self = const_cast<TDataSet*>(this);
      // The handler may read calculated fields, so they are brought up to date before the record
      // is offered to it.
      if (D->CalcCount && Rec->CalcGen != D->CalcGen)
        self->CalculateFields(Rec);
      bool accept = true;
      TTempRecord temp(D.get(), Rec, &self->FState, dsFilter);
      OnFilterRecord(self, accept);
      if (!accept)
        return false;
    }
  }
  return true;
}

// Decides again which records show and finds a place for the cursor. With A, B, C, D loaded and B
// current, a filter that leaves A and D moves to D, the first shown after B; one that leaves just
// A moves to A, the last shown.
void TDataSet::RebuildView()
{
  // Taken before Projected changes, because FCur counts within the list used so far.
  TRecord* keep = CurrentRec();
  int keepAll = -1;
  if (keep) {
    const auto it = std::find(D->All.begin(), D->All.end(), keep);
    keepAll = it == D->All.end() ? -1 : int(it - D->All.begin());
  }
  D->Projected = NeedsProjection();
  D->View.clear();
  if (D->Projected)
    for (TRecord* r : D->All)
      if (RecordVisible(r))
        D->View.push_back(r);
  auto& rows = D->Rows();
  FCur = -1;
  if (keepAll >= 0) {
    // The kept record, or the first shown record after it, or the last one.
    for (int i = keepAll; i < int(D->All.size()) && FCur < 0; ++i) {
      TRecord* r = D->All[i];
      if (!D->Projected) {
        FCur = i;
      } else {
        const auto it = std::find(rows.begin(), rows.end(), r);
        if (it != rows.end())
          FCur = int(it - rows.begin());
      }
    }
  }
  if (FCur < 0 && EnsureLoaded(0))
    FCur = keepAll >= 0 ? int(rows.size()) - 1 : 0;
  FBof = FCur <= 0;
  FEof = rows.empty();
  if (FCur < 0)
    FBof = FEof = true;
}

void TDataSet::UpdateFilter()
{
  const QString text = EngineFilterText().trimmed();
  if (text.isEmpty()) {
    D->FilterExpr.reset();
    return;
  }
  TDataSetData::TFilterKey key{text, FFilterOptions, FFields->Generation(), {}};
  key.Fields.reserve(size_t(FFields->FList.size()));
  for (const TField* f : FFields->FList)
    key.Fields.emplace_back(f, f->FieldName, f->DataType, f->FSlot);
  // the same text over the same fields compiles to the same expression
  if (D->FilterExpr && key == D->FilterKey)
    return;
  // a text changed only in its whole numbers takes them into the compiled expression
  if (D->FilterExpr && key.Options == D->FilterKey.Options && key.Generation == D->FilterKey.Generation &&
      key.Fields == D->FilterKey.Fields && D->FilterExpr->Rebind(text)) {
    D->FilterKey = std::move(key);
    return;
  }
  // Dropped before compiling, so a text that fails to compile leaves no expression behind and the
  // old key cannot match by mistake.
  D->FilterExpr.reset();
  D->FilterExpr = std::make_unique<TFilterExpression>(this, text, FFilterOptions);
  D->FilterKey = std::move(key);
}

void TDataSet::SetFilter(const QString& Value)
{
  if (Value == FFilterText)
    return;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    const QString old = FFilterText;
    FFilterText = Value;
    try {
      UpdateFilter();
    } catch (...) {
      // A text that does not compile is refused whole: the former text returns and is compiled
      // again before the error goes on. While closed or unfiltered the text is just stored, and an
      // error in it shows on opening or filtering.
      FFilterText = old;
      UpdateFilter();
      throw;
    }
    RebuildView();
    First();
  } else {
    FFilterText = Value;
  }
}

void TDataSet::SetFiltered(bool Value)
{
  if (Value == FFiltered) {
    // Filtering again re-applies the filter (OnFilterRecord may answer differently now).
    if (Value && Active()) {
      CheckBrowseMode();
      UpdateFilter();
      RebuildView();
      First();
    }
    return;
  }
  if (Active()) {
    CheckBrowseMode();
    FFiltered = Value;
    try {
      UpdateFilter();
    } catch (...) {
      FFiltered = !Value;
      throw;
    }
    RebuildView();
    First();
  } else {
    FFiltered = Value;
  }
}

void TDataSet::SetFilterOptions(TFilterOptions Value)
{
  if (Value == FFilterOptions)
    return;
  FFilterOptions = Value;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    UpdateFilter();
    RebuildView();
    First();
  }
}

// ---- calculated fields ----

void TDataSet::CalculateFields(TRecord* Rec)
{
  if (!D->CalcCount || !Rec)
    return;
  if (Rec->Values.size() < D->SlotCount)
    Rec->Values.resize(D->SlotCount);
  TTempRecord temp(D.get(), Rec, &FState, dsCalcFields);
  // Emptied first, so a field the handler does not set ends as null and not with its former value.
  for (TField* f : D->CalcFields)
    Rec->Values[f->FSlot] = QVariant();
  for (TField* f : D->CalcFields) {
    if (f->FieldKind != fkLookup)
      continue;
    TDataSet* lds = f->LookupDataSet.data();
    if (!lds || !lds->Active() || f->KeyFields.isEmpty())
      continue;
    const QVariant keys = FieldValues(f->KeyFields);
    // Lookups come before the event, so OnCalcFields can use their results. Lookup leaves the
    // cursor of the other dataset where it is.
    Rec->Values[f->FSlot] = lds->Lookup(f->LookupKeyFields, keys, f->LookupResultField);
  }
  DoOnCalcFields();
  Rec->CalcGen = D->CalcGen;
}

void TDataSet::CurrentChanged()
{
  if (D->CalcCount)
    if (TRecord* r = CurrentRec())
      CalculateFields(r);
}

void TDataSet::Resync()
{
  CheckActive();
  CurrentChanged();
  DataEvent(deDataSetChange);
}

// Makes fields read another row without moving the cursor or sending events. A negative index, the
// current row or a row that does not exist turns this off again.
void TDataSet::SetDisplayRecord(int Index)
{
  if (Index < 0 || Index == FCur || !EnsureLoaded(Index)) {
    FDisplay = -1;
    return;
  }
  FDisplay = Index;
  TRecord* r = D->Rows()[Index];
  if (D->CalcCount && r->CalcGen != D->CalcGen)
    CalculateFields(r);
}

// ---- navigation ----

bool TDataSet::IsEmpty() const
{
  if (!Active())
    return true;
  return !EnsureLoaded(0);
}

int TDataSet::RecordCount() const
{
  CheckActive();
  FetchAll();
  return int(D->Rows().size());
}

int TDataSet::RecNo() const { return FCur + 1; }

// A pending edit is posted or cancelled before the index is tested, so that happens even when the
// index turns out not to exist and the cursor stays.
void TDataSet::MoveToIndex(int Index)
{
  CheckBrowseMode();
  if (!EnsureLoaded(Index))
    return;
  DoBeforeScroll();
  FCur = Index;
  FBof = FEof = false;
  CurrentChanged();
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

// Moves the cursor without events or calculation, so the caller has to follow up, for example with
// Resync. With 5 rows, 9 becomes index 4 and -3 becomes 0; an empty dataset gives -1.
void TDataSet::SetCurrentRecordIndex(int Index)
{
  if (Index < 0 || !EnsureLoaded(Index))
    Index = Index < 0 ? (EnsureLoaded(0) ? 0 : -1) : int(D->Rows().size()) - 1;
  FCur = Index;
  FBof = FEof = FCur < 0;
}

void TDataSet::SetRecNo(int Value) { MoveToIndex(Value - 1); }

void TDataSet::First()
{
  CheckBrowseMode();
  DoBeforeScroll();
  FCur = EnsureLoaded(0) ? 0 : -1;
  FBof = true;
  FEof = FCur < 0;
  CurrentChanged();
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Last()
{
  CheckBrowseMode();
  DoBeforeScroll();
  FetchAll();
  FCur = int(D->Rows().size()) - 1;
  FEof = true;
  FBof = FCur < 0;
  CurrentChanged();
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

// Returns the rows really moved. At index 3 of 10 rows, a distance of 10 stops at index 9, sets
// FEof and returns 6. On the last row, Next moves 0 but sets FEof, which ends a reading loop. The
// scroll events run even if nothing moves, while sources hear just of real moves.
int TDataSet::MoveBy(int Distance)
{
  CheckBrowseMode();
  DoBeforeScroll();
  int moved = 0;
  if ((Distance > 0 && !FEof) || (Distance < 0 && !FBof)) {
    FBof = false;
    FEof = false;
    const int from = FCur;
    if (Distance > 0) {
      const int target = FCur + Distance;
      if (EnsureLoaded(target)) {
        FCur = target;
      } else {
        FCur = int(D->Rows().size()) - 1;
        FEof = true;
      }
    } else {
      const int target = FCur + Distance;
      if (target >= 0) {
        FCur = target;
      } else {
        FCur = D->Rows().empty() ? -1 : 0;
        FBof = true;
      }
    }
    if (FCur < 0)
      FBof = FEof = true;
    moved = FCur - from;
    if (moved != 0) {
      CurrentChanged();
      DataEvent(deDataSetScroll, moved);
    }
  }
  DoAfterScroll();
  return moved;
}

// ---- bookmarks ----

TBookmark TDataSet::GetBookmark() const
{
  TRecord* r = FState == dsInsert ? D->Inserted : CurrentRec();
  if (!Active() || !r)
    return TBookmark();
  // unprojected, the current position is the record's place among all records
  qint64 hint = -1;
  if (!D->Projected && FCur >= 0 && FCur < int(D->All.size()) && D->All[FCur] == r)
    hint = FCur;
  else if (const auto it = std::find(D->All.begin(), D->All.end(), r); it != D->All.end())
    hint = qint64(it - D->All.begin());
  TBookmark b(16, Qt::Uninitialized);
  std::memcpy(b.data(), &r->Serial, 8);
  std::memcpy(b.data() + 8, &hint, 8);
  return b;
}

namespace {
TRecord* FindSerial(const std::vector<TRecord*>& All, const TBookmark& B, int* AllIndex)
{
  if (B.size() != 16)
    return nullptr;
  qint64 serial, hint;
  std::memcpy(&serial, B.constData(), 8);
  std::memcpy(&hint, B.constData() + 8, 8);
  // The hint counts just if the serial at that place agrees. Rows inserted or removed since shift
  // positions, and then the whole list is searched. AllIndex is left untouched when nothing is
  // found.
  if (hint >= 0 && hint < qint64(All.size()) && All[hint]->Serial == serial) {
    *AllIndex = int(hint);
    return All[hint];
  }
  for (size_t i = 0; i < All.size(); ++i)
    if (All[i]->Serial == serial) {
      *AllIndex = int(i);
      return All[i];
    }
  return nullptr;
}
}  // namespace

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const
{
  int ai;
  TRecord* r = Active() ? FindSerial(D->All, Bookmark, &ai) : nullptr;
  return r && !r->Removed && RecordVisible(r);
}

// A record that is gone or hidden by the filter raises an error, and the cursor stays where it
// was.
void TDataSet::GotoBookmark(const TBookmark& Bookmark)
{
  // the bookmark of no record (an empty dataset) goes nowhere
  if (Bookmark.isEmpty())
    return;
  CheckBrowseMode();
  int ai = -1;
  TRecord* r = FindSerial(D->All, Bookmark, &ai);
  int index = -1;
  if (r && !r->Removed) {
    if (!D->Projected) {
      index = ai;
    } else {
      const auto it = std::find(D->View.begin(), D->View.end(), r);
      if (it != D->View.end())
        index = int(it - D->View.begin());
    }
  }
  if (index < 0)
    throw EDatabaseError(QStringLiteral("Registro não encontrado"));
  DoBeforeScroll();
  FCur = index;
  FBof = FEof = false;
  CurrentChanged();
  DataEvent(deDataSetChange);
  DoAfterScroll();
}

// Orders by place among all records, hidden ones included. An empty bookmark comes before the
// others, and a record no longer found has index -1 and so comes before those that are.
int TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) const
{
  if (A.isEmpty() || B.isEmpty())
    return A.isEmpty() == B.isEmpty() ? 0 : (A.isEmpty() ? -1 : 1);
  int ia = -1, ib = -1;
  FindSerial(D->All, A, &ia);
  FindSerial(D->All, B, &ib);
  return ia < ib ? -1 : (ia == ib ? 0 : 1);
}

// ---- searching ----

namespace {

// A null key matches just null values. Case and partial matching apply when both sides are text;
// Currency pairs compare as Currency, and a Double on either side makes both compare as Double. A
// value that cannot be converted is compared as stored.
bool MatchValue(const TField* Field, const QVariant& Raw, const QVariant& Key, TLocateOptions Options)
{
  if (IsNullV(Key))
    return IsNullV(Raw);
  if (IsNullV(Raw))
    return false;
  QVariant v;
  try {
    v = Field->ConvertValue(Raw);
  } catch (const Exception&) {
    v = Raw;
  }
  if (v.typeId() == QMetaType::QString && Key.typeId() == QMetaType::QString) {
    const Qt::CaseSensitivity cs = (Options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString s = v.toString(), k = Key.toString();
    if (Options & loPartialKey)
      return s.startsWith(k, cs);
    return s.compare(k, cs) == 0;
  }
  if (v.typeId() == qMetaTypeId<Currency>() && Key.typeId() == qMetaTypeId<Currency>())
    return v.value<Currency>() == Key.value<Currency>();
  if (v.typeId() == QMetaType::Double || Key.typeId() == QMetaType::Double)
    return v.toDouble() == Key.toDouble();
  return v == Key;
}

}  // namespace

// Searches the shown rows from the first, fetching as it goes, so a miss reads to the end. It
// moves nothing and returns the index or -1. All fields must match, and a key missing from Values
// is taken as null.
int TDataSet::LocateIndex(const QList<TField*>& Fields, const QVariantList& Values, TLocateOptions Options) const
{
  // Keys converted once to the fields' types; text keys of text fields stay text.
  QVariantList keys;
  for (int i = 0; i < Fields.size(); ++i) {
    const QVariant k = Values.value(i);
    QVariant c = k;
    if (!IsNullV(k)) {
      try {
        c = Fields.at(i)->ConvertValue(k);
      } catch (const Exception&) {
        c = k;
      }
      if (c.typeId() == QMetaType::QString && k.typeId() == QMetaType::QString)
        c = k;  // no truncation of partial or long keys
    }
    keys << c;
  }
  bool needCalc = false;
  for (TField* f : Fields)
    if (f->FieldKind != fkData)
      needCalc = true;
  // The loop reads the value lists directly and not through the fields, so deferred columns must
  // be loaded beforehand.
  for (TField* f : Fields)
    EnsureColumn(f);
  auto* self = const_cast<TDataSet*>(this);
  for (int i = 0; EnsureLoaded(i); ++i) {
    TRecord* r = D->Rows()[i];
    if (needCalc && r->CalcGen != D->CalcGen)
      self->CalculateFields(r);
    bool ok = true;
    for (int k = 0; k < Fields.size() && ok; ++k) {
      const int s = Fields.at(k)->FSlot;
      ok = MatchValue(Fields.at(k), s < r->Values.size() ? r->Values.at(s) : QVariant(), keys.at(k), Options);
    }
    if (ok)
      return i;
  }
  return -1;
}

namespace {
// Lets a single key be given as a plain value, without wrapping it in a list.
QVariantList KeyList(const QVariant& KeyValues, int Count)
{
  if (Count == 1 && KeyValues.typeId() != QMetaType::QVariantList)
    return {KeyValues};
  return KeyValues.toList();
}
}  // namespace

// On a miss the cursor stays and no change is announced, though BeforeScroll has already run and a
// pending edit was posted or cancelled.
bool TDataSet::Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options)
{
  CheckBrowseMode();
  QList<TField*> fields;
  GetFieldList(fields, KeyFields);
  DoBeforeScroll();
  const int index = LocateIndex(fields, KeyList(KeyValues, fields.size()), Options);
  if (index < 0)
    return false;
  FCur = index;
  FBof = FEof = false;
  CurrentChanged();
  DataEvent(deDataSetChange);
  DoAfterScroll();
  return true;
}

QVariant TDataSet::Lookup(const QString& KeyFields, const QVariant& KeyValues, const QString& ResultFields)
{
  CheckActive();
  QList<TField*> fields;
  GetFieldList(fields, KeyFields);
  const int index = LocateIndex(fields, KeyList(KeyValues, fields.size()), {});
  if (index < 0)
    return QVariant();
  TRecord* r = D->Rows()[index];
  if (D->CalcCount && r->CalcGen != D->CalcGen)
    CalculateFields(r);
  // The found record is read through an override, so neither the cursor nor the controls notice
  // the search.
  TTempRecord temp(D.get(), r);
  return FieldValues(ResultFields);
}

bool TDataSet::FindRecordIndex(const std::function<bool(const QVariantList&)>& Match, int& Index) const
{
  for (int i = 0; EnsureLoaded(i); ++i)
    if (Match(D->Rows()[i]->Values)) {
      Index = i;
      return true;
    }
  Index = -1;
  return false;
}

const QVariantList* TDataSet::CurrentRecordValues() const
{
  TRecord* r = CurrentRec();
  return r ? &r->Values : nullptr;
}

QVariantList& TDataSet::KeyBuffer()
{
  if (D->KeyRec.Values.size() < D->SlotCount)
    D->KeyRec.Values.resize(D->SlotCount);
  return D->KeyRec.Values;
}

// ---- editing ----

bool TDataSet::GetCanModify() const { return true; }

// Translates a place among shown rows into one among all. With A, B, C, D loaded and B, D shown,
// inserting at 1 puts the new record just before D in both lists: A, B, C, new, D and B, new, D.
// Past the last shown row it goes to the end of both.
void TDataSet::InsertIntoRows(TRecord* Rec, int ViewIndex)
{
  auto& all = D->All;
  if (D->Projected) {
    auto& view = D->View;
    int allIndex = int(all.size());
    if (ViewIndex < int(view.size())) {
      const auto it = std::find(all.begin(), all.end(), view[ViewIndex]);
      allIndex = int(it - all.begin());
    }
    all.insert(all.begin() + allIndex, Rec);
    view.insert(view.begin() + std::min<int>(ViewIndex, int(view.size())), Rec);
  } else {
    all.insert(all.begin() + std::min<int>(ViewIndex, int(all.size())), Rec);
  }
}

// Drops the record from the lists and lets its values go. The record itself stays in its chunk,
// marked as removed.
void TDataSet::RemoveFromRows(TRecord* Rec)
{
  auto& all = D->All;
  all.erase(std::remove(all.begin(), all.end(), Rec), all.end());
  if (D->Projected) {
    auto& view = D->View;
    view.erase(std::remove(view.begin(), view.end(), Rec), view.end());
  }
  Rec->Removed = true;
  Rec->Values.clear();
  Rec->Orig.reset();
}

// Writes into the edit buffer directly, so defaults raise no events. A quoted text loses its outer
// quotes and its doubled inner ones: 'it''s' gives it's. A text with a point and no slash goes
// through a number: 12.5 becomes the double 12.5. A default that cannot be converted leaves the
// field null.
void TDataSet::ApplyDefaults()
{
  for (TField* f : FFields->FList) {
    // most fields have no default: the text is trimmed only when there is one
    if (f->FieldKind != fkData || f->DefaultExpression.isEmpty())
      continue;
    QString e = f->DefaultExpression.trimmed();
    if (e.isEmpty())
      continue;
    if (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\''))
      e = e.mid(1, e.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    try {
      D->EditRec.Values[f->FSlot] =
          f->ConvertValue(e.contains(u'.') && !e.contains(u'/') ? QVariant(e.toDouble()) : QVariant(e));
    } catch (const Exception&) {
    }
  }
}

void TDataSet::InternalInsert() { ApplyDefaults(); }

void TDataSet::InternalEdit() {}

void TDataSet::InternalCancel() {}

void TDataSet::InternalRefresh() {}

// Insert and Append differ in the place of the new row and in FEof. The row enters the lists at
// once with null values, so indexes and controls count it, while the values typed live in EditRec
// until the post.
void TDataSet::BeginInsertAppend(bool AppendMode)
{
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
  TRecord* prev = CurrentRec();
  D->SerialBeforeInsert = prev ? prev->Serial : 0;
  const int prevIndex = FCur;
  int pos;
  if (AppendMode) {
    // All rows must be loaded before the end position is known, or rows fetched later would land
    // after the new one.
    FetchAll();
    pos = int(D->Rows().size());
  } else {
    pos = FCur < 0 ? 0 : FCur;
  }
  TRecord* rec = D->NewRecord();
  rec->Values = D->NullValues();
  rec->Status = usInserted;
  InsertIntoRows(rec, pos);
  D->Inserted = rec;
  FCur = pos;
  D->EditRec = TRecord();
  D->EditRec.Values = D->NewValues();
  D->EditRec.Status = usInserted;
  try {
    InternalInsert();
    SetState(dsInsert);
    DoOnNewRecord();
    CalculateFields(&D->EditRec);
  } catch (...) {
    // If a handler fails, the new row is taken out again and the cursor returns to its former
    // index, so the dataset is back in browse mode before the error goes on.
    RemoveFromRows(rec);
    D->Inserted = nullptr;
    FCur = prevIndex < int(D->Rows().size()) ? prevIndex : int(D->Rows().size()) - 1;
    SetState(dsBrowse);
    Resync();
    throw;
  }
  // Values set by OnNewRecord do not count as a change, so a record the user leaves untouched is
  // cancelled by CheckBrowseMode and not posted.
  D->Modified = false;
  FBof = false;
  FEof = AppendMode;
  DataEvent(deDataSetChange);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::Insert() { BeginInsertAppend(false); }

void TDataSet::Append() { BeginInsertAppend(true); }

void TDataSet::Edit()
{
  if (FState == dsEdit || FState == dsInsert)
    return;
  CheckActive();
  if (IsEmpty()) {
    Append();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  CheckOperation([this] { InternalEdit(); }, OnEditError);
  // Copied after InternalEdit, so the buffer holds the row as InternalEdit left it.
  TRecord* cur = CurrentRec();
  D->EditRec = TRecord();
  D->EditRec.Values = cur->Values;
  if (D->EditRec.Values.size() < D->SlotCount)
    D->EditRec.Values.resize(D->SlotCount);
  D->EditRec.Status = cur->Status;
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoAfterEdit();
}

void TDataSet::UpdateRecord()
{
  switch (FState) {
  case dsEdit:
  case dsInsert:
  case dsSetKey:
  case dsCalcFields:
  case dsFilter:
  case dsNewValue: break;
  default: NotEditing();
  }
  DataEvent(deUpdateRecord);
}

// Checks through the fields, and so the edit buffer. Read-only fields are let pass, as the user
// cannot fill them.
void TDataSet::CheckRequiredFields()
{
  for (TField* f : FFields->FList) {
    if (f->Required && !f->ReadOnly && f->FieldKind == fkData && f->IsNull()) {
      f->FocusControl();
      throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayName()));
    }
  }
}

bool TDataSet::ProviderUpdateRecord(TUpdateKind, TDataSet*) { return false; }

void TDataSet::ApplyRecordUpdate(TUpdateKind UpdateKind)
{
  if (TDataSetUpdateObject* u = FUpdateObject.data())
    u->Apply(UpdateKind);
}

void TDataSet::InternalPost()
{
  CheckRequiredFields();
  const bool inserting = FState == dsInsert;
  TRecord* rec = inserting ? D->Inserted : CurrentRec();
  if (!rec)
    NotEditing();
  // The change goes to the update object before the row is touched. If this throws, the row, its
  // status and the buffer are as before, and CheckOperation can run the post again.
  if (!FCachedUpdates)
    ApplyRecordUpdate(inserting ? ukInsert : ukModify);
  if (FCachedUpdates) {
    if (inserting) {
      rec->Status = usInserted;
      D->UpdateLog.push_back(rec);
    } else if (rec->Status == usUnmodified) {
      rec->Orig = std::make_unique<QVariantList>(rec->Values);
      rec->Status = usModified;
      D->UpdateLog.push_back(rec);
    }
  } else {
    rec->Status = usUnmodified;
  }
  rec->Values = D->EditRec.Values;
  rec->CalcGen = 0;
}

void TDataSet::Post()
{
  UpdateRecord();
  if (FState == dsSetKey) {
    SetState(dsBrowse);
    return;
  }
  if (FState != dsEdit && FState != dsInsert)
    return;
  DataEvent(deCheckBrowseMode);
  DoBeforePost();
  CheckOperation([this] { InternalPost(); }, OnPostError);
  TRecord* rec = CurrentRec();
  // Cleared before the visibility test, because a record being inserted passes that test whatever
  // the filter says.
  D->Inserted = nullptr;
  D->EditRec = TRecord();
  if (rec && D->Projected && !RecordVisible(rec)) {
    auto& view = D->View;
    // A posted row that no longer fits the filter leaves the view. The cursor then stands on the
    // row that follows it, or on the last one.
    view.erase(std::remove(view.begin(), view.end(), rec), view.end());
    if (FCur >= int(view.size()))
      FCur = int(view.size()) - 1;
  }
  FBof = FEof = FCur < 0;
  SetState(dsBrowse);
  Resync();
  DoAfterPost();
}

void TDataSet::Cancel()
{
  if (FState == dsSetKey) {
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    return;
  }
  if (FState != dsEdit && FState != dsInsert)
    return;
  DataEvent(deCheckBrowseMode);
  DoBeforeCancel();
  const bool wasInsert = FState == dsInsert;
  InternalCancel();
  if (wasInsert && D->Inserted) {
    TRecord* rec = D->Inserted;
    D->Inserted = nullptr;
    RemoveFromRows(rec);
    auto& rows = D->Rows();
    // Looks for the record that was current before the insert by its serial. If it is gone, the
    // cursor keeps its index, held within the rows that remain.
    int index = -1;
    for (int i = 0; i < int(rows.size()); ++i)
      if (rows[i]->Serial == D->SerialBeforeInsert) {
        index = i;
        break;
      }
    if (index < 0)
      index = std::min<int>(FCur, int(rows.size()) - 1);
    FCur = index;
    FBof = FEof = FCur < 0;
  }
  D->EditRec = TRecord();
  SetState(dsBrowse);
  Resync();
  DoAfterCancel();
}

// With cached updates a new record simply disappears together with its log entry, while a row that
// was read stays in All as usDeleted so it can be restored. Without them the deletion is applied
// first, and the row goes just if that succeeded.
void TDataSet::InternalDelete()
{
  TRecord* rec = CurrentRec();
  if (FCachedUpdates) {
    auto& log = D->UpdateLog;
    if (rec->Status == usInserted) {
      log.erase(std::remove(log.begin(), log.end(), rec), log.end());
      RemoveFromRows(rec);
      return;
    }
    // A modified row is in the log already and must not enter it twice.
    if (rec->Status == usUnmodified)
      log.push_back(rec);
    rec->Status = usDeleted;
    ++D->DeletedCount;
    if (!(FUpdateRecordTypes & rtDeleted)) {
      if (!D->Projected) {
        // The first cached deletion is what makes a projection necessary, so the view has to be
        // built here. Later ones just take the row out of it.
        RebuildView();
      } else {
        auto& view = D->View;
        view.erase(std::remove(view.begin(), view.end(), rec), view.end());
      }
    }
    return;
  }
  {
    // The update object reads the row being deleted through the fields, and not an edit buffer
    // that may differ from it.
    TTempRecord temp(D.get(), rec);
    ApplyRecordUpdate(ukDelete);
  }
  RemoveFromRows(rec);
}

// During an insert it means Cancel. During an edit the buffer is discarded along with the row.
void TDataSet::Delete()
{
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (IsEmpty())
    throw EDatabaseError(QStringLiteral("Operação não pode ser executada em um conjunto de dados vazio"));
  CheckCanModify();
  DataEvent(deCheckBrowseMode);
  DoBeforeDelete();
  DoBeforeScroll();
  CheckOperation([this] { InternalDelete(); }, OnDeleteError);
  D->EditRec = TRecord();
  // The next row has slid into the deleted one's index. When there is none, even after fetching,
  // the cursor goes to the last row.
  if (!EnsureLoaded(FCur))
    FCur = int(D->Rows().size()) - 1;
  FBof = FEof = FCur < 0;
  SetState(dsBrowse);
  Resync();
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::InsertRecord(const QVariantList& Values)
{
  Insert();
  SetFields(Values);
  Post();
}

void TDataSet::AppendRecord(const QVariantList& Values)
{
  Append();
  SetFields(Values);
  Post();
}

void TDataSet::SetFields(const QVariantList& Values)
{
  if (FState != dsEdit && FState != dsInsert)
    NotEditing();
  // Values go to the fields by position in the field list, and whatever one list has beyond the
  // other is ignored.
  const int n = std::min<int>(Values.size(), FFields->Count());
  for (int i = 0; i < n; ++i)
    FFields->FList.at(i)->SetValue(Values.at(i));
}

void TDataSet::ClearFields()
{
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey)
    NotEditing();
  DataEvent(deCheckBrowseMode);
  TRecord* r = ActiveRec();
  r->Values = QVariantList(D->SlotCount);
  if (FState != dsSetKey)
    CalculateFields(r);
  DataEvent(deRecordChange);
}

// Called before most operations that move or change rows, so they start from a settled state.
// UpdateRecord comes before the Modified test, as it gives controls their chance to write what was
// typed. An unmodified edit or insert is cancelled, and key entry ends.
void TDataSet::CheckBrowseMode()
{
  CheckActive();
  DataEvent(deCheckBrowseMode);
  switch (FState) {
  case dsEdit:
  case dsInsert:
    UpdateRecord();
    if (Modified())
      Post();
    else
      Cancel();
    break;
  case dsSetKey: Post(); break;
  default: break;
  }
}

void TDataSet::Refresh()
{
  CheckBrowseMode();
  DoBeforeRefresh();
  InternalRefresh();
  // A refresh may return fewer rows, so the cursor is brought back into range, or to the first row
  // if it had none.
  if (FCur >= int(D->Rows().size()))
    FCur = int(D->Rows().size()) - 1;
  if (FCur < 0)
    FCur = EnsureLoaded(0) ? 0 : -1;
  FBof = FEof = FCur < 0;
  Resync();
  DoAfterRefresh();
}

// ---- cached updates ----

TDataSetUpdateObject* TDataSet::UpdateObject() const { return FUpdateObject.data(); }

void TDataSet::SetUpdateObject(TDataSetUpdateObject* Value)
{
  // The two objects point at each other, and this test ends the round trip when the setter is
  // called back with the same object. The former object is released just if it still belongs to
  // this dataset.
  if (Value == FUpdateObject.data())
    return;
  if (TDataSetUpdateObject* old = FUpdateObject.data())
    if (old->DataSet() == this)
      old->SetDataSet(nullptr);
  FUpdateObject = Value;
  if (Value)
    Value->SetDataSet(this);
}

void TDataSet::SetCachedUpdates(bool Value)
{
  if (Value == FCachedUpdates)
    return;
  if (Active()) {
    CheckBrowseMode();
    // Turning cached updates off discards the pending ones, and this runs while the dataset still
    // counts as cached.
    if (!Value)
      CancelUpdates();
  }
  FCachedUpdates = Value;
}

bool TDataSet::UpdatesPending() const { return !D->UpdateLog.empty(); }

bool TDataSet::DeletionsPending() const { return D->DeletedCount > 0; }

TUpdateStatus TDataSet::UpdateStatus() const
{
  if (FState == dsInsert)
    return usInserted;
  const TRecord* r = D->Override ? D->Override : CurrentRec();
  return r ? r->Status : usUnmodified;
}

namespace {
[[noreturn]] void NotCached()
{
  throw EDatabaseError(QStringLiteral("O conjunto de dados não está em modo de atualizações em cache"));
}
}  // namespace

// Sends one pending record and settles what happens if it fails. With OnUpdateRecord set, the
// handler does the work and must change the action from uaFail, or the attempt counts as an error.
// uaRetry starts over, uaSkip leaves the record pending, and a failure not answered by
// OnUpdateError goes to the caller.
void TDataSet::ApplyOneUpdate(TRecord* Rec)
{
  const TUpdateKind kind = Rec->Status == usInserted ? ukInsert : (Rec->Status == usDeleted ? ukDelete : ukModify);
  for (;;) {
    TUpdateAction action = uaFail;
    try {
      // the fields read the record while its attempt is made and prepared
      TTempRecord temp(D.get(), Rec);
      ApplyUpdateAttempt([&] {
        if (OnUpdateRecord) {
          OnUpdateRecord(this, kind, action);
          if (action == uaFail)
            throw EDatabaseError(QStringLiteral("Atualização do registro não aplicada"));
        } else {
          ApplyRecordUpdate(kind);
          action = uaApplied;
        }
      });
    } catch (EDatabaseError& E) {
      action = uaFail;
      if (OnUpdateError) {
        // The first override ended when the exception left the try block, so the record is set
        // again for the error handler to read.
        TTempRecord temp(D.get(), Rec);
        OnUpdateError(this, E, kind, action);
      }
      if (action == uaFail)
        throw;
    }
    switch (action) {
    case uaAbort: Abort();
    case uaRetry: continue;
    case uaSkip: Rec->Skipped = true; return;
    default: return;
    }
  }
}

// Just sends the changes. The log and statuses stay as they are until CommitUpdates, so after a
// failed batch the same records can be sent again. The log is copied because handlers run during
// the loop.
void TDataSet::ApplyUpdates()
{
  CheckActive();
  if (!FCachedUpdates)
    NotCached();
  if (FState != dsBrowse)
    Post();
  const auto log = D->UpdateLog;
  for (TRecord* r : log)
    r->Skipped = false;
  for (TRecord* r : log)
    ApplyOneUpdate(r);
}

// To be called once the sent changes are final. It makes them the new base: originals are dropped,
// deleted rows leave All, and the log keeps just the skipped records.
void TDataSet::CommitUpdates()
{
  CheckActive();
  if (!FCachedUpdates)
    NotCached();
  std::vector<TRecord*> kept;
  for (TRecord* r : D->UpdateLog) {
    if (r->Skipped) {
      r->Skipped = false;
      kept.push_back(r);
      continue;
    }
    if (r->Status == usDeleted) {
      r->Removed = true;
      --D->DeletedCount;
    } else {
      r->Status = usUnmodified;
      r->Orig.reset();
    }
  }
  D->UpdateLog = kept;
  auto& all = D->All;
  all.erase(std::remove_if(all.begin(), all.end(), [](TRecord* r) { return r->Removed; }), all.end());
  RebuildView();
  Resync();
}

namespace {
// Undoes one record's pending change. A row modified and then deleted returns to its values as
// read. An inserted one is just marked, and the caller must erase it from the lists. The
// calculated fields are due again in each case.
void RevertOne(TRecord* r, int& DeletedCount)
{
  switch (r->Status) {
  case usModified:
    if (r->Orig)
      r->Values = *r->Orig;
    break;
  case usInserted: r->Removed = true; break;
  case usDeleted:
    if (r->Orig)
      r->Values = *r->Orig;
    --DeletedCount;
    break;
  default: break;
  }
  r->Orig.reset();
  r->Status = usUnmodified;
  r->CalcGen = 0;
}
}  // namespace

void TDataSet::CancelUpdates()
{
  CheckActive();
  if (FState == dsEdit || FState == dsInsert)
    Cancel();
  if (D->UpdateLog.empty())
    return;
  for (TRecord* r : D->UpdateLog)
    RevertOne(r, D->DeletedCount);
  D->UpdateLog.clear();
  auto& all = D->All;
  all.erase(std::remove_if(all.begin(), all.end(), [](TRecord* r) { return r->Removed; }), all.end());
  RebuildView();
  Resync();
}

// Like CancelUpdates, but for the current record alone. A deleted record can be reached here just
// when the update record types show deletions.
void TDataSet::RevertRecord()
{
  CheckActive();
  if (FState == dsEdit || FState == dsInsert)
    Cancel();
  TRecord* r = CurrentRec();
  if (!r || r->Status == usUnmodified)
    return;
  // Taken out of the log before the revert, so the log does not keep a record that has no pending
  // change.
  auto& log = D->UpdateLog;
  log.erase(std::remove(log.begin(), log.end(), r), log.end());
  RevertOne(r, D->DeletedCount);
  if (r->Removed) {
    auto& all = D->All;
    all.erase(std::remove(all.begin(), all.end(), r), all.end());
    auto& view = D->View;
    view.erase(std::remove(view.begin(), view.end(), r), view.end());
    if (FCur >= int(D->Rows().size()))
      FCur = int(D->Rows().size()) - 1;
  }
  RebuildView();
  Resync();
}

void TDataSet::SetUpdateRecordTypes(TUpdateRecordTypes Value)
{
  if (Value == FUpdateRecordTypes)
    return;
  FUpdateRecordTypes = Value;
  if (Active()) {
    CheckBrowseMode();
    RebuildView();
    Resync();
  }
}
