#include "core/Currency.h"
#include <gtest/gtest.h>

TEST(Currency, ParsesAndPrints)
{
  struct Case {
    const char* in;
    qint64 raw;
    const char* out;
  } cases[] = {
      {"12.5", 125000, "12.5"},     {"-0,0001", -1, "-0.0001"},      {"3", 30000, "3"},
      {"1.23456", 12346, "1.2346"}, {"-1.23455", -12346, "-1.2346"},
  };
  for (const auto& c : cases) {
    Currency v;
    ASSERT_TRUE(Currency::TryParse(QString::fromUtf8(c.in), v)) << c.in;
    EXPECT_EQ(v.Raw(), c.raw) << c.in;
    EXPECT_EQ(v.ToString(), QString::fromUtf8(c.out)) << c.in;
  }
  Currency v;
  for (const char* bad : {"", "abc", "1.2.3", "--1", "1e5"})
    EXPECT_FALSE(Currency::TryParse(QString::fromUtf8(bad), v)) << bad;
}
