/*
 * Registers the creator of the movement data module as "TdmMovimentoI", then the storage handlers
 * and the formula rows.
 */
#include "MDRegistroMovimento.h"
#include "MDArmazenaMovimento.h"
#include "MDRequisicoesMovimento.h"
#include "MDmMovimento.h"
#include "QXSMDI.h"

void RegistraMovimento()
{
  RegisterModuleCreator(QStringLiteral("TdmMovimentoI"), [](QObject* Owner) { return new TdmMovimento(Owner); });
  RegistraArmazenamentoMovimento();
  RegistraItensFiscaisFormula();
}
