#pragma once
#include "TBdMunicipio.h"

// "Município": one municipality, over the shared municipality module.
class TfdMunicipioGlobal : public TfdMunicipio {
  Q_OBJECT
public:
  explicit TfdMunicipioGlobal(QWidget* Owner = nullptr);
  ~TfdMunicipioGlobal() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

extern TfdMunicipioGlobal* fdMunicipioGlobal;
