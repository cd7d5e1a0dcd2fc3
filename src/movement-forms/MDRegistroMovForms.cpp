#include "MDRegistroMovForms.h"
#include "MDGeradorDocumentos.h"
#include "MDdEnviaOC.h"
#include "MDdImpDoc.h"
#include "MDdRastreamentoMovimento.h"
#include "MDdMovimento.h"
#include "MDdMovimentoPedras.h"
#include "MDmGlobal.h"
#include "MDmMovimento.h"
#include "MDvContabMovNovo.h"
#include "MDvMovimento.h"
#include "MDvMovimentoComandos.h"
#include "MDvProduto.h"
#include "MddUltComprasPrd.h"
#include "Main.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "mddCampoComplMov.h"
#include "core/Exception.h"

void RegistraFormulariosMovimento()
{
  RegistraComandosMovimento();
  RegistraRastreamentoMovimento();
  RegistraCamposComplMovimento();
  RegistraLayoutsDocumentos();
  RegistraEnvioEmailMovimento();
  RegistraRotinasBlocos();
  RegisterModuleCreator(QStringLiteral("TdmMDGlobal"), [](QObject* Owner) { return new TdmMDGlobal(Owner); });
  static const bool par = (FormRegistry->RegisterPair(fvMovimento, fdMDMovimento), true);
  Q_UNUSED(par);
  RegisterModuleService(ServicoModulo::CriaVisaoMovimento, [](const QVariantList& Args) {
    auto* dono = qobject_cast<QWidget*>(Args.value(0).value<QObject*>());
    auto* v = CreateForm<TfvMovimento>(dono);
    return QVariant::fromValue<QObject*>(v);
  });
  ConsultasProduto().UltimasCompras = [](int IdPrd) { MostraUltimasComprasProduto(IdPrd, true); };
  RegisterModuleService(QStringLiteral("MostraContabilizacaoMovimento"),
                        [](const QVariantList&) { return QVariant(MostraContabilizacaoMovimento()); });
  // the documents of movements just made (type code, IDMOVs)
  RegisterModuleService(QStringLiteral("ImprimeMovimentos"), [](const QVariantList& Args) {
    QList<int> ids;
    for (const QVariant& id : Args.value(1).toList())
      ids << id.toInt();
    ImprimeMovimentosIds(Args.value(0).toString(), ids);
    return QVariant(true);
  });
  RegisterModuleService(ServicoModulo::PreparaVisaoMovimento, [](const QVariantList& Args) {
    auto* v = qobject_cast<TfvMovimento*>(Args.value(0).value<QObject*>());
    if (!v)
      return QVariant(false);
    if (dmMovimentoI)
      dmMovimentoI->SetContextoLista(Args.value(1).toString(), Args.value(2).toString(), Args.value(3).toString());
    try {
      v->DefineClasseMovimento(Args.value(1).toString(), Args.value(2).toString());
    } catch (const EAbort&) {
      // the view closed itself with the cancelled filter
      return QVariant(false);
    }
    return QVariant(true);
  });
}
