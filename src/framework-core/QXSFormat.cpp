/*
 * Turns values into text and cleans up text for the rest of the framework. FormatExt walks a
 * format string, takes arguments in order through TArgReader and lets the ArgTo helpers turn each
 * tagged value into the type its letter needs; the digits of fractional values come from the
 * QXSFloatText functions. FormatValueMask builds a picture and hands it to FormatPicture, while
 * the padding, trimming and token functions work on strings alone. FormatExt reads its separators
 * and currency settings from FormatSettings() during the call, but pictures keep the separators
 * they are written with.
 */
#include "QXSFormat.h"
#include "QXSFloatText.h"
#include "QXSFormatSettings.h"
#include <QtCore/QRegularExpression>
#include <cmath>

namespace {
// Longest result of the padding functions, and the length to which RemoveBlanks, FloatToStrPonto
// and PontoParaDecimal cut.
constexpr int ShortBound = 255;
// Cap on a width or precision read by FormatExt. It is applied after each digit, so the largest
// value in between is 65535 * 10 + 9, which an int holds.
constexpr int MaxWidth = 65535;
// Stands for "no precision given", on which the float letters fall back to their own defaults. A
// written precision of 511 or more is cut to this value and so counts as not given.
constexpr int DefaultPrecision = 511;

int ClampWidth(int W) { return qBound(0, W, ShortBound); }

QString Fill(qsizetype N, QChar C) { return N > 0 ? QString(N, C) : QString(); }

// Reads the arguments of FormatExt one by one; a missing one reads as empty.
class TArgReader {
public:
  explicit TArgReader(const QList<TFormatArg>& A) : FArgs(A) {}
  const TFormatArg* Next() { return FIndex < FArgs.size() ? &FArgs[FIndex++] : nullptr; }

private:
  // Held by reference, so the list must outlive the reader.
  const QList<TFormatArg>& FArgs;
  qsizetype FIndex = 0;
};

// Reads an argument of any kind as a whole number; a missing one or unreadable text gives 0.
// Fractions are dropped toward zero: money with Raw() 19999, that is 1.9999, gives 1.
qint64 ArgToInt(const TFormatArg* A)
{
  if (!A)
    return 0;
  switch (A->Kind) {
  case TFormatArg::fkInteger:
  case TFormatArg::fkInt64: return A->Int;
  case TFormatArg::fkChar: return A->Text.isEmpty() ? 0 : A->Text[0].unicode();
  case TFormatArg::fkString: {
    bool ok = false;
    const qint64 v = A->Text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
  }
  // The bound lies just below 2^63 (about 9.223e18). Converting a larger, infinite or NaN value to
  // qint64 would be undefined, so those give 0.
  case TFormatArg::fkFloat: return std::isfinite(A->Float) && std::fabs(A->Float) < 9.2e18L ? qint64(A->Float) : 0;
  case TFormatArg::fkCurrency: return A->Money.Raw() / 10000;
  case TFormatArg::fkVariant: return A->Var.toLongLong();
  }
  return 0;
}

QChar ArgToChar(const TFormatArg* A)
{
  if (!A)
    return u' ';
  switch (A->Kind) {
  case TFormatArg::fkChar:
  case TFormatArg::fkString: return A->Text.isEmpty() ? QChar(u' ') : A->Text[0];
  case TFormatArg::fkVariant: {
    const QString s = A->Var.toString();
    return s.isEmpty() ? QChar(u' ') : s[0];
  }
  // Numbers count as a character code cut to 16 bits: 65 gives "A".
  default: return QChar(char16_t(ArgToInt(A)));
  }
}

// Money takes the exact Currency overload and is not rounded to Significant digits; the other
// kinds are.
TDecimalDigits ArgToDigits(const TFormatArg* A, int Significant)
{
  if (A && A->Kind == TFormatArg::fkCurrency)
    return DecimalDigits(A->Money);
  if (A && A->Kind == TFormatArg::fkFloat)
    return DecimalDigits(A->Float, Significant);
  if (A && A->Kind == TFormatArg::fkVariant) {
    // The type itself is compared too, because canConvert also accepts types that can merely be
    // converted to Currency; those go through double below.
    if (A->Var.canConvert<Currency>() && A->Var.metaType() == QMetaType::fromType<Currency>())
      return DecimalDigits(A->Var.value<Currency>());
    return DecimalDigits(A->Var.toDouble(), Significant);
  }
  if (A && A->Kind == TFormatArg::fkString) {
    long double v = 0;
    ReadDecimal(A->Text.trimmed(), FormatSettings().DecimalSeparator, v);
    return DecimalDigits(v, Significant);
  }
  return DecimalDigits((long double)ArgToInt(A), Significant);
}

long double ArgToFloat(const TFormatArg* A)
{
  if (A && A->Kind == TFormatArg::fkFloat)
    return A->Float;
  if (A && A->Kind == TFormatArg::fkCurrency)
    return (long double)A->Money.Raw() / 10000.0L;
  if (A && A->Kind == TFormatArg::fkVariant)
    return A->Var.toDouble();
  // Whole numbers, characters and text end up here and are rebuilt from their digits: 1234 has
  // Digits "1234" and Exponent 4, which gives "0.1234e4". Zero has no digits and keeps the 0 set
  // here.
  const TDecimalDigits d = ArgToDigits(A, 18);
  long double v = 0;
  if (!d.Digits.isEmpty())
    ReadDecimal(QStringLiteral("0.") + d.Digits + u'e' + QString::number(d.Exponent), u'.', v);
  return d.Negative ? -v : v;
}

QString ArgToText(const TFormatArg* A)
{
  if (!A)
    return QString();
  switch (A->Kind) {
  case TFormatArg::fkChar:
  case TFormatArg::fkString: return A->Text;
  case TFormatArg::fkInteger:
  case TFormatArg::fkInt64: return QString::number(A->Int);
  case TFormatArg::fkFloat: return GeneralText(A->Float, 15, FormatSettings().DecimalSeparator);
  case TFormatArg::fkCurrency:
    return GeneralText((long double)A->Money.Raw() / 10000.0L, 15, FormatSettings().DecimalSeparator);
  case TFormatArg::fkVariant: return A->Var.toString();
  }
  return QString();
}

QString Unsigned(const TFormatArg* A, int Base, bool Upper)
{
  // For example -1 as a 32-bit integer gives 4294967295, or ffffffff in base 16, while as fkInt64
  // it gives 18446744073709551615.
  const qint64 v = ArgToInt(A);
  // A negative 32-bit argument is read as its unsigned 32-bit pattern.
  const quint64 u = (v < 0 && (!A || A->Kind != TFormatArg::fkInt64)) ? quint64(quint32(qint32(v))) : quint64(v);
  QString s = QString::number(u, Base);
  return Upper ? s.toUpper() : s;
}

// Pads but never cuts. Left-aligned text gets blanks whatever FillChar is, as zeros behind a
// number would change it: 42 in width 5 would read 42000.
QString Align(const QString& Text, int Width, bool Left, QChar FillChar)
{
  if (Text.size() >= Width)
    return Text;
  return Left ? Text + Fill(Width - Text.size(), u' ') : Fill(Width - Text.size(), FillChar) + Text;
}
}  // namespace

QString FormatExt(const QString& Format, const QList<TFormatArg>& Args)
{
  const TFormatSettings& fs = FormatSettings();
  TArgReader args(Args);
  QString out;
  const qsizetype n = Format.size();
  qsizetype i = 0;
  // Reads a width or precision at position i and tells whether one was there. "*" takes it from
  // the argument list, so that argument must come before the value being formatted.
  auto readNumber = [&](int& Value) {
    if (i < n && Format[i] == u'*') {
      // A negative "*" argument becomes 0; it does not switch to left alignment.
      Value = int(qBound<qint64>(0, ArgToInt(args.Next()), qint64(MaxWidth)));
      ++i;
      return true;
    }
    bool any = false;
    Value = 0;
    while (i < n && Format[i].isDigit() && Format[i].unicode() < 128) {
      Value = qMin(Value * 10 + Format[i].digitValue(), MaxWidth);
      ++i;
      any = true;
    }
    return any;
  };
  while (i < n) {
    const QChar c = Format[i++];
    if (c != u'%') {
      out += c;
      continue;
    }
    bool left = false;
    QChar fill = u' ';
    if (i < n && Format[i] == u'-') {
      left = true;
      ++i;
    } else if (i < n && Format[i] == u'0') {
      fill = u'0';
      ++i;
    }
    int width = 0;
    const bool hasWidth = readNumber(width);
    int precision = DefaultPrecision;
    if (i < n && Format[i] == u'.') {
      ++i;
      // A point without digits behind it means precision 0, since readNumber clears the value
      // before looking for digits.
      readNumber(precision);
      precision = qMin(precision, DefaultPrecision);
    }
    // The size mark is skipped without effect, because the argument's Kind already tells its size.
    if (i < n && Format[i] == u'l')
      ++i;
    // A conversion cut off by the end of the format adds nothing to the result.
    if (i >= n)
      break;
    const QChar letter = Format[i++];
    switch (letter.unicode()) {
    case u'd': {
      const qint64 v = ArgToInt(args.Next());
      if (v < 0) {
        // The magnitude is taken in unsigned arithmetic because the lowest 64-bit value has no
        // positive counterpart in qint64.
        const QString mag = QString::number(quint64(0) - quint64(v));
        out += left ? Align(u'-' + mag, width, true, fill) : u'-' + Align(mag, width - 1, false, fill);
      } else {
        out += Align(QString::number(v), width, left, fill);
      }
      break;
    }
    case u'u': out += Align(Unsigned(args.Next(), 10, false), width, left, fill); break;
    case u'o': out += Align(Unsigned(args.Next(), 8, false), width, left, fill); break;
    case u'x':
    case u'X': out += Align(Unsigned(args.Next(), 16, letter == u'X'), width, left, fill); break;
    case u'b': out += Align(Unsigned(args.Next(), 2, false), width, left, fill); break;
    case u'c': out += Align(QString(ArgToChar(args.Next())), width, left, u' '); break;
    // Precision is the greatest number of characters kept. Without one the limit is
    // DefaultPrecision, so text is cut at 511 characters.
    case u's': out += Align(ArgToText(args.Next()).left(precision), width, left, fill); break;
    case u'k': out += QString(qMax(width, 1), ArgToChar(args.Next())); break;
    case u'h':
    case u'H': {
      // 125 minutes give "02:05" with h and "002:05" with H; -125 gives "-02:05". The sign is
      // added after the division so that hours and minutes are both computed from the magnitude.
      const qint64 v = ArgToInt(args.Next());
      const quint64 a = v < 0 ? quint64(0) - quint64(v) : quint64(v);
      QString t = QString::number(a / 60).rightJustified(letter == u'h' ? 2 : 3, u'0') + u':' +
                  QString::number(a % 60).rightJustified(2, u'0');
      if (v < 0)
        t.prepend(u'-');
      out += Align(t, width, left, fill);
      break;
    }
    case u'e':
    case u'f':
    case u'g':
    case u'm':
    case u'n':
    case u'p': {
      const TFormatArg* a = args.Next();
      const bool deflt = precision == DefaultPrecision;
      QString t;
      switch (letter.unicode()) {
      case u'e': t = ExponentText(ArgToDigits(a, 18), deflt ? 15 : qMax(precision, 1), fs.DecimalSeparator); break;
      case u'f': t = FixedText(ArgToDigits(a, 18), deflt ? 2 : precision, fs.DecimalSeparator); break;
      case u'g': t = GeneralText(ArgToFloat(a), deflt ? 15 : qBound(1, precision, 18), fs.DecimalSeparator, 3); break;
      case u'n':
        t = FixedText(ArgToDigits(a, 18), deflt ? 2 : precision, fs.DecimalSeparator, fs.ThousandSeparator);
        break;
      case u'm': {
        // The sign is taken off first so that it can stand before the currency text. It comes back
        // only when a digit other than zero is left: -0.001 at two places prints as "0,00",
        // -1234.5 as "-1.234,50" with the default settings.
        TDecimalDigits d = ArgToDigits(a, 18);
        const bool neg = d.Negative;
        d.Negative = false;
        t = FixedText(d, deflt ? fs.CurrencyDecimals : precision, fs.DecimalSeparator, fs.ThousandSeparator);
        if (!fs.CurrencyString.isEmpty())
          t = fs.CurrencyString + u' ' + t;
        if (neg && t.contains(QRegularExpression(QStringLiteral("[1-9]"))))
          t.prepend(u'-');
        break;
      }
      case u'p': t = QString::number(quint64(ArgToInt(a)), 16).toUpper().rightJustified(8, u'0'); break;
      }
      // The standard formatter right-aligns in the width with blanks.
      t = Align(t, hasWidth ? width : 0, left, u' ');
      const qsizetype comma = t.indexOf(u',');
      if (comma >= 0)
        t[comma] = fs.DecimalSeparator;
      if (fill != u' ')
        t.replace(u' ', fill);
      out += t;
      break;
    }
    // Any other character is written as it is and takes no argument, which is how "%%" gives "%".
    default: out += letter; break;
    }
  }
  return out;
}

// Fills the picture from right to left with the digits of the rounded value. With "###.###,##-"
// and 1234.5, k is 2, the digits are "123450" after blanks, and the result is "  1.234,50 ". The
// result has the length of the picture; digits that find no place at the left are left out.
QString FormatPicture(const QString& Picture, long double Value)
{
  const qsizetype n = Picture.size();
  int k = 0;
  const qsizetype sep = qMax(Picture.lastIndexOf(u','), Picture.lastIndexOf(u'.'));
  if (sep >= 0 && sep < n - 1)
    for (qsizetype i = sep + 1; i < n; ++i)
      if (Picture[i] == u'#')
        ++k;
  if (!std::isfinite(Value))
    Value = 0;
  // The magnitude alone is written here; the sign shows up just where the picture has a "-"
  // column.
  QString digits = FixedText(DecimalDigits(std::fabs(Value), 18), k, u'.');
  digits = digits.rightJustified(n, u' ');
  // The picture brings its own decimal sign, so the digits must be one unbroken run for the loop
  // to count places correctly.
  if (k > 0)
    digits.remove(u'.');
  QString r = Picture;
  qsizetype j = digits.size() - 1;
  // A blank means that the digits of the value are used up, and the cases below rely on that.
  auto nextDigit = [&]() { return j >= 0 ? digits[j] : QChar(u' '); };
  for (qsizetype i = n - 1; i >= 0; --i) {
    switch (Picture[i].unicode()) {
    case u'#':
      r[i] = nextDigit();
      --j;
      break;
    case u'@':
      r[i] = nextDigit() == u' ' ? QChar(u'0') : nextDigit();
      --j;
      break;
    case u',':
    case u'.':
      // A separator with no digit to its left is blanked, so 5 in "###.###" shows no stray point.
      if (nextDigit() == u' ')
        r[i] = u' ';
      break;
    case u'-': r[i] = Value < 0 ? u'-' : u' '; break;
    default: break;
    }
  }
  return r;
}

// Joins eight groups of three places with the wanted decimals and a sign column. Width 10,
// Decimals 2 and -1234.5 give "1.234,50-", which is then right-aligned in 11 characters.
QString FormatValueMask(int Width, int Decimals, long double Value)
{
  QString picture = QStringLiteral("###.###.###.###.###.###.###.###,");
  const int d = qBound(0, Decimals, 80);
  if (d > 0)
    picture += QString(d, u'#') + u'-';
  QString r = FormatPicture(picture, Value).left(80);
  qsizetype lead = 0;
  while (lead < r.size() && r[lead] == u' ')
    ++lead;
  r.remove(0, lead);
  const int w = qBound(0, Width, 79) + 1;
  // Pads but does not cut, so a long amount keeps its digits and exceeds the width.
  return r.rightJustified(w, u' ');
}

QString FormatNumberMask(const QString& Picture, qint32 Value)
{
  const QString p = Picture.left(15);
  if (p.startsWith(u'E'))
    return QString::number(Value).left(15);
  QString r = QString::number(Value).rightJustified(p.size(), u' ');
  bool zero = false;
  for (qsizetype i = 0; i < p.size(); ++i) {
    // From the first "@" on, blanks turn into zeros: 7 in " @@@" gives " 007". Other characters
    // just count as columns.
    if (p[i] == u'@')
      zero = true;
    if (zero && r[i] == u' ')
      r[i] = u'0';
  }
  return r.left(15);
}

// A width of 5 makes the picture "@@@@@", so 42 gives "00042". A width of 0 gives the plain
// number.
QString FormatZeroPad(int Width, qint32 Value) { return FormatNumberMask(QString(qBound(0, Width, 15), u'@'), Value); }

QString FloatToStrPonto(double Value)
{
  QString t = GeneralText(Value, 15, FormatSettings().DecimalSeparator);
  const qsizetype comma = t.indexOf(u',');
  if (comma >= 0)
    t[comma] = u'.';
  return t.left(ShortBound);
}

QString PontoParaDecimal(const QString& Text)
{
  QString t = Text.left(ShortBound);
  const qsizetype dot = t.indexOf(u'.');
  if (dot >= 0)
    t[dot] = FormatSettings().DecimalSeparator;
  return t;
}

int BoolToInt(bool Value) { return Value ? 1 : 0; }

QString FormatInteger(int Width, const QString& Text) { return PadRightChar(Width, u' ', Text); }

QString FormatIntegerRight(int Width, QChar Fill, const QString& Text) { return PadLeftChar(Width, Fill, Text); }

QString PadLeftChar(int Width, QChar Fill, const QString& Text)
{
  const int w = ClampWidth(Width);
  return Text.size() >= w ? Text.left(w) : QString(w - Text.size(), Fill) + Text;
}

QString PadRightChar(int Width, QChar Fill, const QString& Text)
{
  const int w = ClampWidth(Width);
  return Text.size() >= w ? Text.left(w) : Text + QString(w - Text.size(), Fill);
}

// An odd blank goes behind the text: "abc" in width 6 gets one fill character before and two
// after.
QString CenterStr(int Width, QChar Fill, const QString& Text)
{
  const int w = ClampWidth(Width);
  if (Text.size() >= w)
    return Text.left(w);
  const qsizetype before = (w - Text.size()) / 2;
  return QString(before, Fill) + Text + QString(w - Text.size() - before, Fill);
}

QString PadCharLeft(int Count, QChar C) { return QString(ClampWidth(Count), C); }

QString PadShortString(int Count, QChar C) { return PadCharLeft(Count, C); }

QString TrimRightStr(const QString& Text)
{
  qsizetype e = Text.size();
  while (e > 0 && Text[e - 1] == u' ')
    --e;
  return Text.left(e);
}

QString TrimLeftStr(const QString& Text)
{
  qsizetype b = 0;
  while (b < Text.size() && Text[b] == u' ')
    ++b;
  return Text.mid(b);
}

QString TrimBoth(const QString& Text) { return TrimLeftStr(TrimRightStr(Text)); }

QString RemoveBlanks(const QString& Text)
{
  QString t = Text;
  t.remove(u' ');
  return t.left(ShortBound);
}

QString RemoveChars(const QString& Chars, const QString& Text)
{
  QString r;
  r.reserve(Text.size());
  for (QChar c : Text)
    if (!Chars.contains(c))
      r += c;
  return r;
}

bool IsDigit(QChar C) { return C >= u'0' && C <= u'9'; }

// "12-3" has the digits "123": Count 5 gives "00123", Count 2 gives "12", and Count 0 or less
// gives them unchanged.
QString ExtractDigits(const QString& Text, int Count)
{
  QString r;
  for (QChar c : Text)
    if (IsDigit(c))
      r += c;
  if (Count > 0) {
    if (r.size() < Count)
      r.prepend(QString(Count - r.size(), u'0'));
    r.truncate(Count);
  }
  return r;
}

QString TrimShortString(const QString& Text) { return ExtractDigits(Text.left(30), 0); }

// Blanks inside the text are dropped too, so "1 234" reads as 1234. Empty text, a lone sign, any
// other character or a number beyond 32 bits gives 0, which cannot be told from a real zero.
int StrToIntNoBlanks(const QString& Text)
{
  const QString t = RemoveBlanks(Text);
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
    ++i;
  if (i == t.size())
    return 0;
  for (qsizetype j = i; j < t.size(); ++j)
    if (!IsDigit(t[j]))
      return 0;
  bool ok = false;
  const int v = t.toInt(&ok);
  return ok ? v : 0;
}

QString UpperStr(const QString& Text)
{
  QString r = Text;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 32);
  return r;
}

// From and To run in parallel: a letter found at one index is replaced by the character at the
// same index, so both must keep equal length and order. Other characters from 128 up become "_",
// which leaves plain ASCII of unchanged length.
QString RemoveAcentos(const QString& Text)
{
  static const QString From = QStringLiteral("áéíóúàèìòùâêîôûãõñÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕÑÇç");
  static const QString To = QStringLiteral("aeiouaeiouaeiouaonAEIOUAEIOUAEIOUAONCc");
  QString r = Text;
  for (QChar& c : r) {
    const qsizetype p = From.indexOf(c);
    if (p >= 0)
      c = To[p];
    else if (c.unicode() >= 128)
      c = u'_';
  }
  return r;
}

// Meant to be called in a loop on the same Text. For "a;;b" the first call returns "a" and leaves
// ";b", so the next token is empty; with SkipAll it leaves "b". An empty token therefore does not
// mean the end; an empty Text does.
QString ExtractToken(QString& Text, const QString& Delimiters, bool SkipAll)
{
  qsizetype e = 0;
  while (e < Text.size() && !Delimiters.contains(Text[e]))
    ++e;
  const QString token = Text.left(e);
  Text.remove(0, e);
  if (SkipAll) {
    qsizetype s = 0;
    while (s < Text.size() && Delimiters.contains(Text[s]))
      ++s;
    Text.remove(0, s);
  } else if (!Text.isEmpty() && Delimiters.contains(Text[0])) {
    Text.remove(0, 1);
  }
  return token;
}

QString ReplaceAll(const QString& Search, const QString& Replacement, const QString& Text)
{
  if (Search.isEmpty())
    return Text;
  QString r = Text;
  // Searching again from the start finds nothing before the place of the last
  // change less the searched length; a replacement that holds the searched text
  // would never end, so then the search goes on after it.
  const bool bounded = Replacement.contains(Search);
  // Replacements that keep making new matches stop once the text has grown past
  // what replacing every original place once could give.
  const qint64 limit = qint64(Text.size()) * (Replacement.size() + 1) + 4096;
  qsizetype from = 0;
  for (int steps = 0; steps < 1000000 && r.size() <= limit; ++steps) {
    const qsizetype p = r.indexOf(Search, from);
    if (p < 0)
      break;
    r.replace(p, Search.size(), Replacement);
    // A new match can begin at most Search.size() - 1 characters before the change. Replacing "ab"
    // by nothing in "aabb" removes the match at 1, goes back to 0 and finds the pair that has just
    // come together.
    from = bounded ? p + Replacement.size() : qMax<qsizetype>(0, p - Search.size() + 1);
  }
  return r;
}
