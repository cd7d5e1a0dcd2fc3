#include "ModuloShell.h"

namespace {

std::shared_ptr<IModuloShell>& ModuloInstalado()
{
  static std::shared_ptr<IModuloShell> modulo;
  return modulo;
}

}  // namespace

std::shared_ptr<IModuloShell> InstalaModuloShell(std::shared_ptr<IModuloShell> Modulo)
{
  std::swap(ModuloInstalado(), Modulo);
  return Modulo;
}

const IParametrosModulo* ParametrosModulo()
{
  const std::shared_ptr<IModuloShell>& m = ModuloInstalado();
  return m ? m->ParametrosAtuais() : nullptr;
}

void LimpaCachesDoModulo()
{
  if (const std::shared_ptr<IModuloShell>& m = ModuloInstalado())
    m->LimpaCaches();
}
