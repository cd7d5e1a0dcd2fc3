/*
 * Runs the mail forms against a test database: the test-mail dialog, the queue window, the purge
 * of sent mails and the sent-mail list with its viewer. The fixture points the session globals,
 * the default ADO connection and the application's database at the same data. The tests press
 * buttons in the real forms and check the controls as well as the rows left behind. Questions to
 * the user get their answers queued beforehand in a Script, and modal dialogs are worked from a
 * hook. Mails go to an SmtpServer object, which hands back what it received.
 */
#include "DbFixture.h"
#include "MdiFixture.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include "PLMailForms.h"
#include "PLMailMgr.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "SessionGlobals.h"
#include "SmtpServer.h"
#include "UiScript.h"
#include "db/SchemaRunner.h"
#include <QtCore/QJsonArray>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

using qxtest::SmtpServer;

class MailForms : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    DbTest::SetUp();
    // The schema has to exist before the inserts below, which give the session its company and its
    // user.
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db, "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra', '1', 'P')",
                     {});
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO, EMAIL) VALUES "
                     "('ANA', 'Ana', :1, 'ana@pedraazul.com.br')",
                     {QDateTime(QDate(2024, 3, 1), QTime())});
    // Only a carrier: the session's context is built from the text this one produces.
    TPlenorbContext c;
    c.SetConnectionString(BuildADOConnectionString(Db));
    c.SetCodUsuario("ANA");
    c.SetCodColigada(1);
    c.SetCodSistema("T");
    PlenorbContext = std::make_shared<TPlenorbContext>(c.GetText());
    // System T and user ANA, no supervisor, decide which mails the forms show and purge. Tests
    // that need a supervisor raise the flag themselves.
    CodSistema = "T";
    ColigadaAtual.CodColigada = 1;
    UsuarioAtual.CodUsuario = "ANA";
    UsuarioAtual.Supervisor = false;
    Ado = std::make_unique<TQXSADOConnection>();
    Ado->ConnectionString = BuildADOConnectionString(Db);
    SetDefaultADOConnection(Ado.get());
    Main.DatabaseName = "QXSMAILF";
    Main.AliasName = AliasName;
    Main.Open();
    // Remembered so that TearDown can put it back before Main is closed; Main dies with the
    // fixture and must not stay the application's database.
    FSavedDb = QXSApplication()->Database();
    QXSApplication()->SetDatabase(&Main);
  }
  void TearDown() override
  {
    QXSApplication()->SetDatabase(FSavedDb);
    Main.Close();
    // The default is the bare pointer of the object Ado owns, so it is cleared before that object
    // is destroyed.
    SetDefaultADOConnection(nullptr);
    Ado.reset();
    DbTest::TearDown();
  }
  // Stores the host under CODCOLIGADA 0 while the session's company is 1; the queue test sends
  // through it all the same.
  void Server(const QString& Host)
  {
    ExecSQLCommandDB(Db, "INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP, NUMEROMAILS) VALUES (0, :1, 5)", {Host});
  }
  int Count(const char* Sql) { return ExecSQLValorDB(Db, Sql, {}, -1).toInt(); }

  // As a member it is built before SetUp changes the session globals and destroyed after TearDown.
  qxtest::SessionGlobals Saved;
  std::unique_ptr<TQXSADOConnection> Ado;
  TQXSDatabase Main;

private:
  TQXSDatabase* FSavedDb = nullptr;
};

TEST_P(MailForms, MailTestAsksForSenderAndRecipientThenSends)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  qxui::Script script;
  // Filled inside the hook and checked after it, since the dialog exists only during Execute.
  QStringList items;
  const TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdMailTest*>(F);
    // In a lambda ASSERT leaves only the lambda, so the checks after Execute still run if the form
    // is another one.
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < d->cbDe->count(); ++i)
      items << d->cbDe->itemText(i);
    EXPECT_EQ(d->lblUsuario->text(), "< não informado >");
    // Queued before the click, because the click itself raises the message. The first try has no
    // recipient and is refused; the second has sender and recipient and goes out.
    script.Answer(mrOk, "Informe os parâmetros para o envio do e-mail.");
    d->btnEnviar->click();
    d->cbDe->setCurrentIndex(0);
    d->edtPara->setText("teste@cliente.com");
    d->btnEnviar->click();
  });
  // The host is passed in directly, so this test needs no GMAILPARAMS row.
  const bool sent = TfdMailTest::Execute(smtp.Host(), QString(), QString(), false);
  SetModalFormHook(previous);
  EXPECT_TRUE(sent);
  EXPECT_EQ(items, (QStringList{"Usuário - ana@pedraazul.com.br", "Coligada", MailFrameworkSenderAddress}));
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["subject"].toString(), "Mensagem de Teste");
  const QString body = QString::fromUtf8(SmtpServer::PartData(got[0]["parts"].toArray()[0].toObject()));
  // Only the beginning is compared, up to the words before the varying end of the text.
  EXPECT_TRUE(body.startsWith("Mensagem de teste para envio de e-mails\r\rServidor: " + smtp.Host() +
                              "      Usuário: \"< não informado >\"\r\rEnviada pelo ANA no "))
      << body.toStdString();
}

TEST_P(MailForms, QueueWindowResendsOnlyAfterAskingAndDeletesTheEvent)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Server(smtp.Host());
  // Request times one minute apart give the rows a definite order in the grid: Pendente,
  // Andamento, Enviado.
  const QDateTime t(QDate(2026, 1, 1), QTime(8, 0));
  const char* insert =
      "INSERT INTO GMAILFILA (CODSISTEMA, IDEVENTO, SENDER, TOADDR, SUBJECT, BODY, REQUESTTIME, "
      "STARTTIME, FINISHTIME) VALUES (:1, :2, 'Fila', 'a@b.com', :3, :4, :5, :6, :7)";
  // A null that still carries the date-time type, for the columns a mail has not reached yet. No
  // start means waiting, a start alone means under way, and start with finish means sent.
  const QVariant none(QMetaType(QMetaType::QDateTime));
  ExecSQLCommandDB(Db, insert, {"T", "PED-1", "Pendente", "corpo 1", t, none, none});
  ExecSQLCommandDB(Db, insert,
                   {"T", "PED-2", "Andamento", "corpo 2", t.addSecs(60), QDateTime::currentDateTime(), none});
  ExecSQLCommandDB(Db, insert, {"T", "PED-3", "Enviado", "corpo 3", t.addSecs(120), t, t});
  // Same event number in another system: it must not show in the grid, and it must survive what is
  // done to system T.
  ExecSQLCommandDB(Db, insert, {"F", "PED-3", "Outro sistema", "x", t, none, none});
  qxui::Script script;
  std::unique_ptr<TfdMail> f(CreateForm<TfdMail>(nullptr));
  f->Show();
  ASSERT_EQ(f->Grid->rowCount(), 3);
  EXPECT_EQ(f->Grid->item(0, 4)->text(), "Pendente");
  EXPECT_EQ(f->mmBody->toPlainText(), "corpo 1");
  // Yellow marks the mail that has started but not finished, red the one already sent.
  EXPECT_EQ(f->Grid->item(1, 0)->foreground().color(), QColor(Qt::yellow));
  EXPECT_EQ(f->Grid->item(2, 0)->foreground().color(), QColor(Qt::red));

  // Moving the current cell is what loads the body of that mail and makes it the target of the
  // buttons.
  f->Grid->setCurrentCell(2, 0);
  EXPECT_EQ(f->mmBody->toPlainText(), "corpo 3");
  script.Answer(mrNo, "Esta mensagem já foi enviada. Deseja fazê-lo novamente?");
  f->btnEnviar->click();
  EXPECT_EQ(smtp.Messages().size(), 0);
  script.Answer(mrYes, "Esta mensagem já foi enviada. Deseja fazê-lo novamente?");
  f->btnEnviar->click();
  const auto got = smtp.WaitFor(1);
  // One message in total shows that the refused attempt sent nothing and the confirmed one sent a
  // single mail.
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["subject"].toString(), "Enviado");

  f->Grid->setCurrentCell(0, 0);
  script.Answer(mrYes, "Confirma exclusão?");
  f->btnExcluir->click();
  EXPECT_EQ(f->Grid->rowCount(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILFILA WHERE IDEVENTO = 'PED-1'"), 0);
  // Both PED-3 rows are still there: sending again does not remove the mail from the queue, and
  // system F's row was not touched.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILFILA WHERE IDEVENTO = 'PED-3'"), 2);
}

// The purge deletes what the list shows: the session's system, the user's own mails
// unless a supervisor, and each mail's own attachments by its whole key.
TEST_P(MailForms, PurgeDeletesOnlyTheMailsTheListShows)
{
  const char* mail =
      "INSERT INTO GMAILSEND (CODSISTEMA, IDENVIO, CODUSUARIO, SUBJECT, SENDTIME) VALUES (:1, :2, :3, :4, :5)";
  const char* attach =
      "INSERT INTO GMAILSENDATTACH (CODSISTEMA, IDENVIO, ID, FILEATTACHMENT) VALUES (:1, :2, 1, 'a.pdf')";
  // One row for each limit of the purge up to 10/03/2024: the last minute of that day, another
  // user's mail, the first instant of the next day, and another system with a number that T uses
  // too.
  struct Row {
    const char* Sistema;
    int Id;
    const char* User;
    QDateTime Sent;
  } rows[] = {{"T", 1, "ANA", QDateTime(QDate(2024, 3, 10), QTime(23, 59))},
              {"T", 2, "BIA", QDateTime(QDate(2024, 3, 9), QTime(10, 0))},
              {"T", 3, "ANA", QDateTime(QDate(2024, 3, 11), QTime(0, 0))},
              {"F", 1, "ANA", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}};
  for (const Row& r : rows) {
    ExecSQLCommandDB(Db, mail, {r.Sistema, r.Id, r.User, "x", r.Sent});
    ExecSQLCommandDB(Db, attach, {r.Sistema, r.Id});
  }
  // Reads the attachments, not the mails, and joins system and number, as in "T1". What is missing
  // from the list was removed along with its mail.
  auto keys = [&] {
    QStringList out;
    auto q = OpenSQLQueryDB(Db, "SELECT CODSISTEMA, IDENVIO FROM GMAILSENDATTACH ORDER BY CODSISTEMA, IDENVIO", {});
    for (; !q->Eof(); q->Next())
      out << q->Fields(0)->AsString() + QString::number(q->Fields(1)->AsInteger());
    return out;
  };
  qxui::Script script;
  // February has no 31st, so the input is refused with a message and nothing is asked or deleted.
  script.AnswerInput("31/02/2024");
  script.Answer(mrOk, "Informações inválidas!\r");
  RunGuarded([] { ExcluiEmailsEnviadosDialog(); });
  script.AnswerInput("10/03/2024");
  script.Answer(mrNo, "Todos os emails até o dia 10/03/2024 (inclusive) serão excluidos.");
  ExcluiEmailsEnviadosDialog();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 4);

  script.AnswerInput("10/03/2024");
  script.Answer(mrYes, "Confirma a exclusão dos emails?");
  ExcluiEmailsEnviadosDialog();
  // Only T1 is gone. T2 belongs to BIA, T3 was sent at 00:00 on the 11th, and F1 is of another
  // system.
  EXPECT_EQ(keys(), (QStringList{"F1", "T2", "T3"}));

  UsuarioAtual.Supervisor = true;
  script.AnswerInput("10/03/2024");
  script.Answer(mrYes);
  ExcluiEmailsEnviadosDialog();
  // With the same date a supervisor also removes T2; date and system still protect T3 and F1.
  EXPECT_EQ(keys(), (QStringList{"F1", "T3"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 2);
}

// Two mails of system T (ANA's with two attachments, BIA's) and one of system X with
// the same number and an attachment of its own.
TEST_P(MailForms, SentMailListShowsTheUsersMailsAndTheViewerTheirAttachments)
{
  const QDateTime quando(QDate(2024, 3, 10), QTime(9, 30));
  const char* envio =
      "INSERT INTO GMAILSEND (CODSISTEMA, IDENVIO, CODUSUARIO, SENDER, SENDERADDR, TOADDR, SUBJECT, "
      "BODY, MSGTYPE, SENDTIME) VALUES (:1, :2, :3, 'Pedra', 'p@x.com', 'a@x.com;b@x.com', :4, "
      "'Corpo', 0, :5)";
  ExecSQLCommandDB(Db, envio, {"T", 1, "ANA", "Pedido", quando});
  ExecSQLCommandDB(Db, envio, {"T", 2, "BIA", "Outro", quando});
  ExecSQLCommandDB(Db, envio, {"X", 1, "ANA", "Sistema X", quando});
  const char* anexo =
      "INSERT INTO GMAILSENDATTACH (CODSISTEMA, IDENVIO, ID, FILEATTACHMENT, ATTACHMENT) "
      "VALUES (:1, :2, :3, :4, :5)";
  // The length is given because the text holds a zero byte, where a constructor without length
  // would stop. It has 11 characters, and the twelfth byte is the literal's closing zero.
  const QByteArray pdf("%PDF\x00\x01\xff fim", 12);
  // One path with slashes and one with backslashes; the viewer must reduce both to the bare file
  // name.
  ExecSQLCommandDB(Db, anexo, {"T", 1, 1, "/tmp/docs/pedido.pdf", pdf});
  ExecSQLCommandDB(Db, anexo, {"T", 1, 2, "C:\\Docs\\nota.txt", QByteArray("nota")});
  ExecSQLCommandDB(Db, anexo, {"X", 1, 1, "/tmp/outro.txt", QByteArray("x")});
  // The list is an MDI child, so a main form with an area must be in place before it is shown, and
  // must outlive it.
  qxforms::TMainWindow janela(1000, 700);
  QApplication::setActiveWindow(janela.Form);

  TfQXSChild::ShowChildForm(TFormReference(fvSendMail), FormClassOf<TfvSendMail>(), false);
  QPointer<TfvSendMail> view = fvSendMail;
  ASSERT_FALSE(view.isNull());
  TDataSet* ds = view->GetDataSet();
  ASSERT_TRUE(ds->Active());
  // a user who is no supervisor sees only the mails she sent, of the session's system
  EXPECT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("SUBJECT")->AsString(), "Pedido");
  // The row stores a semicolon between the recipients; the display text shows a comma.
  EXPECT_EQ(ds->FieldByName("TOADDR")->DisplayText(), "a@x.com,b@x.com");
  EXPECT_FALSE(view->btnNovo->isEnabled());
  EXPECT_EQ(view->btnExcluirEmails->isEnabled(), view->btnExcluir->isEnabled());

  // the viewer lists the attachments by name and saves their bytes
  QTemporaryDir dir;
  QString proposto;
  // The replacement refers to local variables of this test, so the former function is kept and put
  // back below. It also spares the test a real file dialog, by returning a path in the temporary
  // directory.
  auto salvar = TfdSendMail::SaveDialog;
  TfdSendMail::SaveDialog = [&](QWidget*, const QString& P) {
    proposto = P;
    return dir.filePath(P);
  };
  // Tells that the viewer really opened; without it, checks inside the hook that never ran would
  // go unnoticed.
  bool viu = false;
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdSendMail*>(F);
    if (!d) {
      // Any other modal form is cancelled, so that it cannot hold up the test.
      F->SetModalResult(mrCancel);
      return;
    }
    viu = true;
    EXPECT_FALSE(d->btnExcluir->isVisible());
    EXPECT_EQ(d->eSubject->text(), "Pedido");
    ASSERT_EQ(d->lbAnexos->count(), 2);
    EXPECT_EQ(d->lbAnexos->item(0)->text(), "pedido.pdf");
    EXPECT_EQ(d->lbAnexos->item(1)->text(), "nota.txt");
    EXPECT_TRUE(d->btnSalvarAnexo->isVisible());
    d->lbAnexos->setCurrentRow(0);
    d->btnSalvarAnexo->click();
    d->SetModalResult(mrCancel);
  });
  view->btnEditar->click();
  SetModalFormHook(gancho);
  TfdSendMail::SaveDialog = salvar;
  qxforms::FlushDeletes();
  EXPECT_TRUE(viu);
  EXPECT_EQ(proposto, "pedido.pdf");
  QFile f(dir.filePath("pedido.pdf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compares every byte, so a save that stopped at the zero or converted the 0xFF as text would
  // fail.
  EXPECT_EQ(f.readAll(), pdf);

  // deleting a mail takes its attachments by the whole key: system X's stay
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma a exclusão ?");
    view->btnExcluir->click();
  }
  // Three mails less ANA's in system T: BIA's and the one of system X remain.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSEND"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSENDATTACH WHERE CODSISTEMA = 'T'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GMAILSENDATTACH WHERE CODSISTEMA = 'X'"), 1);
  // The old form has to be gone before the list is shown again, so that the next one is created
  // with the supervisor flag already set.
  view->Release();
  qxforms::FlushDeletes();

  // a supervisor sees every mail of the system
  UsuarioAtual.Supervisor = true;
  TfQXSChild::ShowChildForm(TFormReference(fvSendMail), FormClassOf<TfvSendMail>(), false);
  view = fvSendMail;
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(view->GetDataSet()->RecordCount(), 1);  // BIA's; ANA's was deleted above
  EXPECT_EQ(view->GetDataSet()->FieldByName("SUBJECT")->AsString(), "Outro");
  view->Release();
  qxforms::FlushDeletes();
}

// The TEST_P bodies of this fixture run only through an instantiation such as this.
QX_INSTANTIATE_DB_TEST(MailForms);

}  // namespace
