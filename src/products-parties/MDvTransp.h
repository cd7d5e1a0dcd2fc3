#pragma once
#include "MDVisaoCadastro.h"

class QPushButton;
class TdmTransp;

// The carriers of the company, captioned by the company's name for them.
class TfvTransp : public TfvCadastro {
  Q_OBJECT
public:
  explicit TfvTransp(QWidget* Owner = nullptr);
  ~TfvTransp() override;

  TdmTransp* Modulo() const;
  // shown when a plug-in handles its click
  QPushButton* btnCustom = nullptr;

protected:
  TDataSet* AbreCadastro() override;
  QString NomeCadastro(TCacheParItemGerais* Parametros) const override;
  void FormCreate() override;
};

extern TfvTransp* fvTransp;

// The carriers' list and edit form, their menu command and the toolbar's named action.
void RegistraTransp();
