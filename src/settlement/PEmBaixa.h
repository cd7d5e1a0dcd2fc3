#pragma once
#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "core/Currency.h"
#include "db/TDataSet.h"
#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TClientDataSet;
class TDataSet;
class TDadosBaixa;
class TfPEmXCx;
class TSetNotifyEvents;

// The data module in which entries are settled: it opens an entry (or the entries of one
// statement line), has the engine settle it into the cached rows and writes entry,
// statement line, transfer entries and remainder in one transaction.
class TfPEmBaixa : public TfPEmLanBase {
  Q_OBJECT
public:
  explicit TfPEmBaixa(QObject* Owner = nullptr);
  ~TfPEmBaixa() override;

  // Base module slots.
  void AposGravar(TUpdateKind UpdateKind) override;
  void GetTextoExtra1(QString& Texto) override;
  void GetTextoExtra2(QString& Texto) override;
  void AbreLancamento(int Coligada, int IdLan) override;
  void CopiaLancamentoAtual() override;
  void CopiaLancamentoPorId(int IdLan) override;
  void RecarregaLancamentos() override;

  TBaixa* Baixa() const { return FBaixa.get(); }
  TClientDataSet* wtValores = nullptr;
  // Buffers of the statement lines and of the tax rows of a settlement (never written).
  TQXSQuery* cdsXCx = nullptr;
  TQXSQuery* CDSTrbLan = nullptr;

  // Settles the record's entry; an entry that is not open is left alone.
  void ExecutaBaixa(TDadosBaixa* Dados);
  // Settles the entries paid by a compensated cheque line (Unico: one entry, partial cheque).
  void BaixaPorCheque(TDadosBaixa* Dados, bool Unico);
  // Opens the entry in the current company and has the engine check that it may be settled.
  void VerificaLancamento(int IdLan);
  void PreparaBaixa();
  void SetGeraParcela(bool Valor);
  // Writes all pending changes; the flag skips this module's after-save step.
  void GravaLancamentos(bool SemPosGravacao);
  void CancelaAtualizacoes();
  // Opens an entry with the entries pointing to it, or (IdLan 0) the entries of the
  // engine's statement line.
  void AbreLancamentosVinculados(int IdLan, bool NotaCredito, bool ComDevolucoes);
  void GravaBaixa(bool Cheque, bool Varios, bool GeraExtrato);
  void GeraExtratos(bool GeraExtrato, bool Varios);
  void GeraParcelaBaixaParcial();
  // The payment entries of the taxes withheld at the settlement of the entries open.
  void GeraLancamentosTributos();
  // Settles the entries the settled credit note (current entry) pays.
  void BaixaNotaCredito();

  // Reverses the settlement of an entry, or (IdLan 0) of the entries of a statement line.
  void CancelaBaixa(int IdLan, bool ReverteExtrato, int CodColXCx, int IdXCx,
                    const std::function<bool(const QString& Mensagem)>& AoInconsistencia, int TamanhoLote,
                    const QString& TextoContabil, bool FlagContabil, const QDate& DataContabil);
  void CancelaExtratosBaixa(bool ReverteExtrato);
  // Splits the transfer entries touched by the last run.
  void RegeraRepasses();

  void SetValorVinculo(Currency Valor);
  void SetMoedaVinculo(const QString& Moeda);
  void SetDataBaixa(const QDate& Data);
  void SetDataCompensacao(const QDate& Data);
  TSetNotifyEvents* GetEventos() const;
  void SetEventos(TSetNotifyEvents* Eventos);

  QStringList Repasses;
  QStringList LancamentosGerados;
  QStringList LancamentosCancelados;
  QStringList MensagensNotaCredito;
  // Journal code and sequence of the settlement (Portuguese edition).
  QString DiarioBaixa, SeqDiarioBaixa;
  bool SemPosGravacao = false;
  int IdLanCopiado = 0;

private:
  void CopiaDadosBaixa(TDadosBaixa* Dados);
  void FiltraLancamentoAtual();
  void qLanBeforePostBaixa(TDataSet* D);
  void qLanAfterScrollBaixa(TDataSet* D);
  void AtivaDataSets();
  void DesativaDataSets();
  QList<TDataSet*> DataSetsUsados() const;
  void RecusaNaoDisponivel();
  // One read tells which of the entry's details hold no row: its opening opens them empty.
  void MarcaDetalhesVazios(int IdLan);
  void DescartaFalha();
  // Claims the settled entries inside the open transaction: each must still be open.
  bool ReivindicaLancamentos(bool Varios, bool PelaGravacao);
  void CompensaExtratosCheque();
  void CopiaTributosParcela(int IdLan);
  void CompletaDadosParcela(TDataSet* Origem);
  void GeraLancamentosTributosLan(int IdLan);

  std::unique_ptr<TBaixa> FBaixa;
  TfPEmXCx* FXCx = nullptr;
  bool FConjunto = false;
  QStringList FSqlDetalhes;
  // the details of one entry each, with the table and the statement they read it by
  struct TDetalhe {
    TQXSQuery* DataSet;
    QString Tabela, Texto;
  };
  QList<TDetalhe> FDetalhes;
  TQXSQuery* FMarcaDetalhes = nullptr;  // the read of MarcaDetalhesVazios
  TDataSetNotifyEvent FRolagemBase;
  QList<TDataSet*> FUsados;  // taken by the last AtivaDataSets
  Currency FValorVinculo;
  QString FMoedaVinculo;
};

// The one live settlement engine (null while no settlement module lives).
TBaixa* BaixaAtual();
