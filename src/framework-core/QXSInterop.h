#pragma once
#include "interop/HostedObjects.h"
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TClientDataSet;
class TDataSet;

// Failures of the hosted runtime binding.
// "LoadCLR(): Não foi possível carregar a CLR versão %s"
// "GetCLRVersion(): Não foi possível obter a versão da CLR em uso"

// The windows a host opened, keyed by form or action name (compared without regard to
// case; duplicates possible), one list per host class. An entry goes when its window
// receives its close request or is destroyed.
class TInteropOpenForms {
public:
  TInteropOpenForms();
  ~TInteropOpenForms();
  // Installs the close watch (once; never removed).
  void InstallCloseHook();
  bool CloseHookInstalled() const { return FHook != nullptr; }
  // The live window of the first entry of the name; nullptr (and the dead entries of the
  // name dropped) when none.
  QWidget* Find(const QString& Name);
  void Add(const QString& Name, QWidget* Window);
  // Removes the first entry of the name.
  void Remove(const QString& Name);
  void RemoveWindow(QObject* Window);
  int Count() const { return int(FItems.size()); }
  QStringList Names() const;

private:
  struct TItem {
    QString Name;
    QPointer<QWidget> Window;
  };
  QList<TItem> FItems;
  QObject* FHook = nullptr;
};

// What every open call hands to the hosted side.
struct TInteropCallValues {
  QString Title;
  QWidget* Client = nullptr;
  QRect Area;
  QString ConnectionString;
  QString CodUsuario;
  QString ContextText;
};

// Common part of the two hosts: the hosted object, the runtime binding and the calls.
class TQXSInteropHost {
public:
  virtual ~TQXSInteropHost();
  TQXSInteropHost(const TQXSInteropHost&) = delete;
  TQXSInteropHost& operator=(const TQXSInteropHost&) = delete;

  virtual QString GetCLRVersion();
  // The object of the type of the assembly named by the path's file name (folder and last
  // extension dropped); nullptr when the runtime has no such type. A failure raised by
  // the runtime is raised again as a plain Exception with its message.
  virtual std::shared_ptr<IHostedObject> CreateInstance(const QString& TypeName, const QString& AssemblyPath);
  virtual void SyncContext(const QString& A, const QString& B, const QString& C);

  std::shared_ptr<IHostedObject> Object() const { return FObject; }
  // The type text CreateInstance asks the runtime for.
  static QString TypeText(const QString& TypeName, const QString& AssemblyPath);
  // The window that is active for the hosts: the active sub-window of the MDI client area,
  // else the application's active window.
  static QWidget* ActiveWindow();
  // The main window's MDI client area and the area for hosted windows (fallback 0, 0,
  // 800, 550 when there is no main window or it cannot be measured).
  static QWidget* ClientHandle();
  static QRect ClientArea();

protected:
  TQXSInteropHost(TInteropOpenForms& OpenForms, const QString& TypeName, const QString& AssemblyPath);
  // Binds the runtime once per process.
  static void LoadCLR();
  TInteropCallValues CallValues(bool Geometry) const;
  int ContextCodColigada() const;
  // The common core of the open calls. Call runs the hosted method; UpperCaseErrors makes
  // a failure a plain Exception with its message in upper case.
  void OpenCall(const QString& Name, bool ForceNew, bool UpperCaseErrors,
                const std::function<void(const TInteropCallValues&)>& Call);
  // The method calls: the result as text, empty after a swallowed abort.
  QString MethodCall(const std::function<QVariant()>& Call);
  QVariant Invoke(const QString& Method, const QVariantList& Args) const;

  TInteropOpenForms& FOpenForms;
  std::shared_ptr<IHostedObject> FObject;

private:
  QMetaObject::Connection FIdle;
};

// The framework host: the object "QX.Lib.Interop.QXSInterop" of "QX.Lib.Interop.dll" in
// the program's folder.
class TQXSInterop : public TQXSInteropHost {
public:
  TQXSInterop();
  virtual void MigratedExecute(const QString& Name, const QString& Params, bool ForceNew, bool Flag);
  virtual void MigratedExecuteOnce(const QString& Name, const QString& Params);
  virtual QString ExecuteMethod(const QString& A, const QString& B, const QString& C, const QString& D,
                                const QString& Ignored = QString());
  static TInteropOpenForms& OpenForms();
};

// The maker's host: the object "Trivax.InteropX.Interop" of
// "\Trivax\Trivax.Net\Trivax.InteropX.dll" on the program's drive.
class TQXSInteropX : public TQXSInteropHost {
public:
  TQXSInteropX();
  virtual void Execute(const QString& Name, const QString& Params, bool ForceNew);
  virtual void ExecuteX(const QString& Name, const QString& Params, bool ForceNew);
  virtual void ExecuteZ(const QString& Name, const QString& Params, const QString& Namespace, bool ForceNew);
  virtual void ExecuteOnce(const QString& Name, const QString& Params);
  virtual QString ExecuteMethod(const QString& A, const QString& B, const QString& C, const QString& D);
  virtual QString ExecuteMethod2(const QString& A, const QString& B, const QString& C, const QString& D);
  static TInteropOpenForms& OpenForms();
};

// The global hosts (set by the MDI frame and the main window; nullptr until then).
extern TQXSInterop* QXSInterop;
extern TQXSInteropX* QXSInteropX;

// A hosted method's result as text: numbers with the system's decimal separator (the
// process-wide setting is read, never changed).
QString HostedResultToText(const QVariant& Value);

// ---------------------------------------------------------------------------
// The new formula engine's automation object (none is created in this system).
class INewFormulaEngine {
public:
  virtual ~INewFormulaEngine() = default;
  // entry 12
  virtual void Evaluate(const QString& Code, QVariant& Result) = 0;
  // entry 14: the current record's packet and the dataset's SQL text
  virtual void SetDataSet(const QVariant& Packet, const QString& SQL) = 0;
  // entry 16: "COLIGADA=%d;SISTEMA=%s;USUARIO=%s"
  virtual void SetContext(const QString& Context) = 0;
};

struct TNewFormulaEngine {
  std::shared_ptr<INewFormulaEngine> Engine;
  QString KeyFields;
};
// Empty unless something outside sets it.
extern TNewFormulaEngine NewFormulaEngine;

void NewEngineSetContext(INewFormulaEngine* Engine, int Company, const QString& System, const QString& User);
void NewEngineSetDataSet(INewFormulaEngine* Engine, TDataSet* DataSet, const QString& KeyFields);
void NewEngineEvaluate(INewFormulaEngine* Engine, const QString& Code, QVariant& Result);
// Three elements: the data packet, the key field list and the key values (the last two
// empty when KeyFields is empty).
QVariantList DataSetToPacket(TDataSet* DataSet, const QString& KeyFields, bool AllRecords);
// The current values of the fields named in the list (";" or "," separated), in order.
QVariantList FieldValuesToArray(TDataSet* DataSet, const QString& FieldList);
// Field definitions of the data, internally calculated and aggregate fields.
void CopyDataFieldDefs(TDataSet* Source, TClientDataSet* Target);
// Appends a record with the values of the target's fields that the source has; posts.
void CopyCurrentRecord(TDataSet* Source, TDataSet* Target);
