#include "PEuCodBarras.h"
#include <gtest/gtest.h>

// Vectors worked out by hand from the FEBRABAN layout: the three free-field blocks each
// with its modulus-10 digit, the general digit, then the due-date number and the value.
TEST(CodBarras, TypeableLineAndBack)
{
  struct Caso {
    const char* codigo;
    bool mantemZeros;
    const char* linha;
  };
  const Caso casos[] = {
      {"00197100000000100001234567890123456789012345", true, "00191234546789012345767890123457710000000010000"},
      {"00197100000000100001234567890123456789012345", false, "00191234546789012345767890123457710000000010000"},
      {"23791000000000001509876543210987654321098765", true, "23799876504321098765743210987657100000000000150"},
      {"23791000000000001509876543210987654321098765", false, "237998765043210987657432109876571150"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_EQ(LinhaDigitavelDeCodBarras(QString::fromLatin1(c.codigo), c.mantemZeros), QString::fromLatin1(c.linha));
    EXPECT_EQ(CodBarrasDeLinhaDigitavel(QString::fromLatin1(c.linha)), QString::fromLatin1(c.codigo));
  }
  // short input gets blanks of the answer's length
  EXPECT_EQ(LinhaDigitavelDeCodBarras(QStringLiteral("0019710000000010000123456789012345678901234")),
            QString(47, u' '));
  EXPECT_EQ(LinhaDigitavelDeCodBarras(QString()), QString(47, u' '));
  EXPECT_EQ(CodBarrasDeLinhaDigitavel(QStringLiteral("23799876504321098765743210987657115")), QString(44, u' '));
  EXPECT_EQ(DigitoModulo10(QStringLiteral("001912345")), 4);
  EXPECT_EQ(DigitoModulo10(QStringLiteral("237998765")), 0);
}
