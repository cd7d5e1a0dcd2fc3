#pragma once
#include <QtCore/QString>

// The installation root under which the Windows drive root, program folder and
// temporary folder are mapped: $QX_ROOT, else ~/.quarrodex. Created when missing.
QString QxInstallRoot();
// The aliases file of the default engine session: $QX_ALIASES, else <root>/aliases.ini.
QString QxAliasesFile();
