#include "QXSLoginControl.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSLogin.h"
#include "QXSLoginDlg.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "os/Registry.h"
#include "ui/Dialogs.h"
#include <QtCore/QSettings>
#include <QtCore/QUuid>

namespace {
// The login control's own cipher key (16 characters).
const QString kChaveLogin = QStringLiteral("Qx\u00e9Rocha#Gr4n\u00edto!7");
}  // namespace

QString ArquivoConfiguracaoLogin() { return QxInstallRoot() + QStringLiteral("/PlenorbQX/PlenorbQX.ini"); }

void LeConfiguracaoLogin(QString& User, QString& Password)
{
  QSettings ini(ArquivoConfiguracaoLogin(), QSettings::IniFormat);
  User = ini.value(QStringLiteral("LOGIN/DBUSERNAME")).toString();
  Password = ini.value(QStringLiteral("LOGIN/DBPASSWORD")).toString();
}

void CriptaLogin(const QString& Text, QString& Out) { Out = EncriptaTexto(Text, kChaveLogin); }
void DecriptaLogin(const QString& Text, QString& Out) { Out = DecriptaTexto(Text, kChaveLogin); }

namespace {
QString ChaveUltimoUsuario() { return QStringLiteral("\\Software\\TRIVAX\\") + ApplicationName; }
}  // namespace

QString LeUltimoUsuario()
{
  return RegistryReadString(QStringLiteral("HKEY_CURRENT_USER"), ChaveUltimoUsuario(), QStringLiteral("LastUserName"));
}

void GravaUltimoUsuario(const QString& User)
{
  try {
    RegistryWriteString(QStringLiteral("HKEY_CURRENT_USER"), ChaveUltimoUsuario(), QStringLiteral("LastUserName"),
                        User);
  } catch (...) {
  }
}

TLoginControl::TLoginControl() = default;
TLoginControl::~TLoginControl() = default;

void TLoginControl::SetStoredLogin(const QString& User, const QString& Password)
{
  StoredUser = User;
  StoredPassword = Password;
  HasStoredLogin = !User.isEmpty() && !Password.isEmpty();
}

int TLoginControl::TryLogin(const QString& User, const QString& Password, QString& Message, QString& Params)
{
  LoggedUser.clear();
  LoggedPassword.clear();
  Params.clear();
  TDatabase* session = QXSApplication()->Database();
  if (!session)
    throw Exception(QStringLiteral("Database ainda não definido"));
  // the library's own connection to the alias, with the database account of the session
  TQXSDatabase db;
  db.DatabaseName = QStringLiteral("QXLogin") + QUuid::createUuid().toString(QUuid::Id128);
  db.AliasName = session->AliasName;
  db.Params = session->Params;
  db.Open();
  const int result = LoginConexao(&db, User, Password, QXSApplication()->GetCodSistema(), Message, Params);
  db.Close();
  if (result == LoginAceito || result == LoginTrocaSenha) {
    LoggedUser = User.isEmpty() ? QxUserName() : User;
    LoggedPassword = Password;
  }
  return result;
}

void TLoginControl::Login(bool Automatic, TDatabase* Database)
{
  bool ok = false;
  bool trocaPendente = false;
  // the user whose password must change: the one of the attempt that said so
  QString trocaUsuario;
  ConnectionParams.clear();
  if (Automatic) {
    int last = -1;
    QString message;
    auto attempt = [&](const QString& User, const QString& Password) {
      QString params;
      last = TryLogin(User, Password, message, params);
      ConnectionParams = params;
      ok = !ConnectionParams.isEmpty();
      trocaUsuario = User;
    };
    if (HasStoredLogin)
      attempt(StoredUser, StoredPassword);
    if (!ok && QXSApplication()->PrivateBuild && !QXSApplication()->TestUserName.isEmpty())
      attempt(QXSApplication()->TestUserName, QXSApplication()->TestPassword);
    // a password that must change is changed before the login counts
    if (last == LoginTrocaSenha) {
      trocaPendente = true;
      ok = false;
    }
  }
  while (!ok) {
    auto* dlg = CreateForm<TfQXSLogin>();
    dlg->OnLogin = [this](const QString& U, const QString& P, QString& M, QString& C) { return TryLogin(U, P, M, C); };
    QString user = trocaPendente ? trocaUsuario : StoredUser;
    QString password, params;
    int result = mrCancel;
    try {
      result = dlg->Execute(user, password, trocaPendente, params);
    } catch (...) {
      delete dlg;
      throw;
    }
    delete dlg;
    if (result == mrOk) {
      trocaPendente = false;
      HasStoredLogin = true;
      StoredUser = user;
      StoredPassword = password;
      ConnectionParams = params;
      ok = true;
    } else if (QXSApplication()->IsLogged()) {
      continue;
    } else if (MessageDlg(QStringLiteral("Deseja sair do sistema?"), mtConfirmation, mbYes | mbNo) == mrYes) {
      break;
    }
  }
  if (!ok)
    QXSApplication()->FatalError(QString());
  Database->Close();
  Database->Params = DecriptaTextoPadrao(ConnectionParams).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  UsuarioAtual.CodUsuario = LoggedUser.left(255);
}
