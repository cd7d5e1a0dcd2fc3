#pragma once
#include "QXSChild.h"
#include "QXSForm.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TDataSource;
class TField;
class TQXSDataSource;
class TQXSTable;
class TRAdmCCusto;

// Data of a cost-centre node, kept in the item (roles below).
namespace ArvoreCCusto {
constexpr int Codigo = 0x0100;  // Qt::UserRole: CODCCUSTO of the node
constexpr int Ativo = 0x0101;  // ATIVO = "T"
constexpr int Imagem = 0x0102;  // 0 root, 1 active, 2 inactive (departments: 1 branch, 2, 3)
}  // namespace ArvoreCCusto

// Builds nodes under Raiz from the rows of DataSet in their order: each row becomes the
// last child of the nearest node of the chain being built whose code followed by "."
// begins the row's code (letter case ignored), else of Raiz. PreencheNo fills the node.
void MontaNosHierarquicos(QTreeWidgetItem* Raiz, TDataSet* DataSet, const QString& CampoCodigo,
                          const std::function<void(QTreeWidgetItem*, TDataSet*)>& PreencheNo);
// The icon of a tree image index.
QIcon IconeArvore(int Imagem);
void DefineImagemNo(QTreeWidgetItem* No, int Imagem);

// Links the registered controls of a form to the user's rights for the form's right code
// when the form is shown (1 insert, 2 delete, 3 edit, by the control's tag).
class TQXOldForm {
public:
  explicit TQXOldForm(TForm* Form);
  void AdicionaControles(const QList<QPair<QWidget*, int>>& Controles);
  void DoShow();

private:
  TForm* FForm;
  QList<QPair<QPointer<QWidget>, int>> FControles;
};

// "Centros de Custos": the cost centres of the company as a tree under the company.
class TfRAvCCusto : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfRAvCCusto(QWidget* Owner = nullptr);
  ~TfRAvCCusto() override;

  QTreeWidget* TreeView = nullptr;
  QComboBox* cbPesquisaCCusto = nullptr;
  QLineEdit* eLocalizar = nullptr;
  QToolButton* btnLocalizar = nullptr;
  QToolButton* btnIncluir = nullptr;
  QToolButton* btnExcluir = nullptr;
  QToolButton* btnEditar = nullptr;
  QToolButton* btnAtualizar = nullptr;
  QToolButton* btnCopiaNivelCC = nullptr;
  QToolButton* btnManutencao = nullptr;
  TQXSDataSource* dsChild = nullptr;
  TRAdmCCusto* Modulo = nullptr;

  void MontaArvore();
  void PreencheNo(QTreeWidgetItem* No, TDataSet* DataSet);
  bool SelecionaNo(const QString& Codigo);
  QString CodigoSelecionado() const;
  void HabilitaLocalizar();
  // The number of cost-centre nodes.
  int NosCCusto() const;

  void btnIncluirClick();
  void btnExcluirClick();
  void btnEditarClick();
  void btnAtualizarClick();
  void btnCopiaNivelCCClick();
  void btnLocalizarClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Ctrl alone with Enter, Insert or Delete presses Editar, Novo or Excluir.
  bool TeclaAtalho(QKeyEvent* Event);
  // The table the view shows and the edit form it opens.
  virtual TQXSTable* Tabela() const;
  virtual void AbreEdicao();
  virtual void NovoRegistro();
  // The framework variant: tree built on create, finding by code only, no level copy.
  bool FVarianteGlobal = false;

private:
  void CCustoAfterPost(TDataSet* D);
  void CCustoAfterScroll(TDataSet* D);
  void CCustoAfterDelete(TDataSet* D);
  void TreeViewChange();
  void Devolve();
  std::function<void(TDataSet*)> FAfterPost, FAfterScroll, FAfterDelete;
  TQXSTable* FTabela = nullptr;
  bool FEventosTrocados = false;
  bool FAberto = false;
  bool FSincronizando = false;
  std::unique_ptr<TQXOldForm> FOldForm;
};

// The framework's own view over the global data module.
class TfvCCusto : public TfRAvCCusto {
  Q_OBJECT
public:
  explicit TfvCCusto(QWidget* Owner = nullptr);
  ~TfvCCusto() override;

protected:
  TQXSTable* Tabela() const override;
  void AbreEdicao() override;
};

extern TfRAvCCusto* fRAvCCusto;
extern TfvCCusto* fvCCusto;
