#include "core/Exception.h"
#include "os/ZipFile.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

TEST(ZipPackages, RoundTripAndDamage)
{
  QByteArray grande;
  for (int i = 0; i < 5000; ++i)
    grande += QByteArray::number(i) + ' ';
  const QList<TZipEntry> entradas = {{S("a.txt"), QByteArray("abc")}, {S("pasta/ç.xml"), grande}, {S("vazio"), {}}};
  const QByteArray zip = PackZip(entradas);
  EXPECT_LT(zip.size(), grande.size());
  const QList<TZipEntry> lidas = UnpackZip(zip);
  ASSERT_EQ(lidas.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lidas[i].Name, entradas[i].Name);
    EXPECT_EQ(lidas[i].Data, entradas[i].Data);
  }
  QByteArray estragado = zip;
  estragado[40] = char(estragado[40] ^ 0x55);
  for (const QByteArray& ruim : {QByteArray("nada"), estragado, zip.left(zip.size() - 30)})
    EXPECT_THROW(UnpackZip(ruim), Exception);
}

}  // namespace
