/*
 * Shapes a text to 12 or 13 characters and appends a modulo-10 check digit computed from them.
 */
#include "MDuCodigoEan.h"

QString TCodigoEan::Dados(const QString& Texto)
{
  const int tamanho = Texto.size() > 12 ? 13 : 12;
  return Texto.rightJustified(tamanho, QLatin1Char('0')).left(tamanho);
}

int TCodigoEan::CalculaDigito(const QString& Dados) const
{
  const QString dados = TCodigoEan::Dados(Dados);
  // from the rightmost data digit: weights 3, 1, 3, 1 ...
  int soma = 0;
  for (int i = dados.size() - 1, peso = 3; i >= 0; --i, peso = 4 - peso) {
    const QChar c = dados.at(i);
    soma += (c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0) * peso;
  }
  // The outer modulo turns 10 into 0: a sum of 31 gives 9, a sum of 40 gives 0.
  return (10 - soma % 10) % 10;
}

QString TCodigoEan::GeraCodigo(const QString& Dados) const
{
  return TCodigoEan::Dados(Dados) + QString::number(CalculaDigito(Dados));
}
