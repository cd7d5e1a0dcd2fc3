#pragma once

class TDataSet;
class TTMV;

// The datasets of one stored movement, as the formula context takes them; any but the
// header may be absent.
struct TDataSetsRecontabilizacao {
  TDataSet* Cabecalho = nullptr;
  TDataSet* Itens = nullptr;
  TDataSet* TributosMov = nullptr;
  TDataSet* TributosItem = nullptr;
  TDataSet* RatCCustoMov = nullptr;
  TDataSet* RatDeptoMov = nullptr;
  TDataSet* RatCCustoItm = nullptr;
  TDataSet* RatDeptoItm = nullptr;
  TDataSet* ComplMov = nullptr;
  TDataSet* ComplItem = nullptr;
  TDataSet* Pagamentos = nullptr;
  TDataSet* EstoqueOrigem = nullptr;
};

// Generates the accounting of a stored movement again from its event: the lines and their
// apportionment are written to ZMOVCONT and ZMOVRAT and posted to the accounting module; in
// Portugal the journal and its sequence are kept on the header. Opens no transaction: the
// caller holds it, and every error reaches it.
void RecontabilizaMovimento(TTMV* Tmv, const TDataSetsRecontabilizacao& DataSets);
