#include "RegistroLancamentos.h"
#include "PEuInclusaoLanWs.h"
#include "PEvLanFin.h"

void RegistraLancamentos()
{
  // the entry object and its checks are reached through the entry data modules
  RegistraLanFin();
  // the hosted entry form of the exchange variation
  RegistraInclusaoLanWs();
}
