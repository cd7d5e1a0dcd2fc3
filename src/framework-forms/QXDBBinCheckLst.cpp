/*
 * Shows an integer field as a row of check marks, one bit per item, and turns the checks back into
 * a number. The data link calls DataChange when the field's value must be shown and UpdateData
 * when the record needs it back. In between, a toggle changes only the item, after the link has
 * put the record into edit. Mouse clicks and the space bar both end in Toggle, so the edit rule is
 * applied in one place.
 */
#include "QXDBBinCheckLst.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QStyle>
#include <limits>

TQXSDBBinCheckListBox::TQXSDBBinCheckListBox(QWidget* Parent) : QListWidget(Parent), FDataLink(this)
{
  setSelectionMode(QAbstractItemView::NoSelection);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { QXSSetFocus(this); };
}

// The link's callbacks capture this, so it is detached before the list goes.
TQXSDBBinCheckListBox::~TQXSDBBinCheckListBox() { FDataLink.Detach(); }

void TQXSDBBinCheckListBox::SetItems(const QStringList& Items)
{
  {
    const QScopedValueRollback setting(FSetting, true);
    clear();
    for (const QString& t : Items) {
      auto* it = new QListWidgetItem(t, this);
      it->setFlags(Qt::ItemIsEnabled);  // checks change only through the field's rules
      it->setCheckState(Qt::Unchecked);
    }
  }
  // Filling leaves each item unchecked, so the field's bits must be applied again.
  DataChange();
}

bool TQXSDBBinCheckListBox::Checked(int Index) const
{
  const QListWidgetItem* it = item(Index);
  return it && it->checkState() == Qt::Checked;
}

void TQXSDBBinCheckListBox::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  const bool nulo = !f || f->IsNull();
  // a negative value, sign-extended, ticks every item from bit 31 on
  const qint64 valor = nulo ? 0 : qint64(f->AsInteger());
  for (int i = 0; i < count(); ++i) {
    // A value of 5 ticks items 0 and 2. The test on 64 comes first because a wider shift is
    // undefined.
    const bool marcado = !nulo && i < 64 && (valor & (qint64(1) << i)) != 0;
    item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
  }
  if (nulo)
    setCurrentRow(-1);
}

qint64 TQXSDBBinCheckListBox::Valor() const
{
  qint64 soma = 0;
  for (int i = 0; i < count(); ++i)
    if (Checked(i)) {
      // Items 0 to 30 together give 2147483647, the largest 32-bit integer; one more bit would not
      // fit in the field.
      if (i >= 31)
        throw Exception(QStringLiteral("Arithmetic overflow"));
      soma += qint64(1) << i;
    }
  return soma;
}

void TQXSDBBinCheckListBox::UpdateData()
{
  if (TField* f = Field())
    f->SetAsInteger(int(Valor()));
}

bool TQXSDBBinCheckListBox::PodeEditar()
{
  bool pode = false;
  // Edit comes last, so a read-only or unbound list never puts the record into edit.
  RunGuarded([&] { pode = !ReadOnly() && Field() && FDataLink.Edit(); });
  return pode;
}

bool TQXSDBBinCheckListBox::Toggle(int Index)
{
  QListWidgetItem* it = item(Index);
  if (!it || !PodeEditar())
    return false;
  FDataLink.Modified_();
  it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  return true;
}

int TQXSDBBinCheckListBox::CheckWidth() const
{
  return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
}

void TQXSDBBinCheckListBox::mousePressEvent(QMouseEvent* Event)
{
  Event->accept();
  if (Event->button() != Qt::LeftButton)
    return;
  const QPoint p = Event->position().toPoint();
  const QModelIndex i = indexAt(p);
  // only the check column toggles; a click on the text neither toggles nor selects
  if (!i.isValid() || p.x() - visualRect(i).left() > CheckWidth())
    return;
  setCurrentRow(i.row());
  Toggle(i.row());
}

// Qt reports the second press of a quick pair as a double click; without this, two fast clicks
// would toggle only once.
void TQXSDBBinCheckListBox::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TQXSDBBinCheckListBox::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() != Qt::Key_Space) {
    QListWidget::keyPressEvent(Event);
    return;
  }
  Event->accept();
  if (currentRow() < 0 && count() > 0)
    setCurrentRow(0);
  // In an empty list the row is still -1, which has no item, and Toggle returns false.
  Toggle(currentRow());
}

void TQXSDBBinCheckListBox::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    // The focus comes back to the unsaved value, and the error goes on to the guard in
    // focusOutEvent.
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBBinCheckListBox::focusOutEvent(QFocusEvent* Event)
{
  QListWidget::focusOutEvent(Event);
  if (QXSLeavesControl(Event))
    QX_GUARD(DoExit());
}
