/*
 * Turns a movement into instalments and then into one financial entry per instalment.
 * GeraFinanceiroMovimento reads the rows by identifier and GeraFinanceiroMovimentoLido takes rows
 * the caller has open; both pass through GeraLancamentosLidos into GeraLancamentosParcelas. That
 * method resets the object, validates the header, works out the totals, builds the instalments and
 * then makes the entries, spreading withheld taxes and cost shares over them. The steps talk
 * through the object's fields rather than through results, so their order matters: the instalments
 * need the codes, dates and terms that validation leaves behind.
 */
#include "MDGeraFinanceiro.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDuCPGMov.h"
#include "MDuUtil.h"
#include "MDRateioTrbRetido.h"
#include "PEuConsisteCliFor.h"
#include "PEuInsLan.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "PEuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QScopedValueRollback>
#include <iterator>

namespace {

// The type's parameters the generator reads, each found by name once per type.
namespace tipo {
const TNomeCampoTMV BUSCARTIPODOCDUPEM{QStringLiteral("BUSCARTIPODOCDUPEM")};
const TNomeCampoTMV CODFRMRATEIOLAN{QStringLiteral("CODFRMRATEIOLAN")};
const TNomeCampoTMV CODFRMVALORIRLAN{QStringLiteral("CODFRMVALORIRLAN")};
const TNomeCampoTMV CODFRMVALSERVICO{QStringLiteral("CODFRMVALSERVICO")};
const TNomeCampoTMV CODTDOADIANTAMENTO{QStringLiteral("CODTDOADIANTAMENTO")};
const TNomeCampoTMV CODTDOLANDUP{QStringLiteral("CODTDOLANDUP")};
const TNomeCampoTMV CODTDOLANNF{QStringLiteral("CODTDOLANNF")};
const TNomeCampoTMV CODTRB1RATEIOLAN{QStringLiteral("CODTRB1RATEIOLAN")};
const TNomeCampoTMV CODTRBRATEIOLAN{QStringLiteral("CODTRBRATEIOLAN")};
const TNomeCampoTMV DATABASEVENCLAN{QStringLiteral("DATABASEVENCLAN")};
const TNomeCampoTMV DATAEMISSAOLAN{QStringLiteral("DATAEMISSAOLAN")};
const TNomeCampoTMV DISTVALORESOPCIONAIS{QStringLiteral("DISTVALORESOPCIONAIS")};
const TNomeCampoTMV EDITARFORMAPAGAMENTO{QStringLiteral("EDITARFORMAPAGAMENTO")};
const TNomeCampoTMV FATURA{QStringLiteral("FATURA")};
const TNomeCampoTMV NUMERACAOLAN{QStringLiteral("NUMERACAOLAN")};
const TNomeCampoTMV NUMEROMAXPARCELAS{QStringLiteral("NUMEROMAXPARCELAS")};
const TNomeCampoTMV OPERACAOPRIMPARCELA{QStringLiteral("OPERACAOPRIMPARCELA")};
const TNomeCampoTMV PAGOURECLAN{QStringLiteral("PAGOURECLAN")};
const TNomeCampoTMV TIPODOCGERADO{QStringLiteral("TIPODOCGERADO")};
const TNomeCampoTMV TIPOTRANSFFAT{QStringLiteral("TIPOTRANSFFAT")};
const TNomeCampoTMV USARADIANTAMENTO{QStringLiteral("USARADIANTAMENTO")};
const TNomeCampoTMV VALORMINPARCELA{QStringLiteral("VALORMINPARCELA")};
const TNomeCampoTMV VALORPRIMPARCELA{QStringLiteral("VALORPRIMPARCELA")};
}  // namespace tipo

// These helpers dereference the type without a test, so it must have been found before they are
// called; ValidaMovimento raises when it was not.
QString FinCampoTexto(const TTMV* Tmv, const TNomeCampoTMV& Nome) { return Tmv->Campo(Nome)->GetAsString(); }
int FinCampoInteiro(const TTMV* Tmv, const TNomeCampoTMV& Nome) { return Tmv->Campo(Nome)->GetAsInteger(); }
QChar FinCampoChar(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const QString t = FinCampoTexto(Tmv, Nome);
  // An empty parameter reads as a space, which matches no option letter, so the switches and
  // comparisons on it fall to their default.
  return t.isEmpty() ? QChar(u' ') : t.at(0);
}
bool FinPreenchido(const TTMV* Tmv, const TNomeCampoTMV& Nome) { return !FinCampoTexto(Tmv, Nome).trimmed().isEmpty(); }

QString FinTexto(TDataSet* D, const QString& Campo)
{
  // A missing dataset and a missing column both give empty text instead of an error, so callers
  // that need the value must test for emptiness themselves.
  const TField* f = D ? D->FindField(Campo) : nullptr;
  return f ? f->AsString() : QString();
}

Currency FinValor(TDataSet* D, const QString& Campo)
{
  const TField* f = D ? D->FindField(Campo) : nullptr;
  // Missing dataset, missing column and null all count as zero, which lets the callers add amounts
  // up without testing them first.
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QDate FinData(TDataSet* D, const QString& Campo)
{
  const TField* f = D ? D->FindField(Campo) : nullptr;
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

// A parameter date (days since 30/12/1899, 0 none).
QDate FinDataParametro(double Serial) { return Serial == 0 ? QDate() : QDate(1899, 12, 30).addDays(qint64(Serial)); }

// The value with only the decimals it needs.
QString FinNumeroSimples(double Valor) { return Currency(Valor).ToString(); }

Currency FinArredonda(Currency Valor, int Decimais) { return ArredondaPara(Valor, Decimais); }

// The contract and contract item of the current item.
void FinParametrosContrato(TQXSQuery* Consulta, TDataSet* Itens)
{
  Consulta->ParamByName(QStringLiteral("CodColigada"))->SetValue(QXSApplication()->GetCodColigada());
  Consulta->ParamByName(QStringLiteral("IdCnt"))->SetValue(Itens->FieldByName(QStringLiteral("IDCNT"))->AsInteger());
  Consulta->ParamByName(QStringLiteral("NSEQITMCNT"))
      ->SetValue(Itens->FieldByName(QStringLiteral("NSEQITMCNT"))->AsInteger());
}

// The movement's payments with their kinds and default parties.
std::unique_ptr<TQXSQuery> PagamentosMovimento(const QVariantList& Chave)
{
  // The order by IDSEQPAGTO matters to ParcelasPagamentos, which takes the troco off the payments
  // in row order. TIPOFORMAPAGTO comes from the joined TFORMAPAGTO row and decides there how a
  // payment is treated.
  return OpenSQLQuery(
      QStringLiteral("SELECT A.IDMOV, C.TIPOFORMAPAGTO, C.CODCOLCFO AS CODCOLCFODEFAULT, C.CODCFO AS CODCFODEFAULT, "
                     "B.* FROM TMOVPAGTO A, TPAGTO B, TFORMAPAGTO C WHERE A.CODCOLIGADA = :CODCOLIGADA AND A.IDMOV = "
                     ":IDMOV AND A.CODCOLIGADA = B.CODCOLIGADA AND A.CODCOLIGADA = C.CODCOLIGADA AND B.IDFORMAPAGTO "
                     "= C.IDFORMAPAGTO AND A.IDSEQPAGTO = B.IDSEQPAGTO ORDER BY B.IDSEQPAGTO"),
      Chave);
}

}  // namespace

// Sums VALOR over the rows of one tax. The type decides which rows are read: a tax it lists per
// item is summed over the item rows, otherwise one it lists for the movement over the movement
// rows. Two item rows of 10.00 and 5.50 give 15.50.
Currency ValorTributoMovimento(const TTMV* Tmv, TDataSet* TributosItem, TDataSet* TributosMov, const QString& CodTrb)
{
  TDataSet* linhas = nullptr;
  if (Tmv->FindTributoItem(CodTrb))
    linhas = TributosItem;
  else if (Tmv->FindTributoMov(CodTrb))
    linhas = TributosMov;
  Currency soma;
  // A tax the type does not list, or a dataset that is absent or closed, gives zero rather than an
  // error. GeraFinanceiroMovimento relies on this when it passes no item taxes.
  if (!linhas || !linhas->Active())
    return soma;
  // The caller's cursor is moved and stays at the end of the rows afterwards.
  linhas->First();
  for (; !linhas->Eof(); linhas->Next())
    if (linhas->FieldByName(QStringLiteral("CODTRB"))->AsString() == CodTrb)
      soma += FinValor(linhas, QStringLiteral("VALOR"));
  return soma;
}

namespace financeiromov {

TFinanceiro::TFinanceiro()
{
  FParametrosLigados.fill(-1);
  Decimais = ParametrosPecuno()->NumCasasDecimais;
  for (char c = 'A'; c <= 'Z'; ++c)
    Letras << QString(QChar(c));
  QString hint;
  GetNoLockHint(hint);
  // Created without values here and reopened per item by TemParcelasContrato and ParcelasContrato,
  // which set its three parameters while it is closed.
  FParcelasContrato = CreateSQLQuery(QStringLiteral("Select * From TCPGCNT ") + hint +
                                         QStringLiteral(" Where CodColigada = :CodColigada and  IDCNT = :IdCnt and "
                                                        "NSEQITMCNT = :NSEQITMCNT ORDER BY DATAVENCIMENTO"),
                                     {});
}

TFinanceiro::~TFinanceiro() = default;

// Inside a step this is the type that TTipoDoPasso holds; outside one it is looked up in the cache
// by CodTmv at every call. It is null when the cache does not know the code.
const TTMV* TFinanceiro::Tmv() const { return FTmv ? FTmv : CacheTMV()->GetTMV(CodTmv); }

// The type looked up once for the length of one step.
struct TFinanceiro::TTipoDoPasso {
  // CodTmv must be set before this object is made, because the lookup uses it. The values found
  // are kept aside so that a step begun within another can put them back.
  explicit TTipoDoPasso(TFinanceiro& F) : Financeiro(F), Anterior(F.FTmv), AnteriorMinimo(F.FMinimoParcela)
  {
    // Cleared before the lookup: Tmv() returns FTmv when it is set, so a nested step would
    // otherwise keep the outer step's type even if CodTmv had changed. The cached minimum belongs
    // to that type and is dropped with it.
    F.FTmv = nullptr;
    F.FMinimoParcela = nullptr;
    F.FTmv = F.Tmv();
  }
  ~TTipoDoPasso()
  {
    // Restores the outer step's pointers instead of null, also when an exception unwinds the step.
    Financeiro.FTmv = Anterior;
    Financeiro.FMinimoParcela = AnteriorMinimo;
  }
  TFinanceiro& Financeiro;
  const TTMV* Anterior;
  const TTMVItem* AnteriorMinimo;
};

// Brings the object back to its starting state so that one generator can serve several movements
// in a row. It wipes the header fields too, so it has to run before GeraLancamentosParcelas stores
// the party and the movement's identifier. Decimais is left alone here and is read again by that
// method.
void TFinanceiro::Limpa()
{
  CondicaoPagamento = nullptr;
  TipoSeq = u'N';
  Separador.clear();
  ValorAdiantamento = ValorRatear = TotalFinanceiro = TributoPrimeiraParcela = DespesasPrimeiraParcela =
      PercentualIRRF = Currency();
  for (Currency& v : ValoresOpcionais)
    v = Currency();
  NumeroGerados = IdMov = PagRecSetado = GerouFatura = IdFat = CodColCfo = 0;
  // The same value ValidaMovimento falls back on when the type sets none.
  PagRec = 1;
  SequenciaParcela = 1;
  CodCfo.clear();
  CodTdoParcela.clear();
  NumeroBaseFatura.clear();
  CodCpg.clear();
  NumeroMov.clear();
  CodTmv.clear();
  DataBaseFixa = DataBaseVencimento = DataEmissaoLancamento = QDate();
  Feriados.Limpa();
  Parcelas.Limpa();
  RateioTrbRetido.Limpa();
  FFaturaLinha.clear();
  UltimoNumero.clear();
  FServicos = false;
  FCobrancas.clear();
  FTemBancos = -1;
  FNomesCfo.clear();
  FCCustos.clear();
  // Advanced rather than reset, so this run's number differs from the previous one's.
  ++FGeracaoLan;
  FParametrosLigados.fill(-1);
  // An invalid variant means no service value was read; a value read as null is stored as 0
  // instead, so the two cases stay apart.
  FValorServicoLido = QVariant();
  // The entry object is kept for reuse and only its cache and its recalculation switch are reset.
  if (FInsLan) {
    FInsLan->LimpaCache();
    FInsLan->SetRecalculaValores(false);
  }
}

// Translates a one-letter parameter into a date, in upper or lower case. An unknown or blank
// letter, or a null header column, gives an invalid date, and the caller has to allow for that.
QDate TFinanceiro::DataPorCodigo(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa) const
{
  // A fixed date wins over whatever the letter says, but only where the caller permits it: the
  // due-date base does, the issue date does not.
  if (DataBaseFixa.isValid() && PermiteDataFixa)
    return DataBaseFixa;
  switch (Codigo.toUpper().unicode()) {
  case u'E': return FinData(Cabecalho, QStringLiteral("DATAEMISSAO"));
  case u'S': return FinData(Cabecalho, QStringLiteral("DATASAIDA"));
  case u'D': return FinData(Cabecalho, QStringLiteral("DATAEXTRA1"));
  case u'X':
  case u'P': return FinData(Cabecalho, QStringLiteral("DATAEXTRA2"));
  case u'G': return FinData(Cabecalho, QStringLiteral("DATAENTREGA"));
  case u'I': return QXSApplication()->GetDataBase();
  case u'V': return Vencimento;
  default: return QDate();
  }
}

QDate TFinanceiro::DataPorCodigoPadrao(TDataSet* Cabecalho, QChar Codigo, const QDate& Vencimento, bool PermiteDataFixa,
                                       const QDate& Padrao) const
{
  const QDate d = DataPorCodigo(Cabecalho, Codigo, Vencimento, PermiteDataFixa);
  return d.isValid() ? d : Padrao;
}

// Tells only whether the instalments come from the payments. It does not look at whether the
// dataset is open or has rows; ValidaMovimento and ParcelasPagamentos raise for those cases.
bool TFinanceiro::UsaMeiosPagamento(TDataSet* Pagamentos) const
{
  const TTMV* tmv = Tmv();
  return Pagamentos && tmv && FinCampoInteiro(tmv, tipo::EDITARFORMAPAGAMENTO) == 1;
}

// Option T takes the code from the type and option C from the party's defaults row. An empty
// result raises nothing here: ValidaMovimento looks the code up right afterwards and raises when
// no document type is found.
QString TFinanceiro::TipoDocumentoParcela(TDataSet* Cabecalho) const
{
  const TTMV* tmv = Tmv();
  switch (FinCampoChar(tmv, tipo::BUSCARTIPODOCDUPEM).unicode()) {
  case u'T': return FinCampoTexto(tmv, tipo::CODTDOLANDUP);
  case u'C':
    return ExecSQLValor(QStringLiteral("SELECT CODTDO FROM FCFODEF WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND "
                                       "CODCFO = :3"),
                        {QXSApplication()->GetCodColigada(),
                         Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                         FinTexto(Cabecalho, QStringLiteral("CODCFO"))},
                        QString())
        .toString();
  default: return QString();
  }
}

// Besides checking, this fills the fields the later steps read: the payment terms, the holidays,
// the instalments' document type, the dates and PagRec. It must therefore run after Limpa and
// before GeraParcelas. The first check that fails raises, leaving the fields set up to that point.
void TFinanceiro::ValidaMovimento(TDataSet* Cabecalho, TDataSet* TransfFat, TDataSet* Pagamentos, const QDate& DataFixa)
{
  // Set before the step object below, whose constructor finds the type by this code.
  CodTmv = FinTexto(Cabecalho, QStringLiteral("CODTMV"));
  const TTipoDoPasso passo(*this);
  const TTMV* tmv = Tmv();
  if (!tmv)
    throw Exception(QStringLiteral("Tipo de movimento inválido para geração de lançamentos do Financeiro"));
  // Raises only when a payments dataset was given but is closed or empty. With none given,
  // UsaMeiosPagamento is false and the payment terms are used instead.
  if (FinCampoInteiro(tmv, tipo::EDITARFORMAPAGAMENTO) == 1 && Pagamentos &&
      (!Pagamentos->Active() || Pagamentos->IsEmpty()))
    throw Exception(QStringLiteral("Preencha os meios de pagamento para este movimento!"));
  CodCpg = FinTexto(Cabecalho, QStringLiteral("CODCPG"));
  // Terms are demanded only when they will produce the instalments; with payment means the pointer
  // stays null, as Limpa left it.
  if (!UsaMeiosPagamento(Pagamentos)) {
    CondicaoPagamento = GetCondPagtoCache(CodCpg);
    if (!CondicaoPagamento)
      throw Exception(QStringLiteral("Condição de pagamento inválida para geração de lançamentos no Financeiro"));
  }
  // A blank movement number is accepted only when the type's NUMERACAOLAN is S.
  if (FinTexto(Cabecalho, QStringLiteral("NUMEROMOV")).trimmed().isEmpty() &&
      FinCampoTexto(tmv, tipo::NUMERACAOLAN) != QLatin1String("S"))
    throw Exception(
        QStringLiteral("Número do movimento deve estar preenchido para geração de lançamentos no Financeiro"));
  // Only F and O are accepted. F also needs the document type in CODTDOLANNF, because
  // GeraLancamentosParcelas makes an invoice for that option alone.
  const QChar gerado = FinCampoChar(tmv, tipo::TIPODOCGERADO);
  if (gerado == u'F' && !CacheTipoDoc()->GetTipoDoc(FinCampoTexto(tmv, tipo::CODTDOLANNF)))
    throw Exception(QStringLiteral("Tipo de Documento inválido para geração de lançamentos no Financeiro"));
  CarregaFeriadosCalendarioPadrao(Feriados);
  if (gerado != u'F' && gerado != u'O')
    throw Exception(QStringLiteral("Tipo de Documento gerado inválido para geração de lançamentos no Financeiro"));
  CodTdoParcela = TipoDocumentoParcela(Cabecalho);
  const TCacheTipoDocItem* tdo = CacheTipoDoc()->GetTipoDoc(CodTdoParcela);
  if (!tdo)
    throw Exception(QStringLiteral("Tipo de Documento inválido para geração de lançamentos no Financeiro"));
  // Without a sequence type the document counts as N, and only the first character of the
  // separator is used.
  TipoSeq = tdo->TipoSeq.isEmpty() ? QChar(u'N') : tdo->TipoSeq.at(0);
  Separador = tdo->SeparadorSeq.left(1);
  if (CodTmv.startsWith(QLatin1String("3.2"))) {
    const int tipoTransf = FinCampoInteiro(tmv, tipo::TIPOTRANSFFAT);
    // Both branches and the party are required for any 3.2 type. The origin party is required only
    // when FATURA is not 0, and the two cost centres only when TIPOTRANSFFAT is 2 or 3. TransfFat
    // is tested first because its absence alone makes the data incomplete.
    const bool completo =
        TransfFat && Cabecalho->FieldByName(QStringLiteral("CODFILIALDESTINO"))->AsInteger() != 0 &&
        Cabecalho->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger() != 0 &&
        (FinCampoInteiro(tmv, tipo::FATURA) == 0 || !FinTexto(TransfFat, QStringLiteral("CODCFOORIGEM")).isEmpty()) &&
        !FinTexto(Cabecalho, QStringLiteral("CODCFO")).isEmpty() &&
        ((tipoTransf != 2 && tipoTransf != 3) || (!FinTexto(Cabecalho, QStringLiteral("CODCCUSTODESTINO")).isEmpty() &&
                                                  !FinTexto(Cabecalho, QStringLiteral("CODCCUSTO")).isEmpty()));
    if (!completo)
      throw Exception(QStringLiteral("Dados de Transferência incompletos para geração de lançamentos no Financeiro"));
  }
  PagRecSetado = FinCampoInteiro(tmv, tipo::PAGOURECLAN);
  DataBaseFixa = DataFixa;
  const QChar codigoBase = FinCampoChar(tmv, tipo::DATABASEVENCLAN);
  const QChar codigoEmissao = FinCampoChar(tmv, tipo::DATAEMISSAOLAN);
  // An empty due date is passed because none is known yet, so letter V gives no date here. For the
  // issue date below, V gives this base date.
  DataBaseVencimento = DataPorCodigo(Cabecalho, codigoBase, QDate(), true);
  // the same code without a fixed base gives the same date: it is not read again
  DataEmissaoLancamento = codigoEmissao.toUpper() == codigoBase.toUpper() && !DataBaseFixa.isValid()
                              ? DataBaseVencimento
                              : DataPorCodigo(Cabecalho, codigoEmissao, DataBaseVencimento, false);
  const TPECXParametros* p = ParametrosPecuno();
  // The payable limits apply when the type says 2 and the other pair in the remaining cases. A
  // limit of 0 leaves that side open and both ends are included: with a period of 1 to 31 January,
  // an issue date of 31 January passes and 1 February raises. An entry without an issue date is
  // not checked.
  const QDate de = FinDataParametro(PagRecSetado == 2 ? p->DataInicialEmissaoPagar : p->DataInicialEmissao);
  const QDate ate = FinDataParametro(PagRecSetado == 2 ? p->DataFinalEmissaoPagar : p->DataFinalEmissao);
  if (DataEmissaoLancamento.isValid() &&
      ((de.isValid() && DataEmissaoLancamento < de) || (ate.isValid() && DataEmissaoLancamento > ate)))
    throw Exception(QStringLiteral("Data de emissão do lançamento está fora do período determinado pelo Financeiro."));
  TributoPrimeiraParcela = DespesasPrimeiraParcela = Currency();
  NumeroMov = FinTexto(Cabecalho, QStringLiteral("NUMEROMOV"));
  SequenciaParcela = 1;
  // PagRecSetado keeps the type's own value, 0 included, while PagRec is what the calculations
  // use, with 0 taken as 1.
  PagRec = PagRecSetado == 0 ? 1 : PagRecSetado;
}

// Works out the amount to be split into instalments. What belongs to the first instalment alone is
// taken out of TotalFinanceiro here and put back by AjustaPrimeiraParcela after the split, so a
// change of sign in one method needs the matching change in the other.
void TFinanceiro::CalculaValores(TDataSet* Cabecalho, TDataSet* Itens, bool Agrupado, Currency Total,
                                 Currency ValorTributo, Currency ValorIR, TDataSet* TributosMov, TDataSet* TributosItem)
{
  const TTMV* tmv = Tmv();
  if (Agrupado)
    TotalFinanceiro = Total;
  else
    TotalFinanceiro = Currency(CalculaFormula(FinCampoTexto(tmv, tipo::CODFRMRATEIOLAN), Itens, Decimais));
  // Bit i selects campos[i]: a value of 6 (2 + 4) picks VALORDESP and VALORFRETE.
  const int bits = FinCampoInteiro(tmv, tipo::VALORPRIMPARCELA);
  const QChar operacao = FinCampoChar(tmv, tipo::OPERACAOPRIMPARCELA);
  DespesasPrimeiraParcela = Currency();
  if (bits != 0 && (operacao == u'A' || operacao == u'S')) {
    static const QString campos[] = {QStringLiteral("VALORDESC"), QStringLiteral("VALORDESP"),
                                     QStringLiteral("VALORFRETE"), QStringLiteral("VALORSEGURO")};
    for (int i = 0; i < 4; ++i)
      if (TestaBits(bits, 1 << i))
        DespesasPrimeiraParcela += FinValor(Cabecalho, campos[i]);
    // Operation A lowers the total by the charges and S raises it. With a total of 1000, charges
    // of 100 and A, 900 is split, say into three of 300, and the first later becomes 400, which
    // makes 1000 again.
    TotalFinanceiro += operacao == u'A' ? -DespesasPrimeiraParcela : DespesasPrimeiraParcela;
  }
  if (FinPreenchido(tmv, tipo::CODTRBRATEIOLAN)) {
    // A tax value passed by the caller takes precedence; the tax rows are summed only when it is
    // zero or negative.
    TributoPrimeiraParcela =
        ValorTributo > Currency()
            ? ValorTributo
            : ValorTributoMovimento(tmv, TributosItem, TributosMov, FinCampoTexto(tmv, tipo::CODTRBRATEIOLAN));
    TotalFinanceiro -= TributoPrimeiraParcela;
  }
  if (FinPreenchido(tmv, tipo::CODTRB1RATEIOLAN)) {
    TributoPrimeiraParcela =
        ValorTributo > Currency()
            ? ValorTributo
            : ValorTributoMovimento(tmv, TributosItem, TributosMov, FinCampoTexto(tmv, tipo::CODTRB1RATEIOLAN));
    TotalFinanceiro += TributoPrimeiraParcela;
  }
  // The two tables run in parallel: the flag named by usa[n] switches on the formula named by
  // frm[n], and the result goes to ValoresOpcionais[n]. An optional value not switched on becomes
  // zero.
  static const TNomeCampoTMV usa[8] = {
      TNomeCampoTMV(QStringLiteral("USAFRMVALOROP1LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP2LAN")),
      TNomeCampoTMV(QStringLiteral("USAFRMVALOROP3LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP4LAN")),
      TNomeCampoTMV(QStringLiteral("USAFRMVALOROP5LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP6LAN")),
      TNomeCampoTMV(QStringLiteral("USAFRMVALOROP7LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP8LAN"))};
  static const TNomeCampoTMV frm[8] = {
      TNomeCampoTMV(QStringLiteral("CODFRMVALOROP1LAN")), TNomeCampoTMV(QStringLiteral("CODFRMVALOROP2LAN")),
      TNomeCampoTMV(QStringLiteral("CODFRMVALOROP3LAN")), TNomeCampoTMV(QStringLiteral("CODFRMVALOROP4LAN")),
      TNomeCampoTMV(QStringLiteral("CODFRMVALOROP5LAN")), TNomeCampoTMV(QStringLiteral("CODFRMVALOROP6LAN")),
      TNomeCampoTMV(QStringLiteral("CODFRMVALOROP7LAN")), TNomeCampoTMV(QStringLiteral("CODFRMVALOROP8LAN"))};
  for (int n = 0; n < 8; ++n)
    ValoresOpcionais[n] = tmv->Campo(usa[n])->GetAsInteger() == 1
                              ? Currency(CalculaFormula(tmv->Campo(frm[n])->GetAsString(), Itens, Decimais))
                              : Currency();
  PercentualIRRF = Currency();
  // The positive total also guards the division below. The total used is the one left after the
  // first instalment's amounts were moved out.
  if (FinPreenchido(tmv, tipo::CODFRMVALORIRLAN) && TotalFinanceiro > Currency()) {
    const int casas = ParametrosPecuno()->NumCasasDecimaisPerc;
    const double ir = ValorIR > Currency() ? ValorIR.ToDouble()
                                           : CalculaFormula(FinCampoTexto(tmv, tipo::CODFRMVALORIRLAN), Itens, casas);
    // The tax becomes a percentage of the total: 15 on 1000 gives 1.5, rounded to the decimals set
    // for percentages rather than to those of money.
    PercentualIRRF = Currency(double(ArredondaFormat((long double)ir / TotalFinanceiro.ToDouble() * 100, casas)));
  }
}

// Checks an instalment against the type's minimum and appends it, returning a pointer to the one
// held by the list. The check sees the value before the first instalment's adjustment and before
// the scaling of contract instalments, so the final value may differ from the one tested.
TParcelaFinanceiro* TFinanceiro::AdicionaParcela(const QString& CodTdo, const TPagamento* Pagamento, double Valor,
                                                 const QDate& Vencimento)
{
  const TTMV* tmv = Tmv();
  // The parameter is remembered only while a step holds the type; outside one it is read again,
  // since a remembered pointer could belong to another type.
  const TTMVItem* campo = FTmv && FMinimoParcela ? FMinimoParcela : tmv->Campo(tipo::VALORMINPARCELA);
  if (FTmv)
    FMinimoParcela = campo;
  // A minimum of 0 switches the check off, and a value equal to the minimum passes: with 50.00
  // set, 50.00 is accepted and 49.99 raises.
  const Currency minimo = campo->GetAsCurrency();
  if (minimo > Currency() && Currency(Valor) < minimo)
    throw Exception(QStringLiteral("Condição de pagamento gerou parcela de valor (") + FinNumeroSimples(Valor) +
                    QStringLiteral(") inferior ao valor mínimo (") + campo->GetAsString() +
                    QStringLiteral(") para cada parcela ") +
                    QStringLiteral(" definido na parametrização de tipo de movimento!"));
  TParcelaFinanceiro* p = Parcelas.Parcela(Parcelas.Adiciona());
  p->Valor = Valor;
  p->Vencimento = Vencimento;
  p->CodTdo = CodTdo;
  // The payment is copied into the instalment, so the caller's object may go out of scope, as the
  // one in ParcelasPagamentos does after its row.
  if (Pagamento) {
    p->Pagamento.CopiaDe(*Pagamento);
    for (int n = 0; n < 5; ++n)
      p->CodTbPcn[n] = Pagamento->CodTbPcn[n];
  }
  return p;
}

// Splits by payment terms, allowing for an advance. With option A only the advance can give an
// instalment, and with none the list stays empty; with C the advance comes first and the rest
// follows the terms; any other option ignores the advance.
void TFinanceiro::ParcelasCondicao(TDataSet* Cabecalho, bool GeraAdiantamento)
{
  const TTMV* tmv = Tmv();
  ValorAdiantamento = Currency();
  const QChar usa = FinCampoChar(tmv, tipo::USARADIANTAMENTO);
  const Currency adiantamento = FinValor(Cabecalho, QStringLiteral("VALORADIANTAMENTO"));
  if ((usa == u'A' || usa == u'C') && adiantamento != Currency()) {
    // Noted even when its instalment is not to be generated, so the terms still split only the
    // rest: a total of 1000 with an advance of 200 leaves 800.
    ValorAdiantamento = adiantamento;
    if (GeraAdiantamento)
      AdicionaParcela(FinCampoTexto(tmv, tipo::CODTDOADIANTAMENTO), nullptr, ValorAdiantamento.ToDouble(),
                      FinData(Cabecalho, QStringLiteral("DATAEMISSAO")));
  }
  if (usa == u'A')
    return;
  CalculaCondicao(Cabecalho);
}

void TFinanceiro::CalculaCondicao(TDataSet* Cabecalho)
{
  // ParcelasCondicao sets ValorAdiantamento before calling this, to zero when no advance applies.
  ValorRatear = TotalFinanceiro - ValorAdiantamento;
  TcpgMD cpg;
  // CondicaoPagamento is dereferenced, so ValidaMovimento must have run without payment means;
  // only then does it load the terms.
  TcpgMD::Carrega(cpg, CodCpg, *CondicaoPagamento, PagRec);
  TCarenciaCfoMD carencia;
  TCarenciaCfoMD::CarregaDiasVencimento(carencia, Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                                        FinTexto(Cabecalho, QStringLiteral("CODCFO")));
  TCondicaoPagamentoMD calculo;
  calculo.CalculaParcelas(cpg, Decimais, CodTmv.startsWith(u'1'), &carencia, &Feriados, DataBaseVencimento,
                          ValorRatear);
  const QString tdo = CodTdoParcela;
  for (int i = 1; i <= calculo.NumParcelas(); ++i)
    AdicionaParcela(tdo, nullptr, calculo.GetParcela(i).Valor.ToDouble(), calculo.GetParcela(i).Vencimento);
}

// Makes one instalment per credit payment, each with its own due date. It needs two passes over
// the rows, because the troco may stand after the payments it reduces.
void TFinanceiro::ParcelasPagamentos(TDataSet* Pagamentos, TDataSet* Cabecalho)
{
  if (!Pagamentos->Active() || Pagamentos->IsEmpty())
    throw Exception(
        QStringLiteral("Necessário registrar os Pagamentos do Movimento para Gerar Lançamentos para o Financeiro"));
  // Sums the debit rows whose TIPOPAGAMENTO is 2; other debit rows count nowhere.
  Currency troco;
  for (Pagamentos->First(); !Pagamentos->Eof(); Pagamentos->Next())
    if (FinTexto(Pagamentos, QStringLiteral("DEBITOCREDITO")) == QLatin1String("D") &&
        Pagamentos->FieldByName(QStringLiteral("TIPOPAGAMENTO"))->AsInteger() == 2)
      troco += FinValor(Pagamentos, QStringLiteral("VALOR"));
  const QString tdo = CodTdoParcela;
  for (Pagamentos->First(); !Pagamentos->Eof(); Pagamentos->Next()) {
    // each row by its own payment means
    const int tipo = Pagamentos->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->AsInteger();
    Currency v = FinValor(Pagamentos, QStringLiteral("VALOR"));
    // Debit rows and those of TIPOFORMAPAGTO 6 produce no instalment.
    if (FinTexto(Pagamentos, QStringLiteral("DEBITOCREDITO")) != QLatin1String("C") || tipo == 6)
      v = Currency();
    else if (tipo == 0) {
      // The troco reduces only payments of kind 0, in row order, until it is used up. With a troco
      // of 30 and payments of 20 and 50, the first drops to 0 and gives no instalment, leaving 10,
      // and the second becomes 40.
      if (troco >= v) {
        troco -= v;
        v = Currency();
      } else {
        v -= troco;
        troco = Currency();
      }
    }
    if (v > Currency()) {
      TPagamento pagamento;
      pagamento.Carrega(Pagamentos, Cabecalho, Tmv());
      AdicionaParcela(tdo, &pagamento, v.ToDouble(), FinData(Pagamentos, QStringLiteral("DATAVENCIMENTO")));
    }
  }
}

// Asks about the item the cursor stands on, without moving it. False makes GeraParcelas fall back
// to the payments or the terms. The query is closed before its parameters change and again before
// returning.
bool TFinanceiro::TemParcelasContrato(TDataSet* Itens)
{
  if (!Itens || !Itens->Active() || Itens->IsEmpty())
    return false;
  FParcelasContrato->Close();
  FinParametrosContrato(FParcelasContrato.get(), Itens);
  FParcelasContrato->Open();
  const bool tem = !FParcelasContrato->IsEmpty();
  FParcelasContrato->Close();
  return tem;
}

// Gathers the contract instalments of the items into one list with one instalment per due date, in
// date order, and then scales them so that they add up to TotalFinanceiro.
void TFinanceiro::ParcelasContrato(TDataSet* Itens)
{
  const QString tdo = CodTdoParcela;
  for (Itens->First(); !Itens->Eof(); Itens->Next()) {
    FParcelasContrato->Close();
    FinParametrosContrato(FParcelasContrato.get(), Itens);
    FParcelasContrato->Open();
    for (; !FParcelasContrato->Eof(); FParcelasContrato->Next()) {
      const QDate vencimento = FinData(FParcelasContrato.get(), QStringLiteral("DATAVENCIMENTO"));
      const Currency valor = FinValor(FParcelasContrato.get(), QStringLiteral("VALORVENCIMENTO"));
      // The list is kept in date order, so the first later date found is where the new instalment
      // belongs and the search can stop there. With days 10 and 30 listed, day 20 is appended as
      // third and moved to second.
      int igual = 0, posterior = 0;
      for (int i = 1; i <= Parcelas.Count() && !igual && !posterior; ++i) {
        if (Parcelas.Parcela(i)->Vencimento == vencimento)
          igual = i;
        else if (Parcelas.Parcela(i)->Vencimento > vencimento)
          posterior = i;
      }
      // A due date already listed only gains the value: the sum is not tested against the minimum
      // again, and the instalment keeps the optional table codes of the first row that created it.
      if (igual) {
        TParcelaFinanceiro* p = Parcelas.Parcela(igual);
        p->Valor = (Currency(p->Valor) + valor).ToDouble();
        continue;
      }
      TParcelaFinanceiro* p = AdicionaParcela(tdo, nullptr, valor.ToDouble(), vencimento);
      if (posterior)
        Parcelas.Move(Parcelas.Count(), posterior);
      // Written through p after the move, which relies on Parcelas.Move keeping the instalment's
      // address. The columns count from 1 and the array from 0.
      for (int n = 1; n <= 5; ++n)
        p->CodTbPcn[n - 1] = FinTexto(FParcelasContrato.get(), NomeCampoTabelaOpcional(n));
    }
  }
  FParcelasContrato->Close();
  Currency soma;
  for (int i = 1; i <= Parcelas.Count(); ++i)
    soma += Currency(Parcelas.Parcela(i)->Valor);
  // Nothing to scale when the sum already matches. A zero sum also leaves here, which avoids
  // dividing by it and, with an empty list, asking for a last instalment that does not exist.
  if (soma == TotalFinanceiro || soma == Currency())
    return;
  Currency outras;
  // All but the last are scaled and rounded, and the last takes the remainder, so rounding cannot
  // change the total. Three of 100 scaled to a total of 100 with two decimals give 33.33, 33.33
  // and 33.34.
  for (int i = 1; i < Parcelas.Count(); ++i) {
    TParcelaFinanceiro* p = Parcelas.Parcela(i);
    const Currency v = Currency(double((long double)p->Valor * TotalFinanceiro.ToDouble() / soma.ToDouble()));
    const Currency r = FinArredonda(v, Decimais);
    p->Valor = r.ToDouble();
    outras += r;
  }
  Parcelas.Ultima()->Valor = (TotalFinanceiro - outras).ToDouble();
}

// Applies the type's limit and then drops the instalments of zero. The limit is tested first, so
// zero ones count towards it; a limit of 0 means none.
void TFinanceiro::ValidaNumeroParcelas()
{
  const int maximo = FinCampoInteiro(Tmv(), tipo::NUMEROMAXPARCELAS);
  if (maximo > 0 && Parcelas.Count() > maximo)
    throw Exception(QStringLiteral("Condição de pagamento gerou número de parcelas (%1) superior ao número máximo de "
                                   "parcelas (%2)  definido na parametrização de tipo de movimento!")
                        .arg(Parcelas.Count())
                        .arg(maximo));
  // Runs backwards because removing one shifts those after it; going forwards would skip the
  // neighbour.
  for (int i = Parcelas.Count(); i >= 1; --i)
    if (Parcelas.Parcela(i)->Valor == 0)
      Parcelas.Exclui(i);
}

// Reverses what CalculaValores took out of or added to the total, on the first instalment only. A
// tax of 40 under CODTRBRATEIOLAN on 1000 leaves 960, or four of 240, and the first becomes 280.
// It acts on the list as built, before GeraLancamentosParcelas sorts it by due date.
void TFinanceiro::AjustaPrimeiraParcela()
{
  if (Parcelas.Count() == 0)
    return;
  const TTMV* tmv = Tmv();
  const QChar operacao = FinCampoChar(tmv, tipo::OPERACAOPRIMPARCELA);
  Currency v(Parcelas.Primeira()->Valor);
  if (FinPreenchido(tmv, tipo::CODTRBRATEIOLAN))
    v += TributoPrimeiraParcela;
  if (operacao == u'A')
    v += DespesasPrimeiraParcela;
  if (FinPreenchido(tmv, tipo::CODTRB1RATEIOLAN))
    v -= TributoPrimeiraParcela;
  if (operacao == u'S')
    v -= DespesasPrimeiraParcela;
  Parcelas.Primeira()->Valor = v.ToDouble();
}

// Places the eight optional values on the instalments: wholly on the first with mode 1, wholly on
// the last with mode 2, and in proportion to the instalments' values with any other mode.
void TFinanceiro::DistribuiValoresOpcionais()
{
  const int n = Parcelas.Count();
  if (n == 0)
    return;
  const int modo = FinCampoInteiro(Tmv(), tipo::DISTVALORESOPCIONAIS);
  if (modo == 1 || modo == 2) {
    TParcelaFinanceiro* p = modo == 1 ? Parcelas.Primeira() : Parcelas.Ultima();
    for (int k = 0; k < 8; ++k)
      p->ValorOp[k] = ValoresOpcionais[k];
    return;
  }
  // Summed after the first instalment was adjusted, so its extra amounts weigh in the shares:
  // instalments of 400, 300 and 300 share an optional value of 50 as 20, 15 and 15.
  Currency soma;
  for (int i = 1; i <= n; ++i)
    soma += Currency(Parcelas.Parcela(i)->Valor);
  for (int k = 0; k < 8; ++k) {
    const Currency total = ValoresOpcionais[k];
    if (total == Currency())
      continue;
    Currency distribuido;
    for (int i = 1; i <= n; ++i) {
      Currency parte;
      // When the instalments add up to zero no share can be worked out; the parts stay zero and
      // the whole value ends up on the last instalment through the remainder.
      if (soma != Currency())
        parte = FinArredonda(Currency(Parcelas.Parcela(i)->Valor) / soma * total, Decimais);
      Parcelas.Parcela(i)->ValorOp[k] = parte;
      distribuido += parte;
    }
    // the cents left over go to the last one, so the shares sum to the total
    Parcelas.Ultima()->ValorOp[k] += total - distribuido;
  }
}

void TFinanceiro::GeraParcelas(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* Pagamentos, TDataSet* TributosMov,
                               TDataSet* TributosItem, bool GeraAdiantamento, bool UsaParcelasContrato, bool Agrupado,
                               Currency Total, Currency ValorTributo, Currency ValorIR)
{
  // Declared first so that it is destroyed last: the formula state is reset after everything else
  // in this method has ended, also when a step raises.
  struct TReinicia {
    ~TReinicia() { ReiniciaFormulaMovimento(); }
  } reinicia;
  // Holds the type for the whole sequence, which also lets AdicionaParcela read the minimum once
  // for the instalments.
  const TTipoDoPasso passo(*this);
  CalculaValores(Cabecalho, Itens, Agrupado, Total, ValorTributo, ValorIR, TributosMov, TributosItem);
  Parcelas.Limpa();
  // The sources are tried in order of precedence: the contract's instalments when asked for and
  // present, then the payments, then the terms.
  if (UsaParcelasContrato && TemParcelasContrato(Itens))
    ParcelasContrato(Itens);
  else if (UsaMeiosPagamento(Pagamentos))
    ParcelasPagamentos(Pagamentos, Cabecalho);
  else
    ParcelasCondicao(Cabecalho, GeraAdiantamento);
  // Zero instalments go before the adjustment, so the first one's extra amounts land on an
  // instalment that remains. The optional values come last because their shares depend on the
  // adjusted values.
  ValidaNumeroParcelas();
  AjustaPrimeiraParcela();
  DistribuiValoresOpcionais();
}

void TFinanceiro::OrdenaParcelas() { Parcelas.OrdenaPorVencimento(); }

const QString& TFinanceiro::ColunasCliForDaOperacao()
{
  // The order is part of the contract: GuardaCliForLido picks these nine by position, 0 to 8, and
  // LeCliForDaOperacao counts on the next column being at 9. A column added or moved here needs
  // those positions changed as well.
  static const QString kColunas = QStringLiteral(
      "C.OPTANTEPELOSIMPLES, C.PESSOAFISOUJUR, C.PAGREC, C.ATIVO, C.CFOIMOB, "
      "C.LIMITECREDITO, C.CATEGORIAAUTONOMO, C.NOMEFANTASIA, C.NOME");
  return kColunas;
}

// Chooses between two statements, with and without the formula, and supplies the values in the
// order of their markers. Company and party repeat because each marker takes its own value.
TFinanceiro::TLeituraCliFor TFinanceiro::LeituraCliForDaOperacao(int ColCfo, const QString& Cfo, const QString& Formula)
{
  const QString& kColunas = ColunasCliForDaOperacao();
  // the party's defaults row after its columns and how many fixed due days it has, for the
  // defaults each entry takes and the instalments' due days
  static const QString kCliFor =
      QStringLiteral(
          "SELECT %1, (SELECT COUNT(*) FROM TDIASFIXOSVENCFO F WHERE F.CODCOLIGADA = :1 AND F.CODCOLCFO = :2 AND "
          "F.CODCFO = C.CODCFO) AS QX_DIASFIXOS, D.* FROM FCFO C LEFT JOIN FCFODEF D ON D.CODCOLIGADA = :3 AND "
          "D.CODCOLCFO = :4 AND D.CODCFO = C.CODCFO WHERE C.CODCOLIGADA = :5 AND C.CODCFO = :6")
          .arg(kColunas);
  // the formula's row after the fixed days, before the defaults row, its code telling it found
  static const QString kComFormula =
      QStringLiteral(
          "SELECT %1, (SELECT COUNT(*) FROM TDIASFIXOSVENCFO F WHERE F.CODCOLIGADA = :1 AND F.CODCOLCFO = :2 AND "
          "F.CODCFO = C.CODCFO) AS QX_DIASFIXOS, G.CODIGO AS QX_FRMCODIGO, G.TEXTO AS QX_FRMTEXTO, D.* FROM FCFO C "
          "LEFT JOIN GFORMULA G ON G.CODCOLIGADA = :3 AND G.APLICACAO = :4 AND G.CODIGO = :5 LEFT JOIN FCFODEF D ON "
          "D.CODCOLIGADA = :6 AND D.CODCOLCFO = :7 AND D.CODCFO = C.CODCFO WHERE C.CODCOLIGADA = :8 AND C.CODCFO = :9")
          .arg(kColunas);
  const int coligada = QXSApplication()->GetCodColigada();
  const tTFormula* motor = Formula.trimmed().isEmpty() ? nullptr : FormulaMovimento();
  if (!motor)
    return {kCliFor, {coligada, ColCfo, coligada, ColCfo, coligada, Cfo}};
  // Supplies the three key values of the formula's row in the order of the join: company,
  // application and code.
  const QVariantList chave = motor->ChaveTextoFormula(Formula);
  return {kComFormula, {coligada, ColCfo, chave.at(0), chave.at(1), chave.at(2), coligada, ColCfo, coligada, Cfo}};
}

// Reads the party, its defaults and optionally a formula in one statement and hands the pieces to
// the stores that the later checks and entries consult. With PagamentoCliFor it reads the payment
// default instead of the defaults row.
void TFinanceiro::LeCliForDaOperacao(int ColCfo, const QString& Cfo, bool PagamentoCliFor, const QString& Formula)
{
  // Rows kept for an operation need one to be active, so without it nothing is read.
  if (!TLeiturasOperacao::Ativa())
    return;
  const QString& kColunas = ColunasCliForDaOperacao();
  // the party's payment default after a marker column that tells a default row found
  static const QString kComPagamento =
      QStringLiteral(
          "SELECT %1, D.CODCFO AS D_ACHADO, D.IDPGTO AS D_IDPGTO FROM FCFO C LEFT JOIN FCFODEF D ON "
          "D.CODCOLIGADA = :1 AND D.CODCFO = C.CODCFO AND D.CODCOLCFO = :2 WHERE C.CODCOLIGADA = :3 AND "
          "C.CODCFO = :4")
          .arg(kColunas);
  const int coligada = QXSApplication()->GetCodColigada();
  QVariantList l;
  if (PagamentoCliFor)
    l = LinhaDaOperacao(kComPagamento, {coligada, ColCfo, ColCfo, Cfo});
  else {
    const tTFormula* motor = Formula.trimmed().isEmpty() ? nullptr : FormulaMovimento();
    const TLeituraCliFor leitura = LeituraCliForDaOperacao(ColCfo, Cfo, Formula);
    const TRegistroOperacao r = RegistroDaOperacao(leitura.Texto, leitura.Valores);
    l = r.Valores;
    constexpr qsizetype kDiasFixos = 9;
    // Position where the defaults row starts: nine party columns and the count of fixed days fill
    // 0 to 9, and the formula's code and text, when read, take 10 and 11.
    const qsizetype kDefaults = motor ? 12 : 10;
    // no party: the formula is read by itself
    if (motor && r.Nomes.size() > kDefaults) {
      // A null code means that the join found no formula. An empty list is then handed over, which
      // differs from a formula found with an empty text.
      const QVariant codigo = r.Valores.at(kDiasFixos + 1);
      motor->GuardaTextoFormula(Formula, codigo.isNull() ? QList<QVariantList>()
                                                         : QList<QVariantList>{{codigo, r.Valores.at(kDiasFixos + 2)}});
    }
    if (r.Nomes.size() > kDefaults) {
      TRegistroOperacao def;
      // a party without a defaults row has every column of it null, its key too
      qsizetype chave = kDefaults;
      // The defaults come from D.*, whose column order the statement does not fix, so the key
      // column is searched by name, starting after the columns placed before it.
      while (chave < r.Nomes.size() &&
             r.Nomes.at(chave).compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) != 0)
        ++chave;
      // Only a row with its key filled is copied. Otherwise def stays empty and is still handed
      // over, recording that the party has no defaults.
      if (chave < r.Nomes.size() && !r.Valores.at(chave).isNull()) {
        def.Nomes = r.Nomes.mid(kDefaults);
        def.Valores = r.Valores.mid(kDefaults);
      }
      GuardaDefaultsCliFor(ColCfo, Cfo, def);
      // without fixed days the due days are the defaults row's weekday alone
      if (r.Valores.at(kDiasFixos).toInt() == 0)
        TCarenciaCfoMD::GuardaSemDiasFixos(ColCfo, Cfo, !def.Vazio(), def.Valor(QStringLiteral("DIASVENCSEMANA")));
    }
  }
  GuardaCliForLido(ColCfo, Cfo, l, PagamentoCliFor);
}

// Distributes one party row, by position, among the stores that would otherwise query it
// separately. The list needs at least nine values; a shorter one stands for a party not found.
void TFinanceiro::GuardaCliForLido(int ColCfo, const QString& Cfo, const QVariantList& l, bool PagamentoCliFor)
{
  const int coligada = QXSApplication()->GetCodColigada();
  // Cuts out the requested columns in the order given, so {2, 1} yields PAGREC and then
  // PESSOAFISOUJUR. For a short list it returns an empty row instead of reaching past the end.
  const auto parte = [&l](std::initializer_list<int> Colunas) {
    QVariantList p;
    if (l.size() >= 9) {
      p.reserve(qsizetype(Colunas.size()));
      for (int c : Colunas)
        p << l.at(c);
    }
    return p;
  };
  // Position 9 is the marker and 10 the payment. A null marker gives an empty list, meaning no
  // defaults row, while a row without a payment gives a list holding one null.
  if (PagamentoCliFor && l.size() >= 11)
    TLancamento::GuardaPagamentoCliFor(coligada, ColCfo, Cfo,
                                       l.at(9).isNull() ? QVariantList() : QVariantList{l.at(10)});
  TRateioTrbRetido::GuardaClienteRetem(ColCfo, Cfo, parte({0, 1}));
  GuardaTipoPessoaSimplesCliFor(ColCfo, Cfo, parte({0, 1}));
  GuardaCliFor(ColCfo, Cfo, parte({2, 1}));
  TConsisteCliFor::GuardaCadastro(ColCfo, Cfo, parte({3, 4}));
  GuardaLimiteCredito(ColCfo, Cfo, parte({5}));
  GuardaCategoriaAutonomo(ColCfo, Cfo, parte({6}));
  GuardaLinhaDaOperacao(TFinanceiro::SqlNomesCfo(), {ColCfo, Cfo}, parte({7, 8}));
}

namespace {

// The formula of a generation's total, read with the party.
QString FormulaTotalGeracao(TDataSet* Cabecalho, bool Agrupado)
{
  // A grouped generation takes its total from the caller and CalculaValores does not evaluate this
  // formula, so no text is read ahead for it. The same goes for an unknown type.
  const TTMV* tipoMov = Agrupado ? nullptr : CacheTMV()->GetTMV(FinTexto(Cabecalho, QStringLiteral("CODTMV")));
  return tipoMov ? FinCampoTexto(tipoMov, tipo::CODFRMRATEIOLAN) : QString();
}

// The same for the header's party, with the formula its generation reads it with.
void LeCliForDoCabecalho(TDataSet* Cabecalho, bool Agrupado)
{
  TFinanceiro::LeCliForDaOperacao(Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                                  Cabecalho->FieldByName(QStringLiteral("CODCFO"))->AsString(), false,
                                  FormulaTotalGeracao(Cabecalho, Agrupado));
}

}  // namespace

// Runs the whole generation on datasets already open and returns the number of instalments. It
// opens no transaction of its own here, and it leaves the marks on the header for the caller to
// write.
int TFinanceiro::GeraLancamentosParcelas(const TDados& Dados)
{
  // Must come first: it clears the party and movement fields assigned below.
  Limpa();
  // the reference rows the checks, the invoice and each instalment read are read once
  TLeiturasOperacao leituras;
  // the header and its history rows stay as they are while the entries are made
  struct THistoricoDaGeracao {
    // Starts from an empty history and empties it again on leaving, also after an exception, so
    // rows of one movement cannot serve the next.
    THistoricoGeracao& H;
    explicit THistoricoDaGeracao(THistoricoGeracao& Historico) : H(Historico)
    {
      H = THistoricoGeracao();
      H.Ativo = true;
    }
    ~THistoricoDaGeracao() { H = THistoricoGeracao(); }
  } historico{FHistoricoGeracao};
  // a generator kept between movements takes the company's decimals as each one starts
  Decimais = ParametrosPecuno()->NumCasasDecimais;
  CodColCfo = Dados.Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
  CodCfo = FinTexto(Dados.Cabecalho, QStringLiteral("CODCFO"));
  IdMov = Dados.Cabecalho->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  // the formula of the generation's total is read with the party
  LeCliForDaOperacao(CodColCfo, CodCfo, false, FormulaTotalGeracao(Dados.Cabecalho, Dados.Agrupado));
  // The party was read just before, so the checks can use the stored rows. Validation precedes
  // GeraParcelas because that one reads the code, dates and terms it sets.
  ValidaMovimento(Dados.Cabecalho, Dados.TransfFat, Dados.Pagamentos, Dados.DataBaseFixa);
  GeraParcelas(Dados.Cabecalho, Dados.Itens, Dados.Pagamentos, Dados.TributosMov, Dados.TributosItem,
               Dados.GeraAdiantamento, Dados.UsaParcelasContrato, Dados.Agrupado, Dados.Total, Currency(), Currency());
  const TTMV* tmv = Tmv();
  TDataSet* cab = Dados.Cabecalho;
  if (FinCampoChar(tmv, tipo::TIPODOCGERADO) == u'F')
    GeraFatura(cab, Dados.RatCCusto, Dados.RatDepto, Dados.Historico, Dados.Saldo);
  RateioTrbRetido.Decimais = Decimais;
  // The callbacks are set again at every run and must be in place before the loop, where the
  // withheld taxes of the current entry are reported through them.
  RateioTrbRetido.OnTributo = [this](const QString& Trb, const QString& Ret, Currency Valor, Currency Aliq,
                                     Currency Base) { AdicionaTributoRetido(Trb, Ret, Valor, Aliq, Base); };
  RateioTrbRetido.OnBaseServico = [this](Currency Base) { AdicionaBaseServico(Base); };
  // The service path needs both a formula on the type and a positive service value on the header;
  // otherwise the withheld taxes come from the tax rows. The choice holds for every instalment of
  // the run.
  FServicos = FinPreenchido(tmv, tipo::CODFRMVALSERVICO) && FinValor(cab, QStringLiteral("VALORSERVICO")) > Currency();
  if (FServicos)
    RateioTrbRetido.PreparaServicos(CodColCfo, CodCfo, cab);
  else
    RateioTrbRetido.PreparaTributos(tmv, CodColCfo, Dados.TributosMov, Dados.TributosItem, CodCfo);
  // Sorted only now, after the first instalment was adjusted; the loop below numbers the
  // instalments in due-date order.
  OrdenaParcelas();
  // the withheld taxes spread over the instalments without the first one's tribute and charges
  const QChar operacao = FinCampoChar(tmv, tipo::OPERACAOPRIMPARCELA);
  // The charges return to the total because the first instalment's value carries them again: with
  // operation A, a TotalFinanceiro of 900 and charges of 100 give 1000, matching instalments of
  // 400, 300 and 300.
  Currency totalTributos = TotalFinanceiro;
  if (operacao == u'A')
    totalTributos += DespesasPrimeiraParcela;
  else if (operacao == u'S')
    totalTributos -= DespesasPrimeiraParcela;
  // The cost shares refer to the total given by the caller, or to the header's VALORLIQUIDO when
  // that total is zero.
  const Currency base = Dados.Total != Currency() ? Dados.Total : FinValor(cab, QStringLiteral("VALORLIQUIDO"));
  const TPECXParametros* par = ParametrosPecuno();
  NumeroGerados = 0;
  const int n = Parcelas.Count();
  for (int i = 1; i <= n; ++i) {
    TParcelaFinanceiro* p = Parcelas.Parcela(i);
    // The entry object is shared by the instalments, so the previous one's values are cleared
    // before the next is filled.
    InsLan()->LimpaValores();
    GeraLancamentoParcela(p, cab, Dados.JurosValorOp1, Dados.Historico, Dados.TransfFat, Dados.Saldo);
    Currency valor(p->Valor);
    // The tax is taken out again with the signs of AjustaPrimeiraParcela reversed. Only this copy
    // changes; the cost shares below still use the instalment's full value.
    if (i == 1) {
      if (FinPreenchido(tmv, tipo::CODTRBRATEIOLAN))
        valor -= TributoPrimeiraParcela;
      if (FinPreenchido(tmv, tipo::CODTRB1RATEIOLAN))
        valor += TributoPrimeiraParcela;
    }
    if (FServicos)
      RateioTrbRetido.RateiaServicos(i == n, p->Vencimento, totalTributos, valor);
    else
      RateioTrbRetido.RateiaTributos(i == n, p->Vencimento, totalTributos, valor);
    // The value 4 switches the spreading off, in which case GeraFinanceiroMovimento does not even
    // open the share rows.
    if (par->ObrigUsarRatCCu != 4)
      RateiaLancamento(Dados.RatCCusto, QStringLiteral("CCU"), base, Currency(p->Valor), {QStringLiteral("CODCCUSTO")});
    if (par->ObrigUsarRatDep != 4)
      RateiaLancamento(Dados.RatDepto, QStringLiteral("DEP"), base, Currency(p->Valor),
                       {QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")});
  }
  // Runs once the entries exist, and also when there were no instalments at all.
  AtualizaMovimento(cab, Dados.Agrupado, true);
  return n;
}

// The movement's reads of one generation by its identifier: the generator's own queries,
// reopened on the same columns, closed again when it ends; a generation started within it
// opens queries of its own.
struct TFinanceiro::TLeituraMovimento {
  // Proprias is set from the flag before the body raises it, so the outermost reader alone owns
  // the generator's queries and a nested one sees the flag already up.
  explicit TLeituraMovimento(TFinanceiro& F) : Financeiro(F), Proprias(!F.FLendoMovimento) { F.FLendoMovimento = true; }
  ~TLeituraMovimento()
  {
    if (!Proprias)
      return;
    Financeiro.FLendoMovimento = false;
    for (auto& q : Financeiro.FLeiturasMovimento) {
      if (!q || !q->Active())
        continue;
      // Nothing may escape a destructor. A query that fails to close is dropped, and Abre creates
      // a new one for that slot next time.
      try {
        q->Close();
      } catch (...) {
        q.reset();
      }
    }
  }
  // Opens a read and keeps ownership of it, so the pointer returned is for use only while this
  // object lives. Indice names the slot reused between generations, and a nested reader ignores
  // it.
  TQXSQuery* Abre(int Indice, const QString& SQL, const QVariantList& Valores, bool RequestLive = false)
  {
    if (!Proprias) {
      Outras.push_back(OpenSQLQuery(SQL, Valores, RequestLive));
      return Outras.back().get();
    }
    // RequestLive has effect only when the slot's query is first created, so a slot has to be used
    // with the same setting every time.
    std::unique_ptr<TQXSQuery>& q = Financeiro.FLeiturasMovimento[Indice];
    if (!q) {
      q = CreateSQLQuery(SQL, {}, RequestLive);
      q->KeepDefaultFields = true;
    }
    q->Close();
    PrepareSQLDataSet(q.get(), SQL, Valores);
    q->Open();
    return q.get();
  }
  TFinanceiro& Financeiro;
  const bool Proprias;
  std::vector<std::unique_ptr<TQXSQuery>> Outras;
};

int TFinanceiro::GeraFinanceiroMovimento(int IdMovimento, bool GeraAdiantamento, bool UsaParcelasContrato,
                                         bool Agrupado, Currency Total, const QDate& DataFixa)
{
  const int coligada = QXSApplication()->GetCodColigada();
  QString hint;
  GetNoLockHint(hint);
  const QVariantList chave{coligada, IdMovimento};
  // Declared before the data that points to its queries, which stay open until this method
  // returns.
  TLeituraMovimento leitura(*this);
  TQXSQuery* cabecalho = leitura.Abre(0,
                                      QStringLiteral("SELECT * FROM TMOV") + hint +
                                          QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                      chave, true);
  TQXSQuery* itens = leitura.Abre(1,
                                  QStringLiteral("SELECT * FROM TITMMOV") + hint +
                                      QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV"),
                                  chave);
  // the movement's taxes with each tax's revenue code, which the withheld ones take
  TQXSQuery* tributosMov =
      leitura.Abre(2,
                   QStringLiteral("SELECT T.*, D.CODRECEITA AS QX_CODRECEITA FROM TTRBMOV T") + hint +
                       QStringLiteral(" LEFT JOIN DTRIBUTO D ON D.CODCOLIGADA = T.CODCOLIGADA AND D.CODTRB = "
                                      "T.CODTRB WHERE T.CODCOLIGADA = :1 AND T.IDMOV = :2 AND T.NSEQITMMOV = 0"),
                   chave);
  // the item taxes only for a type that lists taxes per item, the only one that reads them
  const TTMV* tmv = CacheTMV()->GetTMV(FinTexto(cabecalho, QStringLiteral("CODTMV")));
  // Left null when the type lists no item taxes. With an unknown type the rows are read anyway,
  // and ValidaMovimento raises for it later.
  TQXSQuery* tributosItem = nullptr;
  if (!tmv || tmv->NumTributosItem() > 0)
    tributosItem = leitura.Abre(3,
                                QStringLiteral("SELECT * FROM TTRBMOV") + hint +
                                    QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV <> 0"),
                                chave);
  // the shares only where the company spreads entries by them
  const TPECXParametros* par = ParametrosPecuno();
  TQXSQuery *ratCCusto = nullptr, *ratDepto = nullptr;
  if (par->ObrigUsarRatCCu != 4)
    ratCCusto = leitura.Abre(4,
                             QStringLiteral("SELECT * FROM TMOVRATCCU") + hint +
                                 QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                             chave);
  if (par->ObrigUsarRatDep != 4)
    ratDepto = leitura.Abre(5,
                            QStringLiteral("SELECT * FROM TMOVRATDEP") + hint +
                                QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                            chave);
  if (cabecalho->IsEmpty())
    throw Exception(QStringLiteral("Movimento Id. %1 não encontrado!").arg(IdMovimento));
  // the payments only for a type whose instalments come from them
  std::unique_ptr<TQXSQuery> pagamentos;
  if (tmv && FinCampoInteiro(tmv, tipo::EDITARFORMAPAGAMENTO) == 1)
    pagamentos = PagamentosMovimento(chave);
  TDados d;
  d.Cabecalho = cabecalho;
  d.Itens = itens;
  d.Pagamentos = pagamentos.get();
  d.TributosMov = tributosMov;
  d.TributosItem = tributosItem;
  d.RatCCusto = ratCCusto;
  d.RatDepto = ratDepto;
  d.GeraAdiantamento = GeraAdiantamento;
  d.UsaParcelasContrato = UsaParcelasContrato;
  d.Agrupado = Agrupado;
  d.Total = Total;
  d.DataBaseFixa = DataFixa;
  const int n = GeraLancamentosLidos(d);
  // The header is still in edit when the generation set marks on it. Otherwise there is nothing to
  // write.
  if (cabecalho->State() == dsEdit || cabecalho->State() == dsInsert) {
    // only the marks changed: they are written alone, by a statement made once
    static const char* const marcas[] = {"GEROUFATURA",    "NUMEROLCTGERADO",    "NUMEROLCTABERTO",
                                         "IDMOVLCTPECUNO", "FLAGAGRUPADOPECUNO", "STATUS"};
    // Built once from the table above: GEROUFATURA = :1 up to STATUS = :6, then the company as :7
    // and the movement as :8. The values below must follow the same order.
    static const QString sql = [] {
      QStringList sets;
      for (const char* m : marcas)
        sets << QStringLiteral("%1 = :%2").arg(QLatin1String(m)).arg(sets.size() + 1);
      return QStringLiteral("UPDATE TMOV SET %1 WHERE CODCOLIGADA = :%2 AND IDMOV = :%3")
          .arg(sets.join(QStringLiteral(", ")))
          .arg(sets.size() + 1)
          .arg(sets.size() + 2);
    }();
    QVariantList valores;
    valores.reserve(int(std::size(marcas)) + 2);
    // The marks are collected before Cancel, which discards the pending edit that holds them.
    for (const char* m : marcas)
      valores << cabecalho->FieldByNameLatin1(m)->Value();
    cabecalho->Cancel();
    valores << coligada << IdMovimento;
    ExecSQLCommand(sql, valores);
  }
  // the marks leave the stored service value as read
  const TField* servico = cabecalho->FieldByName(QStringLiteral("VALORSERVICO"));
  // Stored after the generation because Limpa clears it at the start of each run.
  FValorServicoLido = servico->IsNull() ? QVariant(0) : QVariant(servico->AsFloat());
  return n;
}

int TFinanceiro::GeraLancamentosLidos(const TDados& Dados)
{
  const TField* servico = Dados.Cabecalho->FieldByName(QStringLiteral("VALORSERVICO"));
  // Tells the generation whether the service value read is null or zero; the earlier state comes
  // back on leaving, also when it raises.
  const QScopedValueRollback zero(FServicoZeroLido, servico->IsNull() || servico->AsFloat() == 0);
  return GeraLancamentosParcelas(Dados);
}

// Takes Dados by value, so replacing the payments and dropping the shares below does not alter the
// caller's structure. The datasets themselves are still the caller's, and their cursors move.
int TFinanceiro::GeraFinanceiroMovimentoLido(TDados Dados)
{
  TDataSet* cab = Dados.Cabecalho;
  const int idMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  if (cab->IsEmpty())
    throw Exception(QStringLiteral("Movimento Id. %1 não encontrado!").arg(idMov));
  // the payments are read only for a type whose instalments come from them
  std::unique_ptr<TQXSQuery> pagamentos;
  const TTMV* tmv = CacheTMV()->GetTMV(FinTexto(cab, QStringLiteral("CODTMV")));
  // Payments passed by the caller are ignored; they are read here or left out, according to the
  // type. The query must live until the generation ends, as Dados only points to it.
  Dados.Pagamentos = nullptr;
  if (tmv && FinCampoInteiro(tmv, tipo::EDITARFORMAPAGAMENTO) == 1) {
    pagamentos = PagamentosMovimento({QXSApplication()->GetCodColigada(), idMov});
    Dados.Pagamentos = pagamentos.get();
  }
  const TPECXParametros* par = ParametrosPecuno();
  // Shares the company does not use are dropped even if the caller supplied them, matching what
  // GeraFinanceiroMovimento leaves unopened.
  if (par->ObrigUsarRatCCu == 4)
    Dados.RatCCusto = nullptr;
  if (par->ObrigUsarRatDep == 4)
    Dados.RatDepto = nullptr;
  // Has an effect only when the caller runs inside an operation that keeps its readings.
  LeCliForDoCabecalho(cab, Dados.Agrupado);
  const int n = GeraLancamentosLidos(Dados);
  // the marks the generation set are written through the caller's header, which stays current
  if (cab->State() == dsEdit || cab->State() == dsInsert)
    cab->Post();
  const TField* servico = cab->FieldByName(QStringLiteral("VALORSERVICO"));
  FValorServicoLido = servico->IsNull() ? QVariant(0) : QVariant(servico->AsFloat());
  return n;
}

}  // namespace financeiromov
