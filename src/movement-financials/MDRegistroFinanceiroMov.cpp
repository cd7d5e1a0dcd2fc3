#include "MDRegistroFinanceiroMov.h"
#include "MDdPesquisaLanAberto.h"
#include "MDdVinculaMov.h"
#include "PEvVincLan.h"
#include "MDCacheAPI.h"
#include "MDControleOrcamentario.h"
#include "MDDadosApp.h"
#include "MDOrcamento.h"
#include "MDdControleOrcamProduto.h"
#include "MDdControleOrcamento.h"
#include "MDvProduto.h"
#include "QXSMDI.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "MDGeraFinanceiro.h"
#include "MDServicosOutrosModulos.h"
#include "MDuCPGMov.h"
#include "MDMovimentoFat.h"
#include "MDmMovimento.h"
#include "Main.h"
#include "ui/Forms.h"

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

// The stored movement against the budget control its parameters select; a movement waiting
// for its processing ("R") or cancelled books nothing.
void OrcamentoMovimentoArmazenado(int IdMov, bool Inclusao, bool Alteracao)
{
  auto mov = OpenSQLQuery(QStringLiteral("SELECT CODTMV, STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                          {MdDadosApp()->GetCodColigada(), IdMov});
  if (mov->IsEmpty())
    return;
  const QString codTmv = mov->Fields(0)->AsString();
  const QString status = mov->Fields(1)->AsString().trimmed();
  mov->Close();
  if (status == QLatin1String("R") || status == QLatin1String("C"))
    return;
  ControleOrcamentoSelecionado(codTmv, IdMov, Inclusao,
                               Inclusao    ? QStringLiteral("--")
                               : Alteracao ? QStringLiteral("7")
                                           : QStringLiteral("0"),
                               false);
}

// The entries of the movement loaded in the movement data module, after their generation:
// the value generated and, optionally, the movement.
QVariant MostraFinanceiroMovimento(const QVariantList& Args)
{
  const Currency valor = Args.value(0).value<Currency>();
  int idMov = Args.value(1).toInt();
  if (idMov == 0 && dmMovimentoI && dmMovimentoI->TMov()->Active() && !dmMovimentoI->TMov()->IsEmpty())
    idMov = dmMovimentoI->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  if (idMov == 0)
    return QVariant();
  TfdMDMovimentoFat::Mostra(Application->MainForm(), valor, idMov);
  return QVariant();
}

}  // namespace

void RegistraFinanceiroMovimento()
{
  InstalaControleOrcamentoMov(OrcamentoMovimentoArmazenado);
  // the budget consultations: the main window's (no menu item reaches it) and the product's
  RegisterMenuTarget(QStringLiteral("TfdEscolheTabelaOrcada"), ConsultaControleOrcamentario);
  ConsultasProduto().ControleOrcamentario = ConsultaControleOrcamentarioProduto;
  // the main window's search of a customer's open entries (no menu item reaches it)
  RegisterMenuTarget(QStringLiteral("TfdPesquisaLanAberto"), ConsultaLancamentosAbertos);
  InstalaCalculoParcelas(ParcelasCondicaoMovimento);
  RegisterModuleService(QStringLiteral("MostraFinanceiroMovimento"), MostraFinanceiroMovimento);
  // the return-link dialog of the movement list's "Vincular Devolução...": one dialog for the
  // movements given as pairs (kind, IDMOV)
  RegisterModuleService(QStringLiteral("VinculaDevolucao"), [](const QVariantList& Args) {
    QList<TMovimentoDevolucao> movimentos;
    for (int i = 0; i + 1 < Args.size(); i += 2)
      movimentos << TMovimentoDevolucao{Args.at(i).toInt(), Args.at(i + 1).toInt()};
    VinculaDevolucaoMovimentos(movimentos);
    return QVariant();
  });
  // its financial step: the entry link form for each entry of the movement
  TfdVinculaMov::InstalaFormularioVinculo(AbreVinculoLancamentoMD);
  InstalaFinanceiro([] { return std::unique_ptr<TFinanceiro>(new financeiromov::TFinanceiro()); });
}
