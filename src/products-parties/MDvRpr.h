#pragma once
#include "MDVisaoCadastro.h"

class TdmRpr;

// The representatives of the company, captioned by the company's name for them.
class TfvRepres : public TfvCadastro {
  Q_OBJECT
public:
  explicit TfvRepres(QWidget* Owner = nullptr);
  ~TfvRepres() override;

  TdmRpr* Modulo() const;

protected:
  TDataSet* AbreCadastro() override;
  QString NomeCadastro(TCacheParItemGerais* Parametros) const override;
};

extern TfvRepres* fvRepres;

// The representatives' list and edit form and their menu command.
void RegistraRpr();
