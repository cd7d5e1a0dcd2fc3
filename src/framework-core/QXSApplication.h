#pragma once
#include "QXSUserMessages.h"
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class IPermission;
class QAbstractButton;
class QObject;
class QProgressBar;
class QStatusBar;
class QTcpServer;
class QTcpSocket;
class TAction;
class TActionList;
class TDataModule;
class TDatabase;
class TForm;
class TQXSDatabase;
class TQXSQuery;
class TQXSAutoInc;
class TQXSUserSetup;

// The current company of the session.
struct TColigadaAtual {
  int CodColigada = 0;  // 0: none selected
  QString MascaraCC;  // GCCUPAR.MASCARACC, at most 30 characters
  QString MascaraDep;  // GDEPPAR.MASCARADEP, at most 30 characters
  int ControlaCGC = 0;  // GCOLIGADA.CONTROLACGC
  QDate DataBase;  // working date
};

// The logged-in user.
struct TUsuarioAtual {
  QString CodUsuario;  // empty: nobody logged in
  QString Nome;
  int Status = 0;
  QDate DataInicio;
  bool ConfirmaBtnOk = false;
  bool Supervisor = false;
};

extern TColigadaAtual ColigadaAtual;
extern TUsuarioAtual UsuarioAtual;
// Code letter of the running system ("P" until the main window sets its own).
extern QString CodSistema;
// Display name of the application ("QX UNION" until the main window sets its own).
extern QString ApplicationName;
// Name of the main window's database component ("ZOVIZER" until it sets its own).
extern QString DefaultDatabaseName;
// The local currency's symbol ("R$" until set otherwise).
extern QString SimboloMoedaLocal;

using TSessionEvent = std::function<void(QObject* Sender)>;
// Asks for the user until one is accepted (leaving its code in UsuarioAtual.CodUsuario)
// or ends the program; installed by the main window.
using TLoginProc = std::function<void(bool FirstLogin, TDatabase* Database)>;
extern TLoginProc LoginProc;
// Called by every MDI child form when it is created and each time it is shown.
extern TSessionEvent OnCreateChild;
extern TSessionEvent OnShowChild;

// The session: database, logged-in user, running system and current company. Every
// company change goes through SetCodColigada, which tells the connection context, the
// context values, the permission service and OnChangeColigada, in this order.
class TQXSApplication {
public:
  TQXSApplication();
  virtual ~TQXSApplication();

  // The main window's progress bar and status bar (its panels are the labels it holds);
  // not owned.
  QProgressBar* ProgressBar = nullptr;
  QStatusBar* StatusBar = nullptr;
  bool PrivateBuild = false;
  QString TestUserName;
  QString TestPassword;
  std::shared_ptr<IPermission> Permission;
  // The global data module's query of the companies the user may enter (parameters
  // CODSISTEMA and CODUSUARIO); not owned.
  TQXSQuery* CompanyQuery = nullptr;
  TSessionEvent OnChangeColigada;
  TSessionEvent OnAfterLogin;
  TSessionEvent OnAfterLogout;
  TSessionEvent OnAfterConnect;

  virtual int GetCodColigada() const;
  virtual QString GetCodSistema() const;
  // Install the child form hooks (the plug-in manager does).
  virtual void SetOnCreateChild(TSessionEvent Handler);
  virtual void SetOnShowChild(TSessionEvent Handler);
  QString GetCodUsuario() const;
  bool IsLogged() const;
  bool IsSupervisor() const;
  // The built-in user of the maker's support.
  bool IsUsuarioEspecial() const;

  TQXSDatabase* Database() const { return FDatabase; }
  // Also the connection context's database.
  void SetDatabase(TQXSDatabase* Value);
  // "Database ainda não definido" without a database.
  QString GetDatabaseName() const;
  // NOMEFANTASIA of the current company; empty when none is selected or on any failure.
  QString GetNomeFantasia() const;
  QString GetApplicationName() const;
  QDate GetDataBase() const;
  void SetDataBase(const QDate& Value);
  // GPARAMS.UPCASELOGIN is "T" (read at login).
  bool IsUpcaseLogin() const;
  bool IsTerminalServer() const;

  // The steps after the login dialog; ends with no company selected. A login that fails
  // leaves the session as it was before.
  void Login(bool FirstLogin);
  void Logout();
  void SetProgressMax(int Value);
  // Shown while the position is above 0.
  void SetProgressPosition(int Value);
  int GetProgressPosition() const;
  void StepProgress();
  // The text of the status bar's second panel.
  void SetStatusText(const QString& Text);

  // The orderly stop when the program cannot go on: shows the message as an error (with
  // Help when HelpContext is not 0; nothing when the message is empty), ends the
  // application and aborts the current operation silently.
  [[noreturn]] void FatalError(const QString& Message, int HelpContext = 0);
  // Deletes the files of the database schema cache ("PlenorbQX/Schema" under the
  // installation root).
  void ClearSchemaCache();
  // Selects a company of the user's GPERMIS rows for the running system (0: none);
  // otherwise "Usuário não tem permissão para esta Coligada!" and nothing changes. When
  // the permission service refuses, the session stays as it was before.
  void SetCodColigada(int Code);

  // Messages between logged-in users. SendMessage fills Message (user, computer, server
  // time, the text cut to 512 characters) and sends it to the host; kind 1 asks for a
  // confirmation and keeps the host pending until it comes. The server endpoint receives
  // messages into ReceivedMessages and confirms those that ask; it listens only when
  // someone makes it (nothing in the program does).
  void SendMessage(const QString& Host, const QString& Text, int Kind);
  int GetPendingCount() const { return PendingHosts.size(); }
  void ClearPending() { PendingHosts.clear(); }
  bool IsMessageServerActive() const;
  QTcpSocket* ClientSocket();
  QTcpServer* ServerSocket();
  TQXSMessageRecord Message;
  QStringList PendingHosts;
  QList<TQXSMessageRecord> ReceivedMessages;
  // The formula engine of the current company, handed over by the main window at each
  // company change; read by the formula forms.
  QObject* Formula = nullptr;
  // Extra lines of the object-reference listing (company, system, out text, object key).
  std::function<void(int CodColigada, const QString& CodSistema, QString& Text, const QString& Key)> OnGetReferences;
  std::function<void(const QString& Host)> OnMessageConfirmed;
  std::function<void(const TQXSMessageRecord& Received)> OnMessageReceived;
  std::function<void(const QString& Host, const QString& Error)> OnMessageError;

  TQXSQuery* QueryUsuario() const { return FQueryUsuario.get(); }
  TQXSQuery* QueryPermis() const { return FQueryPermis.get(); }
  TQXSQuery* QueryColigada() const { return FQueryColigada.get(); }
  TQXSQuery* QuerySistema() const { return FQuerySistema.get(); }
  TQXSQuery* QueryParams() const { return FQueryParams.get(); }

private:
  void Attach(TQXSQuery* Query) const;
  void DoLogin(bool FirstLogin);
  void RestoreCompanyQueries(int Code);
  void ReceiveMessage(QTcpSocket* Socket);
  TQXSDatabase* FDatabase = nullptr;
  std::unique_ptr<QTcpSocket> FClientSocket;
  std::unique_ptr<QTcpServer> FServerSocket;
  QString FClientHost;
  std::unique_ptr<TQXSQuery> FQueryUsuario;
  std::unique_ptr<TQXSQuery> FQueryPermis;
  std::unique_ptr<TQXSQuery> FQueryColigada;
  std::unique_ptr<TQXSQuery> FQuerySistema;
  std::unique_ptr<TQXSQuery> FQueryParams;
};

// The session of the program.
TQXSApplication* QXSApplication();

// Code of the current company; 0 while none is selected.
int CurrentCodColigada();

// The preferences of the logged-in user for the running system.
TQXSUserSetup* QXSUserSetup();

// The numbering service for modules that number through the session (the same object as
// QXSAutoInc()).
TQXSAutoInc* QXSAutoIncRef();

// Installation country of the connection context.
bool EhBrasil();
bool EhPortugal();
bool EhMexico();
// Systems whose holidays matter: "E", "L" and "U".
bool SistemaUsaFeriado();
// The same test: the session's system code begins with "E", "L" or "U".
bool EhSistemaELU();
// Department and cost-centre masks of the connection context's company (GDEPPAR.MASCARADEP,
// GCCUPAR.MASCARACC; at most 30 characters, empty without a row) into ColigadaAtual.
void CarregaMascarasDeptoCCusto();
void LoadMascaras();

// The logged-in user's right for a right code and a right index. The shell's user
// authorisation installs it at start-up; without it every right is denied.
using TUserRightProc = std::function<bool(int Code, int Index)>;
extern TUserRightProc UserRightProc;
bool UserHasRight(int Code, int Index);

// The central action list. The data modules that hold the system's actions hand their
// actions to it; data forms put the rights of those actions on their buttons.
class TQXSFormSecurity {
public:
  TQXSFormSecurity();
  virtual ~TQXSFormSecurity();

  TActionList* ActionList() const { return FActionList.get(); }
  // Moves every action of the list into the central list (they leave their list; their
  // owner still frees them).
  void MoveActions(TActionList* List);
  // MoveActions for every action list the data module owns.
  void RegisterDataModule(TDataModule* DataModule);
  // The first central action whose category is the decimal text of MenuCode and whose
  // tag is Tag; nullptr when none.
  virtual TAction* FindAction(int MenuCode, int Tag) const;
  // When a central action answers (form tag, control tag), the button gets a new action
  // owned by the form: enabled by the user's right for those two codes, with the hint,
  // category, tag and update handler of the central action, running the button's own
  // click handler. The button keeps its caption. Nothing happens without a button.
  void LinkControl(TForm* Form, QAbstractButton* Control);

private:
  std::unique_ptr<TActionList> FActionList;
};

// The central action list of the program.
TQXSFormSecurity* QXSFormSecurity();
