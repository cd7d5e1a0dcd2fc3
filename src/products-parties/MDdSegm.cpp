/*
 * Edits a row of TSegm through two fields bound to dsChild. FormCreate opens the table if needed
 * and attaches it before the base class starts; FormDestroy detaches it after the base class ends.
 */
#include "MDdSegm.h"
#include "MDdmMedulon.h"
#include "MDCamposAux.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdSegm* fdSegm = nullptr;

TfdSegm::TfdSegm(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdSegm"));
  SetCaption(QStringLiteral("Segmento"));
  Tag = 884;
  HelpContext = 5261;
  ChildCtrl->FormID = QStringLiteral("310152");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODSEGM = AdicionaEditDB(tsIdentificacao, f, "cCODSEGM", QStringLiteral("Código"), dsChild, "CODSEGM");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  resize(480, 240);
}

TfdSegm::~TfdSegm()
{
  if (fdSegm == this)
    fdSegm = nullptr;
}

void TfdSegm::FormCreate()
{
  TdmMedulon* Modulo = dmMedulon();
  // Without a module there is no table to edit, so creation stops here.
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!Modulo->TSegm->Active())
    Modulo->TSegm->Open();
  dsChild->SetDataSet(Modulo->TSegm);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdSegm::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // The table belongs to the module and is left open; only the link is dropped.
  dsChild->SetDataSet(nullptr);
}
