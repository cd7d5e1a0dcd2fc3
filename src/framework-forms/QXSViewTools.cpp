/*
 * Provides the tools around the list grids: a saved column layout and the dialog that edits it,
 * one value written into many selected records, field values copied from one record to another, a
 * button panel bound to a grid, and a list of field preferences. They work directly on the
 * caller's grid and datasets, so record position, edit state and pending updates are shared with
 * the screen behind them. Layouts are stored under the grid's identifier, copy choices under the
 * form's. The multi-update dialog needs its grid before its fields, and the copy dialog needs
 * Configure before CopyValues.
 */
#include "QXSViewTools.h"
#include "ui/Forms.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDictionary.h"
#include "QXSGeneral.h"
#include "QXSHelp.h"
#include "QXSMidas.h"
#include "QXSProgress.h"
#include "QXSSQLUtils.h"
#include "QXSStringIni.h"
#include "QXSUserRights.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDBDataSet.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

// A null Setup selects the user's own settings, so layouts and copy choices are kept per user
// unless the caller supplies another store.
TStringIni* StoreOf(TStringIni* Setup) { return Setup ? Setup : QXSUserSetup(); }

// Besides edit and insert this includes dsSetKey, so PasteValues does not call Edit while a search
// key is being entered.
bool Editing(TDataSet* DataSet)
{
  const TDataSetState s = DataSet->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}

// The data field and data source of a control: its field link, else its properties.
bool ControlDataField(QWidget* Control, QString& DataField, TDataSource*& Source)
{
  // A control with the data-aware interface is judged by its link alone: if the link is null the
  // answer is false and the properties are not tried.
  if (auto* aware = dynamic_cast<IQXSDataAware*>(Control)) {
    if (TFieldDataLink* link = aware->GetDataLink()) {
      DataField = link->FieldName();
      Source = link->DataSource();
      return true;
    }
    return false;
  }
  if (!GetStrPropValue(Control, QStringLiteral("DataField"), DataField))
    return false;
  // The source may come back null although the result is true, for example when the property is
  // unset or holds another type, so the caller has to test it, as ScanControls does.
  Source = qobject_cast<TDataSource*>(GetObjectPropValue(Control, QStringLiteral("DataSource")));
  return true;
}

}  // namespace

// ===========================================================================
// Column layout per user

QString GridLayoutKey(TQXSDBGrid* Grid) { return Grid->ComponentID(); }

// Writes the visible columns, in grid order, as name,width pairs joined by semicolons. With A 100
// wide, B hidden and C 60 wide the text is "A,100;C,60"; a hidden column is recorded only by its
// absence, which is how CarregaConfigGrid recognises it.
void SalvaConfigGrid(TQXSDBGrid* Grid, TStringIni* Setup)
{
  QString text;
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    if (c->Visible())  // a column never sized keeps the width the screen gives it
      text += QStringLiteral("%1,%2;").arg(c->FieldName).arg(c->Width > 0 ? c->Width : Grid->columnWidth(i));
  }
  text.chop(text.isEmpty() ? 0 : 1);
  StoreOf(Setup)->WriteValue(QStringLiteral("Grids"), GridLayoutKey(Grid), text);
}

// Restores what SalvaConfigGrid wrote: the order of the text becomes the column order, and columns
// it does not name are hidden. With nothing stored, or an empty text, the grid keeps the layout it
// already has.
void CarregaConfigGrid(TQXSDBGrid* Grid, TStringIni* Setup)
{
  const QString text = StoreOf(Setup)->ReadValue(QStringLiteral("Grids"), GridLayoutKey(Grid), QString()).toString();
  if (text.isEmpty())
    return;
  QList<TColumn*> ordered;
  QList<int> widths;
  for (const QString& element : text.split(u';', Qt::SkipEmptyParts)) {
    const QString name = element.section(u',', 0, 0);
    // Takes everything after the first comma, so an element such as "A,10,5" gives "10,5", which
    // is refused below as a width instead of being read as 10.
    const QString widthText = element.section(u',', 1);
    TColumn* c = GetColumnByFieldName(Grid, name);
    // A saved column that the grid does not have is passed over before its width is examined, so a
    // layout saved for a different set of columns still loads.
    if (!c)
      continue;
    bool ok = false;
    const int width = widthText.trimmed().toInt(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(widthText));
    ordered << c;
    widths << width;
  }
  // Columns are changed only after the whole text has been read. A bad width therefore raises
  // while the grid is still untouched, and the lookup by name never runs on a half-reordered grid.
  for (int i = 0; i < ordered.size(); ++i) {
    ordered[i]->Width = widths[i];
    ordered[i]->SetIndex(i);
    ordered[i]->SetVisible(true);
  }
  for (int i = 0; i < Grid->ColumnCount(); ++i)
    if (!ordered.contains(Grid->Columns(i)))
      Grid->Columns(i)->SetVisible(false);
  Grid->ApplyColumnLayout();
}

// ===========================================================================
// Column configuration

TColumnListBox::TColumnListBox(TfQXSViewConfig* Dialog, QWidget* Parent) : QListWidget(Parent), FDialog(Dialog)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
}

// The item holds the column's address as an integer, put there by FillLists, so it is valid only
// while the grid keeps that column object. Row must exist, because item() returns null outside the
// list.
TColumn* TColumnListBox::ColumnOf(int Row) const
{
  return reinterpret_cast<TColumn*>(item(Row)->data(Qt::UserRole).value<quintptr>());
}

// An empty list has nothing to carry, so no drag is started from it.
void TColumnListBox::startDrag(Qt::DropActions Actions)
{
  if (count() > 0)
    QListWidget::startDrag(Actions);
}

void TColumnListBox::dragEnterEvent(QDragEnterEvent* Event)
{
  if (qobject_cast<TColumnListBox*>(Event->source()))
    Event->acceptProposedAction();
  else
    Event->ignore();
}

// Qt asks again while the pointer moves, so the answer has to match dragEnterEvent: only drags
// that come from a column list are taken, which excludes text or items from elsewhere.
void TColumnListBox::dragMoveEvent(QDragMoveEvent* Event)
{
  if (qobject_cast<TColumnListBox*>(Event->source()))
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TColumnListBox::dropEvent(QDropEvent* Event)
{
  auto* source = qobject_cast<TColumnListBox*>(Event->source());
  if (!source) {
    Event->ignore();
    return;
  }
  // With a move action, QListWidget's own startDrag would remove the selected rows from the source
  // once the drop returns, in addition to what MoveItems has already done.
  Event->setDropAction(Qt::IgnoreAction);  // the dialog moves the items itself
  Event->accept();
  // Below the last item indexAt gives row -1, which is turned into count(), meaning the end of the
  // list. MoveItems lowers that to the last row when source and target are the same list.
  const int row = indexAt(Event->position().toPoint()).row();
  RunGuarded([&] { FDialog->MoveItems(source, this, row < 0 ? count() : row); });
}

TfQXSViewConfig::TfQXSViewConfig(QWidget* Owner) : TfQXSForm(Owner)
{
  setObjectName(QStringLiteral("fQXSViewConfig"));
  SetCaption(QStringLiteral("Configuração de Colunas"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  HelpContext = 30172;
  auto* lay = new QVBoxLayout(this);
  auto* lists = new QGridLayout;
  auto* l1 = new QLabel(QStringLiteral("Campos &Disponíveis:"), this);
  auto* l2 = new QLabel(QStringLiteral("Campos &Visíveis:"), this);
  eAllColumns = new TColumnListBox(this, this);
  eAllColumns->setObjectName(QStringLiteral("eAllColumns"));
  eColumns = new TColumnListBox(this, this);
  eColumns->setObjectName(QStringLiteral("eColumns"));
  l1->setBuddy(eAllColumns);
  l2->setBuddy(eColumns);
  // Builds one arrow button. The handler is passed as a member pointer and captured by value,
  // since the lambda's parameters are gone by the time the button is clicked.
  auto tool = [this](const char* Name, const QString& Text, const QString& Hint, void (TfQXSViewConfig::*Click)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Text);
    b->setToolTip(Hint);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, Guarded([this, Click] { (this->*Click)(); }));
    return b;
  };
  btnInsert = tool("btnInsert", QStringLiteral(">"), QStringLiteral("Insere coluna"), &TfQXSViewConfig::btnInsertClick);
  btnInsertAll = tool("btnInsertAll", QStringLiteral(">>"), QStringLiteral("Insere todas as colunas"),
                      &TfQXSViewConfig::btnInsertAllClick);
  btnRemove = tool("btnRemove", QStringLiteral("<"), QStringLiteral("Remove coluna"), &TfQXSViewConfig::btnRemoveClick);
  btnRemoveAll = tool("btnRemoveAll", QStringLiteral("<<"), QStringLiteral("Remove todas as colunas"),
                      &TfQXSViewConfig::btnRemoveAllClick);
  btnMoveUp = tool("btnMoveUp", QStringLiteral("↑"), QStringLiteral("Modifica a posição da coluna"),
                   &TfQXSViewConfig::btnMoveUpClick);
  btnMoveDown = tool("btnMoveDown", QStringLiteral("↓"), QStringLiteral("Modifica a posição da coluna"),
                     &TfQXSViewConfig::btnMoveDownClick);
  auto* middle = new QVBoxLayout;
  for (QToolButton* b : {btnInsert, btnInsertAll, btnRemove, btnRemoveAll})
    middle->addWidget(b);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(btnMoveUp);
  right->addWidget(btnMoveDown);
  right->addStretch();
  lists->addWidget(l1, 0, 0);
  lists->addWidget(l2, 0, 2);
  lists->addWidget(eAllColumns, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(eColumns, 1, 2);
  lists->addLayout(right, 1, 3);
  lay->addLayout(lists);
  eSalvar = new QCheckBox(QStringLiteral("Salvar como &Padrão"), this);
  eSalvar->setObjectName(QStringLiteral("eSalvar"));
  eSalvar->setChecked(true);
  lay->addWidget(eSalvar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, buttons, "btnCancelar", QStringLiteral("Cancelar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("Ajuda"));
  lay->addLayout(buttons);
  btnOK->setDefault(true);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { btnAjudaClick(); }));
  connect(eAllColumns, &QListWidget::itemDoubleClicked, this, Guarded([this] { btnInsertClick(); }));
  connect(eColumns, &QListWidget::itemDoubleClicked, this, Guarded([this] { btnRemoveClick(); }));
  // Connected last because UpdateButtons touches both lists and all the arrow buttons, which must
  // exist before the first selection signal arrives.
  for (QListWidget* l : {static_cast<QListWidget*>(eAllColumns), static_cast<QListWidget*>(eColumns)})
    connect(l, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
}

// Fills the lists from the grid's present state and selects the first item of each, so that the
// arrow buttons have something to act on at once. Returns the modal result; the grid itself is
// changed only by btnOKClick.
int TfQXSViewConfig::Executa(TQXSDBGrid* Grid)
{
  FGrid = Grid;
  FillLists();
  if (eAllColumns->count() > 0)
    eAllColumns->item(0)->setSelected(true);
  if (eColumns->count() > 0)
    eColumns->item(0)->setSelected(true);
  return ShowModal();
}

// Splits the grid's columns by visibility, both lists in grid order. Each item carries its
// column's address, so captions need not be unique. Without a grid both lists stay empty and the
// arrow buttons are disabled.
void TfQXSViewConfig::FillLists()
{
  eAllColumns->clear();
  eColumns->clear();
  if (FGrid)
    for (int i = 0; i < FGrid->ColumnCount(); ++i) {
      TColumn* c = FGrid->Columns(i);
      auto* item = new QListWidgetItem(c->Title.Caption);
      item->setData(Qt::UserRole, QVariant::fromValue(quintptr(c)));
      (c->Visible() ? eColumns : eAllColumns)->addItem(item);
    }
  UpdateButtons();
}

// The buttons depend on whether a list has items, not on whether any is selected; with no
// selection the click handlers simply move nothing.
void TfQXSViewConfig::UpdateButtons()
{
  const bool hidden = eAllColumns->count() > 0;
  const bool shown = eColumns->count() > 0;
  btnInsert->setEnabled(hidden);
  btnInsertAll->setEnabled(hidden);
  for (QToolButton* b : {btnRemove, btnRemoveAll, btnMoveUp, btnMoveDown})
    b->setEnabled(shown);
}

namespace {
// Returns the rows in ascending order, whatever order the user selected them in. MoveItems and the
// up and down buttons rely on that when they use first() and last().
QList<int> SelectedRows(QListWidget* List)
{
  QList<int> rows;
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->isSelected())
      rows << i;
  return rows;
}
}  // namespace

// Moves the selected items of Source to Position in Target, keeping their relative order and
// leaving them selected, so the same button can be pressed again. Serves the arrow buttons, double
// clicks and drops alike. The rows are read before anything is taken, because taking items changes
// both the indexes and the selection.
void TfQXSViewConfig::MoveItems(QListWidget* Source, QListWidget* Target, int Position)
{
  const QList<int> selected = SelectedRows(Source);
  if (selected.isEmpty()) {
    UpdateButtons();
    return;
  }
  if (Source == Target) {
    // The last row is the furthest an item can go within its own list. Up on the first row asks
    // for -1 and becomes 0, and down on the last row asks for count() and becomes count() - 1, so
    // the block stays at the edge.
    Position = std::clamp(Position, 0, Source->count() - 1);
    QList<QListWidgetItem*> moved;
    // Going down, the last selected row is moved first and Position then steps back. With A B C D
    // E, rows 0 and 1 selected and Position 3: B goes to row 3, giving A C D B E, then A to row 2,
    // giving C D A B E.
    if (selected.first() < Position) {
      for (int i = int(selected.size()) - 1; i >= 0; --i) {
        QListWidgetItem* item = Source->takeItem(selected[i]);
        Source->insertItem(Position, item);
        moved << item;
        --Position;
      }
    } else {
      // Going up, the first selected row is moved first and Position steps forward. With A B C D,
      // rows 2 and 3 selected and Position 0: C goes to row 0, then D, still at row 3, to row 1,
      // giving C D A B.
      for (int row : selected) {
        QListWidgetItem* item = Source->takeItem(row);
        Source->insertItem(Position, item);
        moved << item;
        ++Position;
      }
    }
    Source->clearSelection();
    for (QListWidgetItem* item : moved)
      item->setSelected(true);
  } else {
    Target->clearSelection();
    // Here count() is allowed, unlike within one list, since the target grows and an item may be
    // placed after its last one.
    Position = std::clamp(Position, 0, Target->count());
    QList<QListWidgetItem*> taken;
    // Taken from the bottom up so that the remaining row numbers stay right; prepending puts the
    // items back in list order. A taken item belongs to no list until it is inserted again.
    for (int i = int(selected.size()) - 1; i >= 0; --i)
      taken.prepend(Source->takeItem(selected[i]));
    // Inserting backwards at a fixed Position pushes the earlier ones down: for X and Y, Y goes in
    // first and X then lands before it.
    for (int i = int(taken.size()) - 1; i >= 0; --i) {
      Target->insertItem(Position, taken[i]);
      taken[i]->setSelected(true);
    }
    // Selects the neighbour that moved into the gap, so repeated clicks walk through the list. Of
    // four items with rows 2 and 3 moved away two remain, and row 2 is clamped to row 1.
    if (Source->count() > 0)
      Source->item(std::clamp(int(selected.first()), 0, Source->count() - 1))->setSelected(true);
  }
  UpdateButtons();
}

void TfQXSViewConfig::btnInsertClick() { MoveItems(eAllColumns, eColumns, eColumns->count()); }

// Goes through the selection, so the moved columns are appended after the visible ones in the
// order of the left list.
void TfQXSViewConfig::btnInsertAllClick()
{
  eAllColumns->selectAll();
  btnInsertClick();
}

void TfQXSViewConfig::btnRemoveClick() { MoveItems(eColumns, eAllColumns, eAllColumns->count()); }

void TfQXSViewConfig::btnRemoveAllClick()
{
  eColumns->selectAll();
  btnRemoveClick();
}

// Aims one row above the first selected one. Selected rows that were apart are gathered into one
// block: with A B C and rows 0 and 2 selected the result is A C B.
void TfQXSViewConfig::btnMoveUpClick()
{
  const QList<int> rows = SelectedRows(eColumns);
  if (!rows.isEmpty())
    MoveItems(eColumns, eColumns, rows.first() - 1);
}

// Aims one row below the last selected one, so a single item changes places with its successor.
void TfQXSViewConfig::btnMoveDownClick()
{
  const QList<int> rows = SelectedRows(eColumns);
  if (!rows.isEmpty())
    MoveItems(eColumns, eColumns, rows.last() + 1);
}

// Transfers the right-hand list to the grid: item i becomes a visible column at index i. The
// column is reached through its stored address, because grid indexes shift with each SetIndex.
void TfQXSViewConfig::ApplyColumnList()
{
  if (!FGrid)
    return;
  const int n = eColumns->count();
  for (int i = 0; i < n && i < FGrid->ColumnCount(); ++i) {
    TColumn* c = eColumns->ColumnOf(i);
    c->SetVisible(true);
    c->SetIndex(i);
  }
  // The listed columns now occupy indexes 0 to n - 1, so whatever follows was not listed. With 5
  // columns and 3 listed, indexes 3 and 4 are hidden. Running this before the loop above would
  // hide by the old order.
  for (int i = n; i < FGrid->ColumnCount(); ++i)
    FGrid->Columns(i)->SetVisible(false);
  FGrid->ApplyColumnLayout();
}

void TfQXSViewConfig::btnOKClick()
{
  // An empty layout would be stored as an empty text, which CarregaConfigGrid reads as no layout
  // at all. Raising here leaves the grid unchanged and the modal result unset.
  if (eColumns->count() == 0)
    throw Exception(QStringLiteral("Configure pelo menos uma coluna visível"));
  ApplyColumnList();
  // Saved after ApplyColumnList, because SalvaConfigGrid reads the layout from the grid and not
  // from this dialog. With the box cleared, the new layout applies to the open grid but is not
  // stored.
  if (eSalvar->isChecked() && FGrid)
    SalvaConfigGrid(FGrid, Setup);
  SetModalResult(mrOk);
}

void TfQXSViewConfig::btnAjudaClick() { FormHelp(HELP_CONTEXT, 30172); }

// ===========================================================================
// Multiple update

TfQXSMultiUpdate::TfQXSMultiUpdate(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fQXSMultiUpdate"));
  SetCaption(QStringLiteral("Atualização de Múltiplos Registros"));
  SetBorderStyle(bsDialog);
  HelpContext = 30429;
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Campo:"), this), 0, 0);
  eCampo = new QComboBox(this);
  eCampo->setObjectName(QStringLiteral("eCampo"));
  eCampo->setToolTip(QStringLiteral("Procurar Por"));
  lay->addWidget(eCampo, 0, 1);
  lay->addWidget(new QLabel(QStringLiteral("Valor:"), this), 1, 0);
  eValor = new QLineEdit(this);
  eValor->setObjectName(QStringLiteral("eValor"));
  lay->addWidget(eValor, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, buttons, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(buttons, 2, 0, 1, 2);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  // The progress object runs the update: btnOKClick calls its Execute, which leads back to
  // ProgressExecute through this handler.
  Progress = new TQXSProgress(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->SetCaption(QStringLiteral("Atualização de Campos"));
  Progress->CanCancel = true;
  Progress->OnExecute = [this](QObject* Sender) { ProgressExecute(Sender); };
}

// Has to run before AddFields, which looks the names up in the dataset taken from the grid here.
void TfQXSMultiUpdate::SetGrid(TQXSDBGrid* Grid)
{
  FGrid = Grid;
  FDataSet = Grid ? Grid->DataSet() : nullptr;
}

// Offers only names that exist in the dataset and are stored data fields; calculated and lookup
// fields are left out, as are unknown names, without an error.
void TfQXSMultiUpdate::AddFields(const QStringList& FieldNames)
{
  if (!FDataSet)
    return;
  for (const QString& name : FieldNames)
    if (TField* f = FDataSet->FindField(name); f && f->FieldKind == fkData)
      eCampo->addItem(f->DisplayName());
}

// The combo box holds labels only, so the field is found again by comparing each field's
// DisplayName with the chosen text. The result is empty when nothing matches or there is no
// dataset.
QString TfQXSMultiUpdate::ChosenFieldName() const
{
  if (FDataSet)
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
      if (FDataSet->Fields(i)->DisplayName() == eCampo->currentText())
        return FDataSet->Fields(i)->FieldName;
  return QString();
}

void TfQXSMultiUpdate::btnOKClick()
{
  if (eCampo->currentIndex() < 0 || eCampo->currentText().isEmpty())
    throw Exception(QStringLiteral("Escolha um campo para sofrer atualização!"));
  const QString caption = eCampo->currentText();
  // A blank value is refused, so this dialog cannot be used to clear a field. The trimming is for
  // this test only; ProgressExecute writes the text as typed.
  if (eValor->text().trimmed().isEmpty())
    throw Exception(QStringLiteral("Preencha o novo valor para o campo \"%1\"!").arg(caption));
  const int count = FGrid ? int(FGrid->SelectedRows().size()) : 0;
  if (MessageDlg(
          QStringLiteral("Confirma atualização do campo \"%1\" nos %2 registros selecionados?").arg(caption).arg(count),
          mtConfirmation, mbYes | mbNo, HelpContext) == mrYes) {
    // Runs the whole update before the modal result is set; an exception that escapes it skips
    // mrOk, so the dialog is not closed as if it had succeeded. Answering No to the question
    // closes the dialog as cancelled.
    Progress->Execute();
    SetModalResult(mrOk);
  } else {
    btnCancelarClick();
  }
}

void TfQXSMultiUpdate::btnCancelarClick() { SetModalResult(mrCancel); }

namespace {

// The dataset's own post, then its cached change sent to the database.
void PostAndApply(TDataSet* ds)
{
  ds->Post();
  // A client dataset's Post reaches only its local change log, and a dataset with cached updates
  // holds them back as well, so both need the second step. With no provider, or without cached
  // updates, the Post is all there is to do.
  if (auto* cds = qobject_cast<TClientDataSet*>(ds)) {
    if (!cds->ProviderName().isEmpty() && cds->ChangeCount() > 0)
      ApplyClientChanges(cds, -1);
  } else if (auto* bde = qobject_cast<TDBDataSet*>(ds); bde && bde->CachedUpdates() && bde->UpdatesPending()) {
    bde->Database()->ApplyUpdates({bde});
  }
}

}  // namespace

// Writes the value into the selected records one at a time, each saved before the next is visited,
// so records already saved stay saved when the run ends early. FHandled counts the failed records
// along with the updated ones. Controls are disabled during the walk so the screen does not follow
// every move.
void TfQXSMultiUpdate::ProgressExecute(QObject*)
{
  TDataSet* ds = FDataSet;
  if (!ds || !FGrid)
    return;
  FHandled = 0;
  ds->DisableControls();
  const TBookmark kept = ds->GetBookmark();
  // Run on both the normal and the exception path, since DisableControls must be matched by one
  // EnableControls. The bookmark is tested first because saving may have removed or reloaded the
  // record it marks.
  auto restore = [ds, &kept] {
    if (ds->BookmarkValid(kept))
      ds->GotoBookmark(kept);
    ds->EnableControls();
  };
  try {
    const QString name = ds->FieldByName(ChosenFieldName())->FieldName;
    const QString value = eValor->text();
    // A copy of the selection, so the loop does not depend on what moving and saving do to the
    // grid's own selection.
    const QList<int> rows = FGrid->SelectedRows();
    Progress->SetMax(int(rows.size()));
    for (int row : rows) {
      // Grid rows count from 0 and record numbers from 1: row 0 is record 1.
      ds->SetRecNo(row + 1);
      // a dataset that reopens after its post makes its fields again
      TField* field = ds->FieldByName(name);
      // Asked after moving to the record, so the callback can decide by the current record's
      // contents. Without a callback every record may be changed.
      const bool allowed = !CanChange || CanChange(field->FieldName);
      if (allowed) {
        ds->Edit();
        // A value the field cannot take ends the whole run, since this exception is thrown outside
        // the per-record handler below. The edit is cancelled first so that the dataset is not
        // left in edit state.
        try {
          field->SetText(value);
        } catch (const Exception& E) {
          ds->Cancel();
          throw Exception(QStringLiteral("\"%1\" não é um valor válido para o campo \"%2\".\r\r%3")
                              .arg(value, field->DisplayName(), E.Message()));
        }
      }
      // A record that may not be changed raises inside this block on purpose: it then follows the
      // same path as a failed save, with the same question to the user.
      try {
        if (!allowed)
          throw Exception(
              QStringLiteral("O campo \"%1\" não pode ser alterado neste registro.").arg(field->DisplayName()));
        if (SaveRecord)
          SaveRecord(ds);
        else
          PostAndApply(ds);
      } catch (const EAbortProgress&) {
        // Aborting the progress is not a record error: it passes to the outer handler, which
        // restores position and controls, without asking whether to continue.
        throw;
      } catch (const Exception& E) {
        // A failed Post leaves the record in edit state, and the next SetRecNo would otherwise
        // have to deal with it.
        if (Editing(ds))
          ds->Cancel();
        // When the Post worked but sending it failed, the change is still pending. It is dropped
        // here, or it would be sent again together with the next record.
        if (ds->CachedUpdates() && ds->UpdatesPending())
          ds->CancelUpdates();
        else if (auto* cds = qobject_cast<TClientDataSet*>(ds); cds && !cds->ProviderName().isEmpty())
          cds->CancelUpdates();
        ++FHandled;
        if (!IgnoreAllErrors) {
          const int answer =
              MessageDlg(QStringLiteral(
                             "Ocorreu um erro quando da atualização de um dos registros:\r\r%1\r\rIgnora o erro e "
                             "continua a atualização dos outros registros?")
                             .arg(E.Message()),
                         mtError, mbYes | mbNo | mbYesToAll, HelpContext);
          // No stops quietly: the loop ends without an exception and the position is restored as
          // after a full run. Yes skips this record only, and yes to all suppresses the question
          // for the rest.
          if (answer == mrNo)
            break;
          if (answer == mrYesToAll)
            IgnoreAllErrors = true;
        }
        Progress->SetPosition(1);
        continue;
      }
      ++FHandled;
      Progress->SetPosition(1);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// Creates the dialog from the given class, so a screen may use its own descendant, and returns
// once it is closed. A class that is not a TfQXSMultiUpdate is discarded and nothing is shown.
void ShowMultiUpdate(const TFormClass& DialogClass, TQXSDBGrid* Grid, const QStringList& FieldNames,
                     const std::function<bool(const QString& FieldName)>& CanChange,
                     const std::function<void(TDataSet* DataSet)>& SaveRecord)
{
  // The pointer becomes null if the form is destroyed while it is shown, and deleting null does
  // nothing, so both exits may delete it unconditionally.
  QPointer<TForm> form = DialogClass.Create(nullptr);
  auto* dialog = qobject_cast<TfQXSMultiUpdate*>(form.data());
  if (!dialog) {
    delete form;
    return;
  }
  try {
    dialog->IgnoreAllErrors = false;
    dialog->CanChange = CanChange;
    dialog->SaveRecord = SaveRecord;
    // SetGrid supplies the dataset that AddFields searches; in the reverse order the field list
    // would stay empty.
    dialog->SetGrid(Grid);
    dialog->AddFields(FieldNames);
    dialog->ShowModal();
  } catch (...) {
    delete form;
    throw;
  }
  delete form;
}

// ===========================================================================
// Copy and paste

TField* TCopyField::MainField() const
{
  // For a control bound to several fields the last name represents it: with "A;B", B gives the
  // label, the shown text and the read-only test, while A is copied and pasted along with it.
  return DataSet && !FieldNames.isEmpty() ? DataSet->FindField(FieldNames.last()) : nullptr;
}

TfQXSCopyAndPaste::TfQXSCopyAndPaste(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fQXSCopyAndPaste"));
  SetCaption(QStringLiteral("Cópia de Registro"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Campos a serem copiados:"), this));
  auto* marks = new QHBoxLayout;
  btnMarcarTodos = AddButton(this, marks, "btnMarcarTodos", QStringLiteral("Marcar Todos"));
  btnDesmarcarTodos = AddButton(this, marks, "btnDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
  marks->addStretch();
  lay->addLayout(marks);
  lvFields = new QTreeWidget(this);
  lvFields->setObjectName(QStringLiteral("lvFields"));
  lvFields->setRootIsDecorated(false);
  lvFields->setHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
  lvFields->setColumnWidth(0, 190);
  lvFields->setColumnWidth(1, 183);
  lay->addWidget(lvFields);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, buttons, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(buttons);
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  auto markAll = [this](bool On) {
    for (int i = 0; i < lvFields->topLevelItemCount(); ++i)
      lvFields->topLevelItem(i)->setCheckState(0, On ? Qt::Checked : Qt::Unchecked);
  };
  connect(btnMarcarTodos, &QPushButton::clicked, this, [markAll] { markAll(true); });
  connect(btnDesmarcarTodos, &QPushButton::clicked, this, [markAll] { markAll(false); });
}

TfQXSCopyAndPaste::~TfQXSCopyAndPaste() = default;

// Hidden and not freed, because the copied values live in this form between CopyValues and
// PasteValues.
void TfQXSCopyAndPaste::FormClose(TCloseAction& Action) { Action = caHide; }

TStringIni* TfQXSCopyAndPaste::Store() const { return StoreOf(Setup); }

TCopyField* TfQXSCopyAndPaste::CopyField(const QString& Key) const
{
  const auto it = CopyFields.find(Key);
  return it == CopyFields.end() ? nullptr : it->second.get();
}

// Prepares the dialog for one edit form: collects its bound fields, then marks those the user
// chose last time. The first of the DataSources is the one whose state governs copying and the
// question before pasting.
void TfQXSCopyAndPaste::Configure(TForm* EditForm, const QList<TDataSource*>& DataSources,
                                  const QList<QWidget*>& Excluded)
{
  // Filled before the scan, which accepts only controls bound to one of these sources.
  for (TDataSource* s : DataSources)
    Sources << s;
  ScanControls(EditForm, Excluded);
  // The choice is kept per form: by the form's identifier, else by its class.
  QString key;
  if (auto* f = qobject_cast<TfQXSForm*>(EditForm))
    key = f->FormID();
  if (key.isEmpty() && EditForm)
    key = QString::fromLatin1(EditForm->metaObject()->className());
  SettingsKey = key;
  const QString stored = Store()->ReadValue(QStringLiteral("CopyAndPaste"), SettingsKey, QString()).toString();
  static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
  // Saved keys that this form does not have are ignored; fields not named in the text keep their
  // present mark.
  for (const QString& k : stored.split(separators, Qt::SkipEmptyParts))
    if (TCopyField* cf = CopyField(k))
      cf->Checked = true;
}

// Walks the control tree depth first. Separate windows, TQXSDBText controls and excluded controls
// are skipped together with everything inside them.
void TfQXSCopyAndPaste::ScanControls(QWidget* Parent, const QList<QWidget*>& Excluded)
{
  if (!Parent)
    return;
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || qobject_cast<TQXSDBText*>(w) || Excluded.contains(w))
      continue;
    QString dataField;
    TDataSource* source = nullptr;
    // Tests the control's own hidden flag and not its visibility on screen, so fields on a tab
    // page that is not in front are still found. A hidden control is not added, but its children
    // are scanned, which is what reaches such pages.
    if (!w->isHidden() && ControlDataField(w, dataField, source) && !dataField.isEmpty() && source)
      for (const QPointer<TDataSource>& s : Sources)
        if (s == source) {
          AddCopyField(source->DataSet(), dataField);
          break;
        }
    ScanControls(w, Excluded);
  }
}

// Registers one control's fields under a key made of their table and column origins. For "A;B",
// both from table T, the key is "T.A/T.B". It holds no semicolon or comma of its own, the
// characters between keys in the saved text.
void TfQXSCopyAndPaste::AddCopyField(TDataSet* DataSet, const QString& DataField)
{
  if (!DataSet)
    return;
  static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
  const QStringList names = DataField.split(separators, Qt::SkipEmptyParts);
  if (names.isEmpty())
    return;
  TField* main = DataSet->FindField(names.last());
  QString key;
  for (int i = int(names.size()) - 1; i >= 0; --i) {
    TField* f = DataSet->FindField(names[i]);
    // A lookup field has no stored value of its own, so the key fields behind it are registered in
    // its place, as an entry of their own.
    if (f && f->FieldKind == fkLookup) {
      AddCopyField(DataSet, f->KeyFields);
      continue;
    }
    if (main && main->FieldKind == fkData && main->Visible && f) {
      QString table, column;
      SplitFieldOrigin(f, table, column);
      // Without a known origin no key can be formed, and the control is left out altogether.
      if (table.isEmpty() || column.isEmpty())
        return;
      // The names are read from last to first, so each part is put in front: first "/T.B", then
      // "/T.A/T.B". The leading slash is cut off after the loop.
      key = u'/' + table + u'.' + column + key;
    }
  }
  key = key.mid(1);
  // Two controls on the same column give the same key and share one entry, so a value is neither
  // listed nor pasted twice.
  if (key.isEmpty() || CopyFields.count(key))
    return;
  auto cf = std::make_unique<TCopyField>();
  cf->FieldNames = names;
  cf->Key = key;
  cf->DataSet = DataSet;
  // CopyFields owns the entry, and CopyFieldKeys keeps the order in which the controls were found.
  // The two are extended together, which is why loops over the keys use CopyField's result without
  // a null test.
  CopyFields[key] = std::move(cf);
  CopyFieldKeys << key;
}

TDataSource* TfQXSCopyAndPaste::FirstSource() const { return Sources.isEmpty() ? nullptr : Sources.first().data(); }

// Copying needs a record at rest: while the first dataset is being edited or inserted into, or is
// closed, there is no copy.
bool TfQXSCopyAndPaste::CanCopy() const
{
  TDataSource* s = FirstSource();
  return s && s->DataSet() && s->DataSet()->State() == dsBrowse;
}

bool TfQXSCopyAndPaste::CanPaste() const { return HasCopy; }

void TfQXSCopyAndPaste::FillList()
{
  lvFields->clear();
  for (const QString& key : CopyFieldKeys) {
    TCopyField* cf = CopyField(key);
    TField* main = cf->MainField();
    auto* item = new QTreeWidgetItem(lvFields);
    item->setText(0, main ? main->DisplayName() : key);
    item->setData(0, Qt::UserRole, key);
    item->setCheckState(0, cf->Checked ? Qt::Checked : Qt::Unchecked);
    if (main && !main->IsNull())
      item->setText(1, main->Text());
  }
}

// Each line carries its copy field's key, so that two fields of the same label keep
// their own marks.
void TfQXSCopyAndPaste::TakeChecks()
{
  for (int i = 0; i < lvFields->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvFields->topLevelItem(i);
    if (TCopyField* cf = CopyField(item->data(0, Qt::UserRole).toString()))
      cf->Checked = item->checkState(0) == Qt::Checked;
  }
}

// Shows the current record's fields and remembers the values of the marked ones. Cancel returns
// before the marks are read, so an earlier copy and its marks stay usable.
void TfQXSCopyAndPaste::CopyValues()
{
  if (!CanCopy())
    Abort();
  FillList();
  if (ShowModal() != mrOk)
    return;
  HasCopy = true;
  TakeChecks();
  QStringList checked;
  for (const QString& key : CopyFieldKeys) {
    TCopyField* cf = CopyField(key);
    cf->Values.clear();
    // One value is stored per field name, a null one for an unmarked or missing field, so that
    // Values and FieldNames keep the same positions for PasteValues.
    for (const QString& name : cf->FieldNames) {
      TField* f = cf->DataSet ? cf->DataSet->FindField(name) : nullptr;
      cf->Values << (cf->Checked && f ? f->Value() : QVariant());
    }
    if (cf->Checked)
      checked << key;
  }
  // Only the choice of fields is stored, not the values. With nothing marked an empty text is
  // written, and the next Configure marks nothing.
  Store()->WriteValue(QStringLiteral("CopyAndPaste"), SettingsKey, checked.join(u';'));
}

// Only fields that will be written put their data set into edit: a paste with nothing
// checked changes nothing.
void TfQXSCopyAndPaste::PasteValues()
{
  // Abort ends the command without a message: here when nothing has been copied, below when
  // nothing is marked or the user declines.
  if (!CanPaste())
    Abort();
  const bool anyChecked =
      std::any_of(CopyFields.begin(), CopyFields.end(), [](const auto& P) { return P.second->Checked; });
  if (!anyChecked)
    Abort();
  TDataSource* first = FirstSource();
  // The question is asked only when a finished record would be changed; a record already being
  // inserted or edited is filled in directly. Nothing is posted here, so the user can still cancel
  // the result.
  if (first && first->DataSet() && first->DataSet()->State() == dsBrowse &&
      MessageDlg(QStringLiteral("Deseja alterar o registro com os valores copiados?"), mtConfirmation, mbYes | mbNo) !=
          mrYes)
    Abort();
  for (const QPointer<TDataSource>& source : Sources) {
    TDataSet* ds = source ? source->DataSet() : nullptr;
    if (!ds || !ds->Active())
      continue;
    for (const QString& key : CopyFieldKeys) {
      TCopyField* cf = CopyField(key);
      if (cf->DataSet != ds)
        continue;
      TField* main = cf->MainField();
      if (!main || !cf->Checked || main->ReadOnly)
        continue;
      QString table, column;
      SplitFieldOrigin(main, table, column);
      // The right to change a field is checked against its table and column of origin, and a
      // refused field is skipped without stopping the others.
      if (!table.isEmpty() && !column.isEmpty() && !UserPodeAlterar(table, column))
        continue;
      if (!Editing(ds))
        ds->Edit();
      // Limited by both lists because Values is empty until CopyValues has run for the entry.
      for (int i = 0; i < cf->FieldNames.size() && i < cf->Values.size(); ++i)
        if (TField* f = ds->FindField(cf->FieldNames[i]))
          f->SetValue(cf->Values[i]);
    }
  }
}

// ===========================================================================
// Button panel

TQXSViewButton::TQXSViewButton(QWidget* Parent) : FButton(new QToolButton(Parent)) { FButton->setAutoRaise(true); }

QString TQXSViewButton::Hint() const { return FButton->toolTip(); }
void TQXSViewButton::SetHint(const QString& Value) { FButton->setToolTip(Value); }
// The tag lives in a dynamic property of the tool button; one that was never set reads as 0.
int TQXSViewButton::Tag() const { return FButton->property("Tag").toInt(); }
void TQXSViewButton::SetTag(int Value) { FButton->setProperty("Tag", Value); }
void TQXSViewButton::SetOnClick(std::function<void()> Value) { SetControlOnClick(FButton, std::move(Value)); }
void TQXSViewButton::SetAction(TAction* Value) { SetControlAction(FButton, Value); }

// Creates the four buttons from a table and keeps their state current by polling. Grid and event
// handlers are assigned afterwards, so the click methods check for what they need.
TQXSViewPanel::TQXSViewPanel(QWidget* Parent) : QFrame(Parent)
{
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(30);
  ButtonNew = new TQXSViewButton(this);
  ButtonDelete = new TQXSViewButton(this);
  ButtonEdit = new TQXSViewButton(this);
  ButtonConfig = new TQXSViewButton(this);
  const struct {
    TQXSViewButton* B;
    const char* Name;
    const char* Hint;
    void (TQXSViewPanel::*Click)();
  } defs[] = {
      {ButtonNew, "ButtonNew", "Novo", &TQXSViewPanel::NewClick},
      {ButtonDelete, "ButtonDelete", "Excluir", &TQXSViewPanel::DeleteClick},
      {ButtonEdit, "ButtonEdit", "Editar", &TQXSViewPanel::EditClick},
      {ButtonConfig, "ButtonConfig", "Configurar", &TQXSViewPanel::ConfigClick},
  };
  for (const auto& d : defs) {
    d.B->Button()->setObjectName(QString::fromLatin1(d.Name));
    // without a picture the button shows its hint, so that it can be seen and clicked
    d.B->Button()->setText(QString::fromUtf8(d.Hint));
    d.B->SetHint(QString::fromUtf8(d.Hint));
    // The member pointer is captured by value, since the table exists only while the constructor
    // runs.
    d.B->SetOnClick([this, c = d.Click] { (this->*c)(); });
  }
  FAction = new TAction(this);
  FAction->OnUpdate = [this](TAction*) { UpdateButtons(); };
  // Every 250 ms the action's update runs UpdateButtons, so the buttons follow the dataset without
  // being told of its changes. The timer is a child of the panel and ends with it.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { RunGuarded([this] { FAction->Update(); }); });
  idle->start(250);
  PlaceButtons();
}

TQXSViewPanel::~TQXSViewPanel()
{
  // The wrappers are deleted here by hand; the tool buttons inside them were created as children
  // of the panel.
  delete ButtonNew;
  delete ButtonEdit;
  delete ButtonDelete;
  delete ButtonConfig;
}

// Lays the buttons out from x = 9, with 8 extra pixels before the configuration button. If each is
// 40 wide they start at 9, 49, 89 and 137; a height of 22 in the 30-pixel panel gives y = 4.
void TQXSViewPanel::PlaceButtons()
{
  const TQXSViewButton* order[4] = {ButtonNew, ButtonDelete, ButtonEdit, ButtonConfig};
  int x = 9;
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = order[i]->Button();
    if (i == 3)
      x += 8;
    b->resize(b->sizeHint());
    b->move(x, (height() - b->sizeHint().height()) / 2);
    x += b->sizeHint().width();
  }
}

void TQXSViewPanel::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  PlaceButtons();
}

void TQXSViewPanel::paintEvent(QPaintEvent* Event)
{
  QFrame::paintEvent(Event);
  if (FFirstPaint) {
    // Loading waits for the first paint, when the owner has had time to set the grid and handler.
    // The flag is cleared first, so a repaint caused by the handler does not load again; grid and
    // handler must be set before that paint.
    FFirstPaint = false;
    if (FDBGridConfig && FGrid && OnDBGridLoad)
      RunGuarded([this] { OnDBGridLoad(FGrid); });
  }
}

void TQXSViewPanel::SetDBGridConfig(bool Value)
{
  FDBGridConfig = Value;
  ButtonConfig->SetEnabled(Value);
}

// Filters both the grid and its viewport, because keys arrive at the grid and mouse events at the
// viewport. The previous grid is released first, so the panel reacts to one grid only.
void TQXSViewPanel::SetDBGrid(TQXSDBGrid* Value)
{
  if (FGrid) {
    FGrid->removeEventFilter(this);
    FGrid->viewport()->removeEventFilter(this);
  }
  FGrid = Value;
  if (Value) {
    Value->installEventFilter(this);
    Value->viewport()->installEventFilter(this);
  }
}

// The tool button is enabled only if the caller's condition, the wrapper's own setting and the
// linked action, when there is one, all allow it.
void TQXSViewPanel::SetButtonEnabled(TQXSViewButton* Button, bool Value)
{
  TAction* action = ControlAction(Button->Button());
  Button->Button()->setEnabled(Value && Button->Enabled() && !(action && !action->Enabled()));
}

// New and Edit need a dataset that can be modified, and Delete needs a record as well. Without a
// dataset the buttons keep the state they had.
void TQXSViewPanel::UpdateButtons()
{
  TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
  if (ds) {
    const bool modify = ds->CanModify();
    SetButtonEnabled(ButtonNew, modify);
    SetButtonEnabled(ButtonDelete, modify && !ds->IsEmpty());
    SetButtonEnabled(ButtonEdit, modify);
    SetButtonEnabled(ButtonConfig, FDBGridConfig);
  }
  FAction->SetEnabled(true);
}

// Turns grid gestures into clicks on the panel's buttons, so they obey the same enabled state and
// run the same handlers as the mouse.
bool TQXSViewPanel::eventFilter(QObject* Watched, QEvent* Event)
{
  if (FGrid && (Watched == FGrid || Watched == FGrid->viewport())) {
    if (Event->type() == QEvent::MouseButtonDblClick && Watched == FGrid->viewport()) {
      if (ButtonEdit->Button()->isEnabled())
        ButtonEdit->Button()->click();
      // The double click is consumed even when Edit is disabled, so the grid never acts on it
      // itself.
      return true;
    }
    if (Event->type() == QEvent::KeyPress && Watched == FGrid) {
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->modifiers() & Qt::ControlModifier) {
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ButtonEdit->Button()->isEnabled()) {
          ButtonEdit->Button()->click();
          return true;
        }
        if (k->key() == Qt::Key_Insert && ButtonNew->Button()->isEnabled()) {
          ButtonNew->Button()->click();
          return true;
        }
        // Ctrl+Delete is swallowed only while Delete is disabled; otherwise it goes on to the
        // grid's own key handling.
        if (k->key() == Qt::Key_Delete && !ButtonDelete->Button()->isEnabled())
          return true;
      }
    }
  }
  return QFrame::eventFilter(Watched, Event);
}

// Finds the edit form through OnLinkForm, which names its class and, optionally, the variable that
// refers to it. An existing form of the class is reused; otherwise one is created, owned by the
// panel when OwnLinkedForm is set. With no class the command ends in Abort.
TForm* TQXSViewPanel::LinkedForm()
{
  TFormReference reference;
  TFormClass formClass;
  if (OnLinkForm)
    OnLinkForm(this, reference, formClass);
  if (formClass.IsNull())
    Abort();
  TForm* form = FindFormOfClass(formClass);
  if (!form) {
    const TCursor saved = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    try {
      form = formClass.Create(OwnLinkedForm ? static_cast<QWidget*>(this) : nullptr);
    } catch (...) {
      // The saved cursor has to come back on failure too, or the hourglass would remain after the
      // error.
      Screen->SetCursor(saved);
      throw;
    }
    Screen->SetCursor(saved);
  }
  if (!reference.IsNull())
    reference.Assign(form);
  return form;
}

// While a modal form is active, other windows receive no input, so the linked form must be modal
// as well to be usable.
void TQXSViewPanel::ShowLinkedForm(TForm* Form)
{
  TForm* active = Screen->ActiveForm();
  if ((active && active->Modal()) || ModalLinkForm)
    Form->ShowModal();
  else if (auto* child = qobject_cast<TfQXSChild*>(Form))
    child->ShowChild();
  else
    Form->Show();
}

void TQXSViewPanel::NewClick()
{
  if (!FGrid)
    return;
  // The form is obtained before Insert, so when LinkedForm aborts or creation fails, the dataset
  // is not left with a new record.
  TForm* form = LinkedForm();
  if (form && FGrid->DataSet()) {
    FGrid->DataSet()->Insert();
    ShowLinkedForm(form);
  }
}

// Only shows the form on the current record; the dataset is not put into edit state here.
void TQXSViewPanel::EditClick()
{
  if (TForm* form = LinkedForm())
    ShowLinkedForm(form);
}

// Deletes the current record after an optional confirmation and, with AutoCommit, sends the
// pending deletion on. Without AutoCommit a cached deletion stays pending for other code to apply.
void TQXSViewPanel::DeleteClick()
{
  TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
  if (!ds)
    return;
  if (ConfirmUpdate && MessageDlg(QStringLiteral("Confirma exclusão ?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  ds->Delete();
  if (!AutoCommit)
    return;
  if (auto* cds = qobject_cast<TClientDataSet*>(ds)) {
    if (!cds->ProviderName().isEmpty() && cds->ChangeCount() > 0) {
      try {
        ApplyClientChanges(cds, 0);
      } catch (...) {
        cds->UndoLastChange(true);  // the refused row comes back
        throw;
      }
    }
  } else if (auto* bde = qobject_cast<TDBDataSet*>(ds); bde && bde->CachedUpdates() && bde->UpdatesPending()) {
    bde->Database()->ApplyUpdates({bde});
  }
}

void TQXSViewPanel::ConfigClick()
{
  if (FDBGridConfig && FGrid && OnDBGridConfig)
    OnDBGridConfig(FGrid);
}

// ===========================================================================
// Field preferences

TfQXSFieldPreferences::TfQXSFieldPreferences(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fQXSFieldPreferences"));
  SetCaption(QStringLiteral("Preferências dos Campos"));
  auto* lay = new QVBoxLayout(this);
  lvFieldPref = new QTreeWidget(this);
  lvFieldPref->setObjectName(QStringLiteral("lvFieldPref"));
  lvFieldPref->setRootIsDecorated(false);
  lvFieldPref->setHeaderLabels(
      {QStringLiteral("Campo"), QStringLiteral("Obrigatório"), QStringLiteral("Valor Default")});
  lvFieldPref->setColumnWidth(0, 170);
  lvFieldPref->setColumnWidth(1, 70);
  lvFieldPref->setColumnWidth(2, 250);
  lay->addWidget(lvFieldPref);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("OK"));
  lay->addLayout(buttons);
  BindModalResult(btnOK, mrOk);
}

// Lists the stored data fields whose origin is known and whose preference is required or has a
// default value.
void TfQXSFieldPreferences::Fill(const QList<TDataSet*>& DataSets, const TGetPreferenceEvent& OnGetPreference)
{
  lvFieldPref->clear();
  for (TDataSet* ds : DataSets) {
    if (!ds)
      continue;
    for (int i = 0; i < ds->FieldCount(); ++i) {
      TField* f = ds->Fields(i);
      if (f->FieldKind != fkData)
        continue;
      QString table, column;
      SplitFieldOrigin(f, table, column);
      if (table.isEmpty() || column.isEmpty())
        continue;
      TFieldPreferences* p = DataDictionary()->GetFieldPreferences(f, OnGetPreference);
      if (!p || (!p->Required() && p->DefaultValue().isEmpty()))
        continue;
      auto* item = new QTreeWidgetItem(lvFieldPref);
      item->setText(0, table + u'.' + column);
      // The field's own Required flag also gives "Sim", but does not by itself earn a line: a
      // required field whose preference is neither required nor has a default was skipped above.
      item->setText(1, p->Required() || f->Required ? QStringLiteral("Sim") : QStringLiteral("Não"));
      item->setText(2, p->DefaultValue());
    }
  }
}

// Takes ownership of Dialog, which must not be null, and destroys it after it closes or an error
// occurs.
void ShowFieldPreferences(TfQXSFieldPreferences* Dialog, const QList<TDataSet*>& DataSets,
                          const TGetPreferenceEvent& OnGetPreference)
{
  std::unique_ptr<TfQXSFieldPreferences> owned(Dialog);
  // Shows whether the dialog was already destroyed while closing. In that case the owner releases
  // its pointer, since deleting it again would be a double delete.
  QPointer<TfQXSFieldPreferences> alive(Dialog);
  try {
    Dialog->Fill(DataSets, OnGetPreference);
    Dialog->ShowModal();
  } catch (...) {
    if (!alive)
      owned.release();
    throw;
  }
  if (!alive)
    owned.release();
}
