#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

// The version resource (a VS_VERSIONINFO block) of a Windows executable or library;
// empty when the file is not one or carries none. Programs built here carry none.
QByteArray ReadVersionResource(const QString& FileName);
