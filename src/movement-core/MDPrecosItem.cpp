/*
 * Answers the price, unit and lot questions of a movement item, either with one SELECT under the
 * session's company or from the product cache. Prices read through PrecosConsulta, or through the
 * same null test, turn a missing row into zero. Product questions pass through PrecosProduto, so
 * an unknown id gets a neutral answer instead of a failure. TVENVAL, TPRDLOC and TLOTEPRD are
 * looked for in the database before they are queried. Nothing is written and no result is kept
 * between calls.
 */
#include "MDPrecosItem.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "MDLookup.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QRegularExpression>

namespace {

int PrecosColigada() { return MdDadosApp()->GetCodColigada(); }

// Tables of subsystems that may be absent from the database.
bool PrecosTabelaExiste(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, QString::fromLatin1(Tabela));
}

Currency PrecosConsulta(const QString& SQL, const QVariantList& Valores)
{
  // No row and a NULL column both end as a null value here, so a caller cannot tell either from a
  // stored price of 0.
  const QVariant v = ExecSQLValor(SQL, Valores, QVariant());
  return v.isNull() ? Currency() : Currency(v.toDouble());
}

// The product as the cache holds it; none for an id without a row.
TCacheProdutoItem* PrecosProduto(int IdPrd)
{
  // The cache is asked only for positive ids, and an entry with an empty CodigoPrd counts as no
  // product, so callers need a single null test.
  TCacheProdutoItem* p = IdPrd > 0 ? GetProdutoCache(IdPrd) : nullptr;
  return p && !p->CodigoPrd.isEmpty() ? p : nullptr;
}

}  // namespace

Currency ValorVendedor(int CodFilial, const QString& CodVen, const QString& CodCCusto)
{
  if (!PrecosTabelaExiste("TVENVAL"))
    return Currency();
  return PrecosConsulta(QStringLiteral("SELECT VALOR FROM TVENVAL WHERE CODCOLIGADA = :1 AND CODVEN = :2 AND "
                                       "CODFILIAL = :3 AND CODCCUSTO = :4"),
                        {PrecosColigada(), CodVen, CodFilial, CodCCusto});
}

Currency PrecoItemOutroMov(int IdMov, int SeqOuProduto, bool PorSequencia)
{
  if (!PorSequencia)
    return PrecoProdutoOutroMov(IdMov, SeqOuProduto);
  return PrecosConsulta(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV WHERE TITMMOV.CODCOLIGADA = :1 AND "
                                       "TITMMOV.IDMOV = :IDMOV AND TITMMOV.NSEQITMMOV = :NSEQITMMOV"),
                        {PrecosColigada(), IdMov, SeqOuProduto});
}

Currency PrecoProdutoOutroMov(int IdMov, int IdPrd)
{
  // A product may stand on several items; the ordering makes the lowest sequence decide. With the
  // product on items 2 and 5, the price of item 2 is returned.
  return PrecosConsulta(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :IDMOV "
                                       "AND IDPRD = :IDPRD ORDER BY NSEQITMMOV"),
                        {PrecosColigada(), IdMov, IdPrd});
}

Currency PrecoGrupoCfo(int CodColCfo, const QString& CodCfo, int IdPrd)
{
  // The join on GRUPOCF pairs the groups that price the product with those the customer belongs
  // to. Groups and product are of the session's company, while the customer is found under its own
  // CodColCfo, which may differ.
  return PrecosConsulta(QStringLiteral("SELECT P.PRECOVENDA FROM TPRDGRUPOCF P (NOLOCK), TCFOGRUPOCF C (NOLOCK) WHERE "
                                       "P.CODCOLIGADA = :1 AND P.IDPRD = :2 AND P.CODCOLIGADA = C.CODCOLIGADA AND "
                                       "P.GRUPOCF = C.GRUPOCF AND C.CODCOLCFO = :3 AND C.CODCFO = :4"),
                        {PrecosColigada(), IdPrd, CodColCfo, CodCfo});
}

Currency ValorLocalProduto(int CodFilial, const QString& CodLoc, int IdPrd, const QString& Coluna)
{
  // The column name becomes part of the SQL text, because a parameter can stand only for a value.
  // It must therefore be a plain identifier: "PRECO1" passes, while "PRECO1, X", "1PRECO" and an
  // empty name raise before the table is touched.
  static const QRegularExpression nome(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  if (!nome.match(Coluna).hasMatch())
    throw Exception(QStringLiteral("Coluna inválida: \"%1\".").arg(Coluna));
  if (!PrecosTabelaExiste("TPRDLOC"))
    return Currency();
  const QVariant v = BuscaValor(QStringLiteral("SELECT %1 FROM TPRDLOC (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                               "CODFILIAL = :2 AND CODLOC = :3 AND IDPRD = :4")
                                    .arg(Coluna),
                                Coluna, {PrecosColigada(), CodFilial, CodLoc, IdPrd});
  return v.isNull() ? Currency() : Currency(v.toDouble());
}

double FatorConversaoUndPrd(int IdPrd, const QString& CodUnd, bool ParaUnidade)
{
  const TCacheProdutoItem* p = PrecosProduto(IdPrd);
  // The factor 1 leaves a quantity as it is. For a known product ParaUnidade only swaps the
  // arguments: with control unit KG and CodUnd G, true asks for KG to G and false for G to KG.
  if (!p)
    return 1.0;
  return ParaUnidade ? ConverteUnidade(p->CodUndControle, CodUnd) : ConverteUnidade(CodUnd, p->CodUndControle);
}

double ConverteUnidadePrd(const QString& De, const QString& Para) { return ConverteUnidade(De, Para); }

QString UnidadeBasePrd(int IdPrd)
{
  const TCacheProdutoItem* p = PrecosProduto(IdPrd);
  return p ? UnidadeBase(p->CodUndControle) : QString();
}

QVariant IdLotePorNumero(int IdPrd, const QString& NumLote)
{
  // The blank test comes first, so an item without a lot number costs no query. The number itself
  // is compared untrimmed.
  if (NumLote.trimmed().isEmpty() || !PrecosTabelaExiste("TLOTEPRD"))
    return QVariant();
  const QVariant id =
      ExecSQLValor(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND "
                                  "NUMLOTE = :3"),
                   {PrecosColigada(), IdPrd, NumLote}, QVariant());
  return id.isNull() ? QVariant() : id;
}

bool PrdControladoPorLote(int IdPrd)
{
  const TCacheProdutoItem* p = PrecosProduto(IdPrd);
  // An unknown product answers false, the same as a known one without lot control.
  return p && p->ControladoPorLote;
}
