/*
 * Shows CODSEGM and DESCRICAO in a grid bound to the TSegm dataset of the module that dmMedulon()
 * returns. FormCreate binds the dataset before the base class runs its own setup, and FormDestroy
 * unbinds it after the base teardown, leaving the dataset open.
 */
#include "MDvSegm.h"
#include "MDdmMedulon.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

TfvSegm* fvSegm = nullptr;

TfvSegm::TfvSegm(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvSegm"));
  SetCaption(QStringLiteral("Segmento"));
  Tag = 884;
  HelpContext = 5261;
  ChildCtrl->FormID = QStringLiteral("310151");
  Grid->AddColumn(QStringLiteral("CODSEGM"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(560, 380);
}

TfvSegm::~TfvSegm()
{
  if (fvSegm == this)
    fvSegm = nullptr;
}

void TfvSegm::FormCreate()
{
  TdmMedulon* Modulo = dmMedulon();
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  // A dataset that is already open is used as it stands, without being read again.
  if (!Modulo->TSegm->Active())
    Modulo->TSegm->Open();
  dsChild->SetDataSet(Modulo->TSegm);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvSegm::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
