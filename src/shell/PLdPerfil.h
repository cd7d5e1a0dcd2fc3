#pragma once
#include "SegCadastro.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;

// "Perfis de usuários": the access profiles of the current system.
class TfvPerfil : public TfvSegCadastro {
  Q_OBJECT
public:
  explicit TfvPerfil(QWidget* Owner = nullptr);
  ~TfvPerfil() override;

  QToolButton* btnCopyPerfil = nullptr;
  QToolButton* btnReportPermis = nullptr;
  // Copies the current profile into a new one or onto existing ones.
  void btnCopyPerfilClick();
  void btnReportPermisClick();

protected:
  void FormCreate() override;
  void Filtra(const QString& Clausula) override;
};

// "Perfil": a profile with its field rights, menu rights and report-group levels. The
// rights are written in the transaction that writes the profile.
class TfdPerfil : public TfdSegCadastro {
  Q_OBJECT
public:
  explicit TfdPerfil(QWidget* Owner = nullptr);
  ~TfdPerfil() override;

  TQXSDBEdit* eCODPERFIL = nullptr;
  TQXSDBEdit* eNOME = nullptr;
  TQXSDBCheckBox* cSTATUS = nullptr;
  QWidget* PageIdentificacao = nullptr;
  QWidget* PageCampos = nullptr;
  QWidget* PageMenus = nullptr;
  QWidget* PageRelatorios = nullptr;
  // field rights
  QTreeWidget* TreeCampos = nullptr;
  QLabel* lTabela = nullptr;
  QLabel* lCampo = nullptr;
  QLabel* lDescricao = nullptr;
  QCheckBox* cPodeConsultar = nullptr;
  QCheckBox* cPodeAlterar = nullptr;
  TQXSDBGrid* GridRestricoes = nullptr;
  // menu rights
  QTreeWidget* TreeMenus = nullptr;
  QPushButton* btnPermitir = nullptr;
  QPushButton* btnProibir = nullptr;
  QPushButton* btnExpandir = nullptr;
  QPushButton* btnEncolher = nullptr;
  // report-group levels
  TQXSDBGrid* GridPermisRel = nullptr;
  QPushButton* btnInserirRel = nullptr;
  QPushButton* btnAlterarRel = nullptr;
  QPushButton* btnExcluirRel = nullptr;
  QPushButton* btnGrupoDoc = nullptr;
  QPushButton* bRefresh = nullptr;

  void CarregaCampos();
  void LeDireitosCampos(bool Forca = false);
  void CarregaMenus();
  void LeDireitosMenus(bool Forca = false);
  // Selects the column (or with Coluna empty the table) in the field tree.
  QTreeWidgetItem* SelecionaCampo(const QString& Tabela, const QString& Coluna = QString());
  // The menu-tree node of the right code and index (nullptr when none).
  QTreeWidgetItem* NoMenu(int Codigo, int Indice = 0) const;
  void cCanReadWriteClick(QCheckBox* Sender);
  // The popup of the field tree, and its items: 0 may see, 1 may change, 2 both.
  void popAcCamposPopup(const QPoint& Onde);
  void mnuAcCamposClick(int Item);
  void btnEnableClick(bool Permitir);
  void btnExpandCollapseClick(bool Expandir);

  bool IsModified() override;
  void Commit() override;
  void btnDesfazerClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void PageCtrlChange() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  TDataSet* Principal() const override;
  void AposMover() override;
  void FechaCadastro() override;

private:
  void TreeCamposChange();
  void CarregaColunas(QTreeWidgetItem* Tabela);
  void LeDireitosTabela(QTreeWidgetItem* Tabela);
  void IconeCampo(QTreeWidgetItem* Item);
  void AdicionaItensMenu(QTreeWidgetItem* Pai, const QList<QAction*>& Itens);
  void PintaMenu(QTreeWidgetItem* Item);
  void PerfilEmEdicao();
  // Writes the changed rights; the items written are returned so that their flags are
  // cleared once the transaction commits.
  QList<QTreeWidgetItem*> GravaDireitosCampos();
  QList<QTreeWidgetItem*> GravaDireitosMenus();
  QString PerfilAtual() const;
  QString FPerfilCampos;
  QString FPerfilMenus;
  bool FSomenteLeitura = false;  // rights only shown (not a supervisor)
  bool FAtualizando = false;
};

// "Copiar Perfil": the target of a profile copy, a new profile or existing ones.
class TPerfilCopy : public TfQXSForm {
  Q_OBJECT
public:
  explicit TPerfilCopy(QWidget* Owner = nullptr);
  QLabel* lOrigem = nullptr;
  class QRadioButton* rbNovo = nullptr;
  class QRadioButton* rbExistente = nullptr;
  QLineEdit* eCodigo = nullptr;
  QLineEdit* eDescricao = nullptr;
  class QListWidget* lbPerfis = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;

  // True when the dialog ends with OK: Novo tells a new profile (Codigo and Descricao)
  // from existing ones (Codigo holds their codes, one a line).
  static bool Executa(const QString& Origem, const QString& NomeOrigem, bool& Novo, QString& Codigo,
                      QString& Descricao);
  void rbNovoClick();
  void rbExistenteClick();
  void btnOkClick();

private:
  QString FOrigem;
};

extern TfvPerfil* fvPerfil;
extern TfdPerfil* fdPerfil;
