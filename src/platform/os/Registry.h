#pragma once
#include "core/Exception.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <memory>

class QSettings;
class QVariant;

// Root keys, with the values Windows gives them.
using HKEY = std::uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

// The registry, kept in INI files under the installation root: the current user's keys in
// registry/user-<account>.ini, every other root in registry/machine.ini. Each root is a
// group named after it ("HKEY_LOCAL_MACHINE"), each key a sub-group. Key paths use "\";
// a path that begins with "\" starts at the root, any other is relative to the open key.
// Key and value names compare without regard to letter case, as the registry's do.
// Values are strings.
class TRegistry {
public:
  explicit TRegistry(HKEY RootKey = HKEY_CURRENT_USER);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY Value);  // closes the open key
  // Path of the open key from the root, segments joined by "\"; empty when none is open.
  QString CurrentPath() const;

  bool OpenKey(const QString& Key, bool CanCreate);
  bool OpenKeyReadOnly(const QString& Key);
  void CloseKey();
  bool CreateKey(const QString& Key);
  bool KeyExists(const QString& Key) const;
  bool DeleteKey(const QString& Key);  // the key with everything below it
  QStringList GetKeyNames() const;  // sub-keys of the open key

  bool ValueExists(const QString& Name) const;
  // The value's text; empty when the value does not exist.
  QString ReadString(const QString& Name) const;
  // Raises ERegistryException "Failed to set data for '<name>'" on a key opened read-only.
  void WriteString(const QString& Name, const QString& Value);
  bool DeleteValue(const QString& Name);
  QStringList GetValueNames() const;
  // Multi-string values (a list of texts); empty when the value does not exist.
  QStringList ReadMultiString(const QString& Name) const;
  void WriteMultiString(const QString& Name, const QStringList& Value);

  // The file that holds the keys of a root.
  static QString FileName(HKEY RootKey);

private:
  QStringList Resolve(const QString& Key, bool Create, bool* Found) const;
  QString GroupOf(const QStringList& Segments) const;
  QString FindValueKey(const QString& Name) const;
  void WriteValue(const QString& Name, const QVariant& Value);

  HKEY FRootKey;
  std::unique_ptr<QSettings> FSettings;
  QStringList FCurrent;  // segments of the open key, as stored
  bool FOpen = false;
  bool FReadOnly = false;
};

// A root key by its name ("HKEY_LOCAL_MACHINE", or the short "HKLM"); 0 when unknown.
HKEY RootKeyFromName(const QString& Name);
// One value read from a key opened read-only under the named root; empty when the
// root, the key or the value does not exist.
QString RegistryReadString(const QString& RootKey, const QString& Key, const QString& Name);
QStringList RegistryReadMultiString(const QString& RootKey, const QString& Key, const QString& Name);
bool RegistryKeyExists(const QString& RootKey, const QString& Key);
// Writes the value, creating the key when missing; raises ERegistryException for an unknown root.
void RegistryWriteString(const QString& RootKey, const QString& Key, const QString& Name, const QString& Value);
