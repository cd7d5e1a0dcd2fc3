/*
 * Registers the accounting service, the menu target and the form pair of the event windows; the
 * lambdas read the global form pointers only when they run.
 */
#include "CTRegistroContabil.h"
#include "MDRAContDataSets.h"
#include "MDdEventCont.h"
#include "MDvEventCont.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "Main.h"

void RegistraContabilidade()
{
  RegistraServicoLancamentoContabil();
  RegisterMenuTarget(QStringLiteral("TfvEventContExt"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvEventContExt), FormClassOf<TfvEventContExt>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvEventContExt"),
                   [] { FormRegistry->RegisterPair(fvEventContExt, fdEventContExt); });
}
