#pragma once
#include "core/Exception.h"
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class IGerador;
class IPlenorbContext;
class QLibrary;
class TApplication;
class TDataDictionary;
class TPlenorbQX;
class TQXSApplication;
class TQXSAutoInc;
class TQXSFormSecurity;
class TQXSInterop;
class TQXSUserSetup;
class TScreen;
struct TColigadaAtual;
struct TUsuarioAtual;

// A handler of a hook point: called with the hook point's parameter object.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TBitmapHandle = quint32;

// A command failed; the message is the command's own.
class EExecutePluginError : public Exception {
public:
  using Exception::Exception;
};
// A command stops itself without a message; the other commands of the process still run.
class EExecutePluginAborted : public Exception {
public:
  using Exception::Exception;
};
class ELoadPluginError : public Exception {
public:
  using Exception::Exception;
};

// One registered command: Caption is the process name, Hint the event name.
struct TCommand {
  QString Caption;
  QString Hint;
  TNotifyEvent Event;
  int Tag = 0;
  TBitmapHandle Bitmap = 0;
  // The plug-in object that registered it (nullptr: the program itself).
  const void* Owner = nullptr;
};

// The commands in registration order; names compare exactly (case-sensitive).
class TCommandList {
public:
  TCommandList();
  ~TCommandList();
  TCommandList(const TCommandList&) = delete;
  TCommandList& operator=(const TCommandList&) = delete;

  int Count() const { return int(FItems.size()); }
  TCommand* Items(int Index) const { return FItems.at(size_t(Index)).get(); }

  void Add(const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, int Tag, TNotifyEvent Event);
  void GetCommands(const QString& EventName, QList<TCommand*>& List) const;
  void GetCommandNames(const QString& EventName, QStringList& List) const;
  bool IsRegistered(const QString& EventName) const;
  // Runs the commands of the process and event; true when one ran to its end.
  bool ExecuteCommand(const QString& ProcessName, const QString& EventName, QObject* Param);
  // Runs the event's processes in ascending order of name (with AskUser and more than
  // one process, only the one the user picks); true when any command ran.
  bool Execute(const QString& EventName, bool AskUser, QObject* Param);

  // Commands added while set belong to that plug-in object (the manager sets it while a
  // plug-in registers).
  const void* LoadingOwner = nullptr;
  // Removes the commands of a plug-in object.
  void RemoveOwner(const void* Owner);

private:
  std::vector<std::unique_ptr<TCommand>> FItems;
};

// The process-selection dialog: the index chosen with OK, else Index.
int SelectProcessDialog(const QString& Caption, const QStringList& Names, int Index);

// An integration service the program offers to plug-ins.
class IPluginService {
public:
  virtual ~IPluginService() = default;
};

// The integration services, in registration order (thread-safe).
class TPluginServices {
public:
  void Add(std::shared_ptr<IPluginService> Service);
  int Count() const;
  // The first service that supports the interface T; nullptr when none does.
  template <class T> std::shared_ptr<T> GetService() const
  {
    QMutexLocker lock(&FLock);
    for (const auto& s : FList)
      if (auto p = std::dynamic_pointer_cast<T>(s))
        return p;
    return nullptr;
  }

private:
  mutable QMutex FLock;
  std::vector<std::shared_ptr<IPluginService>> FList;
};

// What a plug-in receives: references lent by the program (not owned by the plug-in).
// A binary contract with separately built libraries: fifteen references in this order.
struct TPluginEnvironment {
  TApplication* Application;
  TScreen* Screen;
  TPlenorbQX* PlenorbQX;
  TQXSApplication* Session;
  TQXSAutoInc* AutoInc;
  TQXSFormSecurity* FormSecurity;
  TQXSUserSetup* UserSetup;
  TColigadaAtual* CurrentCompany;
  TUsuarioAtual* CurrentUser;
  TCommandList* Commands;
  TPluginServices* Services;
  TDataDictionary* Dictionary;
  IGerador* Generator;  // nullptr when the generator library is not loaded
  TQXSInterop* Interop;
  IPlenorbContext* Context;
};
static_assert(sizeof(TPluginEnvironment) == 15 * sizeof(void*));

// The object a plug-in library's RegisterPlugin returns. The order of its operations is
// the binary contract with the library.
class TPluginObject {
public:
  virtual ~TPluginObject() = default;
  virtual QString GetIdentification() = 0;
  // True when the plug-in accepts; FileName is the library's name without folder.
  virtual bool Initialize(TPluginEnvironment Environment, const QString& FileName) = 0;
  // Called before the manager frees the object.
  virtual void Finalize() = 0;
  virtual int GetCommandCount() = 0;
  virtual void GetCommand(int Index, QString& Caption, QString& Hint, TBitmapHandle& Bitmap, bool& Process, int& Tag,
                          TNotifyEvent& Event) = 0;
};
// The export every plug-in library has: extern "C" TPluginObject* RegisterPlugin();
using TRegisterPluginProc = TPluginObject* (*)();

using TBeforeLoadEvent = std::function<void(QObject* Sender, const QString& Filename, bool& CanLoad)>;
using TAfterLoadEvent = std::function<void(QObject* Sender, const QString& Filename)>;
using TNewCommandEvent = std::function<void(QObject* Sender, const QString& Caption, const QString& Hint,
                                            TBitmapHandle Bitmap, bool Process, int Tag, const TNotifyEvent& Event)>;

// The plug-in manager: loads the libraries of the program's folder with the plug-in
// extension and fills the command list.
class TQXSPlugin : public QObject {
public:
  explicit TQXSPlugin(QObject* Owner = nullptr);
  ~TQXSPlugin() override;

  bool Loaded() const { return FLoaded; }
  TCommandList* Commands() const { return FCommands.get(); }
  TPluginServices* Services() const { return FServices.get(); }
  // The module handle of every load attempt, as decimal text ("0": not loaded).
  QStringList ModuleHandles() const { return FModuleHandles; }
  int PluginCount() const { return int(FPlugins.size()); }

  TNotifyEvent OnBeforeLoading;
  TNotifyEvent OnAfterLoading;
  TBeforeLoadEvent OnBeforeLoad;
  TAfterLoadEvent OnAfterLoad;
  TNewCommandEvent OnNewCommand;

  virtual QString GetExtension() const;
  // "A Extensão deve ter 3 caracteres"
  virtual void SetExtension(const QString& Value);
  // "Indice inválido"
  virtual TPluginObject* GetPlugin(int Index) const;
  virtual void DoBeforeLoading();
  virtual void DoAfterLoading();
  virtual void DoBeforeLoad(const QString& Filename, bool& CanLoad);
  virtual void DoAfterLoad(const QString& Filename);
  virtual void DoNewCommand(const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, bool Process, int Tag,
                            const TNotifyEvent& Event);
  // A command of the host itself: reported through OnNewCommand only.
  virtual void AddCommand(QObject* Ignored, const QString& Hint, const QString& Caption, int Tag,
                          const TNotifyEvent& Event);
  // A bare file name is looked for in the program's folder.
  virtual void LoadPlugin(const QString& FileName);
  virtual void LoadPlugins();
  virtual void UnloadPlugins();
  // Finalizes and frees the plug-in object; its commands leave the command list.
  virtual void UnloadPlugin(int Index);
  virtual void GetPluginNames(QStringList& List) const;

  void RegisterService(std::shared_ptr<IPluginService> Service);
  bool DoCreateChild(QObject* Form);
  bool DoShowChild(QObject* Form);

private:
  [[noreturn]] void LoadFailure(const QString& Message);
  bool FLoaded = false;
  QString FExtension = QStringLiteral("PQX");
  std::vector<std::unique_ptr<TPluginObject>> FPlugins;
  std::unique_ptr<TCommandList> FCommands;
  std::unique_ptr<TPluginServices> FServices;
  QStringList FModuleHandles;
  std::vector<std::unique_ptr<QLibrary>> FLibraries;
};

// The program's plug-in manager, created at the first call (which also makes it the
// session's create-child and show-child handler). The start-up calls it once.
TQXSPlugin* QXSPlugin();
// Frees the manager at program end (unloading the plug-ins when loaded).
void FreeQXSPlugin();
