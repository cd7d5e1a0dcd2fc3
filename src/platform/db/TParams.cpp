/*
 * Turns the ":NAME" markers of an SQL text into "?" and holds the values to bind to them. Parsing
 * gives the text and its names in marker order, the list can make one parameter per name, callers
 * fill them by name or position, and the bound form is worked out only when it is asked for. The
 * list owns its parameters and keeps a lazily made index of names. Whatever adds, removes or
 * renames a parameter must keep that index and the generation number in step with the list. Parsed
 * texts are cached per thread.
 */
#include "TParams.h"
#include "TDatabase.h"
#include "TSqlBackend.h"
#include "TField.h"
#include "SqlAdapter.h"
#include "SqlSupport.h"
#include "core/Exception.h"
#include "DbValues.h"
#include "TextHashes.h"
#include "core/Simd.h"
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <atomic>

using qxdb::IsNullV;

namespace {

TFieldType TypeOfVariant(const QVariant& v)
{
  switch (v.typeId()) {
  case QMetaType::QString:
  case QMetaType::QChar: return ftString;
  case QMetaType::Short:
  case QMetaType::SChar: return ftSmallint;
  case QMetaType::UShort:
  case QMetaType::UChar: return ftWord;
  case QMetaType::Int: return ftInteger;
  // An unsigned value that does not fit a signed 32-bit integer is widened: 2147483647 gives
  // ftInteger, 2147483648 gives ftLargeint.
  case QMetaType::UInt: return v.toUInt() > 2147483647u ? ftLargeint : ftInteger;
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Long:
  case QMetaType::ULong: return ftLargeint;
  case QMetaType::Double:
  case QMetaType::Float: return ftFloat;
  case QMetaType::Bool: return ftBoolean;
  case QMetaType::QDate: return ftDate;
  case QMetaType::QTime: return ftTime;
  case QMetaType::QDateTime: return ftDateTime;
  case QMetaType::QByteArray: return ftBlob;
  // Currency gets its type id at run time, so it cannot be a case label and is tested here.
  default: return v.typeId() == qMetaTypeId<Currency>() ? ftCurrency : ftUnknown;
  }
}

// Text goes through DbConvert and raises when it is not a number; a null gives a default Currency,
// and other types pass through double.
Currency ToCurrency(const QVariant& v)
{
  if (IsNullV(v))
    return Currency();
  if (v.typeId() == qMetaTypeId<Currency>())
    return v.value<Currency>();
  if (v.typeId() == QMetaType::QString) {
    double d;
    if (!DbConvert::TryStrToFloat(v.toString(), d))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(v.toString()));
    return Currency(d);
  }
  return Currency(v.toDouble());
}

// A date gets midnight and a time gets the day 30/12/1899, so that either can be read back as a
// full date and time. Types without a case, numbers among them, are read as a serial day count,
// after the null test.
QDateTime ToDateTime(const QVariant& v)
{
  switch (v.typeId()) {
  case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
  case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
  case QMetaType::QDateTime: return v.toDateTime();
  case QMetaType::QString: {
    QDateTime dt;
    if (!DbConvert::TryStrToDateTime(v.toString(), dt))
      throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(v.toString()));
    return dt;
  }
  default:
    if (IsNullV(v))
      return QDateTime();
    return DbConvert::SerialToDateTime(v.toDouble());
  }
}

// The key of the index of names: the name case-folded, its ASCII letters then in upper case.
// Two names have one key exactly when they are equal case-folded, and an upper-case ASCII
// name (the usual parameter name) is its own key, without a copy.
QString ParamKey(const QString& Name)
{
  const QChar* p = Name.constData();
  bool folds = false;
  for (qsizetype i = 0; i < Name.size() && !folds; ++i) {
    const char16_t c = p[i].unicode();
    // A character outside ASCII also sends the name through folding, since it may have another
    // case.
    folds = c >= 0x80 || (c >= u'a' && c <= u'z');
  }
  if (!folds)
    return Name;
  // "código" and "CÓDIGO" both fold to "código" and end as "CóDIGO": only the ASCII letters go
  // back to upper case, which keeps these keys consistent with the names returned uncopied above.
  QString key = Name.toCaseFolded();
  for (QChar& c : key)
    if (c.unicode() >= u'a' && c.unicode() <= u'z')
      c = QChar(char16_t(c.unicode() - 32));
  return key;
}

}  // namespace

// ---- TParam ----

TParam::TParam(TParams* Collection, const QString& Name, TFieldType DataType, TParamType ParamType)
    : Name(Name), DataType(DataType), ParamType(ParamType), FCollection(Collection)
{}

// The type is stored even when the value counts as null for it, so a NULL set through a typed
// setter still knows its type.
void TParam::Set(TFieldType Type, const QVariant& Value)
{
  DataType = Type;
  FValue = QxIsNullBindValue(Value, Type) ? QVariant() : Value;
  Bound = true;
}

// Unlike the typed setters, this keeps a type already there: 5 on an untyped parameter makes it
// ftInteger, and a text set afterwards leaves it ftInteger. A null on an untyped parameter leaves
// it untyped, so the next value can still decide.
void TParam::SetValue(const QVariant& Value)
{
  if (QxIsNullBindValue(Value, DataType)) {
    FValue = QVariant();
  } else {
    if (DataType == ftUnknown)
      DataType = TypeOfVariant(Value);
    FValue = Value;
  }
  Bound = true;
}

bool TParam::IsNull() const { return IsNullV(FValue); }

// Only the value goes. DataType and Bound stay, so a parameter the caller had set still counts as
// set, now to NULL.
void TParam::Clear() { FValue = QVariant(); }

QString TParam::AsString() const
{
  if (IsNull())
    return QString();
  switch (FValue.typeId()) {
  case QMetaType::Double: return DbConvert::FloatToStr(FValue.toDouble());
  case QMetaType::Bool: return FValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case QMetaType::QDate: return FValue.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  case QMetaType::QDateTime: return DbConvert::DateTimeToStr(FValue.toDateTime());
  case QMetaType::QByteArray: return QString::fromLatin1(FValue.toByteArray());
  default:
    if (FValue.typeId() == qMetaTypeId<Currency>())
      return FValue.value<Currency>().ToString().replace(u'.', u',');
    return FValue.toString();
  }
}

void TParam::SetAsString(const QString& Value) { Set(ftString, Value); }
void TParam::SetAsInteger(int Value) { Set(ftInteger, Value); }
void TParam::SetAsSmallInt(int Value) { Set(ftSmallint, Value); }
void TParam::SetAsWord(int Value) { Set(ftWord, Value); }
void TParam::SetAsLargeInt(qint64 Value) { Set(ftLargeint, Value); }
void TParam::SetAsFloat(double Value) { Set(ftFloat, Value); }
void TParam::SetAsCurrency(Currency Value) { Set(ftCurrency, QVariant::fromValue(Value)); }
void TParam::SetAsBCD(Currency Value) { Set(ftBCD, QVariant::fromValue(Value)); }
void TParam::SetAsBoolean(bool Value) { Set(ftBoolean, Value); }
// An invalid date, here and in the two setters below, becomes an empty QVariant: the parameter is
// NULL but keeps its date or time type.
void TParam::SetAsDate(const QDate& Value) { Set(ftDate, Value.isValid() ? QVariant(Value) : QVariant()); }
void TParam::SetAsDateTime(const QDateTime& Value) { Set(ftDateTime, Value.isValid() ? QVariant(Value) : QVariant()); }
void TParam::SetAsTime(const QTime& Value) { Set(ftTime, Value.isValid() ? QVariant(Value) : QVariant()); }
void TParam::SetAsMemo(const QString& Value) { Set(ftMemo, Value); }
void TParam::SetAsBlob(const QByteArray& Value) { Set(ftBlob, Value); }

int TParam::AsInteger() const { return int(AsLargeInt()); }

// Doubles and Currency are rounded, not cut: 2.6 gives 3. The text "2.6" raises instead, because
// it does not parse as an integer. Null gives 0.
qint64 TParam::AsLargeInt() const
{
  if (IsNull())
    return 0;
  if (FValue.typeId() == qMetaTypeId<Currency>())
    return qRound64(FValue.value<Currency>().ToDouble());
  if (FValue.typeId() == QMetaType::Double)
    return qRound64(FValue.toDouble());
  bool ok = false;
  const qint64 v = FValue.toLongLong(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(FValue.toString()));
  return v;
}

double TParam::AsFloat() const
{
  if (IsNull())
    return 0;
  if (FValue.typeId() == qMetaTypeId<Currency>())
    return FValue.value<Currency>().ToDouble();
  if (FValue.typeId() == QMetaType::QString) {
    double d;
    if (!DbConvert::TryStrToFloat(FValue.toString(), d))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(FValue.toString()));
    return d;
  }
  return FValue.toDouble();
}

Currency TParam::AsCurrency() const { return ToCurrency(FValue); }

// Text is true when it begins with T, S or Y in either case, or is exactly "1": "sim" is true,
// "10" is false.
bool TParam::AsBoolean() const
{
  if (IsNull())
    return false;
  if (FValue.typeId() == QMetaType::QString) {
    const QString s = FValue.toString().toUpper();
    return s.startsWith(u'T') || s.startsWith(u'S') || s.startsWith(u'Y') || s == QLatin1String("1");
  }
  return FValue.toBool();
}

QDate TParam::AsDate() const { return IsNull() ? QDate() : ToDateTime(FValue).date(); }

QDateTime TParam::AsDateTime() const { return IsNull() ? QDateTime() : ToDateTime(FValue); }

QTime TParam::AsTime() const { return IsNull() ? QTime() : ToDateTime(FValue).time(); }

QByteArray TParam::AsBlob() const
{
  if (FValue.typeId() == QMetaType::QString)
    return FValue.toString().toUtf8();
  return FValue.toByteArray();
}

// Both name tests must run before Name is overwritten. A change of case alone, "COD" to "Cod",
// leaves the index valid because its keys ignore case, but still moves the generation. FCollection
// is not copied: the parameter stays in its own list.
void TParam::Assign(const TParam& Source)
{
  if (FCollection && Name.compare(Source.Name, Qt::CaseInsensitive) != 0)
    FCollection->FIndexed = false;
  if (FCollection && Name != Source.Name)
    FCollection->Changed();
  Name = Source.Name;
  DataType = Source.DataType;
  ParamType = Source.ParamType;
  Size = Source.Size;
  Bound = Source.Bound;
  FValue = Source.FValue;
}

void TParam::AssignField(const TField* Field) { AssignFieldValue(Field, Field->Value()); }

namespace {

// An auto-increment field is bound as a plain integer; a field without a type takes that of the
// value.
TFieldType BoundType(const TField* Field, const QVariant& Value)
{
  TFieldType t = Field->DataType;
  if (t == ftAutoInc)
    t = ftInteger;
  if (t == ftUnknown)
    t = TypeOfVariant(Value);
  return t;
}

// The bound form of a value that is not null.
TSqlValue EngineValue(TFieldType Type, const QVariant& Value)
{
  // A value already held in the form its type needs passes unchanged; otherwise it is converted
  // here. A QDateTime bound as ftDate loses its time, and text bound to a binary type becomes its
  // UTF-8 bytes.
  switch (Type) {
  case ftBCD:
  case ftCurrency:
    return {Value.typeId() == qMetaTypeId<Currency>() ? Value : QVariant::fromValue(ToCurrency(Value)), Type};
  case ftDate: return {Value.typeId() == QMetaType::QDate ? Value : QVariant(ToDateTime(Value).date()), Type};
  case ftTime: return {Value.typeId() == QMetaType::QTime ? Value : QVariant(ToDateTime(Value).time()), Type};
  case ftDateTime: return {Value.typeId() == QMetaType::QDateTime ? Value : QVariant(ToDateTime(Value)), Type};
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftTypedBinary: return {Value.typeId() == QMetaType::QString ? QVariant(Value.toString().toUtf8()) : Value, Type};
  default: return {Value, Type};
  }
}

}  // namespace

// The field's type replaces the parameter's even when the value is null, whereas SetValue would
// keep the old type.
void TParam::AssignFieldValue(const TField* Field, const QVariant& Value)
{
  const TFieldType t = BoundType(Field, Value);
  DataType = t;
  if (QxIsNullBindValue(Value, t))
    FValue = QVariant();
  else
    FValue = Value;
  Bound = true;
}

// FValue keeps what the caller set; conversion to the bound form happens on each call. A NULL
// still carries its DataType.
TSqlValue TParam::SqlValue() const
{
  if (IsNull())
    return TSqlValue{QVariant(), DataType};
  return EngineValue(DataType, FValue);
}

// Has to take the same steps as AssignFieldValue followed by SqlValue: type from BoundType, null
// test with that type, then EngineValue. A change to one side must be made in the other.
TSqlValue TParam::FieldSqlValue(const TField* Field, const QVariant& Value)
{
  return SqlValueOf(BoundType(Field, Value), Value);
}

TSqlValue TParam::SqlValueOf(TFieldType Type, const QVariant& Value)
{
  if (QxIsNullBindValue(Value, Type))
    return TSqlValue{QVariant(), Type};
  return EngineValue(Type, Value);
}

// ---- TParams ----

namespace {

// One atomic counter serves every list on every thread, which is what keeps two lists from having
// the same generation.
quint64 NewParamsGeneration()
{
  static std::atomic<quint64> last{0};
  return ++last;
}

}  // namespace

TParams::TParams() : FGeneration(NewParamsGeneration()) {}

TParams::~TParams() { Clear(); }

void TParams::Changed() { FGeneration = NewParamsGeneration(); }

TParam* TParams::Items(int Index) const
{
  if (Index < 0 || Index >= FList.size())
    throw EDatabaseError(QStringLiteral("Índice de parâmetro fora dos limites: %1").arg(Index));
  return FList.at(Index);
}

TParam* TParams::FindParam(const QString& Name) const
{
  // a short list is searched in place; a long one (the insert of a whole table's columns)
  // through an index of its names, made again after the list changes
  if (FList.size() < 16) {
    for (TParam* p : FList)
      if (SameNameWithoutCase(p->Name, Name))
        return p;
    return nullptr;
  }
  if (!FIndexed) {
    FIndex.clear();
    // Only the first parameter of a repeated name goes in, so the index answers as the in-place
    // search of a short list does.
    for (TParam* p : FList)
      if (const QString k = ParamKey(p->Name); !FIndex.contains(k))
        FIndex.insert(k, p);
    FIndexed = true;
    // Remembered slots may point to parameters deleted since, so they are wiped with each rebuild,
    // before any slot is read below.
    if (FSeen)
      std::fill_n(FSeen.get(), kSeen, TSeen());
  }
  // a text at the same address naming the parameter found for it, letter for letter, is
  // the same name: its answer stands while the index does
  const QChar* text = Name.constData();
  const quintptr a = reinterpret_cast<quintptr>(text);
  // The low four bits of the address are dropped and higher ones mixed in to spread texts over the
  // slots: address 4096 gives 256 xor 4 = 260, and 260 % 32 = slot 4.
  const size_t slot = size_t((a >> 4) ^ (a >> 10)) % kSeen;
  // The address alone proves nothing, since memory can be reused for another text; the name is
  // compared too. A name asked for in another case fails this test and goes to the index.
  if (FSeen && FSeen[slot].Text == text && FSeen[slot].Param->Name == Name)
    return FSeen[slot].Param;
  TParam* p = FIndex.value(ParamKey(Name));
  // Name is a public field, so a parameter may have been renamed without the index knowing. A hit
  // whose name no longer matches has the index rebuilt and the search run again.
  if (p && !SameNameWithoutCase(p->Name, Name)) {
    FIndexed = false;
    return FindParam(Name);
  }
  // Misses are not remembered, so a parameter created later under that name is found.
  if (p && !Name.isEmpty()) {
    if (!FSeen)
      FSeen = std::make_unique<TSeen[]>(kSeen);
    FSeen[slot] = {text, p};
  }
  return p;
}

TParam* TParams::ParamByName(const QString& Name) const
{
  TParam* p = FindParam(Name);
  if (!p)
    throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(Name));
  return p;
}

// An index already made is extended rather than dropped. When the name is there already, the older
// parameter stays the one found by name, and the new one is reached by position.
TParam* TParams::CreateParam(TFieldType DataType, const QString& Name, TParamType ParamType)
{
  auto* p = new TParam(this, Name, DataType, ParamType);
  FList.append(p);
  Changed();
  if (FIndexed)
    if (const QString k = ParamKey(Name); !FIndex.contains(k))
      FIndex.insert(k, p);
  return p;
}

// Deletes the parameter only when this list holds it. The index must be dropped too, since it and
// the remembered slots may still hold the pointer.
void TParams::RemoveParam(TParam* Param)
{
  if (FList.removeOne(Param)) {
    FIndexed = false;
    Changed();
    delete Param;
  }
}

void TParams::Clear()
{
  // The list owns its parameters: pointers handed out earlier by FindParam, Items or CreateParam
  // dangle from here on.
  qDeleteAll(FList);
  FList.clear();
  FIndexed = false;
  Changed();
}

void TParams::Assign(const TParams& Source)
{
  // Without this test, assigning a list to itself would delete the parameters before they were
  // copied.
  if (&Source == this)
    return;
  Clear();
  for (const TParam* s : Source.FList) {
    auto* p = new TParam(this);
    p->Assign(*s);
    FList.append(p);
    FIndexed = false;
  }
}

// Type, size, value and Bound come from Source, while the parameter's own name and kind are put
// back after Assign. The two names can differ only in case, so writing Name directly leaves the
// index valid. Parameters with no match in Source are left alone.
void TParams::AssignValues(const TParams& Source)
{
  for (TParam* p : FList) {
    if (const TParam* s = Source.FindParam(p->Name)) {
      const QString name = p->Name;
      const TParamType kind = p->ParamType;
      p->Assign(*s);
      p->Name = name;
      p->ParamType = kind;
    }
  }
}

// "COD" or "COD;" gives the bare value, "COD; NOME" a list of two, and an empty text an empty
// list. An unknown name raises.
QVariant TParams::ParamValues(const QString& Names) const
{
  const QStringList names = Names.split(u';', Qt::SkipEmptyParts);
  if (names.size() == 1)
    return ParamByName(names.first().trimmed())->Value();
  QVariantList out;
  for (const QString& n : names)
    out << ParamByName(n.trimmed())->Value();
  return out;
}

// With several names, a list that is too short sets the remaining parameters to NULL, as value(i)
// past the end gives an empty QVariant.
void TParams::SetParamValues(const QString& Names, const QVariant& Values)
{
  const QStringList names = Names.split(u';', Qt::SkipEmptyParts);
  if (names.size() == 1) {
    ParamByName(names.first().trimmed())->SetValue(Values);
    return;
  }
  const QVariantList list = Values.toList();
  for (int i = 0; i < names.size(); ++i)
    ParamByName(names.at(i).trimmed())->SetValue(list.value(i));
}

namespace {

// The first character at or after I that may begin a quote, a comment or a marker.
qsizetype NextMarkerStart(const char16_t* S, qsizetype I, qsizetype N)
{
#ifdef __SSE2__
  const __m128i quote = _mm_set1_epi16(u'\''), dquote = _mm_set1_epi16(u'"'), minus = _mm_set1_epi16(u'-'),
                slash = _mm_set1_epi16(u'/'), colon = _mm_set1_epi16(u':');
  // Runs only while eight whole characters remain, so the load never reads past N; the plain loop
  // below takes the rest.
  for (; I + 8 <= N; I += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + I));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, dquote)),
                                     _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, minus), _mm_cmpeq_epi16(v, slash)),
                                                  _mm_cmpeq_epi16(v, colon)));
    // The mask has two bits per character, hence the shift: a ":" at place 3 of the block sets
    // bits 6 and 7, and 6 >> 1 is 3.
    if (const int mask = _mm_movemask_epi8(hit))
      return I + (__builtin_ctz(unsigned(mask)) >> 1);
  }
#endif
  for (; I < N; ++I) {
    const char16_t c = S[I];
    if (c == u'\'' || c == u'"' || c == u'-' || c == u'/' || c == u':')
      return I;
  }
  return N;
}

// Calls Marker(From, To) for each ":NAME" of the text ([From, To) holds ":" and the name),
// outside quotes and comments; "::" is a cast.
template <typename F> void ForEachMarker(QStringView SQL, F&& Marker)
{
  const qsizetype n = SQL.size();
  const char16_t* s = SQL.utf16();
  qsizetype i = 0;
  while ((i = NextMarkerStart(s, i, n)) < n) {
    const char16_t c = s[i];
    if (c == u'\'' || c == u'"') {
      // A doubled quote needs no case of its own: 'it''s' is skipped as two literals side by side.
      // An unclosed quote runs to the end of the text, so nothing after it is a marker.
      const qsizetype j = QStringView(s + i + 1, n - i - 1).indexOf(QChar(c));
      i = j < 0 ? n : i + 1 + j + 1;
      continue;
    }
    if (c == u'-' || c == u'/') {
      // comments hold no markers
      const qsizetype stop = QxCommentEnd(SQL, i);
      // When no comment begins here, as with a minus sign or a division, one character is skipped;
      // the scan must move on or it would find the same character again.
      i = stop > i ? stop : i + 1;
      continue;
    }
    // Both colons are skipped together; otherwise the second one in "X::DATE" would start a marker
    // named DATE.
    if (i + 1 < n && s[i + 1] == u':') {
      i += 2;
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && qxsql::IsMarkerNameChar(QChar(s[j])))
      ++j;
    if (j > i + 1)
      Marker(i, j);
    // A colon with no name after it is passed over as ordinary text.
    i = j > i + 1 ? j : i + 1;
  }
}

QString ParseSQLText(const QString& SQL, QStringList& Names)
{
  Names.clear();
  QVarLengthArray<std::pair<qsizetype, qsizetype>, 16> markers;
  ForEachMarker(SQL, [&](qsizetype From, qsizetype To) { markers.append({From, To}); });
  if (markers.isEmpty())
    return SQL;
  // each ":NAME" becomes "?": the text's size is known before it is written
  qsizetype size = SQL.size();
  // Each marker shrinks to one character: ":COD" spans 4, so 3 are taken off.
  for (const auto& [at, to] : markers)
    size -= to - at - 1;
  // The buffer starts uninitialized, so the size above must equal exactly what the copies below
  // write: the text between markers, one "?" for each, and the tail.
  QString out(size, Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(out.data());
  const char16_t* src = QStringView(SQL).utf16();
  Names.reserve(markers.size());
  qsizetype from = 0;
  for (const auto& [at, to] : markers) {
    d = std::copy(src + from, src + at, d);
    *d++ = u'?';
    Names.append(QStringView(src + at + 1, to - at - 1).toString());
    from = to;
  }
  std::copy(src + from, src + SQL.size(), d);
  return out;
}

}  // namespace

QString TParams::ReplaceMarkers(const QString& SQL, const std::function<QString(const QString& Name)>& Replace)
{
  QString out;  // made at the first marker replaced
  // the text from Copiado on is copied as it stands when a marker or the end is met
  qsizetype copiado = 0;
  bool replaced = false;
  ForEachMarker(SQL, [&](qsizetype From, qsizetype To) {
    const QString r = Replace(SQL.mid(From + 1, To - From - 1));
    // Copiado is not moved, so the kept marker goes out with the next stretch of text copied. An
    // empty result that is not null removes the marker instead.
    if (r.isNull())
      return;
    if (!replaced)
      out.reserve(SQL.size());
    replaced = true;
    out += QStringView(SQL).mid(copiado, From - copiado);
    out += r;
    copiado = To;
  });
  if (!replaced)
    return SQL;
  out += QStringView(SQL).mid(copiado);
  return out;
}

QString TParams::ParseSQL(const QString& SQL, QStringList& Names) { return QxParseStatement(SQL, Names, nullptr); }

QString QxParseStatement(const QString& SQL, QStringList& Names, const TSqlBackend* Backend)
{
  // statements repeat: the parse of a text is kept
  struct TParsed {
    QString Out;
    QStringList Names;
  };
  // Each thread has its own cache, so no lock is needed, and a text is parsed once per thread
  // while its entry lasts.
  thread_local QHash<THashedText, TParsed> cache;
  const THashedText key = QxHashedText(SQL);
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) {
    Names = it->Names;
    return it->Out;
  }
  // The cache is emptied whole at 512 texts, which bounds its memory when statements are built
  // with ever-changing literals.
  if (cache.size() >= 512)
    cache.clear();
  QString out;
  // The backend, when given, has the first try at the text; if it declines, the general parse runs
  // and clears Names before filling it.
  if (!Backend || !Backend->AdaptNamedStatement(SQL, out, Names))
    out = ParseSQLText(SQL, Names);
  cache.insert(key, TParsed{out, Names});
  return out;
}

// With DoCreate, all earlier parameters and their values are destroyed, even when the text has no
// markers; without it the list is untouched. New parameters are untyped, so the first value that
// is not null types them. For a name standing twice, ParamByName reaches only the first parameter,
// and the second must be set by position.
QString TParams::ParseSQL(const QString& SQL, bool DoCreate)
{
  QStringList names;
  const QString out = ParseSQL(SQL, names);
  if (DoCreate) {
    Clear();
    for (const QString& name : names)
      CreateParam(ftUnknown, name, ptInput);
  }
  return out;
}
