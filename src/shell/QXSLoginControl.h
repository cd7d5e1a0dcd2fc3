#pragma once
#include "QXSMDI.h"
#include <QtCore/QString>

class TDatabase;

// The database account of the login settings file ("PlenorbQX/PlenorbQX.ini" under the
// installation folder, section LOGIN, keys DBUSERNAME and DBPASSWORD). Both are empty
// when not given: the alias's own account is then used.
void LeConfiguracaoLogin(QString& User, QString& Password);
// The login settings file.
QString ArquivoConfiguracaoLogin();

// The cipher of stored database-login passwords, under the login control's own key.
void CriptaLogin(const QString& Text, QString& Out);
void DecriptaLogin(const QString& Text, QString& Out);

// The last login name of the program ("LastUserName" under the current user's key
// "\Software\TRIVAX\" + the application name).
QString LeUltimoUsuario();
void GravaUltimoUsuario(const QString& User);

// Tries the automatic logins, then runs the login dialog until a login succeeds or the
// user gives up. A password that must change is changed before the login counts.
class TLoginControl : public ILoginControl {
public:
  TLoginControl();
  ~TLoginControl() override;

  bool HasStoredLogin = false;
  QString StoredUser;
  QString StoredPassword;
  QString LoggedUser;
  QString LoggedPassword;
  QString ConnectionParams;

  void SetStoredLogin(const QString& User, const QString& Password) override;
  // One attempt through the connection library on the session database's alias.
  int TryLogin(const QString& User, const QString& Password, QString& Message, QString& Params);
  void Login(bool Automatic, TDatabase* Database) override;
  void LeConfiguracaoLogin(QString& User, QString& Password) override { ::LeConfiguracaoLogin(User, Password); }
};
