/*
 * Extends the profile form with a page of approval rules, chosen by process and edited through a
 * grid and two combo boxes. The data module behind it, dmPermisMD, is created when the page is
 * first shown and removed by FechaCadastro; in between, its pointer tells the other methods
 * whether there are rules to look after. Saving, undoing and moving to another profile run the
 * inherited step first and then do the same for the rules, except that open rule rows are posted
 * before the save.
 */
#include "MDdPerfil.h"
#include "MDdmSecurity.h"
#include "MDdmPermis.h"
#include "MDParametros.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

TfdPerfilMD* fdPerfilMD = nullptr;
TfvPerfilMD* fvPerfilMD = nullptr;

TfvPerfilMD::TfvPerfilMD(QWidget* Owner) : TfvPerfil(Owner)
{
  // A static local is initialised once, so the pair is registered when the first of these forms is
  // built and not again for later ones. The comma expression turns the call into a value to
  // initialise with.
  static const bool registrado = (FormRegistry->RegisterPair(fvPerfilMD, fdPerfilMD), true);
  Q_UNUSED(registrado);
}

TfvPerfilMD::~TfvPerfilMD() = default;

TfdPerfilMD::TfdPerfilMD(QWidget* Owner) : TfdPerfil(Owner)
{
  SetName(QStringLiteral("fdPerfilMD"));
  // Stays without a dataset until the page is first shown. The grid and both combo boxes share it,
  // so they work on the same current rule.
  dsTmvPerfilProc = new TDataSource(this);
  tshAprovacao = NovaPagina("tshAprovacao", QStringLiteral("Aprovações"));
  tshAprovacao->setProperty("HelpContext", 5018);
  auto* lay = new QHBoxLayout(tshAprovacao);
  auto* esquerda = new QVBoxLayout;
  esquerda->addWidget(new QLabel(QStringLiteral("Processos:"), tshAprovacao));
  lbProcesso = new QListWidget(tshAprovacao);
  lbProcesso->setObjectName(QStringLiteral("lbProcesso"));
  lbProcesso->setMinimumWidth(200);
  esquerda->addWidget(lbProcesso, 1);
  lay->addLayout(esquerda);
  auto* direita = new QVBoxLayout;
  dbGridTmvPerfilProc = new TQXSDBGrid(tshAprovacao);
  dbGridTmvPerfilProc->setObjectName(QStringLiteral("dbGridTmvPerfilProc"));
  dbGridTmvPerfilProc->SetDataSource(dsTmvPerfilProc);
  dbGridTmvPerfilProc->AddColumn(QStringLiteral("CODTMV"), QStringLiteral("Tipo do Movimento"))->SetWidth(120);
  dbGridTmvPerfilProc->AddColumn(QStringLiteral("NOMETMV"), QStringLiteral("Nome Tipo Mov."))->SetWidth(180);
  dbGridTmvPerfilProc->AddColumn(QStringLiteral("CODFRMAPROVACAO"), QStringLiteral("Fórm. Aprovação"))->SetWidth(120);
  dbGridTmvPerfilProc->AddColumn(QStringLiteral("TITULOFORMULA"), QStringLiteral("Fórmula"))->SetWidth(180);
  direita->addWidget(dbGridTmvPerfilProc, 1);
  auto* editor = new QFormLayout;
  // Takes the member pointer by reference, so one call creates the combo box, binds it to its
  // field and adds its labelled row.
  auto combo = [&](TQXSDBComboBox*& C, const char* Nome, const char* Campo, const QString& Rotulo) {
    C = new TQXSDBComboBox(tshAprovacao);
    C->setObjectName(QString::fromLatin1(Nome));
    C->SetDataSource(dsTmvPerfilProc);
    C->SetDataField(QString::fromLatin1(Campo));
    editor->addRow(Rotulo, C);
  };
  combo(cbCODTMV, "cbCODTMV", "CODTMV", QStringLiteral("Tipo do Movimento:"));
  combo(cbCODFRMAPROVACAO, "cbCODFRMAPROVACAO", "CODFRMAPROVACAO", QStringLiteral("Fórm. Aprovação:"));
  direita->addLayout(editor);
  auto* botoes = new QHBoxLayout;
  btnIncluiAprov = AddButton(tshAprovacao, botoes, "btnIncluiAprov", QStringLiteral("Incluir"));
  btnAlterarAprov = AddButton(tshAprovacao, botoes, "btnAlterarAprov", QStringLiteral("Editar"));
  btnExcluiAprov = AddButton(tshAprovacao, botoes, "btnExcluiAprov", QStringLiteral("Excluir"));
  botoes->addStretch();
  direita->addLayout(botoes);
  lay->addLayout(direita, 1);

  auto acao = [this](TAction*& A, const char* Nome, const QString& Texto, QPushButton* Botao,
                     std::function<void()> Executa) {
    A = new TAction(this);
    A->SetName(QString::fromLatin1(Nome));
    A->SetCaption(Texto);
    // Executa is captured by value, because the parameter is gone when the action fires, long
    // after the constructor has ended.
    A->OnExecute = [Executa](TAction*) { Executa(); };
    SetControlAction(Botao, A);
  };
  acao(acnIncluiAprov, "acnIncluiAprov", QStringLiteral("Incluir"), btnIncluiAprov,
       [this] { acnIncluiAprovExecute(); });
  acao(acnAlterarAprov, "acnAlterarAprov", QStringLiteral("Editar"), btnAlterarAprov,
       [this] { acnAlterarAprovExecute(); });
  acao(acnExcluiAprov, "acnExcluiAprov", QStringLiteral("Excluir"), btnExcluiAprov,
       [this] { acnExcluiAprovExecute(); });
  acnAlterarAprov->SetEnabled(false);
  // Follows the current row and not the click, so the arrow keys change the process too. Changes
  // made by code would also arrive here, which is why the filling of the list blocks the signals.
  connect(lbProcesso, &QListWidget::currentRowChanged, this, Guarded([this] { lbProcessoClick(); }));
  SetControlOnClick(btnDesfazer, [this] { btnDesfazerClick(); });
}

TfdPerfilMD::~TfdPerfilMD() = default;

QString TfdPerfilMD::PerfilAtualMD() const
{
  // Gives an empty code while the security module is missing or its profile dataset is closed, so
  // callers need no test of their own.
  TDataSet* p = dmSecurity ? static_cast<TDataSet*>(dmSecurity->Perfil) : nullptr;
  return p && p->Active() ? p->FieldByName(QStringLiteral("CODPERFIL"))->AsString() : QString();
}

void TfdPerfilMD::PerfilEmEdicaoMD()
{
  // Called before a rule changes, so that the profile itself goes into edit along with it. A
  // profile already being edited or inserted is left alone.
  TDataSet* p = dmSecurity->Perfil;
  if (p->Active() && p->State() != dsEdit && p->State() != dsInsert)
    p->Edit();
}

void TfdPerfilMD::PageCtrlChange()
{
  TfdPerfil::PageCtrlChange();
  if (PageCtrl->currentWidget() == tshAprovacao)
    tshAprovacaoShow();
}

void TfdPerfilMD::tshAprovacaoShow()
{
  // The module's existence marks the page as prepared; coming back to the tab costs nothing and
  // keeps the chosen process. After FechaCadastro the next show builds it all again.
  if (dmPermisMD)
    return;
  dmPermisMD = new TdmPermisMD(this);
  dmPermisMD->AntesDeAlterar = [this] { PerfilEmEdicaoMD(); };
  dsTmvPerfilProc->SetDataSet(dmPermisMD->qTmvPerfilProc);
  dsTmvPerfilProc->OnStateChange = [this](TDataSource*) { RunGuarded([this] { DoStateChange(); }); };
  // Clearing and filling can move the current row, and each move would filter the rules before the
  // profile is opened.
  lbProcesso->blockSignals(true);
  lbProcesso->clear();
  TDataSet* processos = dmPermisMD->qProcesso;
  processos->Open();
  for (processos->First(); !processos->Eof(); processos->Next()) {
    auto* item = new QListWidgetItem(processos->FieldByName(QStringLiteral("NOMEPROCESSO"))->AsString(), lbProcesso);
    // lbProcessoClick reads the process id from here, so the list order and the visible name do
    // not matter.
    item->setData(Qt::UserRole, processos->FieldByName(QStringLiteral("IDPROCESSO"))->AsInteger());
  }
  lbProcesso->setCurrentRow(-1);
  lbProcesso->blockSignals(false);
  // no rule shows before a process is chosen
  dmPermisMD->FiltraProcesso(-1);
  dmPermisMD->AbrePerfil(PerfilAtualMD());
  // type codes only, no group codes
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // The length of the mask tells which codes are complete. With a mask six characters long,
  // "1.2.01" is offered and "1.2" is left out; without parameters or with an empty mask, 6 is
  // used.
  const int tamanho = par && !par->MascCodTipoMov().isEmpty() ? par->MascCodTipoMov().size() : 6;
  PickListTipos.clear();
  PickListFormulas.clear();
  // Without the TTMV table in the security database the list of types stays empty and its dataset
  // is not opened.
  if (ExisteTabela(BancoSeguranca(), QStringLiteral("TTMV"))) {
    TDataSet* tipos = dmPermisMD->qTmvLookUp;
    tipos->Open();
    for (tipos->First(); !tipos->Eof(); tipos->Next()) {
      const QString codigo = tipos->FieldByName(QStringLiteral("CODTMV"))->AsString();
      if (codigo.size() == tamanho)
        PickListTipos << codigo;
    }
  }
  TDataSet* formulas = dmPermisMD->qFormula;
  formulas->Open();
  for (formulas->First(); !formulas->Eof(); formulas->Next())
    PickListFormulas << formulas->FieldByName(QStringLiteral("CODIGO"))->AsString();
  cbCODTMV->SetItems(PickListTipos);
  cbCODFRMAPROVACAO->SetItems(PickListFormulas);
  dmPermisMD->qProcessoSemTMV->Open();
  dmPermisMD->qFormulProcSemTMV->Open();
}

void TfdPerfilMD::lbProcessoClick()
{
  if (!dmPermisMD)
    return;
  QListWidgetItem* item = lbProcesso->currentItem();
  // With no current item the filter gets -1, the same value used before the first choice, and no
  // rule is shown.
  dmPermisMD->FiltraProcesso(item ? item->data(Qt::UserRole).toInt() : -1);
}

void TfdPerfilMD::acnIncluiAprovExecute()
{
  // A new rule needs a chosen process; -1, the value without a choice, is refused here.
  if (!dmPermisMD || dmPermisMD->Processo < 0)
    throw Exception(QStringLiteral("Selecione um processo."));
  TDataSet* r = dmPermisMD->qTmvPerfilProc;
  // A rule still being typed is posted before the next one is added. If the post raises, the
  // append does not happen and the user stays on the unfinished rule.
  if (r->State() == dsEdit || r->State() == dsInsert)
    r->Post();
  r->Append();
}

void TfdPerfilMD::acnAlterarAprovExecute()
{
  // On an empty dataset nothing happens; there is no rule to put into edit.
  if (dmPermisMD && !dmPermisMD->qTmvPerfilProc->IsEmpty())
    dmPermisMD->qTmvPerfilProc->Edit();
}

void TfdPerfilMD::acnExcluiAprovExecute()
{
  if (dmPermisMD && !dmPermisMD->qTmvPerfilProc->IsEmpty())
    dmPermisMD->qTmvPerfilProc->Delete();
}

// Pending rules count as a change even when the profile's own fields were not touched.
bool TfdPerfilMD::IsModified() { return TfdPerfil::IsModified() || (dmPermisMD && dmPermisMD->RegrasPendentes()); }

void TfdPerfilMD::Commit()
{
  // a rule with empty fields is refused before anything is written
  if (dmPermisMD)
    for (TDataSet* q :
         {static_cast<TDataSet*>(dmPermisMD->qTmvPerfilProc), static_cast<TDataSet*>(dmPermisMD->qPerfilProcesso)})
      if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
        q->Post();
  // The order matters: the open rows were posted above, so a refusal there stops the save early;
  // then the profile is written, and its rules last.
  TfdPerfil::Commit();
  if (dmPermisMD)
    dmPermisMD->GravaRegras();
}

void TfdPerfilMD::btnDesfazerClick()
{
  TfdPerfil::btnDesfazerClick();
  if (dmPermisMD)
    dmPermisMD->DescartaRegras();
}

void TfdPerfilMD::AposMover()
{
  TfdPerfil::AposMover();
  // The rules are opened again only when the profile really changed, so a move that ends on the
  // same one leaves them as they are. During an insert they are not reopened.
  if (dmPermisMD && dmPermisMD->Perfil != PerfilAtualMD() && dmSecurity->Perfil->State() != dsInsert)
    dmPermisMD->AbrePerfil(PerfilAtualMD());
}

void TfdPerfilMD::DoStateChange()
{
  TfdPerfil::DoStateChange();
  if (!dmSecurity || !tshAprovacao)
    return;
  // The approvals tab is hidden while a new profile is being inserted and comes back when that
  // state ends.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tshAprovacao), dmSecurity->Perfil->State() != dsInsert);
}

void TfdPerfilMD::FechaCadastro()
{
  TfdPerfil::FechaCadastro();
  // The handler goes first, as detaching the dataset could fire it. The data source belongs to the
  // form and outlives the module, so it must let go of the dataset before the module is deleted.
  dsTmvPerfilProc->OnStateChange = nullptr;
  dsTmvPerfilProc->SetDataSet(nullptr);
  if (dmPermisMD) {
    // Rules not saved by now are dropped. The null pointer then turns the other methods' rule
    // steps off and lets the next show of the page start afresh.
    dmPermisMD->DescartaRegras();
    delete dmPermisMD;
    dmPermisMD = nullptr;
  }
}
