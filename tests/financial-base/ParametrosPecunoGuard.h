#pragma once
#include "PEuParam.h"

// The financial parameter record put back as it was when a test ends.
class ParametrosPecunoGuard {
public:
  ParametrosPecunoGuard() : FAntes(*ParametrosPecuno()) {}
  ~ParametrosPecunoGuard() { *ParametrosPecuno() = FAntes; }

private:
  TPECXParametros FAntes;
};
