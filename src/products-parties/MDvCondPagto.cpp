/*
 * Lists the payment conditions from a data module that the form acquires in FormCreate and gives
 * back in FormDestroy. FormShow then settles which toolbar buttons this list offers.
 */
#include "MDvCondPagto.h"
#include "MDdmCondPagto.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QToolButton>

TfvCondPagto* fvCondPagto = nullptr;

TfvCondPagto::TfvCondPagto(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCondPagto"));
  SetCaption(QStringLiteral("Condições de Pagamento"));
  Tag = 815001000;
  Grid->AddColumn(QStringLiteral("CODCPG"), QStringLiteral("Cód. Condição Pagto."));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"))->SetWidth(300);
  resize(560, 400);
}

TfvCondPagto::~TfvCondPagto()
{
  if (fvCondPagto == this)
    fvCondPagto = nullptr;
}

void TfvCondPagto::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  // The module opens its tables before TCpg is bound and the base FormCreate runs on it.
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TCpg);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvCondPagto::FormShow()
{
  TfQXSView::FormShow();
  // Set after the base FormShow, so its button settings cannot override these: no deletion here,
  // but a report.
  btnExcluir->hide();
  btnReport->show();
}

void TfvCondPagto::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
