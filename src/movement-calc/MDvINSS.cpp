/*
 * Lists INSS codes from the shared dmINSS query, acquiring the module before the base FormCreate
 * and releasing it after the base FormDestroy.
 */
#include "MDvINSS.h"
#include "MDmINSS.h"
#include "QXSBDE.h"
#include "QXSControls.h"

TfvINSS::TfvINSS(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvINSS"));
  SetCaption(QStringLiteral("INSS/PJ"));
  Tag = 815001020;
}

TfvINSS::~TfvINSS() { BeforeDestruction(); }

void TfvINSS::FormCreate()
{
  AcquireDataModule(dmINSS);
  dsChild->SetDataSet(dmINSS->qINSS);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvINSS::FormDestroy()
{
  TfQXSView::FormDestroy();
  ReleaseDataModule(dmINSS);
}
