/*
 * Lists the lot statuses from qStatusLote and titles the window with the company's own name for
 * products. The data module must exist before the form is created, because FormCreate raises an
 * exception without it. FormDestroy only unbinds the dataset and does not close it.
 */
#include "MDvStatusLote.h"
#include "MDmStatusLote.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "MDParametros.h"
#include "core/Exception.h"

TfvStatusloteprd* fvStatusloteprd = nullptr;

TfvStatusloteprd::TfvStatusloteprd(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvStatusloteprd"));
  SetCaption(QStringLiteral("Status de Lote"));
  Tag = 948;
  ChildCtrl->FormID = QStringLiteral("311873");
  Grid->AddColumn(QStringLiteral("IDSTATUS"), QStringLiteral("Id Status"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("BLOQUEADO"), QStringLiteral("Bloqueado"));
  resize(560, 380);
}

TfvStatusloteprd::~TfvStatusloteprd()
{
  if (fvStatusloteprd == this)
    fvStatusloteprd = nullptr;
}

void TfvStatusloteprd::FormCreate()
{
  TdmStatusLote* Modulo = dmStatusLote;
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!Modulo->qStatusLote->Active())
    Modulo->qStatusLote->Open();
  dsChild->SetDataSet(Modulo->qStatusLote);
  SetMainDataSource(dsChild);
  // If the product table is named "Produto", the title becomes "Status do Lote do Produto";
  // without parameters the constructor's caption stays.
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais())
    SetCaption(QStringLiteral("Status do Lote do ") + p->NomeTabelaProd());
  TfQXSView::FormCreate();
}

void TfvStatusloteprd::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
