#pragma once
#include "QXSADO.h"
#include "core/Exception.h"
#include <QtCore/QStringList>
#include <memory>

class QTimer;

// Who a mail goes out from.
enum TMailSenderKind { mskUsuario = 0, mskColigada = 1, mskFramework = 2 };

// The framework's own sender (kind 2).
extern const QString MailFrameworkSenderName;  // "QX Plenorb"
extern const QString MailFrameworkSenderAddress;

// The mail went out but could not be recorded in the sent-mail log.
class EMailNaoGravado : public Exception {
public:
  using Exception::Exception;
};

// The mail service: sends one message over SMTP with the parameters of the context's
// company (GMAILPARAMS, company 0 when the company has no server) and records it with
// its attachments in GMAILSEND and GMAILSENDATTACH. Failures are Exceptions with the
// system's texts; EMailNaoGravado means the mail was sent but not logged.
class TSrvMail : public TPlenorbServices {
public:
  explicit TSrvMail(const QString& ContextText);
  explicit TSrvMail(TQXSADOConnection* Connection) : TPlenorbServices(Connection) {}
  QString ClassName() const override { return QStringLiteral("TSrvMail"); }

  // Body and Attachments may be nullptr (none). Addresses are separated by ";".
  void SendMail(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress,
                const QString& ToAddr, const QString& CcAddr, const QString& BccAddr, const QString& Subject,
                const QStringList* Body, bool IsHtml, const QStringList* Attachments);
  void SendMailFrom(int SenderKind, const QString& SystemCode, const QString& ToAddr, const QString& CcAddr,
                    const QString& BccAddr, const QString& Subject, const QStringList* Body, bool IsHtml,
                    const QStringList* Attachments);
  void SendMailVia(int SenderKind, const QString& SystemCode, const QString& Server, const QString& User,
                   const QString& Password, bool Authenticate, const QString& ToAddr, const QString& CcAddr,
                   const QString& BccAddr, const QString& Subject, const QStringList* Body, bool IsHtml,
                   const QStringList* Attachments);

  // Name and address of a sender kind; raises when the address is not registered.
  void GetSender(int SenderKind, QString& Name, QString& Address);

private:
  void SendAndRecord(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress,
                     const QString& ToAddr, const QString& CcAddr, const QString& BccAddr, const QString& Subject,
                     const QStringList* Body, bool IsHtml, const QStringList* Attachments, const QString& Server,
                     const QString& User, const QString& Password, bool Authenticate);
  void Record(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress, const QString& ToAddr,
              const QString& CcAddr, const QString& BccAddr, const QString& Subject, const QString& Body,
              const QStringList& Files, const QList<QByteArray>& Contents);
};

// The mail queue sender: works off GMAILFILA of the session's system, by timer or on
// request, on the thread's default ADO connection. A row is taken by marking its
// STARTTIME only while it is still pending, so two workstations never send the same
// row; a failed send makes the row pending again; rows left in progress by a sender
// that stopped are released after StaleMinutes.
class TPLMail {
public:
  TPLMail();
  virtual ~TPLMail();

  static constexpr int StaleMinutes = 30;

  void CarregaParametros();
  QString GetServidorSMTP();
  bool GetAutenticacao();
  QString GetUsuario();
  QString GetSenha();
  int GetIntervalo();
  int GetNumeroMails();

  void Start();
  void Stop();
  bool Started() const { return FStarted; }
  QTimer* Timer();

  // Sends the pending rows of the current system whose IDEVENTO matches the LIKE
  // pattern; rows already sent are not sent again, except the row Resend (IDFILA),
  // which the user asked to send again.
  void SendEvent(const QString& IdEvento, int Resend = 0);
  void DeleteEvent(const QString& IdEvento);
  // One timer run (skipped while the default ADO connection is closed or inside a
  // transaction); answers the number of rows attempted.
  int TimerRun();
  // Releases the rows whose send started more than StaleMinutes ago and never finished.
  void ReleaseStaleStarts();
  // The failure of the last row that could not be sent (empty when none).
  QString LastError() const { return FLastError; }

private:
  struct TRow {
    int IdFila = 0;
    QString Sender, SenderAddr, ToAddr, CcAddr, Subject, Body;
    int MsgType = 0;
  };
  QList<TRow> ReadRows(const QString& SQL, const QVariantList& Values);
  bool Take(int IdFila, bool Again);
  // Takes and sends up to Max rows (0: all); answers how many were taken.
  int SendRows(const QList<TRow>& Rows, int Max, const QList<int>& Again = {});
  bool SendRow(const TRow& Row);

  std::unique_ptr<QTimer> FTimer;
  QString FServer, FUser, FPassword;
  bool FAuthenticate = true;
  int FInterval = 0;
  int FMailsPerRun = 0;
  bool FStarted = false;
  QString FLastError;
};

// The program's queue sender.
TPLMail* PLMail();

// Deletes, in one transaction of Database, the logged mails of the system sent before the
// day after Until (only those of User when User is not empty: what the list shows) with
// their attachments; answers how many mails were deleted. A failure rolls back and
// raises "Erro na operação de exclusão de emails.\r%s".
int ExcluiEmailsEnviados(TDatabase* Database, const QDate& Until, const QString& CodSistema, const QString& User);
