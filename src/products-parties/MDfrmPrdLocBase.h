#pragma once
#include <QtWidgets/QFrame>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TQXSQuery;

// The stock locations of a product as a tree (by branch when the base location is kept
// per branch), with the one "Local Base"; locations are added, edited and deleted through
// the dialog "Local".
class TfrmPrdLocBase : public QFrame {
  Q_OBJECT
public:
  // What a node of the tree stands for; also the role of its picture.
  enum TTipoNo { tnRaiz = 0, tnFilial = 1, tnLocal = 2, tnAlocacao = 3, tnLocalBase = 4 };
  // Item data: the branch and the location of branch and location nodes, and the kind.
  static constexpr int kFilialRole = Qt::UserRole;
  static constexpr int kLocalRole = Qt::UserRole + 1;
  static constexpr int kTipoRole = Qt::UserRole + 2;

  explicit TfrmPrdLocBase(QWidget* Parent = nullptr);
  ~TfrmPrdLocBase() override;

  QTreeWidget* tvLocais = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnEditar = nullptr;
  QPushButton* btnExcluir = nullptr;
  TQXSQuery* qPrdLocBase = nullptr;

  int Produto() const { return FProduto; }
  void SetProduto(int Value);
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool Value);
  bool ControlePorFilial() const { return FPorFilial; }

  void MontaArvore();
  void CarregaLocais();
  // Makes the location the only base one of the product (of its branch under control
  // by branch), in one transaction.
  void DefineLocalBase(int Filial, const QString& Local);
  void btnClick(QPushButton* Sender);
  // "Novo" without a branch and location, "Editar" with them.
  void EditaLocal(bool Novo, int Filial, const QString& Local);
  void ExcluiLocal(int Filial, const QString& Local);

private:
  void LimpaArvore();
  void AtualizaBotoes();
  QTreeWidgetItem* NoLocalSelecionado() const;
  QTreeWidgetItem* NoFilial(int Filial) const;
  void qPrdLocBaseBeforePost(TDataSet* DataSet);
  void qPrdLocBaseAfterPost(TDataSet* DataSet);
  int FProduto = 0;
  bool FAtivo = false;
  bool FPorFilial = false;
  int FNivel = 0;
};
