#pragma once
#include "TBvMunicipio.h"

// "Município": the list of the module's municipalities.
class TfvMDMunicipio : public TfvMunicipio {
  Q_OBJECT
public:
  explicit TfvMDMunicipio(QWidget* Owner = nullptr);
  ~TfvMDMunicipio() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAdquirido = false;
};

extern TfvMDMunicipio* fvMDMunicipio;
