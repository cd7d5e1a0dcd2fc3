/*
 * Hooks the customer/supplier window into the program under one key, TfvMDCFO: the menu target
 * holds the opening code, and the named action runs that target instead of repeating it.
 */
#include "PPCadastroCliFor.h"
#include "MDdCFO.h"
#include "MDvCFO.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"

// The leading :: selects the free function of the same name; without it the method would call
// itself without end.
void TInterfaceCFO::AbreCadastroCliFor(const QString& Codigo) { ::AbreCadastroCliFor(Codigo); }

void RegistraCadastroCliFor()
{
  RegisterFormPair(QStringLiteral("TfvMDCFO"), [] { FormRegistry->RegisterPair(fvMDCFO, fdMDCFO); });
  RegisterMenuTarget(QStringLiteral("TfvMDCFO"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvMDCFO), FormClassOf<TfvMDCFO>(), false); });
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinCFOAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvMDCFO"));
    return QVariant();
  });
  RegisterPluginServiceCreator(QStringLiteral("TInterfaceCFO"), [] { return std::make_shared<TInterfaceCFO>(); });
}
