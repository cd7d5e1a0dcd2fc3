/*
 * Edits one movement classification, with its code and description, directly on the query of a
 * shared data module. FormCreate acquires the module and binds its query to the form; FormDestroy
 * refreshes the query and gives the module back.
 */
#include "MDdClassMov.h"
#include "MDCamposAux.h"
#include "MDmClassMov.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdClassMov* fdClassMov = nullptr;

TfdClassMov::TfdClassMov(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdClassMov"));
  SetCaption(QStringLiteral("Classificação do Movimento"));
  Tag = 885;
  HelpContext = 5262;
  ChildCtrl->FormID = QStringLiteral("310162");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODCLASSMOV = AdicionaEditDB(tsIdentificacao, f, "cCODCLASSMOV", QStringLiteral("Código:"), dsChild, "CODCLASSMOV");
  cDSCCLASSMOV =
      AdicionaEditDB(tsIdentificacao, f, "cDSCCLASSMOV", QStringLiteral("Descrição:"), dsChild, "DSCCLASSMOV");
  resize(480, 220);
}

TfdClassMov::~TfdClassMov()
{
  if (fdClassMov == this)
    fdClassMov = nullptr;
}

void TfdClassMov::FormCreate()
{
  // Module, open query and main data source are all in place before the base FormCreate runs, so
  // the base starts with a bound record source.
  Modulo = AcquireDataModule(dmClassMov);
  if (!Modulo->qClassMov->Active())
    Modulo->qClassMov->Open();
  dsChild->SetDataSet(Modulo->qClassMov);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdClassMov::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Null when FormCreate did not acquire the module or this has already run. The source is
  // detached before the release, because the query belongs to the module and may go with it.
  if (Modulo) {
    // the list shows the classifications as stored
    Modulo->Reabre();
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
