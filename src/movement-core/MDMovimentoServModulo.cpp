// The movement service: what the data module hands over for its forms.
#include "MDMovimentoServ.h"

void TMovimentoServ::LimpaTipoMovimento()
{
  FTmv = nullptr;
  OnMovimentosAbertos = nullptr;
}
