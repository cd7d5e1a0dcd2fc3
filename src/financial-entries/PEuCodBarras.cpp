/*
 * Converts between the bar code and the typeable line by moving blocks of digits, adding or
 * leaving out the check digits of the first three fields, and holds the pointer to the installed
 * bank objects without owning it.
 */
#include "PEuCodBarras.h"

int DigitoModulo10(const QString& Numero)
{
  int soma = 0, peso = 2;
  for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
    const int p = Numero.at(i).digitValue() * peso;
    // A two-digit product counts as the sum of its digits: 8 * 2 = 16 adds 7.
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  return (10 - soma % 10) % 10;
}

QString CodBarrasDeLinhaDigitavel(const QString& Linha)
{
  if (Linha.size() < 36)
    return QString(44, u' ');
  // positions are 1-based in the layout
  auto trecho = [&](int De, int Ate) { return Linha.mid(De - 1, Ate - De + 1); };
  // Positions 10, 21 and 32, the fields' check digits, are left out, and a shortened last block is
  // padded back to 14 digits, so the parts add up to 44.
  return trecho(1, 4) + trecho(33, 33) + trecho(34, 47).trimmed().rightJustified(14, u'0') + trecho(5, 9) +
         trecho(11, 20) + trecho(22, 31);
}

QString LinhaDigitavelDeCodBarras(const QString& CodBarras, bool MantemZeros)
{
  if (CodBarras.size() != 44)
    return QString(47, u' ');
  const QString campo1 = CodBarras.mid(0, 4) + CodBarras.mid(19, 5);
  const QString campo2 = CodBarras.mid(24, 10);
  const QString campo3 = CodBarras.mid(34, 10);
  QString campo5 = CodBarras.mid(5, 14);
  if (!MantemZeros) {
    qsizetype i = 0;
    while (i < campo5.size() && campo5.at(i) == u'0')
      ++i;
    campo5 = campo5.mid(i);
  }
  return campo1 + QString::number(DigitoModulo10(campo1)) + campo2 + QString::number(DigitoModulo10(campo2)) + campo3 +
         QString::number(DigitoModulo10(campo3)) + CodBarras.mid(4, 1) + campo5;
}

namespace {

TServicosBoleto* ServicosBoletoInstalados = nullptr;

}  // namespace

TServicosBoleto* ServicosBoleto() { return ServicosBoletoInstalados; }

TServicosBoleto* SetServicosBoleto(TServicosBoleto* Servicos)
{
  TServicosBoleto* anterior = ServicosBoletoInstalados;
  ServicosBoletoInstalados = Servicos;
  return anterior;
}
