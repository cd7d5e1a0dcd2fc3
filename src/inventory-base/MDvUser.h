#pragma once
#include "PLdUser.h"

// The user list of the inventory module; it edits with TfdUserMD.
class TfvUserMD : public TfvUser {
  Q_OBJECT
public:
  explicit TfvUserMD(QWidget* Owner = nullptr);
  ~TfvUserMD() override;
};

extern TfvUserMD* fvUserMD;
