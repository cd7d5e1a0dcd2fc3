#include "RegistroOperacoesMov.h"
#include "FaturaMov.h"
#include "FaturaMovServico.h"
#include "InvalidaMov.h"
#include "MDuFaturaMov.h"
#include "MDPrepare.h"
#include "Main.h"
#include "SelecionaGrpFaturamento.h"

void RegistraOperacoesMovimento()
{
  RegistraPreparacaoMovimento();
  // () -> the billing group chosen, or an empty text
  RegisterModuleService(QStringLiteral("TfdSelecionaGrpFaturamento"),
                        [](const QVariantList&) { return QVariant(SelecionaGrupoFaturamento()); });
  RegistraFaturaMov([] { return std::make_unique<TFaturaMov>(); });
  RegistraFaturamentoPedidos();
  RegistraCancelamentoMovimento();
}
