#pragma once
#include "PEmLanBase.h"
#include "PEuLancamento.h"
#include "core/Currency.h"
#include "db/TDataSet.h"
#include <QtCore/QString>

class TField;

// The entry data module of generated entries: the entry with its customer/supplier, opened
// empty; display texts of coded fields; the before-post sequence (entry object, document
// number, our-number, journal sequence); and the save of every cached dataset in one
// transaction.
class TfPEmLanFin : public TfPEmLanBase {
  Q_OBJECT
public:
  explicit TfPEmLanFin(QObject* Owner = nullptr);
  ~TfPEmLanFin() override;

  void GetTextoExtra1(QString& Texto) override;
  void GetTextoExtra2(QString& Texto) override;

  bool RecalcularValorLiquidoVisao = false;
  // The entry object's net values already computed.
  TLanValorLiquidoCache* LanValorLiquidoCache();

  virtual void GravaCacheDataSets();
  virtual void RegistraDataSetsSeguranca();
  virtual void CancelaCacheDataSets();
  virtual void GravaLancamentos();

  void DescartaAlteracoes();
  void FinalizaLancamento();
  void PreencheDatasPadrao(TDataSet* DataSet, bool AplicaPrevisao, const QString& CamposInformados);
  void ConsisteRateios();
  // Rescales the VALOR of the rows from the old total to the new value; the last row takes
  // the remainder.
  static void RedistribuiRateio(TDataSet* Rateio, Currency TotalAnterior, Currency ValorNovo);
  void GeraCodigoBarras(TDataSet* Query);
  void GeraNossoNumero(TDataSet* Query);

  // Display texts of the coded fields.
  static QString TextoCNABStatus(const QVariant& Valor);
  static QString TextoSimNao(const QVariant& Valor);
  static QString TextoBaixaAutorizada(const QVariant& Valor);
  static QString TextoMesCompetencia(const QVariant& Valor);
  static QVariant ValorMesCompetencia(const QString& Texto);
  // The our-number with the entry's identifier at position Posicao (1-based) over Tamanho
  // characters, zero-filled when the parameters ask for it.
  static QString NossoNumeroComId(const QString& Atual, int IdLan, int Posicao, int Tamanho, bool Zeros);

protected:
  // The entry query from the two texts, opened empty.
  void MontaSQLVazio();
  virtual void qLanBeforePostFin(TDataSet* D);
  virtual void qLanCODTDOValidate(TField* F);
  void ConfiguraCamposFin(TDataSet* D);
  void NomeRateio(TDataSet* D, bool CCusto);
  // A new entry's our-number takes its identifier where the bank layout carries it.
  void CompletaNossoNumero(TDataSet* D);
  TDataSetNotifyEvent FAntesGravarBase;
  bool FPreencheLancamento = true;
  bool FNumeraDocumento = true;
};
