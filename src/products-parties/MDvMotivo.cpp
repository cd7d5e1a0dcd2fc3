/*
 * Lists the reasons of the company's data module in a two-column grid. FormCreate opens qMotivos
 * if it is not open yet and links it before the base creation runs, while FormDestroy cuts the
 * link after the base teardown.
 */
#include "MDvMotivo.h"
#include "MDdmMedulon.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

TfvMotivo* fvMotivo = nullptr;

TfvMotivo::TfvMotivo(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMotivo"));
  SetCaption(QStringLiteral("Motivos"));
  Tag = 890;
  HelpContext = 5263;
  ChildCtrl->FormID = QStringLiteral("310171");
  Grid->AddColumn(QStringLiteral("CODMOTIVO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DSCMOTIVO"), QStringLiteral("Descrição"));
  resize(560, 380);
}

TfvMotivo::~TfvMotivo()
{
  if (fvMotivo == this)
    fvMotivo = nullptr;
}

void TfvMotivo::FormCreate()
{
  TdmMedulon* Modulo = dmMedulon();
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!Modulo->qMotivos->Active())
    Modulo->qMotivos->Open();
  dsChild->SetDataSet(Modulo->qMotivos);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvMotivo::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Only the link is cut: the query belongs to the company's module and is left open.
  dsChild->SetDataSet(nullptr);
}
