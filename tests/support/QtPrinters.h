#pragma once
#include <QtCore/QString>
#include <ostream>

// Readable Qt values in test failures.
inline void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }
