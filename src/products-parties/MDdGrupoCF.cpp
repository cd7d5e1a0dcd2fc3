/*
 * Edits a group together with two detail lists, its members and its product prices. The module
 * holds three datasets: the group reaches the form through dsChild, the lists through dsCFOGRUPOCF
 * and dsPRDGRUPOCF, which are attached on the first FormShow. Buttons append and remove lines in
 * the lists, and the combos and the price edit change the current line. IsModified looks at all
 * three datasets, and Commit and Rollback use it through EditaPendente before handing over to
 * TfQXSEdit. MostraPaginas hides the list pages while there is no saved group.
 */
#include "MDdGrupoCF.h"
#include "MDmGrupoCF.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdGrupoCF* fdGrupoCF = nullptr;

namespace {

// Campo is both the key in the list and the field written in Fonte, so the two datasets must use
// the same column name. Lista is only what is shown: cIDPRD stores IDPRD and displays CODIGOPRD.
// The list itself is attached later, in FormShow.
TQXSDBLookupComboBox* GrupoLookupCombo(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                       const char* Lista)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QString::fromLatin1(Campo));
  c->SetListField(QString::fromLatin1(Lista));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->setMinimumWidth(240);
  return c;
}

QPushButton* GrupoBotao(QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

}  // namespace

TfdGrupoCF::TfdGrupoCF(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGrupoCF"));
  SetCaption(QStringLiteral("Grupos de Clientes/Fornecedores"));
  Tag = 936;
  HelpContext = 5282;
  ChildCtrl->FormID = QStringLiteral("311832");

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cGRUPOCF = AdicionaEditDB(tsIdentificacao, f, "cGRUPOCF", QStringLiteral("Código do Grupo"), dsChild, "GRUPOCF");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");

  tsCliFor = new QWidget;
  tsCliFor->setObjectName(QStringLiteral("tsCliFor"));
  PageCtrl->addTab(tsCliFor, QStringLiteral("Cliente/Fornecedor"));
  auto* v = new QVBoxLayout(tsCliFor);
  dsCFOGRUPOCF = new TQXSDataSource(this);
  dsCFOGRUPOCF->setObjectName(QStringLiteral("dsCFOGRUPOCF"));
  gridCliFor = new TQXSDBGrid(tsCliFor);
  gridCliFor->setObjectName(QStringLiteral("gridCliFor"));
  gridCliFor->SetDataSource(dsCFOGRUPOCF);
  gridCliFor->AddColumn(QStringLiteral("CODCFO"), QStringLiteral("Código"));
  gridCliFor->AddColumn(QStringLiteral("LookNOMEFANTASIA"), QStringLiteral("Nome Fantasia"))->SetWidth(300);
  v->addWidget(gridCliFor, 1);
  auto* linhaCfo = new QHBoxLayout;
  cCODCFO = GrupoLookupCombo(tsCliFor, "cCODCFO", dsCFOGRUPOCF, "CODCFO", "NOMEFANTASIA");
  auto* lCfo = new QLabel(QStringLiteral("Cliente/Fornecedor:"), tsCliFor);
  lCfo->setBuddy(cCODCFO);
  btnIncluirCliFor = GrupoBotao(tsCliFor, "btnIncluirCliFor", QStringLiteral("Incluir"));
  btnExcluirCliFor = GrupoBotao(tsCliFor, "btnExcluirCliFor", QStringLiteral("Excluir"));
  linhaCfo->addWidget(lCfo);
  linhaCfo->addWidget(cCODCFO, 1);
  linhaCfo->addWidget(btnIncluirCliFor);
  linhaCfo->addWidget(btnExcluirCliFor);
  v->addLayout(linhaCfo);

  tsProduto = new QWidget;
  tsProduto->setObjectName(QStringLiteral("tsProduto"));
  PageCtrl->addTab(tsProduto, QStringLiteral("Produto"));
  auto* p = new QVBoxLayout(tsProduto);
  dsPRDGRUPOCF = new TQXSDataSource(this);
  dsPRDGRUPOCF->setObjectName(QStringLiteral("dsPRDGRUPOCF"));
  gridProduto = new TQXSDBGrid(tsProduto);
  gridProduto->setObjectName(QStringLiteral("gridProduto"));
  gridProduto->SetDataSource(dsPRDGRUPOCF);
  gridProduto->AddColumn(QStringLiteral("LookCODIGOPRD"), QStringLiteral("Código do Produto"));
  gridProduto->AddColumn(QStringLiteral("LookNOMEFANTASIA"), QStringLiteral("Nome Fantasia"))->SetWidth(260);
  gridProduto->AddColumn(QStringLiteral("PRECOVENDA"), QStringLiteral("Preço de Venda"));
  p->addWidget(gridProduto, 1);
  auto* linhaPrd = new QHBoxLayout;
  cIDPRD = GrupoLookupCombo(tsProduto, "cIDPRD", dsPRDGRUPOCF, "IDPRD", "CODIGOPRD");
  auto* lPrd = new QLabel(QStringLiteral("Código do Produto:"), tsProduto);
  lPrd->setBuddy(cIDPRD);
  cPRECOVENDA = new TQXSDBEdit(tsProduto);
  cPRECOVENDA->setObjectName(QStringLiteral("cPRECOVENDA"));
  cPRECOVENDA->SetDataSource(dsPRDGRUPOCF);
  cPRECOVENDA->SetDataField(QStringLiteral("PRECOVENDA"));
  auto* lPreco = new QLabel(QStringLiteral("Preço de Venda:"), tsProduto);
  lPreco->setBuddy(cPRECOVENDA);
  btnIncluirProduto = GrupoBotao(tsProduto, "btnIncluirProduto", QStringLiteral("Incluir"));
  btnExcluirProduto = GrupoBotao(tsProduto, "btnExcluirProduto", QStringLiteral("Excluir"));
  // Only the product combo stretches, taking the spare width of the row.
  for (QWidget* w :
       std::initializer_list<QWidget*>{lPrd, cIDPRD, lPreco, cPRECOVENDA, btnIncluirProduto, btnExcluirProduto})
    linhaPrd->addWidget(w, w == cIDPRD ? 1 : 0);
  p->addLayout(linhaPrd);

  // The line being typed is posted before a new one is appended. If that Post throws, nothing is
  // appended and the focus stays where it was. Without a dataset, as before the first FormShow,
  // the button does nothing.
  const auto inclui = [this](TQXSDataSource* Fonte, QWidget* Foco) {
    if (TDataSet* d = Fonte->GetDataSet()) {
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Post();
      d->Append();
      Foco->setFocus();
    }
  };
  // A line still being inserted has no row to delete, so it is cancelled; otherwise the current
  // line is deleted, and an empty list is left alone.
  const auto exclui = [](TQXSDataSource* Fonte) {
    if (TDataSet* d = Fonte->GetDataSet()) {
      if (d->State() == dsInsert)
        d->Cancel();
      else if (!d->IsEmpty())
        d->Delete();
    }
  };
  // Each connection captures its own copy of inclui or exclui, since these locals are gone by the
  // time a button is clicked.
  connect(btnIncluirCliFor, &QPushButton::clicked, this, Guarded([this, inclui] { inclui(dsCFOGRUPOCF, cCODCFO); }));
  connect(btnExcluirCliFor, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsCFOGRUPOCF); }));
  connect(btnIncluirProduto, &QPushButton::clicked, this, Guarded([this, inclui] { inclui(dsPRDGRUPOCF, cIDPRD); }));
  connect(btnExcluirProduto, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsPRDGRUPOCF); }));
  resize(620, 440);
}

TfdGrupoCF::~TfdGrupoCF()
{
  // The global is cleared only if it points to this instance.
  if (fdGrupoCF == this)
    fdGrupoCF = nullptr;
}

void TfdGrupoCF::FormCreate()
{
  Modulo = AcquireDataModule(dmGrupoCF);
  // The groups are opened before the dataset is attached and before its GRUPOCF field is taken as
  // the key.
  Modulo->AbreGrupos();
  dsChild->SetDataSet(Modulo->qGRUPOCF);
  SetMainDataSource(dsChild);
  SetKeyField(Modulo->qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF")), true);
  TfQXSEdit::FormCreate();
  // the data module writes the group, its members and its prices after each post
  ControlUpdates = false;
}

void TfdGrupoCF::FormShow()
{
  // The lists are opened once, on the first show, and reused on later ones. The combos receive
  // their list datasets before the line datasets are attached, so the lookup rows are in place
  // when the first line arrives. FDetalhesAtivos also tells FormDestroy that there are lists to
  // close.
  if (!FDetalhesAtivos) {
    Modulo->AbreDetalhes();
    cCODCFO->SetListDataSet(Modulo->LookCfo);
    cIDPRD->SetListDataSet(Modulo->LookProduto);
    dsCFOGRUPOCF->SetDataSet(Modulo->qCFOGRUPOCF);
    dsPRDGRUPOCF->SetDataSet(Modulo->qPRDGRUPOCF);
    FDetalhesAtivos = true;
  }
  TfQXSEdit::FormShow();
  MostraPaginas();
  // Each show starts on the identification page, whichever page was open before.
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdGrupoCF::FormDestroy()
{
  // Both grids are detached before the lists are closed and the module released.
  dsCFOGRUPOCF->SetDataSet(nullptr);
  dsPRDGRUPOCF->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    // The lists are closed only if this form opened them and the module's Tag is at most 1; with a
    // higher Tag they stay open. The test has to come before the release, after which Modulo is
    // dropped.
    if (FDetalhesAtivos && Modulo->Tag <= 1)
      Modulo->FechaDetalhes();
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

bool TfdGrupoCF::IsModified()
{
  if (TfQXSEdit::IsModified())
    return true;
  if (!Modulo)
    return false;
  // A dataset counts as changed when it has posted rows not yet written or a row being typed. One
  // posted member line is enough, even with the group in browse.
  for (TDataSet* d : {static_cast<TDataSet*>(Modulo->qGRUPOCF), static_cast<TDataSet*>(Modulo->qCFOGRUPOCF),
                      static_cast<TDataSet*>(Modulo->qPRDGRUPOCF)})
    if (d->Active() && (d->UpdatesPending() || d->State() == dsEdit || d->State() == dsInsert))
      return true;
  return false;
}

// Acts only when the group is in browse, has a record and something is pending. With one posted
// price line and the group in browse, the group goes into edit; a group already in edit or insert
// is left as it is.
void TfdGrupoCF::EditaPendente()
{
  TDataSet* ds = GetDataSet();
  if (!ds || ds->State() != dsBrowse || ds->IsEmpty() || !IsModified())
    return;
  ds->Edit();
  // The field is given its own value, so the group row receives a write without its data changing.
  TField* f = ds->FieldByName(QStringLiteral("CODCOLIGADA"));
  f->SetValue(f->Value());
}

void TfdGrupoCF::Commit()
{
  EditaPendente();
  TfQXSEdit::Commit();
}

void TfdGrupoCF::Rollback()
{
  EditaPendente();
  TfQXSEdit::Rollback();
}

void TfdGrupoCF::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // The list pages follow the state: they appear once a new group leaves dsInsert, with no need to
  // reopen the form.
  MostraPaginas();
}

void TfdGrupoCF::MostraPaginas()
{
  TDataSet* ds = GetDataSet();
  // A missing, closed or empty dataset is treated like a new group, as there is no saved group for
  // the lines to belong to.
  const bool novo = !ds || !ds->Active() || ds->State() == dsInsert || ds->IsEmpty();
  // Hiding a tab keeps it in the tab widget, so indexOf still finds it when it has to be shown
  // again.
  for (QWidget* t : {tsCliFor, tsProduto})
    PageCtrl->setTabVisible(PageCtrl->indexOf(t), !novo);
  if (novo)
    PageCtrl->setCurrentWidget(tsIdentificacao);
  // The code can be typed only during an insert; the key of a saved group stays fixed, as its
  // lines refer to it.
  cGRUPOCF->setEnabled(ds && ds->State() == dsInsert);
}
