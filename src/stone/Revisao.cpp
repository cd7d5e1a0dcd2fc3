/*
 * Edits a revision note through the revision dataset owned by the open movement's data module, so
 * the form has no query of its own. FormCreate opens that dataset if needed and binds it before
 * the base class sets itself up. FormDestroy lets the base class finish, unbinds the dataset and
 * reloads it.
 */
#include "Revisao.h"
#include "MDmMovimento.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdRevisao* fdRevisao = nullptr;

namespace {

// Throws when no movement is open, so FormCreate stops before it touches a dataset.
TDataSet* RevisoesMovimento()
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("Nenhum movimento aberto."));
  return dmMovimentoI->DataSetPorNome(QStringLiteral("qRevisao"));
}

}  // namespace

TfdRevisao::TfdRevisao(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdRevisao"));
  SetCaption(QStringLiteral("Revisão"));
  tsIdentificacao = new QWidget(PageCtrl);
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cID = AdicionaEditDB(tsIdentificacao, f, "cID", QStringLiteral("Sequencial"), dsChild, "ID");
  cID->SetReadOnly(true);
  cREVISAO = AdicionaEditDB(tsIdentificacao, f, "cREVISAO", QStringLiteral("Revisão"), dsChild, "REVISAO");
  cOBSERVACAO = AdicionaEditDB(tsIdentificacao, f, "cOBSERVACAO", QStringLiteral("Observação"), dsChild, "OBSERVACAO");
  resize(520, 220);
}

TfdRevisao::~TfdRevisao()
{
  // An instance the global does not point to leaves it alone when destroyed.
  if (fdRevisao == this)
    fdRevisao = nullptr;
}

void TfdRevisao::FormCreate()
{
  TDataSet* d = RevisoesMovimento();
  if (!d->Active())
    d->Open();
  dsChild->SetDataSet(d);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdRevisao::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Unbound before the reload below, so that closing and reopening the shared dataset no longer
  // reaches this form through dsChild.
  dsChild->SetDataSet(nullptr);
  // the panel shows the revisions as the database holds them
  if (dmMovimentoI) {
    TDataSet* d = dmMovimentoI->DataSetPorNome(QStringLiteral("qRevisao"));
    d->Close();
    d->Open();
  }
}

void RegistraRevisao()
{
  RegisterMenuTarget(QStringLiteral("TfdRevisao"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fdRevisao), FormClassOf<TfdRevisao>(), false); });
}
