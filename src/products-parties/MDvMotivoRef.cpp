/*
 * Lists the reference reasons for movements from a data module that the form acquires for itself.
 * FormCreate acquires the module, opens its query and links it before the base creation, and
 * FormDestroy undoes this in reverse.
 */
#include "MDvMotivoRef.h"
#include "MDmMotivoRef.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QToolButton>

TfvMotivoRef* fvMotivoRef = nullptr;

TfvMotivoRef::TfvMotivoRef(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMotivoRef"));
  SetCaption(QStringLiteral("Motivos de Referência para Movimentos"));
  Tag = 971;
  ChildCtrl->FormID = QStringLiteral("312181");
  Grid->AddColumn(QStringLiteral("IDMOTIVOREF"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(260);
  Grid->AddColumn(QStringLiteral("CODTMOVDEFAULT"), QStringLiteral("Tipo de Movimento Default"));
  btnNovo->setEnabled(true);
  btnExcluir->setEnabled(false);
  resize(600, 380);
}

TfvMotivoRef::~TfvMotivoRef()
{
  if (fvMotivoRef == this)
    fvMotivoRef = nullptr;
}

void TfvMotivoRef::FormCreate()
{
  Modulo = AcquireDataModule(dmMotivoRef);
  if (!Modulo->qMotivoRef->Active())
    Modulo->qMotivoRef->Open();
  dsChild->SetDataSet(Modulo->qMotivoRef);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvMotivoRef::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Modulo is null when the acquisition failed. The source is unlinked before the release, so it
  // never points into a module the form no longer holds.
  if (Modulo) {
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
