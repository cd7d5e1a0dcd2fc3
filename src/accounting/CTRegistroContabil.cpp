#include "CTRegistroContabil.h"

void RegistraContabilidade() {}
