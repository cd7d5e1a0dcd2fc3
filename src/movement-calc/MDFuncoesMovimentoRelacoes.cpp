/*
 * Answers movement formulas that look beyond the current movement: linked movements and their
 * advances, split orders, production centres, product turnover and lists of items. Links are
 * followed through TMOVRELAC or through id columns of TMOV, and the target row is then read by
 * LeCampoTabela using the column name given in the formula. The name is checked against the
 * columns of the opened row first and is not placed in the SQL. Most callbacks work on the current
 * records of the formula context, and one also records in a shared list which orders it has
 * already returned. CallbacksRelacoesMovimento registers them all by formula name.
 */
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <cmath>

// Related movements, orders, advances, production structures, turnover and item lists in
// movement formulas.

namespace {

int RelColigada() { return ColigadaContexto(); }
TDataSet* RelPapel(TPapelFormula P) { return DadosFormula().DataSet(P); }
// These readers follow the same rules as the Fin readers of the financial functions: no data set,
// no row or no column reads as null. The two sets are separate, so a change of rule has to be made
// in both.
TField* RelCampo(TDataSet* D, const char* Nome)
{
  return D && D->Active() && !D->IsEmpty() ? D->FindField(QString::fromLatin1(Nome)) : nullptr;
}
int RelInteiro(TDataSet* D, const char* Nome)
{
  TField* f = RelCampo(D, Nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}
double RelNumero(TDataSet* D, const char* Nome)
{
  TField* f = RelCampo(D, Nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
QString RelTexto(TDataSet* D, const char* Nome)
{
  TField* f = RelCampo(D, Nome);
  return f ? f->AsString() : QString();
}
bool RelNulo(TDataSet* D, const char* Nome)
{
  TField* f = RelCampo(D, Nome);
  return !f || f->IsNull();
}
// Rounds to the configured decimals, or to 2 when there is no parameter set.
double RelArred(double Valor)
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return ArredondaValorParametro(p ? p->NumDecValores() : 2, Valor).ToDouble();
}
double RelParamNumero(const TValorFormula* P, int I) { return P && P[I].Tipo == tvfNumero ? P[I].Numero : 0.0; }
QString RelParamTexto(const TValorFormula* P, int I)
{
  return P && P[I].Tipo == tvfTexto ? TextoDoValor(P[I]) : QString();
}
// An empty, invalid or wrongly typed parameter gives an invalid QDate, which callers test with
// isValid().
QDate RelParamData(const TValorFormula* P, int I)
{
  if (!P || P[I].Tipo != tvfData || DataPackedVazia(P[I].Data) || !DataPackedValida(P[I].Data))
    return QDate();
  return DataPackedToDate(P[I].Data);
}

// The data set must be requested before it is looked up by role.
TDataSet* RelMov()
{
  PedeDataSets(ppTMOV);
  return RelPapel(pfTMOV);
}

// The column of parameter 1 must be one of the row's: its name never enters a statement.
TField* RelColuna(TDataSet* D, const TValorFormula* P, const QString& Tabela)
{
  // Reads P[0] without a test, so callers check first that the parameter is there and is a text.
  // FindField works without a row, so an unknown column is reported even when the query found
  // nothing.
  TField* f = D->FindField(TextoDoValor(P[0]).trimmed());
  if (!f)
    throw EDatabaseError(
        QStringLiteral("Coluna '%1' não existe na tabela %2").arg(TextoDoValor(P[0]).trimmed(), Tabela));
  return f;
}

// --- related movements

void RelLeMovimento(TValorFormula& R, const TValorFormula* P, const QString& Nome, const QString& IdMov)
{
  // Sets the default result for the expected type first. An empty id, a wrong parameter or any
  // exception below leaves that default in place.
  IniciaResultadoPorTipo(QStringLiteral("Movimento"), P, R);
  if (IdMov.trimmed().isEmpty() || !P || P[0].Tipo != tvfTexto)
    return;
  try {
    const QString coluna = TextoDoValor(P[0]).trimmed();
    TDataSet* fiscal = RelPapel(pfTMOVFISCAL);
    // The fiscal table is chosen when its open data set has the requested column; otherwise TMOV
    // is read. Both hold one movement by CODCOLIGADA and IDMOV, so the rest of the statement is
    // the same.
    const bool doFiscal = fiscal && fiscal->Active() && fiscal->FindField(coluna);
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2")
                              .arg(doFiscal ? QStringLiteral("TMOVFISCAL") : QStringLiteral("TMOV")),
                          {RelColigada(), IdMov.trimmed().toInt()});
    // An unknown column raises here, and the handler below turns that into the default result.
    RelColuna(q.get(), P, doFiscal ? QStringLiteral("TMOVFISCAL") : QStringLiteral("TMOV"));
    if (!q->Eof())
      LeCampoTabela(q.get(), Nome, P, R);
  } catch (const Exception&) {
  }
}

// First column of the first row as text. Empty means "no link", which RelLeMovimento accepts and
// toInt() turns into 0.
QString RelPrimeiro(const QString& SQL, const QVariantList& Valores)
{
  auto q = OpenSQLQuery(SQL, Valores);
  return q->IsEmpty() || q->Fields(0)->IsNull() ? QString() : q->Fields(0)->AsString();
}

// The related movement is named directly in IDMOVRELAC of the current one, so no search in
// TMOVRELAC is needed.
void RelTABMOVRELAC(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  RelLeMovimento(R, P, QStringLiteral("TABMOVRELAC"),
                 RelNulo(mov, "IDMOVRELAC") ? QString() : RelTexto(mov, "IDMOVRELAC"));
}

// Looks for the origin of the current movement through relations of kind "P" or "Q". With several
// origins the lowest id wins, because of the ORDER BY.
void RelTABMOVRELACPED(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  const QString id = RelPrimeiro(QStringLiteral("SELECT IDMOVORIGEM FROM TMOVRELAC WHERE CODCOLDESTINO = :1 AND "
                                                "IDMOVDESTINO = :2 AND TIPORELAC IN (:3, :4) ORDER BY IDMOVORIGEM"),
                                 {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("P"), QStringLiteral("Q")});
  RelLeMovimento(R, P, QStringLiteral("TABMOVRELACPED"), id);
}

// The opposite direction: the current movement is the origin, and the destination with the lowest
// id is read.
void RelTABMOVDESTINO(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  const QString id = RelPrimeiro(QStringLiteral("SELECT IDMOVDESTINO FROM TMOVRELAC WHERE CODCOLORIGEM = :1 AND "
                                                "IDMOVORIGEM = :2 AND TIPORELAC IN (:3, :4) ORDER BY IDMOVDESTINO"),
                                 {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("P"), QStringLiteral("Q")});
  RelLeMovimento(R, P, QStringLiteral("TABMOVDESTINO"), id);
}

void RelTABMOVPEDDESDOBRADO(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  RelLeMovimento(R, P, QStringLiteral("TABMOVPEDDESDOBRADO"),
                 RelNulo(mov, "IDMOVPEDDESDOBRADO") ? QString() : RelTexto(mov, "IDMOVPEDDESDOBRADO"));
}

// The advance order T of the movement: TR2 from X to the movement, TR1 of kind "D" from T to X.
const char* const RelAdiantamento =
    " WHERE TR2.CODCOLDESTINO = :1 AND TR2.IDMOVDESTINO = :2 AND TR2.IDMOVORIGEM = TR1.IDMOVDESTINO AND "
    "TR2.CODCOLORIGEM = TR1.CODCOLDESTINO AND TR1.IDMOVORIGEM = T.IDMOV AND TR1.CODCOLORIGEM = T.CODCOLIGADA AND "
    "TR1.TIPORELAC = :3";

// Reads a column of the advance order. The shared condition expects the aliases T, TR1 and TR2 in
// FROM and its values in the order coligada, movement, relation kind. Unlike RelLeMovimento, it
// lets the error for an unknown column reach the caller.
void RelTABMOVPEDDIST(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  IniciaResultadoPorTipo(QStringLiteral("Movimento"), P, R);
  if (!ConfereTipoParametro(QStringLiteral("TABMOVPEDDIST"), P, R, tpString, 0))
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT T.* FROM TMOV T, TMOVRELAC TR1, TMOVRELAC TR2") +
                            QLatin1String(RelAdiantamento),
                        {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("D")});
  RelColuna(q.get(), P, QStringLiteral("TMOV"));
  if (!q->Eof())
    LeCampoTabela(q.get(), QStringLiteral("TABMOV"), P, R);
}

// Reads a column of the n-th entry of the advance order, with n in parameter 2. For VALORORIGINAL
// the result is instead the part of this movement's net value that falls to that entry, in
// proportion to the entry values.
void RelTABLCTPROP(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  IniciaResultadoPorTipo(QStringLiteral("Lançamento"), P, R);
  if (!ConfereTipoParametro(QStringLiteral("TABLCTPROP"), P, R, tpString, 0))
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT L.* FROM FLAN L, TMOV T, TMOVRELAC TR1, TMOVRELAC TR2") +
                            QLatin1String(RelAdiantamento) +
                            QStringLiteral(" AND L.CODCOLIGADA = T.CODCOLIGADA AND L.IDMOV = T.IDMOV AND L.NFOUDUP IN "
                                           "(2, 0) ORDER BY L.DATAEMISSAO, L.IDLAN"),
                        {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("D")});
  TField* coluna = RelColuna(q.get(), P, QStringLiteral("FLAN"));
  const bool original = coluna->FieldName.compare(QLatin1String("VALORORIGINAL"), Qt::CaseInsensitive) == 0;
  const qint64 n = Trunca(RelParamNumero(P, 2));
  double soma = 0, lido = 0;
  qint64 i = 1, linhas = 0;
  // The loop does not stop at entry n, because both the sum and the number of rows are needed for
  // the share.
  for (; !q->Eof(); q->Next(), ++i) {
    ++linhas;
    if (i == n) {
      LeCampoTabela(q.get(), QStringLiteral("TABLCTPROP"), P, R);
      if (R.Tipo == tvfNumero)
        lido = R.Numero;
    }
    if (original)
      soma += RelNumero(q.get(), "VALORORIGINAL");
  }
  // Other columns keep the value read in the loop, or the default if there is no entry n.
  if (!original || soma <= 0)
    return;
  const double v = RelNumero(mov, "VALORLIQUIDO");
  // the last entry takes what the others leave, so that the shares add up to the net value
  R = ValorNumero(n != linhas ? RelArred(v * lido / soma) : v - RelArred(v * (soma - lido) / soma));
}

// Share of the advance order that was paid as an advance. It goes back two links, to x through
// kind "P" or "Q" and from x to t through kind "D", and divides the entries of t whose code has
// EMITERECIBOAD = 1 by the net value of t. Entries of 250 on an order of 1000 give 0.25.
void RelPROPORCAOADIANTAMENTO(TValorFormula& R)
{
  TDataSet* mov = RelMov();
  R = ValorNumero(0);
  const int x = RelPrimeiro(QStringLiteral("SELECT IDMOVORIGEM FROM TMOVRELAC WHERE CODCOLDESTINO = :1 AND "
                                           "IDMOVDESTINO = :2 AND TIPORELAC IN (:3, :4) ORDER BY IDMOVORIGEM"),
                            {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("P"), QStringLiteral("Q")})
                    .toInt();
  const int t = RelPrimeiro(QStringLiteral("SELECT IDMOVORIGEM FROM TMOVRELAC WHERE CODCOLDESTINO = :1 AND "
                                           "IDMOVDESTINO = :2 AND TIPORELAC = :3 ORDER BY IDMOVORIGEM"),
                            {RelColigada(), x, QStringLiteral("D")})
                    .toInt();
  auto c = OpenSQLQuery(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                        {RelColigada(), t});
  const double total = c->IsEmpty() || c->Fields(0)->IsNull() ? 0.0 : c->Fields(0)->AsFloat();
  // Also ends the case of a broken chain: an absent link becomes id 0, and when no total is found
  // for it the result stays 0.
  if (total <= 0)
    return;
  auto a =
      OpenSQLQuery(QStringLiteral("SELECT SUM(L.VALORORIGINAL) ADIANTAMENTO FROM FLAN L, FTB2 T WHERE "
                                  "L.CODCOLIGADA = :1 AND L.IDMOV = :2 AND T.EMITERECIBOAD = 1 AND L.CODCOLIGADA = "
                                  "T.CODCOLIGADA AND L.CODTB2PCN = T.CODTB2PCN"),
                   {RelColigada(), t});
  const double adiantado = a->IsEmpty() || a->Fields(0)->IsNull() ? 0.0 : a->Fields(0)->AsFloat();
  R = ValorNumero(RelArred(adiantado / total));
}

// Series and number of an order behind the current item, matched by product. When several orders
// hold the product, successive calls hand out different ones, smallest quantity first.
void RelNUMEROPEDRELACITEMMOV(TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  TDataSet* mov = RelPapel(pfTMOV);
  TDataSet* itm = RelPapel(pfTITMMOV);
  const int idprd = RelInteiro(itm, "IDPRD");
  auto q = OpenSQLQuery(
      QStringLiteral("SELECT TMOV.NUMEROMOV, TMOV.SERIE, TMOV.IDMOV FROM TMOVRELAC, TMOV, TITMMOV WHERE "
                     "TMOVRELAC.CODCOLDESTINO = :1 AND TMOVRELAC.IDMOVDESTINO = :2 AND TMOVRELAC.TIPORELAC IN (:3, :4) "
                     "AND TMOV.CODCOLIGADA = TMOVRELAC.CODCOLORIGEM AND TMOV.IDMOV = TMOVRELAC.IDMOVORIGEM AND "
                     "TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMMOV.IDMOV = TMOV.IDMOV AND TITMMOV.IDPRD = :5 "
                     "ORDER BY TITMMOV.QUANTIDADE, TMOV.IDMOV"),
      {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("P"), QStringLiteral("Q"), idprd});
  if (q->IsEmpty()) {
    ResultadoTexto(R, QStringLiteral("-"));
    return;
  }
  // The list belongs to the formula context and outlives this call, which is how later items know
  // the orders already used. Without a list the first order is returned each time.
  QStringList* lista = DadosFormula().ListaMovimento;
  auto chave = [&] {
    // Reads the row under the cursor at each call. Fixed widths keep the pairs distinct: product
    // 12 and movement 345 give "000000012;000000345".
    return QString::asprintf("%09d;%09d", idprd, q->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  };
  while (lista && lista->contains(chave())) {
    q->Next();
    if (q->Eof()) {
      // Once all the orders have been used, the last one is repeated instead of returning nothing.
      q->Last();
      break;
    }
  }
  if (lista)
    lista->append(chave());
  ResultadoTexto(R, (RelTexto(q.get(), "SERIE") + QStringLiteral("-") + RelTexto(q.get(), "NUMEROMOV")).left(255));
}

// Follows IDMOVPEDDESDOBRADO from the movement; a movement met again ends the chain.
void RelTEMQTDADESDOBRAR(TValorFormula& R)
{
  TDataSet* mov = RelMov();
  QString status = RelTexto(mov, "STATUS");
  bool nulo = RelNulo(mov, "IDMOVPEDDESDOBRADO");
  int proximo = RelInteiro(mov, "IDMOVPEDDESDOBRADO");
  // Starts with the movement itself, so a chain that leads back to it stops too.
  QSet<int> vistos{RelInteiro(mov, "IDMOV")};
  while (!nulo && !vistos.contains(proximo)) {
    vistos.insert(proximo);
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT STATUS, IDMOVPEDDESDOBRADO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                          {RelColigada(), proximo});
    // A link to a movement that does not exist clears the status, so the result becomes 0.
    status = q->IsEmpty() ? QString() : q->Fields(0)->AsString();
    nulo = q->IsEmpty() || q->Fields(1)->IsNull();
    proximo = nulo ? 0 : q->Fields(1)->AsInteger();
  }
  // Only the end of the chain counts. For 10 -> 11 -> 12 the result is 1 when movement 12 has
  // status "A", whatever the status of 10 and 11.
  R = ValorNumero(status == QLatin1String("A") ? 1 : 0);
}

// Received quantity of the current item's product, added up over the movement and those its split
// chain leads to. An item of 10 with 4 still to receive adds 6; the next movement with 4 and 1
// adds 3, for a total of 9.
void RelQTDRECCOMDESDOBRAMENTO(TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  TDataSet* mov = RelPapel(pfTMOV);
  TDataSet* itm = RelPapel(pfTITMMOV);
  double q = RelNumero(itm, "QUANTIDADE") - RelNumero(itm, "QUANTIDADEARECEBER");
  bool nulo = RelNulo(mov, "IDMOVPEDDESDOBRADO");
  int proximo = RelInteiro(mov, "IDMOVPEDDESDOBRADO");
  QSet<int> vistos{RelInteiro(mov, "IDMOV")};
  while (!nulo && !vistos.contains(proximo)) {
    vistos.insert(proximo);
    auto c = OpenSQLQuery(QStringLiteral("SELECT I.QUANTIDADE, I.QUANTIDADEARECEBER, M.IDMOVPEDDESDOBRADO FROM TMOV M, "
                                         "TITMMOV I WHERE I.CODCOLIGADA = :1 AND I.IDMOV = :2 AND I.IDPRD = :3 AND "
                                         "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV"),
                          {RelColigada(), proximo, RelInteiro(itm, "IDPRD")});
    // The chain also ends at the first movement that does not hold the product, even if that
    // movement points to another one.
    if (c->IsEmpty())
      break;
    q += RelNumero(c.get(), "QUANTIDADE") - RelNumero(c.get(), "QUANTIDADEARECEBER");
    nulo = c->Fields(2)->IsNull();
    proximo = nulo ? 0 : c->Fields(2)->AsInteger();
  }
  R = ValorNumero(q);
}

// --- production structures, turnover and item lists

void RelCENTROSPRODUCAO(TValorFormula& R)
{
  PedeDataSets(ppTITMMOV);
  QStringList centros;
  ConsultaCentro()->CentrosDoProduto(RelInteiro(RelPapel(pfTITMMOV), "IDPRD"), centros);
  QString r;
  for (const QString& c : centros)
    r += QStringLiteral("  ") + c;
  // Each centre is preceded by two blanks, and the text is cut at 255 characters, possibly within
  // a code.
  ResultadoTexto(R, r.left(255));
}

// Gives 1 if the product appears in KESTRUTURA or KCOMPONENTE. The table names come from this
// fixed list, and the second table is queried only if the first has no match.
void RelPEC(TValorFormula& R)
{
  PedeDataSets(ppTPRD);
  const int prd = DadosFormula().IDPRD;
  for (const char* t : {"KESTRUTURA", "KCOMPONENTE"}) {
    auto q = OpenSQLQuery(
        QStringLiteral("SELECT IDPRODUTO FROM %1 WHERE CODCOLIGADA = :1 AND IDPRODUTO = :2").arg(QLatin1String(t)),
        {RelColigada(), prd});
    if (!q->IsEmpty()) {
      R = ValorNumero(1);
      return;
    }
  }
  R = ValorNumero(0);
}

// Quantity moved of the product in a period, optionally per unit of time. The parameters are the
// AFETAGIROPROD value, start, end, unit, branch and location; movements with status 'C' are
// excluded.
void RelGIROPRD(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRD);
  QString sql = QStringLiteral(
      "SELECT SUM(C.QUANTIDADE) FROM TITMTMV A, TMOV B, TITMMOV C WHERE C.CODCOLIGADA = :1 AND A.CODCOLIGADA = "
      "B.CODCOLIGADA AND A.CODTMV = B.CODTMV AND B.CODCOLIGADA = C.CODCOLIGADA AND B.IDMOV = C.IDMOV AND B.STATUS <> "
      "'C' AND A.AFETAGIROPROD = :2 AND C.IDPRD = :3 AND C.DATAMOVIMENTO >= :4 AND C.DATAMOVIMENTO <= :5");
  const QDate ini = RelParamData(P, 1), fim = RelParamData(P, 2);
  QVariantList v{RelColigada(), RelParamTexto(P, 0), DadosFormula().IDPRD, ini, fim};
  const double filial = RelParamNumero(P, 4);
  if (filial > 0) {
    sql += QStringLiteral(" AND B.CODFILIAL = :6");
    v << int(Trunca(filial));
  }
  const QString local = RelParamTexto(P, 5);
  if (!local.isEmpty()) {
    // The placeholder number depends on whether the branch was added: :6 without it and :7 with
    // it.
    sql += QStringLiteral(" AND B.CODLOC = :%1").arg(v.size() + 1);
    v << local;
  }
  auto q = OpenSQLQuery(sql, v);
  // The fraction of the summed quantity is dropped before any division.
  const double soma = q->IsEmpty() || q->Fields(0)->IsNull() ? 0.0 : double(Trunca(q->Fields(0)->AsFloat()));
  // The end day is not counted: 1 to 31 January gives 30. Equal or absent dates give 0, which is
  // raised to 1 so that the division is possible.
  qint64 dias = ini.isValid() && fim.isValid() ? ini.daysTo(fim) : 0;
  if (dias == 0)
    dias = 1;
  const QString unidade = RelParamTexto(P, 3);
  const QChar u = unidade.isEmpty() ? QChar() : unidade.at(0);
  // With unit D, a sum of 600 over 30 days gives 20. A unit other than D, M or A leaves the plain
  // sum.
  double giro = soma;
  if (u == QLatin1Char('D'))
    giro = soma / double(dias);
  else if (u == QLatin1Char('M'))
    giro = soma / double(dias) / 30.0;
  else if (u == QLatin1Char('A'))
    giro = soma / double(dias) / 360.0;
  R = ValorNumero(ArredondaValorParametro(2, giro).ToDouble());
}

// Lists type and serial number of each item as "type(number) ", in item order. The outer join
// keeps movement items without a contract item.
void RelNSERIESMOV(TValorFormula& R)
{
  TDataSet* mov = RelMov();
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT A.CODTIP TIP_A, A.NUMEROSERIE NS_A, B.CODTIP TIP_B, B.HISTORICO NS_B "
                                  "FROM TITMCNT A RIGHT OUTER JOIN TITMMOV B ON (A.CODCOLIGADA = B.CODCOLIGADA AND "
                                  "A.IDCNT = B.IDCNT AND A.NSEQITMCNT = B.NSEQITMCNT) WHERE (B.CODCOLIGADA = :1 AND "
                                  "B.IDMOV = :2) ORDER BY B.NSEQITMMOV"),
                   {RelColigada(), RelInteiro(mov, "IDMOV")});
  QString r;
  // A null contract type means there is nothing to take from the contract, so the item's own type
  // and the first 12 characters of its HISTORICO are used.
  for (; !q->Eof(); q->Next())
    if (!q->Fields(0)->IsNull())
      r += q->Fields(0)->AsString() + QStringLiteral("(") + q->Fields(1)->AsString() + QStringLiteral(") ");
    else
      r += q->Fields(2)->AsString() + QStringLiteral("(") + q->Fields(3)->AsString().left(12) + QStringLiteral(") ");
  ResultadoTexto(R, r);
}

// Column of the n-th service item (product type "S") as text, with n in parameter 0 and the column
// in parameter 1. The column may also be NOMEFANTASIA, DESCRICAO or TIPO of the product.
void RelSERVICO(TValorFormula& R, const TValorFormula* P, int)
{
  TDataSet* mov = RelMov();
  ResultadoTexto(R, QString());
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT TITMMOV.*, TPRD.NOMEFANTASIA, TPRD.DESCRICAO, TPRD.TIPO FROM TITMMOV, "
                                  "TPRD WHERE TITMMOV.IDPRD = TPRD.IDPRD AND TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA "
                                  "AND TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDMOV = :2 AND TPRD.TIPO = :3 ORDER BY "
                                  "TITMMOV.NSEQITMMOV"),
                   {RelColigada(), RelInteiro(mov, "IDMOV"), QStringLiteral("S")});
  const qint64 n = Trunca(RelParamNumero(P, 0));
  qint64 i = 1;
  // Counting starts at 1; an n of 0 or below is never met, so the walk reaches the end and the
  // result stays empty.
  while (!q->Eof() && i != n) {
    q->Next();
    ++i;
  }
  if (q->Eof())
    return;
  TField* f = q->FindField(RelParamTexto(P, 1).trimmed());
  // Raised only when the n-th item exists; for an absent item an unknown column goes unnoticed.
  if (!f)
    throw EDatabaseError(QStringLiteral("Coluna '%1' não existe na tabela TITMMOV").arg(RelParamTexto(P, 1).trimmed()));
  QString texto;
  switch (f->DataType) {
  case ftString:
  case ftMemo: texto = f->AsString(); break;
  case ftSmallint:
  case ftInteger:
  case ftWord: texto = QString::number(f->AsInteger()); break;
  case ftFloat:
  case ftDate:
  // Dates come out as their numeric value and not as a formatted date. A null gives "0", and types
  // not listed here give an empty text.
  case ftDateTime: texto = f->IsNull() ? QStringLiteral("0") : QString::number(f->AsFloat()); break;
  default: break;
  }
  ResultadoTexto(R, texto);
}

}  // namespace

// Finds the structures that use the product as a component, then the centres of each structure's
// processes. A centre that serves several structures or processes appears once for each. The list
// is emptied first, so earlier content is lost.
void TConsultaCentro::CentrosDoProduto(int IdProduto, QStringList& Lista)
{
  Lista.clear();
  const int coligada = CurrentCodColigada();
  auto e =
      OpenSQLQuery(QStringLiteral("SELECT CODESTRUTURA FROM KCOMPONENTE WHERE CODCOLIGADA = :1 AND IDPRODUTO = :2"),
                   {coligada, IdProduto});
  for (; !e->Eof(); e->Next()) {
    auto c = OpenSQLQuery(QStringLiteral(
                              "SELECT CODCENTRO FROM KPROCESSOPRODUCAO WHERE CODCOLIGADA = :1 AND CODESTRUTURA = :2"),
                          {coligada, e->Fields(0)->AsVariant()});
    for (; !c->Eof(); c->Next())
      Lista << c->Fields(0)->AsString();
  }
}

// One shared object, created on the first call and kept until the program ends; callers must not
// delete it.
TConsultaCentro* ConsultaCentro()
{
  static TConsultaCentro c;
  return &c;
}

// The key is the name written in the formula. Assigning a key that C already holds replaces its
// callback, so the order in which groups are registered matters if names overlap.
void CallbacksRelacoesMovimento(TCallbacksMovimento& C)
{
  using F = TCallbackFormula;
  C[QStringLiteral("TABMOVRELAC")] = F(RelTABMOVRELAC);
  C[QStringLiteral("TABMOVRELACPED")] = F(RelTABMOVRELACPED);
  C[QStringLiteral("TABMOVDESTINO")] = F(RelTABMOVDESTINO);
  C[QStringLiteral("TABMOVPEDDESDOBRADO")] = F(RelTABMOVPEDDESDOBRADO);
  C[QStringLiteral("TABMOVPEDDIST")] = F(RelTABMOVPEDDIST);
  C[QStringLiteral("TABLCTPROP")] = F(RelTABLCTPROP);
  C[QStringLiteral("PROPORCAOADIANTAMENTO")] = F(RelPROPORCAOADIANTAMENTO);
  C[QStringLiteral("NUMEROPEDRELACITEMMOV")] = F(RelNUMEROPEDRELACITEMMOV);
  C[QStringLiteral("TEMQTDADESDOBRAR")] = F(RelTEMQTDADESDOBRAR);
  C[QStringLiteral("QTDRECCOMDESDOBRAMENTO")] = F(RelQTDRECCOMDESDOBRAMENTO);
  C[QStringLiteral("CENTROSPRODUCAO")] = F(RelCENTROSPRODUCAO);
  C[QStringLiteral("PEC")] = F(RelPEC);
  C[QStringLiteral("GIROPRD")] = F(RelGIROPRD);
  C[QStringLiteral("NSERIESMOV")] = F(RelNSERIESMOV);
  C[QStringLiteral("SERVICO")] = F(RelSERVICO);
}
