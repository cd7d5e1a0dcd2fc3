/*
 * Reads, numbers and writes back the service types of the current company. Edits wait in the
 * query's cached updates and are turned into SQL by the three statements of the update object,
 * while the event handlers supply the company and the code of a new record. The constructor
 * publishes the object through the global pointer and the destructor withdraws it.
 */
#include "QDmTipoAtendimento.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

TdmTipoAtendimento* dmTipoAtendimento = nullptr;

TdmTipoAtendimento::TdmTipoAtendimento(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTipoAtendimento"));
  qTipoAtendimento = new TQXSQuery(this);
  qTipoAtendimento->setObjectName(QStringLiteral("qTipoAtendimento"));
  qTipoAtendimento->DatabaseName = DefaultDatabaseName;
  qTipoAtendimento->SetSQLText(QStringLiteral(
      "SELECT CODCOLIGADA, CODIGO, DESCRICAO FROM ZTIPOATENDIMENTO WHERE CODCOLIGADA = :A ORDER BY CODIGO"));
  qTipoAtendimento->RequestLive = true;
  qTipoAtendimento->SetCachedUpdates(true);
  // The company is bound at each opening, so a list that stays open keeps the rows of the company
  // that was current then.
  qTipoAtendimento->BeforeOpen = [this](TDataSet*) {
    qTipoAtendimento->ParamByName(QStringLiteral("A"))->SetAsInteger(CurrentCodColigada());
  };
  // The code is drawn from the counter as soon as the record is started, before anything is saved.
  qTipoAtendimento->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODIGO"))
        ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDTIPOATENDIMENTO"), QStringLiteral("Z")));
  };
  updTipoAtendimento = new TUpdateSQL(this);
  updTipoAtendimento->setObjectName(QStringLiteral("updTipoAtendimento"));
  // The OLD_ parameters carry the key as it was read, so a row whose CODIGO went from 3 to 5 is
  // still found under 3.
  updTipoAtendimento->ModifySQL = QStringList{
      QStringLiteral("UPDATE ZTIPOATENDIMENTO SET CODCOLIGADA = :CODCOLIGADA, CODIGO = :CODIGO, DESCRICAO = "
                     ":DESCRICAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODIGO = :OLD_CODIGO")};
  updTipoAtendimento->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZTIPOATENDIMENTO (CODCOLIGADA, CODIGO, DESCRICAO) VALUES (:CODCOLIGADA, :CODIGO, :DESCRICAO)")};
  updTipoAtendimento->DeleteSQL = QStringList{
      QStringLiteral("DELETE FROM ZTIPOATENDIMENTO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODIGO = :OLD_CODIGO")};
  qTipoAtendimento->SetUpdateObject(updTipoAtendimento);
  dmTipoAtendimento = this;
}

TdmTipoAtendimento::~TdmTipoAtendimento()
{
  // A newer module may already have taken the pointer; it is cleared only while it still names
  // this one.
  if (dmTipoAtendimento == this)
    dmTipoAtendimento = nullptr;
}
