/*
 * Gives SQLite the functions and text comparison of SQL Server, in two ways. Rewrite changes a
 * call into SQL that SQLite knows while the statement is adapted, and Register installs on a
 * connection the C++ functions and the QXCI collation that such SQL and the schema rely on. Dates
 * travel as text: ArgDateTime reads them and ResultDateTime writes them back, with NULL for an
 * invalid date. Register must run on each connection, since SQLite keeps functions and collations
 * per connection.
 */
#include "SqliteFunctions.h"
#include "db/SqlAdapter.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <sqlite3.h>

// Must answer true for each name Rewrite handles, so a function added there is added here too.
// Case does not matter here, while Rewrite compares with upper-case names.
bool TSqliteFunctions::Rewrites(QStringView Name)
{
  // asked for every call and every name before "(" of a statement: names of another length
  // are not compared
  for (const QLatin1StringView f :
       {QLatin1StringView("ISNULL"), QLatin1StringView("SUBSTRING"), QLatin1StringView("CHARINDEX"),
        QLatin1StringView("LEFT"), QLatin1StringView("RIGHT"), QLatin1StringView("DATEADD"),
        QLatin1StringView("DATEDIFF"), QLatin1StringView("SCOPE_IDENTITY"), QLatin1StringView("SQUARE"),
        QLatin1StringView("YEAR"), QLatin1StringView("MONTH"), QLatin1StringView("DAY"), QLatin1StringView("DATEPART")})
    if (Name.size() == f.size() && Name.compare(f, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool TSqliteFunctions::Rewrite(const QString& Name, const QStringList& Args, QString& Out)
{
  // The number of arguments is part of each test; a known name with another count, such as
  // CHARINDEX with three, gives false and leaves Out unset.
  const auto n = Args.size();
  if (Name == u"ISNULL" && n == 2)  // ISNULL is an operator keyword in SQLite
    Out = QStringLiteral("COALESCE(%1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"SUBSTRING" && n == 3)
    Out = QStringLiteral("SUBSTR(%1, %2, %3)").arg(Args[0], Args[1], Args[2]);
  else if (Name == u"CHARINDEX" && n == 2)
    Out = QStringLiteral("INSTR(%1, %2)").arg(Args[1], Args[0]);
  else if (Name == u"LEFT" && n == 2)  // LEFT and RIGHT are join keywords in SQLite
    Out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(Args[0], Args[1]);
  else if (Name == u"RIGHT" && n == 2)
    Out = QStringLiteral("SUBSTR(%1, -(%2), %2)").arg(Args[0], Args[1]);
  else if ((Name == u"DATEADD" || Name == u"DATEDIFF") && n == 3) {
    // The part is a bare word in SQL Server but must be a value in SQLite, so it is passed as a
    // quoted string: DATEADD(day, 1, d) gives QX_DATEADD('DAY', 1, d) when the part's name is DAY.
    const QString part = QxDateAddPartName(Args[0]);
    if (part.isEmpty())
      qxsql::RefuseForm(QStringLiteral("%1(%2, ...)").arg(Name, Args[0]));
    Out = QStringLiteral("QX_%1('%2', %3, %4)").arg(Name, part, Args[1], Args[2]);
  } else if (Name == u"SCOPE_IDENTITY" && n == 0)
    Out = QStringLiteral("last_insert_rowid()");
  else if (Name == u"SQUARE" && n == 1)
    Out = QStringLiteral("((%1) * (%1))").arg(Args[0]);
  else if ((Name == u"YEAR" || Name == u"MONTH" || Name == u"DAY") && n == 1)
    return Rewrite(QStringLiteral("DATEPART"), {Name, Args[0]}, Out);
  else if (Name == u"DATEPART" && n == 2) {
    // Year, month and day arrive here too, through the call above, so one table of formats serves
    // them all.
    const QString part = QxDatePartName(Args[0]);
    static const QHash<QString, QString> formats = {{"YEAR", "%Y"},   {"MONTH", "%m"},  {"DAY", "%d"},
                                                    {"HOUR", "%H"},   {"MINUTE", "%M"}, {"SECOND", "%S"},
                                                    {"WEEKDAY", "%w"}};
    if (!formats.contains(part))
      qxsql::RefuseForm(QStringLiteral("DATEPART(%1, ...)").arg(Args[0]));
    Out = QStringLiteral("CAST(STRFTIME('%1', %2) AS INTEGER)").arg(formats[part], Args[1]);
    // %w counts from 0 for Sunday, while the result runs from 1 for Sunday to 7 for Saturday. The
    // outer brackets keep the sum one operand in a larger expression.
    if (part == u"WEEKDAY")
      Out = u'(' + Out + QStringLiteral(" + 1)");
  } else
    return false;
  return true;
}

namespace {

QString ArgText(sqlite3_value* v)
{
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
  const QByteArray b = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is gone when the
  // function returns.
  sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
  ResultText(ctx, QxSqlDateTime(QDateTime::currentDateTime()));
}

// SQL Server's LEN: characters without the trailing blanks.
void Len(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  QString s = ArgText(argv[0]);
  qsizetype n = s.size();
  // Blanks at the end do not count, those at the start do: " ab  " gives 3, and a text of blanks
  // gives 0.
  while (n > 0 && s[n - 1] == u' ')
    --n;
  sqlite3_result_int64(ctx, n);
}

void IsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void Unaccent(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  // Form D splits an accented letter into the letter and its mark, and the loop drops the mark:
  // "São" gives "sao".
  const QString d = ArgText(argv[0]).normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing)
      out += c;
  ResultText(ctx, out.toLower());
}

void Upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toUpper());
}

void Lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).toLower());
}

// A date-time from a stored text ("yyyy-MM-dd[ hh:mm:ss.zzz]"); invalid for anything else.
QDateTime ArgDateTime(sqlite3_value* v)
{
  // Numbers and blobs are never read as dates, so a caller sees them as invalid.
  if (sqlite3_value_type(v) != SQLITE_TEXT)
    return QDateTime();
  QDateTime dt;
  return QxParseSqlDateTime(ArgText(v), dt) ? dt : QDateTime();
}

void ResultDateTime(sqlite3_context* ctx, const QDateTime& d)
{
  if (!d.isValid())
    return sqlite3_result_null(ctx);
  ResultText(ctx, QxSqlDateTime(d));
}

bool IsNumber(sqlite3_value* v)
{
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// SQL Server's "+": texts join, numbers add, a date-time plus a number moves by days; a
// text next to a number is read as a number.
void Add(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  sqlite3_value* a = argv[0];
  sqlite3_value* b = argv[1];
  if (sqlite3_value_type(a) == SQLITE_NULL || sqlite3_value_type(b) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  // Two dates are both texts here and so are joined, not added. The bytes are joined as they
  // stand, without a trip through QString.
  if (!IsNumber(a) && !IsNumber(b)) {
    const QByteArray t = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(a)), sqlite3_value_bytes(a)) +
                         QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(b)), sqlite3_value_bytes(b));
    return sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  }
  if (!IsNumber(a) || !IsNumber(b)) {
    sqlite3_value* text = IsNumber(a) ? b : a;
    sqlite3_value* number = IsNumber(a) ? a : b;
    // The date is tried before the number. Adding 1.5 moves it by 129600000 ms, a day and a half.
    const QDateTime d = ArgDateTime(text);
    if (d.isValid()) {
      const qint64 ms = qRound64(sqlite3_value_double(number) * 86400000.0);
      return ResultDateTime(ctx, d.addMSecs(ms));
    }
    bool ok = false;
    const double t = ArgText(text).trimmed().toDouble(&ok);
    // A text that is not a number, the empty one included, stops the statement with an error
    // instead of counting as 0.
    if (!ok) {
      const QByteArray m = QStringLiteral("Falha ao converter o texto '%1' em número.").arg(ArgText(text)).toUtf8();
      return sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
    // The sum is a real even for whole values: '12' + 3 gives 15.0.
    return sqlite3_result_double(ctx, t + sqlite3_value_double(number));
  }
  if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
    qint64 r;
    // When the sum of two integers does not fit 64 bits, control drops to the real addition below,
    // which loses precision but does not wrap.
    if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r))
      return sqlite3_result_int64(ctx, r);
  }
  sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
}

QString PartOf(sqlite3_value* v) { return ArgText(v); }

// DATEADD(part, n, date): n whole units (months and years keep the day when the month has it).
void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const QDateTime d = ArgDateTime(argv[2]);
  if (!d.isValid())
    return sqlite3_result_null(ctx);
  // A fraction is cut toward zero, so 1.9 counts as 1 and -1.9 as -1.
  const qint64 n = IsNumber(argv[1]) ? qint64(sqlite3_value_double(argv[1])) : ArgText(argv[1]).trimmed().toLongLong();
  const QString p = PartOf(argv[0]);
  // Stays invalid for a part not listed below, and the result is then NULL.
  QDateTime r;
  if (p == u"YEAR")
    r = d.addYears(int(n));
  else if (p == u"QUARTER")
    r = d.addMonths(int(n * 3));
  else if (p == u"MONTH")
    r = d.addMonths(int(n));
  else if (p == u"WEEK")
    r = d.addDays(n * 7);
  else if (p == u"DAY" || p == u"DAYOFYEAR" || p == u"WEEKDAY")
    r = d.addDays(n);
  else if (p == u"HOUR")
    r = d.addSecs(n * 3600);
  else if (p == u"MINUTE")
    r = d.addSecs(n * 60);
  else if (p == u"SECOND")
    r = d.addSecs(n);
  else if (p == u"MILLISECOND")
    r = d.addMSecs(n);
  ResultDateTime(ctx, r);
}

// C++ division cuts toward zero; this rounds down. For -1 and 7, -1 / 7 is 0 and the remainder
// with differing signs takes off 1, giving -1.
qint64 FloorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// DATEDIFF(part, a, b): the part's boundaries crossed from a to b.
void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  const QDateTime a = ArgDateTime(argv[1]), b = ArgDateTime(argv[2]);
  if (!a.isValid() || !b.isValid())
    return sqlite3_result_null(ctx);
  const QString p = PartOf(argv[0]);
  // Each unit is built from the larger one without looking at smaller fields, so boundaries are
  // counted, not elapsed time. From 23:59 to 00:01 the next day, days is 1, hours is 24 + 0 - 23 =
  // 1 and minutes is 60 + 1 - 59 = 2. The result is negative when b is earlier.
  const qint64 years = b.date().year() - a.date().year();
  const qint64 days = a.date().daysTo(b.date());
  const qint64 hours = days * 24 + b.time().hour() - a.time().hour();
  const qint64 minutes = hours * 60 + b.time().minute() - a.time().minute();
  qint64 r = 0;
  if (p == u"YEAR")
    r = years;
  else if (p == u"QUARTER")
    r = years * 4 + (b.date().month() - 1) / 3 - (a.date().month() - 1) / 3;
  else if (p == u"MONTH")
    r = years * 12 + b.date().month() - a.date().month();
  else if (p == u"WEEK") {
    // Weeks start on Sunday, and this date is one. FloorDiv keeps the week borders right for dates
    // before it.
    const QDate sunday(1899, 12, 31);
    r = FloorDiv(sunday.daysTo(b.date()), 7) - FloorDiv(sunday.daysTo(a.date()), 7);
  } else if (p == u"DAY" || p == u"DAYOFYEAR" || p == u"WEEKDAY")
    r = days;
  else if (p == u"HOUR")
    r = hours;
  else if (p == u"MINUTE")
    r = minutes;
  else if (p == u"SECOND")
    r = minutes * 60 + b.time().second() - a.time().second();
  else if (p == u"MILLISECOND")
    r = (minutes * 60 + b.time().second() - a.time().second()) * 1000 + b.time().msec() - a.time().msec();
  sqlite3_result_int64(ctx, r);
}

// CONVERT(VARCHAR, date, style): the date in the style's picture; other values as text.
void DateFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const QDateTime d = ArgDateTime(argv[0]);
  QString pattern;
  // A value that is no date, or a style without a picture, comes back as its own text rather than
  // as an error.
  if (!d.isValid() || !QxConvertDateStyle(sqlite3_value_int(argv[1]), &pattern, nullptr))
    return ResultText(ctx, ArgText(argv[0]));
  ResultText(ctx, d.toString(pattern));
}

// CONVERT(DATETIME, text, style): the text read in the style's picture.
void DateParse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  QString pattern;
  const QString text = ArgText(argv[0]).trimmed();
  // The stored form is tried first, so a value already in it is read the same way under any style.
  QDateTime d = ArgDateTime(argv[0]);
  if (!d.isValid() && QxConvertDateStyle(sqlite3_value_int(argv[1]), &pattern, nullptr)) {
    // With separators, dd/MM/yyyy becomes d/M/yyyy and "5/3/2024" can be read. A picture without
    // separators keeps its fixed widths, which are what divides its digits.
    if (pattern.contains(u'/') || pattern.contains(u'.') || pattern.contains(u'-')) {
      // one or two digits for day and month, as SQL Server reads them
      pattern.replace(QLatin1String("dd"), QLatin1String("d"));
      pattern.replace(QLatin1String("MM"), QLatin1String("M"));
    }
    d = QDateTime::fromString(text, pattern);
    // A text with a date alone becomes that date at midnight.
    if (!d.isValid())
      d = QDateTime(QDate::fromString(text, pattern), QTime(0, 0));
  }
  if (!d.isValid()) {
    const QByteArray m = QStringLiteral("Falha ao converter o texto '%1' em data.").arg(text).toUtf8();
    return sqlite3_result_error(ctx, m.constData(), int(m.size()));
  }
  ResultDateTime(ctx, d);
}

void Replicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  const qint64 n = sqlite3_value_int64(argv[1]);
  // A negative count gives NULL, while 0 gives an empty text.
  if (n < 0)
    return sqlite3_result_null(ctx);
  ResultText(ctx, ArgText(argv[0]).repeated(n));
}

// Lower case without accents, as the server's default collation compares.
QString Fold(const QString& s) { return QxFoldedText(s); }

// SQL Server's LIKE: "%", "_", "[abc]", "[a-z]", "[^a]"; Escape (or none) before a
// character takes it as itself.
bool Match(const QString& p, qsizetype pi, const QString& t, qsizetype ti, QChar escape, int depth)
{
  // The depth grows by one for each run of "%" tried, and the limit keeps a long pattern from
  // using up the stack; past it the answer is no match.
  if (depth > 10000)
    return false;
  while (pi < p.size()) {
    const QChar c = p[pi];
    // Tested before the wildcards, so an escaped "%" or "[" is a plain character. An escape at the
    // very end of the pattern has nothing to protect and is handled like any other character.
    if (!escape.isNull() && c == escape && pi + 1 < p.size()) {
      if (ti >= t.size() || t[ti] != p[pi + 1])
        return false;
      pi += 2;
      ++ti;
    } else if (c == u'%') {
      // A run of "%" counts as one. At the end of the pattern it takes the rest of the text;
      // otherwise the remaining pattern is tried at each position, the end of the text included,
      // since "%" may take nothing.
      while (pi < p.size() && p[pi] == u'%')
        ++pi;
      if (pi == p.size())
        return true;
      for (qsizetype k = ti; k <= t.size(); ++k)
        if (Match(p, pi, t, k, escape, depth + 1))
          return true;
      return false;
    } else if (c == u'_') {
      if (ti >= t.size())
        return false;
      ++pi;
      ++ti;
    } else if (c == u'[' && p.indexOf(u']', pi + 1) > pi + 1) {
      const qsizetype close = p.indexOf(u']', pi + 1);
      if (ti >= t.size())
        return false;
      qsizetype k = pi + 1;
      // "^" negates only when something follows it, so "[^]" is a set that holds "^".
      const bool negate = p[k] == u'^' && close > k + 1;
      if (negate)
        ++k;
      bool in = false;
      for (; k < close; ++k) {
        // A range needs a character on both sides of "-". In "[a-c]" k is 1 and close is 4, so 3 <
        // 4 makes a range; in "[a-]" close is 3, and "a" and "-" are each taken as themselves.
        if (k + 2 < close && p[k + 1] == u'-') {
          in = in || (t[ti] >= p[k] && t[ti] <= p[k + 2]);
          k += 2;
        } else {
          in = in || t[ti] == p[k];
        }
      }
      if (in == negate)
        return false;
      pi = close + 1;
      ++ti;
    } else {
      if (ti >= t.size() || t[ti] != c)
        return false;
      ++pi;
      ++ti;
    }
  }
  // The pattern must cover the whole text: "ab" does not match "abc".
  return ti == t.size();
}

void Like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
  // SQLite turns X LIKE Y into like(Y, X), so argv[0] is the pattern and argv[1] the text.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  QChar escape;
  if (argc == 3) {
    const QString e = ArgText(argv[2]);
    if (e.size() != 1) {
      static const char m[] = "O caractere de escape de LIKE deve ter um só caractere.";
      return sqlite3_result_error(ctx, m, -1);
    }
    // The pattern is folded before matching, so the escape must be folded too, or an upper-case
    // one would never be found in it. If folding leaves nothing, the character is used as it was.
    const QString f = Fold(e);
    escape = f.isEmpty() ? e[0] : f[0];
  }
  sqlite3_result_int(ctx, Match(Fold(ArgText(argv[0])), 0, Fold(ArgText(argv[1])), 0, escape, 0) ? 1 : 0);
}

// The collation QXCI: texts compare as their folded forms (above), plain ASCII without
// building them.
int CompareFolded(void*, int N1, const void* P1, int N2, const void* P2)
{
  const auto* a = static_cast<const unsigned char*>(P1);
  const auto* b = static_cast<const unsigned char*>(P2);
  // The texts come with byte lengths and without a closing NUL. The short path below must order
  // ASCII texts just as the folded comparison does, because an index holds both kinds and needs
  // one consistent order.
  bool ascii = true;
  for (int i = 0; i < N1 && ascii; ++i)
    ascii = a[i] < 0x80;
  for (int i = 0; i < N2 && ascii; ++i)
    ascii = b[i] < 0x80;
  if (!ascii) {
    const QString x = Fold(QString::fromUtf8(reinterpret_cast<const char*>(a), N1));
    const QString y = Fold(QString::fromUtf8(reinterpret_cast<const char*>(b), N2));
    const int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
  for (int i = 0; i < N1 && i < N2; ++i)
    if (const int d = lower(a[i]) - lower(b[i]); d != 0)
      return d < 0 ? -1 : 1;
  // When one text begins the other, the shorter sorts first: "ab" comes before "ABC".
  return N1 < N2 ? -1 : N1 > N2 ? 1 : 0;
}

}  // namespace

bool TSqliteFunctions::Register(sqlite3* Db)
{
  using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
  struct Entry {
    const char* Name;
    int Args;
    // A deterministic function gives the same result for the same arguments, which lets SQLite
    // reuse results and accept it in indexes. GETDATE reads the clock and must not be marked so.
    bool Deterministic;
    Fn F;
  };
  // UPPER, LOWER and LIKE replace SQLite's built-in functions, whose case rules cover ASCII alone.
  // The LIKE operator calls like() with two arguments, or three with ESCAPE, so both forms are
  // registered.
  static const Entry entries[] = {{"GETDATE", 0, false, GetDate},
                                  {"LEN", 1, true, Len},
                                  {"ISNULL", 2, true, IsNull},
                                  {"QX_UNACCENT", 1, true, Unaccent},
                                  {"UPPER", 1, true, Upper},
                                  {"LOWER", 1, true, Lower},
                                  {"QX_ADD", 2, true, Add},
                                  {"QX_DATEADD", 3, true, DateAdd},
                                  {"QX_DATEDIFF", 3, true, DateDiff},
                                  {"QX_DATEFORMAT", 2, true, DateFormat},
                                  {"QX_DATEPARSE", 2, true, DateParse},
                                  {"REPLICATE", 2, true, Replicate},
                                  {"LIKE", 2, true, Like},
                                  {"LIKE", 3, true, Like}};
  bool ok = true;
  for (const Entry& e : entries) {
    const int flags = SQLITE_UTF8 | (e.Deterministic ? SQLITE_DETERMINISTIC : 0);
    // The call stands to the left of "&& ok", so the remaining functions are still registered
    // after one fails, and the failure is kept for the result.
    ok = sqlite3_create_function_v2(Db, e.Name, e.Args, flags, nullptr, e.F, nullptr, nullptr, nullptr) == SQLITE_OK &&
         ok;
  }
  return sqlite3_create_collation_v2(Db, "QXCI", SQLITE_UTF8, nullptr, CompareFolded, nullptr) == SQLITE_OK && ok;
}
