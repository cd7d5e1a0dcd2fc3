#include "PPRegistro.h"

void RegistraProdutosParceiros() {}
