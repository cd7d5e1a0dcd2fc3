#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuDatas.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <cstdint>
#include <memory>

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
  cSempre = 1ull << 41,
};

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
constexpr uint64_t kVencimento = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado |
                                 kBloqueio | cOutraAplicacao | cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo |
                                 cIRRFData2 | cINSSData2 | cLetraOrigem | cLancamentoTributo;
constexpr uint64_t kEmissao = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                              cGeradoPeloMovimento | cOrigemD | cVinculado | kBloqueio | cOutraAplicacao |
                              cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo | cIRRFData1 | cINSSData1 | cLetraOrigem |
                              cLetraDestino | cLancamentoTributo | cRelacionado11;
constexpr uint64_t kTipoContabil = cCancelado | cDescontado | cBaixado | cFaturado | cFatura | cFaturaEmGeracao |
                                   cVinculadoSemRelacao | cExportado | kBloqueio | cBaixadoAcordo |
                                   cOrigemSemContabil3 | cLetraOrigem | cRelacionado11;
constexpr uint64_t kMoeda = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura |
                            cGeradoPeloMovimento | cOrigemD | cVinculado | cBaixaNaoAutorizada | cExportado |
                            kBloqueio | cOutraAplicacao | cEmprestimoIOF | cBaixadoAcordo | cGeradoAcordo |
                            cLetraOrigem | cLetraDestino | cRelacionado11;
constexpr uint64_t kIndexador = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura | cOrigemD |
                                cVinculado | cBaixaNaoAutorizada | cExportado | kBloqueio | cEmprestimoIOF |
                                cBaixadoAcordo | cGeradoAcordo | cMoedaEstrangeira | cLetraOrigem | cLetraDestino |
                                cRelacionado11;
constexpr uint64_t kCaixa = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cNotaCreditoDevolucao |
                            kBloqueio | cBaixadoAcordo;
constexpr uint64_t kValor = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFaturaForaT |
                            cGeradoPeloMovimento | cOrigemD | cVinculado | cBaixaNaoAutorizada | cExportado |
                            kBloqueio | cGeraIRRF | cLancamentoIRRF | cGeraINSS | cLancamentoINSS | cOutraAplicacao |
                            cEmprestimoIOF | cIOFAPagar | cBaixadoAcordo | cGeradoAcordo | cLetraOrigem |
                            cLetraDestino | cLancamentoTributo | cRelacionado11;
constexpr uint64_t kAcrescimo = cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado |
                                kBloqueio | cBaixadoAcordo | cLetraOrigem;
constexpr uint64_t kMulta = kAcrescimo | cLancamentoINSS | cIRRFForaFatura;
constexpr uint64_t kDesconto = kAcrescimo | cOutraAplicacao;
constexpr uint64_t kContabil = cCancelado | cExportado | cVinculado | kBloqueio;
constexpr uint64_t kContabilBx = cCancelado | cExportadoBaixa | cVinculado | kBloqueio;
constexpr uint64_t kContrato =
    cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cFatura | cVinculado | kBloqueio;
constexpr uint64_t kVendedor =
    cCancelado | cDescontado | cBaixado | cFaturado | cSaqueDeposito | cVinculado | kBloqueio;

// "NOME#" with # from 1 to N.
QString RegraSerie(const char* Nome, int N)
{
  QStringList out;
  for (int i = 1; i <= N; ++i)
    out << QString::fromLatin1(Nome).replace(u'#', QString::number(i));
  return out.join(u',');
}

// The columns of the rules, in the order they are set, with the conditions that lock them.
const QList<QPair<QString, uint64_t>>& Regras()
{
  static const QList<QPair<QString, uint64_t>> regras = [] {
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
    for (const auto& [nomes, mascara] : grupos)
      for (const QString& n : nomes.split(u','))
        out.append({n, mascara});
    return out;
  }();
  return regras;
}

int RegraInteiro(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome))->AsInteger(); }
QString RegraTexto(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome))->AsString(); }
bool RegraPositivo(TDataSet* D, const char* Nome)
{
  return D->FieldByName(QString::fromLatin1(Nome))->AsCurrency() > Currency();
}

}  // namespace

bool TLancamento::TemVinculo()
{
  return LanPermiteBaixa(true, true, RegraInteiro(FLan, "IDLAN"), RelacaoOrigem, RelacaoDestino);
}

void TLancamento::HabilitaCampos()
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* d = FLan;
  const auto ro = [d](const char* Nome, bool Valor) { d->FieldByName(QString::fromLatin1(Nome))->ReadOnly = Valor; };
  const int statusLan = RegraInteiro(d, "STATUSLAN");
  const int nfOuDup = RegraInteiro(d, "NFOUDUP");
  const bool baixaNaoAutorizada = RegraInteiro(d, "BAIXAAUTORIZADA") == 0 || RegraInteiro(d, "BAIXAAUTORIZADA") == 2;
  if (d->State() == dsInsert) {
    if (baixaNaoAutorizada)
      for (const char* c : {"PAGREC", "CODMOEVALORORIGINAL", "CODINDEXADOR", "VALORORIGINAL"})
        ro(c, true);
    return;
  }
  const bool vinculoRelacao = TemVinculo();
  const int idLan = RegraInteiro(d, "IDLAN");
  const QString aplicacao = RegraTexto(d, "CODAPLICACAO");
  const int classificacao = RegraInteiro(d, "CLASSIFICACAO");
  const int statusExtrato = RegraInteiro(d, "STATUSEXTRATO");
  const int statusExportacao = RegraInteiro(d, "STATUSEXPORTACAO");
  const int cnab = RegraInteiro(d, "CNABSTATUS");
  const int pagRec = RegraInteiro(d, "PAGREC");
  const bool portugal = EhPortugal();
  const bool geradoMov = CodSistema != u"T" && (RegraInteiro(d, "IDMOV") > 0 || aplicacao == u"T");
  const bool notaCredito = !d->FieldByName(QStringLiteral("IDDEVOLUCAO"))->IsNull() ||
                           !d->FieldByName(QStringLiteral("IDNOTACREDITO"))->IsNull() ||
                           RegraPositivo(d, "VALORNOTACREDITO");
  // the document type is read only where a rule asks for it
  int tipoDoc = -1;
  const auto tipoDocumento = [&] {
    if (tipoDoc < 0)
      tipoDoc = TipoDocumento(RegraTexto(d, "CODTDO"));
    return tipoDoc;
  };
  uint64_t c = 0;
  const auto marca = [&c](uint64_t Bit, bool Valor) {
    if (Valor)
      c |= Bit;
  };
  marca(cCancelado, statusLan == 2 || nfOuDup == 4);
  marca(cDescontado, RegraInteiro(d, "DESCONTADO") == 1);
  marca(cBaixado, statusLan == 1);
  marca(cFaturado, nfOuDup == 1);
  marca(cFatura, nfOuDup == 2);
  marca(cFaturaEmGeracao, nfOuDup == 3);
  marca(cSaqueDeposito, statusExtrato == 7 || statusExtrato == 12);
  marca(cExportadoBaixa, statusExportacao == 2 || statusExportacao == 8);
  marca(cExportado, statusExportacao != 0 && statusExportacao != 6);
  marca(cNotaCreditoDevolucao, notaCredito);
  marca(cVinculado, notaCredito || vinculoRelacao || RegraPositivo(d, "VALORDEVOLUCAO"));
  marca(cGeradoPeloMovimento, geradoMov);
  marca(cBaixaNaoAutorizada, baixaNaoAutorizada);
  marca(cOrigemD, aplicacao == u"D");
  marca(cAlteracaoBloqueada, RegraInteiro(d, "ALTERACAOBLOQUEADA") == 1 ||
                                 (aplicacao == u"T" && RegraInteiro(d, "IDCNT") > 0 && tipoDocumento() == 4));
  marca(cRemetido, (cnab == 1 || cnab == 2 || cnab == 4) && ((pagRec == 1 && !p->AlterarLanRemetidosReceber) ||
                                                             (pagRec == 2 && !p->AlterarLanRemetidosPagar)));
  const bool geraIRRF = RegraPositivo(d, "VALORIRRF") || classificacao == 25 || classificacao == 30;
  const bool lancamentoIRRF = classificacao == 6 || classificacao == 7;
  const bool geraINSS = RegraPositivo(d, "VALORINSS");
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
  marca(cLetraOrigem, portugal && LanTemRelacaoTipo7ou8(idLan));
  marca(cLetraDestino, portugal && LanRelacionadoTipo7ou8(idLan));
  marca(cRelacionado11, RelacoesAtuais && RelacoesLidasDe == idLan ? RelacionadoTipo11 : LanTemRelacaoTipo11(idLan));
  marca(cMovimentoNaoVendor, geradoMov && tipoDocumento() != 6);
  marca(cFaturaForaT, nfOuDup == 2 && CodSistema != u"T");
  if (geraIRRF) {
    const int dataIRRF = ParametroPorTipoPessoa(d);
    marca(cIRRFData1, dataIRRF == 1);
    marca(cIRRFData2, dataIRRF == 2);
    marca(cIRRFData3, dataIRRF == 3);
  }
  marca(cINSSData1, geraINSS && p->DataGeracaoINSS == 1);
  marca(cINSSData2, geraINSS && p->DataGeracaoINSS == 2);
  marca(cVinculadoSemRelacao, (c & cVinculado) && !vinculoRelacao);
  marca(cOrigemSemContabil3, (geradoMov || aplicacao == u"D") && RegraInteiro(d, "TIPOCONTABILLAN") != 3);
  marca(cMoedaEstrangeira, RegraTexto(d, "CODMOEVALORORIGINAL") != PEDadosApp()->GetSimboloMoeda());
  marca(cIRRFForaFatura, lancamentoIRRF && nfOuDup != 3);
  marca(cDocumentoMovimento, geradoMov && !p->AlterarDocLanMedulon);
  c |= cSempre;
  for (const auto& [nome, mascara] : Regras())
    d->FieldByName(nome)->ReadOnly = (c & mascara) != 0;

  TQXSPlugin* plugins = QXSPlugin();
  const QString comando = QStringLiteral("TccHabilitaCamposFLan");
  if (!plugins || !plugins->Commands()->IsRegistered(comando))
    return;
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

void TLancamento::HabilitaCamposTributo(TDataSet* Lancamento, TDataSet* Tributo)
{
  if (Tributo->State() == dsInsert)
    return;
  for (const char* c : {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "BASEDECALCULO", "ALIQUOTA", "CODRETENCAO"})
    Tributo->FieldByName(QString::fromLatin1(c))->ReadOnly = true;
  const int statusLan = RegraInteiro(Lancamento, "STATUSLAN");
  const int statusExtrato = RegraInteiro(Lancamento, "STATUSEXTRATO");
  Tributo->FieldByName(QStringLiteral("VALOR"))->ReadOnly = statusLan == 1 || statusLan == 2 || statusLan == 3 ||
                                                            statusExtrato == 7 || statusExtrato == 12 || TemVinculo() ||
                                                            RegraInteiro(Lancamento, "NFOUDUP") == 1;
}

void TLancamento::ConfiguraCampo(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso)
{
  TField* f = DataSet->FindField(Campo);
  if (!f)
    return;
  f->Visible = EmUso;
  f->ReadOnly = !EmUso;
  if (!EmUso)
    f->DisplayLabel.clear();
  else if (!Rotulo.isEmpty())
    f->DisplayLabel = Rotulo;
}

void TLancamento::ConfiguraCampoFormula(TDataSet* DataSet, const QString& Campo, const QString& Rotulo, bool EmUso)
{
  ConfiguraCampo(DataSet, Campo, QStringLiteral("Fórmula p/ ") + Rotulo,
                 ParametrosPecuno()->UsarFormulasParaValores && EmUso);
}

void TLancamento::ConfiguraCamposOpcionais(TDataSet* DataSet)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usaTab[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  const QString nomeTab[] = {p->NomeTabOp1, p->NomeTabOp2, p->NomeTabOp3, p->NomeTabOp4, p->NomeTabOp5};
  for (int i = 0; i < 5; ++i)
    ConfiguraCampo(DataSet, QStringLiteral("CODTB%1PCN").arg(i + 1), nomeTab[i], usaTab[i]);
  const bool usaValor[] = {p->UsarValorOp1, p->UsarValorOp2, p->UsarValorOp3, p->UsarValorOp4,
                           p->UsarValorOp5, p->UsarValorOp6, p->UsarValorOp7, p->UsarValorOp8};
  const QString nomeValor[] = {p->NomeValorOp1, p->NomeValorOp2, p->NomeValorOp3, p->NomeValorOp4,
                               p->NomeValorOp5, p->NomeValorOp6, p->NomeValorOp7, p->NomeValorOp8};
  for (int i = 0; i < 8; ++i)
    ConfiguraCampo(DataSet, QStringLiteral("VALOROP%1").arg(i + 1), nomeValor[i], usaValor[i]);
  const bool usaData[] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const QString nomeData[] = {p->NomeDataOp1, p->NomeDataOp2, p->NomeDataOp3, p->NomeDataOp4, p->NomeDataOp5};
  for (int i = 0; i < 5; ++i)
    ConfiguraCampo(DataSet, QStringLiteral("DATAOP%1").arg(i + 1), nomeData[i], usaData[i]);
  const bool usaAlfa[] = {p->UsarCampoAlfaOp1, p->UsarCampoAlfaOp2, p->UsarCampoAlfaOp3};
  const QString nomeAlfa[] = {p->NomeCampoAlfaOp1, p->NomeCampoAlfaOp2, p->NomeCampoAlfaOp3};
  for (int i = 0; i < 3; ++i)
    ConfiguraCampo(DataSet, QStringLiteral("CAMPOALFAOP%1").arg(i + 1), nomeAlfa[i], usaAlfa[i]);
  ConfiguraCampoFormula(DataSet, QStringLiteral("FORMULAJUROS"), QStringLiteral("Juros"), true);
  ConfiguraCampoFormula(DataSet, QStringLiteral("FORMULADESCONTO"), QStringLiteral("Desconto"), true);
  ConfiguraCampoFormula(DataSet, QStringLiteral("FORMULAMULTA"), QStringLiteral("Multa"), true);
  ConfiguraCampoFormula(DataSet, QStringLiteral("FORMULACAPITALIZACAO"), QStringLiteral("Cap. Mensal"),
                        p->UsarCapMensal);
  for (int i = 0; i < 8; ++i)
    ConfiguraCampoFormula(DataSet, QStringLiteral("FORMULAVALOROP%1").arg(i + 1), nomeValor[i], usaValor[i]);
}

void TLancamento::ConfiguraCamposParametros(TDataSet* DataSet)
{
  const TPECXParametros* p = ParametrosPecuno();
  const QList<QPair<const char*, bool>> campos{{"SEGUNDONUMERO", p->UsarSegundoNum},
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
    ConfiguraCampo(DataSet, QString::fromLatin1(campo), QString(), emUso);
  const auto largura = [DataSet](const char* Campo, int Largura) {
    if (TField* f = DataSet->FindField(QString::fromLatin1(Campo)))
      f->DisplayWidth = Largura;
  };
  const int contabil = p->DefNumContabInclusao == 2 && p->TamSegundoNumero > 0 ? p->TamSegundoNumero : p->TamNumeroDoc;
  largura("NUMERODOCUMENTO", p->TamNumeroDoc);
  largura("SEGUNDONUMERO", p->TamSegundoNumero);
  largura("NUMEROCONTABIL", contabil);
  int baixa;
  if (p->DefNumContCheque == 0 && p->TamNumeroCheque > 0)
    baixa = p->TamNumeroCheque;
  else if (p->DefNumContCheque == 1)
    baixa = contabil;
  else
    baixa = p->DefNumContCheque == 4 && p->TamSegundoNumero > 0 ? p->TamSegundoNumero : p->TamNumeroDoc;
  largura("NUMCONTABILBX", baixa);
}

void TLancamento::DefineCamposNaoCopiados(TDataSet* DataSet, const QStringList& Nomes)
{
  for (int i = 0; i < DataSet->FieldCount(); ++i)
    DataSet->Fields(i)->ReadOnly = false;
  CamposNaoCopiados = Nomes;
}

void TLancamento::CamposNaoCopiadosTributo()
{
  if (DataSets && DataSets->TrbLan)
    DefineCamposNaoCopiados(DataSets->TrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN"});
}

void TLancamento::GravaClassificacao(int Classificacao)
{
  if (FLan->State() != dsEdit && FLan->State() != dsInsert)
    FLan->Edit();
  DefineClassificacao(Classificacao);
  FLan->Post();
}
