/*
 * Adapts the inherited document-type list to this module and registers both the inherited and the
 * adapted forms. The menu targets open either list by name, while the hosted action FinTDOAction
 * always leads to the adapted one.
 */
#include "MDvTipoDoc.h"
#include "MDdTipoDoc.h"
#include "Main.h"
#include "PEdTipoDoc.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"

TfvMdTipoDoc* fvMdTipoDoc = nullptr;

TfvMdTipoDoc::TfvMdTipoDoc(QWidget* Owner) : TfvTipoDoc(Owner)
{
  SetName(QStringLiteral("fvMdTipoDoc"));
  Tag = 928;
  ChildCtrl->FormID = QStringLiteral("310251");
}

TfvMdTipoDoc::~TfvMdTipoDoc()
{
  if (fvMdTipoDoc == this)
    fvMdTipoDoc = nullptr;
}

void RegistraTipoDoc()
{
  // One registration under the adapted form's name pairs both lists with their edit forms.
  RegisterFormPair(QStringLiteral("TfvMdTipoDoc"), [] {
    FormRegistry->RegisterPair(fvTipoDoc, fdTipoDoc);
    FormRegistry->RegisterPair(fvMdTipoDoc, fdMdTipoDoc);
  });
  RegisterMenuTarget(QStringLiteral("TfvMdTipoDoc"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvMdTipoDoc), FormClassOf<TfvMdTipoDoc>(), false);
  });
  RegisterMenuTarget(QStringLiteral("TfvTipoDoc"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTipoDoc), FormClassOf<TfvTipoDoc>(), false); });
  // Cadastros > "Tipo de Documento" names this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinTDOAction"), [](const THostedCall&) {
    // Goes through the menu target registered above, so the name must match it exactly.
    TfQXSMDI::RunTarget(QStringLiteral("TfvMdTipoDoc"));
    return QVariant();
  });
}
