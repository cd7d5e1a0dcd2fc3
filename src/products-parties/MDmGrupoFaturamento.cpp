/*
 * Holds an editable query over one company's rows of TGRPFATURAMENTO and the statements that write
 * its changes back. Edits collect in the query's cache, and updGrupoFaturamento supplies the
 * UPDATE, INSERT or DELETE for a changed row when they are applied. The company number is read
 * from CurrentCodColigada at opening and again at a new record, so no caller has to pass it.
 */
#include "MDmGrupoFaturamento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

TdmGrupoFaturamento* dmGrupoFaturamento = nullptr;

TdmGrupoFaturamento::TdmGrupoFaturamento(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmGrupoFaturamento"));
  qGrupoFaturamento = new TQXSQuery(this);
  qGrupoFaturamento->setObjectName(QStringLiteral("qGrupoFaturamento"));
  qGrupoFaturamento->DatabaseName = DefaultDatabaseName;
  qGrupoFaturamento->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, GRPFATURAMENTO, DESCRICAO FROM TGRPFATURAMENTO "
                     "WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY GRPFATURAMENTO"));
  qGrupoFaturamento->RequestLive = true;
  qGrupoFaturamento->SetCachedUpdates(true);
  qGrupoFaturamento->BeforeOpen = [this](TDataSet*) {
    qGrupoFaturamento->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qGrupoFaturamento->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  updGrupoFaturamento = new TUpdateSQL(this);
  updGrupoFaturamento->setObjectName(QStringLiteral("updGrupoFaturamento"));
  // The key columns can be edited too, so the row is found by its OLD_ values: renaming group 01
  // to 02 sets 02 where the key is still 01.
  updGrupoFaturamento->ModifySQL = QStringList{QStringLiteral(
      "UPDATE TGRPFATURAMENTO SET CODCOLIGADA = :CODCOLIGADA, GRPFATURAMENTO = :GRPFATURAMENTO, DESCRICAO = "
      ":DESCRICAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND GRPFATURAMENTO = :OLD_GRPFATURAMENTO")};
  updGrupoFaturamento->InsertSQL = QStringList{
      QStringLiteral("INSERT INTO TGRPFATURAMENTO (CODCOLIGADA, GRPFATURAMENTO, DESCRICAO) VALUES (:CODCOLIGADA, "
                     ":GRPFATURAMENTO, :DESCRICAO)")};
  updGrupoFaturamento->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM TGRPFATURAMENTO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND GRPFATURAMENTO = :OLD_GRPFATURAMENTO")};
  qGrupoFaturamento->SetUpdateObject(updGrupoFaturamento);
  // An instance claims the global only while it is free; a second one alive at the same time is
  // reached through its owner.
  if (!dmGrupoFaturamento)
    dmGrupoFaturamento = this;
}

TdmGrupoFaturamento::~TdmGrupoFaturamento()
{
  if (dmGrupoFaturamento == this)
    dmGrupoFaturamento = nullptr;
}
