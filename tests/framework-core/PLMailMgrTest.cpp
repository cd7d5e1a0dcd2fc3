/*
 * Sends mail through TSrvMail and TPLMail to a local SMTP server and compares what arrived with
 * the rows of the log and queue tables. The base fixture creates the schema, companies and users
 * and then sets up a session: context text, system code, current company and default ADO
 * connection. Params writes the server settings, so it has to run before a send that takes them
 * from the table. The queue fixture adds rows to GMAILFILA and follows them from pending to sent
 * by their start and finish times. Messages pile up in the SMTP server during a test, so WaitFor
 * takes the running total rather than the number of new ones.
 */
#include "DbFixture.h"
#include "PLMailMgr.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSCrypto.h"
#include "SchemaFiles.h"
#include "SessionGlobals.h"
#include "SmtpServer.h"
#include "UiScript.h"
#include "db/SchemaRunner.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

namespace {

using qxtest::SmtpServer;

// Company 1 and user ANA have an e-mail address, while company 2 and user BIA have none. The tests
// of senders without an address depend on that difference.
class Mail : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db,
                     "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, EMAIL) "
                     "VALUES (1, 'Pedra Azul', '1', 'Pedra Azul SA', 'vendas@pedraazul.com.br')",
                     {});
    ExecSQLCommandDB(Db,
                     "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) "
                     "VALUES (2, 'Mármore Sul', '2', 'Mármore Sul SA')",
                     {});
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO, EMAIL) VALUES "
                     "('ANA', 'Ana Conceição', :1, 'ana@pedraazul.com.br')",
                     {QDateTime(QDate(2024, 3, 1), QTime())});
    ExecSQLCommandDB(Db, "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO) VALUES ('BIA', 'Bia', :1)",
                     {QDateTime(QDate(2024, 3, 1), QTime())});
    // TSrvMail takes its session as text, so the context is built once here and kept in that form;
    // a test that needs another user or company parses it and changes the copy.
    TPlenorbContext c;
    c.SetConnectionString(BuildADOConnectionString(Db));
    c.SetCodUsuario(QStringLiteral("ANA"));
    c.SetCodColigada(1);
    c.SetCodSistema(QStringLiteral("T"));
    Context = c.GetText();
    PlenorbContext = std::make_shared<TPlenorbContext>(Context);
    // TPLMail is created without arguments, so it depends on globals such as these for its system
    // and company.
    CodSistema = QStringLiteral("T");
    ColigadaAtual.CodColigada = 1;
    Ado = std::make_unique<TQXSADOConnection>();
    Ado->ConnectionString = BuildADOConnectionString(Db);
    // The default is a raw pointer to a connection that the fixture owns, which is why TearDown
    // has to withdraw it.
    SetDefaultADOConnection(Ado.get());
    Ado->Open();
  }
  void TearDown() override
  {
    // The default is cleared before the connection is destroyed, so nothing can reach it through a
    // dangling pointer, and both steps come before the database itself is torn down.
    SetDefaultADOConnection(nullptr);
    Ado.reset();
    DbTest::TearDown();
  }
  // Writes one company's mail settings with the interval fixed at 1. A password is stored
  // encrypted, but an empty one goes in as empty text and is not passed through the encryption.
  void Params(int Coligada, const QString& Server, const QString& Auth = QStringLiteral("F"),
              const QString& User = QString(), const QString& Password = QString(), int PerRun = 0)
  {
    ExecSQLCommandDB(Db,
                     "INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP, AUTENTICACAO, USUARIO, SENHA, "
                     "INTERVALO, NUMEROMAILS) VALUES (:1, :2, :3, :4, :5, 1, :6)",
                     {Coligada, Server, Auth, User,
                      Password.isEmpty() ? QVariant(QString()) : QVariant(EncriptaTextoPadrao(Password)), PerRun});
  }
  int Count(const char* Sql) { return ExecSQLValorDB(Db, Sql, {}, -1).toInt(); }
  // The file object closes on return, which flushes the data before the caller attaches the path.
  // The file lives in the temporary directory and disappears with it.
  QString WriteFile(const QString& Name, const QByteArray& Data)
  {
    const QString path = Dir.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
    return path;
  }

  qxtest::SessionGlobals Saved;
  QString Context;
  std::unique_ptr<TQXSADOConnection> Ado;
  QTemporaryDir Dir;
};

// Gives a repeatable binary pattern: 0, 7, 14 and so on, wrapping from 252 to 3. As 7 and 256
// share no factor, the first 256 bytes hold each byte value once, including zero, carriage return
// and line feed.
QByteArray Bytes(int N)
{
  QByteArray b;
  for (int i = 0; i < N; ++i)
    b += char(i * 7 % 256);
  return b;
}

// The message as it arrived, and as it was logged, for an HTML and a plain-text mail with
// two attachments.
TEST_P(Mail, MessageArrivesAsMimeAndIsLoggedWithItsAttachments)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Params(0, smtp.Host());
  const QByteArray pdf = Bytes(70000);
  const QString a1 = WriteFile(QStringLiteral("Relatório de blocos.pdf"), pdf);
  // A line holding a single dot ends the message in SMTP, and the last line ends in a bare line
  // feed. Both must come through unchanged, so the attachment may be neither cut at the dot nor
  // given other line ends.
  const QString a2 = WriteFile(QStringLiteral("chapas.txt"), QByteArray("linha 1\r\n.\r\nlinha 3\n"));
  const QStringList files{a1, a2};
  struct Case {
    bool Html;
    const char* BodyType;
  } cases[] = {{true, "text/html"}, {false, "text/plain"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BodyType);
    // The second line starts with a dot, which SMTP doubles on the way out and strips on arrival;
    // the text received must have exactly one.
    const QStringList body{QStringLiteral("Olá, segue o relatório."), QStringLiteral(".linha com ponto")};
    TSrvMail mail(Context);
    mail.SendMailFrom(mskUsuario, QStringLiteral("T"), QStringLiteral("joao@cliente.com;maria@cliente.com"),
                      QStringLiteral("copia@cliente.com"), QStringLiteral("oculto@cliente.com"),
                      QStringLiteral("Cotação nº 12 – mármore"), &body, c.Html, &files);
    ++n;
    // The server keeps the mail of the first case, so the second case waits for two messages and
    // looks at the last.
    const auto got = smtp.WaitFor(n);
    ASSERT_EQ(got.size(), n);
    const QJsonObject m = got.last();
    EXPECT_EQ(m[u"subject"].toString(), QStringLiteral("Cotação nº 12 – mármore"));
    EXPECT_EQ(m[u"from"].toString(), QStringLiteral("ANA - Ana Conceição <ana@pedraazul.com.br>"));
    EXPECT_EQ(m[u"to"].toString(), QStringLiteral("joao@cliente.com, maria@cliente.com"));
    EXPECT_EQ(m[u"cc"].toString(), QStringLiteral("copia@cliente.com"));
    EXPECT_EQ(m[u"bcc"].toString(), QString());
    // Two To addresses, one copy and one hidden copy make four recipients in the envelope,
    // although the message itself shows no Bcc header.
    EXPECT_EQ(m[u"rcpt_tos"].toArray().size(), 4);
    EXPECT_EQ(m[u"content_type"].toString(), QStringLiteral("multipart/mixed"));
    const QJsonArray parts = m[u"parts"].toArray();
    // The body comes first and the two files follow in the order of the list.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0][u"content_type"].toString(), QString::fromLatin1(c.BodyType));
    // Body lines are joined with CRLF and nothing is added after the last.
    EXPECT_EQ(QString::fromUtf8(SmtpServer::PartData(parts[0].toObject())),
              QStringLiteral("Olá, segue o relatório.\r\n.linha com ponto"));
    EXPECT_EQ(parts[1][u"filename"].toString(), QStringLiteral("Relatório de blocos.pdf"));
    EXPECT_EQ(parts[1][u"disposition"].toString(), QStringLiteral("attachment"));
    EXPECT_EQ(SmtpServer::PartData(parts[1].toObject()), pdf);
    EXPECT_EQ(parts[2][u"filename"].toString(), QStringLiteral("chapas.txt"));
    EXPECT_EQ(SmtpServer::PartData(parts[2].toObject()), QByteArray("linha 1\r\n.\r\nlinha 3\n"));
  }

  auto log = OpenSQLQueryDB(Db, "SELECT * FROM GMAILSEND ORDER BY IDENVIO", {});
  ASSERT_EQ(log->RecordCount(), 2);
  log->First();
  EXPECT_EQ(log->FieldByName("IDENVIO")->AsInteger(), 1);
  EXPECT_EQ(log->FieldByName("CODUSUARIO")->AsString(), QStringLiteral("ANA"));
  // The log keeps the address list as the caller wrote it, with semicolons, while the header of
  // the message separates the addresses with a comma and a space.
  EXPECT_EQ(log->FieldByName("TOADDR")->AsString(), QStringLiteral("joao@cliente.com;maria@cliente.com"));
  EXPECT_EQ(log->FieldByName("BCCADDR")->AsString(), QStringLiteral("oculto@cliente.com"));
  EXPECT_EQ(log->FieldByName("BODY")->AsString(), QStringLiteral("Olá, segue o relatório.\r\n.linha com ponto"));
  // The first logged mail is the HTML one, so 0 is the stored type for HTML.
  EXPECT_EQ(log->FieldByName("MSGTYPE")->AsInteger(), 0);
  EXPECT_FALSE(log->FieldByName("SENDTIME")->IsNull());
  auto att = OpenSQLQueryDB(Db, "SELECT * FROM GMAILSENDATTACH WHERE IDENVIO = 2 ORDER BY ID", {});
  ASSERT_EQ(att->RecordCount(), 2);
  att->First();
  // The log stores the full path of the attached file, whereas the message carries just its name.
  EXPECT_EQ(att->FieldByName("FILEATTACHMENT")->AsString(), a1);
  // The cast is unchecked, so it relies on ATTACHMENT being opened as a blob field. The comparison
  // covers all 70000 bytes.
  EXPECT_EQ(static_cast<TBlobField*>(att->FieldByName("ATTACHMENT"))->AsBytes(), pdf);
}

TEST_P(Mail, SendersAndTheSharedParametersOfCompanyZero)
{
  SmtpServer smtp({QStringLiteral("smtpuser"), QStringLiteral("segredo"), {}});
  ASSERT_TRUE(smtp.Ready());
  // A server name made of blanks counts as not set. Company 1 therefore falls back to the row of
  // company 0, whose server and login the two mails below use.
  Params(1, QStringLiteral("   "));
  Params(0, smtp.Host(), QStringLiteral("T"), QStringLiteral("smtpuser"), QStringLiteral("segredo"));
  TSrvMail mail(Context);
  mail.SendMailFrom(mskColigada, QStringLiteral("T"), QStringLiteral("a@b.com"), {}, {}, QStringLiteral("Olá"), nullptr,
                    false, nullptr);
  mail.SendMailFrom(mskFramework, QStringLiteral("T"), QStringLiteral("a@b.com"), {}, {}, QStringLiteral("x"), nullptr,
                    false, nullptr);
  const auto got = smtp.WaitFor(2);
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0][u"from"].toString(), QStringLiteral("Pedra Azul <vendas@pedraazul.com.br>"));
  EXPECT_EQ(got[0][u"login"].toString(), QStringLiteral("smtpuser"));
  // Without a body or files the message is a single text part, not a multipart one.
  EXPECT_EQ(got[0][u"content_type"].toString(), QStringLiteral("text/plain"));
  EXPECT_EQ(got[1][u"from"].toString(),
            MailFrameworkSenderName + QStringLiteral(" <") + MailFrameworkSenderAddress + QStringLiteral(">"));

  // senders without an address
  TPlenorbContext other(Context);
  other.SetCodUsuario(QStringLiteral("BIA"));
  other.SetCodColigada(2);
  // The server settings of company 0 are still valid for this sender, so the failures below come
  // from the sender's address and nothing else.
  TSrvMail bia(other.GetText());
  for (auto [kind, text] : {std::pair{mskUsuario, "O e-mail do usuário não está cadastrado corretamente!"},
                            std::pair{mskColigada, "O e-mail da coligada não está cadastrado corretamente!"}}) {
    try {
      bia.SendMailFrom(kind, QStringLiteral("T"), QStringLiteral("a@b.com"), {}, {}, {}, nullptr, false, nullptr);
      ADD_FAILURE() << "sem falha";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(text));
    }
  }
  // The two mails sent above are the whole log: a send refused for its sender adds no row.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 2);
}

// Every failure says why in the system's words and logs nothing.
TEST_P(Mail, FailuresGiveTheSystemsMessageAndLogNothing)
{
  SmtpServer smtp({QStringLiteral("smtpuser"), QStringLiteral("segredo"), QStringLiteral("recusado")});
  ASSERT_TRUE(smtp.Ready());
  // Listening on port 0 lets the system pick a free port; once the listener is closed, a
  // connection to that port finds nobody answering.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const QString closed = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
  probe.close();
  const QString missing = Dir.filePath(QStringLiteral("nao-existe.pdf"));
  struct Case {
    QString Server, Password, To;
    QStringList Files;
    const char* Text;
  } cases[] = {
      {QString(),
       QStringLiteral("segredo"),
       QStringLiteral("a@b.com"),
       {},
       "Não é possível enviar o e-mail de assunto \"Teste\" para \"a@b.com\".\r\rServidor SMTP não informado!"},
      {closed,
       QStringLiteral("segredo"),
       QStringLiteral("a@b.com"),
       {},
       "Não foi possível conectar ao servidor SMTP \""},
      {smtp.Host(),
       QStringLiteral("errada"),
       QStringLiteral("a@b.com"),
       {},
       "Não foi possível enviar o e-mail de assunto \"Teste\" para \"a@b.com\".\r\r"},
      {smtp.Host(),
       QStringLiteral("segredo"),
       QStringLiteral("a@b.com;recusado@b.com"),
       {},
       "Não foi possível enviar o e-mail de assunto \"Teste\" para \"a@b.com;recusado@b.com\".\r\r"},
      {smtp.Host(), QStringLiteral("segredo"), QStringLiteral("a@b.com"), {missing}, "nao-existe.pdf"},
  };
  TSrvMail mail(Context);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      // The server and the login are passed in directly, so this test needs no row in GMAILPARAMS.
      mail.SendMailVia(mskUsuario, QStringLiteral("T"), c.Server, QStringLiteral("smtpuser"), c.Password, true, c.To,
                       {}, {}, QStringLiteral("Teste"), nullptr, false, &c.Files);
      ADD_FAILURE() << "sem falha";
    } catch (const EMailNaoGravado&) {
      ADD_FAILURE() << "enviado";
    } catch (const Exception& e) {
      // The expected text is searched for inside the message, since several messages go on with
      // details that vary, such as the port or the server's answer.
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Text))) << e.Message().toStdString();
    }
  }
  // This covers the case with one good and one refused recipient too: the good address gets
  // nothing either, so a mail goes to its whole list or to nobody.
  EXPECT_EQ(smtp.Messages().size(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 0);
  // the right password goes through
  mail.SendMailVia(mskUsuario, QStringLiteral("T"), smtp.Host(), QStringLiteral("smtpuser"), QStringLiteral("segredo"),
                   true, QStringLiteral("a@b.com"), {}, {}, QStringLiteral("Teste"), nullptr, false, nullptr);
  EXPECT_EQ(smtp.WaitFor(1).size(), 1);
}

// The mail went out but the log could not be written: the failure says so apart, and the
// log holds nothing half-written.
TEST_P(Mail, SentButNotLoggedIsReportedApart)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Params(0, smtp.Host());
  // With the attachment table gone, GMAILSEND itself can still be written. The empty log at the
  // end therefore shows that a mail row is not kept when its attachments cannot be stored.
  ExecSQLCommandDB(Db, "DROP TABLE GMAILSENDATTACH", {});
  const QStringList files{WriteFile(QStringLiteral("a.txt"), "abc")};
  TSrvMail mail(Context);
  try {
    mail.SendMail(QStringLiteral("T"), QStringLiteral("Ana"), QStringLiteral("ana@b.com"), QStringLiteral("x@b.com"),
                  {}, {}, QStringLiteral("Teste"), nullptr, false, &files);
    ADD_FAILURE() << "sem falha";
  } catch (const EMailNaoGravado& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro na gravação de email enviado!\rErro: ")));
  }
  EXPECT_EQ(smtp.WaitFor(1).size(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 0);
}

// ---------------------------------------------------------------------------
// The queue

class MailQueue : public Mail {
protected:
  // Minute sets both the subject and the request time, so Queue("EV", 5) makes "Assunto 5"
  // requested at 08:05 and the subjects received reveal the sending order. Start defaults to a
  // null typed as date and time, meaning a pending row. IDFILA is not given: the tests count on
  // rows being numbered from 1 as they are inserted.
  void Queue(const char* Evento, int Minute, const QString& To = QStringLiteral("a@b.com"),
             const QVariant& Start = QVariant(QMetaType(QMetaType::QDateTime)),
             const QString& Sistema = QStringLiteral("T"))
  {
    ExecSQLCommandDB(
        Db,
        "INSERT INTO GMAILFILA (CODSISTEMA, IDEVENTO, SENDER, SENDERADDR, TOADDR, SUBJECT, BODY, "
        "MSGTYPE, REQUESTTIME, STARTTIME) VALUES (:1, :2, 'Fila', 'fila@b.com', :3, :4, 'corpo', 0, :5, :6)",
        {Sistema, QString::fromLatin1(Evento), To, QStringLiteral("Assunto %1").arg(Minute),
         QDateTime(QDate(2026, 1, 1), QTime(8, Minute)), Start});
  }
  // N is the total number of messages since the server started, and the result includes the
  // earlier ones.
  QStringList Subjects(const SmtpServer& S, int N)
  {
    QStringList out;
    for (const QJsonObject& m : S.WaitFor(N))
      out << m[u"subject"].toString();
    return out;
  }
  // Reads a row's state from its two times. FINISHTIME is tested first because a finished row
  // counts as sent whatever its STARTTIME holds; a start without a finish means that a sender has
  // taken the row.
  QString State(int IdFila)
  {
    auto q = OpenSQLQueryDB(Db, "SELECT STARTTIME, FINISHTIME FROM GMAILFILA WHERE IDFILA = :1", {IdFila});
    if (!q->FieldByName("FINISHTIME")->IsNull())
      return QStringLiteral("enviado");
    return q->FieldByName("STARTTIME")->IsNull() ? QStringLiteral("pendente") : QStringLiteral("em andamento");
  }
  // Built together with the fixture, so before SetUp has prepared the session or a test has
  // written its parameters.
  TPLMail Sender;
};

TEST_P(MailQueue, TimerRunSendsUpToTheMailsPerRunInRequestOrder)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  struct Case {
    int PerRun;
    // A limit of 0 still sends one mail per run; a limit of 5 leaves the sixth row waiting.
    int Sent;
  } cases[] = {{0, 1}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PerRun);
    ExecSQLCommandDB(Db, "DELETE FROM GMAILFILA", {});
    ExecSQLCommandDB(Db, "DELETE FROM GMAILPARAMS", {});
    Params(0, smtp.Host(), QStringLiteral("F"), {}, {}, c.PerRun);
    TPLMail sender;
    // The rows go in out of order, so a sender that followed insertion or IDFILA would start with
    // "Assunto 5" and fail the comparison.
    for (int m : {5, 1, 3, 2, 4, 6})
      Queue("EV", m);
    // This row has the earliest request time, so it would be sent first if the queue did not
    // filter by system.
    Queue("EV", 0, QStringLiteral("a@b.com"), QVariant(), QStringLiteral("F"));  // another system
    const int before = smtp.Messages().size();
    EXPECT_EQ(sender.TimerRun(), c.Sent);
    QStringList expected;
    for (int i = 1; i <= c.Sent; ++i)
      expected << QStringLiteral("Assunto %1").arg(i);
    // Skips the mail of earlier cases: in the second case one message is already there, so it
    // waits for six and compares the last five.
    EXPECT_EQ(Subjects(smtp, before + c.Sent).mid(before), expected);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILFILA WHERE FINISHTIME IS NOT NULL"), c.Sent);
    // A row with a start and no finish would look as if another sender held it, so a run must not
    // leave one behind.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILFILA WHERE STARTTIME IS NOT NULL AND FINISHTIME IS NULL"), 0);
  }
}

// Rows held by another workstation are left alone until they are stale; rows of one
// event are taken one by one.
TEST_P(MailQueue, RowsAreTakenOneByOneAndStaleStartsAreReleased)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Params(0, smtp.Host(), QStringLiteral("F"), {}, {}, 1);
  // The start times are derived from the server's clock, so a workstation whose clock is off does
  // not change how old they look.
  const QDateTime now = ServerDateTimeADO();
  Queue("OUTRO", 1, QStringLiteral("a@b.com"), now.addSecs(-60));  // in progress elsewhere
  Queue("VELHO", 2, QStringLiteral("a@b.com"), now.addSecs(-2 * 3600));  // left by a crashed sender
  Queue("EV", 3);
  Queue("EV", 4);
  // Row 1 was started a minute ago and is respected; row 2, started two hours ago, is released and
  // sent. With one mail per run, row 2 goes before rows 3 and 4 because it was requested earlier.
  EXPECT_EQ(Sender.TimerRun(), 1);
  EXPECT_EQ(Subjects(smtp, 1), QStringList{QStringLiteral("Assunto 2")});
  EXPECT_EQ(State(1), QStringLiteral("em andamento"));
  EXPECT_EQ(State(2), QStringLiteral("enviado"));
  EXPECT_EQ(State(3), QStringLiteral("pendente"));
  EXPECT_EQ(State(4), QStringLiteral("pendente"));
  EXPECT_EQ(Sender.TimerRun(), 1);
  EXPECT_EQ(State(3), QStringLiteral("enviado"));
  // Rows 3 and 4 share an event, yet the second run takes row 3 alone.
  EXPECT_EQ(State(4), QStringLiteral("pendente"));

  // skipped while the connection is inside a transaction
  Ado->BeginTrans();
  EXPECT_EQ(Sender.TimerRun(), 0);
  Ado->RollbackTrans();
  EXPECT_EQ(State(4), QStringLiteral("pendente"));
}

TEST_P(MailQueue, FailedSendLeavesTheRowReadyToRetry)
{
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  Params(0, QStringLiteral("127.0.0.1:%1").arg(probe.serverPort()));
  probe.close();
  Queue("EV", 1);
  // The result counts the rows taken, not the mails delivered, so a failed attempt counts as one.
  EXPECT_EQ(Sender.TimerRun(), 1);
  // The start time is cleared after the failure, so the row can be taken at once instead of
  // waiting until it is stale.
  EXPECT_EQ(State(1), QStringLiteral("pendente"));
  EXPECT_TRUE(Sender.LastError().startsWith(QStringLiteral("Não foi possível conectar ao servidor SMTP")));

  // once the server answers, the next run sends it
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  ExecSQLCommandDB(Db, "UPDATE GMAILPARAMS SET SERVIDORSMTP = :1", {smtp.Host()});
  // The same sender picks up the new address, which means that the parameters are read again for
  // the run.
  EXPECT_EQ(Sender.TimerRun(), 1);
  EXPECT_EQ(State(1), QStringLiteral("enviado"));
  EXPECT_EQ(Subjects(smtp, 1), QStringList{QStringLiteral("Assunto 1")});
}

TEST_P(MailQueue, SentButNotLoggedIsNotSentAgain)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Params(0, smtp.Host());
  ExecSQLCommandDB(Db, "DROP TABLE GMAILSENDATTACH", {});
  ExecSQLCommandDB(Db, "DROP TABLE GMAILSEND", {});
  Queue("EV", 1);
  EXPECT_EQ(Sender.TimerRun(), 1);
  // The row is marked as sent even though the log failed, because the mail has already left and a
  // retry would deliver it twice.
  EXPECT_EQ(State(1), QStringLiteral("enviado"));
  EXPECT_TRUE(Sender.LastError().startsWith(QStringLiteral("Erro na gravação de email enviado!")));
  EXPECT_EQ(Sender.TimerRun(), 0);
  EXPECT_EQ(smtp.WaitFor(1).size(), 1);
}

TEST_P(MailQueue, SendEventSendsPendingRowsAndResendsOnlyTheOneAsked)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Params(0, smtp.Host());
  Queue("PED-1", 1);
  Queue("PED-2", 2);
  Queue("NF-1", 3);
  // The event is a LIKE pattern: "PED%" takes PED-1 and PED-2 and leaves NF-1 pending.
  Sender.SendEvent(QStringLiteral("PED%"));
  EXPECT_EQ(Subjects(smtp, 2), (QStringList{QStringLiteral("Assunto 1"), QStringLiteral("Assunto 2")}));
  EXPECT_EQ(State(3), QStringLiteral("pendente"));
  // again: the rows already sent stay sent, except the one asked for
  Sender.SendEvent(QStringLiteral("PED%"));
  // The second argument is the IDFILA of one row, which is sent again although it is finished. The
  // total is therefore two, then none, then one more: three messages.
  Sender.SendEvent(QStringLiteral("PED-2"), 2);
  EXPECT_EQ(Subjects(smtp, 3),
            (QStringList{QStringLiteral("Assunto 1"), QStringLiteral("Assunto 2"), QStringLiteral("Assunto 2")}));

  Sender.DeleteEvent(QStringLiteral("PED%"));
  // Deleting by pattern removes rows already sent as well; the pending NF-1 row is the one left.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILFILA"), 1);
}

TEST_P(MailQueue, ParametersOfTheCurrentCompanyOrOfCompanyZero)
{
  Params(0, QStringLiteral("smtp.geral"), QStringLiteral("T"), QStringLiteral("geral"), QStringLiteral("s1"), 3);
  Params(1, QStringLiteral("  "), QStringLiteral("F"), QStringLiteral("x"), QStringLiteral("s2"), 9);
  Params(2, QStringLiteral("smtp.sul"), QStringLiteral("F"), QStringLiteral("sul"), QStringLiteral("s3"), 7);
  Sender.CarregaParametros();
  // The blank server of company 1 rules out its whole row: user, password and limit come from
  // company 0 too, so the limit is 3 and not 9. Settings of the two rows are not mixed.
  EXPECT_EQ(Sender.GetServidorSMTP(), QStringLiteral("smtp.geral"));
  EXPECT_TRUE(Sender.GetAutenticacao());
  EXPECT_EQ(Sender.GetUsuario(), QStringLiteral("geral"));
  // The column holds the encrypted password; the getter gives back the plain text.
  EXPECT_EQ(Sender.GetSenha(), QStringLiteral("s1"));
  EXPECT_EQ(Sender.GetNumeroMails(), 3);
  ColigadaAtual.CodColigada = 2;
  // A new sender is created after the company changes, and it has the values of company 2 without
  // a call to CarregaParametros.
  TPLMail sul;
  EXPECT_EQ(sul.GetServidorSMTP(), QStringLiteral("smtp.sul"));
  EXPECT_FALSE(sul.GetAutenticacao());
  EXPECT_EQ(sul.GetSenha(), QStringLiteral("s3"));
  EXPECT_EQ(sul.GetIntervalo(), 1);
  sul.Start();
  EXPECT_TRUE(sul.Started());
  // The interval is stored in minutes and the timer counts milliseconds, so 1 becomes 60000.
  EXPECT_EQ(sul.Timer()->interval(), 60000);
  EXPECT_TRUE(sul.Timer()->isActive());
  sul.Stop();
  EXPECT_FALSE(sul.Timer()->isActive());
}

QX_INSTANTIATE_DB_TEST(Mail);
QX_INSTANTIATE_DB_TEST(MailQueue);

}  // namespace
