#pragma once
#include <QtCore/QDate>
#include <QtCore/QVariant>

// Value helpers the data sets share.
namespace qxdb {

// Unset and null variants are both null: what QVariant::isNull answers (no type, made
// null, or a null pointer), read in place from the variant's own flags.
inline bool IsNullV(const QVariant& V)
{
  const QVariant::Private& d = V.data_ptr();
  const QtPrivate::QMetaTypeInterface* type = d.typeInterface();
  if (d.is_null || !type)
    return true;
  if (QMetaType::TypeFlags(type->flags) & QMetaType::IsPointer)
    return V.isNull();
  return false;
}
// Null equals only null; currency values compare by value.
bool SameValue(const QVariant& A, const QVariant& B);
// Day 0 of serial date-times (times of day are stored on it).
extern const QDate kSerialBase;

}  // namespace qxdb
