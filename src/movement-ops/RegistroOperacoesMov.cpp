#include "RegistroOperacoesMov.h"
#include "Main.h"
#include "SelecionaGrpFaturamento.h"

void RegistraOperacoesMovimento()
{
  // () -> the billing group chosen, or an empty text
  RegisterModuleService(QStringLiteral("TfdSelecionaGrpFaturamento"),
                        [](const QVariantList&) { return QVariant(SelecionaGrupoFaturamento()); });
}
