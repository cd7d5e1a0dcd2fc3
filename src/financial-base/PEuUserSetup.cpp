/*
 * Typed getters and setters over a store of section, key and value, each getter bringing the
 * default for a value not stored. The getters go through the ReadValue override, which drops the
 * kept lines when the login has changed before it asks the base class. Dates are kept as text and
 * converted by LeData and GravaData. One shared instance serves the callers of PEUserSetup.
 */
#include "PEuUserSetup.h"
#include "PEuParam.h"
#include "db/TField.h"

namespace {

// Section and key together identify a stored value, so getter and setter must use the same pair;
// changing one of these texts makes values saved under the old one unreachable.
const QString kPEuUserSetupLancamento = QStringLiteral("Lancamento");
const QString kPEuUserSetupBaixa = QStringLiteral("Baixa");
const QString kPEuUserSetupPadrao = QStringLiteral("LancamentoPadrao");
const QString kPEuUserSetupExtrato = QStringLiteral("Extrato");

}  // namespace

QVariant TPEUserSetup::ReadValue(const QString& Section, const QString& Key, const QVariant& Default)
{
  // a login since the last read (another user, system or database): read the row again
  const QString dono =
      UserCode() + QLatin1Char('\n') + SystemCode() + QLatin1Char('\n') + QString::number(TQXSUserSetup::Sessao());
  // The three parts are joined with line breaks so that different splits cannot look alike: user
  // AB with system C differs from user A with system BC. The new owner is noted after Clear, so
  // later reads use the kept lines until the next login.
  if (dono != FDono) {
    Clear();
    FDono = dono;
  }
  return TQXSUserSetup::ReadValue(Section, Key, Default);
}

int TPEUserSetup::UltimaColCxaCheque()
{
  return ReadValue(kPEuUserSetupLancamento, QStringLiteral("UltimaColCxaCheque"), 0).toInt();
}
void TPEUserSetup::SetUltimaColCxaCheque(int Value)
{
  WriteValue(kPEuUserSetupLancamento, QStringLiteral("UltimaColCxaCheque"), Value);
}
QString TPEUserSetup::UltimaCxaCheque()
{
  return ReadValue(kPEuUserSetupLancamento, QStringLiteral("UltimaCxaCheque"), QString()).toString();
}
void TPEUserSetup::SetUltimaCxaCheque(const QString& Value)
{
  WriteValue(kPEuUserSetupLancamento, QStringLiteral("UltimaCxaCheque"), Value);
}
bool TPEUserSetup::BaixaNaEmissaoDeCheque()
{
  return ReadValue(kPEuUserSetupBaixa, QStringLiteral("BaixaNaEmissaoDeCheque"), false).toBool();
}
// Defaults to true, unlike the other flags here, so a user who never chose gets it switched on.
bool TPEUserSetup::SalvarUltCCaixaEmissaoCheque()
{
  return ReadValue(kPEuUserSetupBaixa, QStringLiteral("SalvarUltCCaixaEmissaoCheque"), true).toBool();
}
// The number is stored under TFDOCENTA and the flag below under FDOCENTA; the one-letter
// difference separates two values.
int TPEUserSetup::LancamentoPadraoEscolaTipo()
{
  return ReadValue(kPEuUserSetupPadrao, QStringLiteral("TFDOCENTA"), 0).toInt();
}
bool TPEUserSetup::LancamentoPadraoEscola()
{
  return ReadValue(kPEuUserSetupPadrao, QStringLiteral("FDOCENTA"), false).toBool();
}
bool TPEUserSetup::GuardarDadosCustodiaCheque()
{
  return ReadValue(kPEuUserSetupExtrato, QStringLiteral("GuardarDadosCustodiaCheque"), false).toBool();
}
qint16 TPEUserSetup::TipoCustodia()
{
  // Stored as int and narrowed on reading, so only values from -32768 to 32767 come back
  // unchanged.
  return qint16(ReadValue(kPEuUserSetupExtrato, QStringLiteral("TipoCustodia"), 0).toInt());
}
void TPEUserSetup::SetTipoCustodia(qint16 Value)
{
  WriteValue(kPEuUserSetupExtrato, QStringLiteral("TipoCustodia"), int(Value));
}

QDateTime TPEUserSetup::LeData(const QString& Key)
{
  const double serial = DataTextoParametro(ReadValue(kPEuUserSetupExtrato, Key, QString()).toString());
  // Serial 0 stands for no date, so the day with that serial cannot be told apart from an empty
  // preference.
  return serial == 0 ? QDateTime() : DbConvert::SerialToDateTime(serial);
}

void TPEUserSetup::GravaData(const QString& Key, const QDateTime& Value)
{
  // An invalid date-time is stored as empty text, which is how a caller removes a date.
  WriteValue(kPEuUserSetupExtrato, Key,
             Value.isValid() ? TextoDataParametro(DbConvert::DateTimeToSerial(Value)) : QString());
}

QDateTime TPEUserSetup::DataCustodiaFilial() { return LeData(QStringLiteral("DataCustodiaFilial")); }
void TPEUserSetup::SetDataCustodiaFilial(const QDateTime& Value)
{
  GravaData(QStringLiteral("DataCustodiaFilial"), Value);
}
QDateTime TPEUserSetup::DataCustodiaBanco() { return LeData(QStringLiteral("DataCustodiaBanco")); }
void TPEUserSetup::SetDataCustodiaBanco(const QDateTime& Value)
{
  GravaData(QStringLiteral("DataCustodiaBanco"), Value);
}

// The macro argument is both the method name and, through #Nome, the stored key: CodBancoCustodia
// yields the getter, SetCodBancoCustodia and the key "CodBancoCustodia". Renaming a method
// therefore also moves its value to another key.
#define QX_PE_TEXTO(Nome)                                                                \
  QString TPEUserSetup::Nome()                                                           \
  {                                                                                      \
    return ReadValue(kPEuUserSetupExtrato, QStringLiteral(#Nome), QString()).toString(); \
  }                                                                                      \
  void TPEUserSetup::Set##Nome(const QString& Value) { WriteValue(kPEuUserSetupExtrato, QStringLiteral(#Nome), Value); }
QX_PE_TEXTO(CodAgenciaCustodia)
QX_PE_TEXTO(CodBancoCustodia)
QX_PE_TEXTO(LnDigitavelCustodia)
QX_PE_TEXTO(InscricaoCustodia)
QX_PE_TEXTO(TipoInscricaoChCustodia)
QX_PE_TEXTO(VarNominalChReceber)
QX_PE_TEXTO(VarNominalChPagar)
#undef QX_PE_TEXTO

qint16 TPEUserSetup::CodFilialCustodia()
{
  return qint16(ReadValue(kPEuUserSetupExtrato, QStringLiteral("CodFilialCustodia"), 0).toInt());
}
void TPEUserSetup::SetCodFilialCustodia(qint16 Value)
{
  WriteValue(kPEuUserSetupExtrato, QStringLiteral("CodFilialCustodia"), int(Value));
}
bool TPEUserSetup::GuardarVarNominalChReceber()
{
  // The flag and the text VarNominalChReceber are stored apart and neither getter looks at the
  // other; a caller that depends on both must read both.
  return ReadValue(kPEuUserSetupExtrato, QStringLiteral("GuardarVarNominalChReceber"), false).toBool();
}
bool TPEUserSetup::GuardarVarNominalChPagar()
{
  return ReadValue(kPEuUserSetupExtrato, QStringLiteral("GuardarVarNominalChPagar"), false).toBool();
}

TPEUserSetup* PEUserSetup()
{
  // Created on the first call and alive until the program ends; callers share it and must not
  // delete it.
  static TPEUserSetup instance;
  return &instance;
}
