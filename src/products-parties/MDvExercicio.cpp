/*
 * Lists fiscal years and adds a branch combo to the search bar. The combo writes its choice into
 * wFilial, a client dataset in the shared module dmExercicio, and the change handler on that field
 * has the module select the branch. FormCreate acquires the module and wires the handler;
 * FormDestroy takes both away.
 */
#include "MDvExercicio.h"
#include "MDdExercicio.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "TBmExercicio.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

TfvMDExercicio* fvMDExercicio = nullptr;

TfvMDExercicio::TfvMDExercicio(QWidget* Owner) : TfvExercicio(Owner)
{
  SetName(QStringLiteral("fvMDExercicio"));
  SetCaption(QStringLiteral("Exercício Fiscal"));
  Tag = 966;
  ChildCtrl->FormID = QStringLiteral("312141");
  dsFilial = new TQXSDataSource(this);
  dsListaFilial = new TQXSDataSource(this);
  lFilial = new QLabel(QStringLiteral("Filial"), ToolbarLocate);
  cFilial = new TQXSDBLookupComboBox(ToolbarLocate);
  cFilial->setObjectName(QStringLiteral("cFilial"));
  cFilial->SetKeyField(QStringLiteral("CODFILIAL"));
  cFilial->SetListField(QStringLiteral("NOMEFANTASIA"));
  cFilial->SetDataSource(dsFilial);
  cFilial->SetDataField(QStringLiteral("CODFILIAL"));
  cFilial->SetListSource(dsListaFilial);
  lFilial->setBuddy(cFilial);
  if (QLayout* l = ToolbarLocate->layout()) {
    l->addWidget(lFilial);
    l->addWidget(cFilial);
  }
}

TfvMDExercicio::~TfvMDExercicio()
{
  // Called while the object is still a TfvMDExercicio: after this destructor ends, virtual calls
  // no longer reach its overrides, FormDestroy among them.
  BeforeDestruction();
  if (fvMDExercicio == this)
    fvMDExercicio = nullptr;
}

void TfvMDExercicio::FormCreate()
{
  AcquireDataModule(dmExercicio);
  FAdquirido = true;
  TClientDataSet* w = dmExercicio->wFilial;
  // The combo edits a field of wFilial and needs a row to write to. An existing row is kept, with
  // the branch it holds.
  if (w->IsEmpty()) {
    w->Append();
    w->Post();
  }
  dsFilial->SetDataSet(w);
  dsListaFilial->SetDataSet(dmExercicio->QFilial);
  ActivateDataSets({dmExercicio->QFilial});
  // a branch picked: the list shows its years, and its current year is kept
  w->FieldByName(QStringLiteral("CODFILIAL"))->OnChange = [](TField* F) {
    // No branch is passed as 0, while a picked branch 3 is passed as 3.
    if (dmExercicio)
      dmExercicio->SelecionaFilial(F->IsNull() ? 0 : F->AsInteger());
  };
  dsChild->SetDataSet(dmExercicio->QExercicio);
  SetMainDataSource(dsChild);
  TfvExercicio::FormCreate();
}

void TfvMDExercicio::FormDestroy()
{
  TfvExercicio::FormDestroy();
  // The flag is cleared first, so a second call does not release the module twice.
  if (FAdquirido) {
    FAdquirido = false;
    // The dataset belongs to the module, so the handler would otherwise stay on it after this form
    // is gone.
    dmExercicio->wFilial->FieldByName(QStringLiteral("CODFILIAL"))->OnChange = nullptr;
    DeactivateDataSets({dmExercicio->QFilial});
    ReleaseDataModule(dmExercicio);
  }
}

void RegistraExercicioFiscal()
{
  RegisterMenuTarget(QStringLiteral("TfvMDExercicio"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvMDExercicio), FormClassOf<TfvMDExercicio>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvMDExercicio"), [] { FormRegistry->RegisterPair(fvMDExercicio, fdMDExercicio); });
}
