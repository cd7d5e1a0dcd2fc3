#pragma once
#include "PEuParam.h"

// The financial parameter record put back as it was when a test ends.
class ParametrosFinanceirosGuard {
public:
  ParametrosFinanceirosGuard() : FAntes(*ParametrosPecuno()) {}
  ~ParametrosFinanceirosGuard() { *ParametrosPecuno() = FAntes; }

private:
  TPECXParametros FAntes;
};
