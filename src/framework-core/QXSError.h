#pragma once
#include "core/Exception.h"
#include "ui/Forms.h"
#include <exception>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The framework's own error: message, details and reasons ready for the error window.
class EQXSError : public Exception {
public:
  EQXSError(const QString& Message, const QString& Details, const QString& Reasons);
  QString Details;
  QString Reasons;
};

// An error of the OLE DB provider, told apart by the server's constraint texts.
class EOleException : public Exception {
public:
  using Exception::Exception;
};

// The error window: the message chosen by the engine code, the server's messages as
// details and, for key and constraint violations, the reasons.
class TfQXSError : public TForm {
  Q_OBJECT
public:
  explicit TfQXSError(QWidget* Owner = nullptr);

  // Shows E in the window (modally), or through the standard display when the window
  // has nothing to say about it.
  void ShowError(const Exception& E);

  QLabel* Panel1;
  QLabel* vMessage;
  QLabel* Image1;
  QTabWidget* pgDetalhes;
  QWidget* tbsMotivos;
  QPlainTextEdit* vMotivos;
  QWidget* tbsDetalhes;
  QPlainTextEdit* vDetails;
  QPushButton* btnDetails;
  QPushButton* btnOK;

private:
  void SetReasons(const QString& Text);
  void Execute();
};

// Shows E in a new error window, which is freed afterwards. Never raises.
void ShowErrorForm(const Exception& E);

// The engine code of the first entry of an engine error and its message; -1 and the
// message for any other exception. Msg is cut to 255 characters and to MsgSize.
int BDEErrorCode(const std::exception& E, QString& Msg, int MsgSize = 255);

// The window's message for an engine code ("Erro de banco de dados." when unknown).
QString DBErrorMessageText(int ErrorCode);

extern const QString SDuplicateKeyReason;
extern const QString SDeleteReason;
extern const QString SInsertUpdateReason;
