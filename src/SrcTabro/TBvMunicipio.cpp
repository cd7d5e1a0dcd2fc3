/*
 * Lists the municipalities of a module that must already be in Modulo when FormCreate runs.
 * FormCreate binds the grid and activates the state lookup and the list; FechaEstados releases
 * both again, whether the form is closed first or destroyed directly.
 */
#include "TBvMunicipio.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "TBmMunicipio.h"
#include "core/Exception.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvMunicipio::TfvMunicipio(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvMunicipio"));
  SetCaption(QStringLiteral("Municípios"));
  btnAtualizarDados = new QToolButton(ToolbarAction);
  btnAtualizarDados->setObjectName(QStringLiteral("btnAtualizarDados"));
  btnAtualizarDados->setText(QStringLiteral("Atualizar Dados"));
  btnAtualizarDados->setVisible(false);
  if (ToolbarAction->layout())
    ToolbarAction->layout()->addWidget(btnAtualizarDados);
  resize(560, 420);
}

TfvMunicipio::~TfvMunicipio() = default;

void TfvMunicipio::FormCreate()
{
  // Everything below dereferences Modulo, so an unset module stops here with a readable message.
  if (!Modulo)
    throw Exception(QStringLiteral("Módulo de municípios não criado."));
  dsChild->SetDataSet(Modulo->qMunicipio);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  Grid->AddColumn(QStringLiteral("CODMUNICIPIO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOMEMUNICIPIO"), QStringLiteral("Município"));
  Grid->AddColumn(QStringLiteral("CODETDMUNICIPIO"), QStringLiteral("Estado"));
  ActivateDataSets({Modulo->LookEstado, Modulo->qMunicipio});
  FEstadosAbertos = true;
}

void TfvMunicipio::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  FechaEstados();
}

void TfvMunicipio::FormDestroy()
{
  TfQXSView::FormDestroy();
  FechaEstados();
}

void TfvMunicipio::FechaEstados()
{
  // Both FormClose and FormDestroy come through here; clearing the flag before the release makes
  // each activation be undone at most once.
  if (FEstadosAbertos && Modulo) {
    FEstadosAbertos = false;
    DeactivateDataSets({Modulo->LookEstado, Modulo->qMunicipio});
  }
}
