#include "QDvAtendimentos.h"
#include "QDmCRM.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"

TfvAtendimentos* fvAtendimentos = nullptr;

TfvAtendimentos::TfvAtendimentos(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvAtendimentos"));
  SetCaption(QStringLiteral("Atendimentos"));
  Grid->AddColumn(QStringLiteral("IDATENDIMENTO"), QStringLiteral("Número"));
  Grid->AddColumn(QStringLiteral("DATAHORA"), QStringLiteral("Data/Hora"));
  Grid->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
  Grid->AddColumn(QStringLiteral("CODCFO"), QStringLiteral("Cód. Cliente"));
  Grid->AddColumn(QStringLiteral("ASSUNTO"), QStringLiteral("Assunto"))->SetWidth(240);
  Grid->AddColumn(QStringLiteral("STATUS"), QStringLiteral("Status"));
  resize(720, 400);
}

TfvAtendimentos::~TfvAtendimentos()
{
  if (fvAtendimentos == this)
    fvAtendimentos = nullptr;
}

void TfvAtendimentos::FormCreate()
{
  if (!dmCRM)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  if (!dmCRM->qAtendimento->Active())
    dmCRM->qAtendimento->Open();
  dsChild->SetDataSet(dmCRM->qAtendimento);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvAtendimentos::FormShow()
{
  TfQXSView::FormShow();
  Filtra();
}

void TfvAtendimentos::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfvAtendimentos::Filtra()
{
  if (!dmCRM)
    return;
  QString condicao, nome;
  if (!ExecuteFilter(QStringLiteral("ZATENDIMENTOS"), condicao, nome))
    dmCRM->FiltraAtendimentos(QStringLiteral(" AND 1=0"));
  else if (!condicao.trimmed().isEmpty())
    dmCRM->FiltraAtendimentos(QStringLiteral(" AND ") + condicao);
  else
    dmCRM->FiltraAtendimentos(QString());
}
