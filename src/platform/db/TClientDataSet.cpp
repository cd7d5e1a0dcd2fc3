/*
 * Holds a dataset's rows in memory, logs every change the user makes to them while LogChanges is
 * on, and sends the net changes to a provider that writes them to the database. Rows sit in FRows
 * by id; FLive orders those not deleted, FShown those that also match the master, and FLog keeps
 * the changes in sequence for undo. Rows arrive as packets from the provider, from the caller or
 * from a column of a parent record. Nested details write themselves back into that column, so the
 * top dataset applies the whole tree.
 */
#include "TClientDataSet.h"
#include <QtCore/QScopedValueRollback>
#include "TDatabase.h"
#include "TDataSource.h"
#include "TParams.h"
#include "TQuery.h"
#include "TTable.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <cstring>
#include "DbValues.h"

using qxdb::IsNullV;
using qxdb::SameValue;

namespace {

// Nulls come before every value and equal each other. Text on either side makes the comparison
// textual, and currency on either side compares in ten-thousandths, so 12.5 is 125000. Values that
// QVariant cannot order count as equal, which leaves them where a stable sort found them.
int CompareValues(const QVariant& A, const QVariant& B, bool CaseInsensitive)
{
  const bool an = IsNullV(A), bn = IsNullV(B);
  if (an || bn)
    return an == bn ? 0 : (an ? -1 : 1);
  if (A.typeId() == QMetaType::QString || B.typeId() == QMetaType::QString)
    return QString::compare(A.toString(), B.toString(), CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  if (A.typeId() == qMetaTypeId<Currency>() || B.typeId() == qMetaTypeId<Currency>()) {
    const qint64 x = A.typeId() == qMetaTypeId<Currency>() ? A.value<Currency>().Raw() : qint64(A.toDouble() * 10000);
    const qint64 y = B.typeId() == qMetaTypeId<Currency>() ? B.value<Currency>().Raw() : qint64(B.toDouble() * 10000);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const QPartialOrdering o = QVariant::compare(A, B);
  if (o == QPartialOrdering::Less)
    return -1;
  if (o == QPartialOrdering::Greater)
    return 1;
  return 0;
}

// Whatever is neither inserted nor deleted counts as a modification, usUnmodified included.
TUpdateKind KindOfStatus(TUpdateStatus S)
{
  return S == usInserted ? ukInsert : (S == usDeleted ? ukDelete : ukModify);
}

// The position among the records read that a bookmark of the dataset carries.
int BookmarkIndex(const TBookmark& B)
{
  if (B.size() != 16)
    return -1;
  // The position is read from the second eight bytes of the bookmark; memcpy is used because the
  // byte array promises no alignment for a qint64.
  qint64 hint;
  std::memcpy(&hint, B.constData() + 8, 8);
  return int(hint);
}

[[noreturn]] void NoProvider() { throw EDatabaseError(QStringLiteral("Provedor de dados ou pacote de dados ausente")); }

}  // namespace

// The changes of a delta packet as cached updates: each record's UpdateStatus tells its
// kind, its fields hold the new values and OldValue the values before the change.
class TDeltaDataSet : public TDataSet {
public:
  // Rebuilds the changes by replaying them: the rows as they were before are loaded first, then
  // each packet row is edited, deleted or inserted through the normal dataset calls. That is how
  // Value and OldValue come to differ as they do in the packet.
  explicit TDeltaDataSet(const TDataPacket& Packet) : FPacket(Packet)
  {
    for (const TFieldDef& d : Packet.FieldDefs)
      FieldDefs()->Add(d).Required = false;
    // Inserted rows have no earlier state and are left out of the loaded ones. A modified or
    // deleted row without Orig falls back on its Values.
    for (const TPacketRow& r : Packet.Rows)
      if (r.Status != usInserted)
        FOld.append(r.Status == usModified || r.Status == usDeleted ? PadTo(r.Orig.isEmpty() ? r.Values : r.Orig)
                                                                    : PadTo(r.Values));
    // Opening comes before cached updates are switched on, so the old rows load as the base state
    // and just the replay below counts as changes.
    Open();
    SetCachedUpdates(true);
    // Deleted records stay in view, so record i goes on matching packet row i. If they vanished,
    // every later row would move up and GoToRow would land on the wrong record.
    SetUpdateRecordTypes(TUpdateRecordTypes(rtModified | rtInserted | rtDeleted | rtUnmodified));
    for (int i = 0; i < Packet.Rows.size(); ++i) {
      const TPacketRow& r = Packet.Rows.at(i);
      switch (r.Status) {
      case usModified:
        SetCurrentRecordIndex(i);
        Edit();
        Assign(r.Values);
        Post();
        break;
      case usDeleted:
        SetCurrentRecordIndex(i);
        Delete();
        break;
      case usInserted:
        // For a packet of modified, inserted, deleted, two old rows are loaded. At i = 1 the new
        // row goes in before loaded record 1, which pushes the row to be deleted to index 2, its
        // place in the packet. Past the loaded records the new row is appended.
        if (i < LoadedRecordCount()) {
          SetCurrentRecordIndex(i);
          Insert();
        } else {
          Append();
        }
        Assign(r.Values);
        Post();
        break;
      default: break;
      }
    }
    SetCurrentRecordIndex(0);
  }
  // Index is a position in the packet, the same number that TUpdateErrorInfo carries as
  // DeltaIndex.
  void GoToRow(int Index)
  {
    SetCurrentRecordIndex(Index);
    Resync();
  }

protected:
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    while (FNext < FOld.size() && Rows.size() < Max)
      Rows.append(FOld.at(FNext++));
    return FNext < FOld.size();
  }

private:
  QVariantList PadTo(QVariantList V) const
  {
    V.resize(FPacket.FieldDefs.size());
    return V;
  }
  void Assign(const QVariantList& Values)
  {
    // Columns are matched by name. Values.value(i) gives an invalid variant past the end of a
    // short list, so the trailing fields are set to null.
    for (int i = 0; i < FPacket.FieldDefs.size(); ++i)
      if (TField* f = FindField(FPacket.FieldDefs.at(i).Name))
        f->SetValue(Values.value(i));
  }
  TDataPacket FPacket;
  QList<QVariantList> FOld;
  int FNext = 0;
};

// Follows the master of a detail client dataset.
class TClientMasterLink : public TDataLink {
public:
  explicit TClientMasterLink(TClientDataSet* Detail) : FDetail(Detail) {}
  TDataSet* DetailDataSet() const override { return FDetail; }

protected:
  void ActiveChanged() override { FDetail->MasterChanged(); }
  // A change to a single field of the master is ignored; the detail is filtered again when the
  // record as a whole changes.
  void RecordChanged(TField* Field) override
  {
    if (!Field)
      FDetail->MasterChanged();
  }
  // Ends a pending edit of the detail before the master moves on, while the detail still shows the
  // rows of the old master record.
  void CheckBrowseMode() override
  {
    if (FDetail->Active())
      FDetail->CheckBrowseMode();
  }

private:
  // The detail owns this link and resets it in its destructor, so the plain pointer stays valid
  // for as long as the link lives.
  TClientDataSet* FDetail;
};

// ---------------------------------------------------------------------------
// Packets

int TDataPacket::IndexOf(const QString& FieldName) const
{
  for (int i = 0; i < FieldDefs.size(); ++i)
    if (FieldDefs.at(i).Name.compare(FieldName, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QVariant PacketToVariant(const TDataPacket& Packet) { return QVariant::fromValue(Packet); }

bool VariantIsPacket(const QVariant& Value) { return Value.typeId() == qMetaTypeId<TDataPacket>(); }

// Anything that is not a packet, null included, reads as an empty packet, so callers need no test
// of their own.
TDataPacket VariantToPacket(const QVariant& Value)
{
  return VariantIsPacket(Value) ? Value.value<TDataPacket>() : TDataPacket();
}

namespace {

// Calls MergePacketChanges for each nested packet, which calls back here for its own rows, so the
// merge reaches every depth. Packets without changes are skipped and their columns are not
// rewritten.
void MergeNestedColumns(const QList<TFieldDef>& Defs, QVariantList& Values)
{
  for (int c = 0; c < Defs.size() && c < Values.size(); ++c) {
    if (Defs.at(c).DataType != ftDataSet || !VariantIsPacket(Values.at(c)))
      continue;
    TDataPacket nested = VariantToPacket(Values.at(c));
    if (!PacketHasChanges(nested))
      continue;
    MergePacketChanges(nested);
    Values[c] = PacketToVariant(nested);
  }
}

}  // namespace

// Makes the present values the new base state: deleted rows go, the others become unmodified and
// lose their Orig. Rows that were unmodified, modified and deleted come out as two unmodified
// ones.
void MergePacketChanges(TDataPacket& Packet)
{
  QList<TPacketRow> rows;
  rows.reserve(Packet.Rows.size());
  for (TPacketRow& r : Packet.Rows) {
    if (r.Status == usDeleted)
      continue;
    r.Status = usUnmodified;
    r.Orig.clear();
    MergeNestedColumns(Packet.FieldDefs, r.Values);
    rows.append(r);
  }
  Packet.Rows = rows;
}

// An unmodified row can still hold a nested packet with changes, so the search goes down through
// the dataset columns and stops at the first change.
bool PacketHasChanges(const TDataPacket& Packet)
{
  for (const TPacketRow& r : Packet.Rows) {
    if (r.Status != usUnmodified)
      return true;
    for (int c = 0; c < Packet.FieldDefs.size() && c < r.Values.size(); ++c)
      if (Packet.FieldDefs.at(c).DataType == ftDataSet && PacketHasChanges(VariantToPacket(r.Values.at(c))))
        return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// TDataSetField

TDataSetField::TDataSetField(QObject* Owner) : TField(Owner) { DataType = ftDataSet; }

// The field owns just the dataset that NestedDataSet made on demand; datasets attached by others
// are not deleted here.
TDataSetField::~TDataSetField() { delete FOwnNested.data(); }

// A packet is the sole kind of value the field takes; null passes through as it is, and any other
// value raises.
QVariant TDataSetField::ConvertValue(const QVariant& Value) const
{
  if (!Value.isValid() || Value.isNull() || VariantIsPacket(Value))
    return Value;
  throw EConvertError(QStringLiteral("Valor inválido para o campo '%1'").arg(DisplayName()));
}

QString TDataSetField::FormatValue(const QVariant&, bool) const { return QStringLiteral("(DATASET)"); }

QVariant TDataSetField::ParseText(const QString&) const
{
  throw EConvertError(QStringLiteral("Valor inválido para o campo '%1'").arg(DisplayName()));
}

// A dataset already attached under this field's name wins; otherwise one is made and attached.
// Attaching opens it at once when the owner is active, so this getter can load rows. Without a
// client dataset as owner it gives what was made before, if anything.
TClientDataSet* TDataSetField::NestedDataSet() const
{
  auto* owner = qobject_cast<TClientDataSet*>(DataSet());
  if (!owner)
    return FOwnNested.data();
  for (TClientDataSet* n : owner->AttachedNested())
    if (n->FDataSetFieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
      return n;
  if (!FOwnNested) {
    FOwnNested = new TClientDataSet();
    FOwnNested->setObjectName(FieldName);
    FOwnNested->SetDataSetField(owner, FieldName);
  }
  return FOwnNested.data();
}

// ---------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet(QObject* Owner)
    : TDataSet(Owner), FParams(std::make_unique<TParams>()), FMasterLink(std::make_unique<TClientMasterLink>(this))
{}

TClientDataSet::~TClientDataSet()
{
  // A provider still reading for this dataset closes what it opened.
  if (FProviderMore && FProvider)
    FProvider->Reset();
  if (FParentDataSet)
    FParentDataSet->FNested.removeAll(QPointer<TClientDataSet>(this));
  // The nested datasets outlive this one, so their way back to it is cut here.
  for (TClientDataSet* n : AttachedNested())
    n->FParentDataSet.clear();
  // The link calls back into this object, so it goes while the object is still whole, ahead of the
  // other members.
  FMasterLink.reset();
}

void TClientDataSet::SetProviderName(const QString& Value)
{
  if (Value == FProviderName)
    return;
  // The provider can't be renamed while rows read from it are open; the remembered pointer is
  // dropped so that the next use searches by the new name.
  CheckInactive();
  FProviderName = Value;
  FProvider.clear();
}

TDataSetProvider* TClientDataSet::Provider() const
{
  if (FProvider)
    return FProvider.data();
  if (FProviderName.isEmpty())
    return nullptr;
  // Climbs the owner chain and searches everything below each ancestor, so the provider nearest in
  // the ownership tree wins. The result is remembered, and later calls skip the search.
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* p = o->findChild<TDataSetProvider*>(FProviderName)) {
      FProvider = p;
      return p;
    }
  return nullptr;
}

// An empty FProviderName takes the provider's name, but a name already set is kept. Passing null
// leaves the name too, so Provider() then searches by it again.
void TClientDataSet::SetProvider(TDataSetProvider* Value)
{
  FProvider = Value;
  if (Value && FProviderName.isEmpty())
    FProviderName = Value->Name();
}

// FNextId is left alone on purpose: ids go on counting, so an id remembered from before the clear
// can't match a row loaded later. Reload relies on this when it looks for the row to focus.
void TClientDataSet::ClearStore()
{
  FRows.clear();
  FLive.clear();
  FShown.clear();
  FLog.clear();
  FNext = 0;
  FProviderMore = false;
}

// Without Append the packet replaces both rows and column definitions. With Append the definitions
// stay, and the packet's rows are cut or padded to them, since rows are addressed by column
// position.
void TClientDataSet::LoadPacket(const TDataPacket& Packet, bool Append)
{
  if (!Append) {
    ClearStore();
    FieldDefs()->Clear();
    for (const TFieldDef& d : Packet.FieldDefs)
      FieldDefs()->Add(d);
  }
  const int columns = FieldDefs()->Count();
  for (const TPacketRow& p : Packet.Rows) {
    const int id = FNextId++;
    TRow r;
    r.Values = p.Values;
    r.Values.resize(columns);
    r.Status = p.Status;
    if (p.Status == usModified || p.Status == usDeleted) {
      r.Orig = p.Orig.isEmpty() ? p.Values : p.Orig;
      r.Orig.resize(columns);
    }
    // A deleted row keeps its original values in both lists and gets no place in FLive or FShown.
    if (p.Status == usDeleted)
      r.Values = r.Orig;
    FRows.insert(id, r);
    // Taken before the row joins FLive, this is the place an undone delete goes back to.
    const int pos = int(FLive.size());
    if (p.Status != usDeleted) {
      FLive.append(id);
      if (InRange(r.Values))
        FShown.append(id);
    }
    // Changes that come with a packet get log entries as if made here. A modified row with Orig
    // {1, "a"} and Values {1, "b"} logs {1, "a"} as its earlier state, so undoing it gives "a"
    // back and marks the row unmodified.
    if (p.Status != usUnmodified)
      FLog.push_back({id, KindOfStatus(p.Status), p.Status == usInserted ? QVariantList() : r.Orig, usUnmodified, pos});
  }
}

// Gives the live rows in their order, followed by the deleted ones, so that a packet loaded again
// still knows its deletions. A deleted row without Orig was inserted here and is left out. Before
// opening, a packet set but not yet loaded is given back unchanged.
TDataPacket TClientDataSet::Data() const
{
  TDataPacket p;
  if (!Active() && !FHasPending)
    return p;
  if (FHasPending && !Active())
    return FPending;
  for (int i = 0; i < FieldDefs()->Count(); ++i)
    p.FieldDefs.append(FieldDefs()->Items(i));
  for (int id : FLive) {
    const TRow& r = FRows[id];
    p.Rows.append({r.Values, r.Orig, r.Status});
  }
  for (auto it = FRows.cbegin(); it != FRows.cend(); ++it)
    if (it->Status == usDeleted && !it->Orig.isEmpty())
      p.Rows.append({it->Orig, it->Orig, usDeleted});
  return p;
}

// The packet waits in FPending until InternalOpen loads it. An empty packet leaves the dataset
// closed.
void TClientDataSet::SetData(const TDataPacket& Value)
{
  Close();
  if (Value.IsEmpty()) {
    FHasPending = false;
    FPending = TDataPacket();
    return;
  }
  FPending = Value;
  FHasPending = true;
  Open();
}

// Gives the net change of each row, once, at the place of its first log entry. A row edited twice
// and then deleted appears as a single deletion with its original values. Rows undone back to
// unmodified are left out.
TDataPacket TClientDataSet::Delta() const
{
  TDataPacket p;
  for (int i = 0; i < FieldDefs()->Count(); ++i)
    p.FieldDefs.append(FieldDefs()->Items(i));
  QSet<int> seen;
  for (const TChange& c : FLog) {
    if (seen.contains(c.RowId))
      continue;
    seen.insert(c.RowId);
    const auto it = FRows.constFind(c.RowId);
    if (it == FRows.cend() || it->Status == usUnmodified)
      continue;
    if (it->Status == usDeleted && it->Orig.isEmpty())
      continue;  // inserted, then deleted: nothing to write
    p.Rows.append({it->Status == usDeleted ? it->Orig : it->Values, it->Orig, it->Status});
  }
  return p;
}

void TClientDataSet::CreateDataSet()
{
  CheckInactive();
  if (FieldDefs()->Count() == 0)
    for (TField* f : *Fields())
      if (f->FieldKind == fkData)
        FieldDefs()->Add(f->FieldName, f->DataType, f->Size, f->Required);
  if (FieldDefs()->Count() == 0)
    throw EDatabaseError(QStringLiteral("Não é possível criar um conjunto de dados sem campos"));
  ClearStore();
  FHasPending = false;
  // Marks the empty store as loaded, so InternalOpen does not ask a provider for rows.
  FLoaded = true;
  Open();
}

void TClientDataSet::ReadFromProvider(bool Reset)
{
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  QVariant owner;
  DoBeforeGetRecords(owner);
  bool more = false;
  // Once a sort order is set, the follow-up read asks for everything that is left (-1), because
  // rows can't be sorted until all are here. The first read uses PacketRecords, and callers that
  // sort then go on reading.
  const int count = FSort.isEmpty() && !Reset ? PacketRecords : (Reset ? PacketRecords : -1);
  const TDataPacket packet = provider->GetRecords(count, Reset, more, CommandText, FParams.get(), owner);
  DoAfterGetRecords(owner);
  LoadPacket(packet, !Reset);
  // Set after LoadPacket, which clears the flag when it empties the store. A count of -1 or 0
  // leaves no further packet to ask for.
  FProviderMore = more && count > 0;
}

// Returns whether live rows were added. Those outside the master's range count as well, so true
// does not promise a new visible record.
bool TClientDataSet::GetNextPacket()
{
  CheckActive();
  if (!FProviderMore)
    return false;
  const int before = int(FLive.size());
  const int id = RowIdAtCursor();
  ReadFromProvider(false);
  Reload(id);
  return int(FLive.size()) > before;
}

void TClientDataSet::FetchParams()
{
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  QVariant owner;
  DoBeforeGetParams(owner);
  provider->GetParams(FParams.get(), owner);
  DoAfterGetParams(owner);
}

void TClientDataSet::Execute()
{
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  QVariant owner;
  DoBeforeExecute(owner);
  provider->Execute(CommandText, FParams.get(), owner);
  DoAfterExecute(owner);
}

void TClientDataSet::EmptyDataSet()
{
  CheckActive();
  CheckBrowseMode();
  // The log goes together with the rows, so emptying is not a set of deletions: ApplyUpdates has
  // nothing to send afterwards. No further packet is read either.
  ClearStore();
  // no row is left to read: the records read go at once, browsing no record, as a reload would
  // leave them (pending cached updates of the records go with them)
  if (State() == dsBrowse && !UpdatesPending())
    DropRows();
  else
    Reload(-1);
  WriteToParent();
}

QVariant TClientDataSet::DataRequest(const QVariant& Data)
{
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  return provider->DataRequest(Data);
}

void TClientDataSet::InternalInitFieldDefs() {}

// The rows come from the parent's record if nested, else from a packet set by the caller, else
// from the provider, unless CreateDataSet has already marked the store as loaded.
void TClientDataSet::InternalOpen()
{
  if (!FDataSetFieldName.isEmpty()) {
    OpenFromParent();
  } else if (FHasPending) {
    LoadPacket(FPending, false);
    FHasPending = false;
    FPending = TDataPacket();
    FLoaded = true;
  } else if (!FLoaded) {
    ReadFromProvider(true);
    FLoaded = true;
  }
  // Runs after the load, which is what fills FieldDefs.
  TDataSet::InternalOpen();
  FNext = 0;
  // The sort order names columns by position, so it needs the definitions loaded above;
  // UpdateRange in turn takes its columns from the sort order.
  BuildIndexFromFieldNames();
  if (!FSort.isEmpty()) {
    while (FProviderMore)
      ReadFromProvider(false);
    SortStore();
  }
  UpdateRange();
  // LoadPacket tested the rows against the range in force at that time, so the list is made again
  // with the new one.
  RebuildShown();
}

bool TClientDataSet::InternalFetch(int Max, QList<QVariantList>& Rows)
{
  // Hands out shown rows from FNext on and asks for another packet when they run out. It goes
  // round again after a packet because none of the new rows may match the master's range.
  while (Rows.size() < Max) {
    if (FNext < FShown.size()) {
      Rows.append(FRows[FShown.at(FNext++)].Values);
      continue;
    }
    if (FProviderMore && FetchOnDemand) {
      ReadFromProvider(false);
      continue;
    }
    break;
  }
  return FNext < FShown.size() || (FProviderMore && FetchOnDemand);
}

void TClientDataSet::InternalClose()
{
  for (TClientDataSet* n : AttachedNested())
    n->Close();
  TDataSet::InternalClose();
  // Remembered here because ClearStore resets FProviderMore. A provider stopped halfway still has
  // its source open and is told to close it.
  const bool reading = FProviderMore;
  ClearStore();
  FLoaded = false;
  FSort.clear();
  if (reading)
    if (TDataSetProvider* p = Provider())
      p->Reset();
}

// Refuses to run while changes are logged, since the rows are replaced. The new rows get new ids,
// so the cursor is put back by position and may stand on another record if the data changed.
void TClientDataSet::InternalRefresh()
{
  if (!FLog.empty())
    throw EDatabaseError(QStringLiteral("Há alterações pendentes: aplique ou cancele antes de atualizar"));
  if (!Provider())
    return;
  const int index = CurrentRecordIndex();
  ReadFromProvider(true);
  if (!FSort.isEmpty()) {
    while (FProviderMore)
      ReadFromProvider(false);
    SortStore();
  }
  ClearRecords();
  FNext = 0;
  RebuildShown();
  SetCurrentRecordIndex(index);
}

bool TClientDataSet::GetCanModify() const { return !ReadOnly; }

// Maps each column to its field and remembers the map until the fields or the definitions change
// generation. A map in which some column has no field is not reused but made again at the next
// call. Names keeps a shared copy of each field name, which is how FieldValuesOfBuffer notices a
// rename.
const TClientDataSet::TColumnFields& TClientDataSet::ColumnFields() const
{
  const TFieldDefs* defs = FieldDefs();
  const quint64 generation = Fields()->Generation();
  if (FColumnFields && FColumnFields->Complete && FColumnFields->Generation == generation &&
      FColumnFields->DefsGeneration == defs->Generation())
    return *FColumnFields;
  const int count = defs->Count();
  TColumnFields c;
  c.Generation = generation;
  c.DefsGeneration = defs->Generation();
  c.Fields.reserve(count);
  c.Names.reserve(count);
  c.Complete = true;
  for (int i = 0; i < count; ++i) {
    TField* f = FindField(defs->Items(i).Name);
    c.Fields << f;
    c.Names << (f ? f->FieldName : QString());
    c.Complete = c.Complete && f;
  }
  FColumnFields = std::move(c);
  return *FColumnFields;
}

namespace {
// Whether a value is the very one it was copied from (the same type and data).
bool SameVariantData(const QVariant& A, const QVariant& B)
{
  // Equal values held in separate storage give false here; that costs the caller one needless
  // write and nothing else.
  return std::memcmp(&A.data_ptr(), &B.data_ptr(), sizeof(QVariant::Private)) == 0;
}

// Whether Name is the very text Kept shares, so unchanged since (a shared text is copied
// before any change).
bool SameNameText(const QString& Name, const QString& Kept)
{
  return Name.constData() == Kept.constData() && Name.size() == Kept.size();
}
}  // namespace

QVariantList TClientDataSet::FieldValuesOfBuffer() const
{
  // the record's own values, read once (a client dataset defers no column)
  const QVariantList* rec = ActiveRecordValues();
  const int count = rec ? int(rec->size()) : 0;
  // A second pass happens when a field was renamed after the map was made: the map is dropped and
  // built again with the names of now.
  for (;;) {
    const TColumnFields& c = ColumnFields();
    const QList<TField*>& fields = c.Fields;
    const qsizetype n = fields.size();
    // a record of one value per column starts as the record's list itself, shared with the row
    // kept, and is written only where a column's value differs from what the record holds there
    QVariantList v = count == n ? *rec : QVariantList(n);
    bool renamed = false;
    for (qsizetype i = 0; i < n; ++i) {
      const TField* f = fields.at(i);
      const QVariant& held = std::as_const(v).at(i);
      if (!f) {
        // Writes just when the place holds something typed. Writing an invalid variant over an
        // invalid one would detach the list from the row it is shared with for no gain.
        if (held.data_ptr().typeInterface())
          v[i] = QVariant();
        continue;
      }
      if (!SameNameText(f->FieldName, c.Names.at(i))) {
        renamed = true;
        break;
      }
      // A negative slot, or one beyond the record, means the raw value can't be read from the
      // list, so the field itself is asked.
      const int s = f->ValueSlot();
      // while validating, a field reads the value proposed
      if (s < 0 || s >= count || f->OnValidate) {
        v[i] = f->Value();
        continue;
      }
      const QVariant& raw = rec->at(s);
      // Nulls are stored as invalid variants, whatever type the null in the record had.
      if (IsNullV(raw)) {
        if (held.data_ptr().typeInterface())
          v[i] = QVariant();
        continue;
      }
      QVariant converted = f->ConvertValue(raw);
      if (!SameVariantData(converted, held))
        v[i] = std::move(converted);
    }
    if (!renamed)
      return v;
    // the columns' fields found again under the names they have now
    FColumnFields.reset();
  }
}

// The records read are the first FNext entries of FShown in the same order, so the bookmark's
// position is also an index into FShown. It gives -1 when closed or on no stored row. Whatever
// adds or removes a shown row has to keep FNext in step.
int TClientDataSet::RowIdAtCursor() const
{
  if (!Active())
    return -1;
  const int index = BookmarkIndex(GetBookmark());
  return index >= 0 && index < FShown.size() ? FShown.at(index) : -1;
}

void TClientDataSet::ApplyRecordUpdate(TUpdateKind UpdateKind)
{
  const int pos = BookmarkIndex(GetBookmark());
  switch (UpdateKind) {
  case ukInsert: {
    const int id = FNextId++;
    TRow r;
    r.Values = FieldValuesOfBuffer();
    r.Status = LogChanges ? usInserted : usUnmodified;
    FRows.insert(id, r);
    // The new row needs a place in both lists. With FLive {1, 2, 3, 4}, FShown {2, 4} and position
    // 1, row 5 goes before row 4 in each: FShown {2, 5, 4} and FLive {1, 2, 3, 5, 4}. Past the
    // last shown row it follows that row, and with none shown it goes to the end.
    const int at = std::clamp(pos, 0, int(FShown.size()));
    int liveAt = int(FLive.size());
    if (at < FShown.size())
      liveAt = int(FLive.indexOf(FShown.at(at)));
    else if (at > 0)
      liveAt = int(FLive.indexOf(FShown.at(at - 1))) + 1;
    FShown.insert(at, id);
    FLive.insert(liveAt, id);
    // The dataset already holds the inserted record, so the fetch position moves past it;
    // otherwise InternalFetch would hand out one row twice.
    ++FNext;
    if (LogChanges)
      FLog.push_back({id, ukInsert, {}, usUnmodified, liveAt});
    break;
  }
  case ukModify: {
    if (pos < 0 || pos >= FShown.size())
      return;
    const int id = FShown.at(pos);
    TRow& r = FRows[id];
    const QVariantList values = FieldValuesOfBuffer();
    if (LogChanges) {
      // Each edit logs the values before it, while Orig is filled by the first edit alone.
      // Changing 1 to 2 and then to 3 logs 1 and 2, and Orig stays 1. An inserted row keeps its
      // status and has no Orig.
      FLog.push_back({id, ukModify, r.Values, r.Status, pos});
      if (r.Status == usUnmodified) {
        r.Orig = r.Values;
        r.Status = usModified;
      }
    }
    r.Values = values;
    break;
  }
  case ukDelete: {
    if (pos < 0 || pos >= FShown.size())
      return;
    const int id = FShown.at(pos);
    FShown.removeAt(pos);
    const int liveAt = int(FLive.indexOf(id));
    FLive.removeAt(liveAt);
    --FNext;
    // Without a log nobody can bring the row back, so it leaves the store. With one it stays in
    // FRows, marked deleted, for undo and for the delta.
    if (!LogChanges) {
      FRows.remove(id);
      break;
    }
    TRow& r = FRows[id];
    FLog.push_back({id, ukDelete, r.Values, r.Status, liveAt});
    // A modified row already has its Orig from the first edit. An inserted one keeps it empty, and
    // that is the mark by which Delta and Data leave it out.
    if (r.Status == usUnmodified)
      r.Orig = r.Values;
    r.Status = usDeleted;
    break;
  }
  }
  WriteToParent();
}

void TClientDataSet::Post()
{
  // The state is read before the base Post, which ends the edit. In a sorted dataset the new
  // values may belong elsewhere, so the store is sorted again and the cursor follows the row by
  // its id.
  const bool posting = State() == dsEdit || State() == dsInsert;
  TDataSet::Post();
  if (posting && !FSort.isEmpty()) {
    const int id = RowIdAtCursor();
    SortStore();
    Reload(id);
  }
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
  if (State() == dsInsert)
    return usInserted;
  const int id = RowIdAtCursor();
  return id < 0 ? usUnmodified : FRows.value(id).Status;
}

// ---- change log ----

void TClientDataSet::Undo(const TChange& C)
{
  // Takes back one change in the store. The callers remove the log entry themselves and call
  // Reload afterwards, which makes FShown again. For any one row the changes have to be undone
  // newest first, because every entry holds just the state right before it.
  switch (C.Kind) {
  case ukInsert:
    RemoveFromLive(C.RowId);
    FRows.remove(C.RowId);
    break;
  case ukModify:
  case ukDelete: {
    TRow& r = FRows[C.RowId];
    r.Values = C.Before;
    r.Status = C.StatusBefore;
    // Back in one of these states the row has no earlier version to compare with, so Orig goes
    // empty again.
    if (r.Status == usUnmodified || r.Status == usInserted)
      r.Orig.clear();
    // Deleting row 2 from {1, 2, 3} logs position 1, and the undo puts it back there. The clamp
    // covers a list that has become shorter since.
    if (C.Kind == ukDelete)
      FLive.insert(std::clamp(C.Position, 0, int(FLive.size())), C.RowId);
    break;
  }
  }
}

void TClientDataSet::RemoveFromLive(int RowId)
{
  FLive.removeOne(RowId);
  FShown.removeOne(RowId);
}

// Feeds the dataset again from the store and puts the cursor on the row with the given id. When
// that row is gone or out of range, or the id is -1, the cursor goes to the position it had
// before, which is why the index is read before the records are cleared.
void TClientDataSet::Reload(int FocusRowId)
{
  const int index = CurrentRecordIndex();
  ClearRecords();
  FNext = 0;
  RebuildShown();
  int target = -1;
  if (FocusRowId >= 0 && FRows.contains(FocusRowId)) {
    const int live = int(FShown.indexOf(FocusRowId));
    if (live >= 0) {
      // Without a filter the position in FShown is the record index. With one the two differ, so
      // the record is found by its values; a record may have more values than the stored row,
      // hence the comparison of the leading part.
      if (!Filtered()) {
        target = live;
      } else {
        const QVariantList want = FRows[FocusRowId].Values;
        FindRecordIndex([&want](const QVariantList& v) { return v.mid(0, want.size()) == want; }, target);
      }
    }
  }
  SetCurrentRecordIndex(target >= 0 ? target : std::max(index, 0));
  Resync();
}

// An edit in progress is cancelled first and is not itself a logged change, so the last posted one
// is undone as well. With FollowChange the cursor goes to the row undone, otherwise it stays with
// its own.
bool TClientDataSet::UndoLastChange(bool FollowChange)
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  if (FLog.empty())
    return false;
  // Read before the undo, which can take rows out of FShown and so shift what the cursor position
  // means.
  const int current = RowIdAtCursor();
  const TChange c = FLog.back();
  FLog.pop_back();
  Undo(c);
  Reload(FollowChange ? c.RowId : current);
  WriteToParent();
  return true;
}

bool TClientDataSet::UndoCurrentRecordChange()
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  const int id = RowIdAtCursor();
  // Finds the newest entry of this row and undoes that one step; older changes of the row stay.
  for (int i = int(FLog.size()) - 1; i >= 0; --i) {
    if (FLog[i].RowId != id)
      continue;
    const TChange c = FLog[i];
    FLog.erase(FLog.begin() + i);
    Undo(c);
    Reload(id);
    WriteToParent();
    return true;
  }
  return false;
}

void TClientDataSet::RevertRecord()
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  const int id = RowIdAtCursor();
  if (id < 0)
    return;
  bool changed = false;
  // Undoes all changes of the row from the newest to the oldest, so it ends with the values from
  // before the first. Going down also keeps the index valid while entries are erased.
  for (int i = int(FLog.size()) - 1; i >= 0; --i) {
    if (FLog[i].RowId != id)
      continue;
    const TChange c = FLog[i];
    FLog.erase(FLog.begin() + i);
    Undo(c);
    changed = true;
  }
  if (changed) {
    Reload(id);
    WriteToParent();
  }
}

void TClientDataSet::CancelUpdates()
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  if (FLog.empty())
    return;
  const int id = RowIdAtCursor();
  // Strictly backwards: the position logged for a delete fits the list as it was at that moment,
  // which is restored once everything later has been undone.
  while (!FLog.empty()) {
    const TChange c = FLog.back();
    FLog.pop_back();
    Undo(c);
  }
  Reload(id);
  WriteToParent();
}

// Accepts all changes as the new base state without sending them anywhere; afterwards there is
// nothing to undo or apply.
void TClientDataSet::MergeChangeLog()
{
  for (auto it = FRows.begin(); it != FRows.end();) {
    if (it->Status == usDeleted) {
      it = FRows.erase(it);
      continue;
    }
    it->Status = usUnmodified;
    it->Orig.clear();
    MergeNestedValues(it->Values);
    ++it;
  }
  FLog.clear();
  // Merging rewrites nested packets inside the rows, so the records are loaded again when datasets
  // are nested here. Plain values do not change.
  if (Active() && !FNested.isEmpty())
    Reload(RowIdAtCursor());
}

// Returns the number of records in error. A pending edit is posted first so that it takes part,
// and -1 as MaxErrors sets no limit.
int TClientDataSet::ApplyUpdates(int MaxErrors)
{
  CheckBrowseMode();
  // A nested dataset's changes live in its master's records: the top dataset applies them.
  if (TClientDataSet* parent = FParentDataSet.data())
    return parent->ApplyUpdates(MaxErrors);
  if (FLog.empty())
    return 0;
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  const TDataPacket delta = Delta();
  QList<int> ids;
  {
    QSet<int> seen;
    // Walks the log with the same tests as Delta(), so ids.at(i) is the row behind
    // delta.Rows.at(i). The provider reports errors by that index; a change to either loop has to
    // be made in both.
    for (const TChange& c : FLog) {
      if (seen.contains(c.RowId))
        continue;
      seen.insert(c.RowId);
      const auto it = FRows.constFind(c.RowId);
      if (it == FRows.cend() || it->Status == usUnmodified || (it->Status == usDeleted && it->Orig.isEmpty()))
        continue;
      ids.append(c.RowId);
    }
  }
  QVariant owner;
  DoBeforeApplyUpdates(owner);
  QList<TUpdateErrorInfo> errors;
  // The delta is empty when every logged row was inserted and then deleted. The provider is not
  // called then, but ReconcileErrors still removes those rows.
  const int count = delta.Rows.isEmpty() ? 0 : provider->ApplyUpdates(delta, MaxErrors, errors, owner);
  DoAfterApplyUpdates(owner);
  ReconcileErrors(delta, ids, errors, MaxErrors != -1 && count > MaxErrors);
  return count;
}

void TClientDataSet::ReconcileErrors(const TDataPacket& Delta, const QList<int>& DeltaRowIds,
                                     const QList<TUpdateErrorInfo>& Errors, bool RolledBack)
{
  const int current = RowIdAtCursor();
  auto dropLog = [this](int Id) {
    FLog.erase(std::remove_if(FLog.begin(), FLog.end(), [Id](const TChange& c) { return c.RowId == Id; }), FLog.end());
  };
  // Treats the row as saved: its log entries go, a deleted row leaves the store, and any other
  // becomes unmodified with its present values as the base.
  auto merge = [this, &dropLog](int Id) {
    dropLog(Id);
    auto it = FRows.find(Id);
    if (it == FRows.end())
      return;
    if (it->Status == usDeleted) {
      FRows.erase(it);
      return;
    }
    it->Status = usUnmodified;
    it->Orig.clear();
    MergeNestedValues(it->Values);
  };
  QSet<int> failed;
  for (const TUpdateErrorInfo& e : Errors)
    if (e.DeltaIndex >= 0 && e.DeltaIndex < DeltaRowIds.size())
      failed.insert(DeltaRowIds.at(e.DeltaIndex));
  // After a rollback no row reached the database, so all of them keep their changes and can be
  // applied again.
  if (!RolledBack)
    for (int id : DeltaRowIds)
      if (!failed.contains(id))
        merge(id);
  // Inserted and then deleted rows never reached the provider.
  for (auto it = FRows.begin(); it != FRows.end();) {
    if (it->Status == usDeleted && it->Orig.isEmpty()) {
      dropLog(it.key());
      it = FRows.erase(it);
    } else {
      ++it;
    }
  }
  if (!Errors.isEmpty()) {
    // Lets the handler see the failed record with its old and new values. It lives for this block
    // alone, so FReconcileDataSet is set back on both ways out.
    TDeltaDataSet reconcile(Delta);
    FReconcileDataSet = &reconcile;
    try {
      for (const TUpdateErrorInfo& e : Errors) {
        if (e.DeltaIndex < 0 || e.DeltaIndex >= DeltaRowIds.size())
          continue;
        reconcile.GoToRow(e.DeltaIndex);
        EReconcileError err(e.Message, e.ErrorCode);
        // A row left with raSkip matches no branch below and keeps its changes and log entries for
        // the next ApplyUpdates.
        TReconcileAction action = raSkip;
        HandleReconcileError(err, e.UpdateKind, action);
        const int id = DeltaRowIds.at(e.DeltaIndex);
        if (action == raAbort)
          break;
        if (action == raMerge) {
          merge(id);
        } else if (action == raCancel) {
          // Undoes every change of the row newest first, as RevertRecord does; the Reload at the
          // end serves all rows at once.
          for (int i = int(FLog.size()) - 1; i >= 0; --i)
            if (FLog[i].RowId == id) {
              const TChange c = FLog[i];
              FLog.erase(FLog.begin() + i);
              Undo(c);
            }
        }
      }
    } catch (...) {
      // Rows merged or cancelled before the handler raised stay that way, so the records are
      // loaded again before the exception goes on.
      FReconcileDataSet = nullptr;
      Reload(current);
      throw;
    }
    FReconcileDataSet = nullptr;
  }
  Reload(current);
}

void TClientDataSet::HandleReconcileError(EReconcileError& E, TUpdateKind UpdateKind, TReconcileAction& Action)
{
  if (OnReconcileError)
    OnReconcileError(this, E, UpdateKind, Action);
}

// ---- sort orders ----

void TClientDataSet::BuildIndexFromFieldNames()
{
  // Turns the index settings into column positions and directions. A named index takes precedence
  // over the field list, and an unknown index or field raises. Fields "A;B" with DescFields "B"
  // gives A ascending and B descending; ixDescending turns all of them round.
  FSort.clear();
  FSortCaseInsensitive = false;
  QString fields, desc;
  bool allDesc = false;
  if (!FIndexName.isEmpty()) {
    const auto it = std::find_if(FIndexDefs.cbegin(), FIndexDefs.cend(), [this](const TClientIndexDef& d) {
      return d.Name.compare(FIndexName, Qt::CaseInsensitive) == 0;
    });
    if (it == FIndexDefs.cend())
      throw EDatabaseError(QStringLiteral("Índice '%1' não encontrado").arg(FIndexName));
    fields = it->Fields;
    desc = it->DescFields;
    allDesc = it->Options.testFlag(ixDescending);
    FSortCaseInsensitive = it->Options.testFlag(ixCaseInsensitive);
  } else {
    fields = FIndexFieldNames;
  }
  QStringList descList;
  for (const QString& d : desc.split(u';', Qt::SkipEmptyParts))
    descList << d.trimmed().toUpper();
  for (const QString& n : fields.split(u';', Qt::SkipEmptyParts)) {
    const QString name = n.trimmed();
    if (name.isEmpty())
      continue;
    const int col = FieldDefs()->IndexOf(name);
    if (col < 0)
      throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    FSort.append({col, allDesc || descList.contains(name.toUpper())});
  }
}

int TClientDataSet::CompareRows(const QVariantList& A, const QVariantList& B) const
{
  // The first column that differs decides. A descending column negates the result, which also
  // moves nulls from the front to the back.
  for (const auto& [col, desc] : FSort) {
    const int c = CompareValues(A.value(col), B.value(col), FSortCaseInsensitive);
    if (c != 0)
      return desc ? -c : c;
  }
  return 0;
}

// Sorts FLive alone, so each caller has to make FShown again afterwards. Rows with equal keys keep
// their order, and without sort columns the rows stay as they are, also after an index was
// cleared.
void TClientDataSet::SortStore()
{
  if (FSort.isEmpty())
    return;
  std::stable_sort(FLive.begin(), FLive.end(),
                   [this](int a, int b) { return CompareRows(FRows[a].Values, FRows[b].Values) < 0; });
}

// The field list and the index name exclude each other, so setting the list clears the name. While
// closed the setting is just kept, and InternalOpen uses it.
void TClientDataSet::SetIndexFieldNames(const QString& Value)
{
  FIndexFieldNames = Value;
  FIndexName.clear();
  ApplyIndex();
}

void TClientDataSet::SetIndexName(const QString& Value)
{
  FIndexName = Value;
  if (!Value.isEmpty())
    FIndexFieldNames.clear();
  ApplyIndex();
}

void TClientDataSet::ApplyIndex()
{
  if (!Active())
    return;
  CheckBrowseMode();
  const int id = RowIdAtCursor();
  BuildIndexFromFieldNames();
  // Sorting needs all rows. As FSort is set by now, ReadFromProvider asks for the whole rest in
  // one read.
  while (!FSort.isEmpty() && FProviderMore)
    ReadFromProvider(false);
  SortStore();
  // The master's fields pair with the sort columns by position, so a new order can change which
  // columns are compared.
  UpdateRange();
  Reload(id);
}

void TClientDataSet::AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options,
                              const QString& DescFields)
{
  // A name already in use is redefined in place. The present rows keep their order until an index
  // is set or the dataset opens again.
  for (TClientIndexDef& d : FIndexDefs)
    if (d.Name.compare(Name, Qt::CaseInsensitive) == 0) {
      d = {Name, Fields, DescFields, Options};
      return;
    }
  FIndexDefs.append({Name, Fields, DescFields, Options});
}

void TClientDataSet::DeleteIndex(const QString& Name)
{
  for (int i = 0; i < FIndexDefs.size(); ++i)
    if (FIndexDefs.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0) {
      FIndexDefs.removeAt(i);
      if (FIndexName.compare(Name, Qt::CaseInsensitive) == 0) {
        FIndexName.clear();
        FSort.clear();
      }
      return;
    }
  throw EDatabaseError(QStringLiteral("Índice '%1' não encontrado").arg(Name));
}

// ---- owner-data steps ----

void TClientDataSet::DoBeforeGetRecords(QVariant& OwnerData)
{
  // OwnerData goes by reference through the whole round: this dataset's Before event, the
  // provider's Before and After events, and this dataset's After event. Each can read what the one
  // before it left.
  if (BeforeGetRecords)
    BeforeGetRecords(this, OwnerData);
}
void TClientDataSet::DoAfterGetRecords(QVariant& OwnerData)
{
  if (AfterGetRecords)
    AfterGetRecords(this, OwnerData);
}
void TClientDataSet::DoBeforeApplyUpdates(QVariant& OwnerData)
{
  if (BeforeApplyUpdates)
    BeforeApplyUpdates(this, OwnerData);
}
void TClientDataSet::DoAfterApplyUpdates(QVariant& OwnerData)
{
  if (AfterApplyUpdates)
    AfterApplyUpdates(this, OwnerData);
}
void TClientDataSet::DoBeforeExecute(QVariant& OwnerData)
{
  if (BeforeExecute)
    BeforeExecute(this, OwnerData);
}
void TClientDataSet::DoAfterExecute(QVariant& OwnerData)
{
  if (AfterExecute)
    AfterExecute(this, OwnerData);
}
void TClientDataSet::DoBeforeGetParams(QVariant& OwnerData)
{
  if (BeforeGetParams)
    BeforeGetParams(this, OwnerData);
}
void TClientDataSet::DoAfterGetParams(QVariant& OwnerData)
{
  if (AfterGetParams)
    AfterGetParams(this, OwnerData);
}
void TClientDataSet::DoBeforeRowRequest(QVariant& OwnerData)
{
  if (BeforeRowRequest)
    BeforeRowRequest(this, OwnerData);
}
void TClientDataSet::DoAfterRowRequest(QVariant& OwnerData)
{
  if (AfterRowRequest)
    AfterRowRequest(this, OwnerData);
}

// ---------------------------------------------------------------------------
// TDataSetProvider

TDataSetProvider::TDataSetProvider(QObject* Owner) : QObject(Owner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::DoBeforeGetRecords(QVariant& OwnerData)
{
  if (BeforeGetRecords)
    BeforeGetRecords(this, OwnerData);
}
void TDataSetProvider::DoAfterGetRecords(QVariant& OwnerData)
{
  if (AfterGetRecords)
    AfterGetRecords(this, OwnerData);
}
void TDataSetProvider::DoBeforeApplyUpdates(QVariant& OwnerData)
{
  if (BeforeApplyUpdates)
    BeforeApplyUpdates(this, OwnerData);
}
void TDataSetProvider::DoAfterApplyUpdates(QVariant& OwnerData)
{
  if (AfterApplyUpdates)
    AfterApplyUpdates(this, OwnerData);
}
void TDataSetProvider::DoBeforeExecute(QVariant& OwnerData)
{
  if (BeforeExecute)
    BeforeExecute(this, OwnerData);
}
void TDataSetProvider::DoAfterExecute(QVariant& OwnerData)
{
  if (AfterExecute)
    AfterExecute(this, OwnerData);
}
void TDataSetProvider::DoBeforeGetParams(QVariant& OwnerData)
{
  if (BeforeGetParams)
    BeforeGetParams(this, OwnerData);
}
void TDataSetProvider::DoAfterGetParams(QVariant& OwnerData)
{
  if (AfterGetParams)
    AfterGetParams(this, OwnerData);
}
void TDataSetProvider::DoBeforeRowRequest(QVariant& OwnerData)
{
  if (BeforeRowRequest)
    BeforeRowRequest(this, OwnerData);
}
void TDataSetProvider::DoAfterRowRequest(QVariant& OwnerData)
{
  if (AfterRowRequest)
    AfterRowRequest(this, OwnerData);
}

namespace {

[[noreturn]] void NoDataSet(const QString& Name)
{
  throw EDatabaseError(QStringLiteral("%1: conjunto de dados do provedor não informado").arg(Name));
}

// A statement text from the client is accepted when the provider allows it and its source is a
// query. Parameters are matched by name after the text is set; names the query does not know are
// passed over.
void ApplyStatement(TDataSet* DataSet, const QString& CommandText, TParams* Params, TProviderOptions Options)
{
  auto* q = qobject_cast<TQuery*>(DataSet);
  if (!CommandText.isEmpty()) {
    if (!(Options & poAllowCommandText))
      throw EDatabaseError(QStringLiteral("O provedor não aceita texto de comando"));
    if (!q)
      throw EDatabaseError(QStringLiteral("O conjunto de dados do provedor não aceita texto de comando"));
    q->SetSQLText(CommandText);
  }
  if (q && Params)
    for (TParam* p : *Params)
      if (TParam* target = q->Params()->FindParam(p->Name))
        target->Assign(*p);
}

}  // namespace

TDataPacket TDataSetProvider::GetRecords(int Count, bool Reset, bool& More, const QString& CommandText, TParams* Params,
                                         QVariant& OwnerData)
{
  DoBeforeGetRecords(OwnerData);
  TDataSet* ds = DataSet();
  if (!ds)
    NoDataSet(Name());
  if (Reset) {
    // A source the provider opened itself is closed for a fresh start. One that was open before is
    // kept and rewound by OpenAndFetch, unless a new statement or parameters come with the call.
    if (FOpenedSource && ds->Active())
      ds->Close();
    FOpenedSource = false;
    if (!CommandText.isEmpty() || (Params && Params->Count() > 0)) {
      ds->Close();
      ApplyStatement(ds, CommandText, Params, Options);
    }
  }
  TDataPacket packet;
  OpenAndFetch(Count, Reset, More, packet);
  DoAfterGetRecords(OwnerData);
  return packet;
}

namespace {

// How a dataset and its details become packet columns: its data fields, then one nested
// column per named detail dataset.
struct TFeed {
  TDataSet* DataSet = nullptr;
  QList<TField*> Fields;
  QList<TFeed> Details;
  // The data fields come first, in step with Fields, then one definition per entry of Details.
  // CurrentFields and ReadRow rely on that order to line values up with columns.
  QList<TFieldDef> Defs;
};

QString FieldNames(const QList<TField*>& Fields)
{
  QStringList names;
  for (TField* f : Fields)
    names << f->FieldName;
  return names.join(u';');
}

TFeed BuildFeed(TDataSet* DataSet, QList<QPointer<TDataSet>>& Opened, int Depth)
{
  // Stops details that lead back to one of their own masters, which would otherwise recurse
  // without end.
  if (Depth > 16)
    throw EDatabaseError(QStringLiteral("Referência circular de conjuntos de dados"));
  TFeed feed;
  feed.DataSet = DataSet;
  for (TField* f : *DataSet->Fields()) {
    if (f->FieldKind != fkData)
      continue;
    TFieldDef d;
    // Starts from the source's definition to keep its other settings, then lets the field's own
    // name, type, size and required flag prevail.
    if (const TFieldDef* src = DataSet->FieldDefs()->Find(f->FieldName))
      d = *src;
    d.Name = f->FieldName;
    d.DataType = f->DataType;
    d.Size = f->Size;
    d.Required = f->Required;
    d.FieldNo = int(feed.Fields.size()) + 1;
    feed.Defs.append(d);
    feed.Fields.append(f);
  }
  QList<TDataSet*> details;
  DataSet->GetDetailDataSets(details);
  for (TDataSet* detail : details) {
    // The object name becomes the column name, and ApplyNested finds the detail again by it, so a
    // detail without one can't travel.
    if (detail->objectName().isEmpty())
      continue;
    if (!detail->Active()) {
      detail->Open();
      // Recorded before the recursion, so a master stands ahead of its own details;
      // CloseOpenedDetails walks the list backwards to close them in the right order.
      Opened.append(detail);
    }
    TFeed child = BuildFeed(detail, Opened, Depth + 1);
    QList<TField*> masterFields, detailFields;
    detail->GetDetailLinkFields(masterFields, detailFields);
    TFieldDef d;
    d.Name = detail->objectName();
    d.DataType = ftDataSet;
    d.FieldNo = int(feed.Defs.size()) + 1;
    d.ChildDefs = child.Defs;
    d.MasterFields = FieldNames(masterFields);
    d.DetailFields = FieldNames(detailFields);
    feed.Defs.append(d);
    feed.Details.append(child);
  }
  return feed;
}

// A detail reopens as its master moves: its fields are found again for every read.
QList<TField*> CurrentFields(const TFeed& Feed)
{
  QList<TField*> fields;
  for (qsizetype i = 0; i < Feed.Fields.size(); ++i)
    fields.append(Feed.DataSet->FindField(Feed.Defs.at(i).Name));
  return fields;
}

// Reads the record the source stands on. Every detail is run from first to last for it, and each
// of its rows goes through here again for deeper levels, so the master must not move meanwhile.
TPacketRow ReadRow(const TFeed& Feed, const QList<TField*>& Fields)
{
  TPacketRow row;
  row.Values.reserve(Feed.Defs.size());
  for (TField* f : Fields)
    row.Values.append(f ? f->Value() : QVariant());
  for (const TFeed& child : Feed.Details) {
    TDataPacket nested;
    nested.FieldDefs = child.Defs;
    TDataSet* ds = child.DataSet;
    // A closed detail still adds an empty packet with its definitions, which keeps the row as long
    // as the column list.
    if (ds->Active()) {
      const QList<TField*> fields = CurrentFields(child);
      for (ds->First(); !ds->Eof(); ds->Next())
        nested.Rows.append(ReadRow(child, fields));
    }
    row.Values.append(PacketToVariant(nested));
  }
  return row;
}

}  // namespace

// Reads from where the source stands: a negative Count takes all rows, 0 takes just the
// definitions. With 120 rows and a Count of 50, three calls give 50, 50 and 20 rows, with More
// true, true and false.
void TDataSetProvider::OpenAndFetch(int Count, bool Reset, bool& More, TDataPacket& Packet)
{
  TDataSet* ds = DataSet();
  if (!ds->Active()) {
    ds->Open();
    FOpenedSource = true;
  } else if (Reset) {
    ds->First();
  }
  const TFeed feed = BuildFeed(ds, FOpenedDetails, 0);
  Packet.FieldDefs = feed.Defs;
  const QList<TField*> fields = CurrentFields(feed);
  int n = 0;
  while (Count != 0 && !ds->Eof() && (Count < 0 || n < Count)) {
    Packet.Rows.append(ReadRow(feed, fields));
    ++n;
    ds->Next();
  }
  More = Count != 0 && !ds->Eof();
  // At the end, what the provider opened is closed again. While More is true it stays open, since
  // its cursor is what the next call continues from.
  if (!More) {
    CloseOpenedDetails();
    if (FOpenedSource) {
      ds->Close();
      FOpenedSource = false;
    }
  }
}

// The entries are guarded pointers, so a detail destroyed in the meantime is passed over.
void TDataSetProvider::CloseOpenedDetails()
{
  // Deepest first: a detail closes before its master.
  for (int i = int(FOpenedDetails.size()) - 1; i >= 0; --i)
    if (TDataSet* d = FOpenedDetails.at(i).data())
      d->Close();
  FOpenedDetails.clear();
}

// Ends a read that stopped halfway; the client dataset calls it when it closes or is destroyed
// with packets still to come. A source that was already open stays open.
void TDataSetProvider::Reset()
{
  CloseOpenedDetails();
  if (FOpenedSource && DataSet() && DataSet()->Active())
    DataSet()->Close();
  FOpenedSource = false;
}

void TDataSetProvider::Execute(const QString& CommandText, TParams* Params, QVariant& OwnerData)
{
  DoBeforeExecute(OwnerData);
  TDataSet* ds = DataSet();
  if (!ds)
    NoDataSet(Name());
  ApplyStatement(ds, CommandText, Params, Options);
  if (auto* q = qobject_cast<TQuery*>(ds))
    q->ExecSQL();
  DoAfterExecute(OwnerData);
}

void TDataSetProvider::GetParams(TParams* Params, QVariant& OwnerData)
{
  DoBeforeGetParams(OwnerData);
  if (auto* q = qobject_cast<TQuery*>(DataSet()))
    if (Params)
      Params->Assign(*q->Params());
  DoAfterGetParams(OwnerData);
}

void TDataSetProvider::RowRequest(QVariant& OwnerData)
{
  DoBeforeRowRequest(OwnerData);
  DoAfterRowRequest(OwnerData);
}

QVariant TDataSetProvider::DataRequest(const QVariant& Input)
{
  return OnDataRequest ? OnDataRequest(this, Input) : QVariant();
}

// Null when the source is not a database dataset. Changes can then be written just by a
// BeforeUpdateRecord handler or by the source's own ProviderUpdateRecord.
TDatabase* TDataSetProvider::ResolveDatabase() const
{
  auto* ds = qobject_cast<TDBDataSet*>(DataSet());
  return ds ? ds->Database() : nullptr;
}

// Returns the number of errors; Errors tells which rows they belong to. An empty delta still fires
// both events.
int TDataSetProvider::ApplyUpdates(const TDataPacket& Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors,
                                   QVariant& OwnerData)
{
  DoBeforeApplyUpdates(OwnerData);
  if (!DataSet())
    NoDataSet(Name());
  Errors.clear();
  if (!Delta.Rows.isEmpty()) {
    TDeltaDataSet delta(Delta);
    InternalApplyUpdates(&delta, MaxErrors, Errors);
  }
  DoAfterApplyUpdates(OwnerData);
  return int(Errors.size());
}

void TDataSetProvider::DoUpdateError(TDataSet* Delta, EUpdateError& E, TUpdateKind UpdateKind,
                                     TResolverResponse& Response)
{
  if (OnUpdateError)
    OnUpdateError(this, Delta, E, UpdateKind, Response);
}

namespace {

// Guards one record's writes inside the running transaction, and does nothing when made with Use
// false. It has no destructor of its own, so the user ends it with Release or Undo.
class TSavepoint {
public:
  TSavepoint(TDatabase* Db, bool Use) : FDb(Use ? Db : nullptr)
  {
    if (FDb)
      FDb->Execute(QStringLiteral("SAVEPOINT QXPROVIDER"), {});
  }
  void Release()
  {
    if (FDb)
      FDb->Execute(QStringLiteral("RELEASE SAVEPOINT QXPROVIDER"), {});
    FDb = nullptr;
  }
  void Undo()
  {
    // Rolling back to a savepoint leaves it standing, so it is released as well; the next attempt
    // sets one of the same name.
    if (FDb)
      FDb->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXPROVIDER"), {});
    Release();
  }

private:
  TDatabase* FDb;
};

}  // namespace

namespace {

// The table a source dataset's rows are written to.
QString TableOf(TDataSet* Source)
{
  if (auto* q = qobject_cast<TQuery*>(Source)) {
    // Comments (clause markers among them) do not hide the table.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    TQuery bare;
    bare.SetSQLText(q->SQLText().replace(comments, QStringLiteral(" ")));
    return bare.BaseTableName();
  }
  if (auto* t = qobject_cast<TTable*>(Source))
    return t->TableName;
  return QString();
}

// The detail rows of a nested column to write: the changed ones, or, when the master
// row is deleted, every row that exists in the database.
TDataPacket NestedChanges(TDataSet* MasterDelta, TField* Field, bool DeletingMaster)
{
  // When the master is deleted, the details are taken as they were before the edits, since those
  // are the rows to remove.
  TDataPacket packet = VariantToPacket(DeletingMaster ? Field->OldValue() : Field->Value());
  TDataPacket out;
  out.FieldDefs = packet.FieldDefs;
  // A packet without definitions of its own takes the ones the master's column declares.
  if (out.FieldDefs.isEmpty())
    if (const TFieldDef* def = MasterDelta->FieldDefs()->Find(Field->FieldName))
      out.FieldDefs = def->ChildDefs;
  for (const TPacketRow& r : packet.Rows) {
    if (DeletingMaster) {
      if (r.Status == usInserted)
        continue;
      out.Rows.append({r.Orig.isEmpty() ? r.Values : r.Orig, r.Orig.isEmpty() ? r.Values : r.Orig, usDeleted});
      continue;
    }
    if (r.Status == usDeleted && r.Orig.isEmpty())
      continue;
    if (r.Status != usUnmodified) {
      out.Rows.append({r.Status == usDeleted ? r.Orig : r.Values, r.Orig, r.Status});
      continue;
    }
    bool nestedChanged = false;
    for (int c = 0; c < packet.FieldDefs.size() && c < r.Values.size(); ++c)
      if (packet.FieldDefs.at(c).DataType == ftDataSet && PacketHasChanges(VariantToPacket(r.Values.at(c))))
        nestedChanged = true;
    // The row itself did not change, but something nested in it did. Sent as modified with equal
    // old and new values, it makes WriteChange write nothing, while ApplyNested still goes down
    // into it.
    if (nestedChanged)
      out.Rows.append({r.Values, r.Values, usModified});
  }
  // New detail rows take the master's link values they lack.
  if (!DeletingMaster)
    if (const TFieldDef* def = MasterDelta->FieldDefs()->Find(Field->FieldName)) {
      const QStringList masters = def->MasterFields.split(u';', Qt::SkipEmptyParts);
      const QStringList details = def->DetailFields.split(u';', Qt::SkipEmptyParts);
      // The link lists pair by position. With master field ID and detail field ORDER_ID, an
      // inserted detail whose ORDER_ID is null takes the master's ID. The master has been written
      // by this time, so a value its handlers filled in is already there.
      for (int i = 0; i < masters.size() && i < details.size(); ++i) {
        TField* m = MasterDelta->FindField(masters.at(i).trimmed());
        const int col = out.IndexOf(details.at(i).trimmed());
        if (!m || col < 0)
          continue;
        for (TPacketRow& r : out.Rows)
          if (r.Status == usInserted && IsNullV(r.Values.value(col))) {
            r.Values.resize(out.FieldDefs.size());
            r.Values[col] = m->Value();
          }
      }
    }
  return out;
}

}  // namespace

// Raises inside the per-record try block, so a forbidden change is reported as that record's error
// like any refused write.
void TDataSetProvider::CheckAllowed(TUpdateKind Kind) const
{
  if (Options & poReadOnly)
    throw EDatabaseError(QStringLiteral("Não é permitido alterar os dados deste provedor"));
  if (Kind == ukInsert && (Options & poDisableInserts))
    throw EDatabaseError(QStringLiteral("Não é permitido incluir registros"));
  if (Kind == ukModify && (Options & poDisableEdits))
    throw EDatabaseError(QStringLiteral("Não é permitido alterar registros"));
  if (Kind == ukDelete && (Options & poDisableDeletes))
    throw EDatabaseError(QStringLiteral("Não é permitido excluir registros"));
}

// Writes the detail rows of one master record, level by level. It is called before a master is
// deleted and after one is inserted or updated, so detail rows do not stand without their master.
// An exception leaves through all levels and undoes the whole master record where savepoints are
// in use.
void TDataSetProvider::ApplyNested(TDataSet* MasterDelta, TDataSet* MasterSource, bool DeletingMaster)
{
  QList<TDataSet*> details;
  if (MasterSource)
    MasterSource->GetDetailDataSets(details);
  TDatabase* db = ResolveDatabase();
  for (TField* f : *MasterDelta->Fields()) {
    if (f->DataType != ftDataSet)
      continue;
    // With cascading deletes the database removes the detail rows together with the master.
    if (DeletingMaster && (Options & poCascadeDeletes))
      continue;
    const TDataPacket changes = NestedChanges(MasterDelta, f, DeletingMaster);
    if (changes.Rows.isEmpty())
      continue;
    TDataSet* detail = nullptr;
    for (TDataSet* d : details)
      if (d->objectName().compare(f->FieldName, Qt::CaseInsensitive) == 0)
        detail = d;
    const QString table = detail ? TableOf(detail) : QString();
    const QStringList keys = db && !table.isEmpty() ? db->PrimaryKeyFields(table) : QStringList();
    TDeltaDataSet delta(changes);
    for (int i = 0; i < changes.Rows.size(); ++i) {
      delta.GoToRow(i);
      const TUpdateKind kind = KindOfStatus(delta.UpdateStatus());
      CheckAllowed(kind);
      // Deeper rows go first, as this row is the master they refer to.
      if (kind == ukDelete)
        ApplyNested(&delta, detail, true);
      // Three chances in turn: the event handler, the detail dataset itself, then a statement made
      // here. The first that reports the change as applied ends the search.
      bool applied = false;
      if (BeforeUpdateRecord)
        BeforeUpdateRecord(this, detail, &delta, kind, applied);
      if (!applied && detail)
        applied = detail->ProviderUpdateRecord(kind, &delta);
      if (!applied) {
        if (!db || table.isEmpty())
          throw EDatabaseError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
        WriteChange(&delta, kind, table, keys);
      }
      if (kind != ukDelete)
        ApplyNested(&delta, detail, false);
      if (AfterUpdateRecord) {
        bool dummy = true;
        AfterUpdateRecord(this, detail, &delta, kind, dummy);
      }
    }
  }
}

void TDataSetProvider::InternalApplyUpdates(TDataSet* Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors)
{
  TDataSet* source = DataSet();
  TDatabase* db = ResolveDatabase();
  QString table = UpdateTableName;
  if (table.isEmpty())
    table = TableOf(source);
  QStringList keys;
  if (db && !table.isEmpty())
    keys = db->PrimaryKeyFields(table);
  // A transaction already running belongs to the caller, so it is neither committed nor rolled
  // back here.
  const bool own = db && !db->InTransaction();
  if (own)
    db->StartTransaction();
  // With a limit of 0 the first recorded error ends the run, so the records are not guarded one by
  // one.
  const bool savepoints = db && MaxErrors != 0;
  bool aborted = false;
  try {
    const int count = Delta->RecordCount();
    for (int i = 0; i < count && !aborted; ++i) {
      // The cast needs Delta to be a TDeltaDataSet; ApplyUpdates passes one.
      static_cast<TDeltaDataSet*>(Delta)->GoToRow(i);
      const TUpdateKind kind = KindOfStatus(Delta->UpdateStatus());
      for (int attempt = 0;; ++attempt) {
        // A record and its detail rows are written together or not at all.
        TSavepoint sp(db, savepoints);
        try {
          CheckAllowed(kind);
          if (kind == ukDelete)
            ApplyNested(Delta, source, true);
          bool applied = false;
          if (BeforeUpdateRecord)
            BeforeUpdateRecord(this, source, Delta, kind, applied);
          if (!applied && source)
            applied = source->ProviderUpdateRecord(kind, Delta);
          if (!applied) {
            if (!db || table.isEmpty())
              throw EDatabaseError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
            WriteChange(Delta, kind, table, keys);
          }
          if (kind != ukDelete)
            ApplyNested(Delta, source, false);
          if (AfterUpdateRecord) {
            bool dummy = true;
            AfterUpdateRecord(this, source, Delta, kind, dummy);
          }
          sp.Release();
          break;
        } catch (const EDatabaseError& e) {
          sp.Undo();
          const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
          EUpdateError ue(e.Message(), engine ? engine->ErrorCode() : 0);
          // Without a handler the record is skipped and counted as an error.
          TResolverResponse response = rrSkip;
          DoUpdateError(Delta, ue, kind, response);
          // rrApply tries the record again with whatever the handler changed, up to four attempts
          // in all; after that the error is recorded.
          if (response == rrApply && attempt < 3)
            continue;
          // These two leave no entry in Errors, so the client dataset takes the row as saved and
          // merges it.
          if (response == rrIgnore || response == rrMerge)
            break;
          // The index i is the row's place in the delta, by which the client dataset finds its own
          // row again.
          Errors.append({i, kind, ue.Message(), ue.ErrorCode()});
          if (response == rrAbort)
            aborted = true;
          break;
        }
      }
      if (MaxErrors != -1 && Errors.size() > MaxErrors)
        break;
    }
  } catch (...) {
    // Reached by exceptions other than database errors, and by those a handler raises. The check
    // covers a transaction that has been ended in the meantime.
    if (own && db->InTransaction())
      db->Rollback();
    throw;
  }
  // MaxErrors is the number tolerated: with 2, two errors still commit the other records, and the
  // third stops the run and rolls back. After rrAbort the same rule decides about the records
  // already written.
  const bool rollback = MaxErrors != -1 && Errors.size() > MaxErrors;
  if (own) {
    if (rollback)
      db->Rollback();
    else
      db->Commit();
  }
}

// Writes one record as a single statement with bound values. The order in values has to follow the
// question marks: first those of SET, then those of WHERE.
void TDataSetProvider::WriteChange(TDataSet* Delta, TUpdateKind Kind, const QString& Table,
                                   const QStringList& KeyFields)
{
  TDatabase* db = ResolveDatabase();
  QList<TField*> fields;
  for (TField* f : *Delta->Fields())
    if (f->FieldKind == fkData && f->DataType != ftDataSet)
      fields.append(f);
  auto value = [](TField* f, const QVariant& v) {
    TSqlValue s;
    s.Value = v;
    // Currency values are bound with the ftBCD type; other fields keep their own type.
    s.DataType = f->DataType == ftCurrency ? ftBCD : f->DataType;
    return s;
  };
  auto changed = [](TField* f) { return !SameValue(f->OldValue(), f->Value()); };
  QString sql;
  QList<TSqlValue> values;
  if (Kind == ukInsert) {
    QStringList cols, marks;
    // Null columns are left out of the INSERT, so the database can apply its defaults to them. A
    // record with nothing but nulls writes no statement.
    for (TField* f : fields)
      if (!f->IsNull()) {
        cols << f->FieldName;
        marks << QStringLiteral("?");
        values << value(f, f->Value());
      }
    if (cols.isEmpty())
      return;
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(Table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    db->Execute(sql, values);
    return;
  }
  if (Kind == ukModify) {
    QStringList sets;
    for (TField* f : fields)
      if (changed(f)) {
        sets << f->FieldName + QStringLiteral(" = ?");
        values << value(f, f->Value());
      }
    // No column of its own changed, as happens when just nested rows did, so there is nothing to
    // write.
    if (sets.isEmpty())
      return;
    sql = QStringLiteral("UPDATE %1 SET %2").arg(Table, sets.join(QStringLiteral(", ")));
  } else {
    sql = QStringLiteral("DELETE FROM %1").arg(Table);
  }
  QStringList where;
  for (TField* f : fields) {
    // The names are compared in capitals, so KeyFields has to hold capitals.
    const bool key = KeyFields.contains(f->FieldName.toUpper());
    bool use;
    const bool noKey = KeyFields.isEmpty();
    // where-key-only compares every column as where-all does: a write over another user's
    // change is refused, never silent
    switch (UpdateMode) {
    // With key ID and QTY changed from 5 to 7, the condition tests ID and QTY, and the values are
    // 7, the old ID and 5. The default branch tests the other comparable columns as well. Without
    // a key, every column that is not a blob can serve.
    case upWhereChanged: use = key || (changed(f) && (noKey ? !f->IsBlob() : QxComparableField(f))); break;
    default: use = key || (noKey ? !f->IsBlob() : QxComparableField(f)); break;
    }
    if (!use)
      continue;
    const QVariant old = f->OldValue();
    // In SQL "= NULL" matches no row, so an old null needs a test of its own, without a bound
    // value.
    if (IsNullV(old)) {
      where << f->FieldName + QStringLiteral(" IS NULL");
    } else {
      where << (key ? f->FieldName + QStringLiteral(" = ?") : QxCompareCondition(f, db));
      values << value(f, old);
    }
  }
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // The old values in the condition make this count a conflict test: 0 rows means that the record
  // is gone or no longer holds what the client read.
  const int rows = db->Execute(sql, values);
  if (rows == 0)
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
  // The count is known after the statement has run, so taking the rows back depends on the
  // savepoint or transaction around this call.
  if (rows > 1 && !(Options & poAllowMultiRecordUpdates))
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Mais de um registro seria alterado"));
}

// ---- master and detail ----

TDataSource* TClientDataSet::MasterSource() const { return FMasterLink ? FMasterLink->DataSource() : nullptr; }

void TClientDataSet::SetMasterSource(TDataSource* Value)
{
  if (Value && IsLinkedTo(Value))
    throw EDatabaseError(QStringLiteral("Referência circular de conjuntos de dados"));
  FMasterLink->SetDataSource(Value);
  MasterChanged();
}

void TClientDataSet::SetMasterFields(const QString& Value)
{
  FMasterFields = Value;
  MasterChanged();
}

// FRange was built from the same master fields, so its entry i names the detail column that pairs
// with master field i. Both lists stay empty without an open master.
void TClientDataSet::GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields)
{
  MasterFields.clear();
  DetailFields.clear();
  TDataSet* master = FMasterLink->DataSet();
  if (!master || !master->Active() || FMasterFields.isEmpty())
    return;
  master->GetFieldList(MasterFields, FMasterFields);
  for (int i = 0; i < MasterFields.size() && i < FRange.size(); ++i)
    if (TField* f = FindField(FieldDefs()->Items(FRange.at(i).first).Name))
      DetailFields.append(f);
}

// Three outcomes: without a master or link fields there is no range and every live row shows; with
// a closed master nothing shows; otherwise each master field gives a column and the value it must
// have.
void TClientDataSet::UpdateRange()
{
  FRange.clear();
  FRangeEmpty = false;
  TDataSet* master = FMasterLink ? FMasterLink->DataSet() : nullptr;
  if (!master || FMasterFields.trimmed().isEmpty())
    return;
  if (!master->Active()) {
    FRangeEmpty = true;
    return;
  }
  QList<TField*> masterFields;
  master->GetFieldList(masterFields, FMasterFields);
  for (int i = 0; i < masterFields.size(); ++i) {
    // Sort columns pair with master fields by position. With MasterFields "ID" and an index on
    // ORDER_ID, ORDER_ID is compared with the master's ID. Beyond the sort columns, the detail
    // column of the same name is used.
    int col = i < FSort.size() ? FSort.at(i).first : FieldDefs()->IndexOf(masterFields.at(i)->FieldName);
    if (col < 0)
      throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(masterFields.at(i)->FieldName));
    FRange.append({col, masterFields.at(i)->Value()});
  }
}

bool TClientDataSet::InRange(const QVariantList& Values) const
{
  if (FRangeEmpty)
    return false;
  // An empty range matches every row. A null in the master matches just rows that are null there
  // too, and text compares with regard to case.
  for (const auto& [col, value] : FRange)
    if (CompareValues(Values.value(col), value, false) != 0)
      return false;
  return true;
}

// Follows the order of FLive. FNext counts into the list made here, so the callers set it to 0
// first.
void TClientDataSet::RebuildShown()
{
  FShown.clear();
  for (int id : FLive)
    if (InRange(FRows[id].Values))
      FShown.append(id);
}

void TClientDataSet::MasterChanged()
{
  if (!Active())
    return;
  // A pending edit is settled while the old range still applies; then the rows are chosen again
  // and the cursor goes to the first.
  CheckBrowseMode();
  UpdateRange();
  Reload(-1);
  First();
}

void TClientDataSet::DoOnNewRecord()
{
  // A new row takes the values of the range, without which it would not belong to the master
  // record it was added under.
  for (const auto& [col, value] : FRange)
    if (TField* f = FindField(FieldDefs()->Items(col).Name))
      f->SetValue(value);
  // A new detail row takes the link values of its parent's record.
  if (TClientDataSet* parent = FParentDataSet.data()) {
    if (const TFieldDef* def = parent->FieldDefs()->Find(FDataSetFieldName)) {
      const QStringList masters = def->MasterFields.split(u';', Qt::SkipEmptyParts);
      const QStringList details = def->DetailFields.split(u';', Qt::SkipEmptyParts);
      for (int i = 0; i < masters.size() && i < details.size(); ++i) {
        TField* m = parent->FindField(masters.at(i).trimmed());
        TField* d = FindField(details.at(i).trimmed());
        // Values already set are kept, and a null in the parent is not copied.
        if (m && d && d->IsNull() && !m->IsNull())
          d->SetValue(m->Value());
      }
    }
  }
  // Runs last, so whatever the base does for a new record already finds the link values in place.
  TDataSet::DoOnNewRecord();
}

// ---- nested datasets ----

void TClientDataSet::MergeNestedValues(QVariantList& Values) const
{
  for (int c = 0; c < FieldDefs()->Count() && c < Values.size(); ++c) {
    if (FieldDefs()->Items(c).DataType != ftDataSet || !VariantIsPacket(Values.at(c)))
      continue;
    TDataPacket nested = VariantToPacket(Values.at(c));
    if (!PacketHasChanges(nested))
      continue;
    MergePacketChanges(nested);
    Values[c] = PacketToVariant(nested);
  }
}

// Gives a separate list without the destroyed entries, so callers can loop over it while datasets
// attach to or detach from FNested.
QList<TClientDataSet*> TClientDataSet::AttachedNested() const
{
  QList<TClientDataSet*> out;
  for (const QPointer<TClientDataSet>& n : FNested)
    if (n)
      out.append(n.data());
  return out;
}

TDataSetField* TClientDataSet::DataSetField() const
{
  return FParentDataSet ? qobject_cast<TDataSetField*>(FParentDataSet->FindField(FDataSetFieldName)) : nullptr;
}

void TClientDataSet::SetDataSetField(TDataSetField* Field)
{
  auto* parent = Field ? qobject_cast<TClientDataSet*>(Field->DataSet()) : nullptr;
  if (Field && !parent)
    throw EDatabaseError(
        QStringLiteral("O campo '%1' não pertence a um conjunto de dados cliente").arg(Field->FieldName));
  SetDataSetField(parent, Field ? Field->FieldName : QString());
}

void TClientDataSet::SetDataSetField(TClientDataSet* Parent, const QString& FieldName)
{
  CheckInactive();
  // Climbs from the new parent to the top; meeting this dataset on the way would make it its own
  // ancestor.
  for (TClientDataSet* p = Parent; p; p = p->FParentDataSet.data())
    if (p == this)
      throw EDatabaseError(QStringLiteral("Referência circular de conjuntos de dados"));
  if (FParentDataSet)
    FParentDataSet->FNested.removeAll(QPointer<TClientDataSet>(this));
  FParentDataSet = Parent;
  FDataSetFieldName = Parent ? FieldName : QString();
  if (!Parent)
    return;
  if (HasProvider())
    throw EDatabaseError(QStringLiteral("Um conjunto de dados aninhado não tem provedor"));
  Parent->FNested.append(this);
  // A parent already open has passed its DoAfterOpen step, so the nested dataset opens itself
  // here.
  if (Parent->Active())
    Open();
}

void TClientDataSet::OpenFromParent()
{
  TClientDataSet* parent = FParentDataSet.data();
  if (!parent || !parent->Active())
    throw EDatabaseError(QStringLiteral("O conjunto de dados mestre de '%1' não está aberto").arg(objectName()));
  const TFieldDef* def = parent->FieldDefs()->Find(FDataSetFieldName);
  if (!def || def->DataType != ftDataSet)
    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(FDataSetFieldName));
  ClearStore();
  FieldDefs()->Clear();
  for (const TFieldDef& d : def->ChildDefs)
    FieldDefs()->Add(d);
  TField* f = parent->FindField(FDataSetFieldName);
  // Loaded as an addition so that the definitions taken from the parent's column stay, even when
  // the record holds no packet.
  LoadPacket(f ? VariantToPacket(f->Value()) : TDataPacket(), true);
  FParentBookmark = parent->GetBookmark();
  FHasPending = false;
  FLoaded = true;
}

void TClientDataSet::LoadFromParent()
{
  TClientDataSet* parent = FParentDataSet.data();
  // While this dataset writes into its parent, the parent's change events come back here; loading
  // then would replace the very rows being written.
  if (!Active() || FWritingParent || !parent)
    return;
  TField* f = parent->FindField(FDataSetFieldName);
  const TDataPacket packet = f ? VariantToPacket(f->Value()) : TDataPacket();
  const TBookmark mark = parent->GetBookmark();
  // On the same parent record the cursor keeps its position; on another, or on one being inserted,
  // it starts at the first row.
  const bool same = !mark.isEmpty() && mark == FParentBookmark && parent->State() != dsInsert;
  FParentBookmark = mark;
  const int keep = same ? CurrentRecordIndex() : 0;
  // Blocks writes to the parent during the load, so that cancelling an edit here does not put the
  // parent in edit state.
  const QScopedValueRollback<bool> syncing(FSyncing, true);
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  ClearStore();
  LoadPacket(packet, true);
  SortStore();
  ClearRecords();
  FNext = 0;
  RebuildShown();
  SetCurrentRecordIndex(keep);
  Resync();
}

// A nested change is a change of the parent's record, so the parent goes into edit state first.
// The flag keeps the parent's events from settling or reloading this dataset meanwhile.
void TClientDataSet::EnsureParentEditing()
{
  TClientDataSet* parent = FParentDataSet.data();
  if (!parent || FSyncing || !parent->Active())
    return;
  if (parent->State() != dsEdit && parent->State() != dsInsert) {
    const QScopedValueRollback<bool> writing(FWritingParent, true);
    parent->Edit();
  }
}

// Stores all rows, with their statuses and original values, in the parent's field, so the changes
// survive when the parent moves to another record. The parent is left in edit state; its own post
// logs the change and passes it up to the next level.
void TClientDataSet::WriteToParent()
{
  TClientDataSet* parent = FParentDataSet.data();
  if (!parent || FSyncing || !parent->Active())
    return;
  TField* f = parent->FindField(FDataSetFieldName);
  if (!f)
    return;
  const QScopedValueRollback<bool> writing(FWritingParent, true);
  if (parent->State() != dsEdit && parent->State() != dsInsert)
    parent->Edit();
  f->SetValue(PacketToVariant(Data()));
}

void TClientDataSet::DoBeforeInsert()
{
  // Comes before the base step, so an exception from the parent's Edit stops the insertion before
  // it starts.
  EnsureParentEditing();
  TDataSet::DoBeforeInsert();
}

void TClientDataSet::DoBeforeEdit()
{
  EnsureParentEditing();
  TDataSet::DoBeforeEdit();
}

void TClientDataSet::DoBeforeDelete()
{
  EnsureParentEditing();
  TDataSet::DoBeforeDelete();
}

void TClientDataSet::DoAfterOpen()
{
  // OpenFromParent needs an active parent, so nested datasets open now, ahead of the base step.
  for (TClientDataSet* n : AttachedNested())
    if (!n->Active())
      n->Open();
  TDataSet::DoAfterOpen();
}

void TClientDataSet::Cancel()
{
  // The details' pending edits go with the record being cancelled.
  if (State() == dsEdit || State() == dsInsert)
    for (TClientDataSet* n : AttachedNested())
      if (n->Active() && (n->State() == dsEdit || n->State() == dsInsert)) {
        // The parent's edit is being thrown away, so cancelling the nested edit must not write
        // into it.
        const QScopedValueRollback<bool> syncing(n->FSyncing, true);
        n->Cancel();
      }
  TDataSet::Cancel();
}

void TClientDataSet::DataEvent(TDataEvent Event, qintptr Info)
{
  // Nested edits are settled before the base handles the event, so that they reach the parent's
  // field while its record can still take them. A nested dataset that is just writing to the
  // parent is left alone.
  if (Event == deCheckBrowseMode && !FNested.isEmpty())
    for (TClientDataSet* n : AttachedNested())
      if (n->Active() && !n->FWritingParent && (n->State() == dsEdit || n->State() == dsInsert))
        n->CheckBrowseMode();
  TDataSet::DataEvent(Event, Info);
  // After the base has moved on, the nested datasets load the rows of the record that is now
  // current.
  if ((Event == deDataSetChange || Event == deDataSetScroll) && !FNested.isEmpty())
    for (TClientDataSet* n : AttachedNested())
      n->LoadFromParent();
}
