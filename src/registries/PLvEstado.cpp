/*
 * Lists the states with their country, over datasets of the global data module. FormCreate binds
 * the grid, activates the country lookup and the states, and sets FAberto; FormDestroy releases
 * them only if that point was reached and the module still exists.
 */
#include "PLvEstado.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"

TfvEstado* fvEstado = nullptr;

TfvEstado::TfvEstado(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvEstado"));
  SetCaption(QStringLiteral("Estados"));
  Tag = 100013;
  HelpContext = 30058;
  ChildCtrl->FormID = QStringLiteral("101070");
  Grid->AddColumn(QStringLiteral("CODETD"), QStringLiteral("Sigla"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  Grid->AddColumn(QStringLiteral("DescNacional"), QStringLiteral("Nacional"));
  Grid->AddColumn(QStringLiteral("DescPais"), QStringLiteral("País"));
  resize(560, 420);
}

TfvEstado::~TfvEstado()
{
  if (fvEstado == this)
    fvEstado = nullptr;
}

void TfvEstado::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Etd);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  // the countries name the states' country
  ActivateDataSets({dmQXSData->LookPais, dmQXSData->Etd});
  FAberto = true;
}

void TfvEstado::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FAberto && dmQXSData) {
    FAberto = false;
    // Released in the reverse order of activation, the states before the countries they refer to.
    DeactivateDataSets({dmQXSData->Etd, dmQXSData->LookPais});
  }
}
