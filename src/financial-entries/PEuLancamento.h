#pragma once
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "core/Currency.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <array>
#include <memory>
#include <utility>

class TDataSet;
class TDataSetsLanMembros;
class TField;
class TFields;
class TPECXParametros;
class TQXSQuery;
class TRegrasCamposCache;

// Whether two records of the financial parameters hold the same value in every parameter.
bool MesmosParametrosPecuno(const TPECXParametros& A, const TPECXParametros& B);

// Net values of entries already computed, by IDLAN.
class TLanValorLiquidoCache {
public:
  void Grava(int IdLan, Currency Valor) { FValores.insert(IdLan, Valor); }
  bool Busca(int IdLan, Currency& Valor) const;
  void Remove(int IdLan) { FValores.remove(IdLan); }
  void Limpa() { FValores.clear(); }
  int Quantidade() const { return int(FValores.size()); }

private:
  QHash<int, Currency> FValores;
};

// The rules of a financial entry (a FLAN row) held in a dataset of its data module: the
// defaults of a new entry, the fields a copy does not take over, the classification and
// the checks before the row is posted. It owns no data.
class TLancamento {
public:
  explicit TLancamento(TDataSet* Lancamento);

  TDataSet* Lan() const { return FLan; }
  // The entry's field named by the literal Nome (alive while the program runs), found by name
  // once while the entry's fields stay as they are. CampoLan raises as FieldByName does when
  // there is no such field; AchaCampoLan gives null.
  TField* CampoLan(const char* Nome) const
  {
    if (TField* f = AchaCampoLan(Nome))
      return f;
    return CampoLanAusente(Nome);
  }
  TField* AchaCampoLan(const char* Nome) const
  {
    const TCampoLan& c = FCamposLan[PosicaoCampoLan(Nome)];
    if (c.Literal == Nome && c.Geracao == FListaLan->Generation() &&
        c.Campo->FieldName.constData() == c.Nome.constData() && c.Campo->FieldName.size() == c.Nome.size())
      return c.Campo;
    return AchaCampoLanPorNome(Nome);
  }
  QStringList CamposNaoCopiados;
  // VALORORIGINAL as the cursor found it; the credit check uses the increase over it.
  Currency ValorOriginalCarregado;
  TLanValorLiquidoCache CacheValorLiquido;
  bool Copia = false;
  int RelacaoOrigem = -1;
  int RelacaoDestino = -1;
  // Read with the two above: the entry is the related entry of a type-11 relation; the
  // income-tax entry of its type-1 relation (0: none).
  bool RelacionadoTipo11 = false;
  int LancamentoIRRF = 0;
  // The IDLAN whose relations were read last (0: none).
  int RelacoesLidasDe = 0;
  // While the scroll that read them applies the field rules, the rules use the relations read.
  bool RelacoesAtuais = false;

  // Defaults of the new row (OnNewRecord).
  void NovoLancamento();
  // On for a run of new entries: the values the defaults of a new entry left in its record,
  // from InicioDefaults to GuardaDefaults, are kept from the first one and given whole to the
  // next ones made under the same session and parameters, each with its own identifier. They
  // stay kept for the next runs on the same connection while every parameter is as it was when
  // they were kept; outside a run they are not given.
  void SetDefaultsDaExecucao(bool Valor);
  // The kept defaults given to the new record; false when there are none for it.
  bool AplicaDefaultsGuardados();
  void InicioDefaults();
  void GuardaDefaults();
  // The kept defaults dropped, as a new entry object has none.
  void EsqueceDefaults() { FDefaults = TDefaultsGuardados(); }
  // How many new entries took the kept defaults.
  quint64 DefaultsGuardadosAplicados() const { return FDefaultsAplicados; }
  void CamposNaoCopiadosLan();
  // The columns CamposNaoCopiadosLan names.
  static const QStringList& NomesNaoCopiadosLan();
  void DefineCamposNaoCopiados(const QStringList& Nomes);
  bool CampoCopiavel(const QString& Campo) const
  {
    for (const QString& n : CamposNaoCopiados)
      if (n.size() == Campo.size() && n.compare(Campo, Qt::CaseInsensitive) == 0)
        return false;
    return true;
  }
  void DefineClassificacao(int Classificacao);
  // The kind (FTDO.EDEVOLUCAO) of a document type; 0 when not found.
  int TipoDocumento(const QString& CodTdo) const;
  bool EhDevolucao() const;

  // The customer/supplier checks before an entry of DataSet is saved; Valor is the amount
  // of a new entry (an edit checks the increase over ValorOriginalCarregado).
  void ConsisteClienteFornecedor(TDataSet* DataSet, bool SemLimite, Currency Valor);

  // Completes and normalises the row before it is posted (inserts and edits).
  void PreparaGravacao();
  // The rows PreparaGravacao and the checks read of the document type, the party, the cash
  // account and the party's payment default, read by one statement and kept for the
  // operation under way (nothing without one).
  void LeReferenciasGravacao();
  // What PreparaGravacao reads of the party's payment default in company Coligada (its IDPGTO;
  // empty: no default row), known already from a read of the operation under way that asked it
  // with other things.
  static void GuardaPagamentoCliFor(int Coligada, int ColCfo, const QString& Cfo, const QVariantList& Linha);
  // The party's OPTANTEPELOSIMPLES and PESSOAFISOUJUR as that read found them (empty: no such
  // party), and whose they are (CODCOLCFO and CODCFO joined by QChar(1); empty when not read).
  QString TributosCliForDe;
  QVariantList TributosCliFor;
  // The settlement block and cleared zero dates of a new row; Copiando when copies are posted.
  void ComplementaInclusao(bool Copiando);
  // The entry's party gets the entry as its last movement.
  void AtualizaUltimoMovimentoCliFor();
  // The party's last movement as the entry of DataSet leaves it.
  struct TUltimoMovimento {
    QVariant CodColCfo, CodCfo, Documento;
    double Valor = 0;
  };
  static TUltimoMovimento UltimoMovimento(TDataSet* DataSet);
  static void GravaUltimoMovimento(const TUltimoMovimento& Movimento);
  // Keys of a new complement row, then its defaults; true when any default was given.
  void PreencheComplemento(TDataSet* Complemento);
  bool AplicaDefaultsComplemento(TDataSet* Complemento);
  // The company's complement defaults that give a value (column, value), and their writing.
  QList<QVariantList> DefaultsComplemento() const;
  bool AplicaDefaultsComplemento(TDataSet* Complemento, const QList<QVariantList>& Padroes);
  // Whether company Coligada has rows of those defaults, as a column of a wider read whose
  // parameter Marca is the company; and what such a read of the operation under way found
  // (without rows, their own read is not made).
  static QString DefaultsComplementoExistem(int Marca);
  static void DefaultsComplementoLidos(int Coligada, bool Existem);

  // The display fields of the current row (those the dataset has): ValorExibido,
  // MoedaExibida, DescTipoContabil, Classif and, in the financial system, ValorLiquido.
  void CalculaCampos();

  // The checks before posting; the first that fails raises its message.
  void ConsisteLancamento();
  void ConsistePeriodoEmissao();
  // Whether INSS is generated for the entry.
  bool DeveGerarINSS() const;

  // The module's datasets (apportionments, accounting and tax lines); null without a module.
  TDataSetsLanMembros* DataSets = nullptr;

  // Field rules: which columns may change in the entry's state.
  void HabilitaCampos();
  bool TemVinculo();
  // RelacaoOrigem, RelacaoDestino, RelacionadoTipo11, LancamentoIRRF and RelacoesLidasDe of
  // the entry IdLan (all 0 below 1), from the relations the field rules keep.
  void LeRelacoes(int IdLan);
  // The caller read that no relation names the entry IdLan (or any of IdLans): the field rules
  // take it as read until the program writes again.
  void SemRelacoes(int IdLan);
  void SemRelacoes(const QList<int>& IdLans);
  // Between MantemRelacoes(true) and MantemRelacoes(false) the caller's writes change no
  // relation of an entry: the relations read stay valid across them (the other rows read for
  // the rules are read again after a write).
  void MantemRelacoes(bool Mantem);
  void HabilitaCamposTributo(TDataSet* Lancamento, TDataSet* Tributo);
  // Lancamento, when given, finds the fields of its own entry dataset; Configurados, when
  // given, gets each field configured.
  static void ConfiguraCamposOpcionais(TDataSet* DataSet, const TLancamento* Lancamento = nullptr,
                                       QList<TField*>* Configurados = nullptr);
  static void ConfiguraCamposParametros(TDataSet* DataSet, const TLancamento* Lancamento = nullptr,
                                        QList<TField*>* Configurados = nullptr);
  // Both of the above for the new entry: in full when a parameter they read or the entry's
  // fields changed since they last ran here; else the fields keep their labels, visibility and
  // widths, and only their read-only flags (which a new entry clears first) are given again.
  void ConfiguraCamposNovoLancamento();
  // The next new entry configures its fields in full (they were configured otherwise).
  void EsqueceCamposConfigurados() { FCamposConfigurados.Lista = nullptr; }
  static void ConfiguraCampo(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso);
  static void ConfiguraCampoFormula(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso);
  // Every field of DataSet writable, and the list a copy does not take over.
  void DefineCamposNaoCopiados(TDataSet* DataSet, const QStringList& Nomes);
  void CamposNaoCopiadosTributo();
  void GravaClassificacao(int Classificacao);

  // Apportionments over cost centres and departments.
  void RateioCCustoPadrao();
  void RateioCCustoPadrao(TDataSet* Lancamento, TDataSet* Destino);
  void RateioDeptoPadrao();
  void RateioDeptoPadrao(TDataSet* Lancamento, TDataSet* Destino);
  void RateioCCustoUnico(const QString& CodCCusto, Currency Valor);
  void RateioDeptoUnico(const QString& CodDepartamento, Currency Valor);
  void AjustaUltimoRateio(TDataSet* DataSet, Currency Total);
  void ConsisteRateios();
  // On for a run of new entries (as SetDefaultsDaExecucao): whether the user's filter restricts
  // the entries and their shares is asked once for the run; a table it restricts is checked row
  // by row.
  void SetConsistenciasDaExecucao(bool Valor);
  // Share rows the user's filter or the cost-centre check went over one by one (for tests).
  static int ChecagensDeRateio();
  // Reference rows (document type, party, cash account, the party's payment default) the
  // entry's completion and checks asked of the operation's reads, not having them kept (for tests).
  static int LeiturasDeReferencia();
  void PreencheChavesRateioCCusto();
  void PreencheChavesRateioCCusto(TDataSet* Lancamento, TDataSet* Destino);
  void PreencheChavesRateioDepto();
  void PreencheChavesRateioDepto(TDataSet* Lancamento, TDataSet* Destino);
  void ConsisteRateioCCusto();
  void ConsisteRateioCCusto(TDataSet* DataSet);
  void ConsisteRateioDepto();
  void ConsisteRateioDepto(TDataSet* DataSet);
  void ConsisteRateioContabil();
  static bool RateioObrigatorio(int PagRec, int Parametro);

  // Accounting lines (ZLANCONT, side 1 debit and 2 credit) and their managerial split.
  void NovoLancamentoContabil(int Lado, int Tipo);
  void NovoRateioContabil(int Lado);
  void FiltraLancamentoContabil(int Lado, int Tipo, int IdLan = -1);
  void FiltraRateioContabil(int Lado);
  bool ContaExigeRateio(TDataSet* DataSet);
  bool TemContabilizacao();
  void BuscaEventoContabil(int Tipo);
  void GeraContabilizacaoEvento(int Tipo, bool Devolucao);
  void RefazContabilizacao(bool LimpaEvento, int Tipo);
  void PreencheDadosContabeis(TDataSet* DataSet);
  Currency ValorContabil();
  void GeraContabilizacaoCliFor(int Lado, bool Devolucao, Currency Valor);
  void GeraContabilizacaoInclusao();
  // The managerial split by the cost-centre apportionment of the accounting lines of kind Tipo
  // (4 inclusion, 3 settlement) whose account asks for one and that have none.
  void GeraRateioContabil(int Tipo);
  void ConsisteContabilizacao(int Tipo);

  // Income-tax withholding (VALORIRRF) of a payable entry, from the period's accumulated base.
  bool JaTemIRRFNoPeriodo = false;
  QStringList LancamentosIRRF;
  void CalculaIRRF(TDataSet* Lancamento, Currency& Valor, const QDate& DataReferencia, bool Aplica, QChar& TipoPessoa,
                   Currency& Deducao);
  void AtualizaIRRF(Currency& Valor, Currency& Deducao, const QDate& DataReferencia, bool Aplica, QChar& TipoPessoa);
  Currency ValorIRRF(TDataSet* Lancamento);
  // Sums of the customer/supplier's withholding entries between Inicio and Fim, IdLan and
  // the entries of movement IdMovAlterado left out.
  void SomaRetencoesPeriodo(int ColigadaCfo, const QString& CodCfo, bool& TemImposto, Currency& ImpostoAnterior,
                            Currency& SomaINSS, Currency& SomaIRRF, Currency& SomaBase, int IdLan, int IdMovAlterado,
                            QChar TipoPessoa, int TipoData, const QDate& Inicio, const QDate& Fim,
                            const QString& CodReceita);
  void GuardaLancamentosIRRF(TDataSet* Lancamento);
  void ProcessaLancamentosIRRF(int IdLanImposto);
  void PreencheCodigoReceita(TDataSet* Lancamento);

  // Tax entries (income tax, INSS) created from the current entry as new rows of its dataset,
  // linked to it; written with it by the caller.
  void GeraLancamentoTributo(int Classificacao, bool CopiaNumeroDocumento, const QString& CodTdo, const QString& CodCfo,
                             int ColigadaCfo, bool DadosOrigem);
  void GeraPagamentoIRRF(Currency Valor, QChar& TipoPessoa, Currency Deducao);
  void InsereRelacao(int IdLan, int IdLanRel, int TipoRel);
  void GeraNumeroDocumento(bool Gera);
  // The column whose month groups the INSS withholding.
  static QString CampoDataRetencao();

  // INSS withheld from self-employed persons: the month's sums, the payment date and the
  // payment entries (11 worker, 12 employer, 26 SEST/SENAT); amounts below the minimum wait
  // in the pending rows (FVALORINSS) until they reach it.
  static bool EhCategoriaSestSenat(int Categoria);
  void CalculaINSS(TDataSet* Lancamento, Currency& INSS, bool Aplica, Currency& SestSenat, Currency& INSSEmpregador);
  void AtualizaINSS(Currency& INSS, Currency& INSSEmpregador, bool Aplica, Currency& SestSenat);
  Currency ValorINSS(TDataSet* Lancamento);
  Currency ValorSestSenat(TDataSet* Lancamento);
  // Bank collection data of a receivable: defaults from the cash account's bank account, and
  // the bar code and our number asked of the bank objects.
  void PreencheDadosCobranca();
  void GeraCodigoBarras(TDataSet* Lancamento, TDataSet* Tributos);
  void GeraNossoNumero(TDataSet* Lancamento);
  // Where the layout of the bank of the entry's cash account puts the entry's identifier in
  // the our-number (Posicao 1-based); false when the layout carries none.
  bool IdentificadorNoNossoNumero(TDataSet* Lancamento, int& Posicao, int& Tamanho) const;

  // Rebuilds the tax rows of the entry: the party's own taxes or the company's on Base.
  void GeraTributos(TDataSet* Lancamento, TDataSet* Tributos, Currency Base);
  void SomaINSSPeriodo(int ColigadaCfo, const QString& CodCfo, Currency& SomaOutraEmpresa, Currency& SomaINSS,
                       Currency& SomaBase, const QDate& Fim, const QDate& Inicio, int IdLan = 0);
  QDate VencimentoINSS();
  void GeraPagamentoINSS(int IdLan, int Classificacao, Currency Valor);

private:
  void AbreINSSPendente(int ColigadaCfo, const QString& CodCfo);
  TDataSet* LadoContabil(int Lado) const;
  bool RateioGerencialPorCCusto();
  void ConsisteValores();
  void ConsisteDominios();
  void ConsisteObrigatorios();
  void ConsisteTipoDocumento();
  void ConsisteCliFor();
  void ConsisteIRRF(bool ExigeRetencao);
  void ConsisteCIAutonomo(bool GeraINSS);
  void ConsisteClassificacao(bool ExigeRetencao, bool GeraINSS);
  void ConsisteDatas();
  void ConsisteContaCaixa();
  void ConsisteDataBaixa();
  TDataSet* FLan;
  // The fields CampoLan found, by the address of their literal (its slot or one of the next
  // few), each for the generation of the entry's fields it was found in. Each keeps the field's
  // name text: the field still has that name while its text is that very one.
  struct TCampoLan {
    const char* Literal = nullptr;
    quint64 Geracao = 0;
    TField* Campo = nullptr;
    QString Nome;
  };
  static constexpr size_t kCamposLan = 512;
  static size_t PosicaoCampoLan(const char* Nome)
  {
    const quintptr p = quintptr(Nome);
    return ((p >> 3) ^ (p >> 12)) & (kCamposLan - 1);
  }
  TField* AchaCampoLanPorNome(const char* Nome) const;
  TField* CampoLanAusente(const char* Nome) const;
  const TFields* FListaLan;
  mutable std::array<TCampoLan, kCamposLan> FCamposLan;
  // What the defaults of a new entry are made from, besides its identifier.
  struct TEntradasDefaults {
    int Coligada = 0;
    QDateTime Base;
    QString Moeda, Usuario;
    bool IntegracaoQXRatium = false, UsarContabilOuNao = false, CopiaRefParaDoc = false, UsarDataPrevBx = false,
         EntidadeBeneficente = false, UsarFormulasParaValores = false;
    int DefaultContabilLan = 0, TamNumeroDoc = 0;
    QString Formulas[4];
    bool operator==(const TEntradasDefaults&) const = default;
  };
  static TEntradasDefaults EntradasDefaults();
  struct TDefaultsGuardados {
    bool Ligado = false;
    bool Validos = false;
    bool Guardando = false;
    quint64 Geracao = 0;
    TEntradasDefaults Entradas;
    QVariantList Antes;  // the record as the defaults began
    QList<TField*> Campos;
    QVariantList Valores;
    // what the kept defaults were worked out under
    const void* Conexao = nullptr;
    std::shared_ptr<const TPECXParametros> Parametros;
  };
  TDefaultsGuardados FDefaults;
  quint64 FDefaultsAplicados = 0;
  // Whether the user's filter of FLAN, FLANRATCCU and FLANRATDEP is to be checked, asked once
  // for a run in its operation; and the cost centres the shares' check found accepted, while
  // the accepted codes keep their mark, for one database and company.
  enum class TFiltroDaExecucao : quint8 { Desconhecido, Livre, Restrito };
  struct TConsistenciasDaExecucao {
    bool Ligado = false;
    quint64 Operacao = 0;
    std::array<TFiltroDaExecucao, 3> Filtros{};
    quint64 Marca = 0;
    const void* Banco = nullptr;
    bool ColigadaNula = true;
    qlonglong Coligada = 0;
    QStringList Centros;
  };
  TConsistenciasDaExecucao FConsistencias;
  // A reference row the entry's completion and checks read for one key, kept with the key
  // while the operation's kept rows stand (TLeiturasOperacao::Marca) on the same database: asked
  // again for that key, it is what the operation's reads would give. Outside an operation each
  // ask reads.
  template <class T> struct TReferenciaLida {
    quint64 Marca = 0;
    const void* Banco = nullptr;
    int Coligada = 0, Outro = 0;
    QString Codigo;
    T Linha;
  };
  template <class T, size_t N> struct TReferenciasLidas {
    std::array<TReferenciaLida<T>, N> Linhas;
    size_t Proxima = 0;
  };
  template <class T, size_t N, class L>
  static const T& ReferenciaLida(TReferenciasLidas<T, N>& R, int Coligada, const QString& Codigo, int Outro, L Ler);
  // the entry's document types (its own and the invoice's, in turn), party, cash account and
  // the party's payment default
  mutable TReferenciasLidas<TLinhaTipoDocumento, 2> FTiposDocumentoLidos;
  TReferenciasLidas<QVariantList, 1> FCliForLido, FContaCaixaLida;
  TReferenciasLidas<QVariant, 1> FPagamentoLido;
  const TLinhaTipoDocumento& TipoDocumentoLido(int Coligada, const QString& CodTdo) const;
  const QVariantList& ContaCaixaLida(int Coligada, const QString& CodCxa);
  bool FiltraNaExecucao(int Indice, const QString& Tabela);
  void ConsisteCentroDoRateio(TDataSet* Rateio, const TField* Codigo, const TField* Coligada);
  // The fields a new accounting line of a side takes its keys and kind in, found once per
  // generation of the side's fields, each with its name's text (a renamed field is noticed);
  // Diretos while none of them is a text, whose values the dataset stores its own way.
  struct TLinhaContabilNova {
    const TFields* Lista = nullptr;
    quint64 Geracao = 0;
    bool Diretos = false;
    QList<TField*> Campos;
    QStringList Nomes;
    QVariantList Valores;
  };
  TLinhaContabilNova FLinhasContabeisNovas[2];
  // The fields ConfiguraCamposNovoLancamento configured in full last, with the parameters and
  // the generation of the entry's fields it did so under, each field's name text and its
  // read-only flag.
  struct TCamposConfigurados {
    const TFields* Lista = nullptr;
    quint64 Geracao = 0;
    std::shared_ptr<const TPECXParametros> Parametros;
    QList<TField*> Campos;
    QStringList Nomes;
    QList<bool> SomenteLeitura;
  };
  TCamposConfigurados FCamposConfigurados;
  TLinhaContabilNova& LinhaContabilNova(int Lado, TDataSet* Linhas);
  // What the field rules read beyond the row: the relations of the entries about the current
  // one, the kinds of document types and parties; read again once the program writes to the
  // database or the entries are opened again.
  std::shared_ptr<TRegrasCamposCache> FRegras;
  // The query of the post's reference read, closed between entries with the fields of its last
  // opening, which the next read takes back.
  std::shared_ptr<TQXSQuery> FReferencias;
  // the entries a caller found no relation of, and the program's writes then
  QSet<int> FSemRelacoesDe;
  quint64 FSemRelacoesEscritas = 0;
  TRegrasCamposCache& CacheRegras();
};

// How many values TLancamento::ConsisteDominios has read through their field, or through the
// dataset one by one: those of a row it reads by slot, in their field's form, are not counted.
int ValoresLidosNosDominios();

// How many times TLancamento::HabilitaCampos has found its fields by name: once per generation of
// the entry dataset's fields, whichever entry object asks.
int CamposRegrasProcurados();

// Q (made at its first use) opened on SQL with Valores; closed between reads (by a
// TFechaLeitura) with the fields of its last opening, which the next opening on the same
// columns takes back.
TQXSQuery* AbreLeitura(std::shared_ptr<TQXSQuery>& Q, const QString& SQL, const QVariantList& Valores);
struct TFechaLeitura {
  TQXSQuery* Q;
  ~TFechaLeitura();
};

// Identifiers of a run of inserted entries drawn in one block (counter of system "F"):
// while one lives on this thread, ProximoIdLan serves the block's values in order, then
// draws one by one again. Values the run leaves unused are gaps, as a failed draw's are.
class TBlocoIdsLan {
public:
  struct TPedido {
    int Coligada = 0;
    QString Codigo;
    int Quantidade = 0;
  };
  TBlocoIdsLan(int Coligada, const QString& Codigo, int Quantidade);
  // the blocks of several counters, drawn together
  explicit TBlocoIdsLan(const QList<TPedido>& Pedidos);
  ~TBlocoIdsLan();
  TBlocoIdsLan(const TBlocoIdsLan&) = delete;
  TBlocoIdsLan& operator=(const TBlocoIdsLan&) = delete;

private:
  QList<std::pair<int, QString>> FChaves;  // company and counter code of each block
};

// The next value of the counter: from the block under way, else drawn.
int ProximoIdLan(int Coligada, const QString& Codigo);
