#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

// Text in the Windows code page 1252, as the files written for other programs keep it.
// A character the code page lacks becomes "?".
QByteArray ToWindows1252(const QString& Text);
QString FromWindows1252(const QByteArray& Bytes);
