/*
 * Lets the user change the delivery address of the movement under edit. Two queries split the
 * party's addresses into the one named by the header's IDENDERECO and all the others. A choice
 * goes straight into that header field and both queries are reopened, so the address moves from
 * one grid to the other. The constructor opens no query, so AbreListas has to run before the form
 * is shown, as SelecionaEnderecoEntrega does.
 */
#include "SeleEndereco.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The addresses of the party; the chosen one is found in the party's company or in company
// 0, as the available list offers both.
const char* const kSqlSelecionado =
    "SELECT IDENDERECO, RUA, NUMERO, BAIRRO, ESTADO, CEP FROM ZENDERECO WHERE CODCFO = :CODCFO AND IDENDERECO = "
    ":IDENDERECO AND (CODCOLIGADA = 0 OR CODCOLIGADA = :CODCOLIGADA)";
// The <> test keeps the chosen address out of this list: with addresses 1, 2 and 3 and a header
// holding 2, this query gives 1 and 3 while the one above gives 2.
const char* const kSqlDisponiveis =
    "SELECT IDENDERECO, RUA, NUMERO, BAIRRO, ESTADO, CEP FROM ZENDERECO WHERE CODCFO = :CODCFO AND (CODCOLIGADA = 0 "
    "OR CODCOLIGADA = :CODCOLIGADA) AND IDENDERECO <> :IDENDERECO ORDER BY IDENDERECO";

TQXSDBGrid* SeGrade(QWidget* Pai, const char* Nome, TQXSDataSource* Fonte)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->SetDataSource(Fonte);
  g->ReadOnly = true;
  g->RowSelect = true;
  g->AddColumn(QStringLiteral("IDENDERECO"), QStringLiteral("Código"));
  g->AddColumn(QStringLiteral("RUA"), QStringLiteral("Endereço"));
  g->AddColumn(QStringLiteral("NUMERO"), QStringLiteral("Número"));
  g->AddColumn(QStringLiteral("BAIRRO"), QStringLiteral("Cidade"));
  g->AddColumn(QStringLiteral("ESTADO"), QStringLiteral("Estado"));
  g->AddColumn(QStringLiteral("CEP"), QStringLiteral("CEP"));
  return g;
}

}  // namespace

TfSeleEndereco::TfSeleEndereco(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("fSeleEndereco"));
  SetCaption(QStringLiteral("Seleção de Endereço de Entrega"));
  // Both queries belong to the form, which frees them. Their statements must keep the same three
  // parameter names, because AbreListas fills them in one loop.
  const auto consulta = [this](const char* Nome, const char* Sql) {
    auto* q = new TQXSQuery(this);
    q->setObjectName(QString::fromLatin1(Nome));
    q->DatabaseName = DefaultDatabaseName;
    q->SetSQLText(QString::fromLatin1(Sql));
    return q;
  };
  qSelecionado = consulta("qSelecionado", kSqlSelecionado);
  qDisponiveis = consulta("qDisponiveis", kSqlDisponiveis);
  dsSelecionado = new TQXSDataSource(this);
  dsSelecionado->SetDataSet(qSelecionado);
  dsDisponiveis = new TQXSDataSource(this);
  dsDisponiveis->SetDataSet(qDisponiveis);
  auto* v = new QVBoxLayout(this);
  auto* gbSel = new QGroupBox(QStringLiteral("Selecionado"), this);
  (new QVBoxLayout(gbSel))->addWidget(grdSelecionado = SeGrade(gbSel, "grdSelecionado", dsSelecionado));
  // This list normally holds a single address, so its height is capped and the stretch factor
  // below gives the spare room to the available ones.
  grdSelecionado->setMaximumHeight(90);
  v->addWidget(gbSel);
  auto* gbDisp = new QGroupBox(QStringLiteral("Disponíveis"), this);
  (new QVBoxLayout(gbDisp))->addWidget(grdDisponiveis = SeGrade(gbDisp, "grdDisponiveis", dsDisponiveis));
  v->addWidget(gbDisp, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  const auto botao = [&](const char* Nome, const QString& Texto) {
    auto* b = new QPushButton(Texto, this);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
    return b;
  };
  btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"));
  btnCancelarSelecao = botao("btnCancelarSelecao", QStringLiteral("Cancelar Seleção"));
  btnFechar = botao("btnFechar", QStringLiteral("Fechar"));
  v->addLayout(botoes);
  connect(btnSelecionar, &QPushButton::clicked, this, Guarded([this] { btnSelecionarClick(); }));
  connect(btnCancelarSelecao, &QPushButton::clicked, this, Guarded([this] { btnCancelarSelecaoClick(); }));
  // Closing confirms nothing further: the two other buttons have already written their choice to
  // the header, and leaving this way does not undo it.
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrOk); }));
  setMinimumSize(560, 360);
  resize(640, 400);
}

TfSeleEndereco::~TfSeleEndereco() = default;

// Reads party and address from the header on every call, so it also serves as the refresh after a
// choice. Throws when no movement is open.
void TfSeleEndereco::AbreListas()
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  TDataSet* cab = dmMovimentoI->TMov();
  const QString cfo = cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  const int endereco = cab->FieldByName(QStringLiteral("IDENDERECO"))->AsInteger();
  const int coligada = QXSApplication()->GetCodColigada();
  for (TQXSQuery* q : {qSelecionado, qDisponiveis}) {
    // The query is closed first so that the new parameter values take effect when it opens again.
    q->Close();
    q->ParamByName(QStringLiteral("CODCFO"))->SetAsString(cfo);
    q->ParamByName(QStringLiteral("IDENDERECO"))->SetAsInteger(endereco);
    q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
    q->Open();
  }
}

// Relies on dmMovimentoI being set, which AbreListas has checked before the dialog appears.
void TfSeleEndereco::Escolhe(int IdEndereco)
{
  TDataSet* cab = dmMovimentoI->TMov();
  // An edit or insert already under way is continued; Edit is called just for a header in another
  // state. Nothing is posted here, so the new address stays part of the pending header record.
  if (cab->State() != dsEdit && cab->State() != dsInsert)
    cab->Edit();
  cab->FieldByName(QStringLiteral("IDENDERECO"))->SetAsInteger(IdEndereco);
  AbreListas();
}

void TfSeleEndereco::btnSelecionarClick()
{
  // With no available address there is no current row to take the code from, so the click does
  // nothing.
  if (!qDisponiveis->Active() || qDisponiveis->IsEmpty())
    return;
  Escolhe(qDisponiveis->FieldByName(QStringLiteral("IDENDERECO"))->AsInteger());
}

// Code 0 stands for no chosen address: the filter on the available list then no longer holds back
// the address that was selected.
void TfSeleEndereco::btnCancelarSelecaoClick() { Escolhe(0); }

int SelecionaEnderecoEntrega()
{
  auto* f = new TfSeleEndereco(nullptr);
  // The guard releases the form on every way out, including the exception AbreListas throws
  // without an open movement.
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->AbreListas();
  return f->ShowModal();
}
