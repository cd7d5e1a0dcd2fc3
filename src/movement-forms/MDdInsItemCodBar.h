#pragma once
#include "ui/Forms.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;
class TeditValue;
class TfdMDMovimento;

// "Novo Item": each code scanned adds its quantity to the movement's matching item, or
// inserts the item (and its grid row when the code names one).
class TfdInsItemCodBar : public TForm {
  Q_OBJECT
public:
  explicit TfdInsItemCodBar(QWidget* Owner = nullptr);

  QLineEdit* eCodigo = nullptr;
  TeditValue* eQtde = nullptr;
  QPushButton* btnAplicar = nullptr;
  QPushButton* btnFechar = nullptr;

  void btnAplicarClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Aplica(const QString& Codigo, double Quantidade);
};

// The header form's "Insere Item pelo Código EAN" button, added to its item buttons.
void LigaInsereItemCodBar(TfdMDMovimento* Form, QBoxLayout* Botoes);
