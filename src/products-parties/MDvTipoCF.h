#pragma once
#include "PEvTipoCF.h"

// The module's list of customer/supplier types; its edit form adds the segment.
class TfvTipoCFExt : public TfvTipoCF {
  Q_OBJECT
public:
  explicit TfvTipoCFExt(QWidget* Owner = nullptr);
  ~TfvTipoCFExt() override;
};

extern TfvTipoCFExt* fvTipoCFExt;
