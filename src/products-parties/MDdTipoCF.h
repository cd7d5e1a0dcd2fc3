#pragma once
#include "PEdTipoCF.h"

class TQXSLookupSearchKey;

// The module's customer/supplier type: with its customer segment.
class TfdTipoCFExt : public TfdTipoCF {
  Q_OBJECT
public:
  explicit TfdTipoCFExt(QWidget* Owner = nullptr);
  ~TfdTipoCFExt() override;
  TQXSLookupSearchKey* cCODSEGM = nullptr;
  TQXSLookupSearchKey* cDESCSEGM = nullptr;
};

extern TfdTipoCFExt* fdTipoCFExt;
