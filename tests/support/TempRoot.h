#pragma once
#include <gtest/gtest.h>
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace qxtest {

// The installation root (QX_ROOT) moved to a fresh temporary folder while the object lives,
// so tests that write under it never meet another test's files.
class TempRootScope {
public:
  TempRootScope() : FOld(qgetenv("QX_ROOT")) { qputenv("QX_ROOT", FDir.path().toUtf8()); }
  ~TempRootScope()
  {
    if (FOld.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FOld);
  }
  TempRootScope(const TempRootScope&) = delete;
  TempRootScope& operator=(const TempRootScope&) = delete;
  bool IsValid() const { return FDir.isValid(); }
  QString Root() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
  QByteArray FOld;
};

// The installation root (QX_ROOT) moved to a fresh temporary folder for each test and
// put back afterwards.
class TempRootTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    FOld = qgetenv("QX_ROOT");
    ASSERT_TRUE(FDir.isValid());
    qputenv("QX_ROOT", FDir.path().toUtf8());
  }
  void TearDown() override
  {
    if (FOld.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FOld);
  }
  QString Root() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
  QByteArray FOld;
};

}  // namespace qxtest
