#include "QXSPermission.h"
#include "core/Exception.h"

IPermission::~IPermission() = default;

void TLocalPermission::NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2)
{
  Nivel1 = 0;
  Nivel2 = 0;
  if (FCodUsuario.isEmpty())
    throw Exception(QStringLiteral("Permissão: nenhum usuário conectado"));
  if (FLevelReader)
    FLevelReader(FCodUsuario, FCodSistema, FCodColigada, GrupoRelat, Nivel1, Nivel2);
}

void TLocalPermission::NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada)
{
  FCodUsuario = CodUsuario;
  FCodSistema = CodSistema;
  FCodColigada = CodColigada;
}

std::shared_ptr<IPermission> CreatePermissionService()
{
  return std::make_shared<TLocalPermission>();
}
