#include "QXSVersion.h"
#include <gtest/gtest.h>

TEST(Version, TitleIsTheSystems) { EXPECT_EQ(QXSApplicationTitle(), QStringLiteral("Quarrodex EC")); }
