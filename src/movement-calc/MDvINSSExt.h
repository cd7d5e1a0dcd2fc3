#pragma once
#include "MDvINSS.h"

// The list the main window opens; New and Edit open TfdINSSExt.
class TfvINSSExt : public TfvINSS {
  Q_OBJECT
public:
  explicit TfvINSSExt(QWidget* Owner = nullptr);
  ~TfvINSSExt() override;
};

extern TfvINSSExt* fvINSSExt;
