#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TDataSet;
class TdmMovimento;
class TMovimentoContexto;

// Builds and changes a movement and its rows by program through a movement data module,
// so that its field events, defaults, rules and save apply. Field names and values wait in
// a pending list (or are given explicitly) until one row operation puts its dataset into
// insert or edit, assigns them through the fields and posts the row. A failed operation
// cancels the movement in the module and leaves the object ready for the next one.
class TInsMov {
public:
  // Without the global module, the object makes and owns a module of its own.
  explicit TInsMov(bool UsaModuloGlobal);
  ~TInsMov();
  TInsMov(const TInsMov&) = delete;
  TInsMov& operator=(const TInsMov&) = delete;

  TdmMovimento* Modulo() const { return FModulo; }
  bool EmEdicao() const { return FEmEdicao; }

  // The pending list.
  void AdicionaCampo(const QString& Nome, const QVariant& Valor);
  void LimpaCampos();
  QString Campos() const { return FCampos; }
  QVariantList Valores() const { return FValores; }
  // The pending value of the name (any case); NULL when absent.
  QVariant ValorCampo(const QString& Nome) const;
  // The current value of the field in the dataset of the table; an unknown table leaves
  // Valor untouched.
  void ValorCampoTabela(const QString& Tabela, const QString& Campo, QVariant& Valor) const;

  // Opening, saving and the module's switches.
  void AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro);
  void AbreMovimento(int IdMov);
  void AbreMovimentoRenumera(int IdMov);
  void GravaMovimento();
  void CancelaMovimento();
  void PostaPendentes(bool IncluiCabecalho);
  void AtualizaValorRecebido();
  void PreparaFiltrosNatureza();
  TMovimentoContexto* GetContexto() const;
  quint8 GetModoOperacao() const;
  void SetModoOperacao(quint8 Modo);
  bool GetPermiteAlterarItens() const;
  void SetPermiteAlterarItens(bool Valor);
  QString GetFiltroMov() const;
  Currency GetValorBaseFinanceiro() const;
  // One-shot: the module's next recalculation rebuilds the item shares even when the type
  // has none.
  void SetForcaRateioItens(bool Valor);

  // Locates: each positions its table's dataset on the row found.
  void VerificaModoProcessamento() const;
  bool LocalizaItem(int IdMov, int NSeqItmMov) const;
  bool LocalizaItemProduto(int IdMov, int IdPrd) const;
  bool LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const;
  void LocalizaTributoMov(int IdMov, const QString& CodTrb) const;
  void LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const;
  void LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const;
  void LocalizaRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento) const;
  void LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const;
  void LocalizaRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento) const;

  // Row operations: the first form takes the names (joined by ";") and values, the second
  // the pending list and does nothing when it is empty (those with a result answer -1).
  int InsereMovimento(const QString& Campos, const QVariantList& Valores);
  int InsereMovimento();
  int AlteraMovimento(int IdMov, const QString& Campos, const QVariantList& Valores);
  int AlteraMovimento(int IdMov);
  int InsereItem(const QString& Campos, const QVariantList& Valores);
  int InsereItem();
  int AlteraItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  int AlteraItem(int IdMov, int NSeqItmMov);
  int ExcluiItem(int IdMov, int NSeqItmMov);
  void InsereItemGrade(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void InsereItemGrade(int IdMov, int NSeqItmMov);
  void InsereNumeroSerie(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void InsereNumeroSerie(int IdMov, int NSeqItmMov);
  void InsereLoteItem(const QString& Campos, const QVariantList& Valores);
  void InsereLoteItem();
  void InsereLoteNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void InsereLoteNoItem(int IdMov, int NSeqItmMov);
  void AlteraLoteItem(int IdMov, int NSeqItmMov, int IdLote, const QString& Campos, const QVariantList& Valores);
  void AlteraLoteItem(int IdMov, int NSeqItmMov, int IdLote);
  void AlteraTributoMov(int IdMov, const QString& CodTrb, const QString& Campos, const QVariantList& Valores);
  void AlteraTributoMov(int IdMov, const QString& CodTrb);
  void AlteraTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb, const QString& Campos,
                         const QVariantList& Valores);
  void AlteraTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb);
  void InsereRateioCCustoMov(const QString& Campos, const QVariantList& Valores);
  void InsereRateioCCustoMov();
  void AlteraRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Campos, const QVariantList& Valores);
  void AlteraRateioCCustoMov(int IdMov, const QString& CodCCusto);
  void InsereRateioDepMov(const QString& Campos, const QVariantList& Valores);
  void InsereRateioDepMov();
  void AlteraRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento, const QString& Campos,
                          const QVariantList& Valores);
  void AlteraRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento);
  void InsereRateioCCustoItem(const QString& Campos, const QVariantList& Valores);
  void InsereRateioCCustoItem();
  void InsereRateioCCustoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void InsereRateioCCustoNoItem(int IdMov, int NSeqItmMov);
  void AlteraRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto, const QString& Campos,
                              const QVariantList& Valores);
  void AlteraRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto);
  void ExcluiRateiosCCustoItem(int IdMov, int NSeqItmMov);
  void InsereRateioDepItem(const QString& Campos, const QVariantList& Valores);
  void InsereRateioDepItem();
  void InsereRateioDepNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void InsereRateioDepNoItem(int IdMov, int NSeqItmMov);
  void AlteraRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento,
                           const QString& Campos, const QVariantList& Valores);
  void AlteraRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento);
  void ExcluiRateiosDepItem(int IdMov, int NSeqItmMov);
  void AlteraComplementoMov(const QString& Campos, const QVariantList& Valores);
  void AlteraComplementoMov();
  void AlteraComplementoItem(const QString& Campos, const QVariantList& Valores);
  void AlteraComplementoItem();
  void AlteraComplementoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void AlteraComplementoNoItem(int IdMov, int NSeqItmMov);
  void AlteraHistoricoMov(const QString& Campos, const QVariantList& Valores);
  void AlteraHistoricoMov();
  void AlteraHistoricoItem(const QString& Campos, const QVariantList& Valores);
  void AlteraHistoricoItem();
  void AlteraHistoricoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
  void AlteraHistoricoNoItem(int IdMov, int NSeqItmMov);
  void InserePagamento(const QString& Campos, const QVariantList& Valores);
  void InserePagamento();
  // Relation rows, written at once through the movement core's writers (companies: the
  // session's); names other than the table's columns raise.
  void InsereRelacaoMov(const QString& Campos, const QVariantList& Valores);
  void InsereRelacaoMov();
  void InsereRelacaoItem(const QString& Campos, const QVariantList& Valores);
  void InsereRelacaoItem();
  void InsereNotaTerceiros(const QString& Campos, const QVariantList& Valores);
  void InsereNotaTerceiros();
  void InsereTransporte(const QString& Campos, const QVariantList& Valores);
  void InsereTransporte();

  // Assigns the names' values through the fields of the dataset (read-only lifted while
  // assigning); a name the dataset lacks raises.
  static void AtribuiCampos(TDataSet* DataSet, const QString& Campos, const QVariantList& Valores);

private:
  TDataSet* DataSet(int Indice) const;
  TDataSet* TMov() const;
  TDataSet* TItmMov() const;
  void VerificaEdicao(TDataSet* DataSet, const QString& Rotulo) const;
  // Ends the edit, cancels the module's changes; the caller raises again.
  void Falha();
  template <class F> auto Executa(F Operacao) -> decltype(Operacao());
  void DefineTipoFilial(const QString& CodTmv, int CodFilial);
  void ReiniciaProcessamento();
  void EditaCabecalho(const QString& Campos, const QVariantList& Valores, bool Novo);
  void LocalizaItemOuFalha(int IdMov, int NSeqItmMov) const;
  // Inserts (or edits, when Editar) a row of the dataset with the values and posts it.
  void GravaLinha(TDataSet* D, bool Editar, const QString& Campos, const QVariantList& Valores);
  void EditaLinhaDoItem(TDataSet* D, const QString& Rotulo, const QString& Coluna, const QString& Campos,
                        const QVariantList& Valores, bool Historico);
  void AplicaRegrasItens();

  bool FUsaModuloGlobal;
  bool FAbriuCabecalho = false;
  bool FEmEdicao = false;
  QString FCampos;
  QVariantList FValores;
  std::unique_ptr<TdmMovimento> FProprio;
  TdmMovimento* FModulo = nullptr;
};
