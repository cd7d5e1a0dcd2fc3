#pragma once
#include "TBmMunicipio.h"

class TUpdateSQL;

// The module's municipalities: the framework's municipality module with its changes kept
// until saved and written by key.
class TdmMDMunicipio : public TdmMunicipio {
  Q_OBJECT
public:
  explicit TdmMDMunicipio(QObject* Owner = nullptr);
  ~TdmMDMunicipio() override;

  TUpdateSQL* updMunicipio = nullptr;
};

extern TdmMDMunicipio* dmMDMunicipio;
