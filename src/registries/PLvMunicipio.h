#pragma once
#include "TBvMunicipio.h"

// "Município": the municipality list of the framework, over a municipality module shared by
// its users.
class TfvMunicipioGlobal : public TfvMunicipio {
  Q_OBJECT
public:
  explicit TfvMunicipioGlobal(QWidget* Owner = nullptr);
  ~TfvMunicipioGlobal() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

extern TfvMunicipioGlobal* fvMunicipioGlobal;
