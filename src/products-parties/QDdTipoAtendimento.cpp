/*
 * Edits one service type from the query of dmTipoAtendimento, which must exist before FormCreate
 * runs. The form binds to that query on creation and lets go of it on destruction.
 */
#include "QDdTipoAtendimento.h"
#include "MDCamposAux.h"
#include "QDmTipoAtendimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "core/Exception.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdTipoAtendimento* fdTipoAtendimento = nullptr;

TfdTipoAtendimento::TfdTipoAtendimento(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoAtendimento"));
  SetCaption(QStringLiteral("Tipo de Atendimento"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODIGO = AdicionaEditDB(tsIdentificacao, f, "cCODIGO", QStringLiteral("Código;"), dsChild, "CODIGO");
  // The code identifies the type and is shown but not typed; only the description can be edited.
  cCODIGO->SetReadOnly(true);
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  resize(420, 200);
}

TfdTipoAtendimento::~TfdTipoAtendimento()
{
  if (fdTipoAtendimento == this)
    fdTipoAtendimento = nullptr;
}

void TfdTipoAtendimento::FormCreate()
{
  if (!dmTipoAtendimento)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  // Opened only when closed, so the row already current in an open query stays the one edited.
  if (!dmTipoAtendimento->qTipoAtendimento->Active())
    dmTipoAtendimento->qTipoAtendimento->Open();
  dsChild->SetDataSet(dmTipoAtendimento->qTipoAtendimento);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdTipoAtendimento::FormDestroy()
{
  // The base class ends its work before the dataset is detached.
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
