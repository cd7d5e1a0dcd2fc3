#include "MDRegistroContrato.h"
#include "MDdMCaCnt.h"
#include "MDdStaCnt.h"
#include "MDdTcn.h"
#include "MDdTipo.h"
#include "MDdTipoFil.h"
#include "MDdmContrato.h"
#include "MDvMcaCnt.h"
#include "MDvStaCnt.h"
#include "MDvTcn.h"
#include "MDvTipo.h"
#include "MDvTipoFil.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

namespace {

// The list paired with its edit form when the main window pairs the forms at start-up, and
// opened by the target named after its class.
template <class V, class E> void RegistraParContrato(const char* Classe, V*& Lista, E*& Edicao)
{
  const QString nome = QString::fromLatin1(Classe);
  RegisterFormPair(nome, [&Lista, &Edicao] { FormRegistry->RegisterPair(Lista, Edicao); });
  RegisterMenuTarget(nome, [&Lista] { TfQXSChild::ShowChildForm(TFormReference(Lista), FormClassOf<V>(), false); });
}

}  // namespace

void RegistraContrato()
{
  RegisterModuleCreator(QStringLiteral("TdmContrato"), [](QObject* Owner) { return new TdmContrato(Owner); });
  RegistraParContrato("TfvTCon", fvTCon, fdTcon);
  RegistraParContrato("TfvStatCnt", fvStatCnt, fdStatCnt);
  RegistraParContrato("TfvMCanCnt", fvMCanCnt, fdMCanCnt);
  RegistraParContrato("TfvTipo", fvTipo, fdTipo);
  RegistraParContrato("TfvTipoFil", fvTipoFil, fdTipoFil);
}
