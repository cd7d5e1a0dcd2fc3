#include "DbWrites.h"
#include <atomic>

namespace {
std::atomic<quint64> GDbWrites{0};
}

quint64 DbWriteCount() { return GDbWrites.load(std::memory_order_relaxed); }

void CountDbWrite() { GDbWrites.fetch_add(1, std::memory_order_relaxed); }

bool StatementReadsOnly(const QString& Sql)
{
  qsizetype i = 0;
  while (i < Sql.size() && (Sql.at(i).isSpace() || Sql.at(i) == u'('))
    ++i;
  return QStringView(Sql).mid(i, 6).compare(u"SELECT", Qt::CaseInsensitive) == 0;
}
