#pragma once
#include "QXSControls.h"
#include <QtWidgets/QListWidget>

// A list of fixed texts bound to a field: the field's text selects its item, choosing an
// item writes its text into the field when the control is left or the record posted.
class TQXSDBListBox : public QListWidget, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBListBox(QWidget* Parent = nullptr);
  ~TQXSDBListBox() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  void SetItems(const QStringList& Items);
  int ItemIndex() const { return currentRow(); }
  bool ReadOnly() const { return FDataLink.ReadOnly; }
  void SetReadOnly(bool Value) { FDataLink.ReadOnly = Value; }
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBListBox*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }
  // Chooses an item as a click does (refused while the record cannot be edited).
  void Click(int Index);
  void DoExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void UpdateData();
  TFieldDataLink FDataLink;
  bool FSetting = false;
};
