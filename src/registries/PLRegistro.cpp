/*
 * Registers TdmTabDinam as a global object, with one callback creating it and another returning
 * dmTabDinam.
 */
#include "PLRegistro.h"
#include "PLmTabDinam.h"
#include "QXSMDI.h"

void RegistraCadastros()
{
  RegisterGlobalCreator(
      QStringLiteral("TdmTabDinam"), [](QObject* Owner) -> QObject* { return new TdmTabDinam(Owner); },
      []() -> QObject* { return dmTabDinam; });
}
