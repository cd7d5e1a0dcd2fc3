#include "QXSCrypto.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <array>
#include <cstring>
#include <sodium.h>
#include <vector>

// ---------------------------------------------------------------------------
// Check registers

namespace {

// Starting values of the registers, one per row kind (three for the company row).
constexpr std::uint16_t kIniColigada1 = 0x5A3C, kIniColigada2 = 0x1E87, kIniColigada3 = 0xC3D2;
constexpr std::uint16_t kIniUsuario = 0x7B19, kIniPermis = 0x2F64, kIniPerfil = 0x9A0E, kIniAcesso = 0x46B3;
constexpr std::uint16_t kIniUsrPerfil = 0xE158, kIniAutzMenu = 0x38CF, kIniPermisRel = 0xD026;

const std::array<std::uint16_t, 256>& CrcTable()
{
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      std::uint16_t c = std::uint16_t(i);
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? std::uint16_t((c >> 1) ^ 0xA001) : std::uint16_t(c >> 1);
      t[i] = c;
    }
    return t;
  }();
  return table;
}

// The register fed with the items of one row.
class TRegister {
public:
  TRegister(TDataSet* DataSet, std::uint16_t Start) : FDataSet(DataSet), FValue(Start) {}

  void Bytes(const QByteArray& B)
  {
    for (char c : B)
      FValue = AcumulaByte(FValue, std::uint8_t(c));
  }
  void Text(const QString& S)
  {
    // Trim: blanks and control characters at both ends
    QString t = S.left(255);
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a).unicode() <= 32)
      ++a;
    while (b > a && t.at(b - 1).unicode() <= 32)
      --b;
    Bytes(t.mid(a, b - a).toLatin1());
  }
  void Word(int V)
  {
    FValue = AcumulaByte(FValue, std::uint8_t(V & 0xFF));
    FValue = AcumulaByte(FValue, std::uint8_t((V >> 8) & 0xFF));
  }
  void Long(qint64 V)
  {
    Word(int(V & 0xFFFF));
    Word(int((V >> 16) & 0xFFFF));
  }
  void Date(const QDate& D) { Text((D.isValid() ? D : QDate(1899, 12, 30)).toString(QStringLiteral("dd/MM/yyyy"))); }

  TField* F(const char* Name) const { return FDataSet->FieldByName(QString::fromLatin1(Name)); }
  void TextField(const char* Name) { Text(F(Name)->IsNull() ? QString() : F(Name)->AsString()); }
  void WordField(const char* Name) { Word(F(Name)->IsNull() ? 0 : F(Name)->AsInteger()); }
  void LongField(const char* Name) { Long(F(Name)->IsNull() ? 0 : F(Name)->AsInteger()); }
  void DateField(const char* Name)
  {
    TField* f = F(Name);
    Date(f->IsNull() ? QDate() : f->AsDateTime().date());
  }
  bool Has(const char* Name) const { return FDataSet->FindField(QString::fromLatin1(Name)) != nullptr; }

  std::int16_t Result() const { return std::int16_t(FValue); }
  std::uint16_t Value() const { return FValue; }

private:
  TDataSet* FDataSet;
  std::uint16_t FValue;
};

}  // namespace

std::uint16_t AcumulaByte(std::uint16_t Register, std::uint8_t Byte)
{
  return std::uint16_t((Register >> 8) ^ CrcTable()[(Register ^ Byte) & 0xFF]);
}

TControleColigada ControleColigada(TDataSet* DataSet)
{
  TRegister r1(DataSet, kIniColigada1);
  r1.WordField("CODCOLIGADA");
  for (const char* n : {"NOMEFANTASIA", "CGC", "NOME", "INSCRICAOESTADUAL"})
    r1.TextField(n);
  TRegister r2(DataSet, kIniColigada2);
  for (const char* n :
       {"TELEFONE", "FAX", "EMAIL", "RUA", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "ESTADO", "PAIS", "CEP"})
    r2.TextField(n);
  if (r2.Has("IMPORTADA"))
    r2.TextField("IMPORTADA");
  TRegister r3(DataSet, kIniColigada3);
  r3.WordField("CONTROLACGC");
  r3.Word(r1.Value());
  r3.Word(r2.Value());
  return {r1.Result(), r2.Result(), r3.Result()};
}

std::int16_t ControleUsuario(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniUsuario);
  r.TextField("CODUSUARIO");
  r.TextField("NOME");
  r.TextField("SENHA");
  r.WordField("STATUS");
  r.DateField("DATAINICIO");
  r.DateField("DATAEXPIRACAO");
  r.TextField("CODACESSO");
  if (r.Has("NROPERFIS")) {
    r.LongField("CODPESSOA");
    r.WordField("NROPERFIS");
  } else {
    r.DateField("DTAEXPSENHA");
    r.WordField("DIASEXPSENHA");
  }
  if (r.Has("ACESSONET"))
    r.TextField("ACESSONET");
  return r.Result();
}

std::int16_t ControlePermis(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniPermis);
  r.WordField("CODCOLIGADA");
  r.TextField("CODSISTEMA");
  r.TextField("CODUSUARIO");
  r.WordField("SUPERVISOR");
  return r.Result();
}

std::int16_t ControlePerfil(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniPerfil);
  r.TextField("CODSISTEMA");
  r.TextField("CODPERFIL");
  r.TextField("NOME");
  r.WordField("STATUS");
  return r.Result();
}

std::int16_t ControleAcesso(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniAcesso);
  for (const char* n : {"CODACESSO", "DESCRICAO", "DBUSERNAME", "DBPASSWORD"})
    r.TextField(n);
  r.WordField("DONOTABELA");
  return r.Result();
}

std::int16_t ControleUsrPerfil(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniUsrPerfil);
  r.WordField("CODCOLIGADA");
  r.TextField("CODUSUARIO");
  r.TextField("CODSISTEMA");
  r.TextField("CODPERFIL");
  r.WordField("INDICE");
  return r.Result();
}

std::int16_t ControleAutzMenu(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniAutzMenu);
  r.TextField("CODSISTEMA");
  r.TextField("CODPERFIL");
  r.LongField("TAGMENU");
  r.TextField("PERMISSOES");
  return r.Result();
}

std::int16_t ControlePermisRel(TDataSet* DataSet)
{
  TRegister r(DataSet, kIniPermisRel);
  r.TextField("CODSISTEMA");
  r.TextField("CODPERFIL");
  for (const char* n : {"GRUPORELAT", "NIVELEMISSAO", "NIVELALTERACAO"})
    r.WordField(n);
  return r.Result();
}

// ---------------------------------------------------------------------------
// Passwords

namespace {

QChar LetraBase52(int D) { return QChar(ushort(D < 26 ? 65 + D : 71 + D)); }

int ValorLetra(QChar C)
{
  const int u = C.unicode();
  return u >= 'a' ? u - 71 : u - 65;
}

std::int32_t SementeDoSal(const QString& Sal)
{
  std::int32_t s = 0;
  for (int i = 0; i < 4 && i < Sal.size(); ++i)
    s = s * 52 + ValorLetra(Sal.at(i));
  return s;
}

}  // namespace

QString ChecksumTexto(const QString& Texto, std::int32_t Semente)
{
  const std::int32_t t = Semente == 0 ? 1 : Semente;
  std::uint32_t c = std::uint32_t(t);
  for (char b : Texto.left(255).toLatin1())
    c = c * 52u + std::uint8_t(b);
  const std::int32_t ci = std::int32_t(c);
  // c = 0 leaves the second remainder undefined: it counts as 0
  const std::int64_t r1 = t == -1 ? 0 : ci % t;
  const std::int64_t r2 = ci == 0 || ci == -1 ? 0 : t % ci;
  std::int32_t v = std::int32_t(r1 + r2);
  QString out;
  for (int i = 0; i < 4; ++i) {
    out += LetraBase52(v % 52);
    v /= 52;
  }
  return out;
}

QString GeraChecksum(const QString& Senha, const QTime& Hora)
{
  const double dia = Hora.msecsSinceStartOfDay() / 86400000.0;
  std::int64_t semente = std::int64_t(dia * 1000000000.0);
  QString sal;
  for (int i = 0; i < 4; ++i) {
    sal += LetraBase52(int(semente % 52));
    semente /= 52;
  }
  return sal + ChecksumTexto(Senha, SementeDoSal(sal));
}

QString GeraChecksum(const QString& Senha) { return GeraChecksum(Senha, QTime::currentTime()); }

namespace {
void IniciaSodium()
{
  static const bool ok = sodium_init() >= 0;
  if (!ok)
    throw Exception(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}
}  // namespace

QString GeraHashSenha(const QString& Senha)
{
  IniciaSodium();
  const QByteArray texto = Senha.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, texto.constData(), quint64(texto.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw Exception(QStringLiteral("Memória insuficiente para gravar a senha."));
  return QString::fromLatin1(hash);
}

bool ConfereHashSenha(const QString& Hash, const QString& Digitado)
{
  if (Hash.isEmpty())
    return false;
  IniciaSodium();
  const QByteArray hash = Hash.toLatin1();
  const QByteArray texto = Digitado.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), texto.constData(), quint64(texto.size())) == 0;
}

bool ConfereChecksum(const QString& Armazenado, const QString& Digitado)
{
  if (Armazenado.size() < 8)
    return false;
  return ChecksumTexto(Digitado, SementeDoSal(Armazenado.left(4))) == Armazenado.mid(4, 4);
}

// ---------------------------------------------------------------------------
// DES

namespace qxdes {
namespace {

// Standard tables (FIPS 46): entry i names the input bit of output bit i, from 1.
const std::uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
                             14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
                             27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
const std::uint8_t FP[64] = {40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
                             62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
                             51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};
const std::uint8_t E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                            12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                            22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const std::uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
const std::uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const std::uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
const std::uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
const std::uint8_t S[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2, 8, 4, 6,  15, 11, 1, 10, 9,  3,  14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7,  4,  12, 5, 6, 11, 0, 14, 9, 2, 7,
     11, 4, 1, 9, 12, 14, 2,  0, 6,  10, 13, 15, 3, 5, 8,  2, 1, 14, 7,  4, 10, 8, 13, 15, 12, 9, 0, 3,  5, 6,  11}};

// Bit j of a value is the standard's bit j + 1.
std::uint64_t Permute(std::uint64_t In, const std::uint8_t* Table, int Count)
{
  std::uint64_t out = 0;
  for (int i = 0; i < Count; ++i)
    out |= ((In >> (Table[i] - 1)) & 1u) << i;
  return out;
}

std::uint64_t Load(const std::uint8_t D[8])
{
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v |= std::uint64_t(D[i]) << (8 * i);
  return v;
}

void Store(std::uint64_t V, std::uint8_t D[8])
{
  for (int i = 0; i < 8; ++i)
    D[i] = std::uint8_t(V >> (8 * i));
}

std::uint32_t F(std::uint32_t R, std::uint64_t K)
{
  const std::uint64_t x = Permute(R, E, 48) ^ K;
  std::uint32_t out = 0;
  for (int b = 0; b < 8; ++b) {
    const unsigned six = unsigned(x >> (6 * b)) & 0x3F;
    auto bit = [six](int k) { return (six >> (k - 1)) & 1u; };  // k-th bit of the group
    const unsigned row = bit(1) * 2 + bit(6);
    const unsigned col = bit(2) * 8 + bit(3) * 4 + bit(4) * 2 + bit(5);
    const unsigned v = S[b][row * 16 + col];
    for (int k = 0; k < 4; ++k)  // first output bit is the value's highest
      out |= ((v >> (3 - k)) & 1u) << (4 * b + k);
  }
  return std::uint32_t(Permute(out, P, 32));
}

}  // namespace

TRoundKeys Schedule(const std::uint8_t Key[8])
{
  const std::uint64_t cd = Permute(Load(Key), PC1, 56);
  std::uint32_t c = std::uint32_t(cd & 0xFFFFFFF), d = std::uint32_t(cd >> 28);
  TRoundKeys keys{};
  for (int i = 0; i < 16; ++i) {
    const int s = Shifts[i];
    c = ((c >> s) | (c << (28 - s))) & 0xFFFFFFF;
    d = ((d >> s) | (d << (28 - s))) & 0xFFFFFFF;
    keys.K[i] = Permute(std::uint64_t(c) | (std::uint64_t(d) << 28), PC2, 48);
  }
  return keys;
}

void Block(const TRoundKeys& Keys, std::uint8_t Data[8], bool Encrypt, bool InitialPerm, bool FinalPerm)
{
  std::uint64_t v = Load(Data);
  if (InitialPerm)
    v = Permute(v, IP, 64);
  std::uint32_t l = std::uint32_t(v), r = std::uint32_t(v >> 32);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t t = r;
    r = l ^ F(r, Keys.K[Encrypt ? i : 15 - i]);
    l = t;
  }
  v = std::uint64_t(r) | (std::uint64_t(l) << 32);
  if (FinalPerm)
    v = Permute(v, FP, 64);
  Store(v, Data);
}

}  // namespace qxdes

// ---------------------------------------------------------------------------
// The string cipher

const QString SenhaCorrompida = QStringLiteral("Senha corrompida");

namespace {

const QString& ChavePadrao()
{
  static const QString k = QString::fromLatin1(
      "Qx7r\x01"
      "D\xe7"
      "a9\x02"
      "Mz\xc3o4\x03",
      16);
  return k;
}

const QString& ChaveVazia()
{
  static const QString k = QStringLiteral("TqmZwoRbKxEfGhyJsLpNcAuDiV");
  return k;
}

const std::uint8_t kDerivacao1[8] = {0x3B, 0xA7, 0x19, 0xE2, 0x5C, 0x80, 0xF4, 0x6D};
const std::uint8_t kDerivacao2[8] = {0xC1, 0x58, 0x2E, 0x9F, 0x07, 0xB6, 0x73, 0xDA};
const std::uint8_t kVetorInicial[8] = {0x8E, 0x21, 0xD5, 0x4A, 0x67, 0xFC, 0x13, 0xB0};

const qxdes::TRoundKeys& Derivacao(int Which)
{
  static const qxdes::TRoundKeys k1 = qxdes::Schedule(kDerivacao1);
  static const qxdes::TRoundKeys k2 = qxdes::Schedule(kDerivacao2);
  return Which == 1 ? k1 : k2;
}

void ChaveDoTexto(const QString& Texto, std::uint8_t Out[8])
{
  std::uint8_t a[8] = {}, b[8] = {};
  const QByteArray bytes = Texto.toLatin1();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const int p = int(i % 8);
    a[p] |= std::uint8_t(bytes[i]);
    b[p] |= std::uint8_t(bytes[i]);
    qxdes::Block(Derivacao(1), a, true, true, false);
    qxdes::Block(Derivacao(2), b, true, true, false);
  }
  for (int i = 0; i < 8; ++i)
    Out[i] = a[i] ^ b[i];
}

int ValorHex(QChar C)
{
  const int u = C.unicode();
  return u >= '0' && u <= '9' ? u - '0' : u - 55;
}

QByteArray LeBytes(const QString& Texto)
{
  QByteArray out;
  out.reserve(Texto.size());
  for (qsizetype i = 0; i < Texto.size(); ++i) {
    const QChar c = Texto.at(i);
    if (c == u'\\' && i + 2 < Texto.size()) {
      out += char(16 * ValorHex(Texto.at(i + 1)) + ValorHex(Texto.at(i + 2)));
      i += 2;
    } else {
      out += char(c.unicode() <= 255 ? c.unicode() : '?');
    }
  }
  return out;
}

bool SaidaCifrada(std::uint8_t B) { return (B >= '0' && B <= '9') || (B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z'); }

bool SaidaClara(std::uint8_t B)
{
  static const QByteArray latin = QByteArray::fromHex("c0c1c2c3c7c9cacdd3d4d5dae0e1e2e3e7e9eaedf3f4f5fafc");
  return B == 10 || B == 13 || (B >= 32 && B <= 122) || B == 124 || latin.contains(char(B));
}

QString EscreveBytes(const QByteArray& Bytes, bool Cifrado)
{
  QString out;
  for (char ch : Bytes) {
    const std::uint8_t b = std::uint8_t(ch);
    if (Cifrado ? SaidaCifrada(b) : SaidaClara(b))
      out += QChar(b);
    else
      out += u'\\' + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

// The core: false when the input is corrupt.
bool Processa(const QString& Texto, const QString& Chave, bool Cifrar, QString& Saida)
{
  std::uint8_t key[8];
  ChaveDoTexto(Chave.isEmpty() ? ChaveVazia() : Chave, key);
  const qxdes::TRoundKeys keys = qxdes::Schedule(key);
  QByteArray buf = LeBytes(Texto);
  const qsizetype n = buf.size();
  if (Cifrar) {
    const qsizetype last = n | 7;
    buf.resize(last + 1, '\0');
    buf[last] = char(n % 8);
  } else if (n % 8 != 0 || n == 0) {
    return false;
  }
  std::uint8_t chain[8];
  std::memcpy(chain, kVetorInicial, 8);
  for (qsizetype off = 0; off < buf.size(); off += 8) {
    std::uint8_t* block = reinterpret_cast<std::uint8_t*>(buf.data() + off);
    if (Cifrar) {
      for (int i = 0; i < 8; ++i)
        block[i] ^= chain[i];
      qxdes::Block(keys, block, true, false, false);
      std::memcpy(chain, block, 8);
    } else {
      std::uint8_t saved[8];
      std::memcpy(saved, block, 8);
      qxdes::Block(keys, block, false, false, false);
      for (int i = 0; i < 8; ++i)
        block[i] ^= chain[i];
      std::memcpy(chain, saved, 8);
    }
  }
  if (!Cifrar) {
    const std::uint8_t l = std::uint8_t(buf.back());
    if (l > 7)
      return false;
    buf.chop(8 - l);
  }
  Saida = EscreveBytes(buf, Cifrar);
  return true;
}

}  // namespace

QString EncriptaTexto(const QString& Texto, const QString& Chave)
{
  QString t = Texto;
  t.replace(u'\\', QStringLiteral("!#@1"));
  t.replace(u'{', QStringLiteral("!#@2"));
  t.replace(u'}', QStringLiteral("!#@3"));
  t.replace(u'~', QStringLiteral("!#@4"));
  QString out;
  Processa(t, Chave, true, out);
  return out;
}

QString DecriptaTexto(const QString& Texto, const QString& Chave)
{
  QString out;
  if (!Processa(Texto, Chave, false, out))
    return SenhaCorrompida;
  out.replace(QStringLiteral("!#@1"), QStringLiteral("\\"));
  out.replace(QStringLiteral("!#@2"), QStringLiteral("{"));
  out.replace(QStringLiteral("!#@3"), QStringLiteral("}"));
  out.replace(QStringLiteral("!#@4"), QStringLiteral("~"));
  return out;
}

const QString& ChaveCriptoPadrao() { return ChavePadrao(); }
QString EncriptaTextoPadrao(const QString& Texto) { return EncriptaTexto(Texto, ChavePadrao()); }
QString DecriptaTextoPadrao(const QString& Texto) { return DecriptaTexto(Texto, ChavePadrao()); }
