#pragma once
#include "PEDadosApp.h"
#include "PEuCalc.h"
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class QObject;
class TClientDataSet;
class TDataSet;
class TDataSetsLanMembros;

// The values work table of a settlement: one row that the settlement forms show and edit.
TClientDataSet* CriaWtValores(QObject* Owner);

// What a settlement cash-statement line is made of.
struct TDadosExtrato {
  int CodColCxa = 0;
  QString CodCxa;
  QDate Data;
  QDate DataCompensacao;  // null: the working date
  Currency Valor;
};

// The settlement engine of one entry: it checks whether the current row of the entry
// dataset may be settled, fills its settlement columns and values, prepares the
// cash-statement line in the statement dataset and posts the row. It writes nothing to the
// database: its owner saves the rows it leaves and cancels them when it raises.
class TBaixa {
public:
  // Lan, CDSTrbLan and wtValores belong to the caller.
  TBaixa(TDataSetsLanMembros* Lan, TDataSet* CDSTrbLan, TDataSet* wtValores);
  ~TBaixa();
  TBaixa(const TBaixa&) = delete;
  TBaixa& operator=(const TBaixa&) = delete;

  // The settlement request, copied in by the owner before each settlement.
  QDate FDataBaixa;
  int FCodColCxa = 0;
  QString FCodCxa;
  int FCodBaixa = 2;
  int FCodEventoBaixa = 0;
  bool FCompensaExtrato = true;
  Currency FValorBaixa;
  Currency FDescontoInformado, FJurosInformado, FMultaInformada;
  // The discount, interest and fine given stand as given, zero included, instead of those
  // computed at the date.
  bool FValoresInformadosFixos = false;
  Currency FValorOpInformado[8];
  QString FNumContabilBx;
  QDate FDataContabilizBx;
  int FDestinoExcesso = -1;
  int FDestinoFalta = -1;
  QDate FVencimentoParcela;
  QString FTipoDocParcela, FNumeroDocParcela;
  QString FNumeroCheque;
  QString FHistoricoPadrao;
  int FIdXCx = 0;
  int FCodColXCx = 0;
  Currency FDiferencaAcordo;
  bool FGeraParcela = false;
  // The compensation date given to the settlement (a cheque compensation gives one).
  QDate FDataCompensacao;

  // Set by the owner after creation.
  TClientDataSet* FCacheTDO = nullptr;
  std::function<void(int IdLan)> FAbreLancamento;
  std::function<void(bool Flag)> FGravaLancamento;
  std::function<void(bool Flag)> FGeraRetencao;

  TSetNotifyEvents* Eventos() const { return FEventos.get(); }

  // Working state of one settlement.
  TValoresLan FValoresLan;
  Currency FDifBxParcial;
  QString FMoedaBaixa = QStringLiteral("R$");
  int FRespostaCompensacao = 6;
  int FTipoBaixaParcialVinculo = 0;
  Currency FValorLiquidoAntes, FValorTributosAntes;

  // Whether the entry of DataSet may be settled; raises the first rule it breaks.
  void TestaSeLanPodeSerBaixado(TDataSet* DataSet, bool TestaVinculos, bool IgnoraDescontado);
  QDate DataBaixaPadrao(TDataSet* DataSet, bool AjustaDiaUtil);

  // Settles the current entry row and leaves it posted.
  void BaixaLancamentoSemCheque(bool GeraExtrato, bool Acordo);
  void BaixaLancamentosCheque(bool Unico);
  void BaixaLancamentoCheque();
  void CompensaChequeParcial();
  void ConsisteExtrato();
  void AtribuiCamposBaixa(bool& ValoresAjustados, bool PeloCheque, bool Acordo, bool Parcial);
  void GeraContabilBaixa(bool ValoresAjustados);
  void ConsisteCamposBaixa();
  void NotificaBaixaLancamento();

  bool PagoPorCheque(TDataSet* DataSet = nullptr);
  bool TemChequeParcial();
  bool EhDevolucao(TDataSet* DataSet);
  bool EhAdiantamento(TDataSet* DataSet);
  bool EhNotaCredito(TDataSet* DataSet);
  bool EhDevolucaoVinculada(TDataSet* DataSet);
  bool EhAdiantamentoVinculado(TDataSet* DataSet);
  bool PermiteBaixa(bool AsOrigem, bool AsRelacionado);
  void DesbloqueiaCamposLancamento();
  void IncluiRelacaoLan(int IdLan, int IdLanRel, int TipoRel);
  void ConsisteMoedaAdiantamentos(TDataSet* DataSet);

  // Values.
  void CalculaValoresBaixa(bool CalculaJuros, bool CalculaDesconto, bool RespeitaIndexador);
  void AplicaValoresInformados();
  void AplicaValorBaixa();
  void AbsorveDiferencaValor();
  void AplicaDiferencaAcordo();
  void ReinicializaValores(bool CalculaDesconto);
  void GravaValores();
  void CarregaValores();
  void CarregaValoresBaixa();
  void CalculaDifBxParcial(bool Recalcula);
  void RecalculaJurosDescontos();
  bool TemBaixaParcial();
  Currency GetValorLiquido(const QDate& Data);
  Currency GetValorTributos(const QDate& Data);
  void AntesGravarBaixa();
  void RedistribuiRateios();
  void AtualizaFatura();
  void AtualizaMovimentosFatura();

  // Transfer entries of the settled receivable: their values and due dates follow the
  // settlement; the IDLAN of each one touched is added to Repasses (as text, once).
  void AjustaVlrRepasse(QStringList& Repasses);
  // Makes the inserted copy of a transfer entry (current row of the entry dataset) a new one.
  void PreparaLancamentoRepasse();
  // The due date of a transfer's source entry under the policies of its FREPASSE row.
  QDate DataVencimentoRepasse(TDataSet* Repasse, const QDate& DataBaixa, const QDate& DataVencimento);

  // The statement line.
  void GeraExtratoBaixa();
  void InsereExtratoBaixa(const TDadosExtrato& Dados);
  QString NumeroDocumentoExtrato();

  // The remainder of a partial settlement: fills the inserted row of the entry dataset from
  // the source entry's row (Origem) without posting it; true when the remainder is on the
  // other side (payable/receivable) than the source.
  bool PreparaParcelaBaixaParcial(TDataSet* Origem, int IdLanOrigem);
  // Whether the remainder just filled still needs its own statement line.
  bool GeraExtratoParcela();

private:
  TDataSet* Lan() const;
  int Decimais() const;
  Currency Arredonda(Currency Valor) const;
  QString Formata(Currency Valor) const;
  int TipoDoc(TDataSet* DataSet);
  void EditaLanEValores();
  void PostaLanEValores();
  void VerificaVinculos(bool ComNotaCredito);
  void GeraRetencaoNaBaixa();
  bool DeveContabilizar();
  void SomaValorOp(int N, Currency Valor);

  TDataSetsLanMembros* FLan;
  TDataSet* FCDSTrbLan;
  TDataSet* FValores;
  std::unique_ptr<TSetNotifyEvents> FEventos;
};
