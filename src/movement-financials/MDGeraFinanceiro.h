#pragma once
#include "MDParcelasFinanceiro.h"
#include "MDRateioTrbRetido.h"
#include "MDServicosOutrosModulos.h"
#include "MDuCPGMov.h"
#include "core/Currency.h"
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QVariant>
#include <array>
#include <memory>

class TDataSet;
class TTMV;
class TTMVItem;
class TQXSQuery;
class TCacheCondPagtoItem;
class TClientDataSet;
class TInsLan;
class TField;

// The sum of a tribute over the item taxes when the type has it per item, else over the
// movement taxes when it has it per movement, else 0.
Currency ValorTributoMovimento(const TTMV* Tmv, TDataSet* TributosItem, TDataSet* TributosMov, const QString& CodTrb);

namespace financeiromov {

// The entry columns a generation gives.
// clang-format off
#define QX_COLUNAS_LANCAMENTO(X)                                                                        \
  X(CODFILIAL) X(CODDEPARTAMENTO) X(CODCCUSTO) X(CODCFO) X(CODCOLCFO) X(CODTDO) X(SERIEDOCUMENTO)      \
  X(NFOUDUP) X(PAGREC) X(CODAPLICACAO) X(CNABSTATUS)                                                    \
  X(CODTB1PCN) X(CODTB2PCN) X(CODTB3PCN) X(CODTB4PCN) X(CODTB5PCN)                                      \
  X(CODRPR) X(DATAVENCIMENTO) X(TAXASVENDOR) X(JUROSVENDOR) X(NUMLOTECONTABIL) X(JAIMPRIMIU)            \
  X(STATUSDDA) X(ID) X(VRPERDAFINANCEIRA) X(VALORSESTSENAT) X(DATAEMISSAO) X(DATAPREVBAIXA)             \
  X(HISTORICO) X(TIPOCONTABILLAN) X(CODMOEVALORORIGINAL) X(CODINDEXADOR) X(CODCOLCXA) X(CODCXA)         \
  X(VALORORIGINAL) X(VALORSERVICO) X(VALORDESCONTO)                                                     \
  X(VALOROP1) X(VALOROP2) X(VALOROP3) X(VALOROP4) X(VALOROP5) X(VALOROP6) X(VALOROP7) X(VALOROP8)       \
  X(JUROSDIA) X(CAPMENSAL) X(SEGUNDONUMERO) X(CODVEN) X(DATAOP1) X(DATAOP2) X(DATAOP3)                  \
  X(CNABACEITE) X(CNABBANCO) X(CNABCARTEIRA) X(CNABCOMANDO) X(BAIXAAUTORIZADA) X(CARENCIAJUROS)         \
  X(VALORBASEIRRF) X(CODRECEITA) X(OCAUTONOMO) X(INSSEMOUTRAEMPRESA) X(PERCBASEINSSEMPREGADO)           \
  X(PERCENTBASEINSS) X(REUTILIZACAO) X(IDMOVALTERADO) X(IDFORMAPAGTO) X(IDMOV) X(FATURADOFAT)           \
  X(IDFAT) X(NUMERODOCUMENTO)
// clang-format on
#define QX_COLUNA_LANCAMENTO(N) N,
enum class TColunaLan : quint8 { QX_COLUNAS_LANCAMENTO(QX_COLUNA_LANCAMENTO) Quantas };
#undef QX_COLUNA_LANCAMENTO
// The column N places after C (CODTB1PCN + 2: CODTB3PCN).
constexpr TColunaLan operator+(TColunaLan C, int N) { return TColunaLan(int(C) + N); }
// The column's name.
const char* NomeColunaLan(TColunaLan C);

// The generator of a movement's financial values and instalments.
class TFinanceiro : public ::TFinanceiro {
public:
  TFinanceiro();
  ~TFinanceiro() override;

  // What a generation reads of a movement.
  struct TDados {
    TDataSet* Cabecalho = nullptr;
    TDataSet* Itens = nullptr;
    TDataSet* Pagamentos = nullptr;
    TDataSet* TributosMov = nullptr;
    TDataSet* TributosItem = nullptr;
    TDataSet* RatCCusto = nullptr;
    TDataSet* RatDepto = nullptr;
    TDataSet* TransfFat = nullptr;
    TDataSet* Historico = nullptr;
    TDataSet* Saldo = nullptr;
    bool GeraAdiantamento = false;
    bool UsaParcelasContrato = false;
    bool Agrupado = false;
    bool JurosValorOp1 = false;
    Currency Total;
    QDate DataBaseFixa;
  };

  void Limpa() override;
  using ::TFinanceiro::GeraLancamentosParcelas;
  // Checks, values and instalments in due order; the number of instalments.
  int GeraLancamentosParcelas(const TDados& Dados);
  // The same from a stored movement, whose header is posted after; the save that follows
  // takes the header's service value as read.
  int GeraFinanceiroMovimento(int IdMov, bool GeraAdiantamento, bool UsaParcelasContrato = false, bool Agrupado = false,
                              Currency Total = Currency(), const QDate& DataBaseFixa = QDate());
  int GeraFinanceiroMovimento(int IdMov) override { return GeraFinanceiroMovimento(IdMov, false); }
  // The same from a stored movement whose header, items, taxes and shares the caller holds
  // open as stored (Cabecalho, Itens, TributosMov, TributosItem, RatCCusto, RatDepto); the
  // header's marks are posted through Cabecalho, whose service value the save that follows
  // takes as stored.
  int GeraFinanceiroMovimentoLido(TDados Dados);

  // The movement service's generation of one movement or of a group.
  bool GeraLancamentosParcelas(const TParcelas& Dados) override;
  bool TemLancamentosGerados() const override;
  TDataSet* LancamentosGerados() const override;
  // Writes the invoice, the entries with their details and the payment links in the open
  // transaction (or in one of its own when none is open), then clears the generator; a
  // failure leaves none of them.
  void GravaLancamentos(bool AtualizaDadosCfo) override;
  // On: the caller undoes its whole open transaction when GravaLancamentos (or the removal
  // or cancellation of the movement's entries) fails, so the entries are written in it
  // without a savepoint of their own.
  void SetDesfeitaPeloChamador(bool Valor) override { FDesfeitaPeloChamador = Valor; }
  void SetDescartadoAposCancelar(bool Valor) override { FDescartadoAposCancelar = Valor; }
  void SetGerouFaturaLida(int IdMov, int Valor) override { FGerouFaturaLida = {IdMov, Valor}; }
  void AtualizaMovimento(TDataSet* Cabecalho, bool Agrupado, bool Contagens);

  // Entries.
  void GeraLancamentoParcela(TParcelaFinanceiro* Parcela, TDataSet* Cabecalho, bool JurosValorOp1, TDataSet* Historico,
                             TDataSet* TransfFat, TDataSet* Saldo);
  // A party's bank billing data: its bank, portfolio and the bank's inclusion command.
  struct TCobranca {
    QString Banco, Carteira, Comando;
  };
  void PreencheLancamento(TDataSet* Cabecalho, bool CaixaDoTipo, bool JurosValorOp1, TDataSet* TransfFat,
                          const QString& CodTdo, const QDate& Vencimento, int Tipo, int Classe,
                          const Currency* Opcionais, Currency Valor, const QString& Cfo, int ColCfo,
                          TDataSet* Historico, const TCobranca* Cobranca, TDataSet* Saldo);
  const TCobranca& CobrancaCfo(int ColCfo, const QString& Cfo);
  void GeraFatura(TDataSet* Cabecalho, TDataSet* RatCCusto, TDataSet* RatDepto, TDataSet* Historico, TDataSet* Saldo);
  void RateiaLancamento(TDataSet* Linhas, const QString& Tipo, Currency Base, Currency Valor,
                        const QStringList& Chaves);
  QString MontaHistorico(const QString& Modelo, TDataSet* Cabecalho, bool Longo, TDataSet* Historico) const;
  // The party's names the history's markers read, kept for the operation under way.
  static const QString& SqlNomesCfo();
  // The party's columns the generation, the entries' defaults and their checks read, read
  // together while an operation keeps its reads and kept for each of those reads; with
  // PagamentoCliFor, the party's payment default the entries' completion reads as well. Without
  // it, with a Formula code and a formula engine, the formula's text the generation's values
  // read is read with them.
  static void LeCliForDaOperacao(int ColCfo, const QString& Cfo, bool PagamentoCliFor = false,
                                 const QString& Formula = QString());
  // The party's columns of that read (alias C), and what it keeps of a row of them (empty: no
  // party), with the payment default's marker and value after them for PagamentoCliFor.
  static const QString& ColunasCliForDaOperacao();
  // The statement and values of that read without PagamentoCliFor: the party with its fixed due
  // days and defaults row, and the formula's row when Formula names one and the engine exists.
  struct TLeituraCliFor {
    QString Texto;
    QVariantList Valores;
  };
  static TLeituraCliFor LeituraCliForDaOperacao(int ColCfo, const QString& Cfo, const QString& Formula);
  static void GuardaCliForLido(int ColCfo, const QString& Cfo, const QVariantList& Linha, bool PagamentoCliFor);
  // For the save: the party's columns and payment default, the document types and the first
  // cash account of the buffered entries and the cost centres of their shares when they are few,
  // in one read kept for the operation under way, and whether a stored entry of the movement has
  // a service value other than zero; whether it read the cost centres.
  bool LeReferenciasDaGravacao();
  Currency JurosFinanciamento(const QDate& Vencimento, const QDate& Emissao, Currency Valor) const;
  static Currency JurosCondicao(int Dias, bool Composto, double Taxa);
  Currency ValorOpcionalPadrao(int N, Currency Valor) const;
  void RegistraIdLancamento(TDataSet* Lancamento);
  void AdicionaTributoRetido(const QString& CodTrb, const QString& CodRetencao, Currency Valor, Currency Aliquota,
                             Currency Base);
  void AdicionaBaseServico(Currency Base);
  void VinculaPagamentos();
  // Registers the cheque of an instalment paid by cheque, linked to its entry.
  void CadastraCheque(const TParcelaFinanceiro* Parcela);

  // Document numbers.
  static QString SufixoParcela(QChar TipoSeq, int Sequencia);
  QString NumeraLancamento(const QString& Numeracao, int Classe, const QString& Cfo, int ColCfo, int Sequencia,
                           const QString& NumMov, const QString& Serie, const QString& CodTdo, const QString& Sep,
                           QChar TipoDocGerado, QChar Seq);
  QString NumeroPorMovimento(int Classe, int Sequencia, const QString& NumMov, const QString& Sep, QChar TipoDocGerado,
                             QChar Seq) const;
  QString NumeroPorTipoDocumento(int Classe, const QString& Cfo, int ColCfo, const QString& CodTdo,
                                 QChar TipoDocGerado);
  QString NumeroPorFatura(int Classe, int Sequencia, const QString& CodTdo, const QString& Sep, QChar TipoDocGerado,
                          QChar Seq);
  static QString ProximoNumeroFatura(int ColCfo, const QString& Cfo);
  static QString SubstituiMarcadorHistorico(const QString& Historico, const QString& NumMov, int IdMovimento);
  void AtualizaDocumentoLancamentos(int IdMov) override;
  void AtualizaDocumentoLancamentosNumerado(int IdMov, const TCabecalhoNumerado& Cabecalho) override;
  // Settles the entries due on their issue date (types that bill on the spot).
  void BaixaLancamentosMovimento(int IdMov) override;
  bool DefineNumeroDocumento(const TTMV* Tmv, TDataSet* Cabecalho, TDataSet* Faturas, TDataSet* Lancamentos);
  bool DefineNumeroDocumento(const TTMV* Tmv, int IdMovimento, const TCabecalhoNumerado& Cabecalho, TDataSet* Faturas,
                             TDataSet* Lancamentos);
  // The same with the movement's invoice given by its id (null without one).
  bool DefineNumeroDocumentoFatura(const TTMV* Tmv, int IdMovimento, const TCabecalhoNumerado& Cabecalho,
                                   const QVariant& IdFatura, TDataSet* Lancamentos);
  void ValidaRenumeracao(TDataSet* Cabecalho);
  void PreparaRenumeracao(TDataSet* Cabecalho) override { ValidaRenumeracao(Cabecalho); }

  // Removal and cancellation.
  bool VerificaGerouFatura(int IdMov, TDataSet* Vinculados, bool IncluiAdiantamentos) override;
  bool CancelaFinanceiroMovimento(int IdMov, bool IncluiAdiantamentos, const QDate& Data) override;
  static int LancamentoRelacionado(int CodColigada, int IdLan, int Tipo);

  // ListaPrevista: the entries of the list the object made now is to cancel or delete.
  TInsLan* InsLan(qsizetype ListaPrevista = 0);
  // Gives an entry column its value for the insertion.
  void AtribuiLancamento(TColunaLan Campo, const QVariant& Valor);
  // The same for a column the entry module may keep read-only: given all the same.
  void AtribuiColunaLancamento(TColunaLan Campo, const QVariant& Valor);
  // The value first given to a column of the entry under way (HISTORICO, CODMOEVALORORIGINAL,
  // VALORDESCONTO, JUROSDIA or CAPMENSAL; null for the others).
  QVariant ValorDado(TColunaLan Campo) const;
  TRateioTrbRetido RateioTrbRetido;
  QString UltimoNumero;

  void ValidaMovimento(TDataSet* Cabecalho, TDataSet* TransfFat, TDataSet* Pagamentos, const QDate& DataBaseFixa);
  void GeraParcelas(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* Pagamentos, TDataSet* TributosMov,
                    TDataSet* TributosItem, bool GeraAdiantamento, bool UsaParcelasContrato, bool Agrupado,
                    Currency Total, Currency ValorTributo, Currency ValorIR);
  void CalculaValores(TDataSet* Cabecalho, TDataSet* Itens, bool Agrupado, Currency Total, Currency ValorTributo,
                      Currency ValorIR, TDataSet* TributosMov, TDataSet* TributosItem);
  void ParcelasCondicao(TDataSet* Cabecalho, bool GeraAdiantamento);
  void CalculaCondicao(TDataSet* Cabecalho);
  void ParcelasPagamentos(TDataSet* Pagamentos, TDataSet* Cabecalho);
  void ParcelasContrato(TDataSet* Itens);
  TParcelaFinanceiro* AdicionaParcela(const QString& CodTdo, const TPagamento* Pagamento, double Valor,
                                      const QDate& Vencimento);
  void ValidaNumeroParcelas();
  void AjustaPrimeiraParcela();
  void DistribuiValoresOpcionais();
  // Stable order by due date.
  void OrdenaParcelas();

  bool TemParcelasContrato(TDataSet* Itens);
  bool UsaMeiosPagamento(TDataSet* Pagamentos) const;
  QString TipoDocumentoParcela(TDataSet* Cabecalho) const;
  QDate DataPorCodigo(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa) const;
  QDate DataPorCodigoPadrao(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa,
                            const QDate& Padrao) const;

  // State of the last generation.
  const TCacheCondPagtoItem* CondicaoPagamento = nullptr;
  TCacheFeriadoMD Feriados;
  QChar TipoSeq = u'N';
  QString Separador;
  Currency ValorAdiantamento;
  Currency ValorRatear;
  Currency TotalFinanceiro;
  Currency TributoPrimeiraParcela;
  Currency DespesasPrimeiraParcela;
  Currency PercentualIRRF;
  Currency ValoresOpcionais[8];
  int NumeroGerados = 0;
  int IdMov = 0;
  int PagRecSetado = 0;
  int GerouFatura = 0;
  int PagRec = 1;
  int Decimais = 2;
  int SequenciaParcela = 1;
  int IdFat = 0;
  int CodColCfo = 0;
  QString CodCfo;
  QString NumeroBaseFatura;
  QString CodCpg, NumeroMov, CodTmv;
  QString CodTdoParcela;
  QDate DataBaseFixa;
  QDate DataBaseVencimento;
  QDate DataEmissaoLancamento;
  QStringList Letras;
  TParcelaFinanceiroList Parcelas;

private:
  struct TTipoDoPasso;
  const TTMV* Tmv() const;
  // the type of the step running (nullptr between steps), and its minimum instalment value
  // once a step has read it
  const TTMV* FTmv = nullptr;
  const TTMVItem* FMinimoParcela = nullptr;
  std::unique_ptr<TInsLan> FInsLan;
  // Makes Ins the generator's entry object, set up for it.
  void UsaInsLan(std::unique_ptr<TInsLan> Ins);
  // While it lives, a removal or cancellation of entries works on the entry object kept between
  // operations when the generator has none of its own, and gives it back after.
  class TInsLanDoPasso;
  bool FDesfeitaPeloChamador = false;
  bool FDescartadoAposCancelar = false;
  // the movement and its GEROUFATURA given by SetGerouFaturaLida (no movement: none given)
  QPair<int, int> FGerouFaturaLida{0, 0};
  int GerouFaturaDe(int IdMov, const QString& Sql, const QVariantList& Valores) const;
  // the entry columns a generation gives, found once for the entry module's fields and the
  // entries' buffer: their column in the buffer, their field in the module and whether the module
  // keeps it read-only, as the generation that used it last (FGeracaoLan) found it
  struct TColunaGerada {
    bool Achada = false;
    TField* Coluna = nullptr;
    bool ModuloAchado = false;
    const TField* Modulo = nullptr;
    quint64 GeracaoModulo = 0;
    bool SoLeitura = false;
    quint64 Geracao = 0;
  };
  quint64 FGeracaoLan = 1;
  std::array<TColunaGerada, size_t(TColunaLan::Quantas)> FColunasLan;
  const TDataSet* FColunasLanDe = nullptr;
  quint64 FColunasLanGeracao = 0;
  const TDataSet* FColunasLanBuffer = nullptr;
  quint64 FColunasLanGeracaoBuffer = 0;
  quint64 FColunasLanConferidas = 0;
  const TColunaGerada& ColunaGerada(TColunaLan Campo);
  void Atribui(TColunaLan Campo, const TColunaGerada& Coluna, const QVariant& Valor);
  // the detail columns a generation gives, for each detail buffer (shares by cost centre, by
  // department, taxes), found once for the buffer's fields
  struct TColunasDetalhe {
    const TDataSet* Buffer = nullptr;
    quint64 Geracao = 0;
    quint64 Conferidas = 0;
    std::array<TField*, 9> Colunas{};
    std::array<bool, 9> Achadas{};
  };
  std::array<TColunasDetalhe, 3> FColunasDetalhe;
  // the column at place Coluna (of the generation's detail columns) of detail buffer Detalhe
  TField* ColunaDetalhe(int Detalhe, int Coluna);
  // the values first given to the entry under way's columns read back, by ValorDado's order
  std::array<QVariant, 5> FValoresDados;
  // Opens the next entry's buffered row, nothing given yet.
  void AbreLinhaLancamento();
  // the company's financial switches the entries read, each read once per generation (-1 not yet)
  std::array<signed char, 160> FParametrosLigados;
  bool ParametroLigado(int Id);
  // the invoice row under construction, columns and values
  QList<QPair<QString, QVariant>> FFaturaLinha;
  bool FServicos = false;
  // the stored header's service value, when the generation worked on a header held as stored
  QVariant FValorServicoLido;
  // on while a generation works on a stored header without service value: its entries are
  // made with the zero service value the save gives them
  bool FServicoZeroLido = false;
  // the save's read found every stored entry of the movement at a zero service value, and no
  // entry the save wrote has another (or none): the entries' zeroing has nothing to change
  bool FServicosZeroAntes = false;
  bool FServicoGravado = false;
  // the cost centres the entries are shared by, read once with their names and flags for the save
  QStringList FCCustos;
  void LeCentrosCustoDaOperacao() const;
  // What the save's checks and the shares' names take of a cost centre: its name, whether it
  // takes entries and whether it is active (empty: not found).
  static void GuardaCentroCusto(int Coligada, const QString& CodCCusto, const QVariantList& Linha);
  // read once per generation: the parties' billing data and names
  QHash<QString, TCobranca> FCobrancas;
  int FTemBancos = -1;
  mutable QHash<QString, QPair<QString, QString>> FNomesCfo;
  std::unique_ptr<TQXSQuery> FParcelasContrato;
  // the stored movement's rows a generation by its identifier reads: their fields are made
  // once for the generator and taken back at each movement's opening
  struct TLeituraMovimento;
  std::unique_ptr<TQXSQuery> FLeiturasMovimento[6];
  bool FLendoMovimento = false;
  // the entries' history of the generation running: the same model on the same header and
  // history rows, made once for the invoice and its instalments
  struct THistoricoGeracao {
    bool Ativo = false;
    bool Feito = false;
    QString Modelo;
    TDataSet* Cabecalho = nullptr;
    bool Longo = false;
    TDataSet* Historico = nullptr;
    QString Texto;
  };
  THistoricoGeracao FHistoricoGeracao;
  QString HistoricoLancamento(const QString& Modelo, TDataSet* Cabecalho, bool Longo, TDataSet* Historico);
  // The generation on a stored header.
  int GeraLancamentosLidos(const TDados& Dados);
};

}  // namespace financeiromov
