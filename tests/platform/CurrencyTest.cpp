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

TEST(Currency, FromDoubleRoundsHalvesAwayFromZero)
{
  struct Case {
    double in;
    qint64 raw;
  } cases[] = {
      {12.5, 125000},
      {1.00005, 10001},
      {-1.00005, -10001},
      {0.00004, 0},
      {0.00005, 1},
      {-0.00005, -1},
      {2.675, 26750},
      {0.1 * 3, 3000},
      {-7.77775, -77778},
      {-0.0, 0},
      {123456789012.3456, 1234567890123456},
      {900000000000.0, 9000000000000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Currency(c.in).Raw(), c.raw) << c.in;
  // every half ten-thousandth, whatever its binary noise, goes away from zero
  for (qint64 n = 0; n <= 2000000; n += 7) {
    const double v = (double(n) + 0.5) / 10000.0;
    ASSERT_EQ(Currency(v).Raw(), n + 1) << v;
    ASSERT_EQ(Currency(-v).Raw(), -(n + 1)) << v;
  }
}

// A money value held in a QVariant (as NUMERIC columns are read) converts like a number.
TEST(Currency, VariantConvertsToNumberAndText)
{
  const QVariant v = QVariant::fromValue(Currency::FromRaw(-123450));
  EXPECT_DOUBLE_EQ(v.toDouble(), -12.345);
  EXPECT_EQ(v.toString(), QStringLiteral("-12.345"));
  EXPECT_TRUE(v.canConvert<double>());
}
