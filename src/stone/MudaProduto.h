#pragma once
#include "ui/Forms.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Troca de Produto": the lots of the lot data module's selection moved to another block or
// slab product, all of them in one transaction, one log row each. A lot that holds a balance
// or that a movement item carries is refused by name and nothing changes.
class TfMudaProduto : public TForm {
  Q_OBJECT
public:
  explicit TfMudaProduto(QWidget* Owner = nullptr);
  ~TfMudaProduto() override;

  QLabel* Label1 = nullptr;
  QComboBox* cbProduto = nullptr;
  QPushButton* btnAplicar = nullptr;
  QPushButton* btnFechar = nullptr;

  void btnAplicarClick();

protected:
  void showEvent(QShowEvent* Event) override;
};

// The menu target "TfMudaProduto".
void RegistraMudaProduto();
