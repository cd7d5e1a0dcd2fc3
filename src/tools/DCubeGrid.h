#pragma once
#include <QtWidgets/QWidget>

class QLabel;
class QTableView;
class TDCube;
class TDCubeField;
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
  // Moves a field to an area (at its end) or one place within its area.
  void MoveField(TDCubeField* Field, int Orientation);
  void ShiftField(TDCubeField* Field, int Delta);
  // Puts a field at a place of an area (a field button dropped there).
  void DropField(TDCubeField* Field, int Orientation, int Position);
  // The area strip of the field bar that takes dropped field buttons.
  QWidget* AreaWidget(int Orientation) const;
  // The MIME type a dragged field button carries (its field's name as UTF-8).
  static QString FieldMimeType();

private:
  void SelectionChanged();
  void BuildFieldBar();
  TDCube* FCube;
  QWidget* FFieldBar;
  QTableView* FView;
  TDCubeGridModel* FModel;
};
