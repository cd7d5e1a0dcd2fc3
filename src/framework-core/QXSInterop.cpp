/*
 * Opens windows and runs methods in a hosted runtime, and supplies the formula engine with context
 * and data. A host binds the runtime once per process, creates its hosted object and passes idle
 * time to it. Window calls go through OpenCall, which reuses a listed window of the same name or
 * lists the one the call brought up; calls that return text go through MethodCall. Both filter
 * failures through RunHosted and install the close hook, which keeps the list in step with windows
 * being closed. The engine helpers stand apart from the hosts and pack dataset records into
 * variants.
 */
#include "QXSInterop.h"
#include "QXSContext.h"
#include "QXSFormatSettings.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "ui/Forms.h"
#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

TQXSInterop* QXSInterop = nullptr;
TQXSInteropX* QXSInteropX = nullptr;
TNewFormulaEngine NewFormulaEngine;

namespace {

const QString kCLRVersion = QStringLiteral("v4.0.30319");
const QString kAbortMarker = QStringLiteral("QXSABORTEXCEPTION");
// Type name and assembly name together form the key a class is registered under; TypeText has to
// build the same key from the library's path.
const QString kInteropType = QStringLiteral("QX.Lib.Interop.QXSInterop");
const QString kInteropXType = QStringLiteral("Trivax.InteropX.Interop");

// Process-wide, so all hosts share one runtime binding.
bool RuntimeBound = false;

// The interop objects of this installation: dispatchers of the registered handlers.
void RegisterInteropClasses()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  RegisterHostedClass(kInteropType + QStringLiteral(", QX.Lib.Interop"),
                      [] { return NewHostedDispatcher(QStringLiteral("QX.Lib.Interop"), hlFramework); });
  RegisterHostedClass(kInteropXType + QStringLiteral(", Trivax.InteropX"),
                      [] { return NewHostedDispatcher(QStringLiteral("Trivax.InteropX"), hlMaker); });
}

// Upper-casing the message makes the match ignore case; the marker may stand anywhere in the text.
bool IsAbort(const QString& Message) { return Message.toUpper().contains(kAbortMarker); }

// The window travels as an object pointer, not as a number; a null widget gives a variant holding
// a null pointer.
QVariant Handle(QWidget* W) { return QVariant::fromValue<QObject*>(W); }

QMdiArea* MdiClient()
{
  TForm* main = Application->MainForm();
  if (!main)
    return nullptr;
  if (QMdiArea* area = main->MdiArea())
    return area;
  return main->findChild<QMdiArea*>();
}

void BringToTop(QWidget* W)
{
  // A subwindow is activated through its area as well. Minimised windows need showNormal, since
  // show would leave them minimised.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(W)) {
    if (sub->isMinimized())
      sub->showNormal();
    else
      sub->show();
    if (QMdiArea* area = sub->mdiArea())
      area->setActiveSubWindow(sub);
  } else {
    if (W->isMinimized())
      W->showNormal();
    else
      W->show();
  }
  W->raise();
  W->activateWindow();
}

// The hourglass while the hosted side works; the default cursor afterwards in any case.
class TBusyCursor {
public:
  TBusyCursor() { Screen->SetCursor(crHourGlass); }
  ~TBusyCursor() { Screen->SetCursor(crDefault); }
};

// Installed on the application, so it sees the events of other objects too and picks out closing
// widgets. Returning false lets the close go on as usual.
class TCloseWatch : public QObject {
public:
  explicit TCloseWatch(TInteropOpenForms* Owner) : FOwner(Owner) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::Close && Watched->isWidgetType())
      FOwner->RemoveWindow(Watched);
    return false;
  }

private:
  TInteropOpenForms* FOwner;
};

// Runs a hosted call: the abort marker is swallowed, anything else passes (a foreign
// failure as the base exception class).
template <class F> void RunHosted(F&& Call, bool UpperCaseErrors)
{
  // EAbort is caught first and passes unchanged. A message with the abort marker ends the call
  // quietly, and the caller carries on as after a success. With UpperCaseErrors the exception is
  // rebuilt as the base class with its text in capitals; without it, an Exception is rethrown with
  // its own type.
  try {
    Call();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    if (IsAbort(E.Message()))
      return;
    if (UpperCaseErrors)
      throw Exception(E.Message().toUpper());
    throw;
  } catch (const std::exception& E) {
    const QString message = QString::fromUtf8(E.what());
    if (IsAbort(message))
      return;
    throw Exception(UpperCaseErrors ? message.toUpper() : message);
  }
}

}  // namespace

// ---------------------------------------------------------------------------

TInteropOpenForms::TInteropOpenForms() = default;

TInteropOpenForms::~TInteropOpenForms()
{
  // The lists are function-level statics and can outlive the application object, so the filter is
  // detached only while there is one.
  if (FHook && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(FHook);
  delete FHook;
}

void TInteropOpenForms::InstallCloseHook()
{
  // Repeated calls change nothing; without an application object the hook is left for a later
  // call.
  if (FHook || !QCoreApplication::instance())
    return;
  FHook = new TCloseWatch(this);
  QCoreApplication::instance()->installEventFilter(FHook);
}

// Ignores case and drops matching entries whose window is gone. With "A" (gone), "B" and "a"
// (open), a search for "a" removes the first entry and returns the window of the last. After a
// removal the index stays, because the next entry has moved into its place.
QWidget* TInteropOpenForms::Find(const QString& Name)
{
  for (qsizetype i = 0; i < FItems.size();) {
    if (FItems.at(i).Name.compare(Name, Qt::CaseInsensitive) != 0) {
      ++i;
      continue;
    }
    if (FItems.at(i).Window)
      return FItems.at(i).Window;
    FItems.removeAt(i);  // its window is gone
  }
  return nullptr;
}

// Does not look for duplicates; OpenCall removes the old entry before it forces a new window.
void TInteropOpenForms::Add(const QString& Name, QWidget* Window) { FItems.append({Name, Window}); }

// Forgets the first entry of that name; the window itself stays open.
void TInteropOpenForms::Remove(const QString& Name)
{
  for (qsizetype i = 0; i < FItems.size(); ++i)
    if (FItems.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0) {
      FItems.removeAt(i);
      return;
    }
}

// The close filter reports widgets that were never listed too; for those nothing happens.
void TInteropOpenForms::RemoveWindow(QObject* Window)
{
  for (qsizetype i = 0; i < FItems.size(); ++i)
    if (FItems.at(i).Window == Window) {
      FItems.removeAt(i);
      return;
    }
}

QStringList TInteropOpenForms::Names() const
{
  QStringList names;
  for (const TItem& item : FItems)
    names.append(item.Name);
  return names;
}

// ---------------------------------------------------------------------------

TQXSInteropHost::TQXSInteropHost(TInteropOpenForms& OpenForms, const QString& TypeName, const QString& AssemblyPath)
    : FOpenForms(OpenForms)
{
  // Has to come before CreateInstance, which asks for the class by its registered name.
  RegisterInteropClasses();
  FObject = CreateInstance(TypeName, AssemblyPath);
  // the hosted side's idle processing, each time the message loop runs dry
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    FIdle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      if (!FObject)
        return;
      // A failure of the idle work is dropped, because an exception must not travel through Qt's
      // event loop.
      try {
        FObject->Invoke(QStringLiteral("Idle"), {});
      } catch (...) {
      }
    });
}

TQXSInteropHost::~TQXSInteropHost()
{
  // The idle lambda captures this, so the connection has to end before the object does.
  QObject::disconnect(FIdle);
  FObject.reset();
}

void TQXSInteropHost::LoadCLR()
{
  if (RuntimeBound)
    return;
  if (!BindHostedRuntime(kCLRVersion, QStringLiteral("wks")))
    throw Exception(QStringLiteral("LoadCLR(): Não foi possível carregar a CLR versão %1").arg(kCLRVersion));
  // Set only after a successful binding, so a failed attempt is tried again by the next host.
  RuntimeBound = true;
}

QString TQXSInteropHost::GetCLRVersion()
{
  const QString version = RuntimeBound ? HostedRuntimeVersion() : QString();
  if (version.isEmpty())
    throw Exception(QStringLiteral("GetCLRVersion(): Não foi possível obter a versão da CLR em uso"));
  return version;
}

QString TQXSInteropHost::TypeText(const QString& TypeName, const QString& AssemblyPath)
{
  // A path ending in "QX.Lib.Interop.dll" gives "<TypeName>, QX.Lib.Interop", as completeBaseName
  // cuts only the last suffix. Backslashes are converted first because QFileInfo does not treat
  // them as separators on every platform.
  QString path = AssemblyPath;
  path.replace(u'\\', u'/');
  return TypeName + QStringLiteral(", ") + QFileInfo(path).completeBaseName();
}

std::shared_ptr<IHostedObject> TQXSInteropHost::CreateInstance(const QString& TypeName, const QString& AssemblyPath)
{
  LoadCLR();
  try {
    return CreateHostedObject(TypeText(TypeName, AssemblyPath));
  } catch (const Exception& E) {
    throw Exception(E.Message());
  }
}

QVariant TQXSInteropHost::Invoke(const QString& Method, const QVariantList& Args) const
{
  if (!FObject)
    throw Exception(QStringLiteral("Operação inválida com variante"));
  return FObject->Invoke(Method, Args);
}

void TQXSInteropHost::SyncContext(const QString& A, const QString& B, const QString& C)
{
  Invoke(QStringLiteral("SyncContext"), {Handle(ClientHandle()), A, B, C});
}

QWidget* TQXSInteropHost::ClientHandle() { return MdiClient(); }

QRect TQXSInteropHost::ClientArea()
{
  const QRect fallback(0, 0, 800, 550);
  TForm* main = Application->MainForm();
  if (!main)
    return fallback;
  int height = main->height();
  // Only visible direct children that are not windows of their own count, and vertical toolbars
  // are passed over. A form of 1024 by 768 with a menu bar of 24, a horizontal toolbar of 30 and a
  // status bar of 20 gives 1020 by 690: 768 - 74 - 4.
  for (QObject* child : main->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow() || !w->isVisible())
      continue;
    auto* bar = qobject_cast<QToolBar*>(w);
    if (qobject_cast<QMenuBar*>(w) || qobject_cast<QStatusBar*>(w) || (bar && bar->orientation() == Qt::Horizontal))
      height -= w->height();
  }
  const QRect area(0, 0, main->width() - 4, height - 4);
  return area.width() > 0 && area.height() > 0 ? area : fallback;
}

QWidget* TQXSInteropHost::ActiveWindow()
{
  // Qt reports the top-level window, not the subwindow inside it. When that is the window holding
  // the MDI area, or there is none, the active subwindow is preferred; a separate dialog is
  // returned as it is.
  QWidget* top = QApplication::activeWindow();
  QMdiArea* area = MdiClient();
  if (area && (!top || top == area->window()))
    if (QMdiSubWindow* sub = area->activeSubWindow())
      return sub;
  return top;
}

TInteropCallValues TQXSInteropHost::CallValues(bool Geometry) const
{
  TInteropCallValues v;
  v.Title = Application->Title();
  if (Geometry) {
    v.Client = ClientHandle();
    v.Area = ClientArea();
  }
  // The local copy of the shared pointer keeps the context alive across the three reads. Without a
  // context these values keep their defaults.
  if (const std::shared_ptr<IPlenorbContext> context = PlenorbContext) {
    v.ConnectionString = context->GetConnectionString();
    v.CodUsuario = context->GetCodUsuario();
    v.ContextText = context->GetDelimitedText();
  }
  return v;
}

int TQXSInteropHost::ContextCodColigada() const
{
  const std::shared_ptr<IPlenorbContext> context = PlenorbContext;
  return context ? context->GetCodColigada() : 0;
}

// Without ForceNew, a listed window is only brought forward and Call does not run, so new
// parameters do not reach it. With ForceNew the old entry is forgotten, but its window stays open.
void TQXSInteropHost::OpenCall(const QString& Name, bool ForceNew, bool UpperCaseErrors,
                               const std::function<void(const TInteropCallValues&)>& Call)
{
  FOpenForms.InstallCloseHook();
  if (QWidget* open = FOpenForms.Find(Name)) {
    if (!ForceNew) {
      BringToTop(open);
      return;
    }
    FOpenForms.Remove(Name);
  }
  // The hosted call does not hand back its window, so it is recognised by a change of the active
  // window between before and after. If the same window is still active, nothing is listed.
  QWidget* before = ActiveWindow();
  const TInteropCallValues values = CallValues(true);
  {
    // This block ends before the active window is read again; the cursor is restored even when the
    // call throws.
    TBusyCursor busy;
    RunHosted([&] { Call(values); }, UpperCaseErrors);
  }
  QWidget* after = ActiveWindow();
  if (after && after != before)
    FOpenForms.Add(Name, after);
}

QString TQXSInteropHost::MethodCall(const std::function<QVariant()>& Call)
{
  FOpenForms.InstallCloseHook();
  // Stays empty when RunHosted swallows an abort, so the caller cannot tell that from an empty
  // result.
  QString result;
  RunHosted([&] { result = HostedResultToText(Call()); }, false);
  return result;
}

// ---------------------------------------------------------------------------

TInteropOpenForms& TQXSInterop::OpenForms()
{
  // One list for all instances of this class, so a window opened through one host is found by the
  // next.
  static TInteropOpenForms forms;
  return forms;
}

TQXSInterop::TQXSInterop()
    : TQXSInteropHost(OpenForms(), kInteropType, QxProgramDir() + QStringLiteral("QX.Lib.Interop.dll"))
{}

void TQXSInterop::MigratedExecute(const QString& Name, const QString& Params, bool ForceNew, bool Flag)
{
  OpenCall(Name, ForceNew, false, [&](const TInteropCallValues& v) {
    // Arguments are matched by position; their order and number must agree with what the hosted
    // method expects. The same holds for the other Invoke calls below.
    Invoke(QStringLiteral("MigratedExecute"),
           {v.Title, Handle(v.Client), v.Area.left(), v.Area.top(), v.Area.width(), v.Area.height(), v.ConnectionString,
            v.CodUsuario, v.ContextText, Name, Params, Flag});
  });
}

void TQXSInterop::MigratedExecuteOnce(const QString& Name, const QString& Params)
{
  MigratedExecute(Name, Params, false, true);
  // With the name forgotten, the next call opens a window again instead of bringing this one
  // forward. A window listed beforehand is still reused by the call above.
  FOpenForms.Remove(Name);
}

QString TQXSInterop::ExecuteMethod(const QString& A, const QString& B, const QString& C, const QString& D,
                                   const QString& /*Ignored*/)
{
  return MethodCall([&] {
    // Read inside the lambda, so failures while collecting the values also pass through RunHosted.
    // No geometry is needed because no window is placed.
    const TInteropCallValues v = CallValues(false);
    return Invoke(QStringLiteral("ExecuteMethod"),
                  {v.Title, v.ConnectionString, v.CodUsuario, v.ContextText, A, B, C, D});
  });
}

// ---------------------------------------------------------------------------

TInteropOpenForms& TQXSInteropX::OpenForms()
{
  static TInteropOpenForms forms;
  return forms;
}

TQXSInteropX::TQXSInteropX()
    : TQXSInteropHost(OpenForms(), kInteropXType,
                      QxInstallRoot() + QStringLiteral("/Trivax/Trivax.Net/Trivax.InteropX.dll"))
{}

void TQXSInteropX::Execute(const QString& Name, const QString& Params, bool ForceNew)
{
  // Sends the company number where ExecuteX sends title and context text; Params fills both of the
  // last two positions.
  OpenCall(Name, ForceNew, false, [&](const TInteropCallValues& v) {
    Invoke(QStringLiteral("Execute"),
           {Name, Handle(v.Client), v.Area.left(), v.Area.top(), v.Area.width(), v.Area.height(), v.ConnectionString,
            v.CodUsuario, ContextCodColigada(), Params, Params});
  });
}

void TQXSInteropX::ExecuteX(const QString& Name, const QString& Params, bool ForceNew)
{
  OpenCall(Name, ForceNew, false, [&](const TInteropCallValues& v) {
    Invoke(QStringLiteral("ExecuteX"),
           {v.Title, Handle(v.Client), v.Area.left(), v.Area.top(), v.Area.width(), v.Area.height(), v.ConnectionString,
            v.CodUsuario, v.ContextText, Name, Params});
  });
}

void TQXSInteropX::ExecuteZ(const QString& Name, const QString& Params, const QString& Namespace, bool ForceNew)
{
  // The true makes OpenCall raise errors with their text in capitals.
  OpenCall(Name, ForceNew, true, [&](const TInteropCallValues& v) {
    Invoke(QStringLiteral("ExecuteZ"),
           {v.Title, Handle(v.Client), v.Area.left(), v.Area.top(), v.Area.width(), v.Area.height(), v.ConnectionString,
            v.CodUsuario, v.ContextText, Name, Params, Namespace, ContextCodColigada()});
  });
}

void TQXSInteropX::ExecuteOnce(const QString& Name, const QString& Params)
{
  Execute(Name, Params, false);
  FOpenForms.Remove(Name);
}

QString TQXSInteropX::ExecuteMethod(const QString& A, const QString& B, const QString& C, const QString& D)
{
  return MethodCall([&] {
    const TInteropCallValues v = CallValues(false);
    return Invoke(QStringLiteral("ExecuteMethod"),
                  {Handle(ClientHandle()), v.ConnectionString, v.CodUsuario, v.ContextText, A, B, C, D});
  });
}

QString TQXSInteropX::ExecuteMethod2(const QString& A, const QString& B, const QString& C, const QString& D)
{
  return MethodCall([&] {
    const TInteropCallValues v = CallValues(false);
    return Invoke(QStringLiteral("ExecuteMethod2"),
                  {Handle(ClientHandle()), v.ConnectionString, v.CodUsuario, v.ContextText, A, B, C, D});
  });
}

// ---------------------------------------------------------------------------

QString HostedResultToText(const QVariant& Value)
{
  if (!Value.isValid() || Value.isNull())
    return QString();
  switch (Value.typeId()) {
  case QMetaType::Bool: return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case QMetaType::Double:
  case QMetaType::Float: {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". With a comma as
    // separator 1234.5 becomes "1234,5"; 1e20 becomes "1E+20" and has no point to replace.
    QString text = QString::number(Value.toDouble(), 'g', 15).toUpper();
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
      text[point] = FormatSettings().DecimalSeparator;
    return text;
  }
  default: return Value.toString();
  }
}

// ---------------------------------------------------------------------------

namespace {

INewFormulaEngine* CheckEngine(INewFormulaEngine* Engine)
{
  if (!Engine)
    throw Exception(QStringLiteral("Operação inválida com variante"));
  return Engine;
}

}  // namespace

void NewEngineSetContext(INewFormulaEngine* Engine, int Company, const QString& System, const QString& User)
{
  // Company 5, system "S" and user "U" give "COLIGADA=5;SISTEMA=S;USUARIO=U". System and User are
  // filled in by one call, so a "%3" inside System is not taken for a placeholder.
  CheckEngine(Engine)->SetContext(QStringLiteral("COLIGADA=%1;SISTEMA=%2;USUARIO=%3").arg(Company).arg(System, User));
}

void NewEngineSetDataSet(INewFormulaEngine* Engine, TDataSet* DataSet, const QString& KeyFields)
{
  CheckEngine(Engine);
  // Only a TQuery supplies SQL text; other datasets send an empty string. The packet carries just
  // the current record.
  const auto* query = dynamic_cast<const TQuery*>(DataSet);
  const QString sql = query ? query->SQLText() : QString();
  Engine->SetDataSet(QVariant(DataSetToPacket(DataSet, KeyFields, false)), sql);
}

void NewEngineEvaluate(INewFormulaEngine* Engine, const QString& Code, QVariant& Result)
{
  // Cleared first, so a null engine leaves no earlier value behind.
  Result = QVariant();
  CheckEngine(Engine)->Evaluate(Code, Result);
}

QVariantList DataSetToPacket(TDataSet* DataSet, const QString& KeyFields, bool AllRecords)
{
  TClientDataSet packet;
  DataSet->DisableControls();
  // Guard object: the controks are enabled again on every way out, exceptions included.
  struct TEnable {
    TDataSet* D;
    ~TEnable() { D->EnableControls(); }
  } enable{DataSet};
  CopyDataFieldDefs(DataSet, &packet);
  packet.CreateDataSet();
  if (AllRecords) {
    const TBookmark mark = DataSet->GetBookmark();
    // Returns to the starting record when this branch ends, before the key values are read below;
    // otherwise they would be read at the end of the dataset.
    struct TBack {
      TDataSet* D;
      TBookmark B;
      ~TBack()
      {
        if (!B.isEmpty() && D->BookmarkValid(B))
          D->GotoBookmark(B);
      }
    } back{DataSet, mark};
    DataSet->First();
    while (!DataSet->Eof()) {
      CopyCurrentRecord(DataSet, &packet);
      DataSet->Next();
    }
  } else {
    CopyCurrentRecord(DataSet, &packet);
  }
  // Three places: the records, the key field names and the key values of the current record. The
  // last two stay invalid when KeyFields is empty.
  QVariantList result{PacketToVariant(packet.Data()), QVariant(), QVariant()};
  if (!KeyFields.isEmpty()) {
    result[1] = KeyFields;
    result[2] = QVariant(FieldValuesToArray(DataSet, KeyFields));
  }
  return result;
}

QVariantList FieldValuesToArray(TDataSet* DataSet, const QString& FieldList)
{
  // Commas and semicolons both separate: "A, B;;C" yields the values of A, B and C in that order,
  // with blanks trimmed and the empty part skipped.
  QString list = FieldList;
  list.replace(u',', u';');
  QVariantList values;
  for (const QString& name : list.split(u';', Qt::SkipEmptyParts))
    values.append(DataSet->Fields()->FieldByName(name.trimmed())->Value());
  return values;
}

void CopyDataFieldDefs(TDataSet* Source, TClientDataSet* Target)
{
  // Fields of other kinds get no column in the target, so CopyCurrentRecord does not copy them
  // either.
  for (TField* f : *Source->Fields())
    if (f->FieldKind == fkData || f->FieldKind == fkInternalCalc || f->FieldKind == fkAggregate)
      Target->FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
}

void CopyCurrentRecord(TDataSet* Source, TDataSet* Target)
{
  Target->Append();
  // Goes by the target's fields and matches by name; a field the source lacks is left unset.
  for (TField* f : *Target->Fields())
    if (TField* s = Source->FindField(f->FieldName))
      f->SetValue(s->Value());
  Target->Post();
}
