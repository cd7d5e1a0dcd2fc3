/*
 * Adapts the inherited manufacturers list to this module: its own name and form ID, a CNPJ title
 * and dmMDFab as data source. RegistraFab pairs it with its edit form and gives it a menu target.
 */
#include "MDvFab.h"
#include "MDParametros.h"
#include "MDdFab.h"
#include "MDmFab.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"

TfvFabricMd* fvFabricMd = nullptr;

TfvFabricMd::TfvFabricMd(QWidget* Owner) : TfvFabric(Owner)
{
  SetName(QStringLiteral("fvFabricMd"));
  ChildCtrl->FormID = QStringLiteral("310041");
  // The column comes from the base constructor, so it is found by field name and not by position;
  // only its title changes.
  for (int i = 0; i < Grid->ColumnCount(); ++i)
    if (Grid->Columns(i)->FieldName == QLatin1String("CGC"))
      Grid->Columns(i)->Title.Caption = QStringLiteral("CNPJ");
}

TfvFabricMd::~TfvFabricMd()
{
  if (fvFabricMd == this)
    fvFabricMd = nullptr;
}

TdmFab* TfvFabricMd::AdquireModulo() { return AcquireDataModule(dmMDFab); }

void RegistraFab()
{
  RegisterFormPair(QStringLiteral("TfvFabricMd"), [] { FormRegistry->RegisterPair(fvFabricMd, fdFabricMd); });
  RegisterMenuTarget(QStringLiteral("TfvFabricMd"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvFabricMd), FormClassOf<TfvFabricMd>(), false); });
}
