#include "PPRegistro.h"
<<<<<<< HEAD
#include "MDdSelExercicio.h"

void RegistraProdutosParceiros() { RegistraSelExercicio(); }
=======
#include "MDRegistroMedulon.h"

void RegistraProdutosParceiros() { RegistraMedulonUnidadesTipos(); }
>>>>>>> h-reach
