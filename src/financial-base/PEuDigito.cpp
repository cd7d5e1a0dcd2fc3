/*
 * Works out a weighted check digit in one pass, last digit first.
 */
#include "PEuDigito.h"

int DigitoVerificadorModulo(const QString& Digitos, int Modulo, const QString& Pesos, bool SubtraiNove)
{
  if (Modulo == 0)
    return 0;
  int soma = 0;
  qsizetype peso = 0;
  for (qsizetype i = Digitos.size() - 1; i >= 0; --i) {
    const int d = Digitos.at(i).digitValue();
    const int p = Pesos.isEmpty() ? 1 : Pesos.at(peso).digitValue();
    if (!Pesos.isEmpty())
      peso = (peso + 1) % Pesos.size();
    // A character that is no digit counts as 0 yet still uses up a weight.
    int produto = (d < 0 ? 0 : d) * (p < 0 ? 0 : p);
    if (SubtraiNove && produto > 9)
      produto -= 9;
    soma += produto;
  }
  return Modulo - soma % Modulo;
}
