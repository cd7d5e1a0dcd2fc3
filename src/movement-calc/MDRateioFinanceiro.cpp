/*
 * Spreads up to ten header amounts over the items of a movement in proportion to a base per item,
 * with shares that are rounded or truncated and a remainder passed on afterwards. The calls go in
 * order: Prepara loads the amounts and bases, Rateia turns them into shares in memory, and Grava
 * writes the shares to the item rows. One index k ties together the table of column names, the
 * amounts and the fields of each item. Prepara also stores the movement type code that Grava needs
 * later.
 */
#include "MDRateioFinanceiro.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <algorithm>

namespace {

struct TTipoRateioMov {
  const char* Tipo;
  const char* Formula;
  const char* Valor;  // column of the header, or of the fiscal data from index 7
  const char* CampoItem;
};

// The position of a row is its meaning: the constants below pick out discount (2), expense (3) and
// the first fiscal kind (7) by index, so a row moved or inserted here must be matched there and in
// QuantidadeTiposRateio.
constexpr TTipoRateioMov kRateioTipos[QuantidadeTiposRateio] = {
    {"TIPORATEIOFRETE", "CODFRMRATEIOFRETE", "VALORFRETE", "RATEIOFRETE"},
    {"TIPORATEIOSEGURO", "CODFRMRATEIOSEGURO", "VALORSEGURO", "RATEIOSEGURO"},
    {"TIPORATEIODESC", "CODFRMRATEIODESC", "VALORDESC", "RATEIODESC"},
    {"TIPORATEIODESP", "CODFRMRATEIODESP", "VALORDESP", "RATEIODESP"},
    {"TIPORATEIOEXTRA1", "CODFRMRATEIOEXTRA1", "VALOREXTRA1", "RATEIOEXTRA1"},
    {"TIPORATEIOEXTRA2", "CODFRMRATEIOEXTRA2", "VALOREXTRA2", "RATEIOEXTRA2"},
    {"TIPORATEIOFRETECTRC", "CODFRMRATEIOFRETECTRC", "VALORFRETECTRC", "RATEIOFRETECTRC"},
    {"TIPORATEIODEDMAT", "CODFRMRATEIODEDMAT", "VLRDEDUCAOMATERIAL", "RATEIODEDMAT"},
    {"TIPORATEIODEDSUB", "CODFRMRATEIODEDSUB", "VLRDEDCAOSUBEMPREITADA", "RATEIODEDSUB"},
    {"TIPORATEIODEDOUT", "CODFRMRATEIODEDOUT", "VLRDEDUCAOOUTRO", "RATEIODEDOUT"},
};
constexpr int kRateioPrimeiroFiscal = 7;
constexpr int kRateioDesconto = 2;
constexpr int kRateioDespesa = 3;

// Calls Edit only when the dataset is in neither edit nor insert state, so it can be repeated for
// several fields of the same row.
void RateioEdita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

}  // namespace

// On a miss Valor keeps what the caller had in it, so only the returned flag tells whether it was
// filled.
bool Rateio::TCacheFormula::Busca(const QString& Codigo, Currency& Valor) const
{
  const auto it = FValores.find(Codigo);
  if (it == FValores.end())
    return false;
  Valor = it->second;
  return true;
}

QString TRateioFinanceiroGenerico::Chave(int NSeqItmMov)
{
  // Zero padding makes text order match numeric order: 12 becomes "000012" and sorts before
  // "000100". Since 1234567 becomes "234567", it shares its key with item 234567.
  return QStringLiteral("%1").arg(NSeqItmMov, 6, 10, QLatin1Char('0')).right(6);
}

int TRateioFinanceiroGenerico::AdicionaItem(int NSeqItmMov)
{
  const QString chave = Chave(NSeqItmMov);
  const auto it = std::lower_bound(FItens.begin(), FItens.end(), chave,
                                   [](const auto& E, const QString& K) { return E.first < K; });
  if (it != FItens.end() && it->first == chave)
    throw EListError(QStringLiteral("A lista não permite itens duplicados (%1)").arg(chave));
  // Inserting at the lower bound keeps the list sorted, which the binary search in IndiceItem
  // relies on. A later insertion can shift the returned index, but the item itself stays at the
  // same address because the list holds pointers.
  const auto novo = FItens.emplace(it, chave, std::make_unique<Rateio::TItemRateio>(NSeqItmMov));
  return int(novo - FItens.begin());
}

int TRateioFinanceiroGenerico::IndiceItem(int NSeqItmMov) const
{
  const QString chave = Chave(NSeqItmMov);
  const auto it = std::lower_bound(FItens.begin(), FItens.end(), chave,
                                   [](const auto& E, const QString& K) { return E.first < K; });
  return it != FItens.end() && it->first == chave ? int(it - FItens.begin()) : -1;
}

// Treats each kind on its own: totals the bases, computes each share, then hands out what rounding
// left over. With 100.00 over three equal bases and two decimals, each share is 33.33, the sum is
// 99.99 and 0.01 goes to DistribuiResto.
void TRateioFinanceiroGenerico::Rateia()
{
  for (int k = 0; k < QuantidadeTiposRateio; ++k) {
    const Currency valor = FValores.Valor[k];
    Currency total;
    int maior = -1;
    for (size_t i = 0; i < FItens.size(); ++i) {
      const Currency base = FItens[i].second->Campos[size_t(k)].Base;
      total += base;
      if (maior < 0 || base > FItens[size_t(maior)].second->Campos[size_t(k)].Base)
        maior = int(i);
    }
    Currency soma;
    for (auto& [chave, item] : FItens) {
      Rateio::TCampo& campo = item->Campos[size_t(k)];
      // A total of zero or less gives zero shares for this kind, which also keeps the division
      // below from dividing by zero.
      if (total <= Currency()) {
        campo.Rateio = Currency();
      } else {
        const Currency bruto(campo.Base.ToDouble() / total.ToDouble() * valor.ToDouble());
        campo.Rateio = ArredondaOuTruncaValor(FCasasDecimais, FArredonda, bruto.ToDouble());
      }
      soma += campo.Rateio;
    }
    // With no positive total there is no proportion to follow, so the amount stays unspread
    // instead of going out as a remainder.
    if (total <= Currency() || valor == soma || maior < 0)
      continue;
    // the remainder, of either sign, from the first greatest base down the others by base
    std::vector<size_t> ordem(FItens.size());
    for (size_t i = 0; i < ordem.size(); ++i)
      ordem[i] = i;
    // A stable sort leaves items with equal bases in key order, so the same input gives the same
    // order of shares.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
      return FItens[a].second->Campos[size_t(k)].Base > FItens[b].second->Campos[size_t(k)].Base;
    });
    std::vector<Currency*> parcelas;
    for (size_t i : ordem)
      parcelas.push_back(&FItens[i].second->Campos[size_t(k)].Rateio);
    // The pointers lead straight to the stored shares, so the adjustment lands in the items
    // without copying back.
    DistribuiResto(parcelas, valor - soma, valor);
  }
}

// Without parameters the shares have two decimals and FArredonda is false, unlike the default of
// the base class; only the setting "A" turns it on.
TRateioFinanceiro::TRateioFinanceiro()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  SetArredonda(par && par->ArredondaOuTrunca() == QLatin1String("A"));
  SetCasasDecimais(par ? par->NumDecValores() : 2);
}

// Depends on FCodTmv, which Prepara fills, so Grava can't run on an object that was never
// prepared.
TTMV* TRateioFinanceiro::Tipo() const
{
  TTMV* t = CacheTMV()->GetTMV(FCodTmv);
  if (!t)
    throw Exception(QStringLiteral("Tipo de movimento %1 não encontrado.").arg(FCodTmv));
  return t;
}

// Reads the current item row. Quantity 3 at 10.00 gives 30.00 for kind 1; a kind other than 1 or 2
// gives 0, which leaves the item out of that spreading.
Currency TRateioFinanceiro::ValorBase(int TipoRateio, const QString& CodFormula, TDataSet* Itens)
{
  if (TipoRateio == 1) {
    const Currency valor = Itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsCurrency() *
                           Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsCurrency();
    return ArredondaOuTruncaValor(CasasDecimais(), Arredonda(), valor.ToDouble());
  }
  if (TipoRateio == 2) {
    Currency valor;
    if (FCache.Busca(CodFormula, valor))
      return valor;
    int erro = 0;
    valor = AvaliaFormulaMovimento(erro, CodFormula, Itens, CasasDecimais());
    // Kinds that share a formula code evaluate it once per item and take the stored value after
    // that.
    FCache.Guarda(CodFormula, valor);
    return valor;
  }
  return Currency();
}

// Adds to the item list without emptying it, so a second call on the same object with the same
// items raises the duplicate error.
void TRateioFinanceiro::Prepara(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* Fiscal)
{
  FCodTmv = Cabecalho->FieldByName(QStringLiteral("CODTMV"))->AsString();
  for (int k = 0; k < QuantidadeTiposRateio; ++k) {
    // Kinds 0 to 6 come from the header and 7 to 9 from the fiscal data. A source that is null,
    // closed or empty counts as an amount of 0.
    TDataSet* origem = k < kRateioPrimeiroFiscal ? Cabecalho : Fiscal;
    Valores().Valor[k] = origem && origem->Active() && !origem->IsEmpty()
                             ? origem->FieldByNameLatin1(kRateioTipos[k].Valor)->AsCurrency()
                             : Currency();
  }
  TTMV* tipo = Tipo();
  const bool descontoNoItem = tipo->Campo(QStringLiteral("DESCITAFETAMOV"))->GetAsInteger() == 1;
  const bool despesaNoItem = tipo->Campo(QStringLiteral("DESPITAFETAMOV"))->GetAsInteger() == 1;
  int tipos[QuantidadeTiposRateio];
  QString formulas[QuantidadeTiposRateio];
  for (int k = 0; k < QuantidadeTiposRateio; ++k) {
    tipos[k] = tipo->Campo(kRateioTipos[k].Tipo)->GetAsInteger();
    formulas[k] = tipo->Campo(kRateioTipos[k].Formula)->GetAsString();
  }
  Itens->First();
  while (!Itens->Eof()) {
    // A formula's value belongs to the current row, so the cache must be emptied per item;
    // otherwise the second item would get the first one's base.
    FCache.Limpa();
    Rateio::TItemRateio* item = Item(AdicionaItem(Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger()));
    for (int k = 0; k < QuantidadeTiposRateio; ++k) {
      // When the type has this flag at 1, every item gets base 0 for the kind, so Rateia shares
      // nothing and Grava leaves the item column as it is.
      if ((k == kRateioDesconto && descontoNoItem) || (k == kRateioDespesa && despesaNoItem))
        item->Campos[size_t(k)].Base = Currency();
      else
        item->Campos[size_t(k)].Base = ValorBase(tipos[k], formulas[k], Itens);
    }
    Itens->Next();
  }
}

void TRateioFinanceiro::Grava(TDataSet* Cabecalho, TDataSet* Itens)
{
  TField* campos[QuantidadeTiposRateio];
  for (int k = 0; k < QuantidadeTiposRateio; ++k)
    campos[k] = Itens->FieldByNameLatin1(kRateioTipos[k].CampoItem);
  Itens->First();
  while (!Itens->Eof()) {
    // Rows are matched by item number, not by position; a row that Prepara did not see gives -1
    // and is passed over.
    const int i = IndiceItem(Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger());
    if (i >= 0) {
      // an item without any base has nothing to write
      const Rateio::TItemRateio* item = Item(i);
      bool editou = false;
      for (int k = 0; k < QuantidadeTiposRateio; ++k)
        if (item->Campos[size_t(k)].Base > Currency()) {
          RateioEdita(Itens);
          editou = true;
          campos[k]->SetAsCurrency(item->Campos[size_t(k)].Rateio);
        }
      if (editou)
        Itens->Post();
    }
    Itens->Next();
  }
  // The flag follows the setup of the movement type, not the amounts: one kind with a nonzero
  // spreading type sets it to 1 even if all shares are 0. The header is left in edit state for the
  // caller to post.
  TTMV* tipo = Tipo();
  bool algum = false;
  for (const auto& t : kRateioTipos)
    algum = algum || tipo->Campo(t.Tipo)->GetAsInteger() != 0;
  RateioEdita(Cabecalho);
  Cabecalho->FieldByName(QStringLiteral("USARATEIOVALORFIN"))->SetValue(algum ? 1 : 0);
}
