#include "RARegistro.h"
#include "Main.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include "RAvCCusto.h"

void RegistraCentrosCustoDepartamentos()
{
  RegisterMenuTarget(QStringLiteral("TfvCCusto"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvCCusto), FormClassOf<TfvCCusto>(), false); });
  // the accounting parameters of the company; nothing while the accounting tables are missing
  RegisterModuleService(ServicoModulo::CarregaParametrosContabeis, [](const QVariantList& Args) -> QVariant {
    LimpaCacheContas();
    if (!ExisteTabela(QXSApplication()->Database(), QStringLiteral("CPARAM")))
      return false;
    return CarregaParametrosContabeis(Args.value(0, CurrentCodColigada()).toInt());
  });
}
