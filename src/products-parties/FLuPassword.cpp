#include "FLuPassword.h"
#include <QtCore/QRandomGenerator>

TPassword::TPassword() : FMult{31, 17, 29, 23, 19, 13, 33}
{
  // every multiplier times 255 stays below 95 * 95
  static_assert(33 * 255 < 95 * 95);
}

QString TPassword::Embaralha(const QString& Texto) const
{
  if (Texto.isEmpty())
    return QString();
  int k = int(QRandomGenerator::global()->bounded(kMultiplicadores));
  QString r = QString::number(k + 1);
  for (QChar c : Texto) {
    const int p = FMult[k] * (c.unicode() & 0xFF);
    r += QChar(p / 95 + 32);
    r += QChar(p % 95 + 32);
    k = (k + 1) % kMultiplicadores;
  }
  return r;
}

QString TPassword::Desembaralha(const QString& Texto) const
{
  if (Texto.isEmpty())
    return QString();
  bool ok = false;
  int k = QString(Texto.at(0)).toInt(&ok);
  if (!ok || k < 1 || k > kMultiplicadores)
    k = 1;
  --k;
  QString r;
  for (qsizetype i = 1; i + 1 < Texto.size(); i += 2) {
    const int v = ((Texto.at(i).unicode() - 32) * 95 + (Texto.at(i + 1).unicode() - 32)) / FMult[k];
    r += QChar(v);
    k = (k + 1) % kMultiplicadores;
  }
  return r.trimmed();
}
