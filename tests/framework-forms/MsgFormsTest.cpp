/*
 * Drives the send and receive message forms against a real database and a real local socket. The
 * fixture registers one database with both the global application, which sends, and a second
 * application object, which plays the remote end. Login rows decide who can be addressed, and the
 * forms are operated through their own widgets. Message boxes are answered from a script, so each
 * answer has to be queued before the click or key that opens the box. Application-wide settings
 * are saved in SetUp and put back in TearDown.
 */
#include "DbFixture.h"
#include "MdiFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMsgForms.h"
#include "SchemaFiles.h"
#include "UiScript.h"
#include "db/SchemaRunner.h"
#include <QtCore/QDeadlineTimer>
#include <QtGui/QKeyEvent>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Runs the event loop until the condition holds or five seconds have passed. The condition is
// evaluated once more at the end, so one that became true in the last round still counts.
template <class Done> bool Wait(Done IsDone)
{
  QDeadlineTimer deadline(5000);
  while (!IsDone() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return IsDone();
}

// The texts are sorted so that expectations do not depend on the order in which the form filled
// the list.
QStringList Items(QListWidget* L)
{
  QStringList out;
  for (int i = 0; i < L->count(); ++i)
    out << L->item(i)->text();
  std::sort(out.begin(), out.end());
  return out;
}

// The text must match an item exactly, because the first match is taken without looking at whether
// there is one.
void Select(QListWidget* L, const QString& Text) { L->findItems(Text, Qt::MatchExactly).first()->setSelected(true); }

// Sends the key press straight to the widget and synchronously, so the effect can be checked on
// the next line and the widget needs no focus.
void Type(QWidget* W, Qt::Key Key, const QString& Text)
{
  QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
  QCoreApplication::sendEvent(W, &press);
}

class MsgForms : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    // A second connection over the fixture's alias, so the forms read the same tables that Login
    // fills through Db.
    Main.DatabaseName = QStringLiteral("QXSMSGF");
    Main.AliasName = AliasName;
    Main.Open();
    FSavedDb = QXSApplication()->Database();
    QXSApplication()->SetDatabase(&Main);
    Receiver.SetDatabase(&Main);
    // The port and the system code are globals shared with other tests, so their values are kept
    // before a test changes them.
    FSavedPort = QXSMessagePort;
    FSavedSistema = CodSistema;
    CodSistema = QStringLiteral("T");
  }
  void TearDown() override
  {
    QXSApplication()->ReceivedMessages.clear();
    QXSApplication()->ClearPending();
    // Both applications are detached from Main before it is closed, so neither is left holding a
    // closed database.
    QXSApplication()->SetDatabase(FSavedDb);
    Receiver.SetDatabase(nullptr);
    QXSMessagePort = FSavedPort;
    CodSistema = FSavedSistema;
    Main.Close();
    DbTest::TearDown();
  }
  void Login(const QString& Computer, const QString& User, const QString& Sistema, const QString& Type = "EXE")
  {
    ExecSQLCommandDB(Db, "INSERT INTO GLOGIN (COMPUTERNAME, USERNAME, CODSISTEMA, CLIENTTYPE) VALUES (:1, :2, :3, :4)",
                     {Computer, User, Sistema, Type});
  }
  // The caller owns the form. The computer name is set before Show because the tests expect the
  // lists, already filled at that point, to leave out PC-EU.
  TfEnviaMsg* NewEnvia()
  {
    auto* f = CreateForm<TfEnviaMsg>(nullptr);
    f->ComputerName = QStringLiteral("PC-EU");
    f->Show();
    return f;
  }

  // Members are destroyed in reverse order, so Main outlives the Receiver that points to it.
  TQXSDatabase Main;
  TQXSApplication Receiver;

private:
  TQXSDatabase* FSavedDb = nullptr;
  quint16 FSavedPort = 0;
  QString FSavedSistema;
};

TEST_P(MsgForms, TargetsFollowTheChosenOption)
{
  // PC-A is logged in twice and must be listed as one station but two users. PC-'X and D'AVILA
  // carry a quote through the queries, and the WEB login appears in neither list although it is
  // still a target.
  Login("PC-EU", "EU", "T");
  Login("PC-A", "ANA", "T");
  Login("PC-A", "BIA", "F");
  Login("PC-B", "CAIO", "F");
  Login("PC-'X", "D'AVILA", "F");
  Login("PC-WEB", "WEB", "T", "WEB");
  qxui::Script script;
  std::unique_ptr<TfEnviaMsg> f(NewEnvia());
  EXPECT_EQ(Items(f->lbEstacoes), (QStringList{"PC-'X", "PC-A", "PC-B"}));
  EXPECT_EQ(Items(f->lbUsuarios), (QStringList{"ANA (PC-A)", "BIA (PC-A)", "CAIO (PC-B)", "D'AVILA (PC-'X)"}));

  // the module's logins (the sending filters by computer and system alone)
  EXPECT_TRUE(f->rbModulo->isChecked());
  auto sorted = [](QStringList L) {
    std::sort(L.begin(), L.end());
    return L;
  };
  // System T has PC-EU, PC-A and PC-WEB; without the sender's own computer, two remain.
  EXPECT_EQ(sorted(f->Targets()), (QStringList{"PC-A", "PC-WEB"}));
  f->rbTodos->setChecked(true);
  EXPECT_EQ(sorted(f->Targets()), (QStringList{"PC-'X", "PC-A", "PC-B", "PC-WEB"}));
  f->rbEstacao->setChecked(true);
  Select(f->lbEstacoes, "PC-'X");
  EXPECT_EQ(f->Targets(), QStringList{"PC-'X"});
  f->rbUsuario->setChecked(true);
  // Changing the option clears the other list's selection, so a station chosen earlier cannot leak
  // into the targets.
  EXPECT_TRUE(f->lbEstacoes->selectedItems().isEmpty());
  EXPECT_FALSE(f->lbEstacoes->isEnabled());
  Select(f->lbUsuarios, "CAIO (PC-B)");
  EXPECT_EQ(f->Targets(), QStringList{"PC-B"});
}

TEST_P(MsgForms, SendIsEnabledByTextLengthAndTarget)
{
  qxui::Script script;
  std::unique_ptr<TfEnviaMsg> f(NewEnvia());
  EXPECT_FALSE(f->btnEnviar->isEnabled());
  f->mmMensagem->setPlainText("Bloco 12 pronto");
  // The module option is the default and needs no selection, so text alone enables the button. The
  // station option with nothing selected disables it again.
  EXPECT_TRUE(f->btnEnviar->isEnabled());
  f->rbEstacao->setChecked(true);
  EXPECT_FALSE(f->btnEnviar->isEnabled());
  f->mmMensagem->setPlainText(QString(500, u'x'));
  f->rbTodos->setChecked(true);
  EXPECT_TRUE(f->btnEnviar->isEnabled());
  EXPECT_EQ(f->lblCaracteres->text(), "500");

  // the 501st character typed is refused, backspace still works
  script.Answer(mrOk, "A quantidade máxima permitida são 500 caracteres!");
  Type(f->mmMensagem, Qt::Key_Y, "y");
  EXPECT_EQ(f->mmMensagem->toPlainText().size(), 500);
  // setPlainText leaves the cursor at the start, where a backspace would have nothing to delete.
  f->mmMensagem->moveCursor(QTextCursor::End);
  Type(f->mmMensagem, Qt::Key_Backspace, QString());
  EXPECT_EQ(f->mmMensagem->toPlainText().size(), 499);
  // Text set as a whole does not pass through the key handling, so the length has to be caught by
  // the button as well.
  f->mmMensagem->setPlainText(QString(501, u'x'));  // pasted
  EXPECT_FALSE(f->btnEnviar->isEnabled());

  // nobody else logged in
  f->mmMensagem->setPlainText("Olá");
  script.Answer(mrOk, "Não existem usuários para mensagem a ser enviada!");
  f->btnEnviar->click();
}

TEST_P(MsgForms, SendingCountsConfirmationsAndErrors)
{
  // Port 0 lets the system choose a free port, which is then read back for the senders to use.
  ASSERT_TRUE(Receiver.ServerSocket()->listen(QHostAddress::LocalHost, 0));
  QXSMessagePort = Receiver.ServerSocket()->serverPort();
  QTcpServer probe;  // 127.0.0.2 answers nobody on that port
  Login("127.0.0.1", "ANA", "T");
  Login("127.0.0.2", "BIA", "T");
  qxui::Script script;
  std::unique_ptr<TfEnviaMsg> f(NewEnvia());
  f->mmMensagem->setPlainText("Carregamento às 14h");
  f->btnEnviar->click();
  EXPECT_FALSE(f->Sending());
  // The sent count includes the failed attempt: two sent less one error gives the one confirmed
  // message of the status text.
  EXPECT_EQ(f->SentCount(), 2);
  EXPECT_EQ(f->ErrorCount(), 1);
  EXPECT_EQ(f->lblStatus->text(),
            "Foi enviada uma mensagem com recebimento confirmado.\nOcorreu um erro no envio de mensagem.");
  ASSERT_EQ(Receiver.ReceivedMessages.size(), 1);
  EXPECT_EQ(Receiver.ReceivedMessages[0].Text, "Carregamento às 14h");
  EXPECT_EQ(QXSApplication()->GetPendingCount(), 0);
  EXPECT_FALSE(bool(QXSApplication()->OnMessageError));

  struct Case {
    int Sent, Errors;
    const char* Text;
  } cases[] = {{0, 0, ""},
               {3, 0, "Foram enviadas 3 mensagens com recebimento confirmado."},
               {2, 2, "Ocorreram 2 erros no envio de mensagens"}};
  for (const Case& c : cases)
    EXPECT_EQ(TfEnviaMsg::CounterText(c.Sent, c.Errors), QString::fromUtf8(c.Text));
}

TEST_P(MsgForms, ReadingTakesTheMessagesInArrivalOrderAndAnswers)
{
  ASSERT_TRUE(Receiver.ServerSocket()->listen(QHostAddress::LocalHost, 0));
  QXSMessagePort = Receiver.ServerSocket()->serverPort();
  qxui::Script script;
  auto message = [](const char* Sender, const char* Text) {
    TQXSMessageRecord m;
    m.Sender = QString::fromUtf8(Sender);
    m.Computer = QStringLiteral("127.0.0.1");
    m.SentAt = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5));
    m.Text = QString::fromUtf8(Text);
    return m;
  };
  // The form reads from the global application's queue, while the reply arrives in the Receiver's.
  QXSApplication()->ReceivedMessages << message("ANA", "Primeira") << message("BIA", "Segunda");
  std::unique_ptr<TfMsgRcv> f(CreateForm<TfMsgRcv>(nullptr));
  f->Show();
  EXPECT_EQ(f->Caption(), "Mensagem recebida de ANA @ 127.0.0.1 às 12/12/2026 09:30:05");
  EXPECT_EQ(f->mmMensagem->toPlainText(), "Primeira");
  EXPECT_TRUE(f->btnProxima->isEnabled());
  f->btnProxima->click();
  EXPECT_EQ(f->mmMensagem->toPlainText(), "Segunda");
  EXPECT_FALSE(f->btnProxima->isEnabled());
  EXPECT_TRUE(f->btnResponder->isEnabled());
  f->mmMensagem->setPlainText("Resposta");
  f->btnResponder->click();
  // The reply travels through the socket, so events must be processed before it can be seen.
  ASSERT_TRUE(Wait([&] { return Receiver.ReceivedMessages.size() == 1; }));
  EXPECT_EQ(Receiver.ReceivedMessages[0].Text, "Resposta");
  // The button is enabled by force to reach the case of a click with an empty queue.
  f->btnProxima->setEnabled(true);
  f->btnProxima->click();
  EXPECT_EQ(f->Caption(), "Nenhuma mensagem recebida !");
  EXPECT_FALSE(f->mmMensagem->isEnabled());
  EXPECT_FALSE(f->btnResponder->isEnabled());
}

QX_INSTANTIATE_DB_TEST(MsgForms);

}  // namespace
