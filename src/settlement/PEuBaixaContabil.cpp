/*
 * Turns a settled entry into debit and credit accounting lines and gives it an accounting number
 * and date. GeraContabilBaixa passes the checks of DeveContabilizar, computes the amounts, tries
 * the settlement event, and builds lines from defaults when the event left none. ContabilizaBaixa
 * works through the event alone and hands a failure to the user or to the caller. Both work on the
 * current row of Lan() and on the line datasets of FLan. Both treat a settlement line already
 * present for the entry as proof that it is accounted, so a second run adds nothing.
 */
#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuCalc.h"
#include "PEuContab.h"
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <memory>

// The accounting lines of a settlement built from the account defaults of the cash account,
// the customer/supplier, the entry and the financial parameters, and the settlement's
// accounting number and date.

namespace bc = BaixaCampos;

namespace {

// Also the value a blank currency code is read as, so comparisons against it need no separate test
// for empty text.
const QString kMoedaLocal = QStringLiteral("R$");

// Kinds of default row, as the management apportionment knows them.
enum { kOrigemCaixa = 205, kOrigemLancamento = 208, kOrigemCliFor = 211, kOrigemParametro = 213 };

// The rows of the query as the row set the line builder reads.
std::unique_ptr<TQXSQuery> PadroesContabeis(const QString& Sql, const QVariantList& Valores)
{
  return OpenSQLQuery(Sql, Valores);
}

// Whether D holds a settlement line (INCOUBX 3) of entry IdLan; the cursor stays where it was.
bool TemLinhaBaixa(TDataSet* D, int IdLan)
{
  // No open dataset or no rows counts as no settlement line, which lets the callers go on to
  // generate.
  if (!D || !D->Active() || D->IsEmpty())
    return false;
  // The scroll handler is detached for the scan, otherwise it would run for the rows visited here.
  // It goes back only after the cursor has returned, so the final jump does not trigger it either.
  const TDataSetNotifyEvent rolagem = D->AfterScroll;
  D->AfterScroll = nullptr;
  const TBookmark marca = D->GetBookmark();
  bool achou = false;
  // Next() runs once more after a match, before the condition is tested, so the cursor ends past
  // the row found. Only the flag is meaningful until the bookmark is restored.
  for (D->First(); !D->Eof() && !achou; D->Next())
    achou = bc::Inteiro(D, "INCOUBX") == opBaixaLan && bc::Inteiro(D, "IDLAN") == IdLan;
  if (D->BookmarkValid(marca))
    D->GotoBookmark(marca);
  D->AfterScroll = rolagem;
  return achou;
}

// New accounting lines of the owner's datasets are settlement lines while it lives.
class TLinhasDeBaixa {
public:
  // Saves the owner's current value before replacing it. A null pointer is accepted and turns the
  // object into a no-op.
  explicit TLinhasDeBaixa(int* IncOuBx) : FIncOuBx(IncOuBx), FGuardado(IncOuBx ? *IncOuBx : 0)
  {
    if (FIncOuBx)
      *FIncOuBx = opBaixaLan;
  }
  // Runs on every way out of the scope, including the exceptions thrown by ContabilizaBaixa, so
  // later lines of the owner get their former kind back.
  ~TLinhasDeBaixa()
  {
    if (FIncOuBx)
      *FIncOuBx = FGuardado;
  }
  // A copy would write the saved value back a second time, possibly after someone else had changed
  // it.
  TLinhasDeBaixa(const TLinhasDeBaixa&) = delete;
  TLinhasDeBaixa& operator=(const TLinhasDeBaixa&) = delete;

private:
  // Points into the owner's state and is not owned; the target must outlive this object.
  int* FIncOuBx;
  int FGuardado;
};

}  // namespace

QString TBaixa::MoedaValorOriginal()
{
  const QString moeda = bc::Texto(Lan(), "CODMOEVALORORIGINAL").trimmed();
  return moeda.isEmpty() ? kMoedaLocal : moeda;
}

// Works out the three bases that GeraPartidasBaixa distributes: Liquido for the cash accounts,
// ValorEmissao for the customer/supplier accounts, and Variacao for parameter code 14. The
// components in Valores feed the other parameter codes.
TBaixa::TValoresContabeis TBaixa::ValoresContabeisBaixa(const TValoresLan& Valores)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  TValoresContabeis r;
  r.Valores = Valores;
  // the settlement's components as the entry row holds them after the settlement
  LeValoresLancamento(l, r.Valores);
  // Set after the general read, so it replaces whatever that left in the field, and before the
  // conversion below, which works on the whole structure.
  r.Valores.Adiantamento = bc::Valor(l, "VALORADIANTAMENTO");
  const QString moedaBaixa = FMoedaBaixa.trimmed().isEmpty() ? kMoedaLocal : FMoedaBaixa.trimmed();
  // The date on the row wins; the object's own date serves only while the row has none.
  const QDate baixa = bc::Nulo(l, "DATABAIXA") ? FDataBaixa : bc::Data(l, "DATABAIXA");
  if (moedaBaixa != kMoedaLocal)
    ConverteValoresLancamento(r.Valores, l, baixa, CotacaoMoeda(moedaBaixa, baixa));
  const Currency valorLan = bc::Valor(l, "VALORORIGINAL");
  // An entry in another currency is valued at two dates. If it is worth 500.00 at emission and
  // 520.00 at settlement, ValorEmissao is 500.00 and Variacao 20.00.
  if (MoedaValorOriginal() != kMoedaLocal) {
    const QDate emissao = bc::Data(l, "DATAEMISSAO");
    if (moedaBaixa != kMoedaLocal) {
      // Each amount is rounded before the subtraction, so ValorEmissao plus Variacao gives exactly
      // the rounded value at the settlement date.
      r.ValorEmissao = Arredonda(Currency(valorLan.ToDouble() * CotacaoMoeda(moedaBaixa, emissao)));
      r.Variacao = Arredonda(Currency(valorLan.ToDouble() * CotacaoMoeda(moedaBaixa, baixa))) - r.ValorEmissao;
    } else {
      // the entry's own value at each date: the settled entry's converter would give its
      // settled value at both and the variation would be lost
      r.ValorEmissao = ConverteValorParaMoedaNacional(MoedaValorOriginal(), emissao, valorLan);
      r.Variacao = ConverteValorParaMoedaNacional(MoedaValorOriginal(), baixa, valorLan) - r.ValorEmissao;
    }
  } else {
    // An entry in local currency has no variation. Code 14 then yields zero and its line is
    // cancelled.
    r.ValorEmissao = valorLan;
    r.Variacao = Currency();
  }
  const int extrato = bc::Inteiro(l, "STATUSEXTRATO");
  // Tested first, so for these two statuses the cheque value is the cash base even when a linked
  // currency is filled in.
  if (extrato == 7 || extrato == 12)
    r.Liquido = bc::Valor(l, "VALORCHEQUE");
  else if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
           !bc::Texto(l, "MOEDAVINCULO").trimmed().isEmpty())
    r.Liquido = Arredonda(Currency(bc::Valor(l, "VALORBAIXADO").ToDouble() *
                                   CotacaoMoeda(bc::Texto(l, "MOEDAVINCULO").trimmed(), baixa)));
  else
    // the net value the settlement wrote: its components at the settlement date
    r.Liquido = bc::Valor(l, "VALORBAIXADO");
  return r;
}

// One line on either side is enough. An entry with only a debit line therefore counts as accounted
// and gets no generated credit.
bool TBaixa::TemPartidasContabeis()
{
  const int idLan = bc::Inteiro(Lan(), "IDLAN");
  return TemLinhaBaixa(FLan->LanContDeb, idLan) || TemLinhaBaixa(FLan->LanContCred, idLan);
}

// Writes one side per call: debit for Tipo 1, credit otherwise. One call takes the
// customer/supplier branch with the parameter rows of sign 1, the other the cash branch with those
// of sign -1. For PAGREC 1, value 100, interest 10, discount 5 and net 105, the debits are cash
// 105 and discount 5, the credits customer 100 and interest 10. Both sides total 110, provided the
// percentages add up to 100 and the parameter rows exist.
void TBaixa::GeraPartidasBaixa(int Tipo, const TValoresContabeis& Valores, bool PadraoCliFor)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* destino = Tipo == 1 ? FLan->LanContDeb : FLan->LanContCred;
  if (!destino)
    return;
  if (!destino->Active())
    destino->Open();
  const int coligada = bc::Inteiro(l, "CODCOLIGADA");
  const int idLan = bc::Inteiro(l, "IDLAN");
  const int pagRec = bc::Inteiro(l, "PAGREC");
  // a return linked to an entry is accounted from the other side
  const bool devolucao = EhDevolucaoVinculada(l);
  // Swapping the side swaps the branches below: with PAGREC 1 the debit call normally takes the
  // cash branch, but for a linked return it takes the customer/supplier one.
  const int lado = devolucao ? (pagRec == 1 ? 2 : 1) : pagRec;
  // The customer/supplier rows are stored with the side they have when the entry is included, and
  // a settlement reverses it, so the credit call reads rows of type 1. For a linked return the two
  // reversals cancel out and Tipo is used as it is.
  const int tipoCliFor = devolucao ? Tipo : (Tipo == 1 ? 2 : 1);
  const TValoresLan& v = Valores.Valores;

  // the value and side (+1 customer/supplier side, -1 cash side, 0 none) of a parameter row
  QMap<int, Currency> tributosRetidos;
  // A separate flag, not an empty map, marks the query as done, so an entry without tax rows is
  // not queried again for each code.
  bool tributosLidos = false;
  // Sinal stays 0 for a code not handled here. Such a row matches neither pass of linhasParametro
  // and gives no line.
  const auto valorParametro = [&](int Codigo, int& Sinal) -> Currency {
    Sinal = 0;
    // N counts from 1 while the array counts from 0. The side of an optional value depends on
    // PAGREC, so it is looked up and not fixed here.
    const auto opcional = [&](int N) {
      Sinal = SinalValorOpcional(pagRec, N);
      return v.ValorOp[N - 1];
    };
    // Gives the amount withheld for one fiscal type. The total in v.Tributos is checked first,
    // which spares the query when nothing was withheld.
    const auto retido = [&](int TipoFiscal) {
      Sinal = -1;
      if (v.Tributos <= Currency())
        return Currency();
      if (!tributosLidos) {
        tributosLidos = true;
        // Amounts of the same fiscal type are added up: two taxes of 10.00 and 5.00 with one type
        // give a single 15.00.
        ForEachSQLRecord(
            QStringLiteral("SELECT FTRBLAN.CODCOLIGADA, FTRBLAN.IDLAN, DTRB.TIPOTRIBFISC, FTRBLAN.VALOR FROM FTRBLAN "
                           "(NOLOCK), DTRIBUTO DTRB (NOLOCK) WHERE (FTRBLAN.CODCOLIGADA = :1) AND (FTRBLAN.IDLAN = :2) "
                           "AND (DTRB.CODCOLIGADA = FTRBLAN.CODCOLIGADA) AND (DTRB.CODTRB = FTRBLAN.CODTRB)"),
            {coligada, idLan}, [&](TDataSet* R) {
              tributosRetidos[R->FieldByName(QStringLiteral("TIPOTRIBFISC"))->AsInteger()] +=
                  R->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
            });
      }
      // A type the entry does not have gives a zero value, and the zero line is cancelled later.
      return tributosRetidos.value(TipoFiscal);
    };
    switch (Codigo) {
    case 0: Sinal = 1; return v.Juros;
    case 1: Sinal = -1; return v.Desconto;
    case 2: Sinal = 1; return v.Capitalizacao;
    case 3:
    case 4:
    case 5:
    case 6:
    // Codes 3 to 7 are the optional values 1 to 5: code 3 gives 1 and code 7 gives 5.
    case 7: return opcional(Codigo - 2);
    case 9:
    case 10:
    // The offset changes because code 8 is not an optional value: codes 9 to 11 are the optional
    // values 6 to 8.
    case 11: return opcional(Codigo - 3);
    case 12: Sinal = -1; return v.Devolucao;
    case 13: Sinal = -1; return v.Adiantamento;
    case 14:
      // The direction goes into the sign and the amount is made positive. A variation of -20
      // becomes 20 on the cash side, one of 20 becomes 20 on the customer/supplier side.
      Sinal = Valores.Variacao > Currency() ? 1 : -1;
      return Valores.Variacao < Currency() ? -Valores.Variacao : Valores.Variacao;
    case 15: Sinal = 1; return v.JurosVendor;
    case 16: Sinal = -1; return v.NotaCredito;
    case 17: Sinal = -1; return v.IRRF;
    case 21: Sinal = 1; return v.Multa;
    case 22: Sinal = -1; return v.INSS;
    case 23:
    case 24:
    case 25:
    // Codes 23 to 26 ask for the fiscal types 18 to 21.
    case 26: return retido(Codigo - 5);
    default: return Currency();
    }
  };

  // one line from a default row; false when it was cancelled
  const auto novaLinha = [&](TDataSet* Padrao, Currency Valor, bool SempreGrava, int Origem) {
    // The row is filled in insert state and either posted or cancelled before the closure returns
    // normally, so the next default row starts clean.
    destino->Append();
    for (const char* c : {"CODCONTA", "CODCOLCONTA", "CODHISTP", "COMPLHISTORICO"})
      bc::Campo(destino, c)->SetValue(bc::Campo(Padrao, c)->Value());
    // The parameter decides for all three columns together: they come either from the entry or
    // from the default row, without falling back when the chosen source is blank.
    for (const char* c : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO"})
      bc::Campo(destino, c)->SetValue(p->UsarDadosLanCont ? bc::Campo(l, c)->Value() : bc::Campo(Padrao, c)->Value());
    bc::Campo(destino, "CODCOLIGADA")->SetAsInteger(coligada);
    bc::Campo(destino, "IDLAN")->SetAsInteger(idLan);
    bc::Campo(destino, "INCOUBX")->SetAsInteger(opBaixaLan);
    bc::Campo(destino, "TIPO")->SetAsInteger(Tipo);
    bc::SetValor(destino, "VALOR", Arredonda(Valor));
    // Compares the value after rounding, so an amount that rounds to zero is dropped too.
    // SempreGrava keeps customer/supplier lines even at zero.
    if (!SempreGrava && bc::Valor(destino, "VALOR") <= Currency()) {
      destino->Cancel();
      return;
    }
    destino->Post();
    // The apportionment follows the Post, so it works from a stored line. Its base is the value at
    // emission, whatever amount this line carries.
    if (FLan->LanRat)
      GeraRateioLancContabil(destino, Padrao, FLan->LanRat, FLan->LanRatCCu, Origem, Valores.ValorEmissao);
  };
  // Reads all the parameter rows of this Tipo and keeps those whose value belongs to the branch
  // that asked. The sign is only known after valorParametro has run, so it can't be part of the
  // SQL.
  const auto linhasParametro = [&](int Sinal) {
    const auto q =
        PadroesContabeis(QStringLiteral("SELECT * FROM FPARCONT WHERE CODCOLIGADA = :1 AND TIPO = :2 ORDER BY VALOR"),
                         {coligada, Tipo});
    for (; !q->Eof(); q->Next()) {
      int sinal = 0;
      const Currency valor = valorParametro(bc::Inteiro(q.get(), "VALOR"), sinal);
      if (sinal == Sinal)
        novaLinha(q.get(), valor, false, kOrigemParametro);
    }
  };
  // Splits Base over the default accounts of one cash account by percentage: 60 and 40 on a base
  // of 105 give 63 and 42.
  const auto linhasCaixa = [&](const QVariant& ColCxa, const QVariant& CodCxa, Currency Base) {
    const auto q =
        PadroesContabeis(QStringLiteral("SELECT * FROM FCXACONT WHERE CODCOLIGADA = :1 AND CODCOLCXA = :2 AND "
                                        "CODCXA = :3 AND TIPO = :4 AND MUTUO = :5 ORDER BY IDCXACONT"),
                         {coligada, ColCxa, CodCxa, Tipo, 0});
    for (; !q->Eof(); q->Next())
      novaLinha(q.get(), bc::Valor(q.get(), "PERCENTUAL") * Base / Currency(100), false, kOrigemCaixa);
  };

  if ((Tipo == 1 && lado == 2) || (Tipo == 2 && lado == 1)) {
    // The lines the entry received at its inclusion come first as a model, since they may differ
    // from the customer/supplier defaults. They bring their own amounts and not percentages.
    const auto proprias = PadroesContabeis(
        QStringLiteral("SELECT * FROM ZLANCONT WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPO = :3 AND INCOUBX = :4 "
                       "ORDER BY IDLANCONT"),
        {coligada, idLan, tipoCliFor, opInclusaoLan});
    // PadraoCliFor makes the defaults win even when the entry has lines of its own.
    if (proprias->Eof() || PadraoCliFor) {
      const auto q = PadroesContabeis(
          QStringLiteral("SELECT * FROM FCFOCONT WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3 AND TIPO = "
                         ":4 AND PAGREC = :5 ORDER BY IDCFOCONT"),
          {coligada, bc::Campo(l, "CODCOLCFO")->Value(), bc::Texto(l, "CODCFO"), tipoCliFor, lado});
      for (; !q->Eof(); q->Next())
        novaLinha(q.get(), bc::Valor(q.get(), "PERCENTUAL") * Valores.ValorEmissao / Currency(100), true,
                  kOrigemCliFor);
    } else
      for (; !proprias->Eof(); proprias->Next())
        novaLinha(proprias.get(), bc::Valor(proprias.get(), "VALOR"), true, kOrigemLancamento);
    linhasParametro(1);
  } else {
    // With partial cheques the net value is spread over several statement rows, each with its own
    // cash account, so every row is distributed separately.
    if (bc::Inteiro(l, "TEMCHEQUEPARCIAL") != 0) {
      const auto linhas =
          PadroesContabeis(QStringLiteral(
                               "SELECT * FROM FXCX (NOLOCK) WHERE CODCOLIGADA=:P1 AND IDLAN=:P2 ORDER BY IDXCX"),
                           {coligada, idLan});
      for (; !linhas->Eof(); linhas->Next()) {
        // Outgoing statement rows hold negative values, as InsereExtratoBaixa writes them. The
        // accounting amount must be positive, or novaLinha would cancel the line.
        const Currency valor = bc::Valor(linhas.get(), "VALOR");
        linhasCaixa(bc::Campo(linhas.get(), "CODCOLCXA")->Value(), bc::Texto(linhas.get(), "CODCXA"),
                    valor < Currency() ? -valor : valor);
      }
    } else
      linhasCaixa(bc::Campo(l, "CODCOLCXA")->Value(), bc::Texto(l, "CODCXA"), Valores.Liquido);
    linhasParametro(-1);
  }
}

// Fills the number and the date independently and only while they are empty, so values already on
// the row are kept. The document number is the starting text, and the options below replace it.
void TBaixa::NumeroEDataContabilBaixa()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  TField* numero = bc::Campo(l, "NUMCONTABILBX");
  if (numero->AsString().trimmed().isEmpty()) {
    QString texto = bc::Texto(l, "NUMERODOCUMENTO");
    // A blank column leaves the text chosen so far, so the result falls back to the document
    // number.
    const auto seNaoVazio = [&texto, l](const char* Campo) {
      const QString v = bc::Texto(l, Campo);
      if (!v.trimmed().isEmpty())
        texto = v;
    };
    // Option 2 and values not listed keep the document number.
    switch (p->DefNumContCheque) {
    case 0: seNaoVazio("NUMEROCHEQUE"); break;
    case 1: seNaoVazio("NUMEROCONTABIL"); break;
    case 3:
      if (!bc::Nulo(l, "IDMOV")) {
        const QVariant mov =
            ExecSQLValor(QStringLiteral("SELECT NUMEROMOV FROM TMOV (NOLOCK) WHERE CODCOLIGADA=:P1 AND IDMOV=:P2"),
                         {bc::Inteiro(l, "CODCOLIGADA"), bc::Inteiro(l, "IDMOV")}, QVariant());
        if (!mov.isNull())
          texto = mov.toString();
      }
      break;
    case 4: seNaoVazio("SEGUNDONUMERO"); break;
    case 5: texto = QString::number(bc::Inteiro(l, "IDLAN")); break;
    default: break;
    }
    // Comes after the switch and overrides its choice: an invoiced entry takes the document number
    // of the NFOUDUP 1 entry with the same IDFAT, if there is one.
    if (p->BuscarNumLanFaturado && bc::Inteiro(l, "NFOUDUP") == 2 && !bc::Nulo(l, "IDFAT")) {
      const QVariant fatura = ExecSQLValor(
          QStringLiteral(
              "SELECT NUMERODOCUMENTO FROM FLAN (NOLOCK) WHERE CODCOLIGADA=:P1 AND NFOUDUP=:P2 AND IDFAT=:P3"),
          {bc::Inteiro(l, "CODCOLIGADA"), 1, bc::Inteiro(l, "IDFAT")}, QVariant());
      if (!fatura.isNull())
        texto = fatura.toString();
    }
    // Letters go before the length is adjusted, so the target size applies to the digits alone:
    // NF-123 is passed on as 123.
    if (p->CopiarNumContSemAlfa) {
      QString digitos;
      NumeroDocumentoSoDigitos(texto, digitos);
      texto = digitos;
    }
    QString completo;
    CompletaZerosEsquerda(p->TamNumeroDoc, texto, false, completo);
    // The field may be read-only for the user, and the assignment would then be refused.
    numero->ReadOnly = false;
    numero->SetAsString(completo);
  }
  TField* data = bc::Campo(l, "DATACONTABILIZBX");
  if (data->IsNull()) {
    const int opcao = bc::Inteiro(l, "PAGREC") == 2 ? p->DataContabBx : p->DataContabBxRec;
    const QDate dia = DataContabilizacaoLan(l, opcao, opBaixaLan, bc::Data(l, "DATABAIXA"));
    // Without a valid date the field stays null, so a later run can still fill it.
    if (dia.isValid()) {
      data->ReadOnly = false;
      data->SetAsDateTime(dia.startOfDay());
    }
  }
}

// Answers without changing anything on the row. Both line datasets are required, because
// generation writes one side into each.
bool TBaixa::DeveContabilizar()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  if (!FLan->LanContDeb || !FLan->LanContCred || TemPartidasContabeis())
    return false;
  const int tipo = bc::Inteiro(l, "TIPOCONTABILLAN");
  const int status = bc::Inteiro(l, "STATUSLAN");
  // Accounting type 1 passes with any status, type 2 only with status 1 or 3, and other types
  // never.
  if (!p->IntegracaoQXRatium || !(tipo == 1 || (tipo == 2 && (status == 1 || status == 3))))
    return false;
  if (bc::Inteiro(l, "IDDEVOLUCAO") != 0 && p->TipoContabilizDevol == 1)
    return false;
  // The document type decides whether a zero settlement is skipped; for the other types it goes
  // through.
  if (NaoContabilizaBaixaZero(bc::Texto(l, "CODTDO")) && bc::Valor(l, "VALORBAIXADO") == Currency())
    return false;
  return true;
}

// ValoresAjustados is handed on as PadraoCliFor: true takes the customer/supplier defaults instead
// of the lines the entry got at its inclusion.
void TBaixa::GeraContabilBaixa(bool ValoresAjustados)
{
  if (!DeveContabilizar())
    return;
  // Must stay alive until the last line is written, since lines created by the event routines also
  // depend on the flag it sets.
  const TLinhasDeBaixa linhas(FIncOuBxNovaLinha);
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  const TValoresContabeis valores = ValoresContabeisBaixa(FValoresLan);
  if (p->UsarEventoContab) {
    int evento = 0;
    switch (bc::Inteiro(l, "CLASSIFICACAO")) {
    case 6: evento = p->EventoIRPessoaJurid; break;
    case 7: evento = p->EventoIRPessoaFisica; break;
    case 11: evento = p->EventoINSS; break;
    default: break;
    }
    // With no event configured for the classification, the event already on the row stays in
    // force.
    if (evento != 0)
      bc::Campo(l, "CODEVENTOBAIXA")->SetAsInteger(evento);
  }
  // Holds pointers to the live datasets, so lines generated through it are visible to
  // TemPartidasContabeis straight away.
  TDataSetsContabilLan d;
  d.Lancamento = l;
  d.Debito = FLan->LanContDeb;
  d.Credito = FLan->LanContCred;
  d.Rateio = FLan->LanRat;
  d.RatCCusto = FLan->LanRatCCu;
  d.RatDepto = FLan->LanRatDep;
  d.Tributos = FLan->TrbLan;
  d.Complemento = FLan->LanCompl;
  d.Bolsas = FLan->Bolsa;
  const bool devolucao = EhDevolucao(l);
  if (bc::Inteiro(l, "CODEVENTOBAIXA") != 0)
    BuscaEventosContabeis(GetContabilFinanceiro(okLancamento, -1), d, opBaixaLan, devolucao);
  // Asked again because the event may have produced lines; adding the defaults on top would
  // account the settlement twice.
  if (!TemPartidasContabeis()) {
    if (p->UsarEventoContab && p->TblOpDefaultEvc != 0)
      GeraContabilidadePorTabelaOpcional(d, opBaixaLan, devolucao);
    else {
      GeraPartidasBaixa(1, valores, ValoresAjustados);
      GeraPartidasBaixa(2, valores, ValoresAjustados);
    }
  }
  NumeroEDataContabilBaixa();
}

// The settlement's accounting through its events. A generation that ends with no line is a
// failure like any other: the settlement is refused with the consistency message (or the
// user is shown the error and may add the lines), so the loop always ends.
void TBaixa::ContabilizaBaixa()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  if (!FLan->LanContDeb || !FLan->LanContCred)
    return;
  // These entries leave quietly: having nothing to account is not treated as a failure.
  if (!LancamentoContabilizavel(l) || EhNotaCredito(l) || !BaixaContabilizavel(l, EhDevolucaoVinculada(l)))
    return;
  const TLinhasDeBaixa linhas(FIncOuBxNovaLinha);
  const QString desistiu = QStringLiteral("Contabilização de baixa não foi efetuada.");
  // Shows the accounting beforehand when the parameter asks for it. It is skipped when a statement
  // handler is set and the entry was not paid by cheque.
  if (p->SempreExibeContCh && OnExibeContabilizacao && !(OnContabilizacaoExtrato && !PagoPorCheque(l))) {
    QVariant resposta = bc::Inteiro(l, "STATUSEXTRATO");
    OnExibeContabilizacao(this, resposta);
    if (resposta.toInt() == 2)
      throw Exception(desistiu);
  }
  TDataSetsContabilLan d;
  d.Lancamento = l;
  d.Debito = FLan->LanContDeb;
  d.Credito = FLan->LanContCred;
  d.Rateio = FLan->LanRat;
  d.RatCCusto = FLan->LanRatCCu;
  d.RatDepto = FLan->LanRatDep;
  d.Tributos = FLan->TrbLan;
  d.Complemento = FLan->LanCompl;
  d.Bolsas = FLan->Bolsa;
  // Lines that exist beforehand, including those added in the handler above, skip the event
  // altogether. After a failure the condition is tested again, so lines the user added end the
  // loop.
  while (!TemPartidasContabeis()) {
    try {
      if (bc::Inteiro(l, "CODEVENTOBAIXA") != 0)
        BuscaEventosContabeis(GetContabilFinanceiro(okLancamento, -1), d, opBaixaLan, EhDevolucao(l));
      if (!TemPartidasContabeis())
        throw EContabInclusaoLan(QStringLiteral("A contabilidade do lançamento ref. \"%1\" deve ser preenchida.")
                                     .arg(bc::Inteiro(l, "IDLAN")));
    } catch (const Exception& e) {
      // With nobody to ask, the original exception goes on unchanged, keeping its type.
      if (!OnExibeContabilizacao)
        throw;
      const QString erro = QStringLiteral("Erro na contabilização. (%1)").arg(e.Message());
      // Inside a transaction the handler is not called, so the transaction is not held open while
      // waiting for an answer. The caller gets the error instead.
      if (DefaultConnection()->InTransaction())
        throw Exception(erro);
      // The variant carries the error text in and the answer out. The text converts to 0, so a
      // handler that leaves it untouched causes another attempt.
      QVariant resposta = erro;
      OnExibeContabilizacao(this, resposta);
      if (resposta.toInt() == 2 || resposta.toInt() == 3)
        throw Exception(desistiu);
    }
  }
}
