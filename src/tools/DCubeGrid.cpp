#include "DCubeGrid.h"
#include "DCube.h"
#include <QtCore/QAbstractTableModel>
#include <QtGui/QBrush>
#include <QtGui/QFont>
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
      return I.row() == FColLevels - 1 && I.column() < rows.size() ? rows[I.column()]->Caption() : QString();
    }
    if (r < 0) {  // column headings, repeated ones left blank
      const int level = I.row() + 1;
      const QString h = FCube->ColumnHeading(c, level);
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
  FModel = new TDCubeGridModel(FCube, this);
  FView->setModel(FModel);
  FView->horizontalHeader()->hide();
  FView->verticalHeader()->hide();
  FView->setGridStyle(Qt::SolidLine);
  l->addWidget(FView);
  connect(FCube, &TDCube::Changed, this, &TDCubeGrid::RefreshDisplay);
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDCubeGrid::SelectionChanged);
  RefreshDisplay();
}

TDCubeGrid::~TDCubeGrid() = default;

void TDCubeGrid::RefreshDisplay()
{
  FModel->Reload();
  BuildFieldBar();
  FView->resizeColumnsToContents();
}

// The fields by area, each a button whose menu moves it: the user pivots the grid here.
void TDCubeGrid::BuildFieldBar()
{
  auto* l = static_cast<QHBoxLayout*>(FFieldBar->layout());
  while (QLayoutItem* i = l->takeAt(0)) {
    if (QWidget* w = i->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete i;
  }
  const struct {
    int Orientation;
    const char* Texto;
  } areas[] = {{DCPage, "Área de Consulta"}, {DCRow, "Linhas"}, {DCColumn, "Colunas"}, {DCData, "Dados"}};
  for (const auto& a : areas) {
    auto* rotulo = new QLabel(QString::fromUtf8(a.Texto) + u':', FFieldBar);
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    l->addWidget(rotulo);
    for (TDCubeField* campo : FCube->AreaFields(a.Orientation)) {
      auto* b = new QToolButton(FFieldBar);
      b->setObjectName(QStringLiteral("fld") + campo->Name());
      b->setText(campo->Caption());
      b->setPopupMode(QToolButton::InstantPopup);
      auto* m = new QMenu(b);
      for (const auto& destino : areas)
        if (destino.Orientation != a.Orientation)
          m->addAction(QStringLiteral("Mover para %1").arg(QString::fromUtf8(destino.Texto)), this,
                       [this, campo, o = destino.Orientation] { MoveField(campo, o); });
      m->addSeparator();
      m->addAction(QStringLiteral("Mover para a esquerda"), this, [this, campo] { ShiftField(campo, -1); });
      m->addAction(QStringLiteral("Mover para a direita"), this, [this, campo] { ShiftField(campo, 1); });
      b->setMenu(m);
      l->addWidget(b);
    }
    l->addSpacing(12);
  }
  l->addStretch();
}

void TDCubeGrid::MoveField(TDCubeField* Field, int Orientation)
{
  Field->SetOrientation(Orientation);
  FCube->Refresh();
}

void TDCubeGrid::ShiftField(TDCubeField* Field, int Delta)
{
  Field->SetPosition(std::max(0, Field->Position() + Delta));
  FCube->Refresh();
}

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
  if (r1 < 0)
    return;
  FCube->SelStartRow = r0;
  FCube->SelEndRow = r1;
  FCube->SelStartCol = c0;
  FCube->SelEndCol = c1;
}
