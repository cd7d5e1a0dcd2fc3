/*
 * Converts between SQLite's per-value storage classes and typed columns, in both directions.
 * Column typing starts from the declared type, or from a row's value when there is no usable
 * declaration, and Value then uses that typing to turn a stored value into a QVariant. Values that
 * do not fit their column's type are handed on in another form, often as text, instead of being
 * refused. Binding goes the other way: BindPlain handles common exact types without conversion,
 * while Bind and BindNotNull convert through the Qx helpers. Declarations are parsed through
 * per-thread caches, so no lock is involved.
 */
#include "SqliteColumnTypes.h"
#include "core/Currency.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <sqlite3.h>
#include <array>
#include <cmath>
#include <cstring>

namespace {

QString Text(sqlite3_stmt* st, int i)
{
  // The length comes from SQLite and not from a terminator, so a text with an embedded NUL is read
  // whole.
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// The width chosen here also decides the type FromValue gives a column: 2147483647 comes back as
// an int (ftInteger), 2147483648 as a qint64 (ftLargeint).
QVariant Integer(qint64 v) { return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v); }

// The text of a column as bytes when all of them are ASCII (then they read the same as
// Latin-1 and as UTF-8); an empty view otherwise.
QLatin1String AsciiText(sqlite3_stmt* st, int i)
{
  // The text is asked for before its size, so that the size is that of the UTF-8 form.
  const char* raw = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
  const int len = sqlite3_column_bytes(st, i);
  for (int k = 0; k < len; ++k)
    if (uchar(raw[k]) > 0x7f)
      return QLatin1String();
  // The view points into SQLite's own memory and owns nothing: it must be copied or parsed before
  // the statement steps, is reset, or converts this column again.
  return QLatin1String(raw, len);
}

// A value read by its storage class; texts that are ISO dates become dates.
QVariant Natural(sqlite3_stmt* st, int i)
{
  // SQLite leaves the type of a column undefined once its value has been converted, so this must
  // run before anything reads the same column as text.
  switch (sqlite3_column_type(st, i)) {
  case SQLITE_INTEGER: return Integer(sqlite3_column_int64(st, i));
  case SQLITE_FLOAT: return sqlite3_column_double(st, i);
  case SQLITE_BLOB:
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
  case SQLITE_NULL: return QVariant();
  default: {
    const QLatin1String a = AsciiText(st, i);
    // A null data pointer means the text was not pure ASCII; size alone could not tell that from
    // an empty text.
    if (a.data()) {
      // A cheap filter before parsing: "yyyy-MM-dd" has 10 characters, a date-time with six
      // decimals 26, and both have a dash at index 4.
      if (a.size() >= 10 && a.size() <= 26 && a[4] == QLatin1Char('-')) {
        QDate d;
        if (a.size() == 10 && QxParseSqlDate(a, d))
          return d;
        QDateTime dt;
        if (QxParseSqlDateTime(a, dt))
          return a.size() == 10 ? QVariant(dt.date()) : QVariant(dt);
      }
      return QString(a);
    }
    // Texts with non-ASCII characters get the same date test, now counted in UTF-16 units instead
    // of bytes.
    const QString s = Text(st, i);
    if (s.size() >= 10 && s.size() <= 26 && s[4] == u'-') {
      QDateTime dt;
      if (QxParseSqlDateTime(s, dt))
        return s.size() == 10 ? QVariant(dt.date()) : QVariant(dt);
    }
    return s;
  }
  }
}

// What a declared type gives a column; a connection meets the same few declarations in
// every table, so each is read once per thread.
struct TDeclaredType {
  // Stays false for a declaration that names no known type; that result is cached as well, so such
  // a declaration is not parsed again on each call.
  bool Known = false;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  int Precision = 0;
  int Scale = 0;
};

// The column type a declaration names; false for none of the schema dialect's.
bool ReadDeclaredType(const QString& Declared, TColumnInfo& Column)
{
  QString base;
  QList<int> args;
  QxSplitTypeName(Declared, base, args);
  Column.Size = Column.Precision = Column.Scale = 0;
  static const QStringList strings = {"VARCHAR",  "NVARCHAR",         "CHAR", "NCHAR", "CHARACTER",
                                      "VARCHAR2", "CHARACTER VARYING"};
  if (base == u"INTEGER" || base == u"INT")
    Column.DataType = ftInteger;
  else if (base == u"SMALLINT" || base == u"TINYINT")
    Column.DataType = ftSmallint;
  else if (base == u"BIGINT")
    Column.DataType = ftLargeint;
  else if (base == u"NUMERIC" || base == u"DECIMAL") {
    // A missing argument reads as 0, so DECIMAL(10) has scale 0.
    Column.Precision = args.value(0);
    Column.Scale = args.value(1);
    // NUMERIC(15,2) becomes ftBCD with precision 15 and scale 2; NUMERIC(18,6), with more than
    // four decimals, and a bare NUMERIC become ftFloat.
    Column.DataType = !args.isEmpty() && Column.Scale <= 4 ? ftBCD : ftFloat;
  } else if (base == u"FLOAT" || base == u"REAL" || base == u"DOUBLE" || base == u"DOUBLE PRECISION")
    Column.DataType = ftFloat;
  else if (strings.contains(base)) {
    Column.DataType = ftString;
    Column.Size = args.value(0);
  } else if (base == u"TEXT" || base == u"CLOB" || base == u"NTEXT")
    Column.DataType = ftMemo;
  else if (base == u"DATE")
    Column.DataType = ftDate;
  else if (base == u"TIME")
    Column.DataType = ftTime;
  else if (base == u"TIMESTAMP" || base == u"DATETIME")
    Column.DataType = ftDateTime;
  else if (base == u"BLOB" || base == u"BYTEA" || base == u"IMAGE")
    Column.DataType = ftBlob;
  else if (base == u"BOOLEAN" || base == u"BOOL" || base == u"BIT")
    Column.DataType = ftBoolean;
  else
    return false;
  return true;
}

}  // namespace

// Looks in a small table of slots first, then in a hash, and parses only when both miss. Declared
// must not be null. For an unknown declaration the result is false, size, precision and scale are
// zeroed, and Column.DataType keeps what the caller had put there.
bool TSqliteColumnTypes::FromDeclaredType(const char* Declared, TColumnInfo& Column)
{
  // the last declarations read, in slots their size and three bytes pick: a hit hashes nothing
  struct TSlot {
    bool Used = false;
    QByteArray Text;
    TDeclaredType Type;
  };
  constexpr size_t kSlots = 256;
  thread_local std::array<TSlot, kSlots> kept;
  const size_t size = strlen(Declared);
  const uchar* b = reinterpret_cast<const uchar*>(Declared);
  // For "INT" this is 3*31 + 73 + 7*84 + 3*78 = 988, slot 220. An empty declaration takes slot 0,
  // since it has no last byte to read. Different declarations may share a slot, so the full text
  // is compared next and a newcomer replaces the old entry.
  TSlot& slot = kept[size ? (size * 31 + b[0] + 7u * b[size - 1] + 3u * b[size / 2]) % kSlots : 0];
  if (!slot.Used || slot.Text.size() != qsizetype(size) || memcmp(slot.Text.constData(), Declared, size) != 0) {
    // found by the declaration's own bytes, without a copy
    thread_local QHash<QByteArray, TDeclaredType> read;
    // The raw key borrows the caller's bytes, which is fine for a lookup; the insert below makes
    // its own copy because the entry outlives the call.
    auto it = read.constFind(QByteArray::fromRawData(Declared, qsizetype(size)));
    if (it == read.cend()) {
      // Bounds the memory kept per thread. The clearing comes before the insert, so the iterator
      // used afterwards belongs to the refilled hash.
      if (read.size() >= 4096)
        read.clear();
      TColumnInfo c;
      TDeclaredType d;
      d.Known = ReadDeclaredType(QString::fromUtf8(Declared), c);
      d.DataType = c.DataType;
      d.Size = c.Size;
      d.Precision = c.Precision;
      d.Scale = c.Scale;
      it = read.insert(QByteArray(Declared), d);
    }
    slot.Used = true;
    // The slot holds its own reference to the key's shared bytes, so clearing the hash later does
    // not disturb it.
    slot.Text = it.key();
    slot.Type = it.value();
  }
  const TDeclaredType& d = slot.Type;
  Column.Size = d.Size;
  Column.Precision = d.Precision;
  Column.Scale = d.Scale;
  if (d.Known)
    Column.DataType = d.DataType;
  return d.Known;
}

// Types a column by the value in the current row, so the statement must stand on a row. Size,
// precision and scale stay 0, as a single value says nothing about them.
void TSqliteColumnTypes::FromValue(sqlite3_stmt* Stmt, int Index, TColumnInfo& Column)
{
  Column.Size = Column.Precision = Column.Scale = 0;
  const QVariant v = Natural(Stmt, Index);
  switch (v.metaType().id()) {
  case QMetaType::Int: Column.DataType = ftInteger; break;
  case QMetaType::LongLong: Column.DataType = ftLargeint; break;
  case QMetaType::Double: Column.DataType = ftFloat; break;
  case QMetaType::QByteArray: Column.DataType = ftBlob; break;
  case QMetaType::QDate: Column.DataType = ftDate; break;
  case QMetaType::QDateTime: Column.DataType = ftDateTime; break;
  // Plain text lands here, and so does NULL, whose QVariant has no type: a column whose sampled
  // value is NULL counts as a string.
  default: Column.DataType = ftString; break;
  }
}

// Stored is the storage class of this value, and it decides the reading together with the column
// type, because SQLite lets a column hold values of other classes than declared. It has to be
// taken before the value is converted.
QVariant TSqliteColumnTypes::Value(sqlite3_stmt* Stmt, int Index, const TColumnInfo& Column, bool Declared, int Stored)
{
  const int t = Stored;
  if (t == SQLITE_NULL)
    return QVariant();
  if (!Declared)
    return Natural(Stmt, Index);
  switch (Column.DataType) {
  case ftSmallint:
  case ftInteger:
  case ftLargeint:
    // A 5 is a qint64 in a BIGINT column but an int in an INTEGER one; an INTEGER value beyond the
    // int range still widens to qint64.
    if (t == SQLITE_INTEGER)
      return Column.DataType == ftLargeint ? QVariant(qint64(sqlite3_column_int64(Stmt, Index)))
                                           : Integer(sqlite3_column_int64(Stmt, Index));
    return Natural(Stmt, Index);
  case ftFloat:
  case ftBCD:
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
      return sqlite3_column_double(Stmt, Index);
    // Text in a numeric column is returned as it is, not turned into 0.
    return Text(Stmt, Index);
  case ftBoolean:
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
      return sqlite3_column_double(Stmt, Index) != 0;
    // Qt reads an empty text, "0" and "false" as false, and other texts as true.
    return QVariant(Text(Stmt, Index)).toBool();
  case ftDate:
  case ftDateTime:
  case ftTime: {
    if (t != SQLITE_TEXT)
      return Natural(Stmt, Index);
    if (Column.DataType != ftTime) {
      // the stored ISO text read as bytes, a date as a QDate
      const QLatin1String a = AsciiText(Stmt, Index);
      // Serves dates stored with ten characters. Those BindNotNull writes for years 1 to 9999 have
      // 23, so they go through the date-time parse below, which drops the time.
      if (Column.DataType == ftDate && a.size() == 10) {
        QDate d;
        if (QxParseSqlDate(a, d))
          return d;
      }
      QDateTime dt;
      if (a.data() && QxParseSqlDateTime(a, dt))
        return Column.DataType == ftDate ? QVariant(dt.date()) : QVariant(dt);
    }
    const QString s = Text(Stmt, Index);
    if (Column.DataType == ftTime) {
      const QTime tm = QxVariantTime(s);
      return tm.isValid() ? QVariant(tm) : QVariant(s);
    }
    // Reached when the byte-wise parse did not succeed; a text that fails here too is returned
    // unchanged, so the stored content is not lost.
    QDateTime dt;
    if (!QxParseSqlDateTime(s, dt))
      return s;
    return Column.DataType == ftDate ? QVariant(dt.date()) : QVariant(dt);
  }
  case ftBlob:
    if (t == SQLITE_BLOB)
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(Stmt, Index)), sqlite3_column_bytes(Stmt, Index));
    // A text or number in a blob column is given as the UTF-8 bytes of its text form.
    return Text(Stmt, Index).toUtf8();
  default: return Text(Stmt, Index);
  }
}

// Index counts from 1, as SQLite's parameters do, whereas the column indexes of the reading
// methods count from 0. The result is SQLite's result code.
int TSqliteColumnTypes::Bind(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value)
{
  if (QxIsNullBindValue(Value.Value, Value.DataType))
    return sqlite3_bind_null(Stmt, Index);
  return BindNotNull(Stmt, Index, Value);
}

namespace {

// Writes Value in Width decimal digits, zero-padded.
char* PutDigits(char* p, int Value, int Width)
{
  // Fills from the right, so 7 in width 3 gives "007". Value must not be negative, and digits
  // beyond Width are dropped.
  for (int i = Width - 1; i >= 0; --i, Value /= 10)
    p[i] = char('0' + Value % 10);
  return p + Width;
}

// A date-time as QxSqlDateTime writes it ("yyyy-MM-dd hh:mm:ss.zzz"), into Out; false when
// four digits do not hold its year.
bool PutDateTime(const QDateTime& D, char* Out)
{
  int y = 0, m = 0, d = 0;
  D.date().getDate(&y, &m, &d);
  // An invalid date leaves the year at 0 and is turned away here too.
  if (y < 1 || y > 9999)
    return false;
  const QTime t = D.time();
  char* p = PutDigits(Out, y, 4);
  *p++ = '-';
  p = PutDigits(p, m, 2);
  *p++ = '-';
  p = PutDigits(p, d, 2);
  *p++ = ' ';
  p = PutDigits(p, t.hour(), 2);
  *p++ = ':';
  p = PutDigits(p, t.minute(), 2);
  *p++ = ':';
  p = PutDigits(p, t.second(), 2);
  *p++ = '.';
  // Ends the text at exactly 23 characters; no terminator is written, so the length has to be
  // passed along with the buffer.
  PutDigits(p, t.msec(), 3);
  return true;
}

}  // namespace

// Binds a value only when its held type already suits the field type. kNotPlain means nothing was
// bound and the parameter still needs another way, such as Bind; other results are SQLite's codes.
// Null values, booleans, dates, times, binary and unknown field types are among those not taken.
int TSqliteColumnTypes::BindPlain(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value)
{
  const QVariant::Private& d = Value.Value.data_ptr();
  const QtPrivate::QMetaTypeInterface* type = d.typeInterface();
  if (d.is_null || !type)
    return kNotPlain;
  // built-in types carry their id in their interface
  const int id = type->typeId.loadRelaxed();
  // The casts below read this memory directly, so each must follow a check that the variant holds
  // exactly that type.
  const void* data = Value.Value.constData();
  switch (Value.DataType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint:
    if (id == QMetaType::Int)
      return sqlite3_bind_int64(Stmt, Index, *static_cast<const int*>(data));
    if (id == QMetaType::LongLong)
      return sqlite3_bind_int64(Stmt, Index, *static_cast<const qlonglong*>(data));
    return kNotPlain;
  case ftFloat:
  case ftCurrency:
  case ftBCD:
    // Currency is not a built-in type and has no fixed id to compare, so its type interface is
    // compared instead.
    if (type == QMetaType::fromType<Currency>().iface())
      return sqlite3_bind_double(Stmt, Index, static_cast<const Currency*>(data)->ToDouble());
    if (id == QMetaType::Int)
      return sqlite3_bind_double(Stmt, Index, double(*static_cast<const int*>(data)));
    // Infinity and NaN are not taken here; SQLite would turn a bound NaN into NULL.
    if (id == QMetaType::Double && std::isfinite(*static_cast<const double*>(data)))
      return sqlite3_bind_double(Stmt, Index, *static_cast<const double*>(data));
    return kNotPlain;
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
    // a short text of ASCII without NUL, copied once through a buffer on the stack
    if (id == QMetaType::QString) {
      const QString& s = *static_cast<const QString*>(data);
      const qsizetype n = s.size();
      if (n > 128)
        return kNotPlain;
      char b[128];
      const QChar* c = s.constData();
      for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        // From 0x80 on, a character needs several bytes in UTF-8, so copying one byte per
        // character would be wrong.
        if (u >= 0x80 || u == 0)
          return kNotPlain;
        b[i] = char(u);
      }
      // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, which is needed because the
      // buffer ends with this block. An empty string is bound as an empty text, not as NULL, since
      // the pointer is not null.
      return sqlite3_bind_text(Stmt, Index, b, int(n), SQLITE_TRANSIENT);
    }
    return kNotPlain;
  case ftDateTime:
    if (id == QMetaType::QDateTime) {
      const QDateTime& t = *static_cast<const QDateTime*>(data);
      char b[23];
      if (t.isValid() && PutDateTime(t, b))
        return sqlite3_bind_text(Stmt, Index, b, 23, SQLITE_TRANSIENT);
    }
    return kNotPlain;
  default: return kNotPlain;
  }
}

// Expects a value already found not to be null, as Bind checks. A value that does not convert to
// its field type is bound as its text.
int TSqliteColumnTypes::BindNotNull(sqlite3_stmt* Stmt, int Index, const TSqlValue& Value)
{
  const QVariant& v = Value.Value;
  auto text = [&](const QString& s) {
    // a short text of ASCII alone goes through a buffer on the stack: SQLite copies it once
    const qsizetype n = s.size();
    if (n <= 128) {
      char b[128];
      const ushort* c = s.utf16();
      qsizetype i = 0;
      for (; i < n && c[i] < 0x80; ++i)
        b[i] = char(c[i]);
      // The loop stops at the first non-ASCII character, so reaching n proves there was none;
      // otherwise the whole string is encoded again below.
      if (i == n)
        return sqlite3_bind_text(Stmt, Index, b, int(n), SQLITE_TRANSIENT);
    }
    const QByteArray b = s.toUtf8();
    return sqlite3_bind_text(Stmt, Index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  };
  // Without a field type, the type is derived from the value itself.
  const int type = Value.DataType == ftUnknown ? QxNaturalFieldType(v) : int(Value.DataType);
  bool ok = false;
  if (QxIsBinaryFieldType(type)) {
    const QByteArray b = v.toByteArray();
    return sqlite3_bind_blob(Stmt, Index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  }
  switch (type) {
  case ftBoolean: return sqlite3_bind_int(Stmt, Index, v.toBool() ? 1 : 0);
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: {
    const qint64 i = QxVariantInt(v, ok);
    if (ok)
      return sqlite3_bind_int64(Stmt, Index, i);
    // A value refused as an integer is tried as a double, and only then bound as text.
    const double d = QxBindDouble(v, ok);
    return ok ? sqlite3_bind_double(Stmt, Index, d) : text(v.toString());
  }
  case ftFloat:
  case ftCurrency:
  case ftBCD: {
    const double d = QxBindDouble(v, ok);
    return ok ? sqlite3_bind_double(Stmt, Index, d) : text(v.toString());
  }
  case ftDate: {
    const QDate d = QxVariantDate(v);
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (d.isValid() && y >= 1 && y <= 9999) {
      // a date is stored as the date-time at midnight ("yyyy-MM-dd 00:00:00.000"), so that
      // it compares with date-times; written straight into the bound bytes
      char b[] = "0000-00-00 00:00:00.000";
      // Writes the year from its last digit back: 2024 puts 4, 2, 0, 2 at positions 3 to 0. With
      // month 3 and day 5 the result is "2024-03-05 00:00:00.000".
      for (int i = 3; i >= 0; --i, y /= 10)
        b[i] = char('0' + y % 10);
      b[5] = char('0' + m / 10);
      b[6] = char('0' + m % 10);
      b[8] = char('0' + day / 10);
      b[9] = char('0' + day % 10);
      return sqlite3_bind_text(Stmt, Index, b, 23, SQLITE_TRANSIENT);
    }
    // Valid dates outside years 1 to 9999 do not fit the fixed layout and are formatted by
    // QxSqlDateTime, still at midnight.
    return d.isValid() ? text(QxSqlDateTime(QDateTime(d, QTime(0, 0)))) : text(v.toString());
  }
  case ftDateTime: {
    const QDateTime d = QxVariantDateTime(v);
    return d.isValid() ? text(QxSqlDateTime(d)) : text(v.toString());
  }
  case ftTime: {
    const QTime t = QxVariantTime(v);
    return t.isValid() ? text(QxSqlTime(t)) : text(v.toString());
  }
  default: return text(v.toString());
  }
}
