#pragma once
#include <QtWidgets/QWidget>

class QLabel;
class QTableView;
class TDCube;
class TDCubeGridModel;

// The pivot grid: the query-area fields above, the column headings on top, the row
// headings at the left and the data cells; totals in bold, negative values in red.
// The selected data cells are written to the cube's Sel* bounds.
class TDCubeGrid : public QWidget {
  Q_OBJECT
public:
  explicit TDCubeGrid(QWidget* Owner = nullptr);
  ~TDCubeGrid() override;

  TDCube* Cube() const { return FCube; }
  QTableView* View() const { return FView; }
  // Redraws from the cube.
  void RefreshDisplay();

private:
  void SelectionChanged();
  TDCube* FCube;
  QLabel* FPages;
  QTableView* FView;
  TDCubeGridModel* FModel;
};
