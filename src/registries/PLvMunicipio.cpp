/*
 * Runs the inherited municipality list on an acquired data module, which is taken before the
 * inherited creation and given back after the inherited destruction.
 */
#include "PLvMunicipio.h"
#include "TBmMunicipio.h"

TfvMunicipioGlobal* fvMunicipioGlobal = nullptr;

TfvMunicipioGlobal::TfvMunicipioGlobal(QWidget* Owner) : TfvMunicipio(Owner)
{
  SetName(QStringLiteral("fvMunicipioGlobal"));
  SetCaption(QStringLiteral("Município"));
}

TfvMunicipioGlobal::~TfvMunicipioGlobal()
{
  if (fvMunicipioGlobal == this)
    fvMunicipioGlobal = nullptr;
}

void TfvMunicipioGlobal::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  FAdquirido = true;
  TfvMunicipio::FormCreate();
}

void TfvMunicipioGlobal::FormDestroy()
{
  TfvMunicipio::FormDestroy();
  if (FAdquirido) {
    // Cleared first, so a repeated call releases nothing.
    FAdquirido = false;
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
