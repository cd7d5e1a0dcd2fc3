// Rules of the security tables of the global data module (users, profiles,
// permission rows, access codes, movement-type rights).
#include "QXSData.h"

void TdmQXSData::InstalaRegrasSeguranca() {}
