/*
 * Works out the amounts of one settlement and keeps them in step between the entry row Lan(), the
 * work row FValores and the struct FValoresLan. CalculaValoresBaixa fills the struct and the row,
 * AplicaValoresInformados lays the caller's figures over the row, and AplicaValorBaixa deals with
 * the gap between the amount paid and the calculated net value. FValoresLan.ValorCalculado must
 * therefore be current before that last step. A DifBxParcial above zero is what marks a settlement
 * as partial, and the invoice update relies on it.
 */
#include "MDPlugins.h"
#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuFatura.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuServLan.h"
#include "PEuStatusMov.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"

// The values of a settlement: the entry's components at the settlement date, the caller's
// values, the value to settle and its difference, kept in the entry row and in wtValores.

namespace bc = BaixaCampos;

// N runs from 1 to 8 while the array starts at 0. There is no range check here, so callers test N
// first.
void TBaixa::SomaValorOp(int N, Currency Parcela) { bc::SomaValor(Lan(), bc::kCamposValoresOp[N - 1], Parcela); }

void TBaixa::CalculaValoresBaixa(bool CalculaJuros, bool CalculaDesconto, bool RespeitaIndexador)
{
  TDataSet* l = Lan();
  const Currency dif = bc::Valor(FValores, "DifBxParcial");
  // Only a positive difference is a remainder; anything else enters the calculation as zero.
  FValoresLan.DiferencaBaixaParcial = dif > Currency() ? dif : Currency();
  // True when the index is to be ignored, or when the entry has an index code.
  const bool indexado = !RespeitaIndexador || !bc::Campo(l, "CODINDEXADOR")->IsNull();
  CalculaValorAtualizado(l, FValoresLan, CalculaDesconto, bc::Data(l, "DATABAIXA"), false, CalculaJuros, indexado,
                         TributosDoLancamento());
  // A blank currency counts as R$, so such an entry is not converted when the settlement is in R$
  // too.
  QString moeda = bc::Campo(l, "CODMOEVALORORIGINAL")->AsString().trimmed();
  if (moeda.isEmpty())
    moeda = QStringLiteral("R$");
  if (RespeitaIndexador && FMoedaBaixa != moeda)
    ConverteValoresLancamento(FValoresLan, l, FDataBaixa, 0);
  // The components go into the row before the sum, because SomaComponentes is handed the row as
  // well as the struct.
  AtribuiValoresLancamento(l, FValoresLan);
  FValoresLan.ValorCalculado = Arredonda(SomaComponentes(l, FValoresLan, true, true));
  bc::SetValor(l, "VALORBAIXADO", FValoresLan.ValorCalculado);
  bc::SetValor(FValores, "ValorBruto", FValoresLan.Valor);
  if (!TemBaixaParcial())
    bc::SetValor(FValores, "DifBxParcial", Currency());
}

void TBaixa::AplicaValoresInformados()
{
  TDataSet* l = Lan();
  // Normally a zero means that the caller gave no value and the calculated one stays. With this
  // flag a zero counts too: calculated interest of 5 and informed interest of 0 give 0 instead of
  // 5. The eight optional values do not follow the flag and are replaced only by amounts above
  // zero.
  const bool sempre = (FCodBaixa == 1 && ParametrosPecuno()->ConsiderarVlrArqBanc) || FValoresInformadosFixos;
  if (FDescontoInformado > Currency() || sempre)
    bc::SetValor(l, "VALORDESCONTO", FDescontoInformado);
  if (FJurosInformado > Currency() || sempre)
    bc::SetValor(l, "VALORJUROS", FJurosInformado);
  if (FMultaInformada > Currency() || sempre)
    bc::SetValor(l, "VALORMULTA", FMultaInformada);
  for (int n = 0; n < 8; ++n)
    if (FValorOpInformado[n] > Currency())
      bc::SetValor(l, bc::kCamposValoresOp[n], FValorOpInformado[n]);
  if (FVencimentoParcela.isValid())
    bc::Campo(FValores, "DataVencimento")->SetAsDateTime(FVencimentoParcela.startOfDay());
  if (!FTipoDocParcela.isEmpty())
    bc::Campo(FValores, "TipoDoc")->SetAsString(FTipoDocParcela);
  if (!FNumeroDocParcela.isEmpty())
    bc::Campo(FValores, "NumeroDocumento")->SetAsString(FNumeroDocParcela);
  // A new instalment starts with no difference carried over from an earlier calculation.
  if (FGeraParcela) {
    InicializaValoresLan(FValoresLan);
    bc::SetValor(FValores, "DifBxParcial", Currency());
  }
}

void TBaixa::AplicaValorBaixa()
{
  // Zero means that no amount was given, so the calculated VALORBAIXADO stands.
  if (FValorBaixa == Currency())
    return;
  bc::SetValor(Lan(), "VALORBAIXADO", FValorBaixa);
  // There are three ways to treat the gap: leave it as a remainder, recalculate interest and
  // discounts when neither destination is set (-1 in both), or book it on the chosen component.
  if (FGeraParcela) {
    if (Arredonda(FValoresLan.ValorCalculado) < Arredonda(FValorBaixa))
      throw Exception(QStringLiteral(
          "O lançamento não gerou uma parcela, porque o valor da baixa é maior ou igual ao valor líquido."));
    CalculaDifBxParcial(!FValoresInformadosFixos);
  } else if (FDestinoExcesso == -1 && FDestinoFalta == -1) {
    RecalculaJurosDescontos();
  } else {
    AbsorveDiferencaValor();
  }
}

// Books the gap between net value and amount paid on one component. With net 100, paying 90 and
// FDestinoFalta 0 adds 10 to the discount; paying 105 and FDestinoExcesso 10 adds 5 to the fine.
// Destinations 1 to 8 are the optional values and 9 refuses the settlement.
void TBaixa::AbsorveDiferencaValor()
{
  TDataSet* l = Lan();
  const Currency liquido = FValoresLan.ValorCalculado;
  const Currency baixa = FValorBaixa;
  // The rounded values only decide whether there is a gap; its size is taken from the unrounded
  // ones.
  const Currency n = Arredonda(liquido), v = Arredonda(baixa);
  if (v < n) {
    const Currency d = liquido - baixa;
    if (FDestinoFalta == 0)
      bc::SomaValor(l, "VALORDESCONTO", d);
    else if (FDestinoFalta >= 1 && FDestinoFalta <= 8)
      SomaValorOp(FDestinoFalta, d);
    else if (FDestinoFalta == 9)
      throw Exception(QStringLiteral("Valor da baixa(%1) menor que o valor líquido do lançamento (%2).")
                          .arg(Formata(baixa), Formata(liquido)));
  } else if (v > n) {
    const Currency d = baixa - liquido;
    if (FDestinoExcesso == 0)
      bc::SomaValor(l, "VALORJUROS", d);
    else if (FDestinoExcesso >= 1 && FDestinoExcesso <= 8)
      SomaValorOp(FDestinoExcesso, d);
    else if (FDestinoExcesso == 9)
      throw Exception(QStringLiteral("Valor da baixa(%1) maior que o valor líquido do lançamento (%2).")
                          .arg(Formata(baixa), Formata(liquido)));
    else if (FDestinoExcesso == 10)
      bc::SomaValor(l, "VALORMULTA", d);
  }
  // The row's components may have changed above, so the struct is calculated again from them.
  CalculaValorAtualizado(l, FValoresLan, FCodBaixa != 1, bc::Data(l, "DATABAIXA"), false, true, false,
                         TributosDoLancamento());
}

// Books the agreement difference by its sign, with the destination taken from the parameters. The
// decrease is negated because discounts are held as positive amounts: -20 adds 20 to
// VALORDESCONTO. A destination with no branch here changes nothing, and the fine (10) exists only
// for increases.
void TBaixa::AplicaDiferencaAcordo()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  const Currency d = FDiferencaAcordo;
  if (d > Currency()) {
    const int destino = p->ValorDifAcordoAcres;
    if (destino == 0)
      bc::SomaValor(l, "VALORJUROS", d);
    else if (destino >= 1 && destino <= 8)
      SomaValorOp(destino, d);
    else if (destino == 10)
      bc::SomaValor(l, "VALORMULTA", d);
  } else if (d < Currency()) {
    const int destino = p->ValorDifAcordoDesc;
    if (destino == 0)
      bc::SomaValor(l, "VALORDESCONTO", -d);
    else if (destino >= 1 && destino <= 8)
      SomaValorOp(destino, -d);
  }
}

void TBaixa::ReinicializaValores(bool CalculaDesconto)
{
  TDataSet* l = Lan();
  // The work row goes into the entry first, so that the plugin and the calculation below start
  // from its values.
  GravaValores();
  if (QXSPlugin() && QXSPlugin()->Commands()->IsRegistered(QStringLiteral("ccBaixaReinicializaValores"))) {
    QString calendario;
    PEuUtil::GetCalendarioFilial(bc::Campo(l, "CODFILIAL")->AsInteger(), -1, calendario);
    QString motivo;
    TPlgReinicializaValores valores;
    valores.Lancamento = l;
    const QDate vencimento = PEuUtil::AjustaDiaUtil(1, calendario, motivo, bc::Data(l, "DATAVENCIMENTO"));
    // The date is passed as a day count from 30 December 1899, so 1 January 1900 is 2. An invalid
    // date is passed as 0.
    valores.DataVencimento = vencimento.isValid() ? double(QDate(1899, 12, 30).daysTo(vencimento)) : 0.0;
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccBaixaReinicializaValores"), false, &valores);
  }
  CalculaValoresBaixa(true, CalculaDesconto, true);
}

void TBaixa::GravaValores()
{
  TDataSet* l = Lan();
  bc::SetValor(l, "VALORDESCONTO", bc::Valor(FValores, "Desconto"));
  bc::SetValor(l, "VALORJUROS", bc::Valor(FValores, "Juros"));
  bc::SetValor(l, "VALORCAP", bc::Valor(FValores, "ValorCap"));
  bc::SetValor(l, "VALORMULTA", bc::Valor(FValores, "ValorMulta"));
  // Both name arrays are read with the same index, so their order must match.
  for (int n = 0; n < 8; ++n)
    bc::SetValor(l, bc::kCamposValoresOp[n], bc::Valor(FValores, bc::kCamposWtOp[n]));
}

// Opposite of GravaValores, but wider: returns, advances, vendor interest and the withheld taxes
// are loaded here and not written back by it.
void TBaixa::CarregaValores()
{
  TDataSet* l = Lan();
  bc::SetValor(FValores, "Desconto", bc::Valor(l, "VALORDESCONTO"));
  bc::SetValor(FValores, "Juros", bc::Valor(l, "VALORJUROS"));
  bc::SetValor(FValores, "ValorMulta", bc::Valor(l, "VALORMULTA"));
  bc::SetValor(FValores, "ValorCap", bc::Valor(l, "VALORCAP"));
  bc::SetValor(FValores, "Devolucao", bc::Valor(l, "VALORDEVOLUCAO"));
  bc::SetValor(FValores, "Adiantamento", bc::Valor(l, "VALORADIANTAMENTO"));
  for (int n = 0; n < 8; ++n)
    bc::SetValor(FValores, bc::kCamposWtOp[n], bc::Valor(l, bc::kCamposValoresOp[n]));
  bc::SetValor(FValores, "JurosVendor", bc::Valor(l, "JUROSVENDOR"));
  bc::SetValor(FValores, "ValorIRRF", bc::Valor(l, "VALORIRRF"));
  bc::SetValor(FValores, "ValorINSS", ValorINSSLan(l));
}

// Gross value and difference come from the struct, not from the row, so FValoresLan must be up to
// date.
void TBaixa::CarregaValoresBaixa()
{
  CarregaValores();
  bc::SetValor(FValores, "ValorBruto", FValoresLan.Valor);
  bc::SetValor(FValores, "DifBxParcial", FValoresLan.DiferencaBaixaParcial);
}

// The part of the withheld taxes that stays with the remainder is not split by this
// engine yet: a partial settlement of an entry with taxes is refused.
void TBaixa::CalculaDifBxParcial(bool Recalcula)
{
  TDataSet* l = Lan();
  Currency tributos;
  // Runs first because the taxes kept by the settled part enter the difference below.
  RateiaTributosBaixaParcial(tributos);
  const Currency d =
      CalculaDiferencaBaixaParcial(l, FValoresLan, FMoedaBaixa.trimmed().isEmpty() ? QStringLiteral("R$") : FMoedaBaixa,
                                   tributos, Recalcula);
  bc::SetValor(FValores, "DifBxParcial", d);
  bc::SetValor(FValores, "ValorTributos", FValoresLan.Tributos);
  // Below zero, more was paid than was due, so there is no remainder and the excess becomes
  // interest: -5 raises VALORJUROS by 5 if the row is in edit. DifBxParcial is then set to zero,
  // so the settlement does not count as partial.
  if (d < Currency()) {
    if (bc::EmEdicao(l))
      bc::SetValor(l, "VALORJUROS", bc::Valor(l, "VALORJUROS") - d);
    bc::SetValor(FValores, "DifBxParcial", Currency());
  }
}

void TBaixa::RecalculaJurosDescontos() { RecalculaJurosEDescontos(FValoresLan, Lan()); }

bool TBaixa::TemBaixaParcial() { return bc::Valor(FValores, "DifBxParcial") > Currency(); }

Currency TBaixa::GetValorLiquido(const QDate& Dia)
{
  // Zero stands for not yet calculated. Once there is another value it is returned as it is, so
  // Dia matters only on the call that calculates it.
  if (FValoresLan.ValorAtualizado == Currency())
    FValoresLan.ValorAtualizado = CalculaValorLiquido(Lan(), FLan->TrbLan, true, Dia);
  return FValoresLan.ValorAtualizado;
}

// Hands out the tax query only if it is open and its parameters name the current entry; otherwise
// its rows could belong to another entry. The null result also covers a row being inserted and a
// tax dataset that is no TQuery.
TDataSet* TBaixa::TributosDoLancamento()
{
  auto* q = dynamic_cast<TQuery*>(FLan->TrbLan);
  TDataSet* l = Lan();
  if (!q || !q->Active() || l->State() == dsInsert)
    return nullptr;
  TParam* coligada = q->Params()->FindParam(QStringLiteral("CODCOLIGADA"));
  TParam* id = q->Params()->FindParam(QStringLiteral("IDLAN"));
  if (!coligada || !id || coligada->IsNull() || id->IsNull() ||
      coligada->AsInteger() != bc::Inteiro(l, "CODCOLIGADA") || id->AsInteger() != bc::Inteiro(l, "IDLAN"))
    return nullptr;
  return q;
}

Currency TBaixa::GetValorTributos(const QDate& Dia)
{
  // Kept in the same way as the net value: calculated while zero, then reused.
  if (FValoresLan.Tributos == Currency())
    FValoresLan.Tributos = ValorTributosLan(Lan(), FLan->TrbLan, Dia);
  return FValoresLan.Tributos;
}

void TBaixa::AntesGravarBaixa()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  if (p->BloquearAlterNaBaixa)
    bc::Campo(l, "ALTERACAOBLOQUEADA")->SetAsInteger(1);
  const QString moeda = bc::Campo(l, "CODMOEVALORORIGINAL")->AsString().trimmed();
  // A rate already in the row is kept; only a zero one is filled in, for an entry in a currency
  // other than R$.
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas && !moeda.isEmpty() && moeda != u"R$" &&
      bc::Campo(l, "COTACAOBAIXA")->AsFloat() == 0)
    bc::Campo(l, "COTACAOBAIXA")
        ->SetAsFloat(ArredondaDouble(CotacaoMoeda(moeda, bc::Data(l, "DATABAIXA")), CasasDecimaisMoeda(moeda)));
  // Done before the entry is stored, so that the apportionments follow the final VALORBAIXADO.
  RedistribuiRateios();
}

void TBaixa::RedistribuiRateios()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  // Applies only to a row at status 1, and only when the parameters want apportionments to match
  // the settled amount.
  if (bc::Campo(l, "STATUSLAN")->AsInteger() != 1 || !p->ConsisteRatPorValorBx)
    return;
  const Currency baixado = bc::Valor(l, "VALORBAIXADO");
  auto redistribui = [&](TDataSet* Rateio, int Tipo) {
    if (!Rateio || !Rateio->Active() || Rateio->IsEmpty())
      return;
    // Rows that already add up to the settled amount are left alone. Rows adding up to 1000 for a
    // settlement of 900 are distributed again.
    if (PEuUtil::SomaCampo(Rateio, QStringLiteral("VALOR")) != baixado)
      DistribuiRateio(Rateio, Tipo, l, bc::Valor(l, "VALORORIGINAL"), baixado);
  };
  if (p->ObrigUsarRatCCu != 4)
    redistribui(FLan->LanRatCCu, 107);
  if (p->ObrigUsarRatDep != 4)
    redistribui(FLan->LanRatDep, 106);
}

void TBaixa::AtualizaFatura()
{
  TDataSet* l = Lan();
  if (bc::Campo(l, "IDFAT")->IsNull())
    return;
  // For a partial settlement the invoice gets the part of the original amount that was settled,
  // 1000 - 300 = 700 with a remainder of 300. A full settlement passes zero.
  const Currency valor =
      TemBaixaParcial() ? bc::Valor(l, "VALORORIGINAL") - bc::Valor(FValores, "DifBxParcial") : Currency();
  AtualizaFaturaPelaBaixa(l, 1, bc::Data(l, "DATABAIXA"), valor);
}

void TBaixa::AtualizaMovimentosFatura() { AtualizaMovimentosFaturaLan(Lan(), 0); }
