/*
 * Specialises the municipality form so that it acquires its data module before the base class sets
 * itself up and releases it after the base class has finished.
 */
#include "PLdMunicipio.h"
#include "TBmMunicipio.h"

TfdMunicipioGlobal* fdMunicipioGlobal = nullptr;

TfdMunicipioGlobal::TfdMunicipioGlobal(QWidget* Owner) : TfdMunicipio(Owner)
{
  SetName(QStringLiteral("fdMunicipioGlobal"));
  SetCaption(QStringLiteral("Município"));
}

TfdMunicipioGlobal::~TfdMunicipioGlobal()
{
  if (fdMunicipioGlobal == this)
    fdMunicipioGlobal = nullptr;
}

void TfdMunicipioGlobal::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  FAdquirido = true;
  TfdMunicipio::FormCreate();
}

void TfdMunicipioGlobal::FormDestroy()
{
  TfdMunicipio::FormDestroy();
  if (FAdquirido) {
    FAdquirido = false;
    // FAdquirido ensures that one acquisition is matched by one release.
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
