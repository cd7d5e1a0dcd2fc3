#include "RegistroLancamentos.h"

void RegistraLancamentos()
{
  // the entry object and its checks are reached through the entry data modules; no window
  // or start-up object of this folder yet
}
