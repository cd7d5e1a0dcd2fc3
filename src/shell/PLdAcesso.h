#pragma once
#include "QXSEdit.h"
#include "QXSView.h"

class QLineEdit;
class QPushButton;
class TQXSDBEdit;

// "Logins de acesso ao banco de dados": the database logins users reach the database
// through.
class TfvAcesso : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvAcesso(QWidget* Owner = nullptr);
  ~TfvAcesso() override;

protected:
  void FormCreate() override;
};

// "Login de acesso ao Banco de Dados": one access code; the login is shown in clear,
// the password never.
class TfdAcesso : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdAcesso(QWidget* Owner = nullptr);
  ~TfdAcesso() override;

  TQXSDBEdit* eCODACESSO = nullptr;
  TQXSDBEdit* eDESCRICAO = nullptr;
  TQXSDBEdit* eDBUSERNAME = nullptr;
  QLineEdit* eSenha = nullptr;
  QPushButton* btnTrocaSenha = nullptr;
  // Takes a new password for the database login.
  void btnTrocaSenhaClick();

protected:
  void FormCreate() override;
  void DoStateChange() override;
};

extern TfvAcesso* fvAcesso;
extern TfdAcesso* fdAcesso;
