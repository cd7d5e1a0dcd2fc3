#include "MDFuncoesMovimento.h"
#include "MDRegistroMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"

void RegistraItensFiscaisFormula()
{
  InstalaItensFiscaisMovimento([](TDataSet* Cabecalho) -> TDataSet* {
    // the header of a movement data module: its query of the items' fiscal rows
    auto* modulo = qobject_cast<TdmMovimento*>(Cabecalho->parent());
    return modulo && modulo->TMov() == Cabecalho ? modulo->TitmmovFiscal() : nullptr;
  });
}
