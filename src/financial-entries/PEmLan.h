#pragma once
#include "PEmLanBase.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <functional>
#include <QtCore/QVariant>

// Failures while the withholding entries of a saved entry are generated.
class EIRRF : public Exception {
public:
  using Exception::Exception;
};
class EINSS : public Exception {
public:
  using Exception::Exception;
};

// The entry data module without a form: the entry with its customer/supplier, the display
// texts of coded fields, the save of a new entry with its withholding entries and the save
// of all datasets, each in one transaction.
class TfPEmLan : public TfPEmLanBase {
  Q_OBJECT
public:
  explicit TfPEmLan(QObject* Owner = nullptr);
  ~TfPEmLan() override;

  void GetTextoExtra1(QString& Texto) override;
  void GetTextoExtra2(QString& Texto) override;
  void AbreLancamento(int Coligada, int IdLan) override;

  bool RecalcularValorLiquidoVisao = false;
  bool ConsisteCliFor = true;
  bool NumeraPorTipoDocumento = true;

  // Opens (closes) the datasets that the module parameters put in use.
  void AtivaDataSets();
  // The entries of the list the module is made for (cancelled or deleted together), when
  // known: the entry query opens empty by the statement that reads them (AbreVazioComoLista).
  void SetListaPrevista(qsizetype Ids) { FListaPrevista = Ids; }
  void DesativaDataSets();
  // Also the module's own flags back to those it was made with, and the entry query back on no
  // entry; false as well once its datasets were offered to the record restrictions.
  bool Reinicia() override;
  bool PodeAlterarCampo(const QString& Campo) const;
  void DescartaAlteracoes();
  void ConsisteInclusao();
  void ConsisteAlteracao();
  void GravaInclusao();
  void GravaLancamentos();
  void AplicaAtualizacoesDataSets();
  void DefaultDatas(TDataSet* DataSet, bool Novo, const QString& Campos);
  void DefaultCodReceita(TDataSet* DataSet);
  void CompletaRateio();
  void RateiaCCusto(const QString& CodCCusto, Currency Valor);
  void RateiaDepto(const QString& CodDepartamento, Currency Valor);
  static void ReproporcionaRateio(TDataSet* DataSet, Currency ValorAnterior, Currency ValorNovo);
  void CalculaINSS(TDataSet* DataSet);
  void CalculaIRRF(TDataSet* DataSet);
  // The entry and its apportionments offered to the users' record restrictions.
  void RegistraDataSetsFiltro();
  // Reverses the current entry's accounting in a lot (-1: the parameters' reversal lot).
  void EstornaContabilizacao(int Lote, const QString& Texto);
  // The tax rows of the current entry of Lancamentos rebuilt from Base.
  void RecalculaTributos(TDataSet* Lancamentos, TDataSet* Tributos, Currency Base);

  // Display texts of the coded entry fields.
  static QString TextoCNABStatus(const QVariant& Valor);
  static QString TextoSimNao(const QVariant& Valor);
  static QString TextoBaixaAutorizada(const QVariant& Valor);
  static QString TextoMesCompetencia(const QVariant& Valor);
  // The typed month and year ("05/2024") as the first of that month; null for the empty mask.
  static QVariant ValorMesCompetencia(const QString& Texto);
  // Combines a withholding classification with the entry's current one (5 and 9 give 10).
  static int CombinaClassificacao(int Atual, int Nova);

  // Generation of the withholding entries of the entry just applied (income tax, INSS of
  // the employee and of the employer, SEST/SENAT); without one installed, the entry object's
  // payment entries.
  using TGeradorRetencao = std::function<void(TfPEmLan* Modulo, int Tipo)>;
  static void SetGeradorRetencao(const TGeradorRetencao& Gerador);
  // What a cost-centre share reads of its cost centre's name (empty: no such cost centre),
  // known already from a read of the operation under way.
  static void GuardaNomeCCusto(const QVariant& Coligada, const QVariant& CodCCusto, const QVariantList& Linha);
  Currency ValorINSSEmpregado, ValorINSSEmpregador, ValorSestSenat;
  // The entries written besides the saved ones by the withholdings' generation and the paired
  // entry's event, counted over the module's life.
  int RetencoesGravadas = 0;

private:
  void ConfiguraCampos(TDataSet* D);
  void qLanBeforePostLan(TDataSet* D);
  void NomeRateio(TDataSet* D, bool CCusto);
  void CalculaRetencoes();
  void GeraRetencoes();
  void SalvaGerado(int IdPrincipal);
  void LimpaSomenteLeitura();
  bool SemLancamento() const;
  TDataSetNotifyEvent FAntesGravarBase;
  // the statement by key the entry query opens with for no entry
  QStringList FSqlNenhum;
  bool FDataSetsFiltro = false;
  qsizetype FListaPrevista = 0;
};
