/*
 * Registers the menu commands of the cost-centre and department views, two view/edit pairs and the
 * service that loads the accounting parameters. Registering opens nothing: the lambdas hold the
 * work until a command, pair or service is called for.
 */
#include "RARegistro.h"
#include "Main.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include "MDdCCusto.h"
#include "MDdDepto.h"
#include "QXSFormRegistry.h"
#include "RAvCCusto.h"

void RegistraCentrosCustoDepartamentos()
{
  RegisterMenuTarget(QStringLiteral("TfvCCusto"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvCCusto), FormClassOf<TfvCCusto>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvCCustoMD"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvCCustoMD), FormClassOf<TfvCCustoMD>(), false); });
  RegisterFormPair(QStringLiteral("TfvCCustoMD"), [] { FormRegistry->RegisterPair(fvCCustoMD, fdCCustoMD); });
  RegisterMenuTarget(QStringLiteral("TfvDepto"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvDepto), FormClassOf<TfvDepto>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvDeptoMD"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvDeptoMD), FormClassOf<TfvDeptoMD>(), false); });
  RegisterFormPair(QStringLiteral("TfvDeptoMD"), [] { FormRegistry->RegisterPair(fvDeptoMD, fdDeptoMD); });
  // the accounting parameters of the company; nothing while the accounting tables are missing
  RegisterModuleService(ServicoModulo::CarregaParametrosContabeis, [](const QVariantList& Args) -> QVariant {
    // Comes before the table check, so accounts cached for another company are dropped even when
    // the accounting tables are missing.
    LimpaCacheContas();
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    if (!ExisteTabela(db, QStringLiteral("CPARAM")))
      return false;
    // The first argument is the company code; with an empty list, value() falls back to the
    // current company.
    return CarregaParametrosContabeis(Args.value(0, CurrentCodColigada()).toInt());
  });
}
