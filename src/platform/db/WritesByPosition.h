#pragma once
#include <QtCore/QtGlobal>

// How many values the writes by position (TUpdateSQL::ApplyByPosition) have converted through
// their fields on this thread: a value stored in its field's form goes as it stands.
quint64 ValuesConvertedByPosition();

// How many values the modify and delete statements' comparison of the row as read has looked at
// through their fields on this thread: a value held as read, or read not null in its field's
// form, is told where the record holds it.
quint64 ValuesComparedThroughFields();
