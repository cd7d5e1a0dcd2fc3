/*
 * Adapts the general municipality list to this module's own data module, which is acquired before
 * the base creation and released after the base teardown, so the base class works with Modulo set
 * throughout.
 */
#include "MDvMunicipio.h"
#include "MDmMunicipio.h"
#include "QXSChildCtrl.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QToolButton>

TfvMDMunicipio* fvMDMunicipio = nullptr;

TfvMDMunicipio::TfvMDMunicipio(QWidget* Owner) : TfvMunicipio(Owner)
{
  SetName(QStringLiteral("fvMDMunicipio"));
  SetCaption(QStringLiteral("Município"));
  Tag = 811001001;
  HelpContext = 5269;
  ChildCtrl->FormID = QStringLiteral("310241");
  btnReport->setVisible(true);
}

TfvMDMunicipio::~TfvMDMunicipio()
{
  if (fvMDMunicipio == this)
    fvMDMunicipio = nullptr;
}

void TfvMDMunicipio::FormCreate()
{
  Modulo = AcquireDataModule(dmMDMunicipio);
  FAdquirido = true;
  TfvMunicipio::FormCreate();
}

void TfvMDMunicipio::FormDestroy()
{
  TfvMunicipio::FormDestroy();
  // Releases only what FormCreate acquired, and only once.
  if (FAdquirido) {
    FAdquirido = false;
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
