#pragma once
#include "QXSControls.h"
#include <QtWidgets/QListWidget>

// A check list bound to one integer field: item i shows bit i of the field's value
// (item 0 is 1, item 1 is 2 ...). Only a left click in the check column or the space bar
// toggles an item, which puts the record into edit; the field is written when the
// control is left or the record posted. A record that cannot be edited changes nothing.
class TQXSDBBinCheckListBox : public QListWidget, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBBinCheckListBox(QWidget* Parent = nullptr);
  ~TQXSDBBinCheckListBox() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  // The item texts; their order fixes the bits. The checks follow the field again.
  void SetItems(const QStringList& Items);
  bool Checked(int Index) const;
  bool ReadOnly() const { return FDataLink.ReadOnly; }
  void SetReadOnly(bool Value) { FDataLink.ReadOnly = Value; }
  // The sum of 2^i over the checked items; beyond a 32-bit integer it is an overflow error.
  qint64 Valor() const;
  // Width of the check column at the left of each item.
  int CheckWidth() const;
  // Toggles an item as a taken click does; false when the record cannot be edited.
  bool Toggle(int Index);
  void DoExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void UpdateData();
  bool PodeEditar();
  TFieldDataLink FDataLink;
  bool FSetting = false;
};
