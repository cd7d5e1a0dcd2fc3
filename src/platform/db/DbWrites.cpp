/*
 * Counts writes in one atomic total and, for tables asked about through TableWriteCount, in a list
 * guarded by a mutex. Until the first such request the Any flag lets a write skip the lock. A
 * statement that does not begin with INSERT, UPDATE or DELETE counts for every table in the list.
 */
#include "DbWrites.h"
#include <QtCore/QMutex>
#include <atomic>
#include <vector>

namespace {
std::atomic<quint64> GDbWrites{0};

// The tables asked for by TableWriteCount, each with its writes.
struct TTableWrites {
  QString Table;
  quint64 Count = 0;
};

struct TWatchedTables {
  QMutex Lock;
  std::vector<TTableWrites> Tables;
  std::atomic<bool> Any{false};
};

TWatchedTables& Watched()
{
  static TWatchedTables w;
  return w;
}

// The statement changes only tables its text names.
bool NamesItsTables(const QString& Sql)
{
  qsizetype i = 0;
  while (i < Sql.size() && (Sql.at(i).isSpace() || Sql.at(i) == u'('))
    ++i;
  const QStringView head = QStringView(Sql).mid(i, 6);
  return head.compare(u"INSERT", Qt::CaseInsensitive) == 0 || head.compare(u"UPDATE", Qt::CaseInsensitive) == 0 ||
         head.compare(u"DELETE", Qt::CaseInsensitive) == 0;
}

}  // namespace

quint64 DbWriteCount() { return GDbWrites.load(std::memory_order_relaxed); }

void CountDbWrite()
{
  GDbWrites.fetch_add(1, std::memory_order_relaxed);
  TWatchedTables& w = Watched();
  if (!w.Any.load(std::memory_order_relaxed))
    return;
  QMutexLocker lock(&w.Lock);
  for (TTableWrites& t : w.Tables)
    ++t.Count;
}

void CountDbWrite(const QString& Sql)
{
  TWatchedTables& w = Watched();
  if (!w.Any.load(std::memory_order_relaxed) || !NamesItsTables(Sql)) {
    // The overload without arguments adds to the total itself, hence the return before the
    // increment below.
    CountDbWrite();
    return;
  }
  GDbWrites.fetch_add(1, std::memory_order_relaxed);
  QMutexLocker lock(&w.Lock);
  // A plain substring test: a write to ITEMS also counts for a listed ITEM, at the cost of a
  // needless new read.
  for (TTableWrites& t : w.Tables)
    if (Sql.contains(t.Table, Qt::CaseInsensitive))
      ++t.Count;
}

quint64 TableWriteCount(const QString& Table)
{
  TWatchedTables& w = Watched();
  QMutexLocker lock(&w.Lock);
  for (const TTableWrites& t : w.Tables)
    if (t.Table == Table)
      return t.Count;
  // Earlier writes are not included; the caller compares this 0 with later answers.
  w.Tables.push_back({Table, 0});
  w.Any.store(true, std::memory_order_relaxed);
  return 0;
}

bool StatementReadsOnly(const QString& Sql)
{
  qsizetype i = 0;
  while (i < Sql.size() && (Sql.at(i).isSpace() || Sql.at(i) == u'('))
    ++i;
  return QStringView(Sql).mid(i, 6).compare(u"SELECT", Qt::CaseInsensitive) == 0;
}
