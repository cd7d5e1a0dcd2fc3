#include "PEuNumDoc.h"
#include "QXSFormat.h"

QString IncrementaNumeroDocumento(const QString& Texto, int Passo)
{
  int i = 0;
  while (i < Texto.size() && !Texto.at(i).isDigit())
    ++i;
  if (i >= Texto.size())
    return Texto;
  const QString prefixo = Texto.left(i), numero = Texto.mid(i);
  bool ok = false;
  const qlonglong n = numero.toLongLong(&ok);
  if (!ok)
    return Texto;
  const QString novo = QString::number(n + Passo);
  // padding only: a longer number is never cut to the old width
  if (novo.size() >= numero.size())
    return prefixo + novo;
  return prefixo + PadLeftChar(int(numero.size()), u'0', novo);
}
