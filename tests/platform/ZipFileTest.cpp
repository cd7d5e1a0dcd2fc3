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

// The central-directory record of the first entry of a package made by PackZip.
qsizetype CentralStart(const QByteArray& Zip)
{
  const qsizetype eocd = Zip.size() - 22;
  return qsizetype(quint8(Zip[eocd + 16])) | qsizetype(quint8(Zip[eocd + 17])) << 8 |
         qsizetype(quint8(Zip[eocd + 18])) << 16 | qsizetype(quint8(Zip[eocd + 19])) << 24;
}

void Put32(QByteArray& Zip, qsizetype At, quint32 V)
{
  for (int i = 0; i < 4; ++i)
    Zip[At + i] = char((V >> (8 * i)) & 0xFF);
}

// A small package may not unpack to gigabytes: an entry and the whole package are bounded
// by what they actually inflate to, whatever their headers declare.
TEST(ZipPackages, InflatedSizeIsBounded)
{
  const QString parte = S("O arquivo compactado tem uma parte que passa de 64 MB descompactada e não pode ser lido.");
  const QString pacote = S("O arquivo compactado passa de 128 MB descompactado e não pode ser lido.");
  const QString invalido = S("Arquivo compactado inválido.");
  auto mensagem = [](const QByteArray& Zip) {
    try {
      UnpackZip(Zip);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  const QByteArray grande = PackZip({{S("word/document.xml"), QByteArray((qsizetype(64) << 20) + 1, ' ')}});
  EXPECT_LT(grande.size(), 1 << 20);
  EXPECT_EQ(mensagem(grande), parte);

  // the same entry declaring a small size: inflating stops there
  QByteArray mente = grande;
  const qsizetype central = CentralStart(mente);
  Put32(mente, central + 24, 1000);
  EXPECT_EQ(mensagem(mente), invalido);
  // a tiny entry declaring 4 GB is refused before anything is inflated
  QByteArray pequeno = PackZip({{S("a.xml"), QByteArray(1000, 'a')}});
  Put32(pequeno, CentralStart(pequeno) + 24, 0xFFFFFFFFu);
  EXPECT_EQ(mensagem(pequeno), parte);

  // one entry of 50 MB listed three times: the package passes its bound
  const QByteArray medio = PackZip({{S("m.xml"), QByteArray(qsizetype(50) << 20, 'x')}});
  const qsizetype c = CentralStart(medio), eocd = medio.size() - 22;
  const QByteArray registro = medio.mid(c, eocd - c);
  QByteArray triplo = medio.left(c) + registro + registro + registro + medio.mid(eocd);
  const qsizetype fim = triplo.size() - 22;
  triplo[fim + 8] = triplo[fim + 10] = 3;
  Put32(triplo, fim + 12, quint32(3 * registro.size()));
  EXPECT_EQ(mensagem(triplo), pacote);
  triplo[fim + 8] = triplo[fim + 10] = 2;
  Put32(triplo, fim + 12, quint32(2 * registro.size()));
  EXPECT_EQ(UnpackZip(triplo).size(), 2);
}

}  // namespace
