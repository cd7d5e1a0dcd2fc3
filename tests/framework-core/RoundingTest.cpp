/*
 * Pins down the rounding and truncating functions for money and floating point through tables of
 * value, places and expected result. The money cases parse their text into Currency, so expected
 * values are exact decimals. The floating cases compare long double or double results directly.
 * One test also runs 400000 seeded pseudo-random doubles against a slower reference that rounds
 * decimal text, comparing bit for bit.
 */
#include "QXSFloatText.h"
#include "QXSRound.h"
#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace {
// A helper that returns a value cannot use the ASSERT macros, so a text that does not parse is
// recorded as a failure and the test goes on with whatever v holds.
Currency Money(const char* Text)
{
  Currency v;
  EXPECT_TRUE(Currency::TryParse(QString::fromUtf8(Text), v)) << Text;
  return v;
}
}  // namespace

TEST(Rounding, MoneyRoundsHalvesAwayAndTruncatesTowardZero)
{
  // Places outside what Currency keeps are harmless: 7.5 at -3 places behaves as at 0 and gives 8
  // or 7, and 2.3456 at 6 places comes back whole. Each row gives both results, so -2.345 at 2
  // must round to -2.35 and cut to -2.34.
  struct Case {
    const char* value;
    int places;
    const char* rounded;
    const char* cut;
  } cases[] = {
      {"2.345", 2, "2.35", "2.34"},
      {"-2.345", 2, "-2.35", "-2.34"},
      {"2.3449", 2, "2.34", "2.34"},
      {"0.995", 2, "1", "0.99"},
      {"19.9999", 2, "20", "19.99"},
      {"0.005", 2, "0.01", "0"},
      {"-0.005", 2, "-0.01", "0"},
      {"1234.5", 0, "1235", "1234"},
      {"-0.5", 0, "-1", "0"},
      {"7.5", -3, "8", "7"},
      {"2.3456", 3, "2.346", "2.345"},
      {"2.3456", 6, "2.3456", "2.3456"},
      {"-2.3455", 3, "-2.346", "-2.345"},
      {"-19.9995", 3, "-20", "-19.999"},
      {"0.0005", 3, "0.001", "0"},
      {"0.0004", 3, "0", "0"},
      {"-1.05", 1, "-1.1", "-1"},
      {"999999.9999", 3, "1000000", "999999.999"},
      {"12.3456", 4, "12.3456", "12.3456"},
      {"-12.3456", 100, "-12.3456", "-12.3456"},
      {"0", 2, "0", "0"},
      {"5", 2, "5", "5"},
  };
  for (const auto& c : cases) {
    const Currency v = Money(c.value);
    EXPECT_EQ(ArredondaPara(v, c.places), Money(c.rounded)) << c.value << " @" << c.places;
    EXPECT_EQ(TruncaPara(v, c.places), Money(c.cut)) << c.value << " @" << c.places;
    EXPECT_EQ(ArredondaValor(v, c.places, false), ArredondaPara(v, c.places));
    EXPECT_EQ(ArredondaValor(v, c.places, true), TruncaPara(v, c.places));
  }
}

TEST(Rounding, MoneyAtTheLimitsDoesNotOverflow)
{
  // The largest raw value ends in 5807, a fraction of .5807 in ten-thousandths, so rounding to 0
  // places wants to carry past INT64_MAX.
  const Currency big = Currency::FromRaw(INT64_MAX);
  EXPECT_EQ(ArredondaPara(big, 0).Raw(), INT64_MAX);  // carry held at the limit
  // Raw units are ten-thousandths, so keeping 2 places drops the last two raw digits (% 100) and
  // keeping none drops four (% 10000).
  EXPECT_EQ(TruncaPara(big, 2).Raw(), INT64_MAX - INT64_MAX % 100);
  EXPECT_EQ(TruncaPara(-big, 0).Raw(), -(INT64_MAX - INT64_MAX % 10000));
  // INT64_MIN has no positive counterpart, so code that negates first would overflow; the check is
  // that the result stays negative.
  EXPECT_LT(ArredondaPara(Currency::FromRaw(INT64_MIN), 0).Raw(), 0);
}

TEST(Rounding, PatternRoundsTheDecimalDigitsHalfUp)
{
  struct Case {
    long double value;
    int places;
    long double expected;
  } cases[] = {
      {0.125L, 2, 0.13L}, {-0.125L, 2, -0.13L},   {2.5L, 0, 3.0L},
      {0.5L, 0, 1.0L},    {-0.5L, 0, -1.0L},      {1.005, 2, 1.00L},  // a double just below 1.005
      {0.9999L, 3, 1.0L}, {123.456L, -2, 123.0L}, {1234.5678L, 10, 1234.5678L},
      {0.0L, 2, 0.0L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArredondaFormat(c.value, c.places), c.expected) << double(c.value) << " @" << c.places;
    EXPECT_EQ(ArredondaExtended(c.value, c.places), c.expected);
  }
  // As a double, 1.005 is stored slightly below the half and rounds down to 1, while the same text
  // as money is an exact half and gives 1.01.
  EXPECT_EQ(ArredondaDouble(1.005, 2), 1.0);
  EXPECT_EQ(ArredondaDouble(0.125, 2), 0.13);
  EXPECT_EQ(ArredondaDouble(-2.675, 1), -2.7);
  EXPECT_EQ(ArredondaDouble(1e300, 2), 1e300);
  EXPECT_TRUE(std::isnan(ArredondaDouble(NAN, 2)));
  EXPECT_EQ(ArredondaPara(Money("1.005"), 2), Money("1.01"));  // money is exact
}

TEST(Rounding, DoublesRoundAsTheirDecimalTextReadsBack)
{
  // the value's 18-digit text rounded half up at the place kept, read back
  const auto porTexto = [](double V, int Casas) {
    double r = V;
    EXPECT_TRUE(ReadDecimal(FixedText(DecimalDigits(V, 18), qMax(Casas, 0), u'.'), u'.', r));
    // Text that rounds to zero may lose its sign, so it is put back: -0.001 at 2 places must give
    // -0.0.
    return std::signbit(V) && r == 0 ? -0.0 : r;
  };
  // A fixed seed gives the same sequence in each run, so a failing value can be reproduced.
  QRandomGenerator rng(20261212);
  for (int i = 0; i < 400000; ++i) {
    // The upper bound is exclusive: places run from -1 to 17, and -1 is handled as 0 both here and
    // in the reference.
    const int casas = int(rng.bounded(-1, 18));
    const double escala = std::pow(10.0, qMax(casas, 0));
    const double sinal = rng.bounded(2) ? -1.0 : 1.0;
    double v = 0;
    switch (i % 5) {
    case 0: v = sinal * rng.generateDouble() * std::pow(10.0, int(rng.bounded(-8, 18))); break;
    case 1: v = sinal * (double(rng.bounded(0, 100000000)) + 0.5) / escala; break;  // halves at the place kept
    // The nearest double on the zero side of a half; the next case takes the neighbour away from
    // zero, as its target has the value's own sign.
    case 2: v = std::nextafter(sinal * (double(rng.bounded(0, 100000)) + 0.5) / escala, 0.0); break;
    case 3: v = std::nextafter(sinal * (double(rng.bounded(0, 100000)) + 0.5) / escala, sinal * 1e300); break;
    default: v = sinal * double(rng.bounded(0, 1000000000)) / std::pow(10.0, int(rng.bounded(0, 12))); break;
    }
    const double a = ArredondaDouble(v, casas), b = porTexto(v, casas);
    // Comparing bytes tells -0.0 from 0.0, which == does not.
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << std::hexfloat << v << " @" << casas << ": " << a << " " << b;
  }
}

TEST(Rounding, TextTruncationCutsTowardZero)
{
  // Cutting works on the value's text: 0.0001 at 3 places becomes 0, but 0.00001 is written in
  // scientific form and is returned as it is.
  struct Case {
    long double value;
    int places;
    long double expected;
  } cases[] = {
      {2.349L, 2, 2.34L},      {-2.349L, 2, -2.34L},    {2.675, 2, 2.67L},
      {0.00001L, 2, 0.00001L}, {0.00001L, 9, 0.00001L},  // scientific text: unchanged
      {1e20L, 2, 1e20L},       {12.0L, 0, 12.0L},       {12.0L, 2, 12.0L},
      {2.5L, 0, 2.0L},         {-2.5L, 0, -2.0L},       {2.5L, -1, 2.0L},
      {2.5L, 3, 2.5L},         {0.0001L, 3, 0.0L},      {123456789.987654L, 3, 123456789.987L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArredondaStr(c.value, c.places), c.expected) << double(c.value) << " @" << c.places;
    EXPECT_EQ(ArredondaStrWrap(c.value, c.places), c.expected);
  }
  // An extended value just below 2 reads "2" at 15 digits and comes back as it was.
  const long double below2 = std::nextafter(2.0L, 0.0L);
  EXPECT_EQ(ArredondaStr(below2, 2), below2);
  EXPECT_EQ(TruncaDouble(2.675, 2), 2.67);
  EXPECT_EQ(TruncaDouble(-0.999, 0), -0.0);
  EXPECT_EQ(TruncaDouble(1.23e-5, 8), 1.23e-5);
}

TEST(Rounding, PowerTableRoundsOnTheBinaryValue)
{
  // Ten places are still rounded, eleven return the value untouched, and -1 counts as 0, so 7.77
  // gives 8.
  struct Case {
    long double value;
    int places;
    long double expected;
  } cases[] = {
      {0.125L, 2, 0.13L}, {-0.125L, 2, -0.13L}, {2.675, 2, 2.67L},
      {2.5L, 0, 3.0L},    {-2.5L, 0, -3.0L},    {1.23456789012L, 10, 1.2345678901L},
      {7.77L, 11, 7.77L}, {7.77L, -1, 8.0L},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArredondaCasas(c.value, c.places), c.expected) << double(c.value) << " @" << c.places;
}
