/*
 * Lists the reasons for cancelling contracts by code and description. It keeps no module pointer
 * of its own: AbreTabelaContrato supplies the table in FormCreate, and FormDestroy detaches it.
 */
#include "MDvMcaCnt.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"

TfvMCanCnt* fvMCanCnt = nullptr;

TfvMCanCnt::TfvMCanCnt(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMCanCnt"));
  SetCaption(QStringLiteral("Motivos para Cancelamento de Contratos"));
  HelpContext = 5307;
  ChildCtrl->FormID = QStringLiteral("310391");
  Grid->AddColumn(QStringLiteral("CODMCACNT"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(274);
  resize(520, 360);
}

TfvMCanCnt::~TfvMCanCnt()
{
  if (fvMCanCnt == this)
    fvMCanCnt = nullptr;
}

void TfvMCanCnt::FormCreate()
{
  // The member pointer tells the shared helper which table of TdmContrato this list wants.
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TMCanCnt));
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvMCanCnt::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
