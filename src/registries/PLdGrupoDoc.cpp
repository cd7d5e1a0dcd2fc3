/*
 * Edits one group of reports and spreadsheets in the GrupoRel dataset of dmPlenorb. FormCreate
 * attaches and activates the dataset, so the module must have been created earlier; FormDestroy
 * undoes the activation. DoDataChange keeps the caption in step with the current group.
 */
#include "PLdGrupoDoc.h"
#include "PLmPlenorb.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdGrupoDoc* fdGrupoDoc = nullptr;

TfdGrupoDoc::TfdGrupoDoc(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGrupoDoc"));
  SetCaption(QStringLiteral("Grupos de Relatórios / Planilhas"));
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  cGRUPORELAT = new TQXSDBEdit(id);
  cGRUPORELAT->setObjectName(QStringLiteral("cGRUPORELAT"));
  cGRUPORELAT->SetDataSource(dsChild);
  cGRUPORELAT->SetDataField(QStringLiteral("GRUPORELAT"));
  f->addRow(QStringLiteral("Id. Grupo:"), cGRUPORELAT);
  cDESCRICAO = new TQXSDBEdit(id);
  cDESCRICAO->setObjectName(QStringLiteral("cDESCRICAO"));
  cDESCRICAO->SetDataSource(dsChild);
  cDESCRICAO->SetDataField(QStringLiteral("DESCRICAO"));
  f->addRow(QStringLiteral("Descrição:"), cDESCRICAO);
  resize(440, 200);
}

TfdGrupoDoc::~TfdGrupoDoc()
{
  // Leaves the global alone when it refers to a different instance of the form.
  if (fdGrupoDoc == this)
    fdGrupoDoc = nullptr;
}

void TfdGrupoDoc::FormCreate()
{
  if (!dmPlenorb)
    throw Exception(QStringLiteral("Módulo de serviços não criado."));
  dsChild->SetDataSet(dmPlenorb->GrupoRel);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmPlenorb->GrupoRel});
  // Set after the activation has succeeded, so FormDestroy does not release a dataset that this
  // form failed to open.
  FAberto = true;
}

void TfdGrupoDoc::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (FAberto && dmPlenorb) {
    FAberto = false;
    DeactivateDataSets({dmPlenorb->GrupoRel});
  }
}

void TfdGrupoDoc::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* g = dmPlenorb ? dmPlenorb->GrupoRel : nullptr;
  // The caption joins identifier and description. It keeps its previous text while the dataset is
  // closed or empty, where there is no record to name.
  if (!Field && g && g->Active() && !g->IsEmpty())
    SetCaption(g->FieldByName(QStringLiteral("GRUPORELAT"))->AsString() + QStringLiteral(" - ") +
               g->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}
