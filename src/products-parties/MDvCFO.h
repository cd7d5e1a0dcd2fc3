#pragma once
#include "PEvCfoExt.h"

class TdmMDCFO;

// The customers/suppliers of sales and purchases: the full list over the module that adds
// the default seller and carrier, its report and global change by the user's rights.
class TfvMDCFO : public TfvCliForExt {
  Q_OBJECT
public:
  explicit TfvMDCFO(QWidget* Owner = nullptr);
  ~TfvMDCFO() override;

  TdmCFO* Modulo() const override;

protected:
  void FormCreate() override;
};

extern TfvMDCFO* fvMDCFO;
