#include "MDRegistroTipoMov.h"
#include "MDdTipoMov.h"
#include "MDdmTipoMov.h"
#include "MDvTmv.h"
#include "Main.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

void RegistraTiposMovimento()
{
  RegisterModuleCreator(QStringLiteral("TdmTipoMov"), [](QObject* Owner) { return new TdmTipoMov(Owner); });
  // the main window's "Tipo de Movimento (Win 32)" opens the list of types
  RegisterMenuTarget(QStringLiteral("TfvTipoMov"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTipoMov), FormClassOf<TfvTipoMov>(), false); });
  RegisterFormPair(QStringLiteral("TfvTipoMov"), [] { FormRegistry->RegisterPair(fvTipoMov, fdTipoMov); });
}
