#pragma once
#include "Filial.h"

// The branches, opening the branch form with its default accounting.
class TfvMDFilial : public TfvFilial {
  Q_OBJECT
public:
  explicit TfvMDFilial(QWidget* Owner = nullptr);
  ~TfvMDFilial() override;
};

extern TfvMDFilial* fvMDFilial;

// The branches' list and edit form of the module, which Cadastros > Globais > "Filiais" opens.
void RegistraMDFilial();
