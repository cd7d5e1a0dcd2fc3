/*
 * Edits one row of qGrupoFaturamento on a single page, leaving save and undo to TfQXSEdit. The
 * constructor binds the controls to dsChild, FormCreate attaches the module's query to it, and
 * FormDestroy takes it off again.
 */
#include "MDdGrupoFaturamento.h"
#include "MDmGrupoFaturamento.h"
#include "MDCamposAux.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdGrupoFaturamento* fdGrupoFaturamento = nullptr;

TfdGrupoFaturamento::TfdGrupoFaturamento(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGrupoFaturamento"));
  SetCaption(QStringLiteral("Grupo de Faturamento"));
  HelpContext = 5295;
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODCOLIGADA = AdicionaEditDB(tsIdentificacao, f, "cCODCOLIGADA", QStringLiteral("Coligada"), dsChild, "CODCOLIGADA");
  cGRPFATURAMENTO =
      AdicionaEditDB(tsIdentificacao, f, "cGRPFATURAMENTO", QStringLiteral("Código"), dsChild, "GRPFATURAMENTO");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  resize(480, 240);
}

TfdGrupoFaturamento::~TfdGrupoFaturamento()
{
  if (fdGrupoFaturamento == this)
    fdGrupoFaturamento = nullptr;
}

void TfdGrupoFaturamento::FormCreate()
{
  Modulo = AcquireDataModule(dmGrupoFaturamento);
  // A query the module already has open is used as it stands, without being read again.
  if (!Modulo->qGrupoFaturamento->Active())
    Modulo->qGrupoFaturamento->Open();
  dsChild->SetDataSet(Modulo->qGrupoFaturamento);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdGrupoFaturamento::FormDestroy()
{
  // The base form finishes while the dataset is still attached; only then is dsChild emptied and
  // the module released. Clearing Modulo prevents a second release.
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    dsChild->SetDataSet(nullptr);
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}
