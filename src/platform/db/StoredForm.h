#pragma once
#include <QtCore/QVariant>

class TField;

namespace qxdb {

// How a field's ConvertValue gives back a value its record stores, by the field's exact class
// (a class made elsewhere may convert otherwise): most values are stored in their field's form.
enum class TStoredForm : quint8 {
  Convert,  // always converted
  Any,  // TField and TVariantField: every value as it is
  Integer,  // TIntegerField: an int, while the field is ftInteger of no range of its own
  Smallint,  // TSmallintField: an int within its type's range, while it has no range of its own
  String,  // TStringField: a text within the field's size
  Currency,  // TBCDField: a currency value
};

TStoredForm StoredFormOf(const TField* F);

// Whether F's ConvertValue gives V (not null) back as it is, told from F's form and its
// settings now; false: convert it.
bool GivenBackAsStored(const TField* F, TStoredForm Form, const QVariant& V);

// Whether F's ConvertValue gives V (not null) a value that is not null, without raising, told
// from F's form, its settings now and V's type; false: convert it to tell.
bool ConvertsNotNull(const TField* F, TStoredForm Form, const QVariant& V);

// Whether two stored values are the same value: both null, or of one type that compares
// exactly (whole numbers, text, booleans, dates, currency) and equal. False tells nothing.
bool SameStoredValue(const QVariant& A, const QVariant& B);

// How many doubles the money fields' conversions took straight to money on this thread.
quint64 DoublesTakenAsMoney();

}  // namespace qxdb
