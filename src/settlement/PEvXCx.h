#pragma once
#include "QXSChild.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfPEmXCx;

// "Extratos de Caixa": the lines of one cash account in a period with the account's two
// balances; "Novo" and "Salvar" enter a withdrawal, a deposit or a transfer.
class TfvXCx : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfvXCx(QWidget* Owner = nullptr);
  ~TfvXCx() override;

  QLineEdit *edtConta, *edtDataInicial, *edtDataFinal;
  QPushButton* btnAtualizar;
  QTableWidget* grdExtrato;
  QLabel *lblSaldoInstantaneo, *lblSaldoNaoCompensado;
  QComboBox* cbTipo;
  QLineEdit *edtData, *edtDocumento, *edtHistorico, *edtValor, *edtContaDestino;
  QCheckBox* chkCompensado;
  QPushButton *btnNovo, *btnSalvar, *btnCancelar;

  void btnAtualizarClick();
  void btnNovoClick();
  void btnSalvarClick();
  void btnCancelarClick();

private:
  void Carrega();
  void HabilitaEdicao(bool Editando);
  TfPEmXCx* FModulo;
};

extern TfvXCx* fvXCx;
