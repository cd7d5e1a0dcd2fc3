#include "MDRegistroCalculo.h"
#include "MDConfereCalculo.h"
#include "MDFORMUL.h"
#include "MDdmTipoMov.h"
#include "Main.h"

void RegistraCalculoMovimento()
{
  RegisterModuleService(ServicoModulo::CriaFormulaMovimento,
                        [](const QVariantList&) { return QVariant::fromValue<void*>(RegistraFuncoesMovimento()); });
  // the formula registry checks every type that may use a formula being saved: (type, code, text)
  RegisterModuleService(ServicoModulo::VerificaOrdemCalculo, [](const QVariantList& Args) {
    ConfereCalculoTipo(Args.value(0).toString(), Args.value(1).toString(), Args.value(2).toString());
    return QVariant();
  });
  ConfereCalculoTipoMov() = &ConfereCalculoDataSets;
}
