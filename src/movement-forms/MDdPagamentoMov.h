#pragma once
#include "QXSEdit.h"
#include "core/Currency.h"
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class TQXSClientDataSet;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TdmMovimento;
struct TPagamentosGuardados;

// "Pagamentos do Movimento": the payment lines of the movement under edit, kept in the
// module's cached payment lines until the movement is saved. OK refuses a total below the
// net value and records the change line; Cancel leaves the lines as they were at the
// opening.
class TfdPagamentoMov : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdPagamentoMov(QWidget* Owner = nullptr);
  ~TfdPagamentoMov() override;

  QWidget* tsPagamentos = nullptr;
  TQXSDBGrid* grdPagamentos = nullptr;
  QGroupBox* gbGeracao = nullptr;
  QLabel* lFormaPagtoDefault = nullptr;
  TQXSDBLookupComboBox* cFormaPagtoDefault = nullptr;
  QLabel* lCondicao = nullptr;
  TQXSLookupSearchKey* cCODCPG = nullptr;
  TQXSLookupSearchKey* cNOMECPG = nullptr;
  QPushButton* btnGerar = nullptr;
  QLabel* lValorLiquido = nullptr;
  QLabel* lTotalPagamentos = nullptr;
  QLabel* lTroco = nullptr;
  QLabel* lValorTroco = nullptr;
  TQXSClientDataSet* cdsFormaPagtoDefault = nullptr;

  // The credit lines' total (the change line never counts).
  Currency ValorPagamento() const { return FValorPagamento; }
  bool CondicaoHabilitada() const { return FCondicao; }
  // The lines' text (and the lines themselves) kept before the show.
  void GuardaPagamentos();
  // The lines differ from those kept by GuardaPagamentos.
  bool PagamentosAlterados();
  void AtualizaTotais();
  void SomaPagamentos();
  void HabilitaCondicao();
  void ConsisteTroco();
  void btnGerarClick();
  void btnOKPagtoClick();
  void btnCancelarPagtoClick();
  // The line form on a new line or on the current one.
  void AbrePagamento(bool Novo);

protected:
  void FormCreate() override;
  void DoStateChange() override;
  void FormClose(TCloseAction& Action) override;

private:
  TdmMovimento* Modulo() const;
  TDataSet* Pagamentos() const;
  QString TextoPagamentos();
  TQXSDataSource* dsMov = nullptr;
  TQXSDataSource* dsFormaPagtoDefault = nullptr;
  TQXSDataSource* dsFormaPagamentoDef = nullptr;
  Currency FValorPagamento;
  bool FCondicao = false;
  bool FCriado = false;
  // off while the lines are put back
  bool FTotais = true;
  void Restaura(const TPagamentosGuardados& Linhas);
  QString FGuardados;
  // the lines as the dialog found them
  std::shared_ptr<TPagamentosGuardados> FAbertura;
};

// The header form's "Pagamentos": the payment dialog over the movement under edit; on OK the
// movement keeps the payments-changed flag and the total received.
int EditaPagamentosMovimento();
