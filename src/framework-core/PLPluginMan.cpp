/*
 * Loads plug-in libraries found in the program directory, lets each one register a plug-in object,
 * and runs the commands those objects supply. A command is filed under an event name (its Hint)
 * and a process name (its Caption); executing an event looks up the matching commands and calls
 * them. The loader marks the command list with the object being loaded, so that unloading or a
 * failed load can take that object's commands out again. Objects must go before their libraries,
 * because their code lives there. The global instance ties the application's child-form hooks to
 * two such events.
 */
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSContext.h"
#include "QXSDictionary.h"
#include "QXSGerador.h"
#include "QXSInterop.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "ui/Forms.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <map>

TCommandList::TCommandList() = default;
TCommandList::~TCommandList() = default;

// The owner is whatever LoadingOwner holds at this moment, so a command added while no plug-in is
// loading may have a null owner and then stays out of RemoveOwner's reach.
void TCommandList::Add(const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, int Tag, TNotifyEvent Event)
{
  auto c = std::make_unique<TCommand>();
  c->Caption = Caption;
  c->Hint = Hint;
  c->Bitmap = Bitmap;
  c->Tag = Tag;
  c->Event = std::move(Event);
  c->Owner = LoadingOwner;
  FItems.push_back(std::move(c));
}

// Appends without clearing List. The pointers still belong to this object and dangle once
// RemoveOwner erases their commands.
void TCommandList::GetCommands(const QString& EventName, QList<TCommand*>& List) const
{
  for (const auto& c : FItems)
    if (c->Hint == EventName)
      List.append(c.get());
}

void TCommandList::GetCommandNames(const QString& EventName, QStringList& List) const
{
  for (const auto& c : FItems)
    if (c->Hint == EventName)
      List.append(c->Caption);
}

bool TCommandList::IsRegistered(const QString& EventName) const
{
  for (const auto& c : FItems)
    if (c->Hint == EventName)
      return true;
  return false;
}

// Runs each command whose caption and hint both match exactly, in registration order, and answers
// true when at least one ran to its end. EExecutePluginAborted ends just that command and the loop
// goes on; EAbort leaves the loop as a new abort; another Exception leaves it as
// EExecutePluginError with the same message.
bool TCommandList::ExecuteCommand(const QString& ProcessName, const QString& EventName, QObject* Param)
{
  bool result = false;
  // by index: a command may register further commands while it runs
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TCommand* c = FItems[i].get();
    if (c->Caption != ProcessName || c->Hint != EventName || !c->Event)
      continue;
    // The copy keeps the callable alive even if the command removes its own entry from the list
    // while it runs.
    const TNotifyEvent event = c->Event;
    try {
      event(Param);
      result = true;
    } catch (const EExecutePluginAborted&) {
    } catch (const EAbort&) {
      Abort();
    } catch (const Exception& E) {
      throw EExecutePluginError(E.Message());
    }
  }
  return result;
}

bool TCommandList::Execute(const QString& EventName, bool AskUser, QObject* Param)
{
  // the distinct process names in ascending order, duplicates (in any case) dropped
  QStringList all;
  GetCommandNames(EventName, all);
  // The upper-case key both sorts and merges, and emplace keeps the first spelling met: "b", "A",
  // "a" become "A", "b".
  std::map<QString, QString> sorted;
  for (const QString& name : all)
    sorted.emplace(name.toUpper(), name);
  QStringList names;
  for (const auto& [key, name] : sorted)
    names.append(name);

  if (names.size() > 1 && AskUser) {
    const int chosen = SelectProcessDialog(QStringLiteral("Selecione o processo"), names, -1);
    // Cancelling gives back the -1 passed in, and OK without a selection gives -1 too; in both
    // cases nothing runs.
    if (chosen < 0 || chosen >= names.size())
      return false;
    return ExecuteCommand(names.at(chosen), EventName, Param);
  }
  bool result = false;
  for (const QString& name : names)
    if (ExecuteCommand(name, EventName, Param))
      result = true;
  return result;
}

void TCommandList::RemoveOwner(const void* Owner)
{
  // Without this check a null owner would erase the commands that were registered outside a
  // plug-in load.
  if (!Owner)
    return;
  std::erase_if(FItems, [Owner](const std::unique_ptr<TCommand>& c) { return c->Owner == Owner; });
}

// ---------------------------------------------------------------------------

int SelectProcessDialog(const QString& Caption, const QStringList& Names, int Index)
{
  TForm form;
  form.SetName(QStringLiteral("SelectProcessDialog"));
  form.SetCaption(Caption);
  form.SetBorderStyle(bsDialog);
  form.Position = poScreenCenter;
  form.setFixedSize(250, 100);
  auto* list = new QComboBox(&form);
  list->setObjectName(QStringLiteral("cbProcesso"));
  list->setEditable(false);
  list->setGeometry(10, 10, 220, 20);
  list->addItems(Names);
  // An Index outside Names leaves the box with no selection.
  list->setCurrentIndex(Index >= 0 && Index < Names.size() ? Index : -1);
  auto* ok = new QPushButton(QStringLiteral("OK"), &form);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setGeometry(35, 40, 80, 25);
  ok->setDefault(true);
  BindModalResult(ok, mrOk);
  auto* cancel = new QPushButton(QStringLiteral("Cancela"), &form);
  cancel->setObjectName(QStringLiteral("btnCancela"));
  cancel->setGeometry(125, 40, 80, 25);
  BindModalResult(cancel, mrCancel);
  // Cancel answers the caller's Index unchanged, even when it is out of range, so the caller has
  // to check the result.
  return form.ShowModal() == mrOk ? list->currentIndex() : Index;
}

// ---------------------------------------------------------------------------

void TPluginServices::Add(std::shared_ptr<IPluginService> Service)
{
  QMutexLocker lock(&FLock);
  FList.push_back(std::move(Service));
}

int TPluginServices::Count() const
{
  QMutexLocker lock(&FLock);
  return int(FList.size());
}

// ---------------------------------------------------------------------------

TQXSPlugin::TQXSPlugin(QObject* Owner)
    : QObject(Owner), FCommands(std::make_unique<TCommandList>()), FServices(std::make_unique<TPluginServices>())
{}

TQXSPlugin::~TQXSPlugin()
{
  // FLoaded alone is not enough: a load that failed halfway leaves it false with plug-ins and
  // libraries still held. Exceptions stop here because one escaping a destructor would end the
  // program.
  if (FLoaded || !FPlugins.empty() || !FLibraries.empty()) {
    try {
      UnloadPlugins();
    } catch (...) {
    }
  }
}

QString TQXSPlugin::GetExtension() const { return FExtension; }

void TQXSPlugin::SetExtension(const QString& Value)
{
  if (Value == FExtension)
    return;
  // The extension goes without its dot, since LoadPlugins puts "*." in front: "abc" searches for
  // "*.abc".
  if (Value.size() != 3)
    throw Exception(QStringLiteral("A Extensão deve ter 3 caracteres"));
  FExtension = Value;
}

TPluginObject* TQXSPlugin::GetPlugin(int Index) const
{
  if (Index < 0 || Index >= int(FPlugins.size()))
    throw Exception(QStringLiteral("Indice inválido"));
  return FPlugins[size_t(Index)].get();
}

void TQXSPlugin::DoBeforeLoading()
{
  if (OnBeforeLoading)
    OnBeforeLoading(this);
}

void TQXSPlugin::DoAfterLoading()
{
  if (OnAfterLoading)
    OnAfterLoading(this);
}

void TQXSPlugin::DoBeforeLoad(const QString& Filename, bool& CanLoad)
{
  // Loading is the default; a handler vetoes the file by setting CanLoad to false.
  CanLoad = true;
  if (OnBeforeLoad)
    OnBeforeLoad(this, Filename, CanLoad);
}

void TQXSPlugin::DoAfterLoad(const QString& Filename)
{
  if (OnAfterLoad)
    OnAfterLoad(this, Filename);
}

void TQXSPlugin::DoNewCommand(const QString& Caption, const QString& Hint, TBitmapHandle Bitmap, bool Process, int Tag,
                              const TNotifyEvent& Event)
{
  if (OnNewCommand)
    OnNewCommand(this, Caption, Hint, Bitmap, Process, Tag, Event);
}

// Announces a command through OnNewCommand with no bitmap and Process false; it does not enter the
// command list. Hint comes before Caption here, the reverse of DoNewCommand.
void TQXSPlugin::AddCommand(QObject* /*Ignored*/, const QString& Hint, const QString& Caption, int Tag,
                            const TNotifyEvent& Event)
{
  DoNewCommand(Caption, Hint, 0, false, Tag, Event);
}

void TQXSPlugin::LoadFailure(const QString& Message)
{
  // the program closes when control returns to the message loop
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
  // Callers rely on this never returning: they use the library or the object right after their
  // check.
  throw ELoadPluginError(Message);
}

void TQXSPlugin::LoadPlugin(const QString& FileName)
{
  TPluginEnvironment env{};
  env.Application = Application;
  env.Screen = Screen;
  env.PlenorbQX = PlenorbQX();
  env.Session = QXSApplication();
  env.AutoInc = QXSAutoInc();
  env.FormSecurity = QXSFormSecurity();
  env.UserSetup = QXSUserSetup();
  env.CurrentCompany = &ColigadaAtual;
  env.CurrentUser = &UsuarioAtual;
  env.Commands = FCommands.get();
  env.Services = FServices.get();
  env.Dictionary = DataDictionary();
  env.Generator = Gerador;
  env.Interop = QXSInterop;
  env.Context = PlenorbContext.get();

  // A name without a slash is joined directly to the program directory, so that path has to end in
  // a separator.
  const QString path = FileName.contains(u'/') ? FileName : QxProgramDir() + FileName;
  auto library = std::make_unique<QLibrary>(path);
  const bool loaded = library->load();
  // The text is the address of the QLibrary object, not the system's module handle; a failed load
  // is recorded as "0".
  FModuleHandles.append(loaded ? QString::number(reinterpret_cast<quintptr>(library.get())) : QStringLiteral("0"));
  QLibrary* lib = library.get();
  // The library is kept from here on, even if a later step fails, so its code outlives the plug-in
  // object's cleanup. Moving the pointer leaves lib valid.
  if (loaded)
    FLibraries.push_back(std::move(library));
  if (!loaded)
    LoadFailure(QStringLiteral("Erro Carregando o Plugin \"%1\"").arg(FileName));

  auto registerPlugin = reinterpret_cast<TRegisterPluginProc>(lib->resolve("RegisterPlugin"));
  if (!registerPlugin)
    LoadFailure(QStringLiteral("O arquivo :\"%1\" Não é um plugin válido").arg(FileName));
  std::unique_ptr<TPluginObject> plugin(registerPlugin());
  // A library may decline by returning no object; it stays loaded and no error is raised.
  if (!plugin)
    return;

  TPluginObject* object = plugin.get();
  // Restores the previous owner on every way out, exceptions included, so a load started inside
  // another hands the mark back correctly.
  struct TLoading {
    TCommandList* List;
    const void* Previous;
    ~TLoading() { List->LoadingOwner = Previous; }
  } loading{FCommands.get(), FCommands->LoadingOwner};
  FCommands->LoadingOwner = object;
  try {
    if (!object->Initialize(env, QFileInfo(FileName).fileName()))
      LoadFailure(QStringLiteral("Não foi possível carregar o arquivo :\"%1\" .").arg(FileName));
    // Listed before its commands are announced, so OnNewCommand handlers can already find it. From
    // here plugin is empty and object is used instead.
    FPlugins.push_back(std::move(plugin));
    const int count = object->GetCommandCount();
    for (int i = 0; i < count; ++i) {
      QString caption, hint;
      TBitmapHandle bitmap = 0;
      bool process = false;
      int tag = 0;
      TNotifyEvent event;
      object->GetCommand(i, caption, hint, bitmap, process, tag, event);
      // Process commands alone enter the list that events execute; the others are just announced.
      if (process)
        FCommands->Add(caption, hint, bitmap, tag, event);
      DoNewCommand(caption, hint, bitmap, process, tag, event);
    }
  } catch (...) {
    // the object is freed: nothing may reach it through the plug-in list or its commands
    FCommands->RemoveOwner(object);
    for (auto it = FPlugins.begin(); it != FPlugins.end(); ++it)
      if (it->get() == object) {
        // Taking ownership back delays the deletion until the list entry is gone. If the failure
        // came before the push, the loop finds nothing and plugin still owns the object.
        plugin = std::move(*it);
        FPlugins.erase(it);
        break;
      }
    throw;
  }
}

void TQXSPlugin::LoadPlugins()
{
  if (FLoaded)
    return;
  FModuleHandles.clear();
  DoBeforeLoading();
  // Entries are bare file names, hidden files included, in no guaranteed order, so plug-ins cannot
  // count on being loaded after one another.
  const QStringList files =
      QDir(QxProgramDir()).entryList({QStringLiteral("*.") + FExtension}, QDir::Files | QDir::Hidden, QDir::Unsorted);
  for (const QString& file : files) {
    bool canLoad = true;
    DoBeforeLoad(file, canLoad);
    if (canLoad) {
      LoadPlugin(file);
      DoAfterLoad(file);
    }
  }
  DoAfterLoading();
  // Set last: an exception above leaves it false, and the plug-ins loaded so far stay until
  // UnloadPlugins.
  FLoaded = true;
}

void TQXSPlugin::UnloadPlugin(int Index)
{
  // Called for its range check, which raises before anything is changed.
  GetPlugin(Index);
  std::unique_ptr<TPluginObject> plugin = std::move(FPlugins[size_t(Index)]);
  FPlugins.erase(FPlugins.begin() + Index);
  // List entry and commands go before Finalize, so no event can reach a plug-in that is shutting
  // down. The object is freed on return, even if Finalize raises.
  FCommands->RemoveOwner(plugin.get());
  plugin->Finalize();
}

void TQXSPlugin::UnloadPlugins()
{
  // Removing index 0 repeatedly finalizes in load order. The libraries follow once the objects and
  // their callables are destroyed, as both may run library code on destruction.
  while (!FPlugins.empty())
    UnloadPlugin(0);
  FLoaded = false;
  for (auto& library : FLibraries)
    library->unload();
  FLibraries.clear();
  FModuleHandles.clear();
}

void TQXSPlugin::GetPluginNames(QStringList& List) const
{
  List.clear();
  for (const auto& p : FPlugins)
    List.append(p->GetIdentification());
}

void TQXSPlugin::RegisterService(std::shared_ptr<IPluginService> Service) { FServices->Add(std::move(Service)); }

bool TQXSPlugin::DoCreateChild(QObject* Form)
{
  // AskUser is false, so the matching processes run in name order without a dialog.
  return FCommands->Execute(QStringLiteral("ccOnCreateChild"), false, Form);
}

bool TQXSPlugin::DoShowChild(QObject* Form) { return FCommands->Execute(QStringLiteral("ccOnShowChild"), false, Form); }

// ---------------------------------------------------------------------------

namespace {
TQXSPlugin* GlobalPlugin = nullptr;
}

TQXSPlugin* QXSPlugin()
{
  if (!GlobalPlugin) {
    GlobalPlugin = new TQXSPlugin();
    QXSApplication()->SetOnCreateChild([](QObject* Form) {
      // The hooks stay installed after FreeQXSPlugin, hence the null test on each call.
      if (GlobalPlugin)
        GlobalPlugin->DoCreateChild(Form);
    });
    QXSApplication()->SetOnShowChild([](QObject* Form) {
      if (GlobalPlugin)
        GlobalPlugin->DoShowChild(Form);
    });
  }
  return GlobalPlugin;
}

void FreeQXSPlugin()
{
  // The destructor unloads what is still loaded. A later QXSPlugin call builds a new instance and
  // sets the hooks again.
  delete GlobalPlugin;
  GlobalPlugin = nullptr;
}
