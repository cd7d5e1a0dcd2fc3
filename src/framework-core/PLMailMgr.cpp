/*
 * Sends e-mail over SMTP, logs what was sent in GMAILSEND and works through the GMAILFILA queue,
 * on a timer or for a given event. A queue run reads candidate rows, marks each with STARTTIME,
 * sends it through TSrvMail, then sets FINISHTIME or, on failure, clears STARTTIME for another
 * try. Those two columns are the state that concurrent senders share: no start means free, and a
 * start without a finish means in progress until StaleMinutes have passed. A failure to log a
 * message already sent has its own exception type, so the queue can treat the row as done.
 */
#include "PLMailMgr.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSContext.h"
#include "QXSCrypto.h"
#include "QXSGeneralForms.h"
#include "db/TField.h"
#include "net/SmtpClient.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

// Used by GetSender for a sender kind that is neither the user nor the company.
const QString MailFrameworkSenderName = QStringLiteral("QX Plenorb");
const QString MailFrameworkSenderAddress = QStringLiteral("naoresponda@quarrodex.com.br");

namespace {

// Read for the current company first and for company 0 when that one names no SMTP server.
const QString kParams = QStringLiteral("SELECT * FROM GMAILPARAMS WHERE CODCOLIGADA = :CODCOLIGADA");

// Drops the milliseconds: 10:15:30.750 becomes 10:15:30. Queue times are written and compared
// through it, so both sides have whole seconds.
QDateTime WithoutMs(const QDateTime& D)
{
  QDateTime r = D;
  r.setTime(QTime(D.time().hour(), D.time().minute(), D.time().second()));
  return r;
}

// Turns semicolons into commas, so "a;b" becomes "a,b"; SendRow applies it to the queue's address
// lists.
QString Semicolons(const QString& Text)
{
  QString t = Text;
  return t.replace(u';', u',');
}

}  // namespace

// ---------------------------------------------------------------------------
// TSrvMail

TSrvMail::TSrvMail(const QString& ContextText) : TPlenorbServices(ContextText) {}

// Finds the sender's name and address. A user or company without a registered address throws, so
// nothing is sent in its name; the default kind needs no query.
void TSrvMail::GetSender(int SenderKind, QString& Name, QString& Address)
{
  switch (SenderKind) {
  case mskUsuario: {
    const QString user = Context()->GetCodUsuario();
    auto q = OpenQuery(QStringLiteral("SELECT EMAIL, NOME FROM GUSUARIO WHERE CODUSUARIO = :1"), {user});
    // The display name joins code and name: user "u1" named "N" gives "u1 - N".
    Name = user + QStringLiteral(" - ") + q->FieldByName(QStringLiteral("NOME"))->AsString();
    Address = q->FieldByName(QStringLiteral("EMAIL"))->AsString();
    if (Address.trimmed().isEmpty())
      throw Exception(QStringLiteral("O e-mail do usuário não está cadastrado corretamente!"));
    break;
  }
  case mskColigada: {
    auto q = OpenQuery(QStringLiteral("SELECT NOMEFANTASIA, EMAIL FROM GCOLIGADA WHERE CODCOLIGADA = :1"),
                       {Context()->GetCodColigada()});
    Name = q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
    Address = q->FieldByName(QStringLiteral("EMAIL"))->AsString();
    if (Address.trimmed().isEmpty())
      throw Exception(QStringLiteral("O e-mail da coligada não está cadastrado corretamente!"));
    break;
  }
  default: Name = MailFrameworkSenderName; Address = MailFrameworkSenderAddress;
  }
}

void TSrvMail::SendMail(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress,
                        const QString& ToAddr, const QString& CcAddr, const QString& BccAddr, const QString& Subject,
                        const QStringList* Body, bool IsHtml, const QStringList* Attachments)
{
  std::unique_ptr<TDataSet> q = OpenQuery(kParams, {Context()->GetCodColigada()});
  // The fallback replaces the whole row, so user, password and authentication come from the same
  // settings as the server and are not mixed between companies.
  if (q->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString().trimmed().isEmpty())
    q = OpenQuery(kParams, {0});
  const QString server = q->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString();
  QString password = q->FieldByName(QStringLiteral("SENHA"))->AsString();
  // The password is stored encrypted; an empty one is left alone and also turns authentication off
  // below.
  if (!password.isEmpty())
    password = DecriptaTextoPadrao(password);
  const QString user = q->FieldByName(QStringLiteral("USUARIO"))->AsString();
  const bool authenticate = q->FieldByName(QStringLiteral("AUTENTICACAO"))->AsString() == u"T" && !password.isEmpty();
  // Closes the query before the SMTP exchange, which can take long, and before the log's
  // transaction.
  q.reset();
  SendAndRecord(SystemCode, SenderName, SenderAddress, ToAddr, CcAddr, BccAddr, Subject, Body, IsHtml, Attachments,
                server, user, password, authenticate);
}

// The sender is resolved first, so a missing address stops the call before the server settings are
// read.
void TSrvMail::SendMailFrom(int SenderKind, const QString& SystemCode, const QString& ToAddr, const QString& CcAddr,
                            const QString& BccAddr, const QString& Subject, const QStringList* Body, bool IsHtml,
                            const QStringList* Attachments)
{
  QString name, address;
  GetSender(SenderKind, name, address);
  SendMail(SystemCode, name, address, ToAddr, CcAddr, BccAddr, Subject, Body, IsHtml, Attachments);
}

// The caller supplies the server settings, so GMAILPARAMS is not consulted and the password is
// used as given, without decryption.
void TSrvMail::SendMailVia(int SenderKind, const QString& SystemCode, const QString& Server, const QString& User,
                           const QString& Password, bool Authenticate, const QString& ToAddr, const QString& CcAddr,
                           const QString& BccAddr, const QString& Subject, const QStringList* Body, bool IsHtml,
                           const QStringList* Attachments)
{
  QString name, address;
  GetSender(SenderKind, name, address);
  SendAndRecord(SystemCode, name, address, ToAddr, CcAddr, BccAddr, Subject, Body, IsHtml, Attachments, Server, User,
                Password, Authenticate);
}

// The order is what counts: check the server, read the attachments, send, then log. A failure in
// the first three leaves no log entry, so the log holds only messages the server accepted.
void TSrvMail::SendAndRecord(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress,
                             const QString& ToAddr, const QString& CcAddr, const QString& BccAddr,
                             const QString& Subject, const QStringList* Body, bool IsHtml,
                             const QStringList* Attachments, const QString& Server, const QString& User,
                             const QString& Password, bool Authenticate)
{
  if (Server.trimmed().isEmpty())
    throw Exception(QStringLiteral("Não é possível enviar o e-mail de assunto \"%1\" para \"%2\".\r\rServidor SMTP "
                                   "não informado!\rVerifique nos parâmetros globais se os parâmetros para envio de "
                                   "e-mail estão preenchidos corretamente")
                        .arg(Subject, ToAddr));
  // Builds the exception without throwing it, so that every failure tied to this message names its
  // subject and recipients.
  auto sendFailure = [&](const QString& Text) {
    return Exception(QStringLiteral("Não foi possível enviar o e-mail de assunto \"%1\" para \"%2\".\r\r%3")
                         .arg(Subject, ToAddr, Text));
  };

  TMailMessage m;
  // Kept parallel to files. Record stores these same bytes, so the log matches what was sent even
  // if a file changes on disk meanwhile.
  QList<QByteArray> contents;
  const QStringList files = Attachments ? *Attachments : QStringList();
  for (const QString& f : files) {
    QFile file(f);
    // One unreadable attachment stops the whole message; it is not sent incomplete.
    if (!file.open(QIODevice::ReadOnly))
      throw sendFailure(QStringLiteral("Não foi possível ler o arquivo anexo \"%1\".").arg(f));
    contents << file.readAll();
    // The recipient sees only the file name, while the log receives the path as it was passed in.
    m.Attachments << TMailAttachment{QFileInfo(f).fileName(), contents.last()};
  }
  m.FromName = SenderName;
  m.FromAddress = SenderAddress;
  m.To = SplitMailAddresses(ToAddr);
  m.Cc = SplitMailAddresses(CcAddr);
  m.Bcc = SplitMailAddresses(BccAddr);
  m.Subject = Subject;
  m.Html = IsHtml;
  // A null Body gives an empty message. Lines are joined with CR LF, and only the logged copy is
  // trimmed.
  const QString bodyText = Body ? Body->join(QStringLiteral("\r\n")) : QString();
  m.Body = bodyText;
  m.Date = GetServerNow();

  TSmtpClient client;
  client.Host = Server.trimmed();
  client.UserName = User;
  client.Password = Password;
  client.Login = Authenticate;
  try {
    client.Send(m);
  } catch (const ESmtpError& e) {
    // A failed connection points the user to the settings, as the cause is likely there; other
    // SMTP errors are reported as concerning this message.
    if (e.ConnectionFailure())
      throw Exception(QStringLiteral("Não foi possível conectar ao servidor SMTP \"%1\"!\rVerifique nos parâmetros "
                                     "globais se os parâmetros para envio de e-mail estão preenchidos "
                                     "corretamente\r\r%2")
                          .arg(Server, e.Message()));
    throw sendFailure(e.Message());
  }
  // The message is already out here, so an error from this call means only that the log is
  // missing.
  Record(SystemCode, SenderName, SenderAddress, ToAddr, CcAddr, BccAddr, Subject, bodyText.trimmed(), files, contents);
}

void TSrvMail::Record(const QString& SystemCode, const QString& SenderName, const QString& SenderAddress,
                      const QString& ToAddr, const QString& CcAddr, const QString& BccAddr, const QString& Subject,
                      const QString& Body, const QStringList& Files, const QList<QByteArray>& Contents)
{
  // the log is written whole or not at all
  bool started = false;
  try {
    StartTransaction();
    // Set only after StartTransaction succeeded, so a failure to start does not roll back a
    // transaction that this method did not open.
    started = true;
    TSrvAutoInc autoInc(ADOConnection());
    // The number is drawn on the same connection, inside the transaction, and links the message
    // row with its attachment rows.
    const int id = autoInc.NextValue(SystemCode, 0, QStringLiteral("GMAILSEND"));
    ExecSQLCommand(QStringLiteral("INSERT INTO GMAILSEND (CODSISTEMA,IDENVIO,CODUSUARIO,SENDER,SENDERADDR,\r"
                                  "TOADDR,CCADDR,BCCADDR,SUBJECT,BODY,MSGTYPE,SENDTIME) \r"
                                  "VALUES (:1,:2,:3,:4,:5,:6,:7,:8,:9,:10,:11,:12)"),
                   {SystemCode, id, Context()->GetCodUsuario(), SenderName, SenderAddress, ToAddr, CcAddr, BccAddr,
                    Subject, Body, 0, GetServerNow()});
    // Attachments are numbered from 1 within the message, so Files[0] is stored with ID 1.
    for (int i = 0; i < Files.size(); ++i)
      ExecSQLCommand(QStringLiteral("INSERT INTO GMAILSENDATTACH (CODSISTEMA,IDENVIO,ID,FILEATTACHMENT,ATTACHMENT) "
                                    "VALUES (:1,:2,:3,:4,:5)"),
                     {SystemCode, id, i + 1, Files[i], Contents[i]});
    Commit();
  } catch (const std::exception& e) {
    if (started) {
      try {
        // An error in the rollback is swallowed so that the original one is the error reported.
        Rollback();
      } catch (...) {
      }
    }
    const QString text =
        dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message() : QString::fromUtf8(e.what());
    // SendRow catches this type to tell "sent but not logged" from "not sent".
    throw EMailNaoGravado(QStringLiteral("Erro na gravação de email enviado!\rErro: %1").arg(text));
  }
}

// ---------------------------------------------------------------------------
// TPLMail

TPLMail::TPLMail() = default;
// Defined here, where QTimer is a complete type, as deleting the timer held by the unique_ptr
// requires.
TPLMail::~TPLMail() = default;

// The timer is created on first use and connected only then, so repeated calls to Start do not
// make one tick run the queue twice.
QTimer* TPLMail::Timer()
{
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { RunGuarded([this] { TimerRun(); }); });
  }
  return FTimer.get();
}

// Fills all cached settings at once, with the same fallback to company 0 as SendMail. The getters
// call it when their marker field is still empty or zero.
void TPLMail::CarregaParametros()
{
  std::unique_ptr<TQXSADOQuery> q = OpenSQLQueryADO(kParams, {CurrentCodColigada()});
  FServer = q->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString();
  if (FServer.trimmed().isEmpty()) {
    q = OpenSQLQueryADO(kParams, {0});
    FServer = q->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString();
  }
  FAuthenticate = q->FieldByName(QStringLiteral("AUTENTICACAO"))->AsString() == u"T";
  FInterval = q->FieldByName(QStringLiteral("INTERVALO"))->AsInteger();
  FMailsPerRun = q->FieldByName(QStringLiteral("NUMEROMAILS"))->AsInteger();
  FUser = q->FieldByName(QStringLiteral("USUARIO"))->AsString();
  FPassword = q->FieldByName(QStringLiteral("SENHA"))->AsString();
  if (!FPassword.isEmpty())
    FPassword = DecriptaTextoPadrao(FPassword);
}

QString TPLMail::GetServidorSMTP()
{
  if (FServer.isEmpty())
    CarregaParametros();
  return FServer;
}

// Tests the server name because a false flag cannot tell "not loaded" from "no authentication".
bool TPLMail::GetAutenticacao()
{
  if (FServer.isEmpty())
    CarregaParametros();
  return FAuthenticate;
}

QString TPLMail::GetUsuario()
{
  if (FUser.isEmpty())
    CarregaParametros();
  return FUser;
}

// Tests the user and not the password, so an empty password with a known user does not cause
// another read.
QString TPLMail::GetSenha()
{
  if (FUser.isEmpty())
    CarregaParametros();
  return FPassword;
}

// Zero stands for "not loaded", so an interval configured as 0 is read again on each call.
int TPLMail::GetIntervalo()
{
  if (FInterval == 0)
    CarregaParametros();
  return FInterval;
}

int TPLMail::GetNumeroMails()
{
  if (FMailsPerRun == 0)
    CarregaParametros();
  return FMailsPerRun;
}

void TPLMail::Start()
{
  const int minutes = GetIntervalo();
  // an interval of 0 never fires (it would otherwise run on every idle moment)
  if (minutes > 0) {
    // Minutes to milliseconds: 5 becomes 300000.
    Timer()->setInterval(minutes * 60000);
    Timer()->start();
  }
  // Set even when the interval is 0 and no timer runs: it records that Start was called, not that
  // a tick will come.
  FStarted = true;
}

void TPLMail::Stop()
{
  // Stop can come before any Start, when no timer exists; it does not create one.
  if (FTimer)
    FTimer->stop();
  FStarted = false;
}

// Frees rows whose sender marked them but did not finish, for instance because the program ended
// midway. It covers the rows of every system code, not only the current one.
void TPLMail::ReleaseStaleStarts()
{
  try {
    // With StaleMinutes at 30, say, a run at 10:45 would free unfinished rows marked before 10:15.
    const QDateTime limit = WithoutMs(ServerDateTimeADO()).addSecs(-qint64(StaleMinutes) * 60);
    ExecSQLCommandADO(QStringLiteral(
                          "UPDATE GMAILFILA SET STARTTIME = NULL WHERE STARTTIME < :1 AND FINISHTIME IS NULL"),
                      {limit});
  } catch (const std::exception&) {
    // released at the next run
  }
}

// Copies the rows into memory so that the query is closed before the same table is updated and the
// slow sending begins.
QList<TPLMail::TRow> TPLMail::ReadRows(const QString& SQL, const QVariantList& Values)
{
  QList<TRow> rows;
  std::unique_ptr<TQXSADOQuery> q = OpenSQLQueryADO(SQL, Values);
  for (; !q->Eof(); q->Next()) {
    TRow r;
    r.IdFila = q->FieldByName(QStringLiteral("IDFILA"))->AsInteger();
    r.Sender = q->FieldByName(QStringLiteral("SENDER"))->AsString();
    r.SenderAddr = q->FieldByName(QStringLiteral("SENDERADDR"))->AsString();
    r.ToAddr = q->FieldByName(QStringLiteral("TOADDR"))->AsString();
    r.CcAddr = q->FieldByName(QStringLiteral("CCADDR"))->AsString();
    r.Subject = q->FieldByName(QStringLiteral("SUBJECT"))->AsString();
    r.Body = q->FieldByName(QStringLiteral("BODY"))->AsString();
    r.MsgType = q->FieldByName(QStringLiteral("MSGTYPE"))->AsInteger();
    rows << r;
  }
  return rows;
}

// Claims a row for this sender. The condition and the mark are one UPDATE, so of two senders only
// one gets an affected count of 1; the other gets 0 and must skip the row.
bool TPLMail::Take(int IdFila, bool Again)
{
  // the mark succeeds only while the row is still free: one sender per row
  const QDateTime now = WithoutMs(ServerDateTimeADO());
  // A resend may also claim a finished row and clears its FINISHTIME. A row that another sender
  // started recently and has not finished is still refused.
  if (Again)
    return ExecSQLCommandADO(QStringLiteral("UPDATE GMAILFILA SET STARTTIME = :1, FINISHTIME = NULL WHERE IDFILA = :2 "
                                            "AND (STARTTIME IS NULL OR FINISHTIME IS NOT NULL OR STARTTIME < :3)"),
                             {now, IdFila, now.addSecs(-qint64(StaleMinutes) * 60)}) == 1;
  return ExecSQLCommandADO(QStringLiteral("UPDATE GMAILFILA SET STARTTIME = :1 WHERE IDFILA = :2 AND STARTTIME IS "
                                          "NULL AND FINISHTIME IS NULL"),
                           {now, IdFila}) == 1;
}

// Expects a row already claimed by Take. Returns true when the message went out, even if only its
// log failed, and leaves the error text in FLastError either way.
bool TPLMail::SendRow(const TRow& Row)
{
  try {
    const QString context = PlenorbContext ? PlenorbContext->GetText() : QString();
    TSrvMail mail(context);
    const QStringList body{Row.Body};
    try {
      // Queued messages have no blind copies and no attachments; MSGTYPE 1 means the body is HTML.
      mail.SendMail(QXSApplication()->GetCodSistema(), Row.Sender, Row.SenderAddr, Semicolons(Row.ToAddr),
                    Semicolons(Row.CcAddr), QString(), Row.Subject, &body, Row.MsgType == 1, nullptr);
    } catch (const EMailNaoGravado& e) {
      // it went out: the row is done, only the log failed
      FLastError = e.Message();
    }
    ExecSQLCommandADO(QStringLiteral("UPDATE GMAILFILA SET FINISHTIME = :1 WHERE IDFILA = :2"),
                      {WithoutMs(ServerDateTimeADO()), Row.IdFila});
    return true;
  } catch (const std::exception& e) {
    const auto* ex = dynamic_cast<const Exception*>(&e);
    FLastError = ex ? ex->Message() : QString::fromUtf8(e.what());
    try {
      // Frees the row at once, so a later run can retry it without waiting for it to become stale.
      ExecSQLCommandADO(QStringLiteral("UPDATE GMAILFILA SET STARTTIME = NULL WHERE IDFILA = :1"), {Row.IdFila});
    } catch (...) {
      // released as stale later
    }
    return false;
  }
}

// Returns the number of rows attempted, including those that failed. Max 0 means no limit, and
// rows in Again are claimed with the wider condition of Take.
int TPLMail::SendRows(const QList<TRow>& Rows, int Max, const QList<int>& Again)
{
  int attempted = 0;
  // Without a server nothing is claimed, so the rows stay free until the settings are filled in.
  if (Rows.isEmpty() || GetServidorSMTP().isEmpty())
    return attempted;
  ExecModal(QStringLiteral("Enviando e-Mails. Aguarde..."), [&](TExecModal*) {
    for (const TRow& r : Rows) {
      // Only claimed rows count: with Max 2 and the first row held by another sender, the second
      // and third are attempted.
      if (Max > 0 && attempted >= Max)
        break;
      bool taken = false;
      try {
        taken = Take(r.IdFila, Again.contains(r.IdFila));
      } catch (const std::exception&) {
        // An error while claiming is treated like a row already taken, so one bad row does not end
        // the run.
        taken = false;
      }
      if (!taken)
        continue;  // another sender has it
      ++attempted;
      // The result is not needed: a failed row has been dealt with inside, and the loop goes on to
      // the next.
      SendRow(r);
    }
  });
  return attempted;
}

int TPLMail::TimerRun()
{
  TQXSADOConnection* c = DefaultADOConnection();
  // Skips the tick while a transaction is open, because the queue marks would then be committed or
  // undone together with that unrelated work.
  if (!c || !c->Connected() || c->InTransaction())
    return 0;
  ReleaseStaleStarts();
  const QList<TRow> rows =
      ReadRows(QStringLiteral("SELECT * FROM GMAILFILA WHERE CODSISTEMA = :1 AND STARTTIME IS NULL AND FINISHTIME IS "
                              "NULL ORDER BY REQUESTTIME, IDFILA"),
               {QXSApplication()->GetCodSistema()});
  // At least 1, since a configured 0 passed on as Max would lift the limit.
  return SendRows(rows, qMax(1, GetNumeroMails()));
}

// Sends the unfinished rows of an event now, without the per-run limit. IdEvento is a LIKE pattern
// and may cover several events; Resend is the IDFILA of a row to send again even if finished, and
// it must belong to the same event and system.
void TPLMail::SendEvent(const QString& IdEvento, int Resend)
{
  ReleaseStaleStarts();
  // Rows in progress elsewhere are read here as well; Take refuses them later.
  const QList<TRow> rows =
      ReadRows(QStringLiteral(
                   "SELECT * FROM GMAILFILA WHERE CODSISTEMA = :1 AND IDEVENTO LIKE :2 AND (FINISHTIME IS NULL OR "
                   "IDFILA = :3) ORDER BY REQUESTTIME, IDFILA"),
               {QXSApplication()->GetCodSistema(), IdEvento, Resend});
  SendRows(rows, 0, {Resend});
}

// Removes matching rows in whatever state they are, sent or waiting. The event is a LIKE pattern
// here too.
void TPLMail::DeleteEvent(const QString& IdEvento)
{
  ExecSQLCommandADO(QStringLiteral("DELETE FROM GMAILFILA WHERE IDEVENTO LIKE :1 AND CODSISTEMA = :2"),
                    {IdEvento, QXSApplication()->GetCodSistema()});
}

// One instance for the whole program, created on the first call, so the cached settings and the
// timer are shared by all callers.
TPLMail* PLMail()
{
  static TPLMail instance;
  return &instance;
}

// Deletes logged messages up to and including the day Until, for one user or, with an empty User,
// for all. Returns the number of messages, not counting attachments.
int ExcluiEmailsEnviados(TDatabase* Database, const QDate& Until, const QString& CodSistema, const QString& User)
{
  QString sql = QStringLiteral("SELECT CODSISTEMA, IDENVIO FROM GMAILSEND WHERE SENDTIME < :1 AND CODSISTEMA = :2");
  // The limit is the next midnight, exclusive: Until 31/01/2024 covers a message sent that day at
  // 23:59.
  QVariantList values{QDateTime(Until.addDays(1), QTime(0, 0)), CodSistema};
  if (!User.isEmpty()) {
    sql += QStringLiteral(" AND CODUSUARIO = :3");
    values << User;
  }
  sql += QStringLiteral(" ORDER BY SENDTIME");
  int count = 0;
  try {
    // The keys are collected first, and the inner block closes the query before the deletions
    // start on the same table.
    QList<QVariantList> keys;
    {
      auto q = OpenSQLQueryDB(Database, sql, values);
      for (; !q->Eof(); q->Next())
        keys << QVariantList{q->FieldByName(QStringLiteral("CODSISTEMA"))->AsString(),
                             q->FieldByName(QStringLiteral("IDENVIO"))->AsInteger()};
    }
    Database->StartTransaction();
    try {
      for (const QVariantList& k : keys) {
        // Attachments go before their message, so none is left without its parent row. A message
        // with three attachments adds 1 to the count.
        ExecSQLCommandDB(Database, QStringLiteral("DELETE FROM GMAILSENDATTACH WHERE CODSISTEMA = :1 AND IDENVIO = :2"),
                         k);
        count += ExecSQLCommandDB(Database,
                                  QStringLiteral("DELETE FROM GMAILSEND WHERE CODSISTEMA = :1 AND IDENVIO = :2"), k);
      }
      Database->Commit();
    } catch (...) {
      // One failure undoes every deletion of the call; the rethrow lets the outer handler add its
      // heading to an Exception, while other types pass on unchanged.
      Database->Rollback();
      throw;
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro na operação de exclusão de emails.\r%1").arg(e.Message()));
  }
  return count;
}
