/*
 * Lists the contract statuses from TStaCnt and keeps the LookFatCnt lookup active while the form
 * is in use. FLookup records that this form holds an activation, so whichever of FormClose and
 * FormDestroy gets there first gives it back and the other finds the flag cleared.
 */
#include "MDvStaCnt.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"

TfvStatCnt* fvStatCnt = nullptr;

TfvStatCnt::TfvStatCnt(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvStatCnt"));
  SetCaption(QStringLiteral("Status de Contratos"));
  HelpContext = 5306;
  Tag = 845;
  ChildCtrl->FormID = QStringLiteral("310381");
  Grid->AddColumn(QStringLiteral("CODSTACNT"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("ECANCELAMENTO"), QStringLiteral("Status de Cancelamento"))->SetWidth(148);
  Grid->AddColumn(QStringLiteral("LOOKFATURAR"), QStringLiteral("Faturamento"))->SetWidth(125);
  resize(600, 380);
}

TfvStatCnt::~TfvStatCnt()
{
  if (fvStatCnt == this)
    fvStatCnt = nullptr;
}

void TfvStatCnt::FormCreate()
{
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TStaCnt));
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({dmContrato->LookFatCnt});
  FLookup = true;
}

void TfvStatCnt::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  // With caNone the form stays open, so its lookup has to stay active.
  if (Action == caNone)
    return;
  if (FLookup && dmContrato)
    DeactivateDataSets({dmContrato->LookFatCnt});
  FLookup = false;
}

void TfvStatCnt::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Reached with the flag set when no completed close came first; the null test skips a module
  // that is already gone.
  if (FLookup && dmContrato)
    DeactivateDataSets({dmContrato->LookFatCnt});
  FLookup = false;
  dsChild->SetDataSet(nullptr);
}
