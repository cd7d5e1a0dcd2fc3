#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTime>
#include <cstdint>

class TDataSet;

// ---------------------------------------------------------------------------
// Row check values of the security tables: a CRC-16/ARC register fed with the row's
// columns, stored in a smallint (values above 32767 come out negative).

std::uint16_t AcumulaByte(std::uint16_t Register, std::uint8_t Byte);

struct TControleColigada {
  std::int16_t Controle1 = 0;
  std::int16_t Controle2 = 0;
  std::int16_t Controle3 = 0;
};

// Each reads its columns by name from the data set's current row; a missing column
// raises the field-not-found error (the optional ones are skipped).
TControleColigada ControleColigada(TDataSet* DataSet);
std::int16_t ControleUsuario(TDataSet* DataSet);
std::int16_t ControlePermis(TDataSet* DataSet);
std::int16_t ControlePerfil(TDataSet* DataSet);
std::int16_t ControleAcesso(TDataSet* DataSet);
std::int16_t ControleUsrPerfil(TDataSet* DataSet);
std::int16_t ControleAutzMenu(TDataSet* DataSet);
std::int16_t ControlePermisRel(TDataSet* DataSet);

// ---------------------------------------------------------------------------
// Stored passwords: four salt letters and four check letters.

QString GeraChecksum(const QString& Senha);
// The same with the salt taken from the given time of day.
QString GeraChecksum(const QString& Senha, const QTime& Hora);
bool ConfereChecksum(const QString& Armazenado, const QString& Digitado);
// The four check letters of a text under a salt number.
QString ChecksumTexto(const QString& Texto, std::int32_t Semente);

// Strong password hashes (Argon2id, salted, in libsodium's text form), stored in a column
// of their own beside the old four-letter value.
QString GeraHashSenha(const QString& Senha);
// False for an empty or malformed hash.
bool ConfereHashSenha(const QString& Hash, const QString& Digitado);

// ---------------------------------------------------------------------------
// The framework string cipher (DES in CBC mode over a key derived from a text).
// Enciphered texts hold only letters, digits and "\XX" escapes.

extern const QString SenhaCorrompida;  // "Senha corrompida"

QString EncriptaTexto(const QString& Texto, const QString& Chave);
// The plain text, or "Senha corrompida" when the text was not enciphered under that key.
QString DecriptaTexto(const QString& Texto, const QString& Chave);
// The framework's fixed key text (the one of the wrappers below and of TPlenorbCrypto).
const QString& ChaveCriptoPadrao();
QString EncriptaTextoPadrao(const QString& Texto);
QString DecriptaTextoPadrao(const QString& Texto);

// The cipher under the framework's fixed key; holds no state.
class TPlenorbCrypto {
public:
  QString Encripta(const QString& Texto) const { return EncriptaTextoPadrao(Texto); }
  QString Decripta(const QString& Texto) const { return DecriptaTextoPadrao(Texto); }
};

// The DES block function (bits counted from the low end of each byte); exposed for tests.
namespace qxdes {
struct TRoundKeys {
  std::uint64_t K[16];
};
TRoundKeys Schedule(const std::uint8_t Key[8]);
void Block(const TRoundKeys& Keys, std::uint8_t Data[8], bool Encrypt, bool InitialPerm, bool FinalPerm);
}  // namespace qxdes
