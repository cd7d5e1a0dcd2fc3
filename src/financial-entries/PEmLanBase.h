#pragma once
#include "PEDadosApp.h"
#include "PEuOrcamento.h"
#include "core/Currency.h"
#include "ui/Forms.h"
#include "db/DbTypes.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <initializer_list>
#include <memory>

class EDatabaseError;
class TDataSet;
class TField;
class TParam;
class TParams;
class TCancel;
class TLancamento;
class TQXSQuery;
class TQXSUpdateSQL;
class TQXSClientDataSet;
class TSqlBackend;

// The datasets of an entry handed to the entry object (the members the shared record leaves
// to the entry code).
class TDataSetsLanMembros : public TDataSetsLan {
public:
  TDataSet* Lan = nullptr;
  TDataSet* RelLan = nullptr;
  TDataSet* LanContDeb = nullptr;
  TDataSet* LanContCred = nullptr;
  TDataSet* LanRat = nullptr;
  TDataSet* Vazio1 = nullptr;
  TDataSet* LanRatCCu = nullptr;
  TDataSet* LanRatDep = nullptr;
  TDataSet* LanCompl = nullptr;
  TDataSet* Vazio2[6] = {};
  TDataSet* TrbLan = nullptr;
  TDataSet* ValorINSS = nullptr;
  TDataSet* Bolsa = nullptr;
};

// One entry (or a few) with its complement, accounting lines, apportionments, relations
// and tax lines as cached-update datasets, written in two passes inside the caller's
// transaction. Subclasses give the entry query and call Inicializa at the end of their
// constructor.
class TfPEmLanBase : public TDataModule {
  Q_OBJECT
public:
  explicit TfPEmLanBase(QObject* Owner = nullptr);
  ~TfPEmLanBase() override;

  TQXSQuery *qLan, *qLanCompl, *qLanContDeb, *qLanContCred, *qLanRat, *qLanRatCCu, *qLanRatDep, *qRelLan, *qTrbLan,
      *qValorINSS;
  TQXSUpdateSQL *usLan, *usLanCompl, *usLanContDeb, *usLanContCred, *usLanRatCont, *usLanRatCCu, *usLanRatDep,
      *usRellan, *usTrbLan, *usValorINSS;
  TLancamento* Lancamento() const { return FLancamento.get(); }
  TDataSetsLanMembros* DataSetsLan() const { return FDataSets.get(); }

  virtual void AposGravar(TUpdateKind UpdateKind);
  virtual void GetTextoExtra1(QString& Texto) { Texto.clear(); }
  virtual void GetTextoExtra2(QString& Texto) { Texto.clear(); }
  virtual void GetDataSets(TDataSetsLanMembros* DataSets);
  virtual void RestauraFiltros();
  virtual void SalvaDesligaFiltros();
  virtual void AbreLancamentoColigadaAtual(int IdLan);
  virtual void AbreLancamento(int Coligada, int IdLan);

  void MontaSQLLancamento(bool PorId);
  // The entry's statement by its key, as MontaSQLLancamento(true) gives it.
  QStringList SQLLancamentoPorId();
  void AplicaAtualizacoes();
  void CancelaAtualizacoes();
  static void ReabreQuery(TDataSet* Query);
  void GravaComplemento();
  // Counts one more written entry; every batch-size entries the idle datasets are reopened
  // on the row they were on.
  void LiberaMemoriaLote();
  void SetTamanhoLote(int Tamanho) { FTamanhoLote = Tamanho; }
  // An unset lot number (-1) becomes the reversal lot when there is one, else 0.
  static void ValidaLoteLancamentos(int& Lote);

  bool AtualizaUltimoMovimento = true;

  // Debit and credit totals of the inclusion and of the settlement lines.
  TQXSClientDataSet *TTotaisInclusao = nullptr, *TTotaisBaixa = nullptr;
  // The side of the current accounting line and the INCOUBX of new lines.
  int LadoContabil = 1;
  int IncOuBxNovaLinha = 4;
  void AplicaRegrasCampos();
  // The current entry's accounting rows built again: of its inclusion when it is accounted at
  // inclusion, of its settlement when settled; Limpa clears the event first.
  void RegeraContabilizacao(bool Limpa);
  static void ZeraTotais(TDataSet* Totais);
  // Withholding classification; the results stay 0 while no withholding is computed.
  void CalculaCodReceita(Currency& ValorIR, Currency& Deducao, bool ApenasPessoaFisica, QChar& TipoPessoa);
  // Cancellation and deletion of entries with the entries related to them.
  TCancel* Cancel() const { return FCancel.get(); }
  void AbreLancamentosRelacionados(int IdLan, bool ComRelacionados, bool ComDetalhes);
  void FiltraRelacionados();
  virtual void RecarregaLancamentos();
  // Between cancellations of several entries in a row: each cancellation leaves the entries
  // and their details closed on their texts, read again once by ConcluiCancelamentos (when
  // nothing opened them meanwhile); the relations wait closed and are opened again on their
  // text there.
  void AdiaRecargaCancelamentos() { FRecargaAdiada = true; }
  // The module is dropped after the run: ConcluiCancelamentos puts the texts back, opening nothing.
  void DispensaRecargaCancelamentos() { FRecargaDispensada = true; }
  // Within the run, the details Detalhes hold no row of any of its entries: those still empty
  // after an entry's cancellation are left open, and the next entry, opened on its row read
  // with the run, opens them empty again in place (its opening's events run as a new opening's).
  void MantemVaziosDoConjunto(QList<const TDataSet*> Detalhes) { FVaziosDoConjunto = std::move(Detalhes); }
  // The detail D of the run was just opened empty, on its text: kept open for the next entry,
  // it may be opened again in place by the opening's events alone.
  void AbertoVazio(const TDataSet* D);
  void ConcluiCancelamentos();
  void ValidaCancelamentoLancamento(bool CancelaVencimentoFatura, bool IgnoraOrigem);
  void CancelaLancamento(int IdLan, bool CancelaVencimentoFatura, bool LancamentoGerado, bool IgnoraOrigemMovimento,
                         bool IgnoraOrigem, bool SemRepasse, int NumLote, const QString& DescricaoLote, bool OpcaoLote,
                         bool PeloEmprestimo, const QDate& DataEstorno);
  void SetDataCancelamento(const QDate& Data);
  void SetHistoricoCancelamento(const QString& Texto);
  void ExcluiLancamento(bool SemPermissao);
  // Deletes the entries Ids (current company) as ExcluiLancamento does one by one, each checked
  // in turn, reading each detail once for all of them: inside a transaction undone whole on
  // failure. False, before anything is written, when they are not taken together (fewer than
  // two, a plug-in, an entry not found, details of another text): the caller deletes them one
  // by one then.
  bool ExcluiLancamentos(const QList<int>& Ids, bool SemPermissao);
  // Which details hold no row of each of the entries Ids (current company), asked in one read
  // by the statements the details are opened with; empty when they cannot be asked so (a
  // plug-in, a detail of another text, fewer than two entries).
  QHash<int, QList<const TDataSet*>> DetalhesVaziosDe(const QList<int>& Ids);
  // Reads the rows of the entries Ids (current company) at once, by the entry's statement as it
  // stands (one entry by its key), for AbreLancamentoLido; false when that statement is not one.
  bool LeLancamentosDe(const QList<int>& Ids);
  // Opens the entry's query empty as OpenEmpty does, by the statement LeLancamentosDe reads a
  // list of Ids entries with when it must run one, so that both are one statement.
  void AbreVazioComoLista(qsizetype Ids);
  // Opens the entry IdLan (current company) on its row read by LeLancamentosDe, taken once;
  // false, opening nothing, without one. EsqueceLancamentosLidos drops the rows read.
  bool AbreLancamentoLido(int IdLan);
  void EsqueceLancamentosLidos();
  // Cancelling a set in one pass: the entry's query opened once on the rows LeLancamentosDe read
  // of Ids, in their order, on the first; false, opening nothing, when a row is missing or an
  // entry is cancelled already. PosicionaNoConjunto moves to each next entry (false when the
  // pass ended: the entries are then opened one by one, AbreLancamentoLido taking their rows),
  // and EncerraPassada closes the query as a cancellation's end does while the pass is on.
  bool AbreConjuntoLido(const QList<int>& Ids);
  bool PosicionaNoConjunto(int IdLan);
  void EncerraPassada();
  // The entry's key to the entry query's parameters (current company).
  void ParametrosDoLancamento(int IdLan);
  // The details kept open empty stay so for the entry IdLan opened next when the caller found
  // them empty for it (DetalhesVazios); else they are closed.
  void ContinuaVaziosPara(int IdLan);

  // Copy of an entry into a new row that the caller inserted: the copyable columns, the
  // source's complement, and its apportionments rescaled to the new value.
  void PreparaReproducao(bool MantemEstado, bool MantemBolsa, bool MantemAplicacao);
  virtual void CopiaLancamentoAtual();
  virtual void CopiaLancamentoPorId(int IdLan);
  void CopiaLancamento(TDataSet* Origem);
  void ReproduzLancamentos(bool Copia, bool NovoNumero);
  void CopiaRateioCCusto();
  void CopiaRateioPorId(int IdLan);
  void ReproduzRateios();

  // Budget bookings of the rows written: new values in, old values back out.
  bool ConsisteOrcamento = true;
  TEventoOrcamento GetOnAvisaOrcamentoAtingido() const;
  void SetOnAvisaOrcamentoAtingido(TEventoOrcamento Evento);
  TEventoOrcamento GetOnLiberaOrcamentoPorSenha() const;
  void SetOnLiberaOrcamentoPorSenha(TEventoOrcamento Evento);
  TOrcamento* Orcamento() const { return FOrcamento.get(); }
  void CriaOrcamento();
  void OrcamentoLancamento(TUpdateKind Kind);
  void OrcamentoRateioCCusto(TUpdateKind Kind);
  void OrcamentoRateioDepto(TUpdateKind Kind);
  void OrcamentoRateioStatus(TUpdateKind Kind);
  void OrcamentoRateioChaves(TUpdateKind Kind);
  bool DesfeitaInteira() const { return TransacaoDesfeitaInteira; }
  void SetDesfeitaInteira(bool Valor) { TransacaoDesfeitaInteira = Valor; }
  // Details the caller has just found to hold no row of the entry IdLan: its next opening
  // opens them empty without reading them. The caller forgets them once the entry is open.
  struct TDetalhesVazios {
    int IdLan = 0;
    QList<const TDataSet*> DataSets;
  };
  TDetalhesVazios DetalhesVazios;
  // While set, the account texts the lines look up are kept from entry to entry (a run of
  // entries written in one transaction); setting or clearing it forgets them.
  void SetMantemTextosConta(bool Valor)
  {
    FMantemTextosConta = Valor;
    EsqueceTextosConta();
  }
  // While set (a run of entries written together), the accounting lines' totals are summed
  // when they are read, not at each line posted or deleted; clearing it sums what is left.
  void SetAdiaTotais(bool Valor);
  // Brings the module back to the state it was made in, its datasets closed and the entry and
  // cancellation objects made again, for another operation. False, changing nothing, when that
  // cannot be told: a dataset being edited or holding changes, a filter, a text other than the
  // one it was made with, a reload, a run of cancellations or a deletion under way. State added
  // to the module must be put back here too, or it carries over to the next operation.
  virtual bool Reinicia();
  // Set while a copy that gives the new accounting line its value appends it: the line's
  // suggested value, which the copy overwrites, is not worked out.
  bool ValorLinhaDado = false;
  // The value suggested to the new line of Linhas (in insertion) from its side's totals.
  void SugereValorNovaLinha(TDataSet* Linhas);

protected:
  // The entry query, the record of datasets and the entry object.
  void Inicializa();
  // Whether opening D now reads no rows whatever the tables hold: the relations by their empty
  // text, or a detail keyed by the entry while the entry query holds none.
  bool AberturaSemLinhas(TQXSQuery* D) const;
  // Kept by the subclass at the end of its constructor: the texts its datasets were made with.
  void GuardaTextosIniciais();
  // Set while the transaction the apply runs in is undone whole by its owner on any failure:
  // the apply sets no savepoint of its own then.
  bool TransacaoDesfeitaInteira = false;

private:
  void CriaComplemento();
  void ParametrosDetalhe(TDataSet* D);
  // A detail's parameters of the entry's key (null where it has none), for the generation of
  // its parameters they were found in.
  struct TChavesDetalhe {
    const TParams* Params = nullptr;
    quint64 Geracao = 0;
    TParam* Chave[2] = {nullptr, nullptr};
  };
  QList<TChavesDetalhe> FChavesDetalhe;
  void qLanNewRecord(TDataSet* D);
  void qLanBeforeEdit(TDataSet* D);
  void qLanBeforePost(TDataSet* D);
  void qLanAfterCancel(TDataSet* D);
  void qLanBeforeDelete(TDataSet* D);
  void qLanBeforeScroll(TDataSet* D);
  void qLanAfterScroll(TDataSet* D);
  // Whether the detail was opened for the current entry (and for it alone: bound to its IDLAN).
  bool DetalheDoLancamentoAtual(TQXSQuery* Detalhe) const;
  bool DetalheSoDoLancamentoAtual(TQXSQuery* Detalhe) const;
  void qLanUpdateRecord(TDataSet* D, TUpdateKind K, TUpdateAction& A);
  void qLanUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A);
  void qLanComplAfterOpen(TDataSet* D);
  void qLanComplNewRecord(TDataSet* D);
  void qLanComplBeforePost(TDataSet* D);
  void qLanContDebUpdateRecord(TDataSet* D, TUpdateKind K, TUpdateAction& A);
  void qLanRatUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A);
  void DisparaPlugin(const QString& Evento, TDataSet* D);
  // Handlers of the accounting, apportionment and tax datasets.
  void LigaEventosDetalhes();
  TQXSClientDataSet* Totais(TDataSet* Linhas) const;
  void SomaTotal(TDataSet* Linhas);
  // SomaTotal's sum into the totals, without the lines' scroll handler; false for a line of
  // neither side.
  bool PoeSomaTotal(TDataSet* Linhas);
  // After a line of Linhas is posted or deleted: its side's total summed, or marked to be.
  void TotalAposMudanca(TDataSet* Linhas);
  void SomaTotaisPendentes(TDataSet* Exceto = nullptr);
  // The side (1 debit, 2 credit) the lines' total goes to: their current line's, or the
  // dataset's own when it holds none.
  int TipoLinhas(TDataSet* Linhas) const;
  // Whether the lines' side holds lines not summed yet.
  bool& TotalPendente(TDataSet* Linhas);
  void SugereValorLinha(TDataSet* Linhas, int Lado);
  void qLanContNewRecord(TDataSet* D, int Lado);
  void qLanContBeforePost(TDataSet* D);
  void qLanContAfterScroll(TDataSet* D, int Lado);
  void qLanContBeforeDelete(TDataSet* D);
  void qLanContDebBeforeCancel(TDataSet* D);
  void qLanRatNewRecord(TDataSet* D);
  void qLanRatBeforePost(TDataSet* D);
  void qLanRatCCuNewRecord(TDataSet* D);
  void qLanRatDepNewRecord(TDataSet* D);
  void qLanRatBeforePostRateio(TDataSet* D, bool CCusto);
  void qTrbLanNewRecord(TDataSet* D);
  void qTrbLanBeforeInsert(TDataSet* D);
  void qTrbLanBeforePost(TDataSet* D);
  void qTrbLanAfterScroll(TDataSet* D);
  void RelacoesLancamento();
  void BuscaConta(TDataSet* D, const char* Coligada, const char* Conta, const QString& Tabela,
                  std::initializer_list<const char*> Colunas);
  // What the lines of the entry being typed looked up: the texts of each account, the party
  // whose taxes were allowed; forgotten when the entry moves, opens or is written.
  QHash<QString, QStringList> FTextosConta;
  // The account a dataset's lines looked up last in a table, with the texts it found there;
  // forgotten with the texts.
  struct TUltimaConta {
    const TDataSet* DataSet = nullptr;
    quint64 Geracao = 0;
    QString Tabela;
    QList<const char*> Colunas;
    QVariant Coligada, Conta;
    QList<TField*> Campos;
    QStringList Textos;
  };
  QList<TUltimaConta> FUltimasContas;
  void EsqueceTextosConta()
  {
    FTextosConta.clear();
    FUltimasContas.clear();
  }
  bool FMantemTextosConta = false;
  bool FAdiaTotais = false;
  bool FTotalPendente[2] = {false, false};  // debit and credit lines
  QString FCliForTributos;
  void EsqueceConsultasLinhas();

  struct TLinhaCopiaRateio {
    QVariantList chaves;
    Currency valor;
  };
  void GuardaRateio(TDataSet* Origem, QList<TLinhaCopiaRateio>& Copia, bool Depto);
  void AplicaRateio(const QList<TLinhaCopiaRateio>& Copia, TDataSet* Destino, bool Depto);
  QStringList FCamposCopia;
  QHash<QString, QVariant> FCopia, FComplementoOrigem;
  QList<TLinhaCopiaRateio> FCopiaCCusto, FCopiaDepto;

  // the module's datasets and the texts they were made with
  QList<TQXSQuery*> ConjuntosModulo() const;
  QStringList FTextosIniciais;
  // per dataset, the generation of the markers the last start over left, unbound
  QList<quint64> FMarcadoresIniciais;
  std::unique_ptr<TDataSetsLanMembros> FDataSets;
  std::unique_ptr<TLancamento> FLancamento;
  std::unique_ptr<TCancel> FCancel;
  std::unique_ptr<TOrcamento> FOrcamento;
  void OrcamentoRateio(TUpdateKind Kind, TDataSet* Rateio, bool PorDepartamento);
  bool FModoRelacionados = false;
  // The write count when the entry query last opened and when its details were last read for
  // its row, outside related-entries mode.
  static constexpr quint64 kNuncaLido = ~quint64(0);
  quint64 FLanAbertoEm = kNuncaLido;
  quint64 FDetalhesLidosEm = kNuncaLido;
  // The schema generation and text each detail last opened empty under for a new entry: one
  // still empty, under the same schema and text, keeps that opening for the next new entry;
  // one holding rows read or written since (ComLinhas) keeps it once they are dropped.
  struct TAberturaVazia {
    quint64 Esquema = 0;
    QStringList Sql;
  };
  QHash<const TDataSet*, TAberturaVazia> FVazioNoEsquema;
  bool ContinuaVazio(TQXSQuery* Q, bool ComLinhas = false) const;
  // The entry query holds this entry alone, with its details, as read with nothing written since;
  // in a pass (FPassada), the pass's set on its row IdLan, its details read since the last write.
  bool LancamentoLidoIntacto(int Coligada, int IdLan) const;
  bool FPassada = false;
  // On a connection that tells its writes, the mark taken before LeLancamentosDe read its
  // rows, and in a pass the mark its rows hold by: nothing but rows of the set each changed
  // alone wrote FLAN since, so a row not written yet is as read (0: nothing told).
  quint64 FMarcaLidos = 0;
  quint64 FMarcaPassada = 0;
  // The pass's writes of its rows kept by the connection to go together (TDatabase::KeepKeyWrite),
  // the first kept at the write mark below: the mark moves past the statement that sends them
  // when it is the first after that one and changed their rows alone.
  bool FGuardadas = false;
  quint64 FGuardadasEm = 0;
  void EscritasEnviadas(TSqlBackend* Escritas);
  QStringList FSqlSalvo;
  void SalvaTextos();
  // RecarregaLancamentos in two steps: the datasets closed on their saved texts (the entry they
  // were on returned), then opened again on that entry. With MantemVazios, at the end of an
  // entry's cancellation in a run, the details empty for the whole run that are still as an
  // empty opening leaves them stay open instead (FVaziosMantidos).
  int FechaLancamentos(bool MantemVazios = false, bool FechaEntradas = true);
  void AbreLancamentosSalvos(int IdLan);
  // The details left open by the last FechaLancamentos, closed as it would have closed them.
  void FechaVaziosMantidos();
  QList<const TDataSet*> FVaziosDoConjunto;
  QList<TQXSQuery*> FVaziosMantidos;
  // The schema generation and text each detail of the run was last opened empty under.
  QHash<const TDataSet*, TAberturaVazia> FAbertosVazios;
  // A detail kept open empty for this entry, still as its empty opening left it (same text,
  // same tables) and with no handler of a close, opened again in place: the events of an
  // opening bind the entry's keys and set the fields up, with no close and no read. False,
  // doing nothing, when any of that does not hold.
  bool ReabreMantidoNoLugar(TQXSQuery* Q);
  // The details closed and opened again with the entries: the apportionments only when used.
  QList<TQXSQuery*> DetalhesRecarregados() const;
  bool FRecargaAdiada = false;
  // The rows LeLancamentosDe read, by entry, with their columns and the statement read for one.
  QHash<int, QVariantList> FLidos;
  QStringList FColunasLidas;
  QString FTextoLido;
  // The statement of a list of entries kept with its text, parsed again only when the text
  // changes; never left open.
  std::unique_ptr<TQXSQuery> FConsultaLista;
  // The entries' statement for a list of Ids entries (TextoDaLista of TextoPorId), kept.
  TQXSQuery* ConsultaDaLista(const QString& TextoPorId, qsizetype Ids);
  QString FTextoPorIdLista;
  qsizetype FTamanhoLista = 0;
  // The details' statements and list size the question FTextoDetalhes was made of.
  QList<QStringList> FSqlDetalhes;
  qsizetype FTamanhoDetalhes = 0;
  QString FTextoDetalhes;
  bool FDetalhesPorEntrada = false;  // FTextoDetalhes reads a row per identifier
  bool FRecargaPendente = false;
  bool FRecargaDispensada = false;
  // the relations closed between cancellations of a run, and the text they go back to
  bool FRelLanAdiado = false;
  QString FTextoRelLanAdiado;
  int FIdRecarga = 0;
  bool FPassoExclusao = false;
  // While a set of entries is deleted: the entry of the row its apply writes last.
  bool FExcluindoConjunto = false;
  int FIdAplicado = 0;
  // On a connection that tells its writes, the set's entries go by one statement when nothing
  // wrote FLAN since their rows were read: the mark taken before that read (0 while each entry
  // goes by its own statement), and the entries kept for it.
  quint64 FMarcaConjunto = 0;
  QList<int> FIdsLote;
  bool NoLoteDoConjunto(TDataSet* D);
  void ExcluiLoteDoConjunto();
  bool FExcluindo = false;
  // The datasets whose deletion pass, in the apply under way, met a record to insert or change.
  QSet<const TDataSet*> FComAlteracoes;
  int FContadorLote = 0;
  int FTamanhoLote = 25;
  bool FFiltros[4] = {};
};
