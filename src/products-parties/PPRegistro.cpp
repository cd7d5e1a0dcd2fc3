#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDmCFO.h"
#include "MDdSelExercicio.h"
#include "MDvTabFat.h"
#include "PPCondLocais.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
  RegistraCondicoesLocais();
  RegistraMDCFO();
}
