#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <cstdint>

// Amounts in words, in the words of the program ("UM MIL, DUZENTOS E TRINTA E QUATRO").
// Pais is the installation country as the connection context gives it (0 Brazil,
// 1 Portugal, 2 Mexico, 3 Angola); the forms without it ask the connection context.
// Numbers from 0 to 999,999,999,999,999; anything else raises EConvertError (0 gives "").
QString NumeroPorExtenso(qint64 Numero);
QString NumeroPorExtenso(qint64 Numero, int Pais);
// The amount cut (not rounded) to two decimals: whole part with the unit name, fraction
// with the fraction name ("UM REAL", "CINCO CENTAVOS"); "" for 0. In Mexico the fraction
// is written "nn/100 m.n.". A negative amount raises EConvertError.
QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural);
QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural, int Pais);
QString ValorPorExtenso(Currency Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural);
// The same, returning the text through its first argument.
void ValorPorExtenso(QString& Texto, long double Valor, const QString& UnidadeSingular,
                     const QString& UnidadePlural, const QString& FracaoSingular, const QString& FracaoPlural);

// Tax numbers: true when the digits of the text (at most 20 kept) form a valid number.
bool ValidaCPF(const QString& Texto);          // 11 digits; eleven equal digits are refused
bool ValidaCNPJ(const QString& Texto);         // 14 digits
bool ValidaDocumento12(const QString& Texto);  // 12 digits
// A text of exactly 11 characters; a character that is not a digit counts as 0.
bool ValidaPIS(const QString& Texto);
// A valid CNPJ, else CPF, else 12-digit number.
bool ValidaDocumento(const QString& Texto);
QString SomenteDigitos(const QString& Texto);
// Without "-", "." and "/": 11 characters as 999.999.999-99, 14 as 99.999.999/9999-99,
// 12 as 99-999-99.999/99; any other length gives the text as it came.
QString FormataCPFCNPJ(const QString& Texto);

// State registration ("-", "." and "/" removed, trimmed) checked by the state-registration
// library for the state code.
bool ConsisteInscricaoEstadual(const QString& Inscricao, const QString& UF);
