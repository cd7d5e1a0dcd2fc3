/*
 * Runs a panel of seven buttons that act on a bound dataset and on the enclosing form. Dataset
 * events reach UpdateButtons through the link, which enables buttons by dataset state and by the
 * set in use. A click goes to ButtonClick, which first flushes the focused control where the
 * action needs it, then calls DoSave, DoCancel or DoDelete. These share DoDataAction, whose bool
 * result decides whether an insert follows or which modal result the form gets.
 */
#include "dlgButtons.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "ui/Forms.h"
#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

// Forwards each dataset notification to the panel. The panel owns this link through FLink, so the
// raw FPanel pointer needs no ownership of its own.
class tDlgControl::TLink : public TDataLink {
public:
  explicit TLink(tDlgControl* Panel) : FPanel(Panel) {}

protected:
  void ActiveChanged() override { FPanel->UpdateButtons(); }
  void DataSetChanged() override { FPanel->UpdateButtons(); }
  void EditingChanged() override { FPanel->UpdateButtons(); }

private:
  tDlgControl* FPanel;
};

namespace {
// Captions, Names and FButtons share one index, which is also cast to tDlgButtons, so their order
// must match that enum.
const char* const Captions[7] = {"&Novo", "&Excluir", "&Salvar", "&Desfazer", "&OK", "&Cancelar", "&Ajuda"};
const char* const Names[7] = {"btnNovo", "btnExcluir", "btnSalvar", "btnDesfazer", "btnOk", "btnCancelar", "btnAjuda"};
}  // namespace

tDlgControl::tDlgControl(QWidget* Parent) : QFrame(Parent), FLink(std::make_unique<TLink>(this))
{
  setFrameShape(QFrame::StyledPanel);
  for (int i = 0; i < 7; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(Captions[i]), this);
    b->setObjectName(QString::fromLatin1(Names[i]));
    b->setFlat(true);
    b->setProperty("Tag", i);
    connect(b, &QPushButton::clicked, this, Guarded([this, i] { ButtonClick(tDlgButtons(i)); }));
    FButtons[i] = b;
  }
  resize(MinWidth(), MinHeight());
  Relayout();
  UpdateButtons();
}

// Detaches while the buttons still exist, so an update set off by detaching finds a complete
// panel.
tDlgControl::~tDlgControl() { FLink->SetDataSource(nullptr); }

// Seven buttons have six gaps between them: width 80, gap 5 and side 10 would give 560 + 30 + 20 =
// 610.
int tDlgControl::MinWidth() const { return 7 * FButtonsWidth + 6 * FSpaceGap + 2 * FSpaceSide; }

int tDlgControl::MinHeight() const { return 2 * FSpaceHoriz + FButtonsHeight; }

void tDlgControl::Relayout()
{
  setMinimumSize(MinWidth(), MinHeight());
  if (width() < MinWidth() || height() < MinHeight()) {
    resize(qMax(width(), MinWidth()), qMax(height(), MinHeight()));
    return;  // the resize lays the buttons out
  }
  const int step = FButtonsWidth + FSpaceGap;
  for (int i = 0; i < 7; ++i) {
    // Right alignment counts back from the last button: i = 6 subtracts no step and ends
    // FSpaceSide before the edge, i = 5 sits one step further left. Extra width therefore collects
    // on the left.
    const int left =
        FButtonsAlign == alButtonsRight ? width() - FSpaceSide - FButtonsWidth - (6 - i) * step : FSpaceSide + i * step;
    FButtons[i]->setGeometry(left, FSpaceHoriz, FButtonsWidth, FButtonsHeight);
  }
}

void tDlgControl::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  Relayout();
}

void tDlgControl::showEvent(QShowEvent* Event)
{
  QFrame::showEvent(Event);
  // FInitialized limits this to the first showing; hiding and showing the panel again does not
  // call OnInitialize.
  if (!FInitialized) {
    FInitialized = true;
    setWindowTitle(QString());
    if (OnInitialize)
      OnInitialize(this);
  }
}

void tDlgControl::SetButtonsHeight(int Value)
{
  FButtonsHeight = Value;
  Relayout();
}
void tDlgControl::SetButtonsWidth(int Value)
{
  FButtonsWidth = Value;
  Relayout();
}
void tDlgControl::SetButtonsAlign(tDlgButtonsAlign Value)
{
  FButtonsAlign = Value;
  Relayout();
}
void tDlgControl::SetSpaceSide(int Value)
{
  FSpaceSide = Value;
  Relayout();
}
void tDlgControl::SetSpaceGap(int Value)
{
  FSpaceGap = Value;
  Relayout();
}
void tDlgControl::SetSpaceHoriz(int Value)
{
  FSpaceHoriz = Value;
  Relayout();
}

void tDlgControl::SetButtonsInUse(tDlgButtonSet Value)
{
  FButtonsInUse = Value;
  UpdateButtons();
}

TDataSource* tDlgControl::DataSource() const { return FLink->DataSource(); }

void tDlgControl::SetDataSource(TDataSource* Value)
{
  // The old source's destroyed handler must go first, or its later destruction would unlink the
  // new source.
  if (FLink->DataSource())
    disconnect(FLink->DataSource(), &QObject::destroyed, this, nullptr);
  // Stays set even when Value is null, so a panel that loses its source disables OK, Cancel and
  // Help too, unlike one that was never linked.
  FEverLinked = true;
  FLink->SetDataSource(Value);
  if (Value)  // a removed data source is forgotten
    connect(Value, &QObject::destroyed, this, [this] {
      FLink->SetDataSource(nullptr);
      UpdateButtons();
    });
  UpdateButtons();
}

TDataSet* tDlgControl::BoundDataSet() const { return FLink->DataSource() ? FLink->DataSource()->DataSet() : nullptr; }

void tDlgControl::UpdateButtons()
{
  auto inUse = [this](tDlgButtons B) { return (FButtonsInUse & DlgButton(B)) != 0; };
  auto set = [this](tDlgButtons B, bool On) { FButtons[B]->setEnabled(On); };
  TDataSource* src = FLink->DataSource();
  const bool dialogButtons = !FEverLinked;
  if (!src) {
    for (tDlgButtons b : {dBtnNovo, dBtnExcluir, dBtnSalvar, dBtnDesfazer})
      set(b, false);
    // Before any data source is set the dialog buttons follow the set in use.
    for (tDlgButtons b : {dBtnOk, dBtnCancelar, dBtnAjuda})
      set(b, dialogButtons && inUse(b));
    return;
  }
  // A source without a dataset counts as inactive: the four data buttons go off, but the dialog
  // buttons still follow the set in use.
  const TDataSetState state = src->DataSet() ? src->State() : dsInactive;
  switch (state) {
  case dsInactive:
    for (tDlgButtons b : {dBtnNovo, dBtnExcluir, dBtnSalvar, dBtnDesfazer})
      set(b, false);
    break;
  case dsBrowse:
    set(dBtnNovo, inUse(dBtnNovo));
    set(dBtnExcluir, inUse(dBtnExcluir));
    set(dBtnSalvar, false);
    set(dBtnDesfazer, false);
    break;
  case dsEdit:
  case dsInsert:
    set(dBtnNovo, inUse(dBtnNovo));
    set(dBtnExcluir, false);
    set(dBtnSalvar, inUse(dBtnSalvar));
    set(dBtnDesfazer, inUse(dBtnDesfazer));
    break;
  // Other states leave all seven buttons as they were.
  default: return;
  }
  for (tDlgButtons b : {dBtnOk, dBtnCancelar, dBtnAjuda})
    set(b, inUse(b));
}

TForm* tDlgControl::ParentForm() const
{
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TForm*>(w))
      return f;
  return nullptr;
}

void tDlgControl::SendExit()
{
  if (!AutoExit)
    return;
  QWidget* w = QApplication::focusWidget();
  if (!w)
    return;
  // A data-aware control hands its pending edit to the field; a failure passes on.
  if (auto* aware = dynamic_cast<IQXSDataAware*>(w); aware && aware->GetDataLink()) {
    aware->GetDataLink()->UpdateRecordNow();
    return;
  }
  // Sent synchronously, so the control's focus-out handling finishes before the button's action
  // starts, though the focus itself does not move.
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(w, &out);
}

void tDlgControl::Error(tDlgButtons B, const QString& Message)
{
  if (OnErrorAction)
    OnErrorAction(this, B, Message);
}

// Runs the bound dataset's own action unless the owner handles it; an error goes to
// OnErrorAction and a silent abort stops quietly, both answering false.
bool tDlgControl::DoDataAction(tDlgButtons B, bool DoAction, const TDataAction& Handler, bool NeedsEditing,
                               const std::function<void(TDataSet*)>& Action)
{
  // With no dataset there is nothing to fail, so the answer is true and OK or Cancel can still
  // close the form.
  TDataSet* ds = BoundDataSet();
  if (!ds)
    return true;
  // A handler replaces the built-in action entirely: it is called even when DoAction is false, its
  // answer is returned as is, and its exceptions pass on to ButtonClick.
  if (Handler)
    return Handler(this, B, ds);
  // An action that needs editing is skipped in other states and still counts as success, so OK on
  // a dataset in dsBrowse posts nothing and yields mrOk.
  const bool editing = ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey;
  if (DoAction && (editing || !NeedsEditing)) {
    try {
      Action(ds);
    } catch (const EAbort&) {
      return false;
    } catch (const Exception& E) {
      Error(B, E.Message());
      return false;
    }
  }
  return true;
}

bool tDlgControl::DoSave(tDlgButtons B, bool DoAction)
{
  return DoDataAction(B, DoAction, OnDataSave, true, [](TDataSet* D) { D->Post(); });
}

bool tDlgControl::DoCancel(tDlgButtons B, bool DoAction)
{
  return DoDataAction(B, DoAction, OnDataCancel, true, [](TDataSet* D) { D->Cancel(); });
}

bool tDlgControl::DoDelete(tDlgButtons B, bool DoAction)
{
  // Deleting passes false for NeedsEditing, since it acts on the current record in browse state.
  return DoDataAction(B, DoAction, OnDataDelete, false, [](TDataSet* D) { D->Delete(); });
}

void tDlgControl::ButtonClick(tDlgButtons B)
{
  bool doAction = DefaultAction;
  if (OnButtonClick)
    OnButtonClick(this, B, doAction);
  const TCursor saved = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  try {
    switch (B) {
    case dBtnNovo:
      SendExit();
      // The pending record is saved before the insert. If Post fails, DoSave answers false and the
      // dataset stays on the record being edited.
      if (DoSave(B, doAction) && doAction && BoundDataSet())
        BoundDataSet()->Insert();
      break;
    case dBtnExcluir:
      SendExit();
      DoDelete(B, doAction);
      break;
    case dBtnSalvar:
      SendExit();
      DoSave(B, doAction);
      break;
    // Undo does not call SendExit, because flushing the control would write the very input that is
    // being discarded.
    case dBtnDesfazer: DoCancel(B, doAction); break;
    case dBtnOk:
      SendExit();
      if (TForm* f = ParentForm()) {
        // A failed save sets mrNone instead of mrOk, so the user can correct the record and try
        // again.
        if (DoSave(B, doAction))
          f->SetModalResult(mrOk);
        else
          f->SetModalResult(mrNone);
      } else {
        DoSave(B, doAction);
      }
      break;
    case dBtnCancelar:
      if (TForm* f = ParentForm()) {
        // As with undo, the focused control is not flushed before the edit is cancelled.
        if (DoCancel(B, doAction))
          f->SetModalResult(mrCancel);
        else
          f->SetModalResult(mrNone);
      } else {
        DoCancel(B, doAction);
      }
      break;
    case dBtnAjuda:
      // A HelpContext of 0 means no help topic. A TfQXSForm shows its own help; other forms go
      // through the help service, provided a help file is set.
      if (TForm* f = ParentForm(); doAction && f && f->HelpContext != 0) {
        if (auto* qf = qobject_cast<TfQXSForm*>(f))
          qf->FormHelp(HELP_CONTEXT, f->HelpContext);
        else if (HelpService() && !ApplicationHelpFile().isEmpty())
          HelpService()->ShowContext(ApplicationHelpFile(), f->HelpContext);
      }
      break;
    }
  } catch (const EAbort&) {
  } catch (const Exception& E) {
    Error(B, E.Message());
  } catch (const std::exception& E) {
    Error(B, QString::fromLocal8Bit(E.what()));
  }
  // Reached after the caught exceptions as well, so a failed action also gives back the earlier
  // cursor.
  Screen->SetCursor(saved);
}
