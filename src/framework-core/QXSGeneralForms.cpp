/*
 * Gathers general GUI helpers: finding and showing forms, counting users of data modules and
 * datasets, building dialogs and displaying status or wait windows. Forms and data modules are
 * found by walking Screen's lists and comparing exact runtime types, which the header's templates
 * then cast to the wanted class. Shared datasets go through one process-wide list whose entries
 * count activations, so each activation needs a matching deactivation; data modules keep their
 * count in Tag instead. The dialog helpers end either in MessageDlg or in a TDialogRequest handed
 * to DialogService().
 */
#include "QXSGeneralForms.h"
#include "QXSFormat.h"
#include "db/TDataSet.h"
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

// ---------------------------------------------------------------------------
// Forms by class

namespace QXSFormsDetail {

// typeid on the dereferenced pointer yields the object's dynamic type, although the list holds
// TForm pointers; with several instances the first in Screen's order wins.
TForm* FindForm(const std::type_info& Class)
{
  for (TForm* f : Screen->Forms())
    if (typeid(*f) == Class)
      return f;
  return nullptr;
}

TDataModule* FindDataModule(const std::type_info& Class)
{
  for (TDataModule* m : Screen->DataModules())
    if (typeid(*m) == Class)
      return m;
  return nullptr;
}

void ShowFoundOrNew(TForm* Form, bool Modal)
{
  // Resets the cursor on every way out, including an exception from the form's show code.
  struct TRestoreCursor {
    ~TRestoreCursor() { Screen->SetCursor(crDefault); }
  } restore;
  if (Form->WindowState() == wsMinimized)
    Form->SetWindowState(wsNormal);
  const TForm* active = Screen->ActiveForm();
  if (Modal || (active && active->Modal())) {
    // ShowModal returns only after the form closes, so waiting for the destructor would leave the
    // hourglass up all that time.
    Screen->SetCursor(crDefault);
    Form->ShowModal();
    return;
  }
  // a class deriving straight from TForm stays a window of its own
  if (Form->metaObject() != &TForm::staticMetaObject && Form->metaObject()->superClass() != &TForm::staticMetaObject)
    Form->SetFormStyle(fsMDIChild);
  Form->Show();
}

// findChildren searches the whole tree below the form but leaves out the form itself; non-visual
// components are candidates too.
QObject* FindActiveFormComponent(const QMetaObject& Class)
{
  TForm* form = Screen->ActiveForm();
  if (!form)
    return nullptr;
  for (QObject* o : form->findChildren<QObject*>())
    if (o->metaObject()->inherits(&Class))
      return o;
  return nullptr;
}

QWidget* FindActiveControl(const QMetaObject& Class)
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return nullptr;
  QWidget* focused = QApplication::focusWidget();
  TForm* form = Screen->ActiveForm();
  // The focus chain is a ring, so the walk ends on coming back to the form; isAncestorOf drops
  // widgets that sit in another window.
  if (!focused && form) {
    // the form's first control that takes the focus
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
      if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus && form->isAncestorOf(w)) {
        w->setFocus();
        // Set by hand because focusWidget() may not follow setFocus() until the window is active.
        focused = w;
        break;
      }
    }
  }
  for (QWidget* w = focused; w; w = w->parentWidget())
    if (w->metaObject()->inherits(&Class))
      return w;
  return qobject_cast<QWidget*>(FindActiveFormComponent(Class));
}

}  // namespace QXSFormsDetail

QDate FirstDayOfMonth(int Month, int Year) { return QDate(Year, Month, 1); }

QDate LastDayOfMonth(int Month, int Year)
{
  // February of a leap year gives 29. A month outside 1 to 12 makes first invalid, daysInMonth() 0
  // and the result an invalid date.
  const QDate first(Year, Month, 1);
  return QDate(Year, Month, first.daysInMonth());
}

QDate FirstDayOfMonthOf(const QDate& Date) { return FirstDayOfMonth(Date.month(), Date.year()); }

QDate LastDayOfMonthOf(const QDate& Date) { return LastDayOfMonth(Date.month(), Date.year()); }

QString MailServidorSMTP;
QString MailUsuario;
QString MailSenha;
bool MailAutenticacao = false;

QString FormatElapsed(qint64 Milliseconds)
{
  // 90,061,000 ms is 90,061 s, which leaves 3,661 after the whole day and prints 01:01:01. A
  // negative duration wraps back from midnight: -1,000 ms becomes 86,399 s, or 23:59:59.
  qint64 secs = (Milliseconds / 1000) % 86400;
  if (secs < 0)
    secs += 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(secs / 3600, 2, 10, QLatin1Char('0'))
      .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

bool RunAndWait(const QString& CommandLine, int ShowMode, bool Wait)
{
  Q_UNUSED(ShowMode);
  // A double-quoted part stays together, so a program path with spaces must be quoted.
  QStringList args = QProcess::splitCommand(CommandLine);
  if (args.isEmpty())
    return false;
  const QString program = args.takeFirst();
  if (!Wait)
    return QProcess::startDetached(program, args);
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted())
    return false;
  // -1 removes the time limit; the calling thread stays blocked until the process ends.
  p.waitForFinished(-1);
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void CheckFormsClosed(std::initializer_list<std::reference_wrapper<const std::type_info>> FormClasses,
                      const QString& Message)
{
  for (const std::type_info& c : FormClasses)
    if (QXSFormsDetail::FindForm(c))
      throw Exception(Message);
}

void SetFormCaption(TForm* Form, const QString& Code, const QString& Title)
{
  // The two-argument arg() fills both places in one pass, so a %2 inside Code stays plain text.
  Form->SetCaption(QStringLiteral("[%1]  %2").arg(Code, Title));
}

// A 1024 x 768 main form with a 24-pixel menu, a 40-pixel bar above and a 20-pixel bar below the
// MDI area gives 1020 x 680.
void FitToMainClient(TForm* Form)
{
  TForm* principal = Application->MainForm();
  if (!Form || !principal)
    return;
  QWidget* menu = principal->layout() ? principal->layout()->menuBar() : nullptr;
  const int alturaMenu = menu && menu->isVisibleTo(principal) ? menu->height() : 0;
  int acima = 0, abaixo = 0;
  if (QMdiArea* area = principal->MdiArea()) {
    const QRect r = area->geometry();
    for (QWidget* w : principal->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (w == area || w == menu || w->isWindow() || !w->isVisibleTo(principal))
        continue;
      // Only children lying wholly above or below the area count; a panel beside it changes
      // nothing.
      if (w->geometry().bottom() < r.top())
        acima += w->height();
      else if (w->geometry().top() > r.bottom())
        abaixo += w->height();
    }
  }
  const int largura = principal->width() - 4;
  const int altura = principal->height() - alturaMenu - 4 - acima - abaixo;
  // A subwindow is placed relative to the MDI area, so it starts at 0, 0; the other case needs
  // screen coordinates and adds the main form's top.
  if (QMdiSubWindow* sub = Form->MdiSubWindow()) {
    sub->setGeometry(0, 0, largura, altura);
    return;
  }
  Form->setGeometry(0, principal->geometry().top() + alturaMenu + acima, largura, altura);
}

// ---------------------------------------------------------------------------
// Shared data modules and datasets

void ReleaseDataModuleRef(TDataModule* DataModule)
{
  if (!DataModule)
    return;
  // The old value is tested: going from 1 to 0 deletes, whereas a Tag already at 0 drops to -1 and
  // deletes nothing.
  if (DataModule->Tag-- == 1)
    delete DataModule;
}

namespace {

// QPointer turns null when the dataset is destroyed elsewhere, which lets SharedIndex drop the
// entry without touching freed memory.
struct TSharedEntry {
  QPointer<TDataSet> DataSet;
  int Count = 0;
};

// Datasets opened through ActivateDataSets and their users, in registration order.
QList<TSharedEntry>& SharedList()
{
  static QList<TSharedEntry> list;
  return list;
}

// Prunes dead entries before searching, so a returned index holds only until the list next
// changes.
int SharedIndex(TDataSet* DataSet)
{
  QList<TSharedEntry>& list = SharedList();
  for (int i = list.size() - 1; i >= 0; --i)
    if (!list[i].DataSet)
      list.removeAt(i);  // freed while shared
  for (int i = 0; i < list.size(); ++i)
    if (list[i].DataSet == DataSet)
      return i;
  return -1;
}

// A dataset named twice in one call counts twice and needs two deactivations.
template <class L> void Activate(const L& DataSets)
{
  for (TDataSet* d : DataSets) {
    if (!d)
      continue;
    int i = SharedIndex(d);
    if (i < 0) {
      // Opened before it is registered: if Open throws, this dataset leaves no entry, though those
      // earlier in DataSets keep their counts.
      d->Open();
      SharedList().append({d, 0});
      i = SharedList().size() - 1;
    }
    ++SharedList()[i].Count;
  }
}

template <class L> void Deactivate(const L& DataSets)
{
  for (TDataSet* d : DataSets) {
    if (!d)
      continue;
    const int i = SharedIndex(d);
    if (i < 0) {
      d->Close();
      continue;
    }
    if (--SharedList()[i].Count <= 0) {
      // Removed before closing, so code that Close sets off already finds it unshared.
      SharedList().removeAt(i);
      d->Close();
    }
  }
}

}  // namespace

void ActivateDataSets(std::initializer_list<TDataSet*> DataSets) { Activate(DataSets); }
void ActivateDataSets(const QList<TDataSet*>& DataSets) { Activate(DataSets); }
void DeactivateDataSets(std::initializer_list<TDataSet*> DataSets) { Deactivate(DataSets); }
void DeactivateDataSets(const QList<TDataSet*>& DataSets) { Deactivate(DataSets); }

void CloseSharedDataSets()
{
  // Works on a copy with the list already emptied, so a Close that leads back to the shared
  // functions cannot upset the loop. The pointer test skips a dataset that an earlier Close
  // destroyed.
  const QList<TSharedEntry> list = SharedList();
  SharedList().clear();
  for (const TSharedEntry& e : list)
    if (e.DataSet)
      e.DataSet->Close();
}

int SharedDataSetCount(TDataSet* DataSet)
{
  const int i = SharedIndex(DataSet);
  return i < 0 ? 0 : SharedList()[i].Count;
}

// ---------------------------------------------------------------------------
// Dialogs

namespace {

TMsgDlgButtons WithHelp(TMsgDlgButtons Buttons, int HelpCtx) { return HelpCtx != 0 ? Buttons | mbHelp : Buttons; }

QString FormatArgs(const QString& Format, const QVariantList& Args)
{
  QList<TFormatArg> args;
  for (const QVariant& v : Args)
    args << TFormatArg(v);
  return FormatExt(Format, args);
}

}  // namespace

int MessageDlgFmt(const QString& Format, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                  const QVariantList& Args)
{
  return MessageDlg(FormatArgs(Format, Args), DlgType, Buttons, HelpCtx);
}

int ErrorDlg(const QString& Msg, int HelpCtx) { return MessageDlg(Msg, mtError, WithHelp(mbOK, HelpCtx), HelpCtx); }

int WarningDlg(const QString& Msg, int HelpCtx) { return MessageDlg(Msg, mtWarning, WithHelp(mbOK, HelpCtx), HelpCtx); }

int InfoDlg(const QString& Msg, int HelpCtx)
{
  return MessageDlg(Msg, mtInformation, WithHelp(mbOK, HelpCtx), HelpCtx);
}

bool ConfirmDlg(const QString& Msg, int HelpCtx)
{
  return MessageDlg(Msg, mtConfirmation, WithHelp(mbYes | mbNo, HelpCtx), HelpCtx) == mrYes;
}

int MessageDlgWithDetails(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, const QString& ExtraCaption,
                          const TNotifyClick& ExtraClick, int ExtraResult)
{
  // With ExtraResult 0 the extra button does not end the dialog, so a standard one must be there
  // to close it.
  if (Buttons == 0)
    throw Exception(QStringLiteral("A janela MessageDlgWithDetails deve conter ao menos um botão!"));
  TDialogRequest r;
  r.Kind = TDialogKind::MessageDlg;
  r.Text = Msg;
  r.Type = DlgType;
  r.Buttons = Buttons;
  r.ExtraButtons = {{ExtraCaption, ExtraResult, ExtraClick}};
  return DialogService()->Execute(r).ModalResult;
}

int MessageDlgWithDetailsEx(const QString& Msg, TMsgDlgType DlgType, const QStringList& ButtonCaptions,
                            const QList<int>& ButtonResults, const QList<TNotifyClick>& ButtonClicks, int DefaultButton,
                            const QString& Caption)
{
  // The three lists run in parallel by index, so their sizes are compared before the loop reads
  // them.
  if (ButtonResults.size() != ButtonCaptions.size())
    throw Exception(QStringLiteral("Quantidade de elementos de ButtonResults difere de ButtonCaptions"));
  if (ButtonClicks.size() != ButtonCaptions.size())
    throw Exception(QStringLiteral("Quantidade de elementos de ButtonClicks difere de ButtonCaptions"));
  TDialogRequest r;
  r.Kind = TDialogKind::MessageDlg;
  r.Text = Msg;
  r.Type = DlgType;
  r.Buttons = 0;
  r.Caption = Caption;
  for (int i = 0; i < ButtonCaptions.size(); ++i)
    r.ExtraButtons << TDialogButton{ButtonCaptions[i], ButtonResults[i], ButtonClicks[i]};
  r.DefaultButton = DefaultButton;
  return DialogService()->Execute(r).ModalResult;
}

// ---------------------------------------------------------------------------
// Status window and wait window

namespace {
QPointer<TForm> GStatusForm;

// Uses the window's current size, so call it after sizing: 300 x 100 on a 1920 x 1040 available
// area at 0, 0 lands at 810, 470.
void CenterOnScreen(QWidget* W)
{
  if (QScreen* s = QGuiApplication::primaryScreen())
    W->move(s->availableGeometry().center() - W->rect().center());
}
}  // namespace

TForm* StatusMessageForm() { return GStatusForm; }

void ShowStatusMessage(const QString& Text)
{
  if (Text.isEmpty()) {
    delete GStatusForm.data();
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return;
  if (!GStatusForm) {
    GStatusForm = new TForm;
    GStatusForm->SetName(QStringLiteral("fStatusMessage"));
    GStatusForm->SetBorderStyle(bsNone);
    auto* panel = new QLabel(GStatusForm);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* lay = new QVBoxLayout(GStatusForm);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(panel);
  }
  auto* panel = GStatusForm->findChild<QLabel*>(QStringLiteral("Panel"));
  panel->setText(Text);
  const QFontMetrics fm(panel->font());
  // Line breaks in Text count. A text 200 wide gives max(300, 260) = 300, one 400 wide gives 460.
  const QSize text = fm.size(0, Text);
  GStatusForm->setFixedSize(qMax(300, text.width() + 60), text.height() + 60);
  CenterOnScreen(GStatusForm);
  GStatusForm->Show();
  // repaint() draws at once, without the event loop, so the text appears even if the caller goes
  // straight on with long work.
  GStatusForm->repaint();
}

// Work runs on the calling thread, inside ShowModal's event loop. Its Sender lives in this stack
// frame, so neither it nor its Form and Label may be kept afterwards.
void ExecModal(const QString& Text, const TExecModalWork& Work)
{
  TExecModal exec;
  exec.Work = Work;
  std::unique_ptr<TForm> form(new TForm(Application->MainForm()));
  exec.Form = form.get();
  form->SetName(QStringLiteral("fExecModal"));
  form->SetBorderStyle(bsNone);
  form->Position = poScreenCenter;
  auto* panel = new QFrame(form.get());
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  auto* label = new QLabel(Text, panel);
  exec.Label = label;
  label->setAlignment(Qt::AlignCenter);
  label->move(16, 16);
  label->adjustSize();
  if (label->width() < 300)
    label->resize(300, label->height());
  form->SetClientSize(label->width() + 32, label->height() + 32);
  panel->setGeometry(0, 0, label->width() + 32, label->height() + 32);
  std::exception_ptr failure;
  // The zero timer fires only when ShowModal's loop runs; called directly, Work would finish
  // before the window was shown.
  QTimer::singleShot(0, form.get(), [&] {
    exec.Form->repaint();
    try {
      if (exec.Work)
        exec.Work(&exec);
      exec.Form->SetModalResult(mrOk);
    } catch (...) {
      // Exceptions must not pass through Qt's event loop, so this one is kept and the dialog ended
      // in the normal way.
      failure = std::current_exception();
      exec.Form->SetModalResult(mrCancel);
    }
  });
  form->ShowModal();
  // Destroyed before the rethrow, so the window is gone by the time the caller's handler runs.
  form.reset();
  if (failure)
    std::rethrow_exception(failure);
}
