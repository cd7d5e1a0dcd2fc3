/*
 * Sets up the fiscal-year list: the constructor fixes the form's names, ID and three columns, and
 * the destructor unhooks the global pointer.
 */
#include "TBvExercicio.h"
#include "QXSControls.h"

TfvExercicio* fvExercicio = nullptr;

TfvExercicio::TfvExercicio(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvExercicio"));
  SetCaption(QStringLiteral("Exercício"));
  ChildCtrl->FormID = QStringLiteral("3214501");
  Grid->AddColumn(QStringLiteral("DATAINICIAL"), QStringLiteral("Data Inicial"));
  Grid->AddColumn(QStringLiteral("DATAFINAL"), QStringLiteral("Data Final"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(560, 380);
}

TfvExercicio::~TfvExercicio()
{
  BeforeDestruction();
  // Destroying a second instance must leave the global pointing at the first.
  if (fvExercicio == this)
    fvExercicio = nullptr;
}
