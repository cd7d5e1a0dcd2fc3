#include "MDdExercicio.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "TBmExercicio.h"

TfdMDExercicio* fdMDExercicio = nullptr;

TfdMDExercicio::TfdMDExercicio(QWidget* Owner) : TfdExercicio(Owner)
{
  SetName(QStringLiteral("fdMDExercicio"));
  SetCaption(QStringLiteral("Exercício Fiscal"));
  Tag = 966;
  HelpContext = 5249;
  ChildCtrl->FormID = QStringLiteral("312142");
}

TfdMDExercicio::~TfdMDExercicio()
{
  BeforeDestruction();
  if (fdMDExercicio == this)
    fdMDExercicio = nullptr;
}

void TfdMDExercicio::FormCreate()
{
  AcquireDataModule(dmExercicio);
  FAdquirido = true;
  dsChild->SetDataSet(dmExercicio->QExercicio);
  SetMainDataSource(dsChild);
  TfdExercicio::FormCreate();
  // the data module writes each post itself
  ControlUpdates = false;
}

void TfdMDExercicio::FormDestroy()
{
  TfdExercicio::FormDestroy();
  if (FAdquirido) {
    FAdquirido = false;
    ReleaseDataModule(dmExercicio);
  }
}
