#pragma once
#include <QtCore/QString>
#include <cstdint>

// The Windows folders the system uses, mapped under the installation root (QxInstallRoot),
// created when missing. Both end with "/", as the Windows folder texts end with "\".
QString QxProgramDir();  // <root>/bin/
QString QxTempDir();  // <root>/temp/

// The machine's name: the host name up to its first ".", upper case, at most 15 characters.
QString QxComputerName();
// The name of the logged-in account, at most 256 characters.
QString QxUserName();
// Milliseconds since the system started, wrapping at 2^32 like the Windows tick count.
std::uint32_t QxTickCount();
