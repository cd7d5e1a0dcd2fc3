/*
 * Edits one product lot status on a single page. The constructor binds the controls to dsChild,
 * and FormCreate attaches the query of the shared dmStatusLote module, so that module must exist
 * before the form is created.
 */
#include "MDdStatusLote.h"
#include "MDmStatusLote.h"
#include "MDCamposAux.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdStatusloteprd* fdStatusloteprd = nullptr;

TfdStatusloteprd::TfdStatusloteprd(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdStatusloteprd"));
  SetCaption(QStringLiteral("Status de Lote"));
  Tag = 948;
  ChildCtrl->FormID = QStringLiteral("312873");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cIDSTATUS = AdicionaEditDB(tsIdentificacao, f, "cIDSTATUS", QStringLiteral("Identificação"), dsChild, "IDSTATUS");
  // numbered by its counter
  cIDSTATUS->SetReadOnly(true);
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  cBLOQUEADO = AdicionaCheckDB(tsIdentificacao, f, "cBLOQUEADO", QStringLiteral("Bloqueado"), dsChild, "BLOQUEADO");
  resize(480, 240);
}

TfdStatusloteprd::~TfdStatusloteprd()
{
  if (fdStatusloteprd == this)
    fdStatusloteprd = nullptr;
}

void TfdStatusloteprd::FormCreate()
{
  // Without the module there is no query to show, so creation stops here, before the base class
  // sets anything up.
  TdmStatusLote* Modulo = dmStatusLote;
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  // The query belongs to the module: if it is already open it is used as it stands.
  if (!Modulo->qStatusLote->Active())
    Modulo->qStatusLote->Open();
  dsChild->SetDataSet(Modulo->qStatusLote);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdStatusloteprd::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Detached last, so the base teardown still finds the query on dsChild.
  dsChild->SetDataSet(nullptr);
}
