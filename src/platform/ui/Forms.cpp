#include "Forms.h"
#include "Accessibility.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include "core/Exception.h"
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <climits>
#include <optional>

namespace {

// A form's sub-window. Qt's sub-window computes its minimum size, margins and frame regions
// again at every layout request of its own or of its form, eliding its title a dozen times
// each time: a request that finds what these are computed from as it was is left out, and
// the title is put off while the window is being made.
class TSubJanela : public QMdiSubWindow {
public:
  explicit TSubJanela(QWidget* Pai) : QMdiSubWindow(Pai) {}

  // No title until DaTitulo: "[*]" shows as none, and keeps the sub-window from taking its
  // form's title meanwhile.
  void AdiaTitulo()
  {
    FTituloAdiado = true;
    setWindowTitle(QStringLiteral("[*]"));
  }
  // The form's title, as the sub-window takes it.
  void DaTitulo()
  {
    if (!FTituloAdiado)
      return;
    FTituloAdiado = false;
    setWindowTitle(widget() ? widget()->windowTitle() : QString());
  }

protected:
  bool event(QEvent* E) override
  {
    // painted before its making ended (a dialog while the form shows): the title first
    if (E->type() == QEvent::Paint)
      DaTitulo();
    if (E->type() != QEvent::LayoutRequest)
      return QMdiSubWindow::event(E);
    if (Inalterada())
      return QWidget::event(E);
    const bool feito = QMdiSubWindow::event(E);
    Guarda();
    return feito;
  }
  bool eventFilter(QObject* O, QEvent* E) override
  {
    if (E->type() != QEvent::LayoutRequest || O != widget())
      return QMdiSubWindow::eventFilter(O, E);
    if (Inalterada())
      return false;
    const bool feito = QMdiSubWindow::eventFilter(O, E);
    Guarda();
    return feito;
  }

private:
  // What the frame is computed from (its being active aside), with the margins it left.
  struct TMedidas {
    const QWidget* Pai = nullptr;
    QSize Conteudo, Minimo, Tamanho;
    QMargins Margens;
    Qt::WindowStates Estado;
    Qt::WindowFlags Tipo;
    bool Visivel = false;
    const QStyle* Estilo = nullptr;
    QFont Fonte;
    bool operator==(const TMedidas&) const = default;
  };
  TMedidas Medidas() const
  {
    return {parentWidget(),    layout()->minimumSize(),
            minimumSize(),     size(),
            contentsMargins(), windowState() & ~Qt::WindowActive,
            windowFlags(),     isVisible(),
            style(),           font()};
  }
  bool Inalterada() const { return FGuardadas && layout() && Medidas() == *FGuardadas; }
  void Guarda()
  {
    FGuardadas.reset();
    if (layout())
      FGuardadas = Medidas();
  }
  std::optional<TMedidas> FGuardadas;
  bool FTituloAdiado = false;
};

// Forms and data modules alive, in creation order.
QList<TForm*>& FormList()
{
  static QList<TForm*> list;
  return list;
}

QList<TDataModule*>& DataModuleList()
{
  static QList<TDataModule*> list;
  return list;
}

// Forms in their modal loops, innermost last.
QList<TForm*>& ModalStack()
{
  static QList<TForm*> list;
  return list;
}

TModalFormHook& ModalHook()
{
  static TModalFormHook hook;
  return hook;
}

bool HasGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Brings a window forward (the offscreen platform has no window stack).
void BringToFront(QWidget* W)
{
  if (QGuiApplication::platformName() == u"offscreen")
    return;
  W->raise();
  W->activateWindow();
}

}  // namespace

// ---------------------------------------------------------------------------
// TForm

TForm::TForm(QWidget* Owner) : QWidget(Owner, Qt::Window)
{
  InstallIdleAccessibility();
  FormList() << this;
}

TForm::~TForm()
{
  FormList().removeOne(this);
  ModalStack().removeOne(this);
  if (FLoop)
    FLoop->quit();
  if (FSubWindow)
    FSubWindow->deleteLater();
}

QMdiArea* TForm::MdiArea() const { return FMdiArea; }
void TForm::SetMdiArea(QMdiArea* Area) { FMdiArea = Area; }
QMdiSubWindow* TForm::MdiSubWindow() const { return FSubWindow; }

void TForm::LeaveMdiArea()
{
  if (!FSubWindow)
    return;
  QMdiSubWindow* sub = FSubWindow;
  FSubWindow = nullptr;
  QWidget::hide();
  sub->setWidget(nullptr);
  setParent(Application->MainForm(), Qt::Window);
  sub->deleteLater();
  FFormStyle = fsNormal;
}

void TForm::SetCaption(const QString& Value)
{
  setWindowTitle(Value);
  if (FSubWindow)
    FSubWindow->setWindowTitle(Value);
}

void TForm::SetFormStyle(TFormStyle Value)
{
  FFormStyle = Value;
  setWindowFlag(Qt::WindowStaysOnTopHint, Value == fsStayOnTop);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
  FBorderStyle = Value;
  Qt::WindowFlags f =
      windowFlags() & ~(Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
  switch (Value) {
  case bsNone: f |= Qt::Window | Qt::FramelessWindowHint; break;
  case bsDialog: f |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
  case bsToolWindow:
  case bsSizeToolWin: f |= Qt::Tool; break;
  default: f |= Qt::Window; break;
  }
  setWindowFlags(f);
}

TWindowState TForm::WindowState() const
{
  const QWidget* w = FSubWindow ? static_cast<const QWidget*>(FSubWindow.data()) : this;
  if (w->isMinimized())
    return wsMinimized;
  if (w->isMaximized())
    return wsMaximized;
  return wsNormal;
}

void TForm::SetWindowState(TWindowState Value)
{
  QWidget* w = FSubWindow ? static_cast<QWidget*>(FSubWindow.data()) : this;
  switch (Value) {
  case wsMinimized: w->setWindowState(Qt::WindowMinimized); break;
  case wsMaximized: w->setWindowState(Qt::WindowMaximized); break;
  default: w->setWindowState(Qt::WindowNoState); break;
  }
}

void TForm::SetClientSize(int Width, int Height)
{
  resize(Width, Height);
  if (FBorderStyle == bsDialog)
    setFixedSize(Width, Height);
}

bool TForm::Visible() const { return FSubWindow ? FSubWindow->isVisible() && isVisible() : isVisible(); }

namespace {

// The size a window's contents need: its layout's hint, else the bounding box of its
// children placed by hand.
QSize ContentsSize(QWidget* W)
{
  QSize want;
  if (QLayout* l = W->layout()) {
    l->activate();
    want = W->sizeHint().expandedTo(W->minimumSizeHint());
  } else {
    const QRect kids = W->childrenRect();
    if (!kids.isEmpty())
      want = QSize(kids.right() + 8, kids.bottom() + 8);
  }
  return want.expandedTo(W->minimumSize()).boundedTo(W->maximumSize());
}

// The screen area a window may take: the main window's screen, else the primary one.
QRect AvailableArea(const QWidget* Near)
{
  QScreen* s = Near ? Near->screen() : nullptr;
  if (!s)
    s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

// Where the main window's menu bar ends on the screen; INT_MIN when it shows none.
int BelowMainMenus(const QWidget* Main)
{
  QLayout* l = Main && Main->isVisible() ? Main->layout() : nullptr;
  QWidget* bar = l ? l->menuBar() : nullptr;
  if (!bar || !bar->isVisible())
    return INT_MIN;
  return bar->mapToGlobal(QPoint(0, bar->height())).y();
}

// The screen area a window near Near may take: below the main window's menus.
QRect PlaceArea(const QWidget* Self, const QWidget* Near)
{
  QRect area = AvailableArea(Near);
  // a window over the main window leaves its menus in sight, while the screen has room
  TForm* main = Application->MainForm();
  if (main && main != Self) {
    const int below = BelowMainMenus(main);
    if (below > area.top() && below < area.top() + area.height() / 4)
      area.setTop(below);
  }
  return area;
}

// Brings a window that grew while it was shown back inside that area.
void KeepOnScreen(QWidget* W)
{
  if (!W->isVisible())
    return;
  if (QLayout* l = W->layout())
    l->activate();
  TForm* main = Application->MainForm();
  const QRect area = PlaceArea(W, main && main != W && main->isVisible() ? main : W);
  QRect frame = W->frameGeometry();
  if (area.isEmpty() || area.contains(frame))
    return;
  // what the window's set-up showed made it grow: squeezed to the area when it must be
  const QRect client = W->geometry();
  const QMargins around(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
  const QSize room = area.size().shrunkBy(around);
  if (W->width() > room.width() || W->height() > room.height()) {
    if (W->minimumWidth() > room.width() || W->minimumHeight() > room.height()) {
      if (QLayout* l = W->layout())
        l->setSizeConstraint(QLayout::SetNoConstraint);
      W->setMinimumSize(W->minimumSize().boundedTo(room));
    }
    W->resize(W->size().boundedTo(room));
    frame = W->frameGeometry();
  }
  const QPoint at(qMax(area.left(), qMin(frame.left(), area.right() + 1 - frame.width())),
                  qMax(area.top(), qMin(frame.top(), area.bottom() + 1 - frame.height())));
  if (at != frame.topLeft())
    W->move(at);
}

}  // namespace

void TForm::PlaceOnScreen()
{
  if (FSubWindow)
    return;
  TForm* main = Application->MainForm();
  QWidget* ref = nullptr;
  if (Position == poOwnerFormCenter && parentWidget() && parentWidget()->isVisible())
    ref = parentWidget()->window();
  if (!ref && main && main != this && main->isVisible())
    ref = main;
  const QRect area = PlaceArea(this, ref ? ref : this);
  // never smaller than what the contents need, never larger than the screen
  const QSize want = ContentsSize(this);
  QSize size = this->size();
  if (want.isValid())
    size = size.expandedTo(want);
  // the window frame and title take about this much around the client area
  const QMargins frame(8, 32, 8, 8);
  if (!area.isEmpty()) {
    const QSize room = area.size().shrunkBy(frame);
    // contents larger than the screen are squeezed rather than put out of reach
    if (minimumWidth() > room.width() || minimumHeight() > room.height()) {
      if (QLayout* l = layout())
        l->setSizeConstraint(QLayout::SetNoConstraint);
      setMinimumSize(minimumSize().boundedTo(room));
    }
    size = size.boundedTo(room).expandedTo(minimumSize());
  }
  if (size != this->size())
    resize(size);
  QPoint at = pos();
  const bool placed = FPlaced || (Position == poDesigned && testAttribute(Qt::WA_Moved));
  if (!placed) {
    const QRect centre = Position == poScreenCenter || !ref ? area : ref->geometry();
    if (!centre.isEmpty())
      at = centre.center() - QPoint(size.width() / 2, size.height() / 2);
  }
  FPlaced = true;
  if (!area.isEmpty()) {
    const QRect inner = area.marginsRemoved(frame);
    at.setX(qMax(inner.left(), qMin(at.x(), inner.right() + 1 - size.width())));
    at.setY(qMax(inner.top(), qMin(at.y(), inner.bottom() + 1 - size.height())));
  }
  if (at != pos())
    move(at);
}

void TForm::Show()
{
  const bool novaJanela = FFormStyle == fsMDIChild && !FSubWindow;
  QPointer<TSubJanela> sub;
  if (novaJanela) {
    TForm* main = Application->MainForm();
    if (QMdiArea* area = main ? main->MdiArea() : nullptr) {
      QSize own = size();
      const QSize want = ContentsSize(this);
      if (want.isValid())
        own = own.expandedTo(want);
      if (PlacesSubWindow()) {
        // an empty sub-window goes into the area, the form into it: the area sizes and places
        // no window around the form that PlaceSubWindow places again
        sub = new TSubJanela(area->viewport());
        // the title goes on once the window is shown and laid out
        sub->AdiaTitulo();
        FSubWindow = area->addSubWindow(sub);
        // taking the form in clears its focus
        QWidget* foco = focusWidget();
        sub->setWidget(this);
        if (foco)
          foco->setFocus();
      } else {
        FSubWindow = area->addSubWindow(this);
      }
      FSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
      if (!sub)
        FSubWindow->setWindowTitle(windowTitle());
      // the sub-window takes the form's own size around its frame and title
      FSubWindow->ensurePolished();
      const QMargins frame = FSubWindow->contentsMargins();
      QSize size = own.grownBy(frame);
      // never larger than the frame's area: what can wrap or scroll does
      const QSize room = area->viewport()->size();
      if (area->isVisible() && !room.isEmpty())
        size = size.boundedTo(room).expandedTo(FSubWindow->minimumSizeHint().boundedTo(room));
      FSubWindow->resize(size);
      PlaceSubWindow();
    }
  }
  if (FSubWindow) {
    QWidget::show();
    FSubWindow->show();
    if (sub) {
      // the frame follows the form laid out at its show, then the title goes on
      QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
      sub->DaTitulo();
    }
    // its title bar stays within the frame's area
    if (const QPoint at = FSubWindow->pos(); at.x() < 0 || at.y() < 0)
      FSubWindow->move(qMax(0, at.x()), qMax(0, at.y()));
    if (QMdiArea* area = FSubWindow->mdiArea()) {
      // the area places a new window beside the others: moved back where it lies whole
      const QRect room = area->viewport()->rect();
      const QRect g = FSubWindow->geometry();
      if (novaJanela && !FSubWindow->isMaximized() && !room.isEmpty() && !room.contains(g))
        FSubWindow->move(qMax(0, qMin(g.x(), room.width() - g.width())),
                         qMax(0, qMin(g.y(), room.height() - g.height())));
      area->setActiveSubWindow(FSubWindow);
    }
    return;
  }
  PlaceOnScreen();
  QWidget::show();
  if (!FSubWindow)
    KeepOnScreen(this);
  BringToFront(this);
}

void TForm::Hide()
{
  if (FSubWindow)
    FSubWindow->hide();
  QWidget::hide();
}

void TForm::Close()
{
  if (FModal) {
    if (FModalResult == mrNone)
      SetModalResult(mrCancel);
    return;
  }
  if (FSubWindow)
    FSubWindow->close();
  else
    QWidget::close();
}

void TForm::Release()
{
  Hide();
  deleteLater();
}

bool TForm::CloseQuery()
{
  bool canClose = true;
  if (OnCloseQuery)
    OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::DoShow()
{
  if (OnShow)
    OnShow(this);
}

void TForm::DoHide()
{
  if (OnHide)
    OnHide(this);
}

void TForm::DoClose(TCloseAction& Action)
{
  if (OnClose)
    OnClose(this, Action);
}

void TForm::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  if (!Event->spontaneous())
    RunGuarded([this] { DoShow(); });
}

void TForm::hideEvent(QHideEvent* Event)
{
  QWidget::hideEvent(Event);
  if (!Event->spontaneous())
    RunGuarded([this] { DoHide(); });
}

void TForm::closeEvent(QCloseEvent* Event)
{
  // the program ends: nothing is asked
  if (Application->Terminating() && !FModal) {
    Event->accept();
    return;
  }
  Event->ignore();
  if (FModal) {
    // the modal loop asks CloseQuery and OnClose
    if (FModalResult == mrNone)
      SetModalResult(mrCancel);
    return;
  }
  RunGuarded([&] {
    if (!CloseQuery())
      return;
    TCloseAction action = FFormStyle == fsMDIChild ? caMinimize : caHide;
    DoClose(action);
    switch (action) {
    case caNone: break;
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    }
    // closing the main form ends the program
    if (action != caNone && action != caMinimize && this == Application->MainForm())
      Application->Terminate();
  });
}

void TForm::keyPressEvent(QKeyEvent* Event)
{
  // Esc closes a dialog as its cancel button does
  if (FModal && Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    Event->accept();
    Close();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TForm::SetModalResult(int Value)
{
  FModalResult = Value;
  if (FModal && Value != mrNone && FLoop)
    FLoop->quit();
}

int TForm::ShowModal()
{
  if (!HasGui())
    return mrCancel;
  QPointer<TForm> self(this);
  FModal = true;
  FModalResult = mrNone;
  ModalStack() << this;
  setWindowModality(Qt::ApplicationModal);
  PlaceOnScreen();
  QWidget::show();
  if (!FSubWindow)
    KeepOnScreen(this);
  BringToFront(this);
  if (ModalHook())
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { ModalHook()(this); }); });
  TCloseAction action = caHide;
  for (;;) {
    if (FModalResult == mrNone) {
      QEventLoop loop;
      FLoop = &loop;
      loop.exec(QEventLoop::DialogExec);
      if (!self)
        return mrCancel;
      FLoop = nullptr;
    }
    if (FModalResult == mrNone)
      continue;
    bool closing = false;
    RunGuarded([&] {
      if (!CloseQuery())
        return;
      action = caHide;
      DoClose(action);
      closing = action != caNone;
    });
    if (!self)
      return mrCancel;
    if (closing)
      break;
    FModalResult = mrNone;
  }
  const int result = FModalResult;
  ModalStack().removeOne(this);
  FModal = false;
  QWidget::hide();
  setWindowModality(Qt::NonModal);
  if (action == caFree)
    deleteLater();
  return result;
}

void BindModalResult(QAbstractButton* Button, int ModalResult)
{
  Button->setProperty("ModalResult", ModalResult);
  QObject::connect(Button, &QAbstractButton::clicked, Button, [Button] {
    const int result = Button->property("ModalResult").toInt();
    if (result == mrNone)
      return;
    for (QWidget* w = Button->parentWidget(); w; w = w->parentWidget()) {
      if (auto* form = qobject_cast<TForm*>(w)) {
        form->SetModalResult(result);
        if (!form->Modal())
          form->Close();
        return;
      }
    }
  });
}

TModalFormHook SetModalFormHook(TModalFormHook Hook)
{
  TModalFormHook previous = std::move(ModalHook());
  ModalHook() = std::move(Hook);
  return previous;
}

// ---------------------------------------------------------------------------
// TDataModule, TScreen

TDataModule::TDataModule(QObject* Owner) : QObject(Owner) { DataModuleList() << this; }

TDataModule::~TDataModule() { DataModuleList().removeOne(this); }

QList<TForm*> TScreen::Forms() const { return FormList(); }

QList<TDataModule*> TScreen::DataModules() const { return DataModuleList(); }

TForm* TScreen::ActiveForm() const
{
  if (!ModalStack().isEmpty())
    return ModalStack().last();
  if (!HasGui())
    return nullptr;
  for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<TForm*>(w))
      return f;
  return nullptr;
}

void TScreen::SetCursor(TCursor Value)
{
  if (Value == FCursor)
    return;
  if (HasGui()) {
    if (FCursor != crDefault)
      QApplication::restoreOverrideCursor();
    if (Value != crDefault)
      QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  FCursor = Value;
}

namespace {
TScreen GScreen;
}
TScreen* const Screen = &GScreen;

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

int TApplication::MessageBox(const QString& Text, const QString& Caption, int Flags)
{
  TDialogRequest r;
  r.Kind = TDialogKind::MessageBox;
  r.Text = Text;
  r.Caption = Caption;
  switch (Flags & 0xF) {
  case MB_OKCANCEL: r.Buttons = mbOKCancel; break;
  case MB_ABORTRETRYIGNORE: r.Buttons = mbAbortRetryIgnore; break;
  case MB_YESNOCANCEL: r.Buttons = mbYesNoCancel; break;
  case MB_YESNO: r.Buttons = mbYes | mbNo; break;
  case MB_RETRYCANCEL: r.Buttons = mbRetry | mbCancel; break;
  default: r.Buttons = mbOK; break;
  }
  switch (Flags & 0xF0) {
  case MB_ICONERROR: r.Type = mtError; break;
  case MB_ICONQUESTION: r.Type = mtConfirmation; break;
  case MB_ICONWARNING: r.Type = mtWarning; break;
  case MB_ICONINFORMATION: r.Type = mtInformation; break;
  default: r.Type = mtCustom; break;
  }
  r.DefaultButton = ((Flags & 0xF00) >> 8) + 1;
  if (r.Caption.isEmpty())
    r.Caption = FTitle;
  return DialogService()->Execute(r).ModalResult;
}

void TApplication::ShowException(const Exception& E) { MessageBox(E.Message(), FTitle, MB_OK | MB_ICONSTOP); }

void TApplication::HandleException(std::exception_ptr E) noexcept
{
  if (!E)
    return;
  auto show = [this](const Exception& X) {
    try {
      if (OnException)
        OnException(X);
      else
        ShowException(X);
    } catch (const EAbort&) {
    } catch (...) {
      try {
        ShowException(X);
      } catch (...) {
      }
    }
  };
  try {
    std::rethrow_exception(E);
  } catch (const EAbort&) {
  } catch (const Exception& X) {
    show(X);
  } catch (const std::exception& X) {
    show(Exception(QString::fromLocal8Bit(X.what())));
  } catch (...) {
    show(Exception(QStringLiteral("Erro desconhecido")));
  }
}

void TApplication::Terminate()
{
  if (QCoreApplication::instance())
    QCoreApplication::exit(0);
}

void TApplication::TerminateWithoutQuestions()
{
  QCoreApplication* app = QCoreApplication::instance();
  if (!app)
    return;
  QMetaObject::invokeMethod(
      app,
      [this] {
        FTerminating = true;
        // quit closes the windows first, then ends the loop; outside the loop it does nothing
        QCoreApplication::quit();
        FTerminating = false;
      },
      Qt::QueuedConnection);
}

void TApplication::ProcessMessages()
{
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

namespace {
TApplication& GApplication()
{
  static TApplication* app = new TApplication;  // lives to the end of the process
  return *app;
}
}  // namespace
TApplication* const Application = &GApplication();

void RunGuarded(const std::function<void()>& Body) noexcept
{
  try {
    Body();
  } catch (const EAbort&) {
  } catch (...) {
    Application->HandleException(std::current_exception());
  }
}

QPushButton* AddButton(QWidget* Parent, QLayout* Layout, const char* Name, const QString& Caption)
{
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  Layout->addWidget(b);
  return b;
}
