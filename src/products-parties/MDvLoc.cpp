/*
 * Lists the stock locations with their branch and stock range. FormCreate acquires the data
 * module, opens it and binds TLoc; FormShow then puts the title from TituloLocais in place of the
 * fixed one, and FormDestroy releases the module.
 */
#include "MDvLoc.h"
#include "MDdmLoc.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QToolButton>

TfvLocal* fvLocal = nullptr;

TfvLocal::TfvLocal(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvLocal"));
  SetCaption(QStringLiteral("Locais de Estoque"));
  Tag = 809001040;
  ChildCtrl->FormID = QStringLiteral("310021");
  Grid->AddColumn(QStringLiteral("CODFILIAL"), QStringLiteral("Cód. Filial"));
  Grid->AddColumn(QStringLiteral("NOMEFILIAL"), QStringLiteral("Filial"))->SetWidth(200);
  Grid->AddColumn(QStringLiteral("CODLOC"), QStringLiteral("Cód. Local"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"))->SetWidth(200);
  Grid->AddColumn(QStringLiteral("NOMEFAIXA"), QStringLiteral("Faixa de Estoque"));
  resize(720, 420);
}

TfvLocal::~TfvLocal()
{
  if (fvLocal == this)
    fvLocal = nullptr;
}

void TfvLocal::FormCreate()
{
  Modulo = AcquireDataModule(Modulo);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TLoc);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvLocal::FormShow()
{
  TfQXSView::FormShow();
  // ViewCaption and the window caption are set to the same text, so the two do not differ. The
  // literal is what TituloLocais starts from.
  ViewCaption = TituloLocais(QStringLiteral("Locais de Estoque"));
  SetCaption(ViewCaption);
}

void TfvLocal::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Null when the module was never acquired or is already released.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
