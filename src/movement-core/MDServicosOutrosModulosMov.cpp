// Instalments, serial numbers, releases and quotation links that other subsystems install.
#include "MDCacheAPI.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuCPG.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TCalculaParcelasMov& ServMovCalculoParcelas()
{
  static TCalculaParcelasMov calculo;
  return calculo;
}

TCriaNumSeriePrd& ServMovNumSerie()
{
  static TCriaNumSeriePrd cria;
  return cria;
}

TOnLiberaBloqueioCliente& ServMovLibera()
{
  static TOnLiberaBloqueioCliente libera;
  return libera;
}

TEstornaVinculoCotacaoMov& ServMovEstornaCotacao()
{
  static TEstornaVinculoCotacaoMov estorna;
  return estorna;
}

// The holidays of the module's calendar.
void ServMovFeriados(TCacheFeriado& Feriados)
{
  // With no parameters loaded or a blank calendar code, nothing is added to Feriados.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString calendario = p ? p->CodCalendario().trimmed() : QString();
  if (calendario.isEmpty())
    return;
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GFERIADO (NOLOCK) WHERE CODCALENDARIO = :1 ORDER BY DIAFERIADO"),
                   {calendario});
  for (; !q->Eof(); q->Next()) {
    // NOME may be absent from the table: the holiday is then added with an empty name.
    const TField* nome = q->FindField(QStringLiteral("NOME"));
    Feriados.AdicionaFeriado(calendario, nome ? nome->AsString() : QString(), QString(), true, 0, 0,
                             q->FieldByName(QStringLiteral("DIAFERIADO"))->AsDateTime().date());
  }
}

// Copies the cached payment condition into a TCPG and lets TCondicaoPagamento split C.Valor from
// C.DataBase. A blank or unknown condition code gives an empty list, not an error.
QList<TParcelaMov> ServMovParcelasPadrao(const TCondicaoPagamentoMov& C)
{
  QList<TParcelaMov> parcelas;
  if (C.CodCpg.trimmed().isEmpty())
    return parcelas;
  const TCacheCondPagtoItem* cache = GetCondPagtoCache(C.CodCpg);
  if (!cache)
    return parcelas;
  TCPG cpg;
  cpg.Codigo = C.CodCpg;
  // at(0) must not be called on an empty text, so an empty rounding code becomes the null QChar.
  cpg.ArredPrimOuUlt = cache->ArredPrimOuUlt.isEmpty() ? QChar() : cache->ArredPrimOuUlt.at(0);
  cpg.ArredDezOuCent = cache->ArredDezOuCent.isEmpty() ? QChar() : cache->ArredDezOuCent.at(0);
  cpg.JurosComposto = cache->JurosComposto;
  cpg.TaxaJuros = cache->TaxaJuros;
  cpg.DiasSemana = cache->DiasVencSemana;
  cpg.RegraDiaNaoUtil = ParametrosFinanceiros().RegraDiaNaoUtilCondPagto(C.PagRec);
  // The condition's five rows are read by number from 1; a row whose value is zero or negative
  // counts as unused and adds no item.
  for (int n = 1; n <= 5; ++n) {
    TVetorCondPagto v;
    cache->GetParcela(n, v);
    if (v.Valor > Currency())
      cpg.AdicionaItem(v.QuantasVezes, v.Prazo, v.PeriodoEmDias, v.DiasFixos ? *v.DiasFixos : QStringList(),
                       v.ContagemDias, v.Tipo, v.Valor);
  }
  TCacheFeriado feriados;
  ServMovFeriados(feriados);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TCondicaoPagamento calculo;
  // The calculation takes the number of decimals from the general parameters, or 2 while none are
  // loaded.
  calculo.CalculaParcelas(cpg, p ? p->NumDecValores() : 2, false, nullptr, &feriados, C.DataBase, C.Valor);
  // Instalments are numbered from 1: three of them are read as 1, 2 and 3.
  for (int i = 1; i <= calculo.NumParcelas(); ++i)
    parcelas << TParcelaMov{calculo.GetParcela(i).Vencimento, calculo.GetParcela(i).Valor};
  return parcelas;
}

}  // namespace

void InstalaCalculoParcelas(TCalculaParcelasMov Calculo) { ServMovCalculoParcelas() = std::move(Calculo); }

// An installed calculation replaces the default one entirely: an empty list from it is returned as
// it is, with no second try here.
QList<TParcelaMov> CalculaParcelasCondicao(const TCondicaoPagamentoMov& Condicao)
{
  if (const TCalculaParcelasMov& calculo = ServMovCalculoParcelas())
    return calculo(Condicao);
  return ServMovParcelasPadrao(Condicao);
}

// Not pure virtual, so a helper that lacks the stock effect still compiles and is refused here
// when the effect is asked for.
void TNumSeriePrd::AtualizaEstoque(bool, int, int, const std::array<int, 10>&, bool, bool, int, const QString&,
                                   TObject*)
{
  throw Exception(QStringLiteral("Serviço de números de série do estoque não disponível."));
}

void InstalaNumSeriePrd(TCriaNumSeriePrd Cria) { ServMovNumSerie() = std::move(Cria); }

std::unique_ptr<TNumSeriePrd> CriaNumSeriePrd(int CodColigada, int IdPrd)
{
  std::unique_ptr<TNumSeriePrd> n;
  if (const TCriaNumSeriePrd& cria = ServMovNumSerie())
    n = cria(CodColigada, IdPrd);
  // Covers two cases, no creator installed and a creator that returned null, so callers need no
  // null test.
  if (!n)
    throw Exception(QStringLiteral("Serviço de números de série do estoque não disponível."));
  return n;
}

void InstalaLiberaBloqueioCliente(TOnLiberaBloqueioCliente Libera) { ServMovLibera() = std::move(Libera); }

bool LiberaBloqueioCliente(const QString& Mensagem, int Modo)
{
  const TOnLiberaBloqueioCliente& libera = ServMovLibera();
  // Without a hook the && stops at false, so what was blocked stays blocked.
  return libera && libera(Mensagem, Modo);
}

void InstalaEstornaVinculoCotacaoMov(TEstornaVinculoCotacaoMov Estorna)
{
  ServMovEstornaCotacao() = std::move(Estorna);
}

void EstornaVinculoCotacaoMov(const QString& StsCompras, int IdMov, int NSeqItmMov, double Quantidade)
{
  if (const TEstornaVinculoCotacaoMov& estorna = ServMovEstornaCotacao())
    estorna(StsCompras, IdMov, NSeqItmMov, Quantidade);
}

namespace {

TControleOrcamentoMov& ServMovOrcamento()
{
  static TControleOrcamentoMov orcamento;
  return orcamento;
}

}  // namespace

void InstalaControleOrcamentoMov(TControleOrcamentoMov Orcamento) { ServMovOrcamento() = std::move(Orcamento); }

void ControleOrcamentoMov(int IdMov, bool Inclusao, bool Alteracao)
{
  if (const TControleOrcamentoMov& orcamento = ServMovOrcamento())
    orcamento(IdMov, Inclusao, Alteracao);
}
