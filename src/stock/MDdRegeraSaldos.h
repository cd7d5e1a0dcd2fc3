#pragma once
#include "QXSForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Estoque > "Regerar Saldos e Custos de Produtos": the products and options of a run of the
// recalculation of balances and costs, then the run in the progress window.
class TfdRegeraSaldos : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdRegeraSaldos(QWidget* Owner = nullptr);

  QRadioButton* rbTodos = nullptr;
  QRadioButton* rbFaixa = nullptr;
  QRadioButton* rbMarcadosSaldo = nullptr;
  QRadioButton* rbMarcadosCusto = nullptr;
  QLineEdit* edtProdutoIni = nullptr;
  QLineEdit* edtProdutoFim = nullptr;
  QSpinBox* edtSaldo = nullptr;
  QCheckBox* chkRecalcularReposicao = nullptr;
  QCheckBox* chkSoFicha = nullptr;
  QCheckBox* chkForcarTotal = nullptr;
  QCheckBox* chkTodosSaldos = nullptr;
  QCheckBox* chkExclusivo = nullptr;
  QCheckBox* chkGravarLog = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  void btnOKClick();
  QString QuaisProdutos() const;
};
