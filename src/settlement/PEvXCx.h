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
  // The currency of a foreign-currency account; hidden for the national currency, as is the
  // list's column of the lines' values in reais.
  QLabel* lblMoeda;
  QComboBox* cbTipo;
  QLineEdit *edtData, *edtDocumento, *edtHistorico, *edtValor, *edtContaDestino;
  QCheckBox* chkCompensado;
  QPushButton *btnNovo, *btnSalvar, *btnCancelar;
  // State changes of the chosen line.
  QPushButton *btnCompensar, *btnDescompensar, *btnCancelarExtrato, *btnEstornar;

  void btnAtualizarClick();
  void btnNovoClick();
  void btnSalvarClick();
  void btnCancelarClick();
  void btnCompensarClick();
  void btnDescompensarClick();
  void btnCancelarExtratoClick();
  void btnEstornarClick();

private:
  void Carrega();
  void HabilitaEdicao(bool Editando);
  void HabilitaOperacoes();
  // IDXCX of the chosen line, 0 when none.
  int LinhaEscolhida() const;
  // The date asked through the dialog service; invalid when the user gives up.
  QDate PedeData(const QString& Titulo, const QString& Pergunta);
  TfPEmXCx* FModulo;
};

extern TfvXCx* fvXCx;
