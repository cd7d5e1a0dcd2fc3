/*
 * Gathers small framework helpers that share no state with one another: a stopwatch, datasets
 * opened along with their tab sheet, an owning cache, a reader of version resources, a text log
 * and a text replacement. A sheet's Show event reaches TabShow through an event filter, which
 * first opens the datasets registered without a sheet and then the sheet's own. The version reader
 * walks a tree of length-prefixed nodes, each child bounded by its parent. The log needs Open
 * before anything is written and keeps its groups as a stack, whose counts flow outwards as groups
 * end.
 */
#include "QXSUtilClasses.h"
#include "QXSGeneralForms.h"
#include "db/TDataSet.h"
#include "core/Exception.h"
#include "os/VersionResource.h"
#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtCore/QtEndian>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <exception>

namespace {

double NowInDays()
{
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// Calls back when the watched sheet is shown.
class TShowWatcher : public QObject {
public:
  // The watcher belongs to its TTabDataSetsItem. When the item goes, Qt drops the filter with it,
  // so the callback cannot run for an entry that no longer exists.
  TShowWatcher(QWidget* Sheet, std::function<void()> OnShow) : FOnShow(std::move(OnShow))
  {
    Sheet->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* Event) override
  {
    if (Event->type() == QEvent::Show)
      FOnShow();
    // False passes the event on to the sheet; true would swallow it.
    return false;
  }

private:
  std::function<void()> FOnShow;
};

}  // namespace

// ---------------------------------------------------------------------------

void TChronograph::Start()
{
  // The sign of Elapsed tells whether the watch runs, so a second Start is ignored and not
  // counted. With 0.5 stored, Start at day 46000.25 leaves -45999.75, and Stop at 46000.75 brings
  // it to 1.0.
  if (Elapsed >= 0) {
    ++Starts;
    Elapsed -= NowInDays();
  }
}

void TChronograph::Stop()
{
  if (Elapsed < 0)
    Elapsed += NowInDays();
}

void TChronograph::Reset()
{
  Elapsed = 0;
  Starts = 0;
}

// ---------------------------------------------------------------------------

TTabDataSets::~TTabDataSets() { Clear(); }

TTabDataSetsItem* TTabDataSets::Find(QWidget* TabSheet) const
{
  for (const auto& item : FItems)
    if (item->TabSheet == TabSheet)
      return item.get();
  return nullptr;
}

// Registering a sheet again appends to its entry, so there is one entry and one watcher per sheet.
// Datasets added while the entry is open wait until it is deactivated and activated again. The
// watcher's callback holds this, so the registry must stay at one address.
void TTabDataSets::RegisterTab(QWidget* TabSheet, const QList<TDataSet*>& DataSets)
{
  TTabDataSetsItem* item = Find(TabSheet);
  if (!item) {
    auto created = std::make_shared<TTabDataSetsItem>();
    created->TabSheet = TabSheet;
    if (TabSheet)
      created->ShowWatcher = std::make_unique<TShowWatcher>(TabSheet, [this, TabSheet] { TabShow(TabSheet); });
    FItems << created;
    item = created.get();
  }
  for (TDataSet* d : DataSets)
    item->DataSets << d;
}

void TTabDataSets::ActivateTab(QWidget* TabSheet)
{
  TTabDataSetsItem* item = Find(TabSheet);
  if (!item || item->Opened)
    return;
  QList<TDataSet*> live;
  for (const QPointer<TDataSet>& d : item->DataSets)
    if (d)
      live << d.data();
  ActivateDataSets(live);
  // Set only after the datasets have opened: if ActivateDataSets throws, the next show tries
  // again.
  item->Opened = true;
}

void TTabDataSets::DeactivateTab(QWidget* TabSheet)
{
  TTabDataSetsItem* item = Find(TabSheet);
  if (!item || !item->Opened)
    return;
  // Closing runs against the order of registration, so a dataset registered after one it depends
  // on is closed before it.
  QList<TDataSet*> reversed;
  for (auto d = item->DataSets.rbegin(); d != item->DataSets.rend(); ++d)
    if (*d)
      reversed << d->data();
  DeactivateDataSets(reversed);
  item->Opened = false;
}

void TTabDataSets::TabShow(QWidget* TabSheet)
{
  // The entry without a sheet comes first, so that a sheet's datasets can rely on the shared ones.
  // Once open, it is passed over by ActivateTab.
  ActivateTab(nullptr);
  ActivateTab(TabSheet);
}

void TTabDataSets::DeactivateHidden()
{
  // isVisible() is also false when a parent is hidden, so the sheets of a hidden window are closed
  // too. The entry without a sheet is not touched here.
  for (const auto& item : FItems)
    if (item->TabSheet && !item->TabSheet->isVisible())
      DeactivateTab(item->TabSheet);
}

void TTabDataSets::Clear()
{
  // Entries are closed last to first, the same direction DeactivateTab uses within one entry.
  while (!FItems.isEmpty()) {
    DeactivateTab(FItems.last()->TabSheet);
    FItems.removeLast();
  }
}

// ---------------------------------------------------------------------------

int TQXSCache::IndexOf(const QString& Key) const
{
  const QString k = Key.trimmed();
  for (int i = 0; i < FKeys.size(); ++i)
    if (FKeys[i].compare(k, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// FKeys and FObjects change in step: equal indexes belong together, and index 0 is the entry used
// last. No existing key is looked for; a key added twice has two entries, and Get finds the newer
// one. With MaxSize 2 and the order B, A, adding C frees A and leaves C, B. A MaxSize of 0 or less
// sets no limit.
void TQXSCache::Add(const QString& Key, QObject* Object)
{
  const QString k = Key.trimmed().toUpper();
  if (MaxSize <= 0 || FKeys.size() < MaxSize) {
    FKeys.prepend(k);
    FObjects.prepend(Object);
    return;
  }
  delete FObjects.takeLast();
  FKeys.removeLast();
  FKeys.prepend(k);
  FObjects.prepend(Object);
}

// A hit moves the entry to the front, which protects it from the next eviction. The cache still
// owns the object, so the pointer holds only until the entry is evicted, removed or cleared.
QObject* TQXSCache::Get(const QString& Key)
{
  const int i = IndexOf(Key);
  if (i < 0)
    return nullptr;
  FKeys.move(i, 0);
  FObjects.move(i, 0);
  return FObjects.first();
}

void TQXSCache::Remove(const QString& Key)
{
  const int i = IndexOf(Key);
  if (i < 0)
    return;
  delete FObjects.takeAt(i);
  FKeys.removeAt(i);
}

void TQXSCache::Clear()
{
  qDeleteAll(FObjects);
  FObjects.clear();
  FKeys.clear();
}

// ---------------------------------------------------------------------------

namespace {

// One node of a version resource: length, value length, type, UTF-16 key, value, children.
struct TVerNode {
  // All offsets count from the start of the whole resource, not of the node, so Align4 can be
  // applied to them directly. ValueBytes is in bytes for text as well.
  QString Key;
  int ValueAt = 0, ValueBytes = 0, ChildrenAt = 0, End = 0;
  bool Text = false;
};

int Align4(int At) { return (At + 3) & ~3; }

// Fills Node from the 6-byte header at At; false ends the caller's walk. Limit is the end of the
// parent. For the root key VS_VERSION_INFO, 15 characters and a terminator take 32 bytes, so the
// key ends at 6 + 32 = 38 and the value starts at 40.
bool ReadNode(const QByteArray& Data, int At, int Limit, TVerNode& Node)
{
  if (At < 0 || At + 6 > Limit)
    return false;
  const auto* p = reinterpret_cast<const uchar*>(Data.constData());
  const int length = qFromLittleEndian<quint16>(p + At);
  const int valueLength = qFromLittleEndian<quint16>(p + At + 2);
  Node.Text = qFromLittleEndian<quint16>(p + At + 4) == 1;
  Node.End = At + length;
  // A length below 6 also catches zero padding. Refusing it guarantees that ForEachChild moves
  // forward with each node it reads.
  if (length < 6 || Node.End > Limit)
    return false;
  int k = At + 6;
  Node.Key.clear();
  while (k + 2 <= Node.End) {
    const char16_t c = qFromLittleEndian<quint16>(p + k);
    k += 2;
    if (c == 0)
      break;
    Node.Key += QChar(c);
  }
  Node.ValueAt = Align4(k);
  // Text nodes state their length in 2-byte characters, the others in bytes.
  Node.ValueBytes = Node.Text ? valueLength * 2 : valueLength;
  Node.ChildrenAt = Align4(Node.ValueAt + Node.ValueBytes);
  // ChildrenAt was already computed from the declared length, so a value cut here leaves no room
  // for children and the walk below this node ends.
  if (Node.ValueAt + Node.ValueBytes > Node.End)
    Node.ValueBytes = std::max(0, Node.End - Node.ValueAt);
  return true;
}

template <class Visit> void ForEachChild(const QByteArray& Data, const TVerNode& Parent, Visit V)
{
  int at = Parent.ChildrenAt;
  TVerNode child;
  while (at < Parent.End && ReadNode(Data, at, Parent.End, child)) {
    V(child);
    at = Align4(child.End);
  }
}

QString NodeText(const QByteArray& Data, const TVerNode& Node)
{
  QString s;
  for (int i = 0; i + 2 <= Node.ValueBytes; i += 2) {
    const char16_t c = qFromLittleEndian<quint16>(Data.constData() + Node.ValueAt + i);
    if (c == 0)
      break;
    s += QChar(c);
  }
  return s;
}

}  // namespace

TVersionInfo::TVersionInfo(const QString& FileName) { Read(ReadVersionResource(FileName)); }

TVersionInfo TVersionInfo::FromResource(const QByteArray& Resource)
{
  TVersionInfo v;
  v.Read(Resource);
  return v;
}

void TVersionInfo::Read(const QByteArray& Resource)
{
  TVerNode root;
  if (Resource.isEmpty() || !ReadNode(Resource, 0, Resource.size(), root))
    return;

  QString translation;
  ForEachChild(Resource, root, [&](const TVerNode& n) {
    if (n.Key != QLatin1String("VarFileInfo"))
      return;
    ForEachChild(Resource, n, [&](const TVerNode& var) {
      // Only the first language and code page pair counts. The bytes 09 04 E4 04 give "040904e4",
      // the key of the string table to read; tables may spell it in capitals, hence the comparison
      // without case further down.
      if (translation.isEmpty() && var.Key == QLatin1String("Translation") && var.ValueBytes >= 4) {
        const auto* v = Resource.constData() + var.ValueAt;
        translation = QStringLiteral("%1%2")
                          .arg(qFromLittleEndian<quint16>(v), 4, 16, QLatin1Char('0'))
                          .arg(qFromLittleEndian<quint16>(v + 2), 4, 16, QLatin1Char('0'));
      }
    });
  });
  if (translation.isEmpty())
    translation = QStringLiteral("040904E4");

  const std::pair<const char*, QString*> fields[] = {
      {"CompanyName", &CompanyName},           {"FileDescription", &FileDescription},
      {"FileVersion", &FileVersion},           {"InternalName", &InternalName},
      {"LegalCopyright", &LegalCopyright},     {"LegalTrademarks", &LegalTrademarks},
      {"OriginalFilename", &OriginalFilename}, {"ProductName", &ProductName},
      {"ProductVersion", &ProductVersion},     {"Comments", &Comments}};
  ForEachChild(Resource, root, [&](const TVerNode& n) {
    if (n.Key != QLatin1String("StringFileInfo"))
      return;
    ForEachChild(Resource, n, [&](const TVerNode& table) {
      if (table.Key.compare(translation, Qt::CaseInsensitive) != 0)
        return;
      ForEachChild(Resource, table, [&](const TVerNode& str) {
        for (const auto& [name, field] : fields)
          if (str.Key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            *field = NodeText(Resource, str);
      });
    });
  });

  // VS_FIXEDFILEINFO: signature 0xFEEF04BD, file flags at byte 40.
  if (root.ValueBytes >= 52 && qFromLittleEndian<quint32>(Resource.constData() + root.ValueAt) == 0xFEEF04BDu) {
    const quint32 flags = qFromLittleEndian<quint32>(Resource.constData() + root.ValueAt + 40);
    Debug = flags & 1;
    PreRelease = flags & 2;
    Patched = flags & 4;
    PrivateBuild = flags & 8;
    SpecialBuild = flags & 32;
  }
}

// ---------------------------------------------------------------------------

namespace {
constexpr int kLogWidth = 80;
}

TLog::TLog() = default;
TLog::~TLog() { Close(); }

void TLog::Open(const QString& FileName)
{
  Close();
  FFile.setFileName(FileName);
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Erro de entrada/saída ao criar \"%1\": %2").arg(FileName, FFile.errorString()));
}

void TLog::Close()
{
  if (FFile.isOpen())
    FFile.close();
}

// A line counts as written only when all its bytes were taken and flushed, so the lines before an
// abrupt end of the program are already out of its buffers.
void TLog::WriteRaw(const QString& Line)
{
  const QByteArray bytes = (Line + QStringLiteral("\r\n")).toUtf8();
  if (!FFile.isOpen() || FFile.write(bytes) != bytes.size() || !FFile.flush())
    throw Exception(QStringLiteral("Erro de entrada/saída ao gravar o log: %1")
                        .arg(FFile.isOpen() ? FFile.errorString() : QStringLiteral("arquivo não aberto")));
}

void TLog::WriteLine(const QString& Text)
{
  QString t = Text;
  // CR LF pairs are folded first; replacing the lone CR first would turn each pair into two line
  // ends and add blank lines to the log.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QString indent = Indent();
  for (const QString& line : t.split(QLatin1Char('\n')))
    WriteRaw(indent + line);
}

void TLog::Separator() { WriteLine(QString(std::max(0, kLogWidth - int(Indent().size())), QLatin1Char('-'))); }

void TLog::Warning(const QString& Text)
{
  // The counts rise before anything is written, so they stand even when WriteRaw throws. Only the
  // innermost group is counted here; EndGroup adds its totals to the group around it.
  ++Warnings;
  if (!FGroups.isEmpty())
    ++FGroups.last()->Warnings;
  WriteLine(QString());
  WriteLine(QStringLiteral("*** AVISO ***"));
  WriteLine(Text);
  if (OnProblem)
    OnProblem(this);
}

void TLog::Error(const QString& Text)
{
  ++Errors;
  if (!FGroups.isEmpty())
    ++FGroups.last()->Errors;
  WriteLine(QString());
  WriteLine(QStringLiteral("*** ERRO ***"));
  WriteLine(Text);
  if (OnProblem)
    OnProblem(this);
}

void TLog::LogException()
{
  const std::exception_ptr current = std::current_exception();
  if (!current)
    return;
  // Rethrowing is how the type of the current exception is found. One that is neither an Exception
  // nor a std::exception leaves no entry.
  try {
    std::rethrow_exception(current);
  } catch (const Exception& E) {
    Error(E.Message());
  } catch (const std::exception& E) {
    Error(QString::fromUtf8(E.what()));
  } catch (...) {
  }
}

void TLog::BeginGroup(const QString& Name)
{
  auto group = std::make_shared<TGroup>();
  group->Name = Name;
  group->Timer.start();
  if (!Name.isEmpty()) {
    const QString open = QStringLiteral("<") + Name;
    WriteLine(open + QString(std::max(0, kLogWidth - int(Indent().size()) - int(open.size())), QLatin1Char('-')));
  }
  // Pushed after the opening line, and taken off in EndGroup before the closing one, so both lines
  // share one indent. At the outer level "<Carga" is followed by 74 dashes to reach 80 columns. A
  // group without a name writes no such lines but still indents and counts.
  FGroups << group;
}

void TLog::EndGroup()
{
  if (FGroups.isEmpty())
    return;
  const std::shared_ptr<TGroup> group = FGroups.takeLast();
  group->Ticks = group->Timer.elapsed();
  WriteLine(QString());
  const QString duration = FormatElapsed(group->Ticks);
  if (group->Errors || group->Warnings)
    WriteLine(
        QStringLiteral("  Erros: %1 Avisos: %2 Duração %3").arg(group->Errors).arg(group->Warnings).arg(duration));
  else
    WriteLine(QStringLiteral("  Executado SEM erros/avisos. Duração %1").arg(duration));
  if (!FGroups.isEmpty()) {
    FGroups.last()->Errors += group->Errors;
    FGroups.last()->Warnings += group->Warnings;
  }
  if (!group->Name.isEmpty()) {
    const QString close = group->Name + QStringLiteral(">");
    WriteLine(QString(std::max(0, kLogWidth - int(Indent().size()) - int(close.size())), QLatin1Char('-')) + close);
  }
}

// ---------------------------------------------------------------------------

QString SubstituiTexto(const QString& Text, const QString& Old, const QString& New)
{
  if (Old.isEmpty())
    return Text;
  QString result = Text;
  if (New.contains(Old))  // would never end: replace each occurrence once
    return result.replace(Old, New);
  int at;
  // Reducing two blanks to one turns four blanks into three, two and then one, where a single pass
  // would stop at two.
  while ((at = result.indexOf(Old)) >= 0)
    result.replace(at, Old.size(), New);
  return result;
}
