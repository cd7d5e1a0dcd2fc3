#pragma once
#include "MDMovimentoServico.h"
#include "MDuMovContexto.h"
#include "core/Currency.h"
#include "db/DbTypes.h"
#include "db/TDataSet.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QDate;
class TClientDataSet;
class TMDContabil;
class TDataSource;
class TMovimentoServ;
class TQXSQuery;
class TSelectionList;
class TCacheProdutoItem;
class TContratoContexto;
class Exception;

// Makes the movement service of a movement data module.
using TFabricaServicoMovimento =
    std::function<std::unique_ptr<TMovimentoServico>(TdmMovimentoI* Modulo, TMovimentoContexto* Contexto)>;

// The movement data module: the header, the items and the satellites of the one movement
// under edit, all with cached updates, its movement service and the movement context over
// its datasets. In ordinary entry and copies the header post sends the movement to the
// movement store; in the other modes the caller applies the context in two passes.
class TdmMovimento : public TDataModule, public TdmMovimentoI {
  Q_OBJECT
public:
  explicit TdmMovimento(QObject* Owner = nullptr);
  ~TdmMovimento() override;

  // The service every new module makes (the movement service when none is set).
  static void SetFabricaServico(TFabricaServicoMovimento Fabrica);

  TDataSet* TMov() const override;
  TDataSet* TItmMov() const override;
  TMovimentoServico* Servico() const override { return FServico.get(); }
  TMovimentoContexto* Contexto() const { return FContexto.get(); }
  TDataSet* DataSet(TMovContextoDataSet Indice) const { return FContexto->DataSet(Indice); }
  // A dataset of the module by its name (the context's and the module's own).
  TDataSet* DataSetPorNome(const QString& Nome) const;
  // The lots that meet Condicao (on TLOTEPRD's columns, markers for Valores) read at once
  // for the lot numbers that the item-lot rows show.
  void CarregaLotes(const QString& Condicao, const QVariantList& Valores);
  TClientDataSet* cdsHSTMOV() const { return FHstMov; }
  TClientDataSet* cdsHSTITEM() const { return FHstItem; }
  TQXSQuery* qCaixaLote() const { return FCaixaLote; }
  TQXSQuery* TitmmovFiscal() const { return FItmMovFiscal; }

  // The movements of a type and branch of the session's company.
  void AbreMovimentos(const QString& CodTmv, int CodFilial);
  // The same, keeping the service's current condition; the type and branch stay for the reopen after saving.
  void DefineTipoFilial(const QString& CodTmv, int CodFilial);
  // One movement by its IDMOV; false when the company has none.
  bool AbreMovimento(int IdMov);

  // Saves the movement under edit: ordinary entry and copies through the movement store,
  // the other modes by the two-pass apply of the context in one transaction.
  void Salvar();
  // Drops the edit and the cached changes, and the deletes waiting for the save.
  bool Cancelar();

  // The movement request of the header's current state.
  QString MontaRequisicao();
  // Sends the movement to the store and does the follow-up writes of a stored movement.
  void EnviaMovimentoWS();
  // The IDMOV under which the last request stored the movement (0: none).
  int IdMovGravado() const { return FIdMovGravado; }

  void MarcaMovAlterado();
  void MarcaItemAlterado();
  // The module registered the header and items with the security module's restrictions.
  bool RegistrouRestricao() const { return FRegistrouRestricao; }

  // Operations the forms, operations, financials and contracts call.
  TMovimentoServ* Serv() const;
  int GetCodColigada() const;
  int GetCodFilial() const;
  QString GetNomeTmv() const;
  QString GetNomeFilial() const;
  QString GetFiltroMov() const;
  bool GetModoProcessamento() const;
  void SetModoProcessamento(bool Ligado);
  bool EmInclusao() const;
  bool GetPermiteAlterarItens() const;
  void SetPermiteAlterarItens(bool Valor);
  bool GetRegerarFinanceiro();
  void SetRegerarFinanceiro(bool Valor);
  void SetRecontabilizar(bool Valor);
  // The service opens the header of the type and branch with the condition; it reopens
  // only when one of them changed, when forced or when no type is loaded.
  void AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro);
  // The list view's class: its movement-type list for the user and the branch list reloaded.
  void DefineClasse(const QString& Classe, const QString& Mascara);
  // Set while the list's last filter dialog was cancelled: no status pictures then.
  bool GetFiltroCancelado() const { return FFiltroCancelado; }
  void SetFiltroCancelado(bool Valor) { FFiltroCancelado = Valor; }
  // The name of the filter applied to the list.
  const QString& GetDescricaoFiltro() const { return FDescricaoFiltro; }
  void SetDescricaoFiltro(const QString& Valor) { FDescricaoFiltro = Valor; }
  // Reopens the header for the filter row's type and branch with the condition, forced.
  void AplicaFiltroMovimento(const QString& Filtro) { FiltraPorCodigo(Filtro); }
  // The filter row of the list view.
  void IniciaFiltro();
  void CancelaFiltro();
  void FiltraPorCodigo(const QString& Filtro);
  TClientDataSet* cdsFiltroMovimento() const { return FFiltroMovimento; }
  // Kind 0 not approved, 1 approved, 2 attendance open; RestauraFiltro undoes it.
  void FiltraAprovacao(int Tipo);
  void RestauraFiltro();
  // Reopens the header on the same movement.
  void AtualizaMov();
  bool TemPagamentos();
  // The TMOV columns of the header's ORDER BY, joined by ",".
  void ListaCamposTMov(QString& Campos);
  void GetOrdenacao(TDataSet* DataSet, QString& Colunas);
  void SetOrdenacao(TDataSet* DataSet, const QString& Colunas);
  void DescricaoMensagem(QString& Descricao);
  void DescricaoMensagem2(QString& Descricao);
  void CampoNomeFilial(QString& Campo);
  void CodigoProdutoPorTipo(QString& Campo) const;
  void CampoDescricaoProduto(QString& Campo) const;
  void TipoProdutoTexto(const QString& Codigo, QString& Texto) const;
  void ProcessaMovimentos(TSelectionList* Lista);
  std::unique_ptr<TSelectionList> MovimentosSemCupom(TSelectionList* Lista);
  void AplicaFatorPreco(Currency Fator);
  void AplicaFatorQuantidade(Currency Fator);
  void AplicaDataEntrega(const QDate& Data);
  void AplicaRegistroExportacao(const QString& Registro, const QDate& Data);
  void AplicaDescontoItens(const QString& TipoProduto, const QString& Modo, Currency Valor);
  void AgrupaItensRepetidos();
  bool LocalizaItem(int IdMov, int NSeqItmMov) const;
  bool LocalizaItemProduto(int IdMov, int IdPrd) const;
  bool LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const;
  void LocalizaTributoMov(int IdMov, const QString& CodTrb) const;
  void LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const;
  void RenumerarItens();
  void AjustaFormatoPreco();
  void SetFiltraDetalhesItem(bool Ligado);
  void AtualizaObrigatoriedades();
  void NumeraItens();
  void AtivaDataSets();
  void DesativaDataSets();
  void AtualizaDataSetsContexto(bool IncluiCabecalho);
  bool PodeAlterarFinanceiro();
  bool PodeAlterarContabilidade();
  void AbreMovimentosTipoFilial(const QString& CodTmv, int CodFilial);
  void SetContextoLista(const QString& Classe, const QString& Mascara, const QString& Mensagem);
  void AbreItensVisao(bool Abre);
  Currency GetValorBaseFinanceiro() const;
  TMDContabil* GetContabil() const;
  void InsereItemOutroMov(int IdMov, int NSeqItmMov, double Preco);
  bool MovimentoOutroInserido(int IdMov) const;
  bool ItemOutroMovInserido(int NSeqItmMovAtual) const;
  // Billing and deletion requests. The billing request of the selected orders for the
  // invoice under edit; billing sends it and writes the invoice's boxes, raising on any
  // failure. Deletion sends one request per movement of SelecaoMovimentos and raises,
  // after the pass, the movements that were not deleted.
  QString MontaRequisicaoFaturamento(const TSelectionList& Selecao);
  void FaturaMovimentosWS(const TSelectionList& Selecao);
  void ExcluiMovimentosWS();

  // What the user may do with the current movement (flags and warning below).
  void VerificaPermissoesMov();
  bool PermiteAlterar() const { return FPermiteAlterar; }
  bool PermiteIncluir() const { return FPermiteIncluir; }
  bool PermiteExcluir() const { return FPermiteExcluir; }
  bool PermiteAlterarItensMov() const { return FPermiteAlterarItensMov; }
  const QString& MensagemPermissao() const { return FMensagemPermissao; }
  // Field rules of the header and the items and the changes reported to the service.
  // The movement is late-posted: its posting date differs from its movement date.
  bool DataDifereLancamento();
  // A movement that is not late-posted has EXTENPORANEO 0.
  void VerificaExtemporaneo();
  // DATAENTREGA from the issue date and PRAZOENTREGA, and the reverse.
  void CalculaDataEntrega();
  void CalculaPrazoEntrega();
  // The movements the header may relate to (IDMOVRELAC).
  TQXSQuery* LookTMovRelac() const { return FLookTMovRelac; }

  // Forwarders to the service for the forms, operations, financials and contracts, and
  // the lookups the module opens for them (own file).
  bool GetFiltroItensMarcados() const;
  void SetFiltroItensMarcados(bool Valor);
  void SetRateioAlterado(bool Valor);
  void SetConsisteSaldoEstoque(bool Valor);
  void SetValorLiquidoInformado(Currency Valor);
  void LimpaTipoMovimento();
  // Callbacks of the forms; an empty one clears the registration.
  void SetEventoLista(std::function<void(TMovimentoServ*, const Exception&, int&)> Evento);
  void SetEventoLista2(std::function<void(TMovimentoServ*, Currency)> Evento);
  void SetEventoMovimento(std::function<void(TContratoContexto*, QVariant&)> Evento);
  void SetEventoItem2(std::function<void(int, QVariant&)> Evento);
  void SetEventoCalculo(std::function<void(int, QVariant&)> Evento);
  void SetEventoItem(std::function<void(int, QVariant&)> Evento);
  void SetCallbackMensagem(std::function<void(const QString&)> Evento);
  void SetCallbackEscolha(std::function<void(QVariant&)> Evento);
  void SetEdicaoInterativa(bool Valor);
  TQXSQuery* TFormaPagamentoDef() const { return FFormaPagamentoDef; }
  void AbreFormaPagamentoDef();
  void AbreLookupsRateio();
  void FechaLookupsRateio();
  void AbreLookupsCTRC();
  void ConectaConsistencias();
  void DesconectaConsistencias();
  void CalculaMovimento();
  void CalculaPesos();
  void AtualizaRegistros();
  void GravaItem();
  void SetValorRecebido(Currency Valor);
  void ConfiguraRotulosOpcionais();
  void RestauraRotulosOpcionais();
  void ReaplicaNaturezaItens();
  void AdicionaMensagensNatureza();
  void LimpaProjetoItem();
  void DefineSituacaoTributaria(int Opcao);
  bool TemDiferimentoIcms();
  bool RetemInss() const;
  bool RetemIrrf() const;
  bool DeduzMateriaisConstrucao();
  bool DeduzSubempreitada();
  void FiltroTarefaProjeto(QString& Texto);
  void BuscaPrecoPorNome(const QString& Nome);
  void ProdutoPorCodigoFornecedor(const QString& CodNoForn);
  bool PermiteCadastrarUnidade() const;
  TCacheProdutoItem* ProdutoDoCache(int IdPrd) const;
  void UnidadeBaseProdutoItem(QString& Unidade) const;
  void UnidadeBaseItem(QString& Unidade) const;
  void AdicionaGradeItem(int NSeqItmGrd, const QString& CodUnd, Currency Quantidade);
  void ResumoTributosItens(QString& Texto);
  void CopiaHistoricoMov(const QString& NumeroMov, const QString& CodFilial);
  void MarcaHistoricoItemAlterado();
  void NumeroSerieContrato(QString& Numero);
  void ExcluiItemSelecionado(const QList<TBookmark>& Selecao, int Indice);
  // The production checks before the current item is changed.
  void VerificaItemProducao();
  // The production module's amount and eight texts of the current item.
  void DadosProducaoItem(double& Quantidade, QStringList& Dados);
  bool TmvAumentaSaldo() const;
  void SomaQuantidadeGrade();
  bool ProdutoControlaLote() const;
  void FiltraLotesItem();
  void AdicionaLote(int IdLote, Currency Quantidade);
  void ExcluiLote(int IdLote);
  void ValidaQuantidadeLote();
  Currency SomaQuantidadeLotes() const;
  Currency QuantidadeUnidadeControle() const;
  void AjustaLotesQuantidadeItens();
  void ReabreLotesDisponiveis();
  void ReabreNumSerieDisponiveis();
  void FiltraNumSerieItem();
  void IncluiFaixaNumSerie(const QString& Inicio, const QString& Fim);
  void ExcluiNumSerie(const QString& NumSerie);
  void CriaNumSerie(const QString& Inicio, const QString& Fim, bool AdicionaAoItem);
  void ProximoNumSerie(QString& Texto);
  void MascaraNumSerieProduto(QString& Texto) const;
  void AdicionaNumSerieDisponivel();
  int ContaNumSerieItem() const;
  void GetFiltroNatureza(const QString& FieldName, const QString& Extra, QString& Filtro);
  void FiltroNaturezaMov(const QString& FieldName, QString& Filtro);
  void FiltroNaturezaItem(QString& Filtro);
  void SelecionaNaturezaItem(QString& Filtro);
  void FiltroClientesFornecedores(QString& Filtro, QVariantMap& Parametros);
  void FiltroVendedores(QString& Filtro);
  void AdicionaRateioCCustoMov(const QString& CodCCusto, const QString& Historico, Currency Valor);
  void AdicionaRateioDeptoMov(const QString& CodDepartamento, const QString& Historico, Currency Valor);
  void AdicionaRateioCCustoItem(const QString& CodCCusto, const QString& Historico, Currency Valor);
  void AdicionaRateioDeptoItem(const QString& CodDepartamento, Currency Valor);
  void RateioPadraoCCustoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico, Currency Total);
  void RateioPadraoDeptoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico, Currency Total);
  void RegeraRateiosMovimento();
  // One-shot: the next recalculation rebuilds the item shares even when the type has none.
  void SetForcaRateioItens(bool Valor);
  bool TemRateioMov(int Tipo) const;
  void LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const;
  void LocalizaRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento) const;
  void LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const;
  void LocalizaRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento) const;
  void GeraPagamentosPorEntrega(int IdFormaPagto);
  void GeraPagamentosCondicao(int IdFormaPagto);
  // Runs over the IDMOVs of the selection, in its order.
  void GeraFinanceiro(TSelectionList* Lista, int Agrupar);
  void GeraContabilidade(TSelectionList* Lista, int Valor);
  void GeraContabilidadeMovimento(int Valor);
  void ExcluiContabilidade(TSelectionList* Lista);
  void CodigoProdutoCliFor(QString& Campo) const;

private:
  TQXSQuery* FFormaPagamentoDef = nullptr;
  // Satellite rules: new rows through the service, payments, names and display fields.
  void LigaSatelitesServico();

private:
  // The service's type and branch set to those opened; an unknown type is refused.
  void AssumeTipoServico(const QString& CodTmv, int CodFilial);
  void AbreCabecalhoTipoFilial(const QString& CodTmv, int CodFilial, const QString& Filtro);
  void CriaDataSets();
  TQXSQuery* Consulta(const QString& Nome, const QString& SQL, bool Cache = true);
  void AbreSatelites();
  QList<TDataSet*> Satelites() const;
  // The IDMOV the satellites open for: the header's, none while a header is being added.
  QVariant IdSatelites() const;
  void FechaSatelites();
  void LigaEventos();
  void DefineAtualizacao(TDataSet* D, const QString& Tabela, const QStringList& Chave);
  void AplicaRegistro(TDataSet* D, TUpdateKind Tipo, TUpdateAction& Acao);
  void AplicaHistoricoMov(TUpdateKind Tipo);
  void AplicaHistoricoItem(TDataSet* D, TUpdateKind Tipo);
  void AplicaPagamento(TDataSet* D, TUpdateKind Tipo, TUpdateAction& Acao);
  void AntesGravarCabecalho();
  // The stored rows of the movement as this module reads them, and the check of the
  // session's rights (and of those rows when ComVersao) before a save writes (own file).
  void LeVersaoMovimento();
  void VerificaGravacao(bool ComVersao);
  void NovoItem();
  void AntesGravarItem();
  void AntesExcluirItem();
  void AntesCancelarItem();
  void AntesExcluirCabecalho();
  void ExecutaPendentes();
  void GravaCaixas(int IdMov);
  void AcertaLotesRecorte(int IdMov);
  QString SQLCabecalho(const QString& Filtro) const;
  // display formats of a dataset's value fields from the general parameters
  void FormataCampos(TDataSet* D);
  void RegistraRestricao();
  void DesregistraRestricao();
  // the header's discount and expense percentages stop at 100 unless the type allows more
  void AjustaMaximoPercentuais();
  void LimitaPercentuais();
  // the customer/supplier of the billed movement, for the billing transfer types
  void AbreTransfFat();
  // the complement datasets read the key columns and the type's visible columns
  void MontaTextosComplemento();
  void PrefixaOrigemCampos(TDataSet* D);
  void OrigemHistoricos();
  // keeps the product's link to the movement's customer/supplier active
  void AtualizaProdutoFornecedor(const QVariant& IdPrd);

  std::unique_ptr<TaDataSets> FDataSets;
  std::unique_ptr<TaDataSources> FDataSources;
  std::unique_ptr<TMovimentoServico> FServico;
  std::unique_ptr<TMovimentoContexto> FContexto;
  QHash<QString, TDataSet*> FPorNome;
  TClientDataSet* FHstMov = nullptr;
  TClientDataSet* FHstItem = nullptr;
  TQXSQuery* FCaixaLote = nullptr;
  TQXSQuery* FItmMovFiscal = nullptr;
  QString FCodTmv;
  int FCodFilial = 0;
  int FIdMovFiltro = 0;
  int FIdMovExcluido = 0;
  int FIdMovGravado = 0;
  // what failed after the store had saved the movement (reported once the save ends)
  QString FFalhaAposGravar;
  // statements a delete or cancel asks for, run with the save
  QList<QPair<QString, QVariantList>> FPendentes;
  bool FCriado = false;
  bool FRegistrouRestricao = false;
  bool FPercentuaisAte100 = true;
  bool FNovoCabecalho = false;
  bool FFiscalExclusoes = false;
  // field rules (own file)
  void LigaRegrasCampos();
  void CriaFontesRegras();
  void LigaValidacoesCampos();
  void TMovCODCFOChange();
  void TMovCODFILIALChange();
  void LookTMovRelacBeforeOpen();
  QString TextoTipo(const char* Campo) const;
  TQXSQuery* FLookTMovRelac = nullptr;
  void CriaFiltroMovimento();
  void cdsFiltroMovimentoCODTMVChange();
  void CriaCamposCalculados();
  void CriaLinhaGrade();
  void CriaNomeRecolhimento();
  void TMovCalcFields();
  QList<TDataSource*> FFontesRegras;
  // display fields of the header and items, item approval, grid items lookup (own file)
  void CriaExibicao();
  void TMovCalcFieldsExibicao();
  void TItmMovCalcFields();
  void LookTItmGrdBeforeOpen();
  // lets a plug-in adjust the related-movement lookup once it is built
  void MontaQueryLookTMovRelac();
  class TMovLookupCalcServices* LookupCalc();
  std::shared_ptr<class TMovLookupCalcServices> FLookupCalc;
  // the message of the update error that stopped the last apply
  QString FErroAtualizacao;

  // Operations: the header opened from the service's type, branch and condition, the
  // condition saved before an approval filter ("#": none) and the switches copied.
  void LigaCabecalhoServico();
  // The attachment and revision queries, and the keys and checks of the satellites.
  void CriaSatelites();
  void LigaSatelites();
  // The items read by the service's item text (product codes and description) when the
  // product registry is in the database.
  void LigaItensProduto();
  // The available serial numbers read by the service's text, again at every item scroll.
  void LigaNumSerieDisponiveis();
  int FAberturaPropria = 0;
  // while set, the header's opening and scrolls leave the satellites to be read once after
  int FSatelitesAdiados = 0;
  bool FSatelitesPendentes = false;
  TClientDataSet* FFiltroMovimento = nullptr;
  QString FFiltroSalvo = QStringLiteral("#");
  bool FFiltroCancelado = false;
  QString FDescricaoFiltro;
  bool FRegerarFinanceiro = false;
  bool FRecontabilizar = false;
  // rights on the current movement
  bool FPermiteAlterar = false;
  bool FPermiteIncluir = false;
  bool FPermiteExcluir = false;
  bool FPermiteAlterarItensMov = false;
  QString FMensagemPermissao;
  // the digest of the stored movement as it was read; empty for a new one
  QString FVersaoLida;

  // The item edit lock, and the equipment history left closed without its table (own file).
  void AntesEditarItem();
  void LigaHistoricoEPI();
};

extern TdmMovimento* dmMovimentoI;

// Gives the dataset fields of the table's columns that stay across its openings, as designed
// fields do, so that display fields can stand beside them; a query (up to its FROM) gives
// them its columns instead.
void MovCamposFixos(TQXSQuery* D, const QString& Tabela, const QString& Consulta = QString());
