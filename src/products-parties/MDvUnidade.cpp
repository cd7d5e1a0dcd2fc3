/*
 * Lists the units of measure from TUnd, with a derived variant that differs here only in its form
 * name and global pointer. FormCreate takes a hold on the shared dmUnidade module, and FormDestroy
 * gives it back after the base teardown.
 */
#include "MDvUnidade.h"
#include "MDdmUnidade.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvUnidade* fvUnidade = nullptr;
TfvUnidadeExt* fvUnidadeExt = nullptr;

TfvUnidade::TfvUnidade(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvUnidade"));
  SetCaption(QStringLiteral("Unidades"));
  Tag = 827;
  ChildCtrl->FormID = QStringLiteral("310091");
  Grid->AddColumn(QStringLiteral("CODUND"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(480, 380);
}

TfvUnidade::~TfvUnidade()
{
  if (fvUnidade == this)
    fvUnidade = nullptr;
}

void TfvUnidade::FormCreate()
{
  AcquireDataModule(dmUnidade);
  // Records the hold, so FormDestroy releases only what this form acquired.
  FAdquirido = true;
  dsChild->SetDataSet(dmUnidade->TUnd);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvUnidade::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FAdquirido) {
    FAdquirido = false;
    ReleaseDataModule(dmUnidade);
  }
}

TfvUnidadeExt::TfvUnidadeExt(QWidget* Owner) : TfvUnidade(Owner) { SetName(QStringLiteral("fvUnidadeExt")); }

TfvUnidadeExt::~TfvUnidadeExt()
{
  if (fvUnidadeExt == this)
    fvUnidadeExt = nullptr;
}
