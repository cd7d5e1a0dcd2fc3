#include "MDRegistroCalculo.h"
#include "MDFORMUL.h"
#include "Main.h"

void RegistraCalculoMovimento()
{
  RegisterModuleService(ServicoModulo::CriaFormulaMovimento,
                        [](const QVariantList&) { return QVariant::fromValue<void*>(RegistraFuncoesMovimento()); });
}
