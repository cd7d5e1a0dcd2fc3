#include "MDCalcImpostos.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TField* InssCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// The last band of the loaded INSS table that has an upper limit; null without bands.
const TFaixaCalculo* InssUltimaFaixa()
{
  const auto* faixas = TabelaINSS.faixas.get();
  if (!faixas)
    return nullptr;
  const TFaixaCalculo* ultima = nullptr;
  for (const TFaixaCalculo& f : *faixas) {
    if (f.limite <= 0)
      break;
    ultima = &f;
  }
  return ultima;
}

}  // namespace

void TLancamento::CalculaINSS(TDataSet* Lancamento, Currency& INSS, bool Aplica, Currency& SestSenat,
                              Currency& INSSEmpregador)
{
  const TPECXParametros* p = ParametrosPecuno();
  const Currency original = InssCampo(Lancamento, "VALORORIGINAL")->AsCurrency();
  Currency base = original * InssCampo(Lancamento, "PERCBASEINSSEMPREGADO")->AsCurrency() / Currency(100);
  const QDate data = Lancamento->FieldByName(CampoDataRetencao())->AsDate();
  SestSenat = EhCategoriaSestSenat(InssCampo(Lancamento, "CATEGORIAAUTONOMO")->AsInteger())
                  ? base * Currency(25) / Currency(1000)
                  : Currency();
  INSSEmpregador = p->EntidadeBeneficente ? Currency()
                                          : original * InssCampo(Lancamento, "PERCENTBASEINSS")->AsCurrency() /
                                                Currency(100) * Currency(20) / Currency(100);
  Currency outraEmpresa, somaINSS, somaBase;
  INSS = Currency();
  // an entry without the date has no month
  if (data.isValid()) {
    SomaINSSPeriodo(InssCampo(Lancamento, "CODCOLCFO")->AsInteger(), InssCampo(Lancamento, "CODCFO")->AsString(),
                    outraEmpresa, somaINSS, somaBase, QDate(data.year(), data.month(), data.daysInMonth()),
                    QDate(data.year(), data.month(), 1), InssCampo(Lancamento, "IDLAN")->AsInteger());
    base += somaBase;
    ImpLimpaTabela(TabelaINSS);
    Currency tabela;
    if (!p->EntidadeBeneficente) {
      try {
        long double aliquota = 0, valor = 0, aliquota2 = 0, valor2 = 0;
        ImpCalculaINSSMes(data.month(), data.year(), aliquota, base.ToDouble(), 0, valor, aliquota2, valor2, 1,
                          QStringLiteral("A"), QString());
        tabela = Currency(double(valor));
      } catch (const Exception& e) {
        throw Exception(QStringLiteral("Inconsistência no cálculo do valor de INSS: %1 \rFavor verificar as tabelas "
                                       "de cálculo do QX Opilan.")
                            .arg(e.Message()));
      }
    } else {
      QString codigo;
      TDataPacked inicio = 0;
      if (ImpBuscaTabelaVigente(1, data.month(), data.year(), codigo, inicio) &&
          ImpCarregaTabela(codigo, inicio, TabelaINSS))
        tabela = base * Currency(20) / Currency(100);
    }
    if (const TFaixaCalculo* ultima = InssUltimaFaixa()) {
      const double aliquota = p->EntidadeBeneficente ? 20.0 : double(ultima->percentual);
      const Currency teto = Currency(double(ultima->limite) / 10000.0 * aliquota / 100.0);
      const Currency outra = InssCampo(Lancamento, "INSSEMOUTRAEMPRESA")->AsCurrency() + outraEmpresa;
      INSS = tabela - somaINSS;
      if (tabela + outra > teto)
        INSS = teto - somaINSS - outra;
      if (INSS < Currency())
        INSS = Currency();
    }
    ImpLimpaTabela(TabelaINSS);
  }
  INSS = ArredondaValor(INSS, p->NumCasasDecimais, !p->ArredondaValorINSS);
  SestSenat = ArredondaValor(SestSenat, p->NumCasasDecimais, !p->ArredondaValorINSS);
  if (!Aplica)
    return;
  const bool editou = Lancamento->State() != dsEdit && Lancamento->State() != dsInsert;
  if (editou)
    Lancamento->Edit();
  TField* valor = InssCampo(Lancamento, "VALORINSS");
  TField* sest = InssCampo(Lancamento, "VALORSESTSENAT");
  TField* editado = InssCampo(Lancamento, "IMPOSTOEDITADO");
  // typed values are kept; empty ones take the calculation
  const bool inssDigitado = valor->AsCurrency() != Currency() && valor->AsCurrency() != INSS;
  const bool sestDigitado = sest->AsCurrency() != Currency() && sest->AsCurrency() != SestSenat;
  if (inssDigitado || sestDigitado) {
    if (inssDigitado)
      INSS = valor->AsCurrency();
    if (sestDigitado)
      SestSenat = sest->AsCurrency();
    editado->SetValue(editado->AsInteger() != 0 ? 3 : 2);
  }
  const bool somenteLeitura = valor->ReadOnly;
  valor->ReadOnly = false;
  valor->SetAsCurrency(INSS);
  valor->ReadOnly = somenteLeitura;
  if (editou)
    Lancamento->Post();
}

void TLancamento::AtualizaINSS(Currency& INSS, Currency& INSSEmpregador, bool Aplica, Currency& SestSenat)
{
  CalculaINSS(FLan, INSS, Aplica, SestSenat, INSSEmpregador);
}

Currency TLancamento::ValorINSS(TDataSet* Lancamento)
{
  Currency inss, sest, empregador;
  CalculaINSS(Lancamento, inss, false, sest, empregador);
  return inss;
}

Currency TLancamento::ValorSestSenat(TDataSet* Lancamento)
{
  Currency inss, sest, empregador;
  CalculaINSS(Lancamento, inss, false, sest, empregador);
  return sest;
}
