#include "RegistroOperacoesMov.h"
#include "FaturaMov.h"
#include "FaturaMovServico.h"
#include "IndicesNCM.h"
#include "InvalidaMov.h"
#include "MDuFaturaMov.h"
#include "MDPrepare.h"
#include "Main.h"
#include "Refaturamento.h"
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
  RegistraRefaturamento();
  // (IdMov): the NCM indices of the movement's items, before its document is printed
  RegisterModuleService(QStringLiteral("GeraIndicesNCM"), [](const QVariantList& A) {
    TIndicesNCM().GeraIndices(A.value(0).toInt());
    return QVariant();
  });
}
