/*
 * Shows the revenue codes as a list over the same client dataset the edit form uses, holding the
 * shared module from before the base setup until after the base teardown.
 */
#include "PEvIRRF.h"
#include "PEmIRRF.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMidas.h"

TfPEvIRRF::TfPEvIRRF(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fPEvIRRF"));
  SetCaption(QStringLiteral("Código da Receita"));
  SetFormID(QStringLiteral("300971"));
}

TfPEvIRRF::~TfPEvIRRF() { BeforeDestruction(); }

void TfPEvIRRF::FormCreate()
{
  AcquireDataModule(fPEmIRRF);
  dsChild->SetDataSet(fPEmIRRF->cdsIRRF);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfPEvIRRF::FormDestroy()
{
  TfQXSView::FormDestroy();
  ReleaseDataModule(fPEmIRRF);
}
