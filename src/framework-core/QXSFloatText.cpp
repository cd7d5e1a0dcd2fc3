/*
 * Converts numbers to decimal text and back with a decimal point and thousands separator chosen by
 * the caller. DecimalDigits reduces a value to a sign, a digit string and an exponent, and
 * FixedText and ExponentText round and lay out that form as strings, without further
 * floating-point arithmetic. GeneralText calls DecimalDigits itself and chooses between plain and
 * exponent notation. ReadDecimal goes the other way and reports failure through its result.
 */
#include "QXSFloatText.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr int MaxDecimals = 5000;  // enough for the smallest long double

// Adds one to a string of decimal digits.
QString Increment(QString N)
{
  // Carries from the right: "199" becomes "200". Only when all digits are nines does the loop run
  // out, and the result is one digit longer: "99" gives "100". Callers have to allow for that.
  for (qsizetype i = N.size() - 1; i >= 0; --i) {
    if (N[i] == u'9') {
      N[i] = u'0';
    } else {
      N[i] = QChar(N[i].unicode() + 1);
      return N;
    }
  }
  return u'1' + N;
}

QString Group(const QString& Int, QChar Thousands)
{
  // A null separator means no grouping.
  if (Thousands.isNull() || Int.size() <= 3)
    return Int;
  QString r;
  const qsizetype n = Int.size();
  for (qsizetype i = 0; i < n; ++i) {
    // Counts the digits still to come: in "1234567" the separator goes before positions 1 and 4,
    // giving 1.234.567 with a point. Position 0 is left out so that "123456" does not start with a
    // separator.
    if (i > 0 && (n - i) % 3 == 0)
      r += Thousands;
    r += Int[i];
  }
  return r;
}
}  // namespace

TDecimalDigits DecimalDigits(long double Value, int Significant)
{
  // The digits are read as a fraction, 0.DIGITS times 10 to the Exponent: 123.45 becomes "12345"
  // with exponent 3. Zero has no digits, which is how the formatting functions recognise it.
  TDecimalDigits d;
  if (std::isnan(Value)) {
    d.Finite = false;
    d.Special = QStringLiteral("NAN");
    return d;
  }
  if (std::isinf(Value)) {
    d.Finite = false;
    d.Negative = Value < 0;
    d.Special = d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    return d;
  }
  d.Negative = std::signbit(Value);
  if (Value == 0)
    return d;
  // At most 40 digits, a point and the exponent fit easily into the buffer below, so the result of
  // to_chars needs no error check for space.
  Significant = qBound(1, Significant, 40);
  char buf[128];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, Significant - 1);
  const QString s = QString::fromLatin1(buf, r.ptr - buf);
  const qsizetype e = s.indexOf(u'e');
  QString mant = s.left(e);
  mant.remove(u'.');
  while (mant.endsWith(u'0'))
    mant.chop(1);
  d.Digits = mant;
  // to_chars puts one digit before the point, this form puts none, hence the one added:
  // "1.2345e+02" gives 3.
  d.Exponent = s.mid(e + 1).toInt() + 1;
  return d;
}

TDecimalDigits DecimalDigits(Currency Value)
{
  TDecimalDigits d;
  const qint64 raw = Value.Raw();
  d.Negative = raw < 0;
  if (raw == 0)
    return d;
  // Negated as unsigned, because the smallest qint64 has no positive counterpart and -raw would
  // overflow.
  const quint64 mag = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
  QString s = QString::number(mag);
  // The raw value counts ten-thousandths: 12.5 is 125000, six digits, so the exponent is 2 and the
  // digits become "125". It must be taken before the trailing zeros are cut.
  d.Exponent = int(s.size()) - 4;
  while (s.endsWith(u'0'))
    s.chop(1);
  d.Digits = s;
  return d;
}

QString FixedText(const TDecimalDigits& D, int Decimals, QChar Point, QChar Thousands)
{
  if (!D.Finite)
    return D.Special;
  const int k = qBound(0, Decimals, MaxDecimals);
  // N := the magnitude times 10^k, rounded half up, as a digit string.
  QString n;
  if (D.Digits.isEmpty()) {
    n = QStringLiteral("0");
  } else {
    // The number of digits that survive the rounding. 2.345 with two decimals keeps 3: "234",
    // followed by a 5, becomes "235" and then 2.35. With 0.005 it is 0, and the first digit alone
    // decides between "1" and "0".
    const qint64 kept = qint64(D.Exponent) + k;
    if (kept <= 0)
      n = (kept == 0 && D.Digits[0] >= u'5') ? QStringLiteral("1") : QStringLiteral("0");
    else if (kept >= D.Digits.size())
      n = D.Digits + QString(kept - D.Digits.size(), u'0');
    else {
      n = D.Digits.left(kept);
      if (D.Digits[kept] >= u'5')
        n = Increment(n);
    }
  }
  // Pads on the left so that at least one digit stands before the point: "1" with two decimals
  // becomes "001", shown as 0.01.
  if (n.size() < k + 1)
    n = QString(k + 1 - n.size(), u'0') + n;
  // A value rounded to zero loses its sign: -0.001 with two decimals gives 0.00.
  const bool zero = n.count(u'0') == n.size();
  QString text = Group(n.left(n.size() - k), Thousands);
  if (k > 0)
    text += Point + n.right(k);
  return D.Negative && !zero ? u'-' + text : text;
}

QString GeneralText(long double Value, int Precision, QChar Point, int ExpDigits)
{
  const TDecimalDigits d = DecimalDigits(Value, Precision);
  if (!d.Finite)
    return d.Special;
  if (d.Digits.isEmpty())
    return QStringLiteral("0");
  QString text;
  const int e = d.Exponent;
  const int len = int(d.Digits.size());
  // With Precision 15, 1E14 (exponent 15) is still written out and 1E15 is not; on the small side
  // 0.0001 (exponent -3) is the last plain one. A positive exponent gets no plus sign here, unlike
  // in ExponentText.
  if (e > Precision || e < -3) {
    text = d.Digits.left(1);
    if (len > 1)
      text += Point + d.Digits.mid(1);
    const int x = e - 1;
    text += u'E';
    if (x < 0)
      text += u'-';
    text += QString::number(std::abs(x)).rightJustified(ExpDigits, u'0');
  } else if (e <= 0) {
    text = u'0' + QString(Point) + QString(-e, u'0') + d.Digits;
  } else if (e >= len) {
    text = d.Digits + QString(e - len, u'0');
  } else {
    text = d.Digits.left(e) + Point + d.Digits.mid(e);
  }
  return d.Negative ? u'-' + text : text;
}

QString ExponentText(const TDecimalDigits& D, int Precision, QChar Point, int ExpDigits)
{
  if (!D.Finite)
    return D.Special;
  Precision = qBound(1, Precision, 40);
  QString digits = D.Digits.isEmpty() ? QStringLiteral("0") : D.Digits;
  int x = D.Digits.isEmpty() ? 0 : D.Exponent - 1;
  if (digits.size() > Precision) {
    const bool up = digits[Precision] >= u'5';
    digits.truncate(Precision);
    if (up) {
      digits = Increment(digits);
      // Rounding up nines adds a digit: 9.996 at precision 3 goes from "999" to "1000", is cut to
      // "100" and raises the exponent by one, giving 1.00E+1.
      if (digits.size() > Precision) {
        digits.truncate(Precision);
        ++x;
      }
    }
  }
  digits = digits.leftJustified(Precision, u'0');
  QString text = digits.left(1);
  if (Precision > 1)
    text += Point + digits.mid(1);
  text += x < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
  text += QString::number(std::abs(x)).rightJustified(ExpDigits, u'0');
  return D.Negative && !D.Digits.isEmpty() ? u'-' + text : text;
}

namespace {
template <typename T> bool ReadNumber(const QString& Text, QChar Point, T& Out)
{
  QByteArray b;
  b.reserve(Text.size());
  for (QChar c : Text) {
    if (c == Point)
      b += '.';
    else if (c.unicode() < 128)
      b += char(c.unicode());
    else
      return false;
  }
  const char* first = b.constData();
  const char* last = first + b.size();
  // std::from_chars does not accept a leading plus sign, so it is skipped here.
  if (first != last && *first == '+')
    ++first;
  T v = 0;
  const auto r = std::from_chars(first, last, v);
  // from_chars leaves v unchanged when out of range and does not say in which direction, so the
  // sign of the exponent decides: as a double, "1e400" reads as infinity and "1e-400" as zero.
  if (r.ec == std::errc::result_out_of_range && r.ptr == last) {
    // too small a value reads as zero, too large as infinity
    const bool neg = *first == '-';
    const char* e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
    const bool large = e == last || (e + 1 != last && e[1] != '-');
    v = large ? T(HUGE_VALL) : T(0);
    if (neg)
      v = -v;
  } else if (r.ec != std::errc() || r.ptr != last) {
    // The whole text must be a number: empty text or trailing characters fail, and Out keeps its
    // former value.
    return false;
  }
  Out = v;
  return true;
}
}  // namespace

bool ReadDecimal(const QString& Text, QChar Point, long double& Out) { return ReadNumber(Text, Point, Out); }

// Parsed directly as double, since going through long double would round twice.
bool ReadDecimal(const QString& Text, QChar Point, double& Out) { return ReadNumber(Text, Point, Out); }
