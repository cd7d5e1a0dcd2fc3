/*
 * Checks a money type that stores an amount as a qint64 count of ten-thousandths, so 12.5 is held
 * as 125000. Text, doubles, integers and arithmetic results are compared through that raw count,
 * which avoids floating-point tolerance. Results outside the qint64 range must raise EConvertError
 * instead of wrapping.
 */
#include "core/Currency.h"
#include "core/Exception.h"
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

TEST(Currency, ParsesAndPrints)
{
  struct Case {
    const char* in;
    // Text with more than four decimals rounds halves away from zero, so -1.23455 gives -12346; a
    // comma also serves as the decimal separator.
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
  // For rejected text just the return value is checked; what v holds afterwards is left open.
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
    // With n = 7 this is 0.00075, which must give raw 8. The step of 7 visits even and odd n, so
    // rounding halves to even would fail at n = 0.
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

// Values money cannot hold are refused with a message, never wrapped around: not a finite
// number, beyond the range, and sums, differences and products that leave it.
TEST(Currency, RefusesWhatItCannotHold)
{
  const QString naoFinito = QStringLiteral("Valor monetário inválido: o valor não é um número finito.");
  const QString limite = QStringLiteral("Valor monetário fora do limite permitido (±922.337.203.685.477,5807).");
  // Returns the message of the EConvertError that F raises, or an empty string when F completes;
  // other exception types escape and fail the test.
  const auto erro = [](auto F) -> QString {
    try {
      F();
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return QString();
  };
  const struct {
    double Valor;
    // Selects the expected message: finite but too large gives the limit text, NaN and the
    // infinities the other one.
    bool Finito;
  } recusados[] = {{std::nan(""), false}, {HUGE_VAL, false}, {-HUGE_VAL, false},       {1e15, true},
                   {-1e15, true},         {1e300, true},     {922337203685477.6, true}};
  for (const auto& c : recusados)
    EXPECT_EQ(erro([&] { (void)Currency(c.Valor); }), c.Finito ? limite : naoFinito) << c.Valor;
  EXPECT_EQ(Currency(900000000000000.0).Raw(), 9000000000000000000);
  EXPECT_EQ(Currency(-900000000000000.0).Raw(), -9000000000000000000);

  const Currency maximo = Currency::FromRaw(std::numeric_limits<qint64>::max());
  // Has no positive counterpart in qint64, so even negating it must be refused.
  const Currency minimo = Currency::FromRaw(std::numeric_limits<qint64>::min());
  const Currency um = Currency::FromRaw(1);
  const std::function<void()> operacoes[] = {
      [&] { (void)(maximo + um); },
      [&] { (void)(minimo - um); },
      [&] { (void)(-minimo); },
      [&] {
        Currency s = maximo;
        s += um;
      },
      [&] {
        Currency s = minimo;
        s -= um;
      },
      [&] { (void)(maximo * Currency(2)); },
      [&] { (void)(maximo / Currency(0.5)); },
      [] { (void)Currency::FromInt(1000000000000000); },
  };
  for (const auto& op : operacoes)
    EXPECT_EQ(erro(op), limite);
  // a sum that stays in range is exact
  EXPECT_EQ((maximo - um + um), maximo);
  // The largest whole amount that fits: its raw value is 5807 below the maximum, and the empty
  // string means nothing was thrown.
  EXPECT_EQ(erro([] { (void)Currency::FromInt(922337203685477); }), QString());
}
