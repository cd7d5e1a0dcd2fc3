#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDdSelExercicio.h"
#include "MDvTabFat.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
}
