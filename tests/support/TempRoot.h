#pragma once
#include <gtest/gtest.h>
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace qxtest {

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
