/*
 * Produces the next code after a given one and fits it to a mask. Proximo puts the successor in
 * FCodigo, and Ajusta then strips separators, pads with zeros and puts the mask's separators back.
 * Sizes are counted without separators, so code and mask can be compared directly.
 */
#include "MDAjustaMascara.h"
#include "QXSMask.h"
#include "core/Exception.h"

namespace {

// A separator is left out of the count only where the mask has the same one at that position;
// elsewhere it counts as a character. "00.10" against "99.99" counts 4.
int TamanhoSignificativo(const QString& Texto, const QString& Mascara)
{
  int n = 0;
  for (qsizetype i = 0; i < Texto.size(); ++i)
    if (!(EhSeparadorMascara(Texto[i]) && i < Mascara.size() && Mascara[i] == Texto[i]))
      ++n;
  return n;
}

// The code (one character per mask character, no separators) walked against the mask:
// the mask's separator after each level when more code follows, letters upper-cased at
// "A" and "L", every character but the last tested. Empty when one does not fit.
QString EncaixaNaMascara(const QString& Codigo, const QString& Mascara)
{
  QString r;
  qsizetype m = 0;
  for (qsizetype i = 0; i < Codigo.size(); ++i) {
    if (i > 0 && m < Mascara.size() && EhSeparadorMascara(Mascara[m])) {
      r += Mascara[m];
      ++m;
    }
    QChar c = Codigo[i];
    const bool ultimo = i == Codigo.size() - 1;
    if (!ultimo && (m >= Mascara.size() || !CaracterValidoMascara(c, Mascara[m])))
      return QString();
    r += c;
    ++m;
  }
  return r;
}

}  // namespace

// Works from the last character, carrying into the rest by recursion: "1Z9" becomes the successor
// of "1Z" plus 0, that is "2A" plus 0, so "2A0". A carry out of the first character meets the
// empty code and yields a leading 1.
QString SucessorCodigo(const QString& Codigo)
{
  if (Codigo.isEmpty())
    return QStringLiteral("1");
  const QString resto = Codigo.left(Codigo.size() - 1);
  const QChar c = Codigo.back();
  if (c == u'9')
    return SucessorCodigo(resto) + u'0';
  if (c == u'Z')
    return SucessorCodigo(resto) + u'A';
  if (c == u'z')
    return SucessorCodigo(resto) + u'a';
  return resto + QChar(char16_t(c.unicode() + 1));
}

TAjustaMascara::TAjustaMascara(const QString& Mascara) : FMascara(Mascara.trimmed())
{
  FTamanhoMascara = 0;
  for (QChar c : FMascara)
    if (!EhSeparadorMascara(c))
      ++FTamanhoMascara;
}

void TAjustaMascara::SetCodigoInicial(const QString& Codigo)
{
  FCodigoInicial = Codigo.trimmed();
  SetCodigo(FCodigoInicial);
}

void TAjustaMascara::SetCodigo(const QString& Codigo)
{
  FCodigo = Codigo.trimmed();
  FTamanhoCodigo = TamanhoSignificativo(FCodigo, FMascara);
}

void TAjustaMascara::Proximo(const QString& UltimoCodigo)
{
  if (!UltimoCodigo.isEmpty())
    SetCodigoInicial(SucessorCodigo(UltimoCodigo));
  else if (!FMascara.isEmpty() && (FMascara.back() == u'L' || FMascara.back() == u'l'))
    SetCodigoInicial(QStringLiteral("A"));
  else
    SetCodigoInicial(QStringLiteral("1"));
}

void TAjustaMascara::Ajusta()
{
  if (FMascara.isEmpty() || FCodigoInicial.isEmpty())
    return;
  SetCodigo(RemoveSeparadoresMascara(FCodigo));
  if (FTamanhoCodigo > FTamanhoMascara)
    throw Exception(QStringLiteral("Código gerado é maior que a máscara."));
  // With mask "99.99" the code "10" is padded to "0010" and then fitted as "00.10".
  QString c = FCodigo;
  while (c.size() < FTamanhoMascara)
    c.prepend(u'0');
  SetCodigo(c);
  const QString r = EncaixaNaMascara(FCodigo, FMascara);
  if (r.isEmpty())
    throw Exception(QStringLiteral("Máscara incompatível com o código."));
  SetCodigo(r);
}
