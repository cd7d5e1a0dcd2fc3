#pragma once
#include "QXSForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct TOpcoesFicha;

// Estoque > "Ficha Físico-Financeira": the product, period, slot, optional branch and
// location of the card, and whether the product's balances and costs are replayed first.
class TfdRelFichaEstoque : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdRelFichaEstoque(QWidget* Owner = nullptr);

  QLineEdit* edtProduto = nullptr;
  QLabel* lblNomeProduto = nullptr;
  QLineEdit* edtDataIni = nullptr;
  QLineEdit* edtDataFim = nullptr;
  QSpinBox* edtSaldo = nullptr;
  QLineEdit* edtFilial = nullptr;
  QLineEdit* edtLocal = nullptr;
  QCheckBox* chkRegerar = nullptr;
  QPushButton* btnVisualizar = nullptr;
  QPushButton* btnImprimir = nullptr;
  QPushButton* btnCancelar = nullptr;

  TOpcoesFicha Opcoes() const;
  void btnVisualizarClick();
  void btnImprimirClick();
  void edtProdutoExit();
};

// The menu command's action and the dialog's target.
void RegistraRelFichaEstoque();
