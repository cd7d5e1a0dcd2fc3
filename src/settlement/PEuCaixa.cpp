/*
 * Takes a cheque through its life beside the entries it pays: whether an entry may have one, its
 * value, its default fields, its number and date, and the write back into the entry. The functions
 * keep no state of their own and work on the rows where the caller's datasets stand, so the cursor
 * position is part of their input. Cheque values are worked out through ValorLancamentoCheque,
 * which picks the date and hands over to ValorLancamentoNaData. A refusal is an exception whose
 * text is meant for the user. Default texts carry tags that stay unexpanded until
 * FinalizaChequeLancamento, which also sets the sign of the value, so it comes after the defaults
 * and the value.
 */
#include "PEuCaixa.h"
#include "MDuUtil.h"
#include "PEDadosApp.h"
#include "PEuCalc.h"
#include "PEuDatas.h"
#include "PEuHistorico.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "PEuNumDoc.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFormat.h"
#include "QXSRound.h"
#include "XCxCampos.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>

namespace {

// Moves the dataset's cursor when the entry is found, so callers that walk a list save a bookmark
// first. Text that is not a number becomes 0 and is searched as entry 0.
bool LocalizaLancamento(TDataSet* D, const QString& IdLan)
{
  return D->Locate(QStringLiteral("IDLAN"), IdLan.trimmed().toInt(), {});
}

// Brazilian separators for messages: with two decimals, 1234.5 reads "1.234,50".
QString TextoValorCheque(Currency V)
{
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(V.ToDouble(), 'f', xcx::Decimais());
}

// Always throws, so the checks that call it need no return after it, and the first rule broken is
// the one reported.
void RecusaCheque(const QString& Mensagem) { throw Exception(Mensagem); }

}  // namespace

// ---------------------------------------------------------------------------
// Whether an entry may take a cheque

void ConsisteEmissaoCheque(TDataSet* Lancamento, int Tipo, int TipoContabil, bool Varios, const QDate& Data)
{
  // The rules run in order and stop at the first refusal. Reordering them changes which message a
  // user sees when an entry breaks several.
  const TPECXParametros* p = ParametrosPecuno();
  // The caller's dataset gives only the key. The row is read again from the table, so edits not
  // yet posted to Lancamento have no part in the checks below.
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                        {xcx::Int(Lancamento, "CODCOLIGADA"), xcx::Int(Lancamento, "IDLAN")});
  TDataSet* L = q.get();
  if (L->IsEmpty())
    RecusaCheque(QStringLiteral("Lançamento não encontrado."));
  const int pagRec = xcx::Int(L, "PAGREC"), status = xcx::Int(L, "STATUSLAN"),
            parcial = xcx::Int(L, "TEMCHEQUEPARCIAL");
  const int idLan = xcx::Int(L, "IDLAN");
  if (pagRec == 1 && Tipo == 2)
    RecusaCheque(QStringLiteral("Não é possível emitir cheques a pagar para lançamentos a receber."));
  if (pagRec == 2 && Tipo == 1)
    RecusaCheque(QStringLiteral("Não é possível efetuar recebimentos via cheque para lançamentos a pagar."));
  TValoresLan valores;
  // The value is taken at Data, or at the application's base date when Data is null. An entry with
  // nothing left to pay on that date is refused even if it has a face value.
  const Currency valor = ValorLancamentoNaData(valores, L, Data);
  if (valor <= Currency())
    RecusaCheque(QStringLiteral("Não é possível emitir cheque com valor zero para um lançamento."));
  if (xcx::Int(L, "CNABSTATUS") > 0 && !p->PermiteChLanRemetido)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para lançamento remetido."));
  // With UsarChqLanBaixado on, an entry of status 1 may take a cheque if it has none yet and is
  // not grouped with others. The two tests further down cover the parameter being off for
  // payables, and receivables through a parameter of their own. A receivable of status 1 therefore
  // needs UsarChqLanBaixadoReceber even when UsarChqLanBaixado is on.
  if (status == 1 && xcx::Val(L, "VALORCHEQUE") > Currency() && p->UsarChqLanBaixado)
    RecusaCheque(QStringLiteral("Não é possível emitir mais de um cheque para lançamento baixado."));
  if (status == 1 && p->UsarChqLanBaixado && Varios)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para mais de um lançamento baixado."));
  const QString baixados = QStringLiteral("Não é possível emitir cheques para lançamentos %1 baixados.");
  if (status == 1 && pagRec == 2 && !p->UsarChqLanBaixado)
    RecusaCheque(baixados.arg(QStringLiteral("A Pagar")));
  if (status == 1 && pagRec == 1 && !p->UsarChqLanBaixadoReceber)
    RecusaCheque(baixados.arg(QStringLiteral("A Receber")));
  if (xcx::Int(L, "NFOUDUP") == 1 || status == 2)
    RecusaCheque(QStringLiteral("Não é possível emitir cheques para lançamentos não baixáveis."));
  // 7 and 12 are the cheque types that linking a cheque copies into STATUSEXTRATO, so they show
  // that the entry already has one. Entries with partial cheques are let through, since they may
  // take more.
  const int extrato = xcx::Int(L, "STATUSEXTRATO");
  if ((extrato == 7 || extrato == 12) && parcial != 1)
    RecusaCheque(QStringLiteral("Não é possível emitir cheques para lançamentos que já estão com cheques."));
  // VALORCHEQUE holds the running total of the partial cheques. With 60.00 and 40.00 already
  // issued for an entry worth 100.00, nothing remains for another. Abs on both sides keeps the
  // sign out of the comparison.
  if (xcx::Abs(xcx::Val(L, "VALORCHEQUE")) == xcx::Abs(valor) && parcial == 1)
    RecusaCheque(
        QStringLiteral("Não é possível emitir cheque, já foram emitidos cheques totalizando o valor do lançamento."));
  if (parcial == 1 && !ParametroPagRec(pagRec))
    RecusaCheque(
        QStringLiteral("Não é possível emitir cheque parcial para lançamento que já tenha cheque parcial se o "
                       "parâmetro Desvincular Baixa da Compensação do Cheque não estiver marcado."));
  if (xcx::Int(L, "NUMBLOQUEIOS") > 0)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para lançamentos bloqueados para baixa."));
  // The default of 0 matches neither 3 nor 4, the two values tested below. The document type is
  // looked up in the current company, not in the entry's CODCOLIGADA.
  const int devolucao =
      ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                   {CodColigadaAtual(), xcx::Txt(L, "CODTDO")}, 0)
          .toInt();
  if (devolucao == 3 || xcx::Int(L, "IDNOTACREDITO") != 0)
    RecusaCheque(
        QStringLiteral("Não é possível emitir cheque para uma nota de crédito ou para lançamentos vinculados à "
                       "uma nota de crédito."));
  if (xcx::Int(L, "IDDEVOLUCAO") != 0)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para um lançamento de devolução já vinculado."));
  if (devolucao == 4)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para um lançamento de previsão."));
  if (Varios && parcial == 1)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque múltiplo para lançamentos com cheques parciais."));
  // Accounting types 1 and 2 count as one: an entry of type 2 goes with a TipoContabil of 1, while
  // type 0 goes only with 0.
  const auto contabil = [](int T) { return T == 2 ? 1 : T; };
  if (contabil(xcx::Int(L, "TIPOCONTABILLAN")) != contabil(TipoContabil))
    RecusaCheque(QStringLiteral("Todos os lançamentos devem ser do mesmo tipo contábil."));
  if (status == 3)
    RecusaCheque(QStringLiteral("Não é possível vincular cheque para lançamento baixado por acordo."));
  if (xcx::Int(L, "DESCONTADO") == 1)
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para lançamento descontado."));
  if (LanTemRelacaoTipo7ou8(idLan))
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para Letra Reformada"));
  const int classificacao = xcx::Int(L, "CLASSIFICACAO");
  // Starts true, so the tax rule below applies unless reading parameter -17 sets it to false.
  bool darf = true;
  LeParametro(-17, darf);
  // NFOUDUP 2 is exempt from this rule. NFOUDUP 1 does not get this far, as it was refused above
  // whatever its classification.
  if (QList<int>{6, 7, 13, 18, 19, 20, 21}.contains(classificacao) && xcx::Int(L, "NFOUDUP") != 2 && darf)
    RecusaCheque(
        QStringLiteral("Não se pode emitir cheque ou baixar o lançamento ref. \"%1\". Deve ser feita a geração "
                       "automática da DARF através do QX Tabro.")
            .arg(idLan));
  // Asked only for payables that come from a movement; an IDMOV of 0 means there is none to ask
  // about.
  if (pagRec == 2 && xcx::Int(L, "IDMOV") != 0 &&
      !MovimentoNaoBloqueado(xcx::Int(L, "CODCOLIGADA"), xcx::Int(L, "IDMOV")))
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para o lançamento ref. \"%1\" porque o movimento ref. "
                                "\"%2\" (QX Medulon) está bloqueado.")
                     .arg(idLan)
                     .arg(xcx::Int(L, "IDMOV")));
  ValidaMoedasAdiantamentos(L);
}

// Does nothing unless several currencies are in use. The currency comes from the cheque's cash
// account and not from the entries, so the account must be set in the cheque before this check.
void ConsisteMoedaContaCheque(TDataSet* Cheque)
{
  if (!ParametrosPecuno()->UsarMultiplasMoedas)
    return;
  QString moeda;
  GetMoedaContaCaixa(xcx::Int(Cheque, "CODCOLCXA"), xcx::Txt(Cheque, "CODCXA"), moeda);
  if (UsaMoedaEstrangeira(moeda))
    RecusaCheque(QStringLiteral("Não é possível emitir cheque para conta caixa em moeda estrangeira."));
}

// ---------------------------------------------------------------------------
// Values

Currency ValorLancamentoNaData(TValoresLan& Valores, TDataSet* Lancamento, const QDate& Data)
{
  InicializaValoresLan(Valores);
  // A null date falls back to the application's base date, so callers may pass on a cheque date
  // that is not filled in yet.
  const QDate base = Data.isValid() ? Data : PEDadosApp()->GetDataBase();
  return CalculaValorLiquido(Lancamento, nullptr, true, base);
}

// The value is taken at the cheque's date, or at its due date when the cheque is post-dated, the
// caller asks for it and the due date is set. A cheque dated 01/03 and due 30/03 values the entry
// at 30/03 with ConsiderarVencimento and at 01/03 without it.
Currency ValorLancamentoCheque(TDataSet* Lancamento, TDataSet* Cheque, bool ConsiderarVencimento, TValoresLan& Valores)
{
  QDate data = xcx::Dt(Cheque, "DATA");
  if (xcx::Int(Cheque, "PREDATADO") == 1 && ConsiderarVencimento && xcx::Dt(Cheque, "DATAVENCIMENTO").isValid())
    data = xcx::Dt(Cheque, "DATAVENCIMENTO");
  TField* cotacao = Cheque->FindField(QStringLiteral("COTACAOINCLUSAO"));
  // COTACAOINCLUSAO may be absent from the cheque's dataset, hence FindField and the null test. A
  // quote of zero or less counts as not given.
  if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento && cotacao && !cotacao->IsNull() && cotacao->AsFloat() > 0) {
    // The calculation works from the entry's row, so the cheque's quote has to be there first.
    // This changes the caller's dataset: asking for a value can leave the entry edited and not
    // posted.
    xcx::Edita(Lancamento);
    xcx::C(Lancamento, "COTACAOBAIXA")->SetAsFloat(cotacao->AsFloat());
  }
  return ValorLancamentoNaData(Valores, Lancamento, data);
}

// Adds up every row of the dataset and puts the cursor back on the row it came from. An empty
// dataset gives zero.
Currency SomaValorLancamentosCheque(TDataSet* Lancamentos, TDataSet* Cheque, bool ConsiderarVencimento)
{
  Currency soma;
  const TBookmark atual = Lancamentos->GetBookmark();
  for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next()) {
    TValoresLan v;
    soma += ValorLancamentoCheque(Lancamentos, Cheque, ConsiderarVencimento, v);
  }
  if (Lancamentos->BookmarkValid(atual))
    Lancamentos->GotoBookmark(atual);
  return soma;
}

// Modo picks the entries: 20 takes the current row and ignores Lista, 10 takes the whole list, and
// 30 takes the entries of the list that share the first one's CODCFO and CODCOLCFO. Other modes
// give zero. With a list 5, 8, 9 where 8 belongs to another CODCFO, mode 30 adds 5 and 9.
Currency ValorChequeLancamentos(const QStringList& Lista, TDataSet* Lancamentos, TDataSet* Cheque, int Modo,
                                bool ConsiderarVencimento)
{
  // the income tax withheld at payment is worked out again at the cheque's date
  const TPECXParametros* p = ParametrosPecuno();
  // Concerns only the row the dataset stands on at the call, before the list is walked. An
  // IMPOSTOEDITADO of 1 or 3 leaves that row's tax as it is.
  if ((p->DataGeracaoIRRF == 4 || p->DataGeracaoIRRFPJ == 4) && ParametroPorTipoPessoa(Lancamentos) == 4) {
    const int editado = xcx::Int(Lancamentos, "IMPOSTOEDITADO");
    if (editado != 1 && editado != 3) {
      TLancamento lancamento(Lancamentos);
      Currency irrf, deducao;
      QChar pessoa;
      lancamento.CalculaIRRF(Lancamentos, irrf, xcx::Dt(Cheque, "DATA"), true, pessoa, deducao);
    }
  }
  Currency total;
  TValoresLan v;
  if (Modo == 20)
    return ValorLancamentoCheque(Lancamentos, Cheque, ConsiderarVencimento, v);
  if (Modo != 10 && Modo != 30)
    return total;
  TBookmark volta = Lancamentos->GetBookmark();
  QString cfo;
  int colCfo = 0;
  // The first entry of the list sets the CODCFO the others must match; with an empty list the
  // current row does. The bookmark is taken again here, so in this mode the cursor ends on that
  // reference row and not where the caller had it.
  if (Modo == 30) {
    if (!Lista.isEmpty())
      LocalizaLancamento(Lancamentos, Lista.first());
    cfo = xcx::Txt(Lancamentos, "CODCFO");
    colCfo = xcx::Int(Lancamentos, "CODCOLCFO");
    volta = Lancamentos->GetBookmark();
  }
  for (const QString& id : Lista) {
    // An entry that is not in the dataset is passed over without an error and adds nothing to the
    // total.
    if (!LocalizaLancamento(Lancamentos, id))
      continue;
    if (Modo == 30 && (xcx::Txt(Lancamentos, "CODCFO") != cfo || xcx::Int(Lancamentos, "CODCOLCFO") != colCfo))
      continue;
    total += ValorLancamentoCheque(Lancamentos, Cheque, ConsiderarVencimento, v);
  }
  if (Lancamentos->BookmarkValid(volta))
    Lancamentos->GotoBookmark(volta);
  return total;
}

// The current row chooses the way: what is left of an entry with partial cheques, the settled
// amount for an entry of status 1 when the parameter allows cheques on those, or else the value by
// mode. The cursor must therefore stand on an entry of the list before the call.
void AtribuiValorCheque(const QStringList& Lista, TDataSet* Cheque, TDataSet* Lancamentos, bool ConsiderarVencimento,
                        bool Parcial, int Modo)
{
  Currency valor;
  if (Lista.size() == 1 && xcx::Int(Lancamentos, "TEMCHEQUEPARCIAL") == 1)
    valor = ValorRestanteChequeParcial(Cheque, Lancamentos, Parcial, ConsiderarVencimento);
  else if (ParametrosPecuno()->UsarChqLanBaixado && xcx::Int(Lancamentos, "STATUSLAN") == 1) {
    if (!Lista.isEmpty()) {
      // Takes in all entries that share the first one's IDXCX, not only those in the list. If
      // entries 10 and 11 were settled together for 30.00 and 70.00, a list holding just 10 gives
      // 100.00. No rows or a null sum gives zero.
      const QVariant v =
          ExecSQLValor(QStringLiteral("SELECT SUM(VALORBAIXADO) FROM FLAN WHERE CODCOLIGADA = :1 AND "
                                      "IDXCX IN (SELECT IDXCX FROM FLAN WHERE CODCOLIGADA = :2 AND "
                                      "IDLAN = :3)"),
                       {CodColigadaAtual(), CodColigadaAtual(), Lista.first().trimmed().toInt()}, QVariant());
      valor = v.isNull() ? Currency() : Currency(v.toDouble());
    }
  } else
    valor = ValorChequeLancamentos(Lista, Lancamentos, Cheque, Modo, ConsiderarVencimento);
  xcx::Edita(Cheque);
  // Written as calculated. The negative sign of an issued cheque is put on later, by
  // FinalizaChequeLancamento.
  xcx::C(Cheque, "VALOR")->SetAsCurrency(valor);
}

// What the entry can still take in cheques: a value of 100.00 with 60.00 in VALORCHEQUE leaves
// 40.00. For a first partial cheque VALORCHEQUE may be null, and the whole value remains. When
// neither the cheque nor the entry is partial the answer is zero, which does not mean that the
// entry is used up.
Currency ValorRestanteChequeParcial(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, bool ConsiderarVencimento)
{
  if (!Parcial && xcx::Int(Lancamento, "TEMCHEQUEPARCIAL") != 1)
    return Currency();
  TValoresLan v;
  Currency resto = ValorLancamentoCheque(Lancamento, Cheque, ConsiderarVencimento, v);
  TField* f = Lancamento->FindField(QStringLiteral("VALORCHEQUE"));
  if (f && !f->IsNull())
    resto -= xcx::Abs(f->AsCurrency());
  return resto;
}

// Compares rounded amounts, so fractions below the currency's decimals cannot cause a refusal. The
// cheque's value is taken without its sign because issued cheques are stored as negative amounts.
void ConsisteValorCheque(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, int Tipo, bool ConsiderarVencimento)
{
  TValoresLan v;
  const Currency doLancamento = xcx::Arredonda(ValorLancamentoCheque(Lancamento, Cheque, ConsiderarVencimento, v));
  const Currency doCheque = xcx::Arredonda(xcx::Abs(xcx::Val(Cheque, "VALOR")));
  // A partial cheque for the full value is a contradiction. It has an exception type of its own,
  // which lets a caller tell it from the other refusals.
  if (Parcial && doLancamento == doCheque)
    throw EValorChqParcial(
        QStringLiteral("Este cheque não poderá ser um cheque parcial. O valor do cheque é igual ao "
                       "valor líquido do lançamento."));
  if (Parcial || xcx::Int(Lancamento, "TEMCHEQUEPARCIAL") == 1) {
    const Currency resto =
        xcx::Arredonda(ValorRestanteChequeParcial(Cheque, Lancamento, Parcial, ConsiderarVencimento));
    // The cheque is cut to what remains before the refusal is thrown. With 40.00 left and a cheque
    // of 50.00, VALOR already holds 40.00 when the caller sees the exception, so a second try can
    // pass this test.
    if (resto < doCheque) {
      xcx::Edita(Cheque);
      xcx::C(Cheque, "VALOR")->SetAsCurrency(resto);
      RecusaCheque(
          QStringLiteral("O valor do cheque não poderá ser superior ao valor líquido do lançamento subtraído do "
                         "somatório dos cheques já emitidos."));
    }
  }
  if (xcx::Val(Cheque, "VALOR") == Currency())
    throw EValorCheque(QStringLiteral("Não é possível emitir cheque com valor zero para um lançamento."));
  // The limits apply to issued cheques, Tipo 2; received ones are done here.
  if (Tipo != 2)
    return;
  // A maximum of zero means no upper limit. Amounts equal to either limit are accepted.
  const Currency minimo(ParametrosPecuno()->ValorMinCheque), maximo(ParametrosPecuno()->ValorMaxCheque);
  if (doCheque < minimo)
    RecusaCheque(QStringLiteral("O valor do cheque (%1) é menor que o mínimo permitido (%2)")
                     .arg(TextoValorCheque(doCheque), TextoValorCheque(minimo)));
  if (maximo > Currency() && doCheque > maximo)
    RecusaCheque(QStringLiteral("O valor do cheque (%1) é maior que o máximo permitido (%2)")
                     .arg(TextoValorCheque(doCheque), TextoValorCheque(maximo)));
}

// ---------------------------------------------------------------------------
// Defaults of a new cheque

void InicializaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, int Tipo)
{
  // Unlike the functions that change an existing cheque, this one does not call Edita, so the
  // caller hands over a cheque already in insert or edit state.
  const TPECXParametros* p = ParametrosPecuno();
  xcx::C(Cheque, "CONTABIL")->SetAsInteger(0);
  if (p->UsarChequePre)
    xcx::C(Cheque, "PREDATADO")->SetAsInteger(0);
  xcx::C(Cheque, "TIPOCUSTODIA")->SetAsInteger(0);
  QDate data;
  // Tipo 1 is a received cheque, stored as TIPO 12, and Tipo 2 an issued one, stored as TIPO 7.
  // Later steps go by these stored values. A different Tipo sets no TIPO, history or payee and
  // ends with the base date.
  if (Tipo == 1) {
    data = GetDataPorTipo(Lancamento, p->DataChequeReceber, true);
    xcx::C(Cheque, "TIPO")->SetAsInteger(12);
    xcx::C(Cheque, "HISTORICO")->SetAsString(p->DefaultHistCheRec);
    // A tag, not a name: MontaHistoricoCheque turns [FIL] into the branch's name and [NOM] into
    // the name in FCFO when the cheque is finished.
    xcx::C(Cheque, "NOMINAL")->SetAsString(QStringLiteral("[FIL]"));
  } else if (Tipo == 2) {
    data = GetDataPorTipo(Lancamento, p->DataCheque, true);
    xcx::C(Cheque, "TIPO")->SetAsInteger(7);
    xcx::C(Cheque, "HISTORICO")->SetAsString(p->DefaultHistCheEmi);
    xcx::C(Cheque, "NOMINAL")->SetAsString(QStringLiteral("[NOM]"));
  }
  xcx::SetDt(Cheque, "DATA", data.isValid() ? data : PEDadosApp()->GetDataBase());
  if (p->UsarDepartamento)
    xcx::C(Cheque, "CODDEPARTAMENTO")->SetValue(xcx::C(Lancamento, "CODDEPARTAMENTO")->Value());
  xcx::C(Cheque, "CODCCUSTO")->SetValue(xcx::C(Lancamento, "CODCCUSTO")->Value());
  xcx::C(Cheque, "CODFILIAL")->SetValue(xcx::C(Lancamento, "CODFILIAL")->Value());
  // The account and its company code form one key and are copied together, or not at all when the
  // entry has no account.
  if (!xcx::Txt(Lancamento, "CODCXA").trimmed().isEmpty()) {
    xcx::C(Cheque, "CODCOLCXA")->SetValue(xcx::C(Lancamento, "CODCOLCXA")->Value());
    xcx::C(Cheque, "CODCXA")->SetValue(xcx::C(Lancamento, "CODCXA")->Value());
  }
}

// Copies bank, branch and account from the payment data the entry points to by CODCFO and IDPGTO.
// Without such a row the cheque stays as it was, phone and town included.
void PreencheDadosBancariosEmitente(TDataSet* Cheque, TDataSet* Lancamento)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT NUMEROBANCO, CODIGOAGENCIA, CONTACORRENTE, DIGITOAGENCIA, DIGITOCONTA "
                                  "FROM FDADOSPGTO WHERE CODCOLIGADA=:1 AND CODCFO=:2 AND IDPGTO=:3 "),
                   {xcx::Int(Lancamento, "CODCOLCFO"), xcx::Txt(Lancamento, "CODCFO"), xcx::Int(Lancamento, "IDPGTO")});
  if (q->IsEmpty())
    return;
  TDataSet* d = q.get();
  xcx::C(Cheque, "CODIGOBANCO")->SetAsString(xcx::Txt(d, "NUMEROBANCO"));
  // The check digit is joined on without a separator: branch 1234 with digit 5 becomes 12345.
  xcx::C(Cheque, "CODIGOAGENCIA")->SetAsString(xcx::Txt(d, "CODIGOAGENCIA") + xcx::Txt(d, "DIGITOAGENCIA"));
  xcx::C(Cheque, "CONTACORRENTE")->SetAsString(xcx::Txt(d, "CONTACORRENTE") + xcx::Txt(d, "DIGITOCONTA"));
  // The join needs a matching town. If CODMUNICIPIO has no match there is no row, and the phone is
  // not filled either.
  auto f = OpenSQLQuery(QStringLiteral("SELECT F.TELEFONE, G.NOMEMUNICIPIO FROM FCFO F, GMUNICIPIO G WHERE "
                                       "F.CODCOLIGADA = :1 AND F.CODCFO = :2 AND F.CODMUNICIPIO = G.CODMUNICIPIO"),
                        {xcx::Int(Lancamento, "CODCOLCFO"), xcx::Txt(Lancamento, "CODCFO")});
  if (f->IsEmpty())
    return;
  xcx::C(Cheque, "TELEMITENTE")->SetAsString(xcx::Txt(f.get(), "TELEFONE"));
  xcx::C(Cheque, "PRACACHEQUE")->SetAsString(xcx::Txt(f.get(), "NOMEMUNICIPIO"));
}

// Outside mode 10 the current row supplies the bank data. In mode 10 the entries of the list are
// compared with the first one, since a single payee or bank account can be filled in only when
// they agree.
void InicializaChequeLista(const QStringList& Lista, TDataSet* Cheque, TDataSet* Lancamentos, int Modo, int Tipo)
{
  InicializaChequeLancamento(Cheque, Lancamentos, Tipo);
  if (Modo != 10) {
    PreencheDadosBancariosEmitente(Cheque, Lancamentos);
    return;
  }
  const TBookmark atual = Lancamentos->GetBookmark();
  bool referencia = false, outroCfo = false, outroPgto = false;
  QString cfo;
  int pgto = 0;
  TBookmark ultimo;
  bool achou = false;
  for (int i = 0; i < Lista.size(); ++i) {
    if (!LocalizaLancamento(Lancamentos, Lista.at(i)))
      continue;
    // Only the first item of the list can be the reference. If that entry is not in the dataset,
    // the others are not compared and no bank data is filled.
    if (i == 0) {
      referencia = true;
      cfo = xcx::Txt(Lancamentos, "CODCFO");
      pgto = xcx::Int(Lancamentos, "IDPGTO");
    } else if (referencia) {
      outroCfo = outroCfo || xcx::Txt(Lancamentos, "CODCFO") != cfo;
      outroPgto = outroPgto || xcx::Int(Lancamentos, "IDPGTO") != pgto;
    }
    ultimo = Lancamentos->GetBookmark();
    achou = true;
  }
  // Entries of different CODCFO have no common payee, so the default tag is removed. With the same
  // CODCFO but a different IDPGTO the payee stays and the bank data is left out.
  if (outroCfo)
    xcx::C(Cheque, "NOMINAL")->Clear();
  else if (!outroPgto && referencia && achou) {
    Lancamentos->GotoBookmark(ultimo);
    PreencheDadosBancariosEmitente(Cheque, Lancamentos);
  }
  if (Lancamentos->BookmarkValid(atual))
    Lancamentos->GotoBookmark(atual);
  if (!outroCfo && !outroPgto && referencia)
    PreencheDadosBancariosEmitente(Cheque, Lancamentos);
}

// The same payee rule for a whole dataset: one entry with another CODCFO is enough to clear
// NOMINAL. It runs after the defaults, which would otherwise put the tag back. Bank data is not
// touched here.
void InicializaChequeDataSet(TDataSet* Cheque, TDataSet* Lancamentos, int Tipo)
{
  InicializaChequeLancamento(Cheque, Lancamentos, Tipo);
  if (Lancamentos->RecordCount() <= 1)
    return;
  const TBookmark atual = Lancamentos->GetBookmark();
  Lancamentos->First();
  const QString primeiro = xcx::Txt(Lancamentos, "CODCFO");
  for (; !Lancamentos->Eof(); Lancamentos->Next())
    if (xcx::Txt(Lancamentos, "CODCFO") != primeiro) {
      xcx::C(Cheque, "NOMINAL")->Clear();
      break;
    }
  if (Lancamentos->BookmarkValid(atual))
    Lancamentos->GotoBookmark(atual);
}

// Applies to received cheques only, where the issuer is the entry's CODCFO. An empty phone or
// person type in the register leaves the cheque's field as it was, and a person type other than F
// is written as 2.
void PreencheEmitenteCheque(TDataSet* Cheque, TDataSet* Lancamento, int Tipo)
{
  if (Tipo != 1)
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT NOME, TELEFONE, PESSOAFISOUJUR FROM FCFO WHERE CODCOLIGADA = :1 AND "
                                       "CODCFO = :2"),
                        {xcx::Int(Lancamento, "CODCOLCFO"), xcx::Txt(Lancamento, "CODCFO")});
  if (q->IsEmpty())
    return;
  xcx::C(Cheque, "NOMEEMITENTE")->SetAsString(xcx::Txt(q.get(), "NOME"));
  if (!xcx::Txt(q.get(), "TELEFONE").isEmpty())
    xcx::C(Cheque, "TELEMITENTE")->SetAsString(xcx::Txt(q.get(), "TELEFONE"));
  const QString pessoa = xcx::Txt(q.get(), "PESSOAFISOUJUR");
  if (!pessoa.isEmpty())
    xcx::C(Cheque, "TIPOINSCRICAOCH")->SetAsString(pessoa == u"F" ? QStringLiteral("1") : QStringLiteral("2"));
}

// Gives the cheque the classification of its entries. One entry, mode 20, passes on its own
// columns; with a list, modes 10 and 30, a column is copied only when all the entries found hold
// the same value.
void CopiaClassificacaoCheque(TDataSet* Cheque, TDataSet* Lancamentos, int Modo, const QStringList& Lista)
{
  const TPECXParametros* p = ParametrosPecuno();
  struct TColuna {
    const char* Nome;
    bool Usa;
  };
  // The arrays and loops below count on eight rows, so a column added here means changing them
  // too.
  const TColuna colunas[] = {{"CODTB1PCN", p->UsarTabOp1},
                             {"CODTB2PCN", p->UsarTabOp2},
                             {"CODTB3PCN", p->UsarTabOp3},
                             {"CODTB4PCN", p->UsarTabOp4},
                             {"CODTB5PCN", p->UsarTabOp5},
                             {"CODCCUSTO", p->UsarCCusto},
                             {"CODDEPARTAMENTO", p->UsarDepartamento},
                             {"CODFILIAL", p->UsarDepartamento}};
  if (Modo == 20) {
    // CODFILIAL is copied in this mode even when its parameter is off; with a list it follows the
    // parameter.
    for (const TColuna& c : colunas)
      if (c.Usa || QLatin1String(c.Nome) == QLatin1String("CODFILIAL"))
        xcx::C(Cheque, c.Nome)->SetValue(xcx::C(Lancamentos, c.Nome)->Value());
    return;
  }
  if (Modo != 10 && Modo != 30)
    return;
  const TBookmark atual = Lancamentos->GetBookmark();
  bool comum[8];
  QVariant anterior[8];
  for (int i = 0; i < 8; ++i)
    comum[i] = colunas[i].Usa;
  bool achou = false;
  for (const QString& id : Lista) {
    if (!LocalizaLancamento(Lancamentos, id))
      continue;
    for (int i = 0; i < 8; ++i) {
      const QVariant v = xcx::C(Lancamentos, colunas[i].Nome)->Value();
      // Each entry is compared with the one before, which is enough because a column once marked
      // as different stays so. For cost centres A, B, B the second entry clears the mark and the
      // third does not bring it back.
      if (achou && comum[i] && colunas[i].Usa && v != anterior[i])
        comum[i] = false;
      anterior[i] = v;
    }
    achou = true;
  }
  // If none of the entries was found there is nothing to copy, and the cheque keeps its own
  // classification.
  if (achou)
    for (int i = 0; i < 8; ++i)
      if (comum[i])
        xcx::C(Cheque, colunas[i].Nome)->SetValue(anterior[i]);
  if (Lancamentos->BookmarkValid(atual))
    Lancamentos->GotoBookmark(atual);
}

// Expands the tags of a cheque's history or payee text from the entry, then passes the result
// through MontaHistoricoLancamento for the entry's own text rules.
QString MontaHistoricoCheque(const QString& Texto, TDataSet* Lancamento)
{
  const auto consulta = [](const QString& Sql, const QVariantList& Valores) {
    return ExecSQLValor(Sql, Valores, QString()).toString();
  };
  const int coligada = CodColigadaAtual();
  struct TMacro {
    QString Nome;
    std::function<QString()> Valor;
  };
  // Each tag holds a function and not a value, so its query runs only when the tag occurs in the
  // text. The functions capture locals by reference, which holds because the list does not outlive
  // this call.
  std::vector<TMacro> macros = {
      {QStringLiteral("[NOM]"),
       [&] {
         return consulta(QStringLiteral("SELECT NOME FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                         {xcx::Int(Lancamento, "CODCOLCFO"), xcx::Txt(Lancamento, "CODCFO")});
       }},
      {QStringLiteral("[FUN]"),
       [&] {
         // The seller comes first; an entry without CODVEN falls back to the employee named by
         // CHAPA.
         const QString ven = xcx::Txt(Lancamento, "CODVEN");
         if (!ven.trimmed().isEmpty())
           return consulta(QStringLiteral("SELECT NOME FROM TVEN WHERE CODCOLIGADA = :1 AND CODVEN = :2"),
                           {coligada, ven});
         return consulta(QStringLiteral("SELECT NOME FROM PFUNC WHERE CODCOLIGADA = :1 AND CHAPA = :2"),
                         {coligada, xcx::Txt(Lancamento, "CHAPA")});
       }},
      {QStringLiteral("[HIS]"), [&] { return xcx::Txt(Lancamento, "HISTORICO").trimmed(); }},
      {QStringLiteral("[FIL]"),
       [&] {
         return consulta(QStringLiteral("SELECT NOME FROM GFILIAL WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                         {coligada, xcx::Int(Lancamento, "CODFILIAL")});
       }},
      {QStringLiteral("[COL]"),
       [&] {
         return consulta(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"),
                         {xcx::Int(Lancamento, "CODCOLIGADA")});
       }},
      {QStringLiteral("[LCT]"), [&] { return QString::number(xcx::Int(Lancamento, "IDLAN")); }},
  };
  // The counter is captured by value, since the functions run after this loop has ended. For 3,
  // tag [TB3] reads table FTB3 by column CODTB3PCN.
  for (int i = 1; i <= 5; ++i)
    macros.push_back(
        {QStringLiteral("[TB%1]").arg(i), [&, i] {
           const QString campo = QStringLiteral("CODTB%1PCN").arg(i);
           TField* f = Lancamento->FindField(campo);
           return consulta(
               QStringLiteral("SELECT DESCRICAO FROM FTB%1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(i).arg(campo),
               {xcx::Int(Lancamento, "CODCOLIGADA"), f && !f->IsNull() ? f->AsString() : QString()});
         }});
  QString r = Texto;
  for (const TMacro& m : macros) {
    // Upper and lower case are the same here, and the first occurrence of each tag is replaced.
    // Tags are handled in list order over the growing text, so a [FIL] brought in by the entry's
    // history through [HIS] is still expanded, while a [NOM] brought in that way is past its turn.
    const int pos = r.indexOf(m.Nome, 0, Qt::CaseInsensitive);
    if (pos >= 0)
      r = r.left(pos) + m.Valor() + r.mid(pos + m.Nome.size());
  }
  QString final;
  MontaHistoricoLancamento(r, Lancamento, xcx::Int(Lancamento, "IDLAN"), final);
  return final;
}

// ---------------------------------------------------------------------------
// Finishing a cheque and writing it into its entries

void FinalizaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, bool VinculaIdLan, bool Varios)
{
  // The last step on the cheque before it is linked. It needs TIPO and VALOR in place, and
  // replaces the tagged texts with their final wording.
  xcx::Edita(Cheque);
  // Issued cheques are stored as negative amounts. Negating the absolute value lets the step be
  // repeated: 150.00 becomes -150.00 and stays so the second time.
  if (xcx::Int(Cheque, "TIPO") == 7)
    xcx::C(Cheque, "VALOR")->SetAsCurrency(-xcx::Abs(xcx::Val(Cheque, "VALOR")));
  // A cheque for several entries has no single IDLAN; those entries point to the cheque through
  // their own IDXCX.
  if (VinculaIdLan && !Varios)
    xcx::C(Cheque, "IDLAN")->SetAsInteger(xcx::Int(Lancamento, "IDLAN"));
  xcx::C(Cheque, "HISTORICO")->SetAsString(MontaHistoricoCheque(xcx::Txt(Cheque, "HISTORICO"), Lancamento));
  xcx::C(Cheque, "NOMINAL")->SetAsString(MontaHistoricoCheque(xcx::Txt(Cheque, "NOMINAL"), Lancamento));
  // A company code without an account is half a key, so it is cleared.
  if (xcx::Txt(Cheque, "CODCXA").isEmpty())
    xcx::C(Cheque, "CODCOLCXA")->Clear();
  // A due date already in the cheque is kept; only a missing one is worked out.
  if (!xcx::Dt(Cheque, "DATAVENCIMENTO").isValid())
    DefineVencimentoPreDatado(Cheque, Lancamento);
}

// Only a post-dated cheque keeps a due date, taken from the entry by the configured rule. For the
// rest the field is cleared, even if it had a value.
void DefineVencimentoPreDatado(TDataSet* Cheque, TDataSet* Lancamento)
{
  xcx::Edita(Cheque);
  if (xcx::Int(Cheque, "PREDATADO") == 1)
    xcx::SetDt(Cheque, "DATAVENCIMENTO", GetDataPorTipo(Lancamento, ParametrosPecuno()->VencimDefPreDatado, true));
  else
    xcx::C(Cheque, "DATAVENCIMENTO")->Clear();
}

// Writes the cheque's number, date, account and value into the entry and posts it. Call it after
// FinalizaChequeLancamento: the sign of VALOR makes no difference here, but its amount does.
void VinculaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, bool, bool ConsiderarVencimento)
{
  const TPECXParametros* p = ParametrosPecuno();
  xcx::Edita(Lancamento);
  xcx::C(Lancamento, "NUMEROCHEQUE")->SetValue(xcx::C(Cheque, "NUMERODOCUMENTO")->Value());
  xcx::SetDt(Lancamento, "DATACHEQUE", xcx::Dt(Cheque, "DATA"));
  // Read before TEMCHEQUEPARCIAL is set below, so the first partial cheque still gives the entry
  // its account, and later ones from other accounts do not replace it.
  if (xcx::Int(Lancamento, "TEMCHEQUEPARCIAL") != 1) {
    TField* cxa = xcx::C(Lancamento, "CODCXA");
    // The field may be read-only for the user's form, so the lock is lifted for this write and
    // then put back as it was.
    const bool ro = cxa->ReadOnly;
    cxa->ReadOnly = false;
    cxa->SetValue(xcx::C(Cheque, "CODCXA")->Value());
    cxa->ReadOnly = ro;
    xcx::C(Lancamento, "CODCOLCXA")->SetValue(xcx::C(Cheque, "CODCOLCXA")->Value());
  }
  TValoresLan v;
  if (Parcial) {
    xcx::C(Lancamento, "TEMCHEQUEPARCIAL")->SetAsInteger(1);
    // The total includes this cheque: 60.00 from earlier ones and a cheque stored as -40.00 make
    // 100.00. ValorRestanteChequeParcial and ConsisteEmissaoCheque rely on it.
    const Currency total = xcx::Val(Lancamento, "VALORCHEQUE") + xcx::Abs(xcx::Val(Cheque, "VALOR"));
    xcx::C(Lancamento, "VALORCHEQUE")->SetAsCurrency(total);
    const Currency valor = ValorLancamentoCheque(Lancamento, Cheque, ConsiderarVencimento, v);
    if (xcx::Arredonda(valor) == xcx::Arredonda(total))
      AtribuiValoresLancamento(Lancamento, v);
    if (p->VincDevolucaoVrLiquido && xcx::Val(Lancamento, "VALORDEVOLUCAO") > Currency())
      xcx::C(Lancamento, "VALORDEVOLUCAO")->SetAsCurrency(v.Devolucao);
    // An entry with partial cheques may have several, so it points to no single one.
    xcx::C(Lancamento, "IDXCX")->Clear();
    xcx::C(Lancamento, "CODCOLXCX")->Clear();
  } else {
    TField* cotacao = Cheque->FindField(QStringLiteral("COTACAOINCLUSAO"));
    if (p->UsarMoedaVinculoAdiantamento && cotacao && !cotacao->IsNull() && cotacao->AsFloat() > 0)
      xcx::C(Lancamento, "COTACAOBAIXA")->SetAsFloat(cotacao->AsFloat());
    const Currency valor = ValorLancamentoCheque(Lancamento, Cheque, ConsiderarVencimento, v);
    // Stored rounded and without a sign, while an issued cheque's own VALOR is negative.
    xcx::C(Lancamento, "VALORCHEQUE")->SetAsCurrency(xcx::Arredonda(xcx::Abs(valor)));
    AtribuiValoresLancamento(Lancamento, v);
    xcx::C(Lancamento, "IDXCX")->SetValue(xcx::C(Cheque, "IDXCX")->Value());
    xcx::C(Lancamento, "CODCOLXCX")->SetValue(xcx::C(Cheque, "CODCOLIGADA")->Value());
  }
  // The entry takes the cheque's type, 7 or 12, and ConsisteEmissaoCheque later reads it as a sign
  // that a cheque exists.
  xcx::C(Lancamento, "STATUSEXTRATO")->SetValue(xcx::C(Cheque, "TIPO")->Value());
  // written as the cheque says: the entry's own checks do not run
  const auto antes = Lancamento->BeforePost;
  // The handler belongs to the caller's dataset, which goes on being used after this call, so it
  // is put back both after a successful post and after a failed one.
  Lancamento->BeforePost = nullptr;
  try {
    Lancamento->Post();
  } catch (...) {
    Lancamento->BeforePost = antes;
    throw;
  }
  Lancamento->BeforePost = antes;
}

// For an entry that is already settled: the amount is the one it was settled for, with no new
// calculation at the cheque's date. IDXCX and the account are left alone, and the dataset's
// BeforePost handler does run here.
void VinculaChequeLancamentoBaixado(TDataSet* Cheque, TDataSet* Lancamento, int Tipo)
{
  xcx::Edita(Lancamento);
  xcx::C(Lancamento, "NUMEROCHEQUE")->SetValue(xcx::C(Cheque, "NUMERODOCUMENTO")->Value());
  xcx::C(Lancamento, "VALORCHEQUE")->SetAsCurrency(xcx::Val(Lancamento, "VALORBAIXADO"));
  xcx::SetDt(Lancamento, "DATACHEQUE", xcx::Dt(Cheque, "DATA"));
  xcx::C(Lancamento, "STATUSEXTRATO")->SetAsInteger(Tipo == 1 ? 12 : 7);
  Lancamento->Post();
}

// ---------------------------------------------------------------------------
// Cheque numbers

bool ExisteNumeroCheque(const QString& Numero, const QString& CodCxa, int CodColCxa, int Classe, int IdXCx)
{
  // Classe 1 stands for received cheques, whose numbers are not checked for repetition. Classe 2
  // searches issued cheques of the same account, and other values search both kinds.
  if (Classe == 1)
    return false;
  // the row being checked is no repetition of itself
  if (Classe == 2)
    return ExistsSQL(QStringLiteral("SELECT IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND CODCOLCXA = :2 AND CODCXA = :3 "
                                    "AND NUMERODOCUMENTO = :4 AND ((TIPO = :5 ) OR ( TIPO = :6 AND ECHEQUE = 1)) "
                                    "AND IDXCX <> :7"),
                     {CodColigadaAtual(), CodColCxa, CodCxa, Numero, 7, 1, IdXCx});
  // Electronic cheques are kept under TIPO 1 and 2, so those types count only with ECHEQUE set; 7
  // and 12 count without it.
  return ExistsSQL(QStringLiteral("SELECT IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND CODCOLCXA = :2 AND CODCXA = :3 "
                                  "AND NUMERODOCUMENTO = :4 AND ((TIPO = :5 OR TIPO = :6) OR ( (TIPO = :7 OR TIPO = "
                                  ":8 ) AND ECHEQUE = 1)) AND IDXCX <> :9"),
                   {CodColigadaAtual(), CodColCxa, CodCxa, Numero, 12, 7, 1, 2, IdXCx});
}

// Refuses a number already used in the same cash account, unless the parameter allows repeated
// numbers.
void ConsisteNumeroCheque(TDataSet* Cheque)
{
  if (ParametrosPecuno()->PermitirChNumJaUtilizado)
    return;
  const int tipo = xcx::Int(Cheque, "TIPO");
  int classe = 255;
  // The type codes differ for electronic cheques: TIPO 1 is issued and 2 received there, against 7
  // and 12 for the others. A type outside its pair gets 255, which leads to the widest search.
  if (xcx::Int(Cheque, "ECHEQUE") == 1)
    classe = tipo == 2 ? 1 : tipo == 1 ? 2 : 255;
  else
    classe = tipo == 12 ? 1 : tipo == 7 ? 2 : 255;
  const QString numero = xcx::Txt(Cheque, "NUMERODOCUMENTO");
  if (ExisteNumeroCheque(numero, xcx::Txt(Cheque, "CODCXA"), xcx::Int(Cheque, "CODCOLCXA"), classe,
                         xcx::Int(Cheque, "IDXCX")))
    RecusaCheque(QStringLiteral("Já existe o cheque de número \"%1\" para a conta caixa \"%2\".")
                     .arg(numero, xcx::Txt(Cheque, "CODCXA")));
}

// Pads on the left with zeros when a width is configured and the option is on: with width 6, "123"
// becomes "000123". An empty number stays empty and does not turn into a row of zeros.
void FormataNumeroCheque(QString& Texto)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!Texto.isEmpty() && p->TamNumeroCheque > 0 && p->PreencheNumCheqZerosEsq)
    Texto = PadLeftChar(p->TamNumeroCheque, u'0', Texto);
}

// Only reads the last number of the account and does not reserve the next one. Two calls with no
// update of ULTIMOCHEQUE in between give the same number. An account that has none yet starts at
// 1.
QString ProximoNumeroCheque(int CodColCxa, const QString& CodCxa)
{
  const QString ultimo =
      ExecSQLValor(QStringLiteral("SELECT ULTIMOCHEQUE FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                   {CodColCxa, CodCxa}, QString())
          .toString();
  return ultimo.isEmpty() ? QStringLiteral("1") : IncrementaNumeroDocumento(ultimo, 1);
}

// A Passo of -1 is a signal and not a step back: it takes the next number of the cheque's account,
// so the account must be set first. Other values advance the number already in the cheque, as in a
// run of cheques, and no padding is applied here in that case.
void NumeraCheque(TDataSet* Cheque, int Passo)
{
  QString numero;
  if (Passo == -1) {
    numero = ProximoNumeroCheque(xcx::Int(Cheque, "CODCOLCXA"), xcx::Txt(Cheque, "CODCXA"));
    FormataNumeroCheque(numero);
  } else
    numero = IncrementaNumeroDocumento(xcx::Txt(Cheque, "NUMERODOCUMENTO"), Passo);
  xcx::Edita(Cheque);
  xcx::C(Cheque, "NUMERODOCUMENTO")->SetAsString(numero);
}

// ---------------------------------------------------------------------------
// Working days

QDate DiaUtilCheque(int CodFilial, QString& Motivo, const QDate& Data)
{
  // The holidays depend on the branch, so its calendar is looked up before the date is adjusted.
  // Motivo receives the reason that ConsisteDiaUtilCheque shows.
  QString calendario;
  CalendarioFilial(CodFilial, -1, calendario);
  return AjustaDiaUtil(ParametrosPecuno()->AceitaChequeFimSem, calendario, Motivo, Data);
}

// Refuses the date instead of moving it: a date that the adjustment would change is not acceptable
// for a cheque. Prefixo opens the message, so the caller can say which date is meant.
void ConsisteDiaUtilCheque(int CodFilial, const QString& Prefixo, const QDate& Data)
{
  QString motivo;
  if (DiaUtilCheque(CodFilial, motivo, Data) != Data)
    RecusaCheque(Prefixo + u' ' +
                 QStringLiteral("O dia \"%1\" é %2. ").arg(Data.toString(QStringLiteral("dd/MM/yyyy")), motivo));
}
