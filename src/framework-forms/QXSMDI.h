#pragma once
#include "QXSChildCtrl.h"
#include "QXSForm.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TDBControlHint;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class TDataModule;
class TDatabase;
class TMDIManager;
class TQXSADOConnection;
class TQXSDatabase;
class TQXSInterop;
class TBDEServices;
class TADOServices;

// The login control the frame keeps for the run; the shell installs the factory.
class ILoginControl {
public:
  virtual ~ILoginControl();
  virtual void SetStoredLogin(const QString& User, const QString& Password) = 0;
  // The session login: leaves the accepted user in the session or ends the program.
  virtual void Login(bool Automatic, TDatabase* Database) = 0;
  virtual void DatabaseClosed(TDatabase*) {}
  // The database account of the login settings (both empty: the alias's own).
  virtual void LeConfiguracaoLogin(QString& User, QString& Password) = 0;
};
using TLoginControlFactory = std::function<std::unique_ptr<ILoginControl>()>;
TLoginControlFactory SetLoginControlFactory(TLoginControlFactory Factory);

// Targets of the menu commands (a form class, a dialog, a named action), registered by
// name by the folders that own them. A command whose target nobody registered stays in
// the menu, disabled, with the reason in its hint.
void RegisterMenuTarget(const QString& Name, std::function<void()> Command);
void UnregisterMenuTarget(const QString& Name);
bool IsMenuTargetRegistered(const QString& Name);
// The reason a command whose target nobody registered stays disabled; the target's name
// stays out of the text.
QString MenuTargetMissingHint(const QString& Name = QString());
// Marks a menu item that the menu tables create hidden: the frame shows it once one of its
// commands has a registered target (and hides it while none has).
void SetMenuItemHidden(QAction* Item, bool Hidden);

// The program's global objects and its module data modules, made through one ordered
// registry of named creators that each folder fills in its registration routine. A
// name nobody registered is skipped, so start-up runs with whatever has landed.
using TObjectCreator = std::function<QObject*(QObject* Owner)>;
// Instance tells the live object of that name made elsewhere (none: only what the
// registry made itself counts).
void RegisterGlobalCreator(const QString& Name, TObjectCreator Creator, std::function<QObject*()> Instance = {});
TObjectCreator FindGlobalCreator(const QString& Name);
// The live global object of that name, else a new one of its creator (owner Owner);
// nullptr when nobody registered the name. Never makes a second one.
QObject* EnsureGlobalObject(const QString& Name, QObject* Owner);
// Module data modules, rebuilt at every company change in registration order.
void RegisterModuleCreator(const QString& Name, TObjectCreator Creator);
void UnregisterModuleCreator(const QString& Name);
QList<QPair<QString, TObjectCreator>> ModuleCreators();
// The creators of this folder (the lookup and global-actions data modules).
void RegistraFrameworkForms();

// What the frame takes from the program's global data modules: the framework's global
// data module (handed to the report generator) and the service data module's ADO
// connection (the thread's own). The shell installs them; returns the previous ones.
struct TFrameModules {
  std::function<TDataModule*()> DataModule;
  std::function<TQXSADOConnection*()> ADOConnection;
};
TFrameModules SetFrameModules(TFrameModules Modules);

extern const QString MsgFecheJanelas;  // "Feche todas as janelas para continuar... "
// "Indisponível: este comando não tem função nesta versão do programa."
extern const QString MsgComandoSemFuncao;

// The MDI frame: the program's main window descends from it. It connects, logs the user
// in, selects the company, follows every company change of the session, and carries the
// framework's menu tree.
class TfQXSMDI : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfQXSMDI(QWidget* Owner = nullptr);
  ~TfQXSMDI() override;

  TQXSMDICtrl* MDICtrl = nullptr;
  // The program's product version ("12.1.2506.7").
  QString ProductVersion;
  QMenuBar* mmnuPrincipal = nullptr;
  QMdiArea* MdiClient = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusPanels[4] = {};
  QProgressBar* ProgressBar = nullptr;
  QLabel* logo = nullptr;
  TQXSDatabase* Union = nullptr;
  TQXSDatabase* SysDatabase = nullptr;
  // The frame's own ADO connection: on Union's database once Union connects, opened on
  // first use.
  TQXSADOConnection* ADOConnection = nullptr;
  // The database services over Union, over the system database, over the thread's ADO
  // connection (none while the thread has none) and over the frame's ADO connection.
  TBDEServices* UnionServices() const { return FUnionServices.get(); }
  TBDEServices* SysServices() const { return FSysServices.get(); }
  TADOServices* ThreadADOServices() const { return FThreadADOServices.get(); }
  TADOServices* ADOServices() const { return FADOServices.get(); }
  TMDIManager* MDIManager = nullptr;
  ILoginControl* LoginControl() const { return FLoginControl.get(); }

  // Menu items and menus by component name (nullptr when none).
  QAction* Item(const QString& Name) const;
  QMenu* Menu(const QString& Name) const;
  // Adds an item to a menu of the tree; with a target name the item runs that target
  // and is disabled while it is not registered.
  QAction* AddItem(QMenu* Parent, const QString& Name, const QString& Caption, int Tag,
                   const QString& Target = QString());
  QMenu* AddMenu(QMenu* Parent, const QString& Name, const QString& Caption, int Tag);
  // Makes an item run Command (replaces its target).
  void SetCommand(const QString& ItemName, std::function<void()> Command);
  // Makes an item follow the registration of Target (disabled with the reason while it is
  // missing) and run Command, or the target itself when Command is empty.
  void SetTarget(QAction* Item, const QString& Target, std::function<void()> Command = {});
  // Runs a registered target; raises the missing hint when nobody registered it.
  static void RunTarget(const QString& Target);
  // The reason an item shows while its target is missing, in place of the common one.
  void SetMissingReason(const QString& ItemName, const QString& Reason);
  // An item that never runs here: disabled whatever the rights say, with its reason
  // (an empty reason lets the rights and the target decide again).
  void SetUnavailable(const QString& ItemName, const QString& Reason);

  bool FirstLogin() const { return FFirstLogin; }
  QString CommandLineUser, CommandLinePassword;

  void ConectaBanco();
  void SelecionaColigadaInicial();
  virtual void ColigadaAlterada();
  void AplicaPermissoes();
  void AtualizaStatusBar();
  void DoAfterLogin();
  void DoAfterLogout();
  void Logout();
  void VerificaJanelas();
  bool UsaSeguranca() const;
  [[noreturn]] void ErroFatal(const QString& Message, int HelpContext);
  void UnionAfterConnect();
  void UnionAfterDisconnect();
  void LeParametros(const QStringList& Arguments);
  // Targets registered or removed later: their items follow.
  void AtualizaAlvos();
  // One item: disabled with its reason while it cannot run.
  void AtualizaItem(QAction* Item);
  // Product version "12.1.2506.7" as "12.1.2506 (7)".
  QString VersaoFormatada() const;
  // The about box of the program.
  void mnuSobreClick();
  // Runs a named action of the hosted layer (an open window of it comes to the top).
  void ExecutaAction(const QString& Action, const QString& Params);
  // The report designer of the generator (a warning first when there is no printer).
  void mnuGeradorRelatoriosClick();
  // Opens a form of the class (an open one comes forward); modal when asked or when a
  // modal form is active.
  template <class T> static void ShowChildForm(T*& Form, bool Modal) { ShowFormByClass(Form, Modal); }
  template <class T> static T* FindChildForm() { return FindFormByClass<T>(); }
  // A list view and its edit form, for the commands that open them.
  template <class V, class E> static int RegisterForm(V*& View, E*& Edit)
  {
    return FormRegistry->RegisterPair(View, Edit);
  }
  // Handlers the main window binds to its toolbar: the company button, the close button,
  // a double click that hides the control, and the status bar's resize.
  void imgcoligadaClick() { mnuSelecionarColigadaClick(); }
  void Image12Click() { Close(); }
  void ToolBarDblClick(QWidget* Sender);
  void StatusBarResize();
  void mnuLogoutLoginClick();
  void mnuSelecionarColigadaClick();
  void mnuTrocaSenhaClick();

  bool CloseQuery() override;

  // Help contexts of the frame's menu items (the default OnHelpContext of MDICtrl).
  void MDICtrlHelpContext();
  // <program folder>../Help/<name>.CHM, else <program folder>Help/<name>.CHM.
  QString GetHelpFile() const;
  // The application's help hook: always handled.
  bool ApplicationEventsHelp(int Command, int Data);
  // After the plug-ins load: warns when the audit-log plug-in is older than the log.
  void MDICtrlAfterLoadPlugins();

protected:
  void FormCreate() override;
  void showEvent(QShowEvent* Event) override;
  void DoClose(TCloseAction& Action) override;
  // The frame's menu tree.
  virtual void ConfiguraMenus();
  void InicializaSessao();

private:
  void CarregaGerador();
  void CarregaParametrosEmail();
  void BuildMenus();
  bool AplicaItem(QAction* Item, bool HideMode);
  void HabilitaItens(const QStringList& Names);
  void FormClose();
  void InstalaEventosAplicacao();
  QObject* FApplicationEvents = nullptr;
  std::unique_ptr<TDBControlHint> FControlHint;
  std::unique_ptr<ILoginControl> FLoginControl;
  std::unique_ptr<TQXSInterop> FInterop;
  std::unique_ptr<TBDEServices> FUnionServices, FSysServices;
  std::unique_ptr<TADOServices> FThreadADOServices, FADOServices;
  bool FFirstLogin = true;
  bool FConnecting = false;
  bool FClosing = false;
};
