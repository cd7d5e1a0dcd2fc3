/*
 * Adds the sequence options to the financial document type form and ties them to queries that live
 * in the shared module fdmPcn. FormCreate binds the list of sequence formats and hooks the
 * AfterPost of qTdo, so that a saved type empties the document type cache; FormDestroy takes both
 * back. The tab with the options shows only when the general parameters report integration with QX
 * Pecuno.
 */
#include "MDdTipoDoc.h"
#include "MDCacheAPI.h"
#include "MDParametros.h"
#include "PEmPcn.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMdTipoDoc* fdMdTipoDoc = nullptr;

TfdMdTipoDoc::TfdMdTipoDoc(QWidget* Owner) : TfdTipoDoc(Owner)
{
  SetName(QStringLiteral("fdMdTipoDoc"));
  SetCaption(QStringLiteral("Tipo de documento"));
  Tag = 928;
  ChildCtrl->FormID = QStringLiteral("310252");
  dsSeq = new TQXSDataSource(this);
  dsSeq->setObjectName(QStringLiteral("dsSeq"));
  tsOpcoes = new QWidget;
  tsOpcoes->setObjectName(QStringLiteral("tsOpcoes"));
  PageCtrl->addTab(tsOpcoes, QStringLiteral("Opções "));
  auto* l = new QFormLayout(tsOpcoes);
  cULTIMONUMEROFAT = AdicionaEditDB(tsOpcoes, l, "cULTIMONUMEROFAT", QStringLiteral("Último Número no QX Pecuno:"),
                                    dsChild, "ULTIMONUMEROFAT");
  cTIPOSEQ = new TQXSDBLookupComboBox(tsOpcoes);
  cTIPOSEQ->setObjectName(QStringLiteral("cTIPOSEQ"));
  cTIPOSEQ->SetDataSource(dsChild);
  cTIPOSEQ->SetDataField(QStringLiteral("TIPOSEQ"));
  cTIPOSEQ->SetListSource(dsSeq);
  cTIPOSEQ->SetKeyField(QStringLiteral("CODIGO"));
  cTIPOSEQ->SetListField(QStringLiteral("DESCRICAO"));
  l->addRow(QStringLiteral("&Formato do Sequencial:"), cTIPOSEQ);
  cSEPARADORSEQ = AdicionaEditDB(tsOpcoes, l, "cSEPARADORSEQ", QStringLiteral("Separador:"), dsChild, "SEPARADORSEQ");
  SetComponentHelpContext(tsOpcoes, 5271);
  SetComponentHelpContext(tsIdentificacao, 5270);
  HelpContext = 0;
}

TfdMdTipoDoc::~TfdMdTipoDoc()
{
  if (fdMdTipoDoc == this)
    fdMdTipoDoc = nullptr;
}

void TfdMdTipoDoc::FormCreate()
{
  TfdTipoDoc::FormCreate();
  dsSeq->SetDataSet(fdmPcn->LookSeq);
  ActivateDataSets({fdmPcn->LookSeq});
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without loaded parameters (null) the tab stays hidden, as when IntegradoQxPecuno is false.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsOpcoes), par && par->IntegradoQxPecuno());
  // a saved document type is read again by the movements
  TQXSQuery* tdo = fdmPcn->qTdo;
  // The handler already on qTdo is kept: the new one calls it first, and FormDestroy puts it back.
  FAfterPostTdo = tdo->AfterPost;
  tdo->AfterPost = [this](TDataSet* D) {
    if (FAfterPostTdo)
      FAfterPostTdo(D);
    if (TCacheTipoDoc* c = CacheTipoDoc())
      c->Limpa();
  };
  FLigado = true;
}

void TfdMdTipoDoc::FormDestroy()
{
  // The lambda on qTdo captures this form, so it must be gone before the form is; FLigado makes
  // the undoing happen once, and only after FormCreate got that far.
  if (FLigado && fdmPcn) {
    FLigado = false;
    fdmPcn->qTdo->AfterPost = FAfterPostTdo;
    DeactivateDataSets({fdmPcn->LookSeq});
  }
  dsSeq->SetDataSet(nullptr);
  TfdTipoDoc::FormDestroy();
}

void TfdMdTipoDoc::ChildCtrlChangeCaption()
{
  TDataSet* d = GetDataSet();
  SetCaption(d->FieldByName(QStringLiteral("CODTDO"))->AsString() + QStringLiteral(" - ") +
             d->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}
