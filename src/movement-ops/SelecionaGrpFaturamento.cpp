/*
 * Runs a modal grid in which the user picks one billing group of the current company, and returns
 * its code as text. The free function makes the form and calls the method of the same name, which
 * reopens the query held by the movement data module, hands it to the grid through dsParam and
 * waits for the modal result. The grid's current row is the query's current record, so the code is
 * read from the query after the dialog closes.
 */
#include "SelecionaGrpFaturamento.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "db/TField.h"
#include "QXSBDE.h"
#include "db/TParams.h"
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <memory>

TfdSelecionaGrpFaturamento::TfdSelecionaGrpFaturamento(QWidget* Owner) : TfQXSParam(Owner)
{
  setObjectName(QStringLiteral("fdSelecionaGrpFaturamento"));
  SetCaption(QStringLiteral("Seleciona Grupo de Faturamento"));
  Position = poScreenCenter;
  auto* pagina = new QWidget(PageCtrl);
  pagina->setObjectName(QStringLiteral("tsGrupos"));
  PageCtrl->addTab(pagina, QStringLiteral("Grupos de Faturamento"));
  auto* lay = new QVBoxLayout(pagina);
  GRID = new TQXSDBGrid(pagina);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->RowSelect = true;
  GRID->ReadOnly = true;
  GRID->SetSortColumns(true);
  GRID->SetDataSource(dsParam);
  GRID->AddColumn(QStringLiteral("GRPFATURAMENTO"), QStringLiteral("Código"));
  GRID->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(300);
  lay->addWidget(GRID, 1);
  resize(460, 320);
}

TQXSQuery* TfdSelecionaGrpFaturamento::Grupos() const
{
  return dmMovimentoI ? qobject_cast<TQXSQuery*>(dmMovimentoI->DataSetPorNome(QStringLiteral("qGrupoFaturamento")))
                      : nullptr;
}

QString TfdSelecionaGrpFaturamento::SelecionaGrupoFaturamento()
{
  TQXSQuery* q = Grupos();
  if (!q)
    return QString();
  // Closed first so that the opening below runs for the current company and not on rows left from
  // an earlier choice.
  q->Close();
  q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  q->Open();
  if (q->IsEmpty())
    return QString();
  dsParam->SetDataSet(q);
  if (ShowModal() != mrOk)
    return QString();
  return q->FieldByName(QStringLiteral("GRPFATURAMENTO"))->AsString();
}

void TfdSelecionaGrpFaturamento::btnOKClick()
{
  TfQXSParam::btnOKClick();
  // Only mrOk makes SelecionaGrupoFaturamento read the record.
  SetModalResult(mrOk);
}

void TfdSelecionaGrpFaturamento::btnCancelarClick()
{
  TfQXSParam::btnCancelarClick();
  SetModalResult(mrCancel);
}

QString SelecionaGrupoFaturamento()
{
  std::unique_ptr<TfdSelecionaGrpFaturamento> d(CreateForm<TfdSelecionaGrpFaturamento>(nullptr));
  return d->SelecionaGrupoFaturamento();
}
