#pragma once
#include "MDVFabricante.h"

// The module's manufacturers list, which the menu opens.
class TfvFabricMd : public TfvFabric {
  Q_OBJECT
public:
  explicit TfvFabricMd(QWidget* Owner = nullptr);
  ~TfvFabricMd() override;

protected:
  TdmFab* AdquireModulo() override;
};

extern TfvFabricMd* fvFabricMd;

// The manufacturers' list and edit form and their menu command.
void RegistraFab();
