#pragma once
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TQXSProgress;

// A cancel of a progress confirmed by the user.
class EAbortProgress : public Exception {
public:
  using Exception::Exception;
};

// The progress window: message, count, bar, estimate, animation and the cancel button.
class TfQXSProgress : public TForm {
  Q_OBJECT
public:
  explicit TfQXSProgress(QWidget* Owner = nullptr);

  QLabel* cMessage;
  QLabel* cInc;
  QProgressBar* cProgressBar;
  QLabel* cEstimated;
  QLabel* cAnimate;
  QPushButton* btnCancel;

  bool Working() const { return FWorking; }
  bool CancelRequested() const { return FCancelRequested; }
  // As a press of the cancel button.
  void RequestCancel() { FCancelRequested = true; }

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  friend class TQXSProgress;
  void btnCancelClick();
  void StartAnimation(bool On);

  std::function<void(QObject* Sender)> FWork;
  QDateTime FStartTime;
  int FMax = 0;
  int FPosition = 0;
  int FRefreshCountdown = 0;
  bool FAbsolute = false;
  bool FWorking = false;
  bool FCancelRequested = false;
  int FFrame = 0;
  QTimer* FAnimation;
};

// Runs a long work inside the modal progress window. The work calls SetMax with the
// number of items and SetPosition(1) per item; a confirmed cancel raises
// EAbortProgress inside SetPosition.
class TQXSProgress : public QObject {
  Q_OBJECT
public:
  explicit TQXSProgress(QObject* Owner = nullptr);
  ~TQXSProgress() override;

  bool AbsoluteInc() const { return FAbsoluteInc; }
  void SetAbsoluteInc(bool Value);
  QString Message() const { return FMessage; }
  void SetMessage(const QString& Value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  bool CanCancel = false;
  std::function<void(QObject* Sender)> OnExecute;
  int MaxCount = 0;

  // True when the work ran to its end; False when it was cancelled or failed (a
  // failure other than a cancel is shown by the application's exception display).
  bool Execute();
  void SetMax(int Count);
  void SetPosition(int Steps);
  // True when the exception being handled now is an EAbortProgress.
  static bool Aborted();

  TfQXSProgress* Window() const { return FWindow; }

private:
  void RepaintFigures();
  TfQXSProgress* FWindow;
  bool FAbsoluteInc = false;
  QString FMessage;
  QString FCaption;
};

// The estimate line for Position of Max steps done in ElapsedMs.
QString ProgressEstimateText(int Position, int Max, qint64 ElapsedMs);
// The percentage shown, halves to the even neighbour.
int ProgressPercent(int Position, int Max);
