#pragma once
#include <QtCore/QString>

// Check digit of a bank number: the digits from the right times the weights (cycling
// from their first digit), products above 9 less 9 when SubtraiNove, summed; the result
// is Modulo less the sum modulo Modulo (Modulo itself when the sum is a multiple).
int DigitoVerificadorModulo(const QString& Digitos, int Modulo, const QString& Pesos, bool SubtraiNove);
