/*
 * Checks the text cipher, the CRC register, the password checksum and the check values computed
 * from user, permission and company rows. The cipher is first compared on one block with a
 * published DES example, then driven through the text functions for round trips, lengths and
 * damaged input. The row tests need a database, because the check value functions read their
 * columns from an open query.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <gtest/gtest.h>

namespace {

// Mirrors the bits of a byte: 0x01 becomes 0x80. The cipher numbers bits from the low end while
// the published example counts from the high end, so key, input and output all pass through here.
std::uint8_t Reverse(std::uint8_t B)
{
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    r |= ((B >> i) & 1) << (7 - i);
  return r;
}

// Bytes of an enciphered text once its escapes are read.
int ByteCount(const QString& Text)
{
  // An escape is a backslash and two more characters but stands for one byte, so the loop skips
  // two while counting one: "A\09b" has five characters and three bytes.
  int n = 0;
  for (qsizetype i = 0; i < Text.size(); ++i, ++n)
    if (Text.at(i) == u'\\')
      i += 2;
  return n;
}

TEST(Crypto, CheckRegisterIsCrc16Arc)
{
  // The register starts at zero and each call returns the next state, so bytes must be fed in
  // order. 0xBB3D is this CRC's standard check value for the nine digits.
  std::uint16_t r = 0;
  for (char c : QByteArray("123456789"))
    r = AcumulaByte(r, std::uint8_t(c));
  EXPECT_EQ(r, 0xBB3D);
}

TEST(Crypto, DesReproducesPublishedValuesWithBitsFromTheLowEnd)
{
  // FIPS test value: key 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405
  const QByteArray key = QByteArray::fromHex("133457799BBCDFF1");
  const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
  std::uint8_t k[8], d[8];
  for (int i = 0; i < 8; ++i) {
    k[i] = Reverse(std::uint8_t(key[i]));
    d[i] = Reverse(std::uint8_t(plain[i]));
  }
  const auto keys = qxdes::Schedule(k);
  // Block works in place, so d now holds the enciphered bytes. The later call, with its third
  // argument false, uses the same key schedule to turn them back.
  qxdes::Block(keys, d, true, true, true);
  QByteArray out;
  for (int i = 0; i < 8; ++i)
    out += char(Reverse(d[i]));
  EXPECT_EQ(out.toHex().toUpper(), QByteArray("85E813540F0AB405"));
  qxdes::Block(keys, d, false, true, true);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Reverse(d[i]), std::uint8_t(plain[i]));
}

TEST(Crypto, RoundTripsAndLengths)
{
  struct Case {
    QString Plain;
    // Enciphered length in bytes, or -1 when it is not checked. Blocks are 8 bytes and a text that
    // fills one takes another: 7 characters give 8 bytes, 8 give 16, and an empty text still gives
    // 8.
    int Bytes;
  };
  const Case cases[] = {
      {QString(), 8},
      {QStringLiteral("1234567"), 8},
      {QStringLiteral("12345678"), 16},
      {QStringLiteral("C:\\dados\\{x}~y"), -1},
      {QStringLiteral("Provider=SQLOLEDB;Password=\"a;b\";Data Source=srv"), -1},
      {QStringLiteral("Ação ÇÉ ü | linha\r\noutra"), -1},
  };
  for (const Case& c : cases) {
    // The result may hold only letters, digits and the escape backslash, so separators and quotes
    // such as those in the connection string case never show up in it.
    const QString e = EncriptaTextoPadrao(c.Plain);
    for (QChar ch : e)
      EXPECT_TRUE(ch.isLetterOrNumber() || ch == u'\\') << e.toStdString();
    if (c.Bytes >= 0) {
      EXPECT_EQ(ByteCount(e), c.Bytes) << c.Plain.toStdString();
    }
    EXPECT_EQ(DecriptaTextoPadrao(e), c.Plain);
    EXPECT_EQ(TPlenorbCrypto().Decripta(TPlenorbCrypto().Encripta(c.Plain)), c.Plain);
    EXPECT_EQ(DecriptaTexto(EncriptaTexto(c.Plain, QString()), QString()), c.Plain);
    // Text from EncriptaTextoPadrao also opens through DecriptaTexto with ChaveCriptoPadrao(), so
    // the two pairs of functions must keep the same format and key.
    EXPECT_EQ(DecriptaTexto(e, ChaveCriptoPadrao()), c.Plain);
  }
  EXPECT_NE(EncriptaTexto(QStringLiteral("segredo"), QStringLiteral("chave1")),
            EncriptaTexto(QStringLiteral("segredo"), QStringLiteral("chave2")));
}

TEST(Crypto, CorruptInputGivesTheFixedText)
{
  const QString e = EncriptaTextoPadrao(QStringLiteral("senha do servidor"));
  // Nine letters are nine bytes, not a whole number of blocks. Empty input is refused too, since
  // even an empty text enciphers to 8 bytes. Failures come back as a fixed text, not as an
  // exception, so callers must compare with it.
  EXPECT_EQ(DecriptaTextoPadrao(QStringLiteral("ABCDEFGHI")), SenhaCorrompida);  // 9 bytes
  EXPECT_EQ(DecriptaTextoPadrao(QString()), SenhaCorrompida);
  EXPECT_EQ(DecriptaTextoPadrao(e.left(e.size() - 1)), SenhaCorrompida);
  // A wrong key is not certain to be noticed: the deciphered bytes may happen to look well formed.
  // The test therefore asks for 12 detections in 20, not for all.
  int wrongKey = 0;
  for (int i = 0; i < 20; ++i)
    wrongKey += DecriptaTexto(EncriptaTexto(QStringLiteral("abc%1").arg(i), QStringLiteral("k1")),
                              QStringLiteral("k2")) == SenhaCorrompida;
  EXPECT_GE(wrongKey, 12);
}

TEST(Crypto, DecipheredControlCharactersComeOutEscaped)
{
  // A tab does not survive the round trip: it returns as a backslash and its hex code 09. The
  // carriage return and line feed in the table of cases above do come back unchanged.
  EXPECT_EQ(DecriptaTextoPadrao(EncriptaTextoPadrao(QStringLiteral("a\tb"))), QStringLiteral("a\\09b"));
}

TEST(Crypto, PasswordTransform)
{
  // The same password at two times gives two different texts, and ConfereChecksum accepts both
  // without being told the time: the four leading letters carry it.
  const QString a = GeraChecksum(QStringLiteral("Segredo1"), QTime(9, 15, 3));
  const QString b = GeraChecksum(QStringLiteral("Segredo1"), QTime(17, 40, 59, 120));
  ASSERT_EQ(a.size(), 8);
  EXPECT_NE(a.left(4), b.left(4));
  for (QChar c : a.left(4))
    EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
  EXPECT_TRUE(ConfereChecksum(a, QStringLiteral("Segredo1")));
  EXPECT_TRUE(ConfereChecksum(b, QStringLiteral("Segredo1")));
  EXPECT_FALSE(ConfereChecksum(a, QStringLiteral("segredo1")));
  EXPECT_FALSE(ConfereChecksum(a, QString()));
  // A text of only three letters gives false and does not raise.
  EXPECT_FALSE(ConfereChecksum(QStringLiteral("AbC"), QStringLiteral("Segredo1")));
  EXPECT_TRUE(ConfereChecksum(GeraChecksum(QString(), QTime(0, 0)), QString()));  // salt 0
  EXPECT_TRUE(ConfereChecksum(GeraChecksum(QStringLiteral("x")), QStringLiteral("x")));
  // the salt letters encode the time of day, least significant digit first
  EXPECT_EQ(GeraChecksum(QStringLiteral("x"), QTime(0, 0)).left(4), QStringLiteral("AAAA"));
}

class CheckValues : public qxtest::DbTest {};

TEST_P(CheckValues, UserRowTrimsTextsAndStoresNegativeValues)
{
  ExecSQLCommandDB(Db,
                   "CREATE TABLE GUSUARIO (CODUSUARIO VARCHAR(20), NOME VARCHAR(60), SENHA VARCHAR(8), "
                   "STATUS SMALLINT, DATAINICIO DATE, DATAEXPIRACAO DATE, CODACESSO VARCHAR(10), "
                   "DTAEXPSENHA DATE, DIASEXPSENHA SMALLINT, CONTROLE SMALLINT)",
                   {});
  const char* insert =
      "INSERT INTO GUSUARIO (CODUSUARIO, NOME, SENHA, STATUS, DATAINICIO, DATAEXPIRACAO, "
      "CODACESSO, DTAEXPSENHA, DIASEXPSENHA) VALUES (:1, :2, 'AbCdEfGh', 1, :3, NULL, NULL, NULL, 30)";
  ExecSQLCommandDB(Db, insert, {QStringLiteral("ana"), QStringLiteral("Ana Maria"), QDate(2024, 1, 2)});
  ExecSQLCommandDB(Db, insert, {QStringLiteral("ana2"), QStringLiteral("Ana Maria   "), QDate(2024, 1, 2)});
  // Runs a new query per call, so the value reflects the row as it is stored at that moment.
  auto value = [&](const char* user) {
    auto q = OpenSQLQueryDB(Db, "SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1", {QString::fromLatin1(user)});
    return ControleUsuario(q.get());
  };
  // same row but for the trailing blanks of the name, and the code trimmed too
  ExecSQLCommandDB(Db, "UPDATE GUSUARIO SET CODUSUARIO = ' ana ' WHERE CODUSUARIO = 'ana2'", {});
  EXPECT_EQ(value("ana"), value(" ana "));

  // some user code makes the register end above 32767: it is stored negative
  bool negative = false;
  // Tries user codes until one gives a negative value. CONTROLE is a SMALLINT, so the 16-bit
  // register is stored as signed: 40000 would be kept as 40000 - 65536 = -25536. Reading it back
  // must give the same number, or comparing it with a computed value would fail.
  for (int i = 0; i < 40 && !negative; ++i) {
    const QString code = QStringLiteral("u%1").arg(i);
    ExecSQLCommandDB(Db, "UPDATE GUSUARIO SET CODUSUARIO = :1 WHERE NOME = 'Ana Maria'", {code});
    const std::int16_t v = value(code.toLatin1().constData());
    ExecSQLCommandDB(Db, "UPDATE GUSUARIO SET CONTROLE = :1 WHERE CODUSUARIO = :2", {int(v), code});
    EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CONTROLE FROM GUSUARIO WHERE CODUSUARIO = :1", {code}, 0).toInt(), v);
    negative = v < 0;
  }
  EXPECT_TRUE(negative);
}

TEST_P(CheckValues, MissingColumnsRaiseAndOptionalOnesAreSkipped)
{
  // Selecting constants needs no table and gives exact control over which columns exist;
  // SUPERVISOR is absent here, which must raise.
  auto q = OpenSQLQueryDB(Db, "SELECT 1 AS CODCOLIGADA, 'T' AS CODSISTEMA, 'ana' AS CODUSUARIO", {});
  EXPECT_THROW(ControlePermis(q.get()), Exception);
  auto p = OpenSQLQueryDB(Db, "SELECT 1 AS CODCOLIGADA, 'T' AS CODSISTEMA, 'ana' AS CODUSUARIO, 1 AS SUPERVISOR", {});
  auto r = OpenSQLQueryDB(Db, "SELECT 1 AS CODCOLIGADA, 'T' AS CODSISTEMA, 'ana' AS CODUSUARIO, 0 AS SUPERVISOR", {});
  EXPECT_NE(ControlePermis(p.get()), ControlePermis(r.get()));

  const char* company =
      "SELECT 5 AS CODCOLIGADA, 'X' AS NOMEFANTASIA, '1' AS CGC, 'Xis' AS NOME, "
      "'' AS INSCRICAOESTADUAL, '' AS TELEFONE, '' AS FAX, '' AS EMAIL, 'Rua A' AS RUA, "
      "'1' AS NUMERO, '' AS COMPLEMENTO, '' AS BAIRRO, 'Vitória' AS CIDADE, 'ES' AS ESTADO, "
      "'Brasil' AS PAIS, '29000' AS CEP, 1 AS CONTROLACGC";
  auto c = OpenSQLQueryDB(Db, company, {});
  auto ci = OpenSQLQueryDB(Db, QString::fromUtf8(company) + QStringLiteral(", 'S' AS IMPORTADA"), {});
  const TControleColigada a = ControleColigada(c.get()), b = ControleColigada(ci.get());
  // A missing IMPORTADA column is tolerated. When present it changes the second and third values
  // but not the first, so the first does not depend on it.
  EXPECT_EQ(a.Controle1, b.Controle1);
  EXPECT_NE(a.Controle2, b.Controle2);
  EXPECT_NE(a.Controle3, b.Controle3);
}

QX_INSTANTIATE_DB_TEST(CheckValues);

}  // namespace
