#pragma once
#include "PEuOrcamento.h"
#include "core/Currency.h"
#include "db/StoredForm.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TDataSet;
class TField;
class TClientDataSet;
class TfPEmLan;

// The way other modules create, change, cancel and delete financial entries: directly, one
// entry with its details saved in one transaction, or buffered, entries and details
// collected in memory and written together by GravaCache.
class TInsLan {
public:
  // ListaPrevista: the entries of the list the object is made to cancel or delete, when known.
  explicit TInsLan(qsizetype ListaPrevista = 0);
  virtual ~TInsLan();

  TfPEmLan* Modulo() const { return FModulo.get(); }

  // Recorded names and values.
  void AtribuiValor(const QString& Campo, const QVariant& Valor);
  // The column of the entries' buffer named Campo (null: none).
  TField* ColunaLancamento(const QString& Campo) const;
  // A value of that column, recorded as AtribuiValor records its name. Between AbreLinha and
  // Insere it goes straight into the entry's buffered row, as Insere would take it then.
  void AtribuiValorColuna(TField* Coluna, const QVariant& Valor);
  // The same, the value not kept for ObtemValor.
  void EscreveValorColuna(TField* Coluna, const QVariant& Valor);
  // Buffered mode: the next entry's row added to the buffer before its values come; Insere
  // completes it. LimpaValores, or a failure in AtribuiValorColuna, drops it again.
  void AbreLinha();
  // The detail buffers written by column.
  enum class TDetalheLan { RateioCCusto, RateioDepto, Tributo };
  // The detail's buffer, and its column named Campo (null: none).
  TClientDataSet* BufferDetalhe(TDetalheLan Detalhe) const;
  TField* ColunaDetalhe(TDetalheLan Detalhe, const QString& Campo) const;
  // Buffered mode: a detail row of the last buffered entry added before its values come, taken
  // by AtribuiValorColuna as the entry's row is; InsereRateioCCusto, InsereRateioDepto or
  // InsereTributo completes it. LimpaValores, or a failure, drops it again.
  void AbreLinhaDetalhe(TDetalheLan Detalhe);
  void LimpaValores();
  QVariant ObtemValor(const QString& Campo) const;

  // Direct mode.
  virtual void CopiaCamposDataSet(TDataSet* Origem);
  virtual void InsereComValores(const QString& Campos, const QVariantList& Valores);
  virtual void AlteraComValores(int IdLan, const QString& Campos, const QVariantList& Valores, bool Rateia);
  void InsereRateioCCustoComValores(const QString& Campos, const QVariantList& Valores);
  void InsereRateioDeptoComValores(const QString& Campos, const QVariantList& Valores);
  void InsereComplementoComValores(const QString& Campos, const QVariantList& Valores);
  void InsereRateioContabilComValores(const QString& Campos, const QVariantList& Valores);
  void InsereRateioContabil();
  void Grava();
  void GravaAlteracao();

  // Buffered mode.
  void Insere();
  void InsereContabil();
  void InsereRateioCCusto();
  void InsereRateioDepto();
  void InsereTributo();
  // The tax rows of the last buffered entry rebuilt from Base.
  void RecalculaTributos(Currency Base);
  // The withholding of the last buffered entry from its service base; a company without
  // withheld tributes gets no rows.
  void CalculaBaseServico(Currency Base);
  void GravaCache();
  // On: a caller whose open transaction is undone whole when GravaCache, CancelaLancamentos
  // or ExcluiLancamento fails; the entries are then written in it without a savepoint of
  // their own.
  void SetDesfeitaPeloChamador(bool Valor) { FDesfeitaPeloChamador = Valor; }
  bool DesfeitaPeloChamador() const { return FDesfeitaPeloChamador; }
  void LimpaCache();
  TDataSet* CacheLancamentos() const;
  bool ExisteCache() const;

  // Cancellation and deletion. DataCancelamento null: the session's working date.
  void ConsisteCancelamento(int IdLan, bool A, bool SemAcordo);
  void ValidaCancelamentoLancamento(int IdLan, bool CancelaVencimentoFatura, bool IgnoraOrigem);
  void CancelaLancamento(int IdLan, bool CancelaVencimentoFatura, const QDate& DataCancelamento,
                         bool IgnoraOrigem = false);
  // Several entries in a row, all in one transaction (the caller's when one is open): each
  // entry still open when its turn comes validated and cancelled as CancelaLancamento does;
  // one cancelled or gone by then (taken along by an earlier one) is left alone.
  void CancelaLancamentos(const QList<int>& Ids, bool CancelaVencimentoFatura, const QDate& DataCancelamento,
                          bool IgnoraOrigem = false);
  void ExcluiLancamento(int IdLan);
  // Deletes the entries as ExcluiLancamento does one by one, in a transaction of the caller's
  // undone whole on failure: then each detail is read once for all of them.
  void ExcluiLancamentos(const QList<int>& Ids);

  int IdLan = 0;
  int TipoContabil = 0;
  bool PreencheDefaults = false;
  std::function<void(void* Dados, TDataSet* Lancamento)> OnAposGravarLancamento;
  void* DadosAposGravar = nullptr;
  int TamanhoLote() const { return FTamanhoLote; }
  // How many values the copies of buffered rows into the entry and its details have read or
  // stored as they stand, in their field's form, without passing them through its conversion.
  quint64 ValoresCopiadosNaForma() const { return FCopiadosNaForma; }
  void SetTamanhoLote(int Valor);
  void SetConsisteCliFor(bool Valor);
  void SetAtualizaUltimoDocumento(bool Valor);
  void SetNumeraPorTipoDocumento(bool Valor);
  // Off: a new entry keeps its number instead of its document type's next one.
  void SetPadraoTipoDocumento(bool Valor) { SetNumeraPorTipoDocumento(Valor); }
  // Off: the buffered entries are written with the withholdings computed when inserted.
  void SetRecalculaValores(bool Valor) { FRecalculaValores = Valor; }
  bool RecalculaValores() const { return FRecalculaValores; }
  // Budget events of the entry module.
  void SetOnAvisaOrcamentoAtingido(TEventoOrcamento Evento);
  void SetOnLiberaOrcamentoPorSenha(TEventoOrcamento Evento);

  // Copies Valores into the fields of Campos (";"-separated) of DataSet; a protected or
  // read-only field accepts only its own value. Protegidos: the protected names, else the
  // list the entry object set last.
  void CopiaValores(TDataSet* DataSet, const QString& Campos, const QVariantList& Valores,
                    const QStringList* Protegidos = nullptr);

  // Brings the object and its module back to the state a new one has, with nothing recorded or
  // buffered, for another operation, but for the module's datasets, left closed (AtivaDataSets
  // opens them as a new one's); false when that cannot be told (see TfPEmLanBase::Reinicia), the
  // object then to be freed.
  bool Reinicia();

private:
  // CopiaValores of names that are columns already (those of another data set).
  void CopiaValoresNomes(TDataSet* DataSet, const QStringList& Nomes, const QVariantList& Valores,
                         const QStringList* Protegidos);
  // CopiaValores of the names and values given by AtribuiValor.
  void CopiaValoresAtribuidos(TDataSet* DataSet, const QStringList* Protegidos = nullptr);
  // CopiaValoresNomes of the names given by AtribuiValor that the open row does not hold yet.
  void CopiaValoresForaDaLinha(TDataSet* DataSet, const QStringList* Protegidos);
  // The open row dropped from the buffer (nothing when none is open).
  void DescartaLinha();
  // Whether the entries' copies leave the buffer's column out, as Insere names them.
  bool NaoCopiadoLan(const TField* Coluna);
  // CopiaValores into data fields of DataSet, one per value. Copiaveis: the fields are columns
  // ColunasCopiadas found, which the entry module lets copy already. Formas: how each field
  // gives back a value its record stores, found with those columns; a value in its field's
  // form is compared and stored as it stands.
  void CopiaValoresCampos(const QList<TField*>& Campos, const QVariantList& Valores, const QStringList* Protegidos,
                          bool Copiaveis = false, const QList<qxdb::TStoredForm>* Formas = nullptr);
  // The fields of D named Nomes as FieldByName finds them. The names of the last call on D
  // are kept with their fields: the same texts come again for each entry and are not looked
  // up again while D keeps its fields and they their names.
  QList<TField*> CamposPorNome(TDataSet* D, const QStringList& Nomes);
  // Whether the entry module lets a copy take the column Nome, kept by the name's text while
  // the module names the same columns as not copied.
  bool Copiavel(const QString& Nome);
  void Abre(int IdLan);
  void AbreDetalhesDe(int IdLan);
  // The entry's details TInsLan opens with it.
  QList<TDataSet*> Detalhes() const;
  void ModoConsulta(bool UmLancamento);
  void AbreDetalhes();
  void Descarta();
  void AposGravar();
  void ExigeInclusao(const QString& Mensagem);
  // Runs Passo; on a failure the insertion ends, its rows discarded, and the failure goes on.
  void DesfazEmFalha(const std::function<void()>& Passo);
  void RecusaCacheEmUso();
  TClientDataSet* CriaBuffer(TDataSet* Modelo, bool ComMarcador) const;
  void CriaBuffers() const;
  void InsereBuffer(TClientDataSet* Buffer);
  void EsvaziaBuffers();
  void CopiaLinha(TDataSet* Buffer, TDataSet* Destino);
  using TLinhasBuffer = QHash<int, QList<int>>;
  static TLinhasBuffer LinhasPorLancamento(TClientDataSet* Buffer);
  void CopiaDetalhes(TClientDataSet* Buffer, TDataSet* Destino, const QList<int>& Linhas);
  // A column of Origem a copy takes, the position of its field in Destino and its field in
  // Origem, with how each of the two fields gives back a value its record stores.
  struct TColunaCopiada {
    int Origem;
    int Destino;
    TField* Campo;
    qxdb::TStoredForm FormaOrigem;
    qxdb::TStoredForm FormaDestino;
  };
  // The columns of Origem (by position) a copy into Destino may take: those the entry module
  // lets copy and Destino holds as data. Kept for the pair from one GravaCache to the next,
  // checked at the first copy of each run.
  const QList<TColunaCopiada>& ColunasCopiadas(TDataSet* Origem, TDataSet* Destino);
  // The field of Destino that takes the column Origem, the field of the origin's column, and
  // in Forma how it gives back a stored value (the column's when found at its position).
  static TField* CampoDestino(TDataSet* Destino, const TColunaCopiada& Coluna, const TField* Origem,
                              qxdb::TStoredForm& Forma);
  // F's value as F->Value() gives it, read from Linha, the values of its record (null: from
  // the field): the stored value itself where F's conversion would give it back as it is.
  QVariant ValorNaForma(const QVariantList* Linha, const TField* F, qxdb::TStoredForm Forma);
  std::unique_ptr<TfPEmLan> FModulo;
  bool FGravandoCache = false;
  bool FDesfeitaPeloChamador = false;
  // The columns of a pair with what they were found from: both datasets' fields (their
  // generation and names) and the names the entry module does not let copy.
  struct TColunasDoPar {
    quint64 GeracaoOrigem = 0, GeracaoDestino = 0;
    QStringList NomesOrigem, NomesDestino, NaoCopiados;
    QList<TColunaCopiada> Colunas;
    bool Conferidas = false;  // checked in the run under way
  };
  bool ColunasValem(const TColunasDoPar& Par, const TDataSet* Origem, const TDataSet* Destino) const;
  QHash<QPair<const TDataSet*, const TDataSet*>, TColunasDoPar> FColunasCopiadas;
  QList<TColunaCopiada> FColunasAvulsas;
  // The room of the columns the last entry's copy took, for the next one
  QList<TColunaCopiada> FCopiadas;
  // CamposPorNome's last names and fields of each dataset, with the names the fields had then
  struct TNomesUsados {
    const TDataSet* DataSet = nullptr;
    quint64 Geracao = 0;
    QStringList Nomes;
    QList<TField*> Campos;
    QStringList NomesCampos;
  };
  QList<TNomesUsados> FNomesUsados;
  // Copiavel's answers, each with its name, for the list of columns not copied they were given under
  struct TCopiavel {
    QString Nome;
    bool Valor;
  };
  QStringList FCopiaveisDe;
  QHash<const QChar*, TCopiavel> FCopiaveis;
  QStringList FCampos;
  QVariantList FValores;
  // whether each value is in the open row already, and how many are; the buffer whose row is open
  QList<bool> FNaLinha;
  int FNaLinhaQuantos = 0;
  TClientDataSet* FLinhaAberta = nullptr;
  QHash<const TField*, bool> FNaoCopiadosLan;
  bool FOcupado = false;
  int FModoConsulta = -1;
  // The entry Abre opened last, its company and the database write count it was read under.
  int FAbertoId = 0;
  int FAbertoColigada = 0;
  quint64 FAbertoEscritas = 0;
  int FInseridos = 0;
  int FContador = 0;
  int FTamanhoLote = 0;
  bool FRecalculaValores = true;
  quint64 FCopiadosNaForma = 0;
  mutable std::unique_ptr<TClientDataSet> FBufLan, FBufCont, FBufCCu, FBufDep, FBufTrb;
};

// The entry object of the cancellations and deletions of movements' entries, kept from one
// operation to the next. TomaInsLanGuardado gives the one kept, opened as a new one is, when it
// was kept under the same connection, company, working date, country, financial parameters and
// schema as now, else frees it and gives nullptr. DevolveInsLan keeps Ins, its datasets closed,
// when it is brought back to a new one's state and none is kept already, else frees it; closing
// or freeing the connection frees the one kept on it. An operation that failed frees its object
// instead.
std::unique_ptr<TInsLan> TomaInsLanGuardado();
void DevolveInsLan(std::unique_ptr<TInsLan> Ins);
