#pragma once
#include "MDMovimentoServico.h"
#include "MDuMovContexto.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TClientDataSet;
class TFinanceiro;
class TMDContabil;
class TDataSource;
class TField;
class TQXSQuery;
class TTMV;

// A movement service event: the receiver's answer comes back in Resultado.
using TMovServicoEvento = std::function<void(int Codigo, QVariant& Resultado)>;

// The movement service of the movement data module: the type, branch and list filter it
// works on, the opening of the movements and of the type's satellite datasets, the header
// defaults, the items (numbering, checks, deletion, taken items), the listing SQL and the
// save and cancel steps. Its datasets belong to the module and reach it through the
// movement context.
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
  void PreparaContabilizacaoMovimento(int Parametro);
  // The type uses accounting events and the module accounts on-line.
  bool MovimentoAContabilizar();
  // Accounting-event integration is on and the type uses events.
  bool UsaEventoContabil() const;
  bool Recontabilizar() const { return FRecontabilizar; }
  void SetRecontabilizar(bool Valor) { FRecontabilizar = Valor; }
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
  // Accounting and financial runs.
  bool FRecontabilizar = false;
  bool FResultadoFinanceiro = false;
  void VerificaAlteracaoOutroUsuario(const QString& Operacao);
  void AplicaEmTransacao(const std::function<void()>& Passo);
  void EmpilhaFormula(TDataSet* Lancamentos);
  // Datasets opened by AtivaDataSets, released by DesativaDataSets.
  QList<QPointer<TDataSet>> FAtivados;
};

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
