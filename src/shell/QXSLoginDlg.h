#pragma once
#include "QXSChild.h"
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQXSDatabase;

// The login dialog: login name, password and database alias; in password-change mode
// the new password and its confirmation.
class TfQXSLogin : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSLogin(QWidget* Owner = nullptr);
  ~TfQXSLogin() override;

  QLineEdit* eUsuario;
  QLineEdit* eSenha;
  QLineEdit* eConfirmacao;
  QLabel* lConfirmacao;
  QComboBox* eAlias;
  QLabel* lAlias;
  QPushButton* ImageOK;

  bool UnifiedLogon = false;
  bool ChangePasswordMode() const { return FChangePasswordMode; }
  void SetChangePasswordMode(bool Value);
  QString ChosenAlias() const { return FAlias; }
  // The login callback: name, password, out message, out connection parameters → result.
  std::function<int(const QString&, const QString&, QString&, QString&)> OnLogin;

  // Shows the dialog modally; on OK the name, the password typed (the new one in
  // password-change mode) and the connection parameters of the accepted login.
  int Execute(QString& User, QString& Password, bool ChangePassword, QString& Params);

  void OKClick();
  void eUsuarioChange();
  void eAliasDblClick();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Conecta();
  void AtualizaSenha();
  void TrocaSenha();
  TQXSDatabase* dbLogin = nullptr;
  QString FAlias;
  QString FParams;
  bool FChangePasswordMode = false;
};

// The aliases the dialog offers: those whose name begins with Prefix (and contains the
// filter, when given); "ALIAS=" picks one alone. The last of repeated parameters wins.
QStringList AliasesDoLogin(const QStringList& Aliases, const QStringList& Arguments, const QString& Prefix);
