/*
 * Lists the countries from a data module that the form acquires in FormCreate and releases in
 * FormDestroy, activating the dataset in between.
 */
#include "PLvPais.h"
#include "PLmPais.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"

TfvPais* fvPais = nullptr;

TfvPais::TfvPais(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvPais"));
  SetCaption(QStringLiteral("País"));
  Tag = 100075;
  HelpContext = 30457;
  Grid->AddColumn(QStringLiteral("IDPAIS"), QStringLiteral("Identificador"));
  Grid->AddColumn(QStringLiteral("CODPAIS"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Nome"));
  resize(520, 400);
}

TfvPais::~TfvPais()
{
  if (fvPais == this)
    fvPais = nullptr;
}

void TfvPais::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  dsChild->SetDataSet(Modulo->Pais);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({Modulo->Pais});
}

void TfvPais::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Null when the module was not acquired or has already been released. The dataset is deactivated
  // while the module is still held.
  if (Modulo) {
    DeactivateDataSets({Modulo->Pais});
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
