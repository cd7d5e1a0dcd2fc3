/*
 * Sends named signals between TpcsSignalClient objects and checks who hears them, in which order
 * and how often. Clients meet through a TpcsSignalServer that exists only while some client does,
 * so a test must leave no client behind or the null checks of a later one fail. Subscriptions live
 * in the server, one entry for each Subscribe call, and SendSignal runs the receivers'
 * OnSignalChange handlers before it returns. Log turns those calls into lines of text to compare.
 */
#include "QXSSignals.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
// Every delivery as "receiver:name:text:int".
struct Log {
  QStringList Lines;
  void Listen(TpcsSignalClient& C, const QString& Id)
  {
    // The handler keeps the addresses of the Log and of the client, so the tests declare the Log
    // before the clients and it outlives them; Id is copied.
    C.OnSignalChange = [this, Id, &C](TpcsSignalClient* Sender, const QString& Key, const QString& Text, qint32 N,
                                      QObject*) {
      EXPECT_EQ(Sender, &C);
      Lines << QStringLiteral("%1:%2:%3:%4").arg(Id, Key, Text).arg(N);
    };
  }
};
}  // namespace

TEST(NamedSignals, DeliveryOrderAndSelfExclusion)
{
  Log log;
  TpcsSignalClient a, b, c, sender;
  log.Listen(a, "A");
  log.Listen(b, "B");
  log.Listen(c, "C");
  log.Listen(sender, "S");
  a.Subscribe("X");
  b.Subscribe("X");
  c.Subscribe("X");
  sender.Subscribe("X");
  a.Subscribe("Other");

  sender.SendSignal("X", "t", 999);
  EXPECT_EQ(log.Lines, QStringList({"C:X:t:999", "B:X:t:999", "A:X:t:999"}));  // newest first, not the sender

  log.Lines.clear();
  a.SendSignal("X");
  EXPECT_EQ(log.Lines, QStringList({"S:X::0", "C:X::0", "B:X::0"}));

  log.Lines.clear();
  sender.SendSignal("Nobody");
  a.SendSignal("Other");  // only a listens, and a sent it
  EXPECT_TRUE(log.Lines.isEmpty());
}

TEST(NamedSignals, DuplicatesWildcardAndCase)
{
  Log log;
  TpcsSignalClient a, b, sender;
  log.Listen(a, "A");
  log.Listen(b, "B");
  a.Subscribe("MainMnuMudou");
  a.Subscribe("MainMnuMudou");
  b.Subscribe("*");

  QObject payload;
  QObject* seen = nullptr;
  // Replaces the handler that Listen gave b, since the log line has no place for the object sent
  // along.
  b.OnSignalChange = [&](TpcsSignalClient*, const QString& Key, const QString&, qint32, QObject* Obj) {
    log.Lines << "B:" + Key;
    seen = Obj;
  };
  sender.SendSignal("mainmnumudou", "", 999);
  EXPECT_EQ(log.Lines, QStringList({"A:mainmnumudou::999", "A:mainmnumudou::999"}));  // twice, name as sent

  log.Lines.clear();
  sender.SendSignal("*", "", 0, &payload);  // "*" is a name like any other
  EXPECT_EQ(log.Lines, QStringList({"B:*"}));
  EXPECT_EQ(seen, &payload);

  // RemoveClient with a name drops that name only; "*" drops all of the client's.
  TpcsSignalServer* server = TpcsSignalServer::Instance();
  ASSERT_NE(server, nullptr);
  a.Subscribe("Y");
  // Both of a's duplicate entries go in one call, whatever the case of the name; Y stays.
  server->RemoveClient(&a, "MAINMNUMUDOU");
  log.Lines.clear();
  sender.SendSignal("MainMnuMudou");
  sender.SendSignal("Y");
  EXPECT_EQ(log.Lines, QStringList({"A:Y::0"}));
  server->RemoveClient(&a, "*");
  EXPECT_EQ(server->Count(), 1);  // b's "*"
}

TEST(NamedSignals, ServerLivesWhileAClientLives)
{
  EXPECT_EQ(TpcsSignalServer::Instance(), nullptr);
  EXPECT_EQ(TpcsSignalClient::ClientCount(), 0);
  {
    QObject form;
    auto* a = new TpcsSignalClient(&form);  // owned by its form
    TpcsSignalClient b;
    EXPECT_EQ(TpcsSignalClient::ClientCount(), 2);
    a->Subscribe("X");
    b.Subscribe("X");
    EXPECT_EQ(TpcsSignalServer::Instance()->Count(), 2);
    // A deleted client takes its subscriptions with it: the count goes from 2 to 1.
    delete a;
    EXPECT_EQ(TpcsSignalServer::Instance()->Count(), 1);
  }
  EXPECT_EQ(TpcsSignalServer::Instance(), nullptr);
  EXPECT_EQ(TpcsSignalClient::ClientCount(), 0);
  TpcsSignalClient fresh;
  ASSERT_NE(TpcsSignalServer::Instance(), nullptr);
  EXPECT_EQ(TpcsSignalServer::Instance()->Count(), 0);
}

TEST(NamedSignals, HandlersMayDestroyClientsAndThrow)
{
  auto sender = std::make_unique<TpcsSignalClient>();
  auto a = std::make_unique<TpcsSignalClient>();
  auto b = std::make_unique<TpcsSignalClient>();
  a->Subscribe("X");
  b->Subscribe("X");
  int aCalls = 0;
  a->OnSignalChange = [&](auto...) { ++aCalls; };
  // b is called first and closes every form, the sender's included.
  b->OnSignalChange = [&](auto...) {
    // a is next in line but is gone before its turn, so aCalls stays 0. b goes last because the
    // handler running here is its own.
    a.reset();
    sender.reset();
    b.reset();
  };
  sender->SendSignal("X");
  EXPECT_EQ(aCalls, 0);
  EXPECT_EQ(TpcsSignalServer::Instance(), nullptr);

  TpcsSignalClient s, c1, c2;
  c1.Subscribe("E");
  c2.Subscribe("E");
  int c1Calls = 0;
  c1.OnSignalChange = [&](auto...) { ++c1Calls; };
  // c2 subscribed last and is called first, so its exception leaves SendSignal before c1 has its
  // turn.
  c2.OnSignalChange = [](auto...) { throw std::runtime_error("falhou"); };
  EXPECT_THROW(s.SendSignal("E"), std::runtime_error);  // stops the delivery
  EXPECT_EQ(c1Calls, 0);
}
