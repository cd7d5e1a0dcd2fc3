#include "RegistroExtratos.h"
#include "PEuBaixaWs.h"
#include "PEuLiberaBloqueioCliente.h"
#include "PEvBaixa.h"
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
  // "Baixar" and "Cancelar Baixa" in the entries list, and the hosted settlement form
  RegistraBaixaLancamento();
  RegistraBaixaWs();
  // a supervisor's release of a customer the movement rules block
  InstalaLiberacaoBloqueioCliente();
}
