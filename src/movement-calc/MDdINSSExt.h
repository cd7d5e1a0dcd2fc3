/*
 * Declares the INSS form variant that has a global pointer.
 */
#pragma once
#include "MDdINSS.h"

class TfdINSSExt : public TfdINSS {
  Q_OBJECT
public:
  explicit TfdINSSExt(QWidget* Owner = nullptr);
  ~TfdINSSExt() override;
};

extern TfdINSSExt* fdINSSExt;
