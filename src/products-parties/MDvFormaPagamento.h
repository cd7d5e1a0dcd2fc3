#pragma once
#include "QXSView.h"

class TdmFormaPagamento;

// The payment means of the company.
class TfvFormaPagamento : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFormaPagamento(QWidget* Owner = nullptr);
  ~TfvFormaPagamento() override;

  TdmFormaPagamento* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvFormaPagamento* fvFormaPagamento;

// The payment means' list and edit form and their command of "Tabelas Auxiliares".
void RegistraFormaPagamento();
