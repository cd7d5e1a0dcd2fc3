/*
 * Edits one INSS record through dsChild, which points at the query of the shared dmINSS module.
 * The constructor only builds controls and names their fields; FormCreate acquires the module
 * before it touches the query.
 */
#include "MDdINSS.h"
#include "CadastrosShell.h"
#include "MDmINSS.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdINSS::TfdINSS(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdINSS"));
  SetCaption(QStringLiteral("INSS/PJ"));
  HelpContext = 5251;
  tsIdentificacao = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 5251);
  auto* l = new QFormLayout(tsIdentificacao);
  cCODIGOINSS = qxcad::Edit(tsIdentificacao, l, "cCODIGOINSS", QStringLiteral("&Código:"), dsChild, "CODIGOINSS");
  cDESCRICAO = qxcad::Edit(tsIdentificacao, l, "cDESCRICAO", QStringLiteral("&Descrição:"), dsChild, "DESCRICAO");
  cALIQUOTA = qxcad::Edit(tsIdentificacao, l, "cALIQUOTA", QStringLiteral("&Alíquota:"), dsChild, "ALIQUOTA");
  cREDUCAOINSS = qxcad::Edit(tsIdentificacao, l, "cREDUCAOINSS", QStringLiteral("&Percentual de Redução:"), dsChild,
                             "REDUCAOINSS");
  resize(560, 300);
}

// Called here, while virtual calls still reach this class's overrides; from the base destructor
// they no longer would.
TfdINSS::~TfdINSS() { BeforeDestruction(); }

void TfdINSS::FormCreate()
{
  AcquireDataModule(dmINSS);
  dsChild->SetDataSet(dmINSS->qINSS);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdINSS::FormDestroy()
{
  // The base cleans up first, while the module behind dsChild is still held.
  TfQXSEdit::FormDestroy();
  ReleaseDataModule(dmINSS);
}
