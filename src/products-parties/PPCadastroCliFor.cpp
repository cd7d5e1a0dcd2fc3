#include "PPCadastroCliFor.h"
#include "MDvCFO.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"

void RegistraCadastroCliFor()
{
  RegisterMenuTarget(QStringLiteral("TfvMDCFO"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvMDCFO), FormClassOf<TfvMDCFO>(), false); });
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinCFOAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvMDCFO"));
    return QVariant();
  });
}
