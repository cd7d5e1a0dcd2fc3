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
  return CurrentRights() ? CurrentRights()->PodeAlterar(Table, Column) : true;
}

void AplicaPermissoesCampos(TForm* Form)
{
  if (CurrentRights()) CurrentRights()->AplicaPermissoesCampos(Form);
}
