#include "PERegistro.h"
#include "MDParametros.h"
#include "PEuParam.h"

void RegistraFinanceiroBase()
{
  // the financial parameters follow every load of the general parameters
  ::CarregaParametrosPecuno = [](int) { PEuParam::CarregaParametrosPecuno(); };
}
