#include "PLSeguranca.h"
#include "PLGeraTags.h"
#include "PLdAcesso.h"
#include "PLdPermisUsr.h"
#include "PLdPerfil.h"
#include "PLdUser.h"
#include "PLmSecurity.h"
#include "QXSChild.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace {

// The user, profile and access-permission windows edit the same rows: one kind at a time.
bool SegAberto(const char* Classe)
{
  for (QWidget* w : QApplication::allWidgets())
    if (w->inherits(Classe))
      return true;
  return false;
}

void SegRecusa(bool Aberto, const QString& Mensagem)
{
  if (Aberto)
    throw Exception(Mensagem);
}

}  // namespace

void RegistraSeguranca()
{
  // the security data module lives from the start of the session (the frame makes it):
  // modules register the data sets that describe their tables with it
  RegisterGlobalCreator(
      QStringLiteral("TdmSecurity"), [](QObject*) -> QObject* { return CriaDmSecurity(); },
      []() -> QObject* { return dmSecurity; });
  RegisterMenuTarget(QStringLiteral("GerarTags"), [] { GeraArquivoTags(); });
  RegisterMenuTarget(QStringLiteral("TfvPerfil"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvPerfil), FormClassOf<TfvPerfil>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvUser"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvUser), FormClassOf<TfvUser>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvAcesso"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvAcesso), FormClassOf<TfvAcesso>(), false); });
  RegisterMenuTarget(QStringLiteral("TfdPermisUsr"), [] {
    SegRecusa(SegAberto("TfvPerfil") || SegAberto("TfdPerfil") || SegAberto("TfvUser") || SegAberto("TfdUser"),
              QStringLiteral("Feche a tela de perfis ou usuários antes de editar as permissões !"));
    auto* f = new TfdPermisUsr;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetFormStyle(fsMDIChild);
    // closing the window frees it (an MDI child would only be minimised)
    f->OnClose = [](TForm*, TCloseAction& Action) { Action = caFree; };
    f->Show();
  });
}
