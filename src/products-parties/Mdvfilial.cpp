/*
 * Registers the module's variant of the branch list with its edit form and a menu target that
 * opens it.
 */
#include "Mdvfilial.h"
#include "MDdFilial.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"

TfvMDFilial* fvMDFilial = nullptr;

TfvMDFilial::TfvMDFilial(QWidget* Owner) : TfvFilial(Owner) { SetName(QStringLiteral("fvMDFilial")); }

TfvMDFilial::~TfvMDFilial()
{
  if (fvMDFilial == this)
    fvMDFilial = nullptr;
}

void RegistraMDFilial()
{
  // The global pointers are read when the lambda runs, so forms created after registration are
  // still seen.
  RegisterFormPair(QStringLiteral("TfvMDFilial"), [] { FormRegistry->RegisterPair(fvMDFilial, fdMDFilial); });
  RegisterMenuTarget(QStringLiteral("TfvMDFilial"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvMDFilial), FormClassOf<TfvMDFilial>(), false); });
}
