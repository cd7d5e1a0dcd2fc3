#include "RegistroExtratos.h"
#include "PEvXCx.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"

void RegistraExtratos()
{
  RegisterMenuTarget(QStringLiteral("TfvXCx"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvXCx), FormClassOf<TfvXCx>(), false); });
  // Financeiro > "Extratos de Caixa" names this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinXCXAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvXCx"));
    return QVariant();
  });
}
