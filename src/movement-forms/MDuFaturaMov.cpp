/*
 * Keeps one billing factory for the whole program: registering replaces it, and CriaFaturaMov
 * raises an exception when there is none or it returns null.
 */
#include "MDuFaturaMov.h"
#include "core/Exception.h"

namespace {

TFabricaFaturaMov& Fabrica()
{
  static TFabricaFaturaMov f;
  return f;
}

}  // namespace

void RegistraFaturaMov(TFabricaFaturaMov F) { Fabrica() = std::move(F); }

bool FaturaMovRegistrada() { return static_cast<bool>(Fabrica()); }

std::unique_ptr<TFaturaMovMotor> CriaFaturaMov()
{
  std::unique_ptr<TFaturaMovMotor> m = Fabrica() ? Fabrica()() : nullptr;
  if (!m)
    throw Exception(QStringLiteral("O faturamento de pedidos não está disponível nesta instalação."));
  return m;
}
