/*
 * Gathers the framework's general helpers: date macros turned into SQL conditions, version and
 * registry reading, temporary files, pictures in fields, trees filled from datasets, and control
 * values kept as text. Date macros pass through DateMacroRange, which gives a first day and the
 * day after the last, and DateMacroToSQL compares against those two. Tree functions work through
 * the TTreeFill interface, with TTreeWidgetFill carrying it out for a QTreeWidget; objects
 * attached to nodes or lists belong to them and are deleted here once each. Errors are mostly
 * reported by exceptions.
 */
#include "QXSGeneral.h"
#include "QXSFormatSettings.h"
#include "core/StringList.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMetaProperty>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>
#include <chrono>
#include <climits>
#include <thread>

// ---------------------------------------------------------------------------------------
// Conversions of the Delphi runtime's date formats, used by the date macros

namespace {

[[noreturn]] void InvalidInteger(const QString& Text)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Text));
}

[[noreturn]] void InvalidDate(const QString& Text)
{
  throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Text));
}

// A signed decimal whole number within 32 bits.
int StrToInt(const QString& Text)
{
  const QString t = Text.trimmed();
  qsizetype i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
    neg = t[i++] == u'-';
  // Empty text or a lone sign is refused here, since the loop below would take it for 0.
  if (i == t.size())
    InvalidInteger(Text);
  qint64 v = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9')
      InvalidInteger(Text);
    v = v * 10 + (c - u'0');
    // One more than INT_MAX is let through because the sign is not applied yet: 2147483648 is
    // valid after a minus. Checking at each digit also keeps v far from the 64-bit limit.
    if (v > qint64(INT_MAX) + 1)
      InvalidInteger(Text);
  }
  if (neg)
    v = -v;
  // Refuses 2147483648 without a minus, which the check in the loop allowed.
  if (v > INT_MAX || v < INT_MIN)
    InvalidInteger(Text);
  return int(v);
}

// A date in the short date format: day, month and year as numbers between the date
// separators, in the order of the format; the year may be left out (the current year)
// or written with two digits (the century window of the format settings).
QDate StrToDate(const QString& Text, const QDate& Today)
{
  const TFormatSettings& fs = FormatSettings();
  const QStringList parts = Text.trimmed().split(fs.DateSeparator);
  if (parts.size() < 2 || parts.size() > 3)
    InvalidDate(Text);
  int values[3] = {0, 0, 0};
  int yearDigits = 0;
  for (int i = 0; i < parts.size(); ++i) {
    const QString& p = parts[i];
    // At most four digits per part, so toInt cannot overflow.
    if (p.isEmpty() || p.size() > 4)
      InvalidDate(Text);
    for (QChar c : p)
      if (c.unicode() < u'0' || c.unicode() > u'9')
        InvalidDate(Text);
    values[i] = p.toInt();
  }
  // Order of day, month and year from the format's letters.
  QString order;
  // The first appearance of each letter counts: "dd/mm/yyyy" gives "DMY". A format that lacks one
  // of the three falls back to that order.
  for (QChar c : fs.ShortDateFormat.toUpper())
    if ((c == u'D' || c == u'M' || c == u'Y') && !order.contains(c))
      order += c;
  if (order.size() != 3)
    order = QStringLiteral("DMY");
  int day = 0, month = 0, year = Today.year();
  if (parts.size() == 3) {
    for (int i = 0; i < 3; ++i) {
      if (order[i] == u'D')
        day = values[i];
      else if (order[i] == u'M')
        month = values[i];
      else {
        year = values[i];
        yearDigits = int(parts[i].size());
      }
    }
  } else {
    // Two numbers: day and month in the format's order, the year left out.
    const QString dm = QString(order).remove(u'Y');
    day = dm[0] == u'D' ? values[0] : values[1];
    month = dm[0] == u'D' ? values[1] : values[0];
  }
  if (yearDigits > 0 && yearDigits <= 2) {
    // With Today in 2024 and a window of 70 the base is 1954, and 1900 is added first. 54 gives
    // 1954; 53 gives 1953, which lies before the base and becomes 2053. Years written with three
    // or four digits are taken as they are.
    const int base = Today.year() - fs.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year < base)
      year += 100;
  }
  const QDate d(year, month, day);
  // QDate knows the length of each month, so 31/02 is refused here and not carried over into
  // March.
  if (year < 1 || !d.isValid())
    InvalidDate(Text);
  return d;
}

const char* const ShortMonthNames[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
const char* const LongMonthNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Sunday comes first, to match the day index computed in FormatDateText.
const char* const ShortDayNames[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const LongDayNames[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                    "quinta-feira", "sexta-feira",   "sábado"};

QString Pad(int Value, int Width) { return QString::number(Value).rightJustified(Width, u'0'); }

// A date written with the letters of the Delphi date formats: d dd ddd dddd ddddd,
// m mm mmm mmmm (minutes after an hour), yy yyyy, h hh, n nn, s ss, z zzz, "/" the date
// separator, ":" the time separator, texts in single or double quotes as they are.
QString FormatDateText(const QString& Format, const QDate& Date)
{
  const TFormatSettings& fs = FormatSettings();
  // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to the front.
  const int dow = Date.dayOfWeek() % 7;  // 0 = Sunday
  QString out;
  bool afterHour = false;
  qsizetype i = 0;
  // Counts how often the letter repeats from position i, in either case, without moving i; the
  // caller adds the count.
  auto runOf = [&](QChar c) {
    qsizetype n = 0;
    while (i + n < Format.size() && Format[i + n].toLower() == c)
      ++n;
    return int(n);
  };
  while (i < Format.size()) {
    const QChar c = Format[i];
    const QChar lc = c.toLower();
    if (c == u'\'' || c == u'"') {
      // A quoted text without its closing quote runs to the end of the format.
      const qsizetype end = Format.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? Format.size() : end;
      out += Format.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (lc == u'd') {
      // Five or more letters write the whole short date by calling this function again, so
      // ShortDateFormat must not hold such a run itself or the calls would not end.
      const int n = runOf(u'd');
      if (n == 1)
        out += QString::number(Date.day());
      else if (n == 2)
        out += Pad(Date.day(), 2);
      else if (n == 3)
        out += QString::fromUtf8(ShortDayNames[dow]);
      else if (n == 4)
        out += QString::fromUtf8(LongDayNames[dow]);
      else
        out += FormatDateText(fs.ShortDateFormat, Date);
      i += n;
      afterHour = false;
    } else if (lc == u'm') {
      const int n = runOf(u'm');
      // After an hour "m" means minutes, which are zero because a QDate has no time. The flag
      // outlasts separators, so "hh:mm" gives "00:00", while "mm" on its own gives the month.
      if (afterHour)
        out += n >= 2 ? QStringLiteral("00") : QStringLiteral("0");
      else if (n == 1)
        out += QString::number(Date.month());
      else if (n == 2)
        out += Pad(Date.month(), 2);
      else if (n == 3)
        out += QString::fromUtf8(ShortMonthNames[Date.month() - 1]);
      else
        out += QString::fromUtf8(LongMonthNames[Date.month() - 1]);
      i += n;
      afterHour = false;
    } else if (lc == u'y') {
      const int n = runOf(u'y');
      out += n <= 2 ? Pad(Date.year() % 100, 2) : Pad(Date.year(), 4);
      i += n;
      afterHour = false;
    } else if (lc == u'h' || lc == u'n' || lc == u's') {
      const int n = runOf(lc);
      out += n >= 2 ? QStringLiteral("00") : QStringLiteral("0");
      i += n;
      afterHour = lc == u'h';
    } else if (lc == u'z') {
      const int n = runOf(u'z');
      out += n >= 3 ? QStringLiteral("000") : QStringLiteral("0");
      i += n;
    } else if (c == u'/') {
      out += fs.DateSeparator;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Quotes inside the date text are doubled so that the result stays one SQL text literal.
QString QuotedDate(const QDate& Date, const QString& Format)
{
  QString t = FormatDateText(Format, Date);
  t.replace(u'\'', QLatin1String("''"));
  return u'\'' + t + u'\'';
}

// Text is used just for the message. An offset that leads out of years 1 to 9999 is reported with
// the macro as the user wrote it.
void CheckRange(const QDate& From, const QDate& To, const QString& Text)
{
  if (!From.isValid() || !To.isValid() || From.year() < 1 || To.year() > 9999)
    InvalidDate(Text);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Date macros

void DateMacroRange(const QString& Text, QDate& FromDate, QDate& ToDate)
{
  DateMacroRange(Text, FromDate, ToDate, GetCurrentDate());
}

// Sets FromDate to the first day meant and ToDate to the day after the last one. Keeping the end
// outside the range lets a field that also holds a time be compared correctly up to midnight.
void DateMacroRange(const QString& Text, QDate& FromDate, QDate& ToDate, const QDate& Today)
{
  // The first sign parts the macro from its offset: "$NoMes - 1" gives "$NoMes" and, once blanks
  // are removed, "-1". A sign with no number behind it is refused by StrToInt.
  qsizetype sign = -1;
  for (qsizetype i = 0; i < Text.size() && sign < 0; ++i)
    if (Text[i] == u'+' || Text[i] == u'-')
      sign = i;
  const QString head = (sign < 0 ? Text : Text.left(sign)).trimmed();
  QString tail = sign < 0 ? QString() : Text.mid(sign);
  tail.remove(u' ');
  const int n = tail.isEmpty() ? 0 : StrToInt(tail);

  if (head.compare(QLatin1String("$Hoje"), Qt::CaseInsensitive) == 0) {
    FromDate = Today.addDays(n);
    ToDate = FromDate.addDays(1);
  } else if (head.compare(QLatin1String("$NaSemana"), Qt::CaseInsensitive) == 0) {
    // The Sunday before this week's Monday: on a Sunday, the week that ended the day before.
    const QDate monday = Today.addDays(1 - Today.dayOfWeek());
    // On Wednesday 13/03/2024 the Monday is the 11th, so the range runs from Sunday the 10th up
    // to, not including, the 17th. The offset is widened to 64 bits so that multiplying by 7
    // cannot overflow.
    FromDate = monday.addDays(-1 + 7 * qint64(n));
    ToDate = FromDate.addDays(7);
  } else if (head.compare(QLatin1String("$NoMes"), Qt::CaseInsensitive) == 0) {
    // Starting from the first of the month keeps addMonths from shortening the day. In January
    // 2024 an offset of -1 gives 01/12/2023 up to 01/01/2024.
    FromDate = QDate(Today.year(), Today.month(), 1).addMonths(n);
    ToDate = FromDate.addMonths(1);
  } else if (head.compare(QLatin1String("$NoAno"), Qt::CaseInsensitive) == 0) {
    FromDate = QDate(Today.year(), 1, 1).addYears(n);
    ToDate = FromDate.addYears(1);
  } else {
    FromDate = StrToDate(head, Today);
    ToDate = FromDate.addDays(1);
  }
  CheckRange(FromDate, ToDate, Text);
}

QString DateMacroToSQL(const QString& FieldName, const QString& Operator, const QString& Value,
                       const QString& DateFormat)
{
  return DateMacroToSQL(FieldName, Operator, Value, DateFormat, GetCurrentDate());
}

// Compares with the whole period and not with one moment. For "$Hoje" on 15/03/2024 "=" means from
// the 15th and before the 16th, so any time that day matches. ">" starts at the day after the
// period and "<=" ends before it.
QString DateMacroToSQL(const QString& FieldName, const QString& Operator, const QString& Value,
                       const QString& DateFormat, const QDate& Today)
{
  QDate from, to;
  DateMacroRange(Value, from, to, Today);
  const QString f = QuotedDate(from, DateFormat);
  const QString t = QuotedDate(to, DateFormat);
  // Passing all texts to one arg call fills the places in a single pass, so a "%1" inside a name
  // or date is not replaced in turn.
  if (Operator == QLatin1String("="))
    return QStringLiteral("((%1 >= %2) AND (%1 < %3))").arg(FieldName, f, t);
  if (Operator == QLatin1String("<>"))
    return QStringLiteral("((%1 < %2) OR (%1 >= %3))").arg(FieldName, f, t);
  if (Operator == QLatin1String(">"))
    return QStringLiteral("(%1 >= %2)").arg(FieldName, t);
  if (Operator == QLatin1String("<"))
    return QStringLiteral("(%1 < %2)").arg(FieldName, f);
  if (Operator == QLatin1String(">="))
    return QStringLiteral("(%1 >= %2)").arg(FieldName, f);
  if (Operator == QLatin1String("<="))
    return QStringLiteral("(%1 < %2)").arg(FieldName, t);
  throw Exception(QStringLiteral("Expressão inválida: %1 %2 %3").arg(FieldName, Operator, Value));
}

// ---------------------------------------------------------------------------------------
// Dates

QDate GetCurrentDate() { return QDate::currentDate(); }

QDateTime GetCurrentDateTime() { return StripMilliseconds(QDateTime::currentDateTime()); }

QDateTime StripMilliseconds(const QDateTime& DateTime)
{
  if (!DateTime.isValid())
    return DateTime;
  QDateTime r = DateTime;
  const QTime t = r.time();
  r.setTime(QTime(t.hour(), t.minute(), t.second()));
  return r;
}

int YearOfDate(const QDate& Date) { return Date.year(); }

int DayOfDate(const QDate& Date) { return Date.day(); }

// Counts calendar months and ignores the day: 01/03/2024 against 31/01/2024 gives 2. The result is
// negative when D1 lies in an earlier month.
int MonthsBetween(const QDate& D1, const QDate& D2)
{
  return (D1.year() * 12 + D1.month()) - (D2.year() * 12 + D2.month());
}

// Blocks the calling thread; no events are handled by it in the meantime.
void Delay(int Milliseconds)
{
  if (Milliseconds > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

// ---------------------------------------------------------------------------------------
// Text

QString StringReplaceAll(const QString& S, const QString& Search, const QString& Replacement)
{
  if (Search.isEmpty() || !S.contains(Search))
    return S;
  // A replacement holding the searched text would be found again forever: one pass.
  if (Replacement.contains(Search))
    return QString(S).replace(Search, Replacement);
  // Text is taken one character at a time into Out; Out never holds an occurrence except,
  // right after a character was added, at its end, and that one is then the first
  // occurrence of the whole text. Its replacement goes back to the front of the input,
  // so that occurrences it forms with the text around it are found as a new search would.
  const qsizetype n = Search.size();
  QString out;
  out.reserve(S.size());
  QString pending;  // characters still to read before S[i], last one first
  qsizetype i = 0;
  qint64 replacements = 0;
  // Even a replacement without the searched text can keep forming new matches with the text around
  // it. The limit turns such an endless run into an exception.
  const qint64 limit = 1000000 + 100 * qint64(S.size());
  for (;;) {
    QChar c;
    if (!pending.isEmpty()) {
      // pending is stored backwards, so taking from its end yields the characters in reading order
      // without shifting the rest.
      c = pending.back();
      pending.chop(1);
    } else if (i < S.size()) {
      c = S[i++];
    } else {
      break;
    }
    out += c;
    // With "aabb", "ab" and an empty replacement, Out grows to "aab", is cut to "a", and the next
    // "b" completes a second match, which leaves nothing.
    if (out.size() >= n && QStringView(out).right(n) == Search) {
      out.chop(n);
      for (qsizetype k = Replacement.size() - 1; k >= 0; --k)
        pending += Replacement[k];
      if (++replacements > limit)
        throw Exception(QStringLiteral("StringReplaceAll: substituição sem fim de \"%1\"").arg(Search));
    }
  }
  return out;
}

// Gives a position counted from 1, and 0 when nothing is found, as lastIndexOf then returns -1.
// "/" in "a/b/c" gives 4.
int LastPosText(const QString& Sub, const QString& S)
{
  if (Sub.isEmpty())
    return 0;
  return int(S.lastIndexOf(Sub, -1, Qt::CaseInsensitive) + 1);
}

// Splits at the first Ch and drops it: "k=v" leaves "k" in Head and "v" in S. Without Ch, Head is
// empty and S stays whole.
void SplitAtChar(QString& S, QChar Ch, QString& Head)
{
  const qsizetype p = S.indexOf(Ch);
  if (p < 0) {
    Head.clear();
    return;
  }
  // Head must be taken before S is overwritten.
  Head = S.left(p);
  S = S.mid(p + 1);
}

// An empty prefix matches any text; a text shorter than the prefix does not match.
// FillTreeFromDataSet relies on this to find parent codes.
bool StartsWithText(const QString& S, const QString& Prefix)
{
  return QStringView(S).left(Prefix.size()).compare(Prefix, Qt::CaseInsensitive) == 0;
}

// A function, not an operator: the caller has evaluated both A and B before the choice is made.
QVariant IIfVariant(bool Condition, const QVariant& A, const QVariant& B) { return Condition ? A : B; }

// Returns false, leaving Value and Type untouched, when there is no object, no name or no such
// property.
static bool ReadProperty(const QObject* Instance, const QString& PropName, QVariant& Value, QMetaType& Type)
{
  if (!Instance || PropName.isEmpty())
    return false;
  const QMetaObject* mo = Instance->metaObject();
  // a class's properties never change: each class and name is looked up once per thread
  thread_local QHash<std::pair<const QMetaObject*, QString>, int> indexes;
  auto found = indexes.constFind({mo, PropName});
  // An unknown name is stored as -1 as well, so asking for it again does not search the class a
  // second time. The property's value is not kept; it is read afresh below.
  if (found == indexes.cend())
    found = indexes.insert({mo, PropName}, mo->indexOfProperty(PropName.toUtf8().constData()));
  const int index = *found;
  if (index < 0)
    return false;
  const QMetaProperty p = mo->property(index);
  Type = p.metaType();
  Value = p.read(Instance);
  return true;
}

QObject* GetObjectPropValue(const QObject* Instance, const QString& PropName)
{
  QVariant v;
  QMetaType type;
  // The declared type must be a pointer to a QObject class; other properties give nullptr, the
  // same result as a property holding null.
  if (!ReadProperty(Instance, PropName, v, type) || !(type.flags() & QMetaType::PointerToQObject))
    return nullptr;
  return v.value<QObject*>();
}

bool GetStrPropValue(const QObject* Instance, const QString& PropName, QString& Text)
{
  // Cleared first, so the caller's old text does not survive a false result. An empty property
  // returns true with empty text.
  Text.clear();
  QVariant v;
  QMetaType type;
  if (!ReadProperty(Instance, PropName, v, type) || type.id() != QMetaType::QString)
    return false;
  Text = v.toString();
  return true;
}

// ---------------------------------------------------------------------------------------
// Versions

void SplitVersion(const QString& Version, int& Major, int& Minor, int& Release, int& Build)
{
  // Each part keeps just its digits: "5.0rc2" gives 5 and 2. Missing parts become 0, parts after
  // the fourth are ignored, and a huge number stops at INT_MAX.
  int* out[4] = {&Major, &Minor, &Release, &Build};
  const QStringList parts = Version.split(u'.');
  for (int i = 0; i < 4; ++i) {
    qint64 v = 0;
    if (i < parts.size())
      for (QChar c : parts[i])
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
          v = qMin<qint64>(v * 10 + (c.unicode() - u'0'), INT_MAX);
    *out[i] = int(v);
  }
}

// Compares numbers, not text. With Depth 1, three parts count and "1.2.9" comes before "1.2.10";
// with Depth 2 all four count; any other Depth looks at two, so those versions are equal.
int CompareVersions(const QString& A, const QString& B, int Depth)
{
  int a[4], b[4];
  SplitVersion(A, a[0], a[1], a[2], a[3]);
  SplitVersion(B, b[0], b[1], b[2], b[3]);
  const int parts = Depth == 2 ? 4 : Depth == 1 ? 3 : 2;
  for (int i = 0; i < parts; ++i)
    if (a[i] != b[i])
      return a[i] < b[i] ? -1 : 1;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Registry

QString ReadRegistryString(const QString& Key, const QString& Name, HKEY RootKey)
{
  TRegistry reg(RootKey);
  if (!reg.OpenKeyReadOnly(Key))
    return QString();
  return reg.ReadString(Name);
}

void WriteRegistryString(const QString& Key, const QString& Name, const QString& Value, HKEY RootKey)
{
  TRegistry reg(RootKey);
  // The second argument has a missing key created before the value is written.
  if (reg.OpenKey(Key, true))
    reg.WriteString(Name, Value);
}

QString GetMDACVersion()
{
  const QString key = QStringLiteral("\\SOFTWARE\\Microsoft\\DataAccess");
  QString v = ReadRegistryString(key, QStringLiteral("FullInstallVer"), HKEY_LOCAL_MACHINE);
  if (v.isEmpty())
    v = ReadRegistryString(key, QStringLiteral("Version"), HKEY_LOCAL_MACHINE);
  // The fallback has the form of a version, so the result can go straight into CompareVersions and
  // ranks lowest there.
  return v.isEmpty() ? QStringLiteral("0.0.0.0") : v;
}

// ---------------------------------------------------------------------------------------
// Files and folders

void DeleteFiles(const QString& Mask)
{
  // The wildcard is taken from the last part of the path. A mask ending in "/" has none, and
  // nothing is deleted.
  const QFileInfo info(Mask);
  QString pattern = info.fileName();
  if (pattern.isEmpty())
    return;
  // Qt takes "*.*" literally and would pass over names without a dot, so it is widened to mean
  // every file.
  if (pattern == QLatin1String("*.*"))
    pattern = QStringLiteral("*");
  QDir dir = info.dir();
  // The names are collected before the first deletion. Folders are not listed, and a file that
  // cannot be removed is passed over.
  const QStringList names = dir.entryList(QStringList{pattern}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    QFile::remove(dir.filePath(name));
}

bool PathExists(const QString& Path) { return !Path.isEmpty() && QFileInfo::exists(Path); }

void CreateTempWorkDir(QString& Dir)
{
  const QString base = QxProgramDir();
  // A name already in use is tried again until the tick count has moved on. The count is padded to
  // ten digits, so the names have equal length.
  do
    Dir = base + QStringLiteral("_tp%1.TRV").arg(QxTickCount(), 10, 10, QLatin1Char('0'));
  while (PathExists(Dir));
  if (!QDir().mkdir(Dir))
    throw Exception(QStringLiteral("Erro na criação do diretório %1").arg(Dir));
}

// Removes the files directly in the folder, then the folder itself. A subfolder makes rmdir fail
// and raises the error, but the files are gone by then.
void RemoveWorkDir(const QString& Dir)
{
  const QString error = QStringLiteral("Erro na exclusão do diretório %1").arg(Dir);
  // An empty name would stand for the current folder.
  if (Dir.trimmed().isEmpty())
    throw Exception(error);
  QDir dir(Dir);
  if (!dir.exists())
    throw Exception(error);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (!QFile::remove(dir.filePath(name)))
      throw Exception(error);
  if (!QDir().rmdir(dir.absolutePath()))
    throw Exception(error);
}

QString GetTempDir() { return QxTempDir(); }

QString CreateTempFileName(const QString& Prefix, const QString& Dir) { return CreateTempFile(Prefix, Dir); }

// The file is created empty and stays on disk, which reserves the name; deleting it is up to the
// caller.
QString CreateTempFile(const QString& Prefix, const QString& Dir)
{
  const QString error = QStringLiteral("Erro na criação de arquivo temporário.");
  QString dir = Dir.isEmpty() ? GetTempDir() : Dir;
  if (!QFileInfo(dir).isDir())
    throw Exception(error);
  if (!dir.endsWith(u'/'))
    dir += u'/';
  QString prefix = Prefix.left(3);
  // A slash in the prefix would point to another folder, so it is replaced.
  prefix.replace(u'/', u'_');
  const quint32 seed = QxTickCount();
  for (quint32 k = 0; k < 0x10000; ++k) {
    // Tries the 16-bit numbers from the tick count on, wrapping round and leaving out 0. A count
    // of 0x1234 with prefix "abc" gives "abc1234.TMP".
    const quint32 unique = (seed + k) & 0xFFFF;
    if (unique == 0)
      continue;
    const QString name = dir + prefix + QString::number(unique, 16).toUpper() + QStringLiteral(".TMP");
    QFile f(name);
    // NewOnly refuses an existing file, which makes checking and creating one step; two programs
    // cannot both be given the same name.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      f.close();
      return name;
    }
    if (!QFileInfo::exists(name))
      break;  // not a name clash: the folder refuses the file
  }
  throw Exception(error);
}

// ---------------------------------------------------------------------------------------
// Pictures: stream forms (the codecs are in QXSPicture.cpp)

static void ReplaceStream(QBuffer& Stream, const QByteArray& Data)
{
  if (!Stream.isOpen())
    Stream.open(QIODevice::ReadWrite);
  Stream.seek(0);
  // Swapping the whole content leaves no tail of longer old data, as writing over it would. The
  // position then goes back to 0, ready for reading.
  Stream.buffer() = Data;
  Stream.seek(0);
}

// The conversion runs before ReplaceStream is entered, so if it throws, the stream still holds the
// old picture.
void BitmapStreamToJPEG(QBuffer& Stream) { ReplaceStream(Stream, BitmapToJPEG(Stream.data())); }

void JPEGStreamToBitmap(QBuffer& Stream) { ReplaceStream(Stream, JPEGToBitmap(Stream.data())); }

// ---------------------------------------------------------------------------------------
// Pictures in fields

static QByteArray FieldPicture(TField* Field)
{
  // No field and a null field both count as no picture; the callers test for the empty result.
  if (!Field || Field->IsNull())
    return QByteArray();
  auto* blob = qobject_cast<TBlobField*>(Field);
  if (!blob)
    throw EInvalidGraphic(
        QStringLiteral("Cannot assign a %1 to a TBitmap").arg(QString::fromLatin1(Field->metaObject()->className())));
  QByteArray data = blob->AsBytes();
  // Graphic fields of some engines begin with a header: count 1, type 0x0100, size.
  if (data.size() > 8 && data.startsWith(QByteArray::fromRawData("\x01\x00\x00\x01", 4))) {
    const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + 4;
    const quint32 size = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    // The header is cut off only when its size matches the rest exactly: 108 bytes must state 100.
    // Picture data that merely begins with the same bytes stays whole.
    if (size == quint32(data.size() - 8))
      data.remove(0, 8);
  }
  return data;
}

// Writes at the stream's current position and leaves it there, so the caller must go back before
// reading. Without a picture the stream is neither opened nor changed.
void SaveFieldAsJPEG(TField* Field, QBuffer& Stream)
{
  const QByteArray picture = FieldPicture(Field);
  if (picture.isEmpty())
    return;
  const QByteArray jpeg = BitmapToJPEG(picture);
  if (!Stream.isOpen())
    Stream.open(QIODevice::ReadWrite);
  Stream.write(jpeg);
}

void ConvertFieldToJPEG(TField* Field)
{
  const QByteArray picture = FieldPicture(Field);
  // Data that already begins with the JPEG marker is left alone, so a second call does not
  // compress the picture again.
  if (picture.isEmpty() || picture.startsWith("\xFF\xD8"))
    return;
  // The cast holds because FieldPicture throws for a field that is not a TBlobField and an empty
  // result has already returned.
  static_cast<TBlobField*>(Field)->SetAsBytes(BitmapToJPEG(picture));
}

void LoadJPEGFieldIntoBitmap(TField* Field, QByteArray& Bitmap)
{
  const QByteArray picture = FieldPicture(Field);
  Bitmap = picture.isEmpty() ? QByteArray() : JPEGToBitmap(picture);
}

// ---------------------------------------------------------------------------------------
// Tree views from datasets

namespace {

// Working state of one tree level while the rows are read. Node and Text remember the last node
// added, so that following rows with the same text share it.
struct TTreeLevel {
  int Index = 0;
  TField* Field = nullptr;
  bool Coded = false;
  bool Dotted = false;  // "+": the parent's code is followed by "."
  TTreeFill::TNode Node = nullptr;
  QString Text;
  // For a coded level, the chain of open codes from the outermost to the current one, each with
  // its node.
  QList<QPair<QString, TTreeFill::TNode>> Stack;  // most recent last
};

}  // namespace

// Adds one branch per row and reuses the nodes it shares with the row before. Since just the
// previous row is compared, rows must come sorted by the level fields; otherwise the same text
// appears again as a new node. The dataset is left behind its last row.
void FillTreeFromDataSet(TTreeFill& Tree, TTreeFill::TNode RootNode, TDataSet* DataSet, const QString& Levels,
                         const TTreeAddNodeEvent& OnAddNode)
{
  QList<TTreeLevel> levels;
  for (QString name : Levels.split(u';')) {
    name = name.trimmed();
    TTreeLevel level;
    if (name.startsWith(u'*') || name.startsWith(u'+')) {
      level.Coded = true;
      level.Dotted = name.startsWith(u'+');
      name.remove(0, 1);
    }
    if (name.isEmpty())
      continue;
    // Counts the levels kept, so empty entries between semicolons do not shift the image numbers.
    level.Index = int(levels.size());
    level.Field = DataSet->FieldByName(name);
    levels << level;
  }
  // Image numbers follow the depth in the tree: under a root at level 0 the first level here gets
  // image 1.
  const int base = RootNode ? Tree.NodeLevel(RootNode) + 1 : 0;

  const bool sorted = Tree.Sorted();
  // Sorting is switched off so that nodes stay where they are added, and its former state is put
  // back at the end.
  Tree.SetSorted(false);
  Tree.BeginUpdate();
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      bool changed = false;
      for (int i = 0; i < levels.size(); ++i) {
        TTreeLevel& level = levels[i];
        // A null ends the row: deeper levels get no node, even if their fields hold a value.
        if (level.Field->IsNull())
          break;
        const QString text = level.Field->AsString();
        // Once a higher level has changed, even an equal text needs its own node under the new
        // parent.
        if (!changed && text == level.Text)
          continue;
        if (level.Coded) {
          // Drops codes until one is a prefix of the new code. With "+" and the chain "1", "1.1",
          // the code "1.2" drops "1.1" and stops at "1". The added dot keeps "1" from becoming the
          // parent of "10". If the chain runs empty, the parent comes from the level above.
          while (!level.Stack.isEmpty()) {
            const auto& [code, node] = level.Stack.last();
            level.Node = node;
            const QString prefix = level.Dotted ? code + u'.' : code;
            if (StartsWithText(text, prefix))
              break;
            level.Stack.removeLast();
          }
        }
        TTreeFill::TNode parent;
        if (level.Coded && !level.Stack.isEmpty())
          parent = level.Node;
        else
          parent = i > 0 ? levels[i - 1].Node : RootNode;
        // Deeper levels must forget their nodes, or the rest of this row could be attached to the
        // previous branch.
        for (int k = i + 1; k < levels.size(); ++k) {
          levels[k].Node = nullptr;
          levels[k].Text.clear();
          levels[k].Stack.clear();
        }
        TTreeFill::TNode node = Tree.AddChild(parent, text);
        Tree.SetImageIndexes(node, base + level.Index, base + level.Index);
        if (OnAddNode)
          OnAddNode(node, DataSet);
        level.Node = node;
        level.Text = text;
        if (level.Coded)
          level.Stack.append({text, node});
        changed = true;
      }
    }
  } catch (...) {
    // The same restoring steps follow the normal end; a change to one place belongs in the other
    // too.
    DataSet->EnableControls();
    Tree.SetSorted(sorted);
    Tree.EndUpdate();
    throw;
  }
  DataSet->EnableControls();
  Tree.SetSorted(sorted);
  Tree.EndUpdate();
}

// ---------------------------------------------------------------------------------------
// Lists holding objects

void FreeStringListObjects(TStringList* List)
{
  if (!List)
    return;
  // One object may be attached to several lines; remembering its address keeps it from being
  // deleted twice.
  QSet<TObject*> freed;
  for (int i = List->Count() - 1; i >= 0; --i) {
    TObject* object = List->Objects(i);
    // The pointer is taken out before the delete, so a destructor that looks at the list does not
    // meet a dead object.
    List->PutObject(i, nullptr);
    if (object && !freed.contains(object)) {
      freed.insert(object);
      delete object;
    }
  }
  List->Clear();
}

void FreeStringsObjectsAndNil(TStringList*& List)
{
  TStringList* list = List;
  // The caller's variable is emptied first, so code run by the destructors already finds null
  // there. A null list passes through without effect.
  List = nullptr;
  FreeStringListObjects(list);
  delete list;
}

// ---------------------------------------------------------------------------------------
// Tree views: freeing node data

namespace {

// Runs the given cleanup when the scope ends, also on failure.
template <class F> struct TFinally {
  F Fn;
  // A destructor may not let an exception out, so a cleanup that throws would end the program.
  ~TFinally() { Fn(); }
};
// Lets the type be deduced from the lambda, whose type cannot be written out.
template <class F> TFinally(F) -> TFinally<F>;

// Frees the data objects of Node (none: every node) and of its descendants, each object once.
void FreeNodeData(TTreeFill& Tree, TTreeFill::TNode Node, QSet<TObject*>& Freed)
{
  if (Node) {
    TObject* data = Tree.NodeData(Node);
    // Cleared before the delete so that the node does not keep a pointer to freed memory.
    Tree.SetNodeData(Node, nullptr);
    if (data && !Freed.contains(data)) {
      Freed.insert(data);
      delete data;
    }
  }
  // A null Node yields the top-level nodes. Freed is passed along, so an object shared between
  // branches is still deleted once.
  for (TTreeFill::TNode child : Tree.Children(Node))
    FreeNodeData(Tree, child, Freed);
}

}  // namespace

// Data goes before the nodes, since the nodes hold the pointers to it.
void FreeTreeViewData(TTreeFill& Tree)
{
  Tree.BeginUpdate();
  TFinally endUpdate{[&] { Tree.EndUpdate(); }};
  QSet<TObject*> freed;
  FreeNodeData(Tree, nullptr, freed);
  // Signals are blocked while the nodes vanish, so no handler reacts to a half-emptied tree. The
  // guards run in reverse order: signals come back first, then painting.
  const bool blocked = Tree.SetChangeBlocked(true);
  TFinally restore{[&] { Tree.SetChangeBlocked(blocked); }};
  Tree.Clear();
}

void FreeTreeViewData(QTreeWidget* Tree)
{
  if (!Tree)
    return;
  TTreeWidgetFill fill(Tree);
  FreeTreeViewData(fill);
}

void DeleteTreeNode(TTreeFill& Tree, TTreeFill::TNode Node)
{
  if (!Node)
    return;
  QSet<TObject*> freed;
  // Deleting an item takes its children with it, so the data of the whole branch must be freed
  // beforehand.
  FreeNodeData(Tree, Node, freed);
  Tree.DeleteNode(Node);
}

void DeleteTreeNode(QTreeWidgetItem* Node)
{
  if (!Node)
    return;
  // treeWidget() is null for an item outside a tree. The calls made from here work on items and do
  // not reach through FTree; keep it that way.
  TTreeWidgetFill fill(Node->treeWidget());
  DeleteTreeNode(fill, Node);
}

// ---------------------------------------------------------------------------------------
// TTreeWidgetFill

TObject* TTreeWidgetFill::ItemData(const QTreeWidgetItem* Item)
{
  return Item ? static_cast<TObject*>(Item->data(0, DataRole).value<void*>()) : nullptr;
}

void TTreeWidgetFill::SetItemData(QTreeWidgetItem* Item, TObject* Data)
{
  // The void pointer must be made from a TObject*, as ItemData casts it back to exactly that type.
  // Null is stored as an empty QVariant.
  if (Item)
    Item->setData(0, DataRole, Data ? QVariant::fromValue(static_cast<void*>(Data)) : QVariant());
}

TTreeFill::TNode TTreeWidgetFill::AddChild(TNode Parent, const QString& Text)
{
  // The constructor appends the new item to its parent or to the tree, which then owns it.
  auto* item = Parent ? new QTreeWidgetItem(Item(Parent)) : new QTreeWidgetItem(FTree);
  item->setText(0, Text);
  return item;
}

void TTreeWidgetFill::SetImageIndexes(TNode Node, int ImageIndex, int SelectedIndex)
{
  Item(Node)->setData(0, ImageIndexRole, ImageIndex);
  Item(Node)->setData(0, SelectedIndexRole, SelectedIndex);
}

// Counts the ancestors: a top-level item is at level 0.
int TTreeWidgetFill::NodeLevel(TNode Node) const
{
  int level = 0;
  for (QTreeWidgetItem* p = Item(Node)->parent(); p; p = p->parent())
    ++level;
  return level;
}

bool TTreeWidgetFill::Sorted() const { return FTree->isSortingEnabled(); }

void TTreeWidgetFill::SetSorted(bool Value) { FTree->setSortingEnabled(Value); }

void TTreeWidgetFill::BeginUpdate()
{
  // Calls may be nested; the outermost one alone saves the state and stops painting.
  if (FUpdating++ == 0) {
    FUpdatesWereEnabled = FTree->updatesEnabled();
    FTree->setUpdatesEnabled(false);
  }
}

void TTreeWidgetFill::EndUpdate()
{
  // Restores the saved state instead of simply switching painting on, as it may have been off
  // before. A call without a matching BeginUpdate does nothing.
  if (FUpdating > 0 && --FUpdating == 0)
    FTree->setUpdatesEnabled(FUpdatesWereEnabled);
}

// Returns a separate list, so the caller can change the tree while going through it.
QList<TTreeFill::TNode> TTreeWidgetFill::Children(TNode Parent) const
{
  QList<TNode> nodes;
  if (Parent) {
    for (int i = 0; i < Item(Parent)->childCount(); ++i)
      nodes << Item(Parent)->child(i);
  } else if (FTree) {
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
      nodes << FTree->topLevelItem(i);
  }
  return nodes;
}

TObject* TTreeWidgetFill::NodeData(TNode Node) const { return ItemData(Item(Node)); }

void TTreeWidgetFill::SetNodeData(TNode Node, TObject* Data) { SetItemData(Item(Node), Data); }

void TTreeWidgetFill::DeleteNode(TNode Node) { delete Item(Node); }

void TTreeWidgetFill::Clear() { FTree->clear(); }

// Returns the former state, which the caller passes back later to restore it.
bool TTreeWidgetFill::SetChangeBlocked(bool Value) { return FTree->blockSignals(Value); }

// ---------------------------------------------------------------------------------------
// Control values as INI text

namespace {

// Splitting an empty text would give one empty name, hence the separate case.
QStringList IniNames(const QString& Names) { return Names.isEmpty() ? QStringList() : Names.split(u';'); }

[[noreturn]] void Unsupported(const char* Routine, const QWidget* Control)
{
  const QString cls = Control ? QString::fromLatin1(Control->metaObject()->className()) : QStringLiteral("nil");
  throw Exception(QStringLiteral("%1: classe \"%2\" não suportada").arg(QLatin1String(Routine), cls));
}

// Check boxes and radio buttons become "T" or "F". SetControlValue must accept the same classes
// and the same forms, or values could not be read back.
QString ControlValue(const QWidget* Control)
{
  if (auto* edit = qobject_cast<const QLineEdit*>(Control))
    return edit->text();
  if (auto* check = qobject_cast<const QCheckBox*>(Control))
    return check->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
  if (auto* radio = qobject_cast<const QRadioButton*>(Control))
    return radio->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
  if (auto* spin = qobject_cast<const QSpinBox*>(Control))
    return QString::number(spin->value());
  if (auto* combo = qobject_cast<const QComboBox*>(Control))
    return combo->currentText();
  if (auto* slider = qobject_cast<const QAbstractSlider*>(Control))
    return QString::number(slider->value());
  Unsupported("GetValuesINI", Control);
}

void SetControlValue(QWidget* Control, const QString& Value)
{
  if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    edit->setText(Value);
  } else if (auto* check = qobject_cast<QCheckBox*>(Control)) {
    // Anything but "T" in either case unchecks the box, including an empty value.
    check->setChecked(Value.toUpper() == QLatin1String("T"));
  } else if (auto* radio = qobject_cast<QRadioButton*>(Control)) {
    // A checked radio button of an exclusive group unchecks only outside the group's rule.
    const bool checked = Value.toUpper() == QLatin1String("T");
    const bool exclusive = radio->autoExclusive();
    if (!checked && exclusive)
      radio->setAutoExclusive(false);
    radio->setChecked(checked);
    radio->setAutoExclusive(exclusive);
  } else if (auto* spin = qobject_cast<QSpinBox*>(Control)) {
    // Text that is not a whole number raises EConvertError; a number out of range is brought
    // within the limits by the spin box.
    spin->setValue(StrToInt(Value.trimmed()));
  } else if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    // An editable box accepts any text. Otherwise a text missing from the list gives index -1,
    // which clears the selection.
    if (combo->isEditable())
      combo->setEditText(Value);
    else
      combo->setCurrentIndex(combo->findText(Value, Qt::MatchExactly | Qt::MatchCaseSensitive));
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(Control)) {
    slider->setValue(StrToInt(Value.trimmed()));
  } else {
    Unsupported("SetValuesINI", Control);
  }
}

}  // namespace

// Pairs names and controls by position: "Title;Active" with an edit holding "x" and a checked box
// gives "Title=x;Active=T". Too few names raise an error; surplus names are ignored.
QString GetValuesINI(const QString& Names, const QList<QWidget*>& Controls)
{
  const QStringList names = IniNames(Names);
  QStringList entries;
  for (qsizetype i = 0; i < Controls.size(); ++i) {
    if (i >= names.size())
      throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(i));
    entries << QStringLiteral("%1=%2").arg(names.at(i), ControlValue(Controls.at(i)));
  }
  return entries.join(u';');
}

// Finds controls by name, ignoring case, so entries may come in any order or be left out. Of equal
// names the first counts. If a value raises an error, the controls set before it keep their new
// values.
void SetValuesINI(const QString& Names, const QList<QWidget*>& Controls, const QString& Values)
{
  const QStringList names = IniNames(Names);
  for (const QString& entry : Values.split(u';')) {
    // The first "=" ends the name, so the value may hold more of them: "Path=a=b" sets "a=b".
    const qsizetype eq = entry.indexOf(u'=');
    if (eq < 0)
      continue;
    const QString name = entry.left(eq);
    qsizetype index = -1;
    for (qsizetype i = 0; i < names.size() && index < 0; ++i)
      if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
        index = i;
    if (index < 0 || index >= Controls.size())
      continue;
    SetControlValue(Controls.at(index), entry.mid(eq + 1));
  }
}
