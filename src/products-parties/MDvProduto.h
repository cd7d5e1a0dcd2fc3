#pragma once
#include "QXSView.h"
#include <memory>

class QAction;
class QToolButton;
class TDataSet;
class TDBMemoIni;
class TDlgFiltro;
class TFiltroProduto;
class TdmProduto;

// "Produtos": the products of the company that the filter "Filtro de Produtos" chose, with
// New, Edit and Delete (one or several) through the product edit form.
class TfvProduto : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvProduto(QWidget* Owner = nullptr);
  ~TfvProduto() override;

  TdmProduto* Modulo = nullptr;
  TDlgFiltro* dlgFiltroProduto = nullptr;
  TDBMemoIni* IniFiltros = nullptr;
  QToolButton* btnFiltrar = nullptr;
  QToolButton* spbAplicaCFOaPRD = nullptr;
  QAction* mnuMarcarTodos = nullptr;
  QAction* mnuDesmarcartodos = nullptr;
  QAction* mnuInverterSelecao = nullptr;

  // Shows the filter dialog; unless it is cancelled the list reads the chosen products.
  void btnFiltrarClick();
  void spbAplicaCFOaPRDClick();
  void mnuMarcarTodosClick();
  void mnuDesmarcartodosClick();
  void mnuInverterSelecaoClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;

private:
  // The company's name for the products.
  QString NomeTabela() const;
  // Walks the products, each row selected (Inverte: toggled).
  void PercorreSelecao(bool Inverte);
  std::unique_ptr<TFiltroProduto> FFiltro;
  std::function<void(TDataSet*)> FAntesDeAbrir;
  bool FAdquirido = false;
};

extern TfvProduto* fvProduto;
