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
