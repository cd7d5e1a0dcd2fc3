#pragma once
#include "MDMovimentoServico.h"
#include "MDuMovContexto.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

class TCacheProdutoItem;
class TCalculoMovimento;
class TClientDataSet;
class TConsisteCliFor;
class TFinanceiro;
class TMDContabil;
class TDataSource;
class TField;
class TQXSQuery;
class TSelectionList;
class TSelecFiltroNat;
class TTMV;
class QDate;

// A movement service event: the receiver's answer comes back in Resultado.
using TMovServicoEvento = std::function<void(int Codigo, QVariant& Resultado)>;

// The movement service of the movement data module: the type, branch and list filter it
// works on, the opening of the movements and of the type's satellite datasets, the header
// defaults, the items (numbering, checks, deletion, taken items), the listing SQL and the
// save and cancel steps. Its datasets belong to the module and reach it through the
// movement context.
// Runs Fazer inside the database's open transaction, or in one of its own (committed, or
// rolled back when Fazer raises) when none is open.
void EmTransacaoMov(const std::function<void()>& Fazer);

class TMovimentoServ : public TMovimentoServico {
public:
  TMovimentoServ(TdmMovimentoI* Modulo, TMovimentoContexto* Contexto);
  ~TMovimentoServ() override;

  TMovimentoContexto* Contexto() const { return FContexto; }
  // A dataset of the context; null when the module has none.
  TDataSet* DataSet(TMovContextoDataSet Indice) const;

  // Accessors.
  int GetCodColigada() const;
  int GetCodFilial() const { return FCodFilial; }
  void SetCodFilial(int Codigo);
  const QString& GetNomeFilial() const { return FNomeFilial; }
  const QString& GetEstadoFilial() const { return FEstadoFilial; }
  const QString& GetCodTmv() const { return FCodTmv; }
  void SetCodTmv(const QString& Codigo);
  const QString& GetNomeTmv() const { return FNomeTmv; }
  TTMV* Tmv() const { return FTmv; }
  const QString& GetFiltroMov() const { return FFiltroMov; }
  void SetFiltroMov(const QString& Filtro) { FFiltroMov = Filtro; }
  QString GetCodUsuario();
  void SetContextoLista(const QString& Classe, const QString& Mascara, const QString& Mensagem);
  const QString& GetClasseMov() const { return FClasseMov; }
  const QString& GetMascaraTmv() const { return FMascaraTmv; }
  const QString& GetMensagemSemTipos() const { return FMensagemSemTipos; }
  bool GetModoProcessamento() const { return FModoProcessamento; }
  void SetModoProcessamento(bool Ligado);
  bool UsaVersao3() const;
  bool Incluindo() const { return FIncluindo; }
  // A stored movement was opened: no new movement is being inserted any more.
  void EncerraInclusao() { FIncluindo = false; }
  bool PermiteAlterarItens() const { return FPermiteAlterarItens; }
  void SetPermiteAlterarItens(bool Valor) { FPermiteAlterarItens = Valor; }
  bool PermiteMarcarAlterado() const { return FPermiteMarcarAlterado; }
  void SetPermiteMarcarAlterado(bool Valor) { FPermiteMarcarAlterado = Valor; }
  // The movement must be recalculated (set by item rules, consumed by the calculation).
  bool RecalculoPendente() const { return FRecalculoPendente; }
  void SetRecalculoPendente(bool Valor) { FRecalculoPendente = Valor; }
  // While on, deleting an item keeps its return relation.
  void SetMantemRelacaoDevolucao(bool Valor) { FMantemRelacaoDevolucao = Valor; }
  Currency ValorLiquidoInformado() const { return FValorLiquidoInformado; }
  Currency ValorBaseFinanceiro() const { return FValorBaseFinanceiro; }
  const QString& ConsultaProduto() const { return FConsultaProduto; }
  // The movement's financial generator.
  TFinanceiro* Financeiro() const { return FFinanceiro.get(); }
  // The movement accounting generator; DesativaDataSets ends its binding.
  TMDContabil* Contabil() const { return FContabil.get(); }

  // Events (none is required).
  TMovServicoEvento OnMovimentosAbertos;

  // Satellite datasets, save and cancel. The service releases the datasets it opened when it
  // is freed; a module that frees its datasets first releases them before (DesativaDataSets).
  void AtivaDataSets();
  void DesativaDataSets();
  bool SelecionaPrimeiroTipo();
  void Salvar();
  void Cancelar();
  void AtualizaDataSetsContexto(bool IncluiCabecalho);
  void NotificaMovimentosAbertos();

  // Header initialisation, field rules and defaults.
  void InicializaNovoMovimento();
  void AtualizaDataSets();
  void AplicaRegrasCabecalho();
  void AplicaRegrasCampos();
  void AplicaRegrasItem();
  void AplicaRegrasEdicao();
  void AtualizaObrigatoriedades();
  // "FCFODEF" or "TRPR".
  void AplicaPadroesTabela(const QString& Tabela);
  // The defaults of the query, or the type's own without one.
  void CarregaPadroes(TDataSet* Consulta);
  void AcrescentaHistorico(const QString& Texto);
  int FilialContribuinteCredenciado() const;
  void PreparaConsultaItemContrato();
  TQXSQuery* ConsultaItemContrato() const { return FConsultaItemContrato.get(); }
  void VerificaPermissaoInclusao();
  bool PodeAlterarFinanceiro();
  bool PodeAlterarContabilidade();
  bool LoteBloqueiaAlteracao();
  bool MovimentoExportadoContabilidade();
  // The values the filter compares are named parameters in Parametros.
  void FiltroClientesFornecedores(QString& Filtro, QVariantMap& Parametros);
  void FiltroVendedores(QString& Filtro);

  // Items.
  void NumeraNovoItem(TDataSet* Itens);
  void InicializaNovoItem();
  void ConsisteItem();
  void ExcluiItem();
  void RenumerarItens();
  void InicializaContadoresItens();
  void AtualizaObrigatoriedadesItem();
  void FiltraDetalhesItem();
  void SetFiltraDetalhesItem(bool Ligado);
  void MarcaMovAlterado();
  void MarcaItemAlterado();
  int QuantidadeItens() const;
  bool UsaGradeItem() const;
  void InicializaGradeItem();
  void ConsisteCTRC();
  int ProximoSeqCTRC();
  void AjustaCamposCTRC();
  void CriaListaItensOutrosMov();
  void InsereItemOutroMov(int IdMov, int NSeqItmMov, double Preco);
  bool MovimentoOutroInserido(int IdMov) const;
  bool ItemOutroMovInserido(int NSeqItmMovAtual) const;
  TClientDataSet* ListaItensOutrosMov() const { return FListaItensOutrosMov.get(); }
  void FormatoPrecoItem(QString& Mascara);
  void AjustaFormatoPreco();
  // The item counters, for the next new item.
  int ProximoNumeroSequencial() const { return FProximoNumeroSequencial; }
  int ProximoNSeqItmMov() const { return FProximoNSeqItmMov; }
  int ProximoNSeqOrigem() const { return FProximoNSeqOrigem; }
  // The context's call for each deleted item while the movement's changes are applied: the
  // item's fiscal row goes then, in the save's transaction, before the item.
  void ItemExcluidoAplicado(TDataSet* Itens);
  // Installs the item steps above on the item, grid and CTRC datasets of the context.
  void LigaEventosItens();

  // Listing SQL and product lookups.
  QString SQLMovimentos(const QString& Ordem);
  // The header with the names of its party, representative, cost centre, nature and
  // optional tables, up to its FROM (the registries' names first, or the table's columns).
  static QString SQLCabecalhoJuncoes(bool ColunasDaTabelaPrimeiro = false);
  // A condition or order over the header: the header's names that a joined table also has
  // qualified by "TMOV.", the names read from a registry by where they are read.
  static QString QualificaCabecalho(const QString& Texto);
  QString SQLItens(const QString& Ordem) const;
  QString SQLItensVisao(const QString& Ordem) const;
  // The item's values of these two texts are named parameters, given in Parametros; the
  // caller binds them with CODCOLIGADA (and CODTMV).
  QString SQLLotesDisponiveis(const QString& Ordem, QVariantMap& Parametros) const;
  QString SQLNumSerieDisponiveis(QVariantMap& Parametros) const;
  QString SQLCTRC() const;
  QString SQLCTRCEntrada() const;
  int IdPrdPorCodigoItem(const QString& Codigo) const;
  void CodigoProdutoItem(int IdPrd, QString& Codigo) const;
  void DescricaoProdutoItem(int IdPrd, QString& Descricao) const;

  // Opening and locating movements.
  void AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro);
  void AbreMovimentosTipoFilial(const QString& CodTmv, int CodFilial);
  void AbreMovimento(int IdMov);
  bool LocalizaMovimento(int IdMov) const;
  bool LocalizaItem(int IdMov, int NSeqItmMov) const;
  bool LocalizaItemProduto(int IdMov, int IdPrd) const;
  bool LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const;
  void LocalizaTributoMov(int IdMov, const QString& CodTrb) const;
  void LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const;
  bool TipoDiferente(const QString& CodTmv) const { return CodTmv != FCodTmv; }
  bool FilialDiferente(int CodFilial) const { return CodFilial != FCodFilial; }
  bool FiltroDiferente(const QString& Filtro) const { return Filtro != FFiltroMov; }
  bool TipoCarregado() const { return FTmv != nullptr; }
  void CarregaConsultaProduto();

  // Item prices and costs, the product of an item and the defaults the product brings.
  // Fonte: a letter of the price sources, "#" the type's default.
  void BuscaPrecoItem(QChar Fonte);
  void BuscaPrecoPorNome(const QString& Nome);
  // No row leaves the outputs as they were and answers false.
  bool PrecoClienteFornecedor(Currency& Preco, Currency& Desconto, const QString& CodCfo, int CodColCfo, int IdPrd,
                              QString& Moeda) const;
  // The item a copy comes from, for the unit value of the related movement.
  void SetItemCopiado(int IdMov, int NSeqItmMov);
  void ItemCampoAlterado(const QString& FieldName);
  void ProdutoAlterado();
  void CodigoProdutoAlterado(const QString& FieldName);
  void ValorCodigoPrdAlterado();
  int IdPrdPorCodigoAlternativo(const QString& Codigo) const;
  void LimpaProdutoItem();
  void AplicaPadroesProduto();
  void LimpaGradeItem();
  void LimpaLotesItem();
  void LimpaLotesCustoItem();
  void LimpaNumSerieItem();
  void AdicionaGradeItem(int NSeqItmGrd, const QString& CodUnd, Currency Quantidade);
  void DepartamentoItemAlterado();
  void UnidadeBaseProdutoItem(QString& Unidade) const;
  void UnidadeBaseItem(QString& Unidade) const;
  void MarcaRecalculo() { FRecalculoPendente = true; }
  void DesmarcaRecalculo() { FRecalculoPendente = false; }
  // Only for users who may change the movement's accounting.
  void MarcaRecontabilizacao();
  bool Recontabilizar() const { return FRecontabilizar; }
  void SetRecontabilizar(bool Valor) { FRecontabilizar = Valor; }
  // On while the product's prices and defaults are being applied.
  bool AplicandoPadroesProduto() const { return FPadroesProduto; }
  void AplicaDefaultsProduto();
  void AlteraProdutoPorFabricante(const QString& CampoCodigo, const QString& CampoComplemento);
  int IdPrdPorCodigo(const QString& Codigo, const QString& Complemento) const;
  void ProdutoPorCodigoFornecedor(const QString& CodNoForn);
  void AssociaItemContrato();
  void PreparaQueryItemContrato();
  void ConfiguraColunasItemContrato();
  TQXSQuery* ConsultaContratoItem() const { return FConsultaContratoItem.get(); }
  bool PermiteCadastrarUnidade() const;
  // The choice among contract items: answering 1 associates the query's current row.
  std::function<void(TContratoContexto* Contexto, QVariant& Resultado)> OnEscolheItemContrato;
  TMovServicoEvento OnItemContratoAssociado;
  // Bulk edits of the items, processing of selections and their switches.
  void AplicaFatorPreco(Currency Fator);
  void AplicaFatorQuantidade(Currency Fator);
  void AplicaDataEntrega(const QDate& Data);
  void AplicaRegistroExportacao(const QString& Registro, const QDate& Data);
  // Modo "V": Valor is an amount; otherwise a percentage. TipoProduto "A": every kind.
  void AplicaDescontoItens(const QString& TipoProduto, const QString& Modo, Currency Valor);
  void AgrupaItensRepetidos();
  void AjustaPrecoTotalEditavel();
  void QuantidadeItemAlterada();
  bool QuantidadeMenorQueItem(const QString& UnidadeOrigem, const QString& UnidadeDestino, Currency Quantidade) const;
  // Writes, under IdMov, the relation rows that merged items left for the save.
  void GravaRelacoesAgrupadas(int IdMov);
  bool TemRelacoesAgrupadas() const { return !FRelacoesAgrupadas.isEmpty(); }
  void ProcessaMovimentos(TSelectionList* Lista);
  std::unique_ptr<TSelectionList> MovimentosSemCupom(TSelectionList* Lista);
  // Edit permissions: the rights of the current movement lock or unlock the fields of its
  // datasets (DataSetsBloqueaveis, in their order); a locked movement keeps the groups its
  // rights and state allow unlocked.
  void HabilitaEdicaoMovimento();
  void AplicaPermissoesMov();
  void DefinePermissaoEdicao(const QList<TDataSet*>& DataSets, bool Editavel);
  void HabilitaCamposBloqueados(bool Editavel);
  void AplicaEdicaoNumeracao();
  QList<TDataSet*> DataSetsBloqueaveis() const;
  // The movement or part of it may be edited (set by the rules above).
  bool MovimentoEditavel() const { return FMovimentoEditavel; }
  bool DireitoAlterarFinanceiro() const { return FDireitoAlterarFinanceiro; }
  bool DireitoAlterarContabilidade() const { return FDireitoAlterarContabilidade; }

  // Calculation entry, complement statements, payments and other operations.
  void CalculaMovimento();
  void CalculaPesos();
  void SQLInsereComplMov(QString& SQL);
  void SQLAlteraComplMov(QString& SQL);
  void SQLExcluiComplMov(QString& SQL);
  void SQLInsereComplItem(QString& SQL);
  void SQLAlteraComplItem(QString& SQL);
  void SQLExcluiComplItem(QString& SQL);
  void NovoPagamento();
  void FormaPagamentoAlterada();
  void NovoCTRC();
  void PreparaContabilizacaoMovimento(int Parametro);
  void NumeroSerieContrato(QString& Numero);
  void SetValorRecebido(Currency Valor);
  // Item prices are loaded again at the next calculation.
  bool RecarregaPrecos() const { return FRecarregaPrecos; }
  void SetRecarregaPrecos(bool Valor) { FRecarregaPrecos = Valor; }
  // The calculation takes only the marked items.
  bool ItensMarcados() const { return FItensMarcados; }
  void SetItensMarcados(bool Valor) { FItensMarcados = Valor; }
  // The financial entries and the accounting of the movement are stale.
  bool RegeraFinanceiro() const { return FRegeraFinanceiro; }
  void SetRegeraFinanceiro(bool Valor) { FRegeraFinanceiro = Valor; }
  // Field-change rules of the header, the items and the tax rows.
  // Header: the changed field's name, or "RATCCU", "RATDEP", "HISTORICO", "CAMPOSCOMPLMOV".
  void CampoMovAlterado(const QString& FieldName);
  void ClienteAlterado();
  void RepresentanteAlterado();
  void VendedorAlterado();
  void CondicaoPagamentoAlterada();
  void ProjetoAlterado();
  void MunicipioServicoAlterado();
  void DefineMunicipioServico();
  void LocalAlterado();
  void FilialDestinoAlterada();
  void FilialEntregaAlterada();
  void DataEmissaoAlterada();
  void MarcaRegeracaoFinanceiro();
  void ValorFreteAlterado();
  void ValorDescAlterado();
  void ValorDespAlterado();
  void ValorSeguroAlterado();
  void ValorExtra1Alterado();
  void ValorExtra2Alterado();
  void PercFreteAlterado();
  void PercDescAlterado();
  void PercDespAlterado();
  void PercSeguroAlterado();
  void PercExtra1Alterado();
  void PercExtra2Alterado();
  // Items: values, unit price and total, complement and tax rows.
  void DespesaItemAlterada();
  void DescontoItemAlterado();
  void PercDespesaItemAlterada();
  void PercDescontoItemAlterado();
  void TotalItemAlterado();
  void PrecoUnitarioAlterado();
  void ZeraTotalItem();
  void ZeraPrecoUnitarioItem();
  void ComplementoItemAlterado(const QString& FieldName);
  void TributoMovAlterado(const QString& FieldName);
  void TributoItemAlterado(const QString& FieldName);
  void MarcaTributoEditado(TDataSet* Tributos, bool Editado);
  void GravaTributoItem();
  void ResumoTributosItens(QString& Texto);
  // The header fields that affect the financial entries (";"-separated).
  virtual QString CamposAfetamLancamentoServico() const;
  // The first stock location of the branch into Local (when given); false when the branch
  // has none, true also without a branch.
  static bool PreencheLocalUnicoFilial(TField* Filial, TField* Local);
  // A rule's write of a field the type shows read-only: the flag is lifted for the write.
  static void AtribuiDependente(TField* Campo, const QVariant& Valor);
  // Operation natures of the header and the items.
  void NaturezaItemAlterada();
  void NaturezaMovAlterada();
  void AplicaMensagensNatureza();
  void FiltroNaturezaMov(const QString& FieldName, QString& Filtro);
  // FieldName "IDNAT" or "IDNAT2"; chooses the nature when the selector finds one.
  void GetFiltroNaturezaOper(const QString& FieldName, const QString& Extra, QString& Filtro);
  void FiltroNaturezaItem(QString& Filtro);
  void SelecionaNaturezaItem(QString& Filtro);
  void ReinicializaSelecaoNatureza();
  TSelecFiltroNat* SelecFiltroNat() const { return FSelecFiltroNat.get(); }

  // Header defaults and tax rules.
  void AplicaPadroesRetencao();
  bool RetemInss() const;
  bool RetemIrrf() const;
  void ReaplicaNaturezaItens();
  void NaturezaItemPadrao();
  void AplicaPadroesRepresentante();
  void AplicaComissaoVendedor2();
  void AdicionaMensagensNatureza();
  void AdicionaMensagensHistorico();
  void FiltroTarefaProjeto(QString& Texto);
  void LimpaProjetoItem();
  void AtualizaTributosProjeto();
  void CalculaPrazoEntrega();
  bool DeduzMateriaisConstrucao();
  bool DeduzSubempreitada();
  void DefineSituacaoTributaria(int Opcao);
  // Raises when the current tax row's ICMS deferral is not allowed.
  void ValidaDiferimentoTributo(TDataSet* Tributos);
  bool TemDiferimentoIcms();
  void AplicaDescontoProduto();

  // Transport data, labels and presentation of the datasets.
  void SQLTransporte(QString& Texto) const;
  void NovoTransporte();
  void TransporteAlterado(const QString& Campo);
  void AtualizaNaturezasOrigemDestino();
  void AtualizaNaturezasTransporte();
  void ConfiguraRotulosOpcionais();
  void RestauraRotulosOpcionais();
  void ConfiguraCamposTabelasPecuno(TDataSet* DataSet);
  void FormataQuantidadePorUnidade();
  void FiltraItensMarcados();
  void RemoveFiltroItens();
  bool GetFiltroItensMarcados() const { return FFiltroItensMarcados; }
  void SetFiltroItensMarcados(bool Valor);
  void NovoBemItem();
  void NovoPluginItem();
  void GravaItem();
  void AtualizaRegistros();
  void LimpaIndicadores();
  void CalculaFormulaTipoExt(const QString& CodTmv, double& Valor);

  // Histories of the movement and of its items.
  void ExcluiHistoricoMov(bool& Flag);
  void InsereHistoricoMov(bool& Flag, QString& Texto);
  void AlteraHistoricoMov(bool& Flag, QString& Texto);
  bool ExisteHistoricoMov();
  void ExcluiHistoricoItem(bool Flag, int NSeqItmMov);
  void InsereHistoricoItem(bool Flag, int NSeqItmMov, const QString& Texto);
  void AlteraHistoricoItem(bool Flag, int NSeqItmMov, const QString& Texto);
  bool ExisteHistoricoItem(int NSeqItmMov);
  void AjustaTextoHistorico(const QString& Texto, QString& Resultado) const;
  void CarregaHistoricoMov();
  void CarregaHistoricoItens();
  void CopiaHistoricoMov(const QString& NumeroMov, const QString& CodFilial);
  void MarcaHistoricoItemAlterado();

  // Apportionment by cost centre and department: rows of the header and of the current item,
  // the header rows rebuilt from the item rows, value rows following the net value, the
  // customer's default split and the guard against rows of the other kind.
  void AdicionaRateioCCustoMov(const QString& CodCCusto, const QString& Historico, Currency Valor);
  void AdicionaRateioDeptoMov(const QString& CodDepartamento, const QString& Historico, Currency Valor);
  void AdicionaRateioCCustoItem(const QString& CodCCusto, const QString& Historico, Currency Valor);
  void AdicionaRateioDeptoItem(const QString& CodDepartamento, Currency Valor);
  void AdicionaLinhaRateioCCusto(TDataSet* DataSet, const QString& CodCCusto, const QString& Historico, Currency Valor);
  void AdicionaLinhaRateioDepto(TDataSet* DataSet, const QString& CodDepartamento, const QString& Historico,
                                Currency Valor);
  void NovoRateioCCustoMov();
  void NovoRateioDeptoMov();
  void NovoRateioCCustoItem();
  void NovoRateioDeptoItem();
  // Rebuilds the header rows from the item rows; with the one-shot switch on, the item
  // rows are rebuilt even for a kind the type keeps no item rows of.
  void RegeraRateiosMovimento();
  bool ForcaRateioItens() const { return FForcaRateioItens; }
  void SetForcaRateioItens(bool Valor) { FForcaRateioItens = Valor; }
  void AjustaRateioItensPorValor(TDataSet* DataSet);
  void LimpaRateioCCustoMov();
  void LimpaRateioDeptoMov();
  void SomaRateioCCustoItens();
  void SomaRateioDeptoItens();
  void PercentualRateioItem(Currency& Resultado, TDataSet* DataSet, const QString& Coluna);
  void AjustaRateioCCustoValorLiquido();
  void AjustaRateioDeptoValorLiquido();
  void RateioPadraoCCustoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico, Currency Total);
  void RateioPadraoDeptoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico, Currency Total);
  // 1 cost centre, 2 department.
  bool TemRateioMov(int Tipo) const;
  void AjustaVisibilidadeRateio();
  // NSeqItmMov 0: the header table. Tabela is one of the four apportionment tables.
  void VerificaTipoRateio(const QString& Tabela, int IdMov, int NSeqItmMov);
  void LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const;
  void LocalizaRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento) const;
  void LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const;
  void LocalizaRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento) const;
  // Installs the new-row steps on the four apportionment datasets and the clean-up of a
  // cancelled new item on the item dataset.
  void LigaEventosSatelites();

  // Payments of the movement and the answers the service gives the financial generation.
  void GeraPagamentosPorEntrega(int IdFormaPagto);
  void GeraPagamentosCondicao(int IdFormaPagto);
  void DescricaoFormaPagamento(int IdFormaPagto, QString& Texto);
  void MontaCamposAfetamLancamento();
  // The header fields whose change makes the financial entries be generated again.
  QString CamposAfetamLancamento() const;
  // Campo is a whole entry of the ";"-separated Lista, letter case ignored.
  static bool CampoNaLista(const QString& Campo, const QString& Lista);
  // The customer checker of the header rules, created on first use.
  TConsisteCliFor* ConsistenciaCliente();
  void ConectaConsistenciaCliente();
  void DesconectaConsistenciaCliente();
  // Before a header form stores the movement: its party checked when the type's
  // AVICREDITOCLIFOR is "A" (warns) or "B" (bars); the checker raises what it refuses.
  void ConsisteCliForMovimento();
  void ConectaAvisosFinanceiro();
  void DesconectaAvisosFinanceiro();
  // On while the items of a related movement are being removed.
  bool RemovendoItensMovRelacionado() const;
  void SetRemovendoItensMovRelacionado(bool Valor);

  // Product batches and serial numbers of the current item.
  bool ProdutoControlaLote() const;
  bool ProdutoUsaNumSerie() const;
  bool TmvAumentaSaldo() const;
  void SomaQuantidadeGrade();
  void AdicionaLote(int IdLote, Currency Quantidade);
  void ExcluiLote(int IdLote);
  void ValidaQuantidadeLote();
  Currency SomaQuantidadeLotes() const;
  void AjustaLotesQuantidadeItens();
  void ReabreLotesDisponiveis();
  void AtualizaLotesItem();
  void FiltraLotesItem();
  void FormataSaldosLote();
  void IncluiFaixaNumSerie(const QString& Inicio, const QString& Fim);
  void AdicionaFaixaNumSerie(const QString& Inicio, const QString& Fim);
  void AdicionaNumSerieDisponivel();
  void ExcluiNumSerie(const QString& NumSerie);
  void CriaNumSerie(const QString& Inicio, const QString& Fim, bool AdicionaAoItem);
  void ProximoNumSerie(QString& Texto);
  void MascaraNumSerieProduto(QString& Texto) const;
  void FiltroNumSerieLocal(QString& Texto);
  void FiltraNumSerieItem();
  void ReabreNumSerieDisponiveis();
  int ContaNumSerieItem() const;
  Currency QuantidadeUnidadeControle() const;

  // Returns and items taken from other movements.
  void DistribuiValoresDevolucao();
  // NulosIniciais: per value kind (discount, expense, freight, insurance, extra 1, extra 2),
  // the return header's value was null when the distribution began.
  bool SomaValorDevolucaoItem(const QList<bool>& NulosIniciais);
  bool ValorAindaVazio(const QString& CampoValor, const QString& CampoPercentual, const QString& CampoTipo) const;
  void VerificaItemEmCotacao(int IdMov, int NSeqItmMov);
  void VerificaItemAtualEmCotacao();
  void ExcluiItemSelecionado(const QList<TBookmark>& Selecao, int Indice);
  void RemoveItensMovRelacionado();
  void ExcluiRelacaoItem(int IdMovOrigem, int NSeqItmMovOrigem);

  // Links of deleted items and rows of cancelled new items.
  // The context's call for each deleted item while the movement's changes are applied.
  void ExcluiRelacoesItem(TDataSet* Item);
  void DestinoDoItem(TDataSet* Item, int& IdMovDestino, int& CodColDestino);
  void ExcluiRelacaoMovUnica(int IdMovDestino, int CodColDestino);
  void ExcluiLinhasItemNovo();

  // Switches and callbacks the data module hands over for its forms.
  void SetValorLiquidoInformado(Currency Valor) { FValorLiquidoInformado = Valor; }
  // Stored for the forms; no rule of the service reads them.
  bool ConsisteSaldoEstoque() const { return FConsisteSaldoEstoque; }
  void SetConsisteSaldoEstoque(bool Valor) { FConsisteSaldoEstoque = Valor; }
  bool RateioAlterado() const { return FRateioAlterado; }
  void SetRateioAlterado(bool Valor) { FRateioAlterado = Valor; }
  // Forgets the cached type (the next opening loads it again) and the opening event.
  void LimpaTipoMovimento();
  // The header form's calculation callback and the item form's item callback: stored only.
  TMovServicoEvento OnEventoCalculo;
  TMovServicoEvento OnEventoItem;
  // The header form's information and choice callbacks: Informa shows a text through the
  // first; Escolhe hands the second a choice ("Titulo", "Instrucao", "Alarga", "DataSet")
  // and answers its modal result (0 with no form to ask).
  std::function<void(const QString& Texto)> OnMensagem;
  std::function<void(QVariant& Escolha)> OnEscolha;
  void Informa(const QString& Texto) const;
  int Escolhe(const QString& Titulo, const QString& Instrucao, TDataSet* DataSet, bool Alarga = false) const;
  // On while a header form edits the movement.
  bool EdicaoInterativa() const { return FEdicaoInterativa; }
  void SetEdicaoInterativa(bool Valor) { FEdicaoInterativa = Valor; }

private:
  bool FConsisteSaldoEstoque = false;
  bool FEdicaoInterativa = false;
  bool FRateioAlterado = false;
  bool FForcaRateioItens = false;

public:
private:
  // State of the apportionment, payment, batch, return and item-link rules.
  struct TEstadoSatelites;
  TEstadoSatelites& Satelites() const;
  mutable std::shared_ptr<TEstadoSatelites> FSatelites;

public:
  // Accounting and financial runs over selections of movements (IDMOV texts, in order).
  void ExcluiContabilidade(const QStringList& Selecao);
  void GeraContabilidade(const QStringList& Selecao, int Valor);
  void GeraContabilidadeMovimento(int Valor);
  void GeraFinanceiro(const QStringList& Selecao, bool Agrupar);
  // Lista: a parenthesised IDMOV list when grouping.
  bool GeraLancamentosFinanceiro(bool Agrupar, const QString& Lista, Currency Total);
  void CalculaValorBaseFinanceiro(bool Forcar);
  Currency ValorIRMovimento(int IdMov);
  Currency ValorIRMovimentos(const QString& Lista);
  // Accounting date, event and lines of the current movement.
  // The type uses accounting events and the module accounts on-line.
  bool MovimentoAContabilizar();
  // Accounting-event integration is on and the type uses events.
  bool UsaEventoContabil() const;
  bool ResultadoFinanceiro() const { return FResultadoFinanceiro; }
  // A movement's accounting failed during GeraContabilidade: Acao 2 (given) stops the run,
  // any other answer goes on with the movement.
  std::function<void(TMovimentoServ* Servico, const Exception& Erro, int& Acao)> OnErroContabilizacao;
  // The financial entries of a run were generated, with their total.
  std::function<void(TMovimentoServ* Servico, Currency Total)> OnFinanceiroGerado;

protected:
  void DefineCamposServico(TDataSet* Header) override;
  void DefineCamposItemServico(TDataSet* Items) override;
  void DefaultsServico(TDataSet* Header) override;
  void NumeraItem(TDataSet* Items) override { NumeraNovoItem(Items); }

private:
  struct TPadroes;
  void AtribuiPadroes(const TPadroes& P);
  void InicializaEstado();
  void AdicionaTributosMov();
  void AdicionaDadosFiscais();
  void PosicionaHistoricoItem(int NSeqItmMov);
  void FiltraDetalhe(TMovContextoDataSet Indice, const QString& Filtro);
  void ExcluiLinhas(TMovContextoDataSet Indice);
  void ExcluiLinhasDoItem(TMovContextoDataSet Indice, const QVariant& NSeqItmMov);
  void ConsisteCentroCusto(const TField* Campo) const;
  void ConsisteDevolucao();
  void RateioPadraoItem();
  void AtivaDataSet(TDataSet* DataSet, bool Condicao);
  // the service's type, else the one the module defined on the header rules
  TTMV* TipoRegras() const;
  bool RegraTmv(const char* Campo) const;
  int InteiroTmv(const char* Campo) const;
  QString TextoTmv(const char* Campo) const;
  bool EditavelTmv(const char* Campo) const;
  bool TipoDevolveComConsistencia() const;
  QString FiltroLoteItem(QVariantMap& Parametros) const;
  bool Ligado(const QString& Parametro) const;

  TMovimentoContexto* FContexto;
  std::unique_ptr<TClientDataSet> FListaItensOutrosMov;
  std::unique_ptr<TQXSQuery> FConsultaItemContrato;
  std::unique_ptr<TFinanceiro> FFinanceiro;
  std::unique_ptr<TMDContabil> FContabil;
  QString FMensagemSemTipos, FClasseMov, FMascaraTmv;
  QString FCodUsuario, FCodTmv, FNomeFilial, FEstadoFilial, FNomeTmv, FConsultaProduto;
  QString FFiltroMov;
  bool FRecalculoPendente = false;
  bool FIncluindo = false;
  bool FModoProcessamento = false;
  bool FFiltraDetalhesItem = false;
  bool FExcluindoTributosItem = false;
  bool FPermiteAlterarItens = true;
  bool FPermiteMarcarAlterado = true;
  bool FMantemRelacaoDevolucao = false;
  int FProximoNumeroSequencial = 1;
  int FProximoNSeqItmMov = 1;
  int FProximoNSeqOrigem = 1;
  int FProximoSeqCTRC = 1;
  int FCodFilial = 0;
  Currency FValorLiquidoInformado;
  Currency FValorBaseFinanceiro;
  TTMV* FTmv = nullptr;
  // Field rules: quiet assignment to a field of the header or the current item, the
  // read-only flags of a dataset's fields, the value/percentage pairs.
  void AtribuiSemEvento(TMovContextoDataSource Fonte, TField* Campo, const QVariant& Valor);
  QList<bool> LiberaCampos(TDataSet* D);
  void RestauraCampos(TDataSet* D, const QList<bool>& Estado);
  void ParValorAlterado(int Par, bool Valor);
  Currency BaseValoresItem() const;
  void AplicaAliquotasCliente();
  void EscolheLocalFilial(const char* Edicao, const char* Filial, const char* Local, const QString& Mensagem);
  bool FRecontabilizar = false;
  bool FRecarregaPrecos = false;
  // Nature selector of the branch and type; marked-items filter of the items.
  std::unique_ptr<TSelecFiltroNat> FSelecFiltroNat;
  bool FFiltroItensMarcados = false;
  // Runs Acao with the change event of the data source detached (quiet assignment).
  void ExecutaQuieto(TMovContextoDataSource Fonte, const std::function<void()>& Acao);
  void AtribuiQuieto(TMovContextoDataSource Fonte, TField* Campo, const QVariant& Valor);
  QString ColunaHistorico() const;
  // The type's nature inside or outside the state, by the states of the transport's parties.
  void DefineNaturezaPorEstado(const QString& Campo, const QString& Filtro);
  // Accounting and financial runs.
  bool FResultadoFinanceiro = false;
  void VerificaAlteracaoOutroUsuario(const QString& Operacao);
  void AplicaEmTransacao(const std::function<void()>& Passo);
  void EmpilhaFormula(TDataSet* Lancamentos);
  // Datasets opened by AtivaDataSets, released by DesativaDataSets.
  QList<QPointer<TDataSet>> FAtivados;

  // Product of the items.
  struct TProdutoItemAnterior {
    QVariant NSeqItmMov;
    QHash<QString, QVariant> Valores;
  };
  // Writes a field of the current item without coming back into ItemCampoAlterado.
  void AtribuiItemQuieto(const QString& Campo, const QVariant& Valor);
  // The item's value of the field before the change being handled.
  QVariant ValorAnteriorItem(const QString& Campo) const;
  void GuardaValoresItem();
  bool ProdutoTravadoPorCopia() const;
  void DesfazAlteracaoItem(const QString& Campo, const QString& Mensagem);
  void AplicaComissaoProduto();
  void AplicaTributosProduto(TCacheProdutoItem* Produto);
  Currency UltimaCompra(int IdPrd, int CodFilial, bool PorFilial) const;
  std::unique_ptr<TQXSQuery> FConsultaContratoItem;
  TProdutoItemAnterior FItemAnterior;
  int FIdMovCopia = 0;
  int FNSeqItmMovCopia = 0;
  bool FPadroesProduto = false;
  // Bulk edits: the walk over every item, and the relation rows of merged items.
  template <typename F> void PercorreItensLote(F&& Acao);
  QList<QVariantList> FRelacoesAgrupadas;
  // edit permissions and the calculation entry
  void DesbloqueiaCampos(TMovContextoDataSet Indice, std::initializer_list<const char*> Campos);
  void VinculaCalculadora(bool FiltraMarcados);
  void DesvinculaCalculadora();
  QString SQLComplemento(TMovContextoDataSet Indice, const QString& Tabela, bool Alteracao);
  // the service's type, else the module's
  TTMV* TipoAtual() const;
  QString CampoTipo(const char* Campo) const;
  std::unique_ptr<TCalculoMovimento> FCalculo;
  bool FMovimentoEditavel = true;
  bool FDireitoAlterarFinanceiro = false;
  bool FDireitoAlterarContabilidade = false;
  bool FItensMarcados = false;
  bool FRegeraFinanceiro = false;
};

// Some return refers to the service's current movement.
bool MovimentoTemDevolucao(TMovimentoServ* Servico);

// A group of repeated items: the NSEQITMMOV of its first item and the group's total.
class TItemRepetido {
public:
  TItemRepetido(int Chave, Currency Total) : FChave(Chave), FTotal(Total) {}
  void Soma(Currency Valor) { FTotal += Valor; }
  double Total() const { return FTotal.ToDouble(); }
  int Chave() const { return FChave; }

private:
  int FChave;
  Currency FTotal;
};

// Two tax totals, zero on creation.
class TValoresTrb {
public:
  void Soma(Currency Valor1, Currency Valor2)
  {
    Total1 += Valor1;
    Total2 += Valor2;
  }
  Currency Total1;
  Currency Total2;
};
