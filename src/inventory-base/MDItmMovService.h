#pragma once
#include <functional>

class TDataSet;
class TTMV;

// The item rules of one movement type: the field flags of the movement items, the checks
// before an item is added or posted and the defaults of a new item.
class TItmMovService {
public:
  TItmMovService() = default;
  TItmMovService(const TItmMovService&) = delete;
  TItmMovService& operator=(const TItmMovService&) = delete;

  void SetTMV(TTMV* Tmv) { FTmv = Tmv; }
  // The current type; raises when none was set.
  TTMV* Tmv() const;
  // The number the next item gets after a renumbering.
  int ProximoItem() const { return FProximoItem; }
  // Called with the item dataset while a new item is filled (the owner numbers it there).
  std::function<void(TDataSet* Items)> OnNovoItem;

  void DefineObrigatorios(TDataSet* Header, TDataSet* Items);
  void DefineSomenteLeitura(TDataSet* Header, TDataSet* Items);
  void DefineVisiveis(TDataSet* Header, TDataSet* Items);

  // Checks before a new item is started; GridItems (items of numbered grids) may be null.
  void ConsisteInclusaoItem(TDataSet* Header, TDataSet* Items, TDataSet* GridItems, int ModoOperacao);
  void ConsisteMotivoCopia(int ModoOperacao);
  void ConsisteNumeroMaximoItens(TDataSet* Items, TDataSet* GridItems, int ModoOperacao);
  void ConsisteClienteContrato(TDataSet* Header);
  void ConsisteClienteNatureza(TDataSet* Header, int ModoOperacao);
  void PreencheDefaults(TDataSet* Header, TDataSet* Items);

  // Before an item is posted.
  void ConsisteDataEntrega(TDataSet* Header, TDataSet* Items, int ModoOperacao);
  void AtualizaQuantidades(TDataSet* Header, TDataSet* Items, int ModoOperacao);
  void AtualizaDatasItem(TDataSet* Header, TDataSet* Items, int ModoOperacao);

  void CopiaDescontoProduto(TDataSet* Items);
  // Header tax data from the current item's product.
  void PreencheIrrf(TDataSet* Header, TDataSet* Items);
  void PreenchePercentualInss(TDataSet* Header, TDataSet* Items);
  void PreenchePercentualInssEmpregado(TDataSet* Header, TDataSet* Items);
  void RenumeraItens(TDataSet* Items);

private:
  TTMV* FTmv = nullptr;
  int FProximoItem = 1;
};
