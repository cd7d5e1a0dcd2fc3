/*
 * Rounds or cuts amounts and floating values to a number of decimals, and spreads a remainder over
 * shares. Money stays in integer arithmetic on ten-thousandths, with one worker behind both the
 * rounding and the cutting form. Floating values go through decimal text or are scaled by a power
 * of ten, so the two ways can differ near a half.
 */
#include "QXSRound.h"
#include "QXSFloatText.h"
#include <cmath>

Currency ArredondaValor(Currency Value, int Places, bool Truncate)
{
  if (Places >= 4)
    return Value;
  const qint64 raw = Value.Raw();
  const bool neg = raw < 0;
  // Negating in unsigned arithmetic also holds the magnitude of INT64_MIN, which has no positive
  // qint64.
  const quint64 a = neg ? quint64(0) - quint64(raw) : quint64(raw);
  const quint64 whole = a - a % 10000;
  const quint64 frac = a % 10000;
  quint64 s = 10000;
  for (int i = 0; i < Places; ++i)
    s *= 10;
  // s is 10^(4 + Places), so dividing by 10^8 leaves frac counted in units of the last place kept.
  // For 2.3450 at 2 places, frac 3450 gives t = 35 and r = 3500, so m = 23500, or 2.35; the cut
  // gives t = 34 and 2.34.
  const quint64 t = Truncate ? frac * s / 100000000 : (frac * s + 50000000) / 100000000;
  const quint64 r = t * 100000000 / s;
  const quint64 m = whole + r;
  // A carry past the largest amount cannot be held; it stays at the limit.
  const qint64 mag = m > quint64(INT64_MAX) ? INT64_MAX : qint64(m);
  return Currency::FromRaw(neg ? -mag : mag);
}

Currency ArredondaPara(Currency Value, int Places) { return ArredondaValor(Value, Places, false); }

Currency TruncaPara(Currency Value, int Places) { return ArredondaValor(Value, Places, true); }

long double ArredondaFormat(long double Value, int Places)
{
  if (!std::isfinite(Value))
    return Value;
  const QString text = FixedText(DecimalDigits(Value, 18), qMax(Places, 0), u'.');
  long double r = Value;
  ReadDecimal(text, u'.', r);
  // A negative input that rounds to zero keeps its sign: -0.001 at 2 places gives -0.0.
  return std::signbit(Value) && r == 0 ? -0.0L : r;
}

long double ArredondaExtended(long double Value, int Places) { return ArredondaFormat(Value, Places); }

double ArredondaDoubleTexto(double Value, int Places)
{
  if (!std::isfinite(Value))
    return Value;
  const QString text = FixedText(DecimalDigits(Value, 18), qMax(Places, 0), u'.');
  double r = Value;
  ReadDecimal(text, u'.', r);
  return std::signbit(Value) && r == 0 ? -0.0 : r;
}

namespace {
// Cuts the 15-digit general text after Places decimals and reads it back.
template <typename T> bool CutText(T Value, int Places, T& Out)
{
  if (!std::isfinite(Value))
    return false;
  const QString text = GeneralText(Value, 15, u'.');
  if (text.contains(u'E'))
    return false;
  const qsizetype sep = text.indexOf(u'.');
  if (sep < 0)
    return false;
  const int d = qMax(Places, 0);
  // 1.239 at 2 places is cut to "1.23"; a text with no more than d decimals is refused, and the
  // callers then return their own value with all its bits.
  if (text.size() - sep - 1 <= d)
    return false;
  return ReadDecimal(text.left(sep + 1 + d), u'.', Out);
}
}  // namespace

long double ArredondaStr(long double Value, int Places)
{
  long double r;
  return CutText(Value, Places, r) ? r : Value;
}

long double ArredondaStrWrap(long double Value, int Places) { return ArredondaStr(Value, Places); }

double TruncaDouble(double Value, int Places)
{
  double r;
  return CutText(Value, Places, r) ? r : Value;
}

long double ArredondaCasas(long double Value, int Places)
{
  static const long double Powers[11] = {1.0L, 10.0L, 100.0L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L};
  const long double p = Powers[qBound(0, Places, 10)];
  const long double x = Value >= 0 ? Value * p + 0.5L : Value * p - 0.5L;
  return std::trunc(x) / p;
}

void DistribuiResto(const std::vector<Currency*>& Ordem, Currency Resto, Currency Total)
{
  if (Ordem.empty() || Resto == Currency())
    return;
  const bool positivo = Total >= Currency();
  if ((Resto > Currency()) == positivo) {
    *Ordem.front() += Resto;
    return;
  }
  // With a total of 4, shares 2 and 5 and a remainder of -3, the first drops to 0 and the second
  // to 4.
  for (Currency* v : Ordem) {
    // what this share holds on the total's side of zero
    const Currency folga = positivo ? (*v > Currency() ? *v : Currency()) : (*v < Currency() ? -*v : Currency());
    const Currency falta = Resto < Currency() ? -Resto : Resto;
    const Currency parte = falta < folga ? falta : folga;
    const Currency passo = positivo ? -parte : parte;
    *v += passo;
    Resto -= passo;
    if (Resto == Currency())
      return;
  }
  *Ordem.front() += Resto;
}
