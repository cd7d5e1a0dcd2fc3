/*
 * Shows the service types by code and description, using the query that dmTipoAtendimento holds.
 * FormCreate opens that query if needed and attaches it before the base class runs, and
 * FormDestroy detaches it once the base class is done.
 */
#include "QDvTipoAtendimento.h"
#include "QDmTipoAtendimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"

TfvTipoAtendimentos* fvTipoAtendimentos = nullptr;

TfvTipoAtendimentos::TfvTipoAtendimentos(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoAtendimentos"));
  SetCaption(QStringLiteral("Tipos de Atendimento"));
  Grid->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(240);
  resize(480, 360);
}

TfvTipoAtendimentos::~TfvTipoAtendimentos()
{
  if (fvTipoAtendimentos == this)
    fvTipoAtendimentos = nullptr;
}

void TfvTipoAtendimentos::FormCreate()
{
  // Without the data module there is no query to show, so creation stops here with a message for
  // the user.
  if (!dmTipoAtendimento)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!dmTipoAtendimento->qTipoAtendimento->Active())
    dmTipoAtendimento->qTipoAtendimento->Open();
  dsChild->SetDataSet(dmTipoAtendimento->qTipoAtendimento);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvTipoAtendimentos::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}
