/*
 * Registers the data module creator, form pairs and menu targets for the unit and
 * customer/supplier type windows.
 */
#include "MDRegistroMedulon.h"
#include "MDdTipoCF.h"
#include "MDdUnidade.h"
#include "MDdmMedulon.h"
#include "MDvTipoCF.h"
#include "MDvUnidade.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

void RegistraMedulonUnidadesTipos()
{
  RegisterModuleCreator(QStringLiteral("TdmMedulon"), [](QObject* Owner) { return new TdmMedulon(Owner); });
  RegisterMenuTarget(QStringLiteral("TfvUnidadeExt"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvUnidadeExt), FormClassOf<TfvUnidadeExt>(), false);
  });
  // The unit pairs are made at once, while the TipoCF pairs below wait in a callback. Only the Ext
  // lists get a menu target here.
  FormRegistry->RegisterPair(fvUnidade, fdUnidade);
  FormRegistry->RegisterPair(fvUnidadeExt, fdUnidadeExt);
  RegisterMenuTarget(QStringLiteral("TfvTipoCFExt"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTipoCFExt), FormClassOf<TfvTipoCFExt>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvTipoCFExt"), [] {
    FormRegistry->RegisterPair(fvTipoCF, fdTipoCF);
    FormRegistry->RegisterPair(fvTipoCFExt, fdTipoCFExt);
  });
}
