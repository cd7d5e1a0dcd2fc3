#include "MDRegistroTipoMov.h"
#include "MDdmTipoMov.h"
#include "QXSMDI.h"

void RegistraTiposMovimento()
{
  RegisterModuleCreator(QStringLiteral("TdmTipoMov"), [](QObject* Owner) { return new TdmTipoMov(Owner); });
}
