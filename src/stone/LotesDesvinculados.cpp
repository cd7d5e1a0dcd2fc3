#include "LotesDesvinculados.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QDateTime>
#include <QtCore/QVariant>

QString SqlLotesDesvinculados(bool PorUsuario)
{
  return QStringLiteral(
             "SELECT ZLOTEPRDCOMPL.IDLOTE, ZLOTEPRDCOMPL.RGLOTE, ZLOTEPRDCOMPL.DESCRICAOLOTE, "
             "ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO, ZLOTEPRDCOMPL.ALTURALIQUIDA, ZLOTEPRDCOMPL.ESPESSURALIQUIDA, "
             "ZLOTEPRDCOMPL.QUANTIDADELIQUIDA, ZLOTEPRDCOMPL.CODFRENTE, ZLOTEPRDCOMPL.CODCLASSIFICACAO, "
             "ZLOTEPRDCOMPL.CODCAVALETE, ZLOTEPRDCOMPL.PARECERTEC, ZLOTEPRDCOMPL.USERNAME, TLOTEPRD.NUMLOTE, "
             "TLOTEPRD.DATAFABRICACAO, TLOTEPRD.DATAENTRADA "
             "FROM TLOTEPRD JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
             "ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE "
             "WHERE TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND NOT EXISTS (SELECT 1 FROM TITMLOTEPRD I WHERE "
             "I.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND I.IDLOTE = TLOTEPRD.IDLOTE)") +
         (PorUsuario ? QStringLiteral(" AND ZLOTEPRDCOMPL.USERNAME = :USERNAME") : QString()) +
         QStringLiteral(" ORDER BY ZLOTEPRDCOMPL.IDLOTE");
}

QList<TLoteNaoExcluido> ExcluiLotesDesvinculados(int CodColigada, const QList<int>& Lotes)
{
  QList<TLoteNaoExcluido> restantes;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const QString usuario = QXSApplication()->GetCodUsuario();
  for (int id : Lotes) {
    const QVariantList chave{id, CodColigada};
    db->StartTransaction();
    try {
      if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMLOTEPRD WHERE IDLOTE=:A AND CODCOLIGADA=:B"), chave)) {
        db->Rollback();
        restantes.append({id, QStringLiteral("O lote está vinculado a um item de movimento.")});
        continue;
      }
      const QVariant rg =
          ExecSQLValor(QStringLiteral("SELECT RGLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B"), chave,
                       QVariant());
      const QVariant descricao =
          ExecSQLValor(QStringLiteral("SELECT DESCRICAOLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B"),
                       chave, QVariant());
      for (const char* t : {"ZLOTEPRDCOMPL", "TLOTEPRDCOMPL", "ZTEMPLOTE", "TLOTEPRDLOC", "TLOTEPRD"})
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE IDLOTE=:A AND CODCOLIGADA=:B").arg(QLatin1String(t)),
                       chave);
      const int idLog = QXSAutoInc()->NextValueFor(CodColigada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
      ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES(:a,:b,:c,:d,:e,:f,:g,:h,:j,:l)"),
                     {CodColigada, idLog, id, usuario, QDateTime::currentDateTime(), QVariant(),
                      QStringLiteral("DELETE"), QStringLiteral("DELETE"),
                      rg.toString() + QStringLiteral(" - ") + descricao.toString(),
                      QStringLiteral("Lote apagado utilizando Desvinculo de Lotes")});
      db->Commit();
    } catch (const Exception& E) {
      if (db->InTransaction())
        db->Rollback();
      restantes.append({id, E.Message()});
    }
  }
  return restantes;
}
