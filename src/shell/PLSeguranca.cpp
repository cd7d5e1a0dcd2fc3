#include "PLSeguranca.h"
#include "PLGeraTags.h"
#include "QXSMDI.h"

void RegistraSeguranca()
{
  RegisterMenuTarget(QStringLiteral("GerarTags"), [] { GeraArquivoTags(); });
}
