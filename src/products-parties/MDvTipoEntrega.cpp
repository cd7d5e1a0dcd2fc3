/*
 * Lists the delivery types from a data module that the form acquires in FormCreate and releases in
 * FormDestroy. Modulo is non-null only between those two calls.
 */
#include "MDvTipoEntrega.h"
#include "MDdmTipoEntrega.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvTipoEntrega* fvTipoEntrega = nullptr;

TfvTipoEntrega::TfvTipoEntrega(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoEntrega"));
  SetCaption(QStringLiteral("Tipo de Entrega"));
  Tag = 891;
  HelpContext = 5264;
  ChildCtrl->FormID = QStringLiteral("310181");
  Grid->AddColumn(QStringLiteral("CODENTREGA"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DSCENTREGA"), QStringLiteral("Descrição"))->SetWidth(260);
  Grid->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
  Grid->AddColumn(QStringLiteral("PERSONALIZADO"), QStringLiteral("Personalizado"));
  resize(600, 380);
}

TfvTipoEntrega::~TfvTipoEntrega()
{
  if (fvTipoEntrega == this)
    fvTipoEntrega = nullptr;
}

void TfvTipoEntrega::FormCreate()
{
  Modulo = AcquireDataModule(dmTipoEntrega);
  dsChild->SetDataSet(Modulo->TTipoEntrega);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvTipoEntrega::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Null when FormCreate never got as far as acquiring the module, in which case there is nothing
  // to give back.
  if (Modulo) {
    // Unbinds before the release, so the data source does not point into a module that may go away
    // with its last user.
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
