/*
 * Runs cell editing in the grid: it decides whether a cell may be edited, builds its editor,
 * writes the text to the field and handles the keys pressed meanwhile. The delegate forwards
 * creation and events to the grid, and its data methods are empty, so values pass between field
 * and editor in CreateCellEditor and CommitEditor. FEditorIndex marks the open cell and
 * FEditorText holds the text last known to match the field; comparing against it tells whether
 * there is anything to write. Moves to another column go through LeaveCell, which commits and
 * closes the editor first and can refuse the move.
 */
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QScopedValueRollback>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

// ===========================================================================
// Grid cell editing

// Opens the grid's cell editors; what they hold goes to the fields through the grid.
class TQXSGridDelegate : public QStyledItemDelegate {
public:
  explicit TQXSGridDelegate(TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
  {
    return FGrid->CreateCellEditor(Parent, Index.column());
  }
  // The editor takes the field's text when it is made and the grid writes it back itself.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
  // Returning true stops the event before the editor sees it. The base filter is not called, so
  // Qt's own handling of Tab, Enter, Escape and focus loss does not run; CellEditorEvent takes its
  // place.
  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    auto* w = qobject_cast<QWidget*>(Object);
    return w && FGrid->CellEditorEvent(w, Event);
  }

private:
  TQXSDBGrid* FGrid;
};

QAbstractItemDelegate* NewGridDelegate(TQXSDBGrid* Grid) { return new TQXSGridDelegate(Grid); }

namespace {

// The text shown, whichever editor is open. A null editor gives an empty string, since
// qobject_cast passes null through.
QString EditorText(QWidget* Editor)
{
  if (auto* c = qobject_cast<QComboBox*>(Editor))
    return c->currentText();
  if (auto* e = qobject_cast<QLineEdit*>(Editor))
    return e->text();
  return QString();
}

// Splits a field list: "A; B" gives A and B, and "A;;B" gives the same two.
QStringList KeyNames(const QString& List)
{
  QStringList out;
  for (const QString& n : List.split(u';', Qt::SkipEmptyParts))
    out << n.trimmed();
  return out;
}

// A null data set counts as not editing, so callers may pass DataSet() unchecked.
bool IsEditing(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

}  // namespace

bool TQXSDBGrid::CanEditCell(int Column) const
{
  if (!Editing || ReadOnly || GridLink()->ReadOnly || !GridLink()->Active() || Column < 0 || Column >= ColumnCount())
    return false;
  const TColumn* c = Columns(Column);
  TDataSet* ds = DataSet();
  TField* f = c->Field();
  if (c->ReadOnly || !c->Visible() || !f)
    return false;
  // Outside edit and insert states the cell opens only if the data source may start an edit by
  // itself.
  if (!IsEditing(ds) && !(DataSource() && DataSource()->AutoEdit))
    return false;
  if (f->FieldKind != fkLookup)
    return f->CanModify();
  // a lookup column writes its key fields
  if (!f->LookupDataSet || !f->LookupDataSet->Active() || KeyNames(f->KeyFields).isEmpty())
    return false;
  // CommitEditor writes each key field, so one that is missing or cannot be modified closes the
  // whole column to editing.
  for (const QString& k : KeyNames(f->KeyFields)) {
    TField* key = ds->FindField(k);
    if (!key || !key->CanModify())
      return false;
  }
  return true;
}

// With no current cell Qt reports column -1, which becomes 0 here. Code that must tell the two
// apart also tests currentIndex().isValid().
int TQXSDBGrid::SelectedIndex() const { return std::max(0, currentIndex().column()); }

void TQXSDBGrid::SetSelectedIndex(int Value) { MoveToColumn(Value); }

TField* TQXSDBGrid::SelectedField() const
{
  const int c = SelectedIndex();
  return c < ColumnCount() ? Columns(c)->Field() : nullptr;
}

QWidget* TQXSDBGrid::CellEditor() const
{
  return state() == QAbstractItemView::EditingState && FEditorIndex.isValid() ? indexWidget(FEditorIndex) : nullptr;
}

// AllEditTriggers gets past the trigger test in edit(), so the editor opens whatever
// editTriggers() is set to.
void TQXSDBGrid::ShowEditor()
{
  const QModelIndex i = currentIndex();
  if (i.isValid() && !CellEditor())
    edit(i, QAbstractItemView::AllEditTriggers, nullptr);
}

bool TQXSDBGrid::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
  TDataSet* ds = DataSet();
  const bool opens = Trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & Trigger);
  // The fields hold the values of the current record, so an editor is set up here for that row
  // alone; other requests take the base class's path.
  if (!opens || !Index.isValid() || CellEditor() || !CanEditCell(Index.column()) || !ds ||
      Index.row() != ds->CurrentRecordIndex())
    return QTableView::edit(Index, Trigger, Event);
  // a key typed into a cell puts the record in edit; a refusal keeps the cell closed
  if (Trigger == QAbstractItemView::AnyKeyPressed && !IsEditing(ds)) {
    bool editing = false;
    QX_GUARD({ editing = GridLink()->Edit(); });
    // Asked again because the answer depends on the data set's state, which Edit() has just
    // changed.
    if (!editing || !CanEditCell(Index.column()))
      return false;
  }
  // The index is built afresh from the current record, as Edit() ran in between, and stored before
  // the base call because CellEditor() finds the widget through it.
  FEditorIndex = FModel->index(ds->CurrentRecordIndex(), Index.column());
  return QTableView::edit(FEditorIndex, Trigger, Event);
}

QWidget* TQXSDBGrid::CreateCellEditor(QWidget* Parent, int Column)
{
  TColumn* c = Columns(Column);
  TField* f = c->Field();
  QWidget* editor = nullptr;
  if (f && f->FieldKind == fkLookup && c->ButtonStyle == cbsAuto) {
    // the lookup rows drop down; the chosen one gives the key fields
    auto* list = new QComboBox(Parent);
    TDataSet* l = f->LookupDataSet.data();
    const QStringList keys = KeyNames(f->LookupKeyFields);
    QX_GUARD({
      const TBookmark at = l->GetBookmark();
      l->DisableControls();
      try {
        for (l->First(); !l->Eof(); l->Next()) {
          // The values follow the order of LookupKeyFields, and CommitEditor pairs them by
          // position with KeyFields. With KeyFields "A;B", a row holding 3 and 7 writes A = 3 and
          // B = 7.
          QVariantList values;
          for (const QString& k : keys)
            values << l->FieldByName(k)->Value();
          list->addItem(l->FieldByName(f->LookupResultField)->DisplayText(), QVariant(values));
        }
      } catch (...) {
        l->EnableControls();
        throw;
      }
      if (l->BookmarkValid(at))
        l->GotoBookmark(at);
      l->EnableControls();
    });
    // No matching row gives -1, which leaves the list without a choice. This comes before the
    // connect, so setting the start value does not put the record in edit.
    list->setCurrentIndex(list->findText(f->DisplayText()));
    connect(list, &QComboBox::currentIndexChanged, this, [this] { CellEditorChanged(); });
    editor = list;
  } else if (!c->PickList.isEmpty() && c->ButtonStyle == cbsAuto) {
    auto* list = new QComboBox(Parent);
    // Editable, so a value outside the pick list can be typed too.
    list->setEditable(true);
    list->addItems(c->PickList);
    list->setCurrentText(f ? f->Text() : QString());
    // Typing goes to the inner line edit, not to the combo box, so the delegate must filter it as
    // well for the grid to see the keys.
    list->lineEdit()->installEventFilter(itemDelegate());
    connect(list, &QComboBox::currentTextChanged, this, [this] { CellEditorChanged(); });
    editor = list;
  } else {
    auto* e = new QLineEdit(Parent);
    e->setFrame(false);
    if (f) {
      e->setText(f->Text());
      if (f->DataType == ftString && f->Size > 0)
        e->setMaxLength(f->Size);
    }
    e->selectAll();  // the first key typed replaces the cell's text
    if (c->ButtonStyle == cbsEllipsis) {
      auto* b = new QToolButton(e);
      b->setObjectName(QStringLiteral("EditButton"));
      b->setText(QStringLiteral("..."));
      b->setCursor(Qt::ArrowCursor);
      // A click on the button leaves the focus in the text.
      b->setFocusPolicy(Qt::NoFocus);
      auto* row = new QHBoxLayout(e);
      row->setContentsMargins(0, 0, 0, 0);
      row->addStretch(1);
      row->addWidget(b);
      // Keeps the text from running underneath the button.
      e->setTextMargins(0, 0, b->sizeHint().width(), 0);
      connect(b, &QToolButton::clicked, this, Guarded([this] {
                if (OnEditButtonClick)
                  OnEditButtonClick(this);
              }));
    }
    // textEdited reports the user's typing but not setText() calls from code.
    connect(e, &QLineEdit::textEdited, this, [this] { CellEditorChanged(); });
    editor = e;
  }
  // Read back from the editor, not from the field: if the editor shows something else, such as
  // text cut to the maximum length, an untouched cell still counts as unchanged.
  FEditorText = EditorText(editor);
  return editor;
}

// The first change puts the record in edit; later ones return at once because it is already there.
void TQXSDBGrid::CellEditorChanged()
{
  TDataSet* ds = DataSet();
  if (!CellEditor() || !ds || IsEditing(ds))
    return;
  bool editing = false;
  QX_GUARD({ editing = GridLink()->Edit(); });
  if (!editing)
    CloseCellEditor();  // the record cannot be edited: the cell goes back to its value
}

// In an editing grid a typed letter is meant for the cell, so Qt's type-ahead search is left out.
void TQXSDBGrid::keyboardSearch(const QString& Search)
{
  if (!Editing)
    QTableView::keyboardSearch(Search);
}

// Writes the editor's text to the field and leaves the editor open. True also covers having
// nothing to write; false means the write failed and the caller must not leave the cell.
bool TQXSDBGrid::CommitEditor()
{
  QWidget* e = CellEditor();
  TDataSet* ds = DataSet();
  TField* f = e && FEditorIndex.column() < ColumnCount() ? Columns(FEditorIndex.column())->Field() : nullptr;
  if (!f || !ds)
    return true;
  const QString text = EditorText(e);
  if (text == FEditorText)
    return true;  // nothing was typed: the field keeps its value
  // Set as the last step of the guarded block, so an exception on the way leaves it false.
  bool ok = false;
  QX_GUARD({
    if (!IsEditing(ds) && !GridLink()->Edit())
      throw EAbort();
    if (f->FieldKind == fkLookup) {
      const QVariantList values = static_cast<QComboBox*>(e)->currentData().toList();
      const QStringList keys = KeyNames(f->KeyFields);
      // With no row chosen the list is empty, and value(i) then yields an invalid QVariant for
      // each key instead of reading past the end.
      for (int i = 0; i < keys.size(); ++i)
        ds->FieldByName(keys.at(i))->SetValue(values.value(i));
    } else {
      f->SetText(text);
    }
    ok = true;
  });
  if (ok) {
    // The new baseline: a second commit of the same text writes nothing.
    FEditorText = text;
  } else if (QWidget* still = CellEditor()) {
    // the field refused the text: it stays to be corrected
    if (auto* l = qobject_cast<QLineEdit*>(still))
      l->selectAll();
    still->setFocus();
  }
  return ok;
}

void TQXSDBGrid::commitData(QWidget* Editor)
{
  if (Editor == CellEditor())
    CommitEditor();
}

// Drops the editor without writing its text, so callers that want to keep it commit first. The
// index is cleared last because CellEditor() needs it to find the widget.
void TQXSDBGrid::CloseCellEditor()
{
  if (QWidget* e = CellEditor())
    closeEditor(e, QAbstractItemDelegate::NoHint);
  FEditorIndex = QPersistentModelIndex();
}

// Commits, then closes. The text reaches the field, but the record itself is not posted here.
bool TQXSDBGrid::PostEditor()
{
  if (!CellEditor())
    return true;
  if (!CommitEditor())
    return false;
  CloseCellEditor();
  return true;
}

// Asks whether the current cell may be left for Target: first the editor must commit, then
// OnColExit runs if the column changes. An invalid Target names no cell and counts as a column
// change.
bool TQXSDBGrid::LeaveCell(const QModelIndex& Target)
{
  if (CellEditor()) {
    if (Target.isValid() && Target == QModelIndex(FEditorIndex))
      return true;
    if (!CommitEditor())
      return false;
    CloseCellEditor();
  }
  const QModelIndex current = currentIndex();
  if (!current.isValid() || (Target.isValid() && Target.column() == current.column()) || !OnColExit || FInColExit)
    return true;
  TDataSet* ds = DataSet();
  const int row = ds ? ds->CurrentRecordIndex() : -1;
  bool ok = false;
  {
    // If the handler itself moves the grid, the nested LeaveCell sees the flag and does not fire
    // OnColExit again. The rollback resets it on exceptions too.
    const QScopedValueRollback in(FInColExit, true);
    QX_GUARD({
      OnColExit(this);
      ok = true;
    });
  }
  // a handler that moved the grid itself decides where it stands
  return ok && currentIndex().column() == current.column() && (!ds || ds->CurrentRecordIndex() == row);
}

bool TQXSDBGrid::MoveToColumn(int Column)
{
  if (Column < 0 || Column >= ColumnCount())
    return false;
  // Without a current cell SelectedIndex() is also 0, so the validity test lets a first move to
  // column 0 go ahead.
  if (Column == SelectedIndex() && currentIndex().isValid())
    return true;
  TDataSet* ds = DataSet();
  const int row = currentIndex().isValid() ? currentIndex().row() : ds ? ds->CurrentRecordIndex() : -1;
  if (!LeaveCell(row >= 0 ? FModel->index(row, Column) : QModelIndex()))
    return false;
  SetCurrentColumn(Column);
  return true;
}

// Moves the current cell on the data set's current row without asking LeaveCell; callers have done
// that already. NoUpdate leaves the selection as it is.
void TQXSDBGrid::SetCurrentColumn(int Column)
{
  TDataSet* ds = DataSet();
  const int row = ds && ds->Active() ? ds->CurrentRecordIndex() : -1;
  if (Column < 0 || Column >= ColumnCount() || row < 0 || row >= FModel->rowCount())
    return;
  selectionModel()->setCurrentIndex(FModel->index(row, Column), QItemSelectionModel::NoUpdate);
}

// From itself is not tested, so -1 with step 1 starts at the first column and ColumnCount() with
// step -1 at the last. Step must not be 0. The -1 returned when nothing is found is refused by
// MoveToColumn.
int TQXSDBGrid::NextVisibleColumn(int From, int Step) const
{
  for (int i = From + Step; i >= 0 && i < ColumnCount(); i += Step)
    if (Columns(i)->Visible() && !isColumnHidden(i))
      return i;
  return -1;
}

// Key is a reference: 0 after the handler means the key is used up, and any other value is what
// the caller goes on with.
bool TQXSDBGrid::RunKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
  if (!OnKeyDown)
    return false;
  OnKeyDown(this, Key, Shift);
  return Key == 0;
}

void TQXSDBGrid::EditingChanged()
{
  // a record posted or cancelled leaves no cell editor behind
  if (!IsEditing(DataSet()) && CellEditor())
    CloseCellEditor();
  FModel->RowsChanged();
  DataSetScrolled();
}

bool TQXSDBGrid::CellEditorEvent(QWidget* Editor, QEvent* Event)
{
  QWidget* editor = CellEditor();
  // The event may come from a child of the editor, such as a combo box's inner line edit.
  if (!editor || (Editor != editor && !editor->isAncestorOf(Editor)))
    return false;
  if (Event->type() == QEvent::FocusOut) {
    // focus gone to another control: the text goes to the field; the grid itself
    // handles what its own clicks and keys leave
    QWidget* now = QApplication::focusWidget();
    if (!QXSLeavesControl(static_cast<QFocusEvent*>(Event)) || !now || now == this || isAncestorOf(now))
      return false;
    // Refused text keeps the editor open, and CommitEditor has given it the focus back.
    if (CommitEditor())
      CloseCellEditor();
    return false;
  }
  if (Event->type() != QEvent::KeyPress)
    return false;
  auto* k = static_cast<QKeyEvent*>(Event);
  const Qt::KeyboardModifiers mods = k->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  int key = k->key();
  bool consumed = false;
  QX_GUARD({ consumed = RunKeyDown(key, mods); });
  if (consumed)
    return true;
  TDataSet* ds = DataSet();
  switch (key) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab: {
    const int step = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier) ? 1 : -1;
    const int next = NextVisibleColumn(SelectedIndex(), step);
    if (next >= 0) {
      if (MoveToColumn(next))
        ShowEditor();
    } else if (LeaveCell(QModelIndex())) {
      bool moved = false;
      QX_GUARD({
        ds->MoveBy(step);
        moved = true;
      });
      // Tab in the last visible column moves to the next record and searches from -1, landing on
      // the first visible column; Shift+Tab in the first goes back a record and lands on the last.
      if (moved)
        SetCurrentColumn(NextVisibleColumn(step > 0 ? -1 : ColumnCount(), step));
    }
    return true;
  }
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // Enter writes the cell to its field; with Ctrl the record is posted too, unless the field
    // refused the text.
    if (PostEditor() && ctrl)
      QX_GUARD({
        if (IsEditing(ds))
          ds->Post();
      });
    return true;
  case Qt::Key_Escape: {
    // the cell's own change goes first; an unchanged cell takes back the record's
    const bool changed = EditorText(editor) != FEditorText;
    CloseCellEditor();
    if (!changed)
      QX_GUARD({
        if (IsEditing(ds))
          ds->Cancel();
      });
    return true;
  }
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: {
    if (qobject_cast<QComboBox*>(editor))
      return false;  // the list's own choice
    // Refused text holds the row: the key is swallowed and the editor stays.
    if (!PostEditor())
      return true;
    // the row moves as from the grid: the record is posted first
    QKeyEvent copy(QEvent::KeyPress, key, mods, k->text());
    keyPressEvent(&copy);
    return true;
  }
  case Qt::Key_Left:
  case Qt::Key_Right: {
    // The widget that received the key, which in a pick list is the inner line edit, so arrows
    // leave that kind of cell as well.
    auto* e = qobject_cast<QLineEdit*>(Editor);
    // In a text of 5 characters Right leaves the cell at cursor position 5 and Left at 0. With
    // text selected, as when the editor has just opened, the arrow goes to the line edit instead.
    if (!e || mods != Qt::NoModifier || e->hasSelectedText() ||
        (key == Qt::Key_Left ? e->cursorPosition() > 0 : e->cursorPosition() < e->text().size()))
      return false;
    // past the text's edge the next column is edited
    if (MoveToColumn(NextVisibleColumn(SelectedIndex(), key == Qt::Key_Right ? 1 : -1)))
      ShowEditor();
    return true;
  }
  default: return false;
  }
}
