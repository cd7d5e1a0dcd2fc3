#pragma once
#include "QXSChild.h"
#include "QXSForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Teste de e-mail": sends a test message with the SMTP parameters given.
class TfdMailTest : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdMailTest(QWidget* Owner = nullptr);
  ~TfdMailTest() override;

  // True when the dialog closed with OK (the test mail went out).
  static bool Execute(const QString& Server, const QString& User, const QString& Password, bool Authenticate);

  QLabel* lblServidor = nullptr;
  QLabel* lblUsuario = nullptr;
  QLineEdit* edtPara = nullptr;
  QComboBox* cbDe = nullptr;
  QPushButton* btnEnviar = nullptr;
  QPushButton* btnCancelar = nullptr;

  void Prepare(const QString& Server, const QString& User, const QString& Password, bool Authenticate);
  void btnEnviarClick();

private:
  QString FServer, FUser, FPassword;
  bool FAuthenticate = false;
};

// "Fila de e-Mails": the queued mails of the current system; the queue sender waits
// while the window is open.
class TfdMail : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdMail(QWidget* Owner = nullptr);
  ~TfdMail() override;

  QTableWidget* Grid = nullptr;
  QPlainTextEdit* mmBody = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnEnviar = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnAjuda = nullptr;

  void Reabre();
  void btnExcluirClick();
  void btnEnviarClick();

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;

private:
  struct TRow {
    int IdFila = 0;
    QString IdEvento, Body;
    bool Started = false, Finished = false;
  };
  QList<TRow> FRows;
  bool FRestart = false;
};

// The sent-mail purge of the sent-mail list: asks the final date and a confirmation,
// then deletes what the list shows up to that day (the session's system; a user who is
// not a supervisor, only their own mails).
void ExcluiEmailsEnviadosDialog();
