#include "PEvTipoCF.h"
#include "PEmPcn.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

TfvTipoCF* fvTipoCF = nullptr;

TfvTipoCF::TfvTipoCF(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoCF"));
  SetCaption(QStringLiteral("Tipos de Cliente/Fornecedor"));
  Tag = 2007;
  ChildCtrl->FormID = QStringLiteral("300071");
  Grid->AddColumn(QStringLiteral("CODTCF"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(480, 380);
}

TfvTipoCF::~TfvTipoCF()
{
  if (fvTipoCF == this)
    fvTipoCF = nullptr;
}

void TfvTipoCF::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não criado."));
  dsChild->SetDataSet(fdmPcn->tTipoCF);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({fdmPcn->tTipoCF});
  FAberto = true;
}

void TfvTipoCF::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FAberto && fdmPcn) {
    FAberto = false;
    DeactivateDataSets({fdmPcn->tTipoCF});
  }
}
