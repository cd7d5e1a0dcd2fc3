/*
 * Gives dataset fields their typed behaviour: a stored QVariant is converted, formatted, parsed,
 * range-checked and handed back to the dataset in the form its field type keeps. Reads go from
 * RawValue through the virtual ConvertValue to the AsXxx accessors, and writes go from ParseText
 * or an AsXxx setter through SetValue, which converts before the dataset is touched. The
 * converters expect a value that is not null, since Value and SetValue filter nulls first. Name
 * lookups pass through per-thread slots and per-list indexes, tied together by a generation number
 * that must change whenever a list of fields changes. The qxdb functions at the end predict what
 * ConvertValue would do, so they have to be kept in step with it.
 */
#include "TField.h"
#include "DbValues.h"
#include "StoredForm.h"
#include "TDataSet.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <atomic>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <utility>

namespace {

// The families of value that the converters tell apart. Integers of every width share Int or UInt,
// so a converter needs one case for all of them.
enum class VK { Null, String, Int, UInt, Float, Bool, Date, Time, DateTime, Bytes, Curr, Other };

// Null is tested before the type, so a null that still carries a type is sorted as Null and not by
// that type.
VK Kind(const QVariant& v)
{
  if (qxdb::IsNullV(v))
    return VK::Null;
  switch (v.typeId()) {
  case QMetaType::QString:
  case QMetaType::QChar: return VK::String;
  case QMetaType::Int:
  case QMetaType::Short:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::SChar:
  case QMetaType::Char: return VK::Int;
  case QMetaType::UInt:
  case QMetaType::UShort:
  case QMetaType::ULong:
  case QMetaType::ULongLong:
  case QMetaType::UChar: return VK::UInt;
  case QMetaType::Double:
  case QMetaType::Float: return VK::Float;
  case QMetaType::Bool: return VK::Bool;
  case QMetaType::QDate: return VK::Date;
  case QMetaType::QTime: return VK::Time;
  case QMetaType::QDateTime: return VK::DateTime;
  case QMetaType::QByteArray: return VK::Bytes;
  default:
    // The id of Currency is given at run time, so it cannot be a case label and is compared here.
    if (v.typeId() == qMetaTypeId<Currency>())
      return VK::Curr;
    return VK::Other;
  }
}

using qxdb::kSerialBase;

// Keeps the date and the clock reading and drops the zone: 14:30 in UTC becomes 14:30 local, with
// no shift of hours.
QDateTime LocalDateTime(const QDateTime& dt)
{
  if (dt.timeSpec() == Qt::LocalTime)
    return dt;
  return QDateTime(dt.date(), dt.time());
}

// Writes money with a decimal comma, the form ParseCurrency reads back: 1234.56 gives 1234,56,
// without thousands separators.
QString CurrencyText(Currency c)
{
  QString s = c.ToString();
  s.replace(u'.', u',');
  return s;
}

// Decides what a dot means before parsing. With a comma present, dots are thousands: 1.234,56
// becomes 1234.56. With several dots and no comma they are thousands too: 1.234.567 becomes
// 1234567. A single dot alone stays the decimal point, so 1.234 is a little over one.
bool ParseCurrency(const QString& Text, Currency& Out)
{
  QString t = Text.trimmed();
  if (t.contains(u',')) {
    t.remove(u'.');
    t.replace(u',', u'.');
  } else if (t.count(u'.') > 1) {
    t.remove(u'.');
  }
  if (Currency::TryParse(t, Out))
    return true;
  // The last resort goes through a double, starting again from the untouched text, so forms that
  // only TryStrToFloat knows are still accepted.
  double d;
  if (DbConvert::TryStrToFloat(Text, d)) {
    Out = Currency(d);
    return true;
  }
  return false;
}

// Accepts whole numbers without thousands separators. Out is written even on failure, so the
// result must be tested before Out is used.
bool ParseInt(const QString& Text, qint64& Out)
{
  bool ok = false;
  Out = Text.trimmed().toLongLong(&ok);
  return ok;
}

// Like the two functions below it never returns, and callers rely on that: they go on to use the
// parsed variable with no else branch.
[[noreturn]] void InvalidInteger(const QString& s)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(s));
}

[[noreturn]] void InvalidFloat(const QString& s)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(s));
}

[[noreturn]] void InvalidDate(const QString& s)
{
  throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(s));
}

// Generic readings of a value of any kind.
QString VariantText(const QVariant& v)
{
  // Uses fixed patterns for dates and times, so the text does not vary with the machine's locale.
  // Bytes are read as Latin-1, one character for each byte.
  switch (Kind(v)) {
  case VK::Null: return QString();
  case VK::Float: return DbConvert::FloatToStr(v.toDouble());
  case VK::Curr: return CurrencyText(v.value<Currency>());
  case VK::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case VK::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  case VK::Time: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
  case VK::DateTime: return DbConvert::DateTimeToStr(v.toDateTime());
  case VK::Bytes: return QString::fromLatin1(v.toByteArray());
  default: return v.toString();
  }
}

// Reads a value of any kind as a double, with null as 0. Text must be a number or it raises
// EConvertError.
double VariantFloat(const QVariant& v)
{
  switch (Kind(v)) {
  case VK::Null: return 0;
  case VK::Curr: return v.value<Currency>().ToDouble();
  case VK::Bool: return v.toBool() ? 1 : 0;
  case VK::Date:
  case VK::Time:
  case VK::DateTime: {
    const VK k = Kind(v);
    // A date gets midnight and a time is placed on kSerialBase, so that all three kinds go through
    // the same serial conversion.
    QDateTime dt = k == VK::Date   ? QDateTime(v.toDate(), QTime(0, 0))
                   : k == VK::Time ? QDateTime(kSerialBase, v.toTime())
                                   : v.toDateTime();
    return DbConvert::DateTimeToSerial(dt);
  }
  case VK::String: {
    double d;
    if (!DbConvert::TryStrToFloat(v.toString(), d))
      InvalidFloat(v.toString());
    return d;
  }
  default: return v.toDouble();
  }
}

// Whole-number reading of any kind. Floats and money are rounded, dates are cut to their day, and
// text must already be a whole number, so 12,5 as text raises.
qint64 VariantInt(const QVariant& v)
{
  switch (Kind(v)) {
  case VK::Null: return 0;
  case VK::Float: return qRound64(v.toDouble());
  case VK::Curr: {
    const qint64 r = v.value<Currency>().Raw();
    // Raw counts ten-thousandths, so adding 5000 before dividing rounds a half away from zero. 2.5
    // is raw 25000, and 30000 / 10000 gives 3. The negative branch works on the positive amount,
    // because integer division cuts towards zero, and -2.5 gives -3.
    return r >= 0 ? (r + 5000) / 10000 : -((-r + 5000) / 10000);
  }
  case VK::Bool: return v.toBool() ? 1 : 0;
  case VK::String: {
    qint64 i;
    if (!ParseInt(v.toString(), i))
      InvalidInteger(v.toString());
    return i;
  }
  case VK::Date:
  case VK::Time:
  // The cast drops the time of day instead of rounding it: a serial of 45000.75 gives 45000, the
  // same day.
  case VK::DateTime: return qint64(VariantFloat(v));
  default: return v.toLongLong();
  }
}

// Integers and text reach money without passing through a double where they can, which keeps their
// decimals exact. The other kinds go through VariantFloat.
Currency VariantCurrency(const QVariant& v)
{
  switch (Kind(v)) {
  case VK::Null: return Currency();
  case VK::Curr: return v.value<Currency>();
  case VK::Int:
  case VK::UInt: return Currency::FromInt(v.toLongLong());
  case VK::String: {
    Currency c;
    if (!ParseCurrency(v.toString(), c))
      InvalidFloat(v.toString());
    return c;
  }
  default: return Currency(VariantFloat(v));
  }
}

// Null gives an invalid QDateTime, which callers have to test. Numbers are taken as serial dates,
// and text that is no date raises.
QDateTime VariantDateTime(const QVariant& v)
{
  switch (Kind(v)) {
  case VK::Null: return QDateTime();
  case VK::Date: return QDateTime(v.toDate(), QTime(0, 0));
  case VK::Time: return QDateTime(kSerialBase, v.toTime());
  case VK::DateTime: return LocalDateTime(v.toDateTime());
  case VK::String: {
    QDateTime dt;
    if (!DbConvert::TryStrToDateTime(v.toString(), dt))
      InvalidDate(v.toString());
    return dt;
  }
  case VK::Int:
  case VK::UInt:
  case VK::Float:
  case VK::Curr: return DbConvert::SerialToDateTime(VariantFloat(v));
  default: {
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid())
      InvalidDate(v.toString());
    return dt;
  }
  }
}

// Only the first character counts, in either case: Sim, yes, True and 1 are true. Other text is
// false and raises nothing, unlike TBooleanField::ParseText.
bool TextToBool(const QString& s)
{
  if (s.isEmpty())
    return false;
  const QChar c = s.at(0).toUpper();
  return c == u'T' || c == u'Y' || c == u'S' || c == u'1';
}

// One source for the whole process, null when there is none. SetCaptionSource swaps it and returns
// the previous one, so a caller can put that back.
TField::TCaptionSource gCaptionSource = nullptr;

}  // namespace

// ---- TField ----

TField::TCaptionSource TField::SetCaptionSource(TCaptionSource Source) { return std::exchange(gCaptionSource, Source); }

// The field's own label wins, then the caption source, then the field name. An empty caption from
// the source counts as no answer. Error messages use this name too.
QString TField::DisplayName() const
{
  if (!DisplayLabel.isEmpty())
    return DisplayLabel;
  if (gCaptionSource)
    if (QString caption = gCaptionSource(this); !caption.isEmpty())
      return caption;
  return FieldName;
}

// A dataset as owner also becomes the field's dataset. This runs in the base constructor, so
// AttachField sees the field before a descendant's constructor has set its DataType and Size.
TField::TField(QObject* Owner) : QObject(Owner)
{
  if (auto* ds = qobject_cast<TDataSet*>(Owner))
    SetDataSet(ds);
}

// Detaches without the CheckInactive that SetDataSet makes, as a destructor cannot refuse to go
// on.
TField::~TField()
{
  if (FDataSet)
    FDataSet->DetachField(this);
}

void TField::SetDataSet(TDataSet* DataSet)
{
  if (DataSet == FDataSet)
    return;
  // Both datasets are checked before anything changes, so when one of them refuses, the field
  // stays attached where it was.
  if (DataSet)
    DataSet->CheckInactive();
  if (FDataSet) {
    FDataSet->CheckInactive();
    FDataSet->DetachField(this);
  }
  // The new pointer is not stored here; that is left to AttachField. With a null DataSet the field
  // simply ends up with none.
  FDataSet = nullptr;
  if (DataSet)
    DataSet->AttachField(this);
}

int TField::Index() const { return FDataSet ? FDataSet->Fields()->IndexOf(this) : -1; }

// Does nothing without a dataset. Value is brought into the list's range: in a list of 5 fields, 9
// becomes 4 and -1 becomes 0.
void TField::SetIndex(int Value)
{
  if (!FDataSet)
    return;
  auto& list = FDataSet->Fields()->FList;
  // What lookups remember has to go before the move: of two fields with the same name the first
  // one is found, and moving may change which that is.
  FDataSet->Fields()->Forget();
  const int from = list.indexOf(this);
  const int to = qBound(0, Value, int(list.size()) - 1);
  if (from >= 0 && from != to) {
    list.move(from, to);
    FDataSet->DataEvent(deFieldListChange);
  }
}

// A data field follows its dataset. Fields of the other kinds can be written only while the
// dataset is in dsCalcFields, when their values are being worked out.
bool TField::CanModify() const
{
  if (ReadOnly || !FDataSet)
    return false;
  return FieldKind == fkData ? FDataSet->CanModify() : FDataSet->State() == dsCalcFields;
}

// Widths are in characters and fit the longest usual text: 11 holds -2147483648, 6 holds -32768,
// 10 holds dd/MM/yyyy and 19 holds a date with hh:mm:ss. An explicit DisplayWidth comes first.
int TField::GetDisplayWidth() const
{
  if (DisplayWidth > 0)
    return DisplayWidth;
  switch (DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString: return Size > 0 ? Size : 20;
  case ftSmallint: return 6;
  case ftWord: return 5;
  case ftInteger:
  case ftAutoInc: return 11;
  case ftLargeint: return 15;
  case ftBoolean: return 5;
  case ftDate: return 10;
  case ftTime: return 8;
  case ftDateTime: return 19;
  default: return 10;
  }
}

// While Validate runs this gives the proposed value, so every accessor an OnValidate handler calls
// sees the new value and not the stored one. The result is a reference to storage owned elsewhere:
// use it before anything changes the record.
const QVariant& TField::RawValue() const
{
  if (FValidating)
    return FProposed;
  if (!FDataSet)
    throw EDatabaseError(QStringLiteral("Campo '%1' não tem conjunto de dados").arg(DisplayName()));
  return FDataSet->FieldValueRef(this);
}

// The stored form may differ from the field's own: a double stored under a TBCDField comes out as
// Currency. Null is returned as an invalid QVariant and never reaches ConvertValue, which several
// types would answer by raising.
QVariant TField::Value() const
{
  const QVariant& v = RawValue();
  if (qxdb::IsNullV(v))
    return QVariant();
  return ConvertValue(v);
}

bool TField::IsNull() const
{
  // what Kind calls null, without sorting the value's type
  return qxdb::IsNullV(RawValue());
}

// Conversion comes before SetFieldData, so a value of the wrong type or out of range raises with
// the record unchanged. Every kind of null is passed on as an invalid QVariant.
void TField::SetValue(const QVariant& Value)
{
  if (!FDataSet)
    throw EDatabaseError(QStringLiteral("Campo '%1' não tem conjunto de dados").arg(DisplayName()));
  const QVariant v = qxdb::IsNullV(Value) ? QVariant() : ConvertValue(Value);
  FDataSet->SetFieldData(this, v);
}

// Value must already be in the field's own form, as it becomes what RawValue returns during the
// handler. A handler refuses the value by throwing.
void TField::Validate(const QVariant& Value)
{
  if (!OnValidate)
    return;
  FProposed = Value;
  FValidating = true;
  try {
    OnValidate(this);
  } catch (...) {
    // The flag has to be cleared on this path too. Otherwise the field would go on returning the
    // refused value after the exception.
    FValidating = false;
    FProposed = QVariant();
    throw;
  }
  FValidating = false;
  FProposed = QVariant();
}

void TField::Change()
{
  if (OnChange)
    OnChange(this);
}

// The field travels as an integer in the event's argument, so the receiver has to cast it back to
// a TField pointer.
void TField::FocusControl()
{
  if (FDataSet)
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<qintptr>(this));
}

// Must always throw: many switches here end a group of cases with this call and have no break or
// return after it.
void TField::AccessError(const char* TypeName) const
{
  throw EDatabaseError(
      QStringLiteral("Não é possível acessar o campo '%1' como tipo %2").arg(DisplayName(), QLatin1String(TypeName)));
}

void TField::RangeError(const QString& Value, const QString& Min, const QString& Max) const
{
  throw EConvertError(QStringLiteral("%1 não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4")
                          .arg(Value, DisplayName(), Min, Max));
}

QVariant TField::ConvertValue(const QVariant& Value) const { return Value; }

QString TField::FormatValue(const QVariant& Value, bool) const { return VariantText(Value); }

// Empty text means NULL in the base class. TStringField overrides this, because an empty text is a
// value for it.
QVariant TField::ParseText(const QString& Text) const { return Text.isEmpty() ? QVariant() : QVariant(Text); }

QString TField::AsString() const
{
  // Text already held as text needs no conversion.
  if (DataType == ftString || DataType == ftMemo || DataType == ftFixedChar || DataType == ftWideString) {
    const QVariant& raw = RawValue();
    if (raw.typeId() == QMetaType::QString) {
      const QString* s = static_cast<const QString*>(raw.constData());
      // Text longer than Size leaves this short path and goes through Value, where TStringField
      // cuts it. A memo has no length limit, so its Size is not looked at.
      if (DataType == ftMemo || Size <= 0 || s->size() <= Size)
        return *s;
    }
  }
  const QVariant v = Value();
  if (qxdb::IsNullV(v))
    return QString();
  // Booleans and dates go through FormatValue in its editing form. Numbers do not, so a
  // DisplayFormat or EditFormat changes Text and DisplayText but not AsString.
  switch (DataType) {
  case ftBoolean:
  case ftDate:
  case ftTime:
  case ftDateTime: return FormatValue(v, false);
  default: return VariantText(v);
  }
}

void TField::SetAsString(const QString& Value) { SetValue(ParseText(Value)); }

// A stored int is returned as it is. Anything else is read as 64 bits and checked, so a large
// value such as 3000000000 raises instead of wrapping round.
int TField::AsInteger() const
{
  const QVariant& raw = RawValue();
  if (raw.typeId() == QMetaType::Int)
    return *static_cast<const int*>(raw.constData());
  const qint64 v = AsLargeInt();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    RangeError(QString::number(v), QString::number(std::numeric_limits<int>::min()),
               QString::number(std::numeric_limits<int>::max()));
  return int(v);
}

void TField::SetAsInteger(int Value) { SetValue(QVariant(Value)); }

qint64 TField::AsLargeInt() const
{
  // These two short paths return before Value is called, so ConvertValue and its MinValue and
  // MaxValue check do not run for a value held as int or qlonglong.
  const QVariant& raw = RawValue();
  if (raw.typeId() == QMetaType::Int)
    return *static_cast<const int*>(raw.constData());
  if (raw.typeId() == QMetaType::LongLong)
    return *static_cast<const qlonglong*>(raw.constData());
  const QVariant v = Value();
  switch (DataType) {
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes: AccessError("Integer");
  // Dates are refused by the field's type, although VariantInt could read one. AsFloat is the
  // accessor that gives a date as a number.
  case ftDate:
  case ftTime:
  case ftDateTime: AccessError("Integer");
  default: return VariantInt(v);
  }
}

void TField::SetAsLargeInt(qint64 Value) { SetValue(QVariant(Value)); }

double TField::AsFloat() const
{
  // Limited to number types, so that the refusals below still apply to the rest. A money column
  // stored as a double is returned directly here, without the step through Currency that Value
  // would make.
  switch (DataType) {
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftInteger:
  case ftSmallint:
  case ftLargeint:
  case ftWord:
  case ftAutoInc:
  case ftUnknown: {
    const QVariant& raw = RawValue();
    if (raw.typeId() == QMetaType::Double)
      return *static_cast<const double*>(raw.constData());
    break;
  }
  default: break;
  }
  // A boolean is refused although VariantFloat would read it as 1 or 0. Text and dates are
  // accepted, as a parsed number and as a serial.
  switch (DataType) {
  case ftBoolean:
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes: AccessError("Float");
  default: return VariantFloat(Value());
  }
}

void TField::SetAsFloat(double Value) { SetValue(QVariant(Value)); }

// Stricter than AsFloat, as dates are refused too. A null reads as zero money, so call IsNull when
// the difference matters.
Currency TField::AsCurrency() const
{
  switch (DataType) {
  case ftBoolean:
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes:
  case ftDate:
  case ftTime:
  case ftDateTime: AccessError("Currency");
  default: {
    // money held as money is read as it is
    const QVariant v = Value();
    if (v.typeId() == qMetaTypeId<Currency>() && !qxdb::IsNullV(v))
      return *static_cast<const Currency*>(v.constData());
    return VariantCurrency(v);
  }
  }
}

void TField::SetAsCurrency(Currency Value) { SetValue(QVariant::fromValue(Value)); }

// Chooses by the kind of the value and not by DataType, so a number or a text field can serve as a
// flag: any number but 0 is true and null is false. Dates and bytes raise.
bool TField::AsBoolean() const
{
  const QVariant v = Value();
  switch (Kind(v)) {
  case VK::Null: return false;
  case VK::Bool: return v.toBool();
  case VK::String: return TextToBool(v.toString());
  case VK::Int:
  case VK::UInt: return v.toLongLong() != 0;
  case VK::Float: return v.toDouble() != 0;
  case VK::Curr: return v.value<Currency>().Raw() != 0;
  default: AccessError("Boolean");
  }
}

// A text field gets T or F, which TextToBool reads back as true and false. Other fields get a bool
// for their own ConvertValue to accept or refuse.
void TField::SetAsBoolean(bool Value)
{
  if (DataType == ftString || DataType == ftFixedChar || DataType == ftWideString)
    SetValue(Value ? QStringLiteral("T") : QStringLiteral("F"));
  else
    SetValue(QVariant(Value));
}

// A null field gives an invalid QDateTime. SetAsDateTime turns an invalid one into NULL, so
// copying between two date fields keeps nulls.
QDateTime TField::AsDateTime() const
{
  switch (DataType) {
  case ftBoolean:
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes: AccessError("DateTime");
  default: return VariantDateTime(Value());
  }
}

QDate TField::AsDate() const
{
  // a date as read is its own day: no local date and time is built for it
  if (DataType == ftDate)
    if (const QVariant v = Value(); v.typeId() == QMetaType::QDate)
      return v.toDate();
  return AsDateTime().date();
}

void TField::SetAsDateTime(const QDateTime& Value) { SetValue(Value.isValid() ? QVariant(Value) : QVariant()); }

// The text for editing. With an OnGetText handler the handler decides alone, also for a null
// value, and t stays empty if it sets nothing. DisplayText is the same with the flag true.
QString TField::Text() const
{
  QString t;
  if (OnGetText)
    OnGetText(const_cast<TField*>(this), t, false);
  else
    t = IsNull() ? QString() : FormatValue(Value(), false);
  return t;
}

QString TField::DisplayText() const
{
  QString t;
  if (OnGetText)
    OnGetText(const_cast<TField*>(this), t, true);
  else
    t = IsNull() ? QString() : FormatValue(Value(), true);
  return t;
}

// An OnSetText handler replaces the storing altogether: unless it sets the value itself, the field
// does not change.
void TField::SetText(const QString& Value)
{
  if (OnSetText)
    OnSetText(this, Value);
  else
    SetValue(ParseText(Value));
}

QVariant TField::OldValue() const
{
  if (!FDataSet)
    return QVariant();
  const QVariant v = FDataSet->GetFieldOldValue(this);
  return qxdb::IsNullV(v) ? QVariant() : ConvertValue(v);
}

// Agrees with OldValue without handing out a copy. The second test is needed because a stored
// value that is not null can still convert to nothing, as an invalid QDate does in TDateField.
bool TField::OldIsNull() const
{
  if (!FDataSet)
    return true;
  const QVariant& v = FDataSet->FieldOldValueRef(this);
  if (qxdb::IsNullV(v))
    return true;
  const QVariant converted = ConvertValue(v);
  return !converted.isValid() || converted.isNull();
}

// True is certain, false only means not known to be equal: SameStoredValue answers false for two
// equal doubles, and for an int beside a qlonglong.
bool TField::HoldsOldValue() const
{
  if (!FDataSet)
    return false;
  return qxdb::SameStoredValue(RawValue(), FDataSet->FieldOldValueRef(this));
}

QVariant TField::NewValue() const { return Value(); }

// Converts as SetValue does, but writes through SetFieldNewValue, and without a dataset it does
// nothing instead of raising.
void TField::SetNewValue(const QVariant& Value)
{
  if (!FDataSet)
    return;
  FDataSet->SetFieldNewValue(this, qxdb::IsNullV(Value) ? QVariant() : ConvertValue(Value));
}

QVariant TField::CurValue() const
{
  if (!FDataSet)
    return QVariant();
  const QVariant v = FDataSet->GetFieldCurValue(this);
  return qxdb::IsNullV(v) ? QVariant() : ConvertValue(v);
}

// ---- TStringField ----

TStringField::TStringField(QObject* Owner) : TField(Owner)
{
  DataType = ftString;
  Size = 20;
}

// Returns the value untouched when it already fits, which shares its text. Longer text is cut
// without an error: with Size 5, abcdefg becomes abcde. Size 0 or less means no limit.
QVariant TStringField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::QString && !qxdb::IsNullV(Value) &&
      (Size <= 0 || static_cast<const QString*>(Value.constData())->size() <= Size))
    return Value;
  QString s = Value.typeId() == QMetaType::QString ? Value.toString() : VariantText(Value);
  if (Size > 0 && s.size() > Size)
    s.truncate(Size);
  return s;
}

QString TStringField::FormatValue(const QVariant& Value, bool Display) const
{
  // The mask applies to display only, so the text offered for editing is the stored one.
  const QString s = Value.toString();
  if (Display && !EditMask.isEmpty())
    return DbConvert::FormatMaskText(EditMask, s);
  return s;
}

// Returns the text even when it is empty, where the base class would give NULL.
QVariant TStringField::ParseText(const QString& Text) const { return Text; }

// ---- integer fields ----

TIntegerField::TIntegerField(QObject* Owner) : TField(Owner)
{
  DataType = ftInteger;
  Alignment = taRightJustify;
  // FLow and FHigh are the limits of the type itself. Descendants narrow or widen them in their
  // constructors, and they apply while MinValue and MaxValue are both zero.
  FLow = std::numeric_limits<int>::min();
  FHigh = std::numeric_limits<int>::max();
}

QVariant TIntegerField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::Int && DataType == ftInteger && MinValue == 0 && MaxValue == 0)
    return Value;
  // MinValue and MaxValue are taken as a pair: 0 and 100 allow 0 to 100, while 0 and 0 mean no
  // limits of their own and fall back to FLow and FHigh.
  const qint64 lo = (MinValue || MaxValue) ? MinValue : FLow;
  const qint64 hi = (MinValue || MaxValue) ? MaxValue : FHigh;
  // an int within the range is already the value a small field keeps
  if (Value.typeId() == QMetaType::Int && DataType != ftLargeint && !qxdb::IsNullV(Value)) {
    const int i = *static_cast<const int*>(Value.constData());
    if (i >= lo && i <= hi)
      return Value;
  }
  qint64 v;
  switch (Kind(Value)) {
  case VK::Date:
  case VK::Time:
  case VK::DateTime:
  case VK::Bytes: AccessError("Integer");
  case VK::Float: {
    const double d = Value.toDouble();
    // Checked before rounding, since 9.2e18 lies just under the largest qint64, and rounding a
    // double beyond that has no defined result.
    if (std::abs(d) > 9.2e18)
      RangeError(DbConvert::FloatToStr(d), QString::number(FLow), QString::number(FHigh));
    v = qRound64(d);
    break;
  }
  default: v = VariantInt(Value);
  }
  // Runs after rounding: 40000.4 in a smallint field becomes 40000 and raises with the range
  // -32768 to 32767.
  if (v < lo || v > hi)
    RangeError(QString::number(v), QString::number(lo), QString::number(hi));
  // Only a large field keeps 64 bits. The others store an int, the form that the short paths of
  // AsInteger and AsLargeInt look for.
  if (DataType == ftLargeint)
    return QVariant(v);
  return QVariant(int(v));
}

QString TIntegerField::FormatValue(const QVariant& Value, bool Display) const
{
  // An empty EditFormat falls back to DisplayFormat, so to edit in a plain form while displaying
  // another one both must be set. The float and BCD fields follow the same rule.
  const QString fmt = (Display || EditFormat.isEmpty()) ? DisplayFormat : EditFormat;
  if (fmt.isEmpty())
    return QString::number(Value.toLongLong());
  return DbConvert::FormatFloat(fmt, double(Value.toLongLong()));
}

QVariant TIntegerField::ParseText(const QString& Text) const
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return QVariant();
  qint64 v;
  if (!ParseInt(t, v))
    InvalidInteger(Text);
  // Returned as 64 bits with no range check; SetValue applies it afterwards through ConvertValue.
  return QVariant(v);
}

TSmallintField::TSmallintField(QObject* Owner) : TIntegerField(Owner)
{
  DataType = ftSmallint;
  FLow = -32768;
  FHigh = 32767;
}

TWordField::TWordField(QObject* Owner) : TIntegerField(Owner)
{
  DataType = ftWord;
  FLow = 0;
  FHigh = 65535;
}

// Keeps the int range of TIntegerField, but its DataType takes it past the first short path of
// ConvertValue and into the second.
TAutoIncField::TAutoIncField(QObject* Owner) : TIntegerField(Owner) { DataType = ftAutoInc; }

TLargeintField::TLargeintField(QObject* Owner) : TIntegerField(Owner)
{
  DataType = ftLargeint;
  FLow = std::numeric_limits<qint64>::min();
  FHigh = std::numeric_limits<qint64>::max();
}

// Short path for the form this field stores. An int goes on to the base method, which widens it to
// 64 bits.
QVariant TLargeintField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::LongLong && MinValue == 0 && MaxValue == 0)
    return Value;
  return TIntegerField::ConvertValue(Value);
}

// ---- float fields ----

TFloatField::TFloatField(QObject* Owner) : TField(Owner)
{
  DataType = ftFloat;
  Alignment = taRightJustify;
}

QVariant TFloatField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::Double)
    return Value;
  // Dates are accepted here and become serial numbers. Booleans and bytes raise.
  switch (Kind(Value)) {
  case VK::Bool:
  case VK::Bytes: AccessError("Float");
  default: return QVariant(VariantFloat(Value));
  }
}

namespace {
// Groups thousands for display only, so that text offered for editing holds no separators.
QString MoneyText(double v, bool Display)
{
  const QString fmt = Display ? QStringLiteral("#,##0.00") : QStringLiteral("0.00");
  return DbConvert::FormatFloat(fmt, v);
}
}  // namespace

// A format comes first, then IsCurrency with two decimals, then the plain number.
QString TFloatField::FormatValue(const QVariant& Value, bool Display) const
{
  const double v = VariantFloat(Value);
  const QString fmt = (Display || EditFormat.isEmpty()) ? DisplayFormat : EditFormat;
  if (!fmt.isEmpty())
    return DbConvert::FormatFloat(fmt, v);
  if (IsCurrency)
    return MoneyText(v, Display);
  return DbConvert::FloatToStr(v);
}

QVariant TFloatField::ParseText(const QString& Text) const
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return QVariant();
  double d;
  if (!DbConvert::TryStrToFloat(t, d))
    InvalidFloat(Text);
  return d;
}

namespace {

// A count for each thread, raised by DoubleAsMoney alone and read through DoublesTakenAsMoney. A
// float field read with AsCurrency converts in VariantCurrency and is not counted.
thread_local quint64 tDoublesTakenAsMoney = 0;

// A double (not null) as money: what VariantCurrency gives for it, without sorting its type.
QVariant DoubleAsMoney(const QVariant& Value)
{
  ++tDoublesTakenAsMoney;
  return QVariant::fromValue(Currency(*static_cast<const double*>(Value.constData())));
}

}  // namespace

TCurrencyField::TCurrencyField(QObject* Owner) : TFloatField(Owner)
{
  DataType = ftCurrency;
  IsCurrency = true;
}

QVariant TCurrencyField::ConvertValue(const QVariant& Value) const
{
  // Money is kept exact even when the column reads as a double.
  if (Value.typeId() == qMetaTypeId<Currency>())
    return Value;
  // a double straight to money, as the general reading below converts it
  if (Value.typeId() == QMetaType::Double && !qxdb::IsNullV(Value))
    return DoubleAsMoney(Value);
  // an int is money of no decimals
  if (Value.typeId() == QMetaType::Int && !qxdb::IsNullV(Value))
    return QVariant::fromValue(Currency::FromInt(*static_cast<const int*>(Value.constData())));
  // What is left is mainly text and the other integer widths. Booleans, bytes and dates are
  // refused here, because VariantCurrency would turn them into an amount.
  switch (Kind(Value)) {
  case VK::Bool:
  case VK::Bytes:
  case VK::Date:
  case VK::Time:
  case VK::DateTime: AccessError("Currency");
  default: return QVariant::fromValue(VariantCurrency(Value));
  }
}

TBCDField::TBCDField(QObject* Owner) : TField(Owner)
{
  DataType = ftBCD;
  Alignment = taRightJustify;
  Size = 4;
}

QVariant TBCDField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == qMetaTypeId<Currency>())
    return Value;
  // a double straight to money, as the general reading below converts it
  if (Value.typeId() == QMetaType::Double && !qxdb::IsNullV(Value))
    return DoubleAsMoney(Value);
  // an int is money of no decimals
  if (Value.typeId() == QMetaType::Int && !qxdb::IsNullV(Value))
    return QVariant::fromValue(Currency::FromInt(*static_cast<const int*>(Value.constData())));
  switch (Kind(Value)) {
  case VK::Bool:
  case VK::Bytes:
  case VK::Date:
  case VK::Time:
  case VK::DateTime: AccessError("BCD");
  default: return QVariant::fromValue(VariantCurrency(Value));
  }
}

QString TBCDField::FormatValue(const QVariant& Value, bool Display) const
{
  // Expects a value already converted to Currency, as Text and DisplayText pass it.
  const Currency c = Value.value<Currency>();
  const QString fmt = (Display || EditFormat.isEmpty()) ? DisplayFormat : EditFormat;
  if (!fmt.isEmpty())
    return DbConvert::FormatFloat(fmt, c.ToDouble());
  if (IsCurrency)
    return MoneyText(c.ToDouble(), Display);
  // With no format the text comes from the money itself and not from a double, so no decimals are
  // lost.
  return CurrencyText(c);
}

QVariant TBCDField::ParseText(const QString& Text) const
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return QVariant();
  Currency c;
  // Parsed straight to money, so typing 1.234,56 stores exactly 1234.56.
  if (!ParseCurrency(t, c))
    InvalidFloat(Text);
  return QVariant::fromValue(c);
}

// ---- TBooleanField ----

TBooleanField::TBooleanField(QObject* Owner) : TField(Owner) { DataType = ftBoolean; }

// A null raises here, as it does in the blob and bytes fields, so callers must filter nulls first.
// Empty text gives an invalid QVariant.
QVariant TBooleanField::ConvertValue(const QVariant& Value) const
{
  switch (Kind(Value)) {
  case VK::Bool: return Value;
  case VK::String: return ParseText(Value.toString());
  case VK::Int:
  case VK::UInt: return QVariant(Value.toLongLong() != 0);
  case VK::Float: return QVariant(Value.toDouble() != 0);
  case VK::Curr: return QVariant(Value.value<Currency>().Raw() != 0);
  default: AccessError("Boolean");
  }
}

QString TBooleanField::FormatValue(const QVariant& Value, bool) const
{
  // DisplayValues holds the true text and then the false one. With a single part, value(1) gives
  // an empty text for false instead of reading past the list.
  const QStringList parts = (DisplayValues.isEmpty() ? QStringLiteral("True;False") : DisplayValues).split(u';');
  if (Value.toBool())
    return parts.value(0);
  return parts.value(1);
}

QVariant TBooleanField::ParseText(const QString& Text) const
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return QVariant();
  const QStringList parts = DisplayValues.split(u';');
  // The field's own words are tried before the general ones and so override them: with
  // DisplayValues of N;S, the text N is true.
  if (!DisplayValues.isEmpty()) {
    if (t.compare(parts.value(0), Qt::CaseInsensitive) == 0)
      return true;
    if (t.compare(parts.value(1), Qt::CaseInsensitive) == 0)
      return false;
  }
  static const char* const kTrue[] = {"TRUE", "T", "SIM", "S", "Y", "YES", "1", "VERDADEIRO", "V"};
  static const char* const kFalse[] = {"FALSE", "F", "NÃO", "NAO", "N", "NO", "0", "FALSO"};
  const QString u = t.toUpper();
  // Compared as UTF-8, because one of the words has an accented letter. Text in neither list
  // raises, so a typing mistake is not stored as false.
  for (const char* s : kTrue)
    if (u == QString::fromUtf8(s))
      return true;
  for (const char* s : kFalse)
    if (u == QString::fromUtf8(s))
      return false;
  throw EConvertError(QStringLiteral("'%1' não é um valor booleano válido para o campo '%2'").arg(Text, DisplayName()));
}

// ---- date and time fields ----

TDateTimeField::TDateTimeField(QObject* Owner) : TField(Owner) { DataType = ftDateTime; }

QVariant TDateTimeField::ConvertValue(const QVariant& Value) const
{
  // An invalid date-time becomes NULL. A local one is returned as it is, and one in another time
  // spec keeps its clock reading and becomes local.
  if (Value.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = Value.toDateTime();
    if (!dt.isValid())
      return QVariant();
    return dt.timeSpec() == Qt::LocalTime ? Value : QVariant(LocalDateTime(dt));
  }
  if (Kind(Value) == VK::Bool || Kind(Value) == VK::Bytes)
    AccessError("DateTime");
  const QDateTime dt = VariantDateTime(Value);
  return dt.isValid() ? QVariant(dt) : QVariant();
}

QString TDateTimeField::FormatValue(const QVariant& Value, bool Display) const
{
  // Widens the QDate or QTime of the two descendants to a date-time, so one method can format all
  // three types. DisplayFormat is left out when editing.
  const QDateTime dt = VariantDateTime(Value);
  if (Display && !DisplayFormat.isEmpty())
    return DbConvert::FormatDateTime(DisplayFormat, dt);
  switch (DataType) {
  case ftDate: return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
  case ftTime: return dt.time().toString(QStringLiteral("hh:mm:ss"));
  default: return DbConvert::DateTimeToStr(dt);
  }
}

QVariant TDateTimeField::ParseText(const QString& Text) const
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return QVariant();
  QDateTime dt;
  if (!DbConvert::TryStrToDateTime(t, dt)) {
    // DataType only chooses the message here. The result is a full date-time for all three types,
    // and the descendant's ConvertValue cuts it to its part when it is set.
    if (DataType == ftDate)
      throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Text));
    if (DataType == ftTime)
      throw EConvertError(QStringLiteral("'%1' não é uma hora válida").arg(Text));
    InvalidDate(Text);
  }
  return dt;
}

TDateField::TDateField(QObject* Owner) : TDateTimeField(Owner) { DataType = ftDate; }

// Keeps the day alone: 5 March 14:30 is stored as 5 March. TTimeField keeps 14:30 from the same
// value.
QVariant TDateField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::QDate)
    return Value.toDate().isValid() ? Value : QVariant();
  const QVariant v = TDateTimeField::ConvertValue(Value);
  return v.isValid() ? QVariant(v.toDateTime().date()) : QVariant();
}

TTimeField::TTimeField(QObject* Owner) : TDateTimeField(Owner) { DataType = ftTime; }

QVariant TTimeField::ConvertValue(const QVariant& Value) const
{
  if (Value.typeId() == QMetaType::QTime)
    return Value.toTime().isValid() ? Value : QVariant();
  const QVariant v = TDateTimeField::ConvertValue(Value);
  return v.isValid() ? QVariant(v.toDateTime().time()) : QVariant();
}

// ---- blobs ----

TBlobField::TBlobField(QObject* Owner) : TField(Owner)
{
  DataType = ftBlob;
  Size = 0;
}

QVariant TBlobField::ConvertValue(const QVariant& Value) const
{
  switch (Kind(Value)) {
  case VK::Bytes: return Value;
  case VK::String: return Value.toString().toLatin1();
  default: AccessError("Blob");
  }
}

// Text held by a memo is given as UTF-8, while SaveToFile and SaveToStream write Latin-1. BlobSize
// counts these bytes, so an é counts as 2 there and takes 1 in the saved file.
QByteArray TBlobField::AsBytes() const
{
  const QVariant v = Value();
  return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

// A null array becomes NULL, while an empty array that is not null is passed on as a value.
void TBlobField::SetAsBytes(const QByteArray& Value) { SetValue(Value.isNull() ? QVariant() : QVariant(Value)); }

int TBlobField::BlobSize() const { return AsBytes().size(); }

void TBlobField::LoadFromFile(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw EDatabaseError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(FileName));
  const QByteArray data = f.readAll();
  // Latin-1 maps each byte to one character, so no content fails to decode, and SaveToFile turns
  // the same text back into the same bytes.
  if (DataType == ftMemo)
    SetValue(QString::fromLatin1(data));
  else
    SetAsBytes(data);
}

// Replaces an existing file. A null field leaves the file empty.
void TBlobField::SaveToFile(const QString& FileName) const
{
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EDatabaseError(QStringLiteral("Não foi possível criar o arquivo %1").arg(FileName));
  const QVariant v = Value();
  f.write(v.typeId() == QMetaType::QString ? v.toString().toLatin1() : v.toByteArray());
}

// Reads from the stream's present position to its end. The caller opens and positions the stream,
// and still owns it.
void TBlobField::LoadFromStream(QIODevice* Stream)
{
  const QByteArray data = Stream->readAll();
  if (DataType == ftMemo)
    SetValue(QString::fromLatin1(data));
  else
    SetAsBytes(data);
}

void TBlobField::SaveToStream(QIODevice* Stream) const
{
  const QVariant v = Value();
  Stream->write(v.typeId() == QMetaType::QString ? v.toString().toLatin1() : v.toByteArray());
}

QString TBlobField::FormatValue(const QVariant& Value, bool Display) const
{
  if (Display)
    return QStringLiteral("(BLOB)");
  return QString::fromLatin1(Value.toByteArray());
}

QVariant TBlobField::ParseText(const QString& Text) const
{
  return Text.isEmpty() ? QVariant() : QVariant(Text.toLatin1());
}

TMemoField::TMemoField(QObject* Owner) : TBlobField(Owner) { DataType = ftMemo; }

// Never raises for a type: bytes are decoded as UTF-8, and numbers, dates and booleans become
// their text.
QVariant TMemoField::ConvertValue(const QVariant& Value) const
{
  switch (Kind(Value)) {
  case VK::String: return Value;
  case VK::Bytes: return QString::fromUtf8(Value.toByteArray());
  default: return VariantText(Value);
  }
}

QString TMemoField::FormatValue(const QVariant& Value, bool Display) const
{
  // DisplayText comes here only when there is no handler, so it shows the placeholder. Text passes
  // false and gets the whole memo.
  if (Display && !OnGetText)
    return QStringLiteral("(MEMO)");
  return Value.toString();
}

QVariant TMemoField::ParseText(const QString& Text) const { return Text.isEmpty() ? QVariant() : QVariant(Text); }

// Stores bytes as TBlobField does, but descends from TField, so it has none of the file and stream
// methods.
TBytesField::TBytesField(QObject* Owner) : TField(Owner) { DataType = ftBytes; }

QVariant TBytesField::ConvertValue(const QVariant& Value) const
{
  switch (Kind(Value)) {
  case VK::Bytes: return Value;
  case VK::String: return Value.toString().toLatin1();
  default: AccessError("Bytes");
  }
}

QString TBytesField::FormatValue(const QVariant& Value, bool) const { return QString::fromLatin1(Value.toByteArray()); }

QVariant TBytesField::ParseText(const QString& Text) const
{
  return Text.isEmpty() ? QVariant() : QVariant(Text.toLatin1());
}

// Inherits the base ConvertValue, so it keeps a value of any type exactly as given.
TVariantField::TVariantField(QObject* Owner) : TField(Owner) { DataType = ftUnknown; }

// Builds the field class that serves a column type; a type with no class of its own gets a
// TVariantField. A dataset as Owner attaches the field during construction, so it must be
// inactive.
TField* CreateFieldOfType(TFieldType DataType, QObject* Owner)
{
  TField* f = nullptr;
  switch (DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString: f = new TStringField(Owner); break;
  case ftSmallint: f = new TSmallintField(Owner); break;
  case ftInteger: f = new TIntegerField(Owner); break;
  case ftWord: f = new TWordField(Owner); break;
  case ftAutoInc: f = new TAutoIncField(Owner); break;
  case ftLargeint: f = new TLargeintField(Owner); break;
  case ftBoolean: f = new TBooleanField(Owner); break;
  case ftFloat: f = new TFloatField(Owner); break;
  case ftCurrency: f = new TCurrencyField(Owner); break;
  case ftBCD: f = new TBCDField(Owner); break;
  case ftDate: f = new TDateField(Owner); break;
  case ftTime: f = new TTimeField(Owner); break;
  case ftDateTime: f = new TDateTimeField(Owner); break;
  case ftMemo:
  case ftFmtMemo: f = new TMemoField(Owner); break;
  case ftBlob:
  case ftGraphic:
  case ftParadoxOle:
  case ftDBaseOle:
  case ftTypedBinary: f = new TBlobField(Owner); break;
  case ftBytes:
  case ftVarBytes: f = new TBytesField(Owner); break;
  case ftDataSet: f = new TDataSetField(Owner); break;
  default: f = new TVariantField(Owner); break;
  }
  // One class serves several types and its constructor sets only its main one: a TStringField made
  // for ftFixedChar starts as ftString and gets its real type here.
  f->DataType = DataType == ftUnknown ? ftUnknown : DataType;
  return f;
}

// ---- TFields ----

TField* TFields::Fields(int Index) const
{
  if (Index < 0 || Index >= FList.size())
    throw EDatabaseError(QStringLiteral("Índice de campo fora dos limites: %1").arg(Index));
  return FList.at(Index);
}

// One counter for all lists and threads, so no two lists ever share a number, not even a new list
// at the address of a freed one. The first number is 1, which leaves 0 for a list not yet
// numbered.
quint64 TFields::NewGeneration()
{
  static std::atomic<quint64> ultima{0};
  return ++ultima;
}

void TFields::Added(TField* Field) const
{
  FGeneration = NewGeneration();
  // An index already built is extended instead of rebuilt. An existing name is left alone, since
  // the first field of a name is the one to be found.
  if (FIndexed && !FByName.contains(Field->FieldName))
    FByName.insert(Field->FieldName, Field);
}

namespace {

// The field a text without storage of its own (a QStringLiteral, in the program while it
// runs) found last in a list of fields, by the list's generation and the text's address. A
// slot is taken only while the field still has that very name, so any text is safe here.
struct TTextSlot {
  quint64 Generation = 0;
  const QChar* Text = nullptr;
  TField* Field = nullptr;
};

// Must stay a power of two: TextSlotIndex masks with this number less one, which gives 0 to 1023.
constexpr size_t kTextSlots = 1024;

thread_local TTextSlot tTextSlots[kTextSlots];

Q_ALWAYS_INLINE size_t TextSlotIndex(quint64 Generation, const QChar* Text)
{
  // Mixes the address with the generation, so the same literal used on two lists usually falls in
  // different slots. A clash costs only a slower lookup, because the slot's contents are checked
  // before use.
  const quint64 p = quint64(quintptr(Text));
  return ((p >> 3) ^ (p >> 13) ^ ((Generation * 0x9E3779B97F4A7C15ull) >> 40)) & (kTextSlots - 1);
}

}  // namespace

TField* TFields::FindField(const QString& FieldName) const
{
  // A text with storage of its own goes by name, as its address may later hold another text. So
  // does a lookup in a list whose generation is still 0, the number that marks an empty slot.
  if (FieldName.data_ptr().isMutable() || FieldName.isEmpty() || FGeneration == 0)
    return FindFieldByName(FieldName);
  TTextSlot& slot = tTextSlots[TextSlotIndex(FGeneration, FieldName.constData())];
  // The generation has to be compared first: it proves the field is still in this list, and only
  // then may slot.Field be followed. The name is compared last, as a field can be renamed without
  // a new generation.
  if (slot.Generation == FGeneration && slot.Text == FieldName.constData() && slot.Field->FieldName == FieldName)
    return slot.Field;
  TField* f = FindFieldByName(FieldName);
  // A field found by another spelling is not kept, since the name test above would refuse it each
  // time.
  if (f && f->FieldName == FieldName)
    slot = {FGeneration, FieldName.constData(), f};
  return f;
}

// Fills the index from a const method, so a list must not be searched by two threads at once.
// Returns null when no field has the name in any case.
TField* TFields::FindFieldByName(const QString& FieldName) const
{
  // Names are nearly always written as declared: an exact match first.
  for (int round = 0; round < 2; ++round) {
    // The second round serves an index made old by a rename. If A was renamed to B, looking for A
    // finds an entry whose field is now B, and the index is rebuilt once.
    if (!FIndexed || round == 1) {
      // from the last field back, so that the first of a name is the one left, each name
      // hashed once into a table made to size
      FByName.clear();
      FByName.reserve(FList.size());
      for (auto f = FList.crbegin(); f != FList.crend(); ++f)
        FByName.insert((*f)->FieldName, *f);
      FIndexed = true;
    }
    const auto it = FByName.constFind(FieldName);
    // A name the index lacks is not yet missing: it may differ in case or come from a rename, so
    // the pass over the list decides.
    if (it == FByName.cend())
      break;
    if ((*it)->FieldName == FieldName)
      return *it;
  }
  // one pass: the exact name wins, else the first name equal but for case
  TField* semCaixa = nullptr;
  // An exact name further on still beats an earlier one of another case. With Id and ID in the
  // list, ID finds the second and id finds the first.
  for (TField* f : FList) {
    if (f->FieldName.size() != FieldName.size())
      continue;
    if (f->FieldName == FieldName)
      return f;
    if (!semCaixa && SameNameWithoutCase(f->FieldName, FieldName))
      semCaixa = f;
  }
  return semCaixa;
}

namespace {

// The field a literal found last in a list of fields, by the list's generation (given to no
// other list, and changed when a field joins, leaves or moves) and the literal's address:
// most lookups end here, without hashing. The slot knows where the field's name was and how
// long, and a text kept beside it shares that name: while the field's name is that very text
// (same characters in the same place) it cannot have changed, since a shared text is copied
// before any change.
struct TLiteralSlot {
  quint64 Generation = 0;
  const char* Literal = nullptr;
  TField* Field = nullptr;
  const QChar* Name = nullptr;
  qsizetype Length = 0;
  bool Shared = false;  // the name has storage of its own (a literal's is compared by its characters)
};

// A power of two as well, for the mask in LiteralSlotIndex. It is also the number of texts kept
// for each thread in TNomesGuardados.
constexpr size_t kLiteralSlots = 4096;

thread_local TLiteralSlot tLiteralSlots[kLiteralSlots];

Q_ALWAYS_INLINE size_t LiteralSlotIndex(quint64 Generation, const char* Name)
{
  const quint64 p = quint64(quintptr(Name));
  return ((p >> 3) ^ (p >> 13) ^ ((Generation * 0x9E3779B97F4A7C15ull) >> 40)) & (kLiteralSlots - 1);
}

Q_ALWAYS_INLINE bool MesmoNomeGuardado(const TLiteralSlot& Slot, const char* Literal)
{
  // Follows Slot.Field, so the caller must have matched the generation before calling.
  const QString& nome = Slot.Field->FieldName;
  if (nome.constData() != Slot.Name || nome.size() != Slot.Length)
    return false;
  return Slot.Shared || SameNameAsLatin1(nome, Literal);
}

// The texts the slots keep; once they are gone (the thread ending) the slots are emptied and
// no more are filled.
thread_local bool tNomesDescartados = false;

// Holding a second reference to each name keeps its storage from being freed or changed in place.
// A renamed field therefore has its text at another address, and comparing addresses is enough to
// notice it.
struct TNomesGuardados {
  QString Nomes[kLiteralSlots];
  ~TNomesGuardados()
  {
    tNomesDescartados = true;
    for (TLiteralSlot& s : tLiteralSlots)
      s = TLiteralSlot();
  }
};

// Fills the slot at Index with Field as found for Literal, keeping its name's text.
void GuardaLiteral(size_t Index, quint64 Generation, const char* Literal, TField* Field)
{
  // Once the thread's texts are destroyed they must not be touched again, so lookups made late in
  // the thread's end go on without slots.
  if (tNomesDescartados)
    return;
  // Created at the first slot a thread fills, so threads that never look up a field by literal do
  // not pay for the table.
  thread_local TNomesGuardados guardados;
  QString& nome = guardados.Nomes[Index];
  // The text and the slot at one index are replaced together. The old text is released here, and
  // the next line overwrites the slot that relied on it.
  nome = Field->FieldName;
  tLiteralSlots[Index] = {Generation, Literal, Field, nome.constData(), nome.size(), nome.data_ptr().isMutable()};
}

}  // namespace

namespace {

// FindFieldLatin1 of a literal its slot does not hold: through the list's index of literals,
// else by name.
Q_NEVER_INLINE TField* FindFieldLatin1Indice(const TFields& Fields, QHash<const char*, TField*>& PorLiteral,
                                             quint64& GeracaoLiterais, quint64 Geracao, size_t Indice,
                                             const char* FieldName)
{
  // Pointers kept for an earlier generation may belong to fields that have left the list, so they
  // are dropped before the index is read.
  if (GeracaoLiterais != Geracao) {
    PorLiteral.clear();
    GeracaoLiterais = Geracao;
  }
  // Keyed by address and not by characters, so the same name written in two places may have two
  // entries. The name is checked again because the field may have been renamed.
  const auto it = PorLiteral.constFind(FieldName);
  if (it != PorLiteral.cend() && SameNameAsLatin1((*it)->FieldName, FieldName)) {
    GuardaLiteral(Indice, Geracao, FieldName, *it);
    return *it;
  }
  const QLatin1StringView nome(FieldName);
  TField* f = Fields.FindField(QString(nome));
  // only a field of that very name is kept: another spelling is looked up each time
  if (f && f->FieldName == nome) {
    PorLiteral.insert(FieldName, f);
    GuardaLiteral(Indice, Geracao, FieldName, f);
  }
  return f;
}

}  // namespace

// FieldName must be a literal, or text whose address and characters never change: when the slot's
// name is shared, a hit compares only addresses and not the characters passed in.
TField* TFields::FindFieldLatin1(const char* FieldName) const
{
  const size_t indice = LiteralSlotIndex(FGeneration, FieldName);
  const TLiteralSlot& slot = tLiteralSlots[indice];
  // The order matters, since MesmoNomeGuardado follows the field pointer and needs the generation
  // matched first. The test against 0 refuses empty slots for a list not yet numbered.
  if (Q_LIKELY(slot.Generation == FGeneration && slot.Literal == FieldName && slot.Generation != 0 &&
               MesmoNomeGuardado(slot, FieldName)))
    return slot.Field;
  return FindFieldLatin1Indice(*this, FByLiteral, FLiteralGeneration, FGeneration, indice, FieldName);
}

// The raising form of FindField, for callers that cannot go on without the field.
TField* TFields::FieldByName(const QString& FieldName) const
{
  TField* f = FindField(FieldName);
  if (!f)
    throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(FieldName));
  return f;
}

TField* TFields::FieldByNumber(int FieldNo) const
{
  for (TField* f : FList)
    if (f->FFieldNo == FieldNo)
      return f;
  return nullptr;
}

void TFields::GetFieldNames(QStringList& List) const
{
  List.clear();
  for (TField* f : FList)
    List.append(f->FieldName);
}

// ---- TFieldDefs ----

namespace {
// Counted apart from the lists of fields. Clear and both Add methods take a new number, so whoever
// remembers one can tell that the definitions have changed.
quint64 NewDefsGeneration()
{
  static std::atomic<quint64> last{0};
  return ++last;
}
}  // namespace

void TFieldDefs::Clear()
{
  FList.clear();
  FGeneration = NewDefsGeneration();
}

// The reference returned is good only until the list changes again. Changes made through it do not
// alter the generation.
TFieldDef& TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
  FGeneration = NewDefsGeneration();
  TFieldDef d;
  d.Name = Name;
  d.DataType = DataType;
  d.Size = Size;
  d.Required = Required;
  d.FieldNo = FList.size() + 1;
  FList.append(d);
  return FList.last();
}

TFieldDef& TFieldDefs::Add(const TFieldDef& Def)
{
  FGeneration = NewDefsGeneration();
  FList.append(Def);
  // The number comes from the position, counted from 1, and replaces the one in Def: the third
  // definition gets 3, as in the other Add.
  FList.last().FieldNo = FList.size();
  return FList.last();
}

bool TFieldDef::operator==(const TFieldDef& Other) const
{
  // one def seen through two lists that share it
  if (this == &Other)
    return true;
  // FieldNo is left out, so equal columns at different positions compare as equal.
  return Name == Other.Name && DataType == Other.DataType && Size == Other.Size && Precision == Other.Precision &&
         Required == Other.Required && ChildDefs == Other.ChildDefs && MasterFields == Other.MasterFields &&
         DetailFields == Other.DetailFields;
}

int TFieldDefs::IndexOf(const QString& Name) const
{
  // names of another length never match in any case: most columns are passed over by their length
  const qsizetype n = Name.size();
  for (int i = 0; i < FList.size(); ++i) {
    const QString& nome = FList.at(i).Name;
    if (nome.size() == n && nome.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

// The pointer leads into the list and holds until the next change to it. Like IndexOf it ignores
// case and gives the first match.
const TFieldDef* TFieldDefs::Find(const QString& Name) const
{
  const int i = IndexOf(Name);
  return i < 0 ? nullptr : &FList.at(i);
}

namespace qxdb {

// Compares exact types on purpose: a descendant may convert in its own way, so TLargeintField and
// TAutoIncField get Convert although they descend from TIntegerField. A new override of
// ConvertValue in a class named here needs a matching change below.
TStoredForm StoredFormOf(const TField* F)
{
  const std::type_info& t = typeid(*F);
  if (t == typeid(TField) || t == typeid(TVariantField))
    return TStoredForm::Any;
  if (t == typeid(TIntegerField))
    return TStoredForm::Integer;
  if (t == typeid(TSmallintField))
    return TStoredForm::Smallint;
  if (t == typeid(TStringField))
    return TStoredForm::String;
  if (t == typeid(TBCDField))
    return TStoredForm::Currency;
  return TStoredForm::Convert;
}

quint64 DoublesTakenAsMoney() { return tDoublesTakenAsMoney; }

// Tells whether ConvertValue would return V unchanged, so a caller can skip it. Form must come
// from StoredFormOf of the same field, as the casts rely on it, and V must hold a type, since an
// invalid QVariant has no type interface to read.
bool GivenBackAsStored(const TField* F, TStoredForm Form, const QVariant& V)
{
  // the type's id as the variant holds it (0 for a type not registered yet: converted)
  const int type = V.data_ptr().typeInterface()->typeId.loadRelaxed();
  switch (Form) {
  case TStoredForm::Any: return true;
  case TStoredForm::Integer:
    return type == QMetaType::Int && F->DataType == ftInteger && static_cast<const TIntegerField*>(F)->MinValue == 0 &&
           static_cast<const TIntegerField*>(F)->MaxValue == 0;
  case TStoredForm::Smallint: {
    // MinValue and MaxValue must be zero, because limits of their own make ConvertValue check the
    // value. The same goes for the range below: 40000 gives false and is left for ConvertValue to
    // refuse.
    if (type != QMetaType::Int || F->DataType == ftLargeint || static_cast<const TIntegerField*>(F)->MinValue != 0 ||
        static_cast<const TIntegerField*>(F)->MaxValue != 0)
      return false;
    const int i = *static_cast<const int*>(V.constData());
    return i >= -32768 && i <= 32767;
  }
  case TStoredForm::String:
    return type == QMetaType::QString &&
           (F->Size <= 0 || static_cast<const QString*>(V.constData())->size() <= F->Size);
  case TStoredForm::Currency: return type == qMetaTypeId<Currency>();
  default: return false;
  }
}

// Tells whether V surely converts to something not null, without converting it. False means only
// that it is not known, and the caller then has to convert. V must hold a type, as above.
bool ConvertsNotNull(const TField* F, TStoredForm Form, const QVariant& V)
{
  if (GivenBackAsStored(F, Form, V))
    return true;
  const int type = V.data_ptr().typeInterface()->typeId.loadRelaxed();
  // money within what a currency value holds
  constexpr double kMoney = 9e14;
  switch (Form) {
  case TStoredForm::String: return type == QMetaType::QString;  // a text cut to the size is a text still
  case TStoredForm::Currency:
    if (type == QMetaType::Int)
      return true;
    if (type == QMetaType::LongLong)
      return std::abs(*static_cast<const qint64*>(V.constData())) < qint64(kMoney);
    // Money counts ten-thousandths in 64 bits, so 9e14 becomes 9e18, just under the largest
    // qint64. A NaN fails the comparison and so gives false.
    return type == QMetaType::Double && std::abs(*static_cast<const double*>(V.constData())) < kMoney;
  case TStoredForm::Integer:
  case TStoredForm::Smallint: {
    // a whole number within the field's type, as GivenBackAsStored takes an int
    const auto* f = static_cast<const TIntegerField*>(F);
    if (type != QMetaType::LongLong || f->MinValue != 0 || f->MaxValue != 0)
      return false;
    // ConvertValue narrows such a value to int, so it is not given back as stored, but it cannot
    // come out null either.
    const qint64 i = *static_cast<const qint64*>(V.constData());
    if (Form == TStoredForm::Integer)
      return F->DataType == ftInteger && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    return F->DataType != ftLargeint && i >= -32768 && i <= 32767;
  }
  default: return false;
  }
}

// Compares stored forms without converting them. Two nulls are the same, and a null never equals a
// value.
bool SameStoredValue(const QVariant& A, const QVariant& B)
{
  const bool nullA = IsNullV(A), nullB = IsNullV(B);
  if (nullA || nullB)
    return nullA && nullB;
  const int type = A.typeId();
  // No conversion between types is tried: an int 5 and a qlonglong 5 give false, which callers
  // must read as not known to be equal.
  if (type != B.typeId())
    return false;
  // kinds whose equality is exact: a double or a date-time is left to the caller
  switch (type) {
  case QMetaType::Int: return *static_cast<const int*>(A.constData()) == *static_cast<const int*>(B.constData());
  case QMetaType::LongLong:
    return *static_cast<const qint64*>(A.constData()) == *static_cast<const qint64*>(B.constData());
  case QMetaType::QString:
    return *static_cast<const QString*>(A.constData()) == *static_cast<const QString*>(B.constData());
  case QMetaType::Bool: return *static_cast<const bool*>(A.constData()) == *static_cast<const bool*>(B.constData());
  case QMetaType::QDate: return *static_cast<const QDate*>(A.constData()) == *static_cast<const QDate*>(B.constData());
  default:
    if (type == qMetaTypeId<Currency>())
      return A.value<Currency>() == B.value<Currency>();
    return false;
  }
}

}  // namespace qxdb
