/*
 * Lists the tributes of the shared module dmTributo, created here on demand with the application
 * as owner. FormShow loads the tribute kinds before the base class shows the form.
 */
#include "TBvTributo.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "TBmTributo.h"
#include <QtCore/QCoreApplication>

TfvTributo* fvTributo = nullptr;

TfvTributo::TfvTributo(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTributo"));
  SetCaption(QStringLiteral("Tributos"));
  resize(720, 440);
}

TfvTributo::~TfvTributo()
{
  BeforeDestruction();
  if (fvTributo == this)
    fvTributo = nullptr;
}

void TfvTributo::FormCreate()
{
  if (!dmTributo)
    new TdmTributo(QCoreApplication::instance());
  dsChild->SetDataSet(dmTributo->QTrb);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvTributo::FormShow()
{
  // The company parameter is set only while the query is closed; an open query is left as it is.
  if (!dmTributo->QTrb->Active())
    dmTributo->SetParamColigada(dmTributo->QTrb);
  dmTributo->CarregaTiposTributo();
  TfQXSView::FormShow();
  // The column is found by field name, so its position in the grid does not matter.
  if (PlenorbQX()->IsPortugal())
    for (int i = 0; i < Grid->ColumnCount(); ++i)
      if (Grid->Columns(i)->FieldName == QLatin1String("DescrAbrangencia"))
        Grid->Columns(i)->SetVisible(false);
}
