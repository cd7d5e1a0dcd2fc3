/*
 * Shows messages and input prompts by packing each call into a request for the current dialog
 * service. ShowMessage, MessageDlg and InputQuery fill the request and interpret the answer;
 * InputBox builds on InputQuery. Unless another service is set, the window service shows a modal
 * Qt dialog, choosing between message and input by the request's kind. Replacing the service
 * therefore redirects these calls without touching their callers.
 */
#include "Dialogs.h"
#include "Forms.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QInputDialog>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

TWindowDialogService& WindowService()
{
  static TWindowDialogService service;
  return service;
}

// Null means the window service is used. The pointer is not owned here, so a service must stay
// alive while it is set.
TDialogService* GService = nullptr;

// Pairs a button flag with the result that closes the dialog; mrNone, as for help, leaves it open.
struct TStdButton {
  TMsgDlgBtn Button;
  int Result;
};
// Order of the standard buttons in a dialog.
constexpr TStdButton StdButtons[] = {{mbYes, mrYes},           {mbNo, mrNo},       {mbOK, mrOk},
                                     {mbCancel, mrCancel},     {mbAbort, mrAbort}, {mbRetry, mrRetry},
                                     {mbIgnore, mrIgnore},     {mbAll, mrAll},     {mbNoToAll, mrNoToAll},
                                     {mbYesToAll, mrYesToAll}, {mbHelp, mrNone}};

// SP_CustomBase serves as the mark for "no icon", which ExecMessage tests before it adds one.
QStyle::StandardPixmap TypeIcon(TMsgDlgType Type)
{
  switch (Type) {
  case mtWarning: return QStyle::SP_MessageBoxWarning;
  case mtError: return QStyle::SP_MessageBoxCritical;
  case mtInformation: return QStyle::SP_MessageBoxInformation;
  case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
  default: return QStyle::SP_CustomBase;
  }
}

TDialogAnswer ExecMessage(const TDialogRequest& R)
{
  QDialog dlg(QApplication::activeWindow());
  dlg.setWindowTitle(R.Caption.isEmpty() ? MsgDlgTypeCaption(R.Type) : R.Caption);
  auto* top = new QHBoxLayout;
  if (TypeIcon(R.Type) != QStyle::SP_CustomBase) {
    auto* icon = new QLabel(&dlg);
    icon->setPixmap(dlg.style()->standardIcon(TypeIcon(R.Type)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
  }
  // Carriage returns become line feeds so they break lines, and the plain text format shows markup
  // characters literally.
  auto* text = new QLabel(QString(R.Text).replace(u'\r', u'\n'), &dlg);
  text->setTextFormat(Qt::PlainText);
  text->setObjectName(QStringLiteral("Message"));
  // a line wider than most of the screen wraps, so the dialog and its buttons stay in view
  const QScreen* screen = dlg.screen() ? dlg.screen() : QGuiApplication::primaryScreen();
  // On a screen with 1920 usable pixels the limit is 1920 * 3 / 4 - 80 = 1360; without a screen it
  // is 900.
  const int largura = screen ? screen->availableGeometry().width() * 3 / 4 - 80 : 900;
  int natural = 0;
  // The widest single line decides, so a long text of short lines is not wrapped.
  for (const QString& linha : text->text().split(u'\n'))
    natural = std::max(natural, text->fontMetrics().horizontalAdvance(linha));
  if (natural > largura) {
    text->setWordWrap(true);
    text->setFixedWidth(largura);
  }
  top->addWidget(text, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  QList<QPushButton*> buttons;
  int escape = mrNone;
  auto addButton = [&](const QString& Caption, int Result, const std::function<void()>& Click) {
    auto* b = new QPushButton(Caption, &dlg);
    // Keeps a focused button from becoming the default by itself; Enter goes to the one chosen
    // below.
    b->setAutoDefault(false);
    row->addWidget(b);
    buttons << b;
    // Result and Click are captured by value, as addButton's parameters are gone by the time of
    // the click.
    QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg, Result, Click] {
      if (Click)
        RunGuarded(Click);
      if (Result != mrNone)
        dlg.done(Result);
    });
  };
  for (const TStdButton& s : StdButtons) {
    if (!(R.Buttons & s.Button))
      continue;
    addButton(MsgDlgButtonCaption(s.Button), s.Result, {});
  }
  // The first button present in this order gives the answer for Escape: Yes and No yield mrNo, a
  // lone OK yields mrOk. With none of the three it stays mrNone.
  for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK}) {
    if (R.Buttons & b) {
      escape = b == mbCancel ? mrCancel : b == mbNo ? mrNo : mrOk;
      break;
    }
  }
  for (const TDialogButton& b : R.ExtraButtons)
    addButton(b.Caption, b.ModalResult, b.OnClick);
  row->addStretch();
  // DefaultButton counts from 1 over the buttons as shown, standard ones before extra ones. With
  // Yes, No and one extra button, 3 picks the extra one; 0 or a number past the end picks the
  // first.
  if (R.DefaultButton > 0 && R.DefaultButton <= buttons.size()) {
    buttons[R.DefaultButton - 1]->setDefault(true);
    buttons[R.DefaultButton - 1]->setFocus();
  } else if (!buttons.isEmpty()) {
    buttons.first()->setDefault(true);
  }
  auto* lay = new QVBoxLayout(&dlg);
  lay->addLayout(top);
  lay->addLayout(row);
  const int result = dlg.exec();
  // Escape or the close box: the dialog's cancel-like answer.
  return {result == QDialog::Rejected ? escape : result, {}};
}

TDialogAnswer ExecInput(const TDialogRequest& R)
{
  QInputDialog dlg(QApplication::activeWindow());
  dlg.setWindowTitle(R.Caption);
  dlg.setLabelText(R.Prompt);
  dlg.setTextValue(R.Value);
  dlg.setOkButtonText(MsgDlgButtonCaption(mbOK));
  dlg.setCancelButtonText(MsgDlgButtonCaption(mbCancel));
  if (dlg.exec() == QDialog::Accepted)
    return {mrOk, dlg.textValue()};
  // Cancelling returns the initial value and discards what was typed.
  return {mrCancel, R.Value};
}

}  // namespace

TDialogService* DialogService() { return GService ? GService : &WindowService(); }

// Returns the earlier service so a caller can put it back; null is a valid result and restores the
// window service.
TDialogService* SetDialogService(TDialogService* Service)
{
  TDialogService* previous = GService;
  GService = Service;
  return previous;
}

QString MsgDlgTypeCaption(TMsgDlgType Type)
{
  switch (Type) {
  case mtWarning: return QStringLiteral("Aviso");
  case mtError: return QStringLiteral("Erro");
  case mtInformation: return QStringLiteral("Informação");
  case mtConfirmation: return QStringLiteral("Confirmação");
  default: return Application->Title();
  }
}

QString MsgDlgButtonCaption(TMsgDlgBtn Button)
{
  switch (Button) {
  case mbYes: return QStringLiteral("&Sim");
  case mbNo: return QStringLiteral("&Não");
  case mbOK: return QStringLiteral("OK");
  case mbCancel: return QStringLiteral("Cancelar");
  case mbAbort: return QStringLiteral("&Abortar");
  case mbRetry: return QStringLiteral("&Repetir");
  case mbIgnore: return QStringLiteral("&Ignorar");
  case mbAll: return QStringLiteral("&Todos");
  case mbNoToAll: return QStringLiteral("N&ão para todos");
  case mbYesToAll: return QStringLiteral("Sim para t&odos");
  case mbHelp: return QStringLiteral("&Ajuda");
  }
  return QString();
}

void ShowMessage(const QString& Msg)
{
  TDialogRequest r;
  r.Kind = TDialogKind::Message;
  r.Text = Msg;
  r.Caption = Application->Title();
  // The custom type shows no icon.
  r.Type = mtCustom;
  r.Buttons = mbOK;
  DialogService()->Execute(r);
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
  TDialogRequest r;
  // No caption is set, so ExecMessage derives the title from the message type.
  r.Kind = TDialogKind::MessageDlg;
  r.Text = Msg;
  r.Type = DlgType;
  r.Buttons = Buttons;
  r.HelpCtx = HelpCtx;
  return DialogService()->Execute(r).ModalResult;
}

bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value)
{
  TDialogRequest r;
  r.Kind = TDialogKind::InputQuery;
  r.Caption = Caption;
  r.Text = Prompt;
  r.Prompt = Prompt;
  r.Value = Value;
  r.Buttons = mbOKCancel;
  const TDialogAnswer a = DialogService()->Execute(r);
  // Value is written only after OK, so the caller's text survives a cancel.
  if (a.ModalResult != mrOk)
    return false;
  Value = a.Value;
  return true;
}

QString InputBox(const QString& Caption, const QString& Prompt, const QString& Default)
{
  QString value = Default;
  return InputQuery(Caption, Prompt, value) ? value : Default;
}

TDialogAnswer TWindowDialogService::Execute(const TDialogRequest& Request)
{
  // Widgets need a QApplication. Without one the answer is a cancel with the value unchanged, so
  // InputQuery returns false instead of trying to open a window.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return {mrCancel, Request.Value};
  if (Request.Kind == TDialogKind::InputQuery)
    return ExecInput(Request);
  return ExecMessage(Request);
}
