/*
 * Turns the copy of a partly settled entry into the entry for the amount still due.
 * PreparaParcelaBaixaParcial clears the traces of the settlement, restores what the remainder
 * shares with its source, and applies the data collected in FValores: due date, document, side and
 * difference. The clearing must come first, since later steps refill some of the same columns. An
 * advance's remainder whose side did not change is settled at once, which also changes the date
 * and event held by the object. GeraExtratoParcela then tells whether a prepared statement line
 * belongs to it.
 */
#include "MDPlugins.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEmLanBase.h"
#include "PEuHistorico.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "QXSAutoInc.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// The remainder of a partial settlement: the copy of the source entry that the data module
// inserted becomes an open entry holding the difference left.

namespace bc = BaixaCampos;

namespace {

const QString kNumeracaoParcela = QStringLiteral("TccGeraNumeroLancBaixaParcial");

// A column the dataset doesn't have is skipped without an error, so the long lists below can name
// optional columns.
void Limpa(TDataSet* D, const char* Nome)
{
  if (TField* f = D->FindField(QString::fromLatin1(Nome)))
    f->Clear();
}

void Zera(TDataSet* D, const char* Nome)
{
  if (TField* f = D->FindField(QString::fromLatin1(Nome)))
    f->SetValue(0);
}

// The settlement, cheque, link, invoice and accounting columns of a copied entry as those
// of an open entry.
void LimpaDadosBaixaLan(TDataSet* Lan)
{
  // Status 0 is what BaixaLancamentosCheque looks for when it picks entries to settle.
  Zera(Lan, "STATUSLAN");
  Zera(Lan, "VALORBAIXADO");
  // IDFAT, IDBOLETO and CNABNOSSONUMERO are cleared here too, but PreparaParcelaBaixaParcial fills
  // them again from the source where they apply.
  for (const char* c : {"DATABAIXA",
                        "DATAPAG",
                        "CODBAIXA",
                        "DATACANCELBAIXA",
                        "DATACANCELAMENTO",
                        "DATACONTABILIZBX",
                        "NUMCONTABILBX",
                        "NUMLOTECONTABILBX",
                        "CODEVENTOBAIXA",
                        "COTACAOBAIXA",
                        "CODCOLXCX",
                        "IDXCX",
                        "NUMEROCHEQUE",
                        "DATACHEQUE",
                        "VALORCHEQUE",
                        "IDNOTACREDITO",
                        "IDDEVOLUCAO",
                        "IDLANREPASSE",
                        "IDADIANTAMENTO",
                        "IDBAIXAPARCIAL",
                        "IDFAT",
                        "IDBOLETO",
                        "CNABNOSSONUMERO",
                        "CODDIARIO",
                        "SEQDIARIO",
                        "CODDIARIOBAIXA",
                        "SEQDIARIOBAIXA",
                        "SEQDIARIOESTORNOBAIXA",
                        "SEQDIARIOESTORNO",
                        "NUMSEQRECIBO",
                        "DATARECIBO",
                        "MOEDAVINCULO",
                        "CODUSUDESBLOQUEIO1",
                        "CODUSUDESBLOQUEIO2",
                        "NUMLOTECONTABIL",
                        "MENSBAIXA"})
    Limpa(Lan, c);
  // These hold flags, counters and amounts, so they are set to 0 and not to null.
  for (const char* c :
       {"STATUSEXTRATO", "TEMCHEQUEPARCIAL", "VALORNOTACREDITO", "VALORADIANTAMENTO", "VALORDEVOLUCAO", "VALORREPASSE",
        "DESCONTADO", "NUMBLOQUEIOS", "ALTERACAOBLOQUEADA", "CNABSTATUS", "NFOUDUP", "STATUSEXPORTACAO"})
    Zera(Lan, c);
}

bool OpcionalEmUso(const TPECXParametros* P, int N)
{
  const bool uso[8] = {P->UsarValorOp1, P->UsarValorOp2, P->UsarValorOp3, P->UsarValorOp4,
                       P->UsarValorOp5, P->UsarValorOp6, P->UsarValorOp7, P->UsarValorOp8};
  // The range is tested before the array is read, so a number outside 1 to 8 gives false.
  return N >= 1 && N <= 8 && uso[N - 1];
}

// Interest, capitalisation and the optional values in use start again at 0, unless the
// remainder keeps them.
void ZeraValoresParcela(TDataSet* l)
{
  const TPECXParametros* p = ParametrosPecuno();
  // Leaving here keeps the copied values, though VALORJUROS is still set again later by
  // PreparaParcelaBaixaParcial.
  if (p->ValoresOpBxParcial)
    return;
  bc::SetValor(l, "VALORJUROS", Currency());
  if (p->UsarCapMensal)
    bc::SetValor(l, "VALORCAP", Currency());
  // Optional values that are not in use are left as copied.
  for (int n = 1; n <= 8; ++n)
    if (OpcionalEmUso(p, n))
      bc::SetValor(l, bc::kCamposValoresOp[n - 1], Currency());
}

void AjustaTipoContabilParcela(TDataSet* l)
{
  if (!ParametrosPecuno()->UsarContabilOuNao)
    return;
  const int tipo = bc::Inteiro(l, "TIPOCONTABILLAN");
  // Types 1 and 2 both become 2, and anything else becomes 0. The remainder thus never starts with
  // type 1 while this parameter is off.
  bc::Campo(l, "TIPOCONTABILLAN")->SetAsInteger(tipo == 1 || tipo == 2 ? 2 : 0);
}

}  // namespace

// Lan() must stand on the new copy in edit state and Origem on the settled source. The result
// tells the caller whether PAGREC of the remainder differs from that of the copy.
bool TBaixa::PreparaParcelaBaixaParcial(TDataSet* Origem, int IdLanOrigem)
{
  bool PagRecMudou = false;
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  const int idMov = bc::Inteiro(l, "IDMOV");
  LimpaDadosBaixaLan(l);
  // The remainder needs a boleto identifier of its own, but only if the source had one. The bank's
  // number is carried over unchanged.
  if (!bc::Nulo(Origem, "IDBOLETO")) {
    bc::Campo(l, "IDBOLETO")
        ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDBOLETO"), bc::Texto(Origem, "CODAPLICACAO")));
    bc::Campo(l, "CNABNOSSONUMERO")->SetValue(bc::Campo(Origem, "CNABNOSSONUMERO")->Value());
  }
  if (idMov > 0)
    bc::Campo(l, "IDMOV")->SetAsInteger(idMov);
  // Ties the remainder to the entry it came from; the clearing above removed any older link copied
  // with the row.
  bc::Campo(l, "IDBAIXAPARCIAL")->SetAsInteger(IdLanOrigem);
  const QDate vencimento = bc::Data(FValores, "DataVencimento");
  bc::SetData(l, "DATAVENCIMENTO", vencimento);
  bc::SetData(l, "DATAPREVBAIXA", vencimento);
  Limpa(l, "DATAPAG");
  Limpa(l, "CODBAIXA");
  bc::Campo(l, "ALTERACAOBLOQUEADA")->SetAsInteger(0);
  for (const char* c : {"CODDIARIO", "SEQDIARIO", "CODDIARIOBAIXA", "SEQDIARIOBAIXA"})
    Limpa(l, c);

  const QString numero = bc::Texto(FValores, "NumeroDocumento");
  TQXSPlugin* plugins = QXSPlugin();
  // A registered plugin command takes over the numbering. It receives source entry, number and
  // size joined by semicolons, for instance 120;A7;6, and a null result leaves the document number
  // empty.
  if (plugins && plugins->Commands()->IsRegistered(kNumeracaoParcela)) {
    TPlgGenerico numeracao;
    numeracao.Valor = QString::number(IdLanOrigem) + u';' + numero + u';' + QString::number(p->TamNumeroDoc);
    plugins->Commands()->Execute(kNumeracaoParcela, false, &numeracao);
    bc::Campo(l, "NUMERODOCUMENTO")
        ->SetAsString(numeracao.Resultado.isNull() ? QString() : numeracao.Resultado.toString());
  } else {
    bc::Campo(l, "NUMERODOCUMENTO")->SetAsString(numero);
  }
  bc::Campo(l, "CODTDO")->SetValue(bc::Campo(FValores, "TipoDoc")->Value());

  // A null side means nothing was chosen, so the copied PAGREC stays.
  if (bc::Nulo(FValores, "PagRec")) {
    PagRecMudou = false;
  } else {
    const int pagRec = bc::Inteiro(FValores, "PagRec");
    PagRecMudou = bc::Inteiro(l, "PAGREC") != pagRec;
    bc::Campo(l, "PAGREC")->SetAsInteger(pagRec);
  }
  if (p->EmissaoBxParc)
    bc::Campo(l, "DATAEMISSAO")->SetValue(bc::Campo(Origem, "DATABAIXA")->Value());
  // Put back after the general clearing, so the remainder still belongs to the same invoice.
  bc::Campo(l, "IDFAT")->SetValue(bc::Campo(Origem, "IDFAT")->Value());
  bc::Campo(l, "NFOUDUP")->SetValue(bc::Campo(Origem, "NFOUDUP")->Value());
  // The withheld amounts were calculated for the whole entry, so where these parameters are on
  // they start again at zero.
  if (p->UsarIRRF)
    bc::SetValor(l, "VALORIRRF", Currency());
  if (p->GerarINSSAutomatico) {
    bc::SetValor(l, "VALORINSS", Currency());
    bc::SetValor(l, "VALORSESTSENAT", Currency());
  }
  ZeraValoresParcela(l);
  // A remainder gets its own history text only if the source had one.
  if (!bc::Texto(Origem, "HISTORICO").trimmed().isEmpty()) {
    QString historico;
    MontaHistoricoLancamento(p->DefaultHistBxPar, l, IdLanOrigem, historico);
    bc::Campo(l, "HISTORICO")->SetAsString(historico);
  }
  // Replaces the full value that came with the copy: 100 settled with 80 leaves an entry of 20.
  bc::SetValor(l, "VALORORIGINAL", bc::Valor(FValores, "DifBxParcial"));
  // Runs after ZeraValoresParcela and has the last word on interest: the three amounts either come
  // from the source or are zero.
  for (const char* c : {"VALORDESCONTO", "VALORMULTA", "VALORJUROS"})
    bc::SetValor(l, c, p->LevarJurosDescMultaBxParc ? bc::Valor(Origem, c) : Currency());

  QString moeda = bc::Texto(l, "CODMOEVALORORIGINAL").trimmed();
  if (moeda.isEmpty())
    moeda = QStringLiteral("R$");
  // The difference is in the settlement currency while VALORORIGINAL is kept in the entry's own,
  // so differing currencies need a conversion.
  if (moeda != FMoedaBaixa.trimmed()) {
    const long double valor = bc::Valor(l, "VALORORIGINAL").ToDouble();
    if (moeda != u"R$") {
      const double cotacao = CotacaoBaixaLancamento(Origem, FDataBaixa);
      // A missing quotation has to stop here, because the value is divided by it.
      if (cotacao == 0)
        throw Exception(QStringLiteral("A cotação da moeda \"%1\" em %2 não foi encontrada.")
                            .arg(moeda, FDataBaixa.toString(QStringLiteral("dd/MM/yyyy"))));
      // A difference of 520 at a quotation of 5.20 gives 100 in the entry's currency.
      bc::SetValor(l, "VALORORIGINAL", Arredonda(Currency(double(valor / cotacao))));
    } else {
      // The opposite direction: 100 left in a settlement currency quoted at 5.20 becomes 520 in
      // local currency.
      bc::SetValor(l, "VALORORIGINAL", Arredonda(Currency(double(valor * CotacaoMoeda(FMoedaBaixa, FDataBaixa)))));
    }
  }
  const int classificacao = bc::Inteiro(Origem, "CLASSIFICACAO");
  // These classifications belong to the source alone; other values stay as copied.
  if (classificacao == 5 || classificacao == 9 || classificacao == 10)
    bc::Campo(l, "CLASSIFICACAO")->SetAsInteger(0);
  AjustaTipoContabilParcela(l);

  // Only type 2, an advance, goes on from here; the other remainders are finished and stay open.
  if (FTipoBaixaParcialVinculo != 2)
    return PagRecMudou;
  bc::Campo(l, "IDMOV")->SetValue(bc::Campo(FValores, "IdMov")->Value());
  bc::Campo(l, "CLASSIFICACAO")->SetAsInteger(8);
  // With the side changed, the remainder stays open and the immediate settlement below is skipped.
  if (PagRecMudou)
    return PagRecMudou;
  // an advance's remainder stands settled at once, with the source's date and quotation
  bc::Campo(l, "TIPOCONTABILLAN")->SetAsInteger(0);
  bc::EditaSeParado(FValores);
  // Event and date are set on the object before AtribuiCamposBaixa, which fills in the settlement
  // fields of the current row. They keep these values after the method ends.
  FCodEventoBaixa = bc::Inteiro(FValores, "CodEvento");
  FDataBaixa = bc::Data(Origem, "DATABAIXA");
  bc::Campo(l, "COTACAOBAIXA")->SetValue(bc::Campo(Origem, "COTACAOBAIXA")->Value());
  bool ajustados = false;
  AtribuiCamposBaixa(ajustados, false, false, true);
  RedistribuiRateios();
  bc::PostaSeEditando(FValores);
  return PagRecMudou;
}

// Only an advance's remainder settled at once may carry a line the engine prepared.
bool TBaixa::GeraExtratoParcela()
{
  TDataSet* x = FLan ? FLan->XCx : nullptr;
  // A null, closed or empty statement dataset means there is no line to write; the tests run in
  // that order, so IsEmpty() is asked only of an open dataset.
  return bc::Inteiro(Lan(), "STATUSLAN") == 1 && x && x->Active() && !x->IsEmpty();
}
