#pragma once
#include "QXSControls.h"
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QFocusEvent;
class QKeyEvent;
class QTimer;
class TDataLink;
class TDataSet;
class TDataSource;
class TField;
class TPopupDataList;

// Names in a ";" list: 0 for an empty text, else 1 + the ";" that are not the last character.
int FieldNameCount(const QString& Names);
// The part before the first ";" (all of it without ";").
QString FirstFieldName(const QString& Names);
// The part after the last ";" (all of it without ";").
QString LastFieldName(const QString& Names);
// Arrays (QVariantList) compare element by element; an array against a value compares
// its first element; plain values must have the same type and value. Errors: unequal.
bool KeyValuesEqual(const QVariant& A, const QVariant& B);
// The values of the fields, in list order.
QVariantList FieldValues(const QList<TField*>& Fields);

// The clock of the incremental search (milliseconds); replaceable for tests.
extern std::function<qint64()> LookupSearchClock;

class TPopupDataList;
enum TDropDownAlign : int;

// A key held in one or more fields of the edited record, bound to the rows of a list
// dataset. The key value is null, one value, or a QVariantList with one element per
// key-receiving field.
class TQXSLookupControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSLookupControl(QWidget* Parent = nullptr);
  ~TQXSLookupControl() override;

  TQXSComponentState ComponentState;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  QString DataField() const { return FDataFieldName; }
  void SetDataField(const QString& Value);
  QString KeyField() const { return FLookupMode ? QString() : FKeyFieldName; }
  virtual void SetKeyField(const QString& Value);
  QString ListField() const { return FListFieldName; }
  virtual void SetListField(const QString& Value);
  int ListFieldIndex() const { return FListFieldIndex; }
  void SetListFieldIndex(int Value);
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* Value);
  TDataSet* ListDataSet() const;
  void SetListDataSet(TDataSet* Value);
  bool ReadOnly() const;
  virtual void SetReadOnly(bool Value);
  int MaxDisplayWidth() const { return FMaxDisplayWidth; }
  virtual void SetMaxDisplayWidth(int Value) { FMaxDisplayWidth = Value; }

  QVariant KeyValue() const;
  void SetKeyValue(const QVariant& Value);
  // Writes a key into the record (the key value itself when no field receives it).
  void SelectKeyValue(const QVariant& Value);
  bool LocateKey();
  bool CanModify() const;
  // One typed character of the incremental search.
  void ProcessSearchKey(QChar Key);
  // The keys and focus of an inner edit (TQXS_LSK_MaskEdit) come here; true when the key
  // was consumed.
  virtual bool InnerKeyPress(QKeyEvent*) { return false; }
  virtual void InnerKeyRelease(QKeyEvent*) {}
  virtual void InnerFocusIn(QFocusEvent*) {}
  virtual void InnerFocusOut(QFocusEvent*) {}

  bool ListActive() const { return FListActive; }
  bool LookupMode() const { return FLookupMode; }
  TField* LookupField() const { return FLookupField; }
  TField* DisplayField() const { return FListField; }
  const QList<TField*>& DataFields() const { return FDataFields; }
  const QList<TField*>& KeyReceivingFields() const { return FKeyReceivingFields; }
  const QList<TField*>& KeyFields() const { return FKeyFields; }
  const QList<TField*>& ListFields() const { return FListFields; }
  QString SearchText() const { return FSearchText; }
  void SetSearchText(const QString& Value) { FSearchText = Value; }
  TDataLink* DataLink() const;
  TDataLink* ListLink() const;
  // The list dataset as the list link sees it.
  TDataSet* ListLinkDataSet() const;

  std::function<void(QObject* Sender)> OnClick;
  std::function<void(QObject* Sender)> OnDblClick;

protected:
  virtual void DataLinkChanged(TField* Field);
  virtual void KeyValueChanged();
  virtual void ListFieldsChanged();
  virtual void ListDataChanged() {}
  virtual void UpdateDataFields();
  virtual void DataLinkEditingChanged();
  // The edited record is about to be posted: a control holding typed text writes it.
  virtual void UpdateRecordData() {}
  void SetLookupMode(bool Value);
  void EnsureNoCircularLink();
  void SetListActive(bool Value) { FListActive = Value; }
  // Unbinds the list dataset in any mode (for destruction: never raises).
  void ReleaseListDataSet();
  // The key field names as set (also in lookup-field mode).
  QString KeyFieldName() const { return FKeyFieldName; }
  // Fills the drop-down List from the list source (key, list fields, current key) and
  // shows it under the control.
  void ShowListDropDown(TPopupDataList* List, const QPalette& Palette, int Width, int Rows, TDropDownAlign Align);
  bool Loading() const { return ComponentState.testFlag(csLoading); }
  // Raised after the data link's editing state changed.
  std::function<void()> FEditingChangeHook;
  QFont FRememberedFont;

private:
  class TDataSourceLink;
  class TListSourceLink;
  friend class TDataSourceLink;
  friend class TListSourceLink;
  void BindListLink();
  std::unique_ptr<TDataSource> FInternalListSource;
  QPointer<TDataSource> FListSource;
  QPointer<TDataSet> FListDataSet;
  std::unique_ptr<TListSourceLink> FListLink;
  std::unique_ptr<TDataSourceLink> FDataLink;
  QString FDataFieldName, FKeyFieldName, FListFieldName;
  int FListFieldIndex = 0;
  TField* FLookupField = nullptr;
  QList<TField*> FDataFields, FKeyReceivingFields, FKeyFields, FListFields;
  TField* FListField = nullptr;
  QVariant FKeyValue;
  QString FSearchText;
  bool FLookupMode = false;
  bool FListActive = false;
  int FMaxDisplayWidth = 0;
};

// The rows of the list dataset in a list box.
class TQXSLookupListBox : public TQXSLookupControl {
  Q_OBJECT
public:
  enum TBorderStyle { bsNone, bsSingle };
  explicit TQXSLookupListBox(QWidget* Parent = nullptr);
  ~TQXSLookupListBox() override;

  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  QString DisplayText() const { return FDisplayText; }
  bool IsPopup() const { return FPopup; }
  // Row of the list dataset's current record among the visible ones, and rows filled.
  int ActiveRow() const { return FRecordIndex; }
  int RecordCount() const { return FRecordCount; }
  int TopIndex() const { return FTop; }
  bool KeySelected() const { return FKeySelected; }
  int RowHeight() const;
  // The list moves by Delta rows (or to an end) and the current row's key is selected.
  void MoveSelection(int Delta, bool ToFirst = false, bool ToLast = false);
  void SelectRowAt(int Y);
  void ScrollCommand(int Command);  // 0 line up, 1 line down, 2 page up, 3 page down, 4 first, 5 last
  int ScrollPosition() const { return FScrollPos; }
  int ScrollMax() const { return FScrollMax; }

protected:
  void KeyValueChanged() override;
  void ListFieldsChanged() override;
  void ListDataChanged() override;
  void UpdateScrollBar();
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  int FrameHeight() const;
  void SnapHeight();
  bool FPopup = false;

private:
  void StopTracking();
  void TimerScroll();
  int FRecordIndex = 0;
  int FRecordCount = 0;
  int FTop = 0;
  int FRowCount = 7;
  TBorderStyle FBorderStyle = bsSingle;
  bool FKeySelected = false;
  bool FTracking = false;
  bool FLockPosition = false;
  int FMousePos = 0;
  int FScrollPos = 0;
  int FScrollMax = 0;
  int FTimerDelta = 0;
  QTimer* FTimer = nullptr;
  QString FDisplayText;
};

// The list in a borderless window that drops down under a combo.
class TPopupDataList : public TQXSLookupListBox {
  Q_OBJECT
public:
  explicit TPopupDataList(QWidget* Parent = nullptr);
  std::function<void(TPopupDataList* Sender, QMouseEvent* Event)> OnMouseUp;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

enum TDropDownAlign : int { daLeft, daRight, daCenter };

// Shows the displayed field of the key's row and drops the list down.
class TQXSLookupComboBox : public TQXSLookupControl {
  Q_OBJECT
public:
  explicit TQXSLookupComboBox(QWidget* Parent = nullptr);
  ~TQXSLookupComboBox() override;

  QString Text() const { return FText; }
  int DropDownRows = 7;
  int DropDownWidth = 0;
  TDropDownAlign DropDownAlign = daLeft;
  bool ListVisible() const { return FListVisible; }
  TPopupDataList* DataList() const { return FDataList; }
  void SetMaxDisplayWidth(int Value) override;
  virtual void DropDown();
  virtual void CloseUp(bool Accept);

  std::function<void(QObject* Sender)> OnDropDown;
  std::function<void(QObject* Sender)> OnCloseUp;

protected:
  void KeyValueChanged() override;
  void ListFieldsChanged() override;
  void paintEvent(QPaintEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  int ButtonWidth() const;
  void ForceHeight();
  // Keys of the combo itself; true when handled.
  virtual bool ComboKey(QKeyEvent* Event);
  void ListMouseUp(TPopupDataList* Sender, QMouseEvent* Event);

private:
  void StopTracking();
  TPopupDataList* FDataList;
  QString FText;
  bool FListVisible = false;
  // keys moved the open list: leaving the control keeps the row they chose
  bool FListKeyed = false;
  bool FPressed = false;
  bool FTracking = false;
};

// ---------------------------------------------------------------------------
// The framework's lookup controls: focus rule, refresh (Ctrl+R), edit-time filtering.

class TQXSDBLookupComboBox : public TQXSLookupComboBox {
  Q_OBJECT
public:
  explicit TQXSDBLookupComboBox(QWidget* Parent = nullptr);
  ~TQXSDBLookupComboBox() override;
  // The lookup field's dataset in lookup-field mode, else the list source's, else ListDataSet.
  TDataSet* ListDataSet() const;
  void SetListFiltered(bool Value);
  void DropDown() override;
  void CloseUp(bool Accept) override;
  // Ctrl+R: a table refreshes, a query or a client dataset with a provider reopens.
  void RefreshList();
  bool CanFocus() const;
  void SetFocus();

protected:
  bool ComboKey(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void EditingStateChanged();
  bool FOwnHint = false;
};

class TQXSDBLookupListBox : public TQXSLookupListBox {
  Q_OBJECT
public:
  explicit TQXSDBLookupListBox(QWidget* Parent = nullptr);
  bool CanFocus() const;
  void SetFocus();

protected:
  void focusInEvent(QFocusEvent* Event) override;
};

// Places the drop-down list under the control (above it when it would pass the
// screen's bottom) and shows it without activating it.
void ShowDropDownList(QWidget* Control, TPopupDataList* List, TDropDownAlign Align);

// Reopens a framework query with a base table when it is marked for refresh.
void ReopenLookupList(TDataSet* DataSet);
