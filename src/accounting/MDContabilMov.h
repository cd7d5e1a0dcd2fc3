#pragma once
#include "MDContabil.h"
#include <QtCore/QPointer>

class TTMV;

// The accounting generator of movements: knows the header TMOV and its datasets, chooses
// a movement's accounting event and keeps the header's accounting columns in step.
class TMDContabil : public TContabil {
public:
  TMDContabil(const QString& CamposOrigem, int CodColigada = -1) : TContabil(CamposOrigem, CodColigada) {}

  void Inicializa(bool LadoCliente, int CodColigada, const TDataSetsContabil& DataSets) override;
  void Finaliza() override;

  void SetSegundoNumero(bool Valor);
  bool SegundoNumero() const { return FSegundoNumero; }
  void SetHistoricoMov(TDataSet* DataSet) { FHistorico = DataSet; }
  // Binds (or, with nullptr, unbinds) the movement's financial entries.
  void SetLancamentosFinanceiros(TDataSet* Lancamentos);
  // With one binding open, reopens the open line datasets (their hook reads the header's IDMOV).
  void ReabreLancamentos();
  // Sets STATUSEXPORTCONT by the generated lines; raises when the type requires the event.
  void AtualizaStatusExportCont(TDataSet* Cabecalho);

  // Setters the movement preparation uses.
  void SetDataContabil(const QDate& Data) { DataContabil = Data; }

protected:
  void GetCampoNumero(QString& Campo) override;
  void ObtemValorCampo(const QString& Campo, QString& Valor) override;
  void ObtemValorFormula(const QString& CodFrm, int Tipo, Currency& Valor, TDataSet* DataSet) override;
  void SelecionaCampoValor(TDataSet*) override {}

private:
  struct TAbertura {
    QPointer<TDataSet> DataSet;
    TDataSetNotifyEvent Salvo;
  };
  void InstalaAbertura(TDataSet* DataSet);
  QList<TDataSet*> DataSetsLinhas() const;

  bool FSegundoNumero = false;
  QPointer<TDataSet> FHistorico;
  QList<TAbertura> FAberturas;
};

// The origin field list of movements.
QString CamposContabilizacao();
// Prepares a generator for a movement and binds its datasets.
void InicializaContabilMov(TTMV* Tmv, TDataSet* Cabecalho, TDataSet* Itens, TMDContabil* Contabil, TDataSet* Pagamentos,
                           TDataSet* Historico, TDataSet* RatDeptoItm, TDataSet* RatCCustoItm, TDataSet* RatDeptoMov,
                           TDataSet* RatCCustoMov, TDataSet* Rateio, TDataSet* Credito, TDataSet* Debito,
                           TDataSet* Lancamentos = nullptr);
// The event of the movement type, or of the movement's nature (or its reverse nature).
int ObtemEventoNatureza(TTMV* Tmv, const QVariant& IdNat);
// Chooses the movement's event and generates its lines.
void ObtemEventoContabilMov(TTMV* Tmv, TDataSet* Cabecalho, TMDContabil* Contabil, int EventoDefault = 0,
                            int Lote = -1);
// (MovimentoContabilizado is in MDMovRotinas.)
void AtribuiLoteMovimento(const QVariant& Lote, TDataSet* Cabecalho);
bool LoteContabilExiste(const QVariant& CodLote);
bool MovimentoTemLancamentoAtivo(int IdMov);
// Expands the history tags of a template over the movement header.
void ExpandeHistoricoMov(TDataSet* Cabecalho, TDataSet* Historico, const QString& Modelo, QString& Texto);
