#include "PPRegistro.h"
#include "MDvTabFat.h"

void RegistraProdutosParceiros() { RegistraTabelasClassificacao(); }
