#include "QXSUserRights.h"

namespace {
TFieldRightsService*& Current()
{
  static TFieldRightsService* service = nullptr;
  return service;
}
}  // namespace

TFieldRightsService* FieldRightsService() { return Current(); }

TFieldRightsService* SetFieldRightsService(TFieldRightsService* Service)
{
  TFieldRightsService* previous = Current();
  Current() = Service;
  return previous;
}

bool UserPodeAlterar(const QString& Table, const QString& Column)
{
  // a column whose table is unknown restricts nothing
  if (Table.isEmpty() || Column.isEmpty())
    return true;
  return Current() ? Current()->PodeAlterar(Table, Column) : false;
}

void AplicaPermissoesCampos(TForm* Form)
{
  if (Current()) Current()->AplicaPermissoesCampos(Form);
}
