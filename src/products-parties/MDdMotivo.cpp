/*
 * Edits one motive, a code and a description, over the qMotivos query of dmMedulon. FormCreate
 * opens the query if needed and binds it before the base form starts, and FormDestroy unbinds it
 * afterwards. DoStateChange keeps the code locked outside insertion, and the copy handler hands
 * the current row or the whole set to the module.
 */
#include "MDdMotivo.h"
#include "MDdmMedulon.h"
#include "MDCamposAux.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdMotivo* fdMotivo = nullptr;

TfdMotivo::TfdMotivo(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdMotivo"));
  SetCaption(QStringLiteral("Motivo"));
  Tag = 890;
  HelpContext = 5263;
  ChildCtrl->FormID = QStringLiteral("310172");
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODMOTIVO = AdicionaEditDB(tsIdentificacao, f, "cCODMOTIVO", QStringLiteral("Código:"), dsChild, "CODMOTIVO");
  cDSCMOTIVO = AdicionaEditDB(tsIdentificacao, f, "cDSCMOTIVO", QStringLiteral("Descrição:"), dsChild, "DSCMOTIVO");
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    TdmMedulon* m = dmMedulon();
    if (!m)
      return;
    m->IniciaCopiaMotivo(De, Para, Sobrescreve);
    if (Todos) {
      m->CopiaTodosMotivos();
      return;
    }
    // A single copy needs an open dataset with a row; otherwise nothing is copied between the
    // start and finish calls.
    TDataSet* d = GetDataSet();
    if (d && d->Active() && !d->IsEmpty())
      m->CopiaMotivo(d->FieldByName(QStringLiteral("CODMOTIVO"))->AsString());
    m->FinalizaCopiaMotivo();
  };
  resize(480, 240);
}

TfdMotivo::~TfdMotivo()
{
  if (fdMotivo == this)
    fdMotivo = nullptr;
}

void TfdMotivo::FormCreate()
{
  TdmMedulon* Modulo = dmMedulon();
  if (!Modulo)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  // A query that is already open is used as it stands, not reopened.
  if (!Modulo->qMotivos->Active())
    Modulo->qMotivos->Open();
  dsChild->SetDataSet(Modulo->qMotivos);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdMotivo::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfdMotivo::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // the code is typed only for a new motive
  TDataSet* d = GetDataSet();
  // Browsing and editing both lock the code, so the key of a stored motive is not retyped; a
  // missing dataset locks it too.
  cCODMOTIVO->setReadOnly(!d || d->State() != dsInsert);
}
