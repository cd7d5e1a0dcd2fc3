/*
 * Exercises dialogs, exception guards, modal forms, MDI children and screen lists with no user at
 * the keyboard. Most dialog tests queue answers in a script, run the code that asks, and then read
 * the recorded requests back from Shown(). The form tests steer ShowModal through a hook that acts
 * in the user's place, while the window-dialog tests start a timer that works on the real dialog
 * once its loop is running. Dialog service, modal hook, main form and exception handler are shared
 * by the whole process, so a test that replaces one of them puts it back.
 */
#include "UiScript.h"
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <memory>

namespace {

// Sets the modal hook for one test.
struct ModalHookScope {
  // SetModalFormHook returns the hook it replaces, which is kept for the destructor.
  explicit ModalHookScope(TModalFormHook Hook) : Previous(SetModalFormHook(std::move(Hook))) {}
  // Runs on an early return from a failed ASSERT too, so a hook capturing a test's locals does not
  // outlive them.
  ~ModalHookScope() { SetModalFormHook(Previous); }
  TModalFormHook Previous;
};

}  // namespace

TEST(Dialogs, ScriptAnswersAndRecordsEveryDialog)
{
  qxui::Script s;
  Application->SetTitle(QStringLiteral("Quarrodex"));
  // Answers are used up in the order queued. The optional text must occur in the dialog that takes
  // the answer, otherwise a failure is reported.
  s.Answer(mrYes, QStringLiteral("inclusão"));
  s.Answer(mrOk);
  s.AnswerInput(QStringLiteral("123"));
  // Taken by the InputBox call below: cancelling makes it return its default text, "padrão".
  s.Answer(mrCancel);
  EXPECT_EQ(MessageDlg(QStringLiteral("Confirma a inclusão ?"), mtConfirmation, mbYes | mbNo), mrYes);
  ShowMessage(QStringLiteral("Pronto"));
  QString v = QStringLiteral("0");
  EXPECT_TRUE(InputQuery(QStringLiteral("Valor"), QStringLiteral("Informe"), v));
  EXPECT_EQ(v, QStringLiteral("123"));
  EXPECT_EQ(InputBox(QStringLiteral("Valor"), QStringLiteral("Outro"), QStringLiteral("padrão")),
            QStringLiteral("padrão"));
  ASSERT_EQ(s.Shown().size(), 4);
  EXPECT_EQ(s.Shown()[0].Type, mtConfirmation);
  EXPECT_EQ(s.Shown()[0].Buttons, TMsgDlgButtons(mbYes | mbNo));
  EXPECT_EQ(s.Shown()[1].Kind, TDialogKind::Message);
  EXPECT_EQ(s.Shown()[1].Caption, QStringLiteral("Quarrodex"));
  EXPECT_EQ(s.Shown()[2].Kind, TDialogKind::InputQuery);
  // The request keeps the value offered when the dialog opened, not the "123" that was answered.
  EXPECT_EQ(s.Shown()[2].Value, QStringLiteral("0"));
}

TEST(Dialogs, UnexpectedOrWrongDialogIsReported)
{
  // The bare service is used here so that its failures land in a list the test can count.
  TScriptedDialogService s;
  TDialogServiceScope scope(&s);
  QStringList failures;
  s.OnFailure = [&](const QString& F) { failures << F; };
  // Nothing is queued yet, so the call reports a failure and falls back to mrCancel.
  EXPECT_EQ(MessageDlg(QStringLiteral("Sem resposta"), mtWarning, mbOK), mrCancel);
  s.Answer(mrYes, QStringLiteral("exclusão"));
  // The queued mrYes expects "exclusão" but the text says "alteração", so the caller gets mrCancel
  // instead of mrYes.
  EXPECT_EQ(MessageDlg(QStringLiteral("Confirma a alteração ?"), mtConfirmation, mbYes | mbNo), mrCancel);
  s.AnswerInput(QStringLiteral("x"));
  EXPECT_EQ(MessageDlg(QStringLiteral("Não é entrada"), mtInformation, mbOK), mrCancel);
  ASSERT_EQ(failures.size(), 3);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Sem resposta")));
  EXPECT_TRUE(failures[1].contains(QStringLiteral("exclusão")));
  // Dialogs that failed are recorded as well.
  EXPECT_EQ(s.Shown().size(), 3);
}

TEST(Dialogs, MessageBoxFlagsBecomeButtonsTypeAndDefault)
{
  struct Case {
    int Flags;
    TMsgDlgButtons Buttons;
    TMsgDlgType Type;
    // Counted from one: MB_DEFBUTTON2 gives 2, and no default flag gives 1.
    int Default;
  } cases[] = {
      {MB_OK, mbOK, mtCustom, 1},
      {MB_YESNO | MB_ICONQUESTION, mbYes | mbNo, mtConfirmation, 1},
      {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, mbYesNoCancel, mtWarning, 2},
      {MB_OKCANCEL | MB_ICONERROR, mbOKCancel, mtError, 1},
      {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON3, mbAbortRetryIgnore, mtInformation, 3},
      {MB_RETRYCANCEL, mbRetry | mbCancel, mtCustom, 1},
  };
  qxui::Script s;
  for (const Case& c : cases) {
    // IDNO is queued even for flags without a No button, such as MB_OK; the script hands it back
    // unchanged.
    s.Answer(IDNO);
    EXPECT_EQ(Application->MessageBox(QStringLiteral("texto"), QStringLiteral("título"), c.Flags), IDNO);
    // One script serves all the cases, so the current request is the last one recorded.
    const TDialogRequest& r = s.Shown().last();
    EXPECT_EQ(r.Kind, TDialogKind::MessageBox);
    EXPECT_EQ(r.Buttons, c.Buttons) << c.Flags;
    EXPECT_EQ(r.Type, c.Type) << c.Flags;
    EXPECT_EQ(r.DefaultButton, c.Default) << c.Flags;
    EXPECT_EQ(r.Caption, QStringLiteral("título"));
  }
}

TEST(Dialogs, ExtraButtonWithoutResultKeepsTheDialogOpen)
{
  qxui::Script s;
  int clicks = 0;
  TDialogRequest r;
  r.Text = QStringLiteral("Excluir?");
  r.Buttons = mbYes | mbNo;
  r.ExtraButtons = {{QStringLiteral("&Procurar Referências"), mrNone, [&] { ++clicks; }}};
  // The index counts within ExtraButtons. Two clicks and the final answer are all consumed by the
  // single Execute call below.
  s.Click(0);
  s.Click(0);
  s.Answer(mrNo);
  EXPECT_EQ(DialogService()->Execute(r).ModalResult, mrNo);
  EXPECT_EQ(clicks, 2);
}

TEST(Guard, AbortIsSilentOtherExceptionsAreShown)
{
  qxui::Script s;
  Application->SetTitle(QStringLiteral("Quarrodex"));
  RunGuarded([] { Abort(); });
  EXPECT_TRUE(s.Shown().isEmpty());

  s.Answer(mrOk, QStringLiteral("Código inválido"));
  QX_GUARD(throw EConvertError(QStringLiteral("Código inválido")));
  ASSERT_EQ(s.Shown().size(), 1);
  EXPECT_EQ(s.Shown()[0].Type, mtError);
  EXPECT_EQ(s.Shown()[0].Caption, QStringLiteral("Quarrodex"));

  s.Answer(mrOk, QStringLiteral("falhou"));
  // An exception from outside the Exception family is displayed too, with its what() text.
  RunGuarded([] { throw std::runtime_error("falhou"); });

  // a guarded slot
  QPushButton b;
  int clicked = 0;
  // Guarded wraps the callable so that what it throws stops there instead of passing through Qt's
  // signal delivery.
  QObject::connect(&b, &QPushButton::clicked, &b, Guarded([&](bool) {
    ++clicked;
    throw EAbort();
  }));
  b.click();
  EXPECT_EQ(clicked, 1);
  // Only the conversion error and the runtime error count; the EAbort from the slot added no
  // dialog.
  EXPECT_EQ(s.Shown().size(), 2);
}

TEST(Guard, RegisteredHandlerGetsTheExceptionItself)
{
  qxui::Script s;
  int code = 0;
  QString message;
  Application->OnException = [&](const Exception& E) {
    message = E.Message();
    if (auto* db = dynamic_cast<const EDBEngineError*>(&E))
      code = db->ErrorCode();
  };
  // No answer is queued, because the handler takes the place of the standard display. The cast
  // inside it succeeds only if the exception arrives with its real type, not as a sliced base
  // copy.
  QX_GUARD(throw EDBEngineError(DbiErr::KeyViol, QStringLiteral("chave")));
  // a failing handler falls back to the standard display
  Application->OnException = [](const Exception&) { throw Exception(QStringLiteral("outra")); };
  // The display must show the guarded exception's text, not the "outra" thrown by the handler.
  s.Answer(mrOk, QStringLiteral("original"));
  QX_GUARD(throw Exception(QStringLiteral("original")));
  Application->OnException = nullptr;
  EXPECT_EQ(code, DbiErr::KeyViol);
  EXPECT_EQ(message, QStringLiteral("chave"));
}

TEST(Form, ShowModalEndsWithTheResultOfItsButtons)
{
  qxui::App();
  TForm f;
  f.SetName(QStringLiteral("fTeste"));
  auto* ok = new QPushButton(QStringLiteral("OK"), &f);
  // Clicking the button sets the form's modal result, which is what ends ShowModal.
  BindModalResult(ok, mrOk);
  int shown = 0;
  f.OnShow = [&](TForm*) { ++shown; };
  {
    // The hook runs when the form is already modal and active, so it can click as a user would.
    ModalHookScope hook([&](TForm* F) {
      EXPECT_EQ(F, &f);
      EXPECT_TRUE(F->Modal());
      EXPECT_EQ(Screen->ActiveForm(), &f);
      ok->click();
    });
    EXPECT_EQ(f.ShowModal(), mrOk);
  }
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.Modal());
  EXPECT_EQ(shown, 1);
  {
    // Closing without choosing a result counts as cancelling.
    ModalHookScope hook([](TForm* F) { F->Close(); });
    EXPECT_EQ(f.ShowModal(), mrCancel);
  }
}

// Traced: the hook's mrOk is refused (asked 1); the timer's mrYes passes the query (asked 2), but
// OnClose answers caNone (closes 1); the next timer's mrNo passes both (asked 3, closes 2) and
// becomes the result.
TEST(Form, RefusedCloseKeepsTheModalLoopRunning)
{
  qxui::App();
  TForm f;
  int asked = 0, closes = 0;
  f.OnCloseQuery = [&](TForm* F, bool& CanClose) {
    CanClose = ++asked > 1;
    // The new result is posted rather than set here, so it arrives after this refusal has been
    // handled and only if the loop is still running.
    if (!CanClose)
      QTimer::singleShot(0, F, [F] { F->SetModalResult(mrYes); });
  };
  f.OnClose = [&](TForm* F, TCloseAction& Action) {
    // Leaves Action at its default, which lets the second close go through.
    if (++closes > 1)
      return;
    Action = caNone;
    QTimer::singleShot(0, F, [F] { F->SetModalResult(mrNo); });
  };
  ModalHookScope hook([&](TForm* F) { F->SetModalResult(mrOk); });
  EXPECT_EQ(f.ShowModal(), mrNo);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(closes, 2);
}

TEST(Form, MdiChildLivesInTheMainFormAreaAndFreesOnClose)
{
  qxui::App();
  auto main = std::make_unique<TForm>();
  main->SetFormStyle(fsMDIForm);
  auto* area = new QMdiArea(main.get());
  main->SetMdiArea(area);
  Application->SetMainForm(main.get());
  // QPointer turns null when the form is destroyed, which is how the test sees that caFree worked.
  QPointer<TForm> child = new TForm(main.get());
  child->SetName(QStringLiteral("fvMoeda"));
  child->SetCaption(QStringLiteral("Moedas"));
  child->SetFormStyle(fsMDIChild);
  child->OnClose = [](TForm*, TCloseAction& Action) { Action = caFree; };
  child->resize(420, 260);
  EXPECT_TRUE(Screen->Forms().contains(child.data()));
  main->resize(900, 700);
  main->Show();
  child->Show();
  ASSERT_EQ(area->subWindowList().size(), 1);
  EXPECT_EQ(area->subWindowList()[0]->widget(), child.data());
  EXPECT_EQ(child->size(), QSize(420, 260));  // the form's own size, not the area's default
  EXPECT_EQ(area->subWindowList()[0]->windowTitle(), QStringLiteral("Moedas"));
  child->Close();
  // Deferred deletions normally wait for an event loop, and none runs here, so they are delivered
  // by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(child.isNull());
  // A second pass delivers deletions posted during the first one, before the area is expected to
  // be empty.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area->subWindowList().isEmpty());
  // Cleared while the form still exists, since main deletes it when the test ends.
  Application->SetMainForm(nullptr);
}

TEST(Screen, ListsDataModulesInCreationOrder)
{
  auto a = std::make_unique<TDataModule>();
  auto b = std::make_unique<TDataModule>();
  const QList<TDataModule*> all = Screen->DataModules();
  // Other modules may be alive, so only a minimum count and the relative order are checked.
  ASSERT_GE(all.size(), 2);
  EXPECT_LT(all.indexOf(a.get()), all.indexOf(b.get()));
  // The list taken above is a snapshot; destroying b must shrink a fresh list by one and leave no
  // null entry.
  b.reset();
  EXPECT_FALSE(Screen->DataModules().contains(nullptr));
  EXPECT_EQ(Screen->DataModules().size(), all.size() - 1);
}

namespace {

// Presses the button of the open modal dialog whose caption is Caption (Escape when empty).
void PressLater(const QString& Caption, int DelayMs = 0)
{
  // Started before the blocking dialog call and fired by that dialog's own loop. Caption is copied
  // because this function has returned by then.
  QTimer::singleShot(DelayMs, [Caption] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    if (Caption.isEmpty()) {
      static_cast<QDialog*>(d)->reject();
      return;
    }
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == Caption)
        return b->click();
    ADD_FAILURE() << "sem o botão " << Caption.toStdString();
  });
}

}  // namespace

TEST(WindowDialogs, ButtonsAnswerWithTheirResults)
{
  qxui::App();
  // The call returns the service set before, so null also shows that no scripted one was left in
  // place.
  ASSERT_EQ(SetDialogService(nullptr), nullptr);  // the window dialogs are the default
  PressLater(QStringLiteral("&Não"));
  EXPECT_EQ(MessageDlg(QStringLiteral("Confirma?"), mtConfirmation, mbYes | mbNo), mrNo);
  PressLater(QString());
  EXPECT_EQ(MessageDlg(QStringLiteral("Confirma?"), mtConfirmation, mbYesNoCancel), mrCancel);
  PressLater(QString());
  // With OK as the only button, Escape yields IDOK rather than a cancel result.
  EXPECT_EQ(Application->MessageBox(QStringLiteral("Aviso"), QStringLiteral("t"), MB_OK), IDOK);
  // an extra button without result runs its handler and keeps the dialog open
  int clicks = 0;
  TDialogRequest r;
  r.Text = QStringLiteral("Excluir?");
  r.Buttons = mbYes | mbNo;
  r.ExtraButtons = {{QStringLiteral("Referências"), mrNone, [&] { ++clicks; }}};
  PressLater(QStringLiteral("Referências"));
  // The delay places this click after the extra button's, proving that the dialog was still open.
  PressLater(QStringLiteral("&Sim"), 20);
  EXPECT_EQ(DialogService()->Execute(r).ModalResult, mrYes);
  EXPECT_EQ(clicks, 1);
}

// A message with a line far wider than the screen wraps: the dialog fits the screen.
TEST(WindowDialogs, LongMessageWrapsWithinTheScreen)
{
  qxui::App();
  ASSERT_EQ(SetDialogService(nullptr), nullptr);
  const QString longa =
      QStringLiteral("ATENÇÃO : os saldos e custos dos produtos só serão recalculados após a data. ").repeated(8);
  int largura = 0;
  int tela = 0;
  // Measured while the dialog is open, because it is gone once MessageDlg returns.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    largura = d->sizeHint().width();
    tela = d->screen()->availableGeometry().width();
    static_cast<QDialog*>(d)->reject();
  });
  MessageDlg(QStringLiteral("Linha curta.\r") + longa, mtError, mbOK);
  // Without this check, a measurement that never ran would pass the next line as 0 <= 0.
  EXPECT_GT(largura, 0);
  EXPECT_LE(largura, tela);
}
