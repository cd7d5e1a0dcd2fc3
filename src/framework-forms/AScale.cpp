/*
 * Scales a form, its font and its child controls once, by the ratio between the primary screen and
 * the design resolution. The constructor hooks the form's creation handler and also filters its
 * events, and both paths meet in AdjustAtCreation, where FDone lets only the first one through.
 * The design size must therefore be set before the form is created.
 */
#include "AScale.h"
#include "QXSForm.h"
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLayout>

int AutoScaleRound(double Value) { return int(Value + 0.5); }

namespace {

void SetFontSize(QWidget* W, double Factor)
{
  // A Qt font has either a point size or a pixel size, the other one being -1, so the size in use
  // is the one scaled.
  QFont f = W->font();
  if (f.pointSizeF() > 0)
    f.setPointSize(AutoScaleRound(f.pointSizeF() * Factor));
  else if (f.pixelSize() > 0)
    f.setPixelSize(AutoScaleRound(f.pixelSize() * Factor));
  W->setFont(f);
}

// The children's bounds scaled by M / D, as the toolkit's proportional scaling does;
// controls placed by a layout follow their layout.
void ScaleChildren(QWidget* Parent, int M, int D)
{
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow())
      continue;
    const bool managed = Parent->layout() && Parent->layout()->indexOf(w) >= 0;
    if (!managed) {
      const QRect r = w->geometry();
      // Edges are scaled, not widths, so neighbours stay in touch despite the truncation. At 1280
      // / 1024, a control at 5 with width 10 runs from 6 to 18, and one starting at 15 also begins
      // at 18.
      const int left = r.left() * M / D, top = r.top() * M / D;
      const int right = (r.left() + r.width()) * M / D, bottom = (r.top() + r.height()) * M / D;
      w->setGeometry(left, top, right - left, bottom - top);
    }
    // Controls placed by a layout are entered too, since their own children may have fixed
    // positions.
    ScaleChildren(w, M, D);
  }
}

}  // namespace

TAutoScale::TAutoScale(QObject* Owner) : QObject(Owner), FForm(qobject_cast<TForm*>(Owner))
{
  if (!FForm)
    throw Exception(QStringLiteral("TAutoScale deve pertencer a um formulário"));
  FForm->installEventFilter(this);
  // Scale in front of the form's own creation handler.
  if (auto* form = qobject_cast<TfQXSForm*>(FForm.data())) {
    QPointer<TAutoScale> self(this);
    // The scaler may be freed before the form is created; the earlier handler still runs then. A
    // handler assigned later replaces this wrapper, and the event filter does the scaling instead.
    form->OnCreate = [self, previous = std::move(form->OnCreate)](TForm* Sender) {
      if (self)
        self->AdjustAtCreation();
      if (previous)
        previous(Sender);
    };
  }
}

void TAutoScale::AdjustAtCreation()
{
  if (FDone)
    return;
  // Set before the work, so events raised by the scaling itself do not start it again.
  FDone = true;
  if (QScreen* s = QGuiApplication::primaryScreen())
    AdjustForm(s->size());
}

bool TAutoScale::NeedsAdjust(int ScreenW) const
{
  // Only the width decides. For a design width of 1024, a screen of 800 is adjusted by default,
  // one of 1920 only with AjustToHigh.
  return ScreenWidth > 0 && ScreenHeight > 0 &&
         ((AjustToLow && ScreenW < ScreenWidth) || (AjustToHigh && ScreenW > ScreenWidth));
}

void TAutoScale::AdjustForm(const QSize& Screen)
{
  if (!FForm || !NeedsAdjust(Screen.width()))
    return;
  TForm* form = FForm;
  const int W = form->width(), H = form->height();
  if (W <= 0 || H <= 0)
    return;
  const int w = AutoScaleRound(double(Screen.width()) * W / ScreenWidth);
  const int h = AutoScaleRound(double(Screen.height()) * H / ScreenHeight);
  const double f = double(w) / W;
  SetFontSize(form, f);
  const int top = AutoScaleRound(double(h) / H * form->y());
  const int left = AutoScaleRound(f * form->x());
  form->setGeometry(left, top, w + 3, h + 3);
  ScaleChildren(form, Screen.width(), ScreenWidth);
  for (QObject* o : form->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (c && !c->isWindow() && c->testAttribute(Qt::WA_SetFont))
      SetFontSize(c, f);
  }
}

bool TAutoScale::eventFilter(QObject* Watched, QEvent* Event)
{
  if (!FDone && Watched == FForm && (Event->type() == QEvent::Polish || Event->type() == QEvent::Show)) {
    RunGuarded([this] { AdjustAtCreation(); });
  }
  return QObject::eventFilter(Watched, Event);
}
