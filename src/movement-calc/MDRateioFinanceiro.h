#pragma once
#include "core/Currency.h"
#include "core/StringList.h"
#include <QtCore/QString>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Spreading of the movement's header values (freight, insurance, discount, expense, the
// extra values, the transport-document freight and the three fiscal deductions) over its
// items, in proportion to a base per item.

class TDataSet;
class TTMV;

constexpr int QuantidadeTiposRateio = 10;

// The amounts to spread, by kind.
class TValorFinanceiro : public TObject {
public:
  Currency Valor[QuantidadeTiposRateio];
};

// Other parts of the system have classes of these names: these live in their own namespace.
namespace Rateio {

// One kind of one item: its weight in the spreading and its share.
class TCampo : public TObject {
public:
  Currency Base;
  Currency Rateio;
};

class TItemRateio : public TObject {
public:
  explicit TItemRateio(int NSeqItmMov) : NSEQITMMOV(NSeqItmMov) {}
  int NSEQITMMOV;
  std::array<TCampo, QuantidadeTiposRateio> Campos;
};

// Formula values of one item, by formula code.
class TCacheFormula : public TObject {
public:
  bool Busca(const QString& Codigo, Currency& Valor) const;
  void Guarda(const QString& Codigo, Currency Valor) { FValores[Codigo] = Valor; }
  void Limpa() { FValores.clear(); }

private:
  std::map<QString, Currency> FValores;
};

}  // namespace Rateio

class TRateioFinanceiroGenerico : public TObject {
public:
  TRateioFinanceiroGenerico() = default;
  // Raises when the item's key is already there.
  int AdicionaItem(int NSeqItmMov);
  int IndiceItem(int NSeqItmMov) const;
  int Count() const { return int(FItens.size()); }
  Rateio::TItemRateio* Item(int Index) const { return FItens.at(size_t(Index)).second.get(); }
  void SetCasasDecimais(int Value) { FCasasDecimais = Value; }
  void SetArredonda(bool Value) { FArredonda = Value; }
  int CasasDecimais() const { return FCasasDecimais; }
  bool Arredonda() const { return FArredonda; }
  TValorFinanceiro& Valores() { return FValores; }
  // Spreads every kind; the remainder goes to the first entry with the greatest base.
  void Rateia();

  // The six-digit key of an item (a longer number keeps its last six digits).
  static QString Chave(int NSeqItmMov);

private:
  std::vector<std::pair<QString, std::unique_ptr<Rateio::TItemRateio>>> FItens;  // sorted by key
  int FCasasDecimais = 2;
  bool FArredonda = true;
  TValorFinanceiro FValores;
};

class TRateioFinanceiro : public TRateioFinanceiroGenerico {
public:
  // Decimals and rounding from the module's parameters.
  TRateioFinanceiro();
  // The amounts from the header (and the fiscal data, when given) and the items' bases.
  void Prepara(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* Fiscal);
  // The shares into the items (kinds with a base above 0) and USARATEIOVALORFIN.
  void Grava(TDataSet* Cabecalho, TDataSet* Itens);
  // The base of one kind for the current item: 1 the item's value, 2 the formula's value.
  Currency ValorBase(int TipoRateio, const QString& CodFormula, TDataSet* Itens);

private:
  TTMV* Tipo() const;
  QString FCodTmv;
  Rateio::TCacheFormula FCache;
};
