#pragma once
#include "QXSView.h"

// "Código da Receita": the list of income-tax revenue codes.
class TfPEvIRRF : public TfQXSView {
  Q_OBJECT
public:
  explicit TfPEvIRRF(QWidget* Owner = nullptr);
  ~TfPEvIRRF() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};
