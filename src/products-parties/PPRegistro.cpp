#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDdSelExercicio.h"
#include "MDdmProduto.h"
#include "MDmCFO.h"
#include "MDvTabFat.h"
#include "PPCondLocais.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
  RegistraCondicoesLocais();
  RegistraMDCFO();
  RegistraDmProduto();
}
