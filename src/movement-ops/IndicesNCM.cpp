/*
 * Gives each distinct NCM code of a movement's items a one-character index and stores it with the
 * code in the items. One query sorted by code fills Grupos, and one UPDATE per group then writes
 * to the sequences listed in it. The updates of a run share one transaction, so when it is opened
 * here a failure, such as a 37th group, undoes them all.
 */
#include "IndicesNCM.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

void TNcm::AdicionaItem(int NSeqItmMov) { Itens << QString::number(NSeqItmMov); }

QString TNcm::ListaItens() const { return Itens.join(u','); }

QString TIndicesNCM::LetraIndice(int Grupo)
{
  if (Grupo >= 1 && Grupo <= 26)
    return QString(QChar(u'A' + (Grupo - 1)));
  if (Grupo >= 27 && Grupo <= 36)
    return QString(QChar(u'0' + (Grupo - 27)));
  throw Exception(QStringLiteral("Impossível gerar índice NCM para os itens do movimento, capacidade extrapolada."));
}

void TIndicesNCM::GeraIndices(int IdMov)
{
  // The object can be used for several movements, so groups of an earlier call are dropped.
  Grupos.clear();
  // empty codes are no NCM, on every backend
  ForEachSQLRecord(QStringLiteral("SELECT I.NSEQITMMOV AS NSEQ, P.NUMEROCCF AS NCM FROM TITMMOV I(NOLOCK), TPRD "
                                  "P(NOLOCK) WHERE I.CODCOLIGADA=:1 AND I.CODCOLIGADA=P.CODCOLIGADA AND I.IDMOV=:2 AND "
                                  "I.IDPRD=P.IDPRD AND P.NUMEROCCF IS NOT NULL AND P.NUMEROCCF <> '' ORDER BY "
                                  "P.NUMEROCCF, I.NSEQITMMOV"),
                   {CurrentCodColigada(), IdMov}, [this](TDataSet* D) {
                     const QString ncm = D->FieldByName(QStringLiteral("NCM"))->AsString();
                     // Only the last group is compared, which relies on the query's order by
                     // NUMEROCCF: unsorted codes A, B, A would make three groups instead of two.
                     if (Grupos.empty() || Grupos.back()->Ncm != ncm) {
                       Grupos.push_back(std::make_unique<TNcm>());
                       Grupos.back()->Ncm = ncm;
                     }
                     Grupos.back()->AdicionaItem(D->FieldByName(QStringLiteral("NSEQ"))->AsInteger());
                   });
  GravaIndices(IdMov);
}

void TIndicesNCM::GravaIndices(int IdMov)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction already open belongs to the caller, who alone commits or rolls it back.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    int n = 0;
    for (const auto& g : Grupos) {
      ++n;
      // the sequences are integers read above
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET INDICENCM=:1, NCM=:2 WHERE CODCOLIGADA=:3 AND IDMOV=:4 AND "
                                    "NSEQITMMOV IN(%1)")
                         .arg(g->ListaItens()),
                     {LetraIndice(n), g->Ncm, CurrentCodColigada(), IdMov});
    }
    if (propria)
      db->Commit();
  } catch (const Exception& E) {
    // InTransaction is asked again because the failure may already have ended the transaction.
    if (propria && db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Erro na gravação dos índices NCM nos itens do movimento: \r") + E.Message());
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}
