/*
 * Modal editor for a list of days kept in a data set that the caller supplies and continues to
 * own. The grid and the edit box share dsCarencia, so the box edits the grid's current row.
 * Inserting, closing and the return from the modal loop all post a row still being edited, so only
 * cancelling an insertion through the delete button discards a typed day.
 */
#include "MDdCarenciaCPG.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TDataSet.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdCarenciaCPG::TfdCarenciaCPG(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdCarenciaCPG"));
  SetCaption(QStringLiteral("Dias de Carência"));
  dsCarencia = new TQXSDataSource(this);
  auto* v = new QVBoxLayout(this);
  gbCarencias = new QGroupBox(this);
  gbCarencias->setObjectName(QStringLiteral("gbCarencias"));
  auto* g = new QVBoxLayout(gbCarencias);
  grdCarencias = new TQXSDBGrid(gbCarencias);
  grdCarencias->setObjectName(QStringLiteral("grdCarencias"));
  grdCarencias->SetDataSource(dsCarencia);
  grdCarencias->AddColumn(QStringLiteral("DIA"), QStringLiteral("Dia"));
  g->addWidget(grdCarencias);
  auto* f = new QFormLayout;
  cDIA = new TQXSDBEdit(gbCarencias);
  cDIA->setObjectName(QStringLiteral("cDIA"));
  cDIA->SetDataSource(dsCarencia);
  cDIA->SetDataField(QStringLiteral("DIA"));
  f->addRow(QStringLiteral("Dia:"), cDIA);
  g->addLayout(f);
  v->addWidget(gbCarencias);
  auto* b = new QHBoxLayout;
  // Takes the button by reference to fill the member, while the click handler copies Click, since
  // botao's own parameters are gone by the time of a click.
  const auto botao = [&](QPushButton*& B, const char* Nome, const QString& Texto, void (TfdCarenciaCPG::*Click)()) {
    B = new QPushButton(Texto, this);
    B->setObjectName(QString::fromLatin1(Nome));
    connect(B, &QPushButton::clicked, this, Guarded([this, Click] { (this->*Click)(); }));
    b->addWidget(B);
  };
  botao(btnInserir, "btnInserir", QStringLiteral("Inserir "), &TfdCarenciaCPG::btnInserirClick);
  botao(btnExcluir, "btnExcluir", QStringLiteral("Excluir"), &TfdCarenciaCPG::btnExcluirClick);
  botao(btnFechar, "btnFechar", QStringLiteral("&Fechar"), &TfdCarenciaCPG::btnFecharClick);
  v->addLayout(b);
  resize(260, 320);
}

TfdCarenciaCPG::~TfdCarenciaCPG() = default;

// DataSet must not be null: its state is read after the modal loop ends.
void TfdCarenciaCPG::MostraCarencias(int Parcela, TDataSet* DataSet)
{
  gbCarencias->setTitle(QStringLiteral("Carências da ") + QString::number(Parcela) + QStringLiteral("a. Parcela"));
  dsCarencia->SetDataSet(DataSet);
  ShowModal();
  // a day typed and not confirmed is saved with the dialog's closing
  if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
    DataSet->Post();
}

void TfdCarenciaCPG::btnInserirClick()
{
  // The pending day is posted first, so it stays as a row of its own; if that post throws, no new
  // row is begun.
  TDataSet* d = dsCarencia->DataSet();
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  d->Append();
  cDIA->setFocus(Qt::OtherFocusReason);
}

void TfdCarenciaCPG::btnExcluirClick()
{
  TDataSet* d = dsCarencia->DataSet();
  // A row being inserted counts as something to delete even when the set holds no other.
  if (d->IsEmpty() && d->State() != dsInsert)
    return;
  if (MessageDlg(QStringLiteral("Confirma exclusão?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // A row that was never posted has nothing stored to delete, so it is only cancelled.
  if (d->State() == dsInsert)
    d->Cancel();
  else
    d->Delete();
}

void TfdCarenciaCPG::btnFecharClick()
{
  TDataSet* d = dsCarencia->DataSet();
  // Posting comes before the modal result: if the day is refused with an exception, the dialog
  // stays open and it can be corrected.
  if (d && (d->State() == dsEdit || d->State() == dsInsert))
    d->Post();
  SetModalResult(mrOk);
}
