#pragma once
#include "PEuCodBarras.h"  // LinhaDigitavelDeCodBarras, CodBarrasDeLinhaDigitavel
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>

// Bank slips: the 44-digit bar code, the our-number and the due-date count of a slip,
// through the bank rules (TBanco), and the typeable line grouped for print.

// Days from 07/10/1997 to the due date, plus DiasAdicionaisVencimento when a plug-in
// command is registered under "ccDataVenctoCodigoBarrasBoleto"; rolls over from 9999 to 1000.
qint64 FatorVencimentoBoleto(const QDate& Vencimento);
// The days the "ccDataVenctoCodigoBarrasBoleto" commands add (0 when none ran).
int DiasAdicionaisVencimento(const QDate& Vencimento);

// The bar code of a slip; CodBanco is GBANCO.NUMBANCO (its official number is read).
// Unset Valor is -1; unset dates are null.
QString MontaCodBarrasBoleto(const QString& NossoNumero, const QString& CodBanco, const QString& NumeroAgencia,
                             const QString& DigitoCedente, const QString& NumeroDocumento, bool ValidaCampos,
                             int TamanhoNossoNumero, const QString& CodigoCedente, int TipoCobranca,
                             const QDate& DataVencimento, const QString& TipoCarteira, const QString& Carteira,
                             const QString& DigitoConvenio, const QString& Convenio, const QString& DigitoConta,
                             const QString& NumeroConta, const QString& DigitoAgencia, Currency Valor);

// The same with the bank's official number already read from GBANCO.
QString MontaCodBarrasBoletoOficial(const QString& NumeroOficial, const QString& NossoNumero,
                                    const QString& NumeroAgencia, const QString& DigitoCedente,
                                    const QString& NumeroDocumento, bool ValidaCampos, int TamanhoNossoNumero,
                                    const QString& CodigoCedente, int TipoCobranca, const QDate& DataVencimento,
                                    const QString& TipoCarteira, const QString& Carteira, const QString& DigitoConvenio,
                                    const QString& Convenio, const QString& DigitoConta, const QString& NumeroConta,
                                    const QString& DigitoAgencia, Currency Valor);

// The our-number of a slip for the bank's official number.
QString CalculaNossoNumeroBoleto(int NumeroBanco, int Especie, int Carteira, const QString& DigitoCedente,
                                 const QString& DigitoConta, const QString& NumeroConta, bool ValidaCampos,
                                 int TamanhoNossoNumero, const QDate& DataEmissao, int TipoCobranca,
                                 bool GeraNossoNumero, const QDate& DataVencimento, const QString& PrefixoNossoNumero,
                                 const QString& CodigoCedente, const QString& NumeroAgencia,
                                 const QString& BaseNossoNumero, const QString& Convenio);

// The typeable line in its printed groups: "00000.00000 00000.000000 00000.000000 0 valor".
QString FormataLinhaDigitavel(const QString& Linha);

// Weighted check digit from the right (weights cyclic; with Reduz a product above 9 loses 9):
// Modulo minus the sum modulo Modulo, so 1 to Modulo.
int CalculaDigitoModulo(const QString& Numero, int Modulo, const QString& Pesos, bool Reduz);
