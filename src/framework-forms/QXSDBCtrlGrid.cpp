/*
 * Shows several records at once with a single set of real controls. FPanel holds these controls
 * and is moved over the cell of the current record, while paintEvent draws the other cells as text
 * read through PanelTexts. FTop is the record shown in the first cell, and Sync keeps it, the
 * panel and the scroll bar in step with the data set. Keys, clicks and the scroll bar just move
 * the data set; its notifications come back through the link and lead to Sync.
 */
#include "QXSDBCtrlGrid.h"
#include "QXSControls.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <algorithm>

// Passes data set events on to the grid. A changed record leaves the position alone, so it needs a
// repaint and no Sync.
class TDBCtrlGrid::TCtrlGridLink : public TDataLink {
public:
  explicit TCtrlGridLink(TDBCtrlGrid* Grid) : FGrid(Grid) {}

protected:
  void ActiveChanged() override { FGrid->Sync(); }
  void DataSetChanged() override { FGrid->Sync(); }
  void DataSetScrolled(int) override { FGrid->Sync(); }
  void RecordChanged(TField*) override { FGrid->update(); }

private:
  TDBCtrlGrid* FGrid;
};

TDBCtrlGrid::TDBCtrlGrid(QWidget* Parent)
    : QWidget(Parent), FLink(std::make_unique<TCtrlGridLink>(this)), FPanel(new QWidget(this)),
      FScrollBar(new QScrollBar(Qt::Vertical, this))
{
  FPanel->setObjectName(QStringLiteral("Panel"));
  FPanel->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  // actionTriggered comes from user actions and not from setValue, so the setValue in Sync cannot
  // move the data set again.
  connect(FScrollBar, &QScrollBar::actionTriggered, this, Guarded([this](int Action) {
            TDataSet* ds = DataSet();
            if (!ds || !ds->Active())
              return;
            try {
              switch (Action) {
              case QAbstractSlider::SliderSingleStepAdd: ds->MoveBy(1); break;
              case QAbstractSlider::SliderSingleStepSub: ds->MoveBy(-1); break;
              case QAbstractSlider::SliderPageStepAdd: ds->MoveBy(PanelCount()); break;
              case QAbstractSlider::SliderPageStepSub: ds->MoveBy(-PanelCount()); break;
              default: break;
              }
            } catch (...) {
              // The slider has already taken its new position when this signal arrives, so a
              // refused move would leave it off the current record.
              Sync();  // the bar goes back to the record the data set stayed on
              throw;
            }
          }));
  Relayout();
}

// Detached while the panel and scroll bar still exist, because link notifications run Sync, which
// uses both.
TDBCtrlGrid::~TDBCtrlGrid() { FLink->SetDataSource(nullptr); }

TDataSource* TDBCtrlGrid::DataSource() const { return FLink->DataSource(); }

void TDBCtrlGrid::SetDataSource(TDataSource* Value)
{
  FLink->SetDataSource(Value);
  Sync();
}

TDataSet* TDBCtrlGrid::DataSet() const { return FLink->DataSet(); }

void TDBCtrlGrid::SetRowCount(int Value)
{
  FRowCount = std::max(1, Value);
  // Relayout comes first and may place the panel by an outdated FTop; Sync then brings the current
  // record back into the new number of cells.
  Relayout();
  Sync();
}

void TDBCtrlGrid::SetColCount(int Value)
{
  // At least one column, since PanelRect divides by this count.
  FColCount = std::max(1, Value);
  Relayout();
  Sync();
}

void TDBCtrlGrid::SetPanelSize(int Width, int Height)
{
  FPanelWidth = std::max(1, Width);
  FPanelHeight = std::max(1, Height);
  Relayout();
}

void TDBCtrlGrid::Relayout()
{
  const int sb = FScrollBar->sizeHint().width();
  setFixedSize(FPanelWidth * FColCount + sb, FPanelHeight * FRowCount);
  FScrollBar->setGeometry(FPanelWidth * FColCount, 0, sb, height());
  FPanel->resize(FPanelWidth, FPanelHeight);
  // PanelIndex is -1 without a current record; the panel then rests on the first cell.
  FPanel->move(PanelRect(std::max(0, PanelIndex())).topLeft());
  update();
}

QRect TDBCtrlGrid::PanelRect(int Index) const
{
  // Cells are numbered along each row: with 3 columns, index 4 is row 1, column 1.
  const int row = Index / FColCount;
  const int col = Index % FColCount;
  return QRect(col * FPanelWidth, row * FPanelHeight, FPanelWidth, FPanelHeight);
}

int TDBCtrlGrid::PanelIndex() const
{
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return -1;
  // The cell is counted from FTop: record 12 with FTop 10 is in cell 2.
  return ds->CurrentRecordIndex() - FTop;
}

void TDBCtrlGrid::SetPanelIndex(int Value)
{
  TDataSet* ds = DataSet();
  const int current = PanelIndex();
  // A negative current cell also covers a missing or closed data set, so ds is valid below.
  if (current < 0 || Value < 0 || Value >= PanelCount() || Value == current)
    return;
  ds->MoveBy(Value - current);
}

void TDBCtrlGrid::Sync()
{
  // Fetching records below may notify the link, which would enter here again.
  if (FSyncing)
    return;
  FSyncing = true;
  TDataSet* ds = DataSet();
  const bool rows = ds && ds->Active() && !ds->IsEmpty();
  if (rows) {
    const int cur = ds->CurrentRecordIndex();
    // FTop moves just far enough to show the current record: with 6 cells and FTop 0, record 7
    // gives 7 - 6 + 1 = 2, so records 2 to 7 are shown. It moves by records, not by whole rows.
    if (cur < FTop)
      FTop = cur;
    else if (cur >= FTop + PanelCount())
      FTop = cur - PanelCount() + 1;
    // Later records that fill the panels below.
    while (ds->LoadedRecordCount() < FTop + PanelCount() && ds->FetchMoreRecords()) {
    }
    // The range covers the loaded records only, so it grows as more are fetched.
    FScrollBar->setRange(0, std::max(0, ds->LoadedRecordCount() - 1));
    FScrollBar->setValue(cur);
    FPanel->move(PanelRect(cur - FTop).topLeft());
  } else {
    FTop = 0;
    FScrollBar->setRange(0, 0);
    FPanel->move(PanelRect(0).topLeft());
  }
  // An open but empty data set keeps the panel visible, on the first cell.
  FPanel->setVisible(ds && ds->Active());
  FSyncing = false;
  update();
}

QList<QWidget*> TDBCtrlGrid::PanelControls() const
{
  QList<QWidget*> out;
  // Includes nested controls. PanelTexts and paintEvent pair controls and texts by position, so
  // both must take this same list and order.
  for (QWidget* w : FPanel->findChildren<QWidget*>())
    if (dynamic_cast<IQXSDataAware*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
      out << w;
  return out;
}

QStringList TDBCtrlGrid::PanelTexts(int Index) const
{
  QStringList out;
  TDataSet* ds = DataSet();
  const int record = FTop + Index;
  if (!ds || !ds->Active() || Index < 0 || Index >= PanelCount() || record >= ds->LoadedRecordCount())
    return out;
  // The fields are read for another record without moving the data set. The -1 must be put back on
  // every way out, or later reads would still be redirected.
  ds->SetDisplayRecord(record);
  try {
    for (QWidget* w : PanelControls()) {
      TField* f = nullptr;
      if (auto* aware = dynamic_cast<IQXSDataAware*>(w))
        if (TFieldDataLink* link = aware->GetDataLink())
          f = link->Field();
      // A control whose link has no field falls back to its own caption, and one with neither adds
      // an empty string, so the texts stay aligned with the controls.
      if (f)
        out << f->DisplayText();
      else if (auto* l = qobject_cast<QLabel*>(w))
        out << l->text();
      else if (auto* b = qobject_cast<QAbstractButton*>(w))
        out << b->text();
      else
        out << QString();
    }
  } catch (...) {
    ds->SetDisplayRecord(-1);
    throw;
  }
  ds->SetDisplayRecord(-1);
  return out;
}

void TDBCtrlGrid::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  const int current = PanelIndex();
  const QList<QWidget*> controls = PanelControls();
  for (int i = 0; i < PanelCount(); ++i) {
    // The live panel covers this cell with the real controls.
    if (i == current)
      continue;
    QStringList texts;
    // Reading fields may throw; texts then stays empty and the cell is left blank.
    RunGuarded([&] { texts = PanelTexts(i); });
    if (texts.isEmpty())
      continue;
    const QPoint origin = PanelRect(i).topLeft();
    for (int c = 0; c < controls.size() && c < texts.size(); ++c) {
      QWidget* w = controls[c];
      // Asks about visibility relative to the panel, so a control hidden on purpose is skipped
      // even if the panel itself is not shown.
      if (!w->isVisibleTo(FPanel))
        continue;
      // mapTo also resolves nested controls: one at (10, 5) in the panel, drawn for a cell at
      // (200, 0), lands at (210, 5).
      const QRect r(origin + w->mapTo(FPanel, QPoint(0, 0)), w->size());
      if (dynamic_cast<IQXSDataAware*>(w)) {
        p.fillRect(r, palette().base());
        p.setPen(palette().mid().color());
        // drawRect outlines one pixel beyond the given size, hence the reduction.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      p.setPen(palette().text().color());
      p.setFont(w->font());
      p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
    }
  }
}

void TDBCtrlGrid::mousePressEvent(QMouseEvent* Event)
{
  const QPoint pos = Event->position().toPoint();
  // The painted copies are not widgets, so a click on one arrives here and makes its record
  // current.
  for (int i = 0; i < PanelCount(); ++i)
    if (PanelRect(i).contains(pos)) {
      RunGuarded([&] { SetPanelIndex(i); });
      break;
    }
  setFocus(Qt::MouseFocusReason);
  Event->accept();
}

void TDBCtrlGrid::keyPressEvent(QKeyEvent* Event)
{
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active()) {
    QWidget::keyPressEvent(Event);
    return;
  }
  // Plain Home and End and unknown keys clear this, which hands the event to QWidget.
  bool handled = true;
  RunGuarded([&] {
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    switch (Event->key()) {
    // One row up or down is FColCount records, as cells are filled along the rows.
    case Qt::Key_Up: ds->MoveBy(-FColCount); break;
    case Qt::Key_Down: ds->MoveBy(FColCount); break;
    case Qt::Key_Left: ds->MoveBy(-1); break;
    case Qt::Key_Right: ds->MoveBy(1); break;
    case Qt::Key_PageUp: ds->MoveBy(-PanelCount()); break;
    case Qt::Key_PageDown: ds->MoveBy(PanelCount()); break;
    case Qt::Key_Home:
      if (ctrl)
        ds->First();
      else
        handled = false;
      break;
    case Qt::Key_End:
      if (ctrl)
        ds->Last();
      else
        handled = false;
      break;
    default: handled = false; break;
    }
  });
  if (handled)
    Event->accept();
  else
    QWidget::keyPressEvent(Event);
}
