#pragma once
#include "QXSForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDatabase;

// The version a workstation must run to use the database with the running system:
// major and minor come from GSISTEMA.VERSAOMINIMA, release and build are chosen here.
class TfdVersaoExigida : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdVersaoExigida(QWidget* Owner = nullptr);

  QLabel* lExplicacao;
  QLineEdit* cMajor;
  QLineEdit* cMinor;
  QLineEdit* cRelease;
  QLineEdit* cBuild;
  QPushButton* btnOK;
  QPushButton* btnCancelar;

  void btnOKClick();
  void cReleaseChange();

protected:
  void FormCreate() override;

private:
  bool FAlterado = false;
  bool FCarregando = false;
};

// Refuses a program older than the version the database requires for the system
// (GSISTEMA.VERSAOEXIGIDA): four dot-separated numbers, compared one by one.
void ConfereVersaoExigida(TDatabase* Db, const QString& CodSistema, const QString& VersaoPrograma);
// -1, 0 or 1 as version A is older than, equal to or newer than B (missing numbers are 0).
int ComparaVersao(const QString& A, const QString& B);
