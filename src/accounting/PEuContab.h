#pragma once
#include <memory>
#include "MDContabil.h"
#include <QtCore/QDate>
#include <QtCore/QString>

class TDataSet;
class TClientDataSet;

// Accounting of the financial module: rules of financial entries (FLAN), the generator of
// the accounting lines of entries, settlements and cash movements, the checks made before
// they are saved and their on-line posting.

// ---------------------------------------------------------------------------
// Rules of an entry.

// Operations of an entry's accounting (INCOUBX of its lines).
enum { opBaixaLan = 3, opInclusaoLan = 4 };

// The accounting date an option picks for the entry (only its low 7 bits count); an empty
// settlement date is the entry's DATABAIXA. Mode 3 makes an empty result the settlement
// date; what stays empty is the base date.
QDate DataContabilizacaoLan(TDataSet* Lancamento, int Opcao, int Modo, const QDate& DataBaixa);
// Whether the entry's accounting is due now.
bool LancamentoContabilizavel(TDataSet* Lancamento);
// Whether the entry's settlement is accounted; DevolucaoVinculada: the entry is linked to a return.
bool BaixaContabilizavel(TDataSet* Lancamento, bool DevolucaoVinculada);
// Whether the account of the row (CODCOLCONTA, CODCONTA) asks for apportionment.
bool ContaExigeRateio(TDataSet* Linha);
// Whether the settlement takes its accounting defaults from the invoiced entries.
bool UsaDefaultBaixaFatura(TDataSet* Lancamento);
// Whether accounting events come from an optional table (or the document type).
bool UsaEventoTabelaOpcional();
// The active event the document's optional table holds in Coluna; empty when none.
void EventoTabelaOpcional(const QString& Coluna, TDataSet* Documento, QString& Evento);
// The event column of the entry's operation in the optional tables.
QString ColunaEventoLan(TDataSet* Lancamento, int Operacao);
// Shows only the lines of one operation (and entry, when IdLan is not 0).
void FiltraLancamentosContabeis(TDataSet* Linhas, int IncOuBx, int IdLan);
// Shows only the apportionment of the current line.
void FiltraRateioLancamentoContabil(TDataSet* Linhas, TDataSet* Rateio);

// ---------------------------------------------------------------------------
// The generator of the financial module.

// Origin kinds of a generation.
enum { okExtrato = 207, okLancamento = 208, okAplicacao = 225 };

// The accounting generator of financial entries (kind 208), cash movements (207) and
// financial applications (225). Each thread has its own (GetContabilFinanceiro).
class TPEContabil : public TContabil {
public:
  TPEContabil(int TipoOrigem, int CodColigada);

  int TipoOrigem() const { return FTipoOrigem; }
  // The company and date of the generation and its event.
  int ColigadaGeracao = 0;
  QDate DataGeracao;
  int CodEventoGeracao = 0;

  // Runs the base generation for the event, with the currency and date.
  void Gera(int CodEvento, const QString& Moeda, const QDate& Data);
  // The cost-centre apportionment serves as default of the management apportionment:
  // parameters 89/111 and every cost centre has a management account (a warning names the
  // first that has none).
  static bool ConfereRateioCCusto(TDataSet* RatCCusto);
  // Distributes a line over the management accounts of the cost centres.
  static void DistribuiPorCentroCusto(TDataSet* Rateio, TDataSet* Linha, TDataSet* RatCCusto,
                                      const QString& Classificacao, Currency Base);
  // Cleared at the start of every generation of an entry.
  bool DefaultsCaixa = false;

protected:
  void ProcessaItensGerados(TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha,
                            const QVariant& IdDefault) override;
  void GetCampoNumero(QString& Campo) override;
  void ObtemValorCampo(const QString& Campo, QString& Valor) override;
  void ObtemValorFormula(const QString& CodFrm, int Tipo, Currency& Valor, TDataSet* DataSet) override;
  void SelecionaCampoValor(TDataSet* Itens) override;
  int ProximoId(const QString& Campo) override;
  bool ValidaGeracao() override;
  void GeraRateioCentroCusto(TDataSet* Rateio, TDataSet* Linhas, Currency ValorLinha, int Tipo, Currency Base,
                             TDataSet* Fonte) override;
  void AbreEvento() override;
  void AbreItensEvento() override;
  void AbreFQEvC() override;
  void AbreItensGerados() override;
  void FiltraFQEvc(int CodEvento) override;
  void FiltraFQItmEvC(int CodEvento) override;
  double GetPercentualRateio(TDataSet* DataSet) override;
  void AposRateio(TQXSQuery* Rateio) override;
  void ObtemDefaultRateio(TQXSQuery* Query, const QVariant& IdDefault) override;
  void ObtemDefaultCaixa(TDataSet* Cabecalho, TQXSQuery* Query, const QString& FiltroClasse) override;
  void ValidaDefaultBaixa(TDataSet* Cabecalho, TQXSQuery* Query, int Tipo) override;
  double GetPercentualItem(TDataSet* DataSet) override;

private:
  Currency ValorBaseLancamento() const;
  int FTipoOrigem = 0;
  Currency FTotalRateio;
};

// The calling thread's generator for the kind (company -1: the current one): the same one
// while the kind and the company stay, a new one otherwise.
TPEContabil* GetContabilFinanceiro(int TipoOrigem, int CodColigada = -1);
// Frees the calling thread's generator (the next request builds a new one).
void LiberaContabilFinanceiro();

// The datasets of one entry's generation.
struct TDataSetsContabilLan {
  TDataSet* Lancamento = nullptr;
  TDataSet* Debito = nullptr;
  TDataSet* Credito = nullptr;
  TDataSet* Rateio = nullptr;  // management apportionment, both sides
  TDataSet* RatCCusto = nullptr;
  TDataSet* RatDepto = nullptr;
  TDataSet* Tributos = nullptr;
  TDataSet* Complemento = nullptr;
  TDataSet* Bolsas = nullptr;
};

// The lines of an entry's inclusion (operation 4) or settlement (3); Inverte swaps the
// customer side (a return document's settlement).
void BuscaEventosContabeis(TPEContabil* Contabil, const TDataSetsContabilLan& DataSets, int Operacao, bool Inverte);
// The lines of a cash movement (FXCX) with a kind-207 generator.
void GeraContabilidadeExtrato(TPEContabil* Contabil, TDataSet* Extrato, TDataSet* Debito, TDataSet* Credito,
                              TDataSet* RateioDebito, TDataSet* RateioCredito, TDataSet* RatCCusto = nullptr,
                              TDataSet* RatDepto = nullptr);
// Takes the entry's event of the operation from its optional table and generates; nothing
// when the table gives none.
void GeraContabilidadePorTabelaOpcional(const TDataSetsContabilLan& DataSets, int Operacao, bool Inverte);
// Fills the calling thread's buffers with the settlement lines that the invoiced entries of
// the invoice would have: the defaults of an instalment's settlement (DEFAULTCONTA 37).
void PreparaDefaultBaixaFatura(int IdFat);
// The calling thread's buffers: debit lines, credit lines (ZLANCONT) and apportionment (FLANRAT).
TClientDataSet* BufferDefaultBaixaFatura(int Qual);

// The default management apportionment of one line: by cost centres, or copied from the
// default row's origin (205 cash account, 208 entry, 211 customer/supplier, 213 parameters).
void GeraRateioLancContabil(TDataSet* Linha, TDataSet* Default, TDataSet* Rateio, TDataSet* RatCCusto, int TipoOrigem,
                            Currency Valor);

// ---------------------------------------------------------------------------
// Checks before saving, and the on-line posting.

// The datasets of one entry: the entry, its lines, its management apportionment (and the
// credit side's when it has its own), and its cash movement (or the alternate one) with
// its lines and apportionment.
struct TDataSetsConsisteLan {
  TDataSet* Lancamento = nullptr;
  TDataSet* Debito = nullptr;
  TDataSet* Credito = nullptr;
  TDataSet* Rateio = nullptr;
  TDataSet* RateioCredito = nullptr;
  TDataSet* Extrato = nullptr;
  TDataSet* ExtratoAlternativo = nullptr;
  TDataSet* DebitoExtrato = nullptr;
  TDataSet* CreditoExtrato = nullptr;
  TDataSet* RateioExtrato = nullptr;
};

// Opens the process's on-line posting connection when parameter 143 asks for it and none
// is open; true when this call opened it (the caller then closes it).
bool AbreConexaoContabil();
void FechaConexaoContabil();
// Checks (and, on-line, posts) the accounting of an entry's inclusion (4) or settlement (3),
// or of the cash movement of the bundle. TipoDevolucao: FTDO.EDEVOLUCAO of the entry.
void ConsisteContabilidadeLan(const TDataSetsConsisteLan& DataSets, int Operacao, int TipoDevolucao,
                              bool Extrato = false, bool SoLinhasOperacao = false, bool ExtratoAlternativo = false);
// The same, as the settlement code calls it.
void ConsisteContabilidadeBaixa(const TDataSetsConsisteLan& DataSets, int Operacao, int TipoDevolucao,
                                bool Extrato = false, bool SoLinhasOperacao = false, bool ExtratoAlternativo = false);
// Checks and posts a cash movement's accounting; failures raise EContabilidadeXCx.
void ConsisteContabilidadeExtrato(TDataSet* Extrato, TDataSet* Debito, TDataSet* Credito, TDataSet* Rateio);
// Parameter 77 on and the cash movement's CONTABIL is 1.
bool ExtratoContabilizavel(TDataSet* Extrato);
// Values above zero and the required fields of the current line.
void ConsisteLinhasContabeis(TDataSet* Linhas);

// ---------------------------------------------------------------------------
// Journals of the Portuguese edition.

// The journal operations of accounting postings that the financial journals build on: the
// journal of an event for a cash account (or movement type), and the next sequence of a
// journal. They hold the accounting postings' journals (the two functions below); an empty
// answer means no journal or no sequence.
extern std::function<QString(int CodColigada, int CodEvento, const QVariant& CodColCxa, const QString& Codigo)>
    ObtemDiarioPTG;
extern std::function<QString(int CodColigada, const QString& CodDiario, int IdProcesso, const QString& Processo,
                             const QString& CodSistema, int CodFilial, const QDate& Data)>
    GeraSequencialDiarioPTG;
// What the two hooks hold unless replaced: the accounting module's journals.
QString DiarioPTGPadrao(int CodColigada, int CodEvento, const QVariant& CodColCxa, const QString& Codigo);
QString SequencialDiarioPTGPadrao(int CodColigada, const QString& CodDiario, int IdProcesso, const QString& Processo,
                                  const QString& CodSistema, int CodFilial, const QDate& Data);

// Journal and sequence of financial entries, settlements and cash movements.
class TPEDiarioPTG : public TObject {
public:
  TPEDiarioPTG();
  // Numbering by branch (accounting parameter 106, read in Portugal only).
  bool PorFilial() const { return FPorFilial; }

  // Whether the entry gets a journal for the operation (4 inclusion, 3 settlement).
  bool DiarioAplicavel(TDataSet* Lancamento, int Operacao);
  void GeraDiarioLan(TDataSet* Lancamento, int Operacao, QString& Diario, int CodEvento);
  void GeraSeqDiarioLan(TDataSet* Lancamento, int Operacao, QString& Sequencial, const QDate& Data,
                        const QString& Diario);
  void GeraDiarioExtrato(TDataSet* Extrato, int CodEvento, QString& Diario);
  void GeraSeqDiarioExtrato(TDataSet* Extrato, const QString& Diario, QString& Sequencial, const QDate& Data);
  // Raises when the entries settled together cannot share one sequence (branches or
  // accounting dates differ); the second looks only at the entries of the IDLAN list.
  void ConfereSequencialUnico(TDataSet* Lancamentos);
  void ConfereSequencialUnicoLista(TDataSet* Lancamentos, const QStringList& IdLans);

private:
  void Confere(TDataSet* Lancamentos, const QStringList* IdLans);
  bool FPorFilial = false;
};

// ---------------------------------------------------------------------------
// Reversal of exported financial accounting.

// Writes the reversal of a document's accounting lines (entry 208 with operation 4 or 3,
// cash movement 207 with operation 0) as lines of an accounting batch: the batch CodLote,
// or a new one when CodLote is 0 (CodLote then returns it). DataEstorno empty: the date
// the parameters give. UmPar: one two-sided line when each side has exactly one line.
// Runs in the caller's transaction, or in one of its own.
void GravaLoteContabilFinanceiro(TDataSet* Documento, TDataSet* Debito, int Operacao, int Origem,
                                 const QDate& DataEstorno, int& CodLote, const QString& Descricao, TDataSet* Credito,
                                 bool UmPar);

// While one lives on this thread, the reversal batches and lines written inside the open
// transaction take their numbers from blocks drawn for Vezes reversals at once (the counter
// row stays locked by the transaction); the numbers not taken go back to their counters when
// it ends, so that every reversal gets the number it would have drawn alone.
class TReservaNumerosEstorno {
public:
  explicit TReservaNumerosEstorno(int Vezes);
  ~TReservaNumerosEstorno();
  TReservaNumerosEstorno(const TReservaNumerosEstorno&) = delete;
  TReservaNumerosEstorno& operator=(const TReservaNumerosEstorno&) = delete;
  struct TDados;

private:
  std::unique_ptr<TDados> FDados;
  TDados* FAnterior;
};
