#pragma once
#include <QtCore/QtGlobal>

// How many values the writes by position (TUpdateSQL::ApplyByPosition) have converted through
// their fields on this thread: a value stored in its field's form goes as it stands.
quint64 ValuesConvertedByPosition();
