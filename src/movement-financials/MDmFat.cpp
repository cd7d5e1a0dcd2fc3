/*
 * Keeps the shared entry data module on the invoice under the cursor: opening lands on the first
 * invoice of the movement and filters the entries by it, and a scroll hands over the new IDFAT.
 * SetIdMov has to come before MostraFaturas(true), because the query reads FIdMov as it opens. A
 * posted invoice is written to the database at once.
 */
#include "MDmFat.h"
#include "MDmLan.h"
#include "QXSApplication.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"

TdmFat::TdmFat(QObject* Owner) : TfPEmFat(Owner)
{
  SetName(QStringLiteral("dmFat"));
  qFat->BeforeOpen = [this](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    q->SetSQLText(QStringLiteral("select * from FFAT where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV"));
    q->SetParamValue(q->ParamByName(QStringLiteral("CODCOLIGADA")), QXSApplication()->GetCodColigada());
    q->SetParamValue(q->ParamByName(QStringLiteral("IDMOV")), FIdMov);
  };
  const TDataSetNotifyEvent rolarBase = qFat->AfterScroll;
  qFat->AfterScroll = [this, rolarBase](TDataSet* D) {
    if (rolarBase)
      rolarBase(D);
    if (TdmLan* lan = Lan(); lan && !D->IsEmpty())
      lan->SetIdFat(D->FieldByName(QStringLiteral("IDFAT"))->AsInteger());
  };
  qFat->AfterPost = [](TDataSet* D) {
    if (!D->UpdatesPending())
      return;
    TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
    // A transaction already open belongs to the caller: it is neither committed nor rolled back
    // here, and a failure is just passed on.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      D->ApplyUpdates();
      if (propria)
        db->Commit();
    } catch (...) {
      if (propria && db->InTransaction())
        db->Rollback();
      throw;
    }
    D->CommitUpdates();
  };
}

TdmFat::~TdmFat() = default;

TdmLan* TdmFat::Lan() const { return static_cast<TdmLan*>(QXSFormsDetail::FindDataModule(typeid(TdmLan))); }

bool TdmFat::MostraFaturas(bool Mostra)
{
  TdmLan* lan = Lan();
  if (!Mostra) {
    qFat->Close();
    if (lan) {
      lan->SetFiltraFatura(false);
      lan->Reabre();
    }
    return true;
  }
  if (qFat->Active())
    qFat->Close();
  qFat->Open();
  if (qFat->IsEmpty()) {
    qFat->Close();
    return false;
  }
  qFat->First();
  if (lan) {
    // The filter goes on before the id: SetIdFat reopens the entries, and that opening must
    // already carry the IDFAT condition.
    lan->SetFiltraFatura(true);
    lan->SetIdFat(qFat->FieldByName(QStringLiteral("IDFAT"))->AsInteger());
  }
  return true;
}
