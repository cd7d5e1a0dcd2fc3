/*
 * Lists currency quotations and lets the user narrow them with a filter dialog. FormCreate binds
 * the grid to the query of the quotation module, and FormShow opens that query if needed and then
 * brings up the filter at once. Modulo guards the paths that need the module by throwing when it
 * does not exist.
 */
#include "PLvCotacao.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "pldmcotacao.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvCotaMoeda* fvCotaMoeda = nullptr;

TfvCotaMoeda::TfvCotaMoeda(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCotaMoeda"));
  SetCaption(QStringLiteral("Cotações"));
  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  // The button exists as a child of the toolbar even when there is no layout to place it in.
  if (ToolbarAction->layout())
    ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  Grid->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
  Grid->AddColumn(QStringLiteral("SIMBOLO"), QStringLiteral("Símbolo"));
  Grid->AddColumn(QStringLiteral("FATOR"), QStringLiteral("Valor"));
  Grid->AddColumn(QStringLiteral("SIMBOLOREF"), QStringLiteral("Simbolo Base"));
  resize(560, 420);
}

TfvCotaMoeda::~TfvCotaMoeda()
{
  if (fvCotaMoeda == this)
    fvCotaMoeda = nullptr;
}

Tdmcotamoeda* TfvCotaMoeda::Modulo() const
{
  if (!dmcotamoeda)
    throw Exception(QStringLiteral("Módulo de cotações não criado."));
  return dmcotamoeda;
}

void TfvCotaMoeda::FormCreate()
{
  dsChild->SetDataSet(Modulo()->qcotacao);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvCotaMoeda::FormShow()
{
  TfQXSView::FormShow();
  // the rows of the last filter, or all of them until one is applied
  if (!Modulo()->qcotacao->Active())
    ActivateDataSets({Modulo()->qcotacao});
  FAberto = true;
  // Each showing of the form asks for a filter; cancelling keeps the rows already loaded.
  btnFiltrarClick();
}

void TfvCotaMoeda::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The global is tested directly because Modulo would throw here if the module had gone first.
  if (FAberto && dmcotamoeda) {
    FAberto = false;
    DeactivateDataSets({dmcotamoeda->qcotacao});
  }
}

void TfvCotaMoeda::btnFiltrarClick()
{
  QString condicao, nome;
  // A false result leaves before Filtra, so the query is not touched. The name returned in nome is
  // not used.
  if (!ExecuteFilter(QStringLiteral("GCOTACAO"), condicao, nome))
    return;
  Modulo()->Filtra(condicao);
}
