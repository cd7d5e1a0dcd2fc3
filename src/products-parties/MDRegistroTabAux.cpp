/*
 * Registers the auxiliary lists with their edit forms and the menu targets that open them. Each
 * RegistraPar call makes one target and one pairing, done at once or deferred to a callback. The
 * form variables are captured by reference, because the pointers may be filled in later, so they
 * must outlive the registrations.
 */
#include "MDRegistroTabAux.h"
#include "MDdClassMov.h"
#include "MDdGrupoFaturamento.h"
#include "MDdMotivo.h"
#include "MDdMotivoRef.h"
#include "MDdMunicipio.h"
#include "MDdSegm.h"
#include "MDdStatusLote.h"
#include "MDdTipoEntrega.h"
#include "MDmStatusLote.h"
#include "MDvClassMov.h"
#include "MDvGrupoFaturamento.h"
#include "MDvMotivo.h"
#include "MDvMotivoRef.h"
#include "MDvMunicipio.h"
#include "MDvSegm.h"
#include "MDvStatusLote.h"
#include "MDvTipoEntrega.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

namespace {

// The list opened by the menu command named after its class, paired with its edit form
// when the main window pairs the forms of Par at start-up, else at once.
template <class V, class E> void RegistraPar(const char* Classe, V*& Lista, E*& Edicao, const char* Par = nullptr)
{
  const QString nome = QString::fromLatin1(Classe);
  // Null pairs at once, "" defers under the class name, and any other text defers under that text.
  // So TfvTipoEntrega keeps its own name, while TfvStatusloteprd is paired under "TfvStatusLote"
  // but opened as "TfvStatusloteprd".
  if (Par)
    RegisterFormPair(QString::fromLatin1(*Par ? Par : Classe),
                     [&Lista, &Edicao] { FormRegistry->RegisterPair(Lista, Edicao); });
  else
    FormRegistry->RegisterPair(Lista, Edicao);
  RegisterMenuTarget(nome, [&Lista] { TfQXSChild::ShowChildForm(TFormReference(Lista), FormClassOf<V>(), false); });
}

}  // namespace

void RegistraTabelasAuxiliares()
{
  RegisterModuleCreator(QStringLiteral("TdmStatusLote"), [](QObject* Owner) { return new TdmStatusLote(Owner); });
  RegistraPar("TfvTipoEntrega", fvTipoEntrega, fdTipoEntrega, "");
  RegistraPar("TfvClassMov", fvClassMov, fdClassMov, "");
  RegistraPar("TfvStatusloteprd", fvStatusloteprd, fdStatusloteprd, "TfvStatusLote");
  RegistraPar("TfvGrupoFaturamento", fvGrupoFaturamento, fdGrupoFaturamento);
  RegistraPar("TfvMotivo", fvMotivo, fdMotivo, "");
  RegistraPar("TfvSegm", fvSegm, fdSegm, "");
  RegistraPar("TfvMotivoRef", fvMotivoRef, fdMotivoRef, "");
  RegistraPar("TfvMDMunicipio", fvMDMunicipio, fdMDMunicipio);
}
