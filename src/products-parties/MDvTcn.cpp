/*
 * Lists the contract types from TTCn and holds the LookCpg payment-terms lookup active while the
 * form is in use. FormClose and FormDestroy both end in LiberaLookups, which gives the lookup back
 * at most once for each activation.
 */
#include "MDvTcn.h"
#include "MDdmContrato.h"
#include "MDdmMedulonLk.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvTCon* fvTCon = nullptr;

TfvTCon::TfvTCon(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTCon"));
  SetCaption(QStringLiteral("Tipo de Contrato"));
  HelpContext = 5305;
  ChildCtrl->FormID = QStringLiteral("310371");
  Grid->AddColumn(QStringLiteral("CODTCN"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("DATAVALIDADE"), QStringLiteral("Data de Validade"));
  Grid->AddColumn(QStringLiteral("CODCPG"), QStringLiteral("Cond. de Pagtº"));
  Grid->AddColumn(QStringLiteral("NOMECPG"), QStringLiteral("Cond. de Pagtº"));
  resize(640, 380);
}

TfvTCon::~TfvTCon()
{
  if (fvTCon == this)
    fvTCon = nullptr;
}

void TfvTCon::FormCreate()
{
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTCn));
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (TdmMedulonLk* lk = dmMedulonLk()) {
    ActivateDataSets({lk->Query(QStringLiteral("LookCpg"))});
    // Set only after a successful activation, so nothing is released that was not taken.
    FLookups = true;
  }
}

void TfvTCon::LiberaLookups()
{
  if (!FLookups)
    return;
  // Cleared before the release, so the call from FormDestroy after a completed FormClose returns
  // at the test above.
  FLookups = false;
  if (TdmMedulonLk* lk = dmMedulonLk())
    DeactivateDataSets({lk->Query(QStringLiteral("LookCpg"))});
}

void TfvTCon::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  // A refused close leaves the form on screen and still in need of its lookup.
  if (Action == caNone)
    return;
  LiberaLookups();
}

void TfvTCon::FormDestroy()
{
  TfQXSView::FormDestroy();
  LiberaLookups();
  dsChild->SetDataSet(nullptr);
}
