/*
 * Specializes the general municipality form with its own identity and data module. The module is
 * acquired before the base FormCreate and released after the base FormDestroy, so the base code
 * has Modulo available throughout.
 */
#include "MDdMunicipio.h"
#include "MDmMunicipio.h"
#include "QXSChildCtrl.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QToolButton>

TfdMDMunicipio* fdMDMunicipio = nullptr;

TfdMDMunicipio::TfdMDMunicipio(QWidget* Owner) : TfdMunicipio(Owner)
{
  SetName(QStringLiteral("fdMDMunicipio"));
  SetCaption(QStringLiteral("Município"));
  Tag = 925;
  HelpContext = 5269;
  ChildCtrl->FormID = QStringLiteral("310242");
}

TfdMDMunicipio::~TfdMDMunicipio()
{
  if (fdMDMunicipio == this)
    fdMDMunicipio = nullptr;
}

void TfdMDMunicipio::FormCreate()
{
  Modulo = AcquireDataModule(dmMDMunicipio);
  FAdquirido = true;
  TfdMunicipio::FormCreate();
}

void TfdMDMunicipio::FormDestroy()
{
  TfdMunicipio::FormDestroy();
  if (FAdquirido) {
    // Cleared along with Modulo, so a repeated call releases nothing.
    FAdquirido = false;
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
