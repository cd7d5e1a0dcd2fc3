/*
 * Shows the service records of dmCRM in a grid and narrows them by a filter the user composes.
 * FormCreate opens the shared query and ties it to the view's data source and to the filter
 * dialog; FormShow then presses the filter button, so the dialog comes up at each showing. Filtra
 * turns the outcome of the dialog into an SQL condition and hands it to dmCRM, which owns the
 * query.
 */
#include "QDvAtendimentos.h"
#include "DlgFiltro.h"
#include "QDmCRM.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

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
  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  btnFiltrar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro de Atendimentos");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("ZATENDIMENTOS");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->UserMode = umGlobal;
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
  // An open query is not read again here; the filter asked in FormShow decides what is listed.
  if (!dmCRM->qAtendimento->Active())
    dmCRM->qAtendimento->Open();
  dsChild->SetDataSet(dmCRM->qAtendimento);
  SetMainDataSource(dsChild);
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->DataSource = dsChild;
  TfQXSView::FormCreate();
}

void TfvAtendimentos::FormShow()
{
  TfQXSView::FormShow();
  // click() runs the connected handler at once, so the dialog is answered before FormShow returns.
  btnFiltrar->click();
}

void TfvAtendimentos::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Done last, so the base class still finds its data set; only the link is cut and the query is
  // not closed here.
  dsChild->SetDataSet(nullptr);
}

// Each outcome gives its own condition. Cancelling gives one that no row meets. A clause such as A
// = 1 OR B = 2 becomes " AND (A = 1 OR B = 2)", where the brackets keep its OR from bypassing the
// conditions before it. An accepted but blank clause passes an empty text, which adds no
// condition.
void TfvAtendimentos::Filtra()
{
  if (!dmCRM)
    return;
  // a cancelled filter shows no record; the condition stays within the company
  if (!DlgFiltro->Execute())
    dmCRM->FiltraAtendimentos(QStringLiteral(" AND 1=0"));
  else if (const QString condicao = DlgFiltro->Clausula.trimmed(); !condicao.isEmpty())
    dmCRM->FiltraAtendimentos(QStringLiteral(" AND (") + condicao + u')');
  else
    dmCRM->FiltraAtendimentos(QString());
}
