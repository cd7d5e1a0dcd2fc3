/*
 * Turns numbers, date-times and masked text into display text with a decimal comma, dots for
 * thousands and the day before the month, and reads numbers and date-times back. For FormatFloat,
 * LeMascara cuts a mask into sections, LeSecao reads each one and FormatSection fills one in with
 * digits that RoundDecimalText has rounded as text. The mask read last is kept per thread. The Try
 * functions return false for text they cannot read.
 */
#include "DbValues.h"
#include "TField.h"
#include "core/Currency.h"
#include <QtCore/QRegularExpression>
#include <cmath>

namespace {

// Without TZ the C library looks at /etc/localtime again for every local date and time
// it converts (each QDateTime the data layer builds); naming the zone once lets it cache.
const bool kZoneNamed = [] {
  if (!qEnvironmentVariableIsSet("TZ"))
    qputenv("TZ", ":/etc/localtime");
  return true;
}();

using qxdb::kSerialBase;

// Two-digit years fall within the 70 years before the current year and the 30 after.
int ExpandYear(int Year, int Digits)
{
  if (Digits > 2)
    return Year;
  // In 2024 base is 1954: 54 becomes 1954 and stays, while 53 becomes 1953, falls below base and
  // moves to 2053.
  const int base = QDate::currentDate().year() - 70;
  int y = Year + base / 100 * 100;
  if (y < base)
    y += 100;
  return y;
}

// Rounds a plain decimal text ("123.4567") half away from zero to Decimals places.
QString RoundDecimalText(double Value, int Decimals)
{
  // The sign is dropped here, so FormatFloat puts it back. This fixed-point text is used only when
  // the 15-digit form has an exponent, as for 0.00001, since the steps below need plain digits.
  QString s = QString::number(std::fabs(Value), 'f', std::min(Decimals + 3, 18));
  // Take the 15 significant digits the value really carries, then round as text.
  const QString g = QString::number(std::fabs(Value), 'g', 15);
  if (!g.contains(u'e')) {
    s = g;
  }
  int dot = s.indexOf(u'.');
  if (dot < 0) {
    s += u'.';
    dot = s.size() - 1;
  }
  // Padding guarantees a digit right after the last one kept, the one that decides the rounding:
  // 1.005 to two places finds 5 there and gives 1.01, though its binary value lies slightly below
  // 1.005.
  while (s.size() - dot - 1 < Decimals + 1)
    s += u'0';
  const bool up = s.at(dot + Decimals + 1) >= u'5';
  s.truncate(dot + Decimals + 1);
  if (Decimals == 0)
    s.chop(1);
  if (up) {
    // The carry runs leftwards over nines and skips the point: 9.99 to one place goes from "9.9"
    // to "0.0", and the 1 put in front makes "10.0".
    int i = s.size() - 1;
    for (; i >= 0; --i) {
      if (s.at(i) == u'.')
        continue;
      if (s.at(i) == u'9') {
        s[i] = u'0';
      } else {
        s[i] = QChar(s.at(i).unicode() + 1);
        break;
      }
    }
    if (i < 0)
      s.prepend(u'1');
  }
  return s;
}

// Puts a dot wherever the number of digits still to come is a multiple of three: 1234567 gives
// 1.234.567. It expects digits alone, since a sign would count as a place.
QString GroupThousands(const QString& Digits)
{
  QString out;
  const int n = Digits.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0)
      out += u'.';
    out += Digits.at(i);
  }
  return out;
}

// A section of a number mask read once: literals before the first and after the last
// placeholder, the placeholders' digits in between.
struct TSecaoMascara {
  bool SoLiteral = false;
  QString Prefixo, Sufixo;
  bool Milhares = false;
  // MaxDecimais is the place the value is rounded to; MinDecimais is how many decimals stay even
  // when they are zeros.
  int MinInteiros = 0, MinDecimais = 0, MaxDecimais = 0;
};

// Finds the first and last placeholders outside quotes, then counts what lies between them. For
// "R$ #,##0.00" Prefixo is "R$ ", Milhares is true, MinInteiros is 1, and MinDecimais and
// MaxDecimais are both 2.
TSecaoMascara LeSecao(const QString& Section)
{
  int first = -1, last = -1;
  bool quoted = false;
  QChar quote;
  for (int i = 0; i < Section.size(); ++i) {
    const QChar c = Section.at(i);
    if (quoted) {
      if (c == quote)
        quoted = false;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quoted = true;
      quote = c;
      continue;
    }
    if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
      if (first < 0)
        first = i;
      last = i;
    }
  }
  auto literal = [](const QString& s) {
    QString out;
    bool q = false;
    QChar qc;
    for (QChar c : s) {
      if (q) {
        if (c == qc)
          q = false;
        else
          out += c;
      } else if (c == u'"' || c == u'\'') {
        q = true;
        qc = c;
      } else {
        out += c;
      }
    }
    return out;
  };
  TSecaoMascara m;
  if (first < 0) {
    m.SoLiteral = true;
    m.Prefixo = literal(Section);
    return m;
  }
  m.Prefixo = literal(Section.left(first));
  m.Sufixo = literal(Section.mid(last + 1));
  const QString body = Section.mid(first, last - first + 1);
  const int dot = body.indexOf(u'.');
  const QString intPart = dot < 0 ? body : body.left(dot);
  const QString decPart = dot < 0 ? QString() : body.mid(dot + 1);
  m.Milhares = intPart.contains(u',');
  m.MinInteiros = intPart.count(u'0');
  m.MinDecimais = decPart.count(u'0');
  m.MaxDecimais = m.MinDecimais + decPart.count(u'#');
  return m;
}

// Under "R$ #,##0.00" 1234.5 is rounded to 1234.50, split at the point, grouped and joined as R$
// 1.234,50. A negative value comes out without its sign.
QString FormatSection(const TSecaoMascara& M, double Value)
{
  if (M.SoLiteral)
    return M.Prefixo;
  QString num = RoundDecimalText(Value, M.MaxDecimais);
  QString ip = num, dp;
  const int p = num.indexOf(u'.');
  if (p >= 0) {
    ip = num.left(p);
    dp = num.mid(p + 1);
  }
  // Optional decimals lose their trailing zeros: under "0.0##" 1.5 is rounded to 1.500 and shown
  // as 1,5.
  while (dp.size() > M.MinDecimais && dp.endsWith(u'0'))
    dp.chop(1);
  // Leading zeros all go, then MinInteiros puts back those the mask asks for, so 0.5 under "#.00"
  // is ,50. Padding comes before grouping so that the added zeros are grouped too.
  while (ip.startsWith(u'0') && ip.size() > 0)
    ip.remove(0, 1);
  while (ip.size() < M.MinInteiros)
    ip.prepend(u'0');
  if (M.Milhares)
    ip = GroupThousands(ip);
  QString out = ip;
  if (!dp.isEmpty())
    out += u',' + dp;
  return M.Prefixo + out + M.Sufixo;
}

// A mask read into its sections (positive;negative;zero) and the text of zero.
struct TMascaraNumero {
  QList<TSecaoMascara> Secoes;
  QList<bool> Vazias;
  QString TextoZero;
};

TMascaraNumero LeMascara(const QString& Format)
{
  // Sections: positive;negative;zero (outside quotes).
  QStringList sections;
  QString cur;
  bool quoted = false;
  QChar quote;
  for (QChar c : Format) {
    if (quoted) {
      if (c == quote)
        quoted = false;
    } else if (c == u'"' || c == u'\'') {
      quoted = true;
      quote = c;
    } else if (c == u';') {
      sections << cur;
      cur.clear();
      continue;
    }
    // Quote marks stay in the section because LeSecao needs them to tell literals from
    // placeholders.
    cur += c;
  }
  sections << cur;
  TMascaraNumero m;
  for (const QString& s : sections) {
    m.Secoes << LeSecao(s);
    m.Vazias << s.isEmpty();
  }
  m.TextoZero = FormatSection(m.Secoes.at(0), 0);
  return m;
}

}  // namespace

namespace DbConvert {

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 0,3. The exponent passes
// through an int to lose its plus sign and leading zeros: 1e+20 becomes 1E20.
QString FloatToStr(double Value)
{
  if (std::isnan(Value))
    return QStringLiteral("NAN");
  if (std::isinf(Value))
    return Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  QString s = QString::number(Value, 'g', 15);
  const int e = s.indexOf(u'e');
  if (e >= 0) {
    QString mant = s.left(e);
    int exp = s.mid(e + 1).toInt();
    s = mant + u'E' + QString::number(exp);
  }
  s.replace(u'.', u',');
  return s;
}

// With a comma present, dots are thousands marks: 1.234,56 reads as 1234.56. Without one, several
// dots are dropped, so 1.234.567 is 1234567, but a single dot is the decimal point.
bool TryStrToFloat(const QString& Text, double& Out)
{
  QString t = Text.trimmed();
  if (t.isEmpty())
    return false;
  if (t.contains(u',')) {
    t.remove(u'.');
    t.replace(u',', u'.');
  } else if (t.count(u'.') > 1) {
    t.remove(u'.');
  }
  for (QChar c : t)
    if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
      return false;
  bool ok = false;
  Out = t.toDouble(&ok);
  return ok;
}

// Tries day/month/year, then year-month-day, then a time alone. Once a pattern matches, an
// impossible date or time returns false without trying the next one. Out is written only on
// success.
bool TryStrToDateTime(const QString& Text, QDateTime& Out)
{
  static const QRegularExpression reDmy(QStringLiteral(
      R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3}))?)?)?$)"));
  static const QRegularExpression reIso(QStringLiteral(
      R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T\s](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3})\d*)?)?)?$)"));
  static const QRegularExpression reTime(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d{1,3}))?)?$)"));
  const QString t = Text.trimmed();
  auto time = [](const QRegularExpressionMatch& m, int from, QTime& tm) {
    if (m.captured(from).isEmpty()) {
      tm = QTime(0, 0);
      return true;
    }
    // The digits are a fraction of a second, so they are filled up on the right: ,5 is 500 ms, not
    // 5.
    QString ms = m.captured(from + 3);
    while (!ms.isEmpty() && ms.size() < 3)
      ms += u'0';
    tm = QTime(m.captured(from).toInt(), m.captured(from + 1).toInt(), m.captured(from + 2).toInt(), ms.toInt());
    return tm.isValid();
  };
  QRegularExpressionMatch m = reDmy.match(t);
  if (m.hasMatch()) {
    const QDate d(ExpandYear(m.captured(3).toInt(), m.captured(3).size()), m.captured(2).toInt(),
                  m.captured(1).toInt());
    QTime tm;
    if (!d.isValid() || !time(m, 4, tm))
      return false;
    Out = QDateTime(d, tm);
    return true;
  }
  m = reIso.match(t);
  if (m.hasMatch()) {
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime tm;
    if (!d.isValid() || !time(m, 4, tm))
      return false;
    Out = QDateTime(d, tm);
    return true;
  }
  m = reTime.match(t);
  if (m.hasMatch()) {
    QTime tm;
    if (!time(m, 1, tm))
      return false;
    Out = QDateTime(kSerialBase, tm);
    return true;
  }
  return false;
}

// An invalid value gives an empty text, and midnight shows the date alone. A time that was read
// without a date shows 30/12/1899 in front.
QString DateTimeToStr(const QDateTime& Value)
{
  if (!Value.isValid())
    return QString();
  QString s = Value.date().toString(QStringLiteral("dd/MM/yyyy"));
  if (Value.time() != QTime(0, 0))
    s += Value.time().toString(QStringLiteral(" hh:mm:ss"));
  return s;
}

QString FormatFloat(const QString& Format, double Value)
{
  if (Format.isEmpty())
    return FloatToStr(Value);
  // a grid formats a column's cells with one mask: the mask read last is kept
  thread_local QString ultimo;
  thread_local TMascaraNumero mascara;
  if (Format != ultimo || ultimo.isNull()) {
    mascara = LeMascara(Format);
    ultimo = Format;
  }
  const TMascaraNumero& m = mascara;
  const QString& zeroText = m.TextoZero;
  if (m.Secoes.size() >= 3 && !m.Vazias.at(2)) {
    // The zero section also serves values that round to zero: under "0.00;-0.00;nil" 0.004 gives
    // the same 0,00 as TextoZero and shows nil.
    if (FormatSection(m.Secoes.at(0), Value) == zeroText)
      return FormatSection(m.Secoes.at(2), 0);
  }
  if (Value < 0) {
    // A negative section brings its own sign or brackets, so none is added. Without one the minus
    // goes before the whole text, as in -R$ 5,00, and is left out when the value rounds to zero.
    if (m.Secoes.size() >= 2 && !m.Vazias.at(1))
      return FormatSection(m.Secoes.at(1), -Value);
    const QString s = FormatSection(m.Secoes.at(0), -Value);
    return s == zeroText ? s : u'-' + s;
  }
  return FormatSection(m.Secoes.at(0), Value);
}

QString FormatDateTime(const QString& Format, const QDateTime& Value)
{
  static const char* const kMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  static const char* const kDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                      "quinta-feira", "sexta-feira",   "sábado"};
  const QDate d = Value.date();
  const QTime t = Value.time();
  QString out;
  const QString f = Format;
  // Set by an hour, so that m or mm after it means minutes: "hh:mm" has the minute, "dd/mm" the
  // month. Colons, spaces, quoted text and n keep it; other characters and codes clear it.
  bool lastWasHour = false;
  int i = 0;
  auto run = [&](QChar c) {
    int n = 0;
    while (i + n < f.size() && f.at(i + n).toLower() == c)
      ++n;
    return n;
  };
  while (i < f.size()) {
    const QChar c = f.at(i);
    const QChar lc = c.toLower();
    if (c == u'"' || c == u'\'') {
      const int end = f.indexOf(c, i + 1);
      out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
      i = end < 0 ? f.size() : end + 1;
      continue;
    }
    if (lc == u'd') {
      // Qt numbers Sunday 7, and the remainder by 7 brings it to index 0, where kDays starts.
      // Short names are cut after decoding, so "sábado" gives "sáb".
      const int n = run(u'd');
      if (n == 1)
        out += QString::number(d.day());
      else if (n == 2)
        out += QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0'));
      else if (n == 3)
        out += QString::fromUtf8(kDays[d.dayOfWeek() % 7]).left(3);
      else if (n == 4)
        out += QString::fromUtf8(kDays[d.dayOfWeek() % 7]);
      else
        out += d.toString(QStringLiteral("dd/MM/yyyy"));
      i += n;
      lastWasHour = false;
    } else if (lc == u'm') {
      const int n = run(u'm');
      if (lastWasHour && n <= 2) {
        out += n == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0'));
      } else if (n == 1)
        out += QString::number(d.month());
      else if (n == 2)
        out += QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0'));
      else if (n == 3)
        out += QString::fromUtf8(kMonths[d.month() - 1]).left(3);
      else
        out += QString::fromUtf8(kMonths[d.month() - 1]);
      i += n;
      lastWasHour = false;
    } else if (lc == u'y') {
      const int n = run(u'y');
      out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0')) : QString::number(d.year());
      i += n;
    } else if (lc == u'h') {
      const int n = run(u'h');
      out += n == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QChar(u'0'));
      i += n;
      lastWasHour = true;
      continue;
    } else if (lc == u'n') {
      const int n = run(u'n');
      out += n == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QChar(u'0'));
      i += n;
    } else if (lc == u's') {
      const int n = run(u's');
      out += n == 1 ? QString::number(t.second()) : QStringLiteral("%1").arg(t.second(), 2, 10, QChar(u'0'));
      i += n;
    } else if (lc == u'z') {
      const int n = run(u'z');
      out += n < 3 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QChar(u'0'));
      i += n;
    } else if (lc == u'c') {
      out += DateTimeToStr(Value);
      ++i;
    } else {
      out += c;
      ++i;
      if (c != u':' && c != u' ')
        lastWasHour = false;
      continue;
    }
    if (lc != u'h')
      lastWasHour = lastWasHour && (lc == u'n');
  }
  return out;
}

// Walks the mask while v marks the next character of Value. "000.000;0" turns 123456 into 123.456;
// with 1 for the 0, a literal already in Value is passed over, so 123.456 comes out unchanged.
// Missing characters show as spaces, and those beyond the mask are dropped.
QString FormatMaskText(const QString& EditMask, const QString& Value)
{
  // Sections: mask;save literals (0/1);blank character.
  QString mask = EditMask;
  bool saveLiterals = true;
  const QStringList parts = EditMask.split(u';');
  if (parts.size() >= 3) {
    mask = parts.mid(0, parts.size() - 2).join(u';');
    saveLiterals = parts.at(parts.size() - 2) != QLatin1String("0");
  } else if (parts.size() == 2) {
    mask = parts.at(0);
    saveLiterals = parts.at(1) != QLatin1String("0");
  }
  QString out;
  int v = 0;
  for (int i = 0; i < mask.size(); ++i) {
    const QChar c = mask.at(i);
    if (c == u'!' || c == u'>' || c == u'<')
      continue;
    if (c == u'\\' && i + 1 < mask.size()) {
      const QChar lit = mask.at(++i);
      out += lit;
      if (saveLiterals && v < Value.size() && Value.at(v) == lit)
        ++v;
      continue;
    }
    const bool input = QStringLiteral("09#LlAaCc&").contains(c);
    if (input) {
      out += v < Value.size() ? Value.at(v++) : QChar(u' ');
    } else {
      out += c;
      if (saveLiterals && v < Value.size() && Value.at(v) == c)
        ++v;
    }
  }
  return out;
}

// Noon on 31/12/1899 is 1.5. An invalid value gives 0, the same as midnight of kSerialBase.
double DateTimeToSerial(const QDateTime& Value)
{
  if (!Value.isValid())
    return 0;
  return double(kSerialBase.daysTo(Value.date())) + Value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime SerialToDateTime(double Serial)
{
  // Rounding down, not towards zero, keeps the time of day positive before the base: -0.25 is day
  // -1 plus 0.75, or 18:00 on 29/12/1899.
  double day = std::floor(Serial);
  qint64 ms = qRound64((Serial - day) * 86400000.0);
  // A fraction just short of 1 can round to a full 86400000 ms, which is no valid time of day, so
  // it becomes midnight of the next day.
  if (ms >= 86400000) {
    day += 1;
    ms = 0;
  }
  return QDateTime(kSerialBase.addDays(qint64(day)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace DbConvert

namespace qxdb {

const QDate kSerialBase(1899, 12, 30);

bool SameValue(const QVariant& A, const QVariant& B)
{
  const bool an = IsNullV(A), bn = IsNullV(B);
  if (an || bn)
    return an == bn;
  // Applies only when both sides hold Currency; other pairs, mixed ones included, are left to
  // QVariant's comparison.
  if (A.typeId() == qMetaTypeId<Currency>() && B.typeId() == qMetaTypeId<Currency>())
    return A.value<Currency>() == B.value<Currency>();
  return A == B;
}

}  // namespace qxdb
