/*
 * Settles a financial entry: BaixaLancamentoSemCheque opens the entry row and a row of working
 * amounts for editing, picks the currency, checks linked returns, advances and credit notes, fills
 * in the settlement fields, works out the amounts and posts both rows. The methods share the
 * current row of FLan->Lan, the FValores row and the totals in FValoresLan, so the dataset must
 * stay on the same entry throughout. Checks refuse an entry by throwing, with the message meant
 * for the user. Plugins can take part through named events, before, during and after the
 * settlement fields are filled.
 */
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuMoeda.h"
#include "MDPlugins.h"
#include "MDuUtil.h"
#include "os/OsInfo.h"
#include "PEmLanBase.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuRetencao.h"
#include "PEuServLan.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QFileInfo>

namespace {

const QString kMoedaNacional = QStringLiteral("R$");
const QString kArquivoAplicacaoExterna = QStringLiteral("PlgAplicacaoExterna.so");

// With no plugin manager the answer is false, so callers skip building the event's parameter
// object.
bool Registrado(const QString& Evento)
{
  TQXSPlugin* plugins = QXSPlugin();
  return plugins && plugins->Commands()->IsRegistered(Evento);
}

void Dispara(const QString& Evento, QObject* Parametro)
{
  if (TQXSPlugin* plugins = QXSPlugin())
    plugins->Commands()->Execute(Evento, false, Parametro);
}

// Day count from 30 December 1899, the zero of TDateTime, so a date can be compared with the
// numeric limits in the parameters. 1 January 1900 gives 2; an invalid date gives 0.
double SerialBaixa(const QDate& D) { return D.isValid() ? double(QDate(1899, 12, 30).daysTo(D)) : 0.0; }

}  // namespace

namespace bc = BaixaCampos;

TClientDataSet* CriaWtValores(QObject* Owner)
{
  auto* d = new TClientDataSet(Owner);
  d->setObjectName(QStringLiteral("wtValores"));
  for (const char* c : {"ValorBruto", "Desconto", "Juros", "ValorCap", "ValorMulta", "Devolucao", "Adiantamento"})
    d->FieldDefs()->Add(QString::fromLatin1(c), ftCurrency, 0);
  // These names come from the list in BaixaCampos, so a name added there gets its column here as
  // well.
  for (const char* c : bc::kCamposWtOp)
    d->FieldDefs()->Add(QString::fromLatin1(c), ftCurrency, 0);
  for (const char* c : {"ValorBaixado", "DifBxParcial", "JurosVendor", "ValorIRRF", "ValorINSS", "ValorTributos"})
    d->FieldDefs()->Add(QString::fromLatin1(c), ftCurrency, 0);
  d->FieldDefs()->Add(QStringLiteral("NumeroDocumento"), ftString, 40);
  d->FieldDefs()->Add(QStringLiteral("DataVencimento"), ftDateTime, 0);
  d->FieldDefs()->Add(QStringLiteral("TipoDoc"), ftString, 10);
  for (const char* c : {"PagRec", "IdMov", "IdLanVinc", "CodEvento"})
    d->FieldDefs()->Add(QString::fromLatin1(c), ftInteger, 0);
  // CreateDataSet builds the columns from FieldDefs, so each definition has to be added before
  // this call.
  d->CreateDataSet();
  return d;
}

TBaixa::TBaixa(TDataSetsLanMembros* Lan, TDataSet* CDSTrbLan, TDataSet* wtValores)
    : FLan(Lan), FCDSTrbLan(CDSTrbLan), FValores(wtValores), FEventos(std::make_unique<TSetNotifyEvents>())
{
  const TPECXParametros* p = ParametrosPecuno();
  // Inverse of the parameter, read once here; a later change to the parameter does not reach an
  // existing object through this line.
  FCompensaExtrato = !p->DesvinculaBxComp;
}

TBaixa::~TBaixa() = default;

TDataSet* TBaixa::Lan() const { return FLan->Lan; }

int TBaixa::Decimais() const { return ParametrosPecuno()->NumCasasDecimais; }

Currency TBaixa::Arredonda(Currency V) const { return ArredondaValor(V, Decimais(), false); }

// The mask follows the configured decimal places: 2 gives "#,##0.00", and 0 gives "#,##0" with no
// decimal point.
QString TBaixa::Formata(Currency V) const
{
  const int casas = Decimais();
  return DbConvert::FormatFloat(QStringLiteral("#,##0") +
                                    (casas > 0 ? QStringLiteral(".") + QString(casas, u'0') : QString()),
                                V.ToDouble());
}

// The kind is looked up from the document type code, with FCacheTDO handed along for the lookup.
// This class tells apart 1 for a return, 2 for an advance, 3 for a credit note and 4 for a
// forecast.
int TBaixa::TipoDoc(TDataSet* DataSet) { return TipoDocEDevolucao(bc::Texto(DataSet, "CODTDO"), FCacheTDO); }

bool TBaixa::EhDevolucao(TDataSet* DataSet) { return TipoDoc(DataSet) == 1; }
bool TBaixa::EhAdiantamento(TDataSet* DataSet) { return TipoDoc(DataSet) == 2; }
bool TBaixa::EhNotaCredito(TDataSet* DataSet) { return TipoDoc(DataSet) == 3; }

bool TBaixa::EhDevolucaoVinculada(TDataSet* DataSet)
{
  return EhDevolucao(DataSet) && bc::Inteiro(DataSet, "IDDEVOLUCAO") > 0;
}

// A true result from LanPermiteBaixa means here that the advance already has links, despite the
// name. The two -1 arguments are passed when no link count is at hand.
bool TBaixa::EhAdiantamentoVinculado(TDataSet* DataSet)
{
  return EhAdiantamento(DataSet) && LanPermiteBaixa(false, true, bc::Inteiro(DataSet, "IDLAN"), -1, -1);
}

bool TBaixa::PermiteBaixa(bool AsOrigem, bool AsRelacionado)
{
  const int idLan = bc::Inteiro(Lan(), "IDLAN");
  // The stored count covers the related side alone and belongs to one entry, so it is used only
  // when the origin side is not asked for and the ids match. Other cases pass -1 for both counts.
  if (!AsOrigem && idLan == FVinculosLidos.IdLan)
    return LanPermiteBaixa(false, AsRelacionado, idLan, 0, FVinculosLidos.QtdComoRelacionado);
  return LanPermiteBaixa(AsOrigem, AsRelacionado, idLan, -1, -1);
}

bool TBaixa::PagoPorCheque(TDataSet* DataSet)
{
  // A null DataSet means the current entry.
  const int status = bc::Inteiro(DataSet ? DataSet : Lan(), "STATUSEXTRATO");
  return status == 7 || status == 12;
}

bool TBaixa::TemChequeParcial() { return bc::Inteiro(Lan(), "TEMCHEQUEPARCIAL") == 1; }

// Clears the read-only mark on every field so later assignments are accepted. The marks are not
// restored here.
void TBaixa::DesbloqueiaCamposLancamento()
{
  for (int i = 0; i < Lan()->FieldCount(); ++i)
    Lan()->Fields(i)->ReadOnly = false;
}

// Adds and posts one relation row, which leaves RelLan positioned on it. The company is the
// current one, not one read from either entry.
void TBaixa::IncluiRelacaoLan(int IdLan, int IdLanRel, int TipoRel)
{
  TDataSet* r = FLan->RelLan;
  r->Append();
  bc::Campo(r, "CODCOLIGADA")->SetAsInteger(CodColigadaAtual());
  bc::Campo(r, "IDLAN")->SetAsInteger(IdLan);
  bc::Campo(r, "IDLANREL")->SetAsInteger(IdLanRel);
  bc::Campo(r, "TIPOREL")->SetAsInteger(TipoRel);
  r->Post();
}

void TBaixa::ConsisteMoedaAdiantamentos(TDataSet* DataSet) { ValidaMoedasAdiantamentos(DataSet); }

// The tests run in order and the first failure throws, so the user sees one reason at a time; a
// normal return means the entry may be settled. TestaVinculos set to false skips the credit note
// and return links, but the advance link is still tested.
void TBaixa::TestaSeLanPodeSerBaixado(TDataSet* DataSet, bool TestaVinculos, bool IgnoraDescontado)
{
  const TPECXParametros* p = ParametrosPecuno();
  auto recusa = [](const char* Mensagem) { throw Exception(QString::fromUtf8(Mensagem)); };
  const int idLan = bc::Inteiro(DataSet, "IDLAN");
  if (TipoDoc(DataSet) == 4)
    recusa("Lançamentos de previsão não podem ser baixados.");
  if (bc::Inteiro(DataSet, "STATUSLAN") != 0)
    recusa("Lançamentos devem estar em aberto para poderem ser baixados.");
  if (bc::Inteiro(DataSet, "NFOUDUP") == 1)
    recusa("Lançamentos faturados não podem ser baixados.");
  if (bc::Inteiro(DataSet, "NUMBLOQUEIOS") > 0)
    recusa("Lançamentos bloqueados não podem ser baixados.");
  // A null authorisation counts as authorised. Even an explicit 0 blocks only entries that have
  // neither an IDMOV nor a CODAPLICACAO.
  if (!bc::Nulo(DataSet, "BAIXAAUTORIZADA") && bc::Inteiro(DataSet, "BAIXAAUTORIZADA") == 0 &&
      bc::Nulo(DataSet, "IDMOV") && bc::Texto(DataSet, "CODAPLICACAO").trimmed().isEmpty())
    recusa("Lançamentos com a baixa não autorizada não podem ser baixados.");
  if (TestaVinculos && !bc::Nulo(DataSet, "IDNOTACREDITO"))
    recusa("Lançamentos vinculados a nota de crédito não podem ser baixados.");
  // The stored link count is used when it belongs to this entry; otherwise both counts go as -1.
  // True from the next call is a reason to refuse.
  const int vinculos = idLan == FVinculosLidos.IdLan ? FVinculosLidos.QtdComoRelacionado : -1;
  if (LanPermiteBaixa(false, true, idLan, vinculos < 0 ? -1 : 0, vinculos))
    recusa("Lançamentos de adiantamento já vinculados não podem ser baixados.");
  if (TestaVinculos && !bc::Nulo(DataSet, "IDDEVOLUCAO"))
    recusa("Lançamentos de devolução já vinculados não podem ser baixados.");
  if (bc::Inteiro(DataSet, "DESCONTADO") == 1 && !IgnoraDescontado)
    recusa("Este lançamento foi descontado, e o desconto deve ser efetivado antes de baixá-lo.");
  if (!p->BxarLctosAContab && bc::Inteiro(DataSet, "TIPOCONTABILLAN") == 3)
    recusa("Não é possível baixar lançamentos com tipo contábil \"A Contabilizar\".");
  const int cnab = bc::Inteiro(DataSet, "CNABSTATUS");
  // Settlement code 1 is exempt, and BxarLctosEnviadoBanco lifts the rule for every code. With the
  // parameter off and code 0, a CNABSTATUS of 2 is refused while 3 passes.
  if (!p->BxarLctosEnviadoBanco && FCodBaixa != 1 && (cnab == 1 || cnab == 2 || cnab == 4))
    recusa("Lançamentos enviados ao Banco não podem ser baixados.");
  const int classificacao = bc::Inteiro(DataSet, "CLASSIFICACAO");
  // With DarfPeloModuloFiscal on, classes 6, 7, 13 and 18 to 21 are refused unless NFOUDUP is 2.
  // Class 19 with NFOUDUP 0 is refused; class 17 passes.
  if ((classificacao == 6 || classificacao == 7 || classificacao == 13 ||
       (classificacao >= 18 && classificacao <= 21)) &&
      bc::Inteiro(DataSet, "NFOUDUP") != 2 && p->DarfPeloModuloFiscal)
    throw Exception(QStringLiteral("Não se pode emitir cheque ou baixar o lançamento ref. \"%1\". Deve ser feita a "
                                   "geração automática da DARF através do QX Tabro.")
                        .arg(idLan));
  if (bc::Texto(DataSet, "CODAPLICACAO") == u"X" && !QFileInfo::exists(QxProgramDir() + kArquivoAplicacaoExterna))
    throw Exception(QStringLiteral("O lançamento ref. \"%1\" foi gerado por uma aplicação externa e não pode ser "
                                   "baixado sem o arquivo \"%2\" na pasta do executável.")
                        .arg(idLan)
                        .arg(kArquivoAplicacaoExterna));
  // The movement is looked up only for entries with PAGREC 2 that carry an IDMOV, so the others
  // cost no lookup.
  if (bc::Inteiro(DataSet, "PAGREC") == 2 && !bc::Nulo(DataSet, "IDMOV") &&
      !MovimentoNaoBloqueado(bc::Inteiro(DataSet, "CODCOLIGADA"), bc::Inteiro(DataSet, "IDMOV")))
    throw Exception(QStringLiteral("Não é possível emitir cheque para o lançamento ref. \"%1\" porque o movimento ref. "
                                   "\"%2\" (QX Medulon) está bloqueado.")
                        .arg(idLan)
                        .arg(bc::Inteiro(DataSet, "IDMOV")));
  // Plugins see the row once the tests above have passed. Nothing is read back from this object,
  // so a plugin can stop the settlement here only by throwing.
  TPlgGenerico teste;
  teste.DataSet = DataSet;
  Dispara(QStringLiteral("ccOnTestaSeLanPodeSerBaixado"), &teste);
  if (LanTemRelacaoTipo7ou8(idLan))
    recusa("Letra reformada não pode ser baixada.");
}

QDate TBaixa::DataServidor() const
{
  // Within one numbered operation a date already stored for it is reused, which keeps the date
  // steady and saves a server call. Number 0 never matches, and this method does not fill the
  // store itself.
  const quint64 operacao = TLeiturasOperacao::Numero();
  if (operacao != 0 && FDataServidor.Operacao == operacao && FDataServidor.Data.isValid())
    return FDataServidor.Data;
  return GetServerDate();
}

QDate TBaixa::DataBaixaPadrao(TDataSet* DataSet, bool AjustaDiaUtil)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool receber = bc::Inteiro(DataSet, "PAGREC") == 1;
  // Only the low seven bits choose the date, so 0x83 selects the same case as 3.
  const int tipo = (receber ? p->DataDefaultBaixaReceber : p->DataDefaultBaixaPagar) & 0x7F;
  const QDate base = PEDadosApp()->GetDataBase();
  // A chosen date column that is null falls back to the application's base date.
  auto dataOuBase = [&](const char* Nome) { return bc::Nulo(DataSet, Nome) ? base : bc::Data(DataSet, Nome); };
  QDate d;
  switch (tipo) {
  case 3: d = dataOuBase("DATAVENCIMENTO"); break;
  case 4: d = dataOuBase("DATAEMISSAO"); break;
  case 5: d = dataOuBase("DATAPREVBAIXA"); break;
  case 6: d = dataOuBase("DATACHEQUE"); break;
  default: d = base;
  }
  // The cheque date, when enabled and present, overrides the choice above. The working-day
  // adjustment comes afterwards so that it applies to whichever date won.
  if (p->DataChequeDoExtrato && !bc::Nulo(DataSet, "DATACHEQUE"))
    d = bc::Data(DataSet, "DATACHEQUE");
  if (AjustaDiaUtil) {
    QString motivo;
    d = PEuUtil::AjustaDiaUtil(receber ? p->AceitaBxFimSemReceber : p->AceitaBxFimSemPagar, p->CodCalendOficial, motivo,
                               d);
  }
  return d;
}

void TBaixa::EditaLanEValores()
{
  bc::EditaSeParado(Lan());
  bc::EditaSeParado(FValores);
}

// Each row is posted only if it is being edited, so a row that was already posted is left alone.
void TBaixa::PostaLanEValores()
{
  if (bc::EmEdicao(Lan()))
    Lan()->Post();
  if (bc::EmEdicao(FValores))
    FValores->Post();
}

// Three endings are possible after the common steps. A credit note stores its own net value, an
// entry tied to a credit note moves its settled amount into VALORNOTACREDITO, and any other entry
// goes through confirmation, partial handling, currency conversion and, if asked, the bank
// statement. Acordo skips the checks on linked entries, before and after. The settlement code and
// date must be set beforehand, since AtribuiCamposBaixa copies them into the row.
void TBaixa::BaixaLancamentoSemCheque(bool GeraExtrato, bool Acordo)
{
  // The partial difference belongs to this settlement alone, also when it fails.
  const Currency difBxParcial = FDifBxParcial;
  FDifBxParcial = Currency();
  FVinculos = TEstadoVinculos();
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  EditaLanEValores();
  // The currency is taken from the link when the parameter allows it, then from the cash account,
  // and finally falls back to R$ if still blank.
  if (p->UsarMoedaVinculoAdiantamento && !bc::Texto(l, "MOEDAVINCULO").trimmed().isEmpty())
    FMoedaBaixa = bc::Texto(l, "MOEDAVINCULO");
  else
    FMoedaBaixa = PEuUtil::GetMoedaContaCaixa(bc::Inteiro(l, "CODCOLCXA"), bc::Texto(l, "CODCXA"));
  if (FMoedaBaixa.trimmed().isEmpty())
    FMoedaBaixa = kMoedaNacional;
  InicializaValoresLan(FValoresLan);
  if (!Acordo) {
    VerificaDevolucao(false);
    VerificaAdiantamentos();
    VerificaNotaCredito();
  }
  bool ajustados = false;
  bc::Campo(FValores, "DifBxParcial")->SetAsCurrency(difBxParcial);
  FValoresLan.DiferencaBaixaParcial = difBxParcial;
  AplicaValoresInformados();
  // A positive difference marks the settlement as partial, which keeps AtribuiCamposBaixa from
  // capturing the net value and taxes as they stood before it.
  AtribuiCamposBaixa(ajustados, false, Acordo, difBxParcial > Currency());
  GeraRetencaoNaBaixa();
  // The agreement's difference changes the amounts, so they are calculated again before
  // AplicaValorBaixa uses them.
  if (Acordo) {
    AplicaDiferencaAcordo();
    CalculaValoresBaixa(true, false, true);
  }
  AplicaValorBaixa();
  if (EhNotaCredito(l)) {
    // Cleared first because the net value is worked out from this same row, and an old figure must
    // not influence it.
    bc::Campo(l, "VALORNOTACREDITO")->SetAsCurrency(Currency());
    bc::Campo(l, "VALORNOTACREDITO")
        ->SetAsCurrency(CalculaValorLiquido(l, FLan->TrbLan, true, bc::Data(l, "DATABAIXA")));
  } else if (!bc::Nulo(l, "IDNOTACREDITO")) {
    if (bc::Valor(l, "VALORNOTACREDITO") > Currency()) {
      ajustados = true;
      FValoresLan.DiferencaBaixaParcial = FValoresLan.ValorCalculado;
    }
    // The apportionment has to run while VALORBAIXADO still holds the amount. With 100 settled,
    // the lines below leave 100 in VALORNOTACREDITO and 0 in VALORBAIXADO.
    RedistribuiRateios();
    bc::Campo(l, "VALORNOTACREDITO")->SetAsCurrency(bc::Valor(l, "VALORBAIXADO"));
    bc::Campo(l, "VALORBAIXADO")->SetAsCurrency(Currency());
    GeraContabilBaixa(ajustados);
  } else {
    if (FEventos->OnConfirmaBaixa) {
      QVariant resposta;
      FEventos->OnConfirmaBaixa(nullptr, resposta);
      // Answers 2 and 3 both stop before anything is posted here, but with different exception
      // types so a caller can tell them apart. An answer left unset converts to 0 and the
      // settlement goes on.
      if (resposta.toInt() == 2)
        throw Exception(QStringLiteral("Baixa não foi efetuada."));
      if (resposta.toInt() == 3)
        throw EAbortBaixa(QStringLiteral("Baixa não foi efetuada."));
    }
    ajustados = TemBaixaParcial();
    // A partial settlement replaces the code that AtribuiCamposBaixa wrote from FCodBaixa.
    if (ajustados)
      bc::Campo(l, "CODBAIXA")->SetAsInteger(5);
    ConsisteMoedaAdiantamentos(l);
    if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
        !bc::Texto(l, "MOEDAVINCULO").trimmed().isEmpty()) {
      // Converts the amount at the settlement date's rate and rounds it: 100.00 at 5.4321 becomes
      // 543.21 with two decimal places. This precedes the apportionment and the accounting so that
      // both work on the converted amount.
      const double cotacao = CotacaoMoedaLancamento(l, bc::Data(l, "DATABAIXA"));
      bc::Campo(l, "VALORBAIXADO")
          ->SetAsCurrency(Arredonda(Currency(bc::Valor(l, "VALORBAIXADO").ToDouble() * cotacao)));
    }
    RedistribuiRateios();
    GeraContabilBaixa(ajustados);
    if (bc::Inteiro(l, "IDDEVOLUCAO") == 0 && GeraExtrato)
      GeraExtratoBaixa();
  }
  PostaLanEValores();
  // Runs after the post, so the linked entries are handled with this entry's amounts already
  // written.
  if (!Acordo)
    VerificaBaixaParcialVinculos();
}

// ValoresAjustados is both input and output: true on entry keeps the amounts as they are, and it
// comes back true if VALORBAIXADO was already filled. Nothing here resets it to false.
void TBaixa::AtribuiCamposBaixa(bool& ValoresAjustados, bool PeloCheque, bool Acordo, bool Parcial)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  const bool receber = bc::Inteiro(l, "PAGREC") == 1;
  // When the default date type is the cheque date, the clearing date replaces FDataBaixa itself.
  // This has to come before DATABAIXA is written and the taxes are computed from it.
  if (PeloCheque && ((receber ? p->DataDefaultBaixaReceber : p->DataDefaultBaixaPagar) & 0x7F) == 6 &&
      FDataCompensacao.isValid())
    FDataBaixa = FDataCompensacao;
  if (!FNumContabilBx.isEmpty())
    bc::Campo(l, "NUMCONTABILBX")->SetAsString(FNumContabilBx);
  if (FDataContabilizBx.isValid())
    bc::SetData(l, "DATACONTABILIZBX", FDataContabilizBx);
  bc::Campo(l, "CODBAIXA")->SetAsInteger(FCodBaixa);
  bc::SetData(l, "DATABAIXA", FDataBaixa);
  bc::SetData(l, "DATAPAG", DataServidor());
  // An entry paid by cheque keeps the account it already has; otherwise the chosen account
  // replaces it. Company and account code are written as a pair because the account is looked up
  // by both.
  if (!FCodCxa.isEmpty() && !(!bc::Texto(l, "CODCXA").isEmpty() && PagoPorCheque(l))) {
    bc::Campo(l, "CODCOLCXA")->SetAsInteger(FCodColCxa);
    bc::Campo(l, "CODCXA")->SetAsString(FCodCxa);
  }
  if (FCodEventoBaixa != 0)
    bc::Campo(l, "CODEVENTOBAIXA")->SetAsInteger(FCodEventoBaixa);
  if (!FNumeroCheque.isEmpty())
    bc::Campo(l, "NUMEROCHEQUE")->SetAsString(FNumeroCheque);
  if (!ValoresAjustados) {
    // A non-zero amount already in the row is taken as the value to settle, and no recalculation
    // is done.
    if (bc::Valor(l, "VALORBAIXADO") != Currency()) {
      FValoresLan.Valor = bc::Valor(l, "VALORBAIXADO");
      ValoresAjustados = true;
    } else {
      CarregaValoresBaixa();
      if (FCodBaixa == 1)
        ReinicializaValores(!p->ConsiderarVlrArqBanc);
      else
        CalculaValoresBaixa(!FValoresInformadosFixos, !FValoresInformadosFixos, !Parcial);
    }
  }
  if (FCodBaixa == 1 && EhDevolucaoVinculada(l))
    FValorBaixa = bc::Valor(l, "VALORBAIXADO");
  if (!Parcial) {
    if (Registrado(QStringLiteral("ccAlteraDsetTrbLanAntesDaBaixa"))) {
      TDsetTrbLan tributos;
      // The event receives the address of TrbLan, so a plugin may change it. It therefore fires
      // before the net value and tax totals are read.
      tributos.TributosLan = &FLan->TrbLan;
      Dispara(QStringLiteral("ccAlteraDsetTrbLanAntesDaBaixa"), &tributos);
    }
    FValorLiquidoAntes = GetValorLiquido(FDataBaixa);
    GuardaBasesTributo();
    FValorTributosAntes = GetValorTributos(FDataBaixa);
    FValoresLan.AjustePlugin = FValorTributosAntes;
  }
  // The cheque amount goes in only after the earlier net and tax figures have been captured, so it
  // cannot affect them.
  if (PeloCheque)
    bc::Campo(l, "VALORBAIXADO")->SetAsCurrency(bc::Valor(l, "VALORCHEQUE"));
  // Later steps depend on this status: withholding is generated only for 1, and 3 lets
  // ConsisteCamposBaixa accept an entry without an account.
  bc::Campo(l, "STATUSLAN")->SetAsInteger(Acordo ? 3 : 1);
  AtribuiDatasOpcionaisBaixa(l, FDataBaixa);
  if (FHistoricoPadrao.trimmed().isEmpty())
    FHistoricoPadrao = receber ? p->DefaultHistBxLanRec : p->DefaultHistBxLanPag;
  if (Registrado(QStringLiteral("ccPreencheCamposParaBaixa"))) {
    TPlgGenerico campos;
    campos.DataSet = l;
    Dispara(QStringLiteral("ccPreencheCamposParaBaixa"), &campos);
  }
}

// Taxes withheld at settlement are generated by the owner's callback.
void TBaixa::GeraRetencaoNaBaixa()
{
  TDataSet* l = Lan();
  const int editado = bc::Inteiro(l, "IMPOSTOEDITADO");
  // The STATUSLAN test means this must follow AtribuiCamposBaixa and does nothing for an
  // agreement. Taxes edited with mark 1 or 3, a missing callback, or an existing relation of the
  // kind searched for also end it here.
  if (ParametroPorTipoPessoa(l) != 4 || bc::Inteiro(l, "STATUSLAN") != 1 || editado == 1 || editado == 3 ||
      !FGeraRetencao || PEuUtil::ExisteRelacaoLan(bc::Inteiro(l, "IDLAN"), 0, 1, 0) ||
      !ExigeRetencaoCliFor(l, FCacheTDO, false))
    return;
  FGeraRetencao(false);
  // The callback may have changed the taxes, so the amounts are worked out again.
  CalculaValoresBaixa(!FValoresInformadosFixos, !FValoresInformadosFixos, true);
}

// Validates a row whose settlement fields are already filled, and throws at the first rule broken.
void TBaixa::ConsisteCamposBaixa()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  if (bc::Nulo(l, "CODCXA") && bc::Inteiro(l, "STATUSLAN") != 3 && !EhDevolucao(l))
    throw Exception(QStringLiteral("Uma conta/caixa deve ser selecionada."));
  if (bc::Nulo(l, "DATABAIXA"))
    throw Exception(QStringLiteral("A data da baixa deve ser preenchida."));
  const QDate baixa = bc::Data(l, "DATABAIXA");
  // A type 2 linked partial settlement skips the period and issue date limits.
  if (FTipoBaixaParcialVinculo != 2) {
    const double serial = SerialBaixa(baixa);
    if (p->DataInicialBaixa != 0 && serial < int(p->DataInicialBaixa))
      throw Exception(QStringLiteral("Data da baixa (%1) fora do período inicial permitido (%2).")
                          .arg(bc::Campo(l, "DATABAIXA")->DisplayText(), TextoDataParametro(p->DataInicialBaixa)));
    // A limit of 0 means no limit, and both ends are inclusive. With a final limit of 45292, 1
    // January 2024 is accepted and the next day is refused.
    if (p->DataFinalBaixa != 0 && serial > int(p->DataFinalBaixa))
      throw Exception(QStringLiteral("Data da baixa (%1) fora do período final permitido (%2).")
                          .arg(bc::Campo(l, "DATABAIXA")->DisplayText(), TextoDataParametro(p->DataFinalBaixa)));
    if (!p->PermiteBxMenorEmis && !bc::Nulo(l, "DATAEMISSAO") && bc::Data(l, "DATAEMISSAO") > baixa)
      throw Exception(QStringLiteral("A data da baixa (%1) não pode ser menor que a data de emissão (%2).")
                          .arg(bc::Campo(l, "DATABAIXA")->DisplayText(), bc::Campo(l, "DATAEMISSAO")->DisplayText()));
  }
  // The net value is tested only when returns and advances are both present; a net of exactly zero
  // is still accepted.
  if (bc::Valor(l, "VALORDEVOLUCAO") > Currency() && bc::Valor(l, "VALORADIANTAMENTO") > Currency() &&
      GetValorLiquido(baixa) < Currency())
    throw Exception(QStringLiteral("O lançamento ref. \"%1\" não pode ser baixado, pois possui devoluções e "
                                   "adiantamentos vinculados, com valor total maior que seu valor líquido.")
                        .arg(bc::Inteiro(l, "IDLAN")));
  if (!p->PermitirBxDtAntDtMovQXMedulon && !bc::Nulo(l, "IDMOV")) {
    const QVariant emissao =
        ExecSQLValor(QStringLiteral("SELECT DATAEMISSAO FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA   AND IDMOV       = "
                                    ":IDMOV "),
                     {bc::Inteiro(l, "CODCOLIGADA"), bc::Inteiro(l, "IDMOV")}, QVariant());
    // Only the day is compared, so a movement issued later on the same date does not block. If no
    // movement is found, the null default lets the entry through.
    if (!emissao.isNull() && baixa < emissao.toDateTime().date())
      throw Exception(QStringLiteral("O lançamento ref.: \"%1\" não pode ser baixado, porque a data da baixa é menor "
                                     "que a data do movimento vinculado. \rO sistema está parametrizado para bloquear "
                                     "as baixas com esta característica. ")
                          .arg(bc::Inteiro(l, "IDLAN")));
  }
  if (!p->PermiteDtBxLanAntDtContIncLan && bc::Inteiro(l, "TIPOCONTABILLAN") == 1 && !bc::Nulo(l, "DATACONTABILIZ") &&
      bc::Data(l, "DATACONTABILIZ") > baixa)
    throw Exception(QStringLiteral("A Data da Baixa não pode ser anterior a Data de Contabilização da inclusão."));
  bool negativo = false;
  // Entries with CODAPLICACAO X may hold negative values in these operation fields, but not in the
  // main amounts tested next.
  if (bc::Texto(l, "CODAPLICACAO") != u"X")
    for (const char* c : bc::kCamposValoresOp)
      negativo = negativo || bc::Valor(l, c) < Currency();
  for (const char* c : {"VALORBAIXADO", "VALORJUROS", "VALORDESCONTO", "VALORCAP", "VALORMULTA"})
    negativo = negativo || bc::Valor(l, c) < Currency();
  if (negativo)
    throw Exception(QStringLiteral("Nenhum valor pode ser negativo."));
  const QVariantList conta = LinhaContaCaixa(bc::Inteiro(l, "CODCOLCXA"), bc::Texto(l, "CODCXA"));
  // Only an explicit 0 counts as inactive. A row that is missing or too short gives -1 and passes,
  // as does a null status.
  const QVariant ativa = conta.size() < 2 ? QVariant(-1) : conta.at(1);
  if (!ativa.isNull() && ativa.toInt() == 0)
    throw Exception(QStringLiteral("Lançamento não pode ser incluído/alterado.") + u'\r' +
                    QStringLiteral("A Conta Caixa selecionada está inativa."));
  // Plugins run last, so they get an entry that passed the built-in rules, together with its debit
  // and credit accounting rows.
  if (Registrado(QStringLiteral("ccOnAfterConsisteCamposBaixa"))) {
    TPlgOnSalvaDadosLancamento dados;
    dados.Lancamento = l;
    dados.Debitos = FLan->LanContDeb;
    dados.Creditos = FLan->LanContCred;
    Dispara(QStringLiteral("ccOnAfterConsisteCamposBaixa"), &dados);
  }
}

// Sends only the current company and the entry's id, so a listener that needs more has to look the
// entry up.
void TBaixa::NotificaBaixaLancamento()
{
  TPlgLancamento lancamento;
  lancamento.CodColigada = CodColigadaAtual();
  lancamento.IdLan = bc::Inteiro(Lan(), "IDLAN");
  Dispara(QStringLiteral("TBaixaLancamento"), &lancamento);
}
