/*
 * Keeps title and version as literals, the version only within the long title.
 */
#include "QXSVersion.h"

QString QXSApplicationTitle() { return QStringLiteral("Quarrodex EC"); }
QString QXSLongTitle() { return QStringLiteral("Quarrodex EC - Gestão  Rochas Ornamentais | Versão: 12.1.2506.7"); }
