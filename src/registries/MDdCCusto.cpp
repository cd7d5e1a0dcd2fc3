/*
 * Adds accounting links to the cost-centre forms: the edit form gets a page with a debit and a
 * credit panel, each a grid over its own dataset. Those datasets belong to the module taken in
 * FormCreate and given back in FormDestroy. FormShow opens them only when IntegradoContabilidade
 * is true, and FQueriesAbertas records it so that FormClose or FormDestroy, whichever comes first,
 * shuts them once. A new or edited link goes through the accounting dialog, which writes straight
 * into the panel's dataset. The list form only appends a row and opens the edit form.
 */
#include "MDdCCusto.h"
#include "MDContaGerPadrao.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDdContab.h"
#include "QXSCodeEdit.h"
#include "MDdmCCusto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdCCustoMD* fdCCustoMD = nullptr;
TfvCCustoMD* fvCCustoMD = nullptr;

// A null parameter record counts as not integrated, so the accounting page then stays hidden.
bool IntegradoContabilidade()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->IntegradoQXRatium();
}

// The group box is a child of Pagina and the other widgets hang from it, so Qt frees them with the
// page. The struct holds plain pointers: a copy of it refers to the same widgets.
TPainelContabil CriaPainelContabil(QWidget* Pagina, const QString& Titulo, const char* Nome)
{
  TPainelContabil p;
  p.Grupo = new QGroupBox(Titulo, Pagina);
  p.Grupo->setObjectName(QString::fromLatin1(Nome));
  auto* v = new QVBoxLayout(p.Grupo);
  p.Fonte = new TQXSDataSource(p.Grupo);
  p.Fonte->AutoEdit = false;
  p.Grid = new TQXSDBGrid(p.Grupo);
  p.Grid->setObjectName(QStringLiteral("Grid") + QString::fromLatin1(Nome));
  p.Grid->RowSelect = true;
  p.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  p.Grid->AddColumn(QStringLiteral("CODCONTA"), QStringLiteral("Conta Contábil"));
  p.Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  p.Grid->AddColumn(QStringLiteral("PERCENTUAL"), QStringLiteral("Percentual"));
  p.Grid->AddColumn(QStringLiteral("CODFILIAL"), QStringLiteral("Filial"));
  p.Grid->AddColumn(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("Departamento"));
  p.Grid->AddColumn(QStringLiteral("CODCCUSTO"), QStringLiteral("Centro de Custo"));
  p.Grid->AddColumn(QStringLiteral("CODHISTP"), QStringLiteral("Histórico"));
  p.Grid->SetDataSource(p.Fonte);
  v->addWidget(p.Grid);
  auto* b = new QHBoxLayout;
  p.btnNovo = new QPushButton(QStringLiteral("Novo"), p.Grupo);
  p.btnEditar = new QPushButton(QStringLiteral("Editar"), p.Grupo);
  p.btnExcluir = new QPushButton(QStringLiteral("Excluir"), p.Grupo);
  p.btnNovo->setObjectName(QStringLiteral("btnNovo") + QString::fromLatin1(Nome));
  p.btnEditar->setObjectName(QStringLiteral("btnEditar") + QString::fromLatin1(Nome));
  p.btnExcluir->setObjectName(QStringLiteral("btnExcluir") + QString::fromLatin1(Nome));
  b->addWidget(p.btnNovo);
  b->addWidget(p.btnEditar);
  b->addWidget(p.btnExcluir);
  b->addStretch();
  v->addLayout(b);
  return p;
}

// ---------------------------------------------------------------------------

TfdCCustoMD::TfdCCustoMD(QWidget* Owner) : TfRAdCCusto(Owner)
{
  SetName(QStringLiteral("fdCCustoMD"));
  PageCtrl->setTabText(PageCtrl->indexOf(tsIdentificacao), QStringLiteral("&Identificação"));
  // The cast is unchecked: the inherited page must be laid out by a QFormLayout, because the rows
  // of ContaGer are added through this pointer.
  auto* f = static_cast<QFormLayout*>(tsIdentificacao->layout());
  ContaGer = new TContaGerPadrao(tsIdentificacao, f, dsChild);
  tsContabilidade = new QWidget;
  tsContabilidade->setObjectName(QStringLiteral("tsContabilidade"));
  PageCtrl->addTab(tsContabilidade, QStringLiteral("Conta&bilidade"));
  // shown only once the form knows the company works with accounting
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), false);
  ContaGer->SetVisible(false);
  auto* v = new QVBoxLayout(tsContabilidade);
  Debito = CriaPainelContabil(tsContabilidade, QStringLiteral("Débito"), "Debito");
  Credito = CriaPainelContabil(tsContabilidade, QStringLiteral("Crédito"), "Credito");
  v->addWidget(Debito.Grupo);
  v->addWidget(Credito.Grupo);
  for (const TPainelContabil* p : {&Debito, &Credito}) {
    // Each slot captures its own copy of the pointers, so it stays tied to its side. The dataset
    // that FormCreate sets later is still seen, since the copy shares the same Fonte.
    const TPainelContabil painel = *p;
    connect(painel.btnNovo, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, true); }));
    connect(painel.btnEditar, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, false); }));
    connect(painel.Grid, &QAbstractItemView::doubleClicked, this,
            Guarded([this, painel] { AbreConta(painel, false); }));
    connect(painel.btnExcluir, &QPushButton::clicked, this, Guarded([this, painel] {
              // With no dataset, a closed one or no rows, the button does nothing and asks
              // nothing.
              TDataSet* d = painel.Fonte->DataSet();
              if (d && d->Active() && !d->IsEmpty() && Confirm(SConfirmDelete))
                d->Delete();
            }));
  }
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int i) { RunGuarded([this, i] { PaginaMudou(i); }); });
  resize(640, 460);
}

TfdCCustoMD::~TfdCCustoMD()
{
  // Called here because in a base destructor virtual calls would no longer reach this class's
  // overrides.
  BeforeDestruction();
  if (fdCCustoMD == this)
    fdCCustoMD = nullptr;
}

void TfdCCustoMD::FormCreate()
{
  TfRAdCCusto::FormCreate();
  Contabil = GetDataModuleRef(Contabil);
  Debito.Fonte->SetDataSet(Contabil->qCCustoDeb);
  Credito.Fonte->SetDataSet(Contabil->qCCustoCred);
}

void TfdCCustoMD::DoDataChange(TField* Field)
{
  TfRAdCCusto::DoDataChange(Field);
  if (ContaGer)
    ContaGer->CampoMudou(Field);
}

void TfdCCustoMD::FormShow()
{
  TfRAdCCusto::FormShow();
  const bool integrado = IntegradoContabilidade();
  ContaGer->SetVisible(integrado);
  if (integrado)
    ContaGer->Prepara();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), integrado);
  // A form shown again without a close in between finds the flag set and does not activate the
  // datasets twice.
  if (integrado && !FQueriesAbertas) {
    ActivateDataSets({Contabil->qCCustoDeb, Contabil->qCCustoCred, Contabil->qCCustoRat});
    FQueriesAbertas = true;
  }
  PageCtrl->setCurrentWidget(tsIdentificacao);
  if (Modulo)
    Contabil->CarregaContabilidade(Modulo->CCusto);
  if (btnView)
    btnView->hide();
}

void TfdCCustoMD::FormClose(TCloseAction& Action)
{
  TfRAdCCusto::FormClose(Action);
  if (FQueriesAbertas && Contabil) {
    // Dropped before the datasets close, so that the same test in FormDestroy then finds nothing
    // left to do.
    FQueriesAbertas = false;
    DeactivateDataSets({Contabil->qCCustoDeb, Contabil->qCCustoCred, Contabil->qCCustoRat});
  }
}

void TfdCCustoMD::FormDestroy()
{
  if (FQueriesAbertas && Contabil) {
    FQueriesAbertas = false;
    DeactivateDataSets({Contabil->qCCustoDeb, Contabil->qCCustoCred, Contabil->qCCustoRat});
  }
  TfRAdCCusto::FormDestroy();
  if (Contabil)
    ReleaseDataModuleRef(Contabil);
  Contabil = nullptr;
}

void TfdCCustoMD::HabilitaContabilidade(bool Habilita)
{
  for (const TPainelContabil* p : {&Debito, &Credito})
    p->Grupo->setEnabled(Habilita);
}

void TfdCCustoMD::PaginaMudou(int Indice)
{
  if (PageCtrl->widget(Indice) != tsContabilidade || !Modulo)
    return;
  TDataSet* cc = static_cast<TDataSet*>(Modulo->CCusto);
  // Text still in an edit box is moved into the fields first, so the test below sees a code that
  // was typed but not yet saved.
  if (cc->State() == dsInsert || cc->State() == dsEdit)
    cc->UpdateRecord();
  if (cc->FieldByName(QStringLiteral("CODCCUSTO"))->AsString().trimmed().isEmpty()) {
    InfoDlg(QStringLiteral("Informe primeiro o código do Centro de Custo!"));
    // This fires the page change again; the nested call returns at the first test because the page
    // is no longer the accounting one.
    PageCtrl->setCurrentWidget(tsIdentificacao);
    return;
  }
  // A cost centre still being inserted keeps the page open with both panels disabled. They are
  // enabled by a later visit to the page once the row is saved.
  if (cc->State() == dsInsert) {
    InfoDlg(QStringLiteral("Salve o registro antes de informar a contabilidade"));
    HabilitaContabilidade(false);
    return;
  }
  HabilitaContabilidade(true);
}

void TfdCCustoMD::AbreConta(const TPainelContabil& Painel, bool Novo)
{
  TDataSet* contas = Painel.Fonte->DataSet();
  if (!contas || !contas->Active())
    return;
  if (!Novo && contas->IsEmpty())
    return;
  TfdContDlg* d = DialogoContabil();
  // Percentage mode, with the branch optional; the final 0 stands for the current company.
  d->Prepara(contas, Contabil->qCCustoRat, true, true, QStringLiteral("IDCCUSTOCONT"), false, QStringLiteral("TIPO"),
             0);
  d->cCODCCUSTO->SetReadOnly(true);
  d->pqCCustoReduzido->SetReadOnly(true);
  // Appended after Prepara, so the new row already meets the dialog's bindings and event handlers.
  if (Novo)
    contas->Append();
  d->ShowModal();
  // A row still being inserted or edited when the dialog returns was not saved and is dropped.
  if (contas->State() == dsInsert || contas->State() == dsEdit)
    contas->Cancel();
  // The dialog's destructor hands the datasets their own events back, and the next call starts
  // with a new dialog.
  delete d;
}

// ---------------------------------------------------------------------------

TfvCCustoMD::TfvCCustoMD(QWidget* Owner) : TfRAvCCusto(Owner) { SetName(QStringLiteral("fvCCustoMD")); }

TfvCCustoMD::~TfvCCustoMD()
{
  if (fvCCustoMD == this)
    fvCCustoMD = nullptr;
}

void TfvCCustoMD::NovoRegistro() { Tabela()->Append(); }

void TfvCCustoMD::AbreEdicao()
{
  TfQXSChild::ShowChildForm(TFormReference(fdCCustoMD), FormClassOf<TfdCCustoMD>(), false);
}
