#pragma once
#include "QXSChild.h"
#include "QXSEdit.h"
#include "QXSForm.h"
#include "QXSView.h"
#include <QtCore/QByteArray>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSQuery;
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

// The sent-mail log (GMAILSEND) of the session's system, all of it for a supervisor and
// the user's own mails for anyone else, and the attachments of its current mail; shared
// by the list of sent mails and its viewer.
class TdmSendMail : public TDataModule {
  Q_OBJECT
public:
  explicit TdmSendMail(QObject* Owner = nullptr);
  ~TdmSendMail() override;
  TQXSQuery* SendMail = nullptr;
  TQXSQuery* SendMailAttach = nullptr;
  TDataSource* dsSendMail = nullptr;
};

// "Emails enviados": the list of the logged mails; its viewer is TfdSendMail.
class TfvSendMail : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvSendMail(QWidget* Owner = nullptr);
  ~TfvSendMail() override;

  QToolButton* btnExcluirEmails = nullptr;
  // "Excluir e-Mails enviados até uma determinada data".
  void btnExcluirEmailsClick();
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

// The viewer of one logged mail (read-only) with its attachments, which can be saved.
class TfdSendMail : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdSendMail(QWidget* Owner = nullptr);
  ~TfdSendMail() override;

  TQXSDBEdit* eSender = nullptr;
  TQXSDBEdit* eSendTime = nullptr;
  TQXSDBEdit* eTo = nullptr;
  TQXSDBEdit* eCc = nullptr;
  TQXSDBEdit* eBcc = nullptr;
  TQXSDBEdit* eSubject = nullptr;
  TQXSDBEdit* eUsuario = nullptr;
  TQXSDBMemo* mmBody = nullptr;
  QLabel* lblAnexos = nullptr;
  QListWidget* lbAnexos = nullptr;
  QPushButton* btnSalvarAnexo = nullptr;

  // The attachment entries: file name without folder and the contents.
  struct TAnexo {
    QString Nome;
    QByteArray Conteudo;
  };
  const QList<TAnexo>& Anexos() const { return FAnexos; }
  void CarregaAnexos();
  void btnSalvarAnexoClick();

  // The save dialog (proposed name; empty answer: cancel). Tests replace it.
  static std::function<QString(QWidget* Parent, const QString& Proposed)> SaveDialog;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void AtualizaBotao();
  QList<TAnexo> FAnexos;
  bool FPodeSalvar = false;
  TDataSetNotifyEvent FAfterScroll;
};

extern TdmSendMail* dmSendMail;
extern TfvSendMail* fvSendMail;
extern TfdSendMail* fdSendMail;
