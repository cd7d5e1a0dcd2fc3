// The profile registry: list, edit form with the field and menu rights trees, and the
// copy dialog.
#include "PLdPerfil.h"
#include "QXSMDI.h"
#include "SegIcones.h"
#include "GRdPermissRel.h"
#include "PLPermissoes.h"
#include "PLmPlenorb.h"
#include "PLmSecurity.h"
#include "PLrPermissoes.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSCrypto.h"
#include "QXSFormRegistry.h"
#include "QXSMidas.h"
#include "UserAutz.h"
#include "DlgFiltro.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

TfvPerfil* fvPerfil = nullptr;
TfdPerfil* fdPerfil = nullptr;

namespace {

// Node data of the trees.
enum : int {
  kPfTabela = Qt::UserRole + 1,
  kPfColuna,
  kPfDescricao,
  // Set on a table node once its columns have been read, so they are fetched only once.
  kPfCarregado,
  // Marks unsaved rights. In the field tree it sits on the table node, since a table is rewritten
  // whole; in the menu tree it sits on the changed node itself.
  kPfAlterado,
  kPfConsultar,
  kPfAlterar,
  // The menu code, stored as TAGMENU. A menu item and the security actions beneath it share one
  // code.
  kPfCodigo,
  // Position of the node's character in the PERMISSOES text of its code; the menu item itself uses
  // 0.
  kPfIndice,
  kPfPermitido,
};

// A role that was not set on the node reads as false, so unmarked nodes need no initial value.
bool PfFlag(const QTreeWidgetItem* I, int Papel) { return I->data(0, Papel).toBool(); }

// The statement's parameters for a system's tables and columns in GCAMPOS.
QVariantList PfAplicacoes(const QString& Sistema)
{
  // APLICACOES is searched as a list separated by semicolons. For a system X the patterns find it
  // between two others ("A;X;B"), at the start ("X;B") and alone ("X"). Their order must follow
  // the statement's placeholders.
  return {QStringLiteral("%;") + Sistema + QStringLiteral(";%"), Sistema + QStringLiteral(";%"), Sistema};
}

// Needs dmSecurity to exist already; there is no null test here.
TDatabase* PfBanco() { return dmSecurity->Perfil->Database(); }

}  // namespace

// ---------------------------------------------------------------------------------------
// List

TfvPerfil::TfvPerfil(QWidget* Owner)
    : TfvSegCadastro(Owner, QStringLiteral("Perfis de usuários"), QStringLiteral("GPERFIL"))
{
  // Runs once, on the first construction, so later lists do not register the same pair again.
  static const bool registrado = (FormRegistry->RegisterPair(fvPerfil, fdPerfil), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvPerfil"));
  SetCaption(QStringLiteral("Perfis de usuários"));
  Tag = 100017;
  HelpContext = 30078;
  Grid->AddColumn(QStringLiteral("CODPERFIL"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  Grid->AddColumn(QStringLiteral("STATUS"), QStringLiteral("Ativo"))->SimNao = true;
  btnCopyPerfil = NovoBotao("btnCopyPerfil", QStringLiteral("Copiar"), QStringLiteral("Copiar Perfil"));
  btnReportPermis =
      NovoBotao("btnReportPermis", QStringLiteral("Permissões"), QStringLiteral("Relatório de permissões dos Perfis"));
  connect(btnCopyPerfil, &QToolButton::clicked, this, Guarded([this] { btnCopyPerfilClick(); }));
  connect(btnReportPermis, &QToolButton::clicked, this, Guarded([this] { btnReportPermisClick(); }));
}

TfvPerfil::~TfvPerfil() = default;

void TfvPerfil::Filtra(const QString& Clausula) { dmSecurity->FiltraPerfis(Clausula); }

void TfvPerfil::FormCreate()
{
  // These settings come before the base FormCreate so that it already finds them. A supervisor is
  // freed from the field rights; anyone else can neither insert nor delete profiles.
  if (QXSApplication()->IsSupervisor()) {
    Tag = 0;
    ApplyFieldRights = false;
  } else {
    CanInsert = false;
    CanDelete = false;
  }
  TfQXSView::FormCreate();
  // Makes the security module before its data set is bound to the list on the next line.
  CriaDmSecurity();
  dsChild->SetDataSet(dmSecurity->Perfil);
  SetMainDataSource(dsChild);
  if (!dmSecurity->Perfil->Active())
    dmSecurity->Perfil->Open();
  btnReportPermis->setEnabled(QXSApplication()->IsSupervisor());
}

void TfvPerfil::btnCopyPerfilClick()
{
  TDataSet* p = dmSecurity->Perfil;
  // With no current profile there is nothing to copy from, so the click does nothing.
  if (!p->Active() || p->IsEmpty())
    return;
  const QString origem = p->FieldByName(QStringLiteral("CODPERFIL"))->AsString();
  bool novo = true;
  QString codigo, descricao;
  // The dialog fills the last three arguments only when it is accepted; on cancel nothing has been
  // copied.
  if (!TPerfilCopy::Executa(origem, p->FieldByName(QStringLiteral("NOME"))->AsString(), novo, codigo, descricao))
    return;
  TCopyPermissions copia(PfBanco());
  // A new destination is created with its description and takes the rights along; existing
  // destinations receive the rights only.
  if (novo)
    copia.CopiaPerfil(origem, codigo, {}, descricao);
  else
    copia.CopiaPermissoesPerfil(origem, codigo, {});
  ReabreNaCopia(p, QStringLiteral("CODPERFIL"), codigo);
  ShowMessage(QStringLiteral("Cópia de Perfil realizada com sucesso!"));
}

void TfvPerfil::btnReportPermisClick() { ImprimeRelatorioPermissoes(TituloPermPerfil(), LinhasPermPerfil(Condicao())); }

// ---------------------------------------------------------------------------------------
// Edit form

TfdPerfil::TfdPerfil(QWidget* Owner) : TfdSegCadastro(Owner)
{
  SetName(QStringLiteral("fdPerfil"));
  SetCaption(QStringLiteral("Perfil"));
  resize(720, 560);

  PageIdentificacao = NovaPagina("PageIdentificacao", QStringLiteral("Identificação"));
  auto* form = new QFormLayout(PageIdentificacao);
  eCODPERFIL = new TQXSDBEdit(PageIdentificacao);
  eCODPERFIL->setObjectName(QStringLiteral("eCODPERFIL"));
  eCODPERFIL->SetDataSource(dsChild);
  eCODPERFIL->SetDataField(QStringLiteral("CODPERFIL"));
  form->addRow(QStringLiteral("Código:"), eCODPERFIL);
  eNOME = new TQXSDBEdit(PageIdentificacao);
  eNOME->setObjectName(QStringLiteral("eNOME"));
  eNOME->SetDataSource(dsChild);
  eNOME->SetDataField(QStringLiteral("NOME"));
  form->addRow(QStringLiteral("Nome:"), eNOME);
  cSTATUS = new TQXSDBCheckBox(PageIdentificacao);
  cSTATUS->setObjectName(QStringLiteral("cSTATUS"));
  cSTATUS->SetCaption(QStringLiteral("Ativo"));
  cSTATUS->ValueChecked = QStringLiteral("1");
  cSTATUS->ValueUnchecked = QStringLiteral("0");
  cSTATUS->SetDataSource(dsChild);
  cSTATUS->SetDataField(QStringLiteral("STATUS"));
  form->addRow(QString(), cSTATUS);

  // --- field rights
  PageCampos = NovaPagina("PageCampos", QStringLiteral("Acesso a Campos"));
  auto* sub = new QTabWidget(PageCampos);
  sub->setObjectName(QStringLiteral("PageCtrlCampos"));
  (new QVBoxLayout(PageCampos))->addWidget(sub);
  auto* permissoes = new QWidget;
  sub->addTab(permissoes, QStringLiteral("Permissões"));
  auto* linha = new QHBoxLayout(permissoes);
  TreeCampos = new QTreeWidget(permissoes);
  TreeCampos->setObjectName(QStringLiteral("TreeCampos"));
  TreeCampos->setHeaderHidden(true);
  // The tree keeps itself sorted by name, which is why the query for the columns needs no ORDER
  // BY.
  TreeCampos->setSortingEnabled(true);
  TreeCampos->sortByColumn(0, Qt::AscendingOrder);
  linha->addWidget(TreeCampos, 1);
  auto* grupo = new QGroupBox(QStringLiteral("Permissões"), permissoes);
  grupo->setObjectName(QStringLiteral("gbPermissoes"));
  grupo->setMinimumWidth(240);
  auto* gl = new QVBoxLayout(grupo);
  lTabela = new QLabel(grupo);
  lCampo = new QLabel(grupo);
  lDescricao = new QLabel(grupo);
  lDescricao->setWordWrap(true);
  cPodeConsultar = new QCheckBox(QStringLiteral("Pode Consultar"), grupo);
  cPodeConsultar->setObjectName(QStringLiteral("cPodeConsultar"));
  cPodeAlterar = new QCheckBox(QStringLiteral("Pode Alterar"), grupo);
  cPodeAlterar->setObjectName(QStringLiteral("cPodeAlterar"));
  for (QWidget* w : {static_cast<QWidget*>(lTabela), static_cast<QWidget*>(lCampo), static_cast<QWidget*>(lDescricao),
                     static_cast<QWidget*>(cPodeConsultar), static_cast<QWidget*>(cPodeAlterar)})
    gl->addWidget(w);
  gl->addStretch();
  linha->addWidget(grupo);
  auto* restricoes = new QWidget;
  sub->addTab(restricoes, QStringLiteral("Restrições"));
  GridRestricoes = new TQXSDBGrid(restricoes);
  GridRestricoes->setObjectName(QStringLiteral("GridRestricoes"));
  (new QVBoxLayout(restricoes))->addWidget(GridRestricoes);
  connect(sub, &QTabWidget::currentChanged, this, Guarded([this, sub] {
            // the restrictions are read while their page shows
            TDataSet* r = dmSecurity->RestricoesCampos;
            // Index 1 is the restrictions page. The tree's pending rights are written before the
            // data set is opened, so the list shows them; closing first forces a fresh read.
            if (sub->currentIndex() == 1) {
              GravaDireitosCampos();
              r->Close();
              r->Open();
            } else {
              r->Close();
            }
          }));

  // --- menu rights
  PageMenus = NovaPagina("PageMenus", QStringLiteral("Acesso a Menus"));
  auto* ml = new QVBoxLayout(PageMenus);
  auto* botoes = new QHBoxLayout;
  auto botao = [&](QPushButton*& B, const char* Nome, const QString& Texto) {
    B = new QPushButton(Texto, PageMenus);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setToolTip(QStringLiteral("Dê um duplo click no item para habilitar/desabilitar"));
    botoes->addWidget(B);
  };
  botao(btnPermitir, "btnPermitir", QStringLiteral("Permitir Acesso"));
  botao(btnProibir, "btnProibir", QStringLiteral("Proibir Acesso"));
  botao(btnExpandir, "btnExpandir", QStringLiteral("Expandir Tudo"));
  botao(btnEncolher, "btnEncolher", QStringLiteral("Encolher Tudo"));
  botoes->addStretch();
  ml->addLayout(botoes);
  TreeMenus = new QTreeWidget(PageMenus);
  TreeMenus->setObjectName(QStringLiteral("TreeMenus"));
  TreeMenus->setHeaderHidden(true);
  ml->addWidget(TreeMenus, 1);

  // --- report-group levels
  PageRelatorios = NovaPagina("PageRelatorios", QStringLiteral("Acesso a Relatórios/Planilhas"));
  auto* rl = new QVBoxLayout(PageRelatorios);
  auto* rb = new QHBoxLayout;
  auto botaoRel = [&](QPushButton*& B, const char* Nome, const QString& Texto, const QString& Dica) {
    B = new QPushButton(Texto, PageRelatorios);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setToolTip(Dica);
    rb->addWidget(B);
  };
  botaoRel(btnInserirRel, "btnInserirRel", QStringLiteral("Inserir"),
           QStringLiteral("Inserir Níveis de Permissão por grupo"));
  botaoRel(btnAlterarRel, "btnAlterarRel", QStringLiteral("Alterar"),
           QStringLiteral("Alterar Níveis de Permissão por grupo"));
  botaoRel(btnExcluirRel, "btnExcluirRel", QStringLiteral("Excluir"),
           QStringLiteral("Excluir Nível de Permissão por grupo"));
  botaoRel(btnGrupoDoc, "btnGrupoDoc", QStringLiteral("Grupos"), QStringLiteral("Grupos"));
  botaoRel(bRefresh, "bRefresh", QStringLiteral("Atualizar Visão"), QStringLiteral("Atualizar Visão"));
  rb->addStretch();
  rl->addLayout(rb);
  GridPermisRel = new TQXSDBGrid(PageRelatorios);
  GridPermisRel->setObjectName(QStringLiteral("GridPermisRel"));
  rl->addWidget(GridPermisRel);
  connect(btnInserirRel, &QPushButton::clicked, this, Guarded([] { TfdPermissRel::Edita(true); }));
  connect(btnAlterarRel, &QPushButton::clicked, this, Guarded([] { TfdPermissRel::Edita(false); }));
  connect(btnExcluirRel, &QPushButton::clicked, this, Guarded([] {
            TDataSet* r = dmSecurity->PermissRel;
            // Deletes only with an open, non-empty data set and after confirmation, because there
            // may be no level to delete.
            if (r->Active() && !r->IsEmpty() &&
                MessageDlg(QStringLiteral("Confirma a exclusão ?"), mtConfirmation, mbYes | mbNo) == mrYes)
              r->Delete();
          }));
  // the report groups' list, as a child window
  connect(btnGrupoDoc, &QPushButton::clicked, this,
          Guarded([] { TfQXSMDI::RunTarget(QStringLiteral("TfvGrupoDoc")); }));
  connect(bRefresh, &QPushButton::clicked, this, Guarded([] {
            // The groups are reopened before the levels, whose grid has a LOOKGRUPO column, so
            // that new group names are there when the levels are read.
            dmSecurity->LookGrupoRel->Close();
            dmSecurity->LookGrupoRel->Open();
            dmSecurity->PermissRel->Close();
            dmSecurity->PermissRel->Open();
          }));

  TreeCampos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeCampos, &QTreeWidget::customContextMenuRequested, this,
          Guarded([this](const QPoint& P) { popAcCamposPopup(TreeCampos->viewport()->mapToGlobal(P)); }));
  // Columns are read when a table is first opened, not when the tree is built, which keeps the
  // first display short.
  connect(TreeCampos, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* I) { CarregaColunas(I); }));
  connect(TreeCampos, &QTreeWidget::currentItemChanged, this, Guarded([this] { TreeCamposChange(); }));
  // clicked reports the user's own clicks and not setCheckState, so refreshing the boxes from the
  // tree does not come back as a change of rights.
  connect(cPodeConsultar, &QCheckBox::clicked, this, Guarded([this] { cCanReadWriteClick(cPodeConsultar); }));
  connect(cPodeAlterar, &QCheckBox::clicked, this, Guarded([this] { cCanReadWriteClick(cPodeAlterar); }));
  connect(btnPermitir, &QPushButton::clicked, this, Guarded([this] { btnEnableClick(true); }));
  connect(btnProibir, &QPushButton::clicked, this, Guarded([this] { btnEnableClick(false); }));
  connect(btnExpandir, &QPushButton::clicked, this, Guarded([this] { btnExpandCollapseClick(true); }));
  connect(btnEncolher, &QPushButton::clicked, this, Guarded([this] { btnExpandCollapseClick(false); }));
  SetControlOnClick(btnDesfazer, [this] { btnDesfazerClick(); });
}

TfdPerfil::~TfdPerfil() = default;

TDataSet* TfdPerfil::Principal() const { return dmSecurity->Perfil; }

// Runs the same loading as a page change, so the visible page follows the profile now current.
void TfdPerfil::AposMover() { PageCtrlChange(); }

void TfdPerfil::FormCreate()
{
  TfdSegCadastro::FormCreate();
  // Both data sources have the form as owner and are freed with it, while the data sets stay with
  // the security module.
  auto* restricoes = new TDataSource(this);
  restricoes->SetDataSet(dmSecurity->RestricoesCampos);
  GridRestricoes->SetDataSource(restricoes);
  GridRestricoes->AddColumn(QStringLiteral("CALCCONSULTAR"), QStringLiteral("Consulta"));
  GridRestricoes->AddColumn(QStringLiteral("CALCALTERAR"), QStringLiteral("Alteração"));
  GridRestricoes->AddColumn(QStringLiteral("TABELA"), QStringLiteral("Tabela"));
  GridRestricoes->AddColumn(QStringLiteral("COLUNA"), QStringLiteral("Coluna"));
  GridRestricoes->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  auto* niveis = new TDataSource(this);
  niveis->SetDataSet(dmSecurity->PermissRel);
  GridPermisRel->SetDataSource(niveis);
  GridPermisRel->AddColumn(QStringLiteral("LOOKGRUPO"), QStringLiteral("Grupo"));
  GridPermisRel->AddColumn(QStringLiteral("NIVELEMISSAO"), QStringLiteral("Nível de Emissão"));
  GridPermisRel->AddColumn(QStringLiteral("NIVELALTERACAO"), QStringLiteral("Nível de Alteração"));
  PageCtrl->setCurrentWidget(PageIdentificacao);
}

void TfdPerfil::FormShow()
{
  TfQXSEdit::FormShow();
  // outside supervision the rights are only shown; no user name is special
  FSomenteLeitura = !QXSApplication()->IsSupervisor();
  const bool leitura = FSomenteLeitura;
  // The group box is found by the object name given in the constructor. If that name changed,
  // findChild would return null and the loop would call setEnabled on it.
  for (QWidget* w :
       {PageIdentificacao, findChild<QWidget*>(QStringLiteral("gbPermissoes")), static_cast<QWidget*>(btnPermitir),
        static_cast<QWidget*>(btnProibir), static_cast<QWidget*>(btnExpandir), static_cast<QWidget*>(btnEncolher),
        static_cast<QWidget*>(btnInserirRel), static_cast<QWidget*>(btnAlterarRel),
        static_cast<QWidget*>(btnExcluirRel), static_cast<QWidget*>(bRefresh)})
    w->setEnabled(!leitura);
  if (leitura) {
    // Disabled controls do not cover the trees, which stay usable for browsing, so their context
    // menus are taken away separately.
    TreeCampos->setContextMenuPolicy(Qt::NoContextMenu);
    TreeMenus->setContextMenuPolicy(Qt::NoContextMenu);
    GridPermisRel->SetDataSource(nullptr);
  }
  // Called again now that FSomenteLeitura is known, so the identification page is locked from the
  // first display.
  DoStateChange();
}

void TfdPerfil::FechaCadastro()
{
  // The module may already be gone when the form closes, hence the test before its data sets are
  // closed.
  if (dmSecurity) {
    dmSecurity->RestricoesCampos->Close();
    dmSecurity->PermissRel->Close();
  }
}

QString TfdPerfil::PerfilAtual() const
{
  TDataSet* p = dmSecurity->Perfil;
  // Gives an empty code while the data set is closed, so callers can compare it without opening
  // anything.
  return p->Active() ? p->FieldByName(QStringLiteral("CODPERFIL"))->AsString() : QString();
}

void TfdPerfil::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* p = dmSecurity ? static_cast<TDataSet*>(dmSecurity->Perfil) : nullptr;
  const bool inserindo = p && p->State() == dsInsert;
  // The rights pages are hidden during an insert, since rights are stored under the code of a
  // profile that has not been saved yet.
  for (QWidget* w : {PageCampos, PageMenus, PageRelatorios})
    PageCtrl->setTabVisible(PageCtrl->indexOf(w), !inserindo);
  // The code can be typed only in a new profile: the rights tables refer to it, and a change would
  // detach the rows stored under the old one.
  eCODPERFIL->SetReadOnly(!inserindo);
  // the base form enables the pages again at every change
  if (FSomenteLeitura)
    PageIdentificacao->setEnabled(false);
}

void TfdPerfil::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (FSomenteLeitura)
    PageIdentificacao->setEnabled(false);
}

void TfdPerfil::PageCtrlChange()
{
  QWidget* atual = PageCtrl->currentWidget();
  TDataSet* p = dmSecurity->Perfil;
  // The rights are keyed by CODPERFIL, so a new profile is posted before a page that reads or
  // writes them is used.
  if (atual != PageIdentificacao && p->State() == dsInsert)
    p->Post();
  if (atual == PageCampos) {
    // The tree has to exist before the rights are read, because LeDireitosCampos returns at once
    // on an empty one. Building happens once; the rights are read again when the profile has
    // changed.
    CarregaCampos();
    LeDireitosCampos();
  } else if (atual == PageMenus) {
    // Same order as for the fields: first the nodes, then the rights painted on them.
    CarregaMenus();
    LeDireitosMenus();
  } else if (atual == PageRelatorios) {
    dmSecurity->PermissRel->Close();
    dmSecurity->PermissRel->Open();
  }
}

// Ticks in the trees are not fields of the record, so the handlers call this to put the profile
// into edit. An insert or edit under way is kept.
void TfdPerfil::PerfilEmEdicao()
{
  TDataSet* p = dmSecurity->Perfil;
  if (p->State() != dsEdit && p->State() != dsInsert)
    p->Edit();
}

// --- field tree

void TfdPerfil::CarregaCampos()
{
  // The tables do not depend on the profile, so the tree is built once and later calls return
  // here.
  if (TreeCampos->topLevelItemCount() > 0)
    return;
  TreeCampos->setUpdatesEnabled(false);
  ForEachSQLRecordDB(PfBanco(),
                     QStringLiteral("SELECT * FROM GCAMPOS WHERE COLUNA = '#' AND (APLICACOES LIKE :1 OR APLICACOES "
                                    "LIKE :2 OR APLICACOES = :3) ORDER BY TABELA, COLUNA"),
                     PfAplicacoes(QXSApplication()->GetCodSistema()), [&](TDataSet* D) {
                       auto* t =
                           new QTreeWidgetItem(TreeCampos, {D->FieldByName(QStringLiteral("TABELA"))->AsString()});
                       // Rows with COLUNA '#' describe a table and become the top level; the other
                       // rows become its columns in CarregaColunas.
                       t->setData(0, kPfTabela, D->FieldByName(QStringLiteral("TABELA"))->AsString());
                       t->setData(0, kPfColuna, QStringLiteral("*"));
                       t->setData(0, kPfDescricao, D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
                       // A table node's own flags stay true. Its real state is worked out from its
                       // columns in TreeCamposChange.
                       t->setData(0, kPfConsultar, true);
                       t->setData(0, kPfAlterar, true);
                       t->setIcon(0, SegIcone(siTabela));
                       new QTreeWidgetItem(t);  // expandable until its columns are read
                     });
  TreeCampos->setUpdatesEnabled(true);
  // Selecting the first table runs TreeCamposChange, which reads the columns of that table
  // straight away.
  if (TreeCampos->topLevelItemCount() > 0)
    TreeCampos->setCurrentItem(TreeCampos->topLevelItem(0));
}

void TfdPerfil::CarregaColunas(QTreeWidgetItem* Tabela)
{
  // Leaves at once for a null item, for a column node and for a table whose columns are already
  // there, so it can be called freely from both expansion and selection.
  if (!Tabela || Tabela->parent() || PfFlag(Tabela, kPfCarregado))
    return;
  // Removes the empty child that only made the node expandable. takeChildren detaches it without
  // freeing it, so it is deleted here.
  qDeleteAll(Tabela->takeChildren());
  const QString tabela = Tabela->data(0, kPfTabela).toString();
  ForEachSQLRecordDB(PfBanco(),
                     QStringLiteral("SELECT * FROM GCAMPOS WHERE TABELA = :1 AND COLUNA <> '#' AND (APLICACOES LIKE :2 "
                                    "OR APLICACOES LIKE :3 OR APLICACOES = :4)"),
                     QVariantList{tabela} + PfAplicacoes(QXSApplication()->GetCodSistema()), [&](TDataSet* D) {
                       const QString coluna = D->FieldByName(QStringLiteral("COLUNA"))->AsString();
                       auto* c = new QTreeWidgetItem(Tabela, {coluna});
                       c->setData(0, kPfTabela, tabela);
                       c->setData(0, kPfColuna, coluna);
                       c->setData(0, kPfDescricao, D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
                       c->setData(0, kPfConsultar, true);
                       c->setData(0, kPfAlterar, true);
                     });
  Tabela->setData(0, kPfCarregado, true);
  // Replaces the default flags set above with the rights of the current profile.
  LeDireitosTabela(Tabela);
}

// GAUTZTAB lists restrictions. A column without a row may be both consulted and changed, which
// mirrors GravaDireitosCampos leaving such columns out.
void TfdPerfil::LeDireitosTabela(QTreeWidgetItem* Tabela)
{
  QHash<QString, QPair<bool, bool>> direitos;
  ForEachSQLRecordDB(
      PfBanco(),
      QStringLiteral("SELECT COLUNA,INDPODECONSULTAR,INDPODEALTERAR FROM GAUTZTAB(nolock) WHERE "
                     "CODSISTEMA = :1 AND CODPERFIL = :2 AND TABELA = :3 AND COLUNA <> '#'"),
      {QXSApplication()->GetCodSistema(), PerfilAtual(), Tabela->data(0, kPfTabela)}, [&](TDataSet* D) {
        // Anything other than T, in either case, counts as no right.
        direitos.insert(D->FieldByName(QStringLiteral("COLUNA"))->AsString(),
                        {D->FieldByName(QStringLiteral("INDPODECONSULTAR"))->AsString().toUpper() == QLatin1String("T"),
                         D->FieldByName(QStringLiteral("INDPODEALTERAR"))->AsString().toUpper() == QLatin1String("T")});
      });
  for (int i = 0; i < Tabela->childCount(); ++i) {
    QTreeWidgetItem* c = Tabela->child(i);
    const auto d = direitos.value(c->data(0, kPfColuna).toString(), {true, true});
    c->setData(0, kPfConsultar, d.first);
    c->setData(0, kPfAlterar, d.second);
    IconeCampo(c);
  }
  // The flags now match the database, so the mark goes; ticks not yet saved for this table are
  // dropped by the reading.
  Tabela->setData(0, kPfAlterado, false);
}

void TfdPerfil::IconeCampo(QTreeWidgetItem* Item)
{
  if (!Item->parent()) {
    Item->setIcon(0, SegIcone(siTabela));
    return;
  }
  // The two flags give four looks. A column that can be consulted but not changed, for instance,
  // gets siCampoConsulta, dark blue and italics; without consultation the name is grey and struck
  // out.
  const bool ver = PfFlag(Item, kPfConsultar), mudar = PfFlag(Item, kPfAlterar);
  Item->setIcon(0, SegIcone(ver ? (mudar ? siCampoTudo : siCampoConsulta) : (mudar ? siCampoSoAltera : siCampoNada)));
  Item->setText(1, QString());
  Item->setForeground(0, ver ? (mudar ? QColor(Qt::black) : QColor(Qt::darkBlue)) : QColor(Qt::gray));
  QFont f = Item->font(0);
  f.setStrikeOut(!ver);
  f.setItalic(ver && !mudar);
  Item->setFont(0, f);
}

void TfdPerfil::LeDireitosCampos(bool Forca)
{
  // Skips the queries while the tree already shows this profile. Forca overrides that for an undo,
  // where the profile is the same but the flags must be read again.
  if (TreeCampos->topLevelItemCount() == 0 || (!Forca && PerfilAtual() == FPerfilCampos))
    return;
  // Only tables with their columns read need refreshing. The others fetch the rights of the then
  // current profile when CarregaColunas runs.
  for (int i = 0; i < TreeCampos->topLevelItemCount(); ++i)
    if (PfFlag(TreeCampos->topLevelItem(i), kPfCarregado))
      LeDireitosTabela(TreeCampos->topLevelItem(i));
  FPerfilCampos = PerfilAtual();
  // The selected node may have new flags, so the check boxes beside the tree are brought up to
  // date.
  TreeCamposChange();
}

// Selects a node by name and returns it; an empty Coluna means the table itself. Returns null,
// with the selection unchanged by the search, when the table or the column is not found.
QTreeWidgetItem* TfdPerfil::SelecionaCampo(const QString& Tabela, const QString& Coluna)
{
  CarregaCampos();
  for (int i = 0; i < TreeCampos->topLevelItemCount(); ++i) {
    QTreeWidgetItem* t = TreeCampos->topLevelItem(i);
    if (t->data(0, kPfTabela).toString() != Tabela)
      continue;
    // Column nodes do not exist until they are read, so this must precede the search among the
    // children.
    CarregaColunas(t);
    QTreeWidgetItem* alvo = Coluna.isEmpty() ? t : nullptr;
    for (int j = 0; !alvo && j < t->childCount(); ++j)
      if (t->child(j)->data(0, kPfColuna).toString() == Coluna)
        alvo = t->child(j);
    if (alvo)
      TreeCampos->setCurrentItem(alvo);
    return alvo;
  }
  return nullptr;
}

void TfdPerfil::TreeCamposChange()
{
  QTreeWidgetItem* item = TreeCampos->currentItem();
  if (!item)
    return;
  // Selecting a table reads its columns even if it was not expanded; the state of the boxes below
  // is counted from them.
  if (!item->parent())
    CarregaColunas(item);
  lTabela->setText(QStringLiteral("Tabela: ") + item->data(0, kPfTabela).toString());
  lCampo->setText(QStringLiteral("Campo: ") + item->data(0, kPfColuna).toString());
  lDescricao->setText(QStringLiteral("Descrição: ") + item->data(0, kPfDescricao).toString());
  // cCanReadWriteClick returns while this is set, so filling the boxes cannot change the rights.
  FAtualizando = true;
  auto estado = [&](int Papel) {
    if (item->parent())
      return PfFlag(item, Papel) ? Qt::Checked : Qt::Unchecked;
    int marcados = 0;
    for (int i = 0; i < item->childCount(); ++i)
      marcados += PfFlag(item->child(i), Papel) ? 1 : 0;
    // For a table with 3 columns, 3 flags give Checked, 0 give Unchecked and 1 or 2 give
    // PartiallyChecked. A table with no columns gives Checked, because 0 equals its child count.
    return marcados == item->childCount() ? Qt::Checked : marcados == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
  };
  for (auto [caixa, papel] : {std::pair{cPodeConsultar, int(kPfConsultar)}, std::pair{cPodeAlterar, int(kPfAlterar)}}) {
    const Qt::CheckState s = estado(papel);
    // The third state is allowed only while the columns really differ; otherwise a click just
    // switches between ticked and unticked.
    caixa->setTristate(s == Qt::PartiallyChecked);
    caixa->setCheckState(s);
  }
  FAtualizando = false;
  // Changing requires consulting, so the second box is usable only if the first is not clear. The
  // test of the first box's enabling also covers the read-only form, whose group box is disabled.
  cPodeAlterar->setEnabled(cPodeConsultar->isEnabled() && cPodeConsultar->checkState() != Qt::Unchecked);
}

void TfdPerfil::cCanReadWriteClick(QCheckBox* Sender)
{
  if (FAtualizando)
    return;
  QTreeWidgetItem* item = TreeCampos->currentItem();
  if (!item)
    return;
  // a click on a mixed box settles it
  for (QCheckBox* c : {cPodeConsultar, cPodeAlterar})
    if (c->checkState() == Qt::PartiallyChecked && c == Sender)
      c->setCheckState(Qt::Checked);
  Sender->setTristate(false);
  // A column that cannot be consulted cannot be changed either, so clearing the first box clears
  // the second.
  if (cPodeConsultar->checkState() == Qt::Unchecked)
    cPodeAlterar->setCheckState(Qt::Unchecked);
  cPodeAlterar->setEnabled(cPodeConsultar->checkState() != Qt::Unchecked);
  const bool ver = cPodeConsultar->checkState() == Qt::Checked;
  const bool mudar = cPodeAlterar->checkState() == Qt::Checked;
  // On a column the click affects that column; on a table it affects all of its columns, which is
  // how a whole table is granted or restricted at once.
  QList<QTreeWidgetItem*> colunas;
  if (item->parent())
    colunas << item;
  else
    for (int i = 0; i < item->childCount(); ++i)
      colunas << item->child(i);
  for (QTreeWidgetItem* c : colunas) {
    // Only the clicked right is written. Granting consultation on a table therefore keeps the
    // different change flags of its columns; withdrawing it clears them.
    if (Sender == cPodeConsultar) {
      c->setData(0, kPfConsultar, ver);
      if (!ver)
        c->setData(0, kPfAlterar, false);
    } else {
      c->setData(0, kPfAlterar, mudar);
    }
    IconeCampo(c);
  }
  (item->parent() ? item->parent() : item)->setData(0, kPfAlterado, true);
  PerfilEmEdicao();
}

void TfdPerfil::popAcCamposPopup(const QPoint& Onde)
{
  QTreeWidgetItem* item = TreeCampos->currentItem();
  // The box is disabled in a read-only form, so the menu does not open there.
  if (!item || !cPodeConsultar->isEnabled())
    return;
  // a table node's own flags stay set: both items ticked, the last two hidden
  const bool ver = PfFlag(item, kPfConsultar), mudar = PfFlag(item, kPfAlterar);
  QMenu menu;
  QAction* consultar = menu.addAction(QStringLiteral("Pode Consultar"));
  consultar->setCheckable(true);
  consultar->setChecked(ver);
  QAction* alterar = menu.addAction(QStringLiteral("Pode Alterar"));
  alterar->setCheckable(true);
  alterar->setChecked(mudar);
  alterar->setEnabled(ver);
  QAction* ambos = nullptr;
  // Granting both in one step is offered only when the node has neither right.
  if (!ver && !mudar) {
    menu.addSeparator();
    ambos = menu.addAction(QStringLiteral("Pode Consultar e Alterar"));
  }
  QAction* escolha = menu.exec(Onde);
  if (!escolha)
    return;
  // Turns the chosen entry into the number mnuAcCamposClick expects: 0 for consulting, 1 for
  // changing, 2 for both.
  mnuAcCamposClick(escolha == consultar ? 0 : escolha == alterar ? 1 : escolha == ambos ? 2 : -1);
}

void TfdPerfil::mnuAcCamposClick(int Item)
{
  // Items 0 and 1 toggle their right, and a mixed box becomes ticked; item 2 grants without
  // toggling. For item 2 consulting goes first, because the handler clears the change box while
  // consulting is off.
  if (Item == 0 || Item == 2) {
    cPodeConsultar->setCheckState(cPodeConsultar->checkState() == Qt::Checked && Item == 0 ? Qt::Unchecked
                                                                                           : Qt::Checked);
    // setCheckState does not emit clicked, so the handler is called by hand to carry the new state
    // to the tree.
    cCanReadWriteClick(cPodeConsultar);
  }
  if (Item == 1 || Item == 2) {
    cPodeAlterar->setCheckState(cPodeAlterar->checkState() == Qt::Checked && Item == 1 ? Qt::Unchecked : Qt::Checked);
    cCanReadWriteClick(cPodeAlterar);
  }
}

// Replaces the rows of each changed table and returns the nodes written. Their marks are left on,
// so that Commit can clear them only after everything has been stored.
QList<QTreeWidgetItem*> TfdPerfil::GravaDireitosCampos()
{
  QList<QTreeWidgetItem*> gravados;
  TDatabase* db = PfBanco();
  const QString sistema = QXSApplication()->GetCodSistema();
  const QString perfil = PerfilAtual();
  for (int i = 0; i < TreeCampos->topLevelItemCount(); ++i) {
    QTreeWidgetItem* t = TreeCampos->topLevelItem(i);
    if (!PfFlag(t, kPfAlterado))
      continue;
    const QString tabela = t->data(0, kPfTabela).toString();
    // All rows of the table go first, so a column whose rights were restored is left without a
    // row, which reads back as fully granted.
    ExecSQLCommandDB(db,
                     QStringLiteral("DELETE FROM GAUTZTAB WHERE CODSISTEMA = :1 AND CODPERFIL = :2 AND TABELA = :3"),
                     {sistema, perfil, tabela});
    for (int j = 0; j < t->childCount(); ++j) {
      QTreeWidgetItem* c = t->child(j);
      const bool ver = PfFlag(c, kPfConsultar), mudar = PfFlag(c, kPfAlterar);
      // Only restrictions are stored. In a table of 5 columns where one can just be consulted, a
      // single row is written, with T for consulting and F for changing.
      if (ver && mudar)
        continue;
      ExecSQLCommandDB(db,
                       QStringLiteral("INSERT INTO GAUTZTAB (CODSISTEMA,CODPERFIL,TABELA,COLUNA,INDPODECONSULTAR,"
                                      "INDPODEALTERAR) VALUES(:1,:2,:3,:4,:5,:6)"),
                       {sistema, perfil, tabela, c->data(0, kPfColuna), ver ? QStringLiteral("T") : QStringLiteral("F"),
                        mudar ? QStringLiteral("T") : QStringLiteral("F")});
    }
    gravados << t;
  }
  return gravados;
}

// --- menu tree

void TfdPerfil::CarregaMenus()
{
  // Built once for the life of the form; later calls keep the nodes and only their rights are read
  // again.
  if (TreeMenus->topLevelItemCount() > 0)
    return;
  TreeMenus->setUpdatesEnabled(false);
  auto* raiz = new QTreeWidgetItem(TreeMenus, {QXSApplication()->GetApplicationName()});
  // The root has code 0. AdicionaItensMenu skips actions with that code, so no menu item is
  // confused with the root.
  raiz->setData(0, kPfCodigo, 0);
  raiz->setData(0, kPfIndice, 0);
  if (TForm* principal = TUserAutz::FormPrincipal()) {
    // Only menu bars directly under the main form are taken, not those of windows nested inside
    // it.
    for (QMenuBar* barra : principal->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
      const QList<QAction*> itens = barra->actions();
      // This bar is left out while its only entry has no submenu.
      if (barra->objectName() == QLatin1String("mmnuWEB") && itens.size() == 1 && !itens.first()->menu())
        continue;
      AdicionaItensMenu(raiz, itens);
    }
  }
  // Open child windows contribute their menus too, so the tree reflects the windows that were open
  // when it was built.
  for (TForm* f : Screen->Forms())
    if (f->FormStyle() == fsMDIChild)
      for (QMenuBar* barra : f->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        AdicionaItensMenu(raiz, barra->actions());
  raiz->setExpanded(true);
  TreeMenus->expandAll();
  TreeMenus->setCurrentItem(raiz);
  TreeMenus->setUpdatesEnabled(true);
}

void TfdPerfil::AdicionaItensMenu(QTreeWidgetItem* Pai, const QList<QAction*>& Itens)
{
  // "[01.02.03] " : the positions of the ancestors below the root and the node's own
  auto numero = [](QTreeWidgetItem* Pai) {
    QStringList partes;
    for (QTreeWidgetItem* a = Pai; a && a->parent(); a = a->parent())
      partes.prepend(QString::asprintf("%02d", a->parent()->indexOfChild(a) + 1));
    // The node is not attached yet, so its number is the count of siblings already added plus one.
    // Under node 02 of node 01, with two children present, the next is [01.02.03]; skipped actions
    // leave no gap.
    partes << QString::asprintf("%02d", Pai->childCount() + 1);
    return QStringLiteral("[%1] ").arg(partes.join(u'.'));
  };
  for (QAction* a : Itens) {
    const int codigo = ComponentTag(a);
    const bool visivel = a->isVisible();
    // Hidden items, separators and items with code 0 or -1 get no node. The jump comes before the
    // recursion, so the submenu of a skipped item is left out as well.
    if (!visivel || codigo == 0 || codigo == -1 || a->isSeparator() || a->text() == QLatin1String("-"))
      continue;
    auto* no = new QTreeWidgetItem(Pai, {numero(Pai) + a->text().remove(u'&')});
    no->setData(0, kPfCodigo, codigo);
    no->setData(0, kPfIndice, 0);
    if (QMenu* sub = a->menu())
      AdicionaItensMenu(no, sub->actions());
    if (TQXSFormSecurity* seg = QXSFormSecurity())
      for (TAction* acao : seg->ActionList()->ActionsList())
        if (acao->Category == QString::number(codigo)) {
          auto* n = new QTreeWidgetItem(no, {numero(no) + acao->text().remove(u'&')});
          n->setData(0, kPfCodigo, codigo);
          n->setData(0, kPfIndice, acao->Tag);
        }
  }
}

void TfdPerfil::PintaMenu(QTreeWidgetItem* Item)
{
  // The root has no parent and is drawn as permitted whatever its flag says.
  const bool recusado = Item->parent() && !PfFlag(Item, kPfPermitido);
  Item->setIcon(0, SegIcone(!recusado                                       ? siMenuPermitido
                            : Item->data(0, kPfCodigo).toInt() >= 800000000 ? siAcaoRecusada
                                                                            : siMenuRecusado));
  Item->setForeground(0, recusado ? QColor(128, 128, 128) : QColor(Qt::black));
  QFont f = Item->font(0);
  f.setBold(recusado);
  f.setStrikeOut(recusado);
  Item->setFont(0, f);
}

void TfdPerfil::LeDireitosMenus(bool Forca)
{
  // As with the fields, a profile already shown is not read again unless Forca asks for it.
  if (TreeMenus->topLevelItemCount() == 0 || (!Forca && PerfilAtual() == FPerfilMenus))
    return;
  QHash<int, QString> direitos;
  ForEachSQLRecordDB(PfBanco(),
                     QStringLiteral(
                         "SELECT TAGMENU,PERMISSOES FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                     {QXSApplication()->GetCodSistema(), PerfilAtual()}, [&](TDataSet* D) {
                       direitos.insert(D->FieldByName(QStringLiteral("TAGMENU"))->AsInteger(),
                                       D->FieldByName(QStringLiteral("PERMISSOES"))->AsString());
                     });
  for (QTreeWidgetItemIterator it(TreeMenus); *it; ++it) {
    QTreeWidgetItem* n = *it;
    // Unlike the field rights, a missing row means refusal: a menu code without one is not
    // permitted.
    const auto d = direitos.constFind(n->data(0, kPfCodigo).toInt());
    const int indice = n->data(0, kPfIndice).toInt();
    // With PERMISSOES "*  *", positions 0 and 3 are granted and 1 and 2 refused. A position past
    // the end gives an empty string and is refused. The end test must come first, as d cannot be
    // read without a row.
    n->setData(0, kPfPermitido, d != direitos.constEnd() && d->mid(indice, 1) == QLatin1String("*"));
    n->setData(0, kPfAlterado, false);
    PintaMenu(n);
  }
  FPerfilMenus = PerfilAtual();
}

// Finds the first node with both numbers; the code alone would not do, since a menu item and its
// actions share it. Returns null if there is none.
QTreeWidgetItem* TfdPerfil::NoMenu(int Codigo, int Indice) const
{
  for (QTreeWidgetItemIterator it(TreeMenus); *it; ++it)
    if ((*it)->data(0, kPfCodigo).toInt() == Codigo && (*it)->data(0, kPfIndice).toInt() == Indice)
      return *it;
  return nullptr;
}

void TfdPerfil::btnEnableClick(bool Permitir)
{
  QTreeWidgetItem* no = TreeMenus->currentItem();
  if (!no)
    return;
  auto marca = [&](QTreeWidgetItem* N, bool Valor) {
    // Only nodes whose value really changes are marked, so codes left as they were are not written
    // again.
    if (PfFlag(N, kPfPermitido) != Valor) {
      N->setData(0, kPfPermitido, Valor);
      N->setData(0, kPfAlterado, true);
      PintaMenu(N);
    }
  };
  std::function<void(QTreeWidgetItem*)> desce = [&](QTreeWidgetItem* N) {
    marca(N, Permitir);
    for (int i = 0; i < N->childCount(); ++i)
      desce(N->child(i));
  };
  // The choice applies to the current node and everything below it.
  desce(no);
  // Granting also grants each ancestor, since an item under a refused menu would not be
  // consistent. Refusing climbs only while the ancestor has nothing left to keep it: when the last
  // granted entry of a menu is refused, the menu is refused too.
  for (QTreeWidgetItem* a = no->parent(); a; a = a->parent()) {
    if (!Permitir) {
      // an ancestor stays granted while a child of it is granted or carries its own code
      bool fica = false;
      for (int i = 0; i < a->childCount() && !fica; ++i) {
        QTreeWidgetItem* f = a->child(i);
        fica = PfFlag(f, kPfPermitido) || f->data(0, kPfCodigo).toInt() == a->data(0, kPfCodigo).toInt();
      }
      // This ancestor keeps its right, so those above it still have a granted path below them and
      // the climb ends.
      if (fica)
        break;
    }
    marca(a, Permitir);
  }
  TreeMenus->viewport()->update();
  // The marks alone do not touch the record, so the profile is put into edit here.
  PerfilEmEdicao();
}

void TfdPerfil::btnExpandCollapseClick(bool Expandir)
{
  QTreeWidgetItem* no = TreeMenus->currentItem();
  if (!no)
    return;
  // Works from the current node down; with the root selected that is the whole tree.
  std::function<void(QTreeWidgetItem*)> aplica = [&](QTreeWidgetItem* N) {
    N->setExpanded(Expandir);
    for (int i = 0; i < N->childCount(); ++i)
      aplica(N->child(i));
  };
  aplica(no);
}

// Writes one GAUTZMENU row for each menu code that has a changed node and returns the changed
// nodes, whose marks are cleared later by Commit.
QList<QTreeWidgetItem*> TfdPerfil::GravaDireitosMenus()
{
  QList<QTreeWidgetItem*> gravados;
  TDatabase* db = PfBanco();
  const QString sistema = QXSApplication()->GetCodSistema();
  const QString perfil = PerfilAtual();
  QSet<int> feitos;
  for (QTreeWidgetItemIterator it(TreeMenus); *it; ++it) {
    QTreeWidgetItem* n = *it;
    if (!PfFlag(n, kPfAlterado))
      continue;
    // Added before the test for codes already handled, so that each marked node is returned even
    // when another node caused its row to be written.
    gravados << n;
    const int codigo = n->data(0, kPfCodigo).toInt();
    if (feitos.contains(codigo))
      continue;
    feitos.insert(codigo);
    QString texto;
    // The text holds the rights of all nodes with this code, so unchanged ones are collected too;
    // otherwise their positions would be lost.
    for (QTreeWidgetItemIterator j(TreeMenus); *j; ++j) {
      if ((*j)->data(0, kPfCodigo).toInt() != codigo)
        continue;
      const int indice = (*j)->data(0, kPfIndice).toInt();
      // Pads the text up to the position before writing to it. With "*" and index 3 it becomes
      // four characters long, and granting that position gives "*  *".
      if (texto.size() <= indice)
        texto = texto.leftJustified(indice + 1, u' ');
      texto[indice] = PfFlag(*j, kPfPermitido) ? u'*' : u' ';
    }
    texto = texto.trimmed();
    const QVariantList chave = {sistema, perfil, codigo};
    // Nothing granted under this code: its row is removed, which LeDireitosMenus reads back as
    // refused.
    if (texto.isEmpty()) {
      ExecSQLCommandDB(
          db, QStringLiteral("DELETE FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2 AND TAGMENU = :3"), chave);
      continue;
    }
    auto q =
        OpenSQLQueryDB(db,
                       QStringLiteral("SELECT * FROM GAUTZMENU(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2 AND "
                                      "TAGMENU = :3"),
                       chave, true);
    // A new row gets its key and stamps, both dates from a single reading of the server clock. An
    // existing row keeps its key and is only put into edit.
    if (q->IsEmpty()) {
      q->Append();
      q->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(sistema);
      q->FieldByName(QStringLiteral("CODPERFIL"))->SetAsString(perfil);
      q->FieldByName(QStringLiteral("TAGMENU"))->SetAsInteger(codigo);
      const QDateTime agora = GetServerDateTime(db);
      const QString usuario = QXSApplication()->GetCodUsuario();
      q->FieldByName(QStringLiteral("USUARIOINCLUSAO"))->SetAsString(usuario);
      q->FieldByName(QStringLiteral("DATAINCLUSAO"))->SetValue(agora);
      q->FieldByName(QStringLiteral("USUARIOALTERACAO"))->SetAsString(usuario);
      q->FieldByName(QStringLiteral("DATAALTERACAO"))->SetValue(agora);
    } else {
      q->Edit();
    }
    q->FieldByName(QStringLiteral("PERMISSOES"))->SetAsString(texto);
    // ControleAutzMenu is given the row itself, so the call stands after the other fields have
    // been assigned.
    q->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControleAutzMenu(q.get()));
    q->Post();
  }
  return gravados;
}

// --- saving

bool TfdPerfil::IsModified()
{
  if (TfQXSEdit::IsModified())
    return true;
  // Marked nodes count as changes along with the record's own, so rights altered without any field
  // change are still noticed.
  for (QTreeWidget* t : {TreeCampos, TreeMenus})
    for (QTreeWidgetItemIterator it(t); *it; ++it)
      if (PfFlag(*it, kPfAlterado))
        return true;
  return false;
}

void TfdPerfil::Commit()
{
  TDataSet* p = dmSecurity->Perfil;
  // Moves the values still in the controls into the record before it is posted.
  UpdateRecordIfEditing();
  if (p->State() == dsEdit || p->State() == dsInsert)
    p->Post();
  // the profile and its rights go together or not at all
  QList<QTreeWidgetItem*> gravados;
  dmSecurity->GravaPerfil([&] {
    gravados = GravaDireitosCampos();
    gravados += GravaDireitosMenus();
  });
  // Reached only if GravaPerfil did not throw. After a failure the marks are still there and the
  // same rights are written at the next attempt.
  for (QTreeWidgetItem* i : gravados)
    i->setData(0, kPfAlterado, false);
  DoStateChange();
}

void TfdPerfil::btnDesfazerClick()
{
  TfQXSEdit::btnDesfazerClick();
  // The profile is the same as before, so without Forca both calls would return early and leave
  // the undone ticks on screen. Reading again also clears the marks.
  LeDireitosCampos(true);
  LeDireitosMenus(true);
}

// ---------------------------------------------------------------------------------------
// Copy dialog

TPerfilCopy::TPerfilCopy(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("PerfilCopy"));
  SetCaption(QStringLiteral("Copiar Perfil"));
  auto* lay = new QVBoxLayout(this);
  lOrigem = new QLabel(this);
  lay->addWidget(lOrigem);
  auto* destino = new QGroupBox(QStringLiteral("Perfil de Destino:"), this);
  auto* dl = new QVBoxLayout(destino);
  rbNovo = new QRadioButton(QStringLiteral("Novo"), destino);
  rbNovo->setObjectName(QStringLiteral("rbNovo"));
  dl->addWidget(rbNovo);
  auto* form = new QFormLayout;
  eCodigo = new QLineEdit(destino);
  eCodigo->setObjectName(QStringLiteral("eCodigo"));
  eCodigo->setMaxLength(15);
  eDescricao = new QLineEdit(destino);
  eDescricao->setObjectName(QStringLiteral("eDescricao"));
  eDescricao->setMaxLength(40);
  form->addRow(QStringLiteral("Código:"), eCodigo);
  form->addRow(QStringLiteral("Descrição:"), eDescricao);
  dl->addLayout(form);
  rbExistente = new QRadioButton(QStringLiteral("Já Existente"), destino);
  rbExistente->setObjectName(QStringLiteral("rbExistente"));
  dl->addWidget(rbExistente);
  dl->addWidget(new QLabel(QStringLiteral("Perfis:"), destino));
  lbPerfis = new QListWidget(destino);
  lbPerfis->setObjectName(QStringLiteral("lbPerfis"));
  dl->addWidget(lbPerfis);
  lay->addWidget(destino);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnOk);
  botoes->addWidget(btnCancelar);
  lay->addLayout(botoes);
  connect(rbNovo, &QRadioButton::clicked, this, Guarded([this] { rbNovoClick(); }));
  connect(rbExistente, &QRadioButton::clicked, this, Guarded([this] { rbExistenteClick(); }));
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  // Ends the dialog with mrCancel, on which Executa returns false.
  connect(btnCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TPerfilCopy::rbNovoClick()
{
  // Set explicitly because Executa also calls this method directly, without a click on the button.
  rbNovo->setChecked(true);
  // Clears the ticks so that no profile chosen earlier stays selected behind the disabled list.
  for (int i = 0; i < lbPerfis->count(); ++i)
    lbPerfis->item(i)->setCheckState(Qt::Unchecked);
  lbPerfis->setEnabled(false);
  eCodigo->setEnabled(true);
  eDescricao->setEnabled(true);
  eCodigo->setFocus();
}

void TPerfilCopy::rbExistenteClick()
{
  // The counterpart of rbNovoClick: code and description are emptied and locked, and the list of
  // profiles becomes usable.
  rbExistente->setChecked(true);
  eCodigo->clear();
  eDescricao->clear();
  eCodigo->setEnabled(false);
  eDescricao->setEnabled(false);
  lbPerfis->setEnabled(true);
  lbPerfis->setFocus();
}

void TPerfilCopy::btnOkClick()
{
  if (rbNovo->isChecked()) {
    // Blanks alone count as empty. The exception leaves before the result is set, so the dialog
    // stays open for correction.
    if (eCodigo->text().trimmed().isEmpty() || eDescricao->text().trimmed().isEmpty())
      throw Exception(QStringLiteral("Preencha os campos código e descrição!"));
    // The code has to be new within the current system only; the same code under another
    // CODSISTEMA does not clash.
    if (ExistsSQLDB(PfBanco(), QStringLiteral("Select CodPerfil From GPerfil Where CodSistema= :1 and CodPerfil= :2"),
                    {QXSApplication()->GetCodSistema(), eCodigo->text().trimmed()})) {
      MessageDlg(QStringLiteral("Perfil \"%1\" já existe!").arg(eCodigo->text().trimmed()), mtError, mbOK);
      // Returns without a modal result, so the user can type another code.
      return;
    }
  }
  SetModalResult(mrOk);
}

bool TPerfilCopy::Executa(const QString& Origem, const QString& NomeOrigem, bool& Novo, QString& Codigo,
                          QString& Descricao)
{
  // Returns false on cancel and leaves the caller's variables untouched, since they are assigned
  // only after the dialog has been accepted.
  TPerfilCopy dlg;
  dlg.FOrigem = Origem;
  dlg.SetCaption(QStringLiteral("Copiar perfil: %1").arg(Origem));
  dlg.lOrigem->setText(QStringLiteral("Perfil de Origem: ") + NomeOrigem);
  ForEachSQLRecordDB(PfBanco(),
                     QStringLiteral("SELECT CODPERFIL, NOME FROM GPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL <> :2 "
                                    "ORDER BY NOME"),
                     {QXSApplication()->GetCodSistema(), Origem}, [&](TDataSet* D) {
                       auto* i = new QListWidgetItem(D->FieldByName(QStringLiteral("NOME"))->AsString(), dlg.lbPerfis);
                       // The row shows the name, while the code travels in the item's data for the
                       // result below.
                       i->setData(Qt::UserRole, D->FieldByName(QStringLiteral("CODPERFIL"))->AsString());
                       i->setCheckState(Qt::Unchecked);
                     });
  // Starts in the new-profile mode, which also sets the enabling of the other controls.
  dlg.rbNovoClick();
  if (dlg.ShowModal() != mrOk)
    return false;
  Novo = dlg.rbNovo->isChecked();
  if (Novo) {
    Codigo = dlg.eCodigo->text().trimmed();
    Descricao = dlg.eDescricao->text().trimmed();
  } else {
    QStringList codigos;
    for (int i = 0; i < dlg.lbPerfis->count(); ++i)
      if (dlg.lbPerfis->item(i)->checkState() == Qt::Checked)
        codigos << dlg.lbPerfis->item(i)->data(Qt::UserRole).toString();
    // Several destinations travel in one string separated by carriage returns: ticking A and B
    // gives "A\rB". The description is emptied because existing profiles keep their own.
    Codigo = codigos.join(u'\r');
    Descricao.clear();
  }
  return true;
}
