/*
 * Answers questions about the machine, its user and its session from the registry, the environment
 * and the operating-system helpers. GetWindowsKind returns a constant 8, so IsRemoteSession
 * answers false at its first test, and the client names are the local ones.
 */
#include "QXSTerminal.h"
#include "os/Registry.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include <QtCore/QProcessEnvironment>

bool IsProductSuite(const QString& Name)
{
  // A missing key and a failed read both answer false, so callers need no handler of their own.
  try {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QStringLiteral("System\\CurrentControlSet\\Control\\ProductOptions")))
      return false;
    return reg.ReadMultiString(QStringLiteral("ProductSuite")).contains(Name, Qt::CaseSensitive);
  } catch (...) {
    return false;
  }
}

QString GetComputerName() { return QxComputerName().left(15); }
QString GetUserName() { return QxUserName().left(256); }
QString GetUserDomain() { return QString(); }
// Ends with a separator, so a file name can be appended directly.
QString GetWindowsDir() { return QxInstallRoot() + QStringLiteral("/windows/"); }

bool IsTerminalServer() { return IsProductSuite(QStringLiteral("Terminal Server")); }

// This machine runs no Windows: it reports "anything else".
int GetWindowsKind() { return 8; }
bool IsWin9x() { return false; }

bool IsRemoteSession()
{
  try {
    const int kind = GetWindowsKind();
    // Only kinds 5 and 6 go on to the session name. There "RDP-Tcp#0" would count as remote,
    // "Console" or an empty name as local.
    if (kind != 5 && kind != 6)
      return false;
    if (IsTerminalServer())
      return false;
    const QString name = qEnvironmentVariable("SESSIONNAME");
    return name.toUpper() != QLatin1String("CONSOLE") && !name.trimmed().isEmpty();
  } catch (...) {
    return false;
  }
}

void GetClientNames(QString& HostName, QString& Domain)
{
  HostName = GetComputerName();
  Domain = GetUserDomain();
  // There is no terminal-services API here: a terminal server answers with the local names.
  if (HostName.isEmpty())
    HostName = GetComputerName();
  if (Domain.isEmpty())
    Domain = GetUserDomain();
}

QString GetClientHostName()
{
  QString host, domain;
  GetClientNames(host, domain);
  return host;
}
