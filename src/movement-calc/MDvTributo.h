#pragma once
#include "TBvTributo.h"

// The inventory module's list of tributes; New and Edit open TfdMDTributo.
class TfvMDTributo : public TfvTributo {
  Q_OBJECT
public:
  explicit TfvMDTributo(QWidget* Owner = nullptr);
  ~TfvMDTributo() override;

protected:
  void FormCreate() override;
};

extern TfvMDTributo* fvMDTributo;
