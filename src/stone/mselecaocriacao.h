#pragma once
#include "ui/Forms.h"

class TClientDataSet;

// The lots marked in the insertion view, carried to the multiple-change wizard.
class Tdmselecao : public TDataModule {
  Q_OBJECT
public:
  explicit Tdmselecao(QObject* Owner = nullptr);
  ~Tdmselecao() override;

  TClientDataSet* cdsSelecao = nullptr;  // IDLOTE
  // The lots held, in order.
  QList<int> Lotes() const;
};
