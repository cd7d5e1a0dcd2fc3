/*
 * Shows a TDCube as one table under a bar of field buttons, and turns clicks and drags on those
 * buttons into changes of the cube's fields. A drag carries the field's name to an area, which
 * looks it up and calls DropField; menu entries call MoveField or ShiftField. These change the
 * field and call Refresh on the cube, whose Changed signal runs RefreshDisplay: it reloads the
 * model, rebuilds the bar and writes the selection bounds to the cube. The model stores just the
 * heading sizes and asks the cube for cell contents, so it must be reloaded when the layout
 * changes.
 */
#include "DCubeGrid.h"
#include "DCube.h"
#include <QtCore/QAbstractTableModel>
#include <QtGui/QBrush>
#include <QtGui/QDrag>
#include <QtGui/QFont>
#include <QtGui/QMouseEvent>
#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <climits>

// The grid as one table: H heading rows on top, R heading columns at the left.
class TDCubeGridModel : public QAbstractTableModel {
public:
  explicit TDCubeGridModel(TDCube* Cube, QObject* Owner) : QAbstractTableModel(Owner), FCube(Cube) {}

  // Heading depth can differ from line to line, so the deepest row and column set the size of the
  // heading area. At least one level is kept, so the table has a heading row and column even for
  // an empty cube.
  void Reload()
  {
    beginResetModel();
    FRowLevels = 0;
    FColLevels = 0;
    for (int r = 0; r < FCube->DataRows(); ++r)
      FRowLevels = std::max(FRowLevels, FCube->RowHeadingLevels(r));
    for (int c = 0; c < FCube->DataCols(); ++c)
      FColLevels = std::max(FColLevels, FCube->ColumnHeadingLevels(c));
    FRowLevels = std::max(FRowLevels, 1);
    FColLevels = std::max(FColLevels, 1);
    endResetModel();
  }
  int HeadingRows() const { return FColLevels; }
  int HeadingCols() const { return FRowLevels; }

  int rowCount(const QModelIndex& P = {}) const override { return P.isValid() ? 0 : FColLevels + FCube->DataRows(); }
  int columnCount(const QModelIndex& P = {}) const override { return P.isValid() ? 0 : FRowLevels + FCube->DataCols(); }

  QVariant data(const QModelIndex& I, int Role) const override
  {
    // Table indexes become data cell indexes, negative inside the headings. With 2 heading rows
    // and 1 heading column, table cell (3, 1) is data cell (1, 0), and table row 0 gives r = -2.
    const int r = I.row() - FColLevels, c = I.column() - FRowLevels;
    const bool total = (r >= 0 && FCube->IsTotalRow(r)) || (c >= 0 && FCube->IsTotalCol(c));
    if (Role == Qt::FontRole && (total || r < 0 || c < 0)) {
      QFont f;
      f.setBold(true);
      return f;
    }
    if (Role == Qt::BackgroundRole && (r < 0 || c < 0))
      return QBrush(QColor(0xC0, 0xC0, 0xC0));
    if (Role == Qt::TextAlignmentRole && r >= 0 && c >= 0)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role == Qt::ForegroundRole && r >= 0 && c >= 0) {
      const QVariant v = FCube->DataValue(r, c);
      return QBrush(!v.isNull() && v.toDouble() < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    if (Role != Qt::DisplayRole)
      return {};
    if (r < 0 && c < 0) {  // the corner names the row fields
      const QList<TDCubeField*> rows = FCube->RowFields();
      // The captions go in the last heading row, directly above the row headings they name. There
      // may be more heading columns than row fields, hence the test against the list's size.
      return I.row() == FColLevels - 1 && I.column() < rows.size() ? rows[I.column()]->Caption() : QString();
    }
    if (r < 0) {  // column headings, repeated ones left blank
      const int level = I.row() + 1;
      // no column field: the data field's caption heads its column
      if (FCube->ColumnHeadingLevels(c) == 0) {
        const TDCubeField* f = FCube->DataFieldOfCol(c);
        return f && level == FColLevels ? f->Caption() : QString();
      }
      const QString h = FCube->ColumnHeading(c, level);
      // A repeated heading is blanked only if the levels above it match too. For columns 2023/Jan
      // and 2024/Jan the second Jan stays, because level 1 differs.
      if (c > 0 && h == FCube->ColumnHeading(c - 1, level) && SamePrefix(false, c, level))
        return QString();
      return h;
    }
    if (c < 0) {
      const int level = I.column() + 1;
      const QString h = FCube->RowHeading(r, level);
      if (r > 0 && h == FCube->RowHeading(r - 1, level) && SamePrefix(true, r, level))
        return QString();
      return h;
    }
    return FCube->FormattedValue(r, c);
  }

private:
  // Tells whether line N and the one before it agree on the levels above Level. N must be at least
  // 1, which both callers test first; for Level 1 there is nothing to compare and the result is
  // true.
  bool SamePrefix(bool Row, int N, int Level) const
  {
    for (int l = 1; l < Level; ++l)
      if ((Row ? FCube->RowHeading(N, l) : FCube->ColumnHeading(N, l)) !=
          (Row ? FCube->RowHeading(N - 1, l) : FCube->ColumnHeading(N - 1, l)))
        return false;
    return true;
  }
  TDCube* FCube;
  int FRowLevels = 1;
  int FColLevels = 1;
};

TDCubeGrid::TDCubeGrid(QWidget* Owner) : QWidget(Owner)
{
  FCube = new TDCube(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  FFieldBar = new QWidget(this);
  FFieldBar->setObjectName(QStringLiteral("FieldBar"));
  new QHBoxLayout(FFieldBar);
  FFieldBar->layout()->setContentsMargins(0, 0, 0, 0);
  l->addWidget(FFieldBar);
  FView = new QTableView(this);
  FView->setObjectName(QStringLiteral("Grid"));
  // The cube, the model and the widgets are children of this widget, so Qt deletes them with it.
  FModel = new TDCubeGridModel(FCube, this);
  FView->setModel(FModel);
  FView->horizontalHeader()->hide();
  FView->verticalHeader()->hide();
  FView->setGridStyle(Qt::SolidLine);
  l->addWidget(FView);
  connect(FCube, &TDCube::Changed, this, &TDCubeGrid::RefreshDisplay);
  // Has to follow setModel, which gives the view a new selection model; a connection made earlier
  // would listen to the old one.
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDCubeGrid::SelectionChanged);
  RefreshDisplay();
}

TDCubeGrid::~TDCubeGrid() = default;

void TDCubeGrid::RefreshDisplay()
{
  FModel->Reload();
  BuildFieldBar();
  FView->resizeColumnsToContents();
  // Called by hand because a model reset clears the selection without emitting selectionChanged,
  // which would leave the cube with the bounds of the former layout.
  SelectionChanged();
}

namespace {

const char* const DCubeGridMime = "application/x-quarrodex-cube-field";

// A field's button: a click opens its menu, a drag carries the field to another area or
// place.
class TDCubeGridFieldButton : public QToolButton {
public:
  TDCubeGridFieldButton(const QString& FieldName, QWidget* Owner) : QToolButton(Owner), FFieldName(FieldName) {}
  QString FieldName() const { return FFieldName; }

protected:
  // The left button does not reach the base class, which would open the InstantPopup menu at the
  // press and leave no chance to drag. The menu waits for the release instead.
  void mousePressEvent(QMouseEvent* E) override
  {
    if (E->button() != Qt::LeftButton)
      return QToolButton::mousePressEvent(E);
    FPressPos = E->position().toPoint();
    FPressed = true;
    setDown(true);
    E->accept();
  }
  void mouseMoveEvent(QMouseEvent* E) override
  {
    if (!FPressed || !(E->buttons() & Qt::LeftButton))
      return QToolButton::mouseMoveEvent(E);
    // Small movements do not start a drag, so a slightly shaky click still opens the menu.
    if ((E->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
      return;
    // Cleared before the drag starts, so that a later release is not taken for a click. Raising
    // the button first also keeps the pressed look out of the grabbed picture.
    FPressed = false;
    setDown(false);
    auto* drag = new QDrag(this);
    auto* dados = new QMimeData;
    dados->setData(TDCubeGrid::FieldMimeType(), FFieldName.toUtf8());
    drag->setMimeData(dados);
    drag->setPixmap(grab());
    drag->setHotSpot(FPressPos);
    // exec returns after the drop, which may already have rebuilt the bar and marked this button
    // for deletion, so no member is used after it.
    drag->exec(Qt::MoveAction);
  }
  void mouseReleaseEvent(QMouseEvent* E) override
  {
    if (E->button() != Qt::LeftButton || !FPressed)
      return QToolButton::mouseReleaseEvent(E);
    FPressed = false;
    setDown(false);
    // Letting go outside the button cancels the click.
    if (rect().contains(E->position().toPoint()))
      showMenu();
  }

private:
  QString FFieldName;
  QPoint FPressPos;
  bool FPressed = false;
};

// One area of the field bar: its title and its fields' buttons; takes dropped buttons.
class TDCubeGridArea : public QFrame {
public:
  TDCubeGridArea(TDCubeGrid* Grid, int Orientation, QWidget* Owner)
      : QFrame(Owner), FGrid(Grid), FOrientation(Orientation)
  {
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumHeight(28);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
  }
  int Orientation() const { return FOrientation; }

protected:
  void dragEnterEvent(QDragEnterEvent* E) override
  {
    if (E->mimeData()->hasFormat(TDCubeGrid::FieldMimeType()))
      E->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* E) override
  {
    if (E->mimeData()->hasFormat(TDCubeGrid::FieldMimeType()))
      E->acceptProposedAction();
  }
  void dropEvent(QDropEvent* E) override
  {
    // The drag carries a name, not a pointer, and it is looked up in this grid's own cube. A name
    // the cube does not have changes nothing.
    const QString nome = QString::fromUtf8(E->mimeData()->data(TDCubeGrid::FieldMimeType()));
    TDCubeField* campo = FGrid->Cube()->FindField(nome);
    if (!campo)
      return;
    // The place is the number of the area's other buttons left of the drop point.
    const int x = E->position().toPoint().x();
    int lugar = 0;
    // With the centres of A, B and C at 50, 150 and 250, dropping A at x = 200 skips A itself,
    // counts B and gives place 1.
    for (auto* b : findChildren<TDCubeGridFieldButton*>(Qt::FindDirectChildrenOnly))
      if (b->FieldName() != nome && b->isVisible() && b->geometry().center().x() < x)
        ++lugar;
    // Done before DropField, since the rebuild it sets off hides this area and marks it for
    // deletion.
    E->acceptProposedAction();
    FGrid->DropField(campo, FOrientation, lugar);
  }

private:
  TDCubeGrid* FGrid;
  int FOrientation;
};

}  // namespace

QString TDCubeGrid::FieldMimeType() { return QString::fromLatin1(DCubeGridMime); }

QWidget* TDCubeGrid::AreaWidget(int Orientation) const
{
  // Areas replaced by BuildFieldBar remain children of the bar until Qt deletes them, so the
  // qxDropped mark keeps them out. TDCubeGridArea declares no Q_OBJECT, so the search goes by
  // QFrame: every direct child of the bar that is a frame has to be an area.
  for (auto* a : FFieldBar->findChildren<TDCubeGridArea*>(Qt::FindDirectChildrenOnly))
    if (a->Orientation() == Orientation && !a->property("qxDropped").toBool())
      return a;
  return nullptr;
}

// The fields by area, each a button that is dragged to another area or place, or whose
// menu moves it: the user pivots the grid here.
void TDCubeGrid::BuildFieldBar()
{
  auto* l = static_cast<QHBoxLayout*>(FFieldBar->layout());
  while (QLayoutItem* i = l->takeAt(0)) {
    if (QWidget* w = i->widget()) {
      // Hidden at once, but deleted later: the rebuild can start inside a drag or menu action of
      // one of these very buttons, whose handler is still running.
      w->hide();
      w->setProperty("qxDropped", true);
      w->deleteLater();
    }
    delete i;
  }
  // The order here is the order of the areas from left to right and of the entries in the menus.
  const struct {
    int Orientation;
    const char* Texto;
  } areas[] = {{DCPage, "Área de Consulta"}, {DCRow, "Linhas"}, {DCColumn, "Colunas"}, {DCData, "Dados"}};
  for (const auto& a : areas) {
    auto* area = new TDCubeGridArea(this, a.Orientation, FFieldBar);
    auto* al = static_cast<QHBoxLayout*>(area->layout());
    auto* rotulo = new QLabel(QString::fromUtf8(a.Texto) + u':', area);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    al->addWidget(rotulo);
    for (TDCubeField* campo : FCube->AreaFields(a.Orientation)) {
      auto* b = new TDCubeGridFieldButton(campo->Name(), area);
      b->setObjectName(QStringLiteral("fld") + campo->Name());
      b->setText(campo->Caption());
      b->setToolTip(QStringLiteral("Arraste para outra área ou clique para mover"));
      b->setPopupMode(QToolButton::InstantPopup);
      auto* m = new QMenu(b);
      // Each menu offers the three other areas. The lambdas hold the field's pointer, which is
      // good as long as the cube keeps that field; rebuilding the bar on Changed renews them.
      for (const auto& destino : areas)
        if (destino.Orientation != a.Orientation)
          m->addAction(QStringLiteral("Mover para %1").arg(QString::fromUtf8(destino.Texto)), this,
                       [this, campo, o = destino.Orientation] { MoveField(campo, o); });
      m->addSeparator();
      m->addAction(QStringLiteral("Mover para a esquerda"), this, [this, campo] { ShiftField(campo, -1); });
      m->addAction(QStringLiteral("Mover para a direita"), this, [this, campo] { ShiftField(campo, 1); });
      b->setMenu(m);
      al->addWidget(b);
    }
    // The stretch takes the spare width, so the buttons stay packed at the left beside the label.
    al->addStretch();
    l->addWidget(area, 1);
  }
}

// The area is set before the place because SetOrientation puts the field at the end of its new
// area, which would undo a position set earlier.
void TDCubeGrid::DropField(TDCubeField* Field, int Orientation, int Position)
{
  if (Field->Orientation() != Orientation)
    Field->SetOrientation(Orientation);
  Field->SetPosition(Position);
  FCube->Refresh();
}

void TDCubeGrid::MoveField(TDCubeField* Field, int Orientation)
{
  Field->SetOrientation(Orientation);
  FCube->Refresh();
}

void TDCubeGrid::ShiftField(TDCubeField* Field, int Delta)
{
  // A field already in first place stays at 0 when moved left. Moving right passes Position + 1 on
  // to SetPosition without an upper limit here.
  Field->SetPosition(std::max(0, Field->Position() + Delta));
  FCube->Refresh();
}

// The bounds are the smallest rectangle around the selected data cells; headings are left out.
// Cells (1, 2) and (4, 0) give rows 1 to 4 and columns 0 to 2, including cells between them that
// are not selected.
void TDCubeGrid::SelectionChanged()
{
  const QModelIndexList sel = FView->selectionModel()->selectedIndexes();
  int r0 = INT_MAX, r1 = -1, c0 = INT_MAX, c1 = -1;
  for (const QModelIndex& i : sel) {
    const int r = i.row() - FModel->HeadingRows(), c = i.column() - FModel->HeadingCols();
    if (r < 0 || c < 0)
      continue;
    r0 = std::min(r0, r);
    r1 = std::max(r1, r);
    c0 = std::min(c0, c);
    c1 = std::max(c1, c);
  }
  // r1 and c1 are set together, so testing one is enough. A selection made of headings alone also
  // ends up here.
  if (r1 < 0) {
    // nothing selected: the chart takes every row and column of the grid
    r0 = c0 = 0;
    // A grid without data cells gives 0 to 0, the same bounds as a single cell, so they do not
    // tell whether there is data.
    r1 = std::max(0, FCube->DataRows() - 1);
    c1 = std::max(0, FCube->DataCols() - 1);
  }
  FCube->SelStartRow = r0;
  FCube->SelEndRow = r1;
  FCube->SelStartCol = c0;
  FCube->SelEndCol = c1;
}
