/*
 * Passes dataset events to the links of a data source and keeps each link's active and editing
 * flags in step with the dataset's state. An event enters at TDataSource::DataEvent, goes to the
 * links through NotifyLinks, and then reaches the source's own handlers. State changes are
 * compared with the last state reported, so links hear of them only when the state differs. Both
 * sides hold plain pointers, so each destructor takes itself out of the other.
 */
#include "TDataSource.h"
#include "LinksNotification.h"
#include "TDataSet.h"
#include "TField.h"

namespace {
// The number of the notification running on this thread, 0 outside any; the next variable is the
// last number given out.
thread_local quint64 tNotificacao = 0;
thread_local quint64 tUltimaNotificacao = 0;
}  // namespace

// ---- TDataLink ----

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
  if (FDataSource)
    FDataSource->FLinks.removeOne(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
  if (Value == FDataSource)
    return;
  if (FDataSource) {
    FDataSource->FLinks.removeOne(this);
    // Leaving the old source first: a link moved between two open sources rebinds.
    FDataSource = nullptr;
    UpdateState();
  }
  FDataSource = Value;
  if (FDataSource)
    FDataSource->FLinks.append(this);
  UpdateState();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

bool TDataLink::Edit()
{
  if (!ReadOnly && FDataSource)
    FDataSource->Edit();
  return FEditing;
}

void TDataLink::SetReadOnly(bool Value)
{
  ReadOnly = Value;
  UpdateState();
}

void TDataLink::UpdateRecord()
{
  FUpdating = true;
  try {
    // A control writing its value triggers a field change that would come back to it; FUpdating
    // makes DataEvent drop that echo. The flag is cleared on an exception too, or the link would
    // ignore later field changes.
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TDataLink::UpdateState()
{
  const bool active = FDataSource && FDataSource->State() != dsInactive;
  if (active != FActive) {
    FActive = active;
    // Cleared before ActiveChanged, so losing the source while editing is reported by
    // ActiveChanged alone, without EditingChanged.
    if (!active)
      FEditing = false;
    ActiveChanged();
  }
  const TDataSetState s = FDataSource ? FDataSource->State() : dsInactive;
  const bool editing = active && !ReadOnly && (s == dsEdit || s == dsInsert || s == dsSetKey);
  if (editing != FEditing) {
    FEditing = editing;
    EditingChanged();
  }
}

void TDataLink::DataEvent(TDataEvent Event, qintptr Info)
{
  // Handled before the FActive test, since this event is what makes an inactive link active.
  if (Event == deUpdateState) {
    UpdateState();
    return;
  }
  if (!FActive)
    return;
  switch (Event) {
  case deFieldChange:
  case deRecordChange:
    if (!FUpdating)
      RecordChanged(reinterpret_cast<TField*>(Info));
    break;
  case deDataSetChange: DataSetChanged(); break;
  case deDataSetScroll: DataSetScrolled(int(Info)); break;
  case deLayoutChange:
  case deFieldListChange: LayoutChanged(); break;
  case deUpdateRecord: UpdateRecord(); break;
  case deCheckBrowseMode: CheckBrowseMode(); break;
  case deFocusControl: FocusControl(reinterpret_cast<TField*>(Info)); break;
  default: break;
  }
}

// ---- TDataSource ----

TDataSource::TDataSource(QObject* Owner) : QObject(Owner) {}

TDataSource::~TDataSource()
{
  // Handlers go first, so that detaching the dataset below calls no user code through a source
  // being destroyed.
  OnDataChange = nullptr;
  OnStateChange = nullptr;
  OnUpdateData = nullptr;
  SetDataSet(nullptr);
  // A copy, because SetDataSource(nullptr) removes each link from FLinks during the loop.
  const auto links = FLinks;
  for (TDataLink* l : links)
    l->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value)
{
  if (Value == FDataSet)
    return;
  if (FDataSet)
    FDataSet->LinkSource(this, false);
  FDataSet = Value;
  if (FDataSet)
    FDataSet->LinkSource(this, true);
  DataEvent(deUpdateState, 0);
}

void TDataSource::SetEnabled(bool Value)
{
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  DataEvent(deUpdateState, 0);
}

TDataSetState TDataSource::State() const { return FEnabled && FDataSet ? FDataSet->State() : dsInactive; }

void TDataSource::Edit()
{
  if (AutoEdit && State() == dsBrowse)
    FDataSet->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* DataSet) const
{
  return DataSet && DataSet->IsLinkedTo(const_cast<TDataSource*>(this));
}

quint64 LinksNotification() { return tNotificacao; }

// Nested notifications get fresh numbers and the outer one returns afterwards: 1, inside it 2,
// then 1 again, then 0; the next one is 3.
TLinksNotificationScope::TLinksNotificationScope() : FPrevious(tNotificacao) { tNotificacao = ++tUltimaNotificacao; }

TLinksNotificationScope::~TLinksNotificationScope() { tNotificacao = FPrevious; }

void TDataSource::NotifyLinks(TDataEvent Event, qintptr Info)
{
  const TLinksNotificationScope notificacao;
  // A link may attach or detach others while it is notified. The copy keeps the loop valid, and
  // the contains test skips a link that left, which may already be destroyed.
  const auto links = FLinks;
  for (TDataLink* l : links)
    if (FLinks.contains(l))
      l->DataEvent(Event, Info);
}

void TDataSource::DataEvent(TDataEvent Event, qintptr Info)
{
  if (Event == deUpdateState) {
    const TDataSetState s = State();
    if (s == FState)
      return;
    // Stored before the links run, so a nested event with the same state stops at the test above.
    FState = s;
    NotifyLinks(Event, Info);
    if (OnStateChange)
      OnStateChange(this);
    return;
  }
  if (State() == dsInactive)
    return;
  NotifyLinks(Event, Info);
  switch (Event) {
  case deFieldChange:
    if (OnDataChange)
      OnDataChange(this, reinterpret_cast<TField*>(Info));
    break;
  case deRecordChange:
  case deDataSetChange:
  case deDataSetScroll:
  case deLayoutChange:
    if (OnDataChange)
      OnDataChange(this, nullptr);
    break;
  case deUpdateRecord:
    if (OnUpdateData)
      OnUpdateData(this);
    break;
  default: break;
  }
}
