/*
 * Lists the regions of the shared module dmRegiao, creating it when absent. The module's state
 * query is activated once on the first show and released once on close or destruction, with
 * FEstadosAtivos keeping the two in balance.
 */
#include "TBvReg.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "TBmRegiao.h"
#include "ui/Actions.h"
#include <QtCore/QCoreApplication>

TfvReg* fvReg = nullptr;

TfvReg::TfvReg(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvReg"));
  SetCaption(QStringLiteral("Região"));
  ChildCtrl->FormID = QStringLiteral("3200301");
  Grid->AddColumn(QStringLiteral("CODREGIAO"), QStringLiteral("Sigla"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  // the list is read again after a Delete, also a refused one
  SetControlOnClick(btnExcluir, [this, excluir = ControlOnClick(btnExcluir)] {
    // The captured handler is the one the button had before this replacement; without a module it
    // is simply called as before.
    if (dmRegiao)
      dmRegiao->ExcluiDaJanela(excluir);
    else if (excluir)
      excluir();
  });
  resize(480, 380);
}

TfvReg::~TfvReg()
{
  BeforeDestruction();
  if (fvReg == this)
    fvReg = nullptr;
}

void TfvReg::FormCreate()
{
  // The application owns the module, not this window; the lines below reach it through dmRegiao.
  if (!dmRegiao)
    new TdmRegiao(QCoreApplication::instance());
  dsChild->SetDataSet(dmRegiao->QRegiao);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvReg::FormShow()
{
  TfQXSView::FormShow();
  if (!FEstadosAtivos && dmRegiao) {
    if (!dmRegiao->QEtdReg->Active())
      dmRegiao->AbreEstadosRegiao();
    ActivateDataSets({dmRegiao->QEtdReg});
    FEstadosAtivos = true;
  }
}

void TfvReg::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  LiberaEstados();
}

void TfvReg::FormDestroy()
{
  TfQXSView::FormDestroy();
  LiberaEstados();
}

void TfvReg::LiberaEstados()
{
  // The second call, from FormDestroy after FormClose, ends here.
  if (!FEstadosAtivos || !dmRegiao)
    return;
  FEstadosAtivos = false;
  DeactivateDataSets({dmRegiao->QEtdReg});
}
