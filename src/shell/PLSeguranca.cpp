#include "PLSeguranca.h"
#include "PLGeraTags.h"
#include "PLdAcesso.h"
#include "PLdPermisUsr.h"
#include "PLdPerfil.h"
#include "PLdUser.h"
#include "PLmSecurity.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include <QtCore/QTimer>

void RegistraSeguranca()
{
  // the security data module lives from the start of the session: modules register the
  // data sets that describe their tables with it
  QTimer::singleShot(0, [] { CriaDmSecurity(); });
  RegisterMenuTarget(QStringLiteral("GerarTags"), [] { GeraArquivoTags(); });
  RegisterMenuTarget(QStringLiteral("TfvPerfil"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvPerfil), FormClassOf<TfvPerfil>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvUser"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvUser), FormClassOf<TfvUser>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvAcesso"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvAcesso), FormClassOf<TfvAcesso>(), false); });
  RegisterMenuTarget(QStringLiteral("TfdPermisUsr"), [] {
    auto* f = new TfdPermisUsr;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetFormStyle(fsMDIChild);
    f->Show();
  });
}
