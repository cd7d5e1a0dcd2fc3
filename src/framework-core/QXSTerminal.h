#pragma once
#include <QtCore/QString>

// Terminal sessions: whether the program runs on a terminal server or inside a
// remote desktop session, and which client machine is on the other side.
bool IsProductSuite(const QString& Name);
bool IsTerminalServer();
bool IsRemoteSession();
void GetClientNames(QString& HostName, QString& Domain);
QString GetClientHostName();

// Machine identity.
QString GetComputerName();  // at most 15 characters
QString GetUserName();  // at most 256 characters
QString GetUserDomain();  // empty: no account domain here
QString GetWindowsDir();

// Number of the operating system: 0 Windows 95 ... 7 NT family 6.x, 8 anything else.
int GetWindowsKind();
bool IsWin9x();
