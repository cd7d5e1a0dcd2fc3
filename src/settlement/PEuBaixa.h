#pragma once
#include "PEDadosApp.h"
#include "PEuCalc.h"
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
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
  // The INCOUBX that the owner gives new accounting lines: settlement lines while the engine
  // generates the settlement's accounting.
  int* FIncOuBxNovaLinha = nullptr;

  TSetNotifyEvents* Eventos() const { return FEventos.get(); }

  // Working state of one settlement.
  TValoresLan FValoresLan;
  Currency FDifBxParcial;
  QString FMoedaBaixa = QStringLiteral("R$");
  int FRespostaCompensacao = 6;
  int FTipoBaixaParcialVinculo = 0;
  Currency FValorLiquidoAntes, FValorTributosAntes;

  // Relations of an entry just read by the owner (IdLan 0: none): its advance links as
  // related entry, its income-tax entry and whether it is the origin of no advance link;
  // the settlement of that entry uses them instead of asking again.
  struct TVinculosLidos {
    int IdLan = 0;
    int QtdComoRelacionado = 0;
    int LancamentoIRRF = 0;
    bool SemVinculoComoOrigem = false;
  } FVinculosLidos;
  // What the claim of the entry being written read with it under its lock (IdLan 0: nothing):
  // whether returns point to it and whether it has transfer shares; the writing of that entry
  // touches neither when there are none.
  struct TReivindicado {
    int IdLan = 0;
    bool Devolucoes = true;
    bool Repasses = true;
  } FReivindicado;
  // The same, read with the entry's opening in an operation (Operacao 0: none): the writing of
  // that entry, the first in its transaction, then claims it by its own update, which finds
  // the row only while it is open and as it was read.
  struct TLidoNaAbertura {
    quint64 Operacao = 0;
    int IdLan = 0;
    bool Devolucoes = true;
    bool Repasses = true;
  } FLidoNaAbertura;
  // The server's date as the settlement's first read gave it, for the operation of that
  // number only (0: none).
  struct TDataServidor {
    quint64 Operacao = 0;
    QDate Data;
  } FDataServidor;
  // The server's date: the one read with the settlement's first read in this operation.
  QDate DataServidor() const;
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

  // The accounting of a settlement: its values, its debit (Tipo 1) and credit (Tipo 2)
  // lines from the account defaults, and its accounting number and date.
  struct TValoresContabeis {
    TValoresLan Valores;
    Currency ValorEmissao;  // the entry's value in the national currency at its issue date
    Currency Variacao;
    Currency Liquido;
  };
  TValoresContabeis ValoresContabeisBaixa(const TValoresLan& Valores);
  // PadraoCliFor: the customer/supplier defaults even when the entry has its own lines.
  void GeraPartidasBaixa(int Tipo, const TValoresContabeis& Valores, bool PadraoCliFor);
  // Whether the entry under settlement has settlement lines (INCOUBX 3) in either dataset.
  bool TemPartidasContabeis();
  void NumeroEDataContabilBaixa();
  QString MoedaValorOriginal();

  // Taxes of a partial settlement: the bases of the entry's tax rows before it, and their
  // split between the part settled (the entry's rows) and the remainder (FCDSTrbLan).
  void GuardaBasesTributo();
  void RateiaTributosBaixaParcial(Currency& TotalTributos);
  QList<QPair<QString, Currency>> FBasesTributo;
  // Fills the new entry (current row of the entry dataset, a copy of the settled entry
  // Origem) as the payment entry of one tax withheld at the settlement.
  void PreencheLancamentoTributo(TDataSet* Origem, const QString& CodTrb, int IdLanOrigem, const QString& Historico,
                                 Currency Valor);
  // Apportionment of the current entry's VALORORIGINAL by its customer/supplier's defaults.
  void RateioCCustoCliFor(TDataSet* Lancamento, TDataSet* Destino);
  void RateioDeptoCliFor(TDataSet* Lancamento, TDataSet* Destino);
  // The last row of Destino takes what VALORORIGINAL differs from Soma.
  void AjustaDiferencaRateio(TDataSet* Destino, Currency Soma);
  void RateioDeptoUnico(const QString& CodDepartamento, Currency Valor);
  void RateioCCustoUnico(const QString& CodCCusto, Currency Valor);
  // Moves the due date of the settled entry's open income-tax entry to follow the settlement.
  void AtualizaVencimentoIRRF();
  // Journal of the settlement (Portuguese edition only): given values are written as they are.
  void GeraDiarioBaixa(QString& Diario, QString& Sequencia);
  // The journal of the first listed entry goes to the other listed ones (Portuguese edition).
  void CompartilhaDiarioBaixa(TDataSet* Lancamentos, const QStringList& Lista);
  // Event-based accounting of the settled entry, with confirmation and retry.
  void ContabilizaBaixa();
  // Asked by ContabilizaBaixa: the value holds the statement status or the error text on
  // entry and the answer on return (2 or 3: give up).
  TSetNotifyEvents::TEvento OnExibeContabilizacao;
  TSetNotifyEvents::TEvento OnContabilizacaoExtrato;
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
  // The tax rows opened for the current entry itself (null when they were opened for another).
  TDataSet* TributosDoLancamento();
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

  // Returns, advances and credit notes linked to the current entry: decided before its
  // values, checked before it is written and carried out after it is written.
  void VerificaDevolucao(bool Recalcula);
  void VerificaAdiantamentos();
  void VerificaAdiantamento();
  void VerificaNotaCredito();
  void VerificaBaixaParcialVinculos();
  // EmMemoria: the linked returns are rows of the entry dataset; otherwise each is opened
  // and recorded through the owner's callbacks.
  void ProcessaVinculos(bool EmMemoria);
  void AjustaValorDevolucao(bool Recalcula, Currency Valor);
  void RecalculaDevolucao(const QDate& Data);
  void AjustaValorAdiantamento(const QString& Moeda, Currency Valor);
  bool ExisteDevolucaoEmAberto();
  bool ExisteAdiantamentoDisponivel();
  // " AND (CODTDO='A' OR ...)" over the document types of kind Tipo, the condition that
  // plug-ins receive (the engine's own queries bind the codes); empty when none.
  void FiltroTiposDocumento(int Tipo, QString& Filtro);
  QStringList CodigosTiposDocumento(int Tipo);
  int AdiantamentoTipo22();
  void AbateSaldoAdiantamento(int IdLan, Currency Dif);
  // Tipo 2: the entry's advance relations of type 2; any other: its return links.
  void Desvincula(int Tipo);

  // The link decisions of the entry under settlement.
  struct TEstadoVinculos {
    bool DevolucoesRecusadas = false;
    bool AdiantamentosRecusados = false;
    bool DevolucaoAplica = false;
    bool AdiantamentoAplica = false;
    int AdiantamentoTipo22 = 0;
    Currency ExcessoAdiantamento;
    int TipoRelOrigem = -1;
    int TipoRelRelacionado = -1;
  };
  TEstadoVinculos FVinculos;
  Currency FValorVinculo;
  QString FMoedaVinculo;
  int FTipoPergunta = 0;

private:
  TDataSet* Lan() const;
  int Decimais() const;
  Currency Arredonda(Currency Valor) const;
  QString Formata(Currency Valor) const;
  int TipoDoc(TDataSet* DataSet);
  void EditaLanEValores();
  void PostaLanEValores();
  void GeraRetencaoNaBaixa();
  bool DeveContabilizar();
  void VerificaBaixaParcialDevolucao();
  void VerificaBaixaParcialAdiantamento();
  void VerificaNotaCreditoVinculada();
  void BaixaDevolucoesVinculadas(bool EmMemoria);
  void ProcessaAdiantamentosVinculados();
  int TipoRelOrigem();
  Currency ValorAdiantamentoVinculado(TDataSet* Adiantamento);
  void PreencheDadosParcialVinculo(TDataSet* Vinculado, bool ComIdLan, int PagRec);
  void SomaValorOp(int N, Currency Valor);

  TDataSetsLanMembros* FLan;
  TDataSet* FCDSTrbLan;
  TDataSet* FValores;
  std::unique_ptr<TSetNotifyEvents> FEventos;
};
