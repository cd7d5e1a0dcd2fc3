#pragma once
#include "QXSParam.h"
#include <QtCore/QList>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TTipoRelacao;
class TTreeViewMov;
class TfvMovimento;

// "Rastreamento de Movimento": the relationship tree of a movement and, for the node in
// focus, its related movements, items, quotations and returns.
class TfdRastreamentoMovimento : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdRastreamentoMovimento(QWidget* Owner = nullptr);
  ~TfdRastreamentoMovimento() override;

  QTreeWidget* tvMovimentos = nullptr;
  QLabel* lblStatus = nullptr;
  QWidget* tsMovimento = nullptr;
  QWidget* tsItens = nullptr;
  QWidget* tsCotacao = nullptr;
  QWidget* tsDevolucao = nullptr;
  QGroupBox* rgVisualizacao = nullptr;
  QRadioButton* rbParcial = nullptr;
  QRadioButton* rbTotal = nullptr;
  QTreeWidget* lvMovimentos = nullptr;
  QLabel* lblNumeroMov = nullptr;
  QTreeWidget* lvItens = nullptr;
  QTreeWidget* lvCotacao = nullptr;
  QTreeWidget* lvDevolucao = nullptr;
  QMenu* pmArvore = nullptr;
  QAction* mnuRedireciona = nullptr;
  QAction* mnuRestaurar = nullptr;

  // Builds the tree of the movement and shows its node.
  void Rastreia(int IdMov);
  TTreeViewMov* Arvore() const { return FArvore.get(); }
  QTreeWidgetItem* NoRastreado() const { return FNoRastreado; }
  // Shows a node's lists (none: the tracked movement's node).
  void MostraNo(QTreeWidgetItem* No);
  void tvMovimentosDblClick(QTreeWidgetItem* No);
  // A row of the movement or returns list opened read-only.
  void ListaDblClick(QTreeWidget* Lista);
  // Only the origin chain of the tracked movement built again (a redirected grouping).
  void RemontaCadeia();
  void mnuRedirecionaClick();
  void mnuRestaurarClick();
  // The pop-up's commands offered for the node.
  void pmArvorePopup(QTreeWidgetItem* No);

  // The list view's command: the current movement tracked in a modal dialog.
  static void Executa(TfvMovimento* Visao);

protected:
  void DoShow() override;

private:
  void MontaPaginas(const TTipoRelacao* R);
  int FIdMov = 0;
  std::unique_ptr<TTreeViewMov> FArvore;
  QTreeWidgetItem* FNoRastreado = nullptr;
  // the records of the path shown in the movement list (the tree owns them)
  QList<const TTipoRelacao*> FCaminho;
};

// "Redirecionamento de movimento agrupado": which origin of a grouping the chain follows.
class TfdBuscaMovAgrupado : public TfQXSParam {
  Q_OBJECT
public:
  TfdBuscaMovAgrupado(TfdRastreamentoMovimento* Rastreamento, QTreeWidgetItem* NoAgrupado);

  QGroupBox* rgOrigens = nullptr;
  QList<QRadioButton*> Opcoes;
  void btnOKClick() override;
  void btnCancelarClick() override;

private:
  TfdRastreamentoMovimento* FRastreamento;
  int FIdAgrupado = 0;
  QList<int> FOrigens;
};

// Registers the list's command "btnMovRelac".
void RegistraRastreamentoMovimento();
