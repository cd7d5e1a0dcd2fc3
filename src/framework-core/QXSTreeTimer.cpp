/*
 * Measures time, calls and heap growth for named markers held in a tree, and reports or saves the
 * figures; a process log, access to Qt properties by name and a window-fitting routine follow.
 * FRoot owns the root, and the other nodes are freed through FreeNode. FMarkers lists the same
 * nodes in order of creation and owns none. Reset and LoadIni replace the whole tree, so node
 * pointers obtained earlier are dead after either.
 */
#include "QXSTreeTimer.h"
#include "ui/Forms.h"
#include "core/Exception.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaProperty>
#include <QtCore/QSettings>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>
#include <cmath>
#include <malloc.h>
#include "os/OsInfo.h"

// ---------------------------------------------------------------------------
// Markers

qint64 HeapAllocated()
{
  // Adds the bytes in use in the heap arenas to those in separately mapped blocks; large
  // allocations appear only in the second figure.
  const struct mallinfo2 m = mallinfo2();
  return qint64(m.uordblks + m.hblkhd);
}

void TTimerInfo::Start()
{
  // Until Stop runs, Memory holds the starting level of the heap, not a result. It is read before
  // the clock so that the reading is not part of the measured time.
  Memory = HeapAllocated();
  StartTime = QDateTime::currentDateTime();
}

void TTimerInfo::Stop()
{
  const QDateTime now = QDateTime::currentDateTime();
  // When the clock was set back meanwhile, no time is added but the call still counts. Total is in
  // days: 43200000 ms add 0.5.
  if (now > StartTime)
    Total += double(StartTime.msecsTo(now)) / 86400000.0;
  ++Calls;
  // Turns the starting level into the growth since Start, less a fixed 1220 bytes: from 50000 to
  // 60000 gives 8780. It replaces the earlier figure, so Memory describes the latest call while
  // Total and Calls add up.
  Memory = HeapAllocated() - Memory - 1220;
}

void TTimerInfo::Clear()
{
  Total = 0;
  Percent = 0;
  Calls = 0;
  Memory = 0;
  StartTime = QDateTime::currentDateTime();
}

QString FormatTimerFigure(double Value)
{
  // six significant digits, then two decimals
  const int whole = Value == 0 ? 1 : int(std::floor(std::log10(std::fabs(Value)))) + 1;
  // Digits before the decimal point use up the six: 1234.567 has four and keeps two decimals,
  // 12345.678 has five and is rounded to 12345.7, printed as "12345.70". Zero is counted as one
  // digit because it has no logarithm.
  const int decimals = qBound(0, 6 - whole, 2);
  const double scale = std::pow(10.0, decimals);
  return QString::number(std::round(Value * scale) / scale, 'f', 2);
}

QString FormatTimerTime(double Days)
{
  // Rounds to the nearest millisecond and drops whole days, so 1.5 days shows as "12:00:00".
  const qint64 ms = qint64(Days * 86400000.0 + 0.5) % 86400000;
  return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

// ---------------------------------------------------------------------------
// The tree

TTreeTimer::TTreeTimer()
{
  // The path of the program is known only once an application object exists, and this constructor
  // may run before that.
  LogFileName = LogFileNameOf(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                           : QStringLiteral("quarrodex"));
  Reset();
}

TTreeTimer::~TTreeTimer() { FRoot.reset(); }

QString TTreeTimer::LogFileNameOf(const QString& ProgramFile)
{
  // the extension is what follows the last "." of the name part (either separator)
  const int sep = qMax(ProgramFile.lastIndexOf(u'/'), ProgramFile.lastIndexOf(u'\\'));
  // A dot before the last separator belongs to a directory: "/opt/v1.2/app" loses nothing and
  // gives "/opt/v1.2/app_Log.TXT", while "app.exe" gives "app_Log.TXT".
  const int dot = ProgramFile.lastIndexOf(u'.');
  const QString base = dot > sep ? ProgramFile.left(dot) : ProgramFile;
  return base + QStringLiteral("_Log.TXT");
}

namespace {
// Deletes from the leaves upwards. The root, known by its missing parent, is left to its
// unique_ptr, but its list of children then points to freed nodes, so the caller must replace or
// destroy it at once.
void FreeNode(TTimerNode* Node)
{
  for (TTimerNode* c : Node->Children)
    FreeNode(c);
  if (Node->Parent)
    delete Node;
}
}  // namespace

void TTreeTimer::Reset()
{
  if (FRoot)
    FreeNode(FRoot.get());
  FMarkers.clear();
  FRoot = std::make_unique<TTimerNode>();
  FRoot->Name =
      QStringLiteral("Inicio: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  FRoot->Level = 1;
  FRoot->Info.Clear();
  // The root is always entry 0, which MarkerName relies on.
  FMarkers << FRoot.get();
  if (Window)
    Window->hide();
  // With no active form the title is empty.
  TForm* active = Screen->ActiveForm();
  Title = active ? active->Name() + QStringLiteral(" - ") + active->Caption() : QString();
  if (OnChange)
    OnChange();
}

// A null parent means the root. Names are not checked for duplicates, and FindMarker returns the
// first match. The node is in both the tree and the list before OnChange runs, so a handler sees
// it complete.
TTimerNode* TTreeTimer::AddMarker(const QString& Name, TTimerNode* Parent)
{
  TTimerNode* p = Parent ? Parent : FRoot.get();
  auto* n = new TTimerNode;
  n->Name = Name;
  n->Level = p->Level + 1;
  n->Parent = p;
  p->Children << n;
  FMarkers << n;
  if (OnChange)
    OnChange();
  return n;
}

TTimerNode* TTreeTimer::Marker(int Index) const
{
  if (Index < 0 || Index >= FMarkers.size())
    throw Exception(QStringLiteral("Indice inválido %1").arg(Index));
  return FMarkers.at(Index);
}

QString TTreeTimer::MarkerName(int Index) const
{
  // the root is registered under "ROOT"
  return Index == 0 && !FMarkers.isEmpty() ? QStringLiteral("ROOT") : Marker(Index)->Name;
}

TTimerNode* TTreeTimer::FindMarker(const QString& Name) const
{
  // Tested before the list, so a marker that is itself named "ROOT" cannot be found by name.
  if (Name == u"ROOT")
    return FRoot.get();
  for (TTimerNode* n : FMarkers)
    if (n->Name == Name)
      return n;
  return nullptr;
}

// Lists a node before its children and each child's branch before the next child. LoadIni depends
// on this order to rebuild the tree from levels alone.
QList<TTimerNode*> TTreeTimer::Nodes(TTimerNode* Node) const
{
  QList<TTimerNode*> out;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(TTimerNode*)> walk = [&](TTimerNode* N) {
    out << N;
    for (TTimerNode* c : N->Children)
      walk(c);
  };
  walk(Node ? Node : FRoot.get());
  return out;
}

void TTreeTimer::SaveIni(const QString& FileName) const
{
  QFile::remove(FileName);
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(FileName));
  QByteArray out;
  for (TTimerNode* n : Nodes()) {
    out += "[" + n->Name.toUtf8() + "]\n";
    out += "Level=" + QByteArray::number(n->Level) + "\n";
    out += "Percentual=" + QByteArray::number(n->Info.Percent, 'f', 4) + "\n";
    // Seventeen significant digits let the double read back exactly; the percentage is rounded to
    // four decimals, and Memory is not saved.
    out += "TotalTime=" + QByteArray::number(n->Info.Total, 'g', 17) + "\n";
    out += "TotalCalls=" + QByteArray::number(n->Info.Calls) + "\n\n";
  }
  f.write(out);
}

void TTreeTimer::LoadIni(const QString& FileName)
{
  // The file is opened and read completely before the old tree is freed, so a failed opening
  // leaves the present markers as they are.
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\"!").arg(FileName));
  // sections in file order (QSettings would sort them)
  struct TSection {
    QString Name;
    QHash<QString, QString> Keys;
  };
  QList<TSection> sections;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    // Each header starts its own section even when the name repeats, so markers of equal name stay
    // apart. Lines before the first header are ignored, and of a repeated key the last value
    // counts.
    if (line.startsWith(u'[') && line.endsWith(u']'))
      sections << TSection{line.mid(1, line.size() - 2), {}};
    else if (!sections.isEmpty() && line.contains(u'='))
      sections.last().Keys.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
  }
  FreeNode(FRoot.get());
  FMarkers.clear();
  FRoot.reset();
  TTimerNode* previous = nullptr;
  QList<TTimerNode*> parents;  // the open parent of each level
  for (const TSection& s : sections) {
    // A section without a level counts as level 1. The first section becomes the root whatever its
    // level.
    const int level = s.Keys.value(QStringLiteral("Level"), QStringLiteral("1")).toInt();
    TTimerNode* n;
    if (!FRoot) {
      FRoot = std::make_unique<TTimerNode>();
      n = FRoot.get();
    } else {
      n = new TTimerNode;
      // A deeper level makes the node a child of the preceding one, even if it jumps by more than
      // one.
      if (previous && level > previous->Level)
        n->Parent = previous;
      else if (previous && level == previous->Level)
        n->Parent = previous->Parent;
      else {
        // a lower level: a sibling of the last parent remembered at that level
        TTimerNode* p = previous;
        // Climbs to the nearest ancestor that is not deeper than the new node and makes the node
        // its sibling. For levels 1, 2, 3, 2 the last node climbs from 3 to the first 2 and is
        // placed under the root.
        while (p && p->Level > level)
          p = p->Parent;
        n->Parent = p ? p->Parent : nullptr;
      }
      // There can be only one root, so a later node of level 1 is placed under it and keeps its
      // level number.
      if (!n->Parent)
        n->Parent = FRoot.get();
      n->Parent->Children << n;
    }
    n->Name = s.Name;
    n->Level = level;
    n->Info.Percent = s.Keys.value(QStringLiteral("Percentual")).toDouble();
    n->Info.Total = s.Keys.value(QStringLiteral("TotalTime")).toDouble();
    n->Info.Calls = s.Keys.value(QStringLiteral("TotalCalls")).toInt();
    FMarkers << n;
    previous = n;
  }
  // A file without sections has left no root; Reset builds a fresh one and calls OnChange itself,
  // hence the else.
  if (!FRoot)
    Reset();
  else if (OnChange)
    OnChange();
}

QStringList TTreeTimer::ReportLines(const QString& Application, const QString& UserName) const
{
  QStringList out;
  out << QString(80, u'=')
      << QStringLiteral("Execução # %1 Gerado em: %2")
             .arg(RunNumber)
             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
      << QStringLiteral("Aplicação:%1").arg(Application) << QStringLiteral("Transação:%1").arg(Title)
      << QStringLiteral("Usuário  :%1").arg(UserName) << QString(80, u'-');
  // Cuts before padding, so a long name loses its end instead of pushing the other columns aside.
  auto col = [](const QString& S, int W, bool Left = false) {
    const QString c = S.left(W);
    return Left ? c.leftJustified(W) : c.rightJustified(W);
  };
  out << col(QStringLiteral("Ni"), 2) + u' ' + col(QStringLiteral("Marcação"), 30, true) + u' ' +
             col(QStringLiteral("Perc%"), 8) + u' ' + col(QStringLiteral("Tempo"), 8) + u' ' +
             col(QStringLiteral("Segs"), 8) + u' ' + col(QStringLiteral("Mins"), 8) + u' ' +
             col(QStringLiteral("Calls"), 8);
  out << QString(2, u'-') + u' ' + QString(30, u'-') + u' ' + QString(8, u'-') + u' ' + QString(8, u'-') + u' ' +
             QString(8, u'-') + u' ' + QString(8, u'-') + u' ' + QString(8, u'-');
  // Goes through the tree, so each marker stands below its parent; the level is printed with two
  // digits, as "02".
  for (TTimerNode* n : Nodes())
    out << QString::asprintf("%2.2d", n->Level) + u' ' + col(n->Name, 30, true) + u' ' +
               col(QString::number(n->Info.Percent, 'f', 1), 8) + u' ' + col(FormatTimerTime(n->Info.Total), 8) + u' ' +
               col(FormatTimerFigure(n->Info.Seconds()), 8) + u' ' + col(FormatTimerFigure(n->Info.Minutes()), 8) +
               u' ' + col(QString::number(n->Info.Calls), 8);
  out << QString(80, u'-') << QStringLiteral(" ") << QStringLiteral(" ");
  return out;
}

void TTreeTimer::WriteReport() const
{
  QFile f(LogFileName);
  // A report that cannot be written is dropped silently. Appending keeps the reports of earlier
  // runs in the file.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return;
  auto col = [](const QString& S, int W) { return S.left(W).rightJustified(W); };
  QStringList out;
  out << QString()
      << QStringLiteral("Gerado em: %1")
             .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
      << QString()
      << col(QStringLiteral("Marcador"), 60) + u' ' + col(QStringLiteral("Seg."), 6) + u' ' +
             col(QStringLiteral("Min."), 5) + u' ' + col(QStringLiteral("Calls"), 5) + u' ' +
             col(QStringLiteral("MemCount"), 9);
  // Uses the flat list, so the markers come in order of creation, unlike in ReportLines.
  for (TTimerNode* n : FMarkers)
    out << col(n->Name, 60) + u' ' + col(FormatTimerFigure(n->Info.Seconds()), 6) + u' ' +
               col(FormatTimerFigure(n->Info.Minutes()), 5) + u' ' + col(QString::number(n->Info.Calls), 5);
  out << QString() << QString() << QStringLiteral("* Calls  = Total Chamadas do Marcador.")
      << QStringLiteral("* MemCount = Total Chamadas Allocacao - Total Chamadas Liberação.");
  f.write((out.join(u'\n') + u'\n').toUtf8());
}

TTreeTimer* TreeTimer()
{
  // Built on the first call, whose constructor runs Reset and so already asks Screen for the
  // active form.
  static TTreeTimer instance;
  return &instance;
}

// ---------------------------------------------------------------------------
// Opening text files and the process log

std::function<bool(const QString&)> OpenTextFileProc = [](const QString& FileName) {
  // The path is made absolute because a relative one would not give a complete file URL.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
};

void WriteLogLine(const QString& FileName, bool Create)
{
  // Creates the file or empties an existing one; with Create false its content stays untouched.
  if (Create) {
    QFile f(FileName);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.close();
  }
  // The procedure can be replaced. If it is unset or returns false, the user gets the message.
  if (!OpenTextFileProc || !OpenTextFileProc(FileName))
    ShowMessage(QStringLiteral("Erro ao tentar abrir o NOTEPAD.EXE"));
}

TCustomLog::~TCustomLog() = default;

// Lines gather only in memory; nothing reaches the disk until WriteEnd.
void TCustomLog::WriteLine(const QString& Line) { FText += Line + QStringLiteral("\r\n"); }

void TCustomLog::WriteStart(const QString& FileName, const QString& Title)
{
  // The name is taken relative to the program's directory. WriteEnd saves to this path, so
  // WriteStart has to run first.
  FFileName = QxProgramDir() + FileName;
  WriteLine(QStringLiteral("Hora de início do processo: ") +
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  WriteLine(QString());
  WriteLine(Title);
  WriteLine(QString());
}

void TCustomLog::WriteEnd(bool Open)
{
  WriteLine(QString());
  WriteLine(QStringLiteral("Hora de finalização do processo: ") +
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  QFile f(FFileName);
  // Replaces an earlier log of the same name. It is opened without text translation, so the CR LF
  // already in the text is written as it is.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(FFileName));
  f.write(FText.toUtf8());
  f.close();
  // Comes after the close, so the viewer finds the complete text.
  if (Open)
    WriteLogLine(FFileName, false);
}

// ---------------------------------------------------------------------------
// Properties by name

namespace {
int PropertyIndex(const QObject* Object, const QString& Name)
{
  // Gives -1 for a null object as well as an unknown name, and the functions below rely on that as
  // their only check. Dynamic properties are unknown here too; without the check, setProperty
  // would add one for a mistyped name.
  return Object ? Object->metaObject()->indexOfProperty(Name.toLatin1().constData()) : -1;
}

QString EventName(const QByteArray& Signal)
{
  static const QHash<QByteArray, QString> known = {{"clicked", QStringLiteral("OnClick")},
                                                   {"doubleClicked", QStringLiteral("OnDblClick")},
                                                   {"pressed", QStringLiteral("OnMouseDown")},
                                                   {"released", QStringLiteral("OnMouseUp")},
                                                   {"textChanged", QStringLiteral("OnChange")},
                                                   {"destroyed", QStringLiteral("OnDestroy")}};
  // Signals outside the table get "On" and a capital: "toggled" becomes "OnToggled".
  if (known.contains(Signal))
    return known.value(Signal);
  QString s = QString::fromLatin1(Signal);
  if (!s.isEmpty())
    s[0] = s[0].toUpper();
  return QStringLiteral("On") + s;
}
}  // namespace

QString GetPublishedStrProp(const QObject* Object, const QString& Name)
{
  return PropertyIndex(Object, Name) >= 0 ? Object->property(Name.toLatin1().constData()).toString() : QString();
}

QObject* GetPublishedObjProp(const QObject* Object, const QString& Name)
{
  if (PropertyIndex(Object, Name) < 0)
    return nullptr;
  const QVariant v = Object->property(Name.toLatin1().constData());
  // A property that holds no object pointer gives null instead of a failed conversion.
  return v.canConvert<QObject*>() ? v.value<QObject*>() : nullptr;
}

void SetPublishedObjProp(QObject* Object, const QString& Name, QObject* Value)
{
  if (PropertyIndex(Object, Name) >= 0)
    Object->setProperty(Name.toLatin1().constData(), QVariant::fromValue(Value));
}

QVariant GetPublishedVariant(const QObject* Object, const QString& Name)
{
  return PropertyIndex(Object, Name) >= 0 ? Object->property(Name.toLatin1().constData()) : QVariant();
}

void SetPublishedObjectProp(QObject* Object, const QString& Name, QObject* Value)
{
  SetPublishedObjProp(Object, Name, Value);
}

void SetPublishedProp(QObject* Object, const QString& Name, const QVariant& Value)
{
  if (PropertyIndex(Object, Name) >= 0)
    Object->setProperty(Name.toLatin1().constData(), Value);
}

void ListPublishedProps(const QObject* Object, QStringList& List, bool WithEvents)
{
  List.clear();
  if (!Object)
    return;
  const QMetaObject* m = Object->metaObject();
  // Counting from 0 includes the properties inherited from the base classes.
  for (int i = 0; i < m->propertyCount(); ++i)
    List << QString::fromLatin1(m->property(i).name());
  if (!WithEvents)
    return;
  for (int i = 0; i < m->methodCount(); ++i) {
    const QMetaMethod mm = m->method(i);
    if (mm.methodType() != QMetaMethod::Signal || mm.access() == QMetaMethod::Private)
      continue;
    const QString name = EventName(mm.name());
    // Overloads of a signal share one name, so the event is listed once.
    if (!List.contains(name))
      List << name;
  }
}

// ---------------------------------------------------------------------------

void AjustaJanelaAreaCliente(QWidget* Window)
{
  TForm* main = Application->MainForm();
  if (!Window || !main)
    return;
  auto* form = qobject_cast<TForm*>(Window);
  const bool mdiChild = form && form->MdiSubWindow();
  // Half of what the frame adds in width: a frame of 1016 around 1000 gives 8.
  const int border = (main->frameGeometry().width() - main->width()) / 2;
  // An MDI child is placed within its area and starts at 0. Another window starts below the
  // caption: a frame height of 639 around 600, with borders of 8, gives 17.
  int top = mdiChild ? 0 : main->frameGeometry().height() - main->height() - 2 * border - 6;
  int height = main->height() - 4;
  const int width = main->width() - 4;
  // the bars across the main window's whole width at its top or bottom
  for (QObject* o : main->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Only visible child widgets as wide as the main window count as bars. The MDI area is left
    // out because it is the space being filled.
    if (!w || !w->isVisible() || w->isWindow() || qobject_cast<QMdiArea*>(w) || w->width() < main->width())
      continue;
    const bool atTop = w->y() <= 0;
    const bool atBottom = w->y() + w->height() >= main->height();
    if (!atTop && !atBottom)
      continue;
    // Every bar takes height, but only one at the top moves the start down, and not for an MDI
    // child. With a main height of 600, a 30-pixel toolbar and a 20-pixel status bar leave 546.
    height -= w->height();
    if (!mdiChild && atTop)
      top += w->height();
  }
  if (mdiChild)
    form->MdiSubWindow()->setGeometry(0, top, width, height);
  else
    Window->setGeometry(0, top, width, height);
}
