#include "MDUserSetup.h"
#include "QXSApplication.h"
#include "QXSUserSetup.h"

namespace {
const QString kSecao = QStringLiteral("Preferencias Medulon");
QString Chave(int CodColigada) { return QStringLiteral("FiltroDefault") + QString::number(CodColigada); }
}  // namespace

int TMDUserSetup::GetFiltroDefault(int CodColigada)
{
  bool ok = false;
  const int id = QXSUserSetup()->ReadValue(kSecao, Chave(CodColigada), -1).toInt(&ok);
  return ok ? id : -1;
}

void TMDUserSetup::SetFiltroDefault(int CodColigada, int IdFiltro)
{
  QXSUserSetup()->WriteValue(kSecao, Chave(CodColigada), IdFiltro);
}
