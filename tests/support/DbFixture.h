#pragma once
#include "QtPrinters.h"
#include <gtest/gtest.h>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDatabase;
struct TSqlValue;

namespace qxtest {

enum class Backend { SQLite, PostgreSQL };
inline void PrintTo(Backend B, std::ostream* Os) { *Os << (B == Backend::SQLite ? "SQLite" : "PostgreSQL"); }

// SQLite always; PostgreSQL too when QX_TEST_PG holds a connection text
// ("host=... port=... user=... dbname=...").
std::vector<Backend> Backends();
std::string BackendName(const ::testing::TestParamInfo<Backend>& Info);

// A fresh, empty database per test, reached through the alias AliasName of a
// temporary aliases file that the default session uses; Db is open on it.
class DbTest : public ::testing::TestWithParam<Backend> {
protected:
  void SetUp() override;
  void TearDown() override;

  // SetUp with the database Build fills (the program's schema). When the test run keeps a
  // cache folder (QX_TEST_CACHE, set by scripts/test beside its throwaway cluster), Build runs
  // once per Key and backend for the whole run and each test starts on a copy of what it made;
  // Build then runs again on the copy, where it should find nothing left to do.
  void SetUpFromTemplate(const QByteArray& Key, const std::function<void(TDatabase&)>& Build);

  // A second, independent open connection to the same database.
  std::unique_ptr<TDatabase> NewConnection(const QString& DatabaseName);
  bool IsPostgreSQL() const { return GetParam() == Backend::PostgreSQL; }

  TDatabase* Db = nullptr;
  QString AliasName = QStringLiteral("QXTEST");

private:
  // A fresh database (on PostgreSQL left as it is when PgCopied: a template's copy), Db open on it.
  void OpenDatabase(bool PgCopied);
};

// Every row of a statement run straight on the connection.
QList<QVariantList> SelectAll(TDatabase& Db, const QString& Sql, const QList<TSqlValue>& Values = {});

}  // namespace qxtest

#define QX_INSTANTIATE_DB_TEST(Suite) \
  INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::qxtest::Backends()), ::qxtest::BackendName)
