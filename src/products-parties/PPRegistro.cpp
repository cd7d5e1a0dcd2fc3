#include "PPRegistro.h"
#include "PPCondLocais.h"

void RegistraProdutosParceiros() { RegistraCondicoesLocais(); }
