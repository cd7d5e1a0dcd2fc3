#pragma once
#include "MDtArrayOfDataSets.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <array>
#include <functional>
#include <memory>

class TDataSet;
class TDataSource;
class TTMV;

using TItemExcluidoEvent = std::function<void(TDataSet* Itens)>;

// The datasets of one movement, reached and saved together. It owns the two arrays, not
// their members. The dataset array holds, in this order:
enum TMovContextoDataSet {
  mcTMov,
  mcTItmMov,
  mcTItensVisao,
  mcTTrbMov,
  mcTTrbItmMov,
  mcTItmMovGrd,
  mcTPagamento,
  mcTMovHistorico,
  mcTItemHistorico,
  mcTMovContDeb,
  mcTMovContCred,
  mcTMovContRat,
  mcTMovRatCCu,
  mcTMovRatDep,
  mcTMovCompl,
  mcTItmMovCompl,
  mccdsHSTMOV,
  mccdsHSTITEM,
  mcTMovTransfFat,
  mcTFormaPagamento,
  mcTLotePrd,
  mcTItmLotePrd,
  mcTCTRC,
  mcqRelMovDevolucao,
  mcqRelItmMovDevolucao,
  mcTItmMovRatCCu,
  mcTItmMovRatDep,
  mcTItensContratoVisao,
  mcTItmNumSerie,
  mcTNumSerieDisp,
  mcTItemMovBEM,
  mcTMovDispSeg,
  mcTPlugin,
  mcTResumoTrbIt,
  mcTCTRCMOV,
  mcTNFTerceiros,
  mcTCTRCInfEntrada,
  mcTMovTransp,
  mcTItemCupom,
  mcVEPI,
  mcVHistEPI,
  mcTMovFiscal,
  mcTNFE,
  mcTMovNormaReferenciada,
  mcTComponenteCarga,
  mcTItmLotePepsUeps,
  mcNumDataSets
};
// and the data-source array:
enum TMovContextoDataSource {
  mcdsMov,
  mcdsItem,
  mcdsTrbMov,
  mcdsTrbItem,
  mcdsMovCompl,
  mcdsItmMovCompl,
  mcNumDataSources
};

class TMovimentoContexto {
public:
  TMovimentoContexto(std::unique_ptr<TaDataSets> DataSets, std::unique_ptr<TaDataSources> DataSources);
  virtual ~TMovimentoContexto();
  TMovimentoContexto(const TMovimentoContexto&) = delete;
  TMovimentoContexto& operator=(const TMovimentoContexto&) = delete;

  TDataSet* DataSet(TMovContextoDataSet Indice) const { return FDataSets[size_t(Indice)]; }
  TDataSource* DataSource(TMovContextoDataSource Indice) const { return FDataSources[size_t(Indice)]; }
  TDataSet* TMov() const { return DataSet(mcTMov); }
  TDataSet* TItmMov() const { return DataSet(mcTItmMov); }
  // True when the dataset is one of those kept filtered to the current item.
  static bool DataSetDetalhe(int Indice);

  // Applies the cached updates of the movement: deletions last to first, then inserts and
  // changes first to last. Filters, calculated fields and scroll events come back also
  // when an error escapes; nothing is rolled back here.
  void AplicaAtualizacoes();
  // After the database commit, first to last.
  void ConfirmaAtualizacoes();
  // Last to first: the cached updates and then any edit in progress.
  void CancelaAtualizacoes();
  // Posts every open edit from the last dataset down to index 1, and the header too when
  // IncluiCabecalho.
  void PostaDataSets(bool IncluiCabecalho);

  void SetOnItemExcluido(const TItemExcluidoEvent& Evento) { FOnItemExcluido = Evento; }
  bool AplicandoExclusoes() const { return FAplicandoExclusoes; }
  bool GeraLog() const { return FGeraLog; }

private:
  void AplicaAtualizacoesInterno();
  void NotificaItensExcluidos();
  void AplicaDataSet(TDataSet* D);
  QList<TDataSet*> ComAtualizacoes() const;

  std::unique_ptr<TaDataSets> FArrayDataSets;
  std::unique_ptr<TaDataSources> FArrayDataSources;
  std::array<TDataSet*, mcNumDataSets> FDataSets{};
  std::array<TDataSource*, mcNumDataSources> FDataSources{};
  TItemExcluidoEvent FOnItemExcluido;
  bool FAplicandoExclusoes = false;
  bool FGeraLog = false;
};

// What the billing service hands to the movement list to open the edit form in billing mode.
class TFaturamentoContexto {
public:
  TTMV* TipoMovDestino = nullptr;
  TTMV* TipoMovOrigem = nullptr;
  QString Mensagem;
  // "D", "F" or "M".
  QString Modo;
};

// The choice of a contract item for a movement.
class TContratoContexto {
public:
  explicit TContratoContexto(TDataSet* Candidatos = nullptr);
  QString Titulo;
  QString Pergunta;
  TDataSet* DataSet = nullptr;
  bool Confirmado = false;
};
