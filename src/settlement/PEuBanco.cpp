#include "PEuBanco.h"
#include "core/Exception.h"

namespace {
[[noreturn]] void NaoImplementado()
{
  throw Exception(QStringLiteral("não implementado"));
}
}  // namespace

TBanco::TBanco() = default;
TBanco::~TBanco() = default;

void TBanco::GeraCodigoBarras() { NaoImplementado(); }
void TBanco::CalculaNossoNumero() { NaoImplementado(); }

QString TBanco::NumeroBanco() { return FNumeroBanco; }
QString TBanco::NumeroAgencia() { return FNumeroAgencia; }
QString TBanco::DigitoAgencia() { return FDigitoAgencia; }
QString TBanco::NumeroConta() { return FNumeroConta; }
QString TBanco::DigitoConta() { return FDigitoConta; }
QString TBanco::Carteira() { return FCarteira; }
QString TBanco::TipoCarteira() { return FTipoCarteira; }
QString TBanco::Convenio() { return FConvenio; }
QString TBanco::DigitoConvenio() { return FDigitoConvenio; }
QString TBanco::CodigoCedente() { return FCodigoCedente; }
QString TBanco::NossoNumero() { return FNossoNumero; }
QString TBanco::BaseNossoNumero() { return FBaseNossoNumero; }
int TBanco::TamanhoNossoNumero() { return FTamanhoNossoNumero; }
int TBanco::Especie() { return FEspecie; }
QString TBanco::NumeroDocumento() { return FNumeroDocumento; }
Currency TBanco::Valor() { return FValor; }
QDate TBanco::DataVencimento() { return FDataVencimento; }
QDate TBanco::DataEmissao() { return FDataEmissao; }

void TBanco::LimpaCaracteres() { NaoImplementado(); }
QString TBanco::SomenteDigitosEspacos(const QString&) { NaoImplementado(); }
QString TBanco::RetiraZerosEsquerda(const QString&) { NaoImplementado(); }
QString TBanco::AjustaZeros(const QString&, int) { NaoImplementado(); }
QString TBanco::FormataCampo(const QString&, int, int, int) { NaoImplementado(); }
QString TBanco::DataAAMMDD(const QDate&) { NaoImplementado(); }
int TBanco::DataJuliana(const QDate&) { NaoImplementado(); }
int TBanco::FatorVencimento(const QDate&) { NaoImplementado(); }
void TBanco::AdicionaCampoFaltante(const QString&) { NaoImplementado(); }
void TBanco::LimpaCamposFaltantes() { FCamposFaltantes.clear(); }
void TBanco::VerificaCamposFaltantes() { NaoImplementado(); }
int TBanco::CalculaModulo(const QString&, int, bool, const QString&) { NaoImplementado(); }
int TBanco::ModuloX10(const QString&, int, const QString&) { NaoImplementado(); }
int TBanco::DVCodigoBarras(const QString&) { NaoImplementado(); }
int TBanco::DVCodigoBarrasBanco(const QString&, int) { NaoImplementado(); }
QString TBanco::DVModulo11X10(const QString&) { NaoImplementado(); }
int TBanco::Modulo10(const QString&) { NaoImplementado(); }
QString TBanco::DVModulo11Peso9a2(const QString&) { NaoImplementado(); }
QString TBanco::DVModulo11P(const QString&) { NaoImplementado(); }
int TBanco::DVModulo11X10Pesos(const QString&, const QString&) { NaoImplementado(); }
int TBanco::DVModulo11X10Peso2a9(const QString&) { NaoImplementado(); }
int TBanco::DVModuloLimitado(const QString&, int, bool, const QString&) { NaoImplementado(); }
QString TBanco::DVDuploModulo11(const QString&, int, bool, const QString&) { NaoImplementado(); }
QString TBanco::DVModulo11Base7(const QString&, bool) { NaoImplementado(); }
QString TBanco::DigitosNC(const QString&) { NaoImplementado(); }
QString TBanco::AcrescentaDVModulo11(const QString&) { NaoImplementado(); }

QString TBanco::BlocoFatorValor() { NaoImplementado(); }
void TBanco::MontaCampoLivre(int, const QString&) { NaoImplementado(); }
void TBanco::RegraNossoNumero(int, QString&) { NaoImplementado(); }

QString SomenteDigitos(const QString&) { NaoImplementado(); }
