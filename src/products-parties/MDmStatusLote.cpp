/*
 * Provides the lot statuses as an editable query with cached changes, written back by key through
 * updStatusLote. The query has no company parameter, so it needs no preparation before opening. A
 * new record gets its number as soon as it is started, not when it is saved.
 */
#include "MDmStatusLote.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"

TdmStatusLote* dmStatusLote = nullptr;

TdmStatusLote::TdmStatusLote(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmStatusLote"));
  qStatusLote = new TQXSQuery(this);
  qStatusLote->setObjectName(QStringLiteral("qStatusLote"));
  qStatusLote->DatabaseName = DefaultDatabaseName;
  qStatusLote->SetSQLText(
      QStringLiteral("SELECT IDSTATUS, DESCRICAO, BLOQUEADO FROM TSTATUSLOTEPRD ORDER BY IDSTATUS"));
  qStatusLote->RequestLive = true;
  qStatusLote->SetCachedUpdates(true);
  qStatusLote->OnNewRecord = [](TDataSet* D) {
    // statuses belong to no company: one counter numbers them for all
    D->FieldByName(QStringLiteral("IDSTATUS"))
        ->SetAsInteger(QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDSTATUSLOTEPRD"), QStringLiteral("T")));
    // A new status starts with 0 here, so the INSERT does not send a null when the user leaves the
    // field alone.
    D->FieldByName(QStringLiteral("BLOQUEADO"))->SetAsInteger(0);
  };
  updStatusLote = new TUpdateSQL(this);
  updStatusLote->setObjectName(QStringLiteral("updStatusLote"));
  updStatusLote->ModifySQL = QStringList{
      QStringLiteral("UPDATE TSTATUSLOTEPRD SET IDSTATUS = :IDSTATUS, DESCRICAO = :DESCRICAO, BLOQUEADO = :BLOQUEADO "
                     "WHERE IDSTATUS = :OLD_IDSTATUS")};
  updStatusLote->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (:IDSTATUS, :DESCRICAO, :BLOQUEADO)")};
  updStatusLote->DeleteSQL = QStringList{QStringLiteral("DELETE FROM TSTATUSLOTEPRD WHERE IDSTATUS = :OLD_IDSTATUS")};
  qStatusLote->SetUpdateObject(updStatusLote);
  // The newest instance takes the global even if an older one is still alive. That is why the
  // destructor compares before clearing: an older module destroyed later must not wipe the pointer
  // to its successor.
  dmStatusLote = this;
}

TdmStatusLote::~TdmStatusLote()
{
  if (dmStatusLote == this)
    dmStatusLote = nullptr;
}
