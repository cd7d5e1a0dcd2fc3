#pragma once
#include "core/Currency.h"
#include "ui/Forms.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TfdMDMovimento;

// "Desconto em todos os items": one discount, as a value or a percentage, for the products,
// the services or both.
class TfdDescontoItem : public TForm {
  Q_OBJECT
public:
  explicit TfdDescontoItem(QWidget* Owner = nullptr);

  QLineEdit* EdtDesconto = nullptr;
  QRadioButton* rbProdutos = nullptr;
  QRadioButton* rbServicos = nullptr;
  QRadioButton* rbAmbos = nullptr;
  QRadioButton* rbValor = nullptr;
  QRadioButton* rbPercentual = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Shows the dialog; the answer is read whatever closed it. Returns the modal result.
  int Executa(Currency& Desconto, QString& TipoItem, QString& TipoDesconto);
  void btnOKClick();
};

// The header form's "Desconto em todos os Itens" of the item grid's menu.
void LigaDescontoItens(TfdMDMovimento* Form);
