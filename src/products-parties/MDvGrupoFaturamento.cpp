/*
 * Lists the billing groups, each with its company code, from the data module dmGrupoFaturamento.
 * FormCreate acquires the module, opens the query when needed and binds it; FormDestroy works in
 * the opposite order.
 */
#include "MDvGrupoFaturamento.h"
#include "MDmGrupoFaturamento.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

TfvGrupoFaturamento* fvGrupoFaturamento = nullptr;

TfvGrupoFaturamento::TfvGrupoFaturamento(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvGrupoFaturamento"));
  SetCaption(QStringLiteral("Grupos de Faturamento"));
  HelpContext = 5294;
  Grid->AddColumn(QStringLiteral("CODCOLIGADA"), QStringLiteral("Coligada"));
  Grid->AddColumn(QStringLiteral("GRPFATURAMENTO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(560, 380);
}

TfvGrupoFaturamento::~TfvGrupoFaturamento()
{
  if (fvGrupoFaturamento == this)
    fvGrupoFaturamento = nullptr;
}

void TfvGrupoFaturamento::FormCreate()
{
  Modulo = AcquireDataModule(dmGrupoFaturamento);
  // Another holder of the module may have opened the query already; it is then used as it stands,
  // without being read again.
  if (!Modulo->qGrupoFaturamento->Active())
    Modulo->qGrupoFaturamento->Open();
  dsChild->SetDataSet(Modulo->qGrupoFaturamento);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvGrupoFaturamento::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    // The source lets go of the query before the module that owns it is released.
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
