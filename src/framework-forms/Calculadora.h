#pragma once
#include "ui/Forms.h"
#include <QtCore/QPointer>
#include <QtCore/QStringList>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The value handed to the calculator and, after a transfer, the value it returned.
class TCalc : public QObject {
  Q_OBJECT
public:
  explicit TCalc(QObject* Owner = nullptr) : QObject(Owner) {}
  double Value = 0;
};

// The desk calculator: algebraic input with precedence and parentheses, a tape, ten
// memory registers, an hours mode, and the transfer of its result into the field that
// was active when it was opened. Every key, from a button or the keyboard, goes
// through Key: digits, "," or ".", "+-*/%()=", the commands "CSLRTFNX", the
// characters KeyBackspace and KeyEscape.
class Tfrmcalc : public TForm {
  Q_OBJECT
public:
  static constexpr QChar KeyBackspace = QChar(8);
  static constexpr QChar KeyEscape = QChar(27);
  static constexpr int MaxStack = 50;
  static constexpr int MaxParens = 20;
  static constexpr int VisorWidth = 16;

  explicit Tfrmcalc(QWidget* Owner = nullptr);

  QLineEdit* edtvisor;
  QLineEdit* edtstatus;
  QLineEdit* edtparent;
  QWidget* PanelFita;
  QPlainTextEdit* mmtape;
  QMenu* PopupFita;
  QPushButton* btntimes;
  QPushButton* btndivide;
  QPushButton* btnplus;
  QPushButton* btnminus;
  QPushButton* btnpercent;
  QPushButton* btnleftpar;
  QPushButton* btnrigthpar;
  QPushButton* btnequal;
  QPushButton* btnclear_new;
  QPushButton* btnsto_on;
  QPushButton* btnrcl_off;
  QPushButton* btnsqroot_print;
  QPushButton* btnchgsign;
  QPushButton* btntape;
  QPushButton* NcBut;
  QPushButton* TransfBut;
  QPushButton* btnDigits[10];  // btn0 ... bnt9
  QPushButton* btnpoint;
  QPushButton* BSBut;
  QPushButton* SpeedButton1;  // hours mode

  void Key(QChar Key);
  void Keys(const QString& Keys);

  double CurrentValue() const { return FValue; }
  void SetCurrentValue(double Value);
  double Result() const { return FResult; }
  bool Transferred() const { return FTransferred; }
  double Register(int Index) const { return FRegisters[Index]; }
  bool HoursMode() const { return FHoursMode; }
  void SetHoursMode(bool Value);
  bool TapeVisible() const { return FTapeVisible; }
  void SetTapeVisible(bool Value);
  int ParenDepth() const { return FParenDepth; }
  QString VisorText() const;
  QStringList TapeLines() const;
  // The target of a transfer (by default the active control when the window was made).
  QWidget* Target() const { return FTarget; }
  void SetTarget(QWidget* Value) { FTarget = Value; }

  // The value shown on the display, right-aligned in 16 characters.
  static QString FormatVisor(double Value, bool* Overflow = nullptr);
  // Minutes of a value h.mm of the hours mode, and back.
  static qint64 HoursToMinutes(double Value);
  static double MinutesToHours(qint64 Minutes);

  // The tape's pop-up menu.
  void LimparFita();
  void ImprimirFita();
  // Text of the tape's printout.
  QStringList TapePrintLines() const;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;
  bool event(QEvent* Event) override;

private:
  struct TOperator {
    QChar Key;
    int Precedence = 0;
    double Value = 0;
  };
  void Clear();
  bool Command(QChar Key, bool& Handled);
  bool NumberEntry(QChar Key);
  bool EntryValid(QChar Key) const;
  void RefreshVisor();
  void AddTape(const QString& Line);
  void ReplaceLastTape(const QString& Line);
  bool PushValue(double Value);
  bool PopValue(double& Value);
  bool PushOperator(QChar Key, int Precedence);
  bool Apply();
  bool ApplyWhile(int Precedence);
  bool BinaryOperator(QChar Key, int Precedence);
  bool Equal();
  void Transfer();
  void NestedCalculator();
  void ShowMessageBox(const QString& Text, const QString& Caption);
  QString EntryVisor() const;
  QString TransferText() const;
  void UpdateHoursButtons();

  double FValue = 0;
  double FResult = 0;
  bool FTransferred = false;
  QList<TOperator> FOperators;
  QList<double> FValues;
  int FParenDepth = 0;
  // Entry being typed: its digits with the separator as ".", and its sign.
  QString FEntry;
  bool FEntryNegative = false;
  bool FEntrySeparator = false;
  bool FEntering = false;
  QChar FLastKey;
  QChar FLastOperator;
  enum { mmNone, mmStore, mmRecall } FMemoryMode = mmNone;
  double FRegisters[10] = {};
  bool FTapeVisible = false;
  bool FResultShown = true;
  bool FAfterParen = false;
  bool FOverflow = false;
  bool FHoursMode = false;
  QPointer<QWidget> FTarget;
};

// Opens the calculator with the component's value; after a transfer the component
// gets the result. True when the user transferred.
bool ExecutaCalculadora(TCalc* Calc, bool ShowTape = true);
