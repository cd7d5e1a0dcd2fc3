#include "TClientDataSet.h"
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

namespace {

bool IsNullV(const QVariant& V)
{
  return !V.isValid() || V.isNull();
}

bool SameValue(const QVariant& A, const QVariant& B)
{
  if (IsNullV(A) || IsNullV(B))
    return IsNullV(A) == IsNullV(B);
  return A == B;
}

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

TUpdateKind KindOfStatus(TUpdateStatus S)
{
  return S == usInserted ? ukInsert : (S == usDeleted ? ukDelete : ukModify);
}

// The position among the records read that a bookmark of the dataset carries.
int BookmarkIndex(const TBookmark& B)
{
  if (B.size() != 16)
    return -1;
  qint64 hint;
  std::memcpy(&hint, B.constData() + 8, 8);
  return int(hint);
}

[[noreturn]] void NoProvider()
{
  throw EDatabaseError(QStringLiteral("Provedor de dados ou pacote de dados ausente"));
}

}  // namespace

// The changes of a delta packet as cached updates: each record's UpdateStatus tells its
// kind, its fields hold the new values and OldValue the values before the change.
class TDeltaDataSet : public TDataSet {
public:
  explicit TDeltaDataSet(const TDataPacket& Packet) : FPacket(Packet)
  {
    for (const TFieldDef& d : Packet.FieldDefs)
      FieldDefs()->Add(d.Name, d.DataType, d.Size, false).Precision = d.Precision;
    for (const TPacketRow& r : Packet.Rows)
      if (r.Status != usInserted)
        FOld.append(r.Status == usModified || r.Status == usDeleted ? PadTo(r.Orig.isEmpty() ? r.Values : r.Orig)
                                                                      : PadTo(r.Values));
    Open();
    SetCachedUpdates(true);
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
        if (i < LoadedRecordCount()) {
          SetCurrentRecordIndex(i);
          Insert();
        } else {
          Append();
        }
        Assign(r.Values);
        Post();
        break;
      default:
        break;
      }
    }
    SetCurrentRecordIndex(0);
  }
  void GoToRow(int Index) { SetCurrentRecordIndex(Index); Resync(); }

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

protected:
  void ActiveChanged() override { FDetail->MasterChanged(); }
  void RecordChanged(TField* Field) override
  {
    if (!Field)
      FDetail->MasterChanged();
  }
  void CheckBrowseMode() override
  {
    if (FDetail->Active())
      FDetail->CheckBrowseMode();
  }

private:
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

QVariant PacketToVariant(const TDataPacket& Packet)
{
  return QVariant::fromValue(Packet);
}

bool VariantIsPacket(const QVariant& Value)
{
  return Value.typeId() == qMetaTypeId<TDataPacket>();
}

TDataPacket VariantToPacket(const QVariant& Value)
{
  return VariantIsPacket(Value) ? Value.value<TDataPacket>() : TDataPacket();
}

// ---------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet(QObject* Owner)
    : TDataSet(Owner), FParams(std::make_unique<TParams>()), FMasterLink(std::make_unique<TClientMasterLink>(this))
{
}

TClientDataSet::~TClientDataSet()
{
  // A provider still reading for this dataset closes what it opened.
  if (FProviderMore && FProvider)
    FProvider->Reset();
  FMasterLink.reset();
}

void TClientDataSet::SetProviderName(const QString& Value)
{
  if (Value == FProviderName)
    return;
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
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* p = o->findChild<TDataSetProvider*>(FProviderName)) {
      FProvider = p;
      return p;
    }
  return nullptr;
}

void TClientDataSet::SetProvider(TDataSetProvider* Value)
{
  FProvider = Value;
  if (Value && FProviderName.isEmpty())
    FProviderName = Value->Name();
}

void TClientDataSet::ClearStore()
{
  FRows.clear();
  FLive.clear();
  FShown.clear();
  FLog.clear();
  FNext = 0;
  FProviderMore = false;
}

void TClientDataSet::LoadPacket(const TDataPacket& Packet, bool Append)
{
  if (!Append) {
    ClearStore();
    FieldDefs()->Clear();
    for (const TFieldDef& d : Packet.FieldDefs)
      FieldDefs()->Add(d.Name, d.DataType, d.Size, d.Required).Precision = d.Precision;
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
    if (p.Status == usDeleted)
      r.Values = r.Orig;
    FRows.insert(id, r);
    const int pos = int(FLive.size());
    if (p.Status != usDeleted) {
      FLive.append(id);
      if (InRange(r.Values))
        FShown.append(id);
    }
    if (p.Status != usUnmodified)
      FLog.push_back({id, KindOfStatus(p.Status), p.Status == usInserted ? QVariantList() : r.Orig,
                      usUnmodified, pos});
  }
}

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
  const int count = FSort.isEmpty() && !Reset ? PacketRecords : (Reset ? PacketRecords : -1);
  const TDataPacket packet = provider->GetRecords(count, Reset, more, CommandText, FParams.get(), owner);
  DoAfterGetRecords(owner);
  LoadPacket(packet, !Reset);
  FProviderMore = more && count > 0;
}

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
  ClearStore();
  Reload(-1);
}

QVariant TClientDataSet::DataRequest(const QVariant& Data)
{
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  return provider->DataRequest(Data);
}

void TClientDataSet::InternalInitFieldDefs() {}

void TClientDataSet::InternalOpen()
{
  if (FHasPending) {
    LoadPacket(FPending, false);
    FHasPending = false;
    FPending = TDataPacket();
    FLoaded = true;
  } else if (!FLoaded) {
    ReadFromProvider(true);
    FLoaded = true;
  }
  TDataSet::InternalOpen();
  FNext = 0;
  BuildIndexFromFieldNames();
  if (!FSort.isEmpty()) {
    while (FProviderMore)
      ReadFromProvider(false);
    SortStore();
  }
  UpdateRange();
  RebuildShown();
}

bool TClientDataSet::InternalFetch(int Max, QList<QVariantList>& Rows)
{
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
  TDataSet::InternalClose();
  const bool reading = FProviderMore;
  ClearStore();
  FLoaded = false;
  FSort.clear();
  if (reading)
    if (TDataSetProvider* p = Provider())
      p->Reset();
}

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

bool TClientDataSet::GetCanModify() const
{
  return !ReadOnly;
}

QVariantList TClientDataSet::FieldValuesOfBuffer() const
{
  QVariantList v;
  v.reserve(FieldDefs()->Count());
  for (int i = 0; i < FieldDefs()->Count(); ++i) {
    TField* f = FindField(FieldDefs()->Items(i).Name);
    v.append(f ? f->Value() : QVariant());
  }
  return v;
}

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
    const int at = std::clamp(pos, 0, int(FShown.size()));
    int liveAt = int(FLive.size());
    if (at < FShown.size())
      liveAt = int(FLive.indexOf(FShown.at(at)));
    else if (at > 0)
      liveAt = int(FLive.indexOf(FShown.at(at - 1))) + 1;
    FShown.insert(at, id);
    FLive.insert(liveAt, id);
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
    if (!LogChanges) {
      FRows.remove(id);
      break;
    }
    TRow& r = FRows[id];
    FLog.push_back({id, ukDelete, r.Values, r.Status, liveAt});
    if (r.Status == usUnmodified)
      r.Orig = r.Values;
    r.Status = usDeleted;
    break;
  }
  }
}

void TClientDataSet::Post()
{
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
    if (r.Status == usUnmodified || r.Status == usInserted)
      r.Orig.clear();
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

bool TClientDataSet::UndoLastChange(bool FollowChange)
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  if (FLog.empty())
    return false;
  const int current = RowIdAtCursor();
  const TChange c = FLog.back();
  FLog.pop_back();
  Undo(c);
  Reload(FollowChange ? c.RowId : current);
  return true;
}

bool TClientDataSet::UndoCurrentRecordChange()
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  const int id = RowIdAtCursor();
  for (int i = int(FLog.size()) - 1; i >= 0; --i) {
    if (FLog[i].RowId != id)
      continue;
    const TChange c = FLog[i];
    FLog.erase(FLog.begin() + i);
    Undo(c);
    Reload(id);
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
  for (int i = int(FLog.size()) - 1; i >= 0; --i) {
    if (FLog[i].RowId != id)
      continue;
    const TChange c = FLog[i];
    FLog.erase(FLog.begin() + i);
    Undo(c);
    changed = true;
  }
  if (changed)
    Reload(id);
}

void TClientDataSet::CancelUpdates()
{
  CheckActive();
  if (State() == dsEdit || State() == dsInsert)
    Cancel();
  if (FLog.empty())
    return;
  const int id = RowIdAtCursor();
  while (!FLog.empty()) {
    const TChange c = FLog.back();
    FLog.pop_back();
    Undo(c);
  }
  Reload(id);
}

void TClientDataSet::MergeChangeLog()
{
  for (auto it = FRows.begin(); it != FRows.end();) {
    if (it->Status == usDeleted) {
      it = FRows.erase(it);
      continue;
    }
    it->Status = usUnmodified;
    it->Orig.clear();
    ++it;
  }
  FLog.clear();
}

int TClientDataSet::ApplyUpdates(int MaxErrors)
{
  CheckBrowseMode();
  if (FLog.empty())
    return 0;
  TDataSetProvider* provider = Provider();
  if (!provider)
    NoProvider();
  const TDataPacket delta = Delta();
  QList<int> ids;
  {
    QSet<int> seen;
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
    FLog.erase(std::remove_if(FLog.begin(), FLog.end(), [Id](const TChange& c) { return c.RowId == Id; }),
               FLog.end());
  };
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
  };
  QSet<int> failed;
  for (const TUpdateErrorInfo& e : Errors)
    if (e.DeltaIndex >= 0 && e.DeltaIndex < DeltaRowIds.size())
      failed.insert(DeltaRowIds.at(e.DeltaIndex));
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
    TDeltaDataSet reconcile(Delta);
    FReconcileDataSet = &reconcile;
    try {
      for (const TUpdateErrorInfo& e : Errors) {
        if (e.DeltaIndex < 0 || e.DeltaIndex >= DeltaRowIds.size())
          continue;
        reconcile.GoToRow(e.DeltaIndex);
        EReconcileError err(e.Message, e.ErrorCode);
        TReconcileAction action = raSkip;
        HandleReconcileError(err, e.UpdateKind, action);
        const int id = DeltaRowIds.at(e.DeltaIndex);
        if (action == raAbort)
          break;
        if (action == raMerge) {
          merge(id);
        } else if (action == raCancel) {
          for (int i = int(FLog.size()) - 1; i >= 0; --i)
            if (FLog[i].RowId == id) {
              const TChange c = FLog[i];
              FLog.erase(FLog.begin() + i);
              Undo(c);
            }
        }
      }
    } catch (...) {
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
  for (const auto& [col, desc] : FSort) {
    const int c = CompareValues(A.value(col), B.value(col), FSortCaseInsensitive);
    if (c != 0)
      return desc ? -c : c;
  }
  return 0;
}

void TClientDataSet::SortStore()
{
  if (FSort.isEmpty())
    return;
  std::stable_sort(FLive.begin(), FLive.end(),
                   [this](int a, int b) { return CompareRows(FRows[a].Values, FRows[b].Values) < 0; });
}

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
  while (!FSort.isEmpty() && FProviderMore)
    ReadFromProvider(false);
  SortStore();
  UpdateRange();
  Reload(id);
}

void TClientDataSet::AddIndex(const QString& Name, const QString& Fields, TIndexOptions Options,
                              const QString& DescFields)
{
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

void TClientDataSet::DoBeforeGetRecords(QVariant& OwnerData) { if (BeforeGetRecords) BeforeGetRecords(this, OwnerData); }
void TClientDataSet::DoAfterGetRecords(QVariant& OwnerData) { if (AfterGetRecords) AfterGetRecords(this, OwnerData); }
void TClientDataSet::DoBeforeApplyUpdates(QVariant& OwnerData) { if (BeforeApplyUpdates) BeforeApplyUpdates(this, OwnerData); }
void TClientDataSet::DoAfterApplyUpdates(QVariant& OwnerData) { if (AfterApplyUpdates) AfterApplyUpdates(this, OwnerData); }
void TClientDataSet::DoBeforeExecute(QVariant& OwnerData) { if (BeforeExecute) BeforeExecute(this, OwnerData); }
void TClientDataSet::DoAfterExecute(QVariant& OwnerData) { if (AfterExecute) AfterExecute(this, OwnerData); }
void TClientDataSet::DoBeforeGetParams(QVariant& OwnerData) { if (BeforeGetParams) BeforeGetParams(this, OwnerData); }
void TClientDataSet::DoAfterGetParams(QVariant& OwnerData) { if (AfterGetParams) AfterGetParams(this, OwnerData); }
void TClientDataSet::DoBeforeRowRequest(QVariant& OwnerData) { if (BeforeRowRequest) BeforeRowRequest(this, OwnerData); }
void TClientDataSet::DoAfterRowRequest(QVariant& OwnerData) { if (AfterRowRequest) AfterRowRequest(this, OwnerData); }

// ---------------------------------------------------------------------------
// TDataSetProvider

TDataSetProvider::TDataSetProvider(QObject* Owner) : QObject(Owner) {}

TDataSetProvider::~TDataSetProvider() = default;

void TDataSetProvider::DoBeforeGetRecords(QVariant& OwnerData) { if (BeforeGetRecords) BeforeGetRecords(this, OwnerData); }
void TDataSetProvider::DoAfterGetRecords(QVariant& OwnerData) { if (AfterGetRecords) AfterGetRecords(this, OwnerData); }
void TDataSetProvider::DoBeforeApplyUpdates(QVariant& OwnerData) { if (BeforeApplyUpdates) BeforeApplyUpdates(this, OwnerData); }
void TDataSetProvider::DoAfterApplyUpdates(QVariant& OwnerData) { if (AfterApplyUpdates) AfterApplyUpdates(this, OwnerData); }
void TDataSetProvider::DoBeforeExecute(QVariant& OwnerData) { if (BeforeExecute) BeforeExecute(this, OwnerData); }
void TDataSetProvider::DoAfterExecute(QVariant& OwnerData) { if (AfterExecute) AfterExecute(this, OwnerData); }
void TDataSetProvider::DoBeforeGetParams(QVariant& OwnerData) { if (BeforeGetParams) BeforeGetParams(this, OwnerData); }
void TDataSetProvider::DoAfterGetParams(QVariant& OwnerData) { if (AfterGetParams) AfterGetParams(this, OwnerData); }
void TDataSetProvider::DoBeforeRowRequest(QVariant& OwnerData) { if (BeforeRowRequest) BeforeRowRequest(this, OwnerData); }
void TDataSetProvider::DoAfterRowRequest(QVariant& OwnerData) { if (AfterRowRequest) AfterRowRequest(this, OwnerData); }

namespace {

[[noreturn]] void NoDataSet(const QString& Name)
{
  throw EDatabaseError(QStringLiteral("%1: conjunto de dados do provedor não informado").arg(Name));
}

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

TDataPacket TDataSetProvider::GetRecords(int Count, bool Reset, bool& More, const QString& CommandText,
                                         TParams* Params, QVariant& OwnerData)
{
  DoBeforeGetRecords(OwnerData);
  TDataSet* ds = DataSet();
  if (!ds)
    NoDataSet(Name());
  if (Reset) {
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

void TDataSetProvider::OpenAndFetch(int Count, bool Reset, bool& More, TDataPacket& Packet)
{
  TDataSet* ds = DataSet();
  if (!ds->Active()) {
    ds->Open();
    FOpenedSource = true;
  } else if (Reset) {
    ds->First();
  }
  QList<TField*> fields;
  for (TField* f : *ds->Fields()) {
    if (f->FieldKind != fkData)
      continue;
    TFieldDef d;
    d.Name = f->FieldName;
    d.DataType = f->DataType;
    d.Size = f->Size;
    d.Required = f->Required;
    d.FieldNo = int(fields.size()) + 1;
    if (const TFieldDef* src = ds->FieldDefs()->Find(f->FieldName))
      d.Precision = src->Precision;
    Packet.FieldDefs.append(d);
    fields.append(f);
  }
  int n = 0;
  while (Count != 0 && !ds->Eof() && (Count < 0 || n < Count)) {
    TPacketRow row;
    row.Values.reserve(fields.size());
    for (TField* f : fields)
      row.Values.append(f->Value());
    Packet.Rows.append(row);
    ++n;
    ds->Next();
  }
  More = Count != 0 && !ds->Eof();
  if (!More && FOpenedSource) {
    ds->Close();
    FOpenedSource = false;
  }
}

void TDataSetProvider::Reset()
{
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

TDatabase* TDataSetProvider::ResolveDatabase() const
{
  auto* ds = qobject_cast<TDBDataSet*>(DataSet());
  return ds ? ds->Database() : nullptr;
}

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
    if (FDb)
      FDb->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXPROVIDER"), {});
    Release();
  }

private:
  TDatabase* FDb;
};

}  // namespace

void TDataSetProvider::InternalApplyUpdates(TDataSet* Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors)
{
  TDataSet* source = DataSet();
  TDatabase* db = ResolveDatabase();
  QString table = UpdateTableName;
  if (table.isEmpty()) {
    if (auto* q = qobject_cast<TQuery*>(source)) {
      // Comments (clause markers among them) do not hide the table.
      static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
      TQuery bare;
      bare.SetSQLText(q->SQLText().replace(comments, QStringLiteral(" ")));
      table = bare.BaseTableName();
    }
    else if (auto* t = qobject_cast<TTable*>(source))
      table = t->TableName;
  }
  QStringList keys;
  if (db && !table.isEmpty())
    keys = db->PrimaryKeyFields(table);
  const bool own = db && !db->InTransaction();
  if (own)
    db->StartTransaction();
  const bool savepoints = db && MaxErrors != 0;
  bool aborted = false;
  try {
    const int count = Delta->RecordCount();
    for (int i = 0; i < count && !aborted; ++i) {
      static_cast<TDeltaDataSet*>(Delta)->GoToRow(i);
      const TUpdateKind kind = KindOfStatus(Delta->UpdateStatus());
      for (int attempt = 0;; ++attempt) {
        TSavepoint sp(db, savepoints);
        try {
          if (Options & poReadOnly)
            throw EDatabaseError(QStringLiteral("Não é permitido alterar os dados deste provedor"));
          if (kind == ukInsert && (Options & poDisableInserts))
            throw EDatabaseError(QStringLiteral("Não é permitido incluir registros"));
          if (kind == ukModify && (Options & poDisableEdits))
            throw EDatabaseError(QStringLiteral("Não é permitido alterar registros"));
          if (kind == ukDelete && (Options & poDisableDeletes))
            throw EDatabaseError(QStringLiteral("Não é permitido excluir registros"));
          bool applied = false;
          if (BeforeUpdateRecord)
            BeforeUpdateRecord(this, source, Delta, kind, applied);
          if (!applied) {
            if (!db || table.isEmpty())
              throw EDatabaseError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
            WriteChange(Delta, kind, table, keys);
          }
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
          TResolverResponse response = rrSkip;
          DoUpdateError(Delta, ue, kind, response);
          if (response == rrApply && attempt < 3)
            continue;
          if (response == rrIgnore || response == rrMerge)
            break;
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
    if (own && db->InTransaction())
      db->Rollback();
    throw;
  }
  const bool rollback = MaxErrors != -1 && Errors.size() > MaxErrors;
  if (own) {
    if (rollback)
      db->Rollback();
    else
      db->Commit();
  }
}

void TDataSetProvider::WriteChange(TDataSet* Delta, TUpdateKind Kind, const QString& Table, const QStringList& KeyFields)
{
  TDatabase* db = ResolveDatabase();
  QList<TField*> fields;
  for (TField* f : *Delta->Fields())
    if (f->FieldKind == fkData)
      fields.append(f);
  auto value = [](TField* f, const QVariant& v) {
    TSqlValue s;
    s.Value = v;
    s.DataType = f->DataType == ftCurrency ? ftBCD : f->DataType;
    return s;
  };
  auto changed = [](TField* f) { return !SameValue(f->OldValue(), f->Value()); };
  QString sql;
  QList<TSqlValue> values;
  if (Kind == ukInsert) {
    QStringList cols, marks;
    for (TField* f : fields)
      if (!f->IsNull()) {
        cols << f->FieldName;
        marks << QStringLiteral("?");
        values << value(f, f->Value());
      }
    if (cols.isEmpty())
      return;
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Table, cols.join(QStringLiteral(", ")),
                                                                marks.join(QStringLiteral(", ")));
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
    if (sets.isEmpty())
      return;
    sql = QStringLiteral("UPDATE %1 SET %2").arg(Table, sets.join(QStringLiteral(", ")));
  } else {
    sql = QStringLiteral("DELETE FROM %1").arg(Table);
  }
  QStringList where;
  for (TField* f : fields) {
    const bool key = KeyFields.contains(f->FieldName.toUpper());
    bool use;
    switch (UpdateMode) {
    case upWhereKeyOnly: use = KeyFields.isEmpty() ? !f->IsBlob() : key; break;
    case upWhereChanged: use = key || (!f->IsBlob() && changed(f)); break;
    default: use = !f->IsBlob(); break;
    }
    if (!use)
      continue;
    const QVariant old = f->OldValue();
    if (IsNullV(old)) {
      where << f->FieldName + QStringLiteral(" IS NULL");
    } else {
      where << f->FieldName + QStringLiteral(" = ?");
      values << value(f, old);
    }
  }
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  const int rows = db->Execute(sql, values);
  if (rows == 0)
    throw EDBEngineError(DbiErr::UpdateFailed,
                         QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
  if (rows > 1 && !(Options & poAllowMultiRecordUpdates))
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Mais de um registro seria alterado"));
}

// ---- master and detail ----

TDataSource* TClientDataSet::MasterSource() const
{
  return FMasterLink ? FMasterLink->DataSource() : nullptr;
}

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
  for (const auto& [col, value] : FRange)
    if (CompareValues(Values.value(col), value, false) != 0)
      return false;
  return true;
}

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
  CheckBrowseMode();
  UpdateRange();
  Reload(-1);
  First();
}

void TClientDataSet::DoOnNewRecord()
{
  for (const auto& [col, value] : FRange)
    if (TField* f = FindField(FieldDefs()->Items(col).Name))
      f->SetValue(value);
  TDataSet::DoOnNewRecord();
}
