#include "DbFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class SessionThreads : public qxtest::DbTest {};

// Workers, each with databases of its own, and the main thread open, look up, use and
// close databases on the one default session at the same time.
TEST_P(SessionThreads, ThreadsOpenAndCloseTheirOwnDatabasesOnOneSession)
{
  TSession* session = TSession::Default();
  Db->Execute(QStringLiteral("CREATE TABLE TLOG (THREADID INTEGER NOT NULL, N INTEGER NOT NULL)"), {});
  const QList<TDatabase*> before = session->Databases();
  const int dbUses = session->DatabaseUses(Db);

  constexpr int kWorkers = 6, kRounds = 10, kChurn = 20000;
  std::atomic<bool> go{false};
  std::vector<QString> failures(kWorkers + 1);
  // One round: a named database of the thread, found again by name and counted, and a
  // temporary one opened on the alias (never another thread's connection).
  auto round = [&](int Thread, int N) {
    const QString name = QStringLiteral("T%1_%2").arg(Thread).arg(N);
    auto own = std::make_unique<TDatabase>(nullptr, session);
    own->DatabaseName = name;
    own->AliasName = AliasName;
    own->KeepConnection = false;
    TDatabase* found = session->OpenDatabase(name);
    if (found != own.get() || !own->Connected())
      throw Exception(QStringLiteral("não achou o próprio banco ") + name);
    if (session->OpenDatabase(name) != found || session->DatabaseUses(found) != 2)
      throw Exception(QStringLiteral("contagem de usos errada ") + name);
    own->Execute(QStringLiteral("INSERT INTO TLOG (THREADID, N) VALUES (?, ?)"), {{Thread, ftInteger}, {N, ftInteger}});
    session->CloseDatabase(found);
    session->CloseDatabase(found);
    if (own->Connected() || session->DatabaseUses(found) != 0)
      throw Exception(QStringLiteral("não fechou ") + name);

    TDatabase* alias = session->OpenDatabase(AliasName);
    if (alias->thread() != QThread::currentThread())
      throw Exception(QStringLiteral("recebeu a conexão de outra thread"));
    auto cursor =
        alias->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM TLOG WHERE THREADID = ?"), {{Thread, ftInteger}});
    QList<QVariantList> rows;
    cursor->Fetch(1, rows);
    cursor.reset();
    if (rows.value(0).value(0).toInt() != N + 1)
      throw Exception(QStringLiteral("contagem de linhas errada ") + name);
    session->CloseDatabase(alias);
  };
  // Many list and count changes without SQL between them: where races would show.
  auto churn = [&](int Thread) {
    const QString name = QStringLiteral("C%1").arg(Thread);
    TDatabase own(nullptr, session);
    own.DatabaseName = name;
    own.AliasName = AliasName;
    own.Open();
    for (int k = 0; k < kChurn; ++k) {
      auto extra = std::make_unique<TDatabase>(nullptr, session);
      extra->DatabaseName = name + QStringLiteral("_X");
      if (session->OpenDatabase(name) != &own || session->FindDatabase(extra->DatabaseName) != extra.get())
        throw Exception(QStringLiteral("lista de bancos errada ") + name);
      session->CloseDatabase(&own);
    }
    if (session->DatabaseUses(&own) != 0)
      throw Exception(QStringLiteral("usos restantes ") + name);
  };
  auto run = [&](int Thread) {
    while (!go)
      std::this_thread::yield();
    try {
      for (int n = 0; n < kRounds; ++n)
        round(Thread, n);
      churn(Thread);
    } catch (const Exception& E) {
      failures[Thread] = E.Message();
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t <= kWorkers; ++t)
    workers.emplace_back(run, t);
  go = true;
  // The main thread meanwhile: its own rounds, and its long-lived database found by name.
  try {
    for (int n = 0; n < kRounds; ++n) {
      if (session->OpenDatabase(AliasName) != Db)
        throw Exception(QStringLiteral("a thread principal não achou o seu banco"));
      round(0, n);
      session->CloseDatabase(Db);
    }
    churn(0);
  } catch (const Exception& E) {
    failures[0] = E.Message();
  }
  for (auto& w : workers)
    w.join();

  for (int t = 0; t <= kWorkers; ++t)
    EXPECT_EQ(failures[t], QString()) << "thread " << t;
  EXPECT_EQ(session->Databases(), before);
  EXPECT_EQ(session->DatabaseUses(Db), dbUses);
  EXPECT_TRUE(Db->Connected());
  auto cursor = Db->OpenCursor(QStringLiteral("SELECT COUNT(*) FROM TLOG"), {});
  QList<QVariantList> rows;
  cursor->Fetch(1, rows);
  EXPECT_EQ(rows.value(0).value(0).toInt(), (kWorkers + 1) * kRounds);
}

QX_INSTANTIATE_DB_TEST(SessionThreads);

}  // namespace
