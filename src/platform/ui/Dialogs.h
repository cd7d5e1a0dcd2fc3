#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

// Modal results (also the answers of Application.MessageBox: IDOK = mrOk ...).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 8;
constexpr int mrNoToAll = 9;
constexpr int mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
  mbYes = 0x1,
  mbNo = 0x2,
  mbOK = 0x4,
  mbCancel = 0x8,
  mbAbort = 0x10,
  mbRetry = 0x20,
  mbIgnore = 0x40,
  mbAll = 0x80,
  mbNoToAll = 0x100,
  mbYesToAll = 0x200,
  mbHelp = 0x400
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbYesAllNoAllCancel = mbYes | mbYesToAll | mbNo | mbNoToAll | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;
constexpr TMsgDlgButtons mbAbortIgnore = mbAbort | mbIgnore;

// Flags of Application.MessageBox.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONSTOP = MB_ICONHAND;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x40;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int IDOK = mrOk, IDCANCEL = mrCancel, IDABORT = mrAbort, IDRETRY = mrRetry, IDIGNORE = mrIgnore,
              IDYES = mrYes, IDNO = mrNo;

enum class TDialogKind { Message, MessageDlg, MessageBox, InputQuery };

// A button of a dialog beyond the standard ones. With ModalResult 0 the click handler
// runs and the dialog stays open.
struct TDialogButton {
  QString Caption;
  int ModalResult = mrNone;
  std::function<void()> OnClick;
};

// What a dialog shows. Standard buttons come first, then the extra ones.
struct TDialogRequest {
  TDialogKind Kind = TDialogKind::MessageDlg;
  QString Text;
  QString Caption;  // empty: the caption of the dialog type
  TMsgDlgType Type = mtCustom;
  TMsgDlgButtons Buttons = mbOK;
  int HelpCtx = 0;
  QList<TDialogButton> ExtraButtons;
  int DefaultButton = 0;  // 1-based among all buttons; 0: the platform's choice
  QString Prompt;  // input queries
  QString Value;
};

struct TDialogAnswer {
  int ModalResult = mrNone;
  QString Value;  // input queries: the text entered
};

// Shows the dialogs of the program. Replaceable: tests install a scripted one.
class TDialogService {
public:
  virtual ~TDialogService() = default;
  virtual TDialogAnswer Execute(const TDialogRequest& Request) = 0;
};

TDialogService* DialogService();
// Installs Service (nullptr: the window dialogs again); returns the previous one.
TDialogService* SetDialogService(TDialogService* Service);

// Caption of a dialog type ("Aviso", "Erro", "Informação", "Confirmação").
QString MsgDlgTypeCaption(TMsgDlgType Type);
// Caption of one standard button.
QString MsgDlgButtonCaption(TMsgDlgBtn Button);

void ShowMessage(const QString& Msg);
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// True when OK was pressed; Value then holds the text entered.
bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value);
QString InputBox(const QString& Caption, const QString& Prompt, const QString& Default);

// The dialogs shown as windows (the default service).
class TWindowDialogService : public TDialogService {
public:
  TDialogAnswer Execute(const TDialogRequest& Request) override;
};
