#include "PlenorbQX.h"
#include "QXSLeituras.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "core/Exception.h"

TPlenorbQX::~TPlenorbQX() = default;

void TPlenorbQX::GetDatabaseName(QString& Name) const
{
  if (!Database)
    throw Exception(QStringLiteral("Database ainda não definido"));
  Name = Database->DatabaseName;
}

int TPlenorbQX::GetPais()
{
  if (FPais.isEmpty()) {
    const QVariant v = ValorDaOperacao(QStringLiteral("SELECT PAIS FROM GPARAMS"), {}, QString());
    FPais = v.isNull() ? QString() : v.toString();
  }
  if (FPais == QLatin1String("PTG"))
    return 1;
  if (FPais == QLatin1String("MEX"))
    return 2;
  if (FPais == QLatin1String("ANG"))
    return 3;
  return 0;
}

TPlenorbQX* PlenorbQX()
{
  static TPlenorbQX instance;
  return &instance;
}
