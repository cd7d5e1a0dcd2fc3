#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDdmProduto.h"
#include "MDdSelExercicio.h"
#include "MDvTabFat.h"
#include "PPCondLocais.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
  RegistraCondicoesLocais();
  RegistraDmProduto();
}
