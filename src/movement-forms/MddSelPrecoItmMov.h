#pragma once
#include "ui/Forms.h"

class QComboBox;
class QPushButton;

// "Selecionar Preço": the unit-price sources the movement type allows; the chosen one is
// left in PrecoSelecionado.
class TfdSelPrecoItmMov : public TForm {
  Q_OBJECT
public:
  explicit TfdSelPrecoItmMov(QWidget* Owner = nullptr);

  QComboBox* cmbPrecoUnitario = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  QString PrecoSelecionado;

  // Lists the sources of the mask (BUSCARPRECOEM) and shows the dialog; the modal result.
  int Executa(qint64 Mascara);
  void btnOkClick();
  // The entries the mask offers under the current general parameters, in list order.
  static QStringList Fontes(qint64 Mascara);

protected:
  void DoClose(TCloseAction& Action) override;

private:
  qint64 FMascara = 0;
};
