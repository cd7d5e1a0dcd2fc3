#pragma once
#include "MDVisaoCadastro.h"

class TdmFun;

// The company's staff who sell and buy, captioned by the company's name for them.
class TfvFunc : public TfvCadastro {
  Q_OBJECT
public:
  explicit TfvFunc(QWidget* Owner = nullptr);
  ~TfvFunc() override;

  TdmFun* Modulo() const;

protected:
  TDataSet* AbreCadastro() override;
  QString NomeCadastro(TCacheParItemGerais* Parametros) const override;
};

extern TfvFunc* fvFunc;

// The staff list and edit form and their menu command.
void RegistraFun();
