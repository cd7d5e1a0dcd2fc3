#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QTabWidget;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class TDCube;
class TDCubeField;
class TTrExcel;
class QChart;

// ---------------------------------------------------------------------------
// Spreadsheet

struct TCell {
  int Row = 0;  // from 1
  int Col = 0;  // from 1
  QVariant Value;
};
TCell MakeCell(int Row, int Col, const QVariant& Value);

// A workbook of one sheet written as an .xlsx file when saved.
class TExcel {
public:
  TExcel();
  ~TExcel();
  void Open(bool Visible);
  void NewWorkbook(const QString& SheetName);
  void SetCell(const TCell& Cell, bool AsFormula = false);
  // A negative width fits the column to its contents.
  void SetColumnWidth(int Col, int Width);
  void SaveAs(const QString& FileName);
  // Drops what was not saved.
  void Close();

private:
  QString FSheet;
  QList<TCell> FCells;
  QList<QPair<int, int>> FWidths;
  QList<bool> FFormulas;
  bool FOpen = false;
};

// ---------------------------------------------------------------------------
// Chart

// Chart types of the settings window.
constexpr int ctBarras = 0, ctBarrasEmpilhadas = 1, ctLinhas = 2, ctPontos = 3, ctArea = 4, ctPizza = 5,
              ctLinhasFinas = 6;

// Builds the chart's series from the grid's selected cells.
void BuildCubeChart(QChart* Chart, TDCube* Cube, int ChartType, bool CompleteNames);

// "Configuração do Gráfico": how the chart of a cube window looks.
class TfdChartConfig : public TForm {
  Q_OBJECT
public:
  explicit TfdChartConfig(QWidget* Owner = nullptr);
  ~TfdChartConfig() override;

  void SetChart(QChart* Chart, std::function<void()> Rebuild);
  void ApplySettings();
  void SyncFromChart();

  QTabWidget* PageCtrl;
  QPlainTextEdit* mTitle;
  QComboBox* cbChartType;
  QCheckBox* chkMarks;
  QComboBox* cbMarksType;
  QComboBox* cbZoom;
  QCheckBox* chkChart3D;
  QCheckBox* chkOrthogonal;
  QWidget* pnlRotation;
  QLabel* lblHorizRot;
  QLabel* lblVertRot;
  QScrollBar* sbHorizRot;
  QScrollBar* sbVertRot;
  QCheckBox* chkViewLegend;
  QComboBox* rgLegendPosition;
  QComboBox* cbLegendText;
  QCheckBox* chkCompleteNames;

private:
  void TypeChanged();
  void OrthogonalRule();
  void Chart3DChanged();
  void LegendRule();
  QChart* FChart = nullptr;
  std::function<void()> FRebuild;
  bool FSyncing = false;
};

// ---------------------------------------------------------------------------
// Filter

// One dimension field: its items, ticked when visible.
class TfdCubeFilterField : public QWidget {
  Q_OBJECT
public:
  TfdCubeFilterField(TDCubeField* Field, QWidget* Owner);
  TDCubeField* Field;
  QLabel* lblName;
  QLabel* lblCount;
  QToolButton* btnExpand;
  QListWidget* lstItems;
  int LastClicked = -1;
  bool LastState = true;

  void SetExpanded(bool Value);
  bool Expanded() const;
  // A click on an item box (Shift: the range from the last click takes that click's
  // state; Ctrl: every item takes the clicked item's state), then the grid follows.
  void ItemClicked(int Index, bool Shift, bool Ctrl);
  void ApplyItems();
  void UpdateCount();
  int FilteredCount() const;
};

// "Filtros": one frame per dimension field of the cube.
class TfdCubeFilter : public TForm {
  Q_OBJECT
public:
  TfdCubeFilter(TDCube* Cube, QWidget* Owner = nullptr);
  ~TfdCubeFilter() override;
  QList<TfdCubeFilterField*> Frames;
  QPushButton* btnRemoveFilters;
  QPushButton* btnClose;
  void btnRemoveFiltersClick();

private:
  TDCube* FCube;
};

void ShowCubeFilter(TDCube* Cube);

// ---------------------------------------------------------------------------
// Print settings

// Font style bits.
constexpr int fsBold = 1, fsItalic = 2;

class TfdCubeConfigPrint : public TForm {
  Q_OBJECT
public:
  explicit TfdCubeConfigPrint(QWidget* Owner = nullptr);
  ~TfdCubeConfigPrint() override;
  QLineEdit* edHeader;
  QLabel* lblFontName;
  QLabel* lblFontSize;
  QLabel* lblFontStyle;
  QLabel* lblSample;
  QPushButton* btnFont;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QString FontName;
  int FontSize = 8;
  int FontStyle = 0;
  void ShowFont();
  // The font dialog; tests replace it (false: cancelled).
  static std::function<bool(QWidget* Parent, QString& Name, int& Size, int& Style)> FontDialog;
};

QString FontStyleText(int Style);
bool ConfigCubePrint(QString& Header, QString& FontName, int& FontSize, int& FontStyle);
// A font text of the cube "Name,size[,bold][,italic]" and back.
void ParseCubeFont(const QString& Text, QString& Name, int& Size, int& Style);
QString CubeFontText(const QString& Name, int Size, int Style);

// ---------------------------------------------------------------------------
// Sort

struct TCubeSortRow {
  QString FieldName;
  QString OrderField;
  int OrderType = 0;  // 2 ascending, 1 descending, 0 none
  bool Modified = false;
};

// "Ordenação": the data field each dimension field is ordered by.
class TfdCubeSort : public TForm {
  Q_OBJECT
public:
  TfdCubeSort(TDCube* Cube, QWidget* Owner = nullptr);
  ~TfdCubeSort() override;
  QComboBox* cbAllFields;
  QRadioButton* rbAsc;
  QRadioButton* rbDesc;
  QPushButton* btnApply;
  QTableWidget* Grid;
  QPushButton* btnClose;
  QList<TCubeSortRow> Fields;
  QStringList DataFields;
  bool Changed = false;

  // Posts a row with the data field and order given (the rules of an edited row).
  void SetRow(int Row, const QString& OrderField, int OrderType);
  void btnApplyClick();
  // Writes the modified rows to the cube.
  void WriteBack();

private:
  void FillGrid();
  TDCube* FCube;
  bool FFilling = false;
};

bool ShowCubeSort(TDCube* Cube);

// Prints the grid of the cube (header with the date and time, headings, values).
void PrintCubeGrid(TDCube* Cube);

// The same dialogs under the names the cube windows use.
inline void ExecuteCubeFilter(TDCube* Cube) { ShowCubeFilter(Cube); }
inline bool ExecuteCubeSort(TDCube* Cube) { return ShowCubeSort(Cube); }
inline bool ExecuteCubeConfigPrint(QString& Header, QString& FontName, int& FontSize, int& FontStyle)
{
  return ConfigCubePrint(Header, FontName, FontSize, FontStyle);
}
