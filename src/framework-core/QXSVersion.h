#pragma once
#include <QtCore/QString>

// The program's title and version.
QString QXSApplicationTitle();
QString QXSLongTitle();
