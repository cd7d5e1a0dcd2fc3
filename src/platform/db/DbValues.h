#pragma once
#include <QtCore/QDate>
#include <QtCore/QVariant>

// Value helpers the data sets share.
namespace qxdb {

// Unset and null variants are both null.
bool IsNullV(const QVariant& V);
// Null equals only null; currency values compare by value.
bool SameValue(const QVariant& A, const QVariant& B);
// Day 0 of serial date-times (times of day are stored on it).
extern const QDate kSerialBase;

}  // namespace qxdb
