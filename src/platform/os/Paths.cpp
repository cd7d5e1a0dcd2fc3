/*
 * Takes each location from its environment variable, an empty one counting as unset, and otherwise
 * builds the default under the home folder.
 */
#include "Paths.h"
#include <QtCore/QDir>

QString QxInstallRoot()
{
  QString root = qEnvironmentVariable("QX_ROOT");
  if (root.isEmpty())
    root = QDir::homePath() + QStringLiteral("/.quarrodex");
  QDir().mkpath(root);
  return QDir(root).absolutePath();
}

QString QxAliasesFile()
{
  const QString f = qEnvironmentVariable("QX_ALIASES");
  return f.isEmpty() ? QxInstallRoot() + QStringLiteral("/aliases.ini") : f;
}
