/*
 * Declares the municipality form that supplies its inherited base with a data module.
 */
#pragma once
#include "TBdMunicipio.h"

// "Município": one municipality of the module.
class TfdMDMunicipio : public TfdMunicipio {
  Q_OBJECT
public:
  explicit TfdMDMunicipio(QWidget* Owner = nullptr);
  ~TfdMDMunicipio() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  // True between acquiring and releasing the module.
  bool FAdquirido = false;
};

extern TfdMDMunicipio* fdMDMunicipio;
