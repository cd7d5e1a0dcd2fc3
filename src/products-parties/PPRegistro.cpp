#include "PPRegistro.h"
#include "MDRegistroMedulon.h"

void RegistraProdutosParceiros() { RegistraMedulonUnidadesTipos(); }
