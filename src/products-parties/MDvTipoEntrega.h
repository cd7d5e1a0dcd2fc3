#pragma once
#include "QXSView.h"

class TdmTipoEntrega;

// "Tipo de Entrega": the delivery types of the company.
class TfvTipoEntrega : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoEntrega(QWidget* Owner = nullptr);
  ~TfvTipoEntrega() override;
  TdmTipoEntrega* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvTipoEntrega* fvTipoEntrega;
