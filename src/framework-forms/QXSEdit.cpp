/*
 * Runs a record editing form: pages of data controls, a button bar, a search bar, and the copying
 * and pasting of values. FormCreate reads the user's rights, then FormShow gathers the controls
 * bound to a field and uses them to set up preferences, key fields, search fields and the colour
 * of required fields. After that, DoDataChange and DoStateChange keep buttons, actions and key
 * controls in step with the dataset. Commit makes the focused control hand over its text before
 * the base class saves. An event filter on the application turns Enter into Tab inside the form,
 * and FormDestroy gives back what FormShow registered.
 */
#include "QXSEdit.h"
#include "QXSFrameView.h"
#include "QXSApplication.h"
#include "QXSBotao.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDictionary.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSParam.h"
#include "QXSSQLUtils.h"
#include "QXSTabBar.h"
#include "QXSUtilClasses.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include <QtCore/QHash>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

// A control with a data link answers through that link alone, even when the link has no field yet
// and the result is null. GetControlField is asked only when there is no link.
TField* ControlField(QObject* Control)
{
  if (auto* aware = dynamic_cast<IQXSDataAware*>(Control))
    if (TFieldDataLink* link = aware->GetDataLink())
      return link->Field();
  return GetControlField(Control);
}

// The key mark is a dynamic property of the field object, so a field never marked reads as false,
// and a field object created anew has to be marked again.
bool IsKeyField(const TField* Field) { return Field && Field->property("InKey").toBool(); }

void SetKeyField(TField* Field, bool Value) { Field->setProperty("InKey", Value); }

namespace {

// Parent must already have a layout. A Tag of 0 means that no component tag is set.
QPushButton* NewPushButton(QWidget* Parent, const QString& Name, const QString& Caption, int Tag = 0)
{
  auto* b = new TQXSPushButton(Caption, Parent);
  b->setObjectName(Name);
  if (Tag)
    SetComponentTag(b, Tag);
  Parent->layout()->addWidget(b);
  return b;
}

QToolButton* NewToolButton(QWidget* Parent, const QString& Name, const QString& Hint)
{
  auto* b = new TQXSToolButton(Parent);
  b->setObjectName(Name);
  b->setText(Hint);
  b->setToolTip(Hint);
  b->setAutoRaise(true);
  // The button goes in just before the layout's last item, so that item stays at the end and the
  // buttons appear in the order they were made. With 5 items, the new one gets index 4.
  static_cast<QHBoxLayout*>(Parent->layout())->insertWidget(Parent->layout()->count() - 1, b);
  return b;
}

QString ControlKey(const QWidget* Control)
{
  // A control without a name is keyed by its address; otherwise all nameless controls would share
  // one entry in RequiredColors.
  return Control->objectName().isEmpty() ? QString::number(quintptr(Control)) : Control->objectName();
}

bool IsTextField(const TField* Field)
{
  return Field && (Field->DataType == ftString || Field->DataType == ftWideString || Field->DataType == ftFixedChar ||
                   Field->DataType == ftMemo);
}

// Field must not be null here, unlike in IsTextField. A memo counts as both text and blob.
bool IsBlobField(const TField* Field)
{
  switch (Field->DataType) {
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftFmtMemo:
  case ftParadoxOle:
  case ftDBaseOle:
  case ftTypedBinary: return true;
  default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TfQXSEdit::TfQXSEdit(QWidget* Owner) : TfQXSDBChild(Owner)
{
  setObjectName(QStringLiteral("fQXSEdit"));
  PageCtrl = new TQXSPageControl(ClientArea);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  PageCtrl->setFocusPolicy(Qt::NoFocus);
  ClientArea->layout()->addWidget(PageCtrl);
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] { PageCtrlChange(); }));

  // both toolbars go to the bottom, the buttons below the search bar
  FormLayout->removeWidget(ToolbarAction);
  FormLayout->removeWidget(ToolbarLocate);
  FormLayout->addWidget(ToolbarLocate);
  FormLayout->addWidget(ToolbarAction);
  // reached by Tab; a click on it (or on a button that takes no focus) leaves the focus
  // where it is
  ToolbarAction->setFocusPolicy(Qt::TabFocus);
  // The stretch takes the free width, which pushes pnlButtons to the right end of the bar.
  static_cast<QHBoxLayout*>(ToolbarAction->layout())->addStretch(1);
  pnlButtons = new QWidget(ToolbarAction);
  pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  ToolbarAction->layout()->addWidget(pnlButtons);
  btnNovo = NewPushButton(pnlButtons, QStringLiteral("btnNovo"), QStringLiteral("&Novo"), 1);
  btnSalvar = NewPushButton(pnlButtons, QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"));
  btnDesfazer = NewPushButton(pnlButtons, QStringLiteral("btnDesfazer"), QStringLiteral("&Desfazer"));
  btnOK = NewPushButton(pnlButtons, QStringLiteral("btnOK"), QStringLiteral("&OK"), 3);
  btnCancelar = NewPushButton(pnlButtons, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
  btnExcluir = NewPushButton(pnlButtons, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), 2);
  btnAjuda = NewPushButton(pnlButtons, QStringLiteral("btnAjuda"), QStringLiteral("&Ajuda"));
  btnAjuda->hide();
  // a click on them leaves the control being typed in without handing its text over
  btnDesfazer->setFocusPolicy(Qt::NoFocus);
  btnCancelar->setFocusPolicy(Qt::NoFocus);
  SetControlOnClick(btnNovo, [this] { btnNovoClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarClick(); });
  SetControlOnClick(btnDesfazer, [this] { btnDesfazerClick(); });
  SetControlOnClick(btnOK, [this] { btnOKClick(); });
  SetControlOnClick(btnCancelar, [this] { btnCancelarClick(); });
  SetControlOnClick(btnExcluir, [this] { btnExcluirClick(); });
  SetControlOnClick(btnAjuda, [this] { btnAjudaClick(); });

  btnView = NewToolButton(ToolbarLocate, QStringLiteral("btnView"), QStringLiteral("Visão"));
  btnCopiarRegistros = NewToolButton(ToolbarLocate, QStringLiteral("btnCopiarRegistros"),
                                     QStringLiteral("Copiar registros entre coligadas"));
  btnCopy = NewToolButton(ToolbarLocate, QStringLiteral("btnCopy"), QStringLiteral("Copiar Valores"));
  btnPaste = NewToolButton(ToolbarLocate, QStringLiteral("btnPaste"), QStringLiteral("Colar Valores"));
  SetControlOnClick(btnView, [this] { btnViewClick(); });
  SetControlOnClick(btnCopiarRegistros, [this] { btnCopiarRegistrosClick(); });
  const QColor cream(255, 251, 240);
  for (QWidget* w : QList<QWidget*>{eProcurarPor, eProcurar}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cream);
    w->setPalette(p);
  }

  acnFirst->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp));
  acnPrior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  acnNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  acnLast->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageDown));
  acnCopy = new TAction(this);
  acnCopy->SetName(QStringLiteral("acnCopy"));
  acnCopy->SetCaption(QStringLiteral("Copiar Valores"));
  acnCopy->SetHint(QStringLiteral("Copiar Valores"));
  acnCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  acnCopy->SetActionList(Actions);
  acnPaste = new TAction(this);
  acnPaste->SetName(QStringLiteral("acnPaste"));
  acnPaste->SetCaption(QStringLiteral("Colar Valores"));
  acnPaste->SetHint(QStringLiteral("Colar Valores"));
  acnPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  acnPaste->SetActionList(Actions);
  // linked to their actions and shown by FormShow where they apply: hidden, they do not
  // widen the opening window
  for (QToolButton* b : {btnCopiarRegistros, btnCopy, btnPaste})
    b->hide();
  acnCopy->OnExecute = [this](TAction*) { btnCopyClick(); };
  acnPaste->OnExecute = [this](TAction*) { btnPasteClick(); };
  acnCopy->OnUpdate = [this](TAction*) { acnCopyPasteUpdate(); };
  acnPaste->OnUpdate = [this](TAction*) { acnCopyPasteUpdate(); };
  // With this context a shortcut works only while the focus is in the widget that holds the action
  // or in one of its children, so each action must also be added to the form.
  for (TAction* a : {acnFirst, acnPrior, acnNext, acnLast, acnCopy, acnPaste}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }

  // the field preferences menu is made when it first pops up (popFieldPropPopup)

  DetailTabs = std::make_unique<TTabDataSets>();
  // the copy dialog is made when the form first names the sources it copies
  // the application's events are watched from the form's first showing (showEvent): a form
  // made at start and kept hidden sees none of them
}

TfQXSEdit::~TfQXSEdit()
{
  // qApp is null once the application object is gone, and there is then nothing to detach from.
  if (qApp && FKeyFilter)
    qApp->removeEventFilter(this);
}

void TfQXSEdit::showEvent(QShowEvent* Event)
{
  // showEvent comes with every showing; the flag lets only the first one install the filter and
  // tells the destructor that there is one to remove.
  if (!FKeyFilter && qApp) {
    FKeyFilter = true;
    qApp->installEventFilter(this);
  }
  TfQXSDBChild::showEvent(Event);
}

// ---------------------------------------------------------------------------
// Set-up, show, destroy

void TfQXSEdit::FormCreate()
{
  // The enabled state found here is taken as the permission to insert and delete, so it must be
  // read before the loop below disables the buttons. UpdateToolbar later combines it with the
  // dataset's state.
  CanInsert = btnNovo->isEnabled();
  CanDelete = btnExcluir->isEnabled();
  // the toolbar update enables them when they apply, for every user alike
  for (QPushButton* b : {btnNovo, btnExcluir, btnSalvar, btnDesfazer})
    b->setEnabled(false);
  for (TQXSViewPanel* panel : findChildren<TQXSViewPanel*>()) {
    // A panel that already has its own configuration handler keeps it, along with its own load
    // handler.
    if (!panel->DBGridConfig() || panel->OnDBGridConfig)
      continue;
    panel->OnDBGridConfig = [this](QObject* Sender) { DBGridConfig(Sender); };
    panel->OnDBGridLoad = [this](QObject* Sender) { DBGridLoad(Sender); };
  }
  TfQXSDBChild::FormCreate();
  CanEdit = true;
  // A form with Tag 0 has no rights checked and stays editable. Otherwise the edit right is the
  // number after the delete button's tag: with the tag of 2 set in the constructor, action 3 is
  // looked up. If no such action is defined, CanEdit stays true.
  if (Tag != 0) {
    RegisterSecurityControls({btnNovo, btnExcluir, btnCopiarRegistros});
    const int editRight = ComponentTag(btnExcluir) + 1;
    if (QXSFormSecurity()->FindAction(Tag, editRight))
      CanEdit = UserHasRight(Tag, editRight);
  }
  btnView->setVisible(HasLinkForm());
  RequiredColors.clear();
  KeyFields.clear();
}

namespace {

// A DataField of the widget's class or one set on the widget itself; whether a class declares
// one is looked up once per class.
bool HasDataFieldProperty(const QWidget* W)
{
  // The cache is shared by all forms and keyed by class. A class that does not declare DataField
  // can still have it set on a single widget, so only widgets without any dynamic property are
  // dismissed early.
  static QHash<const QMetaObject*, bool> declared;
  const QMetaObject* m = W->metaObject();
  auto it = declared.constFind(m);
  if (it == declared.cend())
    it = declared.insert(m, m->indexOfProperty("DataField") >= 0);
  if (!*it && W->dynamicPropertyNames().isEmpty())
    return false;
  return W->property("DataField").isValid();
}

}  // namespace

// Returns only controls whose field can be found at this moment, so the result depends on the
// datasets being open. Callers such as CollectKeyFields rely on this and use ControlField(w)
// without a null test.
QList<QWidget*> TfQXSEdit::DataControls() const
{
  QList<QWidget*> out;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == eProcurar || w == eProcurarPor)
      continue;
    if (!dynamic_cast<IQXSDataAware*>(w) && !HasDataFieldProperty(w))
      continue;
    if (ControlField(w))
      out << w;
  }
  return out;
}

void TfQXSEdit::CollectKeyFields()
{
  // Every data control is recorded, whether its field is a key or not. ApplyKeyFieldState reads
  // the key mark on each pass, so a mark set after this point still takes effect.
  KeyFields.clear();
  for (QWidget* w : DataControls()) {
    TField* f = ControlField(w);
    KeyFields.append({w, f, f->DataSet()});
  }
}

void TfQXSEdit::FormShow()
{
  TfQXSDBChild::FormShow();
  // the data controls, gathered once for the steps below: none of them makes or removes one
  QList<QWidget*> controles = DataControls();
  // the fields exist once the datasets are open: preferences and key fields are taken now
  if (ChildCtrl->UseFieldPreferences && PreferenceDataSets.isEmpty()) {
    const QString check = ChildCtrl->TableCheckPreferences;
    for (QWidget* w : std::as_const(controles)) {
      TField* f = ControlField(w);
      if (IsBlobField(f))
        continue;
      QString table, column;
      SplitFieldOrigin(f, table, column);
      if (table.isEmpty() || column.isEmpty())
        continue;
      // The added semicolon lets the last table of the list match too: with the list "A;B", table
      // B is sought as "B;" in "A;B;". An empty list admits every table.
      if (!check.isEmpty() && !(check + u';').contains(table + u';', Qt::CaseInsensitive))
        continue;
      DataDictionary()->RegisterDataSet(f, check, ChildCtrl->OnGetPreference);
      if (!PreferenceDataSets.contains(f->DataSet()))
        PreferenceDataSets << f->DataSet();
      // Only a control with the default menu policy gets the preferences menu, so one that has its
      // own menu keeps it. Users other than supervisors do not get it.
      if (w->contextMenuPolicy() == Qt::DefaultContextMenu && QXSApplication()->IsSupervisor()) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, Guarded([this, w](const QPoint& At) {
                  popFieldPropPopup(w);
                  popFieldProp->popup(w->mapToGlobal(At));
                }));
      }
    }
  }
  if (ChildCtrl->ReadOnlyPrimaryKey && KeyFields.isEmpty())
    CollectKeyFields();
  // isHidden tells whether the bar itself was hidden, while isVisible would also be false when
  // only the window is not on screen. The list is cleared first so that a second show does not
  // repeat the fields.
  if (!ToolbarLocate->isHidden() && GetDataSet()) {
    eProcurarPor->clear();
    AddControlSearchFields(this, controles);
    RefreshSearchBar();
  }
  btnCopiarRegistros->setVisible(bool(ChildCtrl->OnCopyRecords));
  // a detail tab shown now may bring controls of its own
  if (DetailTabs->Count() > 0) {
    DetailTabs->ActivateTab(nullptr);
    controles = DataControls();
  }
  ConfigureCopyPaste();
  // without a form identifier the buttons stay hidden; the actions keep their shortcuts
  // (a hidden action takes no shortcut, so the buttons leave them instead)
  const bool shown = !FormID().isEmpty() && CopyPasteActive();
  SetControlAction(btnCopy, shown ? acnCopy : nullptr);
  SetControlAction(btnPaste, shown ? acnPaste : nullptr);
  btnCopy->setVisible(shown);
  btnPaste->setVisible(shown);
  // marking the required fields changes no control: both passes go over the same controls
  MarcaCamposObrigatorios(controles);
  AplicaPreferenciasCampos(controles);
  btnView->setEnabled(!IsModal());
  UpdateToolbar();
  // a form opens ready for typing: unless its own set-up placed the focus in it, the first
  // field of the page shown takes it
  QWidget* foco = focusWidget();
  if (!foco || !PageCtrl->isAncestorOf(foco))
    FocaPrimeiroCampo();
  ActionsUpdate();
}

void TfQXSEdit::AddControlSearchFields(QWidget* Parent, const QList<QWidget*>& Controles)
{
  // only the main dataset's fields: the search finds its field there by number
  TDataSet* principal = GetDataSet();
  for (QWidget* w : Controles)
    if (TField* f = ControlField(w); f && f->DataSet() == principal && Parent->isAncestorOf(w))
      AddSearchField(f);
}

void TfQXSEdit::FormDestroy()
{
  // The controls are walked while they still lead to their fields. Each field is unregistered
  // before SaveAll, and the base class step comes last, after this form has dropped its own lists.
  if (ChildCtrl->UseFieldPreferences) {
    for (QWidget* w : DataControls()) {
      TField* f = ControlField(w);
      if (f && !IsBlobField(f))
        DataDictionary()->UnregisterDataSet(f);
    }
    DataDictionary()->SaveAll();
  }
  DetailTabs->Clear();
  CopyPaste.reset();
  PreferenceDataSets.clear();
  RequiredColors.clear();
  KeyFields.clear();
  TfQXSDBChild::FormDestroy();
}

// The copy fields come from the fields of the sources' datasets, which exist once they
// are open: the scan waits for the first show.
void TfQXSEdit::SetCopyPasteSources(const QList<TDataSource*>& Sources, const QList<QWidget*>& Excluded)
{
  // New sources are added to those still waiting, and clearing the flag lets ConfigureCopyPaste
  // run again. On a visible form this happens at once, otherwise in the next FormShow.
  for (TDataSource* s : Sources)
    FCopyPasteSources << s;
  for (QWidget* w : Excluded)
    FCopyPasteExcluded << w;
  FCopyPasteConfigured = false;
  if (isVisible())
    ConfigureCopyPaste();
}

void TfQXSEdit::ConfigureCopyPaste()
{
  // Does nothing without waiting sources, and then leaves the flag unset so that a later call can
  // still do the work.
  if (FCopyPasteConfigured || FCopyPasteSources.isEmpty())
    return;
  FCopyPasteConfigured = true;
  if (!CopyPaste)
    CopyPaste = std::make_unique<TfQXSCopyAndPaste>();
  // The sources and controls are held by weak pointers, so those deleted since they were named are
  // skipped here.
  QList<TDataSource*> sources;
  for (const QPointer<TDataSource>& s : FCopyPasteSources)
    if (s)
      sources << s.data();
  QList<QWidget*> excluded;
  for (const QPointer<QWidget>& w : FCopyPasteExcluded)
    if (w)
      excluded << w.data();
  // The waiting lists are emptied once used, so a later round passes Configure only what was named
  // since, on the same CopyPaste object.
  FCopyPasteSources.clear();
  FCopyPasteExcluded.clear();
  CopyPaste->Configure(this, sources, excluded);
}

// False until sources have been configured, since CopyPaste is null before that. It must be tested
// before CopyPaste is used.
bool TfQXSEdit::CopyPasteActive() const { return CopyPaste && CopyPaste->FirstSource(); }

// ---------------------------------------------------------------------------
// States

bool TfQXSEdit::Modifiable() const
{
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() && ds->CanModify();
}

void TfQXSEdit::UpdateToolbar()
{
  TDataSet* ds = GetDataSet();
  const bool modifiable = Modifiable();
  SetButtonEnabled(btnNovo, CanInsert && modifiable);
  SetButtonEnabled(btnOK, true);
  SetButtonEnabled(btnCancelar, true);
  // Save and undo are also offered while browsing if there are pending updates, not only while a
  // record is being edited.
  const bool changing = modifiable && (IsEditing() || HasPendingUpdates());
  SetButtonEnabled(btnSalvar, changing);
  SetButtonEnabled(btnDesfazer, changing);
  // The flag passed is true only while browsing without the edit right. During an insert it is
  // false even for a user who may not edit.
  if (ds)
    EnablePages(PageCtrl, ds->State() == dsBrowse && !CanEdit);
  // ds needs no null test of its own: modifiable is true only with an open dataset, and it is
  // checked first.
  SetButtonEnabled(btnExcluir, CanDelete && modifiable && !ds->IsEmpty());
  // When the button is linked to an action that is disabled, its state is left as the action set
  // it.
  if (TAction* a = ControlAction(btnCopiarRegistros); !a || a->Enabled())
    btnCopiarRegistros->setEnabled(ds && ds->Active() && !ds->IsEmpty() && ds->State() == dsBrowse);
}

void TfQXSEdit::DoDataChange(TField* Field)
{
  TfQXSDBChild::DoDataChange(Field);
  UpdateToolbar();
  ActionsUpdate();
}

void TfQXSEdit::DoStateChange()
{
  TfQXSDBChild::DoStateChange();
  // fields made again by a reopened dataset are marked when a record is edited
  if (IsEditing())
    MarcaCamposObrigatorios();
  UpdateToolbar();
  ActionsUpdate();
}

// This runs on each data and state change, so handlers attached to the actions should stay quick.
void TfQXSEdit::ActionsUpdate()
{
  Actions->UpdateActions();
  if (!KeyFields.isEmpty())
    ApplyKeyFieldState();
}

void TfQXSEdit::ApplyKeyFieldState()
{
  // Decides which key controls can be typed in. On a client dataset, a key field is open during an
  // insert or while the current record has unapplied changes. On other datasets only an insert in
  // the main dataset opens it. For example, an unmodified client record in browse state with a
  // marked field gives false three times, so the control is disabled.
  TDataSet* main = dsChild->DataSet();
  for (const TKeyFieldItem& item : KeyFields) {
    if (!item.Control || !item.Field || !item.DataSet)
      continue;
    bool enabled;
    if (auto* cds = qobject_cast<TClientDataSet*>(item.DataSet))
      enabled = cds->State() == dsInsert || cds->UpdateStatus() != usUnmodified || !IsKeyField(item.Field);
    else
      enabled = (main && main->State() == dsInsert) || !IsKeyField(item.Field);
    // This is set for every recorded control, so one whose field has no key mark is enabled again
    // on each pass, whatever disabled it before.
    item.Control->setEnabled(enabled);
  }
}

void TfQXSEdit::MarcaCamposObrigatorios() { MarcaCamposObrigatorios(DataControls()); }

void TfQXSEdit::MarcaCamposObrigatorios(const QList<QWidget*>& Controles)
{
  for (QWidget* w : Controles) {
    if (qobject_cast<TQXSDBText*>(w))
      continue;  // shown, not typed
    TField* f = ControlField(w);
    // Fields already required skip the column lookup. The property set below records that the
    // requirement came from the table column, and AplicaPreferenciasCampos reads it to leave such
    // controls unpainted.
    if (!f->Required && !f->ReadOnly && f->DataSet() && f->DataSet()->Active() && ColumnRequired(f)) {
      f->Required = true;
      f->setProperty("ColunaObrigatoria", true);  // checked, not painted
    }
  }
}

void TfQXSEdit::AplicaPreferenciasCampos() { AplicaPreferenciasCampos(DataControls()); }

void TfQXSEdit::AplicaPreferenciasCampos(const QList<QWidget*>& Controles)
{
  const QColor requiredColor(255, 255, 225);
  for (QWidget* w : Controles) {
    TField* f = ControlField(w);
    // A control is painted when the field was declared required or the user's preferences say so.
    // A requirement found only in the table column does not count here.
    bool required = f->Required && !f->property("ColunaObrigatoria").toBool();
    if (!required && ChildCtrl->UseFieldPreferences)
      if (TFieldPreferences* p = DataDictionary()->GetFieldPreferences(f, ChildCtrl->OnGetPreference))
        required = p->Required();
    const QString key = ControlKey(w);
    const bool paintable =
        !qobject_cast<TQXSDBText*>(w) && !qobject_cast<TQXSDBRadioGroup*>(w) && !qobject_cast<TQXSDBCheckBox*>(w);
    QPalette p = w->palette();
    if (required && paintable) {
      // The original colour is saved only once. On a second pass the base colour is already the
      // painted one, and saving that would lose the colour to go back to.
      if (!RequiredColors.contains(key))
        RequiredColors.insert(key, p.color(QPalette::Base));
      p.setColor(QPalette::Base, requiredColor);
      // The control is repainted from a copy of its own palette, so its other colours stay as they
      // were.
      w->setPalette(p);
    } else if (RequiredColors.contains(key)) {
      p.setColor(QPalette::Base, RequiredColors.value(key));
      w->setPalette(p);
    }
  }
}

// ---------------------------------------------------------------------------
// Commit and buttons

void TfQXSEdit::Commit()
{
  TDataSet* ds = GetDataSet();
  // A control may hold typed text that has not reached the record yet. Moving the focus to the
  // toolbar makes it hand the text over before the base class commits. The guarded pointer becomes
  // null if the commit deletes the control.
  QPointer<QWidget> focused;
  if (ds && (ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey)) {
    focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) {
      // leaving the control hands its value over
      UpdateRecordIfEditing();
      ToolbarAction->setFocus();
      // a control that refused to be left (it said why and took the focus back) stops
      // the commit: no second message over the same typing
      if (focused != ToolbarAction && ToolbarAction->isVisible() && ToolbarAction->isEnabled() &&
          ToolbarAction->focusPolicy() != Qt::NoFocus && focusWidget() == focused)
        Abort();
    } else {
      // A focus outside this form is neither moved nor restored.
      focused = nullptr;
    }
  }
  // Runs after success and after failure alike, so the user goes on in the same control. One that
  // the commit disabled or hid is passed over.
  auto restore = [&] {
    if (focused && focused->isEnabled() && focused->isVisible())
      focused->setFocus();
  };
  try {
    TfQXSDBChild::Commit();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TfQXSEdit::btnNovoClick()
{
  // Typing in progress is stored in the current record before the insert moves away from it.
  UpdateRecordIfEditing();
  InsertRecord();
  // The first page is shown only if the insert went to the main dataset; after inserting into
  // another dataset the user stays on the current page.
  if (GetDataSource() && GetDataSet() == dsChild->DataSet() && PageCtrl->count() > 0) {
    RunGuarded([this] {
      // The record has already been inserted at this point, so an error while changing page or
      // focus is dropped and the insert stands.
      try {
        PageCtrl->setCurrentIndex(0);
        FocaPrimeiroCampo();
      } catch (...) {
      }
    });
  }
}

void TfQXSEdit::FocaPrimeiroCampo()
{
  if (PageCtrl->count() == 0)
    return;
  QWidget* page = PageCtrl->currentWidget();
  // The search follows the order of the child widgets, not the tab order. Only the widget's own
  // hidden flag is tested, so this also works before the form is on screen.
  for (QWidget* w : page->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && !w->isHidden()) {
      w->setFocus();
      return;
    }
}

void TfQXSEdit::btnSalvarClick()
{
  UpdateRecordIfEditing();
  Commit();
}

void TfQXSEdit::btnDesfazerClick() { CancelRecord(); }

void TfQXSEdit::btnExcluirClick()
{
  UpdateRecordIfEditing();
  DeleteRecord();
}

// An unmodified record is committed without a question. A modified one is confirmed first, if the
// settings ask for it, with a text that depends on inserting or editing. A refusal aborts, and the
// form stays open with the typing kept.
void TfQXSEdit::btnOKClick()
{
  UpdateRecordIfEditing();
  if (TDataSet* ds = GetDataSet()) {
    if (!IsModified()) {
      Commit();
    } else if (ControlUpdates || ds->State() != dsBrowse) {
      const QString text = ds->State() == dsInsert ? SConfirmInsert : SConfirmEdit;
      if ((AlwaysConfirmOK || UsuarioAtual.ConfirmaBtnOk) && !Confirm(text))
        Abort();
      Commit();
    }
  }
  // Reached only if nothing above threw, so mrOk means that the commit did not fail. A modal form
  // ends through its result, while any other has to be closed explicitly.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

void TfQXSEdit::btnCancelarClick()
{
  SetModalResult(mrCancel);
  if (!Modal())
    Close();
}

void TfQXSEdit::btnAjudaClick() { FormHelp(HELP_CONTEXT, 0); }

void TfQXSEdit::btnViewClick()
{
  // The linked form is used without a null test: FormCreate shows this button only when
  // HasLinkForm is true.
  TfQXSDBChild* view = GetLinkForm();
  if (ChildCtrl->ModalLinkForm)
    view->ShowModal();
  else
    view->ShowChild();
}

void TfQXSEdit::btnCopiarRegistrosClick()
{
  if (!ChildCtrl->OnCopyRecords)
    return;
  // The dialog lives only for this call. As a child of the form it would otherwise stay in memory
  // until the form is destroyed.
  std::unique_ptr<TfQXSCopy> dialog(new TfQXSCopy(this));
  dialog->CopyEvent = ChildCtrl->OnCopyRecords;
  dialog->CarregaColigadasPermitidas();
}

void TfQXSEdit::btnCopyClick()
{
  // nothing to copy without sources
  if (!CopyPaste)
    Abort();
  CopyPaste->CopyValues();
}

void TfQXSEdit::btnPasteClick()
{
  if (!CopyPaste)
    Abort();
  CopyPaste->PasteValues();
}

void TfQXSEdit::acnCopyPasteUpdate()
{
  // active is tested first on both lines because CopyPaste may still be null, and CanCopy or
  // CanPaste must not be called then.
  const bool active = CopyPasteActive();
  acnCopy->SetEnabled(active && CopyPaste->CanCopy());
  acnPaste->SetEnabled(active && CopyPaste->CanPaste());
}

void TfQXSEdit::DBGridConfig(QObject* Sender)
{
  auto* grid = qobject_cast<TQXSDBGrid*>(Sender);
  if (!grid)
    return;
  // Made anew for each use and deleted on return, also when Executa throws.
  std::unique_ptr<TfQXSViewConfig> dialog(new TfQXSViewConfig(this));
  dialog->Executa(grid);
}

void TfQXSEdit::DBGridLoad(QObject* Sender)
{
  if (auto* grid = qobject_cast<TQXSDBGrid*>(Sender))
    CarregaConfigGrid(grid);
}

void TfQXSEdit::btnScrollClick(TAction* Sender)
{
  // Detail tabs that are not shown are deactivated before the base class scrolls, so the order of
  // these two calls matters.
  DetailTabs->DeactivateHidden();
  TfQXSDBChild::btnScrollClick(Sender);
}

// ---------------------------------------------------------------------------
// Enter as Tab

bool TfQXSEdit::FormKeyPress(QWidget* Receiver, int Key)
{
  // Returns true when the key was used up. Enter keeps its own meaning in the search bar, on
  // buttons, in the search edit of a list frame and in an open list; anywhere else it acts as Tab.
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
    return false;
  if (Receiver == eProcurarPor || Receiver == eProcurar || qobject_cast<QAbstractButton*>(Receiver))
    return false;
  // the search edit of a list frame on the form searches with Enter
  for (QWidget* w = Receiver->parentWidget(); w && w != this; w = w->parentWidget())
    if (auto* frame = qobject_cast<TQXSFrameView*>(w); frame && frame->eProcurar == Receiver)
      return false;
  // an open list takes Enter as its choice
  for (QWidget* w = Receiver; w && w != this; w = w->parentWidget()) {
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view() && combo->view()->isVisible())
      return false;
    if (auto* lookup = qobject_cast<TQXSLookupComboBox*>(w); lookup && lookup->ListVisible())
      return false;
    if (auto* search = qobject_cast<TQXSLookupSearchKey*>(w); search && search->ListVisible())
      return false;
  }
  // The Tab is sent as a real key press, so the control handles it in its own way. It passes
  // through eventFilter again, but FormKeyPress refuses any key other than Enter, so there is no
  // loop.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(Receiver, &tab);
  return true;
}

// The filter is installed on the application and sees the events of all windows, hence the test
// that the widget lies inside this form.
bool TfQXSEdit::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && Watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(Watched);
    if (w != this && isAncestorOf(w)) {
      auto* key = static_cast<QKeyEvent*>(Event);
      // Enter on the numeric keypad carries KeypadModifier, so it is accepted too. Combinations
      // such as Ctrl+Enter go through untouched.
      if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
        bool taken = false;
        RunGuarded([&] { taken = FormKeyPress(w, key->key()); });
        if (taken)
          return true;
      }
    }
  }
  return TfQXSDBChild::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------
// Field preferences

QString TfQXSEdit::ShortenDisplayText(const TField* Field, const QString& Text, int Maximum)
{
  // With a maximum of 20, a text of 25 characters becomes its first 16 plus three dots, 19 in all,
  // while one of 20 stays whole. The quotes of text fields are added afterwards and are not
  // counted.
  QString r = Text.size() > Maximum ? Text.left(Maximum - 4) + QStringLiteral("...") : Text;
  if (IsTextField(Field))
    r = u'"' + r + u'"';
  return r;
}

void TfQXSEdit::popFieldPropPopup(QWidget* Control)
{
  // One menu serves all controls. It is built once and its texts and states are refreshed at each
  // opening, so the connections are made a single time.
  if (!popFieldProp) {
    popFieldProp = new QMenu(this);
    popFieldProp->setObjectName(QStringLiteral("popFieldProp"));
    mnuPreferencias = popFieldProp->addAction(QStringLiteral("Preferências"));
    popFieldProp->addSeparator();
    mnuRequired = popFieldProp->addAction(QStringLiteral("Preenchimento Obrigatório"));
    mnuRequired->setCheckable(true);
    mnuDefaultValue = popFieldProp->addMenu(QStringLiteral("Valor Default"));
    mnuUseAsDefault = mnuDefaultValue->addAction(QStringLiteral("Usar valor como Default"));
    mnuClearDefault = mnuDefaultValue->addAction(QStringLiteral("Limpar o Valor Default"));
    mnuSeparador2 = mnuDefaultValue->addSeparator();
    mnuActualDefault = mnuDefaultValue->addAction(QStringLiteral("Valor:"));
    popFieldProp->addSeparator();
    mnuAllPreferences = popFieldProp->addAction(QStringLiteral("Todas as Preferências..."));
    for (QAction* a : {mnuRequired, mnuUseAsDefault, mnuClearDefault, mnuAllPreferences})
      connect(a, &QAction::triggered, this, Guarded([this, a] { mnupopFieldPropClick(a); }));
  }
  // Remembered for mnupopFieldPropClick, which has only the clicked item and must find the field
  // again.
  FPopupControl = Control;
  TField* f = ControlField(Control);
  if (!f)
    return;
  TFieldPreferences* pref = DataDictionary()->GetFieldPreferences(f, ChildCtrl->OnGetPreference);
  QString table, column;
  SplitFieldOrigin(f, table, column);
  mnuPreferencias->setText(QStringLiteral("Preferências - %1.%2").arg(table, column));
  // A field that is required in itself, or was marked so from its table column, shows a check mark
  // that cannot be removed here. Only a requirement from the preferences can be switched.
  mnuRequired->setEnabled(!f->Required);
  mnuRequired->setChecked(f->Required || (pref && pref->Required()));
  // A default expression on the field wins over the one in the preferences, so neither of the two
  // default items can be used while it exists.
  const bool ownDefault = !f->DefaultExpression.isEmpty();
  mnuUseAsDefault->setEnabled(!ownDefault);
  mnuClearDefault->setEnabled(!ownDefault);
  const QString value = f->AsString().trimmed();
  // A value made only of blanks is not offered as a default.
  mnuUseAsDefault->setVisible(!value.isEmpty());
  mnuUseAsDefault->setText(QStringLiteral("Usar %1 como Default").arg(ShortenDisplayText(f, f->AsString(), 20)));
  const QString current = ownDefault ? f->DefaultExpression : pref ? pref->DefaultValue() : QString();
  mnuClearDefault->setVisible(!current.isEmpty());
  mnuSeparador2->setVisible(mnuUseAsDefault->isVisible() || mnuClearDefault->isVisible());
  mnuActualDefault->setText(current.isEmpty() ? QStringLiteral("Default: < não informado >")
                                              : QStringLiteral("Default: %1").arg(ShortenDisplayText(f, current, 30)));
}

void TfQXSEdit::mnupopFieldPropClick(QAction* Item)
{
  // This item concerns all registered datasets, so it is handled before any field is looked up and
  // also works during an edit.
  if (Item == mnuAllPreferences) {
    ShowFieldPreferences(new TfQXSFieldPreferences(this), PreferenceDataSets, ChildCtrl->OnGetPreference);
    return;
  }
  TField* f = FPopupControl ? ControlField(FPopupControl) : nullptr;
  if (!f)
    return;
  const TDataSetState s = f->DataSet()->State();
  // Preferences cannot change while the record is being edited, inserted or searched by key; the
  // exception stops the click before anything is stored.
  if (s == dsEdit || s == dsInsert || s == dsSetKey)
    throw Exception(QStringLiteral("Termine a edição do registro para modificar as preferências dos campos!"));
  TFieldPreferences* pref = DataDictionary()->GetFieldPreferences(f, ChildCtrl->OnGetPreference);
  if (!pref)
    return;
  // These tests repeat the conditions under which popFieldPropPopup enables the items, so a
  // preference is never stored over a rule of the field itself.
  if (Item == mnuRequired && !f->Required)
    pref->SetRequired(mnuRequired->isChecked());  // the check mark has already turned
  else if (Item == mnuUseAsDefault && f->DefaultExpression.isEmpty())
    pref->SetDefaultValue(f->AsString());
  else if (Item == mnuClearDefault && f->DefaultExpression.isEmpty())
    pref->SetDefaultValue(QString());
  // All controls are gone over again, so a changed requirement shows its colour, or loses it, at
  // once.
  AplicaPreferenciasCampos();
}
