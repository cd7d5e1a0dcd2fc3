/*
 * Makes the shared registries reachable by registering them at start-up. Forms are paired in
 * FormRegistry and get a menu target under their class name, and the hosted calendar action is
 * routed to one of those targets. The data modules are registered through callbacks that construct
 * them only when called.
 */
#include "PLRegistroGlobais.h"
#include "PLdBancos.h"
#include "PLdCalendario.h"
#include "PLdCotacao.h"
#include "PLdEstado.h"
#include "PLdGrupoDoc.h"
#include "PLdMunicipio.h"
#include "PLdPais.h"
#include "PLdmoeda.h"
#include "PLmPais.h"
#include "PLvBancos.h"
#include "PLvCalendario.h"
#include "PLvCotacao.h"
#include "PLvEstado.h"
#include "PLvGrupoDoc.h"
#include "PLvMoeda.h"
#include "PLvMunicipio.h"
#include "PLvPais.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"
#include "pldmcotacao.h"

namespace {

// The lambda keeps a reference to the global form pointer, not its present value, so each run sees
// what the pointer holds by then. The variable passed must therefore outlive the registration; a
// local one would leave the reference dangling.
template <class V> void GlobaisAlvo(const char* Nome, V*& Referencia)
{
  RegisterMenuTarget(QString::fromLatin1(Nome),
                     [&Referencia] { TfQXSChild::ShowChildForm(TFormReference(Referencia), FormClassOf<V>(), false); });
}

}  // namespace

void RegistraCadastrosGlobais()
{
  FormRegistry->RegisterPair(fvMoeda, fdMoeda);
  FormRegistry->RegisterPair(fvCotaMoeda, fdCotaMoeda);
  FormRegistry->RegisterPair(fvPais, fdPais);
  FormRegistry->RegisterPair(fvEstado, fdEstado);
  FormRegistry->RegisterPair(fvMunicipioGlobal, fdMunicipioGlobal);
  FormRegistry->RegisterPair(fvBancos, fdBancos);
  FormRegistry->RegisterPair(fvGrupoDoc, fdGrupoDoc);
  FormRegistry->RegisterPair(fvCalendario, fdCalendario);
  GlobaisAlvo("TfvMoeda", fvMoeda);
  GlobaisAlvo("TfvCotaMoeda", fvCotaMoeda);
  GlobaisAlvo("TfvPais", fvPais);
  GlobaisAlvo("TfvEstado", fvEstado);
  GlobaisAlvo("TfvMunicipioGlobal", fvMunicipioGlobal);
  GlobaisAlvo("TfvBancos", fvBancos);
  GlobaisAlvo("TfvGrupoDoc", fvGrupoDoc);
  // The hosted handler below runs this target by name, so both strings must change together.
  GlobaisAlvo("TfvCalendario", fvCalendario);
  // the hosted layer's calendar action opens the calendars of this program
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("GlbCalendAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvCalendario"));
    return QVariant();
  });
  // the countries live for the whole run: the program holds one use of them
  RegisterGlobalCreator(
      QStringLiteral("TdmPais"),
      [](QObject* Owner) -> QObject* {
        auto* m = new TdmPais(Owner);
        m->Tag = 1;
        return m;
      },
      []() -> QObject* { return dmPais; });
  RegisterModuleCreator(QStringLiteral("Tdmcotamoeda"), [](QObject* Owner) { return new Tdmcotamoeda(Owner); });
}
