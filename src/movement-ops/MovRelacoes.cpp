/*
 * Reads and removes the relations between movements, kept per movement in TMOVRELAC and per item
 * in TITMMOVRELAC. For billing, the order is the origin and the invoice the destination, so the
 * same table answers which orders an invoice came from and which invoices an order produced.
 * ExcluiRelacoesFaturamento clears both levels for one movement, along with the billing logs of
 * the orders involved, inside the caller's transaction or one of its own.
 */
#include "MovRelacoes.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QPair>
#include <algorithm>

namespace {

QList<int> RelInteiros(TDatabase* Db, const QString& SQL, const QVariantList& Valores)
{
  // Collects the first column without nulls, ascending and without repeats: 7, null, 3, 7 gives 3,
  // 7. The sort must come first because std::unique drops only adjacent duplicates.
  QList<int> r;
  const auto q = OpenSQLQueryDB(Db, SQL, Valores);
  for (; !q->Eof(); q->Next())
    if (!q->Fields(0)->IsNull())
      r << q->Fields(0)->AsInteger();
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

int RelInteiro(const TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsInteger(); }

// The billing log rows of an order, where the database has the log tables.
void RelExcluiLogFaturamento(TDatabase* Db, int CodColigada, int IdMov)
{
  // A table name cannot be a query parameter, so it is placed in the text; it comes only from
  // these two literals. A table that does not exist is skipped instead of raising an error.
  for (const char* t : {"TITMMOVLOGFAT", "TMOVLOGFAT"})
    if (ExisteTabela(Db, QLatin1String(t)))
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(QLatin1String(t)),
                       {CodColigada, IdMov});
}

void RelExclui(TDatabase* Db, int CodColigada, int IdMov)
{
  const QVariantList letras{RelacFaturamentoPedido, RelacDesdobramentoFaturamento};
  // the orders whose billing goes with the rows
  QList<QPair<int, int>> pedidos;
  {
    // Must run before the deletes, which remove the very rows that name the orders. Matching both
    // sides covers either kind of movement: for invoice 50 billed from orders 10 and 11 it finds
    // 10 and 11, and for order 10 it finds 10 itself. The enclosing block releases the query
    // before the deletes start.
    const auto q = OpenSQLQueryDB(Db,
                                  QStringLiteral("SELECT DISTINCT CODCOLORIGEM, IDMOVORIGEM FROM TMOVRELAC (NOLOCK) "
                                                 "WHERE ((CODCOLDESTINO = :1 AND IDMOVDESTINO = :2) OR (CODCOLORIGEM = "
                                                 ":3 AND IDMOVORIGEM = :4)) AND TIPORELAC IN (:5, :6)"),
                                  {CodColigada, IdMov, CodColigada, IdMov, letras[0], letras[1]});
    for (; !q->Eof(); q->Next())
      pedidos << qMakePair(RelInteiro(q.get(), "CODCOLORIGEM"), RelInteiro(q.get(), "IDMOVORIGEM"));
  }
  // The movement may be the destination or the origin, so each side has its own delete. The type
  // filter leaves relations of other kinds alone.
  ExecSQLCommandDB(Db,
                   QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOLDESTINO = :CODCOLDESTINO AND  IDMOVDESTINO = "
                                  ":IDMOVDESTINO AND TIPORELAC IN (:FATPED, :DESDFAT)"),
                   {CodColigada, IdMov, letras[0], letras[1]});
  ExecSQLCommandDB(Db,
                   QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOLORIGEM = :CODCOLORIGEM AND  IDMOVORIGEM = "
                                  ":IDMOVORIGEM AND TIPORELAC IN (:FATPED, :DESDFAT)"),
                   {CodColigada, IdMov, letras[0], letras[1]});
  // item rows belong to the relation of their pair of movements: those of a pair still
  // related (by another kind) stay
  const QString semRelacao = QStringLiteral(
      " AND NOT EXISTS (SELECT 1 FROM TMOVRELAC R WHERE R.CODCOLORIGEM = TITMMOVRELAC.CODCOLORIGEM AND "
      "R.IDMOVORIGEM = TITMMOVRELAC.IDMOVORIGEM AND R.CODCOLDESTINO = TITMMOVRELAC.CODCOLDESTINO AND "
      "R.IDMOVDESTINO = TITMMOVRELAC.IDMOVDESTINO)");
  // Has to follow the TMOVRELAC deletes: while the relation of a pair still exists, NOT EXISTS is
  // false and its item rows would stay.
  ExecSQLCommandDB(Db,
                   QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = :2") +
                       semRelacao,
                   {CodColigada, IdMov});
  ExecSQLCommandDB(Db,
                   QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2") + semRelacao,
                   {CodColigada, IdMov});
  // The log is keyed by order and not by invoice, so all log rows of each order go, even when
  // other invoices of that order remain.
  for (const auto& p : pedidos)
    RelExcluiLogFaturamento(Db, p.first, p.second);
}

}  // namespace

int NovoProcessoRelacao()
{
  // The number comes from a counter and not from TMOVRELAC, so RelacoesProcesso finds nothing for
  // it until rows carrying it are written.
  return QXSAutoInc()->NextValueSistema(QStringLiteral("IDPROCESSOFAT"), QStringLiteral("T"));
}

QList<int> PedidosFatura(int CodColigada, int IdMov, TDatabase* Database)
{
  // Only movement ids are returned, without the origin company; equal ids from two companies come
  // back as one.
  return RelInteiros(Database,
                     QStringLiteral("select IDMOVORIGEM from TMOVRELAC where CODCOLDESTINO = :CODCOLDESTINO and "
                                    "IDMOVDESTINO = :IDMOVDESTINO AND TIPORELAC IN (:FATPED, :DESDFAT)"),
                     {CodColigada, IdMov, RelacFaturamentoPedido, RelacDesdobramentoFaturamento});
}

QList<int> FaturasPedido(int CodColigada, int IdMov, TDatabase* Database)
{
  // NOLOCK keeps this read from waiting on other sessions' writes, so it may include relations not
  // yet committed. PedidosFatura reads without that hint.
  return RelInteiros(Database,
                     QStringLiteral("SELECT IDMOVDESTINO FROM TMOVRELAC (NOLOCK) WHERE CODCOLORIGEM = :CODCOLORIGEM "
                                    "AND IDMOVORIGEM = :IDMOVORIGEM AND TIPORELAC IN (:FATPED, :DESDFAT) ORDER BY "
                                    "IDMOVDESTINO"),
                     {CodColigada, IdMov, RelacFaturamentoPedido, RelacDesdobramentoFaturamento});
}

int UltimaFaturaPedido(int CodColigada, int IdMov, TDatabase* Database)
{
  ResolveDatabase(Database);
  // The highest id counts as the latest, and only RelacFaturamentoPedido is considered. If 40 is
  // of that type and 52 is a RelacDesdobramentoFaturamento, this returns 40 while FaturasPedido
  // lists both. With no invoice, MAX is null and the result is 0.
  return ExecSQLValorDB(Database,
                        QStringLiteral("SELECT MAX(IDMOVDESTINO) FROM TMOVRELAC (NOLOCK) WHERE CODCOLORIGEM = "
                                       ":CODCOLORIGEM AND IDMOVORIGEM = :IDMOVORIGEM AND TIPORELAC = :FATPED"),
                        {CodColigada, IdMov, RelacFaturamentoPedido}, 0)
      .toInt();
}

QList<int> ProcessosMovimento(int CodColigada, int IdMov, TDatabase* Database)
{
  // Matching both sides lets the caller pass either an order or an invoice.
  return RelInteiros(Database,
                     QStringLiteral("SELECT DISTINCT IDPROCESSO FROM TMOVRELAC (NOLOCK) WHERE ((CODCOLDESTINO = :1 AND "
                                    "IDMOVDESTINO = :2) OR (CODCOLORIGEM = :3 AND IDMOVORIGEM = :4)) AND TIPORELAC IN "
                                    "(:FATPED, :DESDFAT)"),
                     {CodColigada, IdMov, CodColigada, IdMov, RelacFaturamentoPedido, RelacDesdobramentoFaturamento});
}

QList<TRelacaoMov> RelacoesProcesso(int IdProcesso, TDatabase* Database)
{
  QList<TRelacaoMov> r;
  // Sorting by destination first keeps the rows of one invoice together, so a caller can group
  // them in a single pass.
  const auto q =
      OpenSQLQueryDB(Database,
                     QStringLiteral("SELECT CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC, "
                                    "IDPROCESSO FROM TMOVRELAC (NOLOCK) WHERE IDPROCESSO = :IDPROCESSO AND "
                                    "TIPORELAC IN (:FATPED, :DESDFAT) ORDER BY CODCOLDESTINO, IDMOVDESTINO, "
                                    "CODCOLORIGEM, IDMOVORIGEM"),
                     {IdProcesso, RelacFaturamentoPedido, RelacDesdobramentoFaturamento});
  for (; !q->Eof(); q->Next())
    r << TRelacaoMov{RelInteiro(q.get(), "CODCOLORIGEM"),
                     RelInteiro(q.get(), "IDMOVORIGEM"),
                     RelInteiro(q.get(), "CODCOLDESTINO"),
                     RelInteiro(q.get(), "IDMOVDESTINO"),
                     q->FieldByName(QStringLiteral("TIPORELAC"))->AsString(),
                     RelInteiro(q.get(), "IDPROCESSO")};
  return r;
}

bool ItemOrigem(int CodColDestino, int IdMovDestino, int NSeqItmMovDestino, TRelacaoItmMov& Relacao,
                TDatabase* Database)
{
  // An item can have several origins; the ordering makes the choice repeatable, taking the lowest
  // company, then movement, then sequence. The relation type is not checked here.
  const auto q = OpenSQLQueryDB(Database,
                                QStringLiteral("SELECT CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM FROM TITMMOVRELAC "
                                               "(NOLOCK) WHERE CODCOLDESTINO = :CODCOLDESTINO AND IDMOVDESTINO = "
                                               ":IDMOVDESTINO AND NSEQITMMOVDESTINO = :NSEQITMMOVDESTINO ORDER BY "
                                               "CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM"),
                                {CodColDestino, IdMovDestino, NSeqItmMovDestino});
  // Relacao is left unchanged when nothing is found, so the result must be tested before it is
  // used.
  if (q->IsEmpty())
    return false;
  Relacao = TRelacaoItmMov{RelInteiro(q.get(), "CODCOLORIGEM"),
                           RelInteiro(q.get(), "IDMOVORIGEM"),
                           RelInteiro(q.get(), "NSEQITMMOVORIGEM"),
                           CodColDestino,
                           IdMovDestino,
                           NSeqItmMovDestino};
  return true;
}

void ExcluiRelacoesFaturamento(int CodColigada, int IdMov, TDatabase* Database)
{
  // Settles which connection to use before the transaction check dereferences it.
  ResolveDatabase(Database);
  // In a transaction already open, nothing is committed or rolled back here. A failure reaches the
  // caller, who must undo the deletes already made.
  if (Database->InTransaction()) {
    RelExclui(Database, CodColigada, IdMov);
    return;
  }
  // Without an outer transaction, the deletes succeed or fail as a whole: any exception rolls them
  // back and is then passed on, so item rows and logs cannot be left half removed.
  Database->StartTransaction();
  try {
    RelExclui(Database, CodColigada, IdMov);
    Database->Commit();
  } catch (...) {
    Database->Rollback();
    throw;
  }
}
