#include "QXSUserRights.h"

namespace {
TFieldRightsService*& CurrentRights()
{
  static TFieldRightsService* service = nullptr;
  return service;
}
}  // namespace

TFieldRightsService* FieldRightsService() { return CurrentRights(); }

TFieldRightsService* SetFieldRightsService(TFieldRightsService* Service)
{
  TFieldRightsService* previous = CurrentRights();
  CurrentRights() = Service;
  return previous;
}

bool UserPodeAlterar(const QString& Table, const QString& Column)
{
  // a column whose table is unknown restricts nothing
  if (Table.isEmpty() || Column.isEmpty())
    return true;
  return CurrentRights() ? CurrentRights()->PodeAlterar(Table, Column) : false;
}

void AplicaPermissoesCampos(TForm* Form)
{
  if (CurrentRights())
    CurrentRights()->AplicaPermissoesCampos(Form);
}
