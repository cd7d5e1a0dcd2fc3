#pragma once
#include "QXSView.h"

class TdmGrupoCF;

// "Grupos de Clientes/Fornecedores": the customer/supplier groups of the company.
class TfvGrupoCF : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvGrupoCF(QWidget* Owner = nullptr);
  ~TfvGrupoCF() override;

  TdmGrupoCF* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvGrupoCF* fvGrupoCF;

// The list view and edit form of the groups and their menu command.
void RegistraGrupoCF();
