#pragma once
#include "MDDFabricante.h"

class QGroupBox;

// "Fabricante" of the module: the country, and the five classification values of a
// manufacturer when the company uses them; copies to another company.
class TfdFabricMd : public TfdFabric {
  Q_OBJECT
public:
  explicit TfdFabricMd(QWidget* Owner = nullptr);
  ~TfdFabricMd() override;

  TQXSDBEdit* cPAIS = nullptr;
  QGroupBox* gbTabelas = nullptr;
  QLabel* lblTabela[5] = {};
  TQXSLookupSearchKey* cCODTBFAT[5] = {};

protected:
  void FormShow() override;
  TdmFab* AdquireModulo() override;
};

extern TfdFabricMd* fdFabricMd;
