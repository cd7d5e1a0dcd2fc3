/*
 * Edits one contract status. The constructor builds a single page whose controls are bound to
 * dsChild, FormCreate then gives dsChild its table and activates the LookFatCnt lookup, and
 * closing or destroying the form gives that activation back. FLookup records whether the
 * activation is still held, so the two exits share one release.
 */
#include "MDdStaCnt.h"
#include "MDCamposAux.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "db/TClientDataSet.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdStatCnt* fdStatCnt = nullptr;

TfdStatCnt::TfdStatCnt(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdStatCnt"));
  SetCaption(QStringLiteral("Status de Contratos"));
  HelpContext = 5306;
  Tag = 845;
  ChildCtrl->FormID = QStringLiteral("310382");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODSTACNT = AdicionaEditDB(tsIdentificacao, f, "cCODSTACNT", QStringLiteral("Código:"), dsChild, "CODSTACNT");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cLOOKFATURAR = new TQXSDBLookupComboBox(tsIdentificacao);
  cLOOKFATURAR->setObjectName(QStringLiteral("cLOOKFATURAR"));
  cLOOKFATURAR->SetDataSource(dsChild);
  cLOOKFATURAR->SetDataField(QStringLiteral("LOOKFATURAR"));
  f->addRow(QStringLiteral("Faturamento:"), cLOOKFATURAR);
  cECANCELAMENTO = AdicionaCheckDB(tsIdentificacao, f, "cECANCELAMENTO", QStringLiteral("Status de Cancelamento"),
                                   dsChild, "ECANCELAMENTO");
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    const QString l = LegendaContrato(GetDataSet(), QStringLiteral("CODSTACNT"), QStringLiteral("DESCRICAO"));
    // An empty legend leaves Texto as the caller passed it.
    if (!l.isEmpty())
      Texto = l;
  };
  resize(500, 260);
}

TfdStatCnt::~TfdStatCnt()
{
  // The global is cleared only when it points to this form, so destroying another instance keeps
  // it.
  if (fdStatCnt == this)
    fdStatCnt = nullptr;
}

void TfdStatCnt::FormCreate()
{
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TStaCnt));
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmContrato->LookFatCnt});
  // Set after the activation has returned, so an earlier exception leaves no release to make.
  FLookup = true;
}

void TfdStatCnt::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  // A refused close keeps the form open, and its lookup must stay active.
  if (Action == caNone)
    return;
  if (FLookup && dmContrato)
    DeactivateDataSets({dmContrato->LookFatCnt});
  FLookup = false;
}

void TfdStatCnt::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Covers a form destroyed without a completed close; after one, FLookup is already false.
  if (FLookup && dmContrato)
    DeactivateDataSets({dmContrato->LookFatCnt});
  FLookup = false;
  dsChild->SetDataSet(nullptr);
}
