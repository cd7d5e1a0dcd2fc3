#pragma once
#include "PLdPerfil.h"
#include <QtCore/QStringList>

class QListWidget;
class TDataSource;
class TQXSDBComboBox;
class TAction;

// The profile form of the inventory module: the shell's profile form with the page
// "Aprovações", the profile's approval formula per process and movement type. The rules
// are written when the profile is saved; cancelling the profile discards them.
class TfdPerfilMD : public TfdPerfil {
  Q_OBJECT
public:
  explicit TfdPerfilMD(QWidget* Owner = nullptr);
  ~TfdPerfilMD() override;

  QWidget* tshAprovacao = nullptr;
  QListWidget* lbProcesso = nullptr;
  TQXSDBGrid* dbGridTmvPerfilProc = nullptr;
  TQXSDBComboBox* cbCODTMV = nullptr;
  TQXSDBComboBox* cbCODFRMAPROVACAO = nullptr;
  QPushButton* btnIncluiAprov = nullptr;
  QPushButton* btnAlterarAprov = nullptr;
  QPushButton* btnExcluiAprov = nullptr;
  TAction* acnIncluiAprov = nullptr;
  TAction* acnAlterarAprov = nullptr;
  TAction* acnExcluiAprov = nullptr;
  TDataSource* dsTmvPerfilProc = nullptr;
  // the type codes (no group codes) and the formula codes offered
  QStringList PickListTipos;
  QStringList PickListFormulas;

  // First entry of the page: the processes, the rules (none shown before a process is
  // chosen) and the pick lists.
  void tshAprovacaoShow();
  void lbProcessoClick();
  void acnIncluiAprovExecute();
  void acnAlterarAprovExecute();
  void acnExcluiAprovExecute();

  bool IsModified() override;
  void Commit() override;
  void btnDesfazerClick();

protected:
  void PageCtrlChange() override;
  void AposMover() override;
  void FechaCadastro() override;
  void DoStateChange() override;

private:
  void PerfilEmEdicaoMD();
  QString PerfilAtualMD() const;
};

// The profile list of the inventory module; it edits with TfdPerfilMD.
class TfvPerfilMD : public TfvPerfil {
  Q_OBJECT
public:
  explicit TfvPerfilMD(QWidget* Owner = nullptr);
  ~TfvPerfilMD() override;
};

extern TfdPerfilMD* fdPerfilMD;
extern TfvPerfilMD* fvPerfilMD;
