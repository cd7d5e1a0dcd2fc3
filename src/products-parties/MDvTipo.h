#pragma once
#include "QXSView.h"

// "Tipos de Produto p/ Faturamento": the billing types of the company's products.
class TfvTipo : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipo(QWidget* Owner = nullptr);
  ~TfvTipo() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvTipo* fvTipo;
