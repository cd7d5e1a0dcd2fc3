#pragma once
#include "QXSControls.h"
#include <QtCore/QDateTime>
#include <QtWidgets/QLineEdit>
#include <functional>
#include <memory>

class QAction;

// Reads a text in the short date format (dd/mm/yyyy; a two-digit year falls in the
// century window), followed by a time (hh:mm or hh:mm:ss) when WithTime.
bool TryTextToDate(const QString& Text, bool WithTime, QDateTime& Out);
// A date in the short date format.
QString FormatDateShort(const QDate& Date);

// The data-aware date edit: typed with or without separators, checked against the
// range 01/01/1753 to 01/01/9999, with a button that opens the date picker.
class TQXSDBEditDate : public QLineEdit, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TQXSDBEditDate(QWidget* Parent = nullptr);
  ~TQXSDBEditDate() override;
  TFieldDataLink* GetDataLink() override { return &FDataLink; }

  QString EditText() const { return text(); }
  void SetEditText(const QString& Value) { setText(Value); }
  QString EditMask;
  bool EditTime = false;
  bool AllowDynamicDates = false;
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Replaces the picker when assigned (the button runs only this).
  std::function<void(TQXSDBEditDate* Sender)> OnCustomDlg;

  // Completes and checks the typed text; raises "<text> não é uma data válida".
  virtual QString NormalizeText();
  // The button: opens the picker under the edit.
  virtual void ShowCalendar();
  // Where the picker goes for an edit at the given screen rectangle, on a screen of
  // the given area.
  static QPoint PickerPlace(const QRect& EditRect, const QSize& PickerSize, const QRect& ScreenRect);
  // What leaving the control does (raises on a bad date; the field keeps its value).
  void DoExit();
  QAction* Button() const { return FButton; }
  bool CanFocus() const { return QXSCanFocus(const_cast<TQXSDBEditDate*>(this), Field()); }
  void SetFocus() { QXSSetFocus(this); }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void EditingChange();
  void UpdateData();
  void Change();
  bool IsBlankMask(const QString& Text) const;
  TFieldDataLink FDataLink;
  std::unique_ptr<TQXSDataLink> FMark;
  QAction* FButton = nullptr;
  bool FReadOnly = false;
  bool FSetting = false;
};
