/*
 * Lets the user pick a group and adds its active members to the product in Modulo. Both combos
 * write the chosen code to one field of cdsEscolha, and that change runs AbreMembros, which lists
 * the members and enables the insert button only if there are some. btnInserirGrupoClick then
 * passes each listed row to IncluiCfoProduto. Vincula has to run before the dialog is shown: it
 * sets the product, opens the groups and starts the row the combos write to.
 */
#include "MDdGrupoCfoPrd.h"
#include "MDPrdCfoClassif.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdGrupoCfoPrd::TfdGrupoCfoPrd(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdGrupoCfoPrd"));
  SetCaption(QStringLiteral("Inserir Grupos de Cliente/Fornecedor"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  qGrupos = new TQXSQuery(this);
  qGrupos->setObjectName(QStringLiteral("qGrupos"));
  qGrupos->DatabaseName = DefaultDatabaseName;
  qGrupos->SetSQLText(QStringLiteral("SELECT * FROM TGRUPOCF WHERE CODCOLIGADA = :COLIGADA"));
  qMembros = new TQXSQuery(this);
  qMembros->setObjectName(QStringLiteral("qMembros"));
  qMembros->DatabaseName = DefaultDatabaseName;
  // Members are joined on CODCOLCFO, the member's own company, which may differ from the group's.
  // That is why F.CODCOLIGADA is selected and passed on with the code.
  qMembros->SetSQLText(
      QStringLiteral("SELECT F.CODCOLIGADA, F.CODCFO, F.NOMEFANTASIA\n"
                     "FROM TCFOGRUPOCF G, FCFO F\n"
                     "WHERE G.CODCOLIGADA = :COLIGADA AND G.GRUPOCF = :GRUPO AND\n"
                     "G.CODCOLCFO = F.CODCOLIGADA AND G.CODCFO = F.CODCFO AND\n"
                     "F.ATIVO = 1"));
  // An in-memory dataset that holds nothing but the chosen code. As both combos are bound to it, a
  // choice in one shows in the other.
  cdsEscolha = new TClientDataSet(this);
  cdsEscolha->setObjectName(QStringLiteral("cdsEscolha"));
  cdsEscolha->FieldDefs()->Add(QStringLiteral("GRUPOCF"), ftString, 10);
  cdsEscolha->CreateDataSet();
  dsGrupos = new TDataSource(this);
  dsGrupos->SetDataSet(qGrupos);
  dsMembros = new TDataSource(this);
  dsMembros->SetDataSet(qMembros);
  dsEscolha = new TDataSource(this);
  dsEscolha->SetDataSet(cdsEscolha);

  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Grupos:"), this));
  auto* h = new QHBoxLayout;
  // The two combos share key and field and differ only in the order of the list columns, one led
  // by the code and the other by the description.
  const auto combo = [this](const char* Nome, const char* Campos) {
    auto* c = new TQXSDBLookupComboBox(this);
    c->setObjectName(QString::fromLatin1(Nome));
    c->SetDataSource(dsEscolha);
    c->SetDataField(QStringLiteral("GRUPOCF"));
    c->SetListSource(dsGrupos);
    c->SetKeyField(QStringLiteral("GRUPOCF"));
    c->SetListField(QString::fromLatin1(Campos));
    c->OnClick = [this](QObject*) { RunGuarded([this] { AbreMembros(); }); };
    return c;
  };
  cGRUPOCF = combo("cGRUPOCF", "GRUPOCF;DESCRICAO");
  cDESCRICAO = combo("cDESCRICAO", "DESCRICAO;GRUPOCF");
  h->addWidget(cGRUPOCF, 1);
  h->addWidget(cDESCRICAO, 2);
  v->addLayout(h);
  v->addWidget(new QLabel(QStringLiteral("Clientes/Fornecedores do grupo:"), this));
  grdMembros = new TQXSDBGrid(this);
  grdMembros->setObjectName(QStringLiteral("grdMembros"));
  grdMembros->SetDataSource(dsMembros);
  grdMembros->AddColumn(QStringLiteral("CODCFO"), QStringLiteral("Cód. Cli./For."));
  grdMembros->AddColumn(QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Cli./For."));
  grdMembros->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(grdMembros, 1);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnInserirGrupo = AddButton(this, b, "btnInserirGrupo", QStringLiteral("Inserir grupo"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("Fechar"));
  btnInserirGrupo->setEnabled(false);
  connect(btnInserirGrupo, &QPushButton::clicked, this, Guarded([this] { btnInserirGrupoClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { btnFecharClick(); }));
  v->addLayout(b);
  // a group chosen in either combo shows its members
  dsEscolha->OnDataChange = [this](TDataSource*, TField* Campo) {
    // A change not tied to a field, such as the insert in Vincula, is ignored; only a new GRUPOCF
    // loads members.
    if (Campo)
      AbreMembros();
  };
  resize(520, 380);
}

TfdGrupoCfoPrd::~TfdGrupoCfoPrd()
{
  // The handler goes first, as cancelling the row can signal a data change and would reach
  // AbreMembros during destruction. The row started in Vincula is never posted, so it is dropped
  // here.
  dsEscolha->OnDataChange = nullptr;
  if (cdsEscolha->State() == dsInsert || cdsEscolha->State() == dsEdit)
    cdsEscolha->Cancel();
  qMembros->Close();
  qGrupos->Close();
}

void TfdGrupoCfoPrd::Vincula(TdmProduto* Produto)
{
  Modulo = Produto;
  // Closed first so that the query runs again with the current company.
  qGrupos->Close();
  qGrupos->ParamByName(QStringLiteral("COLIGADA"))->SetValue(CurrentCodColigada());
  qGrupos->Open();
  // Leaves a row in insert state; AbreMembros reads the choice straight from it.
  cdsEscolha->Insert();
}

void TfdGrupoCfoPrd::AbreMembros()
{
  const QString grupo = cdsEscolha->FieldByName(QStringLiteral("GRUPOCF"))->AsString();
  // Closing and disabling come before the checks, so an emptied choice or a failed open cannot
  // leave the previous group's members ready to insert.
  qMembros->Close();
  btnInserirGrupo->setEnabled(false);
  if (grupo.isEmpty())
    return;
  qMembros->ParamByName(QStringLiteral("COLIGADA"))->SetValue(CurrentCodColigada());
  qMembros->ParamByName(QStringLiteral("GRUPO"))->SetValue(grupo);
  qMembros->Open();
  // The empty query is closed again, so btnInserirGrupoClick also finds it inactive.
  if (qMembros->IsEmpty()) {
    qMembros->Close();
    MessageDlg(QStringLiteral("Este grupo não possui cliente/fornecedor cadastrado ou ativo"), mtInformation, {mbOK});
    return;
  }
  btnInserirGrupo->setEnabled(true);
}

void TfdGrupoCfoPrd::btnInserirGrupoClick()
{
  if (!Modulo || !qMembros->Active())
    return;
  // Keeps the grid from following the cursor row by row. Controls are enabled again on both paths,
  // and an error is passed on; rows handed over before it are not undone here.
  qMembros->DisableControls();
  try {
    for (qMembros->First(); !qMembros->Eof(); qMembros->Next())
      IncluiCfoProduto(Modulo, qMembros->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                       qMembros->FieldByName(QStringLiteral("CODCFO"))->AsString());
  } catch (...) {
    qMembros->EnableControls();
    throw;
  }
  qMembros->EnableControls();
  repaint();
  MessageDlg(QStringLiteral("Clientes/Fornecedores incluídos"), mtInformation, {mbOK});
}

void TfdGrupoCfoPrd::btnFecharClick()
{
  // The result ends a modal run; shown non-modally, the form has to be closed explicitly.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

void AbreGrupoCfoPrd(TdmProduto* Produto)
{
  TfdGrupoCfoPrd d;
  d.Vincula(Produto);
  d.ShowModal();
}
