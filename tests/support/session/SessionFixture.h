#pragma once
#include "DbFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "SessionGlobals.h"
#include <QtCore/QVariant>
#include <memory>
#include <optional>

namespace qxtest {

// The program's schema, as the key and builder of DbTest::SetUpFromTemplate.
const QByteArray& SchemaKey();
void BuildSchema(TDatabase& Database);

// A database with the program's schema, the main connection QXSMAIN on it and a session
// object over it, for system "T" with no user or company yet; the session's globals are
// put back when the test ends.
class SessionDbTest : public DbTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Logs User in (no dialog) and makes Company current.
  void LoginAs(const QString& User, int Company);
  void Exec(const QString& SQL, const QVariantList& Values = {});
  QVariant Valor(const QString& SQL, const QVariantList& Values = {});

  std::unique_ptr<TQXSDatabase> Main;
  TQXSApplication App;

private:
  std::optional<SessionGlobals> FSaved;
};

}  // namespace qxtest
