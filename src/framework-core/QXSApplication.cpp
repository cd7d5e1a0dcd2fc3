#include "QXSApplication.h"
#include "QXSLookupsColigada.h"
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSGeneral.h"
#include "QXSGeneralForms.h"
#include "QXSTerminal.h"
#include "QXSPermission.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "os/Paths.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStatusBar>

TColigadaAtual ColigadaAtual;
TUsuarioAtual UsuarioAtual;
QString CodSistema = QStringLiteral("P");
QString ApplicationName = QStringLiteral("QX UNION");
QString SimboloMoedaLocal = QStringLiteral("R$");
QString DefaultDatabaseName = QStringLiteral("ZOVIZER");
TLoginProc LoginProc;
TSessionEvent OnCreateChild;
TSessionEvent OnShowChild;
TUserRightProc UserRightProc;

namespace {

std::unique_ptr<TQXSQuery> SessionQuery(const char* SQL)
{
  auto q = std::make_unique<TQXSQuery>();
  q->SQL << QString::fromUtf8(SQL);
  return q;
}

// The support user's name, kept scrambled.
constexpr char kSpecialKey = 0x5A;
constexpr char kSpecialUser[] = {'\x09', '\x0f', '\x0a', '\x15', '\x08', '\x0e', '\x1f', '\x0b', '\x02', 0};

QString SpecialUserName()
{
  QString name;
  for (const char* c = kSpecialUser; *c; ++c)
    name += QChar(char(*c ^ kSpecialKey));
  return name;
}

// The context values' text of one name ("" while absent).
QString ContextValue(const QString& Name)
{
  return PlenorbContext ? PlenorbContext->GetValue(Name).toString() : QString();
}

}  // namespace

TQXSApplication::TQXSApplication()
    : FQueryUsuario(SessionQuery("SELECT * FROM GUSUARIO(NOLOCK) WHERE CODUSUARIO = :CodUsuario")),
      FQueryPermis(
          SessionQuery("SELECT * FROM GPERMIS(NOLOCK) WHERE CODSISTEMA = :CodSistema AND CODUSUARIO = :CodUsuario")),
      FQueryColigada(SessionQuery("SELECT * FROM GCOLIGADA(NOLOCK) WHERE CODCOLIGADA = :CodColigada")),
      FQuerySistema(SessionQuery("SELECT * FROM GSISTEMA(NOLOCK) WHERE CODSISTEMA = :CodSistema")),
      FQueryParams(SessionQuery("SELECT * FROM GPARAMS(NOLOCK)"))
{}

TQXSApplication::~TQXSApplication() = default;

int TQXSApplication::GetCodColigada() const { return ColigadaAtual.CodColigada; }
QString TQXSApplication::GetCodSistema() const { return ::CodSistema; }
void TQXSApplication::SetOnCreateChild(TSessionEvent Handler) { ::OnCreateChild = std::move(Handler); }
void TQXSApplication::SetOnShowChild(TSessionEvent Handler) { ::OnShowChild = std::move(Handler); }
QString TQXSApplication::GetCodUsuario() const { return UsuarioAtual.CodUsuario; }
bool TQXSApplication::IsLogged() const { return !UsuarioAtual.CodUsuario.isEmpty(); }
bool TQXSApplication::IsSupervisor() const { return UsuarioAtual.Supervisor; }

bool TQXSApplication::IsUsuarioEspecial() const
{
  return UsuarioAtual.CodUsuario.compare(SpecialUserName(), Qt::CaseInsensitive) == 0;
}

void TQXSApplication::SetDatabase(TQXSDatabase* Value)
{
  FDatabase = Value;
  PlenorbQX()->Database = Value;
}

QString TQXSApplication::GetDatabaseName() const
{
  if (!FDatabase)
    throw Exception(QStringLiteral("Database ainda não definido"));
  return FDatabase->DatabaseName;
}

QString TQXSApplication::GetNomeFantasia() const
{
  if (ColigadaAtual.CodColigada == 0 || !CompanyQuery)
    return QString();
  try {
    return CompanyQuery->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
  } catch (...) {
    return QString();
  }
}

QString TQXSApplication::GetApplicationName() const { return ApplicationName; }

QDate TQXSApplication::GetDataBase() const { return ColigadaAtual.DataBase; }

void TQXSApplication::SetDataBase(const QDate& Value)
{
  ColigadaAtual.DataBase = Value;
  PlenorbQX()->SetContextDate(Value);
}

bool TQXSApplication::IsUpcaseLogin() const
{
  TQXSQuery* q = FQueryParams.get();
  if (!q->Active() || q->IsEmpty())
    return false;
  TField* f = q->FindField(QStringLiteral("UPCASELOGIN"));
  return f && f->AsString().toUpper() == QLatin1String("T");
}

bool TQXSApplication::IsTerminalServer() const { return ::IsTerminalServer(); }

void TQXSApplication::Attach(TQXSQuery* Query) const
{
  Query->Close();
  Query->DatabaseName = GetDatabaseName();
}

void TQXSApplication::Login(bool FirstLogin)
{
  if (!FDatabase)
    throw Exception(QStringLiteral("Database ainda não definido"));
  // a login that fails on the way leaves the session as it found it
  const TUsuarioAtual oldUsuario = UsuarioAtual;
  const TColigadaAtual oldColigada = ColigadaAtual;
  TPlenorbQX* ctx = PlenorbQX();
  const QString oldCtxUsuario = ctx->CodUsuario;
  const QDate oldCtxDate = ctx->GetContextDate();
  const std::shared_ptr<IPlenorbContext> context = PlenorbContext;
  const QString oldContextUsuario = context ? context->GetCodUsuario() : QString();
  const QString oldConnectionString = context ? context->GetConnectionString() : QString();
  const bool wasConnected = FDatabase->Connected();
  try {
    DoLogin(FirstLogin);
  } catch (...) {
    UsuarioAtual = oldUsuario;
    ColigadaAtual = oldColigada;
    ctx->CodUsuario = oldCtxUsuario;
    ctx->SetContextDate(oldCtxDate);
    if (context) {
      context->SetCodUsuario(oldContextUsuario);
      context->SetConnectionString(oldConnectionString);
    }
    if (!wasConnected) {
      try {
        FDatabase->Close();
      } catch (...) {
      }
    }
    throw;
  }
}

void TQXSApplication::DoLogin(bool FirstLogin)
{
  FDatabase->Locked = false;
  if (LoginProc)
    LoginProc(FirstLogin, FDatabase);
  const QString user = UsuarioAtual.CodUsuario;
  FDatabase->Open();
  if (OnAfterConnect)
    OnAfterConnect(nullptr);

  Attach(FQueryParams.get());
  FQueryParams->Open();
  Attach(FQuerySistema.get());
  FQuerySistema->OpenWithParams(QStringLiteral("CodSistema"), ::CodSistema);
  Attach(FQueryUsuario.get());
  FQueryUsuario->OpenWithParams(QStringLiteral("CodUsuario"), user);
  Attach(FQueryPermis.get());
  FQueryPermis->OpenWithParams(QStringLiteral("CodSistema;CodUsuario"), QVariantList{::CodSistema, user});

  UsuarioAtual = TUsuarioAtual();
  TQXSQuery* u = FQueryUsuario.get();
  if (!u->IsEmpty()) {
    UsuarioAtual.CodUsuario = u->FieldByName(QStringLiteral("CODUSUARIO"))->AsString();
    UsuarioAtual.Nome = u->FieldByName(QStringLiteral("NOME"))->AsString();
    UsuarioAtual.Status = u->FieldByName(QStringLiteral("STATUS"))->AsInteger();
    UsuarioAtual.DataInicio = u->FieldByName(QStringLiteral("DATAINICIO"))->AsDate();
    UsuarioAtual.ConfirmaBtnOk = u->FieldByName(QStringLiteral("CONFIRMABTNOK"))->AsInteger() != 0;
  }

  ColigadaAtual.DataBase = GetServerDate(FDatabase);
  PlenorbQX()->CodUsuario = user;
  PlenorbQX()->SetContextDate(ColigadaAtual.DataBase);

  if (PlenorbContext) {
    PlenorbContext->SetCodUsuario(user);
    PlenorbContext->SetConnectionString(BuildADOConnectionString(FDatabase));
  }
  if (Permission)
    Permission->NotifySession(user, ::CodSistema, CurrentCodColigada());

  QXSUserSetup()->Clear();
  TQXSUserSetup::NovaSessao();
  if (OnAfterLogin)
    OnAfterLogin(nullptr);

  // connection settings that only SQL Server knows
  TBDEServices services(FDatabase);
  if (services.GetServerKind() == skSQLServer) {
    services.ExecSQLCommand(QStringLiteral("SET ANSI_NULLS ON"), {});
    services.ExecSQLCommand(QStringLiteral("SET ANSI_PADDING ON"), {});
    services.ExecSQLCommand(QStringLiteral("SET QUOTED_IDENTIFIER ON"), {});
  }
  ExecSQLCommandDB(FDatabase, QStringLiteral("UPDATE GUSUARIO SET DATAULTIMOACESSO = GETDATE() WHERE CODUSUARIO = :2"),
                   {user});

  SetCodColigada(0);
}

void TQXSApplication::SetCodColigada(int Code)
{
  const QString user = UsuarioAtual.CodUsuario;
  const QString system = ::CodSistema;
  int supervisor = 0;
  if (Code != 0) {
    Attach(FQueryPermis.get());
    FQueryPermis->OpenWithParams(QStringLiteral("CodSistema;CodUsuario"), QVariantList{system, user});
    if (!FQueryPermis->Locate(QStringLiteral("CODCOLIGADA"), Code))
      throw Exception(QStringLiteral("Usuário não tem permissão para esta Coligada!"));
    supervisor = FQueryPermis->FieldByName(QStringLiteral("SUPERVISOR"))->AsInteger();
    Attach(FQueryColigada.get());
    FQueryColigada->OpenWithParams(QStringLiteral("CodColigada"), Code);
  }

  // what a refused change puts back
  const TColigadaAtual oldColigada = ColigadaAtual;
  const bool oldSupervisor = UsuarioAtual.Supervisor;
  TPlenorbQX* ctx = PlenorbQX();
  const int oldCtxColigada = ctx->CodColigada;
  const QString oldCtxSistema = ctx->CodSistema;
  const QString contextName = QStringLiteral("Global.CodColigada");
  const QString oldContext = ContextValue(contextName);

  if (Code != 0) {
    ColigadaAtual.CodColigada = Code;
    UsuarioAtual.Supervisor = supervisor == 1;
  } else {
    ColigadaAtual.CodColigada = 0;
    ColigadaAtual.MascaraCC.clear();
    ColigadaAtual.MascaraDep.clear();
    ColigadaAtual.ControlaCGC = 0;
    UsuarioAtual.Supervisor = false;
  }
  bool serviceTold = false;
  try {
    ctx->CodColigada = Code;
    ctx->CodSistema = system;
    if (PlenorbContext)
      PlenorbContext->SetCodColigada(Code);
    if (Permission)
      Permission->NotifySession(user, system, Code);
    serviceTold = true;
    if (Code != 0) {
      if (CompanyQuery) {
        CompanyQuery->OpenWithParams(QStringLiteral("CODSISTEMA;CODUSUARIO"), QVariantList{system, user});
        CompanyQuery->Locate(QStringLiteral("CODCOLIGADA"), Code);
      }
      ExecSQLCommandDB(FDatabase, QStringLiteral("UPDATE GUSUARIO SET ULTIMACOLIGADA=:A WHERE CODUSUARIO=:USUARIO"),
                       {Code, user});
      // shared-open once, so that the logout's release closes it
      if (CompanyQuery && SharedDataSetCount(CompanyQuery) == 0)
        ActivateDataSets({CompanyQuery});
    }
  } catch (...) {
    ColigadaAtual = oldColigada;
    UsuarioAtual.Supervisor = oldSupervisor;
    ctx->CodColigada = oldCtxColigada;
    ctx->CodSistema = oldCtxSistema;
    if (PlenorbContext)
      PlenorbContext->SetValue(contextName, oldContext);
    // the service took the new company: it hears of the old one again
    if (serviceTold && Permission) {
      try {
        Permission->NotifySession(user, system, oldColigada.CodColigada);
      } catch (...) {
      }
    }
    RestoreCompanyQueries(oldColigada.CodColigada);
    throw;
  }

  ReabreLookupsColigada(Code);
  if (OnChangeColigada)
    OnChangeColigada(nullptr);
}

// The session's queries back on a company after a refused or failed change; failures leave
// them as they are, the first error being what the caller must see.
void TQXSApplication::RestoreCompanyQueries(int Code)
{
  try {
    if (Code == 0)
      FQueryColigada->Close();
    else if (!FQueryColigada->Active() || FQueryColigada->IsEmpty() ||
             FQueryColigada->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() != Code) {
      FQueryColigada->OpenWithParams(QStringLiteral("CodColigada"), Code);
      if (FQueryPermis->Active())
        FQueryPermis->Locate(QStringLiteral("CODCOLIGADA"), Code);
    }
  } catch (...) {
  }
  try {
    if (Code != 0 && CompanyQuery) {
      if (!CompanyQuery->Active())
        CompanyQuery->OpenWithParams(QStringLiteral("CODSISTEMA;CODUSUARIO"),
                                     QVariantList{::CodSistema, UsuarioAtual.CodUsuario});
      CompanyQuery->Locate(QStringLiteral("CODCOLIGADA"), Code);
    }
  } catch (...) {
  }
}

void TQXSApplication::SetProgressMax(int Value)
{
  if (ProgressBar)
    ProgressBar->setMaximum(Value);
}

void TQXSApplication::SetProgressPosition(int Value)
{
  if (!ProgressBar)
    return;
  ProgressBar->setVisible(Value > 0);
  ProgressBar->setValue(Value);
}

int TQXSApplication::GetProgressPosition() const
{
  if (!ProgressBar)
    return 0;
  // a bar never set holds a value below its minimum
  return qMax(ProgressBar->value(), ProgressBar->minimum());
}

void TQXSApplication::StepProgress() { SetProgressPosition(GetProgressPosition() + 1); }

void TQXSApplication::SetStatusText(const QString& Text)
{
  if (!StatusBar)
    return;
  const QList<QLabel*> panels = StatusBar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  if (panels.size() > 1)
    panels.at(1)->setText(Text);
  else
    StatusBar->showMessage(Text);
}

void TQXSApplication::FatalError(const QString& Message, int HelpContext)
{
  if (!Message.isEmpty())
    MessageDlg(Message, mtError, HelpContext != 0 ? TMsgDlgButtons(mbOK | mbHelp) : TMsgDlgButtons(mbOK), HelpContext);
  // the event loop ends as soon as it runs, also when it has not started yet; no window
  // asks whether to close
  Application->TerminateWithoutQuestions();
  Application->ProcessMessages();
  Abort();
}

void TQXSApplication::ClearSchemaCache() { DeleteFiles(QxInstallRoot() + QStringLiteral("/PlenorbQX/Schema/*.*")); }

void TQXSApplication::Logout()
{
  if (!IsLogged())
    return;
  if (CompanyQuery && SharedDataSetCount(CompanyQuery) > 0)
    DeactivateDataSets({CompanyQuery});
  SetCodColigada(0);
  if (CompanyQuery)
    CompanyQuery->Close();
  UsuarioAtual = TUsuarioAtual();
  PlenorbQX()->CodUsuario.clear();
  if (OnAfterLogout)
    OnAfterLogout(nullptr);
  CloseSharedDataSets();
  for (TQXSQuery* q :
       {FQueryUsuario.get(), FQueryPermis.get(), FQueryColigada.get(), FQuerySistema.get(), FQueryParams.get()})
    q->Close();
  if (FDatabase)
    FDatabase->Close();
}

TQXSApplication* QXSApplication()
{
  static TQXSApplication instance;
  return &instance;
}

int CurrentCodColigada() { return ColigadaAtual.CodColigada; }

TQXSUserSetup* QXSUserSetup()
{
  static TQXSUserSetup instance;
  return &instance;
}

TQXSAutoInc* QXSAutoIncRef() { return QXSAutoInc(); }

bool EhBrasil() { return PlenorbQX()->GetPais() == 0; }
bool EhPortugal() { return PlenorbQX()->GetPais() == 1; }
bool EhMexico() { return PlenorbQX()->GetPais() == 2; }

bool SistemaUsaFeriado()
{
  const QString code = QXSApplication()->GetCodSistema();
  return !code.isEmpty() && QStringLiteral("ELU").contains(code.at(0));
}

bool EhSistemaELU() { return SistemaUsaFeriado(); }

void LoadMascaras() { CarregaMascarasDeptoCCusto(); }

void CarregaMascarasDeptoCCusto()
{
  const int company = PlenorbQX()->CodColigada;
  ColigadaAtual.MascaraDep =
      ExecSQLValor(QStringLiteral("SELECT MASCARADEP FROM GDEPPAR WHERE CODCOLIGADA = :1"), {company}, QString())
          .toString()
          .left(30);
  ColigadaAtual.MascaraCC =
      ExecSQLValor(QStringLiteral("SELECT MASCARACC FROM GCCUPAR WHERE CODCOLIGADA = :1"), {company}, QString())
          .toString()
          .left(30);
}

bool UserHasRight(int Code, int Index) { return UserRightProc ? UserRightProc(Code, Index) : false; }

// ---------------------------------------------------------------------------
// TQXSFormSecurity

TQXSFormSecurity::TQXSFormSecurity() : FActionList(std::make_unique<TActionList>()) {}

TQXSFormSecurity::~TQXSFormSecurity() = default;

void TQXSFormSecurity::MoveActions(TActionList* List)
{
  if (!List || List == FActionList.get())
    return;
  for (TAction* a : List->ActionsList())
    a->SetActionList(FActionList.get());
}

void TQXSFormSecurity::RegisterDataModule(TDataModule* DataModule)
{
  if (!DataModule)
    return;
  for (TActionList* l : DataModule->findChildren<TActionList*>(QString(), Qt::FindDirectChildrenOnly))
    MoveActions(l);
}

TAction* TQXSFormSecurity::FindAction(int MenuCode, int Tag) const
{
  const QString category = QString::number(MenuCode);
  for (TAction* a : FActionList->ActionsList())
    if (a->Category == category && a->Tag == Tag)
      return a;
  return nullptr;
}

void TQXSFormSecurity::LinkControl(TForm* Form, QAbstractButton* Control)
{
  if (!Control)
    return;
  const int formTag = ComponentTag(Form);
  const int controlTag = ComponentTag(Control);
  TAction* found = FindAction(formTag, controlTag);
  if (!found)
    return;
  auto action = new TAction(Form ? static_cast<QObject*>(Form) : Control);
  action->SetEnabled(UserHasRight(formTag, controlTag));
  action->SetHint(found->Hint());
  action->Category = found->Category;
  action->Tag = found->Tag;
  if (std::function<void()> click = ControlOnClick(Control))
    action->OnExecute = [click](TAction*) { click(); };
  action->OnUpdate = found->OnUpdate;
  // the action carries the button's caption, so that the button keeps it whatever the
  // action changes later
  const QString caption = Control->text();
  action->SetCaption(caption);
  SetControlAction(Control, action);
  Control->setText(caption);
}

TQXSFormSecurity* QXSFormSecurity()
{
  static TQXSFormSecurity instance;
  return &instance;
}
