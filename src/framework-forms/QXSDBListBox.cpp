/*
 * Keeps a list's selection and a field's text in step through a data link. A field change runs
 * DataChange, which selects the matching row. A click or key first asks the link for edit mode,
 * then moves the row and marks the link modified. The text goes into the field later, when the
 * link calls UpdateData; DoExit asks for that as focus leaves.
 */
#include "QXSDBListBox.h"
#include <QtCore/QScopedValueRollback>
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <algorithm>
#include <iterator>

TQXSDBListBox::TQXSDBListBox(QWidget* Parent) : QListWidget(Parent), FDataLink(this)
{
  setSelectionMode(QAbstractItemView::SingleSelection);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] {
    if (CanFocus())
      SetFocus();
  };
}

TQXSDBListBox::~TQXSDBListBox() { FDataLink.Detach(); }

void TQXSDBListBox::SetItems(const QStringList& Items)
{
  {
    const QScopedValueRollback setting(FSetting, true);
    clear();
    addItems(Items);
  }
  // clear() dropped the current row, so the field's text has to be looked up again among the new
  // items.
  DataChange();
}

void TQXSDBListBox::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  int index = -1;
  // With items A, B, C the text B gives row 1. No field or no exact match leaves -1, which
  // deselects; of duplicate items the first one wins.
  if (f)
    if (QListWidgetItem* it = findItems(f->Text(), Qt::MatchExactly).value(0))
      index = QListWidget::row(it);
  setCurrentRow(index);
  if (index < 0)
    clearSelection();
}

void TQXSDBListBox::UpdateData()
{
  const int i = currentRow();
  Field()->SetText(i >= 0 ? item(i)->text() : QString());
}

void TQXSDBListBox::Click(int Index)
{
  // Edit() comes before the row moves, so a refused edit leaves the selection as it was.
  if (ReadOnly() || !Field() || !FDataLink.Edit())
    return;
  {
    const QScopedValueRollback setting(FSetting, true);
    setCurrentRow(Index);
  }
  FDataLink.Modified_();
}

void TQXSDBListBox::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBListBox::keyPressEvent(QKeyEvent* Event)
{
  static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  const bool move = std::find(std::begin(moves), std::end(moves), Event->key()) != std::end(moves);
  // Typed characters count as moves too, because QListWidget's keyboard search changes the current
  // row.
  const bool typed = !Event->text().isEmpty() && Event->text().at(0).isPrint();
  if (!move && !typed) {
    QListWidget::keyPressEvent(Event);
    return;
  }
  bool editing = false;
  RunGuarded([&] { editing = !ReadOnly() && Field() && FDataLink.Edit(); });
  if (!editing) {
    Event->accept();  // the record cannot change
    return;
  }
  const int before = currentRow();
  QListWidget::keyPressEvent(Event);
  // Down on the last row moves nothing, so it does not mark the record as modified.
  if (currentRow() != before)
    FDataLink.Modified_();
}

void TQXSDBListBox::mousePressEvent(QMouseEvent* Event)
{
  const QModelIndex i = indexAt(Event->position().toPoint());
  if (Event->button() == Qt::LeftButton && i.isValid()) {
    RunGuarded([&] { Click(i.row()); });
    Event->accept();
    return;
  }
  QListWidget::mousePressEvent(Event);
}

void TQXSDBListBox::focusOutEvent(QFocusEvent* Event)
{
  QListWidget::focusOutEvent(Event);
  if (QXSLeavesControl(Event))
    QX_GUARD(DoExit());
}
