/*
 * Keeps stock reservations in step with movements. A TRESERVAMOV row ties a reservation to a
 * movement item with a quantity; the functions here pass those rows on to destination items,
 * reduce or deactivate them at the origin and delete them with their movement, while reversals and
 * deletions also lower the reserved quantities kept per location. Functions that change data first
 * ask UsaReserva and do nothing when reservations are off. SQL values are matched to markers by
 * order of appearance, so a marker that occurs twice needs its value twice.
 */
#include "MDReservas.h"
#include "MDDPARFAT.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <memory>
#include <vector>

namespace {

int ColigadaReserva() { return QXSApplication()->GetCodColigada(); }

QVariant ValorReserva(TDataSet* D, const char* Nome)
{
  TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? QVariant() : f->Value();
}

}  // namespace

// Exactly "S" switches reservations on; null, another letter or no parameter row counts as off.
// The value is queried on each call, not cached.
bool UsaReserva()
{
  return ExecSQLValor(QStringLiteral("SELECT USARESERVA FROM zPAR WHERE CODCOLIGADA = :1"), {ColigadaReserva()},
                      QVariant())
             .toString() == QLatin1String("S");
}

bool ExistemProdutosGradeAntiga() { return ExisteProdutoGradeAntiga(); }

// Acts only when a movement is being reversed: each of its reservation rows is taken off the
// reserved balance of the movement's branch and location.
void BaixaReservaPrdLoc(TDataSet* Movimento, bool Estornando)
{
  if (!Estornando || !UsaReserva())
    return;
  const int col = ColigadaReserva();
  // Goes on only for a movement type with at least one TITMTMV row whose EFEITOSALDOA2 is 'A' or
  // 'D'; for other types the reserved balance is left alone.
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TITMTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ((EFEITOSALDOA2 = "
                                "'A') OR (EFEITOSALDOA2 = 'D')) "),
                 {col, ValorReserva(Movimento, "CODTMV")}))
    return;
  struct TBaixa {
    QVariant Qtde, CodFilial, CodLoc, IdPrd, IdPrioridade;
  };
  // The rows are copied out and the query is closed at the end of the inner block, before the
  // first update runs.
  std::vector<TBaixa> baixas;
  {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral(
            "SELECT T.*, R.*, I.IDMOV, I.NSEQITMMOV, M.CODFILIAL, M.CODLOC FROM TRESERVAMOV R JOIN TRESERVA T "
            "ON T.CODCOLIGADA = R.CODCOLIGADA AND T.IDRESERVA = R.IDRESERVA JOIN TITMMOV I ON "
            "I.CODCOLIGADA = R.CODCOLMOV AND I.IDMOV = R.IDMOV AND I.NSEQITMMOV = R.NSEQITMMOV JOIN TMOV M "
            "ON M.CODCOLIGADA = I.CODCOLIGADA AND M.IDMOV = I.IDMOV WHERE I.CODCOLIGADA = :1 AND I.IDMOV = "
            ":2 AND R.STATUS <> 'C' "),
        {col, ValorReserva(Movimento, "IDMOV")});
    for (; !q->Eof(); q->Next())
      baixas.push_back({ValorReserva(q.get(), "QTDE"), ValorReserva(q.get(), "CODFILIAL"),
                        ValorReserva(q.get(), "CODLOC"), ValorReserva(q.get(), "IDPRD"),
                        ValorReserva(q.get(), "IDPRIORIDADE")});
  }
  // The update is relative, so several rows for the same location and priority add up: 3 and 4
  // taken off 12 leave 5.
  for (const TBaixa& b : baixas)
    ExecSQLCommand(QStringLiteral("UPDATE TPRDLOCRESERVA SET SALDORESERVA = SALDORESERVA - :1 WHERE CODCOLIGADA = :2 "
                                  "AND CODFILIAL = :3 AND CODLOC = :4 AND IDPRD = :5 AND IDPRIORIDADE = :6"),
                   {b.Qtde, col, b.CodFilial, b.CodLoc, b.IdPrd, b.IdPrioridade});
}

// Takes the ids of destination movements. For each one the destination rows are inserted first and
// the origin rows reduced after, and this order matters, because the insert reads the origin's
// QTDE. With 10 reserved and 4 still to receive, the destination gets 6 and the origin keeps 4;
// reducing first would make the difference 4 - 4 = 0 and nothing would be inserted.
void TransfereReservasMovimentos(const QStringList& Movimentos)
{
  if (!UsaReserva())
    return;
  const int col = ColigadaReserva();
  for (const QString& d : Movimentos) {
    const int idMov = d.toInt();
    // The INSERT names no columns, so the SELECT must follow the table's column order. HAVING
    // leaves out items with nothing to pass on, such as one whose whole reserved quantity is still
    // to be received.
    ExecSQLCommand(QStringLiteral(
                       "INSERT INTO TRESERVAMOV SELECT R.CODCOLDESTINO, V.IDRESERVA, I.IDPRD, R.CODCOLDESTINO, "
                       "R.IDMOVDESTINO, R.NSEQITMMOVDESTINO, SUM(V.QTDE-I.QUANTIDADEARECEBER) AS QTDE, 'A', 'C' FROM "
                       "TITMMOVRELAC R (NOLOCK) JOIN TITMMOV I (NOLOCK) ON R.CODCOLORIGEM = I.CODCOLIGADA AND "
                       "R.IDMOVORIGEM = I.IDMOV AND R.NSEQITMMOVORIGEM = I.NSEQITMMOV JOIN TRESERVAMOV V (NOLOCK) ON "
                       "V.CODCOLMOV = I.CODCOLIGADA AND V.IDMOV = I.IDMOV AND V.NSEQITMMOV = I.NSEQITMMOV WHERE "
                       "R.CODCOLDESTINO = :1 AND R.IDMOVDESTINO = :2 GROUP BY R.CODCOLDESTINO, V.IDRESERVA, I.IDPRD, "
                       "R.CODCOLDESTINO, R.IDMOVDESTINO, R.NSEQITMMOVDESTINO HAVING SUM(V.QTDE-I.QUANTIDADEARECEBER) > "
                       "0 "),
                   {col, idMov});
    struct TOrigem {
      int Col, IdMov, NSeq, IdReserva;
      double Qtde, AReceber;
    };
    // Read completely before any update, so the loop below works on the quantities as they were
    // before this step. The ORDER BY matters as well: an item's rows must be adjacent, since a new
    // item is noticed only by comparison with the row before.
    std::vector<TOrigem> origens;
    {
      std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
          QStringLiteral("SELECT R.CODCOLORIGEM, R.IDMOVORIGEM, R.NSEQITMMOVORIGEM, R.IDMOVDESTINO, I.NSEQITMMOV, "
                         "V.QTDE, I.QUANTIDADEARECEBER, 'A', V.IDRESERVA FROM TITMMOVRELAC R (NOLOCK) JOIN TITMMOV I "
                         "(NOLOCK) ON R.CODCOLORIGEM = I.CODCOLIGADA AND R.IDMOVORIGEM = I.IDMOV AND "
                         "R.NSEQITMMOVORIGEM = I.NSEQITMMOV JOIN TRESERVAMOV V (NOLOCK) ON V.CODCOLMOV = "
                         "I.CODCOLIGADA AND V.IDMOV = I.IDMOV AND V.NSEQITMMOV = I.NSEQITMMOV WHERE R.CODCOLDESTINO = "
                         ":1 AND R.IDMOVDESTINO = :2 ORDER BY R.IDMOVORIGEM, R.NSEQITMMOVORIGEM, V.IDRESERVA"),
          {col, idMov});
      for (; !q->Eof(); q->Next())
        origens.push_back({ValorReserva(q.get(), "CODCOLORIGEM").toInt(), ValorReserva(q.get(), "IDMOVORIGEM").toInt(),
                           ValorReserva(q.get(), "NSEQITMMOVORIGEM").toInt(),
                           ValorReserva(q.get(), "IDRESERVA").toInt(), ValorReserva(q.get(), "QTDE").toDouble(),
                           ValorReserva(q.get(), "QUANTIDADEARECEBER").toDouble()});
    }
    // The amount still to receive goes to the item's rows in reservation order: each row
    // keeps what is left of it, and a row reached with nothing left becomes inactive.
    double resta = 0;
    // Starting values that match no item, so the first row loads its own amount into resta.
    int movAtual = -1, seqAtual = -1;
    for (const TOrigem& o : origens) {
      if (o.IdMov != movAtual || o.NSeq != seqAtual) {
        movAtual = o.IdMov;
        seqAtual = o.NSeq;
        resta = o.AReceber;
      }
      if (resta > 0) {
        // With 7 still to receive and rows of 5, 8 and 6, the first keeps 5 and leaves 2, the
        // second is cut to 2 and leaves 0, and the third goes to the other branch and gets STATUS
        // 'I' with its QTDE unchanged.
        const double qtde = resta < o.Qtde ? resta : o.Qtde;
        ExecSQLCommand(QStringLiteral("UPDATE TRESERVAMOV SET QTDE = :1 WHERE CODCOLIGADA = :2 AND IDRESERVA = :3 AND "
                                      "IDMOV = :4 AND NSEQITMMOV = :5"),
                       {qtde, o.Col, o.IdReserva, o.IdMov, o.NSeq});
        resta -= qtde;
      } else {
        ExecSQLCommand(QStringLiteral("UPDATE TRESERVAMOV SET STATUS = 'I' WHERE CODCOLIGADA = :1 AND IDRESERVA = :2 "
                                      "AND IDMOV = :3 AND NSEQITMMOV = :4"),
                       {o.Col, o.IdReserva, o.IdMov, o.NSeq});
      }
    }
  }
}

// Handles one relation row: the origin item's reservations are made inactive and what they have
// not yet passed on is inserted for the destination item.
void CopiaReservaItemRelac(TDataSet* Cabecalho, TDataSet* Relacao)
{
  if (!UsaReserva())
    return;
  const QVariant col = ValorReserva(Cabecalho, "CODCOLIGADA");
  const QVariant movO = ValorReserva(Relacao, "IDMOVORIGEM"), seqO = ValorReserva(Relacao, "NSEQITMMOVORIGEM");
  const QVariant movN = ValorReserva(Relacao, "IDMOVDESTINO"), seqN = ValorReserva(Relacao, "NSEQITMMOVDESTINO");
  // Only STATUS changes here. QTDE stays, and the insert below does not filter on STATUS, so it
  // can still read these rows.
  ExecSQLCommand(QStringLiteral(
                     "UPDATE TRESERVAMOV SET STATUS = 'I' WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3 "),
                 {col, movO, seqO});
  int idPrd = 0;
  QString tipo;
  {
    // Product and type come from the first row found for the origin item and are then used for all
    // the rows inserted below.
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral(
            "SELECT IDPRD, TIPO FROM TRESERVAMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3 "),
        {ColigadaReserva(), movO, seqO});
    if (!q->IsEmpty()) {
      idPrd = ValorReserva(q.get(), "IDPRD").toInt();
      tipo = ValorReserva(q.get(), "TIPO").toString().left(1);
    }
  }
  // Only one letter or digit may stand between the quotes of the INSERT; a quotation mark, for
  // example, is replaced by empty text.
  if (!tipo.isEmpty() && !tipo.at(0).isLetterOrNumber())
    tipo.clear();  // written into the statement's text
  // The origin row's quantity less what its reservation already carries on the items the
  // origin item was copied to, added up: one value per origin row, none missing.
  const QString q = QStringLiteral(
      " (SELECT R.QTDE - COALESCE((SELECT SUM(S.QTDE) FROM TRESERVAMOV S (NOLOCK), TITMMOVRELAC I (NOLOCK) WHERE "
      "I.CODCOLORIGEM = R.CODCOLIGADA AND I.IDMOVORIGEM = R.IDMOV AND I.NSEQITMMOVORIGEM = R.NSEQITMMOV AND "
      "S.CODCOLIGADA = I.CODCOLDESTINO AND S.IDMOV = I.IDMOVDESTINO AND S.NSEQITMMOV = I.NSEQITMMOVDESTINO AND "
      "S.IDRESERVA = R.IDRESERVA), 0) FROM TRESERVAMOV R (NOLOCK) WHERE R.CODCOLIGADA = T.CODCOLMOV AND R.IDRESERVA = "
      "T.IDRESERVA AND R.IDMOV = :3 AND R.NSEQITMMOV = :4) ");
  // The remainder q appears twice, as the inserted quantity and as the condition "> 0", so movO
  // and seqO are passed for both places and nine values fill the markers. With 10 at the origin
  // and 3 and 2 already on earlier copies, 5 is inserted; once all 10 are passed on, the row is
  // left out. COALESCE covers the first copy, where SUM finds no rows and a null remainder would
  // fail the condition.
  ExecSQLCommand(QStringLiteral("INSERT INTO TRESERVAMOV SELECT T.CODCOLIGADA, T.IDRESERVA, ") +
                     QString::number(idPrd) + QStringLiteral(", T.CODCOLMOV, :1, :2, ") + q +
                     QStringLiteral(", 'A', '") + tipo +
                     QStringLiteral("' FROM TRESERVAMOV T (NOLOCK) WHERE T.CODCOLMOV = :5 AND T.IDMOV = :6 AND "
                                    "T.NSEQITMMOV = :7 AND") +
                     q + QStringLiteral("> 0"),
                 {movN, seqN, movO, seqO, col, movO, seqO, movO, seqO});
}

// A positive NSeqItmMov removes the reservations of that item; zero or less removes those of the
// whole movement.
void ExcluiReservasMov(int IdMov, int NSeqItmMov)
{
  if (!UsaReserva())
    return;
  const int col = ColigadaReserva();
  const bool item = NSeqItmMov > 0;
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV M JOIN TITMTMV I ON I.CODCOLIGADA = M.CODCOLIGADA AND I.CODTMV = "
                               "M.CODTMV WHERE M.CODCOLIGADA = :1 AND M.IDMOV = :2 AND ((I.EFEITOSALDOA2 = 'A') OR "
                               "(I.EFEITOSALDOA2 = 'D')) "),
                {col, IdMov})) {
    // Each location row of a reservation loses what the removed rows of that reservation
    // held there.
    const QString linhas =
        item ? QStringLiteral(
                   "R.CODCOLIGADA = :1 AND R.IDMOV = :2 AND R.NSEQITMMOV = :3 AND M.CODCOLIGADA = "
                   "R.CODCOLMOV AND M.IDMOV = R.IDMOV AND L.CODCOLIGADA = R.CODCOLIGADA AND L.IDPRD = "
                   "R.IDPRD AND L.IDRESERVA = R.IDRESERVA AND L.CODFILIAL = M.CODFILIAL AND L.CODLOC = "
                   "M.CODLOC")
             : QStringLiteral(
                   "R.CODCOLIGADA = :1 AND R.IDMOV = :2 AND M.CODCOLIGADA = R.CODCOLMOV AND M.IDMOV = "
                   "R.IDMOV AND L.CODCOLIGADA = R.CODCOLIGADA AND L.IDPRD = R.IDPRD AND L.IDRESERVA = "
                   "R.IDRESERVA AND L.CODFILIAL = M.CODFILIAL AND L.CODLOC = M.CODLOC");
    // The same condition serves the sum and the EXISTS. Without the EXISTS, location rows that
    // have nothing to lose would get a null sum, and their QTDE would become null. The sum is read
    // from TRESERVAMOV, so this has to run before the rows are deleted.
    const QString sql = QStringLiteral(
                            "UPDATE TRESERVALOC SET QTDE = QTDE - (SELECT SUM(R.QTDE) FROM TRESERVAMOV R, "
                            "TMOV M, TRESERVALOC L WHERE ") +
                        linhas +
                        QStringLiteral(
                            " AND L.CODCOLIGADA = TRESERVALOC.CODCOLIGADA AND L.IDRESERVA = "
                            "TRESERVALOC.IDRESERVA AND L.IDPRD = TRESERVALOC.IDPRD AND L.CODFILIAL = "
                            "TRESERVALOC.CODFILIAL AND L.CODLOC = TRESERVALOC.CODLOC) WHERE EXISTS (SELECT 1 "
                            "FROM TRESERVAMOV R, TMOV M, TRESERVALOC L WHERE ") +
                        linhas +
                        QStringLiteral(
                            " AND L.CODCOLIGADA = TRESERVALOC.CODCOLIGADA AND L.IDRESERVA = "
                            "TRESERVALOC.IDRESERVA AND L.IDPRD = TRESERVALOC.IDPRD AND L.CODFILIAL = "
                            "TRESERVALOC.CODFILIAL AND L.CODLOC = TRESERVALOC.CODLOC)");
    // The values are listed twice because the condition occurs twice in the statement.
    if (item)
      ExecSQLCommand(sql, {col, IdMov, NSeqItmMov, col, IdMov, NSeqItmMov});
    else
      ExecSQLCommand(sql, {col, IdMov, col, IdMov});
  }
  // The reservation rows are deleted whatever the movement type's effect; only the location
  // adjustment above depends on it.
  if (item)
    ExecSQLCommand(QStringLiteral("DELETE FROM TRESERVAMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                   {col, IdMov, NSeqItmMov});
  else
    ExecSQLCommand(QStringLiteral("DELETE FROM TRESERVAMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 "), {col, IdMov});
}
