#pragma once
#include "MDCache.h"
#include "core/Currency.h"
#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

// A tax (DTRIBUTO) of a company; a product's own rate of a tax is held in one too.
class TCacheTributoItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override;
  QString AcharAliquota;
  Currency Aliquota;
  QString TipoTribFisc;
};

// Stock data of a product at a branch and location (TPRDLOCINFO).
class TCachePrdLocInfoItem : public TObject {
public:
  int CodFilial = 0;
  QString CodLoc;
  Currency SaldoFisMin, SaldoFisMax, PontoReposicao, ConsTeorico;
  Currency TempoEstqMin, TempoCompra, TempoFornec, TempoReceb, TempoReposicao, TempoContQualidade;
  QDateTime UltInventario;
};

// Product data for one customer/supplier (TPRDCFO).
class TCachePrdCfoItem : public TObject {
public:
  int CodColCfo = 0;
  QString CodCfo;
  QString CodigoIrrf;
  Currency DeducaoIrrf;
};

// A base location of a product (TPRDLOCBASE).
class TCachePrdLocBaseItem : public TObject {
public:
  int IdPrd = 0;
  int CodFilial = 0;
  QString CodLoc;
  int Nivel = 0;
  QString Alocacao;
  Currency SaldoDesejado;
};

// A product (TPRD); a product id without a row is an item of empty texts and zeros. Its
// taxes, location, customer/supplier and base-location data are read when first asked.
class TCacheProdutoItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  ~TCacheProdutoItem() override;
  void Carrega() override;
  // The columns the item keeps, as a select list of TPRD; Preenche copies them from the
  // dataset's current row.
  static QString Colunas();
  void Preenche(TDataSet& Q);

  QString CodigoPrd, CodigoReduzido, CodigoAuxiliar, CodGrd, CodFab, NumNoFabric, Tipo, DescricaoAux, Descricao,
      ReferenciaCP, NumeroCCF;
  QString CodUndControle, CodUndCompra, CodUndVenda, CodTip;
  QString CodGrupo, CodGrupoBem, NomeFantasia, MascaraNumSerie, TributacaoECF;
  Currency MultiploPrd, MultiploPrdVenda, ToleranciaInf, ToleranciaSup, TolInfPreco, TolSupPreco;
  Currency CustoReposicao, PesoLiquido, PesoBruto, CustoReposicaoB, CustoMedio;
  bool ControladoPorLote = false, UsaNumSerie = false, UsaNumDecPreco = false, UltimoNivel = false, ProdutoEpi = false,
       IssDevidoMunicipioCliente = false;
  int TipoCalculoCusto = 0, CustoPadrao = 0, NumDecPreco = 0, ValidadeMinima = 0;
  Currency PercentBaseInss, PercBaseInssEmpregado;
  int QtdeVolume = 1;  // 0 in the row reads 1
  QString CodigoIrrf;
  Currency DeducaoIrrf;
  QString CodTbOrcamento;

  // N from 1 to 5 (prices, their currencies, billing tables) or 1 to 3 (stock levels).
  Currency GetPreco(int N) const;
  QString GetMoedaPreco(int N) const;
  QString GetCodTbFat(int N) const;
  Currency GetPontoPedido(int N) const;
  Currency GetEstoqueMinimo(int N) const;
  Currency GetEstoqueMaximo(int N) const;
  // The description the general parameters choose, the trade name when it is empty.
  QString GetDescricao() const;
  // The product's own rate of a tax; nullptr when it has none.
  TCacheTributoItem* CarregaTributos(const QString& CodTrb);
  // Branch 0: none.
  TCachePrdLocInfoItem* GetLocInfo(int CodFilial, const QString& CodLoc);
  TCachePrdCfoItem* GetPrdCfo(int CodColCfo, const QString& CodCfo);
  QString GetCodigoIrrf(int CodColCfo, const QString& CodCfo);
  Currency GetDeducaoIrrf(int CodColCfo, const QString& CodCfo);
  // The first base location of level 1 the parameters allow: the branch given or any.
  bool GetLocalBase(int& CodFilial, QString& CodLoc);

private:
  void CarregaListaTributos();
  void CarregaLocInfo();
  void CarregaPrdCfo();
  void CarregaLocBase();

  Currency FPreco[5], FPontoPedido[3], FEstoqueMinimo[3], FEstoqueMaximo[3];
  QString FMoedaPreco[5], FCodTbFat[5];
  std::unique_ptr<TItensList> FTributos, FLocInfo, FPrdCfo, FLocBase;
};

// A unit of measure (TUND, of every company).
class TCacheUnidadeItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override;
  int NCasasDecimais = 0;
  QString CodUndBase;
  Currency FatorConversao;  // 0 in the row reads 1
};

// A financial document type (FTDO).
class TCacheTipoDocItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override;
  QString SeparadorSeq, TipoSeq, UltimoNumero;
  int EDevolucao = 0;
};

// One of the five vectors of a payment condition.
struct TVetorCondPagto {
  Currency Valor;
  int QuantasVezes = 0;
  int PeriodoEmDias = 0;
  QStringList* DiasFixos = nullptr;  // owned by the item
  int Prazo = 0;
  QChar ContagemDias = u' ';
  QChar Tipo = u' ';
};

// A payment condition (TCPG) with its fixed days (TCPGDIASFIXOS).
class TCacheCondPagtoItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Inicializa() override;
  void Carrega() override;
  QString ArredPrimOuUlt, ArredDezOuCent;
  int NumVetCondicoes = 0;  // vectors whose value is above 0
  Currency Deflator;
  QString AplicacaoFrm, CodFrmPreco1, CodFrmPreco2;
  Currency CapitalizMensal, TaxaJuros;
  bool JurosComposto = false;
  int DiasVencSemana = 0;
  // Vector N (1 to 5); the copy shares the item's fixed-day list.
  void GetParcela(int N, TVetorCondPagto& Parcela) const;

private:
  TVetorCondPagto FVetores[5];
  QStringList FDiasFixos[5];
};

// A seller (TVEN, of every company).
class TCacheVendedorItem : public TCacheItem {
public:
  using TCacheItem::TCacheItem;
  void Carrega() override;
  Currency Comissao1, DescMaximo;
};

class TCacheProduto : public TCacheList {
public:
  using TCacheList::TCacheList;

protected:
  // Stale products are read again a hundred at a time.
  QList<TCacheItem*> RecarregaVarios(const QList<TCacheItem*>& Itens) override;
};
class TCacheTributo : public TCacheList {
public:
  using TCacheList::TCacheList;
};
class TCacheUnidade : public TCacheList {
public:
  using TCacheList::TCacheList;
};
class TCacheTipoDoc : public TCacheList {
public:
  using TCacheList::TCacheList;
  TCacheTipoDocItem* GetTipoDoc(const QString& CodTdo) { return static_cast<TCacheTipoDocItem*>(GetItem(CodTdo)); }
};
class TCacheCondPagto : public TCacheList {
public:
  using TCacheList::TCacheList;
  TCacheCondPagtoItem* GetCondPagto(const QString& CodCpg)
  {
    return static_cast<TCacheCondPagtoItem*>(GetItem(CodCpg));
  }
};
class TCacheVendedor : public TCacheList {
public:
  using TCacheList::TCacheList;
};

// The program's caches, registered and following the session's company.
TCacheProduto* CacheProduto();
TCacheTributo* CacheTributo();
TCacheUnidade* CacheUnidade();
TCacheTipoDoc* CacheTipoDoc();
TCacheCondPagto* CacheCondPagto();
TCacheVendedor* CacheVendedor();

TCacheItem* GetCacheItem(TCacheList* List, const QString& Chave);
TCacheItem* GetCacheItemPorId(TCacheList* List, int Id);
TCacheProdutoItem* GetProdutoCache(int IdPrd);
// The product's entry, when loaded, is read again on its next request.
void VenceProdutoCache(int IdPrd);
// Loads the products not loaded yet and the stale ones together, ahead of their requests.
void CarregaProdutosCache(const QList<int>& IdPrds);
TCacheTributoItem* GetTributoCache(const QString& CodTrb);
TCacheCondPagtoItem* GetCondPagtoCache(const QString& CodCpg);
TCacheUnidadeItem* BuscaUnidade(const QString& CodUnd);

// The factor that turns a quantity in unit Origem into one in unit Destino. Units of
// different bases, or without a row, are refused.
double ConverteUnidade(const QString& Origem, const QString& Destino);
// Part N (from 1) of Texto split at Separador; empty outside the parts.
QString ExtraiParte(const QString& Texto, int N, QChar Separador);
