#pragma once
#include "PEvIRRF.h"

// The inventory module's list of revenue codes; New and Edit open TfdIRRF.
class TfvIRRF : public TfPEvIRRF {
  Q_OBJECT
public:
  explicit TfvIRRF(QWidget* Owner = nullptr);
  ~TfvIRRF() override;
};

extern TfvIRRF* fvIRRF;
