/*
 * Converts values, names and errors between the application's QVariants and a database: dates,
 * times and numbers to and from text, upper-case names, date part names and error objects. The
 * text readers are templates over the view type, so that UTF-16 and Latin-1 input take one path,
 * and the public overloads just pick the instance. The QxVariant functions look at the variant's
 * own type first and otherwise read its text, for dates and times through those same readers. Bad
 * input comes back as false, an Ok flag or a null value, while QxCheckTextValue and QxBindDouble
 * throw. Nothing is kept between calls except lookup tables.
 */
#include "SqlSupport.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "DbTypes.h"
#include "DbValues.h"
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>
#include <cmath>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Writes Value in Width decimal digits, zero-padded.
char16_t* PutDigits(char16_t* p, int Value, int Width)
{
  // Filled from the last digit backwards: 7 in width 2 gives "07". Digits that do not fit are
  // dropped from the left, so callers must keep Value in range and not negative.
  for (int i = Width - 1; i >= 0; --i, Value /= 10)
    p[i] = char16_t(u'0' + Value % 10);
  return p + Width;
}

// The date part of the text forms; false for years that four digits cannot hold.
bool PutDate(char16_t*& p, const QDate& D)
{
  int y, m, d;
  D.getDate(&y, &m, &d);
  // Tested before anything is written, so p has not moved on failure. PutDigits would cut the year
  // 12024 to "2024".
  if (y < 1 || y > 9999)
    return false;
  p = PutDigits(p, y, 4);
  *p++ = u'-';
  p = PutDigits(p, m, 2);
  *p++ = u'-';
  p = PutDigits(p, d, 2);
  return true;
}

// Writes "hh:mm:ss.zzz", 12 units with no terminator. T must be valid, because an invalid QTime
// answers -1 for its parts, which PutDigits cannot write.
char16_t* PutTime(char16_t* p, const QTime& T)
{
  p = PutDigits(p, T.hour(), 2);
  *p++ = u':';
  p = PutDigits(p, T.minute(), 2);
  *p++ = u':';
  p = PutDigits(p, T.second(), 2);
  *p++ = u'.';
  return PutDigits(p, T.msec(), 3);
}

}  // namespace

QString QxSqlDate(const QDate& D)
{
  char16_t buffer[10];
  char16_t* p = buffer;
  // An invalid date gives an empty string through Qt's toString; a year outside 1 to 9999 also
  // goes that way, since the buffer has room for exactly ten units.
  if (!D.isValid() || !PutDate(p, D))
    return D.toString(QStringLiteral("yyyy-MM-dd"));
  return QString(reinterpret_cast<const QChar*>(buffer), p - buffer);
}

// Writes the clock reading that D itself holds, with no conversion and no offset: a UTC value is
// written in UTC.
QString QxSqlDateTime(const QDateTime& D)
{
  if (!D.isValid())
    return D.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  // 10 units of date, one blank and 12 of time.
  char16_t buffer[23];
  char16_t* p = buffer;
  const QDate date = D.date();
  if (!PutDate(p, date))
    return D.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  *p++ = u' ';
  p = PutTime(p, D.time());
  return QString(reinterpret_cast<const QChar*>(buffer), p - buffer);
}

QString QxSqlTime(const QTime& T)
{
  // PutTime needs a valid time, so an invalid one is left to Qt, which gives an empty string.
  if (!T.isValid())
    return T.toString(QStringLiteral("hh:mm:ss.zzz"));
  char16_t buffer[12];
  char16_t* p = PutTime(buffer, T);
  return QString(reinterpret_cast<const QChar*>(buffer), p - buffer);
}

namespace {

// Characters of the texts read: QChar (QStringView) or Latin-1 bytes (QLatin1String).
inline char16_t Unit(QChar c) { return c.unicode(); }
// Through uchar first: where char is signed, the byte 0xE9 would otherwise widen to 0xFFE9.
inline char16_t Unit(QLatin1Char c) { return char16_t(uchar(c.toLatin1())); }

// Decimal digits of other scripts count too; the QChar lookup is made only beyond ASCII.
// DigitValue is meant for units that passed this test.
inline bool IsDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c > 0x7f && QChar(c).isDigit()); }
inline int DigitValue(char16_t c) { return c <= 0x7f ? c - u'0' : QChar(c).digitValue(); }

template <typename View> bool Digits(View s, qsizetype from, qsizetype count, int& out)
{
  // Too short a text fails here instead of being read past its end. On a later failure out may
  // hold the digits read so far, so it counts only when the result is true.
  if (from + count > s.size())
    return false;
  out = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = Unit(s[i]);
    if (!IsDigit(c))
      return false;
    out = out * 10 + DigitValue(c);
  }
  return true;
}

// Does not check i against the size; callers test the length first.
template <typename View> bool Is(View s, qsizetype i, char16_t c) { return Unit(s[i]) == c; }

// "hh:mm[:ss[.fff…]]" at the start of s; Used receives the characters read.
template <typename View> bool ReadTime(View s, QTime& t, qsizetype& used)
{
  // Seconds and milliseconds may be missing from the text: "10:30" reads as 10:30:00.000.
  int h, m, sec = 0, ms = 0;
  if (!Digits(s, 0, 2, h) || s.size() < 5 || !Is(s, 2, u':') || !Digits(s, 3, 2, m))
    return false;
  used = 5;
  // When no readable seconds follow, used stays at 5. Both callers then refuse the rest, as it
  // begins with ":".
  if (s.size() >= 8 && Is(s, 5, u':') && Digits(s, 6, 2, sec)) {
    used = 8;
    if (s.size() > 8 && (Is(s, 8, u'.') || Is(s, 8, u','))) {
      qsizetype i = 9, n = 0;
      while (i < s.size() && IsDigit(Unit(s[i]))) {
        // Three digits make the milliseconds and further ones are read but ignored: ".1234567"
        // gives 123.
        if (n < 3) {
          ms = ms * 10 + DigitValue(Unit(s[i]));
          ++n;
        }
        ++i;
      }
      // Scales a short fraction up: ".5" reads as 5 and becomes 500.
      for (; n < 3; ++n)
        ms *= 10;
      used = i;
    }
  }
  t = QTime(h, m, sec, ms);
  // The digits alone do not prove a time; "25:00" is refused here.
  return t.isValid();
}

template <typename View> bool ParseDate(View Text, QDate& Out)
{
  int y, mo, d;
  // The length test comes first, as the later ones index fixed positions. Text after the tenth
  // character is ignored, which ParseDateTime relies on when it passes its whole text. Blanks are
  // not trimmed here, so a leading one fails.
  if (Text.size() < 10 || !Digits(Text, 0, 4, y) || !Is(Text, 4, u'-') || !Digits(Text, 5, 2, mo) ||
      !Is(Text, 7, u'-') || !Digits(Text, 8, 2, d))
    return false;
  Out = QDate(y, mo, d);
  // Refuses days that the calendar lacks, such as "2023-02-30".
  return Out.isValid();
}

template <typename View> bool ParseTime(View Text, QTime& Out)
{
  Text = Text.trimmed();
  qsizetype used = 0;
  // The time must fill the whole text: "10:30 PM" fails.
  return ReadTime(Text, Out, used) && used == Text.size();
}

template <typename View> bool ParseDateTime(View Text, QDateTime& Out)
{
  Text = Text.trimmed();
  QDate d;
  if (!ParseDate(Text, d))
    return false;
  // A date alone stands for midnight, local time.
  if (Text.size() == 10) {
    Out = QDateTime(d, QTime(0, 0));
    return true;
  }
  // Index 10 exists: ParseDate needed at least ten characters, and exactly ten has returned above.
  if (!Is(Text, 10, u' ') && !Is(Text, 10, u'T'))
    return false;
  QTime t;
  qsizetype used = 0;
  if (!ReadTime(Text.mid(11), t, used))
    return false;
  // What follows the date, the separator and the time can only be a zone: "Z" or an offset.
  View rest = Text.mid(11 + used).trimmed();
  if (rest.isEmpty()) {
    Out = QDateTime(d, t);
    return true;
  }
  int oh = 0, om = 0;
  if (rest.size() == 1 && Is(rest, 0, u'Z')) {
    // The instant is kept and the clock reading changes: the result is in local time, like that of
    // a text without a zone.
    Out = QDateTime(d, t, Qt::UTC).toLocalTime();
    return true;
  }
  if ((!Is(rest, 0, u'+') && !Is(rest, 0, u'-')) || !Digits(rest, 1, 2, oh))
    return false;
  // Minutes start at index 4 in "+03:00" and at 3 in "+0300"; "+03" has none and keeps om at 0.
  if (rest.size() > 3 && !Digits(rest, Is(rest, 3, u':') ? 4 : 3, 2, om))
    return false;
  // The sign applies to hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
  // seconds.
  const int offset = (oh * 3600 + om * 60) * (Is(rest, 0, u'-') ? -1 : 1);
  Out = QDateTime(d, t, QTimeZone(offset)).toLocalTime();
  return true;
}

}  // namespace

bool QxParseSqlDate(QStringView Text, QDate& Out) { return ParseDate(Text, Out); }
bool QxParseSqlTime(QStringView Text, QTime& Out) { return ParseTime(Text, Out); }
bool QxParseSqlDateTime(QStringView Text, QDateTime& Out) { return ParseDateTime(Text, Out); }
bool QxParseSqlDate(QLatin1String Text, QDate& Out) { return ParseDate(Text, Out); }
bool QxParseSqlTime(QLatin1String Text, QTime& Out) { return ParseTime(Text, Out); }
bool QxParseSqlDateTime(QLatin1String Text, QDateTime& Out) { return ParseDateTime(Text, Out); }

qsizetype QxCommentEnd(QStringView Sql, qsizetype From)
{
  const qsizetype n = Sql.size();
  // Returning From itself means that no comment starts there. An opener takes two characters, so
  // the last one of the text cannot start a comment.
  if (From + 1 >= n)
    return From;
  if (Sql[From] == u'-' && Sql[From + 1] == u'-') {
    qsizetype i = From + 2;
    // The line break is not part of the comment; the result points at it.
    while (i < n && Sql[i] != u'\n' && Sql[i] != u'\r')
      ++i;
    return i;
  }
  if (Sql[From] == u'/' && Sql[From + 1] == u'*') {
    const qsizetype e = Sql.indexOf(QLatin1String("*/"), From + 2);
    return e < 0 ? n : e + 2;
  }
  return From;
}

QString QxEngineErrorText(int ErrorCode)
{
  switch (ErrorCode) {
  case DbiErr::KeyViol: return QStringLiteral("Violação de chave: já existe um registro com esta chave.");
  case DbiErr::ForeignKey: return QStringLiteral("Violação de chave estrangeira.");
  case DbiErr::RequiredErr: return QStringLiteral("Campo obrigatório sem valor.");
  case DbiErr::CheckViol: return QStringLiteral("Valor não permitido por uma restrição de verificação.");
  case DbiErr::Locked: return QStringLiteral("Registro bloqueado por outro usuário.");
  case DbiErr::RecChanged: return QStringLiteral("Conflito com a alteração de outro usuário; repita a operação.");
  case DbiErr::NetworkInit: return QStringLiteral("Falha de comunicação com o servidor de banco de dados.");
  case DbiErr::InvalidAlias: return QStringLiteral("Alias inválido.");
  default: return QStringLiteral("Erro de SQL.");
  }
}

// Builds the error and returns it; throwing is up to the caller. The message joins the general
// sentence and the server's text, while the statement goes only into the error list.
EDBEngineError QxStatementError(int ErrorCode, int NativeError, const QString& SqlState, const QString& ServerMessage,
                                const QString& Statement)
{
  const QString server = ServerMessage.trimmed();
  QList<TDBError> errors;
  errors << TDBError{ErrorCode, NativeError, SqlState, server};
  // A second entry carries the statement, with native error 0 and no state, so the server's own
  // entry stays first.
  if (!Statement.isEmpty())
    errors << TDBError{ErrorCode, 0, QString(), Statement};
  QString message = QxEngineErrorText(ErrorCode);
  if (!server.isEmpty())
    message += u'\n' + server;
  return EDBEngineError(ErrorCode, message, errors);
}

int QxSqlStateNumber(const QString& SqlState)
{
  bool ok = false;
  const int n = SqlState.toInt(&ok);
  // A state with letters has no number: "23505" gives 23505, "42P01" gives 0.
  return ok ? n : 0;
}

void QxSplitTypeName(const QString& Type, QString& Base, QList<int>& Args)
{
  // "numeric(15,4)" gives the base "NUMERIC" and the arguments 15 and 4. Text after the closing
  // parenthesis is dropped, and runs of blanks inside the base shrink to one.
  const QString t = Type.trimmed().toUpper();
  const qsizetype p = t.indexOf(u'(');
  Base = (p < 0 ? t : t.left(p)).simplified();
  Args.clear();
  // Args is already cleared, so a type without parentheses leaves it empty rather than with the
  // caller's old values.
  if (p < 0)
    return;
  const qsizetype e = t.indexOf(u')', p);
  // Without a closing parenthesis the arguments run to the end of the text. One that is not a
  // number becomes 0, as in "VARCHAR(MAX)".
  for (const QString& a : t.mid(p + 1, (e < 0 ? t.size() : e) - p - 1).split(u','))
    Args << a.trimmed().toInt();
}

QString QxDatePartName(const QString& Part)
{
  const QString p = Part.trimmed().toUpper();
  static const char* table[][2] = {{"YEAR", "YEAR"}, {"YY", "YEAR"},         {"YYYY", "YEAR"},     {"MONTH", "MONTH"},
                                   {"MM", "MONTH"},  {"M", "MONTH"},         {"DAY", "DAY"},       {"DD", "DAY"},
                                   {"D", "DAY"},     {"HOUR", "HOUR"},       {"HH", "HOUR"},       {"MINUTE", "MINUTE"},
                                   {"MI", "MINUTE"}, {"N", "MINUTE"},        {"SECOND", "SECOND"}, {"SS", "SECOND"},
                                   {"S", "SECOND"},  {"WEEKDAY", "WEEKDAY"}, {"DW", "WEEKDAY"}};
  for (const auto& row : table)
    if (p == QLatin1String(row[0]))
      return QLatin1String(row[1]);
  // A null string tells the caller that the part is unknown.
  return QString();
}

QString QxDateAddPartName(const QString& Part)
{
  const QString p = Part.trimmed().toUpper();
  static const char* table[][2] = {{"QUARTER", "QUARTER"},
                                   {"QQ", "QUARTER"},
                                   {"Q", "QUARTER"},
                                   {"WEEK", "WEEK"},
                                   {"WK", "WEEK"},
                                   {"WW", "WEEK"},
                                   {"DAYOFYEAR", "DAYOFYEAR"},
                                   {"DY", "DAYOFYEAR"},
                                   {"Y", "DAYOFYEAR"},
                                   {"MILLISECOND", "MILLISECOND"},
                                   {"MS", "MILLISECOND"}};
  for (const auto& row : table)
    if (p == QLatin1String(row[0]))
      return QLatin1String(row[1]);
  // Parts not in this table are looked up in the common one. Quarter, week, day of year and
  // millisecond are accepted here but not by QxDatePartName.
  return QxDatePartName(p);
}

// Either pointer may be null when the caller needs just one pattern. An unknown style returns
// false and leaves both untouched.
bool QxConvertDateStyle(int Style, QString* QtPattern, QString* PgPattern)
{
  // The two patterns of a row must describe the same text, in Qt's letters and in PostgreSQL's:
  // "mm" and "MI" are minutes, "zzz" and "MS" milliseconds. For the date-only pairs, adding 100
  // widens the year: 3 is dd/MM/yy and 103 is dd/MM/yyyy.
  static const struct {
    int Style;
    const char* Qt;
    const char* Pg;
  } styles[] = {{1, "MM/dd/yy", "MM/DD/YY"},
                {101, "MM/dd/yyyy", "MM/DD/YYYY"},
                {2, "yy.MM.dd", "YY.MM.DD"},
                {102, "yyyy.MM.dd", "YYYY.MM.DD"},
                {3, "dd/MM/yy", "DD/MM/YY"},
                {103, "dd/MM/yyyy", "DD/MM/YYYY"},
                {4, "dd.MM.yy", "DD.MM.YY"},
                {104, "dd.MM.yyyy", "DD.MM.YYYY"},
                {5, "dd-MM-yy", "DD-MM-YY"},
                {105, "dd-MM-yyyy", "DD-MM-YYYY"},
                {10, "MM-dd-yy", "MM-DD-YY"},
                {110, "MM-dd-yyyy", "MM-DD-YYYY"},
                {11, "yy/MM/dd", "YY/MM/DD"},
                {111, "yyyy/MM/dd", "YYYY/MM/DD"},
                {12, "yyMMdd", "YYMMDD"},
                {112, "yyyyMMdd", "YYYYMMDD"},
                {8, "HH:mm:ss", "HH24:MI:SS"},
                {108, "HH:mm:ss", "HH24:MI:SS"},
                {14, "HH:mm:ss:zzz", "HH24:MI:SS:MS"},
                {114, "HH:mm:ss:zzz", "HH24:MI:SS:MS"},
                {20, "yyyy-MM-dd HH:mm:ss", "YYYY-MM-DD HH24:MI:SS"},
                {120, "yyyy-MM-dd HH:mm:ss", "YYYY-MM-DD HH24:MI:SS"},
                {21, "yyyy-MM-dd HH:mm:ss.zzz", "YYYY-MM-DD HH24:MI:SS.MS"},
                {121, "yyyy-MM-dd HH:mm:ss.zzz", "YYYY-MM-DD HH24:MI:SS.MS"},
                {23, "yyyy-MM-dd", "YYYY-MM-DD"},
                {126, "yyyy-MM-dd'T'HH:mm:ss.zzz", "YYYY-MM-DD\"T\"HH24:MI:SS.MS"}};
  for (const auto& s : styles)
    if (s.Style == Style) {
      if (QtPattern)
        *QtPattern = QLatin1String(s.Qt);
      if (PgPattern)
        *PgPattern = QLatin1String(s.Pg);
      return true;
    }
  return false;
}

// Currency is no built-in QMetaType id, so the numeric functions below ask this before they switch
// on id().
bool QxIsCurrency(const QVariant& Value) { return Value.metaType() == QMetaType::fromType<Currency>(); }

bool QxByteWiseTextColumn(const QString& UpperName)
{
  static const QStringList names = {"CODDEPARTAMENTO", "CODCCUSTO", "CODCONTA",  "CODCONTAGER",
                                    "CODNAT",          "SENHA",     "SENHAHASH", "CHECKSUM"};
  // An exact comparison, so the name must already be in upper case.
  return names.contains(UpperName);
}

// Gives a form in which texts differing only in case or accents are equal: "Ação" becomes "acao".
QString QxFoldedText(const QString& Text)
{
  // plain ASCII differs by its letters' case only
  bool ascii = true;
  for (QChar c : Text)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii)
    return Text.toLower();
  // Decomposing splits an accented letter into its base letter and combining marks; the loop below
  // then leaves the marks out.
  const QString d = Text.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing)
      out += c;
  return out.toCaseFolded();
}

bool QxAsciiUpperName(const char* Utf8, qsizetype Size, QString& Out)
{
  // An empty name counts as a failure. On any false return Out keeps its old value.
  if (Size <= 0)
    return false;
  // checked and written in one pass; a name with any other byte is dropped
  QString s(Size, Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(s.data());
  unsigned all = 0;  // the bits of every byte: the high one tells a byte beyond ASCII
  qsizetype i = 0;
#ifdef __SSE2__
  // eight bytes at a time: those from 'a' to 'z' lose 0x20, and each widens to a unit
  const __m128i zero = _mm_setzero_si128();
  // The byte compares are strict, so the bounds lie one below 'a' and one above 'z'.
  const __m128i belowA = _mm_set1_epi8('a' - 1);
  const __m128i aboveZ = _mm_set1_epi8('z' + 1);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  __m128i high = zero;
  // Takes whole groups of eight only, so neither the load nor the store passes the end; the loop
  // after it does the remaining bytes.
  for (; i + 8 <= Size; i += 8) {
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Utf8 + i));
    high = _mm_or_si128(high, b);
    // signed compares: a byte beyond ASCII is below 'a', and makes the name fail anyway
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(b, belowA), _mm_cmplt_epi8(b, aboveZ));
    const __m128i up = _mm_sub_epi8(b, _mm_and_si128(lower, caseBit));
    // Interleaving with zero bytes turns eight Latin letters into eight UTF-16 units.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi8(up, zero));
  }
  // Collects the top bits of every byte seen into the same 0x80 flag that the byte loop goes on
  // adding to.
  all = unsigned(_mm_movemask_epi8(high)) ? 0x80u : 0u;
#endif
  for (; i < Size; ++i) {
    const unsigned c = uchar(Utf8[i]);
    all |= c;
    // One unsigned compare covers both bounds: for a byte below 'a' the subtraction wraps to a
    // huge number, so '_' stays as it is.
    d[i] = char16_t(c - (c - 'a' < 26u ? 'a' - 'A' : 0));
  }
  if (all >= 0x80)
    return false;
  Out = std::move(s);
  return true;
}

QString QxUpperName(const char* Utf8)
{
  QString s;
  if (Utf8 && QxAsciiUpperName(Utf8, qsizetype(strlen(Utf8)), s))
    return s;
  // Reached for null, empty and non-ASCII names. fromUtf8 turns a null pointer into a null string.
  return QString::fromUtf8(Utf8).toUpper();
}

QString QxUpperName(QStringView Name)
{
  QString s(Name.size(), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(s.data());
  for (qsizetype i = 0; i < Name.size(); ++i) {
    const char16_t c = Name[i].unicode();
    // The partly filled string is dropped and Qt converts the whole name. Its result may be longer
    // than the input ("ß" becomes "SS"), which the fixed size could not hold.
    if (c >= 0x80)
      return Name.toString().toUpper();
    d[i] = char16_t(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
  }
  return s;
}

// A name that needs no change is returned as the same shared string, without an allocation. The
// QStringView cast below selects the other overload; without it the function would call itself
// forever.
QString QxUpperName(const QString& Name)
{
  for (const QChar c : Name)
    if (c.unicode() >= 0x80 || (c.unicode() >= u'a' && c.unicode() <= u'z'))
      return QxUpperName(QStringView(Name));
  return Name;
}

bool QxReservedWord(const QString& Name)
{
  // SQLite's key words and PostgreSQL's reserved ones (also as function or type names)
  static const QSet<QString> words = [] {
    const QStringList l =
        QStringLiteral(
            "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYSE ANALYZE AND ANY ARRAY AS ASC ASYMMETRIC ATTACH "
            "AUTHORIZATION AUTOINCREMENT BEFORE BEGIN BETWEEN BINARY BOTH BY CASCADE CASE CAST CHECK COLLATE "
            "COLLATION COLUMN COMMIT CONCURRENTLY CONFLICT CONSTRAINT CREATE CROSS CURRENT CURRENT_CATALOG "
            "CURRENT_DATE CURRENT_ROLE CURRENT_SCHEMA CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER DATABASE "
            "DEFAULT DEFERRABLE DEFERRED DELETE DESC DETACH DISTINCT DO DROP EACH ELSE END ESCAPE EXCEPT EXCLUDE "
            "EXCLUSIVE EXISTS EXPLAIN FAIL FALSE FETCH FILTER FIRST FOLLOWING FOR FOREIGN FREEZE FROM FULL "
            "GENERATED GLOB GRANT GROUP GROUPS HAVING IF IGNORE ILIKE IMMEDIATE IN INDEX INDEXED INITIALLY INNER "
            "INSERT INSTEAD INTERSECT INTO IS ISNULL JOIN KEY LAST LATERAL LEADING LEFT LIKE LIMIT LOCALTIME "
            "LOCALTIMESTAMP MATCH MATERIALIZED NATURAL NO NOT NOTHING NOTNULL NULL NULLS OF OFFSET ON ONLY OR "
            "ORDER OTHERS OUTER OVER OVERLAPS PARTITION PLACING PLAN PRAGMA PRECEDING PRIMARY QUERY RAISE RANGE "
            "RECURSIVE REFERENCES REGEXP REINDEX RELEASE RENAME REPLACE RESTRICT RETURNING RIGHT ROLLBACK ROW "
            "ROWS SAVEPOINT SELECT SESSION_USER SET SIMILAR SOME SYMMETRIC SYSTEM_USER TABLE TABLESAMPLE TEMP "
            "TEMPORARY THEN TIES TO TRAILING TRANSACTION TRIGGER TRUE UNBOUNDED UNION UNIQUE UPDATE USER USING "
            "VACUUM VALUES VARIADIC VERBOSE VIEW VIRTUAL WHEN WHERE WINDOW WITH WITHOUT ")
            .split(u' ', Qt::SkipEmptyParts);
    // Built once, on the first call; later calls only look up.
    return QSet<QString>(l.begin(), l.end());
  }();
  // Case and outer blanks do not matter: " order " is reserved.
  return words.contains(Name.trimmed().toUpper());
}

bool QxIsNullBindValue(const QVariant& Value, int FieldType)
{
  if (qxdb::IsNullV(Value))
    return true;
  switch (Value.metaType().id()) {
  case QMetaType::QDate: return !Value.toDate().isValid();
  case QMetaType::QDateTime: return !Value.toDateTime().isValid();
  case QMetaType::QTime: return !Value.toTime().isValid();
  case QMetaType::QString:
    // Blank text is null only for a date or time field, where it cannot be a value; in other
    // fields an empty string stays a string.
    return (FieldType == ftDate || FieldType == ftDateTime || FieldType == ftTime) &&
           Value.toString().trimmed().isEmpty();
  default: return false;
  }
}

bool QxIsBinaryFieldType(int FieldType)
{
  switch (FieldType) {
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftTypedBinary:
  case ftParadoxOle:
  case ftDBaseOle: return true;
  default: return false;
  }
}

void QxCheckTextValue(const QVariant& Value, int FieldType, int Index, const QString& Statement)
{
  const int id = Value.metaType().id();
  if (id != QMetaType::QString && id != QMetaType::QByteArray)
    return;
  // With no field type given, the value's own type decides: a QByteArray then counts as a blob and
  // may hold NUL bytes. The same bytes bound to a text field are checked.
  if (QxIsBinaryFieldType(FieldType == ftUnknown ? QxNaturalFieldType(Value) : FieldType))
    return;
  const bool nul = id == QMetaType::QString ? Value.toString().contains(QChar(0)) : Value.toByteArray().contains('\0');
  if (!nul)
    return;
  const QString text =
      QStringLiteral(
          "O valor do parâmetro %1 contém o caractere NUL (código 0), que o banco de dados não pode gravar "
          "num texto.")
          .arg(Index);
  QList<TDBError> errors{TDBError{DbiErr::GeneralSQL, 0, QString(), text}};
  if (!Statement.isEmpty())
    errors << TDBError{DbiErr::GeneralSQL, 0, QString(), Statement};
  throw EDBEngineError(DbiErr::GeneralSQL, text, errors);
}

int QxNaturalFieldType(const QVariant& Value)
{
  if (QxIsCurrency(Value))
    return ftBCD;
  switch (Value.metaType().id()) {
  case QMetaType::QByteArray: return ftBlob;
  case QMetaType::Bool: return ftBoolean;
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar: return ftInteger;
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::ULong: return ftLargeint;
  case QMetaType::Double:
  case QMetaType::Float: return ftFloat;
  case QMetaType::QDate: return ftDate;
  case QMetaType::QDateTime: return ftDateTime;
  case QMetaType::QTime: return ftTime;
  // Anything not listed, an invalid variant included, is treated as text.
  default: return ftString;
  }
}

double QxVariantDouble(const QVariant& Value, bool& Ok)
{
  if (QxIsCurrency(Value)) {
    Ok = true;
    return Value.value<Currency>().ToDouble();
  }
  if (Value.metaType().id() == QMetaType::QString) {
    QString s = Value.toString().trimmed();
    // Accepts a decimal comma: "12,5" reads as 12.5. With a thousands separator, "1.234,56"
    // becomes "1.234.56" and Ok is false.
    s.replace(u',', u'.');
    return s.toDouble(&Ok);
  }
  return Value.toDouble(&Ok);
}

double QxBindDouble(const QVariant& Value, bool& Ok)
{
  const double d = QxVariantDouble(Value, Ok);
  // Text such as "nan" parses with Ok true and is refused here. Unreadable text gives 0 with Ok
  // false and is left to the caller.
  if (!std::isfinite(d) && (Ok || Value.metaType().id() == QMetaType::Double))
    throw EConvertError(QStringLiteral("Valor numérico inválido: o valor não é um número finito."));
  return d;
}

qint64 QxVariantInt(const QVariant& Value, bool& Ok)
{
  if (QxIsCurrency(Value)) {
    const qint64 raw = Value.value<Currency>().Raw();
    // Raw counts ten-thousandths: 12.5 is 125000, which returns 12 with Ok false because 5000
    // remains.
    Ok = raw % 10000 == 0;
    return raw / 10000;
  }
  if (Value.metaType().id() == QMetaType::Bool) {
    Ok = true;
    return Value.toBool() ? 1 : 0;
  }
  switch (Value.metaType().id()) {
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = Value.toDouble();
    // Ok only if the value survives the round trip: 3.0 does, 3.5 comes back as 3.
    Ok = d == double(qint64(d));
    return qint64(d);
  }
  case QMetaType::Int: Ok = true; return *static_cast<const int*>(Value.constData());
  case QMetaType::UInt: Ok = true; return *static_cast<const uint*>(Value.constData());
  case QMetaType::LongLong: Ok = true; return *static_cast<const qlonglong*>(Value.constData());
  // Other types go through their text, which must be a plain integer: "12" passes, while "12.0"
  // and an empty text leave Ok false.
  default: return Value.toString().trimmed().toLongLong(&Ok);
  }
}

QDate QxVariantDate(const QVariant& Value)
{
  switch (Value.metaType().id()) {
  case QMetaType::QDate: return Value.toDate();
  case QMetaType::QDateTime: return Value.toDateTime().date();
  default: {
    QDateTime dt;
    // Uses the date-time reader so that a text with a time also yields its date; with a zone, that
    // is the date after conversion to local time. Unreadable text gives a null date.
    return QxParseSqlDateTime(Value.toString(), dt) ? dt.date() : QDate();
  }
  }
}

QDateTime QxVariantDateTime(const QVariant& Value)
{
  switch (Value.metaType().id()) {
  case QMetaType::QDateTime: return Value.toDateTime();
  case QMetaType::QDate: return QDateTime(Value.toDate(), QTime(0, 0));
  default: {
    QDateTime dt;
    return QxParseSqlDateTime(Value.toString(), dt) ? dt : QDateTime();
  }
  }
}

QTime QxVariantTime(const QVariant& Value)
{
  switch (Value.metaType().id()) {
  case QMetaType::QTime: return Value.toTime();
  case QMetaType::QDateTime: return Value.toDateTime().time();
  default: {
    QTime t;
    // A time alone is tried first, since the date-time reader refuses text that does not begin
    // with a date.
    if (QxParseSqlTime(Value.toString(), t))
      return t;
    QDateTime dt;
    return QxParseSqlDateTime(Value.toString(), dt) ? dt.time() : QTime();
  }
  }
}

QString QxVariantDecimal(const QVariant& Value)
{
  if (QxIsCurrency(Value)) {
    // Currency::ToString's form ("-12.5"), written without temporaries
    const qint64 raw = static_cast<const Currency*>(Value.constData())->Raw();
    // The longest value takes 21 units: a sign, 15 digits, the point and 4 decimals. The buffer is
    // filled from its end, so the digits come out in order.
    char16_t buffer[24];
    char16_t* end = buffer + 24;
    char16_t* p = end;
    // Negated as unsigned, because the smallest qint64 has no positive counterpart.
    quint64 a = raw < 0 ? 0 - quint64(raw) : quint64(raw);
    quint64 fraction = a % 10000;
    a /= 10000;
    if (fraction) {
      // Trailing zeros are cut, but digits remembers the zeros in front: raw 10500 leaves fraction
      // 500, cut to 5 with two digits, and so writes "1.05".
      int digits = 4;
      for (; fraction % 10 == 0; fraction /= 10)
        --digits;
      for (; digits > 0; --digits, fraction /= 10)
        *--p = char16_t(u'0' + fraction % 10);
      *--p = u'.';
    }
    // Runs at least once, so that a value below one gets its zero: "0.5".
    do {
      *--p = char16_t(u'0' + a % 10);
      a /= 10;
    } while (a);
    if (raw < 0)
      *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
  }
  switch (Value.metaType().id()) {
  case QMetaType::Double:
  // Uses the fewest digits that read back as the same double: 0.1 gives "0.1".
  case QMetaType::Float: return QString::number(Value.toDouble(), 'g', QLocale::FloatingPointShortest);
  case QMetaType::QString: {
    QString s = Value.toString().trimmed();
    s.replace(u',', u'.');
    return s;
  }
  default: return Value.toString();
  }
}

// Compares bytes exactly, so Words must be in the same case as Upper. A word inside a longer name
// does not count: ORDER is not found in REORDER.
bool QxSqlHasWord(const QByteArray& Upper, std::initializer_list<const char*> Words)
{
  // as isalnum has it: ASCII is classed alike in every locale, without the call
  auto isName = [](char c) {
    const uchar u = uchar(c);
    if (u < 0x80)
      return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
    // Beyond ASCII the C locale decides whether a byte belongs to a name.
    return isalnum(u) != 0;
  };
  // a word made of name characters stands on its own where it is a whole run of them: the text
  // is read once, each run compared with the words of its length
  qsizetype shortest = std::numeric_limits<qsizetype>::max(), longest = 0;
  for (const char* w : Words) {
    const qsizetype len = qsizetype(strlen(w));
    bool plain = len > 0;
    for (qsizetype k = 0; plain && k < len; ++k)
      plain = isName(w[k]);
    // A word such as "ORDER BY" holds a blank and can never equal a single run, so it is searched
    // for here, with the characters on either side checked.
    if (!plain) {
      // any other word is looked for as it is written
      for (qsizetype i = Upper.indexOf(w); i >= 0; i = Upper.indexOf(w, i + 1))
        if ((i == 0 || !isName(Upper[i - 1])) && (i + len >= Upper.size() || !isName(Upper[i + len])))
          return true;
      continue;
    }
    // If no word is plain, shortest stays at the maximum and longest at 0, so no run passes the
    // length test below.
    shortest = qMin(shortest, len);
    longest = qMax(longest, len);
  }
  const char* p = Upper.constData();
  const qsizetype n = Upper.size();
  for (qsizetype i = 0; i < n;) {
    if (!isName(p[i])) {
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && isName(p[j]))
      ++j;
    const qsizetype len = j - i;
    if (len >= shortest && len <= longest)
      for (const char* w : Words)
        if (qsizetype(strlen(w)) == len && memcmp(p + i, w, size_t(len)) == 0)
          return true;
    // Continues after the whole run, so a match can never start in the middle of a name.
    i = j;
  }
  return false;
}
