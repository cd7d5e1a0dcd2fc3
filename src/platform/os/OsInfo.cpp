/*
 * Answers questions about the machine, account, clock and mapped folders from POSIX and Qt calls,
 * shaping the results to Windows conventions.
 */
#include "OsInfo.h"
#include "Paths.h"
#include <QtCore/QDir>
#include <QtCore/QSysInfo>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

static QString SubDir(const QString& Name)
{
  const QString dir = QxInstallRoot() + u'/' + Name;
  QDir().mkpath(dir);
  return dir + u'/';
}

QString QxProgramDir() { return SubDir(QStringLiteral("bin")); }

QString QxTempDir() { return SubDir(QStringLiteral("temp")); }

QString QxComputerName()
{
  QString name = QSysInfo::machineHostName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0)
    name.truncate(dot);
  return name.left(15).toUpper();
}

QString QxUserName()
{
  QString name;
  // The password database entry of the effective user comes first; the environment variables serve
  // only when it gives no name.
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
    name = QString::fromLocal8Bit(pw->pw_name);
  if (name.isEmpty())
    name = qEnvironmentVariable("USER");
  if (name.isEmpty())
    name = qEnvironmentVariable("LOGNAME");
  return name.left(256);
}

std::uint32_t QxTickCount()
{
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The 64-bit sum is exact and the final cast keeps its low 32 bits: 4294967296 ms, about 49.7
  // days, returns 0.
  const std::uint64_t ms = std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
  return std::uint32_t(ms);
}
