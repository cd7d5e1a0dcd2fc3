/*
 * Answers questions about production orders with plain SQL, keeping nothing between calls. The
 * movement status compares three counts: items, links to orders, and links whose order is
 * finished. It alone tests first that the production tables exist; the other two functions query
 * them directly and so need them in the database.
 */
#include "MDProducao.h"
#include "QXSBDE.h"

bool ProducaoUsaReserva(int CodColigada)
{
  // One matching row is enough: either parameter is on with INTEIRO = 1 or TEXTO = 'S'.
  return ExistsSQL(QStringLiteral("SELECT 1 FROM KPARAMETRO (NOLOCK) \rWHERE CODCOLIGADA = :CODCOLIGADA AND\r      "
                                  "IDPARAM IN(:RESERVAMP, :RESERVAOP) AND\r      (INTEIRO = 1 OR TEXTO = 'S')"),
                   {CodColigada, 15, 16});
}

QString StatusProducaoItem(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd)
{
  // The link row leads to the order item, and its structure must belong to product IdPrd. The
  // fallback -1 is then looked up like any other status code.
  const QVariant status =
      ExecSQLValor(QStringLiteral(
                       "SELECT STATUS FROM KITEMORDEM I (NOLOCK), KITMMOVITEMORDEM M (NOLOCK), KESTRUTURA E (NOLOCK) "
                       "WHERE   M.CODCOLIGADA = :1 AND M.IDMOV = :2 AND NSEQITMMOV = :3 AND E.IDPRODUTO = :4 AND   "
                       "M.CODESTRUTURA = E.CODESTRUTURA AND M.CODCOLIGADA = E.CODCOLIGADA AND M.CODFILIAL = "
                       "E.CODFILIAL AND  I.CODESTRUTURA = E.CODESTRUTURA AND I.CODCOLIGADA = M.CODCOLIGADA AND "
                       "I.CODFILIAL = M.CODFILIAL AND  I.CODORDEM = M.CODORDEM AND I.CODMODELO = M.CODMODELO"),
                   {CodColigada, IdMov, NSeqItmMov, IdPrd}, -1);
  const QString texto =
      ExecSQLValor(QStringLiteral("SELECT DSCSTATUS FROM KSTATUS (NOLOCK) WHERE CODCOLIGADA = :1 AND CODSTATUS = :2"),
                   {CodColigada, status}, QString())
          .toString();
  return texto.isEmpty() ? QStringLiteral("Indefinido") : texto;
}

namespace {

bool ProducaoInstalada(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, QLatin1String(Tabela));
}

}  // namespace

QString StatusProducaoMovimento(int CodColigada, int IdMov)
{
  // Tested before the counts that read these tables; with one of them absent the movement is
  // reported as not scheduled.
  if (!ProducaoInstalada("KITMMOVITEMORDEM") || !ProducaoInstalada("KORDEM") || !ProducaoInstalada("KSTATUS"))
    return QStringLiteral("À PROGRAMAR");
  const int itens =
      ExecSQLValor(QStringLiteral("SELECT COUNT(CODCOLIGADA) FROM TITMMOV WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {CodColigada, IdMov}, 0)
          .toInt();
  const int vinculos =
      ExecSQLValor(QStringLiteral("SELECT COUNT(CODCOLIGADA) FROM KITMMOVITEMORDEM WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {CodColigada, IdMov}, 0)
          .toInt();
  const int finalizados =
      ExecSQLValor(QStringLiteral("SELECT COUNT(FLAG) FROM KITMMOVITEMORDEM E (NOLOCK), KORDEM O (NOLOCK), KSTATUS S "
                                  "(NOLOCK) WHERE  E.CODCOLIGADA = :1 AND E.IDMOV = :2 AND  E.CODCOLIGADA = "
                                  "S.CODCOLIGADA AND S.CODSTATUS = O.STATUS AND  O.CODCOLIGADA = E.CODCOLIGADA AND "
                                  "O.CODFILIAL = E.CODFILIAL AND  O.CODORDEM = E.CODORDEM AND S.FLAG=5"),
                   {CodColigada, IdMov}, 0)
          .toInt();
  // Must come first: with no items and no links, 0 == 0 would otherwise pass for PROGRAMADO.
  if (vinculos == 0)
    return QStringLiteral("À PROGRAMAR");
  // 3 items with 2 links stop here, even when both orders are finished.
  if (itens > vinculos)
    return QStringLiteral("PARCIALMENTE PROGRAMADO");
  if (itens == vinculos && finalizados == 0)
    return QStringLiteral("PROGRAMADO");
  // With 3 items and 3 links, 0 finished has already returned PROGRAMADO, 1 or 2 land here, and 3
  // give FINALIZADO.
  if (itens == vinculos && finalizados < itens)
    return QStringLiteral("PARCIALMENTE FINALIZADO");
  if (itens == vinculos && finalizados == itens)
    return QStringLiteral("FINALIZADO");
  return QStringLiteral("À PROGRAMAR");
}
