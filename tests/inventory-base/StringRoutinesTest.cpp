/*
 * Pins the edge cases of the text helpers: positions, empty fields, counting and joining.
 */
#include "MduString.h"
#include <gtest/gtest.h>

TEST(StringRoutines, FieldsJoinsAndCounts)
{
  // Positions start at 1, and one past the last field gives an empty text.
  EXPECT_EQ(SeparaTexto(QStringLiteral("A;B;C"), 3), QStringLiteral("C"));
  EXPECT_EQ(SeparaTexto(QStringLiteral("A;B;C"), 4), QString());
  EXPECT_EQ(SeparaTextoVirgula(QStringLiteral("1,,3"), 2), QString());
  EXPECT_EQ(SeparaTextoVirgula(QStringLiteral("1,,3"), 3), QStringLiteral("3"));
  EXPECT_EQ(JuntaVariantesVirgula({1, QStringLiteral("X"), QString()}), QStringLiteral("1,X,"));
  EXPECT_EQ(JuntaVariantesPontoVirgula({}), QString());
  // Matches do not overlap: "AAAA" holds two, not three.
  EXPECT_EQ(ContaOcorrencias(QStringLiteral("AA"), QStringLiteral("AAAA")), 2);
  // an occurrence taken out joins its neighbours into the next one
  EXPECT_EQ(ContaOcorrencias(QStringLiteral("AB"), QStringLiteral("AABB")), 2);
  EXPECT_EQ(StrToChar(QString()), QChar(u' '));
  EXPECT_EQ(StrToChar(QStringLiteral("TRUNCA")), QChar(u'T'));
  QVariantList a{1};
  // Appends to its first argument in place.
  ConcatenaArrayVariant(a, {2, 3});
  EXPECT_EQ(a, (QVariantList{1, 2, 3}));
}
