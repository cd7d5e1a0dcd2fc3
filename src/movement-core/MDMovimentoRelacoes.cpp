// The movement service: links of deleted items and the rows of a cancelled new item.
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDServicosOutrosModulos.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// Removes what hangs on a movement item when it is deleted or when its insertion is cancelled.
// ExcluiRelacoesItem works on the database: it undoes the quotation link, deletes the item's
// relation rows and then considers the relation of the destination movement. ExcluiLinhasItemNovo
// works on the datasets in memory, dropping the new item's dependent rows and stepping the
// sequence counters back. Both take the item's key from its dataset row, so they must run while
// that row can still be read.
QVariant RelValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->AsVariant() : QVariant();
}

// Deletes the rows of the new item NSeqItmMov that the dataset shows.
void RelExcluiLinhasItem(TDataSet* D, const QVariant& NSeqItmMov)
{
  if (!D || !D->Active() || D->IsEmpty())
    return;
  D->First();
  // Delete already brings the following row under the cursor, so Next is called only for rows that
  // are kept; advancing after a deletion would skip one.
  while (!D->Eof()) {
    if (RelValor(D, "NSEQITMMOV") == NSeqItmMov)
      D->Delete();
    else
      D->Next();
  }
}

}  // namespace

// Item must stand on the row being deleted, as its key and quantity drive each step. The quotation
// link is undone first, then come the links that end at this item, those that start from it, and
// finally the movement-level link.
void TMovimentoServ::ExcluiRelacoesItem(TDataSet* Item)
{
  const QVariant coligada = RelValor(Item, "CODCOLIGADA");
  const QVariant idMov = RelValor(Item, "IDMOV");
  const QVariant nseq = RelValor(Item, "NSEQITMMOV");
  TDataSet* cab = DataSet(mcTMov);
  EstornaVinculoCotacaoMov(cab ? RelValor(cab, "STSCOMPRAS").toString() : QString(), idMov.toInt(), nseq.toInt(),
                           RelValor(Item, "QUANTIDADE").toDouble());
  {
    const auto q = OpenSQLQuery(QStringLiteral(" SELECT * FROM TITMMOVRELAC (nolock)  WHERE CODCOLDESTINO  = :1  AND "
                                               "  IDMOVDESTINO   = :2  AND   NSEQITMMOVDESTINO = :3 "),
                                {coligada, idMov, nseq});
    for (; !q->Eof(); q->Next())
      ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = :2 AND "
                                    "NSEQITMMOVDESTINO = :3"),
                     {RelValor(q.get(), "CODCOLDESTINO"), RelValor(q.get(), "IDMOVDESTINO"),
                      RelValor(q.get(), "NSEQITMMOVDESTINO")});
  }
  int idMovDestino = 0;
  int codColDestino = 0;
  // Read before the next block, which may delete the very rows that tell where this item went.
  DestinoDoItem(Item, idMovDestino, codColDestino);
  // Links starting from this item are kept when the type returns with consistency, unless the
  // items of a related movement are being removed, which is what the flag signals.
  if (!(TipoDevolveComConsistencia() && !RemovendoItensMovRelacionado())) {
    const auto q = OpenSQLQuery(QStringLiteral(" SELECT * FROM TITMMOVRELAC (nolock)  WHERE CODCOLORIGEM  = :1  AND "
                                               "  IDMOVORIGEM   = :2  AND   NSEQITMMOVORIGEM = :3 "),
                                {coligada, idMov, nseq});
    for (; !q->Eof(); q->Next())
      ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                                    "NSEQITMMOVORIGEM = :3"),
                     {RelValor(q.get(), "CODCOLORIGEM"), RelValor(q.get(), "IDMOVORIGEM"),
                      RelValor(q.get(), "NSEQITMMOVORIGEM")});
  }
  ExcluiRelacaoMovUnica(idMovDestino, codColDestino);
}

void TMovimentoServ::DestinoDoItem(TDataSet* Item, int& IdMovDestino, int& CodColDestino)
{
  const auto q = OpenSQLQuery(QStringLiteral("SELECT IDMOVDESTINO, CODCOLDESTINO FROM TITMMOVRELAC (NOLOCK)WHERE  "
                                             "CODCOLORIGEM = :CODCOLORIGEM AND    IDMOVORIGEM  = :IDMOVRIGEM AND    "
                                             "NSEQITMMOVORIGEM = :NSEQITMMOVORIGEM"),
                              {RelValor(Item, "CODCOLIGADA"), RelValor(Item, "IDMOV"), RelValor(Item, "NSEQITMMOV")});
  // An item with no outgoing link yields 0 for both outputs. With several links, only the first
  // row returned is used.
  IdMovDestino = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("IDMOVDESTINO"))->AsInteger();
  CodColDestino = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("CODCOLDESTINO"))->AsInteger();
}

void TMovimentoServ::ExcluiRelacaoMovUnica(int IdMovDestino, int CodColDestino)
{
  const int n = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TMOVRELAC(nolock) WHERE CODCOLDESTINO =:1 AND "
                                            "IDMOVDESTINO = :2"),
                             {CodColDestino, IdMovDestino}, 0)
                    .toInt();
  // The movement relation goes only if it is the single one reaching that destination; with two or
  // more, none is deleted.
  if (n == 1)
    ExecSQLCommand(QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = :2"),
                   {CodColDestino, IdMovDestino});
}

void TMovimentoServ::ExcluiLinhasItemNovo()
{
  TDataSet* itens = DataSet(mcTItmMov);
  // BeforeCancel also fires when an edit is cancelled, and an existing item must then keep its
  // rows and the counters their values.
  if (!itens || itens->State() != dsInsert)
    return;
  const QVariant nseq = RelValor(itens, "NSEQITMMOV");
  const quint8 modo = GetModoOperacao();
  // In these three modes the complementary rows are left in place; the lot, serial number and lot
  // costing rows below are removed in every mode.
  if (modo != moFaturamento && modo != moDesdobramento && modo != moCopiaReferencia)
    RelExcluiLinhasItem(DataSet(mcTItmMovCompl), nseq);
  for (TMovContextoDataSet i : {mcTItmLotePrd, mcTItmNumSerie, mcTItmLotePepsUeps})
    RelExcluiLinhasItem(DataSet(i), nseq);
  // Gives back the numbers of the abandoned item. Each call steps all three counters back by one,
  // so this must run just once per cancelled insertion.
  --FProximoNSeqItmMov;
  --FProximoNumeroSequencial;
  --FProximoNSeqOrigem;
}
