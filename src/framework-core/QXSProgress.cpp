/*
 * Runs a piece of work under a modal progress window, on the same thread as the window. Execute
 * resets the window, queues the work and enters the modal loop, where the work then starts. The
 * work reports through SetPosition, which adds steps, redraws now and then and lets pending events
 * through. A cancel is only noted as a flag; SetPosition asks for confirmation and throws
 * EAbortProgress, which unwinds the work back into Execute. SetMax must set a nonzero count before
 * the first step.
 */
#include "QXSProgress.h"
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <cmath>

namespace {

const QString SEstimated = QStringLiteral("Tempo Estimado:   Restante= %1    Total= %2");
const QString SWait = QStringLiteral("Aguarde...");
constexpr int CancelTop = 104;

// A duration as a time of day "hh:nn:ss" (whole days dropped).
QString TimeOfDay(double Ms)
{
  // 90061000 ms are 90061 seconds; without the whole day 3661 remain, shown as 01:01:01.
  qint64 secs = static_cast<qint64>(std::floor(Ms / 1000.0));
  secs %= 86400;
  // A position past the maximum makes the remaining time negative, and % keeps the sign; -5
  // becomes 86395, shown as 23:59:55.
  if (secs < 0)
    secs += 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(secs / 3600, 2, 10, QLatin1Char('0'))
      .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Max must not be zero, which SetPosition checks beforehand. Halves go to the even number in the
// default rounding mode: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
int ProgressPercent(int Position, int Max)
{
  return static_cast<int>(std::nearbyint(static_cast<double>(Position) / Max * 100.0));
}

// Assumes the steps still to come take as long as the average so far: 25 of 100 after 5000 ms is
// 200 ms a step, so 15 seconds remain of 20. At position 0 there is no average and both times are
// zero.
QString ProgressEstimateText(int Position, int Max, qint64 ElapsedMs)
{
  const double perStep = Position != 0 ? static_cast<double>(ElapsedMs) / Position : 0.0;
  return SEstimated.arg(TimeOfDay((static_cast<double>(Max) - Position) * perStep), TimeOfDay(Max * perStep));
}

// ---------------------------------------------------------------------------
// TfQXSProgress

TfQXSProgress::TfQXSProgress(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fQXSProgress"));
  SetBorderStyle(bsDialog);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowSystemMenuHint, false);
  Position = poScreenCenter;
  SetCaption(QStringLiteral("Processando"));
  SetClientSize(426, 135);

  cMessage = new QLabel(SWait, this);
  cMessage->setObjectName(QStringLiteral("cMessage"));
  cMessage->setGeometry(8, 8, 330, 16);
  cInc = new QLabel(QStringLiteral("0%"), this);
  cInc->setObjectName(QStringLiteral("cInc"));
  cInc->setAlignment(Qt::AlignCenter);
  cInc->setGeometry(8, 30, 330, 16);
  cProgressBar = new QProgressBar(this);
  cProgressBar->setObjectName(QStringLiteral("cProgressBar"));
  cProgressBar->setRange(0, 100);
  cProgressBar->setValue(0);
  cProgressBar->setTextVisible(false);
  cProgressBar->setGeometry(8, 50, 330, 18);
  cEstimated = new QLabel(SEstimated.arg(QStringLiteral("00:00:00"), QStringLiteral("00:00:00")), this);
  cEstimated->setObjectName(QStringLiteral("cEstimated"));
  cEstimated->setGeometry(8, 76, 410, 16);
  cAnimate = new QLabel(this);
  cAnimate->setObjectName(QStringLiteral("cAnimate"));
  cAnimate->setAlignment(Qt::AlignCenter);
  cAnimate->setGeometry(350, 8, 68, 40);
  btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(175, CancelTop, 75, 25);
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));

  FAnimation = new QTimer(this);
  FAnimation->setInterval(100);
  connect(FAnimation, &QTimer::timeout, this, [this] {
    static const QString frames[] = {QStringLiteral("|"), QStringLiteral("/"), QStringLiteral("-"),
                                     QStringLiteral("\\")};
    // Counts from 0 to 11; as 12 is a multiple of the four frames, the wrap shows no jump.
    FFrame = (FFrame + 1) % 12;
    cAnimate->setText(frames[FFrame % 4]);
  });
}

// During the work the window must stay open, so the click only leaves a request for the next
// SetPosition.
void TfQXSProgress::btnCancelClick()
{
  if (FWorking)
    FCancelRequested = true;
  else
    SetModalResult(mrCancel);
}

void TfQXSProgress::StartAnimation(bool On)
{
  if (On)
    FAnimation->start();
  else
    FAnimation->stop();
}

void TfQXSProgress::closeEvent(QCloseEvent* Event)
{
  // while the work runs, closing the window asks for a cancel
  if (FWorking) {
    Event->ignore();
    // Execute disables the button when cancelling is not allowed, and closing the window then has
    // no effect either.
    if (btnCancel->isEnabled())
      FCancelRequested = true;
    return;
  }
  TForm::closeEvent(Event);
}

// ---------------------------------------------------------------------------
// TQXSProgress

TQXSProgress::TQXSProgress(QObject* Owner) : QObject(Owner), FWindow(new TfQXSProgress) {}

// The window is created without a parent, so nothing else deletes it.
TQXSProgress::~TQXSProgress() { delete FWindow; }

void TQXSProgress::SetAbsoluteInc(bool Value)
{
  FAbsoluteInc = Value;
  FWindow->FAbsolute = Value;
}

void TQXSProgress::SetMessage(const QString& Value)
{
  FMessage = Value;
  FWindow->cMessage->setText(Value);
  // Drawn at once, because the running work keeps the event loop from doing so until its next
  // step.
  FWindow->cMessage->repaint();
}

void TQXSProgress::SetCaption(const QString& Value)
{
  FCaption = Value;
  FWindow->SetCaption(Value);
}

// Starts the count and the clock afresh, so work in several phases can call it for each. The zero
// countdown makes the next step redraw.
void TQXSProgress::SetMax(int Count)
{
  MaxCount = Count;
  FWindow->FMax = Count;
  FWindow->FPosition = 0;
  FWindow->FRefreshCountdown = 0;
  FWindow->FStartTime = QDateTime::currentDateTime();
}

bool TQXSProgress::Execute()
{
  TfQXSProgress* w = FWindow;
  w->FStartTime = QDateTime::currentDateTime();
  w->FWork = OnExecute;
  w->FRefreshCountdown = 0;
  w->FCancelRequested = false;
  w->cProgressBar->setValue(0);
  if (!FCaption.isEmpty())
    w->SetCaption(FCaption);
  w->cMessage->setText(SWait);
  w->cEstimated->setText(SEstimated.arg(QStringLiteral("00:00:00"), QStringLiteral("00:00:00")));
  w->cInc->setText(FAbsoluteInc ? QString() : QStringLiteral("0%"));
  w->StartAnimation(false);
  w->btnCancel->setEnabled(CanCancel);
  // Without a cancel button the window ends where the button would begin.
  w->SetClientSize(426, CanCancel ? 135 : CancelTop);
  w->btnCancel->setVisible(CanCancel);

  // the work starts once the window is on screen, inside its modal loop
  QTimer::singleShot(0, w, [w] {
    w->StartAnimation(true);
    w->repaint();
    w->FWorking = true;
    int result = mrOk;
    try {
      if (w->FWork)
        w->FWork(w);
      // Reached only when the work ends without an exception.
      QApplication::beep();
    } catch (const EAbortProgress&) {
      result = mrCancel;
    } catch (...) {
      // Any other error is reported here and, for the caller of Execute, ends like a cancel with
      // false.
      result = mrCancel;
      Application->HandleException(std::current_exception());
    }
    // Cleared before the window is closed, so that the button and closeEvent stop treating a close
    // as a cancel request.
    w->FWorking = false;
    w->StartAnimation(false);
    w->SetModalResult(result);
  });
  return w->ShowModal() == mrOk;
}

void TQXSProgress::RepaintFigures()
{
  TfQXSProgress* w = FWindow;
  const int percent = ProgressPercent(w->FPosition, w->FMax);
  const qint64 elapsed = w->FStartTime.msecsTo(QDateTime::currentDateTime());
  w->cEstimated->setText(ProgressEstimateText(w->FPosition, w->FMax, elapsed));
  w->cInc->setText(w->FAbsolute ? QStringLiteral("%1/%2").arg(w->FPosition).arg(w->FMax)
                                : QStringLiteral("%1%").arg(percent));
  // The bar is held within 0 to 100, while the label may show more when the work passes its
  // maximum.
  w->cProgressBar->setValue(qBound(0, percent, 100));
}

// Steps is added to the position, it is not the new position itself.
void TQXSProgress::SetPosition(int Steps)
{
  TfQXSProgress* w = FWindow;
  int position = 0;
  if (__builtin_add_overflow(w->FPosition, Steps, &position))
    throw Exception(QStringLiteral("Integer overflow"));
  w->FPosition = position;
  if (w->FRefreshCountdown <= 0) {
    if (w->FMax == 0)
      throw Exception(QStringLiteral("QXSProgress: Falta informar o valor de MaxCount"));
    RepaintFigures();
    // Limits redraws to about 500 in a run: with a maximum of 10000 the next 20 calls only count
    // down and the 21st draws. Below 500 each call draws.
    w->FRefreshCountdown = w->FMax / 500;
  } else {
    --w->FRefreshCountdown;
  }
  // Lets a click on the button or a close arrive, so the flag tested next can be set. Other events
  // run here too, in the middle of the work.
  QCoreApplication::processEvents();
  if (w->FCancelRequested) {
    if (MessageDlg(QStringLiteral("Confirma o cancelamento do processo?"), mtConfirmation, mbYes | mbNo) == mrYes)
      throw EAbortProgress(QStringLiteral("Processo interrompido pelo usuário"));
    // After a "no" the work goes on, and the question returns only with a new request.
    w->FCancelRequested = false;
  }
}

// Meant for use inside a catch block: it rethrows the exception being handled to test its type.
// Outside of one the answer is false.
bool TQXSProgress::Aborted()
{
  const std::exception_ptr e = std::current_exception();
  if (!e)
    return false;
  try {
    std::rethrow_exception(e);
  } catch (const EAbortProgress&) {
    return true;
  } catch (...) {
    return false;
  }
}
