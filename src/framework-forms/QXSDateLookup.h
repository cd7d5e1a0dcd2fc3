#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>

class QCalendarWidget;
class QFrame;
class QLabel;
class QWidget;

// The borderless date picker shown under a date edit: a month calendar and, when
// allowed, a column of dynamic dates (date macros).
class TfdDateLookup : public TForm {
  Q_OBJECT
public:
  explicit TfdDateLookup(QWidget* Owner = nullptr);
  ~TfdDateLookup() override;

  // Prepares, places (screen coordinates) and shows the picker modally.
  int ShowDateLookup(int X, int Y, bool AllowDynamicDates, const QString& DateText);
  // The text given, or the calendar's date when it is empty; closes with mrOk.
  void Choose(const QString& Text);
  void Cancel();
  QString ResultText() const { return FResultText; }
  bool OverDays() const { return FOverDays; }
  // The calendar's mouse position (calendar coordinates): over the days or over the header.
  void CalendarMouseMove(int Y);
  void CalendarClick();
  // Keys seen by the form before its controls; true when handled.
  bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
  bool FormKeyPress(int Key);
  // The macro of a link label (empty for other components).
  static QString MacroOf(const QString& LabelName);
  // Height of the calendar's header (month navigation and weekday names).
  int CalendarHeaderHeight() const;
  // The full width (with the dynamic dates column).
  static int FullWidth() { return 262; }
  static int DynamicDatesWidth() { return 80 + 2; }

  QWidget* pnlForm;
  QFrame* pnlDatasDinamicas;
  QLabel* Title;
  QLabel* vOntem;
  QLabel* vHoje;
  QLabel* vAmanha;
  QLabel* vNaSemana;
  QLabel* vNoMes;
  QLabel* vNoAno;
  QFrame* Separator;
  QWidget* pnlCalendario;
  QCalendarWidget* Calendar;
  QLabel* vCancelar;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void LinkClick(QLabel* Link);
  void SetCalendarDate(const QDate& Date);
  QString FResultText;
  bool FOverDays = false;
  bool FDynamic = true;
};
