#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDdSelExercicio.h"
#include "MDvTabFat.h"
#include "PPCondLocais.h"
#include "PEmCfoExt.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
  RegistraCondicoesLocais();
  RegistraCliFor();
}
