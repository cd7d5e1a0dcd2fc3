#include "PLSeguranca.h"
#include "PLGeraTags.h"
#include "PLdAcesso.h"
#include "PLdPermisUsr.h"
#include "PLdPerfil.h"
#include "PLdUser.h"
#include "QXSChild.h"
#include "QXSMDI.h"

void RegistraSeguranca()
{
  RegisterMenuTarget(QStringLiteral("GerarTags"), [] { GeraArquivoTags(); });
  RegisterMenuTarget(QStringLiteral("TfvPerfil"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvPerfil), FormClassOf<TfvPerfil>(), false); });
}
