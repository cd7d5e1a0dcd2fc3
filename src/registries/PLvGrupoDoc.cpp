/*
 * Lists the groups of reports and spreadsheets over the GrupoRel dataset of dmPlenorb, activated
 * in FormCreate and released in FormDestroy.
 */
#include "PLvGrupoDoc.h"
#include "PLmPlenorb.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

TfvGrupoDoc* fvGrupoDoc = nullptr;

TfvGrupoDoc::TfvGrupoDoc(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvGrupoDoc"));
  SetCaption(QStringLiteral("Grupos de Relatórios / Planilhas"));
  Grid->AddColumn(QStringLiteral("GRUPORELAT"), QStringLiteral("Id. Grupo"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(480, 380);
}

TfvGrupoDoc::~TfvGrupoDoc()
{
  if (fvGrupoDoc == this)
    fvGrupoDoc = nullptr;
}

void TfvGrupoDoc::FormCreate()
{
  // Checked before anything is bound, so a missing module ends in a clear message.
  if (!dmPlenorb)
    throw Exception(QStringLiteral("Módulo de serviços não criado."));
  dsChild->SetDataSet(dmPlenorb->GrupoRel);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({dmPlenorb->GrupoRel});
  FAberto = true;
}

void TfvGrupoDoc::FormDestroy()
{
  TfQXSView::FormDestroy();
  // False when FormCreate threw early; releasing then would undo an activation that never took
  // place.
  if (FAberto && dmPlenorb) {
    FAberto = false;
    DeactivateDataSets({dmPlenorb->GrupoRel});
  }
}
