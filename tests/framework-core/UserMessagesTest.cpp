/*
 * Checks the fixed-size record that carries a user message, then sends such messages between two
 * TQXSApplication objects over a local TCP connection. Sender and Receiver live in the same thread
 * and share one database, so nothing arrives until Wait runs the event loop. A message that asks
 * for confirmation leaves its host pending until the reply comes; an error leaves it there.
 * QXSMessagePort is global, so each test that sends sets it and TearDown puts it back.
 */
#include "DbFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSUserMessages.h"
#include <QtCore/QDeadlineTimer>
#include <QtCore/QtEndian>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

TEST(MessageRecord, PacksAtItsOffsets)
{
  TQXSMessageRecord m;
  m.Kind = 1;
  m.Sender = QStringLiteral("ANA");
  m.Computer = QString(40, QLatin1Char('C'));  // cut to 30
  m.SentAt = QDateTime(QDate(2026, 12, 12), QTime(18, 0));
  m.Text = QString(600, QLatin1Char('x'));  // cut to 512
  const QByteArray d = m.Pack();
  // Layout: Kind in bytes 0 to 3, a length byte and 30 bytes for the sender from 4, the same for
  // the computer from 35, the date as a double at 72, the text from 80 with its closing zero at
  // 592.
  ASSERT_EQ(d.size(), 600);
  EXPECT_EQ(qFromLittleEndian<qint32>(d.constData()), 1);
  EXPECT_EQ(int(d.at(4)), 3);
  EXPECT_EQ(d.mid(5, 3), QByteArray("ANA"));
  EXPECT_EQ(int(d.at(35)), 30);
  // 46368 days from 30/12/1899 to 12/12/2026, and three quarters of a day
  EXPECT_DOUBLE_EQ(qFromLittleEndian<double>(d.constData() + 72), 46368.75);
  EXPECT_EQ(d.at(80 + 511), 'x');
  EXPECT_EQ(d.at(80 + 512), '\0');

  TQXSMessageRecord back;
  ASSERT_TRUE(TQXSMessageRecord::Unpack(d, back));
  EXPECT_EQ(back.Kind, 1);
  EXPECT_EQ(back.Sender, QStringLiteral("ANA"));
  EXPECT_EQ(back.Computer, QString(30, QLatin1Char('C')));
  EXPECT_EQ(back.SentAt, m.SentAt);
  EXPECT_EQ(back.Text.size(), 512);
  EXPECT_FALSE(TQXSMessageRecord::Unpack(d.left(599), back));
}

class UserMessages : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    // QApplication keeps references to argc and argv, so they must live as long as it does, hence
    // static.
    static int argc = 1;
    static char arg0[] = "test";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
      new QApplication(argc, argv);
    DbTest::SetUp();
    Main.DatabaseName = QStringLiteral("QXSMSG");
    Main.AliasName = AliasName;
    Main.Open();
    Sender.SetDatabase(&Main);
    Receiver.SetDatabase(&Main);
    FSavedPort = QXSMessagePort;
  }
  void TearDown() override
  {
    QXSMessagePort = FSavedPort;
    // Both applications let go of Main before it is closed.
    Sender.SetDatabase(nullptr);
    Receiver.SetDatabase(nullptr);
    Main.Close();
    DbTest::TearDown();
  }
  template <class Done> static bool Wait(Done IsDone)
  {
    QDeadlineTimer deadline(5000);
    while (!IsDone() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last round counts even if the time ran out.
    return IsDone();
  }

  TQXSDatabase Main;
  TQXSApplication Sender;
  TQXSApplication Receiver;

private:
  quint16 FSavedPort = 0;
};

TEST_P(UserMessages, ConfirmationEmptiesThePendingHosts)
{
  EXPECT_FALSE(Receiver.IsMessageServerActive());
  // Port 0 lets the system pick a free one; the sender is then pointed at it.
  ASSERT_TRUE(Receiver.ServerSocket()->listen(QHostAddress::LocalHost, 0));
  EXPECT_TRUE(Receiver.IsMessageServerActive());
  QXSMessagePort = Receiver.ServerSocket()->serverPort();
  QStringList confirmed;
  Sender.OnMessageConfirmed = [&](const QString& Host) { confirmed << Host; };

  Sender.SendMessage(QStringLiteral("127.0.0.1"), QStringLiteral("Bloco 12 serrado"), 1);
  // The reply can be handled only once Wait runs events, so the host is still pending here.
  EXPECT_EQ(Sender.GetPendingCount(), 1);
  ASSERT_TRUE(Wait([&] { return Sender.GetPendingCount() == 0; }));
  EXPECT_EQ(confirmed, QStringList{QStringLiteral("127.0.0.1")});
  ASSERT_EQ(Receiver.ReceivedMessages.size(), 1);
  EXPECT_EQ(Receiver.ReceivedMessages[0].Text, QStringLiteral("Bloco 12 serrado"));
  EXPECT_EQ(Receiver.ReceivedMessages[0].Kind, 1);
  EXPECT_TRUE(Receiver.ReceivedMessages[0].SentAt.isValid());

  // Without a confirmation asked, nothing is pending.
  Sender.SendMessage(QStringLiteral("127.0.0.1"), QStringLiteral("Sem resposta"), 0);
  EXPECT_EQ(Sender.GetPendingCount(), 0);
  ASSERT_TRUE(Wait([&] { return Receiver.ReceivedMessages.size() == 2; }));
  EXPECT_EQ(Receiver.ReceivedMessages[1].Text, QStringLiteral("Sem resposta"));
  EXPECT_EQ(confirmed.size(), 1);
}

TEST_P(UserMessages, UnreachableHostRaisesTheErrorAndStaysPending)
{
  QTcpServer probe;  // a port that nobody listens on once the probe is closed
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  QXSMessagePort = probe.serverPort();
  probe.close();
  QString failedHost;
  Sender.OnMessageError = [&](const QString& Host, const QString&) { failedHost = Host; };
  Sender.SendMessage(QStringLiteral("127.0.0.1"), QStringLiteral("Alguém aí?"), 1);
  ASSERT_TRUE(Wait([&] { return !failedHost.isEmpty(); }));
  EXPECT_EQ(failedHost, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(Sender.GetPendingCount(), 1);
  Sender.ClearPending();
  EXPECT_EQ(Sender.GetPendingCount(), 0);
}

QX_INSTANTIATE_DB_TEST(UserMessages);

}  // namespace
