#pragma once
#include "QXSView.h"

// "Tipo de Produto por Filial": the rate of a billing type per branch and tribute.
class TfvTipoFil : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoFil(QWidget* Owner = nullptr);
  ~TfvTipoFil() override;

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  bool FLookups = false;
};

extern TfvTipoFil* fvTipoFil;
