/*
 * Converts between libpq and the program's own types: results become column descriptions and
 * QVariant values, and bind values become parameter bytes. Describe works out one column;
 * DescribeAll looks for the whole result in a per-thread cache before calling it, and DescribeKept
 * puts a cheaper check in front of that for a statement that keeps its own description. The type
 * lists they fill hold the OIDs that Value switches on when it reads a cell. AppendParam goes the
 * other way, reporting through TParam the type and format that belong to the bytes it appended.
 */
#include "PgColumnTypes.h"
#include "db/SqlSupport.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <libpq-fe.h>
#include <charconv>
#include <climits>
#include <limits>
#include <vector>

namespace {

// Built-in type OIDs are fixed in PostgreSQL's catalog, so they can be compared without a lookup
// on the server.
enum : Oid {
  BoolOid = 16,
  ByteaOid = 17,
  Int8Oid = 20,
  Int2Oid = 21,
  Int4Oid = 23,
  TextOid = 25,
  OidOid = 26,
  Float4Oid = 700,
  Float8Oid = 701,
  BpcharOid = 1042,
  VarcharOid = 1043,
  DateOid = 1082,
  TimeOid = 1083,
  TimestampOid = 1114,
  TimestampTzOid = 1184,
  NumericOid = 1700
};

}  // namespace

TColumnInfo TPgColumnTypes::Describe(const PGresult* Result, int Column)
{
  TColumnInfo c;
  c.Name = QxUpperName(PQfname(Result, Column));
  // the table column read, named later by the connection when asked
  if (const Oid table = PQftable(Result, Column); table != InvalidOid) {
    c.Origin.TableId = table;
    c.Origin.ColumnId = PQftablecol(Result, Column);
  }
  // The modifier is -1 when the type was given no length or precision; for numeric and character
  // types a real one is 4 above the packed value, hence the tests against 4 below.
  const int mod = PQfmod(Result, Column);
  switch (PQftype(Result, Column)) {
  case BoolOid: c.DataType = ftBoolean; break;
  case Int2Oid: c.DataType = ftSmallint; break;
  case Int4Oid: c.DataType = ftInteger; break;
  case Int8Oid:
  case OidOid: c.DataType = ftLargeint; break;
  case Float4Oid:
  case Float8Oid: c.DataType = ftFloat; break;
  case NumericOid:
    // Precision sits in the high 16 bits and scale in the low 16: NUMERIC(10,2) arrives as 655366,
    // and 655362 splits into 10 and 2.
    if (mod >= 4) {
      c.Precision = ((mod - 4) >> 16) & 0xffff;
      c.Scale = (mod - 4) & 0xffff;
    }
    // NUMERIC(18,6) and a NUMERIC with no declared precision both become ftFloat; only a declared
    // scale of up to 4 gives ftBCD.
    c.DataType = mod >= 4 && c.Scale <= 4 ? ftBCD : ftFloat;
    break;
  case BpcharOid:
  case VarcharOid:
    c.DataType = ftString;
    // VARCHAR(30) has modifier 34 and gives 30; 0 stands for no declared length.
    c.Size = mod >= 4 ? mod - 4 : 0;
    break;
  case TextOid:
    // a TEXT column is a memo; text made by an expression is a string of unknown size
    c.DataType = PQftable(Result, Column) != InvalidOid ? ftMemo : ftString;
    break;
  case DateOid: c.DataType = ftDate; break;
  case TimeOid: c.DataType = ftTime; break;
  case TimestampOid:
  case TimestampTzOid: c.DataType = ftDateTime; break;
  case ByteaOid: c.DataType = ftBlob; break;
  default: c.DataType = ftString; break;
  }
  return c;
}

namespace {

// What a column's description is made of.
struct TShapeColumn {
  QByteArray Name;
  Oid Type, Table;
  int Mod, TableColumn;
};

// One cache entry: Key proves that the entry fits a result, while Columns and Types are the answer
// handed out.
struct TShape {
  std::vector<TShapeColumn> Key;
  QList<TColumnInfo> Columns;
  QList<unsigned> Types;
};

// Compares everything Describe depends on, so two shapes that share a hash are not confused. The
// loop runs to Key's size, so the caller must have matched the column count first.
bool SameShape(const std::vector<TShapeColumn>& Key, const PGresult* Result)
{
  for (size_t i = 0; i < Key.size(); ++i) {
    const TShapeColumn& c = Key[i];
    const int col = int(i);
    if (PQftype(Result, col) != c.Type || PQfmod(Result, col) != c.Mod || PQftable(Result, col) != c.Table ||
        PQftablecol(Result, col) != c.TableColumn || c.Name != PQfname(Result, col))
      return false;
  }
  return true;
}

}  // namespace

void TPgColumnTypes::DescribeAll(const PGresult* Result, QList<TColumnInfo>& Columns, QList<unsigned>& Types)
{
  const int n = PQnfields(Result);
  // Count, names, types, modifiers and origins are folded into one number; multiplying before each
  // XOR makes column order count, and unsigned overflow just wraps.
  quint64 h = quint64(n);
  for (int i = 0; i < n; ++i) {
    const char* name = PQfname(Result, i);
    h = h * 1099511628211ULL ^ qHash(QByteArrayView(name));
    h = h * 1099511628211ULL ^ (quint64(PQftype(Result, i)) << 32 | quint32(PQfmod(Result, i)));
    h = h * 1099511628211ULL ^ (quint64(PQftable(Result, i)) << 16 ^ quint64(PQftablecol(Result, i)));
  }
  // per thread: each connection lives on one
  thread_local QHash<quint64, TShape> shapes;
  auto it = shapes.find(h);
  // An equal hash only nominates an entry. After a collision the result is described anew, and the
  // insert at the end replaces the older entry under that hash.
  if (it != shapes.end() && int(it->Key.size()) == n && SameShape(it->Key, Result)) {
    // QList shares its data implicitly, so a hit costs reference counts instead of copies of each
    // description.
    Columns = it->Columns;
    Types = it->Types;
    return;
  }
  TShape shape;
  shape.Key.reserve(size_t(n));
  shape.Columns.reserve(n);
  shape.Types.reserve(n);
  for (int i = 0; i < n; ++i) {
    shape.Key.push_back({QByteArray(PQfname(Result, i)), PQftype(Result, i), PQftable(Result, i), PQfmod(Result, i),
                         PQftablecol(Result, i)});
    shape.Columns << Describe(Result, i);
    shape.Types << PQftype(Result, i);
  }
  Columns = shape.Columns;
  Types = shape.Types;
  // Bounds the memory of the thread's cache by emptying it whole. The caller's lists hold their
  // own references by now, so clearing doesn't touch them.
  if (shapes.size() >= 1024)
    shapes.clear();
  shapes.insert(h, std::move(shape));
}

void TPgColumnTypes::DescribeKept(const PGresult* Result, TPgDescription& Kept, QList<TColumnInfo>& Columns,
                                  QList<unsigned>& Types)
{
  const int n = PQnfields(Result);
  // Made tells a statement that was never described from one whose result has no columns, as both
  // have empty lists.
  bool same = Kept.Made && Kept.Types.size() == n;
  for (int i = 0; same && i < n; ++i)
    same = PQftype(Result, i) == Kept.Types[i] && PQftable(Result, i) == Kept.Tables[i];
  if (!same) {
    // Tables is refilled along with Types because the check above reads both by the same index.
    DescribeAll(Result, Kept.Columns, Kept.Types);
    Kept.Tables.clear();
    Kept.Tables.reserve(n);
    for (int i = 0; i < n; ++i)
      Kept.Tables << PQftable(Result, i);
    Kept.Made = true;
  }
  Columns = Kept.Columns;
  Types = Kept.Types;
}

namespace {

// A whole number as the server writes it ("-123"); false for anything else.
bool ReadInteger(const char* p, int len, qint64& out)
{
  // Nineteen characters cannot overflow the unsigned accumulator. The lowest qint64 takes 20 with
  // its sign, so it is refused here and the caller's QByteArray fallback reads it.
  if (len <= 0 || len > 19)
    return false;
  const bool negative = *p == '-';
  int i = negative ? 1 : 0;
  if (i == len)
    return false;
  quint64 v = 0;
  for (; i < len; ++i) {
    // A character below '0' wraps to a huge unsigned number, so the single test rejects both sides
    // of the digit range.
    const unsigned d = unsigned(uchar(p[i])) - '0';
    if (d > 9)
      return false;
    v = v * 10 + d;
  }
  // Nineteen digits can still pass the signed maximum, as 9999999999999999999 does; refusing them
  // keeps the negation below in range.
  if (v > quint64(std::numeric_limits<qint64>::max()))
    return false;
  out = negative ? -qint64(v) : qint64(v);
  return true;
}

// A finite number in plain or exponent notation; the rest ("NaN", "Infinity", out of
// range) is left to QByteArray.
bool ReadDouble(const char* p, int len, double& out)
{
  if (len <= 0)
    return false;
  // from_chars would accept "inf" and "nan" by itself, so the first character after the sign is
  // tested. For a lone "-" that is the null with which libpq ends each value.
  const char first = p[*p == '-' ? 1 : 0];
  if (!(first >= '0' && first <= '9') && first != '.')
    return false;
  const auto r = std::from_chars(p, p + len, out);
  // The whole text must be used up: "12abc" parses as 12 but stops early and counts as a failure.
  return r.ec == std::errc() && r.ptr == p + len;
}

}  // namespace

QVariant TPgColumnTypes::Value(const PGresult* Result, int Row, int Column, unsigned TypeOid)
{
  if (PQgetisnull(Result, Row, Column))
    return QVariant();
  // The bytes belong to Result. fromRawData merely wraps them for one conversion, and the values
  // returned own their data.
  const char* raw = PQgetvalue(Result, Row, Column);
  const int len = PQgetlength(Result, Row, Column);
  switch (TypeOid) {
  case BoolOid: return raw[0] == 't';
  case Int2Oid:
  case Int4Oid: {
    qint64 v;
    if (ReadInteger(raw, len, v) && v >= INT_MIN && v <= INT_MAX)
      return int(v);
    return QByteArray::fromRawData(raw, len).toInt();
  }
  case Int8Oid:
  case OidOid: {
    qint64 v;
    if (ReadInteger(raw, len, v))
      return v;
    return QByteArray::fromRawData(raw, len).toLongLong();
  }
  case Float4Oid:
  case Float8Oid:
  case NumericOid: {
    double d;
    if (ReadDouble(raw, len, d))
      return d;
    bool ok = false;
    d = QByteArray::fromRawData(raw, len).toDouble(&ok);
    // Text that neither parser can read is kept as a string instead of turning into 0; the date
    // and time cases below do the same.
    return ok ? QVariant(d) : QVariant(QString::fromLatin1(raw, len));
  }
  case DateOid: {
    QDate d;
    return QxParseSqlDate(QLatin1String(raw, len), d) ? QVariant(d) : QVariant(QString::fromLatin1(raw, len));
  }
  case TimeOid: {
    QTime t;
    return QxParseSqlTime(QLatin1String(raw, len), t) ? QVariant(t) : QVariant(QString::fromLatin1(raw, len));
  }
  case TimestampOid:
  case TimestampTzOid: {
    QDateTime dt;
    return QxParseSqlDateTime(QLatin1String(raw, len), dt) ? QVariant(dt) : QVariant(QString::fromLatin1(raw, len));
  }
  case ByteaOid: {
    size_t n = 0;
    // The buffer comes from libpq, so it is copied and then released with PQfreemem. With n
    // starting at 0, a null return gives an empty array.
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &n);
    QByteArray b(reinterpret_cast<const char*>(bytes), qsizetype(n));
    PQfreemem(bytes);
    return b;
  }
  default: return QString::fromUtf8(raw, len);
  }
}

namespace {

// A text at the end of Data, as UTF-8.
void AppendText(QByteArray& Data, QStringView Text)
{
  // Pure ASCII has the same bytes in UTF-8, so it is narrowed straight into Data without a
  // temporary; one other character sends the whole text through toUtf8.
  const qsizetype n = Text.size();
  const char16_t* s = Text.utf16();
  qsizetype ascii = 0;
  while (ascii < n && s[ascii] < 0x80)
    ++ascii;
  if (ascii < n) {
    Data.append(Text.toUtf8());
    return;
  }
  // The old size is kept and the pointer taken after the resize, which may move the buffer.
  const qsizetype at = Data.size();
  Data.resize(at + n);
  char* out = Data.data() + at;
  for (qsizetype i = 0; i < n; ++i)
    out[i] = char(s[i]);
}

void AppendInteger(QByteArray& Data, qint64 Value)
{
  // The longest qint64 takes 20 characters with its sign. to_chars writes no terminator, so the
  // length comes from r.ptr.
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
  Data.append(buffer, r.ptr - buffer);
}

// The shortest text that reads back as the same double (a finite one).
void AppendDouble(QByteArray& Data, double Value)
{
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
  Data.append(buffer, r.ptr - buffer);
}

}  // namespace

// Data is never cleared, so several parameters can share one buffer: this one's bytes run from the
// size before the call to the size after. Out is reset even when NULL returns false.
bool TPgColumnTypes::AppendParam(const TSqlValue& Value, QByteArray& Data, TParam& Out)
{
  const QVariant& v = Value.Value;
  Out = TParam();
  if (QxIsNullBindValue(v, Value.DataType))
    return false;
  const auto text = [&](const QString& s, Oid type = 0) {
    AppendText(Data, s);
    Out.Type = type;
  };
  // A declared type wins; only ftUnknown lets the QVariant choose.
  const int type = Value.DataType == ftUnknown ? QxNaturalFieldType(v) : int(Value.DataType);
  bool ok = false;
  if (QxIsBinaryFieldType(type)) {
    // In binary format the bytes need no bytea escaping, unlike the text results that Value
    // unescapes.
    Data.append(v.toByteArray());
    Out.Type = ByteaOid;
    Out.Format = 1;
    return true;
  }
  switch (type) {
  case ftBoolean:
    // "1"/"0" fit a boolean column and an integer one
    Data.append(v.toBool() ? '1' : '0');
    break;
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: {
    const qint64 i = QxVariantInt(v, ok);
    if (ok)
      AppendInteger(Data, i);
    else
      text(QxVariantDecimal(v));
    break;
  }
  case ftFloat:
  case ftCurrency: {
    const double d = QxBindDouble(v, ok);
    if (ok) {
      AppendDouble(Data, d);
      Out.Type = Float8Oid;
    } else {
      text(v.toString());
    }
    break;
  }
  case ftBCD: {
    // Called only to set ok. The double is dropped because the decimal text can keep digits it
    // would lose; when ok is false the text goes untyped.
    QxBindDouble(v, ok);
    text(QxVariantDecimal(v), ok ? Oid(NumericOid) : Oid(0));
    break;
  }
  case ftDate: {
    const QDate d = QxVariantDate(v);
    // A value that gives no valid date is sent as its own text with no type; date-times and times
    // follow the same rule.
    d.isValid() ? text(QxSqlDate(d), DateOid) : text(v.toString());
    break;
  }
  case ftDateTime: {
    const QDateTime d = QxVariantDateTime(v);
    d.isValid() ? text(QxSqlDateTime(d), TimestampOid) : text(v.toString());
    break;
  }
  case ftTime: {
    const QTime t = QxVariantTime(v);
    t.isValid() ? text(QxSqlTime(t), TimeOid) : text(v.toString());
    break;
  }
  default: text(v.toString()); break;
  }
  return true;
}
