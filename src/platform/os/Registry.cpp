/*
 * Maps registry calls onto QSettings groups and keys. Resolve turns a key path into the segments
 * as they are spelled in the file, GroupOf joins them behind the root's name, and FindValueKey
 * does the same matching for a value name. FCurrent keeps the stored spelling, so it can go
 * straight into a group path, and is decoded only when shown to callers. Changes are synced to the
 * file at once. The free functions at the end build a TRegistry for a single call, so their paths
 * start at the root.
 */
#include "Registry.h"
#include "OsInfo.h"
#include "Paths.h"
#include <QtCore/QDir>
#include <QtCore/QSettings>

namespace {

// Marker value that keeps a key without values in the file.
const QString KeyMarker = QStringLiteral("@!");

QString RootName(HKEY Root)
{
  switch (Root) {
  case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
  case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
  case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
  case HKEY_USERS: return QStringLiteral("HKEY_USERS");
  case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
  // An unlisted root still gets a distinct group, its value as eight hex digits: 0x80000004
  // becomes "HKEY_80000004".
  default: return QStringLiteral("HKEY_%1").arg(Root, 8, 16, QLatin1Char('0'));
  }
}

// Names go into the INI file with the characters that QSettings reads as separators escaped.
QString EncodeName(const QString& Name)
{
  QString s = Name;
  // "%" must be escaped first, or the "%" of the other two escapes would be escaped again. "a/b%"
  // becomes "a%2Fb%25".
  s.replace(u'%', QLatin1String("%25"));
  s.replace(u'/', QLatin1String("%2F"));
  s.replace(u'\\', QLatin1String("%5C"));
  return s;
}

QString DecodeName(QString S)
{
  S.replace(QLatin1String("%5C"), QLatin1String("\\"));
  S.replace(QLatin1String("%2F"), QLatin1String("/"));
  // "%25" must be decoded last. A name that is literally "%5C" is stored as "%255C"; decoding
  // "%25" first would turn it into "%5C" and then into a backslash.
  S.replace(QLatin1String("%25"), QLatin1String("%"));
  return S;
}

// Value names: the unnamed value is "@", names that begin with "@" get a second one.
QString EncodeValueName(const QString& Name)
{
  if (Name.isEmpty())
    return QStringLiteral("@");
  // Doubling a leading "@" keeps real names apart from the two reserved ones: a value named "@" is
  // stored as "@@" and one named "@!" as "@@!", so neither meets the unnamed value or KeyMarker.
  return EncodeName(Name.startsWith(u'@') ? u'@' + Name : Name);
}

QString DecodeValueName(const QString& Stored)
{
  if (Stored == QLatin1String("@"))
    return QString();
  QString s = DecodeName(Stored);
  if (s.startsWith(QLatin1String("@@")))
    s.remove(0, 1);
  return s;
}

QStringList ChildGroups(QSettings& S, const QString& Group)
{
  // beginGroup changes the prefix of all later calls on the shared QSettings, so it must be closed
  // again before returning; the other methods pass full paths.
  S.beginGroup(Group);
  QStringList r = S.childGroups();
  S.endGroup();
  return r;
}

QStringList ChildKeys(QSettings& S, const QString& Group)
{
  S.beginGroup(Group);
  QStringList r = S.childKeys();
  S.endGroup();
  return r;
}

// Keeps ASCII letters, digits, ".", "-" and "_" and turns the rest into "_", so an account name
// cannot add a folder level: "ana/b" gives "ana_b".
QString SafeFileName(const QString& Name)
{
  QString r;
  for (QChar c : Name)
    r += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' || c == u'_' ? c : u'_';
  return r.isEmpty() ? QStringLiteral("user") : r;
}

}  // namespace

QString TRegistry::FileName(HKEY RootKey)
{
  const QString dir = QxInstallRoot() + QStringLiteral("/registry");
  QDir().mkpath(dir);
  if (RootKey == HKEY_CURRENT_USER)
    return dir + QStringLiteral("/user-") + SafeFileName(QxUserName()) + QStringLiteral(".ini");
  return dir + QStringLiteral("/machine.ini");
}

TRegistry::TRegistry(HKEY RootKey) : FRootKey(RootKey)
{
  FSettings = std::make_unique<QSettings>(FileName(RootKey), QSettings::IniFormat);
}

// Defined here because the header only declares QSettings, and unique_ptr needs the complete type
// to delete it.
TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY Value)
{
  // The open segments belong to the old root's groups, so they are dropped before the settings
  // object is replaced.
  CloseKey();
  FRootKey = Value;
  FSettings = std::make_unique<QSettings>(FileName(Value), QSettings::IniFormat);
}

QString TRegistry::CurrentPath() const
{
  QStringList names;
  for (const QString& s : FCurrent)
    names << DecodeName(s);
  return names.join(u'\\');
}

// Joins with "/", the QSettings group separator. The segments must already be encoded, or a "/"
// inside a name would open another level. No segments gives the root's own group.
QString TRegistry::GroupOf(const QStringList& Segments) const
{
  QStringList parts{RootName(FRootKey)};
  parts += Segments;
  return parts.join(u'/');
}

// Walks the path one segment at a time, matching stored sub-groups without regard to case. Found
// becomes false only when a segment is missing and Create is false; an empty result with Found
// true means the root itself.
QStringList TRegistry::Resolve(const QString& Key, bool Create, bool* Found) const
{
  // With "Software" open, "Acme\App" resolves to Software, Acme, App, while "\Acme" starts again
  // at the root. Empty parts are skipped, so leading, doubled and trailing backslashes add no
  // level.
  QStringList path = (Key.startsWith(u'\\') || !FOpen) ? QStringList() : FCurrent;
  *Found = true;
  bool created = false;
  for (const QString& seg : Key.split(u'\\', Qt::SkipEmptyParts)) {
    QString match;
    if (!created) {
      for (const QString& g : ChildGroups(*FSettings, GroupOf(path)))
        if (DecodeName(g).compare(seg, Qt::CaseInsensitive) == 0) {
          match = g;
          break;
        }
    }
    if (match.isEmpty()) {
      if (!Create) {
        *Found = false;
        return {};
      }
      match = EncodeName(seg);
      // Everything below a new key is new too, so the search for existing groups stops here for
      // the remaining segments.
      created = true;
    }
    path << match;
    // QSettings has no empty groups: a group exists only through the keys in it. The marker makes
    // each new level visible to childGroups.
    if (created)
      FSettings->setValue(GroupOf(path) + u'/' + KeyMarker, QString());
  }
  if (created)
    FSettings->sync();
  return path;
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
  bool found = false;
  const QStringList path = Resolve(Key, CanCreate, &found);
  // A failed open returns before any field changes, so the key that was open stays open with its
  // access mode.
  if (!found)
    return false;
  FCurrent = path;
  FOpen = true;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& Key)
{
  if (!OpenKey(Key, false))
    return false;
  // Must follow OpenKey, which clears the flag.
  FReadOnly = true;
  return true;
}

void TRegistry::CloseKey()
{
  FCurrent.clear();
  FOpen = false;
  FReadOnly = false;
}

// Creates the missing levels through Resolve but leaves the open key as it is.
bool TRegistry::CreateKey(const QString& Key)
{
  bool found = false;
  Resolve(Key, true, &found);
  return found;
}

bool TRegistry::KeyExists(const QString& Key) const
{
  bool found = false;
  Resolve(Key, false, &found);
  return found;
}

bool TRegistry::DeleteKey(const QString& Key)
{
  bool found = false;
  const QStringList path = Resolve(Key, false, &found);
  // An empty path is the root's own group; removing it would wipe the whole root, so it is
  // refused.
  if (!found || path.isEmpty())
    return false;
  FSettings->remove(GroupOf(path));
  FSettings->sync();
  return true;
}

QStringList TRegistry::GetKeyNames() const
{
  QStringList r;
  for (const QString& g : ChildGroups(*FSettings, GroupOf(FCurrent)))
    r << DecodeName(g);
  return r;
}

// Returns the name as stored, for use in a settings path, or an empty text when there is none.
// Empty is unambiguous because even the unnamed value is stored as "@". The marker is passed over,
// so it can't be read, overwritten or deleted as a value.
QString TRegistry::FindValueKey(const QString& Name) const
{
  const QString wanted = EncodeValueName(Name);
  for (const QString& k : ChildKeys(*FSettings, GroupOf(FCurrent)))
    if (k != KeyMarker && k.compare(wanted, Qt::CaseInsensitive) == 0)
      return k;
  return QString();
}

bool TRegistry::ValueExists(const QString& Name) const { return !FindValueKey(Name).isEmpty(); }

QString TRegistry::ReadString(const QString& Name) const
{
  const QString k = FindValueKey(Name);
  return k.isEmpty() ? QString() : FSettings->value(GroupOf(FCurrent) + u'/' + k).toString();
}

void TRegistry::WriteValue(const QString& Name, const QVariant& Value)
{
  if (FReadOnly)
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name));
  // An existing value keeps its stored spelling: writing "PATH" over "Path" updates that entry
  // instead of adding a second one that differs only in case.
  QString k = FindValueKey(Name);
  if (k.isEmpty())
    k = EncodeValueName(Name);
  FSettings->setValue(GroupOf(FCurrent) + u'/' + k, Value);
  // Writing errors show in status() only after the sync, so the order of these two steps matters.
  FSettings->sync();
  if (FSettings->status() != QSettings::NoError)
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name));
}

void TRegistry::WriteString(const QString& Name, const QString& Value) { WriteValue(Name, Value); }

QStringList TRegistry::ReadMultiString(const QString& Name) const
{
  const QString k = FindValueKey(Name);
  return k.isEmpty() ? QStringList() : FSettings->value(GroupOf(FCurrent) + u'/' + k).toStringList();
}

void TRegistry::WriteMultiString(const QString& Name, const QStringList& Value) { WriteValue(Name, Value); }

bool TRegistry::DeleteValue(const QString& Name)
{
  const QString k = FindValueKey(Name);
  // Read-only access is answered with false here, where WriteValue raises an exception.
  if (k.isEmpty() || FReadOnly)
    return false;
  FSettings->remove(GroupOf(FCurrent) + u'/' + k);
  FSettings->sync();
  return true;
}

QStringList TRegistry::GetValueNames() const
{
  QStringList r;
  for (const QString& k : ChildKeys(*FSettings, GroupOf(FCurrent)))
    if (k != KeyMarker)
      r << DecodeValueName(k);
  return r;
}

HKEY RootKeyFromName(const QString& Name)
{
  static const struct {
    const char* Long;
    const char* Short;
    HKEY Key;
  } Roots[] = {{"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
               {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
               {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
               {"HKEY_USERS", "HKU", HKEY_USERS},
               {"HKEY_CURRENT_CONFIG", "HKCC", HKEY_CURRENT_CONFIG}};
  for (const auto& r : Roots)
    if (Name.compare(QLatin1String(r.Long), Qt::CaseInsensitive) == 0 ||
        Name.compare(QLatin1String(r.Short), Qt::CaseInsensitive) == 0)
      return r.Key;
  // 0 is none of the root key values, so callers can test it as "unknown".
  return 0;
}

QString RegistryReadString(const QString& RootKey, const QString& Key, const QString& Name)
{
  const HKEY root = RootKeyFromName(RootKey);
  if (!root)
    return QString();
  TRegistry reg(root);
  return reg.OpenKeyReadOnly(Key) ? reg.ReadString(Name) : QString();
}

QStringList RegistryReadMultiString(const QString& RootKey, const QString& Key, const QString& Name)
{
  const HKEY root = RootKeyFromName(RootKey);
  if (!root)
    return QStringList();
  TRegistry reg(root);
  return reg.OpenKeyReadOnly(Key) ? reg.ReadMultiString(Name) : QStringList();
}

bool RegistryKeyExists(const QString& RootKey, const QString& Key)
{
  const HKEY root = RootKeyFromName(RootKey);
  return root && TRegistry(root).KeyExists(Key);
}

void RegistryWriteString(const QString& RootKey, const QString& Key, const QString& Name, const QString& Value)
{
  const HKEY root = RootKeyFromName(RootKey);
  if (!root)
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(Name));
  TRegistry reg(root);
  // With CanCreate true, Resolve adds whatever is missing, so the open doesn't fail for an absent
  // key.
  reg.OpenKey(Key, true);
  reg.WriteString(Name, Value);
}
