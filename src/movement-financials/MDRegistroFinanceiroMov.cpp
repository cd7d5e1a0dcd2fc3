#include "MDRegistroFinanceiroMov.h"
#include "MDCacheAPI.h"
#include "MDGeraFinanceiro.h"
#include "MDServicosOutrosModulos.h"
#include "MDuCPGMov.h"

namespace {

// The instalments of a movement's condition, as the financial generator computes them.
QList<TParcelaMov> ParcelasCondicaoMovimento(const TCondicaoPagamentoMov& C)
{
  QList<TParcelaMov> parcelas;
  const TCacheCondPagtoItem* cache = GetCondPagtoCache(C.CodCpg);
  if (!cache)
    return parcelas;
  TcpgMD cpg;
  TcpgMD::Carrega(cpg, C.CodCpg, *cache, C.PagRec);
  TCarenciaCfoMD carencia;
  TCarenciaCfoMD::CarregaDiasVencimento(carencia, C.CodColCfo, C.CodCfo);
  TCacheFeriadoMD feriados;
  CarregaFeriadosCalendarioPadrao(feriados);
  TCondicaoPagamentoMD calculo;
  calculo.CalculaParcelas(cpg, DecimaisValoresCondicao(), C.Pagar, &carencia, &feriados, C.DataBase, C.Valor);
  for (int i = 1; i <= calculo.NumParcelas(); ++i)
    parcelas << TParcelaMov{calculo.GetParcela(i).Vencimento, calculo.GetParcela(i).Valor};
  return parcelas;
}

}  // namespace

void RegistraFinanceiroMovimento()
{
  InstalaCalculoParcelas(ParcelasCondicaoMovimento);
  InstalaFinanceiro([] { return std::unique_ptr<TFinanceiro>(new financeiromov::TFinanceiro()); });
}
