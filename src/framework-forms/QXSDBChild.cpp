/*
 * Builds a data-bound child window: an action bar, a search bar and a client area over one
 * dataset, which GetDataSet reads through the main data source. FormCreate, FormShow,
 * FormCloseQuery and FormDestroy carry the window's life, and most of what they set up stays idle
 * until FormShow enables InternalSource. Moves, inserts and searches first go through ConfirmPost,
 * which settles the open edit by posting or cancelling it. A refused cancel, rollback or delete
 * leaves by Abort, and CloseQuery turns that EAbort into a window that stays open. The search bar
 * lists fields by number, so the list, the dataset's order and the lookup must count fields in the
 * same way.
 */
#include "QXSDBChild.h"
#include "QXSCodeEdit.h"
#include "QXSApplication.h"
#include "QXSBotao.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSMidas.h"
#include "QXSUserRights.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TTable.h"
#include "ui/Actions.h"
#include <QtCore/QtMath>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

const QString SConfirmCancel = QStringLiteral("Confirma o cancelamento ?");
const QString SConfirmDelete = QStringLiteral("Confirma a exclusão ?");
const QString SConfirmDeleteSelected = QStringLiteral("Confirma a exclusão do(s) registro(s) selecionado(s) ?");
const QString SConfirmInsert = QStringLiteral("Confirma a inclusão ?");
const QString SConfirmEdit = QStringLiteral("Confirma a alteração ?");
const QString SConfirmRollback = QStringLiteral("Abandona as alterações ?");

namespace {

// The search bar's field list: as wide as its least contents length and an icon, whatever its
// captions (the list shows them whole when it opens). It answers the size that policy gives
// without taking it, which would make its drop-down list at once rather than when first needed.
class TSearchFieldList : public QComboBox {
public:
  using QComboBox::QComboBox;
  QSize sizeHint() const override { return Hint(); }
  // kept from its first reading until the style changes, as the list's own is
  QSize minimumSizeHint() const override
  {
    // An invalid size marks the value as not yet measured; changeEvent puts it back to that state
    // on a style change. sizeHint does not use this copy and measures on each call.
    if (!FMinimum.isValid())
      FMinimum = Hint();
    return FMinimum;
  }

protected:
  void changeEvent(QEvent* E) override
  {
    // The base class handles the event first, so the next Hint is measured with the new style
    // already in place.
    QComboBox::changeEvent(E);
    if (E->type() == QEvent::StyleChange)
      FMinimum = QSize();
  }

private:
  mutable QSize FMinimum;

  QSize Hint() const
  {
    // The contents are measured first and the style then adds its frame and arrow. With 12
    // characters, an X 8 pixels wide and a 16 pixel icon, the contents are 12 * 8 + 16 + 4 = 116
    // wide; with a font 13.2 high the height is the greater of 14 + 2 and 16 + 2, so 18.
    const QFontMetrics& fm = fontMetrics();
    const QSize icon = iconSize();
    QSize sh;
    if (minimumContentsLength() > 0)
      sh.setWidth(qMax(sh.width(), minimumContentsLength() * fm.horizontalAdvance(u'X') + icon.width() + 4));
    if (!placeholderText().isEmpty())
      sh.setWidth(qMax(sh.width(), fm.boundingRect(placeholderText()).width()));
    sh.setHeight(qMax(qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2, icon.height() + 2));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
  }
};

// Parent must already have its layout, as the button is added to it here; the order of the calls
// is therefore the order of the buttons in the bar.
QToolButton* NewButton(QWidget* Parent, const QString& Name, const QString& Text, const QString& Hint)
{
  auto* b = new TQXSToolButton(Parent);
  b->setObjectName(Name);
  b->setText(Text);
  b->setToolTip(Hint);
  b->setAutoRaise(true);
  Parent->layout()->addWidget(b);
  return b;
}

TAction* NewAction(TActionList* List, QObject* Owner, const QString& Name, const QString& Caption, const QString& Hint)
{
  auto* a = new TAction(Owner);
  a->SetName(Name);
  a->SetCaption(Caption);
  a->SetHint(Hint);
  a->SetActionList(List);
  return a;
}

// The types a typed text can be searched in; AddSearchField leaves fields of other types out of
// the list. btnProcurarClick checks the text for the integer, floating point and date types among
// these before it searches.
bool IsSearchableType(TFieldType Type)
{
  switch (Type) {
  case ftString:
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint:
  case ftBoolean:
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftDate:
  case ftTime:
  case ftDateTime:
  case ftWideString: return true;
  default: return false;
  }
}

// A query with cached updates appends; any other dataset inserts.
void AppendOrInsert(TDataSet* DataSet)
{
  if (qobject_cast<TQuery*>(DataSet) && DataSet->CachedUpdates())
    DataSet->Append();
  else
    DataSet->Insert();
}

// Puts back the cursor found at construction when the scope ends, by an exception too. It must be
// declared before the cursor is changed, or it would save the new one.
struct TCursorRestore {
  TCursor Saved = Screen->Cursor();
  ~TCursorRestore() { Screen->SetCursor(Saved); }
};

}  // namespace

// ---------------------------------------------------------------------------
// The wrapping tool bar

QSize TWrapBarLayout::minimumSize() const
{
  // the widest button, in one row (the height a width needs is heightForWidth's)
  const QMargins m = contentsMargins();
  QSize s(0, 0);
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* it = itemAt(i);
    // Spacers and items with nothing to show take no part, so hidden buttons do not hold the bar
    // wide.
    if (!it->spacerItem() && !it->isEmpty())
      s = s.expandedTo(QSize(LeastWidth(it), it->sizeHint().height()));
  }
  return s.grownBy(m);
}

void TWrapBarLayout::setGeometry(const QRect& Rect)
{
  // The base class records the rectangle that geometry() answers; moving the items is left to
  // Arrange.
  QLayout::setGeometry(Rect);
  Arrange(Rect, true);
}

// Splits the items into rows that fit the width, then, only when Apply is true, places them. It
// returns the height used, margins included, so measuring and placing go by the same row breaks.
// An item that comes first in its row keeps its hinted width even when the area is narrower.
int TWrapBarLayout::Arrange(const QRect& Rect, bool Apply) const
{
  const QMargins m = contentsMargins();
  const QRect area = Rect.marginsRemoved(m);
  const int gap = qMax(0, spacing());
  struct TRow {
    QList<QLayoutItem*> Items;
    QList<int> Widths;
    int Width = 0;
    int Height = 0;
    int Stretches = 0;
  };
  // Starting with one row keeps rows.last() valid for a bar with no items; such a row has height 0
  // and adds nothing to the result.
  QList<TRow> rows(1);
  for (int i = 0; i < count(); ++i) {
    QLayoutItem* it = itemAt(i);
    QSpacerItem* spacer = it->spacerItem();
    if (!spacer && it->isEmpty())
      continue;
    int w = it->sizeHint().width();
    // Spacers never open a new row. In an area 200 wide with a gap of 1, two items of 80 fill 161
    // and leave 200 - 161 - 1 = 38 for a third of 80: if it can shrink to 38 or less it takes the
    // 38, otherwise it starts the next row.
    if (!spacer && rows.last().Width > 0) {
      const int room = area.width() - rows.last().Width - gap;
      // an item that may shrink (a text box) takes the rest of the row rather than wrap
      if (w > room && room >= LeastWidth(it))
        w = room;
      else if (w > room)
        rows.append(TRow());
    }
    TRow& row = rows.last();
    // The gap is counted before a spacer too, because the placing loop steps by w + gap after each
    // item; the two sums must agree or the last items would pass the right edge.
    row.Width += (row.Items.isEmpty() ? 0 : gap) + w;
    if (!spacer)
      row.Height = qMax(row.Height, it->sizeHint().height());
    else if (spacer->expandingDirections() & Qt::Horizontal)
      ++row.Stretches;
    row.Items << it;
    row.Widths << w;
  }
  int y = area.top();
  for (const TRow& row : std::as_const(rows)) {
    if (Apply) {
      const int free = qMax(0, area.width() - row.Width);
      int x = area.left();
      int stretch = 0;
      for (int i = 0; i < row.Items.size(); ++i) {
        QLayoutItem* it = row.Items.at(i);
        int w = row.Widths.at(i);
        // With 10 pixels free and three stretches, the first two get 3 each and the last gets 10 -
        // 3 * 2 = 4, so that the row ends exactly at the edge.
        if (it->spacerItem() && (it->expandingDirections() & Qt::Horizontal) && row.Stretches > 0) {
          // the free width is shared; the last stretch takes what division leaves
          w += ++stretch == row.Stretches ? free - free / row.Stretches * (row.Stretches - 1) : free / row.Stretches;
        }
        // An item fills the row's height up to its own maximum and is centred in what is left: in
        // a row of 24, an item limited to 20 starts 2 pixels down.
        const int h = qMin(row.Height, it->maximumSize().height());
        it->setGeometry(QRect(x, y + (row.Height - h) / 2, w, h));
        x += w + gap;
      }
    }
    y += row.Height + (row.Height > 0 ? gap : 0);
  }
  // The loop adds a gap after each row that has height, so the last one is taken off. Two rows of
  // 22 with a gap of 1 and margins of 2 advance y by 46 and give 46 - 1 + 4 = 49.
  return y - area.top() - (y > area.top() ? gap : 0) + m.top() + m.bottom();
}

// An item may go below its hint only if its policy lets it shrink and a minimum width was set on
// the widget. Without an explicit minimum it keeps its hint and wraps, rather than being squeezed
// to nothing.
int TWrapBarLayout::LeastWidth(QLayoutItem* Item)
{
  QWidget* w = Item->widget();
  if (!w || !(w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag) || w->minimumWidth() <= 0)
    return Item->sizeHint().width();
  return w->minimumWidth();
}

// ---------------------------------------------------------------------------
// Construction

TfQXSDBChild::TfQXSDBChild(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fQXSDBChild"));
  FormLayout = new QVBoxLayout(this);
  FormLayout->setContentsMargins(0, 0, 0, 0);
  FormLayout->setSpacing(0);

  ToolbarAction = new QWidget(this);
  ToolbarAction->setObjectName(QStringLiteral("ToolbarAction"));
  auto* actionLayout = new TWrapBarLayout(ToolbarAction);
  actionLayout->setContentsMargins(2, 2, 2, 2);
  actionLayout->setSpacing(1);
  FormLayout->addWidget(ToolbarAction);

  ToolbarLocate = new QWidget(this);
  ToolbarLocate->setObjectName(QStringLiteral("ToolbarLocate"));
  auto* locateLayout = new TWrapBarLayout(ToolbarLocate);
  locateLayout->setContentsMargins(2, 2, 2, 2);
  locateLayout->setSpacing(1);
  btnProcurar =
      NewButton(ToolbarLocate, QStringLiteral("btnProcurar"), QStringLiteral("Localizar"), QStringLiteral("Localizar"));
  btnFirst = NewButton(ToolbarLocate, QStringLiteral("btnFirst"), QStringLiteral("<<"), QString());
  btnPrior = NewButton(ToolbarLocate, QStringLiteral("btnPrior"), QStringLiteral("<"), QString());
  btnNext = NewButton(ToolbarLocate, QStringLiteral("btnNext"), QStringLiteral(">"), QString());
  btnLast = NewButton(ToolbarLocate, QStringLiteral("btnLast"), QStringLiteral(">>"), QString());
  // long field captions do not widen the bar: the list shows them whole when it opens
  eProcurarPor = new TSearchFieldList(ToolbarLocate);
  eProcurarPor->setObjectName(QStringLiteral("eProcurarPor"));
  eProcurarPor->setToolTip(QStringLiteral("Procurar Por"));
  eProcurarPor->setEditable(false);
  eProcurarPor->setMinimumContentsLength(12);
  locateLayout->addWidget(eProcurarPor);
  eProcurar = new TQXSDBEditMask(ToolbarLocate);
  eProcurar->setObjectName(QStringLiteral("eProcurar"));
  // a search text is a prefix of a code: no completion, parent or existence checks
  eProcurar->VerificaExistencia = false;
  eProcurar->VerificaNivelSuperior = false;
  eProcurar->PermiteIncompleto = true;
  // it may narrow to this to stay beside the field list
  eProcurar->setMinimumWidth(eProcurar->fontMetrics().averageCharWidth() * 10);
  locateLayout->addWidget(eProcurar);
  // The stretch takes the free width at the end, which keeps the search controls together on the
  // left.
  locateLayout->addStretch(1);
  FormLayout->addWidget(ToolbarLocate);

  ClientArea = new QWidget(this);
  ClientArea->setObjectName(QStringLiteral("ClientArea"));
  auto* clientLayout = new QVBoxLayout(ClientArea);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  // A stretch factor of 1 gives the client area the height the two bars do not need.
  FormLayout->addWidget(ClientArea, 1);

  dsChild = new TQXSDataSource(this);
  dsChild->setObjectName(QStringLiteral("dsChild"));
  dsChild->OnStateChange = [this](TDataSource* S) {
    RunGuarded([&] {
      // The previous state is kept because the event does not tell it; the change from dsInactive
      // to another state is how an opening is recognised.
      const TDataSetState previous = FLastChildState;
      FLastChildState = S->State();
      dsChildStateChange(S);
      // an opened dataset is a data change too
      if (previous == dsInactive && FLastChildState != dsInactive)
        dsChildDataChange(S, nullptr);
    });
  };
  dsChild->OnDataChange = [this](TDataSource* S, TField* F) { RunGuarded([&] { dsChildDataChange(S, F); }); };
  // Runs outside RunGuarded, unlike the two handlers above, so an exception thrown here goes on to
  // whoever raised the event.
  dsChild->OnUpdateData = [this](TDataSource* S) { dsChildUpdateData(S); };
  ChildCtrl = new TQXSChildCtrl(this);

  Actions = new TActionList(this);
  Actions->SetName(QStringLiteral("Actions"));
  acnFirst = NewAction(Actions, this, QStringLiteral("acnFirst"), QStringLiteral("Primeiro"),
                       QStringLiteral("Primeiro registro"));
  acnPrior = NewAction(Actions, this, QStringLiteral("acnPrior"), QStringLiteral("Anterior"),
                       QStringLiteral("Registro anterior"));
  acnNext = NewAction(Actions, this, QStringLiteral("acnNext"), QStringLiteral("Próximo"),
                      QStringLiteral("Próximo registro"));
  acnLast =
      NewAction(Actions, this, QStringLiteral("acnLast"), QStringLiteral("Último"), QStringLiteral("Último registro"));
  const QList<QPair<QToolButton*, TAction*>> scroll = {{btnFirst, acnFirst},
                                                       {btnPrior, acnPrior},
                                                       {btnNext, acnNext},
                                                       {btnLast, acnLast}};
  for (const auto& [button, action] : scroll) {
    action->OnExecute = [this](TAction* A) { btnScrollClick(A); };
    action->OnUpdate = [this](TAction* A) { btnScrollUpdate(A); };
    SetControlAction(button, action);
    // Set after the action is linked, so the arrows have the last word over the action's caption.
    button->setText(action == acnFirst   ? QStringLiteral("<<")
                    : action == acnPrior ? QStringLiteral("<")
                    : action == acnNext  ? QStringLiteral(">")
                                         : QStringLiteral(">>"));
  }

  connect(btnProcurar, &QToolButton::clicked, this, Guarded([this] { btnProcurarClick(); }));
  connect(eProcurar, &QLineEdit::textChanged, this, Guarded([this] { eProcurarChange(); }));
  connect(eProcurarPor, qOverload<int>(&QComboBox::currentIndexChanged), this,
          Guarded([this] { eProcurarPorChange(); }));
  eProcurar->installEventFilter(this);
}

// When BeforeDestruction has already run, FDestroyed is set and FormDestroy has done the release.
// Otherwise only the shared dataset is given back here, since a call to FormDestroy from a
// destructor could no longer reach a descendant's version.
TfQXSDBChild::~TfQXSDBChild()
{
  if (!FDestroyed) {
    // freed without Release: at least give the shared dataset back
    FDestroyed = true;
    if (FSharedDataSet)
      DeactivateDataSets({FSharedDataSet.data()});
  }
  // The dataset may outlive the window, so the link to it is cut before the members go.
  if (InternalSource)
    InternalSource->SetDataSet(nullptr);
}

// ---------------------------------------------------------------------------
// Set-up, show, close

void TfQXSDBChild::FormCreate()
{
  if (ChildCtrl->OnHelpContext)
    ChildCtrl->OnHelpContext(this);
  // These defaults are set before OnCreate runs, so the handler can change them; set afterwards,
  // they would overwrite its choices.
  CommitOnPost = true;
  ControlUpdates = true;
  ApplyFieldRights = true;
  SetFormID(ChildCtrl->FormID);
  if (ChildCtrl->OnCreate)
    ChildCtrl->OnCreate(this);
  TfQXSChild::FormCreate();
  FlatToolbarButtons(ToolbarAction);
  FlatToolbarButtons(ToolbarLocate);
  // Read after OnCreate and the base class have run, so a caption they set is included.
  // RefreshRecordCaption adds the record's text to this copy, which keeps the texts of successive
  // records from piling up.
  BaseCaption = Caption();
  InternalSource = new TDataSource(this);
  InternalSource->setObjectName(QStringLiteral("InternalSource"));
  // Stays disabled until FormShow, so the title and state handlers do not follow the dataset while
  // the window is still being set up.
  InternalSource->SetEnabled(false);
  InternalSource->OnDataChange = [this](TDataSource*, TField* F) { RunGuarded([&] { DoDataChange(F); }); };
  InternalSource->OnStateChange = [this](TDataSource* Source) {
    RunGuarded([&] {
      const TDataSetState previous = FLastState;
      FLastState = Source->State();
      DoStateChange();
      // an opened dataset is a new record for the title too
      if (previous == dsInactive && FLastState != dsInactive)
        DoDataChange(nullptr);
    });
  };
  InternalSource->OnUpdateData = [this](TDataSource*) { DoUpdateData(); };
  // Must come after InternalSource is created, as SetMainDataSource links that source to the
  // dataset only if it exists.
  SetMainDataSource(dsChild);
  // Whatever was put in these two lists before this point, by OnCreate too, is dropped; masks and
  // controls have to be registered after this method has run.
  SearchMasks.clear();
  SecurityControls.clear();
  eProcurar->SetMascara(QString());
}

void TfQXSDBChild::FormShow()
{
  TfQXSChild::FormShow();
  // The list holds guarded pointers, so a control deleted since it was registered reads as null
  // and is passed over. Only buttons are linked.
  for (const QPointer<QWidget>& c : SecurityControls)
    if (auto* b = qobject_cast<QAbstractButton*>(c.data()))
      QXSFormSecurity()->LinkControl(this, b);
  InternalSource->SetEnabled(true);
  // A set FSharedDataSet means the dataset was already activated, so showing the window again does
  // not activate it twice for the single DeactivateDataSets in FormDestroy.
  if (ShareMainDataSet && FMainDataSource && FMainDataSource->DataSet() && dsChild->DataSet() && !FSharedDataSet) {
    FSharedDataSet = dsChild->DataSet();
    ActivateDataSets({FSharedDataSet.data()});
  }
  if (ApplyFieldRights)
    AplicaPermissoesCampos(this);
}

void TfQXSDBChild::FormCloseQuery()
{
  // Rollback asks the user and aborts on a refusal, which skips the rest and keeps the window
  // open. With ControlUpdates off there is no question, and an open edit is simply cancelled
  // below.
  if (ControlUpdates && (HasPendingUpdates() || IsModified()))
    Rollback();
  if (IsEditing())
    GetDataSet()->Cancel();
}

bool TfQXSDBChild::CloseQuery()
{
  // Only EAbort, the sign of a refusal, becomes a false result; other exceptions pass on to the
  // caller.
  try {
    FormCloseQuery();
  } catch (const EAbort&) {
    return false;
  }
  return TfQXSChild::CloseQuery();
}

void TfQXSDBChild::FormClose(TCloseAction& Action)
{
  TfQXSChild::FormClose(Action);
  if (ChildCtrl->OnDestroy)
    ChildCtrl->OnDestroy(this);
}

void TfQXSDBChild::FormDestroy()
{
  if (FSharedDataSet)
    DeactivateDataSets({FSharedDataSet.data()});
  // Cleared so that the dataset is not deactivated a second time.
  FSharedDataSet = nullptr;
  SecurityControls.clear();
  SearchMasks.clear();
}

void TfQXSDBChild::BeforeDestruction()
{
  if (FDestroyed)
    return;
  // Set before FormDestroy is called, so that a nested call returns at once and the destructor
  // knows the release was done.
  FDestroyed = true;
  // Disabled first, so that closing the datasets does not send events to a window being taken
  // apart.
  if (InternalSource)
    InternalSource->SetEnabled(false);
  RunGuarded([this] { FormDestroy(); });
}

bool TfQXSDBChild::event(QEvent* Event)
{
  // Qt delivers this event before it deletes the object, while the descendants' parts still exist;
  // FormDestroy can therefore still use them, which it could not from the destructor.
  if (Event->type() == QEvent::DeferredDelete)
    BeforeDestruction();
  if (Event->type() == QEvent::WindowActivate)
    RunGuarded([this] { FormActivate(); });
  if (Event->type() == QEvent::WindowDeactivate)
    RunGuarded([this] { FormDeactivate(); });
  return TfQXSChild::event(Event);
}

// ---------------------------------------------------------------------------
// Datasets

TDataSet* TfQXSDBChild::GetDataSet() const { return FMainDataSource ? FMainDataSource->DataSet() : nullptr; }

// InternalSource takes the dataset that Value has at this moment, whereas GetDataSet asks the
// source on each call. Give the source its dataset first, or call this again afterwards.
void TfQXSDBChild::SetMainDataSource(TDataSource* Value)
{
  FMainDataSource = Value;
  if (InternalSource)
    InternalSource->SetDataSet(Value ? Value->DataSet() : nullptr);
  // The button comes back on through eProcurarChange, once there is a text to search for.
  btnProcurar->setEnabled(false);
}

bool TfQXSDBChild::IsClientDataSet() const { return qobject_cast<TClientDataSet*>(GetDataSet()) != nullptr; }

bool TfQXSDBChild::IsEditing() const
{
  TDataSet* ds = GetDataSet();
  return ds && (ds->State() == dsEdit || ds->State() == dsInsert);
}

namespace {
// Logged changes count as pending only when they have somewhere to go: a provider, a provider's
// name or the parent dataset of a nested one. A dataset used purely in memory may have a full log
// and still answers false.
bool ClientPending(TDataSet* DataSet)
{
  auto* cds = qobject_cast<TClientDataSet*>(DataSet);
  return cds && cds->ChangeCount() > 0 && (cds->HasProvider() || !cds->ProviderName().isEmpty() || cds->DataSetField());
}
}  // namespace

// True for an unposted edit as well as for posted changes not yet sent. Unlike HasPendingUpdates,
// it does not look at ControlUpdates.
bool TfQXSDBChild::IsModified()
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return false;
  return ds->Modified() || ClientPending(ds);
}

bool TfQXSDBChild::HasPendingUpdates()
{
  if (!ControlUpdates)
    return false;
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active())
    return false;
  if (qobject_cast<TDBDataSet*>(ds) && ds->CachedUpdates() && ds->UpdatesPending())
    return true;
  return ClientPending(ds);
}

// An editor may hold typed text that has not reached its field yet. This passes it on, so that
// Modified tells the truth to whoever asks next.
void TfQXSDBChild::UpdateRecordIfEditing()
{
  if (!IsEditing())
    return;
  QWidget* focused = QApplication::focusWidget();
  if (!focused || !isAncestorOf(focused))
    return;
  // The focus may be on an inner part of an editor, so the search climbs to the nearest data-aware
  // parent and stops there, whether or not that one has a link.
  for (QWidget* w = focused; w && w != this; w = w->parentWidget()) {
    if (auto* aware = dynamic_cast<IQXSDataAware*>(w)) {
      if (TFieldDataLink* link = aware->GetDataLink())
        link->UpdateRecordNow();
      return;
    }
  }
}

void TfQXSDBChild::ApplyPendingUpdates()
{
  if (HasPendingUpdates()) {
    TDataSet* ds = GetDataSet();
    // The tests go from the particular to the general: TQXSClientDataSet must come before
    // TClientDataSet, which would match it too and lose the check on the error count.
    if (auto* db = qobject_cast<TDBDataSet*>(ds)) {
      db->Database()->ApplyUpdates({ds});
    } else if (auto* qcds = qobject_cast<TQXSClientDataSet*>(ds)) {
      // without a reconcile handler the dataset raises the error itself; with one, the
      // handler has reported it and the action stops without a second message
      if (qcds->ApplyUpdates(0) > 0)
        Abort();
    } else if (auto* cds = qobject_cast<TClientDataSet*>(ds)) {
      ApplyClientChanges(cds, 0);
    }
  }
  // Called even when nothing was pending, so the controls are refreshed after each commit; an
  // abort or an exception above skips it.
  DoStateChange();
}

void TfQXSDBChild::CancelPendingUpdates()
{
  if (HasPendingUpdates()) {
    TDataSet* ds = GetDataSet();
    if (auto* cds = qobject_cast<TClientDataSet*>(ds))
      cds->CancelUpdates();
    else
      ds->CancelUpdates();
  }
  DoStateChange();
}

void TfQXSDBChild::Commit()
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return;
  // Only posted records can be sent, so the open edit is posted before the pending updates are
  // applied. After PostRecord or a delete this test is normally false.
  if (IsEditing())
    ds->Post();
  if (ControlUpdates)
    ApplyPendingUpdates();
}

void TfQXSDBChild::Rollback()
{
  // When the rollback is accepted nothing modified is left, so the ConfirmCancel inside
  // CancelRecord does not ask a second time.
  if (ControlUpdates)
    ConfirmRollback();
  CancelRecord();
}

// ---------------------------------------------------------------------------
// Confirmations

bool TfQXSDBChild::Confirm(const QString& Text) { return MessageDlg(Text, mtConfirmation, mbYes | mbNo) == mrYes; }

// Settles the current record before the caller leaves it. A yes posts it; a no cancels it and
// returns normally, so the caller's move or insert still goes ahead. Only an exception, such as a
// failed post, stops the caller.
void TfQXSDBChild::ConfirmPost()
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active())
    return;
  UpdateRecordIfEditing();
  // An edit or insert in which nothing was changed is dropped without a question, so opening a new
  // record and moving away leaves no blank row.
  if (!IsModified()) {
    if (IsEditing())
      ds->Cancel();
    return;
  }
  if (!ControlUpdates && ds->State() == dsBrowse)
    return;
  // Read before posting or cancelling, both of which change the state. In browse state the
  // question concerns changes already posted but not sent, and uses the text for an edit.
  const bool browsing = ds->State() == dsBrowse;
  const QString text = ds->State() == dsInsert ? SConfirmInsert : SConfirmEdit;
  if (!ChildCtrl->ConfirmUpdate || Confirm(text)) {
    PostRecord();
    // A client dataset is committed even when CommitOnPost is off. When it is on, PostRecord has
    // already committed and this call finds nothing left to send.
    if (IsClientDataSet())
      Commit();
    return;
  }
  ds->Cancel();
  // the question was about the pending change itself only when nothing was being edited;
  // a refused edit never takes an earlier, separate change with it
  if (browsing)
    if (auto* cds = qobject_cast<TClientDataSet*>(ds))
      cds->UndoLastChange(true);
}

// Asks only; when the record is modified and the user agrees, the caller does the cancelling.
// Returning means go on, and a refusal leaves by Abort. An edit with nothing changed is cancelled
// here without a question.
void TfQXSDBChild::ConfirmCancel()
{
  if (!IsModified()) {
    if (IsEditing())
      GetDataSet()->Cancel();
    return;
  }
  if (ChildCtrl->ConfirmUpdate && !Confirm(SConfirmCancel))
    Abort();
}

// Asks whatever ConfirmUpdate says, because it throws away the pending changes of the whole
// dataset and not just those of one record.
void TfQXSDBChild::ConfirmRollback()
{
  if (!HasPendingUpdates())
    return;
  if (!Confirm(SConfirmRollback))
    Abort();
  // The open edit is closed before the log is emptied, so it is not left standing on a record that
  // the cancel takes away.
  if (IsEditing())
    GetDataSet()->Cancel();
  CancelPendingUpdates();
}

void TfQXSDBChild::ConfirmDelete()
{
  if (ChildCtrl->ConfirmUpdate && !Confirm(SConfirmDelete))
    Abort();
}

void TfQXSDBChild::ConfirmDeleteSelected()
{
  if (ChildCtrl->ConfirmUpdate && !Confirm(SConfirmDeleteSelected))
    Abort();
}

// ---------------------------------------------------------------------------
// Record operations

void TfQXSDBChild::PostRecord()
{
  if (IsEditing())
    GetDataSet()->Post();
  if (CommitOnPost)
    Commit();
}

void TfQXSDBChild::CancelRecord()
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return;
  ConfirmCancel();
  if (IsEditing())
    ds->Cancel();
  // undo takes back the current record's pending change only; other records keep theirs
  if (auto* cds = qobject_cast<TClientDataSet*>(ds); cds && HasPendingUpdates()) {
    // With changes pending elsewhere the current record may itself be untouched, and then there is
    // nothing to revert.
    if (cds->UpdateStatus() != usUnmodified)
      cds->RevertRecord();
    DoStateChange();
  }
}

void TfQXSDBChild::DeleteRecord()
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return;
  ConfirmDelete();
  auto* cds = qobject_cast<TClientDataSet*>(ds);
  // Counted before the delete so that a failure can be placed. With 2 earlier changes, a logged
  // delete makes 3, and a failed Commit then undoes one; if Delete itself fails the count is still
  // 2 and nothing is undone.
  const int changes = cds ? cds->ChangeCount() : 0;
  try {
    ds->Delete();
    if (CommitOnPost)
      Commit();
  } catch (...) {
    // take back the delete only when it was logged: an earlier change is not ours to undo
    if (cds && cds->ChangeCount() > changes) {
      // A failure of the undo is swallowed so that the rethrow below reports the first error, the
      // one that explains what happened.
      try {
        cds->UndoLastChange(true);
      } catch (...) {
      }
    }
    throw;
  }
}

void TfQXSDBChild::DeleteSelected(const QList<TBookmark>& Bookmarks)
{
  TDataSet* ds = GetDataSet();
  if (!ds || Bookmarks.isEmpty())
    return;
  // One question covers the whole selection; the loop does not ask again for each record.
  ConfirmDeleteSelected();
  // Goes from the last bookmark to the first. With CommitOnPost each delete is committed on its
  // own, so an exception midway leaves the ones already made in place.
  for (int i = Bookmarks.size() - 1; i >= 0; --i) {
    ds->GotoBookmark(Bookmarks[i]);
    ds->Delete();
    if (CommitOnPost)
      Commit();
  }
}

void TfQXSDBChild::InsertRecord()
{
  // Comes first because inserting leaves the current record; if the post fails, its exception
  // prevents the insert.
  ConfirmPost();
  if (TDataSet* ds = GetDataSet())
    AppendOrInsert(ds);
}

void TfQXSDBChild::MoveFirst()
{
  ConfirmPost();
  if (TDataSet* ds = GetDataSet())
    ds->First();
}

void TfQXSDBChild::MovePrior()
{
  ConfirmPost();
  if (TDataSet* ds = GetDataSet())
    ds->Prior();
}

void TfQXSDBChild::MoveNext()
{
  ConfirmPost();
  if (TDataSet* ds = GetDataSet())
    ds->Next();
}

void TfQXSDBChild::MoveLast()
{
  ConfirmPost();
  if (TDataSet* ds = GetDataSet())
    ds->Last();
}

void TfQXSDBChild::btnScrollClick(TAction* Sender)
{
  if (Sender == acnFirst)
    MoveFirst();
  else if (Sender == acnPrior)
    MovePrior();
  else if (Sender == acnNext)
    MoveNext();
  else if (Sender == acnLast)
    MoveLast();
}

// The four actions stay enabled at both ends of the dataset and without one; in the latter case
// the Move methods do nothing.
void TfQXSDBChild::btnScrollUpdate(TAction* Sender) { Sender->SetEnabled(true); }

// ---------------------------------------------------------------------------
// Data events

void TfQXSDBChild::DoDataChange(TField* Field)
{
  // A null field means that the record as a whole changed; an edit to a single field does not
  // rebuild the title.
  if (!Field)
    RefreshRecordCaption();
}

void TfQXSDBChild::DoStateChange() {}
void TfQXSDBChild::DoUpdateData() {}
void TfQXSDBChild::dsChildDataChange(TDataSource*, TField*) {}
void TfQXSDBChild::dsChildStateChange(TDataSource*) {}
void TfQXSDBChild::dsChildUpdateData(TDataSource*) {}

// With the base caption "Clientes", a text of "Ana" gives "Clientes: Ana", a record being inserted
// gives "Clientes: <novo>", and a closed or empty dataset gives "Clientes" alone. The handler is
// asked only when there is a record to describe. Without a handler the caption is left untouched.
void TfQXSDBChild::RefreshRecordCaption()
{
  if (!ChildCtrl->OnChangeCaption)
    return;
  TDataSet* ds = GetDataSet();
  QString text;
  if (ds && ds->State() == dsInsert)
    text = QStringLiteral("<novo>");
  else if (!ds || !ds->Active() || ds->IsEmpty())
    text.clear();
  else
    ChildCtrl->OnChangeCaption(this, text);
  SetCaption(text.isEmpty() ? BaseCaption : BaseCaption + QStringLiteral(": ") + text);
}

// ---------------------------------------------------------------------------
// Paired form

void TfQXSDBChild::FindLinkForm(TFormReference& Reference, TFormClass& FormClass)
{
  // Cleared first, so that a null class on return means no pair was found. When OnLinkForm is set
  // its answer is final, and the registry is not asked even if it leaves both empty.
  Reference = TFormReference();
  FormClass = TFormClass();
  if (ChildCtrl->OnLinkForm) {
    ChildCtrl->OnLinkForm(this, Reference, FormClass);
    return;
  }
  if (IsListView())
    FormRegistry->FindEdit(TFormClass::Of(this), Reference, FormClass);
  else
    FormRegistry->FindView(TFormClass::Of(this), Reference, FormClass);
}

bool TfQXSDBChild::HasLinkForm()
{
  TFormReference ref;
  TFormClass cls;
  FindLinkForm(ref, cls);
  if (cls.IsNull())
    return false;
  // A pair already open as a modal window counts as unavailable, since it cannot be shown again
  // from here.
  TForm* open = FindFormOfClass(cls);
  return !(open && open->Modal());
}

bool TfQXSDBChild::CanChangeField(const QString& FieldName)
{
  TDataSet* ds = GetDataSet();
  TField* field = ds ? ds->FindField(FieldName) : nullptr;
  return field && field->FieldKind == fkData && !field->ReadOnly;
}

TfQXSDBChild* TfQXSDBChild::GetLinkForm()
{
  TFormReference ref;
  TFormClass cls;
  FindLinkForm(ref, cls);
  // Having no pair ends in a silent abort and not a null result, so callers need not test what
  // they get.
  if (ref.IsNull() || cls.IsNull() || !cls.Create)
    Abort();
  // The static_cast at the end relies on this check.
  if (!cls.InheritsFrom(TfQXSDBChild::staticMetaObject))
    throw Exception(QStringLiteral("Form deve ser DESCENDENTE de TfQXDBChild"));
  // A window of the class that is already open is used again; a new one is created only when there
  // is none.
  TForm* form = FindFormOfClass(cls);
  if (!form)
    form = cls.Create(Application->MainForm());
  ref.Assign(form);
  return static_cast<TfQXSDBChild*>(form);
}

void TfQXSDBChild::NewRecord(bool Modal)
{
  TDataSet* ds = GetDataSet();
  // When the focus is in a grid on this same dataset it moves to the next control in the tab
  // order, so that what is typed for the new record does not go to the grid.
  if (auto* grid = qobject_cast<TQXSDBGrid*>(QApplication::focusWidget()); grid && ds && grid->DataSet() == ds) {
    if (QWidget* next = grid->nextInFocusChain(); next && next != grid)
      next->setFocus(Qt::TabFocusReason);
  }
  // The insert comes before the window is shown, because ShowModal returns only once it is closed.
  // Unlike InsertRecord, nothing is asked here about an edit already open.
  if (ds)
    AppendOrInsert(ds);
  if (Modal)
    ShowModal();
  else
    ShowChild();
}

void TfQXSDBChild::ShowRecord(bool Modal)
{
  if (Modal)
    ShowModal();
  else
    ShowChild();
}

// ---------------------------------------------------------------------------
// Security, toolbars, pages

void TfQXSDBChild::RegisterSecurityControls(const QList<QWidget*>& Controls)
{
  // Registering only stores the control; FormShow links it, so a control added later waits for the
  // next FormShow.
  for (QWidget* c : Controls)
    SecurityControls << c;
}

void TfQXSDBChild::FlatToolbarButtons(QWidget* Panel)
{
  if (!Panel)
    return;
  for (QToolButton* b : Panel->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
    b->setAutoRaise(true);
}

// Disables the pages and not the tab control, so the user can still move between tabs and look at
// their contents.
void TfQXSDBChild::EnablePages(QTabWidget* PageControl, bool Disable)
{
  if (!PageControl)
    return;
  for (int i = 0; i < PageControl->count(); ++i) {
    QWidget* page = PageControl->widget(i);
    const QList<QWidget*> kids = page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // A page whose only child widget is another tab control stays enabled and its inner pages are
    // treated instead; disabling the outer page would also block the inner tabs.
    if (kids.size() == 1 && qobject_cast<QTabWidget*>(kids.first())) {
      page->setEnabled(true);
      EnablePages(static_cast<QTabWidget*>(kids.first()), Disable);
    } else {
      page->setEnabled(!Disable);
    }
  }
}

// ---------------------------------------------------------------------------
// Search bar

void TfQXSDBChild::AddSearchField(TField* Field, const QString& Label)
{
  if (!Field || !Field->Visible || Field->FieldKind != fkData || !IsSearchableType(Field->DataType))
    return;
  QString label = (Label.isEmpty() ? Field->DisplayName() : Label).trimmed();
  // Cuts a remark in parentheses together with the blank before it: in "Valor (R$)" the
  // parenthesis is at 6, so the first 5 characters, "Valor", remain. A label that starts with one
  // becomes empty and is not listed.
  const int paren = label.indexOf(QLatin1Char('('));
  if (paren >= 0)
    label = label.left(qMax(0, paren - 1));
  if (label.isEmpty())
    return;
  // the captions stand in the locale's order, as this routine alone puts them in: the place is
  // found by halves, and a caption already listed stands among those the locale orders alike
  int at = 0;
  // Finds the first caption that does not sort before the label. For "Data" among "Bairro",
  // "Cidade", "Nome": the middle, 1, sorts before it, so at becomes 2; then "Nome" does not, so
  // fim becomes 2 and the new caption goes between "Cidade" and "Nome".
  for (int fim = eProcurarPor->count(); at < fim;) {
    const int meio = at + (fim - at) / 2;
    if (QString::localeAwareCompare(eProcurarPor->itemText(meio), label) < 0)
      at = meio + 1;
    else
      fim = meio;
  }
  // Captions the locale ranks as equal may still differ in their characters, so that whole run is
  // compared exactly. Only an identical caption is refused, which means the first field listed
  // under a name keeps it.
  for (int i = at; i < eProcurarPor->count(); ++i) {
    const QString texto = eProcurarPor->itemText(i);
    if (texto == label)
      return;
    if (QString::localeAwareCompare(texto, label) != 0)
      break;
  }
  // Inserting into an empty list makes Qt select the first item, which would run
  // eProcurarPorChange while the list is still being filled.
  const QSignalBlocker block(eProcurarPor);
  // A field with no number of its own is known by its position plus one. GetSearchField,
  // LastOrderField and RefreshSearchBar repeat this rule, and a change to one has to be made in
  // each.
  const int number = Field->FieldNo() > 0 ? Field->FieldNo() : Field->Index() + 1;
  // Remembers the first field added, which sorting may move away from the top of the list.
  if (eProcurarPor->count() == 0)
    FFirstSearchField = number;
  eProcurarPor->insertItem(at, label, number);
}

TField* TfQXSDBChild::GetSearchField() const
{
  TDataSet* ds = GetDataSet();
  if (!ds || eProcurarPor->currentIndex() < 0)
    return nullptr;
  const int number = eProcurarPor->currentData().toInt();
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if ((f->FieldNo() > 0 ? f->FieldNo() : f->Index() + 1) == number)
      return f;
  }
  return nullptr;
}

// The order comes as field names or column positions separated by semicolons, the form
// LastOrderField reads. Other kinds of dataset, and null, give an empty string.
QString TfQXSDBChild::DataSetOrder(TDataSet* DataSet)
{
  if (!DataSet)
    return QString();
  if (auto* cds = qobject_cast<TClientDataSet*>(DataSet))
    return cds->IndexFieldNames();
  if (auto* table = qobject_cast<TTable*>(DataSet))
    return table->IndexFieldNames();
  if (qobject_cast<TQXSQuery*>(DataSet)) {
    QString columns;
    GetSQLOrderBy(DataSet, columns);
    return columns;
  }
  return QString();
}

void TfQXSDBChild::SetDataSetOrder(TDataSet* DataSet, const QString& Order)
{
  // A null dataset passes through the casts, which all give null, and nothing is set.
  if (auto* cds = qobject_cast<TClientDataSet*>(DataSet))
    cds->SetIndexFieldNames(Order);
  else if (auto* table = qobject_cast<TTable*>(DataSet))
    table->SetIndexFieldNames(Order);
  else if (qobject_cast<TQXSQuery*>(DataSet))
    SetSQLOrderBy(DataSet, Order);
}

TField* TfQXSDBChild::LastOrderField(TDataSet* DataSet, const QString& Order)
{
  if (!DataSet)
    return nullptr;
  const QStringList items = Order.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (items.isEmpty())
    return nullptr;
  QString last = items.last().trimmed();
  if (last.isEmpty())
    return nullptr;
  if (last.at(0).isDigit()) {
    bool ok = false;
    const int number = last.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    if (!ok)
      return nullptr;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
      TField* f = DataSet->Fields(i);
      if ((f->FieldNo() > 0 ? f->FieldNo() : f->Index() + 1) == number)
        return f;
    }
    return nullptr;
  }
  // The direction after the blank is removed before the dot is looked for, leaving just the column
  // name for FindField.
  const int blank = last.indexOf(QLatin1Char(' '));
  if (blank >= 0)
    last = last.left(blank);
  const int dot = last.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
    last = last.mid(dot + 1);
  return DataSet->FindField(last);
}

TField* TfQXSDBChild::GetOrderField() const
{
  TDataSet* ds = GetDataSet();
  return LastOrderField(ds, DataSetOrder(ds));
}

// Call this after the AddSearchField calls: they send no signals, so it is here that the controls
// are enabled, the starting field is chosen and its length and mask reach the text box.
void TfQXSDBChild::RefreshSearchBar()
{
  const bool any = eProcurarPor->count() > 0;
  eProcurarPor->setEnabled(any);
  eProcurar->setEnabled(any);
  // without an order, the search starts on the first field the window shows, not the
  // first of the sorted list
  int index = any ? qMax(0, eProcurarPor->findData(FFirstSearchField)) : -1;
  // The field the dataset is ordered by takes precedence over the first one added, provided it is
  // in the list.
  if (TField* order = GetOrderField()) {
    const int number = order->FieldNo() > 0 ? order->FieldNo() : order->Index() + 1;
    const int found = eProcurarPor->findData(number);
    if (found >= 0)
      index = found;
  }
  {
    // The signal is held back and ApplySearchField called once below, which also covers the case
    // where the index does not change and no signal would come.
    const QSignalBlocker block(eProcurarPor);
    eProcurarPor->setCurrentIndex(index);
  }
  ApplySearchField();
}

void TfQXSDBChild::ApplySearchField()
{
  TField* field = GetSearchField();
  if (!field)
    return;
  // Text fields are limited by their stored size and others by their display width: a string of
  // size 30 shown 10 wide still accepts 30 characters.
  const int length = (field->DataType == ftString || field->DataType == ftWideString) && field->Size > 0
                         ? field->Size
                         : field->GetDisplayWidth();
  if (length > 0) {
    eProcurar->setMaxLength(length);
    if (eProcurar->text().size() > length)
      eProcurar->setText(eProcurar->text().left(length));
  }
  // the code mask of the field; an empty one switches the masking off
  eProcurar->SetMascara(SearchMasks.value(field->FieldName));
}

void TfQXSDBChild::eProcurarChange() { btnProcurar->setEnabled(!eProcurar->text().isEmpty()); }

void TfQXSDBChild::eProcurarEnter()
{
  // Applied again on entry, so a mask registered since the field was chosen takes effect before
  // the user types.
  ApplySearchField();
  eProcurar->selectAll();
}

void TfQXSDBChild::eProcurarPorChange() { ApplySearchField(); }

bool TfQXSDBChild::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == eProcurar) {
    if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (btnProcurar->isEnabled())
          btnProcurar->click();
        // Enter is consumed even when the button is disabled, so it does not go on to the window
        // or press another button.
        return true;
      }
    } else if (Event->type() == QEvent::FocusIn) {
      RunGuarded([this] { eProcurarEnter(); });
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

void TfQXSDBChild::btnProcurarClick()
{
  TField* field = GetSearchField();
  if (!field)
    return;
  // The search moves to another record, so the current one is settled first.
  ConfirmPost();
  TCursorRestore restore;
  Screen->SetCursor(crHourGlass);
  QString text = eProcurar->text();
  if (eProcurar->maxLength() > 0)
    text = text.left(eProcurar->maxLength());
  // Checks that the text can be read as the field's type, so that a mistyped value gives a clear
  // message and not a failed search. The converted value is discarded and Locate receives the
  // text. The integer check is for 64 bits, so it does not test the narrower range of ftSmallint
  // or ftWord.
  switch (field->DataType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint: {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    break;
  }
  case ftFloat:
  case ftCurrency:
  case ftBCD: {
    double d = 0;
    if (!DbConvert::TryStrToFloat(text, d))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    break;
  }
  case ftDate:
  case ftDateTime: {
    QDateTime dt;
    if (!DbConvert::TryStrToDateTime(text, dt))
      throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    break;
  }
  default: break;
  }
  // A partial, case-insensitive match: "mar" can find "Maria". Finding nothing is reported by a
  // message and not an exception, so the text is still selected below for the next attempt.
  if (!GetDataSet()->Locate(field->FieldName, text, TLocateOptions(loCaseInsensitive | loPartialKey)))
    MessageDlg(QStringLiteral("Nenhum registro foi encontrado."), mtWarning, mbOK);
  eProcurar->selectAll();
}
