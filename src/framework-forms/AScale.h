#pragma once
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>

class TForm;

// Enlarges or shrinks its form, when the form is created, by the ratio between the
// screen and the resolution the form was designed for.
class TAutoScale : public QObject {
  Q_OBJECT
public:
  // Owner: the form to scale (at run time it must be one).
  explicit TAutoScale(QObject* Owner);

  int ScreenWidth = 0;
  int ScreenHeight = 0;
  bool AjustToLow = true;
  bool AjustToHigh = false;

  // Whether a screen of this width asks for an adjustment.
  bool NeedsAdjust(int ScreenW) const;
  // Scales the form for a screen of the given size (when an adjustment is asked for).
  void AdjustForm(const QSize& Screen);
  // The adjustment for the screen, once: when the form is created (in front of its own
  // creation handler) or at the latest when it is first shown.
  void AdjustAtCreation();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QPointer<TForm> FForm;
  bool FDone = false;
};

// Whole number nearest to Value, halves up (truncation after adding 0.5).
int AutoScaleRound(double Value);
