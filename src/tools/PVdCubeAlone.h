#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class QChart;
class QChartView;
class QLabel;
class QTabWidget;
class QToolButton;
class TDCube;
class TDCubeGrid;
class TfdChartConfig;

// "Cubo": one cube in the pivot grid, with its exports (text file, cube file), its SQL
// and the status of its data. It works on whatever cube its grid holds.
class TfdCubeAlone : public TForm {
  Q_OBJECT
public:
  explicit TfdCubeAlone(QWidget* Owner = nullptr);
  ~TfdCubeAlone() override;

  // The file dialogs (title, filter, save?) → the chosen file, empty when cancelled;
  // tests replace them.
  static std::function<QString(QWidget* Parent, const QString& Title, const QString& Filter, bool Save)> FileDialog;
  // The name the cube-file export proposes (the dialog reads the window's "qxFileName").
  QString dlgSaveFileName;
  // Whether Shift is held while a command starts.
  static std::function<bool()> ShiftDown;

  TDCube* CubeData() const;
  virtual void RefreshCube() {}
  void OpenCubeFile(const QString& FileName);
  void ShowRowCount(int Count);
  void SaveFieldWidths();
  void RestoreFieldWidths();
  // The grid as a matrix of data rows + 1 rows of row fields + data columns cells.
  QList<QVariantList> ExportGrid();
  void ExportToCSV(const QList<QVariantList>& Matrix);

  void ExportToExcel(const QList<QVariantList>& Matrix);

  void btnOpenCubeClick();
  void btnExportClick(QToolButton* Sender);
  void btnSQLClick();
  // The grid's print (with the date in the header) or the chart's.
  void btnPrintClick(bool FromChart);
  void btnFiltersClick();
  virtual void btnConfigPrintClick();
  // True when the sort was confirmed.
  virtual bool btnSortClick();
  void ShowChart();
  void btnSaveChartClick();
  void btnChartConfigClick();
  // Prints the chart; tests replace it.
  static std::function<void(QChartView* Chart)> PrintChart;

  QTabWidget* PageCtrl;
  QWidget* PageCube;
  QWidget* PageChart;
  QWidget* Toolbar;
  QToolButton* btnOpenCube;
  QToolButton* btnConfigPrint;
  QToolButton* btnPrintCube;
  QToolButton* btnExportToExcel;
  QToolButton* btnExportToCSV;
  QToolButton* btnExportToCub;
  QToolButton* btnSQL;
  QToolButton* btnFilters;
  QToolButton* btnSort;
  TDCubeGrid* Cube;
  QChartView* Chart;
  QToolButton* btnSaveChart;
  QToolButton* btnPrintChart;
  QToolButton* btnChartConfig;
  TfdChartConfig* ChartConfig;
  QLabel* StatusPanels[4];

  QString FileName;
  QStringList FieldWidths;
  bool ChartLoaded = false;

protected:
  void EnableCommands(bool HasRows);
};
