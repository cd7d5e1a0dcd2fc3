#pragma once
#include <QtWidgets/QWidget>
#include <memory>

class QScrollBar;
class TDataSet;
class TDataSource;

// A grid of panels, one per record: the controls placed on Panel() edit the current
// record in its panel, and the other panels show the same controls' values for their
// records.
class TDBCtrlGrid : public QWidget {
  Q_OBJECT
public:
  explicit TDBCtrlGrid(QWidget* Parent = nullptr);
  ~TDBCtrlGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const;
  // The panel that holds the controls; it moves to the current record's place.
  QWidget* Panel() const { return FPanel; }
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int PanelWidth() const { return FPanelWidth; }
  int PanelHeight() const { return FPanelHeight; }
  void SetPanelSize(int Width, int Height);
  int PanelCount() const { return FRowCount * FColCount; }
  // The panel of the current record, and the record shown in panel 0.
  int PanelIndex() const;
  void SetPanelIndex(int Value);
  int TopRecord() const { return FTop; }
  QRect PanelRect(int Index) const;
  // What a panel shows of its record: the text of each control, in the order of the
  // controls on the panel (empty for a panel without record).
  QStringList PanelTexts(int Index) const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  class TCtrlGridLink;
  void Sync();
  void Relayout();
  QList<QWidget*> PanelControls() const;
  std::unique_ptr<TCtrlGridLink> FLink;
  QWidget* FPanel;
  QScrollBar* FScrollBar;
  int FRowCount = 3;
  int FColCount = 1;
  int FPanelWidth = 200;
  int FPanelHeight = 72;
  int FTop = 0;
  bool FSyncing = false;
};

// The framework's control grid.
class TQXSDBCtrlGrid : public TDBCtrlGrid {
  Q_OBJECT
public:
  explicit TQXSDBCtrlGrid(QWidget* Parent = nullptr) : TDBCtrlGrid(Parent) {}
};
