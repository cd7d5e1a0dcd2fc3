// The movement service: SQL of the movement datasets and the product lookups of items.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// The caller's ";"-separated order columns as an ORDER BY clause.
QString MovSQLOrdem(QString Ordem)
{
  // Works on a copy, so the caller's text is unchanged: "A;B" becomes " ORDER BY A,B". An empty
  // order would leave the clause without columns, which is why the callers test for it first.
  Ordem.replace(u';', u',');
  return QStringLiteral(" ORDER BY ") + Ordem;
}

// Turns the output parameter into a return value, so that the column name can be placed straight
// into "TPRD.%1".
QString MovSQLDescricao()
{
  QString campo;
  CampoDescricaoProduto(campo);
  return campo;
}

// The type raises a stock balance.
bool MovSQLAumentaSaldo(const TTMV* Tmv)
{
  // Without a type there is no effect to read, and the answer is that no balance is raised.
  if (!Tmv)
    return false;
  // One of the ten effects with "A" is enough. Effects that the type does not have, or has as
  // null, are passed over.
  for (int i = 1; i <= 10; ++i)
    if (const TTMVItem* c = Tmv->ProcuraCampo(QStringLiteral("EFEITOSALDOA%1").arg(i));
        c && !c->Nulo() && c->GetAsString() == QLatin1String("A"))
      return true;
  return false;
}

}  // namespace

namespace {

// The names the header lists from its registries, with where each is read.
const QList<QPair<QString, QString>>& MovColunasJuntadas()
{
  // Built once and shared by SQLCabecalhoJuncoes, which turns it into aliased columns, and
  // QualificaCabecalho, which turns an alias back into its source. A column added here is
  // therefore both listed and usable in filters and orders.
  static const QList<QPair<QString, QString>> colunas = [] {
    QList<QPair<QString, QString>> c{{QStringLiteral("NOMEFANTASIA"), QStringLiteral("FCFO.NOMEFANTASIA")},
                                     {QStringLiteral("NOME"), QStringLiteral("FCFO.NOME")},
                                     {QStringLiteral("CGCCFO"), QStringLiteral("FCFO.CGCCFO")},
                                     {QStringLiteral("NOMERPR"), QStringLiteral("TRPR.NOME")},
                                     {QStringLiteral("ETDCFO"), QStringLiteral("FCFO.CODETD")},
                                     {QStringLiteral("NOMECCUSTO"), QStringLiteral("GCCUSTO.NOME")},
                                     {QStringLiteral("CODREDCCUSTO"), QStringLiteral("GCCUSTO.CODREDUZIDO")},
                                     {QStringLiteral("CODNOMENAT"),
                                      QStringLiteral("(DNATUREZA.CODNAT || ' - ' || DNATUREZA.NOME)")}};
    // Adds DESCRICAOTTB1 read from TTB1.DESCRICAO, and so on up to 5. The five joins in
    // SQLCabecalhoJuncoes must cover the same tables.
    for (int n = 1; n <= 5; ++n)
      c.append({QStringLiteral("DESCRICAOTTB%1").arg(n), QStringLiteral("TTB%1.DESCRICAO").arg(n)});
    return c;
  }();
  return colunas;
}

}  // namespace

// Builds the SELECT and the joins of the header, without WHERE or ORDER BY, which the caller
// appends. ColunasDaTabelaPrimeiro decides whether TMOV or the registries come first and so who
// wins a shared column name.
QString TMovimentoServ::SQLCabecalhoJuncoes(bool ColunasDaTabelaPrimeiro)
{
  const bool oracle = IsOracleDatabase();
  QStringList juntadas;
  for (const auto& c : MovColunasJuntadas())
    juntadas << c.second + QStringLiteral(" AS ") + c.first;
  // a name the header's table also has is read from its registry: the first of a name wins
  QString sql = ColunasDaTabelaPrimeiro
                    ? QStringLiteral("SELECT TMOV.*, ") + juntadas.join(QStringLiteral(", "))
                    : QStringLiteral("SELECT ") + juntadas.join(QStringLiteral(", ")) + QStringLiteral(", TMOV.*");
  // The complement's columns are listed only on Oracle. This test and the one that adds the
  // TMOVCOMPL join have to agree, or the statement would name a table it does not join.
  if (oracle)
    sql += QStringLiteral(", TMOVCOMPL.*");
  // The outer joins keep a movement listed when its client, representative, cost centre or nature
  // is not found. The client is matched by CODCOLCFO, its own company code, while the other tables
  // use the movement's company.
  sql += QStringLiteral(
      " FROM TMOV (NOLOCK)"
      " LEFT JOIN FCFO (NOLOCK) ON TMOV.CODCOLCFO = FCFO.CODCOLIGADA AND TMOV.CODCFO = FCFO.CODCFO"
      " LEFT JOIN TRPR (NOLOCK) ON TMOV.CODCOLIGADA = TRPR.CODCOLIGADA AND TMOV.CODRPR = TRPR.CODRPR"
      " LEFT JOIN GCCUSTO (NOLOCK) ON TMOV.CODCOLIGADA = GCCUSTO.CODCOLIGADA AND TMOV.CODCCUSTO = GCCUSTO.CODCCUSTO"
      " LEFT JOIN DNATUREZA (NOLOCK) ON TMOV.CODCOLIGADA = DNATUREZA.CODCOLIGADA AND TMOV.IDNAT = DNATUREZA.IDNAT");
  // A single arg fills each %1 in the text: for 2 it joins TTB2 on TMOV.CODTB2FAT =
  // TTB2.CODTB2FAT.
  for (int n = 1; n <= 5; ++n)
    sql += QStringLiteral(
               " LEFT JOIN TTB%1 (NOLOCK) ON TMOV.CODCOLIGADA = TTB%1.CODCOLIGADA AND TMOV.CODTB%1FAT = "
               "TTB%1.CODTB%1FAT")
               .arg(n);
  if (oracle)
    sql += QStringLiteral(
        " LEFT JOIN TMOVCOMPL ON TMOV.CODCOLIGADA = TMOVCOMPL.CODCOLIGADA AND TMOV.IDMOV = TMOVCOMPL.IDMOV");
  return sql;
}

// Puts the source in front of column names written without one. A plain CODCFO would be ambiguous
// between TMOV and FCFO, and a WHERE clause cannot generally use a SELECT alias such as NOMERPR.
QString TMovimentoServ::QualificaCabecalho(const QString& Texto)
{
  // the header's columns that a joined table also has, and the names read from a registry
  static const QHash<QString, QString> nomes = [] {
    // The map is built on the first call and only read afterwards.
    QHash<QString, QString> h;
    QStringList comuns{QStringLiteral("CODCFO"),         QStringLiteral("CODCOLCFO"),
                       QStringLiteral("CODCOLIGADA"),    QStringLiteral("CODEVENTO"),
                       QStringLiteral("CODFILIAL"),      QStringLiteral("IDNAT"),
                       QStringLiteral("CODCOLCXA"),      QStringLiteral("CODCXA"),
                       QStringLiteral("CODTRA"),         QStringLiteral("CODTRA2"),
                       QStringLiteral("DATACRIACAO"),    QStringLiteral("NUMERO"),
                       QStringLiteral("USUARIOCRIACAO"), QStringLiteral("CODCCUSTO"),
                       QStringLiteral("CODRPR"),         QStringLiteral("RECCREATEDBY"),
                       QStringLiteral("RECCREATEDON"),   QStringLiteral("RECMODIFIEDBY"),
                       QStringLiteral("RECMODIFIEDON")};
    for (int n = 1; n <= 5; ++n)
      comuns << QStringLiteral("CODTB%1PCN").arg(n) << QStringLiteral("CODTB%1FAT").arg(n);
    // Names shared between tables are resolved to the movement's own column, as CODCFO to
    // TMOV.CODCFO.
    for (const QString& c : comuns)
      h.insert(c, QStringLiteral("TMOV.") + c);
    // Names that exist only as aliases are resolved to the expression behind them, as NOMERPR to
    // TRPR.NOME or CODNOMENAT to the joined code and name.
    for (const auto& c : MovColunasJuntadas())
      h.insert(c.first, c.second);
    return h;
  }();
  // The lookup ignores letter case, and a name not in the map comes back as it was written.
  // NUMEROMOV, for instance, passes unchanged.
  return TrocaNomesSoltos(Texto, [](const QString& Nome) { return nomes.value(Nome.toUpper(), Nome); });
}

// The statement leaves :CODTMV, :CODCOLIGADA and :CODFILIAL for the caller to bind.
QString TMovimentoServ::SQLMovimentos(const QString& Ordem)
{
  QString sql = SQLCabecalhoJuncoes();
  sql += QStringLiteral(
      " WHERE TMOV.CODTMV = :CODTMV AND TMOV.CODCOLIGADA = :CODCOLIGADA AND TMOV.CODFILIAL = :CODFILIAL ");
  if (!FFiltroMov.isEmpty()) {
    // The qualified text replaces the stored filter, so a later call starts from names that
    // already carry their table.
    FFiltroMov = QualificaCabecalho(FFiltroMov);
    // The parentheses keep an OR inside the filter from reaching past the type, company and branch
    // conditions.
    sql += QStringLiteral("AND (") + FFiltroMov + QStringLiteral(")");
  }
  // The caller's order goes through the same qualification as the filter, for the same ambiguity.
  // A blank one falls back to the movement number.
  if (!Ordem.trimmed().isEmpty())
    sql += MovSQLOrdem(QualificaCabecalho(Ordem));
  else
    sql += QStringLiteral(" ORDER BY TMOV.NUMEROMOV ");
  return sql;
}

// Lists the items of one movement with the codes and description of their products. The caller
// binds :CODCOLIGADA and :IDMOV.
QString TMovimentoServ::SQLItens(const QString& Ordem) const
{
  const QString d = MovSQLDescricao();
  // before a type is set the items read the product's own code
  const bool tipo = FTmv || !MovService()->CodTmv().isEmpty();
  // Option 4 shows a code of type 1 from TPRDCODIGO. The join picks the highest one through MAX,
  // so a product with codes "A1" and "B2" shows "B2" instead of listing the item once for each
  // code.
  const bool alternativo = tipo && TextoTmv("QUALCODIGOIT") == QLatin1String("4");
  QString sql = QStringLiteral("SELECT TITMMOV.*, TPRD.%1 AS DESCPRD, ").arg(d);
  // Both forms expose the code under the name CODIGOPRD, so readers of the dataset need not know
  // which source was used.
  sql += alternativo ? QStringLiteral("TPRDCODIGO.CODIGO AS CODIGOPRD") : QStringLiteral("TPRD.CODIGOPRD AS CodigoPrd");
  sql += QStringLiteral(
      ", TPRD.CODIGOAUXILIAR AS CodigoAuxiliar, TPRD.CODIGOREDUZIDO AS CodigoReduzido, "
      "TPRD.NUMNOFABRIC AS NumnoFabric, TPRD.CODFAB AS CodFab, TPRD.CODTBORCAMENTO AS "
      "CODTBORCAMENTOPRD FROM TITMMOV (NOLOCK)"
      " LEFT JOIN TPRD (NOLOCK) ON TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA AND TITMMOV.IDPRD = TPRD.IDPRD");
  // a stored item stays listed whether its product (or its code) is found or not
  if (alternativo)
    sql += QStringLiteral(
        " LEFT JOIN TPRDCODIGO (NOLOCK) ON TPRDCODIGO.CODCOLIGADA = TPRD.CODCOLIGADA AND TPRDCODIGO.IDPRD = "
        "TPRD.IDPRD AND TPRDCODIGO.TIPO = 1 AND TPRDCODIGO.CODIGO = (SELECT MAX(C.CODIGO) FROM TPRDCODIGO C (NOLOCK) "
        "WHERE C.CODCOLIGADA = TPRD.CODCOLIGADA AND C.IDPRD = TPRD.IDPRD AND C.TIPO = 1)");
  sql += QStringLiteral(" WHERE TITMMOV.CODCOLIGADA = :CODCOLIGADA AND TITMMOV.IDMOV = :IDMOV");
  // DESCPRD is an alias for whichever description column is configured, not a column of TPRD, so
  // the prefix is removed. The replacement is made on a copy because QString::replace changes its
  // object.
  if (!Ordem.trimmed().isEmpty())
    sql += MovSQLOrdem(QString(Ordem).replace(QStringLiteral("TPRD.DESCPRD"), QStringLiteral("DESCPRD")));
  else
    sql += QStringLiteral(" ORDER BY TITMMOV.CODCOLIGADA, TITMMOV.IDMOV, TITMMOV.NUMEROSEQUENCIAL ");
  return sql;
}

// An explicit column list for viewing, in contrast to the full rows of SQLItens. It adds the
// quotation code and the supplier's code for the product.
QString TMovimentoServ::SQLItensVisao(const QString& Ordem) const
{
  // The header is joined because the supplier's product code depends on the movement's client. The
  // quotation test sits in the ON clause, where it leaves items without a quotation listed; in the
  // WHERE clause its meaning would be different. The IS NULL part is needed because a null type
  // does not satisfy <> -1.
  QString sql = QStringLiteral(
                    "SELECT TITMMOV.NUMEROSEQUENCIAL, TPRD.CODIGOPRD, TPRD.%1 AS DESCPRD, "
                    "TPRD.CODIGOAUXILIAR, TITMMOV.QUANTIDADE, TPRD.DESCRICAO, TPRD.CODFAB, "
                    "TPRD.NUMNOFABRIC, TITMMOV.PRECOUNITARIO, TCCOTACAOITMMOV.CODCOTACAO, "
                    "TITMMOV.DATAENTREGA, TPRDCFO.CODNOFORN")
                    .arg(MovSQLDescricao());
  // Loops that add columns also fix their position: the five PCN codes, then CAMPOLIVRE, then the
  // five FAT codes.
  for (int n = 1; n <= 5; ++n)
    sql += QStringLiteral(", TITMMOV.CODTB%1PCN").arg(n);
  sql += QStringLiteral(", TITMMOV.CAMPOLIVRE");
  for (int n = 1; n <= 5; ++n)
    sql += QStringLiteral(", TITMMOV.CODTB%1FAT").arg(n);
  sql += QStringLiteral(
      ", TITMMOV.VALORDESC, TITMMOV.PERCENTUALDESC, TITMMOV.VALORDESP, TITMMOV.PERCENTUALDESP, TITMMOV.CODUND, "
      "TITMMOV.CODDEPARTAMENTO, TITMMOV.PERCENTCOMISSAO, TITMMOV.CODCCUSTO"
      " FROM TITMMOV (NOLOCK)"
      " LEFT JOIN TCCOTACAOITMMOV (NOLOCK) ON TITMMOV.CODCOLIGADA = TCCOTACAOITMMOV.CODCOLIGADA AND TITMMOV.IDMOV = "
      "TCCOTACAOITMMOV.IDMOV AND TITMMOV.NSEQITMMOV = TCCOTACAOITMMOV.NSEQITMMOV AND "
      "(TCCOTACAOITMMOV.TIPOMOVCOMPRAS <> -1 OR TCCOTACAOITMMOV.TIPOMOVCOMPRAS IS NULL)"
      " INNER JOIN TMOV (NOLOCK) ON TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMMOV.IDMOV = TMOV.IDMOV"
      " LEFT JOIN TPRDCFO (NOLOCK) ON TMOV.CODCOLIGADA = TPRDCFO.CODCOLIGADA AND TMOV.CODCOLCFO = "
      "TPRDCFO.CODCOLCFO AND TMOV.CODCFO = TPRDCFO.CODCFO AND TITMMOV.IDPRD = TPRDCFO.IDPRD"
      " LEFT JOIN TPRD (NOLOCK) ON TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA AND TITMMOV.IDPRD = TPRD.IDPRD"
      " WHERE (TITMMOV.CODCOLIGADA = :CODCOLIGADA) AND (TITMMOV.IDMOV = :IDMOV)");
  if (!Ordem.trimmed().isEmpty())
    sql += MovSQLOrdem(QString(Ordem).replace(QStringLiteral("TPRD.DESCPRD"), QStringLiteral("DESCPRD")));
  else
    sql += QStringLiteral(" ORDER BY TITMMOV.CODCOLIGADA, TITMMOV.IDMOV, TITMMOV.NUMEROSEQUENCIAL");
  return sql;
}

// Returns the condition that limits lots to the current item and adds the values it needs to
// Parametros. Incoming types filter by partner, the others by location and balance.
QString TMovimentoServ::FiltroLoteItem(QVariantMap& Parametros) const
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  const TField* prd = itens && itens->Active() ? itens->FindField(QStringLiteral("IDPRD")) : nullptr;
  // With no current product the condition is written with a literal and no parameter is added, so
  // the statement stays complete.
  if (!prd || prd->IsNull())
    return QStringLiteral("TLOTEPRD.IDPRD = 0");
  QString f = QStringLiteral(" TLOTEPRD.IDPRD = :IDPRDLOTE");
  // The LOTE suffix keeps these names apart from :CODCOLIGADA and :CODTMV of the surrounding
  // statement.
  Parametros.insert(QStringLiteral("IDPRDLOTE"), prd->AsInteger());
  // A type that raises a balance and does not begin with "2" takes goods in, so no stock is
  // required of the lot and the location conditions below are skipped.
  if (MovSQLAumentaSaldo(FTmv) && !FCodTmv.startsWith(u'2')) {
    const TField* cfo = cab->FindField(QStringLiteral("CODCFO"));
    // With this option at 1, and a client given, a lot must belong to that client or to none.
    // Otherwise the product alone decides.
    if (InteiroTmv("CONSISTECFOLOTEMOV") == 1 && cfo && !cfo->IsNull() && !cfo->AsString().isEmpty()) {
      f += QStringLiteral(
          " AND ((TLOTEPRD.CODCOLCFO IS NULL AND TLOTEPRD.CODCFO IS NULL) OR (TLOTEPRD.CODCOLCFO = "
          ":CODCOLCFOLOTE AND TLOTEPRD.CODCFO = :CODCFOLOTE))");
      Parametros.insert(QStringLiteral("CODCOLCFOLOTE"), cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger());
      Parametros.insert(QStringLiteral("CODCFOLOTE"), cfo->AsString());
    }
    return f;
  }
  const TField* local = itens->FindField(QStringLiteral("CODLOC"));
  // These conditions on TLOTEPRDLOC sit in the WHERE clause, so a lot without a row for the
  // location drops out although SQLLotesDisponiveis joins that table with a LEFT JOIN. A
  // SALDOFISICO2 of zero also excludes the lot.
  f += QStringLiteral(
      " AND (TLOTEPRDLOC.CODFILIAL = :CODFILIALLOTE) AND (TLOTEPRDLOC.CODLOC = :CODLOCLOTE)  AND "
      "(TLOTEPRDLOC.SALDOFISICO2 > 0) ");
  Parametros.insert(QStringLiteral("CODFILIALLOTE"), cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
  Parametros.insert(QStringLiteral("CODLOCLOTE"), local ? local->AsString() : QString());
  return f;
}

// Lists the lots that may be chosen for the current item. Parametros receives only the values of
// the item filter; :CODCOLIGADA and :CODTMV are left for the caller to bind.
QString TMovimentoServ::SQLLotesDisponiveis(const QString& Ordem, QVariantMap& Parametros) const
{
  // Values from an earlier call would name parameters that this statement may not have, since the
  // filter varies with the item and the type.
  Parametros.clear();
  // The inner join with TSTATUSLOTEPRDTMV admits only lots whose status is registered for this
  // movement type. A status with a null BLOQUEADO counts as not blocked.
  QString sql = QStringLiteral(
      "SELECT  TLOTEPRD.IDLOTE,TLOTEPRD.IDPRD,TLOTEPRD.IDSTATUS, TLOTEPRD.NUMLOTE,TLOTEPRD.NUMLOTEFABRICANTE,"
      "TLOTEPRD.DATAVALIDADE, TLOTEPRD.DATAFABRICACAO,TLOTEPRD.DATAENTRADA,TLOTEPRD.CAMPOLIVRE1, "
      "TLOTEPRD.CODCOLCFO,TLOTEPRD.CODCFO,FCFO.NOMEFANTASIA,TLOTEPRD.CODFAB, TFAB.NOME,TLOTEPRDLOC.CODFILIAL,"
      "TLOTEPRDLOC.CODLOC,TLOTEPRDLOC.SALDOFISICO1, TLOTEPRDLOC.SALDOFISICO2, TLOTEPRDLOC.SALDOFISICO3,"
      "TLOTEPRDLOC.SALDOFISICO4, TLOTEPRDLOC.SALDOFISICO5,TLOTEPRDLOC.SALDOFISICO6,TLOTEPRDLOC.SALDOFISICO7, "
      "TLOTEPRDLOC.SALDOFISICO8,TLOTEPRDLOC.SALDOFISICO9,TLOTEPRDLOC.SALDOFISICO10"
      " FROM TLOTEPRD (NOLOCK)"
      " INNER JOIN TSTATUSLOTEPRD (NOLOCK) ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS"
      " INNER JOIN TSTATUSLOTEPRDTMV (NOLOCK) ON TSTATUSLOTEPRDTMV.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
      "TSTATUSLOTEPRDTMV.IDSTATUS = TLOTEPRD.IDSTATUS AND TSTATUSLOTEPRDTMV.CODTMV = :CODTMV"
      " LEFT JOIN FCFO (NOLOCK) ON TLOTEPRD.CODCOLCFO = FCFO.CODCOLIGADA AND TLOTEPRD.CODCFO = FCFO.CODCFO"
      " LEFT JOIN TFAB (NOLOCK) ON TLOTEPRD.CODCOLIGADA = TFAB.CODCOLIGADA AND TLOTEPRD.CODFAB = TFAB.CODFAB"
      " LEFT JOIN TLOTEPRDLOC (NOLOCK) ON TLOTEPRD.CODCOLIGADA = TLOTEPRDLOC.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
      "TLOTEPRDLOC.IDLOTE"
      " WHERE TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND (TSTATUSLOTEPRD.BLOQUEADO = 0 OR TSTATUSLOTEPRD.BLOQUEADO IS "
      "NULL)");
  // The base text already ends inside its WHERE clause, so the filter can be added with AND. It
  // must come before the order.
  sql += QStringLiteral(" AND ") + FiltroLoteItem(Parametros);
  if (!Ordem.trimmed().isEmpty())
    sql += MovSQLOrdem(Ordem);
  else
    sql += QStringLiteral(" ORDER BY TLOTEPRD.NUMLOTE, TLOTEPRDLOC.SALDOFISICO2, TLOTEPRD.DATAVALIDADE ");
  return sql;
}

// Lists the serial numbers for the product, branch and location of the current item. :CODCOLIGADA
// is in the text but not in Parametros, so the caller binds it.
QString TMovimentoServ::SQLNumSerieDisponiveis(QVariantMap& Parametros) const
{
  Parametros.clear();
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* prd = itens && itens->Active() ? itens->FindField(QStringLiteral("IDPRD")) : nullptr;
  const bool temProduto = prd && !prd->IsNull();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  QString sql;
  // The lot number is joined in only when the parameters allow lot and serial together and the
  // product is controlled by lot. The other form returns a blank NUMLOTE, so both offer that
  // column. The product test comes before the cache lookup because the lookup reads the field.
  if (p && p->PermiteLoteNumSerie() && temProduto && GetProdutoCache(prd->AsInteger())->ControladoPorLote)
    sql = QStringLiteral(
        "SELECT TNUMSERIE.*, TLOTEPRD.NUMLOTE FROM TNUMSERIE(NOLOCK) LEFT JOIN TLOTEPRD(NOLOCK) ON  "
        " (TNUMSERIE.CODCOLIGADA=TLOTEPRD.CODCOLIGADA AND TNUMSERIE.IDLOTE=TLOTEPRD.IDLOTE) WHERE "
        "TNUMSERIE.CODCOLIGADA=:CODCOLIGADA ");
  else
    sql = QStringLiteral(
        "SELECT CODCOLIGADA, IDPRD, NUMSERIE, CODFILIAL, CODLOC, STATUS, IDLOTE,  CODSISTEMA, DATAFABRICACAO, "
        "VALORESPECIFICO, SALDOFISICO1, SALDOFISICO2, SALDOFISICO3, SALDOFISICO4, SALDOFISICO5, SALDOFISICO6, "
        "SALDOFISICO7, SALDOFISICO8, SALDOFISICO9, SALDOFISICO10, CODIGOENTIDADE,' ' AS NUMLOTE FROM TNUMSERIE "
        "WHERE  CODCOLIGADA = :CODCOLIGADA  ");
  // As with lots, an item without a product gets a literal condition and no parameters.
  if (!temProduto)
    sql += QStringLiteral(" AND TNUMSERIE.IDPRD = 0");
  else {
    TDataSet* cab = DataSet(mcTMov);
    const TField* local = itens->FindField(QStringLiteral("CODLOC"));
    sql += QStringLiteral(
        " AND TNUMSERIE.IDPRD = :IDPRDSERIE AND TNUMSERIE.CODFILIAL = :CODFILIALSERIE AND "
        "TNUMSERIE.CODLOC = :CODLOCSERIE");
    // The branch comes from the header and the location from the item, so two items of one
    // movement can draw on different locations.
    Parametros.insert(QStringLiteral("IDPRDSERIE"), prd->AsInteger());
    Parametros.insert(QStringLiteral("CODFILIALSERIE"), cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
    Parametros.insert(QStringLiteral("CODLOCSERIE"), local ? local->AsString() : QString());
  }
  sql += QStringLiteral(" ORDER BY NUMSERIE");
  return sql;
}

QString TMovimentoServ::SQLCTRC() const
{
  // The LOOK prefix keeps the columns of the covered movement apart from those of TCTRC.*. The
  // outer join keeps a row whose covered movement is not found, with nulls in those columns.
  return QStringLiteral(
      "SELECT TCTRC.*, TMOV.NUMEROMOV AS LOOKNUMEROMOV, TMOV.VALORLIQUIDO AS LOOKVALORLIQUIDO, TMOV.DATASAIDA AS "
      "LOOKDATASAIDA, TMOV.DATAEMISSAO AS LOOKDATAEMISSAO, TMOV.CODTMV AS LOOKCODTMV, TMOV.VALORFRETECTRC AS "
      "LOOKVALORFRETECTRC FROM TCTRC (NOLOCK) LEFT JOIN TMOV (NOLOCK) ON TCTRC.CODCOLIGADA = TMOV.CODCOLIGADA AND "
      "TCTRC.IDMOVCOBERTO = TMOV.IDMOV WHERE TCTRC.CODCOLIGADA = :CODCOLIGADA AND TCTRC.IDMOV = :IDMOV");
}

QString TMovimentoServ::SQLCTRCEntrada() const
{
  // Starts from the invoice and finds its freight movements. M is tied to C in the WHERE clause,
  // so a link without its movement is dropped, while a missing client only leaves the name null.
  // The LEFT JOIN binds more tightly than the comma, so its ON clause can refer to M and F but not
  // to C.
  return QStringLiteral(
      "SELECT C.CODCOLIGADA, C.IDMOVNF, C.IDMOVCTRC, M.NUMEROMOV, F.NOMEFANTASIA, M.VALORLIQUIDO  FROM TCTRCENTRADA "
      "C(nolock),  TMOV M(nolock) LEFT JOIN FCFO F(nolock) ON (M.CODCOLCFO = F.CODCOLIGADA AND M.CODCFO = "
      "F.CODCFO)  WHERE  C.CODCOLIGADA = :CODCOLIGADA AND  C.IDMOVNF = :IDMOVNF AND  M.CODCOLIGADA = "
      "C.CODCOLIGADA AND  M.IDMOV = C.IDMOVCTRC ");
}

// Translates a typed code into the product's identifier through the query held in
// FConsultaProduto, which must have the parameters CODCOLIGADA and CODIGO.
int TMovimentoServ::IdPrdPorCodigoItem(const QString& Codigo) const
{
  const QString falta =
      QStringLiteral("Produto / Serviço não foi cadastrado,está inativo ou não está disponível para movimentações.");
  // A missing query and a query that finds nothing end in the same message, so a caller sees one
  // kind of failure and can count on a found product when the method returns. If several rows
  // match, the first is used.
  if (FConsultaProduto.isEmpty())
    throw EExceptionMov(falta);
  const auto q = CreateSQLQuery(FConsultaProduto, {});
  q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(GetCodColigada());
  q->ParamByName(QStringLiteral("CODIGO"))->SetValue(Codigo);
  q->Open();
  if (q->IsEmpty())
    throw EExceptionMov(falta);
  return q->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
}

// Picks the code shown for an item according to the type's option: 1 is the reduced code, 3 the
// manufacturer's number and 5 the auxiliary code. Any other value, 4 included, gives CodigoPrd.
void TMovimentoServ::CodigoProdutoItem(int IdPrd, QString& Codigo) const
{
  Codigo.clear();
  // Identifier 0 means no product and gives an empty code without consulting the cache.
  if (IdPrd == 0)
    return;
  const TCacheProdutoItem* p = GetProdutoCache(IdPrd);
  const QString qual = TextoTmv("QUALCODIGOIT");
  if (qual == QLatin1String("1"))
    Codigo = p->CodigoReduzido;
  else if (qual == QLatin1String("3"))
    Codigo = p->NumNoFabric;
  else if (qual == QLatin1String("5"))
    Codigo = p->CodigoAuxiliar;
  else
    Codigo = p->CodigoPrd;
}

// The general parameter chooses the text: "D" the description, "A" the auxiliary one, and any
// other value the trade name. The last is also used when the parameters are not available.
void TMovimentoServ::DescricaoProdutoItem(int IdPrd, QString& Descricao) const
{
  Descricao.clear();
  // The output was cleared first, so an item without a product does not keep the description of
  // the one before it.
  if (IdPrd == 0)
    return;
  const TCacheProdutoItem* p = GetProdutoCache(IdPrd);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString campo = par ? par->CampoDescrevePRD() : QString();
  if (campo == QLatin1String("D"))
    Descricao = p->Descricao;
  else if (campo == QLatin1String("A"))
    Descricao = p->DescricaoAux;
  else
    Descricao = p->NomeFantasia;
}
