#pragma once
#include "QXSForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDatabase;

// Reads and writes user passwords (the System menu's password change and the user
// registry). New passwords are stored as the strong hash.
class TSrvLogin {
public:
  explicit TSrvLogin(TDatabase* Database);
  bool IsUpcaseLogin();
  // The password as the login checks it (upper-cased under GPARAMS.UPCASELOGIN "T"),
  // counted toward the login's block; a blocked user gets the login's message.
  bool ConfereSenha(const QString& Usuario, const QString& Senha);
  void SetSenha(const QString& Usuario, const QString& NovaSenha);

private:
  TDatabase* FDatabase;
};

// The password dialog ("Troca de Senha").
class TfdSenha : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdSenha(QWidget* Owner = nullptr);

  QLineEdit* cUsuario;
  QLineEdit* cSenhaAtual;
  QLineEdit* cNovaSenha;
  QLineEdit* cConfirmacao;
  QLabel* lUsuario;
  QLabel* lSenhaAtual;
  QPushButton* bOk;
  QPushButton* bCancel;
  int MinimoSenha = -1;

  void bOkClick();

  // Only a new password and its confirmation (minimum -1: 6 characters; 0: none).
  static bool PedeNovaSenha(QString& NovaSenha, int Minimo);
  // Login name, current password, new password and confirmation.
  static bool TrocaSenha(QString& Usuario, QString& NovaSenha);
};

// The report password dialog: asks the logged user's password again.
extern QString ModoSenha;
class TfDlgSenha : public TForm {
  Q_OBJECT
public:
  explicit TfDlgSenha(QWidget* Owner = nullptr);
  QLineEdit* Edit1;
  QPushButton* Button1;
  QPushButton* Button2;
  void Button1Click();

protected:
  void DoClose(TCloseAction& Action) override;
};
