#include "PEuDigito.h"
#include <gtest/gtest.h>

TEST(DigitoVerificador, ModulusOfWeightedDigits)
{
  struct Caso {
    const char* digitos;
    int modulo;
    const char* pesos;
    bool subtraiNove;
    int digito;
  } casos[] = {
      // the first two fields of a bank slip's typeable line
      {"001905009", 10, "21", true, 5},
      {"4014481606", 10, "21", true, 9},
      // without subtracting nine the products stay whole
      {"001905009", 10, "21", false, 6},
      // weights cycle from their first digit
      {"123", 11, "23", false, 11 - (3 * 2 + 2 * 3 + 1 * 2) % 11},
      // a multiple of the modulus gives the modulus itself
      {"0", 10, "2", true, 10},
      {"", 11, "2", false, 11},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(DigitoVerificadorModulo(QString::fromLatin1(c.digitos), c.modulo, QString::fromLatin1(c.pesos),
                                      c.subtraiNove),
              c.digito)
        << c.digitos << " " << c.modulo;
}
