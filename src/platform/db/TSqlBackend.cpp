#include "TSqlBackend.h"
#include "postgresql/PgBackend.h"
#include "sqlite/SqliteBackend.h"
#include <atomic>

TSqlBackend::~TSqlBackend() = default;

std::unique_ptr<TSqlBackend> TSqlBackend::Create(const QString& DriverName)
{
  const QString d = DriverName.trimmed().toUpper();
  if (d == u"SQLITE")
    return std::make_unique<TSqliteBackend>();
  if (d == u"POSTGRESQL")
    return std::make_unique<TPgBackend>();
  return nullptr;
}

bool TSqlBackend::IsKnownDriver(const QString& DriverName)
{
  const QString d = DriverName.trimmed().toUpper();
  return d == u"SQLITE" || d == u"POSTGRESQL";
}

QString TSqlBackend::NewConnectionName()
{
  static std::atomic<int> counter{0};
  return QStringLiteral("qx_db_%1").arg(++counter);
}
