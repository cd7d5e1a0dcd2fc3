/*
 * Shows the currency table of the global dmQXSData module in a grid: the constructor builds the
 * columns, FormCreate binds and activates the dataset, and FormDestroy deactivates it.
 */
#include "PLvMoeda.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"

TfvMoeda* fvMoeda = nullptr;

TfvMoeda::TfvMoeda(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMoeda"));
  SetCaption(QStringLiteral("Moedas"));
  Tag = 100011;
  HelpContext = 30048;
  ChildCtrl->FormID = QStringLiteral("101050");
  Grid->AddColumn(QStringLiteral("SIMBOLO"), QStringLiteral("Símbolo"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("NUMCASASDECIMAIS"), QStringLiteral("Nº de Casas Decimais"));
  resize(560, 400);
}

TfvMoeda::~TfvMoeda()
{
  if (fvMoeda == this)
    fvMoeda = nullptr;
}

void TfvMoeda::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Moeda);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({dmQXSData->Moeda});
  FAberto = true;
}

void TfvMoeda::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The flag pairs this with the activation in FormCreate, so a repeated call or an unfinished
  // creation deactivates nothing.
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Moeda});
  }
}
