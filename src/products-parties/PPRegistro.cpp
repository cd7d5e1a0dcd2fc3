#include "PPRegistro.h"
#include "MDdSelExercicio.h"

void RegistraProdutosParceiros() { RegistraSelExercicio(); }
