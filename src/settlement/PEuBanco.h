#pragma once
#include "QXSBusiness.h"  // SomenteDigitos
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The inputs of one bank slip of one bank and that bank's rules: the 44-digit bar code
// and the our-number with its check digits. Lives for one call: set the inputs, run one
// operation, read its result.
//
// Getters record an unset input as missing (when ValidaCampos is on) and still return it;
// the operation ends by raising the list of missing inputs. Setters store without checks.
class TBanco {
public:
  TBanco();
  virtual ~TBanco();
  TBanco(const TBanco&) = delete;
  TBanco& operator=(const TBanco&) = delete;

  // The two operations.
  void GeraCodigoBarras();
  void CalculaNossoNumero();

  // Inputs (getters record missing inputs).
  QString NumeroBanco();
  void SetNumeroBanco(const QString& Valor) { FNumeroBanco = Valor; }
  QString NumeroAgencia();
  void SetNumeroAgencia(const QString& Valor) { FNumeroAgencia = Valor; }
  QString DigitoAgencia();
  void SetDigitoAgencia(const QString& Valor) { FDigitoAgencia = Valor; }
  QString NumeroConta();
  void SetNumeroConta(const QString& Valor) { FNumeroConta = Valor; }
  QString DigitoConta();
  void SetDigitoConta(const QString& Valor) { FDigitoConta = Valor; }
  QString Carteira();
  void SetCarteira(const QString& Valor) { FCarteira = Valor; }
  QString TipoCarteira();
  void SetTipoCarteira(const QString& Valor) { FTipoCarteira = Valor; }
  QString Convenio();
  void SetConvenio(const QString& Valor) { FConvenio = Valor; }
  QString DigitoConvenio();
  void SetDigitoConvenio(const QString& Valor) { FDigitoConvenio = Valor; }
  QString CodigoCedente();
  void SetCodigoCedente(const QString& Valor) { FCodigoCedente = Valor; }
  QString DigitoCedente() const { return FDigitoCedente; }
  void SetDigitoCedente(const QString& Valor) { FDigitoCedente = Valor; }
  // Also the result of CalculaNossoNumero.
  QString NossoNumero();
  void SetNossoNumero(const QString& Valor) { FNossoNumero = Valor; }
  QString BaseNossoNumero();
  void SetBaseNossoNumero(const QString& Valor) { FBaseNossoNumero = Valor; }
  int TamanhoNossoNumero();
  void SetTamanhoNossoNumero(int Valor) { FTamanhoNossoNumero = Valor; }
  int Especie();
  void SetEspecie(int Valor) { FEspecie = Valor; }
  QString NumeroDocumento();
  void SetNumeroDocumento(const QString& Valor) { FNumeroDocumento = Valor; }
  // Unset is exactly -1.
  Currency Valor();
  void SetValor(Currency Valor) { FValor = Valor; }
  // Unset is a null date.
  QDate DataVencimento();
  void SetDataVencimento(const QDate& Valor) { FDataVencimento = Valor; }
  QDate DataEmissao();
  void SetDataEmissao(const QDate& Valor) { FDataEmissao = Valor; }
  // 1 registered, 2 unregistered.
  int TipoCobranca() const { return FTipoCobranca; }
  void SetTipoCobranca(int Valor) { FTipoCobranca = Valor; }
  QString PrefixoNossoNumero() const { return FPrefixoNossoNumero; }
  void SetPrefixoNossoNumero(const QString& Valor) { FPrefixoNossoNumero = Valor; }
  bool ValidaCampos() const { return FValidaCampos; }
  void SetValidaCampos(bool Valor) { FValidaCampos = Valor; }
  bool GeraNossoNumero() const { return FGeraNossoNumero; }
  void SetGeraNossoNumero(bool Valor) { FGeraNossoNumero = Valor; }
  // The result of GeraCodigoBarras.
  QString CodigoBarras() const { return FCodigoBarras; }

  // The labels of the missing inputs, in the order first recorded.
  const QStringList& CamposFaltantes() const { return FCamposFaltantes; }

  // Text routines.
  void LimpaCaracteres();
  static QString SomenteDigitosEspacos(const QString& Texto);
  static QString RetiraZerosEsquerda(const QString& Texto);
  // Zeros on the left up to Tamanho, or the rightmost Tamanho characters.
  static QString AjustaZeros(const QString& Texto, int Tamanho);
  // Modo 0 keeps the text; Tipo 2 fills "0" on the left, Tipo 4 adds nothing; then cut
  // to the first Tamanho characters.
  static QString FormataCampo(const QString& Valor, int Tamanho, int Modo, int Tipo);
  static QString DataAAMMDD(const QDate& Data);
  static int DataJuliana(const QDate& Data);
  // Days from 07/10/1997 plus the plug-in's days; rolls over from 9999 to 1000.
  static int FatorVencimento(const QDate& Data);

  // Missing inputs.
  void AdicionaCampoFaltante(const QString& Rotulo);
  void LimpaCamposFaltantes();
  void VerificaCamposFaltantes();

  // Check digits. Weight strings are read cyclically from the rightmost digit; a weight
  // character counts as its code minus that of "0".
  static int CalculaModulo(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos);
  static int ModuloX10(const QString& Numero, int Modulo, const QString& Pesos);
  static int DVCodigoBarras(const QString& Numero);
  static int DVCodigoBarrasBanco(const QString& Numero, int Banco);
  static QString DVModulo11X10(const QString& Numero);
  static int Modulo10(const QString& Texto);
  static QString DVModulo11Peso9a2(const QString& Numero);
  static QString DVModulo11P(const QString& Numero);
  static int DVModulo11X10Pesos(const QString& Numero, const QString& Pesos);
  static int DVModulo11X10Peso2a9(const QString& Numero);
  static int DVModuloLimitado(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos);
  static QString DVDuploModulo11(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos);
  static QString DVModulo11Base7(const QString& Numero, bool P);
  static QString DigitosNC(const QString& Numero);
  static QString AcrescentaDVModulo11(const QString& Numero);

private:
  QString BlocoFatorValor();
  QString MontaCodigo(int Banco, QString& Bloco);
  QString RegraNossoNumero(int Banco);
  // Whole-number readings: the platform's conversion error, or Padrao when not a number.
  static qint64 ParaInteiro(const QString& Texto);
  static qint64 ParaInteiroDef(const QString& Texto, qint64 Padrao);
  // "0" on the left to at least Tamanho, never cut.
  static QString PeloMenos(const QString& Texto, int Tamanho);
  // PadLeftChar with "0": the leftmost Tamanho characters when longer.
  static QString Pad(const QString& Texto, int Tamanho);

  int FFator = 0;  // due-date count of the last block

  QString FNumeroBanco, FNumeroAgencia, FDigitoAgencia, FNumeroConta, FDigitoConta, FCarteira, FTipoCarteira, FConvenio,
      FDigitoConvenio, FCodigoCedente, FDigitoCedente, FNossoNumero, FBaseNossoNumero, FNumeroDocumento,
      FPrefixoNossoNumero, FCodigoBarras;
  int FTamanhoNossoNumero = -1;
  int FEspecie = -1;
  Currency FValor = Currency(-1);
  QDate FDataVencimento;
  QDate FDataEmissao;
  int FTipoCobranca = 1;
  bool FValidaCampos = false;
  bool FGeraNossoNumero = true;
  QStringList FCamposFaltantes;
};
