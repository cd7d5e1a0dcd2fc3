/*
 * Fills the bank collection data of a financial entry and has its "Nosso Número", bar code and
 * IPTE line built. The Cob helpers read and write dataset fields by name, and the TLancamento
 * methods work on the dataset they are given or, when it is null, on the entry's own FLan. Both
 * generators check the entry first, then look up the bank account behind its cash account, and
 * leave the composing to the object from ServicosBoleto. The bar code needs CNABNOSSONUMERO
 * already filled, so the number has to exist before the bar code is requested. Results stay in the
 * open edit, as nothing here posts.
 */
#include "PEuLancamento.h"
#include "PEuCalc.h"
#include "PEuCodBarras.h"
#include "PEuMoeda.h"
#include "PEmLanBase.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TField* CobCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }
// Text made only of blanks counts as empty, because the value is trimmed before the test.
bool CobVazio(TDataSet* D, const char* Nome) { return CobCampo(D, Nome)->AsString().trimmed().isEmpty(); }

// Skips a read-only field silently, so callers that must know whether the value was stored have to
// test ReadOnly themselves.
void CobAtribui(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  TField* f = CobCampo(D, Nome);
  if (!f->ReadOnly)
    f->SetValue(Valor);
}

const QString CobMsgBloqueado = QStringLiteral("Lançamento bloqueado para alterações.");
const QString CobMsgSemCaixa = QStringLiteral("Lançamento não possui Conta Caixa definida.");
const QString CobMsgNaoPreparada = QStringLiteral(
    "A Conta Caixa escolhida não está preparada para Integração Bancária.\r\n"
    "Algum dado relativo à Conta Corrente associada pode estar faltando.\r");
const QString CobMsgBancoDifere =
    QStringLiteral("O Banco desse Lançamento não coincide com o Banco da sua Conta Caixa.");

int CobTamanhoNossoNumero(const QString& NumBanco)
{
  return ExecSQLValor(QStringLiteral("SELECT CODBARRATAMNOSSONUMERO FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :1"),
                      {NumBanco}, -1)
      .toInt();
}

QString CobTexto(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome)->AsString(); }

// Goes through text, so "09" gives 9, while blank or non-numeric text such as "12A" gives 0 and
// raises no error.
int CobInteiro(TDataSet* D, const char* Nome) { return CobTexto(D, Nome).trimmed().toInt(); }

bool CobEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Without a parameters object the answer is false, so the flag reaches the bank services as
// switched off.
bool CobValidaCampos()
{
  TPECXParametros* p = ParametrosPecuno();
  return p && p->ConsisteCampoCodBarraNN;
}

}  // namespace

void TLancamento::PreencheDadosCobranca()
{
  TField* colCxa = CampoLan("CODCOLCXA");
  // Runs only while FLan is being edited or inserted and PAGREC is 1. One blank among the three
  // bank fields is enough to go on: with CNABCARTEIRA and CNABBANCO filled but CONVENIO blank,
  // only the CONVENIO pair is written below.
  if (colCxa->IsNull() || CobVazio(FLan, "CODCXA") ||
      (!CobVazio(FLan, "CNABCARTEIRA") && !CobVazio(FLan, "CNABBANCO") && !CobVazio(FLan, "CONVENIO")) ||
      !CobEditando(FLan) || CampoLan("PAGREC")->AsInteger() != 1)
    return;
  // the bank data of the cash account, in the account's one read of the operation
  const QVariantList& q = ContaCaixaLida(colCxa->AsInteger(), CampoLan("CODCXA")->AsString());
  // A result too short to hold the account number, or with a null there, ends the fill before any
  // field is touched.
  if (q.size() <= kContaCaixaNroConta || q.at(kContaCaixaNroConta).isNull())
    return;
  if (CobVazio(FLan, "CNABCARTEIRA"))
    CobAtribui(FLan, "CNABCARTEIRA", q.at(kContaCaixaCarteira));
  if (CobVazio(FLan, "CNABBANCO"))
    CobAtribui(FLan, "CNABBANCO", q.at(kContaCaixaNumBanco));
  // The digit travels with its CONVENIO and replaces whatever DIGCONVENIO held, so the two come
  // from the same account. When CONVENIO is already filled, its digit is left alone even if blank.
  if (CobVazio(FLan, "CONVENIO")) {
    CobAtribui(FLan, "CONVENIO", q.at(kContaCaixaConvenio));
    CobAtribui(FLan, "DIGCONVENIO", q.at(kContaCaixaDigConvenio));
  }
}

// The bank layouts that compose a bar code belong to the settlement's bank objects; until
// they are installed the request is refused and the entry is left as it was.
void TLancamento::GeraCodigoBarras(TDataSet* Lancamento, TDataSet* Tributos)
{
  TDataSet* d = Lancamento ? Lancamento : FLan;
  if (CobCampo(d, "PAGREC")->AsInteger() == 2)
    throw Exception(QStringLiteral("Só é permitido gear Código de Barras para lançamentos a receber"));
  if (CobCampo(d, "ALTERACAOBLOQUEADA")->AsInteger() == 1)
    throw Exception(CobMsgBloqueado);
  // A negative company code is treated like a missing cash account. These checks all come before
  // Edit, so a refusal leaves the dataset state unchanged.
  if (CobCampo(d, "CODCOLCXA")->IsNull() || CobCampo(d, "CODCOLCXA")->AsInteger() < 0 || CobVazio(d, "CODCXA"))
    throw Exception(CobMsgSemCaixa);
  if (CobCampo(d, "DATAVENCIMENTO")->IsNull())
    throw Exception(QStringLiteral("Campo \"Data de Vencimento\" está vazio."));
  if (CobVazio(d, "CNABNOSSONUMERO"))
    throw Exception(QStringLiteral("Campo \"Nosso Número\" está vazio."));
  if (CobCampo(d, "CODIGOBARRA")->ReadOnly)
    throw Exception(QStringLiteral("Código de barras não pode ser alterado.") +
                    (CobCampo(d, "CODAPLICACAO")->AsString() == QLatin1String("S")
                         ? QStringLiteral("Lançamento gerado pelo QX Docenta.net. ")
                         : QString()));
  TServicosBoleto* servicos = ServicosBoleto();
  if (!servicos)
    throw Exception(QStringLiteral("A geração do código de barras não está disponível nesta instalação."));
  // The account must match the cash account on company, bank, agency and number, or no row comes
  // back. The bank layout is outer joined, so a bank without one still returns its account, with
  // VALORCODBARRAS null.
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT FCXA.NUMBANCO, FCXA.NUMAGENCIA, FCXA.NROCONTA, GAGENCIA.DIGAG, FCONTA.DIGCONTA, "
                       "FCONTA.CONVENIO, FCONTA.DIGCONVENIO, FCONTA.CARTEIRA, FCONTA.TIPOCOB , FCONTA.TIPOCARTEIRA, "
                       "FBANCOLAYOUTS.VALORCODBARRAS, FCONTA.CODCEDENTE, FCONTA.DIGCEDENTE FROM FCXA, FCONTA, GAGENCIA "
                       "LEFT OUTER JOIN FBANCOLAYOUTS ON FBANCOLAYOUTS.NUMBANCO = GAGENCIA.NUMBANCO "
                       "WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2 AND FCONTA.CODCOLIGADA = FCXA.CODCOLCONTA "
                       "AND FCONTA.NUMBANCO = FCXA.NUMBANCO AND FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA "
                       "AND FCONTA.NROCONTA = FCXA.NROCONTA AND GAGENCIA.NUMBANCO = FCXA.NUMBANCO "
                       "AND GAGENCIA.NUMAGENCIA = FCXA.NUMAGENCIA"),
                   {CobCampo(d, "CODCOLCXA")->AsInteger(), CobCampo(d, "CODCXA")->AsString()});
  if (q->IsEmpty())
    throw Exception(CobMsgNaoPreparada);
  const QString numBanco = CobTexto(q.get(), "NUMBANCO");
  // Compared as exact text with no trimming or numeric conversion: "001" and "1" count as
  // different banks.
  if (numBanco != CobCampo(d, "CNABBANCO")->AsString())
    throw Exception(CobMsgBancoDifere);
  // Remembers whether the caller had already opened the edit, which decides below who may cancel
  // it.
  const bool editava = CobEditando(d);
  if (!editava)
    d->Edit();
  try {
    Currency valor;
    TField* tipoValor = q->FieldByName(QStringLiteral("VALORCODBARRAS"));
    // Chooses the amount for the bar code. A null setting acts as 0, the net value computed with
    // the taxes passed in or, failing that, those of DataSets; 2 takes the net value at the due
    // date, 3 leaves valor as constructed, and other values, 1 included, use VALORORIGINAL.
    switch (tipoValor->IsNull() ? 0 : tipoValor->AsInteger()) {
    case 0: valor = ValorLiquidoNaData(d, Tributos ? Tributos : (DataSets ? DataSets->TrbLan : nullptr), false); break;
    case 2: valor = ValorLiquidoNoVencimento(d); break;
    case 3: break;
    default: valor = CobCampo(d, "VALORORIGINAL")->AsCurrency(); break;
    }
    const int tamanho = CobTamanhoNossoNumero(numBanco);
    // Number and digit are taken from the same source: if the entry has its own CONVENIO, its
    // DIGCONVENIO is used even when blank, never the account's digit.
    const bool proprio = !CobVazio(d, "CONVENIO");
    const QString convenio = proprio ? CobTexto(d, "CONVENIO") : CobTexto(q.get(), "CONVENIO");
    const QString digConvenio = proprio ? CobTexto(d, "DIGCONVENIO") : CobTexto(q.get(), "DIGCONVENIO");
    const QString codigo =
        servicos->MontaCodBarrasBoleto(CobTexto(d, "CNABNOSSONUMERO"), CobTexto(d, "CNABBANCO"),
                                       CobTexto(q.get(), "NUMAGENCIA"), CobTexto(q.get(), "DIGCEDENTE"),
                                       CobTexto(d, "NUMERODOCUMENTO"), CobValidaCampos(), tamanho,
                                       CobTexto(q.get(), "CODCEDENTE"), CobInteiro(q.get(), "TIPOCOB"),
                                       CobCampo(d, "DATAVENCIMENTO")->AsDateTime().date(),
                                       CobTexto(q.get(), "TIPOCARTEIRA"), CobTexto(d, "CNABCARTEIRA"), digConvenio,
                                       convenio, CobTexto(q.get(), "DIGCONTA"), CobTexto(q.get(), "NROCONTA"),
                                       CobTexto(q.get(), "DIGAG"), valor);
    // Written directly because ReadOnly was ruled out earlier. IPTE is derived from the same code,
    // but is skipped quietly if that field is read-only.
    CobCampo(d, "CODIGOBARRA")->SetAsString(codigo);
    CobAtribui(d, "IPTE", LinhaDigitavelDeCodBarras(codigo, true));
  } catch (...) {
    // Cancels only an edit opened by this call. Changes the caller had pending in its own edit
    // survive the failure, and the exception goes on to the caller either way.
    if (!editava && CobEditando(d))
      d->Cancel();
    throw;
  }
}

void TLancamento::GeraNossoNumero(TDataSet* Lancamento)
{
  TDataSet* d = Lancamento ? Lancamento : FLan;
  if (CobCampo(d, "PAGREC")->AsInteger() == 2)
    throw Exception(QStringLiteral("Só é permitido gear Nosso Número para lançamentos a receber"));
  if (CobCampo(d, "ALTERACAOBLOQUEADA")->AsInteger() == 1)
    throw Exception(CobMsgBloqueado);
  if (CobCampo(d, "CODCXA")->IsNull())
    throw Exception(CobMsgSemCaixa);
  if (CobVazio(d, "NUMERODOCUMENTO"))
    throw Exception(QStringLiteral("O número do documento do lançamento não está preenchido."));
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT GBANCO.NUMEROOFICIAL, FCONTA.NUMAGENCIA, FCONTA.CONVENIO, FCONTA.NROCONTA, "
                       "FCONTA.DIGCONTA, FCONTA.CARTEIRA, FCONTA.NUMBANCO, FCONTA.TIPOCOB, FCONTA.CODCEDENTE, "
                       "FCONTA.DIGCEDENTE FROM FCXA, FCONTA, GBANCO WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2 "
                       "AND FCONTA.CODCOLIGADA = FCXA.CODCOLCONTA AND FCONTA.NUMBANCO = FCXA.NUMBANCO "
                       "AND FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA AND FCONTA.NROCONTA = FCXA.NROCONTA "
                       "AND GBANCO.NUMBANCO = FCXA.NUMBANCO"),
                   {CobCampo(d, "CODCOLCXA")->AsInteger(), CobCampo(d, "CODCXA")->AsString()});
  // The empty result is tolerated for now because the plugin command runs before the account
  // checks; the refusal comes right after it.
  const QString numBanco = q->IsEmpty() ? QString() : CobTexto(q.get(), "NUMBANCO");
  int tamanho = CobTamanhoNossoNumero(numBanco);
  TQXSPlugin* plugins = QXSPlugin();
  const bool comando = plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnGerarNossoNumero"));
  // The command receives the entry and the expected length, and the length it leaves in par
  // replaces the one read from the layout. The fields tested below are read after it has run, so
  // they reflect whatever it did to the entry.
  if (comando) {
    TPlgParamNossoNumero par;
    par.Tamanho = tamanho;
    par.Lancamento = d;
    plugins->Commands()->Execute(QStringLiteral("ccOnGerarNossoNumero"), false, &par);
    tamanho = par.Tamanho;
  }
  if (q->IsEmpty())
    throw Exception(CobMsgNaoPreparada);
  if (numBanco != CobCampo(d, "CNABBANCO")->AsString())
    throw Exception(CobMsgBancoDifere);
  // Returns without an error, unlike the bar code method, which throws for a read-only target. The
  // command has already run by this point.
  if (CobCampo(d, "CNABNOSSONUMERO")->ReadOnly)
    return;
  TServicosBoleto* servicos = ServicosBoleto();
  if (!servicos) {
    // without the bank objects the command's our-number (it had the entry) is all there is
    if (comando)
      return;
    throw Exception(QStringLiteral("A geração do nosso número não está disponível nesta instalação."));
  }
  const int especie =
      ExecSQLValor(QStringLiteral("SELECT ESPECIECNAB FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                   {CobCampo(d, "CODCOLIGADA")->AsInteger(), CobTexto(d, "CODTDO")}, 0)
          .toInt();
  // The entry's own CONVENIO wins over the account's.
  const QString convenio = CobVazio(d, "CONVENIO") ? CobTexto(q.get(), "CONVENIO") : CobTexto(d, "CONVENIO");
  // Opened only after the checks and queries have passed, and left open so that the caller decides
  // whether to post.
  if (!CobEditando(d))
    d->Edit();
  // With the bank services present, their number overwrites one the command may have stored; what
  // carries over from the command's parameters is the length.
  CobCampo(d, "CNABNOSSONUMERO")
      ->SetAsString(servicos->GeraNossoNumeroBanco(
          CobInteiro(q.get(), "NUMEROOFICIAL"), especie, CobInteiro(d, "CNABCARTEIRA"), CobTexto(q.get(), "DIGCEDENTE"),
          CobTexto(q.get(), "DIGCONTA"), CobTexto(q.get(), "NROCONTA"), CobValidaCampos(), tamanho,
          CobCampo(d, "DATAEMISSAO")->AsDateTime().date(), CobInteiro(q.get(), "TIPOCOB"),
          CobCampo(d, "DATAVENCIMENTO")->AsDateTime().date(), CobTexto(q.get(), "CODCEDENTE"),
          CobTexto(q.get(), "NUMAGENCIA"), CobTexto(d, "NUMERODOCUMENTO"), convenio));
}

// Tells where the entry's identifier sits inside the bank's number. Both outputs are zeroed first,
// so a missing cash account or layout gives false with 0 and 0.
bool TLancamento::IdentificadorNoNossoNumero(TDataSet* Lancamento, int& Posicao, int& Tamanho) const
{
  TDataSet* d = Lancamento ? Lancamento : FLan;
  Posicao = Tamanho = 0;
  if (CobCampo(d, "CODCXA")->IsNull())
    return false;
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT FBANCOLAYOUTS.POSIDLANNOSSONUMERO, FBANCOLAYOUTS.TAMIDLANNOSSONUMERO FROM FCXA, "
                       "FBANCOLAYOUTS WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2 AND FBANCOLAYOUTS.NUMBANCO = "
                       "FCXA.NUMBANCO"),
                   {CobCampo(d, "CODCOLCXA")->AsInteger(), CobCampo(d, "CODCXA")->AsString()});
  if (q->IsEmpty())
    return false;
  Posicao = CobInteiro(q.get(), "POSIDLANNOSSONUMERO");
  Tamanho = CobInteiro(q.get(), "TAMIDLANNOSSONUMERO");
  // Both values must be positive. With Posicao 5 and Tamanho 0 the result is false although
  // Posicao still holds 5, so callers should go by the return value.
  return Posicao > 0 && Tamanho > 0;
}
