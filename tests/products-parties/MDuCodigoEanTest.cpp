#include "MDuCodigoEan.h"
#include <gtest/gtest.h>

// GS1 check digits and the shaping of the data, in one table.
TEST(CodigoEan, CheckDigitsAndShaping)
{
  const struct {
    const char* Dados;
    const char* Codigo;
  } casos[] = {
      {"400638133393", "4006381333931"},  // EAN-13
      {"590123412345", "5901234123457"},  // EAN-13
      {"9638507", "0000096385074"},  // EAN-8 96385074, padded to 13
      {"03600029145", "0036000291452"},  // UPC-A 036000291452
      {"1234567890123", "12345678901231"},  // GTIN-14 from 13 data digits
      {"12345678901234", "12345678901231"},  // a 14th character is cut before the digit
      {"ABC", "000000000ABC0"},  // letters kept, counted as 0
      {"", "0000000000000"},
  };
  TCodigoEan ean;
  for (const auto& c : casos) {
    const QString codigo = ean.GeraCodigo(QString::fromLatin1(c.Dados));
    EXPECT_EQ(codigo, QString::fromLatin1(c.Codigo)) << c.Dados;
    EXPECT_EQ(ean.CalculaDigito(QString::fromLatin1(c.Dados)), codigo.right(1).toInt()) << c.Dados;
  }
}
