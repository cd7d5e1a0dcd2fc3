/*
 * Shows calendars and holidays in two grids side by side and guards the deletion of a calendar.
 * The delete button is routed through ExcluiCalendario, which queries the database and goes on to
 * the inherited btnExcluirClick only when both checks pass. FormCreate activates the two datasets
 * and sets FAberto; Fecha, reached from both FormClose and FormDestroy, undoes that once.
 */
#include "PLvCalendario.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

TfvCalendario* fvCalendario = nullptr;

// Besides adding the columns it switches the grid to whole-row selection without editing, so a
// caller gets that behaviour too.
void ColunasFeriados(TQXSDBGrid* Grid)
{
  Grid->AddColumn(QStringLiteral("DIAFERIADO"), QStringLiteral("Dia feriado"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  Grid->AddColumn(QStringLiteral("HORAINIC"), QStringLiteral("Hora início"));
  Grid->AddColumn(QStringLiteral("HORATERM"), QStringLiteral("Hora término"));
  Grid->AddColumn(QStringLiteral("TipoFeriado"), QStringLiteral("Tipo De Feriado"));
  Grid->AddColumn(QStringLiteral("IsFeriado"), QStringLiteral("Feriado?"));
  Grid->RowSelect = true;
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TfvCalendario::TfvCalendario(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCalendario"));
  SetCaption(QStringLiteral("Calendários"));
  Tag = 100015;
  HelpContext = 30065;
  ChildCtrl->FormID = QStringLiteral("101100");
  Grid->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  auto* divisor = new QSplitter(Qt::Horizontal, ClientArea);
  ClientArea->layout()->removeWidget(Grid);
  divisor->addWidget(Grid);
  dsFeriados = new TQXSDataSource(this);
  GridFeriados = new TQXSDBGrid(divisor);
  GridFeriados->setObjectName(QStringLiteral("GridFeriados"));
  ColunasFeriados(GridFeriados);
  divisor->addWidget(GridFeriados);
  ClientArea->layout()->addWidget(divisor);
  // The button must not call btnExcluirClick directly, or the checks in ExcluiCalendario would be
  // bypassed.
  SetControlOnClick(btnExcluir, [this] { ExcluiCalendario(); });
  resize(820, 460);
}

TfvCalendario::~TfvCalendario()
{
  if (fvCalendario == this)
    fvCalendario = nullptr;
}

void TfvCalendario::FormCreate()
{
  // Opened directly rather than through ActivateDataSets, so Fecha does not close it and a later
  // opening of the form finds it active.
  if (dmQXSDataLkp && !dmQXSDataLkp->LookTipoFeriado->Active())
    dmQXSDataLkp->LookTipoFeriado->Open();
  dsChild->SetDataSet(dmQXSData->Calendario);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  ActivateDataSets({dmQXSData->Calendario, dmQXSData->Feriados});
  FAberto = true;
  dsFeriados->SetDataSet(dmQXSData->Feriados);
  GridFeriados->SetDataSource(dsFeriados);
}

void TfvCalendario::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  Fecha();
}

void TfvCalendario::FormDestroy()
{
  TfQXSView::FormDestroy();
  Fecha();
}

void TfvCalendario::Fecha()
{
  if (FAberto && dmQXSData) {
    // Lowered before the release, so the second of the two closing paths finds nothing left to do.
    FAberto = false;
    DeactivateDataSets({dmQXSData->Feriados, dmQXSData->Calendario});
  }
}

void TfvCalendario::ExcluiCalendario()
{
  TDataSet* c = dmQXSData->Calendario;
  // Asks whether the table has any row at all. This runs first, so with no calendars the user gets
  // this message and the current record's CODIGO is never read.
  if (!ExistsSQLDB(dmQXSData->Calendario->Database(), QStringLiteral("SELECT CODIGO FROM GCALEND"), {}))
    throw Exception(QStringLiteral("Exclusão inválida! Não existem calendários cadastrados."));
  // One holiday row with the current calendar's code is enough to refuse; the exception leaves
  // before the deletion starts.
  if (ExistsSQLDB(dmQXSData->Calendario->Database(),
                  QStringLiteral("Select * from GFERIADO where CodCalendario = :CodCalend"),
                  {c->FieldByName(QStringLiteral("CODIGO"))->AsString()}))
    throw Exception(QStringLiteral("Exclusão inválida! Existem feriados cadastrados para este calendário."));
  btnExcluirClick();
}
