/*
 * Holds the single TINSS query that the INSS list and edit form share. The current company is
 * bound at each open and stamped on new records, so both forms work on that company's rows.
 * Changes are validated before each post and then wait in cached updates.
 */
#include "MDmINSS.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmINSS* dmINSS = nullptr;

TdmINSS::TdmINSS(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmINSS"));
  qINSS = new TQXSQuery(this);
  qINSS->setObjectName(QStringLiteral("qINSS"));
  qINSS->DatabaseName = DefaultDatabaseName;
  qINSS->SetSQLText(QStringLiteral("SELECT * FROM TINSS WHERE CODCOLIGADA=:CODCOLIGADA"));
  qINSS->RequestLive = true;
  // Updates find the row by key alone, so another user's change to other columns does not block
  // them.
  qINSS->UpdateMode = upWhereKeyOnly;
  qINSS->SetCachedUpdates(true);
  qINSS->BeforeOpen = [](TDataSet* D) {
    // Bound again at each open, so reopening follows a change of company.
    static_cast<TQXSQuery*>(D)->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qINSS->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    for (const char* c : {"ALIQUOTA", "REDUCAOINSS"})
      D->FieldByName(QString::fromLatin1(c))->DisplayFormat = QStringLiteral("0.00");
  };
  qINSS->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qINSS->BeforePost = [](TDataSet* D) { ValidaINSS(D); };
  qINSS->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  ActivateDataSets({qINSS});
}

TdmINSS::~TdmINSS()
{
  // The query is a child object destroyed after this body, so it is still valid here.
  DeactivateDataSets({qINSS});
  if (dmINSS == this)
    dmINSS = nullptr;
}

// Only null is refused: a rate of 0 passes, and REDUCAOINSS may stay empty.
void TdmINSS::ValidaINSS(TDataSet* D)
{
  if (D->FieldByName(QStringLiteral("CODIGOINSS"))->IsNull())
    throw Exception(QStringLiteral("O código do INSS é obrigatório."));
  if (D->FieldByName(QStringLiteral("DESCRICAO"))->IsNull())
    throw Exception(QStringLiteral("A descrição do INSS é obrigatória."));
  if (D->FieldByName(QStringLiteral("ALIQUOTA"))->IsNull())
    throw Exception(QStringLiteral("A alíquota do INSS é obrigatória."));
}
