#pragma once
#include "QXSView.h"
#include <functional>
#include <memory>

class QAction;
class QToolButton;
class TDataSet;
class TDataSource;
class TDBMemoIni;
class TDlgFiltro;
class TFiltroProduto;
class TdmProduto;
class TField;

// Consultations of one product (by IDPRD) that other modules serve, installed at start-up.
// A command whose service nobody installed stays disabled with the reason in its hint.
struct TConsultasProduto {
  std::function<void(int IdPrd)> SaldosECustos;  // balance and cost dialog of the product
  std::function<void(int IdPrd)> ControleOrcamentario;  // budget control of the product
  std::function<void(int IdPrd)> UltimasCompras;  // last purchases, shown modally
};
TConsultasProduto& ConsultasProduto();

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
  QToolButton* btnSaldos = nullptr;
  QAction* mnuSaldoseCustos = nullptr;
  QAction* mnuReajuste = nullptr;
  QAction* mnuMarcarTodos = nullptr;
  QAction* mnuDesmarcartodos = nullptr;
  QAction* mnuInverterSelecao = nullptr;
  QAction* mnuConsultarControleOrcamentario = nullptr;
  QAction* mnuConsultarMovimentosPendentes = nullptr;
  QAction* ltimasComprasdoProduto1 = nullptr;

  // Shows the filter dialog; unless it is cancelled the list reads the chosen products.
  void btnFiltrarClick();
  void btnSaldosClick();
  void mnuSaldoseCustosClick();
  // Readjusts the prices of the current product.
  void mnuReajusteClick();
  // Applies a customer/supplier to the products of one classification value.
  void spbAplicaCFOaPRDClick();
  void mnuMarcarTodosClick();
  void mnuDesmarcartodosClick();
  void mnuInverterSelecaoClick();
  void mnuConsultarControleOrcamentarioClick();
  void mnuConsultarMovimentosPendentesClick();
  void ltimasComprasdoProduto1Click();
  // The grid's hint: the text of the cell under the mouse (dates written out, classification
  // codes with their description).
  void GridMouseOverCell(TField* Field);
  QString DicaCelula(TField* Field) const;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  // The title counts the products once the list's first rows are shown.
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  // The pop-up's shortcuts reach its commands even where the main window's menus use the same keys.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // The company's name for the products.
  QString NomeTabela() const;
  // Walks the products, each row selected (Inverte: toggled).
  void PercorreSelecao(bool Inverte);
  // The IDPRD of the current product; raises when the list shows none.
  int IdPrdAtual() const;
  // Enables the consultations by what is installed and what the list shows.
  void AtualizaConsultas();
  std::unique_ptr<TFiltroProduto> FFiltro;
  std::function<void(TDataSet*)> FAntesDeAbrir;
  bool FAdquirido = false;
  bool FContagemAdiada = false;  // the list was read again: its count waits for the first rows
  bool FContagemPendente = false;
};

extern TfvProduto* fvProduto;
