/*
 * Registers the creators of the two service data modules, the list and edit form pairs, and the
 * menu targets that open the lists. The forms take their datasets from those modules, so a module
 * has to be created before its forms.
 */
#include "QDRegistroCRM.h"
#include "Main.h"
#include "QDdAtendimentos.h"
#include "QDdTipoAtendimento.h"
#include "QDmCRM.h"
#include "QDmTipoAtendimento.h"
#include "QDvAtendimentos.h"
#include "QDvTipoAtendimento.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

void RegistraCRM()
{
  RegisterModuleCreator(QStringLiteral("TdmCRM"), [](QObject* Owner) { return new TdmCRM(Owner); });
  RegisterModuleCreator(QStringLiteral("TdmTipoAtendimento"),
                        [](QObject* Owner) { return new TdmTipoAtendimento(Owner); });
  // FormRegistry is used at once here, not from a deferred callback.
  FormRegistry->RegisterPair(fvAtendimentos, fdAtendimentos);
  FormRegistry->RegisterPair(fvTipoAtendimentos, fdTipoAtendimento);
  RegisterMenuTarget(QStringLiteral("TfvAtendimentos"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvAtendimentos), FormClassOf<TfvAtendimentos>(), false);
  });
  RegisterMenuTarget(QStringLiteral("TfvTipoAtendimentos"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTipoAtendimentos), FormClassOf<TfvTipoAtendimentos>(), false);
  });
}
