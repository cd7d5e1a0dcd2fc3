/*
 * Works out which columns of a financial entry may be edited and how its optional columns are
 * shown. HabilitaCampos turns the state of the current row into a mask of condition bits and locks
 * the columns whose own mask in Regras shares a bit with it. The relations, document types, party
 * kinds and field pointers it needs come from a cache per entry object, reached through
 * CacheRegras, which first checks the cache against the write count, the generation of the fields
 * and the company. LeRelacoes, TemVinculo and MantemRelacoes work on that same cache. Apart from
 * this, the Configura functions apply the parameters to visibility, labels and widths, and
 * ConfiguraCamposNovoLancamento remembers their result so that it can be restored cheaply.
 */
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuDatas.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PEuServLan.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/DbWrites.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The conditions of the field rules, one bit each.
enum : uint64_t {
  cCancelado = 1ull << 0,
  cDescontado = 1ull << 1,
  cBaixado = 1ull << 2,
  cFaturado = 1ull << 3,
  cFatura = 1ull << 4,
  cFaturaEmGeracao = 1ull << 5,
  cSaqueDeposito = 1ull << 6,
  cExportadoBaixa = 1ull << 7,
  cExportado = 1ull << 8,
  cNotaCreditoDevolucao = 1ull << 9,
  cVinculado = 1ull << 10,
  cGeradoPeloMovimento = 1ull << 11,
  cBaixaNaoAutorizada = 1ull << 12,
  cOrigemD = 1ull << 13,
  cAlteracaoBloqueada = 1ull << 14,
  cRemetido = 1ull << 15,
  cGeraIRRF = 1ull << 16,
  cLancamentoIRRF = 1ull << 17,
  cGeraINSS = 1ull << 18,
  cLancamentoINSS = 1ull << 19,
  cLancamentoTributo = 1ull << 20,
  cOutraAplicacao = 1ull << 21,
  cEmprestimoIOF = 1ull << 22,
  cIOFAPagar = 1ull << 23,
  cBaixadoAcordo = 1ull << 24,
  cGeradoAcordo = 1ull << 25,
  cLetraOrigem = 1ull << 26,
  cLetraDestino = 1ull << 27,
  cRelacionado11 = 1ull << 28,
  // combined conditions
  cMovimentoNaoVendor = 1ull << 29,
  cFaturaForaT = 1ull << 30,
  cIRRFData1 = 1ull << 31,
  cIRRFData2 = 1ull << 32,
  cIRRFData3 = 1ull << 33,
  cINSSData1 = 1ull << 34,
  cINSSData2 = 1ull << 35,
  cVinculadoSemRelacao = 1ull << 36,
  cOrigemSemContabil3 = 1ull << 37,
  cMoedaEstrangeira = 1ull << 38,
  cIRRFForaFatura = 1ull << 39,
  cDocumentoMovimento = 1ull << 40,
  // Set on each pass that reaches the rules, so a column with this bit is locked on any row that
  // is not being inserted, whatever else holds.
  cSempre = 1ull << 41,
};

// Most masks take both blocks together. A column that names only cAlteracaoBloqueada, such as IPTE
// or CNABSTATUS, stays writable on a row that is merely cRemetido.
constexpr uint64_t kBloqueio = cAlteracaoBloqueada | cRemetido;
constexpr uint64_t kBasico = cCancelado | kBloqueio;
constexpr uint64_t kCodFilial = cCancelado | cDescontado | cBaixado | cFaturado | cFatura | cFaturaEmGeracao |
                                cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio | cOutraAplicacao |
                                cBaixadoAcordo | cLetraOrigem | cLetraDestino | cRelacionado11;
constexpr uint64_t kCodCfo = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                             cFaturaEmGeracao | cOrigemD | cVinculado | cBaixaNaoAutorizada | cExportado | kBloqueio |
                             cMovimentoNaoVendor | cGeraIRRF | cLancamentoIRRF | cGeraINSS | cLancamentoINSS |
                             cOutraAplicacao | cEmprestimoIOF | cIOFAPagar | cBaixadoAcordo | cGeradoAcordo |
                             cLetraOrigem | cLetraDestino | cLancamentoTributo | cRelacionado11;
constexpr uint64_t kCodTdo = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                             cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio | cGeraIRRF | cLancamentoIRRF |
                             cGeraINSS | cLancamentoINSS | cIOFAPagar | cBaixadoAcordo | cLetraOrigem | cLetraDestino |
                             cLancamentoTributo;
constexpr uint64_t kSerie = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                            cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio | cOutraAplicacao | cLetraOrigem |
                            cLetraDestino;
constexpr uint64_t kPagRec = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                             cFaturaEmGeracao | cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio |
                             cBaixaNaoAutorizada | cGeraIRRF | cLancamentoIRRF | cGeraINSS | cLancamentoINSS |
                             cOutraAplicacao | cEmprestimoIOF | cIOFAPagar | cBaixadoAcordo | cGeradoAcordo |
                             cLetraOrigem | cLetraDestino | cLancamentoTributo | cRelacionado11;
// Unlike kEmissao, this leaves out cFatura, cOrigemD and cGeradoPeloMovimento, so a row with
// NFOUDUP 2 keeps its due date open while its issue date is locked. The tax dates also differ:
// kind 2 locks this column, kind 1 the issue date.
constexpr uint64_t kVencimento = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado |
                                 kBloqueio | cOutraAplicacao | cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo |
                                 cIRRFData2 | cINSSData2 | cLetraOrigem | cLancamentoTributo;
constexpr uint64_t kEmissao = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                              cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio | cOutraAplicacao |
                              cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo | cIRRFData1 | cINSSData1 | cLetraOrigem |
                              cLetraDestino | cLancamentoTributo | cRelacionado11;
// Uses cVinculadoSemRelacao in place of cVinculado: a row that has an advance link through a
// relation is not locked by its link here, while one linked only by a credit note or a returned
// value is.
constexpr uint64_t kTipoContabil = cCancelado | cDescontado | cBaixado | cFaturado | cFatura | cFaturaEmGeracao |
                                   cVinculadoSemRelacao | cExportado | kBloqueio | cBaixadoAcordo |
                                   cOrigemSemContabil3 | cLetraOrigem | cRelacionado11;
constexpr uint64_t kMoeda = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                            cGeradoPeloMovimento | cOrigemD | cVinculado | cBaixaNaoAutorizada | cExportado |
                            kBloqueio | cOutraAplicacao | cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo |
                            cLetraOrigem | cLetraDestino | cRelacionado11;
// cMoedaEstrangeira is used by this mask alone: a row in a currency other than the application's
// own symbol cannot change its index.
constexpr uint64_t kIndexador = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura | cOrigemD |
                                cVinculado | cBaixaNaoAutorizada | cExportado | kBloqueio | cEmprestimoIOF |
                                cBaixadoAcordo | cGeradoAcordo | cMoedaEstrangeira | cLetraOrigem | cLetraDestino |
                                cRelacionado11;
constexpr uint64_t kCaixa = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cNotaCreditoDevolucao |
                            kBloqueio | cBaixadoAcordo;
// Takes cFaturaForaT rather than cFatura, so with CodSistema "T" a row with NFOUDUP 2 is not
// locked for that reason and its value can still be changed.
constexpr uint64_t kValor = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFaturaForaT |
                            cGeradoPeloMovimento | cOrigemD | cVinculado | cBaixaNaoAutorizada | cExportado |
                            kBloqueio | cGeraIRRF | cLancamentoIRRF | cGeraINSS | cLancamentoINSS | cOutraAplicacao |
                            cEmprestimoIOF | cIOFAPagar | cBaixadoAcordo | cGeradoAcordo | cLetraOrigem |
                            cLetraDestino | cLancamentoTributo | cRelacionado11;
constexpr uint64_t kAcrescimo = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado |
                                kBloqueio | cBaixadoAcordo | cLetraOrigem;
// Built on kAcrescimo, so a condition added there also locks the fine columns, the discount
// columns of kDesconto and the optional values that share that mask.
constexpr uint64_t kMulta = kAcrescimo | cLancamentoINSS | cIRRFForaFatura;
constexpr uint64_t kDesconto = kAcrescimo | cOutraAplicacao;
constexpr uint64_t kContabil = cCancelado | cExportado | cVinculado | kBloqueio;
// Differs from kContabil only in the export condition. STATUSEXPORTACAO 1 locks DATACONTABILIZ but
// leaves DATACONTABILIZBX open; 2 and 8 lock both.
constexpr uint64_t kContabilBx = cCancelado | cExportadoBaixa | cVinculado | kBloqueio;
constexpr uint64_t kContrato =
    cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura | cVinculado | kBloqueio;
constexpr uint64_t kVendedor =
    cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado | kBloqueio;

// "NOME#" with # from 1 to N.
QString RegraSerie(const char* Nome, int N)
{
  // "CODTB#PCN" with N = 5 gives CODTB1PCN to CODTB5PCN joined by commas, the form that Regras
  // splits again. N must be at least 1, since an empty string would split into one empty column
  // name.
  QStringList out;
  for (int i = 1; i <= N; ++i)
    out << QString::fromLatin1(Nome).replace(u'#', QString::number(i));
  return out.join(u',');
}

// The columns of the rules, in the order they are set, with the conditions that lock them.
const QList<QPair<QString, uint64_t>>& Regras()
{
  // Built once, on the first call, and constant from then on, which lets HabilitaCampos pair each
  // entry with a field pointer by position.
  static const QList<QPair<QString, uint64_t>> regras = [] {
    // A mask of 0 does not mean that the column is left alone: HabilitaCampos sets ReadOnly to
    // false for it. The names in a group are separated by commas with no blanks, because the split
    // does not trim and each piece is used as a field name as it stands.
    const QList<QPair<QString, uint64_t>> grupos{
        {QStringLiteral("CODCOLIGADA"), 0},
        {QStringLiteral("CODFILIAL"), kCodFilial},
        {QStringLiteral("CODCFO"), kCodCfo},
        {QStringLiteral("CODTDO"), kCodTdo},
        {QStringLiteral("NUMERODOCUMENTO"),
         cDocumentoMovimento | cCancelado | cExportado | cOrigemD | cVinculado | kBloqueio | cOutraAplicacao},
        {QStringLiteral("SERIEDOCUMENTO,REUTILIZACAO"), kSerie},
        {QStringLiteral("IDLAN,NFOUDUP,IDFAT,IDBAIXAPARCIAL"), 0},
        {QStringLiteral("PAGREC"), kPagRec},
        {RegraSerie("CODTB#PCN", 5) + QStringLiteral(",CODDEPARTAMENTO,CODCCUSTO"), kBasico},
        {QStringLiteral("DATAVENCIMENTO"), kVencimento},
        {QStringLiteral("DATAEMISSAO"), kEmissao},
        {QStringLiteral("DATABAIXA"), cSempre},
        {QStringLiteral("DATAPREVBAIXA"), kBasico},
        {QStringLiteral("DATACONTABILIZ"), kContabil | cIRRFData3},
        {QStringLiteral("DATACANCELAMENTO,DATACANCELBAIXA,DATAESTORNOLAN"), 0},
        {QStringLiteral("DATACONTABILIZBX"), kContabilBx},
        {QStringLiteral("HISTORICO"), kBasico},
        {QStringLiteral("TIPOCONTABILLAN"), kTipoContabil},
        {QStringLiteral("CODMOEVALORORIGINAL"), kMoeda},
        {QStringLiteral("CODINDEXADOR"), kIndexador},
        {QStringLiteral("CODCXA"), kCaixa},
        {QStringLiteral("VALORORIGINAL"), kValor},
        {QStringLiteral("VALORBAIXADO"), 0},
        {QStringLiteral("VALORCAP,FORMULACAPITALIZACAO,VALORJUROS,FORMULAJUROS"), kAcrescimo},
        {QStringLiteral("VALORMULTA,FORMULAMULTA,MULTADIA"), kMulta},
        {QStringLiteral("VALORDESCONTO,FORMULADESCONTO,") + RegraSerie("VALOROP#", 8) + u',' +
             RegraSerie("FORMULAVALOROP#", 8),
         kDesconto},
        {QStringLiteral("JUROSDIA,CAPMENSAL"), kAcrescimo},
        {QStringLiteral("FILIALCONTABIL"), 0},
        {QStringLiteral("NUMEROCONTABIL"), kContabil},
        {QStringLiteral("SEGUNDONUMERO"), kBasico},
        {QStringLiteral("STATUSLAN,LIBAUTORIZADA,STATUSEXPORTACAO,NUMLOTECONTABIL,IDXCX,NUMEROCHEQUE,DATACHEQUE,"
                        "VALORCHEQUE,STATUSEXTRATO"),
         0},
        {RegraSerie("DATAOP#", 5), kBasico},
        {QStringLiteral("IDMOV,CANCELADOFAT,FATURADOFAT"), 0},
        {QStringLiteral("CNABCARTEIRA,CNABCOMANDO,CNABACEITE,CNABINSTRUCAOCOD1,CNABINSTRUCAOCOD2,CNABNOSSONUMERO,"
                        "CONVENIO,DIGCONVENIO"),
         kBloqueio},
        {QStringLiteral("CNABSTATUS,CNABCODRETORNO,CNABAUTENTICACAO"), cAlteracaoBloqueada},
        {QStringLiteral("CODCOLCFO"), kCodCfo & ~cFaturaEmGeracao},
        {QStringLiteral("IDCNT,REEMBOLSAVEL"), kContrato},
        {QStringLiteral("CODVEN"), kVendedor},
        {QStringLiteral("CNABBANCO"), kBloqueio},
        {QStringLiteral("CODCOLCXA,CODCOLXCX,TIPOSAC,PERLETIVO,PARCELA,COTA,CODBAIXA,MENSBAIXA,LOCPAG,LOTE,NUMRECIBO,"
                        "VRDEP,SERVEXTRA,DATAPAG"),
         kBloqueio},
        {QStringLiteral("DTALT,HRALT,USUARIO"), 0},
        {QStringLiteral("DESCONTOCOMERCIAL,VALORAUXILIAR"), kBloqueio},
        {QStringLiteral("IPTE,CODIGOBARRA"), cAlteracaoBloqueada},
        {QStringLiteral("IDLANREPASSE,VALORREPASSE,BAIXAAUTORIZADA,TEMCHEQUEPARCIAL"), 0},
        {RegraSerie("CAMPOALFAOP#", 3) +
             QStringLiteral(",EMITIDO,VALORDEVOLUCAO,IDDEVOLUCAO,VALORADIANTAMENTO,IDADIANTAMENTO"),
         kBloqueio},
        {QStringLiteral("NUMBLOQUEIOS,CODUSUDESBLOQUEIO1,CODUSUDESBLOQUEIO2,CODAPLICACAO"), 0},
        {QStringLiteral("NUMCONTABILBX"), kContabilBx},
        {QStringLiteral("CODEVENTO"), cCancelado | cExportado | kBloqueio},
        {QStringLiteral("CODEVENTOBAIXA"), cCancelado | cExportadoBaixa | kBloqueio},
        {QStringLiteral("IDNOTACREDITO"), kBloqueio},
        {QStringLiteral("JAIMPRIMIU"), 0},
        {QStringLiteral("COTACAOINCLUSAO,COTACAOBAIXA,VALORNOTACREDITO,CHAPA,TIPOJUROSDIA"), kBloqueio},
        {QStringLiteral("JUROSVENDOR,TAXASVENDOR"), kAcrescimo},
        {QStringLiteral("IDIRRF"), 0},
        {QStringLiteral("MESDECOMPETENCIA"), kBasico},
        {QStringLiteral("VALORBASEIRRF,VALORIRRF,VALORINSS,PERCENTBASEINSS,INSSEMOUTRAEMPRESA,OCAUTONOMO,"
                        "CATEGORIAAUTONOMO,CODCOLCFOORIGEM,CODCFOORIGEM"),
         cSempre},
        {QStringLiteral("CARENCIAJUROS,IDPGTO,CODRPR"), kBloqueio},
    };
    QList<QPair<QString, uint64_t>> out;
    // Flattens the groups to one entry per column. Were a name listed twice, the later mask would
    // win, because the columns are set in this order.
    for (const auto& [nomes, mascara] : grupos)
      for (const QString& n : nomes.split(u','))
        out.append({n, mascara});
    return out;
  }();
  return regras;
}

int RegraInteiro(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome)->AsInteger(); }
QString RegraTexto(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome)->AsString(); }

// The columns of the row that the conditions read, in the order they are read.
enum ECampoCondicao {
  ccStatusLan,
  ccNfOuDup,
  ccBaixaAutorizada,
  ccIdLan,
  ccCodAplicacao,
  ccClassificacao,
  ccStatusExtrato,
  ccStatusExportacao,
  ccCnabStatus,
  ccPagRec,
  ccIdMov,
  ccIdDevolucao,
  ccIdNotaCredito,
  ccValorNotaCredito,
  ccCodTdo,
  ccDescontado,
  ccValorDevolucao,
  ccAlteracaoBloqueada,
  ccIdCnt,
  ccValorIrrf,
  ccValorInss,
  ccTipoContabilLan,
  ccCodMoeda,
  ccQuantidade
};

// Must follow ECampoCondicao entry by entry, since the fields are looked up in this order and then
// indexed by the enumerator. A new column goes before ccQuantidade and at the same place here. A
// name left out still compiles: the later names shift and the last element becomes null.
const char* const kCamposCondicao[ccQuantidade] = {"STATUSLAN",
                                                   "NFOUDUP",
                                                   "BAIXAAUTORIZADA",
                                                   "IDLAN",
                                                   "CODAPLICACAO",
                                                   "CLASSIFICACAO",
                                                   "STATUSEXTRATO",
                                                   "STATUSEXPORTACAO",
                                                   "CNABSTATUS",
                                                   "PAGREC",
                                                   "IDMOV",
                                                   "IDDEVOLUCAO",
                                                   "IDNOTACREDITO",
                                                   "VALORNOTACREDITO",
                                                   "CODTDO",
                                                   "DESCONTADO",
                                                   "VALORDEVOLUCAO",
                                                   "ALTERACAOBLOQUEADA",
                                                   "IDCNT",
                                                   "VALORIRRF",
                                                   "VALORINSS",
                                                   "TIPOCONTABILLAN",
                                                   "CODMOEVALORORIGINAL"};

// The entries whose relations are read together: the current one and those loaded about it,
// most of them after it.
constexpr int kRelacoesAdiante = 384;
constexpr int kRelacoesAtras = 128;
// Counts the asked entry too, so the 128 rows before and 384 after cannot all be taken: at most
// 511 neighbours join it. The value is also the largest list size in RelacoesRegras, 8 * 8 * 8,
// which leaves a full read without padding.
constexpr qsizetype kRelacoesMaximo = 512;

}  // namespace

// The relations of one entry that the rules and the module read.
struct TRelacoesRegras {
  // The default values stand for an entry without relations and are stored as such, so that
  // finding nothing is remembered as well and not asked again.
  int Origem = 0;  // type (2 or 22) of an advance link with the entry as IDLAN
  int Destino = 0;  // the same with the entry as IDLANREL
  bool Relacionado11 = false;  // IDLANREL of a type-11 relation
  int IRRF = 0;  // IDLANREL of its type-1 relation
  bool Letra78Origem = false;  // IDLAN of a type 7 or 8 relation
  bool Letra78Destino = false;  // IDLANREL of such a relation
};

// Its contents have two lifetimes. Relations, document types and party kinds come from the
// database and go when something may have been written; the field pointers belong to one
// generation of the dataset's fields and outlive writes. Users go through
// TLancamento::CacheRegras, which runs Confere before handing the object out.
class TRegrasCamposCache {
public:
  // Forgets everything when the program may have written since, or another company or another
  // opening of the entries is in use.
  void Confere(TDataSet* Lan)
  {
    // The write counter covers the whole program, not just relations, so any write counts as a
    // possible change unless Mantidas says otherwise.
    const quint64 escritas = DbWriteCount();
    const quint64 geracao = Lan->Fields()->Generation();
    const int coligada = QXSApplication()->GetCodColigada();
    if (escritas == FEscritas && geracao == FGeracao && coligada == FColigada && FValido)
      return;
    // writes that change no relation keep the relations read, the other rows go
    if (Mantidas > 0 && geracao == FGeracao && coligada == FColigada && FValido) {
      // Document types and parties may still have been changed by those writes, so only the
      // relations survive.
      TiposDocumento.clear();
      Pessoas.clear();
      // Takes the new count as seen; without this, the first check after Mantidas drops to 0 would
      // discard the relations that were just kept.
      FEscritas = escritas;
      return;
    }
    // rows dropped only for writes made since: between writes one entry at a time is read
    SoOAtual = FValido && geracao == FGeracao && coligada == FColigada;
    Relacoes.clear();
    TiposDocumento.clear();
    Pessoas.clear();
    // Only another generation, or the first use, makes the field pointers stale. After a plain
    // write or a change of company they still point at the same fields and are kept.
    if (geracao != FGeracao || !FValido) {
      Condicoes.clear();
      Colunas.clear();
    }
    FEscritas = escritas;
    FGeracao = geracao;
    FColigada = coligada;
    FValido = true;
  }
  int Coligada() const { return FColigada; }

  QHash<int, TRelacoesRegras> Relacoes;
  // While above 0, the program's writes change no relation of an entry.
  int Mantidas = 0;
  // The next read of relations takes the asked entry alone, not the entries about it.
  bool SoOAtual = false;
  // Document type by CODTDO. The key needs no company, because Confere empties the map when the
  // company changes.
  QHash<QString, int> TiposDocumento;
  // Party kind by CODCOLCFO and CODCFO, as GetPessoaFisOuJur gave it; an empty answer is kept too.
  QHash<QPair<int, QString>, QString> Pessoas;
  // The fields of the conditions and of the rules' columns, found once per opening.
  std::vector<TField*> Condicoes;
  // Runs parallel to Regras(): element i is the field of rule i. Both vectors are filled together,
  // so an empty Condicoes means that neither is there.
  std::vector<TField*> Colunas;

private:
  // The circumstances under which the contents were read. The zeros mean nothing until FValido is
  // set by the first Confere.
  quint64 FEscritas = 0;
  quint64 FGeracao = 0;
  int FColigada = 0;
  bool FValido = false;
};

namespace {

// The fields of the conditions and of the rules' columns of the fields of one generation.
struct TCamposRegrasAchados {
  quint64 Geracao = 0;
  std::vector<TField*> Condicoes;
  std::vector<TField*> Colunas;
};

// Counts rounds of lookup by name, not single fields: one round finds all condition fields and
// rule columns. Like the found fields themselves it is kept per thread, so CamposRegrasProcurados
// answers only for the calling thread.
thread_local int tCamposRegrasProcurados = 0;

}  // namespace

int CamposRegrasProcurados() { return tCamposRegrasProcurados; }

// Creates the cache on first use and checks it on each call. A later call may empty the maps and
// vectors, so an iterator or element reference must not be kept across a call that can reach this
// one, TemVinculo among them.
TRegrasCamposCache& TLancamento::CacheRegras()
{
  if (!FRegras)
    FRegras = std::make_shared<TRegrasCamposCache>();
  FRegras->Confere(FLan);
  return *FRegras;
}

namespace {

// The relations of IdLan, read with those of the entries loaded about the current row of Lan.
TRelacoesRegras RelacoesRegras(TRegrasCamposCache& C, TDataSet* Lan, int IdLan)
{
  // An identifier below 1 belongs to no stored entry, so it is answered without a query and
  // without taking up room in the cache.
  if (IdLan < 1)
    return TRelacoesRegras();
  if (const auto it = C.Relacoes.constFind(IdLan); it != C.Relacoes.cend())
    return *it;
  // The asked entry goes first because ids may be padded with it later, and vistos holds the same
  // identifiers for quick tests.
  QList<int> ids{IdLan};
  QSet<int> vistos{IdLan};
  TField* campo = Lan->FindField(QStringLiteral("IDLAN"));
  // The flag serves one read. After a write, the first miss reads a single entry; a second miss
  // with no write in between takes the neighbours again, as when a user scrolls through a list.
  const bool vizinhos = !C.SoOAtual;
  C.SoOAtual = false;
  // The loop moves the display record and puts it back to -1, so it runs only when none was set
  // before. A row in edit or insert, or a dataset without IDLAN, is read alone.
  if (vizinhos && campo && Lan->Active() && Lan->State() == dsBrowse && Lan->DisplayRecord() < 0) {
    const int atual = Lan->CurrentRecordIndex();
    // The end is exclusive. With row 200 current and 1000 rows loaded, the loop covers 72 to 584
    // unless the limit of 512 identifiers stops it first; with row 10 current and 50 loaded, it
    // covers 0 to 49.
    const int fim = std::min(Lan->LoadedRecordCount(), atual + 1 + kRelacoesAdiante);
    for (int i = std::max(0, atual - kRelacoesAtras); i < fim && ids.size() < kRelacoesMaximo; ++i) {
      if (i == atual)
        continue;
      // The field then gives the value of loaded record i while the current row of the dataset
      // stays where it is.
      Lan->SetDisplayRecord(i);
      const int id = campo->AsInteger();
      // Entries already in the cache are left out, so scrolling asks only for rows not yet seen.
      // Unsaved rows without an identifier are skipped, and a repeated identifier is taken once.
      if (id > 0 && !C.Relacoes.contains(id) && !vistos.contains(id)) {
        vistos.insert(id);
        ids << id;
      }
    }
    // Without this, later reads of any field would keep giving the values of the last neighbour
    // visited.
    Lan->SetDisplayRecord(-1);
  }
  // a few statement shapes only: the list is filled up with its first identifier
  qsizetype tamanho = 1;
  // The size goes 1, 8, 64, 512: one identifier gives 1, five give 8 with three repeats of the
  // first, nine give 64. Repeats in an IN list do not change the rows found.
  while (tamanho < ids.size())
    tamanho *= 8;
  // The company is :1, and each placeholder is numbered by the size of the list just after its
  // value is added. With a size of 8, the IDLAN list uses :2 to :9 and the IDLANREL list :10 to
  // :17.
  QVariantList valores{C.Coligada()};
  QStringList marcas;
  for (qsizetype i = 0; i < tamanho; ++i) {
    valores << ids.value(i, IdLan);
    marcas << QStringLiteral(":%1").arg(valores.size());
  }
  const QString lista = marcas.join(QStringLiteral(", "));
  QStringList marcasRel;
  for (qsizetype i = 0; i < tamanho; ++i) {
    // The same identifiers are bound a second time, in the same order, since the second IN list
    // has placeholders of its own.
    valores << ids.value(i, IdLan);
    marcasRel << QStringLiteral(":%1").arg(valores.size());
  }
  // Stored before the query, so that an entry for which no row comes back stays in the cache as
  // one without relations, and so that the callback can tell by a lookup whom a row concerns.
  for (int id : ids)
    C.Relacoes.insert(id, TRelacoesRegras());
  ForEachSQLRecord(QStringLiteral("SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                  "(IDLAN IN (%1) OR IDLANREL IN (%2))")
                       .arg(lista, marcasRel.join(QStringLiteral(", "))),
                   valores, [&](TDataSet* R) {
                     // One row can concern two entries of the same read, one on each side, so
                     // origin and destination are handled separately below.
                     const int origem = R->Fields(0)->AsInteger();
                     const int destino = R->Fields(1)->AsInteger();
                     const int tipo = R->Fields(2)->AsInteger();
                     const bool vinculo = tipo == 2 || tipo == 22;
                     // only the entries of this read: those read before keep what they have
                     if (auto it = C.Relacoes.find(origem); it != C.Relacoes.end() && vistos.contains(origem)) {
                       // The first advance link met decides the type: 0 means none so far, and a
                       // later row of type 2 or 22 does not replace it.
                       if (vinculo && it->Origem == 0)
                         it->Origem = tipo;
                       // For type 1 the other end is kept, not the type, because the caller needs
                       // the number of the related entry.
                       if (tipo == 1 && it->IRRF == 0)
                         it->IRRF = destino;
                       it->Letra78Origem = it->Letra78Origem || tipo == 7 || tipo == 8;
                     }
                     // The far side is often an entry that was not asked for; it is then absent
                     // from the map, or was read earlier and is absent from vistos, and is passed
                     // over.
                     if (auto it = C.Relacoes.find(destino); it != C.Relacoes.end() && vistos.contains(destino)) {
                       if (vinculo && it->Destino == 0)
                         it->Destino = tipo;
                       it->Relacionado11 = it->Relacionado11 || tipo == 11;
                       it->Letra78Destino = it->Letra78Destino || tipo == 7 || tipo == 8;
                     }
                   });
  // The entry is certain to be there, as it was inserted before the query.
  return C.Relacoes.constFind(IdLan).value();
}

}  // namespace

// Tells whether the current entry has an advance link. If either member is -1 the question goes to
// the cached relations, where a link in either direction is enough; otherwise LanPermiteBaixa
// answers from the two members.
bool TLancamento::TemVinculo()
{
  const int idLan = RegraInteiro(FLan, "IDLAN");
  if (RelacaoOrigem != -1 && RelacaoDestino != -1)
    return LanPermiteBaixa(true, true, idLan, RelacaoOrigem, RelacaoDestino);
  const TRelacoesRegras r = RelacoesRegras(CacheRegras(), FLan, idLan);
  return r.Origem != 0 || r.Destino != 0;
}

// Loads the relation members of the object for one entry. They are cleared first, so that an
// identifier below 1 leaves them at "no relations" and RelacoesLidasDe at 0, not at the values of
// the entry before.
void TLancamento::LeRelacoes(int IdLan)
{
  RelacaoOrigem = 0;
  RelacaoDestino = 0;
  RelacionadoTipo11 = false;
  LancamentoIRRF = 0;
  RelacoesLidasDe = 0;
  if (IdLan < 1)
    return;
  // a relation names written entries on both sides (its foreign keys): a row being inserted
  // has none yet
  if (FLan->Active() && FLan->State() == dsInsert && RegraInteiro(FLan, "IDLAN") == IdLan) {
    RelacoesLidasDe = IdLan;
    return;
  }
  // Fetched before the announcement below is used: the check inside may empty the relations, and
  // an entry put in earlier would be lost with them.
  TRegrasCamposCache& cache = CacheRegras();
  // An entry announced by SemRelacoes is stored as having no relations, which spares the query.
  // That holds only while nothing has been written since, and relations already in the cache take
  // precedence.
  if (FSemRelacoesDe.contains(IdLan) && FSemRelacoesEscritas == DbWriteCount() && !cache.Relacoes.contains(IdLan))
    cache.Relacoes.insert(IdLan, TRelacoesRegras());
  const TRelacoesRegras r = RelacoesRegras(cache, FLan, IdLan);
  RelacaoOrigem = r.Origem;
  RelacaoDestino = r.Destino;
  RelacionadoTipo11 = r.Relacionado11;
  LancamentoIRRF = r.IRRF;
  // Set only once the members are filled; HabilitaCampos compares it with the current entry before
  // it trusts RelacionadoTipo11.
  RelacoesLidasDe = IdLan;
}

// Opens or closes a stretch in which writes leave relations alone. Calls may nest and must come in
// pairs; a surplus closing call stops at 0.
void TLancamento::MantemRelacoes(bool Mantem)
{
  // The check inside runs under the old count, and this order matters. On opening, writes made
  // earlier still discard the relations; on closing, writes made within the stretch are accepted
  // before the count falls.
  TRegrasCamposCache& cache = CacheRegras();
  cache.Mantidas = std::max(0, cache.Mantidas + (Mantem ? 1 : -1));
}

void TLancamento::SemRelacoes(int IdLan) { SemRelacoes(QList<int>{IdLan}); }

// Announces entries that are known to have no relations. It must be called after they are written,
// because the write count is taken here and any later write voids the announcement. Each call
// replaces the previous set and does not add to it.
void TLancamento::SemRelacoes(const QList<int>& IdLans)
{
  FSemRelacoesDe = QSet<int>(IdLans.cbegin(), IdLans.cend());
  FSemRelacoesEscritas = DbWriteCount();
}

// Sets ReadOnly on each column of Regras for the current row, so it has to run again when the row
// or its state changes. An inserted row takes a shorter path: at most four columns are locked, the
// others keep what they had, and the plugin command is not run.
void TLancamento::HabilitaCampos()
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* d = FLan;
  const auto ro = [d](const char* Nome, bool Valor) { d->FieldByNameLatin1(Nome)->ReadOnly = Valor; };
  // BAIXAAUTORIZADA 0 and 2 both count as not authorised.
  const bool baixaNaoAutorizada = RegraInteiro(d, "BAIXAAUTORIZADA") == 0 || RegraInteiro(d, "BAIXAAUTORIZADA") == 2;
  if (d->State() == dsInsert) {
    if (baixaNaoAutorizada)
      for (const char* c : {"PAGREC", "CODMOEVALORORIGINAL", "CODINDEXADOR", "VALORORIGINAL"})
        ro(c, true);
    return;
  }
  TRegrasCamposCache& cache = CacheRegras();
  // Empty on the first use of this object and after a change of generation, the only cases in
  // which the fields must be found again.
  if (cache.Condicoes.empty()) {
    // found by name once per generation of the dataset's fields (a value no other list takes):
    // an entry object made again over the same dataset takes them as found before
    thread_local TCamposRegrasAchados achados;
    const quint64 geracao = d->Fields()->Generation();
    // One generation is remembered per thread, so working on two datasets in turn through new
    // entry objects repeats the lookup each time.
    if (achados.Geracao != geracao || achados.Condicoes.empty()) {
      ++tCamposRegrasProcurados;
      std::vector<TField*> condicoes, colunas;
      // Both loops must keep the order of their tables, as the fields are later reached by index
      // alone.
      for (const char* c : kCamposCondicao)
        condicoes.push_back(d->FieldByName(QString::fromLatin1(c)));
      for (const auto& regra : Regras())
        colunas.push_back(d->FieldByName(regra.first));
      achados = {geracao, std::move(condicoes), std::move(colunas)};
    }
    // Copied, not referenced, because achados is overwritten as soon as another dataset is served
    // on this thread.
    cache.Condicoes = achados.Condicoes;
    cache.Colunas = achados.Colunas;
  }
  const std::vector<TField*>& f = cache.Condicoes;
  const auto inteiro = [&f](ECampoCondicao C) { return f[C]->AsInteger(); };
  // Strictly above zero: a value of 0 or a negative one does not raise the condition.
  const auto positivo = [&f](ECampoCondicao C) { return f[C]->AsCurrency() > Currency(); };
  const int statusLan = inteiro(ccStatusLan);
  const int nfOuDup = inteiro(ccNfOuDup);
  const int idLan = inteiro(ccIdLan);
  const bool vinculoRelacao = TemVinculo();
  // Needed even when TemVinculo already answered, since that may have used the members of the
  // object, and the relations of types 7, 8 and 11 are read from here.
  const TRelacoesRegras relacoes = RelacoesRegras(cache, d, idLan);
  const QString aplicacao = f[ccCodAplicacao]->AsString();
  const int classificacao = inteiro(ccClassificacao);
  const int statusExtrato = inteiro(ccStatusExtrato);
  const int statusExportacao = inteiro(ccStatusExportacao);
  const int cnab = inteiro(ccCnabStatus);
  const int pagRec = inteiro(ccPagRec);
  const bool portugal = EhPortugal();
  // Either a movement number or the application code "T" is enough, but with CodSistema "T" the
  // entry is not treated as generated, so its columns are not locked for this.
  const bool geradoMov = CodSistema != u"T" && (inteiro(ccIdMov) > 0 || aplicacao == u"T");
  const bool notaCredito = !f[ccIdDevolucao]->IsNull() || !f[ccIdNotaCredito]->IsNull() || positivo(ccValorNotaCredito);
  // the document type is looked up only where a rule asks for it
  int tipoDoc = -1;
  // -1 means not asked yet for this row. The cache is tried before TipoDocumento, so rows that
  // share a CODTDO cost one lookup between writes. The callers place this call last in an &&
  // chain, which is what keeps it from running on rows that do not need it.
  const auto tipoDocumento = [&] {
    if (tipoDoc < 0) {
      const QString codTdo = f[ccCodTdo]->AsString();
      const auto it = cache.TiposDocumento.constFind(codTdo);
      tipoDoc = it != cache.TiposDocumento.cend() ? *it : TipoDocumento(codTdo);
      cache.TiposDocumento.insert(codTdo, tipoDoc);
    }
    return tipoDoc;
  };
  uint64_t c = 0;
  const auto marca = [&c](uint64_t Bit, bool Valor) {
    if (Valor)
      c |= Bit;
  };
  // NFOUDUP raises at most one condition: 1 cFaturado, 2 cFatura, 3 cFaturaEmGeracao, 4 counted as
  // cancelled. STATUSLAN works likewise with 1 cBaixado, 2 cCancelado and 3 cBaixadoAcordo, so a
  // row with NFOUDUP 4 and STATUSLAN 1 is both cancelled and settled.
  marca(cCancelado, statusLan == 2 || nfOuDup == 4);
  marca(cDescontado, inteiro(ccDescontado) == 1);
  marca(cBaixado, statusLan == 1);
  marca(cFaturado, nfOuDup == 1);
  marca(cFatura, nfOuDup == 2);
  marca(cFaturaEmGeracao, nfOuDup == 3);
  marca(cSaqueDeposito, statusExtrato == 7 || statusExtrato == 12);
  // Status 2 and 8 raise this and the next condition, 0 and 6 raise neither, and any other value
  // raises only cExportado.
  marca(cExportadoBaixa, statusExportacao == 2 || statusExportacao == 8);
  marca(cExportado, statusExportacao != 0 && statusExportacao != 6);
  marca(cNotaCreditoDevolucao, notaCredito);
  // Three separate sources make a row linked: a credit note or return, a relation, or a returned
  // value above zero. cVinculadoSemRelacao later tells the second apart from the others.
  marca(cVinculado, notaCredito || vinculoRelacao || positivo(ccValorDevolucao));
  marca(cGeradoPeloMovimento, geradoMov);
  marca(cBaixaNaoAutorizada, baixaNaoAutorizada);
  marca(cOrigemD, aplicacao == u"D");
  // Locked by its own flag, or as a contract entry of application "T" whose document type is 4;
  // the type is looked up only when the first two tests of that second case pass.
  marca(cAlteracaoBloqueada,
        inteiro(ccAlteracaoBloqueada) == 1 || (aplicacao == u"T" && inteiro(ccIdCnt) > 0 && tipoDocumento() == 4));
  // Each direction has its own permission. CNABSTATUS 2 with PAGREC 1 is locked when
  // AlterarLanRemetidosReceber is off, whatever the parameter for PAGREC 2 says.
  marca(cRemetido, (cnab == 1 || cnab == 2 || cnab == 4) && ((pagRec == 1 && !p->AlterarLanRemetidosReceber) ||
                                                             (pagRec == 2 && !p->AlterarLanRemetidosPagar)));
  // Classifications 25 and 30 count even when VALORIRRF is 0, so their dates are locked as well.
  const bool geraIRRF = positivo(ccValorIrrf) || classificacao == 25 || classificacao == 30;
  const bool lancamentoIRRF = classificacao == 6 || classificacao == 7;
  const bool geraINSS = positivo(ccValorInss);
  marca(cGeraIRRF, geraIRRF);
  marca(cLancamentoIRRF, lancamentoIRRF);
  marca(cGeraINSS, geraINSS);
  marca(cLancamentoINSS, classificacao == 11 || classificacao == 12);
  marca(cLancamentoTributo, classificacao >= 18 && classificacao <= 21);
  marca(cOutraAplicacao, aplicacao == u"X" && CodSistema != u"X");
  marca(cEmprestimoIOF, classificacao == 16 || classificacao == 17);
  marca(cIOFAPagar, classificacao == 22);
  marca(cBaixadoAcordo, statusLan == 3);
  marca(cGeradoAcordo, classificacao == 15);
  marca(cLetraOrigem, portugal && relacoes.Letra78Origem);
  marca(cLetraDestino, portugal && relacoes.Letra78Destino);
  // The members filled by LeRelacoes are preferred when they are current and belong to this very
  // entry; otherwise the cached relation decides.
  marca(cRelacionado11, RelacoesAtuais && RelacoesLidasDe == idLan ? RelacionadoTipo11 : relacoes.Relacionado11);
  marca(cMovimentoNaoVendor, geradoMov && tipoDocumento() != 6);
  marca(cFaturaForaT, nfOuDup == 2 && CodSistema != u"T");
  if (geraIRRF) {
    // the IRRF date kind by the party's kind (of the row when it carries one)
    QString pessoa;
    // The column is optional, hence FindField and the null test. A value in the row saves the
    // lookup of the party; a blank one counts as missing.
    if (TField* fj = d->FindField(QStringLiteral("PESSOAFISOUJUR")); fj && !fj->AsString().trimmed().isEmpty())
      pessoa = fj->AsString();
    else {
      // Keyed by the party and not by the entry, so entries of the same party share one lookup.
      const QPair<int, QString> chave{RegraInteiro(d, "CODCOLCFO"), RegraTexto(d, "CODCFO")};
      const auto it = cache.Pessoas.constFind(chave);
      if (it != cache.Pessoas.cend())
        pessoa = *it;
      else {
        GetPessoaFisOuJur(d, pessoa);
        cache.Pessoas.insert(chave, pessoa);
      }
    }
    // Only "F" takes the first parameter; any other kind, an empty one included, takes
    // DataGeracaoIRRFPJ. The result picks the date that is locked: 1 the issue date, 2 the due
    // date, 3 DATACONTABILIZ.
    const int dataIRRF = pessoa == QStringLiteral("F") ? p->DataGeracaoIRRF : p->DataGeracaoIRRFPJ;
    marca(cIRRFData1, dataIRRF == 1);
    marca(cIRRFData2, dataIRRF == 2);
    marca(cIRRFData3, dataIRRF == 3);
  }
  marca(cINSSData1, geraINSS && p->DataGeracaoINSS == 1);
  marca(cINSSData2, geraINSS && p->DataGeracaoINSS == 2);
  // Reads a bit of c, so it has to stay below the line that sets cVinculado.
  marca(cVinculadoSemRelacao, (c & cVinculado) && !vinculoRelacao);
  marca(cOrigemSemContabil3, (geradoMov || aplicacao == u"D") && inteiro(ccTipoContabilLan) != 3);
  marca(cMoedaEstrangeira, f[ccCodMoeda]->AsString() != PEDadosApp()->GetSimboloMoeda());
  marca(cIRRFForaFatura, lancamentoIRRF && nfOuDup != 3);
  marca(cDocumentoMovimento, geradoMov && !p->AlterarDocLanMedulon);
  c |= cSempre;
  const QList<QPair<QString, uint64_t>>& regras = Regras();
  // One shared bit is enough to lock. On a row with STATUSLAN 1 and no other condition, c is
  // cBaixado with cSempre: DATAVENCIMENTO and VALORORIGINAL are locked, HISTORICO is open because
  // kBasico lacks cBaixado, and DATABAIXA is locked by cSempre. Both lists are walked with the
  // same index.
  for (qsizetype i = 0; i < regras.size(); ++i)
    cache.Colunas[size_t(i)]->ReadOnly = (c & regras.at(i).second) != 0;

  TQXSPlugin* plugins = QXSPlugin();
  const QString comando = QStringLiteral("TccHabilitaCamposFLan");
  // Runs after the rules, so the command finds the fields with their locks already set and has the
  // last word on them. Without a plugin manager or a registered command the rules stand alone.
  if (!plugins || !plugins->Commands()->IsRegistered(comando))
    return;
  // Owned here and released on return; the command only borrows it for the length of the call.
  auto plg = std::make_unique<TPlgHabilitaCamposFLan>();
  plg->Baixado = c & cBaixado;
  plg->Faturado = c & cFaturado;
  plg->Fatura = c & cFatura;
  plg->FaturaEmGeracao = c & cFaturaEmGeracao;
  plg->SaqueDeposito = c & cSaqueDeposito;
  plg->Exportado = c & cExportado;
  plg->Cancelado = c & cCancelado;
  plg->Vinculado = c & cVinculado;
  plg->GeradoPeloMovimento = c & cGeradoPeloMovimento;
  plg->BaixaNaoAutorizada = c & cBaixaNaoAutorizada;
  plg->OrigemD = c & cOrigemD;
  plg->Fields = d->Fields();
  plugins->Commands()->Execute(comando, false, plg.get());
}

// Does for a tax row what HabilitaCampos does for the entry: the identifying and calculation
// columns are always locked once the row exists, and only VALOR depends on the state of the entry.
// An inserted row is left as it is, so that its columns can be filled.
void TLancamento::HabilitaCamposTributo(TDataSet* Lancamento, TDataSet* Tributo)
{
  if (Tributo->State() == dsInsert)
    return;
  for (const char* c : {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "BASEDECALCULO", "ALIQUOTA", "CODRETENCAO"})
    Tributo->FieldByName(QString::fromLatin1(c))->ReadOnly = true;
  const int statusLan = RegraInteiro(Lancamento, "STATUSLAN");
  const int statusExtrato = RegraInteiro(Lancamento, "STATUSEXTRATO");
  // TemVinculo may need a query, and it is reached only when the two status tests before it have
  // not already locked the column.
  Tributo->FieldByName(QStringLiteral("VALOR"))->ReadOnly = statusLan == 1 || statusLan == 2 || statusLan == 3 ||
                                                            statusExtrato == 7 || statusExtrato == 12 || TemVinculo() ||
                                                            RegraInteiro(Lancamento, "NFOUDUP") == 1;
}

namespace {

// A column shown and writable while in use, with its label; hidden, read-only and unlabelled
// otherwise.
void Configura(TField* F, const QString& Rotulo, bool EmUso)
{
  F->Visible = EmUso;
  F->ReadOnly = !EmUso;
  // An empty label on a column in use keeps the label it has; ConfiguraCamposParametros relies on
  // this to switch columns on without renaming them.
  if (!EmUso)
    F->DisplayLabel.clear();
  else if (!Rotulo.isEmpty())
    F->DisplayLabel = Rotulo;
}

// A formula column: in use when formulas give the values, labelled after its value.
void ConfiguraFormula(TField* F, const QString& Rotulo, bool EmUso)
{
  // Both the general parameter and the use of the value itself are needed. For VALORJUROS the
  // label becomes "Fórmula p/ Juros"; with UsarFormulasParaValores off, each formula column is
  // hidden and locked.
  const bool usa = ParametrosPecuno()->UsarFormulasParaValores && EmUso;
  Configura(F, usa ? QStringLiteral("Fórmula p/ ") + Rotulo : QString(), usa);
}

// The names of the optional columns, by number, kept for the whole run so that each is found
// again by its address.
struct TNomesOpcionais {
  QByteArray Tab[5], Valor[8], Data[5], Alfa[3], FormulaValor[8];
  TNomesOpcionais()
  {
    for (int i = 0; i < 5; ++i) {
      Tab[i] = "CODTB" + QByteArray::number(i + 1) + "PCN";
      Data[i] = "DATAOP" + QByteArray::number(i + 1);
    }
    for (int i = 0; i < 8; ++i) {
      Valor[i] = "VALOROP" + QByteArray::number(i + 1);
      FormulaValor[i] = "FORMULAVALOROP" + QByteArray::number(i + 1);
    }
    for (int i = 0; i < 3; ++i)
      Alfa[i] = "CAMPOALFAOP" + QByteArray::number(i + 1);
  }
};

}  // namespace

// A column that the dataset lacks is passed over, so the same settings can be applied to queries
// that select only some of the columns.
void TLancamento::ConfiguraCampo(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso)
{
  if (TField* f = DataSet->FindField(Campo))
    Configura(f, Rotulo, EmUso);
}

void TLancamento::ConfiguraCampoFormula(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso)
{
  if (TField* f = DataSet->FindField(Campo))
    ConfiguraFormula(f, Rotulo, EmUso);
}

namespace {

// A field of DataSet by its literal name, through the entry object when it is its own dataset.
TField* AchaConfigurado(TDataSet* DataSet, const TLancamento* Lancamento, const char* Nome)
{
  // Lancamento may be null, and it may belong to another dataset; its own lookup is used only when
  // DataSet is the very one it works on.
  return Lancamento && Lancamento->Lan() == DataSet ? Lancamento->AchaCampoLan(Nome) : DataSet->FindFieldLatin1(Nome);
}

}  // namespace

// Applies the numbered optional columns and the formula columns. If Configurados is given, it
// receives each field found, those hidden included, since their ReadOnly is also set here and must
// be restorable.
void TLancamento::ConfiguraCamposOpcionais(TDataSet* DataSet, const TLancamento* Lancamento,
                                           QList<TField*>* Configurados)
{
  const auto acha = [DataSet, Lancamento, Configurados](const char* Campo) {
    TField* f = AchaConfigurado(DataSet, Lancamento, Campo);
    if (f && Configurados)
      *Configurados << f;
    return f;
  };
  // Static so that the name buffers keep their addresses for the whole run.
  static const TNomesOpcionais nomes;
  const TPECXParametros* p = ParametrosPecuno();
  const auto configura = [&acha](const QByteArray& Campo, const QString& Rotulo, bool EmUso) {
    if (TField* f = acha(Campo.constData()))
      Configura(f, Rotulo, EmUso);
  };
  const auto formula = [&acha](const char* Campo, const QString& Rotulo, bool EmUso) {
    if (TField* f = acha(Campo))
      ConfiguraFormula(f, Rotulo, EmUso);
  };
  // These arrays pair with the names by position: index 0 joins UsarTabOp1, NomeTabOp1 and
  // CODTB1PCN. An element out of place would show a column under the wrong label. The value, date
  // and text groups below work the same way.
  const bool usaTab[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  const QString* nomeTab[] = {&p->NomeTabOp1, &p->NomeTabOp2, &p->NomeTabOp3, &p->NomeTabOp4, &p->NomeTabOp5};
  for (int i = 0; i < 5; ++i)
    configura(nomes.Tab[i], *nomeTab[i], usaTab[i]);
  const bool usaValor[] = {p->UsarValorOp1, p->UsarValorOp2, p->UsarValorOp3, p->UsarValorOp4,
                           p->UsarValorOp5, p->UsarValorOp6, p->UsarValorOp7, p->UsarValorOp8};
  const QString* nomeValor[] = {&p->NomeValorOp1, &p->NomeValorOp2, &p->NomeValorOp3, &p->NomeValorOp4,
                                &p->NomeValorOp5, &p->NomeValorOp6, &p->NomeValorOp7, &p->NomeValorOp8};
  for (int i = 0; i < 8; ++i)
    configura(nomes.Valor[i], *nomeValor[i], usaValor[i]);
  const bool usaData[] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const QString* nomeData[] = {&p->NomeDataOp1, &p->NomeDataOp2, &p->NomeDataOp3, &p->NomeDataOp4, &p->NomeDataOp5};
  for (int i = 0; i < 5; ++i)
    configura(nomes.Data[i], *nomeData[i], usaData[i]);
  const bool usaAlfa[] = {p->UsarCampoAlfaOp1, p->UsarCampoAlfaOp2, p->UsarCampoAlfaOp3};
  const QString* nomeAlfa[] = {&p->NomeCampoAlfaOp1, &p->NomeCampoAlfaOp2, &p->NomeCampoAlfaOp3};
  for (int i = 0; i < 3; ++i)
    configura(nomes.Alfa[i], *nomeAlfa[i], usaAlfa[i]);
  formula("FORMULAJUROS", QStringLiteral("Juros"), true);
  formula("FORMULADESCONTO", QStringLiteral("Desconto"), true);
  formula("FORMULAMULTA", QStringLiteral("Multa"), true);
  formula("FORMULACAPITALIZACAO", QStringLiteral("Cap. Mensal"), p->UsarCapMensal);
  // The formula follows its value: FORMULAVALOROP3 appears only when UsarValorOp3 is on, and its
  // label is made from NomeValorOp3.
  for (int i = 0; i < 8; ++i)
    formula(nomes.FormulaValor[i].constData(), *nomeValor[i], usaValor[i]);
}

void TLancamento::ConfiguraCamposParametros(TDataSet* DataSet, const TLancamento* Lancamento,
                                            QList<TField*>* Configurados)
{
  // Two lookups are kept apart: the widths use this plain one, while the other also records the
  // field. The list thus holds only the fields whose ReadOnly is changed here.
  const auto acha = [DataSet, Lancamento](const char* Campo) { return AchaConfigurado(DataSet, Lancamento, Campo); };
  const auto achaConfigurado = [&acha, Configurados](const char* Campo) {
    TField* f = acha(Campo);
    if (f && Configurados)
      *Configurados << f;
    return f;
  };
  const TPECXParametros* p = ParametrosPecuno();
  const std::pair<const char*, bool> campos[]{{"SEGUNDONUMERO", p->UsarSegundoNum},
                                              {"DATAPREVBAIXA", p->UsarDataPrevBx},
                                              {"HISTORICO", p->UsarHistorico},
                                              {"TIPOCONTABILLAN", p->UsarContabilOuNao},
                                              {"SERIEDOCUMENTO", p->UsarSerieDocumento},
                                              {"CAPMENSAL", p->UsarCapMensal},
                                              {"CODMOEVALORORIGINAL", p->UsarMoeda},
                                              {"CODINDEXADOR", p->UsarIndexador},
                                              {"MESDECOMPETENCIA", p->UsarMesCompetencia},
                                              {"CODEVENTO", p->UsarEventoContab},
                                              {"CODEVENTOBAIXA", p->UsarEventoContab},
                                              {"VALORADIANTAMENTO", p->UsarAdiantamento},
                                              {"VALORDEVOLUCAO", p->UsarDevolucao},
                                              {"VALORNOTACREDITO", p->UsarNotaCredito},
                                              {"NUMEROCHEQUE", p->UsarNumeroCheque},
                                              {"CODCCUSTO", p->UsarCCusto},
                                              {"CODDEPARTAMENTO", p->UsarDepartamento},
                                              {"REUTILIZACAO", p->UsarReutilizacao}};
  for (const auto& [campo, emUso] : campos)
    if (TField* f = achaConfigurado(campo))
      Configura(f, QString(), emUso);
  const auto largura = [&acha](const char* Campo, int Largura) {
    if (TField* f = acha(Campo))
      f->DisplayWidth = Largura;
  };
  // The width follows the number that fills the column. With a document width of 10 and a second
  // number width of 6, DefNumContabInclusao 2 gives 6; with a second number width of 0 it falls
  // back to 10.
  const int contabil = p->DefNumContabInclusao == 2 && p->TamSegundoNumero > 0 ? p->TamSegundoNumero : p->TamNumeroDoc;
  largura("NUMERODOCUMENTO", p->TamNumeroDoc);
  largura("SEGUNDONUMERO", p->TamSegundoNumero);
  largura("NUMEROCONTABIL", contabil);
  int baixa;
  // A source whose own width is 0 also falls back to the document width: DefNumContCheque 0 with
  // TamNumeroCheque 0 ends in the last branch and gives TamNumeroDoc.
  if (p->DefNumContCheque == 0 && p->TamNumeroCheque > 0)
    baixa = p->TamNumeroCheque;
  else if (p->DefNumContCheque == 1)
    baixa = contabil;
  else
    baixa = p->DefNumContCheque == 4 && p->TamSegundoNumero > 0 ? p->TamSegundoNumero : p->TamNumeroDoc;
  largura("NUMCONTABILBX", baixa);
}

namespace {

// The parameters the new entry's fields are configured by.
constexpr auto kParametrosCampos = std::make_tuple(
    &TPECXParametros::UsarTabOp1, &TPECXParametros::UsarTabOp2, &TPECXParametros::UsarTabOp3,
    &TPECXParametros::UsarTabOp4, &TPECXParametros::UsarTabOp5, &TPECXParametros::NomeTabOp1,
    &TPECXParametros::NomeTabOp2, &TPECXParametros::NomeTabOp3, &TPECXParametros::NomeTabOp4,
    &TPECXParametros::NomeTabOp5, &TPECXParametros::UsarValorOp1, &TPECXParametros::UsarValorOp2,
    &TPECXParametros::UsarValorOp3, &TPECXParametros::UsarValorOp4, &TPECXParametros::UsarValorOp5,
    &TPECXParametros::UsarValorOp6, &TPECXParametros::UsarValorOp7, &TPECXParametros::UsarValorOp8,
    &TPECXParametros::NomeValorOp1, &TPECXParametros::NomeValorOp2, &TPECXParametros::NomeValorOp3,
    &TPECXParametros::NomeValorOp4, &TPECXParametros::NomeValorOp5, &TPECXParametros::NomeValorOp6,
    &TPECXParametros::NomeValorOp7, &TPECXParametros::NomeValorOp8, &TPECXParametros::UsarDataOp1,
    &TPECXParametros::UsarDataOp2, &TPECXParametros::UsarDataOp3, &TPECXParametros::UsarDataOp4,
    &TPECXParametros::UsarDataOp5, &TPECXParametros::NomeDataOp1, &TPECXParametros::NomeDataOp2,
    &TPECXParametros::NomeDataOp3, &TPECXParametros::NomeDataOp4, &TPECXParametros::NomeDataOp5,
    &TPECXParametros::UsarCampoAlfaOp1, &TPECXParametros::UsarCampoAlfaOp2, &TPECXParametros::UsarCampoAlfaOp3,
    &TPECXParametros::NomeCampoAlfaOp1, &TPECXParametros::NomeCampoAlfaOp2, &TPECXParametros::NomeCampoAlfaOp3,
    &TPECXParametros::UsarCapMensal, &TPECXParametros::UsarFormulasParaValores, &TPECXParametros::UsarSegundoNum,
    &TPECXParametros::UsarDataPrevBx, &TPECXParametros::UsarHistorico, &TPECXParametros::UsarContabilOuNao,
    &TPECXParametros::UsarSerieDocumento, &TPECXParametros::UsarMoeda, &TPECXParametros::UsarIndexador,
    &TPECXParametros::UsarMesCompetencia, &TPECXParametros::UsarEventoContab, &TPECXParametros::UsarAdiantamento,
    &TPECXParametros::UsarDevolucao, &TPECXParametros::UsarNotaCredito, &TPECXParametros::UsarNumeroCheque,
    &TPECXParametros::UsarCCusto, &TPECXParametros::UsarDepartamento, &TPECXParametros::UsarReutilizacao,
    &TPECXParametros::DefNumContabInclusao, &TPECXParametros::TamSegundoNumero, &TPECXParametros::TamNumeroDoc,
    &TPECXParametros::DefNumContCheque, &TPECXParametros::TamNumeroCheque);

// Compares only the members in the list above. A parameter newly read by ConfiguraCamposOpcionais
// or ConfiguraCamposParametros must be added there, or a change to it would not be noticed and the
// old configuration would be kept.
bool MesmosParametrosCampos(const TPECXParametros& A, const TPECXParametros& B)
{
  return std::apply([&A, &B](auto... Membros) { return ((A.*Membros == B.*Membros) && ...); }, kParametrosCampos);
}

}  // namespace

// Configures the entry's fields in full once and on later calls puts back only ReadOnly, the
// property that HabilitaCampos alters from row to row. Labels, visibility and widths are taken to
// be as the full pass left them.
void TLancamento::ConfiguraCamposNovoLancamento()
{
  TCamposConfigurados& c = FCamposConfigurados;
  const TPECXParametros* p = ParametrosPecuno();
  // The order guards the later tests: the list must be the same before its generation is compared,
  // and the stored parameters must exist before they are read.
  bool vale = c.Lista == FListaLan && c.Geracao != 0 && c.Geracao == FListaLan->Generation() && c.Parametros &&
              MesmosParametrosCampos(*c.Parametros, *p);
  // Compares the addresses of the name buffers, not their text. The stored QString shares its
  // buffer with the field and keeps it alive, so an equal address means that the name was not
  // replaced; a field renamed since then forces the full pass.
  for (qsizetype i = 0; vale && i < c.Campos.size(); ++i)
    vale = c.Campos.at(i)->FieldName.constData() == c.Nomes.at(i).constData();
  if (vale) {
    for (qsizetype i = 0; i < c.Campos.size(); ++i)
      c.Campos.at(i)->ReadOnly = c.SomenteLeitura.at(i);
    return;
  }
  // Emptied first, because the functions below append to the list of fields.
  c = TCamposConfigurados();
  ConfiguraCamposOpcionais(FLan, this, &c.Campos);
  ConfiguraCamposParametros(FLan, this, &c.Campos);
  // Taken after both passes, so that the final ReadOnly of each field is what gets stored.
  for (const TField* f : std::as_const(c.Campos)) {
    c.Nomes << f->FieldName;
    c.SomenteLeitura << f->ReadOnly;
  }
  // A copy, since the parameter object could be changed in place and would then compare equal to
  // itself. It is stored only after the passes, and the saved configuration is not accepted
  // without it.
  c.Parametros = std::make_shared<const TPECXParametros>(*p);
  c.Geracao = FListaLan->Generation();
  c.Lista = FListaLan;
}

// Opens every field of the dataset, so that a copy can write them, and replaces the list of names
// kept in CamposNaoCopiados. Locks set earlier, such as those of HabilitaCamposTributo, are lifted
// too and return only when that method runs again.
void TLancamento::DefineCamposNaoCopiados(TDataSet* DataSet, const QStringList& Nomes)
{
  for (TField* f : *DataSet->Fields())
    f->ReadOnly = false;
  CamposNaoCopiados = Nomes;
}

void TLancamento::CamposNaoCopiadosTributo()
{
  // Both the group of datasets and its tax dataset may be absent, and then nothing changes, the
  // earlier list of names included.
  if (DataSets && DataSets->TrbLan) {
    static const QStringList nomes{"CODCOLIGADA", "IDTRBLAN", "IDLAN"};
    DefineCamposNaoCopiados(DataSets->TrbLan, nomes);
  }
}

// Stores the classification straight away. If the row was already in edit or insert, that session
// is used, and its other pending changes are posted along with this one.
void TLancamento::GravaClassificacao(int Classificacao)
{
  if (FLan->State() != dsEdit && FLan->State() != dsInsert)
    FLan->Edit();
  DefineClassificacao(Classificacao);
  FLan->Post();
}
