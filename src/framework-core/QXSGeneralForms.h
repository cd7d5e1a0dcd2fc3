#pragma once
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <functional>
#include <initializer_list>
#include <typeinfo>

class TDataSet;

// ---------------------------------------------------------------------------
// Forms by class

namespace QXSFormsDetail {
TForm* FindForm(const std::type_info& Class);
TDataModule* FindDataModule(const std::type_info& Class);
void ShowFoundOrNew(TForm* Form, bool Modal);
}  // namespace QXSFormsDetail

// The first form whose class is exactly T (a descendant does not match).
template <class T> T* FindFormByClass() { return static_cast<T*>(QXSFormsDetail::FindForm(typeid(T))); }

// Raises Message when a form of any of the classes is open.
void CheckFormsClosed(std::initializer_list<std::reference_wrapper<const std::type_info>> FormClasses,
                      const QString& Message);

// The open form of class T (restored when minimised) or a new one owned by the main
// form, shown modally when Modal or a modal form is active, else as an MDI child
// (a class deriving directly from TForm is shown as a normal window).
template <class T> void ShowFormByClass(T*& Form, bool Modal)
{
  Screen->SetCursor(crHourGlass);
  try {
    Form = FindFormByClass<T>();
    if (!Form)
      Form = new T(Application->MainForm());
    QXSFormsDetail::ShowFoundOrNew(Form, Modal);
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
}

// The caption "[Code]  Title".
void SetFormCaption(TForm* Form, const QString& Code, const QString& Title);

// The form fills the main form's client area, less 4 pixels each way and less its visible
// bars above and below the MDI area; an MDI child from the area's top left, another form
// at the screen's left below the main form's menu and top bars.
void FitToMainClient(TForm* Form);

namespace QXSFormsDetail {
QObject* FindActiveFormComponent(const QMetaObject& Class);
QWidget* FindActiveControl(const QMetaObject& Class);
}  // namespace QXSFormsDetail

// The first component of the active form of class T or a descendant (nullptr when no
// form is active).
template <class T> T* FindActiveFormComponent()
{
  return static_cast<T*>(QXSFormsDetail::FindActiveFormComponent(T::staticMetaObject));
}

// From the focused control up through its parents, the first of class T or a
// descendant (the active form first focuses its first control when none has the
// focus); else FindActiveFormComponent<T>().
template <class T> T* FindActiveControl()
{
  return static_cast<T*>(QXSFormsDetail::FindActiveControl(T::staticMetaObject));
}

// ---------------------------------------------------------------------------
// Small common routines

QDate FirstDayOfMonth(int Month, int Year);
QDate LastDayOfMonth(int Month, int Year);
QDate FirstDayOfMonthOf(const QDate& Date);
QDate LastDayOfMonthOf(const QDate& Date);
// The duration as "hh:nn:ss" (a time of day: whole days are dropped).
QString FormatElapsed(qint64 Milliseconds);
// Starts the program of the command line; with Wait, waits for its end and answers
// whether it ended with exit code 0. ShowMode is the window show mode (not used here).
bool RunAndWait(const QString& CommandLine, int ShowMode, bool Wait);

// ---------------------------------------------------------------------------
// Shared data modules: one instance per class, its users counted in Tag.

template <class T> T* GetDataModuleRef(T*& DataModule)
{
  DataModule = static_cast<T*>(QXSFormsDetail::FindDataModule(typeid(T)));
  if (!DataModule)
    DataModule = new T(Application);
  ++DataModule->Tag;
  return DataModule;
}

// One user less; the last one frees the module. The caller's pointer is not cleared.
void ReleaseDataModuleRef(TDataModule* DataModule);

// ---------------------------------------------------------------------------
// Shared datasets: opened by the first user, closed by the last.

void ActivateDataSets(std::initializer_list<TDataSet*> DataSets);
void ActivateDataSets(const QList<TDataSet*>& DataSets);
void DeactivateDataSets(std::initializer_list<TDataSet*> DataSets);
void DeactivateDataSets(const QList<TDataSet*>& DataSets);
// Closes every shared dataset and forgets them all.
void CloseSharedDataSets();
// Users of a shared dataset (0 when it is not shared).
int SharedDataSetCount(TDataSet* DataSet);

// ---------------------------------------------------------------------------
// Dialogs. A help context other than 0 adds the help button.

int MessageDlgFmt(const QString& Format, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                  const QVariantList& Args);
int ErrorDlg(const QString& Msg, int HelpCtx = 0);
int WarningDlg(const QString& Msg, int HelpCtx = 0);
int InfoDlg(const QString& Msg, int HelpCtx = 0);
bool ConfirmDlg(const QString& Msg, int HelpCtx = 0);

using TNotifyClick = std::function<void()>;
// The standard dialog with one more button after the standard ones; with ExtraResult 0
// the extra button runs ExtraClick and the dialog stays open.
int MessageDlgWithDetails(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, const QString& ExtraCaption,
                          const TNotifyClick& ExtraClick, int ExtraResult);
// A dialog whose buttons are all given; DefaultButton counts from 1 (0: none).
int MessageDlgWithDetailsEx(const QString& Msg, TMsgDlgType DlgType, const QStringList& ButtonCaptions,
                            const QList<int>& ButtonResults, const QList<TNotifyClick>& ButtonClicks, int DefaultButton,
                            const QString& Caption);

// ---------------------------------------------------------------------------
// Windows that show a text

// Shows or updates the borderless status window; an empty text frees it.
void ShowStatusMessage(const QString& Text);

// The mail settings of the current company (SMTP server, user, password, whether the
// server asks for them), filled by the mail code and the main window at each company change.
extern QString MailServidorSMTP;
extern QString MailUsuario;
extern QString MailSenha;
extern bool MailAutenticacao;
TForm* StatusMessageForm();

class TExecModal;
using TExecModalWork = std::function<void(TExecModal* Sender)>;

// The wait window of ExecModal and the work it runs.
class TExecModal {
public:
  TForm* Form = nullptr;
  class QLabel* Label = nullptr;
  TExecModalWork Work;
};

// Shows a modal wait window with Text and runs Work inside it; Work's exception
// reaches the caller once the window is closed.
void ExecModal(const QString& Text, const TExecModalWork& Work);
