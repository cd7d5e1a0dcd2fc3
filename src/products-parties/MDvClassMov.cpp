/*
 * Lists the movement classifications in a grid with code and description. The constructor sets the
 * form's identity and columns, FormCreate takes a hold on the data module and binds its query, and
 * FormDestroy undoes both.
 */
#include "MDvClassMov.h"
#include "MDmClassMov.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvClassMov* fvClassMov = nullptr;

TfvClassMov::TfvClassMov(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvClassMov"));
  SetCaption(QStringLiteral("Classificações do Movimento"));
  Tag = 885;
  HelpContext = 5262;
  ChildCtrl->FormID = QStringLiteral("310161");
  Grid->AddColumn(QStringLiteral("CODCLASSMOV"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DSCCLASSMOV"), QStringLiteral("Descrição"))->SetWidth(300);
  resize(560, 380);
}

TfvClassMov::~TfvClassMov()
{
  if (fvClassMov == this)
    fvClassMov = nullptr;
}

void TfvClassMov::FormCreate()
{
  Modulo = AcquireDataModule(dmClassMov);
  // The query may already be open, since the module comes from the global dmClassMov and is not
  // private to this form.
  if (!Modulo->qClassMov->Active())
    Modulo->qClassMov->Open();
  dsChild->SetDataSet(Modulo->qClassMov);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvClassMov::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    // Detached before the release, so the source does not point into a module this form no longer
    // holds.
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
