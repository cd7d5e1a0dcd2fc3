#include "Currency.h"
#include "Exception.h"
#include <cmath>
#include <limits>

namespace {
// std::round without the library call: below 2^52 the fraction x - trunc(x) is exact.
inline double CurrencyRound(double X)
{
  if (!(std::fabs(X) < 4503599627370496.0))
    return std::round(X);
  const double t = double(qint64(X));
  const double f = X - t;
  if (f >= 0.5)
    return t + 1.0;
  if (f <= -0.5)
    return t - 1.0;
  return t;
}
}  // namespace

namespace {
// A money value read from a NUMERIC column converts like any number: toDouble() and
// toString() on its QVariant give the amount, never a silent 0 or an empty text.
[[maybe_unused]] const bool CurrencyConversoes = [] {
  QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);
  QMetaType::registerConverter<Currency, QString>(&Currency::ToString);
  return true;
}();
}  // namespace

void Currency::Estouro()
{
  throw EConvertError(QStringLiteral("Valor monetário fora do limite permitido (±922.337.203.685.477,5807)."));
}

Currency::Currency(double Value)
{
  const double scaled = Value * 10000.0;
  // 2^63 ten-thousandths; false for NaN as well
  if (!(std::fabs(scaled) < 9223372036854775808.0)) {
    if (!std::isfinite(Value))
      throw EConvertError(QStringLiteral("Valor monetário inválido: o valor não é um número finito."));
    Estouro();
  }
  // a whole number of ten-thousandths needs no rounding (scaled by 1e6 it stays exact)
  if (std::fabs(scaled) < 9.0e9) {
    const qint64 inteiro = qint64(scaled);
    if (double(inteiro) == scaled) {
      FRaw = inteiro;
      return;
    }
  }
  // Correct binary noise (1.00005 is 10000.4999.. scaled) before rounding halves away from zero.
  const double nearest = CurrencyRound(scaled * 1e6) / 1e6;
  if (std::fabs(nearest) < 4503599627370496.0) {
    FRaw = qint64(CurrencyRound(nearest));
    return;
  }
  // past 2^52 a double holds whole counts only; the rounding may reach 2^63
  if (!(std::fabs(nearest) < 9223372036854775808.0))
    Estouro();
  FRaw = qint64(nearest);
}

bool Currency::TryParse(const QString& Text, Currency& Out)
{
  QString t = Text.trimmed();
  if (t.isEmpty())
    return false;
  bool neg = false;
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    neg = t.startsWith(u'-');
    t.remove(0, 1);
  }
  qsizetype sep = -1;
  for (qsizetype i = 0; i < t.size() && sep < 0; ++i)
    if (t.at(i) == u'.' || t.at(i) == u',')
      sep = i;
  const QString intPart = sep < 0 ? t : t.left(sep);
  QString frac = sep < 0 ? QString() : t.mid(sep + 1);
  if (intPart.isEmpty() && frac.isEmpty())
    return false;
  for (QChar c : intPart + frac)
    if (!c.isDigit() || c.unicode() > 127)
      return false;
  if (intPart.size() > 14)
    return false;
  qint64 raw = intPart.isEmpty() ? 0 : intPart.toLongLong() * 10000;
  int roundDigit = 0;
  if (frac.size() > 4) {
    roundDigit = frac.at(4).digitValue();
    frac.truncate(4);
  }
  while (frac.size() < 4)
    frac += u'0';
  raw += frac.toLongLong();
  if (roundDigit >= 5)
    ++raw;
  Out = FromRaw(neg ? -raw : raw);
  return true;
}

QString Currency::ToString() const
{
  const qint64 a = FRaw < 0 ? -FRaw : FRaw;
  QString s = QString::number(a / 10000);
  qint64 f = a % 10000;
  if (f) {
    QString fs = QString::number(f).rightJustified(4, u'0');
    while (fs.endsWith(u'0'))
      fs.chop(1);
    s += u'.' + fs;
  }
  return FRaw < 0 ? u'-' + s : s;
}

static qint64 DivRound(__int128 n, __int128 d)
{
  // Division rounding halves away from zero; a quotient beyond 64 bits is refused.
  const bool neg = (n < 0) != (d < 0);
  if (n < 0)
    n = -n;
  if (d < 0)
    d = -d;
  const __int128 q = (n + d / 2) / d;
  if (q > __int128(std::numeric_limits<qint64>::max()))
    Currency::Estouro();
  return qint64(neg ? -q : q);
}

Currency Currency::operator*(Currency o) const { return FromRaw(DivRound(__int128(FRaw) * o.FRaw, 10000)); }

Currency Currency::operator/(Currency o) const
{
  if (o.FRaw == 0)
    throw EConvertError(QStringLiteral("Divisão por zero"));
  return FromRaw(DivRound(__int128(FRaw) * 10000, o.FRaw));
}
