#pragma once
#include "core/Exception.h"
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QWidget;

// The hosted runtime of this installation: objects created by type name ("Type,
// Assembly") and called late-bound by method name, as through an automation interface.
// Their work is done by native handlers registered by name.

// An object of the hosted runtime.
class IHostedObject {
public:
  virtual ~IHostedObject() = default;
  // Calls the method with its arguments in order; a failure arrives as an Exception
  // whose message is the hosted side's text.
  virtual QVariant Invoke(const QString& Method, const QVariantList& Args) = 0;
};

// The runtime version this installation offers ("v4.0.30319").
QString HostedRuntimeVersion();
// Binds the runtime of that version and build flavour; false when it is not offered.
bool BindHostedRuntime(const QString& Version, const QString& Flavour);

using THostedObjectFactory = std::function<std::shared_ptr<IHostedObject>()>;
// Type texts compare without regard to case, as the runtime resolves assembly names.
void RegisterHostedClass(const QString& TypeText, THostedObjectFactory Factory);
void UnregisterHostedClass(const QString& TypeText);
// nullptr when no class answers to the type text.
std::shared_ptr<IHostedObject> CreateHostedObject(const QString& TypeText);

// What a named action or a hosted form receives.
struct THostedCall {
  QString Method;  // "MigratedExecute", "ExecuteZ", "ExecuteMethod" ...
  QString Assembly;  // the assembly the handler is registered under
  QString Name;  // action name, form type name, or argument A of the method calls
  QString Params;  // parameter text or request (XML) text
  QString Namespace;  // ExecuteZ
  QString Title;  // the application's title
  QWidget* Client = nullptr;  // the main window's MDI client area; nullptr: none
  QRect Area;  // where a window of the call goes
  QString ConnectionString;
  QString CodUsuario;
  QString ContextText;  // Name=Value pairs separated by ";"
  int CodColigada = 0;
  bool Flag = false;  // MigratedExecute's last argument
  QVariantList Args;  // A, B, C, D of ExecuteMethod and SyncContext
};
using THostedHandler = std::function<QVariant(const THostedCall& Call)>;

// The handler of a name of an assembly (both compared without regard to case); a later
// registration replaces an earlier one.
void RegisterHostedHandler(const QString& Assembly, const QString& Name, THostedHandler Handler);
void UnregisterHostedHandler(const QString& Assembly, const QString& Name);
bool IsHostedHandlerRegistered(const QString& Assembly, const QString& Name);

// Raised when no handler serves the name.
class EHostedActionNotFound : public Exception {
public:
  EHostedActionNotFound(const QString& Assembly, const QString& Name);
};

// A handler raises it when the user cancels: the hosts swallow it.
class EHostedAbort : public Exception {
public:
  EHostedAbort() : Exception(QStringLiteral("QXSAbortException")) {}
};

// Argument layout of an interop assembly's methods.
enum THostedLayout { hlFramework, hlMaker };

// The interop object of an assembly: decodes each method's arguments and runs the
// handler registered for (assembly, name). ExecuteZ runs the handler of its namespace.
// "Idle" runs the handler registered under the name "Idle", when there is one.
std::shared_ptr<IHostedObject> NewHostedDispatcher(const QString& Assembly, THostedLayout Layout);

// The folder where hosted forms leave their result files: the process's working folder.
QString HostedWorkFolder();
// Writes a result file into the work folder: the outcome is the text of the first child
// of the document's first node (and so also the text of that node). Readable by its
// owner only; replaced whole or not at all.
void WriteHostedResult(const QString& FileName, const QString& Outcome);
// The text of the first child of the document's first node of a result file of the work
// folder; a missing or unreadable file raises the reader's error.
QString ReadHostedResult(const QString& FileName);
