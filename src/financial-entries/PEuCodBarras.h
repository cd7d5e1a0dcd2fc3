#pragma once
#include <QtCore/QString>

// Bank-slip bar code (44 digits) and typeable line (47 digits) in the FEBRABAN layout.

// The bar code of a typeable line; 44 blanks when the line has fewer than 36 characters.
QString CodBarrasDeLinhaDigitavel(const QString& Linha);
// The typeable line of a bar code; 47 blanks when the code's length is not 44. Without
// MantemZeros the leading zeros of the last block (due-date number and value) are dropped.
QString LinhaDigitavelDeCodBarras(const QString& CodBarras, bool MantemZeros = true);
// Modulus-10 check digit (weights 2, 1, 2 ... from the right, digits of the products added).
int DigitoModulo10(const QString& Numero);

// The bank objects that compose a slip's bar code and our-number, installed at start-up by
// the settlement module; while none is installed an entry's bar code and our-number are
// refused.
class QDate;
class Currency;
class TServicosBoleto {
public:
  virtual ~TServicosBoleto() = default;
  // The 44-digit bar code; CodBanco is GBANCO.NUMBANCO.
  virtual QString MontaCodBarrasBoleto(const QString& NossoNumero, const QString& CodBanco,
                                       const QString& NumeroAgencia, const QString& DigitoCedente,
                                       const QString& NumeroDocumento, bool ValidaCampos, int TamanhoNossoNumero,
                                       const QString& CodigoCedente, int TipoCobranca, const QDate& DataVencimento,
                                       const QString& TipoCarteira, const QString& Carteira,
                                       const QString& DigitoConvenio, const QString& Convenio,
                                       const QString& DigitoConta, const QString& NumeroConta,
                                       const QString& DigitoAgencia, Currency Valor) = 0;
  // The title's our-number for the bank's official number, from the document number.
  virtual QString GeraNossoNumeroBanco(int NumeroBanco, int Especie, int Carteira, const QString& DigitoCedente,
                                       const QString& DigitoConta, const QString& NumeroConta, bool ValidaCampos,
                                       int TamanhoNossoNumero, const QDate& DataEmissao, int TipoCobranca,
                                       const QDate& DataVencimento, const QString& CodigoCedente,
                                       const QString& NumeroAgencia, const QString& NumeroDocumento,
                                       const QString& Convenio) = 0;
};

// The installed bank objects (nullptr when none); the setter returns the previous ones.
TServicosBoleto* ServicosBoleto();
TServicosBoleto* SetServicosBoleto(TServicosBoleto* Servicos);
