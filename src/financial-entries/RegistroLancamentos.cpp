#include "RegistroLancamentos.h"
#include "PEvLanFin.h"

void RegistraLancamentos()
{
  // the entry object and its checks are reached through the entry data modules
  RegistraLanFin();
}
