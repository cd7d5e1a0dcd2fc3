#pragma once
#include "QXSForm.h"
#include "core/Currency.h"

class QLabel;
class QPushButton;

// The entries do not add up to the movement's value: the expected value, the value found
// and the difference, with three ways to settle it (6 first entry, 7 last entry, 2 by hand).
class TfdmDiferenca : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdmDiferenca(QWidget* Owner = nullptr);
  ~TfdmDiferenca() override;

  // Fills the labels, shows the dialog modally and returns its modal result.
  int Mostra(Currency Esperado, Currency Encontrado);
  // A value as the labels show it: fixed, two decimals.
  static QString TextoValor(Currency Valor);

  QLabel* lblMsg1 = nullptr;
  QLabel* lblValorTotal = nullptr;
  QLabel* lblValorEncontrado = nullptr;
  QLabel* lblvalorDiferenca = nullptr;
  QPushButton* btnPrimeiro = nullptr;
  QPushButton* btnUltimo = nullptr;
  QPushButton* btnManual = nullptr;
};
