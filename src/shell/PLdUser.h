#pragma once
#include "SegCadastro.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TPermisColigada;
class TPermisSistema;
class TPermisUsuario;
class TQXSDBCheckBox;
class TQXSDBComboBox;
class TQXSDBLookupComboBox;
class TQXSDBEdit;
class TQXSDBGrid;

// "Usuários": the users who may log in. A user who is no supervisor sees only his own
// row.
class TfvUser : public TfvSegCadastro {
  Q_OBJECT
public:
  explicit TfvUser(QWidget* Owner = nullptr);
  ~TfvUser() override;

  QToolButton* bCopyUsr = nullptr;
  QToolButton* btnReportPermis = nullptr;
  QToolButton* btnRepMenuUsr = nullptr;
  QToolButton* btnRepNotMenuUsr = nullptr;
  // Copies the current user into a new one or onto existing ones.
  void bCopyUsrClick();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void Filtra(const QString& Clausula) override;

private:
  // Removes the filter to the user's own row.
  void TiraFiltroProprio();
};

// "Usuário": the user row, his permissions per system and company, his restriction
// filters and the other settings. The row and the permissions are written in one
// transaction.
class TfdUser : public TfdSegCadastro {
  Q_OBJECT
public:
  explicit TfdUser(QWidget* Owner = nullptr);
  ~TfdUser() override;

  // The identification and the validity are the supervisors' (their controls are disabled
  // for the others).
  bool CanChangeField(const QString& FieldName) override;

  QWidget* PageIdentificacao = nullptr;
  QWidget* PageSeguranca = nullptr;
  QWidget* PageFiltros = nullptr;
  QWidget* PageOutros = nullptr;
  QWidget* pnlIdentificacao = nullptr;
  QGroupBox* gbValidade = nullptr;
  TQXSDBEdit* eCODUSUARIO = nullptr;
  TQXSDBEdit* eNOME = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDBLookupComboBox* cCODACESSO = nullptr;
  TQXSDBCheckBox* cSTATUS = nullptr;
  TQXSDBCheckBox* cCONFIRMABTNOK = nullptr;
  TQXSDBEdit* cDATAINICIO = nullptr;
  TQXSDBEdit* cDATAEXPIRACAO = nullptr;
  QCheckBox* cbSempreValido = nullptr;
  QLineEdit* eSenha = nullptr;
  QPushButton* btnTrocaSenha = nullptr;
  QCheckBox* cbTrocaSenha = nullptr;
  TQXSDBEdit* cDIASEXPSENHA = nullptr;
  TQXSDBCheckBox* cOBRIGAALTERARSENHA = nullptr;
  TQXSDBCheckBox* cUSUARIOTWITTER = nullptr;
  // security settings
  QComboBox* cbSistemas = nullptr;
  QTableWidget* GridPermis = nullptr;
  QListWidget* ListPerfis = nullptr;
  QPushButton* btnAllColToSis = nullptr;
  QPushButton* btnDelAllColToSis = nullptr;
  QPushButton* btnAcesToCo = nullptr;
  QPushButton* btnSupeToCo = nullptr;
  QPushButton* btnRelaToCo = nullptr;
  QPushButton* btnSecurityMenus = nullptr;
  // restriction filters
  TQXSDBGrid* GridFiltros = nullptr;
  QPushButton* btnInsertFiltro = nullptr;
  QPushButton* btnDeleteFiltro = nullptr;
  QComboBox* cLOOKCOLIGADA = nullptr;
  QComboBox* cLOOKTABELA = nullptr;
  QComboBox* cLOOKFILTRO = nullptr;
  QPushButton* btnChooseFiltro = nullptr;
  // Chooses or defines the association's restriction filter in the filter dialog.
  void btnChooseFiltroClick();
  // The association's choices follow the row; a choice goes into the row.
  void MostraAssociacao();
  void EscolheAssociacao(QComboBox* Sender);

  // Columns of the company grid.
  enum { colAcesso, colDescricao, colSupervisor, colRelat };

  void btnTrocaSenhaClick();
  void cbTrocaSenhaClick();
  void cbSempreValidoClick();
  // The e-mail key filter: true when the character may be typed at the position.
  static bool AceitaTeclaEmail(const QString& Texto, int Posicao, QChar Tecla);
  // The security page: systems, companies and profiles of the edited user.
  void PageSegurancaShow();
  void cbSistemasChange();
  // Sets one flag of a company of the grid, with the rules of a company row.
  void AlteraColigada(int Linha, int Coluna, bool Valor);
  // Rebuilds the current company's profiles from the ticked items (Ctrl: all alike).
  void ListPerfisClickCheck(QListWidgetItem* Item, bool TodosIguais);
  // Adds the profile to (or takes it from) every company of the system with access.
  void AssociaPerfilTodas(const QString& Perfil, bool Associa);
  // The current company's flags and profiles for every other company of the system.
  void CopiaConfiguracaoColigadas();
  void btnAllColToSisClick(bool Permite);
  void btnAcesToCoClick();
  void btnSupervRelatToCoClick(bool Supervisor);
  TPermisSistema* SistemaAtual() const;
  TPermisColigada* ColigadaAtual() const;

  bool IsModified() override;
  void Commit() override;
  void btnDesfazerClick();

protected:
  // Rows a module keeps with the user, written in the user's own save transaction.
  virtual void GravaComUsuario() {}
  void FormCreate() override;
  void FormShow() override;
  void PageCtrlChange() override;
  void DoStateChange() override;
  TDataSet* Principal() const override;
  void AposMover() override;
  void FechaCadastro() override;

private:
  void AplicaColigada(int Linha, bool Acesso, bool Supervisor, bool Relat);
  void PreencheColigadas();
  void MarcaPerfis();
  void AlteraSeguranca();
  // Another user supervises the company in the system.
  bool OutroSupervisor(TPermisSistema* S, TPermisColigada* C) const;
  // The user stays the company's only supervisor in the system.
  void AvisaUnicoSupervisor(TPermisSistema* S, TPermisColigada* C) const;
  std::unique_ptr<TPermisUsuario> FPermis;
  QString FUsuarioPermis;
  bool FSegAlterado = false;
  bool FPreenchendo = false;
};

// "Copiar usuário": the target of a user copy, a new user or existing ones.
class TfdUserCopy : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdUserCopy(QWidget* Owner = nullptr);
  QLineEdit* eOrigem = nullptr;
  QRadioButton* rbNovo = nullptr;
  QRadioButton* rbExistente = nullptr;
  QLineEdit* eUsuario = nullptr;
  QLineEdit* eNome = nullptr;
  QLineEdit* eEmail = nullptr;
  QLineEdit* eSenha = nullptr;
  QPushButton* bSenha = nullptr;
  QListWidget* lbUsuarios = nullptr;
  QPushButton* btnMarcar = nullptr;
  QPushButton* btnDesmarcar = nullptr;
  QCheckBox* cbAdicionar = nullptr;
  QCheckBox* cbSoSistemaAtual = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancelar = nullptr;

  struct TResultado {
    bool Novo = true;
    QString Codigo;  // the new user, or the existing users one a line
    QString Nome;
    QString Email;
    QString Senha;  // transformed
    bool Adicionar = true;
    bool SoSistemaAtual = false;
  };
  // Condicao: the user list's filter condition, which narrows the existing users offered.
  static bool Executa(const QString& Origem, const QString& NomeOrigem, const QString& Condicao, TResultado& Resultado);
  void rbNovoClick();
  void rbExistenteClick();
  void bSenhaClick();
  void btnMarcarClick(bool Marca);
  void bOkClick();
};

extern TfvUser* fvUser;
extern TfdUser* fdUser;
