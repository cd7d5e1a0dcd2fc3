/*
 * Checks routines that need no database: numbers and amounts spelt out in words, and the check
 * digits, formatting and state rules of tax numbers. The tests share no state, and many run a
 * table of inputs and expected results through one function, printing the input on failure. For
 * words, the country argument decides the joiners, the form of one thousand and how cents are
 * written.
 */
#include "QXSBusiness.h"
#include "core/Exception.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
constexpr int Brasil = 0, Portugal = 1, Mexico = 2;
}

// ---------------------------------------------------------------------------------------
// Amounts in words

TEST(Extenso, NumbersInWords)
{
  // Each group of three digits is spelt with its scale word, and zero groups are dropped. The last
  // group is joined by E when its number is a single word and by a comma otherwise: 1500 is UM MIL
  // E QUINHENTOS, 1501 is UM MIL, QUINHENTOS E UM. Zero gives an empty text.
  struct Case {
    qint64 n;
    const char* words;
  } cases[] = {
      {0, ""},
      {1, "UM"},
      {5, "CINCO"},
      {10, "DEZ"},
      {15, "QUINZE"},
      {21, "VINTE E UM"},
      {30, "TRINTA"},
      {99, "NOVENTA E NOVE"},
      {100, "CEM"},
      {101, "CENTO E UM"},
      {110, "CENTO E DEZ"},
      {200, "DUZENTOS"},
      {999, "NOVECENTOS E NOVENTA E NOVE"},
      {1000, "UM MIL"},
      {1500, "UM MIL E QUINHENTOS"},
      {1501, "UM MIL, QUINHENTOS E UM"},
      {2000000, "DOIS MILHOES"},
      {1001000, "UM MILHAO E UM MIL"},
      {1001001, "UM MILHAO, UM MIL E UM"},
      {1000100, "UM MILHAO E CEM"},
      {2000000001, "DOIS BILHOES E UM"},
      {1000000000000, "UM TRILHAO"},
      {999999999999999,
       "NOVECENTOS E NOVENTA E NOVE TRILHOES, NOVECENTOS E NOVENTA E NOVE BILHOES, "
       "NOVECENTOS E NOVENTA E NOVE MILHOES, NOVECENTOS E NOVENTA E NOVE MIL, "
       "NOVECENTOS E NOVENTA E NOVE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumeroPorExtenso(c.n, Brasil), QString::fromLatin1(c.words)) << c.n;
}

// The number words stay the same and only the joiners change: y between tens and units, a plain
// space elsewhere.
TEST(Extenso, MexicanJoiners)
{
  EXPECT_EQ(NumeroPorExtenso(35, Mexico), QStringLiteral("TRINTA y CINCO"));
  EXPECT_EQ(NumeroPorExtenso(135, Mexico), QStringLiteral("CENTO TRINTA y CINCO"));
  EXPECT_EQ(NumeroPorExtenso(1501, Mexico), QStringLiteral("UM MIL QUINHENTOS UM"));
}

// The largest number accepted is 999999999999999, spelt above; one more would need a scale word
// beyond TRILHOES.
TEST(Extenso, NumbersOutOfRangeRaise)
{
  EXPECT_THROW(NumeroPorExtenso(-1, Brasil), EConvertError);
  EXPECT_THROW(NumeroPorExtenso(1000000000000000, Brasil), EConvertError);
}

// A part that is zero vanishes with its unit name, so 0.05 is just CINCO CENTAVOS, and 0.009, cut
// to no cents, is empty. 1234.56 has no exact binary form, so the cut must allow for a tiny
// shortfall, or 56 cents could come out as 55.
TEST(Extenso, AmountsInWords)
{
  const QString real = QStringLiteral("REAL"), reais = QStringLiteral("REAIS");
  const QString centavo = QStringLiteral("CENTAVO"), centavos = QStringLiteral("CENTAVOS");
  struct Case {
    long double v;
    const char* words;
  } cases[] = {
      {1234.56L, "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
      {1.00L, "UM REAL"},
      {0.05L, "CINCO CENTAVOS"},
      {0.01L, "UM CENTAVO"},
      {0.0L, ""},
      {0.009L, ""},
      {2.999L, "DOIS REAIS E NOVENTA E NOVE CENTAVOS"},  // cut, not rounded
      {1000000.10L, "UM MILHAO REAIS E DEZ CENTAVOS"},
      {100.0L, "CEM REAIS"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValorPorExtenso(c.v, real, reais, centavo, centavos, Brasil), QString::fromLatin1(c.words))
        << double(c.v);
}

// Only a thousands group of exactly one loses its UM: 1001000 becomes UM MILHAO E MIL, while 21000
// keeps VINTE E UM MIL.
TEST(Extenso, PortugalWritesThousandWithoutOne)
{
  const QString eu = QStringLiteral("EURO"), eus = QStringLiteral("EUROS");
  const QString ct = QStringLiteral("CENTIMO"), cts = QStringLiteral("CENTIMOS");
  struct Case {
    long double v;
    const char* words;
  } cases[] = {
      {1234.56L, "MIL, DUZENTOS E TRINTA E QUATRO EUROS E CINQUENTA E SEIS CENTIMOS"},
      {1500.0L, "MIL E QUINHENTOS EUROS"},
      {1000.0L, "MIL EUROS"},
      {1001000.0L, "UM MILHAO E MIL EUROS"},
      {21000.0L, "VINTE E UM MIL EUROS"},
      {1.0L, "UM EURO"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValorPorExtenso(c.v, eu, eus, ct, cts, Portugal), QString::fromLatin1(c.words)) << double(c.v);
}

// The cents are two figures over 100, written even when they are zero, so no cent names are
// needed. An amount of 0 leaves the fraction alone, without PESOS.
TEST(Extenso, MexicoWritesTheFractionAsHundredths)
{
  const QString p = QStringLiteral("PESO"), ps = QStringLiteral("PESOS");
  EXPECT_EQ(ValorPorExtenso(12.50L, p, ps, QString(), QString(), Mexico), QStringLiteral("DOZE PESOS 50/100 m.n."));
  EXPECT_EQ(ValorPorExtenso(1.0L, p, ps, QString(), QString(), Mexico), QStringLiteral("UM PESO 00/100 m.n."));
  EXPECT_EQ(ValorPorExtenso(0.0L, p, ps, QString(), QString(), Mexico), QStringLiteral("00/100 m.n."));
}

// The whole part of -0.01 is zero, so the sign has to be tested on the amount itself. NaN makes
// every ordered comparison false and would slip through a plain below-or-above test.
TEST(Extenso, AmountsOutOfRangeRaise)
{
  const QString u = QStringLiteral("REAL"), us = QStringLiteral("REAIS");
  for (long double v : {-0.01L, -1.0L, 1e15L, 1e300L, (long double)NAN, (long double)INFINITY})
    EXPECT_THROW(ValorPorExtenso(v, u, us, u, us, Brasil), EConvertError) << double(v);
}

// ---------------------------------------------------------------------------------------
// Tax numbers

TEST(TaxNumbers, CPF)
{
  // For 111444777 the weights 10 to 2 give 162, remainder 8 by 11, digit 3; weights 11 to 2 over
  // the ten digits give 204, remainder 6, digit 5. Numbers of equal digits pass this sum, so they
  // need a rule of their own.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"111.444.777-35", true},
      {"11144477735", true},
      {"529.982.247-25", true},
      {"111.444.777-36", false},
      {"111.444.777-53", false},
      {"000.000.000-00", false},
      {"111.111.111-11", false},
      {"999.999.999-99", false},  // equal digits
      {"1114447773", false},
      {"111444777350", false},
      {"", false},
      {"abc", false},
      {"CPF: 111 444 777 35", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidaCPF(QString::fromLatin1(c.text)), c.valid) << c.text;
}

// For 112223330001 the weighted sums are 102 (remainder 3, digit 8) and 120 (remainder 10, digit
// 1), hence 81. All zeros would pass the sums and is refused separately, yet leading zeros alone
// are valid.
TEST(TaxNumbers, CNPJ)
{
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"11.222.333/0001-81", true},  {"00.000.000/0001-91", true},  // Banco do Brasil
      {"33.000.167/0001-01", true},  // Petrobras
      {"60.701.190/0001-04", true},  // Itaú Unibanco
      {"11.222.333/0001-80", false}, {"11.222.333/0001-18", false}, {"00.000.000/0000-00", false},
      {"11.111.111/1111-11", false}, {"1122233300018", false},      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidaCNPJ(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(TaxNumbers, TwelveDigitsAndPIS)
{
  EXPECT_TRUE(ValidaDocumento12(QStringLiteral("123456789010")));  // S = 173, D = 10
  EXPECT_TRUE(ValidaDocumento12(QStringLiteral("12.345.67890/10")));
  EXPECT_FALSE(ValidaDocumento12(QStringLiteral("123456789011")));
  EXPECT_FALSE(ValidaDocumento12(QStringLiteral("12345678901")));

  // Weights 3, 2, 9 down to 2 over 1703325950 give 150, remainder 7 by 11, so the last digit is 4.
  // Unlike a CPF, eleven zeros are accepted.
  struct Case {
    const char* text;
    bool valid;
  } pis[] = {
      {"17033259504", true}, {"17033259505", false}, {"170.33259.50-4", false},  // the text itself must have 11 characters
      {"00000000000", true}, {"0000000000X", false}, {"1703325950", false},     {"", false},
  };
  for (const auto& c : pis)
    EXPECT_EQ(ValidaPIS(QString::fromLatin1(c.text)), c.valid) << c.text;

  // The number of digits picks the rule: 14, 11 and 12 are each accepted here.
  EXPECT_TRUE(ValidaDocumento(QStringLiteral("11.222.333/0001-81")));
  EXPECT_TRUE(ValidaDocumento(QStringLiteral("111.444.777-35")));
  EXPECT_TRUE(ValidaDocumento(QStringLiteral("123456789010")));
  EXPECT_FALSE(ValidaDocumento(QStringLiteral("111.444.777-36")));
  // Only the first 20 digits count.
  EXPECT_FALSE(ValidaCPF(QString(5000, u'1') + QStringLiteral("11144477735")));
}

// The full-width 5 is dropped, as only ASCII digits count. Formatting a formatted number changes
// nothing, and a text without 11, 12 or 14 digits comes back as it was, punctuation included.
TEST(TaxNumbers, DigitsAndPunctuation)
{
  EXPECT_EQ(SomenteDigitos(QStringLiteral("a1-2.3/4 ５")), QStringLiteral("1234"));
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"11144477735", "111.444.777-35"},
      {"111.444.777-35", "111.444.777-35"},
      {"11222333000181", "11.222.333/0001-81"},
      {"123456789010", "12-345-67.890/10"},
      {"123", "123"},
      {"1.2.3", "1.2.3"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormataCPFCNPJ(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// Outer blanks and the case of the state do not matter, and ISENTO passes without digits. An
// unknown or empty state, a letter among the digits or an empty number gives false and no
// exception.
TEST(TaxNumbers, StateRegistration)
{
  EXPECT_TRUE(ConsisteInscricaoEstadual(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
  EXPECT_TRUE(ConsisteInscricaoEstadual(QStringLiteral(" 062.307.904/0081 "), QStringLiteral("mg")));
  EXPECT_TRUE(ConsisteInscricaoEstadual(QStringLiteral("ISENTO"), QStringLiteral("ES")));
  EXPECT_FALSE(ConsisteInscricaoEstadual(QStringLiteral("110.042.490.114"), QStringLiteral("XX")));
  EXPECT_FALSE(ConsisteInscricaoEstadual(QStringLiteral("12A45"), QStringLiteral("ES")));
  EXPECT_FALSE(ConsisteInscricaoEstadual(QString(), QStringLiteral("ES")));
  EXPECT_FALSE(ConsisteInscricaoEstadual(QStringLiteral("123"), QString()));
}
