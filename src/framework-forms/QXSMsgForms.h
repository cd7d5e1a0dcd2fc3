#pragma once
#include "QXSChild.h"
#include "QXSUserMessages.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// Longest message the windows send.
constexpr int QXSMaxMessageText = 500;

// The message memo of both windows: typing beyond 500 characters is refused with
// "A quantidade máxima permitida são 500 caracteres!" (backspace still works).
QPlainTextEdit* CreateMessageMemo(QWidget* Parent);

// "Envio de mensagens para os usuários conectados": sends a text to the other
// workstations running the program (GLOGIN) through the session's transport.
class TfEnviaMsg : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfEnviaMsg(QWidget* Owner = nullptr);
  ~TfEnviaMsg() override;

  // The own workstation (the operating system's computer name).
  QString ComputerName;
  // How long a workstation has to confirm before it counts as an error.
  int ConfirmTimeoutMs = 10000;

  QPlainTextEdit* mmMensagem = nullptr;
  QLabel* lblCaracteres = nullptr;
  QRadioButton* rbModulo = nullptr;
  QRadioButton* rbTodos = nullptr;
  QRadioButton* rbEstacao = nullptr;
  QRadioButton* rbUsuario = nullptr;
  QListWidget* lbEstacoes = nullptr;
  QListWidget* lbUsuarios = nullptr;
  QPushButton* btnEnviar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  QProgressBar* pbEnvio = nullptr;
  QLabel* lblStatus = nullptr;

  bool Sending() const { return FSending; }
  int SentCount() const { return FSent; }
  int ErrorCount() const { return FErrors; }
  // The counter status for S sent and E errors.
  static QString CounterText(int Sent, int Errors);
  // The workstations the message would go to now.
  QStringList Targets() const;

  void btnEnviarClick();
  void btnCancelarClick();
  void UpdateControls();

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  bool CloseQuery() override;

private:
  void Delivered(const QString& Host);
  void Failed(const QString& Host);
  void Unhook();
  bool FSending = false;
  bool FCancel = false;
  bool FCloseRequested = false;
  int FSent = 0;
  int FErrors = 0;
};

// Reads the received messages one by one and answers them.
class TfMsgRcv : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfMsgRcv(QWidget* Owner = nullptr);
  ~TfMsgRcv() override;

  QPlainTextEdit* mmMensagem = nullptr;
  QLabel* lblCaracteres = nullptr;
  QPushButton* btnResponder = nullptr;
  QPushButton* btnProxima = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnAjuda = nullptr;

  // The message shown (empty computer: none).
  const TQXSMessageRecord& Current() const { return FCurrent; }
  void btnProximaClick();
  void btnResponderClick();
  void UpdateControls();

protected:
  void FormShow() override;

private:
  TQXSMessageRecord FCurrent;
};
