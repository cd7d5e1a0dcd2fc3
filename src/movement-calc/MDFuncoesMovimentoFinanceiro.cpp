/*
 * Computes the values that movement formulas ask for about financial entries, payment terms,
 * currencies and contract items, and registers each computation under its formula name in
 * CallbacksFinanceirosMovimento. Typically a callback requests its data sets through FinMov,
 * FinItem, FinLan or FinItmCnt, reads the current row with the tolerant Fin readers, runs a query
 * keyed on that row and writes its answer into R. Absent rows, absent columns and nulls mostly
 * turn into 0, an empty text or an empty date instead of an error. Bar codes are built by a
 * billing service that has to be installed beforehand with SetServicosCobranca. The instalment
 * functions share one path: find the first due date, then count the due dates to an end date.
 */
#include "MDFuncoesMovimento.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDServicosCobranca.h"
#include "MDServicosMovimento.h"
#include "MDuUtil.h"
#include "MDuMovUtil.h"
#include "MDuVencimento.h"
#include "PEuCalc.h"
#include "PEuDigito.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSGeneral.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <cmath>

// Financial entry, payment term, currency and contract functions of movement formulas.

namespace {

// One pointer for the whole process, null until SetServicosCobranca is called. Nothing here
// deletes it, so whoever installs a service keeps it alive while formulas run.
TServicosCobranca* FinanceiroCobranca = nullptr;

}  // namespace

// The result may be null; FinCodBarras and FinIPTE test it before calling through it.
TServicosCobranca* ServicosCobranca() { return FinanceiroCobranca; }

// Hands back the previous service so that a caller can restore it after a temporary replacement.
// Passing null uninstalls the current one. Ownership does not change hands in either direction.
TServicosCobranca* SetServicosCobranca(TServicosCobranca* Servicos)
{
  TServicosCobranca* anterior = FinanceiroCobranca;
  FinanceiroCobranca = Servicos;
  return anterior;
}

namespace {

// --- shared helpers

int FinColigada() { return ColigadaContexto(); }
// Number of decimals for amounts; 2 applies when there is no parameter set to ask.
int FinDecValores()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p ? p->NumDecValores() : 2;
}
// Ratios pass through here as well as amounts, so the configured decimals also limit the precision
// of shares such as those of FinProporcaoItem.
double FinArred(double Valor) { return ArredondaValorParametro(FinDecValores(), Valor).ToDouble(); }

TDataSet* FinPapel(TPapelFormula P) { return DadosFormula().DataSet(P); }

// Base of the tolerant readers below: a null, closed or empty data set and an unknown column all
// give nullptr. Because of this, a misspelled column name does not raise an error; it reads as 0,
// empty text or an empty date.
TField* FinCampo(TDataSet* D, const char* Nome)
{
  return D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Nome)) : nullptr;
}
// A stored 0 and a null cannot be told apart here; callers that need the difference use FinNulo.
int FinInteiro(TDataSet* D, const char* Nome)
{
  TField* f = FinCampo(D, Nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}
double FinNumero(TDataSet* D, const char* Nome)
{
  TField* f = FinCampo(D, Nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
QString FinTexto(TDataSet* D, const char* Nome)
{
  TField* f = FinCampo(D, Nome);
  return f ? f->AsString() : QString();
}
// Drops the time part. An invalid QDate stands for "no date", which callers test with isValid().
QDate FinData(TDataSet* D, const char* Nome)
{
  TField* f = FinCampo(D, Nome);
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}
// An absent row or column counts as null, so a test such as "no end date" also holds when there is
// no current record.
bool FinNulo(TDataSet* D, const char* Nome)
{
  TField* f = FinCampo(D, Nome);
  return !f || f->IsNull();
}

double FinParamNumero(const TValorFormula* P, int I) { return P && P[I].Tipo == tvfNumero ? P[I].Numero : 0.0; }
QString FinParamTexto(const TValorFormula* P, int I)
{
  return P && P[I].Tipo == tvfTexto ? TextoDoValor(P[I]) : QString();
}
// The emptiness and validity tests come before the conversion, so DataPackedToDate receives only a
// filled, valid packed date.
QDate FinParamData(const TValorFormula* P, int I)
{
  if (!P || P[I].Tipo != tvfData || DataPackedVazia(P[I].Data) || !DataPackedValida(P[I].Data))
    return QDate();
  return DataPackedToDate(P[I].Data);
}

// An invalid date becomes an empty text, so callers may pass the result of FinData straight in.
QString FinDataCurta(const QDate& D) { return D.isValid() ? FormataDataCurta(DateToDataPacked(D)) : QString(); }

// Reads the first column of the first row. The null test matters for SUM: over no rows it still
// returns one row, holding null, and that has to become 0.
double FinConsultaNumero(const QString& SQL, const QVariantList& Valores)
{
  auto q = OpenSQLQuery(SQL, Valores);
  return q->IsEmpty() || q->Fields(0)->IsNull() ? 0.0 : q->Fields(0)->AsFloat();
}

// The request has to come before the lookup by role. The result may still be null, which the Fin
// readers accept.
TDataSet* FinMov()
{
  PedeDataSets(ppTMOV);
  return FinPapel(pfTMOV);
}
// Requests the movement together with its items, although only the item data set is returned.
TDataSet* FinItem()
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  return FinPapel(pfTITMMOV);
}
TDataSet* FinLan()
{
  PedeDataSets(ppFLAN);
  return FinPapel(pfFLAN);
}
// Requests the movement item too, along with the contract item that is returned.
TDataSet* FinItmCnt()
{
  PedeDataSets(ppTITMMOV | ppTITMCNT);
  return FinPapel(pfTITMCNT);
}

// --- financial entries

void FinVECTON(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = FinMov();
  // The empty text is set first, so every early exit below leaves a defined result.
  ResultadoTexto(R, QString());
  if (FinInteiro(mov, "NUMEROLCTGERADO") <= 0)
    return;
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT DATAVENCIMENTO FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY DATAVENCIMENTO"),
                   {FinColigada(), FinInteiro(mov, "IDMOV")});
  // Walks to the n-th due date, counting from 1. With n = 3 the cursor advances twice and i ends
  // at 3. For n = 0 or a negative n the loop does not run and i stays 1, so the final comparison
  // fails and the result remains empty, as it does when the movement has fewer than n entries.
  const qint64 n = Trunca(FinParamNumero(P, 0));
  qint64 i = 1;
  while (i < n && !q->Eof()) {
    q->Next();
    ++i;
  }
  if (i == n && !q->Eof())
    ResultadoTexto(R, FinDataCurta(q->Fields(0)->AsDateTime().date()));
}

// Answers 1 as soon as one entry carries the code given in parameter 0, else 0. The comparison is
// exact, with no trimming or change of case.
void FinEXISTECOBRANCA(TValorFormula& R, const TValorFormula* P, int)
{
  R = ValorNumero(0);
  TDataSet* lan = FinLan();
  if (!lan || !lan->Active())
    return;
  const QString forma = FinParamTexto(P, 0);
  for (lan->First(); !lan->Eof(); lan->Next())
    if (FinTexto(lan, "CODTB2PCN") == forma) {
      R = ValorNumero(1);
      return;
    }
}

// Passes EMITERECIBOAD of the current entry's code through unchanged; a code without a row in FTB2
// gives 0.
void FinEXIGERECIBO(TValorFormula& R)
{
  TDataSet* lan = FinLan();
  R = ValorNumero(
      FinConsultaNumero(QStringLiteral("SELECT EMITERECIBOAD FROM FTB2 WHERE CODCOLIGADA = :1 AND CODTB2PCN = :2"),
                        {FinColigada(), FinTexto(lan, "CODTB2PCN")}));
}

// Adds up the original values of the entries whose code has EMITERECIBOAD equal to 1.
void FinVALORRECIBO(TValorFormula& R)
{
  TDataSet* lan = FinLan();
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT CODTB2PCN, EMITERECIBOAD FROM FTB2 WHERE CODCOLIGADA = :1"), {FinColigada()});
  // The codes are collected once, so the walk over the entries needs no query per entry.
  QSet<QString> emitem;
  for (; !q->Eof(); q->Next())
    if (!q->Fields(1)->IsNull() && q->Fields(1)->AsInteger() == 1)
      emitem.insert(q->Fields(0)->AsString());
  double soma = 0;
  if (lan && lan->Active())
    for (lan->First(); !lan->Eof(); lan->Next())
      if (emitem.contains(FinTexto(lan, "CODTB2PCN")))
        soma += FinNumero(lan, "VALORORIGINAL");
  // Rounded once, on the total, so that the rounding of single entries does not accumulate.
  R = ValorNumero(FinArred(soma));
}

// The item's value: SUM(QUANTIDADE*PRECOUNITARIO) of the item (or of every item).
double FinValorItens(int IdMov, const int* Item)
{
  // A null Item asks for the whole movement; otherwise the third parameter narrows the sum to one
  // item. The value is returned unrounded, because the callers go on dividing with it.
  QString sql = QStringLiteral(
      "SELECT SUM(QUANTIDADE*PRECOUNITARIO) AS TOTALMOV FROM TITMMOV WHERE CODCOLIGADA = :1 AND "
      "IDMOV = :2");
  QVariantList v{FinColigada(), IdMov};
  if (Item) {
    sql += QStringLiteral(" AND NSEQITMMOV = :3");
    v << *Item;
  }
  return FinConsultaNumero(sql, v);
}

// Divides the value of the current item by the sum of Coluna over the movement's entries with the
// given status. An item worth 50 against entries that add up to 200 gives 0.25. A sum of zero or
// less gives 0, which also covers a movement without such entries. Coluna is pasted into the
// statement, so it has to stay a literal chosen in the registration below.
void FinProporcaoItem(TValorFormula& R, const char* Coluna, int Status)
{
  TDataSet* itm = FinItem();
  const int idmov = FinInteiro(itm, "IDMOV"), item = FinInteiro(itm, "NSEQITMMOV");
  const double v = FinValorItens(idmov, &item);
  // the column is one of a fixed list of the callers
  const double t = FinConsultaNumero(
      QStringLiteral(
          "SELECT SUM(%1) AS VALORTOTALLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND STATUSLAN = :3")
          .arg(QLatin1String(Coluna)),
      {FinColigada(), idmov, Status});
  R = ValorNumero(t > 0 ? FinArred(v / t) : 0.0);
}

// The date of the settlement the formula runs on: the evaluated record's, else the
// current entry's.
QDate FinDataBaixa()
{
  // FinCampo gives nullptr for an absent, closed or empty record as well as for one without
  // DATABAIXA, so a single test covers each reason to fall back to the entry.
  const rinstancia* r = InstanciaCorrente();
  TDataSet* d = r ? r->ReportDataSet : nullptr;
  if (!FinCampo(d, "DATABAIXA"))
    d = FinLan();
  return FinData(d, "DATABAIXA");
}

// Gives the current item its share of one settled entry, the last row read for the settlement date
// from FinDataBaixa.
void FinVALORBAIXADOULTITEMLCT(TValorFormula& R)
{
  TDataSet* itm = FinItem();
  const int idmov = FinInteiro(itm, "IDMOV");
  const double total = FinValorItens(idmov, nullptr);
  R = ValorNumero(0);
  // items that add up to nothing share nothing
  if (total == 0)
    return;
  // The share is cut to four decimals before it is applied. For one of three items of equal value
  // it is 0.3333, so a settled amount of 300 gives 99.99 and not 100.
  const double parte = ArredondaDecimal(4, FinNumero(itm, "PRECOUNITARIO") * FinNumero(itm, "QUANTIDADE") / total);
  auto q = OpenSQLQuery(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                       "STATUSLAN = 1 AND DATABAIXA = :3"),
                        {FinColigada(), idmov, FinDataBaixa()});
  double baixado = 0;
  if (!q->IsEmpty()) {
    q->Last();
    baixado = q->Fields(0)->IsNull() ? 0.0 : q->Fields(0)->AsFloat();
  }
  R = ValorNumero(FinArred(baixado * parte));
}

// Prefers the bar code stored on the entry and builds one only when that is blank. Building needs
// both the account row of the entry's CODCXA and an installed service; if either is absent, the
// blank stored text is returned.
QString FinCodBarras()
{
  TDataSet* lan = FinLan();
  const QString gravado = FinTexto(lan, "CODIGOBARRA");
  if (!gravado.trimmed().isEmpty())
    return gravado;
  // The inner joins require the account and its agency to exist: a CODCXA without a matching
  // FCONTA or GAGENCIA row yields no row, and so no new bar code.
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT FCXA.CODCXA, FCONTA.NUMBANCO, FCONTA.NUMAGENCIA, FCONTA.NROCONTA, GAGENCIA.DIGAG, "
                       "FCONTA.DIGCONTA, FCONTA.CONVENIO, FCONTA.DIGCONVENIO, FCONTA.CARTEIRA, FCONTA.TIPOCOB, "
                       "FCONTA.TIPOCARTEIRA, FCONTA.CODCEDENTE FROM FCXA, FCONTA, GAGENCIA WHERE FCXA.CODCOLIGADA = :1 "
                       "AND FCXA.CODCXA = :2 AND FCONTA.CODCOLIGADA = FCXA.CODCOLCONTA AND FCONTA.NUMBANCO = "
                       "FCXA.NUMBANCO AND FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA AND FCONTA.NROCONTA = FCXA.NROCONTA AND "
                       "GAGENCIA.NUMBANCO = FCONTA.NUMBANCO AND GAGENCIA.NUMAGENCIA = FCONTA.NUMAGENCIA"),
                   {FinInteiro(lan, "CODCOLCXA"), FinTexto(lan, "CODCXA")});
  TServicosCobranca* s = ServicosCobranca();
  if (q->IsEmpty() || !s)
    return gravado;
  // The slip mixes two sources: number, bank, portfolio, due date and value come from the entry,
  // while agency, account, agreement and their digits come from the account query.
  TDadosBoleto b;
  b.NossoNumero = FinTexto(lan, "CNABNOSSONUMERO");
  b.Banco = FinTexto(lan, "CNABBANCO");
  b.Agencia = q->FieldByName(QStringLiteral("NUMAGENCIA"))->AsString();
  b.DigitoAgencia = q->FieldByName(QStringLiteral("DIGAG"))->AsString();
  b.Conta = q->FieldByName(QStringLiteral("NROCONTA"))->AsString();
  b.DigitoConta = q->FieldByName(QStringLiteral("DIGCONTA"))->AsString();
  b.Convenio = q->FieldByName(QStringLiteral("CONVENIO"))->AsString();
  b.DigitoConvenio = q->FieldByName(QStringLiteral("DIGCONVENIO"))->AsString();
  b.Carteira = FinTexto(lan, "CNABCARTEIRA");
  b.TipoCarteira = q->FieldByName(QStringLiteral("TIPOCARTEIRA"))->AsInteger();
  b.CodCedente = q->FieldByName(QStringLiteral("CODCEDENTE"))->AsString();
  b.TipoCobranca = q->FieldByName(QStringLiteral("TIPOCOB"))->AsInteger();
  b.IdLan = FinInteiro(lan, "IDLAN");
  b.Coligada = FinInteiro(lan, "CODCOLIGADA");
  b.Vencimento = FinData(lan, "DATAVENCIMENTO");
  // The value goes through ValorCodBarrasBanco first, with the bank and the entry's id, so the
  // amount in the bar code is the one that function returns and not necessarily VALORORIGINAL.
  b.Valor = ValorCodBarrasBanco(q->FieldByName(QStringLiteral("NUMBANCO"))->AsString(), b.IdLan, 1,
                                Currency(FinNumero(lan, "VALORORIGINAL")));
  return s->MontaCodBarrasBoleto(b);
}

void FinLINHACODBARRACOB(TValorFormula& R) { ResultadoTexto(R, FinCodBarras()); }

// Derives the typed line from the same bar code that LINHACODBARRACOB shows, so the two agree.
// Without a service the result is empty, even when the entry has a stored bar code.
void FinIPTE(TValorFormula& R)
{
  TServicosCobranca* s = ServicosCobranca();
  const QString cod = FinCodBarras();
  ResultadoTexto(R, s ? s->FormataLinhaDigitavel(s->LinhaDigitavelDeCodBarras(cod)) : QString());
}

// Strips separators so that the length tests that follow count digits alone: "1234-5" becomes
// "12345".
QString FinSoDigitos(const QString& Texto)
{
  QString r;
  for (QChar c : Texto)
    if (c.isDigit())
      r += c;
  return r;
}

// Computes one check digit over 22 digits: 11 of CNABNOSSONUMERO, 4 of the agency and 7 of the
// account. Any other length gives an empty text instead of a digit over the wrong positions.
void FinDVCAMPOLIVRE(TValorFormula& R)
{
  TDataSet* lan = FinLan();
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT FCXA.NUMAGENCIA, FCXA.NROCONTA FROM FCXA WHERE FCXA.CODCOLIGADA = :1 AND "
                                  "FCXA.CODCXA = :2"),
                   {FinColigada(), FinTexto(lan, "CODCXA")});
  QString agencia, conta;
  if (!q->IsEmpty()) {
    agencia = FinSoDigitos(q->Fields(0)->AsString());
    // The first seven digits are kept, so the test for more than six below means exactly seven.
    conta = FinSoDigitos(q->Fields(1)->AsString()).left(7);
  }
  QString nosso = FinTexto(lan, "CNABNOSSONUMERO");
  // Pads with zeros on the left up to 11 characters. A longer number is not shortened; it fails
  // the length test below.
  while (nosso.size() < 11)
    nosso.prepend(QLatin1Char('0'));
  QString r;
  if (agencia.size() == 4 && conta.size() > 6 && nosso.size() < 12) {
    const int dv = DigitoVerificadorModulo(nosso + agencia + conta, 10, QStringLiteral("21"), true);
    // A result of 10 does not fit in one position and is written as 0.
    r = dv == 10 ? QStringLiteral("0") : QString::number(dv);
  }
  ResultadoTexto(R, r);
}

// --- payment terms and currencies

void FinMPZ(TValorFormula& R)
{
  TDataSet* mov = FinMov();
  // Set before the query, so a failing read of the payment term leaves 0.
  R = ValorNumero(0);
  std::unique_ptr<TQXSQuery> q;
  try {
    q = OpenSQLQuery(QStringLiteral("SELECT * FROM TCPG WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                     {FinColigada(), FinTexto(mov, "CODCPG")});
  } catch (const Exception&) {
    return;
  }
  // wide sums: a term of many long instalments does not overflow
  qint64 soma = 0, parcelas = 0;
  if (!q->IsEmpty())
    for (int g = 1; g <= 5; ++g) {
      // The columns come in five numbered groups, QUANTASVEZES1 to QUANTASVEZES5 with their PRAZO
      // and PERIODOEMDIAS. A group without a positive count is skipped and adds nothing to the
      // average.
      const QByteArray n = QByteArray::number(g);
      const qint64 vezes = FinInteiro(q.get(), ("QUANTASVEZES" + n).constData());
      if (vezes <= 0)
        continue;
      const qint64 prazo = FinInteiro(q.get(), ("PRAZO" + n).constData());
      const qint64 periodo = FinInteiro(q.get(), ("PERIODOEMDIAS" + n).constData());
      // Instalment k falls PERIODOEMDIAS days after the one before it. Three instalments with
      // PRAZO 30 and a period of 30 add 30 + 60 + 90 = 180, and 180 / 3 gives a mean term of 60
      // days.
      for (qint64 k = 1; k <= vezes; ++k)
        soma += prazo + periodo * (k - 1);
      parcelas += vezes;
    }
  // Avoids a division by zero; a term without instalments then gives 0.
  if (parcelas == 0)
    parcelas = 1;
  // The division is done in integers, so the mean loses its fraction: 45 days over 2 instalments
  // give 22.
  R = ValorNumero(double(soma / parcelas));
}

// Reads DEFLATOR of the movement's payment term, with 0 when the term is not found. Unlike MPZ, it
// lets a failing query raise its exception.
void FinOPC(TValorFormula& R)
{
  TDataSet* mov = FinMov();
  R = ValorNumero(FinConsultaNumero(QStringLiteral("SELECT DEFLATOR FROM TCPG WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                                    {FinColigada(), FinTexto(mov, "CODCPG")}));
}

// Looks up the rate of the currency in parameter 0 on the date in parameter 1, and accepts it only
// for exactly that date.
void FinCMO(TValorFormula& R, const TValorFormula* P, int)
{
  R = ValorNumero(0);
  try {
    const QDate data = FinParamData(P, 1);
    QDate usada;
    const double taxa = double(CotacaoMoedaData(FinParamTexto(P, 0), QString(), false, 0, data, usada));
    // usada is handed to the lookup and compared afterwards: when it differs from the requested
    // date, the result stays 0.
    if (usada == data)
      R = ValorNumero(taxa);
  } catch (const Exception&) {
  }
}

// Takes the currency from the movement and, unlike CMO, accepts the rate whatever date ends up in
// usada. A failure leaves 1, which keeps an amount multiplied by it unchanged.
void FinCMOMETODOULTIMA(TValorFormula& R, const TValorFormula* P, int)
{
  R = ValorNumero(1);
  try {
    TDataSet* mov = FinMov();
    QDate usada;
    R = ValorNumero(
        double(CotacaoMoedaData(FinTexto(mov, "CODMOEVALORLIQUIDO"), QString(), false, 0, FinParamData(P, 0), usada)));
  } catch (const Exception&) {
  }
}

void FinDATACONVMOE(TValorFormula& R)
{
  TDataSet* mov = FinMov();
  // the one-character code of the base date; a stored movement keeps a date in its
  // DATABASEMOV column, so the code is then its type's
  QString base = FinTexto(mov, "DATABASEMOV");
  const TField* campo = mov ? mov->FindField(QStringLiteral("DATABASEMOV")) : nullptr;
  if (campo && (campo->DataType == ftDateTime || campo->DataType == ftDate)) {
    base.clear();
    // Each step may come up empty: no cache, an unknown movement type, or a type without the
    // field. base then stays empty and the system date is used below.
    if (TCacheTMV* cache = CacheTMV())
      if (TTMV* tipo = cache->GetTMV(FinTexto(mov, "CODTMV")))
        if (TTMVItem* i = tipo->ProcuraCampo(QStringLiteral("DATABASEMOV")); i && !i->Nulo())
          base = i->GetAsString();
  }
  // The position in this list is the code: '0' stands for DATAEMISSAO and '3' for DATAEXTRA2, so
  // the order must not change.
  static const char* const colunas[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
  // Only the first character counts. "2" gives 2 and so DATAEXTRA1; a letter such as 'A' gives 17,
  // is out of range and leads to the system date.
  const int i = base.isEmpty() ? -1 : int(base.at(0).unicode()) - '0';
  if (i < 0 || i > 3) {
    R = ValorData(DataDoSistema());
    return;
  }
  const QDate d = FinData(mov, colunas[i]);
  // A valid code whose column is empty gives the packed date 0; it does not fall back to the
  // system date.
  R = ValorData(d.isValid() ? DateToDataPacked(d) : 0);
}

// --- contracts

void FinCODCNT(TValorFormula& R)
{
  TDataSet* itm = FinItem();
  ResultadoTexto(R, QString());
  // 0 covers both a null IDCNT and no current item, so items outside a contract get an empty text
  // without a query.
  const int idcnt = FinInteiro(itm, "IDCNT");
  if (idcnt == 0)
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODIGOCONTRATO FROM TCNT WHERE CODCOLIGADA = :1 AND IDCNT = :2"),
                        {FinColigada(), idcnt});
  if (!q->IsEmpty())
    ResultadoTexto(R, q->Fields(0)->AsString());
}

// Goes from the movement item to its contract item, takes CODRPR there and looks up the name in
// TRPR. A break in either step leaves the empty text.
void FinNOMERPRCNT(TValorFormula& R)
{
  TDataSet* itm = FinItem();
  ResultadoTexto(R, QString());
  const int idcnt = FinInteiro(itm, "IDCNT"), seq = FinInteiro(itm, "NSEQITMCNT");
  if (idcnt == 0 || seq == 0)
    return;
  auto c = OpenSQLQuery(QStringLiteral(
                            "SELECT CODRPR FROM TITMCNT WHERE CODCOLIGADA = :1 AND IDCNT = :2 AND NSEQITMCNT = :3"),
                        {FinColigada(), idcnt, seq});
  if (c->IsEmpty())
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT NOMEFANTASIA FROM TRPR WHERE CODCOLIGADA = :1 AND CODRPR = :2"),
                        {FinColigada(), c->Fields(0)->AsString()});
  if (!q->IsEmpty())
    ResultadoTexto(R, q->Fields(0)->AsString());
}

// PRECOFATURAMENTO of the contract item, rounded to the configured decimals.
void FinIPF(TValorFormula& R) { R = ValorNumero(FinArred(FinNumero(FinItmCnt(), "PRECOFATURAMENTO"))); }

// Value of the first instalment: price times quantity minus discount. A price of 10, a quantity of
// 3 and a discount of 5 give 25.
void FinVALORPRIMPARCITMCNT(TValorFormula& R)
{
  TDataSet* c = FinItmCnt();
  // Without a past readjustment the current price is still the first one. Otherwise the current
  // price has changed, and the first has to come from the history.
  if (FinNulo(c, "DATAULTREAJUSTE")) {
    R = ValorNumero(FinArred(FinNumero(c, "PRECOFATURAMENTO") * FinNumero(c, "QUANTIDADE") - FinNumero(c, "DESCONTO")));
    return;
  }
  // Sorted by readjustment date, so the first row is the oldest change and its VALORANTERIOR is
  // the price before any readjustment. Quantity and discount still come from the contract item as
  // it is now.
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT I.QUANTIDADE, I.DESCONTO, H.VALORANTERIOR, H.DATAREAJUSTE FROM TITMCNT "
                                  "I, TCNTHST H WHERE I.CODCOLIGADA = :1 AND I.IDCNT = :2 AND I.NSEQITMCNT = :3 AND "
                                  "H.CODCOLIGADA = I.CODCOLIGADA AND H.IDCNT = I.IDCNT AND H.NSEQITMCNT = "
                                  "I.NSEQITMCNT ORDER BY H.DATAREAJUSTE, H.VALORANTERIOR"),
                   {FinColigada(), FinInteiro(c, "IDCNT"), FinInteiro(c, "NSEQITMCNT")});
  R = ValorNumero(q->IsEmpty() ? 0.0
                               : FinArred(FinNumero(q.get(), "VALORANTERIOR") * FinNumero(q.get(), "QUANTIDADE") -
                                          FinNumero(q.get(), "DESCONTO")));
}

// Moves a year and month back by N months. Counting months from zero makes the year change work:
// February 2024 back by 3 is 2024 * 12 + 1 - 3 = 24286, which splits into year 2023 and month 11.
void FinMesAtras(int& Ano, int& Mes, int N)
{
  int total = Ano * 12 + (Mes - 1) - N;
  Ano = total / 12;
  Mes = total % 12 + 1;
}

// Readjusts the price of the contract item by an index, month by month. The parameters are the
// reference date, the index, the number of months, the lag in months and the day of the rate. Each
// check that fails leaves the unadjusted price set at the start.
void FinIUR(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* c = FinItmCnt();
  double preco = FinNumero(c, "PRECOFATURAMENTO");
  R = ValorNumero(preco);
  const QDate ultimo = FinData(c, "DATAULTREAJUSTE"), inicio = FinData(c, "DATAINICIO");
  // Counting starts at the last readjustment, or at the start of the item if there has been none.
  const QDate base = ultimo.isValid() ? ultimo : inicio;
  const bool periodico = FinInteiro(c, "EPERIODICO") != 0;
  qint64 n = Trunca(FinParamNumero(P, 2));
  const bool zero = n == 0;
  QDate referencia;
  // Zero months means "work it out": the reference becomes the context date and the months since
  // base are used. A given count is kept only for periodic items; for the others it is
  // recalculated from the reference date.
  if (zero) {
    referencia = PlenorbQX()->GetContextDate();
    n = MonthsBetween(referencia, base);
  } else {
    referencia = FinParamData(P, 0);
    if (!periodico)
      n = MonthsBetween(referencia, base);
  }
  if (n < 0 || !referencia.isValid())
    return;
  QString indice = FinParamTexto(P, 1);
  if (indice.isEmpty())
    indice = FinTexto(c, "CODMOEREAJUSTE");
  const qint64 defasagem = Trunca(FinParamNumero(P, 3));
  qint64 dia = Trunca(FinParamNumero(P, 4));
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Day 0 picks a default: the item's billing day when the parameters ask for fixed days, else the
  // day on which the item started.
  if (dia == 0)
    dia = par && par->FaturaCntEmDiasFixos() ? FinInteiro(c, "DIAFATURAMENTO") : inicio.day();
  int ys = referencia.year(), ms = referencia.month();
  // From here ys and ms hold the month n months before the reference, the month in which this
  // readjustment cycle is expected to start.
  FinMesAtras(ys, ms, int(n));
  const QDate fim = FinData(c, "DATAFIM");
  // An end date within the cycle's first month or later still counts as active, because the
  // comparison is with day 1 of that month.
  const bool ativo = FinTexto(c, "STATUSFAT") != QLatin1String("F") && (!fim.isValid() || !(fim < QDate(ys, ms, 1)));
  auto mesDe = [&](const QDate& D) { return D.isValid() && D.year() == ys && D.month() == ms; };
  // The readjustment is due when the cycle starts in the month of the last readjustment, or in the
  // starting month if there was none. Automatic counting passes as well, and so does an item that
  // is not periodic, was never readjusted and is at least one month old.
  const bool naData = mesDe(ultimo) || (!ultimo.isValid() && mesDe(inicio)) || zero ||
                      (!periodico && !ultimo.isValid() && MonthsBetween(referencia, base) >= 1);
  // The index must be the one the item is readjusted by, and the price must not already be
  // expressed in it.
  const bool moedas = FinTexto(c, "CODMOEREAJUSTE") == indice && FinTexto(c, "CODMOEPRECOFATURAMENTO") != indice;
  if (!ativo || !naData || !moedas)
    return;
  int ano = referencia.year(), mes = referencia.month();
  // First month to read. With a reference in May, 3 months and a lag of 1, it goes back 1 + 3 - 1
  // = 3 months to February, and the loop then reads February, March and April.
  FinMesAtras(ano, mes, int(defasagem + n - 1));
  const bool proximo = par && par->CpgFaturaProximoMes();
  for (qint64 i = 0; i < n; ++i) {
    const QDate data = CalculaDataVencimento(int(dia), mes, ano, proximo);
    const double taxa = double(CotacaoMoeda(indice, QString(), 0, false, data));
    // The rates compound, and each increase is rounded before it is added: 100 at 1 percent twice
    // becomes 101 and then 102.01.
    preco += FinArred(preco * taxa / 100.0);
    if (++mes > 12) {
      mes = 1;
      ++ano;
    }
  }
  R = ValorNumero(preco);
}

// Accepts the contract item data set or a query row. A query has to select DIAFATURAMENTO,
// DIASCARENPARAFAT, DATACARENCIA and the start column under these names, since an absent column
// would read as 0 or as no date.
QDate FinPrimeiroVencimento(TDataSet* D, const char* Inicio = "DATAINICIO")
{
  return CalculaVencimentoComCarencia(FinInteiro(D, "DIAFATURAMENTO"), FinInteiro(D, "DIASCARENPARAFAT"),
                                      FinData(D, "DATACARENCIA"), FinData(D, Inicio));
}

// The order of the dates differs between the two functions: ContaVencimentos takes the end before
// the first due date.
int FinContaParcelas(const QDate& Primeira, const QDate& Fim, int Dia, int Prazo)
{
  return ContaVencimentos(Dia, Prazo, QLatin1Char('F'), nullptr, QLatin1Char('0'), Fim, Primeira);
}

// Returns text because two of its outcomes are messages: one for an item that is not periodic and
// one for an end date before the first due date.
void FinDTPRIMVENC(TValorFormula& R)
{
  TDataSet* c = FinItmCnt();
  if (FinInteiro(c, "EPERIODICO") != 1) {
    ResultadoTexto(R, QStringLiteral("Item não periódico"));
    return;
  }
  const QDate primeira = FinPrimeiroVencimento(c);
  const QDate fim = FinData(c, "DATAFIM");
  ResultadoTexto(R, fim.isValid() && fim < primeira ? QStringLiteral("Data final incorreta") : FinDataCurta(primeira));
}

// Next due date of a periodic item with a price, as text. The order of the cases matters: never
// billed, ended, still in the grace period, last billing in a status other than "Q", and last the
// date calculated from the billed period.
void FinPROXVCTOTMCNT(TValorFormula& R)
{
  TDataSet* c = FinItmCnt();
  ResultadoTexto(R, QString());
  if (FinInteiro(c, "EPERIODICO") != 1 || FinNumero(c, "PRECOFATURAMENTO") == 0)
    return;
  auto q = std::make_unique<TQXSQuery>();
  PreparaQueryItensContrato(q.get());
  q->ParamByName(QStringLiteral("iCodColigada"))->SetValue(FinColigada());
  q->ParamByName(QStringLiteral("iIdContrato"))->SetValue(FinInteiro(c, "IDCNT"));
  q->ParamByName(QStringLiteral("iNumSequencial"))->SetValue(FinInteiro(c, "NSEQITMCNT"));
  q->Open();
  const QDate carencia = FinData(c, "DATACARENCIA");
  // Nothing billed yet: the end of the grace period is the answer, or a fixed message when there
  // is none.
  if (q->IsEmpty()) {
    ResultadoTexto(R, carencia.isValid() ? FinDataCurta(carencia) : QStringLiteral("SEM CARE. NUNCA FAT."));
    return;
  }
  const QDate hoje = DataPackedToDate(DataDoSistema());
  const QDate fim = FinData(c, "DATAFIM");
  // On the end date itself the item already counts as ended, and the result stays empty.
  if (fim.isValid() && hoje >= fim)
    return;
  if (carencia.isValid() && hoje < carencia) {
    ResultadoTexto(R, FinDataCurta(carencia));
    return;
  }
  // For a status other than "Q" the start of that billed period is returned instead of a new date.
  if (FinTexto(q.get(), "STATUS") != QLatin1String("Q")) {
    ResultadoTexto(R, FinDataCurta(FinData(q.get(), "DATAINIFAT")));
    return;
  }
  // The term stays 0 when reading TCPG fails or finds no row, and the calculation goes on with it.
  int prazo = 0;
  try {
    auto t = OpenSQLQuery(QStringLiteral("SELECT * FROM TCPG WHERE CODCOLIGADA = :1 AND CODCPG = :2"),
                          {FinColigada(), FinTexto(c, "CODCPGPRAZO")});
    prazo = FinInteiro(t.get(), "PRAZO1");
  } catch (const Exception&) {
  }
  // after the end of the last billed period
  QDate base = FinData(q.get(), "DATAFIMFAT");
  if (!base.isValid())
    base = hoje;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  ResultadoTexto(R, FinDataCurta(CalculaVencimentoDiaFixo(base.day(), prazo, QLatin1Char('F'), nullptr,
                                                          par && par->CpgFaturaProximoMes(), QLatin1Char('0'), base)));
}

// Counts the instalments of a query row. The row must name its end date DATAFIMCNT, whatever
// column it comes from, and carry PRAZO1 beside the columns FinPrimeiroVencimento needs.
QString FinContaParcelasTexto(TDataSet* Linha, bool Periodico)
{
  if (!Linha || Linha->IsEmpty())
    return QStringLiteral("0");
  if (!Periodico)
    return QStringLiteral("1");
  return QString::number(FinContaParcelas(FinPrimeiroVencimento(Linha), FinData(Linha, "DATAFIMCNT"),
                                          FinInteiro(Linha, "DIAFATURAMENTO"), FinInteiro(Linha, "PRAZO1")));
}

// Total instalments of the contract item, up to its own end date. An open-ended item has no total
// and gives "Indefinido".
void FinPARCITEMCNT(TValorFormula& R)
{
  TDataSet* c = FinItmCnt();
  if (FinInteiro(c, "EPERIODICO") != 1) {
    ResultadoTexto(R, QStringLiteral("1"));
    return;
  }
  if (FinNulo(c, "DATAFIM")) {
    ResultadoTexto(R, QStringLiteral("Indefinido"));
    return;
  }
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT I.DATAINICIO, I.DATAFIM AS DATAFIMCNT, I.DIAFATURAMENTO, "
                                  "I.DIASCARENPARAFAT, I.DATACARENCIA, C.PRAZO1, C.DIACARENCIA FROM TITMCNT I, "
                                  "TCPG C WHERE I.CODCOLIGADA = :1 AND I.IDCNT = :2 AND I.NSEQITMCNT = :3 AND "
                                  "I.EPERIODICO = 1 AND C.CODCOLIGADA = I.CODCOLIGADA AND C.CODCPG = I.CODCPGPRAZO"),
                   {FinColigada(), FinInteiro(c, "IDCNT"), FinInteiro(c, "NSEQITMCNT")});
  // The query joins the payment term, so an item whose CODCPGPRAZO has no row in TCPG ends in the
  // error text.
  ResultadoTexto(R, q->IsEmpty() ? QStringLiteral("ERRO!!") : FinContaParcelasTexto(q.get(), true));
}

// Instalments billed so far. The end date handed on as DATAFIMCNT is that of a billed period and
// not of the contract; the descending order puts the latest one first, and movements with status
// 'C' are left out. Without a billing the result is "0".
void FinPARCATUALITEMCNT(TValorFormula& R)
{
  TDataSet* c = FinItmCnt();
  const bool periodico = FinInteiro(c, "EPERIODICO") == 1;
  if (!periodico) {
    ResultadoTexto(R, QStringLiteral("1"));
    return;
  }
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT I.DATAINICIO, M.DATAFIMFAT AS DATAFIMCNT, M.DATAINIFAT, M.IDMOV, M.NSEQITMMOV, "
                       "I.DIAFATURAMENTO, I.DIASCARENPARAFAT, I.DATACARENCIA, C.PRAZO1 FROM TITMCNT I, TITMMOV M, TMOV "
                       "T, TCPG C WHERE I.CODCOLIGADA = :1 AND I.IDCNT = :2 AND I.NSEQITMCNT = :3 AND I.EPERIODICO = 1 "
                       "AND M.CODCOLIGADA = I.CODCOLIGADA AND M.IDCNT = I.IDCNT AND M.NSEQITMCNT = I.NSEQITMCNT AND "
                       "T.CODCOLIGADA = M.CODCOLIGADA AND T.IDMOV = M.IDMOV AND T.STATUS <> 'C' AND C.CODCOLIGADA = "
                       "I.CODCOLIGADA AND C.CODCPG = I.CODCPGPRAZO ORDER BY M.DATAFIMFAT DESC"),
                   {FinColigada(), FinInteiro(c, "IDCNT"), FinInteiro(c, "NSEQITMCNT")});
  ResultadoTexto(R, FinContaParcelasTexto(q.get(), true));
}

// Instalments of the periodic contract item of a movement (of one of its items).
void FinParcelasModo(TValorFormula& R, const TValorFormula* P, const QVariant& IdMov, const QVariant& Item)
{
  // Mode 1 counts to the end of the contract item, mode 3 gives "current/total", and any other
  // mode counts to the billed period. The empty answer takes the matching shape, "0/0" or "0".
  const qint64 modo = Trunca(FinParamNumero(P, 0));
  const QString vazio = modo == 3 ? QStringLiteral("0/0") : QStringLiteral("0");
  if (IdMov.isNull()) {
    ResultadoTexto(R, vazio);
    return;
  }
  QString sql = QStringLiteral(
      "SELECT I.DATAINICIO, I.DATAFIM, I.DIAFATURAMENTO, I.DIASCARENPARAFAT, I.DATACARENCIA, M.DATAFIMFAT, C.PRAZO1 "
      "FROM TITMMOV M, TITMCNT I, TCPG C WHERE M.CODCOLIGADA = :1 AND M.IDMOV = :2 AND I.CODCOLIGADA = M.CODCOLIGADA "
      "AND I.IDCNT = M.IDCNT AND I.NSEQITMCNT = M.NSEQITMCNT AND I.EPERIODICO = 1 AND C.CODCOLIGADA = I.CODCOLIGADA "
      "AND "
      "C.CODCPG = I.CODCPGPRAZO");
  QVariantList v{FinColigada(), IdMov};
  // Without an item number the first contract item of the movement, by NSEQITMMOV, decides the
  // result.
  if (!Item.isNull()) {
    sql += QStringLiteral(" AND M.NSEQITMMOV = :3");
    v << Item;
  }
  auto q = OpenSQLQuery(sql + QStringLiteral(" ORDER BY M.NSEQITMMOV"), v);
  if (q->IsEmpty()) {
    ResultadoTexto(R, vazio);
    return;
  }
  const bool ateFim = modo == 1 || modo == 3;
  if (FinNulo(q.get(), ateFim ? "DATAFIM" : "DATAFIMFAT")) {
    ResultadoTexto(R, QStringLiteral("Indefinido"));
    return;
  }
  const QDate primeira = FinPrimeiroVencimento(q.get());
  const int dia = FinInteiro(q.get(), "DIAFATURAMENTO"), prazo = FinInteiro(q.get(), "PRAZO1");
  // The day after the billed period is the limit: a period that ends on 31 January is counted to 1
  // February.
  const QDate fimFat = FinData(q.get(), "DATAFIMFAT").addDays(1);
  const int total = FinContaParcelas(primeira, ateFim ? FinData(q.get(), "DATAFIM") : fimFat, dia, prazo);
  // The first number counts to the billed period and the second to the contract's end, both from
  // the same first due date.
  if (modo == 3)
    ResultadoTexto(R, QStringLiteral("%1/%2").arg(FinContaParcelas(primeira, fimFat, dia, prazo)).arg(total));
  else
    ResultadoTexto(R, QString::number(total));
}

// Starts from the financial entry, which knows its movement but not an item, so no item is passed
// on. A null IDMOV travels as a null QVariant, so that it is not mistaken for movement 0.
void FinPARCITEMCNTLAN(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* lan = FinLan();
  FinParcelasModo(R, P, FinNulo(lan, "IDMOV") ? QVariant() : QVariant(FinInteiro(lan, "IDMOV")), QVariant());
}

// Same count for the current movement item, narrowed to its NSEQITMMOV.
void FinPARCITEMCNTMOV(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* itm = FinItem();
  FinParcelasModo(R, P, FinNulo(itm, "IDMOV") ? QVariant() : QVariant(FinInteiro(itm, "IDMOV")),
                  FinInteiro(itm, "NSEQITMMOV"));
}

}  // namespace

// Links the names used in formulas to the functions above; a name must match the formula text,
// while the function name is free, as with DTPRIMVENCITMCNTPERIODICO. Functions that ignore their
// parameters take just R, the others the full signature.
void CallbacksFinanceirosMovimento(TCallbacksMovimento& C)
{
  using F = TCallbackFormula;
  C[QStringLiteral("VECTON")] = F(FinVECTON);
  C[QStringLiteral("EXISTECOBRANCA")] = F(FinEXISTECOBRANCA);
  C[QStringLiteral("EXIGERECIBO")] = F(FinEXIGERECIBO);
  C[QStringLiteral("VALORRECIBO")] = F(FinVALORRECIBO);
  // The proportion callbacks differ only in column and entry status: 0 for the open value, 1 for
  // the four settled ones.
  C[QStringLiteral("VALORABERTOITEMLCT")] = F([](TValorFormula& R) { FinProporcaoItem(R, "VALORORIGINAL", 0); });
  C[QStringLiteral("VALORBAIXADOITEMLCT")] = F([](TValorFormula& R) { FinProporcaoItem(R, "VALORBAIXADO", 1); });
  C[QStringLiteral("VALORJUROSITEMLCTBAIXADO")] = F([](TValorFormula& R) { FinProporcaoItem(R, "VALORJUROS", 1); });
  C[QStringLiteral("VALORDESCONTOITEMLCTBAIXADO")] =
      F([](TValorFormula& R) { FinProporcaoItem(R, "VALORDESCONTO", 1); });
  C[QStringLiteral("VALORORIGINALITEMLCTBAIXADO")] =
      F([](TValorFormula& R) { FinProporcaoItem(R, "VALORORIGINAL", 1); });
  C[QStringLiteral("VALORBAIXADOULTITEMLCT")] = F(FinVALORBAIXADOULTITEMLCT);
  C[QStringLiteral("LINHACODBARRACOB")] = F(FinLINHACODBARRACOB);
  C[QStringLiteral("IPTE")] = F(FinIPTE);
  C[QStringLiteral("DVCAMPOLIVRE")] = F(FinDVCAMPOLIVRE);
  C[QStringLiteral("MPZ")] = F(FinMPZ);
  C[QStringLiteral("OPC")] = F(FinOPC);
  C[QStringLiteral("CMO")] = F(FinCMO);
  C[QStringLiteral("CMOMETODOULTIMA")] = F(FinCMOMETODOULTIMA);
  C[QStringLiteral("DATACONVMOE")] = F(FinDATACONVMOE);
  C[QStringLiteral("CODCNT")] = F(FinCODCNT);
  C[QStringLiteral("NOMERPRCNT")] = F(FinNOMERPRCNT);
  C[QStringLiteral("IPF")] = F(FinIPF);
  C[QStringLiteral("VALORPRIMPARCITMCNT")] = F(FinVALORPRIMPARCITMCNT);
  C[QStringLiteral("IUR")] = F(FinIUR);
  C[QStringLiteral("DTPRIMVENCITMCNTPERIODICO")] = F(FinDTPRIMVENC);
  C[QStringLiteral("PROXVCTOTMCNT")] = F(FinPROXVCTOTMCNT);
  C[QStringLiteral("PARCITEMCNT")] = F(FinPARCITEMCNT);
  C[QStringLiteral("PARCATUALITEMCNT")] = F(FinPARCATUALITEMCNT);
  C[QStringLiteral("PARCITEMCNTLAN")] = F(FinPARCITEMCNTLAN);
  C[QStringLiteral("PARCITEMCNTMOV")] = F(FinPARCITEMCNTMOV);
}
