#pragma once
#include "PLdUser.h"
#include <QtCore/QHash>

class QCheckBox;
class QGroupBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSource;

// The user form of the inventory module: the shell's user form with the user's rights
// on movement types ("Movimentos", supervisors only) and the right to change the status
// of stone lots ("Estoque").
class TfdUserMD : public TfdUser {
  Q_OBJECT
public:
  explicit TfdUserMD(QWidget* Owner = nullptr);
  ~TfdUserMD() override;

  QWidget* tsTipoMov = nullptr;
  QTreeWidget* tvTipoMov = nullptr;
  TQXSDBGrid* dbgTmvPermis = nullptr;
  QGroupBox* gbTmvPermis = nullptr;
  TQXSDBCheckBox* cbTrava = nullptr;
  QPushButton* spbMarcaTodasPermissoesMov = nullptr;
  QPushButton* spdDesmarcaTodasPermissoesMov = nullptr;
  QPushButton* spdCopiaAcessoaMovimentos = nullptr;
  QWidget* tsEstoque = nullptr;
  QCheckBox* cbStatus = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  TDataSource* dsTmvPermis = nullptr;
  // the right check boxes by column
  QHash<QString, TQXSDBCheckBox*> Direitos;

  // The type tree of the current company; the first node ends selected.
  void ConstroiArvore();
  // The selected node changed: a pending rights row is settled, a type without a row
  // gets one with every right 0.
  void tvTipoMovChange(QTreeWidgetItem* Node);
  void MarcaTodas(bool Marcar);
  void spdCopiaAcessoaMovimentosClick();
  // The type code of the selected node (empty: none).
  QString TipoAtual() const { return FCodTmv; }

  bool IsModified() override;
  void Commit() override;

protected:
  void GravaComUsuario() override;
  void FormCreate() override;
  void FormShow() override;
  void DoStateChange() override;
  void AposMover() override;
  void FechaCadastro() override;

private:
  void btnOKMDClick();
  void btnSalvarMDClick();
  void LeStatusLote();
  void GravaStatusLote();
  void UsuarioEmEdicao();
  QString UsuarioEditado() const;
  int TamanhoTipo() const;
  QString FCodTmv;
  bool FConstruindo = false;
  bool FSeguranca = false;
  bool FStatusAlterado = false;
};

extern TfdUserMD* fdUserMD;
