/*
 * Runs a C++ routine found by name as a stored procedure: ExecProc passes it the database and the
 * parameter values by position, then copies the output values back into the parameters. Opening it
 * as a dataset raises an error.
 */
#include "TStoredProc.h"
#include "StoredProcRegistry.h"
#include "TDatabase.h"
#include "TParams.h"
#include "core/Exception.h"

TStoredProc::TStoredProc(QObject* Owner) : TDBDataSet(Owner), FParams(std::make_unique<TParams>()) {}

TStoredProc::~TStoredProc() = default;

TParam* TStoredProc::ParamByName(const QString& Name) const { return FParams->ParamByName(Name); }

int TStoredProc::ParamCount() const { return FParams->Count(); }

void TStoredProc::ExecProc()
{
  const TStoredProcRoutine routine = FindStoredProc(StoredProcName);
  if (!routine)
    throw EDatabaseError(QStringLiteral("Procedimento armazenado '%1' não encontrado").arg(StoredProcName));
  TDatabase* db = Database();
  QList<TSqlValue> values;
  for (const TParam* p : *FParams)
    values << p->SqlValue();
  routine(*db, StoredProcName, values);
  // The routine may leave a list of another length, so the shorter of the two bounds the copy.
  for (int i = 0; i < FParams->Count() && i < values.size(); ++i) {
    TParam* p = FParams->Items(i);
    if (p->ParamType == ptOutput || p->ParamType == ptInputOutput || p->ParamType == ptResult) {
      // The type declared beforehand is put back after SetValue, so the routine's value cannot
      // change it.
      const TFieldType type = p->DataType;
      p->SetValue(values.at(i).Value);
      if (type != ftUnknown)
        p->DataType = type;
    }
  }
}

void TStoredProc::InternalOpen()
{
  throw EDatabaseError(QStringLiteral("O procedimento armazenado '%1' não retorna registros").arg(StoredProcName));
}
