#pragma once
#include "Dialogs.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <exception>
#include <functional>
#include <type_traits>

class Exception;
class QAbstractButton;
class QLayout;
class QPushButton;
class QEventLoop;
class QMdiArea;
class QMdiSubWindow;

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter, poOwnerFormCenter, poDefault };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// A window of the program. Its objectName is the component name. A form with an
// owner is still a top-level window; the owner frees it. Shown with FormStyle
// fsMDIChild it lives in the MDI area of the main form; ShowModal runs a modal loop
// until ModalResult is set (a button bound with BindModalResult, or Close: mrCancel).
class TForm : public QWidget {
  Q_OBJECT
public:
  explicit TForm(QWidget* Owner = nullptr);
  ~TForm() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }
  QString Caption() const { return windowTitle(); }
  virtual void SetCaption(const QString& Value);
  int Tag = 0;
  int HelpContext = 0;

  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TPosition Position = poDesigned;
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  void SetClientSize(int Width, int Height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }
  void SetClientHeight(int Value) { SetClientSize(width(), Value); }

  bool Visible() const;
  void Show();
  void Hide();
  // Asks CloseQuery and OnClose; a modal form gets mrCancel and leaves its loop.
  void Close();
  // Frees the form once the events being handled are done.
  void Release();

  virtual int ShowModal();
  bool Modal() const { return FModal; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int Value);

  // The MDI area (main form) and the sub-window holding this form (MDI child).
  QMdiArea* MdiArea() const;
  void SetMdiArea(QMdiArea* Area);
  QMdiSubWindow* MdiSubWindow() const;
  // An MDI child becomes a hidden window of its own again, owned by the main form.
  void LeaveMdiArea();

  virtual bool CloseQuery();

  std::function<void(TForm*Sender)> OnShow, OnHide;
  std::function<void(TForm* Sender, TCloseAction& Action)> OnClose;
  std::function<void(TForm* Sender, bool& CanClose)> OnCloseQuery;

protected:
  virtual void DoShow();
  virtual void DoHide();
  // A new MDI child's sub-window, sized but not shown yet: a form that moves or sizes its
  // sub-window when shown does it here, so that its contents are laid out once.
  virtual void PlaceSubWindow() {}
  // Whether PlaceSubWindow gives the new sub-window its place and size whatever it had.
  virtual bool PlacesSubWindow() const { return false; }
  virtual void DoClose(TCloseAction& Action);
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void PlaceOnScreen();
  TFormStyle FFormStyle = fsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  bool FModal = false;
  bool FPlaced = false;
  int FModalResult = mrNone;
  QEventLoop* FLoop = nullptr;
  QPointer<QMdiArea> FMdiArea;
  QPointer<QMdiSubWindow> FSubWindow;
};

// A button that sets its form's ModalResult when clicked (mrNone: nothing).
void BindModalResult(QAbstractButton* Button, int ModalResult);

// A push button named Name with the caption, added to the layout.
QPushButton* AddButton(QWidget* Parent, QLayout* Layout, const char* Name, const QString& Caption);

// Called once every form shown modally is on screen, inside its loop: tests read the
// form and close it (SetModalResult). Returns the previous hook.
using TModalFormHook = std::function<void(TForm* Form)>;
TModalFormHook SetModalFormHook(TModalFormHook Hook);

// A container of datasets shared by forms; objectName is its name.
class TDataModule : public QObject {
  Q_OBJECT
public:
  explicit TDataModule(QObject* Owner = nullptr);
  ~TDataModule() override;
  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }
  int Tag = 0;
};

enum TCursor { crDefault, crHourGlass, crSQLWait };

// The forms and data modules alive, in creation order.
class TScreen {
public:
  QList<TForm*> Forms() const;
  int FormCount() const { return Forms().size(); }
  QList<TDataModule*> DataModules() const;
  // The form being shown modally on top, else the active window's form.
  TForm* ActiveForm() const;
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

private:
  TCursor FCursor = crDefault;
};
extern TScreen* const Screen;

// The application object: title, main form, message box and exception display.
class TApplication : public QObject {
  Q_OBJECT
public:
  TApplication();
  ~TApplication() override;

  QString Title() const { return FTitle; }
  void SetTitle(const QString& Value) { FTitle = Value; }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* Value) { FMainForm = Value; }

  // Answers IDOK, IDCANCEL, IDYES ... (Flags: MB_YESNO | MB_ICONQUESTION ...).
  int MessageBox(const QString& Text, const QString& Caption, int Flags = MB_OK);
  // The exception E (the one being handled when none is given): silent for EAbort,
  // else OnException when set, else ShowException. Never raises.
  void HandleException(std::exception_ptr E = std::current_exception()) noexcept;
  // The standard display: the message in an error box titled with the application's title.
  void ShowException(const Exception& E);
  // The program's exception display (the framework's error window).
  std::function<void(const Exception& E)> OnException;

  void ProcessMessages();
  // Ends the event loop: the program ends once the main form is closed.
  void Terminate();
  // Ends the event loop as soon as it runs (now, or once it starts) without asking the
  // windows: none runs its close question.
  void TerminateWithoutQuestions();
  bool Terminating() const { return FTerminating; }

private:
  QString FTitle;
  bool FTerminating = false;
  QPointer<TForm> FMainForm;
};
extern TApplication* const Application;

// Runs Body; an exception does not pass: EAbort stays silent, any other goes to
// Application->HandleException. Every slot body of a form runs through it.
void RunGuarded(const std::function<void()>& Body) noexcept;
#define QX_GUARD(...) RunGuarded([&]() { __VA_ARGS__; })

// A slot that runs Body guarded: connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); })).
// The signal's arguments reach Body when it takes them.
template <class F> auto Guarded(F Body)
{
  return [Body = std::move(Body)](auto&&... Args) {
    RunGuarded([&]() {
      if constexpr (std::is_invocable_v<const F&, decltype(Args)...>)
        Body(Args...);
      else
        Body();
    });
  };
}
