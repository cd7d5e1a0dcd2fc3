/*
 * Checks that a user is known, then hands the stored session and the question to the installed
 * reader. NotifySession must have given a non-empty user first, or every question raises. Out
 * parameters get their denying values before that check, so a caller that catches the exception
 * doesn't keep old rights.
 */
#include "QXSPermission.h"
#include "core/Exception.h"

IPermission::~IPermission() = default;

bool IPermission::TemPermissaoMenu(int, int) { return false; }

void IPermission::PermissaoCampo(const QString&, const QString&, bool& PodeConsultar, bool& PodeAlterar)
{
  PodeConsultar = false;
  PodeAlterar = false;
}

void TLocalPermission::CheckUser() const
{
  if (FCodUsuario.isEmpty())
    throw Exception(QStringLiteral("Permissão: nenhum usuário conectado"));
}

void TLocalPermission::NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2)
{
  Nivel1 = 0;
  Nivel2 = 0;
  CheckUser();
  if (FLevelReader)
    FLevelReader(FCodUsuario, FCodSistema, FCodColigada, GrupoRelat, Nivel1, Nivel2);
}

bool TLocalPermission::TemPermissaoMenu(int Code, int Index)
{
  CheckUser();
  // The reader is tested first because calling an empty std::function throws
  // std::bad_function_call.
  return FMenuReader && FMenuReader(FCodUsuario, FCodSistema, FCodColigada, Code, Index);
}

void TLocalPermission::PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar,
                                      bool& PodeAlterar)
{
  PodeConsultar = false;
  PodeAlterar = false;
  CheckUser();
  if (FFieldReader)
    FFieldReader(FCodUsuario, FCodSistema, FCodColigada, Tabela, Coluna, PodeConsultar, PodeAlterar);
}

// Replaces all three values together; an empty user makes later questions raise again.
void TLocalPermission::NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada)
{
  FCodUsuario = CodUsuario;
  FCodSistema = CodSistema;
  FCodColigada = CodColigada;
}

std::shared_ptr<IPermission> CreatePermissionService() { return std::make_shared<TLocalPermission>(); }
