#pragma once
#include "core/Currency.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <utility>
#include <vector>

class TParam;
class TDataSet;
class TDatabase;
class TQXSQuery;
class TQuery;
class TTMV;
class TFinanceiro;
class TSequenciaEstoqueAdiada;

// The preparation data module: movements that no user types in are written row by row
// through its insert statements, in the caller's transaction (none of its routines starts
// one). One instance, made at every company selection and freed at the next change.
class TfdmPrepare : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmPrepare(QObject* Owner = nullptr);
  ~TfdmPrepare() override;

  TQXSQuery* qInsertMov = nullptr;
  TQXSQuery* qInsertTrbMov = nullptr;
  TQXSQuery* qInsertTrbItmMov = nullptr;
  TQXSQuery* qInsertItmMov = nullptr;
  // The transport row of the header, with the delivery and collection municipality names.
  TQXSQuery* TMovTransp = nullptr;

  // An unknown code aborts silently.
  void SetTipoMovimento(const QString& CodTmv);
  TTMV* TipoMovimento() const { return FTipo; }
  // A new header: reset, counters, company, IDMOV and the type's defaults (the issue time
  // left to the caller without HorarioEmissao).
  // Without Id the header's IDMOV is left for DaIdMovimento.
  void NovoMovimento(TTMV* Tipo, bool HorarioEmissao = true, bool Id = true);
  // The header's IDMOV from its counter; the closed reads given go in its round trip where the
  // database can, for their openings right after.
  void DaIdMovimento(const QList<TQuery*>& Leituras = {});
  // The header parameters take the stored row of the movement.
  void CarregaMovimento(int IdMov);
  // Called right after InsereMovimento by a caller that changes nothing of the header before
  // its items: the header statement then holds the stored row and the counters its first
  // item, so the first item of IdMov reads neither again.
  void MantemCabecalhoInserido(int IdMov);

  // A new item: reset, company, the counters (which then advance) and the defaults.
  void NovoItem(int IdPrd);
  // Raises when the product is missing, inactive (fiscal-coupon types excepted) or not of
  // the last level where codes have levels. For the first item of IdMov, inserted in the
  // transaction still open, the product is read with what its items ask of the type's document.
  void ConsisteProduto(int IdPrd, int IdMov = 0);
  // What ConsisteProduto accepts as one condition, its markers "?" the company and the product.
  QString CondicaoProdutoAceito() const;
  // Whether an item of IdMov may leave its product's check to its own insert: outside an
  // operation, the header and the item statements holding IdMov, a movement InsereMovimento
  // wrote in the transaction still open whose items read the type's document already.
  bool ProdutoNaInclusao(int IdMov);
  // The counters of the next item set back (a refused item takes none).
  void RepoeContadores(int NSeqItmMov, int NumeroSequencial)
  {
    FNSeqItmMov = NSeqItmMov;
    FNumeroSequencial = NumeroSequencial;
  }
  // The largest value of an item column of the movement, 0 without items.
  int MaximoItem(const QString& Coluna, int IdMov);
  // The counters of the movement's next item, from its stored items.
  void ReiniciaContadores(int IdMov);

  // The stored movement's datasets, live, on the current company.
  void AbreMovimento(int IdMov);
  // Only those the calculation, shares, entries and accounting work on: the grid, history,
  // serial-number and lot rows stay closed.
  void AbreMovimentoCalculo(int IdMov);
  // As AbreMovimentoCalculo, one statement telling first which detail tables hold rows of the
  // movement: the others open empty without reading them. Cabecalho off: qMov, opened already
  // on the movement, is left as it is.
  // TemLinhas, when given, tells it already, one value per condition of CondicoesDetalhes.
  void AbreMovimentoCalculoSoComLinhas(int IdMov, bool Cabecalho = true, const QVariantList& TemLinhas = {});
  // The conditions on the detail tables of a movement, each with two markers "?" (company,
  // movement), whose rows AbreMovimentoCalculoSoComLinhas asks for.
  static const QStringList& CondicoesDetalhes();
  void FechaMovimento();
  // Calculation, shares, entries and accounting of the open movement.
  void ProcessaMovimento(int IdMov, bool ContadorConexao, bool Numera, int IdMovCtrc);
  void NumeraMovimento(int IdMov, bool RenumeraLancamentos, bool ContadorConexao);
  // The same from the header the module holds open and posted and its type, nothing read
  // again; with a StatusProcessado the number's statement marks it processed too (whether it did).
  // A Sequencia pending is written by the marks' statement too (then Gravada).
  bool NumeraMovimentoAberto(int IdMov, bool RenumeraLancamentos, bool ContadorConexao,
                             const QString& StatusProcessado = QString(), TSequenciaEstoqueAdiada* Sequencia = nullptr);
  // Takes back entries, stock, budget and accounting of the movement; it then reads as not
  // processed ("R") until processed again. The datasets stay open on it.
  void DesprocessaMovimento(int IdMov, bool AtualizaCusto);
  // The item with its rows, and the whole movement when it was the last item.
  void ExcluiItem(int IdMov, int NSeqItmMov);
  // NUMEROSEQUENCIAL 1, 2, ... in NSEQITMMOV order.
  void RenumeraItens(int IdMov);
  void GeraAprovacaoWorkFlow(int IdMov);
  void ConsisteRateiosMov();
  void GeraRateiosPadrao();

  TQXSQuery* qMov = nullptr;
  TQXSQuery* qItmMov = nullptr;
  TQXSQuery* qItmMovGrd = nullptr;
  TQXSQuery* qTrbMov = nullptr;
  TQXSQuery* qTrbItmMov = nullptr;
  TQXSQuery* qHstMov = nullptr;
  TQXSQuery* qMovCompl = nullptr;
  TQXSQuery* qItmMovCompl = nullptr;
  TQXSQuery* qMovRatCCu = nullptr;
  TQXSQuery* qMovRatDep = nullptr;
  TQXSQuery* qItmMovRatCCu = nullptr;
  TQXSQuery* qItmMovRatDep = nullptr;
  TQXSQuery* qPagamento = nullptr;
  TQXSQuery* qMovResumoTrbIt = nullptr;
  TQXSQuery* qItmNumSeriePrd = nullptr;
  TQXSQuery* qItmLotePrd = nullptr;
  QList<TQXSQuery*> DataSetsMovimento() const;

  int NSeqItmMov() const { return FNSeqItmMov; }
  // The item shares drawn in a row from their counter: the value the module's last share of
  // item NSeqItmMov of IdMov took, while that item stands on Db in the transaction still open
  // and nothing has written since but the module's items and shares (0 otherwise).
  int UltimoRateioItem(TDatabase* Db, int IdMov, int NSeqItmMov) const;
  // A share of that item written with the counter's Valor (0: not known), or the item inserted
  // by a statement that wrote nothing else, after EscritasAntes writes.
  void RateioItemGravado(TDatabase* Db, int IdMov, int NSeqItmMov, int Valor);
  void ItemGravado(TDatabase* Db, int IdMov, int NSeqItmMov, quint64 EscritasAntes);
  // The header MantemCabecalhoInserido named, while the header statement still holds it.
  bool CabecalhoInserido(int IdMov) const;
  // The header InsereMovimento has just written in the transaction still open, the header
  // statement still holding it and nothing written by anyone in this process since: its
  // first item then reads neither it nor the item counters again.
  bool CabecalhoSemEscritas(int IdMov);
  void MarcaCabecalhoGravado(int IdMov);
  // Whether InsereMovimento wrote the movement in the transaction still open on its
  // connection: no one else can have changed its rows since.
  bool InseridoNaTransacao(int IdMov);
  void MarcaInseridoNaTransacao(int IdMov);
  int NumeroSequencial() const { return FNumeroSequencial; }
  const QString& IntegraAplicacao() const { return FIntegraAplicacao; }
  void SetIntegraAplicacao(const QString& Valor) { FIntegraAplicacao = Valor; }
  // The item complement's defaults (CarregaDefaultsCompl of TITMMOVCOMPL) for an item of
  // IdMov: read once for the items of a movement InsereMovimento wrote in the transaction
  // still open, read again for any other.
  const QStringList& DefaultsComplItem(int IdMov);
  // The kind of the type's document for an item of IdMov (DevolucaoDocumentoTipo): read once
  // for the items of a movement InsereMovimento wrote in the transaction still open, read
  // again for any other.
  int DevolucaoDocumentoItem(int IdMov);
  // The operation under way keeps as read the document type's row DevolucaoDocumentoItem read
  // for the items of IdMov, while it would still answer them without reading.
  void GuardaDocumentoItens(int IdMov);
  // The type's visible complementary fields of the header (";" list), read once.
  QString CamposComplVisiveis(TTMV* Tipo);
  // Queries the header insertion opens again for each header (party, party's defaults).
  TQXSQuery* LeituraCfo() const { return FLeituraCfo; }
  TQXSQuery* LeituraDefaults() const { return FLeituraDefaults; }
  // The entries' generator of the processing, kept with its entry module between the
  // module's movements; every generation starts it clean.
  TFinanceiro* GeradorFinanceiro();
  // Whether a shares' dataset of the module (the movement's or the items', cost centres or
  // departments) holds the rows as read at its opening by the processing under way: nothing
  // posted or deleted through it, and no share written by the module, since.
  bool RateiosComoLidos(const TDataSet* Rateios) const;
  // The module wrote shares: their datasets no longer hold them as read.
  void RateiosAlterados();
  // A processing is under way: it sends what its steps keep to go with the next statement of
  // the module's connection before it returns, and on a failure before the caller goes back.
  bool Processando() const { return FProcessando; }
  // A routine of the module that writes starts, or ends (TRotinaPrepare): the outermost one
  // that finds a write of this process made since the last one ended forgets the party's row
  // kept for the entries' generation, which someone else may have changed.
  void InicioRotina();
  void FimRotina();
  // The party's row the entries' generation of IdMov reads, as InsereMovimento read it with
  // the header's party in the transaction still open, the module's routines alone having
  // written since: kept as read for the operation under way, once.
  void GuardaCliForDaGeracao(int IdMov);
  // What InsereMovimento read of the party for that generation: its text and values, and the
  // row's column names and values (empty: no party).
  void MarcaCliForDaGeracao(int IdMov, const QString& Texto, const QVariantList& Valores, const QStringList& Nomes,
                            const QVariantList& Linha);

private:
  void CriaDataSetsMovimento();
  // Whether the header held open is movement IdMov as stored, posted, under the module's type.
  bool CabecalhoNumeravel(int IdMov);
  // The product's row read with the document type and the complement's defaults when the items
  // of IdMov still ask them (false: nothing read).
  bool LeProdutoComDocumento(int IdPrd, int IdMov, const QString& Colunas, QVariantList& Produto);
  // What the items of IdMov read of the type's document and, when not kept yet, whether the
  // complement has defaults, kept for them
  void GuardaDocumentoLido(int IdMov, const QVariantList& Linha, bool TemDefaults);
  // Cabecalho off: qMov, opened already on the movement, is left as it is
  void AbreDataSetsMovimento(int IdMov, bool Todos, bool Cabecalho = true);
  int FNSeqItmMov = 1;
  int FNumeroSequencial = 1;
  // the header just inserted whose parameters and counters stand for its stored row (0: none)
  int FCabecalhoInserido = 0;
  // the header InsereMovimento ended with, and the process's write count then (0: none)
  int FCabecalhoGravado = 0;
  quint64 FEscritasCabecalho = 0;
  // the movements InsereMovimento wrote in the transaction of that number
  quint64 FTransacaoInseridos = 0;
  QSet<int> FInseridos;
  // the item complement's defaults read for the items of that movement in that transaction
  int FDefaultsItemIdMov = 0;
  quint64 FDefaultsItemTransacao = 0;
  QStringList FDefaultsItem;
  // the document kind read for the items of that movement of that type in that transaction
  int FDevolucaoIdMov = 0;
  quint64 FDevolucaoTransacao = 0;
  QString FDevolucaoTipo;
  int FDevolucao = 0;
  // and the document type's row it came from, of that company and code
  QVariantList FLinhaDocumento;
  int FColigadaDocumento = 0;
  QString FCodDocumento;
  TTMV* FTipo = nullptr;
  QString FIntegraAplicacao;
  QHash<QString, QString> FComplVisiveis;
  // how NovoMovimento resets each parameter of the header's insert
  std::vector<std::pair<TParam*, char>> FLimpezaMov;
  // and NovoItem each parameter of the item's insert
  std::vector<std::pair<TParam*, char>> FLimpezaItm;
  TQXSQuery* FLeituraCfo = nullptr;
  TQXSQuery* FLeituraDefaults = nullptr;
  // the stored header loaded into the header statement: each column's parameter (or none),
  // worked out again when the columns or the parameters change
  TQXSQuery* FLeituraMov = nullptr;
  QStringList FCargaColunas;
  std::vector<TParam*> FCargaParams, FCargaDestinos;
  std::unique_ptr<TFinanceiro> FGerador;
  // the generation's read of the party's row for that movement in that transaction, and that
  // row (IdMov 0: none); the routines under way and the write count as the last one ended
  struct TCliForGeracao {
    int IdMov = 0;
    quint64 Transacao = 0;
    QString Texto;
    QVariantList Valores;
    QStringList Nomes;
    QVariantList Linha;
  };
  TCliForGeracao FCliForGeracao;
  int FRotinas = 0;
  quint64 FEscritasRotinas = 0;
  // the item shares' counter as the last share drew it, its item and the write count then
  struct TRateiosItem {
    TDatabase* Db = nullptr;
    quint64 Transacao = 0;
    quint64 Escritas = 0;
    int Coligada = 0;
    int IdMov = 0;
    int NSeqItmMov = 0;
    int Valor = 0;
  };
  TRateiosItem FRateiosItem;
  // a processing is under way; the item shares' datasets it opened and that hold them as read
  bool FProcessando = false;
  QSet<const TDataSet*> FRateiosLidos;
  // the detail datasets the last processing's opening read rows for, and whether this one's
  // reads were sent ahead with its header (their opening then sends none)
  QList<TQuery*> FDetalhesLidos;
  bool FDetalhesAdiante = false;
};

// A routine of the module under way, from its start to its end on every way out.
class TRotinaPrepare {
public:
  explicit TRotinaPrepare(TfdmPrepare* M) : FM(M) { FM->InicioRotina(); }
  ~TRotinaPrepare() { FM->FimRotina(); }
  TRotinaPrepare(const TRotinaPrepare&) = delete;
  TRotinaPrepare& operator=(const TRotinaPrepare&) = delete;

private:
  TfdmPrepare* FM;
};

// The module of the current company; nullptr between companies.
TfdmPrepare* dmPrepare();
// The module, or the missing-module message raised.
TfdmPrepare* dmPrepareExigido();

// Inserts a header from the ";" field list and its values (an invalid value: not given;
// HISTORICO: the history text) and answers its IDMOV. Raises when there is no module, when
// a name is no header column or a value does not fit its column, and when the movement ends
// without a number; nothing is written then.
int InsereMovimento(const QString& CodTmv, const QString& Campos, const QVariantList& Valores, bool GeraTributos);

// Inserts an item of the movement and answers its NSEQITMMOV: the type's item defaults,
// then the caller's values, then the product and quantity given; the header's branch and
// location when it has both. Raises as InsereMovimento does and on the product's checks.
int InsereItemMovimento(const QString& CodTmv, int IdMov, int IdPrd, Currency Quantidade, const QString& Campos,
                        const QVariantList& Valores, bool GeraTributos);
// An item with its numbered-grid row, or the quantity added to the item of the product
// (NSeqItmMov, else the product's item when the type forbids repeated products).
int InsereItemMovimentoGrade(const QString& CodTmv, int IdMov, int IdPrd, const QString& Grade, int PosicaoGrade,
                             Currency Quantidade, const QString& Campos, const QVariantList& Valores, bool GeraTributos,
                             int NSeqItmMov);
// On the datasets the module opened for the movement. The entries are made by Gerador when
// given (a generator kept by the caller over its movements), else by a generator of their own.
// The header the entries mark is read again into the module's header dataset; a caller that
// reads nothing of that dataset afterwards passes LeCabecalho false, and it is then read
// again only for the accounting.
void GeraFinanceiroContabil(int IdMov, bool GeraFinanceiro, bool Contabiliza, bool Recalcula,
                            TFinanceiro* Gerador = nullptr, bool LeCabecalho = true);
// While it lives, the movement formulas read the movement from the module's open datasets,
// as the processing's steps have them, instead of reading its stored rows.
class TFormulaNoModulo {
public:
  explicit TFormulaNoModulo(TfdmPrepare* M);
  ~TFormulaNoModulo();
  TFormulaNoModulo(const TFormulaNoModulo&) = delete;
  TFormulaNoModulo& operator=(const TFormulaNoModulo&) = delete;
};
void AtualizaEstoqueMovimento(int IdMov, bool Aplica, bool Sentido, bool AtualizaCusto, bool Destino);

// Complement rows: the caller's non-NULL values (empty texts as NULL) written to the row,
// inserted or updated; nothing when none is given. Unknown names are refused.
void InsereComplementoMov(int IdMov, const QString& Campos, const QVariantList& Valores);
void InsereComplementoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores);
// A new lot of the product (its id from counter "IDLOTEPRD").
int CriaLoteProduto(int IdPrd, int IdStatus, const QString& NumLote, const QString& NumLoteFabricante,
                    const QDateTime& DataValidade, const QDateTime& DataFabricacao, const QDateTime& DataEntrada);
// Adds a quantity of a lot to the item; quantities add with their signs and a negative
// total is refused.
void InsereLoteItem(int IdMov, int NSeqItmMov, int IdLote, int IdPrd, Currency Quantidade);
void InsereLoteItemSeControlado(int IdMov, int NSeqItmMov, int IdPrd, int IdLote, Currency Quantidade);
void InsereNumSerieItem(int IdMov, int NSeqItmMov, int IdPrd, const QString& CodTmv, const QString& NumSerie);
void ReservaNumSerieLote(int IdPrd, const QString& NumSerie, int IdLote);
// An item with its lot (IdLote -1: looked up by number; entries create a missing one).
int InsereItemComLote(const QString& CodTmv, int IdMov, int IdPrd, int NSeqItmMov, const QString& Grade,
                      int PosicaoGrade, Currency Quantidade, const QString& Campos, const QVariantList& Valores,
                      bool GeraTributos, const QString& NumLote, const QString& NumLoteFabricante,
                      Currency QuantidadeLote, const QDateTime& DataFabricacao, const QDateTime& DataValidade,
                      const QDateTime& DataEntrada, int IdStatus, const QStringList& NumerosSerie, int IdLote);
int InsereLoteNumSerieItem(const QString& CodTmv, int IdMov, int IdPrd, int NSeqItmMov, int IdLote,
                           Currency QuantidadeLote, const QStringList& NumerosSerie);
int InsereTransporteMov(int IdMov, const QString& Campos, const QVariantList& Valores);
// A note covered by a freight bill; one of a movement in the system carries only its id.
int InsereNotaCtrc(int IdMov, int NumeroSeqNota, int IdMovCoberto, const QString& Campos, const QVariantList& Valores);
int InsereCtrcMov(int IdMov, int QuantidadeNotas, Currency ValorNotas);

// Shares. The value goes to VALOR on types that apportion values ("V"), else to
// PERCENTUAL; a code makes its type current first. Movement shares of one key add up.
void InsereRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto, Currency Valor, bool ExcluiAnteriores,
                            const QString& CodTmv);
void InsereRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento, Currency Valor,
                           bool ExcluiAnteriores, const QString& CodTmv);
void InsereRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Historico, Currency Valor,
                           const QString& CodTmv);
void InsereRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento, Currency Valor,
                          const QString& CodTmv);
// The item shares derived and balanced, the movement shares rebuilt from them, on the
// open movement; by identifier, percentages are converted with Total (0: the gross value).
void ReconstroiRateiosMov();
void ReconstroiRateiosMovId(int IdMov, Currency Total);
// A non-empty set of shares whose percentages add to neither 100 nor 0 is refused.
void ConsisteRateio100(TDataSet* Rateios);

void LimpaParamsMov(TQXSQuery* Query);
void LimpaParamsItmMov(TQXSQuery* Query);
void LimpaParamsItmMovOpcionais(TQXSQuery* Query);
void LimpaParamsTrb(TQXSQuery* Query);
// Typed NULLs for the optional header columns, then empty texts to NULL.
void LimpaParamsMovOpcionais(TQXSQuery* Query);
void AnulaParamsTextoVazio(TQXSQuery* Query);
bool TipoMovSemLocalEstoque(TTMV* Tipo);
// Whether a caller's value fits a column of kind Tipo ('N' number, 'D' date, 'T' text).
bool ValorCabe(QChar Tipo, const QVariant& V);
// The history text named HISTORICO leaves the list and the array.
QString RetiraHistorico(QString& Campos, QVariantList& Valores, bool& Tem);

// The module's creator, under "TfdmPrepare".
void RegistraPreparacaoMovimento();
