// The user registry: list, edit form with the security settings and restriction
// filters, and the user copy dialog.
#include "PLdUser.h"
#include "PLPermissoes.h"
#include "PLdPermisUsr.h"
#include "PLmPlenorb.h"
#include "PLmSecurity.h"
#include "PLrPermissoes.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSCrypto.h"
#include "QXSDBControlHint.h"
#include "QXSFormRegistry.h"
#include "QXSLookup.h"
#include "QXSGeneralForms.h"
#include "Senha.h"
#include "DlgFiltro.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtCore/QScopeGuard>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

TfvUser* fvUser = nullptr;
TfdUser* fdUser = nullptr;

namespace {

// Goes through the shared user dataset to reach its database, so dmSecurity must exist before this
// or UsCampo is called. The copy dialog uses it too and therefore depends on the list having
// created the module.
TDatabase* UsBanco() { return dmSecurity->Usuario->Database(); }

TField* UsCampo(const char* Nome) { return dmSecurity->Usuario->FieldByName(QString::fromLatin1(Nome)); }

// Creates a bound control of the given type, which needs SetDataSource and SetDataField. The
// parent widget owns it, so it is not deleted by hand. Name and field are plain Latin-1 literals.
template <class T> T* UsControle(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* c = new T(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// The two texts are what the column stores for ticked and unticked, and they differ by column:
// STATUS uses "1" and "0", while OBRIGAALTERARSENHA uses "T" and "F". Passing the wrong pair would
// make stored values match neither state.
TQXSDBCheckBox* UsCaixa(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const QString& Texto,
                        const char* Sim, const char* Nao)
{
  auto* c = UsControle<TQXSDBCheckBox>(Pai, Nome, Fonte, Campo);
  c->SetCaption(Texto);
  c->ValueChecked = QString::fromLatin1(Sim);
  c->ValueUnchecked = QString::fromLatin1(Nao);
  return c;
}

// An empty hint falls back to the caption, so a button made here has a tooltip unless its caption
// is empty as well. The layout places the button, but Pai owns it.
QPushButton* UsBotao(QWidget* Pai, QBoxLayout* Lay, const char* Nome, const QString& Texto, const QString& Dica = {})
{
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setToolTip(Dica.isEmpty() ? Texto : Dica);
  Lay->addWidget(b);
  return b;
}

// Lets through only what an e-mail address may hold.
class TFiltroEmail : public QObject {
public:
  using QObject::QObject;

protected:
  // Returning true swallows the key and false lets the line edit handle it. Other events, keys
  // without text such as the arrows, Backspace and control characters pass untouched; a printable
  // character is judged by AceitaTeclaEmail together with the present text and cursor position.
  bool eventFilter(QObject* Alvo, QEvent* Evento) override
  {
    if (Evento->type() != QEvent::KeyPress)
      return false;
    auto* k = static_cast<QKeyEvent*>(Evento);
    auto* e = qobject_cast<QLineEdit*>(Alvo);
    // The empty test has to come before at(0), since a key without text has no first character to
    // read.
    if (!e || k->text().isEmpty() || k->key() == Qt::Key_Backspace || !k->text().at(0).isPrint())
      return false;
    return !TfdUser::AceitaTeclaEmail(e->text(), e->cursorPosition(), k->text().at(0));
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// List

TfvUser::TfvUser(QWidget* Owner) : TfvSegCadastro(Owner, QStringLiteral("Usuários"), QStringLiteral("GUSUARIO"))
{
  // A function-local static is initialised once, so the list and edit pair is registered when the
  // first list is built and not again for later ones.
  static const bool registrado = (FormRegistry->RegisterPair(fvUser, fdUser), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvUser"));
  SetCaption(QStringLiteral("Usuários"));
  Tag = 100018;
  HelpContext = 30088;
  Grid->AddColumn(QStringLiteral("CODUSUARIO"), QStringLiteral("Usuário"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
  Grid->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("E-mail"));
  Grid->AddColumn(QStringLiteral("STATUS"), QStringLiteral("Ativo"))->SimNao = true;
  // Assigns the member first and then connects it, as the connection needs the finished button.
  // The action is moved into the handler, so each call passes its own lambda.
  auto botao = [this](QToolButton*& B, const char* Nome, const QString& Texto, const QString& Dica,
                      std::function<void()> Acao) {
    B = NovoBotao(Nome, Texto, Dica);
    connect(B, &QToolButton::clicked, this, Guarded(std::move(Acao)));
  };
  botao(bCopyUsr, "bCopyUsr", QStringLiteral("Copiar"), QStringLiteral("Cópia de Usuários"),
        [this] { bCopyUsrClick(); });
  // Condicao() is evaluated inside the handler, so the report uses the list's condition at the
  // time of the click and not the one in force when the form was built.
  botao(btnReportPermis, "btnReportPermis", QStringLiteral("Permissões"),
        QStringLiteral("Relatório de permissões dos Usuários"),
        [this] { ImprimeRelatorioPermissoes(TituloPermUsuario(), LinhasPermUsuario(Condicao())); });
  botao(btnRepMenuUsr, "btnRepMenuUsr", QStringLiteral("Menus"),
        QStringLiteral("Relatório de permissões de acesso aos itens de menu"),
        [this] { ImprimeRelatorioPermissoes(TituloPermMenuUsuario(false), LinhasPermMenuUsuario(false, Condicao())); });
  botao(btnRepNotMenuUsr, "btnRepNotMenuUsr", QStringLiteral("Restrições"),
        QStringLiteral("Relatório de restrições de acesso aos itens de menu"),
        [this] { ImprimeRelatorioPermissoes(TituloPermMenuUsuario(true), LinhasPermMenuUsuario(true, Condicao())); });
}

TfvUser::~TfvUser() = default;

// The clause is passed on to the data module, which owns the user dataset; the list keeps no query
// of its own.
void TfvUser::Filtra(const QString& Clausula) { dmSecurity->FiltraUsuarios(Clausula); }

// Settles the rights before the base FormCreate runs, then prepares the shared user dataset. A
// supervisor gets the whole list with the field rights turned off; another user can neither insert
// nor delete and is narrowed to their own row.
void TfvUser::FormCreate()
{
  const bool supervisor = QXSApplication()->IsSupervisor();
  if (supervisor) {
    Tag = 0;
    ApplyFieldRights = false;
  } else {
    CanInsert = CanDelete = false;
  }
  TfQXSView::FormCreate();
  // The module has to exist before the next line reads dmSecurity.
  CriaDmSecurity();
  TDataSet* u = dmSecurity->Usuario;
  if (!supervisor) {
    // only the user's own row; the code is compared, never written into a statement
    const QString proprio = QXSApplication()->GetCodUsuario();
    // The code is captured by value because the handler stays on the dataset after this method has
    // returned. The filter is set before the dataset is opened below, so the first rows shown are
    // already narrowed.
    u->OnFilterRecord = [proprio](TDataSet* D, bool& Aceita) {
      Aceita = D->FieldByName(QStringLiteral("CODUSUARIO"))->AsString() == proprio;
    };
    u->SetFiltered(true);
  }
  dsChild->SetDataSet(u);
  SetMainDataSource(dsChild);
  if (!u->Active())
    u->Open();
  // The copy and the reports are for supervisors. bCopyUsrClick tests the right again by itself,
  // so it does not depend on this button state.
  for (QToolButton* b : {bCopyUsr, btnReportPermis, btnRepMenuUsr, btnRepNotMenuUsr})
    b->setEnabled(supervisor);
  // each only where the user may change it: the validity, access and state of a user
  // only by a supervisor
  if (supervisor)
    SetMultiUpdateFields({QStringLiteral("CODACESSO"), QStringLiteral("STATUS"), QStringLiteral("CONFIRMABTNOK"),
                          QStringLiteral("OBRIGAALTERARSENHA"), QStringLiteral("DATAEXPIRACAO"),
                          QStringLiteral("DATAINICIO"), QStringLiteral("DIASEXPSENHA")});
  else
    SetMultiUpdateFields({QStringLiteral("OBRIGAALTERARSENHA"), QStringLiteral("DIASEXPSENHA")});
}

void TfvUser::FormClose(TCloseAction& Action)
{
  // The filter is removed before the base class closes the form, while the dataset can still be
  // reached. FormDestroy repeats the step for a form destroyed without being closed.
  TiraFiltroProprio();
  TfQXSView::FormClose(Action);
}

void TfvUser::FormDestroy()
{
  TiraFiltroProprio();
  TfQXSView::FormDestroy();
}

// The dataset belongs to dmSecurity and outlives the list, so a filter left behind would keep
// showing one row to other forms that use it. Clearing the handler makes a second call do nothing,
// and the dmSecurity test covers a module that is already gone.
void TfvUser::TiraFiltroProprio()
{
  if (dmSecurity && dmSecurity->Usuario->OnFilterRecord) {
    dmSecurity->Usuario->SetFiltered(false);
    dmSecurity->Usuario->OnFilterRecord = nullptr;
  }
}

void TfvUser::bCopyUsrClick()
{
  if (!QXSApplication()->IsSupervisor())
    throw Exception(QStringLiteral("Somente um supervisor pode copiar usuários."));
  TDataSet* u = dmSecurity->Usuario;
  if (!u->Active() || u->IsEmpty())
    return;
  const QString origem = u->FieldByName(QStringLiteral("CODUSUARIO"))->AsString();
  TfdUserCopy::TResultado r;
  // Cancelling returns false with nothing written, so the list is not reopened and no success
  // message appears.
  if (!TfdUserCopy::Executa(origem, u->FieldByName(QStringLiteral("NOME"))->AsString(), Condicao(), r))
    return;
  TCopyPermissions copia(UsBanco());
  if (r.Novo)
    copia.CopiaUsuario(origem, r.Codigo, {}, r.SoSistemaAtual, r.Senha, r.Email, r.Nome);
  else
    copia.CopiaPermissoesUsuario(origem, r.Codigo, {}, r.Adicionar, r.SoSistemaAtual);
  // The copy is written through its own object and not through this dataset, so the list has to be
  // reopened before it can show the result.
  ReabreNaCopia(u, QStringLiteral("CODUSUARIO"), r.Codigo);
  ShowMessage(QStringLiteral("Cópia do usuário realizada com sucesso!"));
}

// ---------------------------------------------------------------------------------------
// Edit form

TfdUser::TfdUser(QWidget* Owner) : TfdSegCadastro(Owner)
{
  // Builds the four pages and connects their signals; no data is read here. The lookup lists and
  // the filter grid are bound in FormCreate, and the security page is filled when it is shown.
  SetName(QStringLiteral("fdUser"));
  SetCaption(QStringLiteral("Usuário"));
  HelpContext = 30089;
  resize(760, 560);

  // --- identification
  PageIdentificacao = NovaPagina("PageIdentificacao", QStringLiteral("Identificação"));
  auto* il = new QVBoxLayout(PageIdentificacao);
  pnlIdentificacao = new QWidget(PageIdentificacao);
  pnlIdentificacao->setObjectName(QStringLiteral("pnlIdentificacao"));
  auto* form = new QFormLayout(pnlIdentificacao);
  eCODUSUARIO = UsControle<TQXSDBEdit>(pnlIdentificacao, "eCODUSUARIO", dsChild, "CODUSUARIO");
  eNOME = UsControle<TQXSDBEdit>(pnlIdentificacao, "eNOME", dsChild, "NOME");
  cEMAIL = UsControle<TQXSDBEdit>(pnlIdentificacao, "cEMAIL", dsChild, "EMAIL");
  // The filter object is a child of the edit it watches, so both are destroyed together.
  cEMAIL->installEventFilter(new TFiltroEmail(cEMAIL));
  // Made without UsControle because its data binding waits for FormCreate, where the list of
  // access codes is opened first.
  cCODACESSO = new TQXSDBLookupComboBox(pnlIdentificacao);
  cCODACESSO->setObjectName(QStringLiteral("cCODACESSO"));
  cCODACESSO->SetKeyField(QStringLiteral("CODACESSO"));
  cCODACESSO->SetListField(QStringLiteral("CODACESSO;DESCRICAO"));
  cSTATUS = UsCaixa(pnlIdentificacao, "cSTATUS", dsChild, "STATUS", QStringLiteral("Ativo"), "1", "0");
  cCONFIRMABTNOK = UsCaixa(pnlIdentificacao, "cCONFIRMABTNOK", dsChild, "CONFIRMABTNOK",
                           QStringLiteral("Confirma no botão OK"), "1", "0");
  form->addRow(QStringLiteral("Usuário:"), eCODUSUARIO);
  form->addRow(QStringLiteral("Nome:"), eNOME);
  form->addRow(QStringLiteral("E-mail:"), cEMAIL);
  form->addRow(QStringLiteral("Acesso:"), cCODACESSO);
  form->addRow(QString(), cSTATUS);
  form->addRow(QString(), cCONFIRMABTNOK);
  il->addWidget(pnlIdentificacao);

  gbValidade = new QGroupBox(QStringLiteral("Validade"), PageIdentificacao);
  gbValidade->setObjectName(QStringLiteral("gbValidade"));
  auto* vl = new QFormLayout(gbValidade);
  cDATAINICIO = UsControle<TQXSDBEdit>(gbValidade, "cDATAINICIO", dsChild, "DATAINICIO");
  cDATAEXPIRACAO = UsControle<TQXSDBEdit>(gbValidade, "cDATAEXPIRACAO", dsChild, "DATAEXPIRACAO");
  cbSempreValido = new QCheckBox(QStringLiteral("Sempre é válido"), gbValidade);
  cbSempreValido->setObjectName(QStringLiteral("cbSempreValido"));
  vl->addRow(QStringLiteral("Início:"), cDATAINICIO);
  vl->addRow(QStringLiteral("Fim:"), cDATAEXPIRACAO);
  vl->addRow(QString(), cbSempreValido);
  il->addWidget(gbValidade);

  auto* gbSenha = new QGroupBox(QStringLiteral("Senha"), PageIdentificacao);
  gbSenha->setObjectName(QStringLiteral("gbSenha"));
  auto* sl = new QGridLayout(gbSenha);
  eSenha = new QLineEdit(gbSenha);
  eSenha->setObjectName(QStringLiteral("eSenha"));
  eSenha->setEchoMode(QLineEdit::Password);
  // The field only indicates whether a password is present. It is disabled, shows a fixed row of
  // asterisks and changes through the button beside it, so the stored password is not loaded into
  // the form.
  eSenha->setEnabled(false);
  btnTrocaSenha = new QPushButton(QStringLiteral("..."), gbSenha);
  btnTrocaSenha->setObjectName(QStringLiteral("btnTrocaSenha"));
  btnTrocaSenha->setToolTip(QStringLiteral("Trocar/Preencher Senha"));
  cbTrocaSenha = new QCheckBox(QStringLiteral("Força a troca de senha a cada"), gbSenha);
  cbTrocaSenha->setObjectName(QStringLiteral("cbTrocaSenha"));
  cDIASEXPSENHA = UsControle<TQXSDBEdit>(gbSenha, "cDIASEXPSENHA", dsChild, "DIASEXPSENHA");
  cDIASEXPSENHA->setMaximumWidth(60);
  cOBRIGAALTERARSENHA = UsCaixa(gbSenha, "cOBRIGAALTERARSENHA", dsChild, "OBRIGAALTERARSENHA",
                                QStringLiteral("Usuário deve alterar senha no próximo login"), "T", "F");
  sl->addWidget(new QLabel(QStringLiteral("Senha:"), gbSenha), 0, 0);
  sl->addWidget(eSenha, 0, 1);
  sl->addWidget(btnTrocaSenha, 0, 2);
  sl->addWidget(cbTrocaSenha, 1, 0);
  sl->addWidget(cDIASEXPSENHA, 1, 1);
  sl->addWidget(new QLabel(QStringLiteral("dias"), gbSenha), 1, 2);
  sl->addWidget(cOBRIGAALTERARSENHA, 2, 0, 1, 3);
  il->addWidget(gbSenha);
  il->addStretch();

  // --- security settings
  PageSeguranca = NovaPagina("PageSeguranca", QStringLiteral("Configurações de Segurança"));
  auto* seg = new QVBoxLayout(PageSeguranca);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Sistema:"), PageSeguranca));
  cbSistemas = new QComboBox(PageSeguranca);
  cbSistemas->setObjectName(QStringLiteral("cbSistemas"));
  topo->addWidget(cbSistemas, 1);
  btnAllColToSis = UsBotao(PageSeguranca, topo, "btnAllColToSis", QStringLiteral("Todas"),
                           QStringLiteral("Acesso a todas Coligadas em todos Sistemas"));
  btnDelAllColToSis = UsBotao(PageSeguranca, topo, "btnDelAllColToSis", QStringLiteral("Nenhuma"),
                              QStringLiteral("Remover acesso a todas Coligadas em todos Sistemas"));
  btnAcesToCo =
      UsBotao(PageSeguranca, topo, "btnAcesToCo", QStringLiteral("Acesso"), QStringLiteral("Acesso a todas Coligadas"));
  btnSupeToCo = UsBotao(PageSeguranca, topo, "btnSupeToCo", QStringLiteral("Supervisor"),
                        QStringLiteral("Supervisor em Todas coligadas"));
  btnRelaToCo = UsBotao(PageSeguranca, topo, "btnRelaToCo", QStringLiteral("Relatórios"),
                        QStringLiteral("Criar Relatório em Todas Coligadas"));
  btnSecurityMenus = UsBotao(PageSeguranca, topo, "btnSecurityMenus", QStringLiteral("Menus"),
                             QStringLiteral("Consultar Segurança de Menus para a Coligada selecionada"));
  seg->addLayout(topo);
  auto* meio = new QHBoxLayout;
  // The headings must stay in the order of the col constants by which the cells are addressed. The
  // rows follow the company order of the permission model, which is what lets ColigadaAtual use
  // the row number as an index.
  GridPermis = new QTableWidget(0, 4, PageSeguranca);
  GridPermis->setObjectName(QStringLiteral("GridPermis"));
  GridPermis->setHorizontalHeaderLabels({QStringLiteral("Acesso"), QStringLiteral("Coligada"),
                                         QStringLiteral("Supervisor"), QStringLiteral("Pode Incluir Relatórios")});
  GridPermis->horizontalHeader()->setSectionResizeMode(colDescricao, QHeaderView::Stretch);
  GridPermis->verticalHeader()->setVisible(false);
  GridPermis->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridPermis->setSelectionMode(QAbstractItemView::SingleSelection);
  // Stops the company text from being typed over, as its item keeps the default editable flag. The
  // check boxes still respond, because ticking does not open an editor.
  GridPermis->setEditTriggers(QAbstractItemView::NoEditTriggers);
  meio->addWidget(GridPermis, 2);
  auto* perfis = new QVBoxLayout;
  perfis->addWidget(new QLabel(QStringLiteral("Perfis Associados:"), PageSeguranca));
  ListPerfis = new QListWidget(PageSeguranca);
  ListPerfis->setObjectName(QStringLiteral("ListPerfis"));
  perfis->addWidget(ListPerfis);
  meio->addLayout(perfis, 1);
  seg->addLayout(meio, 1);

  // --- restriction filters
  PageFiltros = NovaPagina("PageFiltros", QStringLiteral("Associação de Filtros"));
  auto* fl = new QVBoxLayout(PageFiltros);
  GridFiltros = new TQXSDBGrid(PageFiltros);
  GridFiltros->setObjectName(QStringLiteral("GridFiltros"));
  fl->addWidget(GridFiltros, 1);
  auto* escolhas = new QFormLayout;
  // C must be assigned before connecting. The inner lambda copies the pointer, so the handler
  // knows which of the three boxes was used after this local lambda is gone. The activated signal
  // comes from a choice by the user, not from setCurrentIndex, so MostraAssociacao can position
  // the boxes without writing fields.
  auto combo = [&](QComboBox*& C, const char* Nome, const QString& Rotulo) {
    C = new QComboBox(PageFiltros);
    C->setObjectName(QString::fromLatin1(Nome));
    escolhas->addRow(Rotulo, C);
    connect(C, &QComboBox::activated, this, Guarded([this, C] { EscolheAssociacao(C); }));
  };
  combo(cLOOKCOLIGADA, "cLOOKCOLIGADA", QStringLiteral("Coligada:"));
  combo(cLOOKTABELA, "cLOOKTABELA", QStringLiteral("Tabela:"));
  combo(cLOOKFILTRO, "cLOOKFILTRO", QStringLiteral("Filtro:"));
  btnChooseFiltro = new QPushButton(QStringLiteral("..."), PageFiltros);
  btnChooseFiltro->setObjectName(QStringLiteral("btnChooseFiltro"));
  btnChooseFiltro->setToolTip(QStringLiteral("Filtro"));
  escolhas->addRow(QString(), btnChooseFiltro);
  connect(btnChooseFiltro, &QPushButton::clicked, this, Guarded([this] { btnChooseFiltroClick(); }));
  fl->addLayout(escolhas);
  auto* fb = new QHBoxLayout;
  btnInsertFiltro = UsBotao(PageFiltros, fb, "btnInsertFiltro", QStringLiteral("Inserir Associação"));
  btnDeleteFiltro = UsBotao(PageFiltros, fb, "btnDeleteFiltro", QStringLiteral("Remover Associação"));
  fb->addStretch();
  fl->addLayout(fb);

  // --- others
  PageOutros = NovaPagina("PageOutros", QStringLiteral("Outros"));
  auto* ol = new QVBoxLayout(PageOutros);
  cUSUARIOTWITTER = UsCaixa(PageOutros, "cUSUARIOTWITTER", dsChild, "USUARIOTWITTER",
                            QStringLiteral("Exclusão de Ordens de Produção"), "T", "F");
  ol->addWidget(cUSUARIOTWITTER);
  ol->addStretch();

  connect(btnTrocaSenha, &QPushButton::clicked, this, Guarded([this] { btnTrocaSenhaClick(); }));
  // clicked is used and not toggled: setChecked in AposMover does not emit it, so moving to
  // another record does not put that record into edit state.
  connect(cbTrocaSenha, &QCheckBox::clicked, this, Guarded([this] { cbTrocaSenhaClick(); }));
  connect(cbSempreValido, &QCheckBox::clicked, this, Guarded([this] { cbSempreValidoClick(); }));
  // FPreenchendo is on while code fills the box, so the signals of addItem and setCurrentIndex do
  // not rebuild the grid for a half-filled list.
  connect(cbSistemas, &QComboBox::currentIndexChanged, this, Guarded([this] {
            if (!FPreenchendo)
              cbSistemasChange();
          }));
  // itemChanged fires for changes made by code as well as by the user, and the flag tells them
  // apart. Without it, AplicaColigada writing the final states back into the row would call itself
  // again.
  connect(GridPermis, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* I) {
            if (!FPreenchendo && I->column() != colDescricao)
              AlteraColigada(I->row(), I->column(), I->checkState() == Qt::Checked);
          }));
  // A click on the company text acts as a click on its access box. The wanted value is the
  // opposite of the box's present state; AplicaColigada then sets the box to whatever was finally
  // accepted.
  connect(GridPermis, &QTableWidget::cellClicked, this, Guarded([this](int Linha, int Coluna) {
            if (Coluna == colDescricao) {
              QTableWidgetItem* a = GridPermis->item(Linha, colAcesso);
              AlteraColigada(Linha, colAcesso, a->checkState() != Qt::Checked);
            }
          }));
  connect(GridPermis, &QTableWidget::currentCellChanged, this, Guarded([this] { MarcaPerfis(); }));
  // Ctrl held during the click gives the whole list the state of the clicked profile. The keyboard
  // is read here because the signal carries no modifiers.
  connect(ListPerfis, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem* I) {
            if (!FPreenchendo)
              ListPerfisClickCheck(I, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
          }));
  connect(btnAllColToSis, &QPushButton::clicked, this, Guarded([this] { btnAllColToSisClick(true); }));
  connect(btnDelAllColToSis, &QPushButton::clicked, this, Guarded([this] { btnAllColToSisClick(false); }));
  connect(btnAcesToCo, &QPushButton::clicked, this, Guarded([this] { btnAcesToCoClick(); }));
  connect(btnSupeToCo, &QPushButton::clicked, this, Guarded([this] { btnSupervRelatToCoClick(true); }));
  connect(btnRelaToCo, &QPushButton::clicked, this, Guarded([this] { btnSupervRelatToCoClick(false); }));
  ListPerfis->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListPerfis, &QListWidget::customContextMenuRequested, this, Guarded([this](const QPoint& P) {
            QListWidgetItem* i = ListPerfis->itemAt(P);
            if (!i)
              return;
            QMenu menu;
            QAction* associa = menu.addAction(QStringLiteral("Associar \"%1\" a todas as coligadas").arg(i->text()));
            QAction* retira =
                menu.addAction(QStringLiteral("Retirar a associação \"%1\" de todas as coligadas").arg(i->text()));
            // exec returns null when the menu is dismissed, which matches neither action, so
            // nothing happens.
            QAction* a = menu.exec(ListPerfis->viewport()->mapToGlobal(P));
            if (a == associa || a == retira)
              AssociaPerfilTodas(i->text(), a == associa);
          }));
  GridPermis->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GridPermis, &QTableWidget::customContextMenuRequested, this, Guarded([this](const QPoint& P) {
            QMenu menu;
            QAction* copia = menu.addAction(QStringLiteral("Copiar configuração para as outras coligadas"));
            if (menu.exec(GridPermis->viewport()->mapToGlobal(P)) == copia)
              CopiaConfiguracaoColigadas();
          }));
  // Passes code 0, which shows the whole menu. Without a current company nothing opens.
  connect(btnSecurityMenus, &QPushButton::clicked, this, Guarded([this] {
            if (TPermisColigada* c = ColigadaAtual())
              TfdConsultaPermis::Mostra(FUsuarioPermis, c->CodColigada(), 0);
          }));
  // Append changes the dataset's state, and the state handler set in FormCreate then calls
  // MostraAssociacao, which enables the choice boxes.
  connect(btnInsertFiltro, &QPushButton::clicked, this, Guarded([] { dmSecurity->FiltroUsr->Append(); }));
  connect(btnDeleteFiltro, &QPushButton::clicked, this, Guarded([] {
            if (dmSecurity->FiltroUsr->Active() && !dmSecurity->FiltroUsr->IsEmpty())
              dmSecurity->FiltroUsr->Delete();
          }));
  // Routes the undo button to this form's own handler, which also discards the permission model.
  SetControlOnClick(btnDesfazer, [this] { btnDesfazerClick(); });
}

TfdUser::~TfdUser() = default;

TDataSet* TfdUser::Principal() const { return dmSecurity->Usuario; }

void TfdUser::FormCreate()
{
  TfdSegCadastro::FormCreate();
  // the access codes with their descriptions
  dmSecurity->LookAcesso->Close();
  dmSecurity->LookAcesso->Open();
  // The list dataset is assigned before the data binding, so the box already has the codes and
  // descriptions when it receives the record's value.
  cCODACESSO->SetListDataSet(dmSecurity->LookAcesso);
  cCODACESSO->SetDataSource(dsChild);
  cCODACESSO->SetDataField(QStringLiteral("CODACESSO"));
  auto* filtros = new TDataSource(this);
  filtros->SetDataSet(dmSecurity->FiltroUsr);
  GridFiltros->SetDataSource(filtros);
  GridFiltros->AddColumn(QStringLiteral("CODCOLIGADA"), QStringLiteral("Coligada"));
  GridFiltros->AddColumn(QStringLiteral("TABELA"), QStringLiteral("Tabela"));
  GridFiltros->AddColumn(QStringLiteral("LOOKFILTROGRID"), QStringLiteral("Filtro"));
  // A null field means that the record as a whole changed, for example after a move. A change of
  // one field is ignored here, because EscolheAssociacao and btnChooseFiltroClick refresh the
  // boxes themselves after setting their fields.
  filtros->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (!Campo)
      RunGuarded([this] { MostraAssociacao(); });
  };
  filtros->OnStateChange = [this](TDataSource*) { RunGuarded([this] { MostraAssociacao(); }); };
  PageCtrl->setCurrentWidget(PageIdentificacao);
}

// The two boxes are enabled or disabled on each showing according to the right. AposMover and
// DoStateChange are then called directly, so the form matches the current record even if no move
// or state change occurs.
void TfdUser::FormShow()
{
  TfQXSEdit::FormShow();
  const bool supervisor = QXSApplication()->IsSupervisor();
  pnlIdentificacao->setEnabled(supervisor);
  gbValidade->setEnabled(supervisor);
  AposMover();
  DoStateChange();
}

// Lets the layout decide: for a user who is not a supervisor, a field bound to a control inside
// the identification or validity box is refused. EMAIL sits in the first box and is refused, while
// DIASEXPSENHA sits in the password box and is left to the base class. Moving a control between
// boxes therefore changes who may edit its field.
bool TfdUser::CanChangeField(const QString& FieldName)
{
  if (!QXSApplication()->IsSupervisor())
    for (QWidget* parte : {pnlIdentificacao, static_cast<QWidget*>(gbValidade)})
      for (QWidget* c : parte->findChildren<QWidget*>())
        if (TDBControlHint::DataFieldOf(c).compare(FieldName, Qt::CaseInsensitive) == 0)
          return false;
  return TfdSegCadastro::CanChangeField(FieldName);
}

// Discards unsaved user data, closes the associations and drops the permission model.
// FUsuarioPermis may keep its old code, which does no harm because PageSegurancaShow builds a new
// model whenever FPermis is null.
void TfdUser::FechaCadastro()
{
  if (dmSecurity) {
    dmSecurity->DesfazUsuario();
    dmSecurity->FiltroUsr->Close();
  }
  FPermis.reset();
}

// Hides the security and filter pages during an insert, as both work on the code of a user already
// saved, and the filter page also when there are no tables to filter. The code itself can be typed
// during an insert alone, since permissions and associations refer to it.
void TfdUser::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (!dmSecurity)
    return;
  const bool inserindo = dmSecurity->Usuario->State() == dsInsert;
  const bool supervisor = QXSApplication()->IsSupervisor();
  PageCtrl->setTabVisible(PageCtrl->indexOf(PageSeguranca), supervisor && !inserindo);
  PageCtrl->setTabVisible(PageCtrl->indexOf(PageFiltros), supervisor && !inserindo && !dmSecurity->Tabelas().isEmpty());
  eCODUSUARIO->SetReadOnly(!inserindo);
}

// Brings the controls that are not bound to a field into line with the current record, and drops
// the permission model when the user has changed.
void TfdUser::AposMover()
{
  TDataSet* u = dmSecurity->Usuario;
  if (!u->Active())
    return;
  // the check boxes follow the record without running their handlers
  cbTrocaSenha->setChecked(!UsCampo("DIASEXPSENHA")->IsNull());
  // A null number of days means no forced change and a null end date means no expiry, so the
  // enabled state of both edits follows from the record.
  cDIASEXPSENHA->setEnabled(cbTrocaSenha->isChecked());
  cbSempreValido->setChecked(UsCampo("DATAEXPIRACAO")->IsNull());
  cDATAEXPIRACAO->setEnabled(!cbSempreValido->isChecked());
  // Shows eight asterisks when either password column is filled and nothing when both are null.
  // The text says nothing about the length of the password.
  eSenha->setText(UsCampo("SENHA")->IsNull() && UsCampo("SENHAHASH")->IsNull() ? QString()
                                                                               : QStringLiteral("********"));
  const QString usuario = UsCampo("CODUSUARIO")->AsString();
  // The model belongs to one user. Keeping it after a move would show one user's companies under
  // another and could save them there. It is built again when the security page is next shown, or
  // just below if that page is open.
  if (usuario != FUsuarioPermis && u->State() != dsInsert) {
    FPermis.reset();
    FSegAlterado = false;
    FUsuarioPermis.clear();
  }
  if (PageCtrl->currentWidget() == PageSeguranca)
    PageSegurancaShow();
}

// The security model and the associations are read on the first visit to their page, so opening
// the form on the identification page costs neither query.
void TfdUser::PageCtrlChange()
{
  if (PageCtrl->currentWidget() == PageSeguranca)
    PageSegurancaShow();
  else if (PageCtrl->currentWidget() == PageFiltros && !dmSecurity->FiltroUsr->Active())
    dmSecurity->FiltroUsr->Open();
}

// Hands the typed password to dmSecurity->NovaSenha for the save. The SENHA field receives at most
// the asterisks, and just when it was null, so the typed text does not pass through a field of the
// record.
void TfdUser::btnTrocaSenhaClick()
{
  QString senha;
  if (!TfdSenha::PedeNovaSenha(senha, 6))
    return;
  TDataSet* u = dmSecurity->Usuario;
  // A field can be written only while its dataset is in edit or insert state, so browsing is
  // turned into editing first. The other handlers of this page follow the same rule.
  if (u->State() != dsEdit && u->State() != dsInsert)
    u->Edit();
  dmSecurity->NovaSenha = senha;
  if (UsCampo("SENHA")->IsNull())
    UsCampo("SENHA")->SetAsString(QStringLiteral("********"));
  eSenha->setText(QStringLiteral("********"));
}

// Ticking proposes 30 days, which can then be changed. Unticking clears the field to null and not
// to 0, because AposMover reads a non-null value as ticked: a stored 0 would bring the tick back.
void TfdUser::cbTrocaSenhaClick()
{
  TDataSet* u = dmSecurity->Usuario;
  if (u->State() != dsEdit && u->State() != dsInsert)
    u->Edit();
  if (cbTrocaSenha->isChecked()) {
    cDIASEXPSENHA->setEnabled(true);
    UsCampo("DIASEXPSENHA")->SetAsInteger(30);
  } else {
    UsCampo("DIASEXPSENHA")->Clear();
    cDIASEXPSENHA->setEnabled(false);
    cOBRIGAALTERARSENHA->setFocus();
  }
}

// Ticking clears the end date, which is how "no expiry" is stored. Unticking just opens the edit
// and leaves the date null, so if none is typed AposMover ticks the box again at the next refresh.
void TfdUser::cbSempreValidoClick()
{
  TDataSet* u = dmSecurity->Usuario;
  if (u->State() != dsEdit && u->State() != dsInsert)
    u->Edit();
  if (cbSempreValido->isChecked()) {
    UsCampo("DATAEXPIRACAO")->Clear();
    cDATAEXPIRACAO->setEnabled(false);
  } else {
    cDATAEXPIRACAO->setEnabled(true);
    cDATAEXPIRACAO->setFocus();
  }
}

// Accepts unaccented letters, digits, hyphen, dot and underscore anywhere. An "@" needs at least
// one character before the cursor and none already in the text: in "ab" at position 2 it is
// accepted, at position 0 it is refused, and in "a@b" a second one is refused.
bool TfdUser::AceitaTeclaEmail(const QString& Texto, int Posicao, QChar Tecla)
{
  const char16_t c = Tecla.unicode();
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
      c == u'_')
    return true;
  return c == u'@' && !Texto.contains(u'@') && Posicao > 0;
}

// --- security settings

TPermisSistema* TfdUser::SistemaAtual() const
{
  // The combo box keeps the system's code as item data and the model is searched by that code, so
  // the order of the box need not match the model. Returns null while there is no model or no
  // selection.
  if (!FPermis || cbSistemas->currentIndex() < 0)
    return nullptr;
  return static_cast<TPermisSistema*>(FPermis->Busca(cbSistemas->currentData().toString()));
}

// The grid row is used directly as the index in the system's company list, so the grid must not be
// sorted or filtered on its own. The range test covers a grid that has no current row or more rows
// than the list.
TPermisColigada* TfdUser::ColigadaAtual() const
{
  TPermisSistema* s = SistemaAtual();
  const int linha = GridPermis->currentRow();
  if (!s || linha < 0 || linha >= s->Count())
    return nullptr;
  return s->Coligada(linha);
}

// Makes sure that a model for the current user exists, fills the system box once and rebuilds the
// page. During an insert there is no saved user to read, so nothing is done.
void TfdUser::PageSegurancaShow()
{
  TDataSet* u = dmSecurity->Usuario;
  if (!u->Active() || u->State() == dsInsert)
    return;
  const QString usuario = UsCampo("CODUSUARIO")->AsString();
  // An existing model of the same user is kept, which preserves unsaved permission changes when
  // the user leaves the page and returns.
  if (!FPermis || FUsuarioPermis != usuario) {
    FPermis = std::make_unique<TPermisUsuario>(UsBanco(), usuario);
    FUsuarioPermis = usuario;
    FSegAlterado = false;
  }
  if (cbSistemas->count() == 0) {
    const bool preenchendoAntes = FPreenchendo;
    FPreenchendo = true;
    for (int i = 0; i < FPermis->Count(); ++i) {
      auto* s = FPermis->Sistema(i);
      cbSistemas->addItem(s->NomeSistema(), s->CodSistema());
    }
    // findData returns -1 when the current system is not in the list, and the first one is then
    // selected.
    const int atual = cbSistemas->findData(QXSApplication()->GetCodSistema());
    cbSistemas->setCurrentIndex(atual >= 0 ? atual : 0);
    FPreenchendo = preenchendoAntes;
  }
  // Called directly because the signal was suppressed while filling, and because a new user's
  // model does not change the selected index and so would raise no signal.
  cbSistemasChange();
}

// Rebuilds the grid and then the list of active profiles for the chosen system. The old profiles
// are cleared first, so they are not matched against companies of the new system while the grid is
// filled.
void TfdUser::cbSistemasChange()
{
  ListPerfis->clear();
  PreencheColigadas();
  TPermisSistema* s = SistemaAtual();
  if (!s)
    return;
  const bool preenchendoAntes = FPreenchendo;
  FPreenchendo = true;
  ForEachSQLRecordDB(UsBanco(), QStringLiteral("SELECT * FROM GPERFIL WHERE STATUS = 1 AND CODSISTEMA = :1 "),
                     {s->CodSistema()}, [&](TDataSet* D) {
                       // Creating an item inside the list and setting its check state both count
                       // as changes, so the flag has to be on here; otherwise each profile read
                       // would be handled as a click.
                       auto* i =
                           new QListWidgetItem(D->FieldByName(QStringLiteral("CODPERFIL"))->AsString(), ListPerfis);
                       i->setCheckState(Qt::Unchecked);
                     });
  FPreenchendo = preenchendoAntes;
  // PreencheColigadas may already have triggered this through the current cell, but the list was
  // still empty then, so the marks are set again now that the profiles exist.
  MarcaPerfis();
}

// Rebuilds the grid from the model. The flag is put back to its earlier value and not simply to
// false, since this method can run inside another one that is still filling, and setCurrentCell
// below calls MarcaPerfis, which uses the same flag.
void TfdUser::PreencheColigadas()
{
  const bool preenchendoAntes = FPreenchendo;
  FPreenchendo = true;
  // The row is remembered before the grid is emptied and limited to the new length afterwards.
  // From row 7 to a system with 3 companies gives min(7, 2) = 2; with no current row, -1 becomes
  // 0.
  const int linha = qMax(0, GridPermis->currentRow());
  GridPermis->setRowCount(0);
  TPermisSistema* s = SistemaAtual();
  if (s) {
    // A system is read once, on first use. Reading it again here would overwrite changes not yet
    // saved.
    if (!s->Carregado)
      s->Carrega();
    GridPermis->setRowCount(s->Count());
    for (int i = 0; i < s->Count(); ++i) {
      TPermisColigada* c = s->Coligada(i);
      auto caixa = [](bool Valor) {
        auto* it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Valor ? Qt::Checked : Qt::Unchecked);
        return it;
      };
      GridPermis->setItem(i, colAcesso, caixa(c->Permitido()));
      auto* d = new QTableWidgetItem(QStringLiteral("%1 - %2").arg(c->CodColigada()).arg(c->NomeColigada()));
      QFont f = d->font();
      f.setBold(true);
      d->setFont(f);
      GridPermis->setItem(i, colDescricao, d);
      GridPermis->setItem(i, colSupervisor, caixa(c->Supervisor()));
      GridPermis->setItem(i, colRelat, caixa(c->CriaRelat()));
    }
    if (s->Count() > 0)
      GridPermis->setCurrentCell(qMin(linha, s->Count() - 1), colDescricao);
  }
  FPreenchendo = preenchendoAntes;
}

// Ticks the profiles of the current company. Without a company the ticks are cleared, and the list
// is enabled only where the company has access, as profiles are tied to that access.
void TfdUser::MarcaPerfis()
{
  TPermisColigada* c = ColigadaAtual();
  const bool preenchendoAntes = FPreenchendo;
  FPreenchendo = true;
  const QStringList perfis = c ? c->Perfis() : QStringList();
  for (int i = 0; i < ListPerfis->count(); ++i)
    ListPerfis->item(i)->setCheckState(perfis.contains(ListPerfis->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
  ListPerfis->setEnabled(c && c->Permitido());
  FPreenchendo = preenchendoAntes;
}

// Marks the form and the current system as changed and puts the user record into edit state, so a
// change of permissions alone can also be saved or undone. Callers that touch other systems must
// mark those themselves.
void TfdUser::AlteraSeguranca()
{
  FSegAlterado = true;
  if (TPermisSistema* s = SistemaAtual())
    s->Alterado = true;
  TDataSet* u = dmSecurity->Usuario;
  if (u->State() != dsEdit && u->State() != dsInsert)
    u->Edit();
}

// Asks the database and not the model, so it counts supervisors already saved for this company and
// system. The user being edited is excluded, as it is their flag that is about to go.
bool TfdUser::OutroSupervisor(TPermisSistema* S, TPermisColigada* C) const
{
  return ExistsSQLDB(UsBanco(),
                     QStringLiteral("SELECT CODUSUARIO FROM GPERMIS WHERE CODSISTEMA = :1 AND CODCOLIGADA = :2 AND "
                                    "SUPERVISOR = 1 AND CODUSUARIO <> :3"),
                     {S->CodSistema(), C->CodColigada(), FUsuarioPermis});
}

void TfdUser::AvisaUnicoSupervisor(TPermisSistema* S, TPermisColigada* C) const
{
  // The company and system names go in through one arg call, which replaces both in a single pass.
  // A percent sign followed by a digit inside the company name is therefore not taken as a place
  // for the system name.
  MessageDlg(QStringLiteral("O usuário \"%1\" é o único usuário com privilégio de supervisor na coligada \r\"%2 - "
                            "%3\" no sistema \"%4\".\r\rNão é possível remover esta permissão sem que antes seja "
                            "incluído um outro supervisor para esta licença (coligada/sistema).")
                 .arg(FUsuarioPermis)
                 .arg(C->CodColigada())
                 .arg(C->NomeColigada(), S->NomeSistema()),
             mtWarning, mbOK);
}

// Reads the three flags from the model and replaces the one whose column was clicked, so
// AplicaColigada receives a complete wanted state and can apply the rules that link the flags.
void TfdUser::AlteraColigada(int Linha, int Coluna, bool Valor)
{
  TPermisSistema* s = SistemaAtual();
  if (!s || Linha < 0 || Linha >= s->Count())
    return;
  TPermisColigada* c = s->Coligada(Linha);
  bool acesso = c->Permitido(), supervisor = c->Supervisor(), relat = c->CriaRelat();
  if (Coluna == colAcesso)
    acesso = Valor;
  else if (Coluna == colSupervisor)
    supervisor = Valor;
  else if (Coluna == colRelat)
    relat = Valor;
  AplicaColigada(Linha, acesso, supervisor, relat);
}

// Applies a wanted state to one company under three rules: turning on a flag brings access, losing
// access removes the flags and profiles, and the last supervisor of a company cannot be removed.
// The row must exist in the current system, which the callers ensure.
void TfdUser::AplicaColigada(int Linha, bool acesso, bool supervisor, bool relat)
{
  TPermisSistema* s = SistemaAtual();
  TPermisColigada* c = s->Coligada(Linha);
  // The question is asked only when access is really being withdrawn and appointments exist. It
  // comes before any change to the model, so refusing it needs nothing more than ticking the box
  // again.
  if (acesso != c->Permitido() && !acesso &&
      ExistsSQLDB(UsBanco(),
                  QStringLiteral("SELECT ID FROM GCOMPROMISSO WHERE (CODCOLIGADA = :1)  AND (CODSISTEMA = :2) AND "
                                 "(CODUSUARIO = :3)"),
                  {c->CodColigada(), s->CodSistema(), FUsuarioPermis}) &&
      MessageDlg(QStringLiteral("Existem compromissos agendados para este usuário no Sistema e Coligada estipulados. "
                                "Com a remoção da permissão de acesso a esta Coligada, estes compromissos serão "
                                "excluídos. Deseja continuar?"),
                 mtConfirmation, mbYes | mbNo) != mrYes) {
    const bool preenchendoAntes = FPreenchendo;
    FPreenchendo = true;
    GridPermis->item(Linha, colAcesso)->setCheckState(Qt::Checked);
    FPreenchendo = preenchendoAntes;
    // Leaves the method by an exception that shows no message. CopiaConfiguracaoColigadas relies
    // on this to stop its loop at the refused company.
    Abort();
  }
  // Applies when the access itself was not what changed. With no access and Supervisor clicked,
  // acesso is false in both places while supervisor is newly true, so access is granted too;
  // otherwise the next step would clear the flag again.
  if (acesso == c->Permitido() && ((supervisor && !c->Supervisor()) || (relat && !c->CriaRelat())))
    acesso = true;
  QStringList perfis;
  // Noted before the supervisor rule below can turn access back on. The profiles are cleared only
  // if access was to be removed and still is at the end.
  const bool limpaPerfis = !acesso;
  if (!acesso)
    supervisor = relat = false;
  bool aviso = false;
  // Unticking access for the only supervisor arrives here with both values false; both are set
  // back to true, so the company keeps a supervisor and the user keeps the profiles. The warning
  // waits until the row shows the final state.
  if (!supervisor && c->Supervisor() && !OutroSupervisor(s, c)) {
    acesso = supervisor = true;
    aviso = true;
  }
  c->SetPermitido(acesso);
  c->SetSupervisor(supervisor);
  c->SetCriaRelat(relat);
  if (limpaPerfis && !acesso)
    c->SetPerfis(perfis);
  // Marked here whatever the values turned out to be, so Commit includes this company among the
  // ones whose marks it restores after a failure.
  c->Alterado = true;
  AlteraSeguranca();
  // the row is brought up to date in place: its items may be the ones reporting the change
  const bool preenchendoAntes = FPreenchendo;
  // The boxes may differ from what was clicked, because a rule can change the request. They are
  // therefore set from the model, with the flag on so that this does not count as another click.
  FPreenchendo = true;
  GridPermis->item(Linha, colAcesso)->setCheckState(c->Permitido() ? Qt::Checked : Qt::Unchecked);
  GridPermis->item(Linha, colSupervisor)->setCheckState(c->Supervisor() ? Qt::Checked : Qt::Unchecked);
  GridPermis->item(Linha, colRelat)->setCheckState(c->CriaRelat() ? Qt::Checked : Qt::Unchecked);
  FPreenchendo = preenchendoAntes;
  MarcaPerfis();
  if (aviso)
    AvisaUnicoSupervisor(s, c);
}

// Takes the new profile list from the ticks and not from the clicked item alone, so one pass
// covers both a single click and the Ctrl case. It replaces the company's whole list.
void TfdUser::ListPerfisClickCheck(QListWidgetItem* Item, bool TodosIguais)
{
  TPermisColigada* c = ColigadaAtual();
  if (!c)
    return;
  const bool preenchendoAntes = FPreenchendo;
  // Copying the state to the other items changes them one by one; without the flag each change
  // would come back here and store a partial list.
  FPreenchendo = true;
  if (TodosIguais)
    for (int i = 0; i < ListPerfis->count(); ++i)
      ListPerfis->item(i)->setCheckState(Item->checkState());
  FPreenchendo = preenchendoAntes;
  QStringList perfis;
  for (int i = 0; i < ListPerfis->count(); ++i)
    if (ListPerfis->item(i)->checkState() == Qt::Checked)
      perfis << ListPerfis->item(i)->text();
  c->SetPerfis(perfis);
  AlteraSeguranca();
}

// Grants or withdraws access in every company of every system, reading the systems not opened so
// far. On withdrawal the flags and profiles go with the access.
void TfdUser::btnAllColToSisClick(bool Permite)
{
  if (!FPermis)
    return;
  for (int i = 0; i < FPermis->Count(); ++i) {
    TPermisSistema* s = FPermis->Sistema(i);
    if (!s->Carregado)
      s->Carrega();
    for (int j = 0; j < s->Count(); ++j) {
      TPermisColigada* c = s->Coligada(j);
      // A company that would lose its last supervisor is left as it is, with a warning, and the
      // loop goes on with the next one.
      if (!Permite && c->Supervisor() && !OutroSupervisor(s, c)) {
        AvisaUnicoSupervisor(s, c);
        continue;
      }
      c->SetPermitido(Permite);
      if (!Permite) {
        c->SetSupervisor(false);
        c->SetCriaRelat(false);
        c->SetPerfis({});
      }
      // AlteraSeguranca marks just the system on screen, so the other changed systems have to be
      // marked here to be part of the save.
      if (c->Alterado)
        s->Alterado = true;
    }
  }
  AlteraSeguranca();
  PreencheColigadas();
  MarcaPerfis();
}

// Works on the current system, whose companies PreencheColigadas has already loaded when it filled
// the grid. Flags and profiles stay as they are.
void TfdUser::btnAcesToCoClick()
{
  TPermisSistema* s = SistemaAtual();
  if (!s)
    return;
  for (int j = 0; j < s->Count(); ++j)
    s->Coligada(j)->SetPermitido(true);
  AlteraSeguranca();
  PreencheColigadas();
  MarcaPerfis();
}

void TfdUser::btnSupervRelatToCoClick(bool Supervisor)
{
  TPermisSistema* s = SistemaAtual();
  if (!s)
    return;
  for (int j = 0; j < s->Count(); ++j) {
    // Access is given first, because neither the supervisor nor the report flag is kept without
    // it, as AplicaColigada also enforces.
    s->Coligada(j)->SetPermitido(true);
    if (Supervisor)
      s->Coligada(j)->SetSupervisor(true);
    else
      s->Coligada(j)->SetCriaRelat(true);
  }
  AlteraSeguranca();
  PreencheColigadas();
  MarcaPerfis();
}

// Adds or removes one profile in the companies of the current system where the user has access;
// the others are skipped, as they hold no profiles.
void TfdUser::AssociaPerfilTodas(const QString& Perfil, bool Associa)
{
  TPermisSistema* s = SistemaAtual();
  if (!s)
    return;
  for (int j = 0; j < s->Count(); ++j) {
    TPermisColigada* c = s->Coligada(j);
    if (!c->Permitido())
      continue;
    QStringList perfis = c->Perfis();
    // Both sides equal means nothing to do: adding a profile already there (true, true) or
    // removing one that is missing (false, false). This also prevents duplicates in the list.
    if (Associa == perfis.contains(Perfil))
      continue;
    if (Associa)
      perfis << Perfil;
    else
      perfis.removeAll(Perfil);
    c->SetPerfis(perfis);
  }
  AlteraSeguranca();
  MarcaPerfis();
}

// Applies the current company's flags and profiles to the other companies of the system, passing
// through AplicaColigada so that the appointment question and the last supervisor rule hold for
// each of them.
void TfdUser::CopiaConfiguracaoColigadas()
{
  TPermisSistema* s = SistemaAtual();
  TPermisColigada* atual = ColigadaAtual();
  if (!s || !atual)
    return;
  const int linha = GridPermis->currentRow();
  // Copied to local values before the loop, because setCurrentCell moves the current company away
  // from the source row.
  const bool acesso = atual->Permitido(), supervisor = atual->Supervisor(), relat = atual->CriaRelat();
  const QStringList perfis = atual->Perfis();
  GridPermis->setUpdatesEnabled(false);
  try {
    for (int j = 0; j < s->Count(); ++j) {
      if (j == linha)
        continue;
      GridPermis->setCurrentCell(j, colDescricao);
      AplicaColigada(j, acesso, supervisor, relat);
      // Tested after applying, since the rules may have given a result other than the one
      // requested. A company left without access gets no profiles.
      if (s->Coligada(j)->Permitido())
        s->Coligada(j)->SetPerfis(perfis);
    }
  } catch (...) {
    // A refused appointment question ends the loop here. Painting and the source row are restored
    // before the exception goes on; companies already handled keep their new settings in the model
    // until the user saves or undoes.
    GridPermis->setUpdatesEnabled(true);
    GridPermis->setCurrentCell(linha, colDescricao);
    throw;
  }
  GridPermis->setUpdatesEnabled(true);
  GridPermis->setCurrentCell(linha, colDescricao);
  MarcaPerfis();
}

// Shows the current association in the three choice boxes and decides what can be used. It runs
// after moves, state changes and each choice, so it must not write to the dataset.
void TfdUser::MostraAssociacao()
{
  TDataSet* f = dmSecurity->FiltroUsr;
  const bool ativo = f->Active();
  const bool editando = ativo && (f->State() == dsEdit || f->State() == dsInsert);
  QSignalBlocker b1(cLOOKCOLIGADA), b2(cLOOKTABELA), b3(cLOOKFILTRO);
  // The companies are read once and kept for the life of the form, while the tables and filters
  // are rebuilt on each call.
  if (cLOOKCOLIGADA->count() == 0) {
    TDataSet* c = dmSecurity->LookColigada;
    c->Close();
    c->Open();
    for (c->First(); !c->Eof(); c->Next())
      cLOOKCOLIGADA->addItem(c->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(),
                             c->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
  }
  cLOOKTABELA->clear();
  for (const QString& t : dmSecurity->Tabelas())
    cLOOKTABELA->addItem(t, t);
  const QVariant coligada =
      ativo && !f->IsEmpty() ? f->FieldByName(QStringLiteral("CODCOLIGADA"))->Value() : QVariant();
  const QVariant tabela = ativo && !f->IsEmpty() ? f->FieldByName(QStringLiteral("TABELA"))->Value() : QVariant();
  // Index -1 leaves the box blank. It is used for a null field, and findData gives the same result
  // for a value that is not in the list.
  cLOOKCOLIGADA->setCurrentIndex(coligada.isNull() ? -1 : cLOOKCOLIGADA->findData(coligada.toInt()));
  cLOOKTABELA->setCurrentIndex(tabela.isNull() ? -1 : cLOOKTABELA->findData(tabela.toString()));
  // the restriction filters of that company and table
  cLOOKFILTRO->clear();
  // Filters are stored per company and table, so there is nothing to list until both are chosen.
  if (!coligada.isNull() && !tabela.isNull())
    ForEachSQLRecordDB(UsBanco(),
                       QStringLiteral("SELECT ID, DESCRICAO FROM GFILTROS WHERE CODCOLIGADA = :1 AND TABELA = :2 AND "
                                      "CODUSUARIO = :3 ORDER BY DESCRICAO"),
                       {coligada, tabela, QStringLiteral("<restricao>")}, [&](TDataSet* D) {
                         cLOOKFILTRO->addItem(D->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                                              D->FieldByName(QStringLiteral("ID"))->AsInteger());
                       });
  const QVariant filtro = ativo && !f->IsEmpty() ? f->FieldByName(QStringLiteral("IDFILTRO"))->Value() : QVariant();
  cLOOKFILTRO->setCurrentIndex(filtro.isNull() ? -1 : cLOOKFILTRO->findData(filtro.toInt()));
  cLOOKCOLIGADA->setEnabled(editando);
  cLOOKTABELA->setEnabled(editando);
  cLOOKFILTRO->setEnabled(editando && !coligada.isNull() && !tabela.isNull());
  // While browsing, the filter dialog can be opened and starts the edit itself; while editing it
  // waits for company and table. The grid is locked during an edit so that a click on another row
  // cannot leave the unfinished association.
  btnChooseFiltro->setEnabled(ativo && (!editando || (!coligada.isNull() && !tabela.isNull())));
  GridFiltros->setEnabled(!editando);
}

// Opens the filter dialog for the association's company and table and stores the chosen filter's
// id. Without a row, a table or a company it stops silently, as the dialog needs both values to
// limit its filters.
void TfdUser::btnChooseFiltroClick()
{
  TDataSet* f = dmSecurity->FiltroUsr;
  if (!f->Active() || f->IsEmpty())
    Abort();
  const QString tabela = f->FieldByName(QStringLiteral("TABELA"))->AsString();
  const QVariant coligada = f->FieldByName(QStringLiteral("CODCOLIGADA"))->Value();
  if (tabela.isEmpty() || coligada.isNull())
    Abort();
  // the restriction filters are stored filters of the pseudo-user "<restricao>"
  TDlgFiltro dlg;
  TDataSource fonte;
  fonte.SetDataSet(dmSecurity->FindDataSet(tabela));
  dlg.Dateformat = QStringLiteral("mm/dd/yyyy");
  dlg.DialogStyle = dsModal;
  dlg.User = QStringLiteral("<restricao>");
  dlg.UserMode = umUser;
  dlg.OriginBased = true;
  dlg.IgnoraLookup = true;
  dlg.ShowBtnTodos = false;
  dlg.TableInSelect = tabela;
  dlg.CodColigada = coligada.toString();
  dlg.CodAplicacao = QXSApplication()->GetCodSistema();
  dlg.DataSource = &fonte;
  if (!dlg.Execute())
    return;
  // Read again because the dialog may have stored a new filter, and before the id is set, so the
  // lookup already contains the row that the id refers to.
  dmSecurity->LookFiltro->Close();
  dmSecurity->LookFiltro->Open();
  if (f->State() != dsEdit && f->State() != dsInsert)
    f->Edit();
  f->FieldByName(QStringLiteral("IDFILTRO"))->SetAsInteger(dlg.IdFiltro);
  MostraAssociacao();
}

// Writes the choice to the association being edited; outside edit or insert state it is ignored.
void TfdUser::EscolheAssociacao(QComboBox* Sender)
{
  TDataSet* f = dmSecurity->FiltroUsr;
  if (!f->Active() || (f->State() != dsEdit && f->State() != dsInsert))
    return;
  if (Sender == cLOOKCOLIGADA || Sender == cLOOKTABELA) {
    f->FieldByName(Sender == cLOOKCOLIGADA ? QStringLiteral("CODCOLIGADA") : QStringLiteral("TABELA"))
        ->SetValue(Sender->currentData());
    // A filter belongs to one company and table. After either changes, the old id would point to a
    // filter of another pair, so it is cleared and has to be chosen again from the new list.
    f->FieldByName(QStringLiteral("IDFILTRO"))->Clear();
  } else {
    f->FieldByName(QStringLiteral("IDFILTRO"))->SetValue(Sender->currentData());
  }
  MostraAssociacao();
}

// --- saving

bool TfdUser::IsModified()
{
  // Permission changes live in the model and associations in a second dataset, so the base test of
  // the user record alone would miss both. An association still being edited counts as modified,
  // even before it is posted.
  TDataSet* f = dmSecurity ? static_cast<TDataSet*>(dmSecurity->FiltroUsr) : nullptr;
  return TfQXSEdit::IsModified() || FSegAlterado ||
         (f && f->Active() && (f->UpdatesPending() || f->State() == dsEdit || f->State() == dsInsert));
}

// Saves the user record, the permissions and the filter associations together. The right is tested
// first, so a refused save has posted nothing.
void TfdUser::Commit()
{
  if (FSegAlterado && !QXSApplication()->IsSupervisor())
    throw Exception(QStringLiteral("Somente um supervisor pode alterar as configurações de segurança."));
  TDataSet* u = dmSecurity->Usuario;
  UpdateRecordIfEditing();
  if (u->State() == dsEdit || u->State() == dsInsert)
    u->Post();
  // the marks of what is to be saved, put back when the save fails
  QList<TPermisList*> marcados;
  // Remembers the marked systems and companies before saving. The pointers belong to FPermis, so
  // the model must not be replaced until both loops over this list are done.
  if (FPermis && FSegAlterado)
    for (int i = 0; i < FPermis->Count(); ++i) {
      TPermisSistema* s = FPermis->Sistema(i);
      if (s->Alterado)
        marcados << s;
      for (int j = 0; j < s->Count(); ++j)
        if (s->Coligada(j)->Alterado)
          marcados << s->Coligada(j);
    }
  try {
    // The permissions and the remaining data are written inside the callback, as part of the
    // user's save, so an error in either one makes GravaUsuario fail as a whole.
    dmSecurity->GravaUsuario([&] {
      if (FPermis && FSegAlterado) {
        ShowStatusMessage(QStringLiteral("Salvando Configurações de Segurança."));
        // Clears the status text on leaving the block, also when Grava throws.
        auto fim = qScopeGuard([] { ShowStatusMessage(QString()); });
        FPermis->Grava();
      }
      GravaComUsuario();
    });
  } catch (...) {
    // After a failure the marks are set again, even if the save had already cleared some, so that
    // a second attempt writes the same systems and companies.
    for (TPermisList* m : marcados)
      m->Alterado = true;
    throw;
  }
  for (TPermisList* m : marcados)
    m->Alterado = false;
  // Reached only after a successful save. DoStateChange follows because a user just inserted now
  // has a code, which lets the security and filter pages appear.
  FSegAlterado = false;
  DoStateChange();
}

void TfdUser::btnDesfazerClick()
{
  TfQXSEdit::btnDesfazerClick();
  dmSecurity->DesfazUsuario();
  // the unsaved security settings go; the next showing reads them again
  FPermis.reset();
  FUsuarioPermis.clear();
  FSegAlterado = false;
  // With the page open, a new model is read at once; otherwise the grid would show rows whose
  // model has been deleted.
  if (PageCtrl->currentWidget() == PageSeguranca)
    PageSegurancaShow();
}

// ---------------------------------------------------------------------------------------
// Copy dialog

TfdUserCopy::TfdUserCopy(QWidget* Owner) : TfQXSForm(Owner)
{
  // Builds the dialog with its two modes, new or existing users. Which controls are enabled is
  // left to rbNovoClick and rbExistenteClick, and Executa calls the first before showing it.
  SetName(QStringLiteral("fdUserCopy"));
  SetCaption(QStringLiteral("Copiar usuário"));
  HelpContext = 30460;
  auto* lay = new QVBoxLayout(this);
  auto* origem = new QFormLayout;
  eOrigem = new QLineEdit(this);
  eOrigem->setObjectName(QStringLiteral("eOrigem"));
  eOrigem->setReadOnly(true);
  origem->addRow(QStringLiteral("Usuário de Origem:"), eOrigem);
  lay->addLayout(origem);
  rbNovo = new QRadioButton(QStringLiteral("Novo"), this);
  rbNovo->setObjectName(QStringLiteral("rbNovo"));
  lay->addWidget(rbNovo);
  auto* novo = new QFormLayout;
  auto caixa = [&](QLineEdit*& E, const char* Nome, const QString& Rotulo) {
    E = new QLineEdit(this);
    E->setObjectName(QString::fromLatin1(Nome));
    novo->addRow(Rotulo, E);
  };
  caixa(eUsuario, "eUsuario", QStringLiteral("Usuário:"));
  eUsuario->setMaxLength(20);
  caixa(eNome, "eNome", QStringLiteral("Nome:"));
  eNome->setMaxLength(45);
  caixa(eEmail, "eEmail", QStringLiteral("E-mail:"));
  eSenha = new QLineEdit(this);
  eSenha->setObjectName(QStringLiteral("eSenha"));
  // Read-only, so a password can come only from bSenhaClick and passes the same dialog as in the
  // edit form.
  eSenha->setReadOnly(true);
  eSenha->setEchoMode(QLineEdit::Password);
  bSenha = new QPushButton(QStringLiteral("..."), this);
  bSenha->setObjectName(QStringLiteral("bSenha"));
  auto* senha = new QHBoxLayout;
  senha->addWidget(eSenha, 1);
  senha->addWidget(bSenha);
  novo->addRow(QStringLiteral("Senha:"), senha);
  lay->addLayout(novo);
  rbExistente = new QRadioButton(QStringLiteral("Já Existente"), this);
  rbExistente->setObjectName(QStringLiteral("rbExistente"));
  lay->addWidget(rbExistente);
  lay->addWidget(new QLabel(QStringLiteral("Usuários:"), this));
  lbUsuarios = new QListWidget(this);
  lbUsuarios->setObjectName(QStringLiteral("lbUsuarios"));
  lay->addWidget(lbUsuarios, 1);
  auto* marcas = new QHBoxLayout;
  btnMarcar = UsBotao(this, marcas, "btnMarcar", QStringLiteral("Marcar todos"));
  btnDesmarcar = UsBotao(this, marcas, "btnDesmarcar", QStringLiteral("Desmarcar todos"));
  marcas->addStretch();
  lay->addLayout(marcas);
  cbAdicionar = new QCheckBox(QStringLiteral("Adicionar Permissões"), this);
  cbAdicionar->setObjectName(QStringLiteral("cbAdicionar"));
  cbAdicionar->setToolTip(
      QStringLiteral("Não remove as permissões que o usuário tinha inicialmente, apenas "
                     "adicionando as permissões do usuário de origem"));
  cbAdicionar->setChecked(true);
  lay->addWidget(cbAdicionar);
  cbSoSistemaAtual = new QCheckBox(QStringLiteral("Somente o sistema atual"), this);
  cbSoSistemaAtual->setObjectName(QStringLiteral("cbSoSistemaAtual"));
  cbSoSistemaAtual->setToolTip(QStringLiteral("Copia as permissões somente do sistema atual"));
  lay->addWidget(cbSoSistemaAtual);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  bOk = UsBotao(this, botoes, "bOk", QStringLiteral("OK"));
  bCancelar = UsBotao(this, botoes, "bCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  connect(rbNovo, &QRadioButton::clicked, this, Guarded([this] { rbNovoClick(); }));
  connect(rbExistente, &QRadioButton::clicked, this, Guarded([this] { rbExistenteClick(); }));
  connect(bSenha, &QPushButton::clicked, this, Guarded([this] { bSenhaClick(); }));
  connect(btnMarcar, &QPushButton::clicked, this, Guarded([this] { btnMarcarClick(true); }));
  connect(btnDesmarcar, &QPushButton::clicked, this, Guarded([this] { btnMarcarClick(false); }));
  connect(bOk, &QPushButton::clicked, this, Guarded([this] { bOkClick(); }));
  connect(bCancelar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Switches to a new user: empties and enables the fields, unticks the list and locks it. It sets
// the radio button itself because Executa also calls it directly, without a click.
void TfdUserCopy::rbNovoClick()
{
  rbNovo->setChecked(true);
  for (QLineEdit* e : {eUsuario, eNome, eEmail, eSenha}) {
    e->clear();
    e->setEnabled(true);
  }
  btnMarcarClick(false);
  bSenha->setEnabled(true);
  // The casts give the initialiser list a single type, as the loop cannot deduce one from
  // different widget classes.
  for (QWidget* w : {static_cast<QWidget*>(lbUsuarios), static_cast<QWidget*>(btnMarcar),
                     static_cast<QWidget*>(btnDesmarcar), static_cast<QWidget*>(cbAdicionar)})
    w->setEnabled(false);
  // A new user has no permissions to replace, so the option returns to its default while it is
  // locked.
  cbAdicionar->setChecked(true);
  eUsuario->setFocus();
}

// The reverse of rbNovoClick. The fields are emptied as well as disabled, so a name or password
// typed for a new user does not remain when the mode changes.
void TfdUserCopy::rbExistenteClick()
{
  rbExistente->setChecked(true);
  for (QLineEdit* e : {eUsuario, eNome, eEmail, eSenha}) {
    e->clear();
    e->setEnabled(false);
  }
  bSenha->setEnabled(false);
  btnMarcarClick(false);
  for (QWidget* w : {static_cast<QWidget*>(lbUsuarios), static_cast<QWidget*>(btnMarcar),
                     static_cast<QWidget*>(btnDesmarcar), static_cast<QWidget*>(cbAdicionar)})
    w->setEnabled(true);
  lbUsuarios->setFocus();
}

void TfdUserCopy::bSenhaClick()
{
  QString senha;
  if (TfdSenha::PedeNovaSenha(senha, 6))
    eSenha->setText(senha);
}

void TfdUserCopy::btnMarcarClick(bool Marca)
{
  for (int i = 0; i < lbUsuarios->count(); ++i)
    lbUsuarios->item(i)->setCheckState(Marca ? Qt::Checked : Qt::Unchecked);
}

// Checks the entries of a new user and closes the dialog. An exception leaves it open, because the
// modal result is set only at the end. The existing mode has no checks here.
void TfdUserCopy::bOkClick()
{
  if (rbNovo->isChecked()) {
    for (QLineEdit* e : {eUsuario, eNome})
      if (e->text().trimmed().isEmpty()) {
        e->setFocus();
        throw Exception(QStringLiteral("Informe os campos Usuário, Nome e Senha."));
      }
    if (eSenha->text().isEmpty())
      throw Exception(QStringLiteral("Informe os campos Usuário, Nome e Senha."));
    // The code is trimmed for the test just as Executa trims it for the result, so the code tested
    // is the code created.
    if (ExistsSQLDB(UsBanco(), QStringLiteral("Select CodUsuario From GUsuario Where CodUsuario= :1"),
                    {eUsuario->text().trimmed()}))
      throw Exception(QStringLiteral("Usuário \"%1\" já existe!").arg(eUsuario->text().trimmed()));
    // When logins are upper-cased, the password must be upper-cased before hashing, as the hash
    // cannot be adapted afterwards: "abc1" is hashed as "ABC1".
    const QString senha = QXSApplication()->IsUpcaseLogin() ? eSenha->text().toUpper() : eSenha->text();
    // The field now holds the hash, which Executa returns as Senha. This is the last step that can
    // fail, so the dialog does not stay open with a hash that a second OK would hash again.
    eSenha->setText(GeraHashSenha(senha));
  }
  SetModalResult(mrOk);
}

// Runs the dialog and fills the result only when it is confirmed; on cancel Resultado is left
// untouched. The source user is excluded from the list of targets.
bool TfdUserCopy::Executa(const QString& Origem, const QString& NomeOrigem, const QString& Condicao,
                          TResultado& Resultado)
{
  TfdUserCopy dlg;
  dlg.SetCaption(QStringLiteral("Copiar usuário: %1").arg(Origem));
  dlg.eOrigem->setText(NomeOrigem);
  // The list's condition is SQL text and is placed in brackets, so an OR inside it cannot undo the
  // exclusion of the source: without them, "<> :1 AND A OR B" would let in the source wherever B
  // holds.
  ForEachSQLRecordDB(UsBanco(),
                     QStringLiteral("SELECT CODUSUARIO, NOME FROM GUSUARIO WHERE CODUSUARIO <> :1") +
                         (Condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(Condicao)) +
                         QStringLiteral(" ORDER BY NOME"),
                     {Origem}, [&](TDataSet* D) {
                       auto* i =
                           new QListWidgetItem(D->FieldByName(QStringLiteral("NOME"))->AsString(), dlg.lbUsuarios);
                       // The list shows names, which may repeat, so the code is kept with the item
                       // and used to build the result.
                       i->setData(Qt::UserRole, D->FieldByName(QStringLiteral("CODUSUARIO"))->AsString());
                       i->setCheckState(Qt::Unchecked);
                     });
  dlg.rbExistente->setEnabled(dlg.lbUsuarios->count() > 0);
  // Called after the list is filled, so the dialog opens in the new user mode with its controls
  // already in a consistent state.
  dlg.rbNovoClick();
  if (dlg.ShowModal() != mrOk)
    return false;
  Resultado.Novo = dlg.rbNovo->isChecked();
  Resultado.Adicionar = dlg.cbAdicionar->isChecked();
  Resultado.SoSistemaAtual = dlg.cbSoSistemaAtual->isChecked();
  if (Resultado.Novo) {
    Resultado.Codigo = dlg.eUsuario->text().trimmed();
    Resultado.Nome = dlg.eNome->text().trimmed();
    Resultado.Email = dlg.eEmail->text().trimmed();
    Resultado.Senha = dlg.eSenha->text();
  } else {
    // Collects the ticked codes into one text separated by carriage returns: U1 and U2 give
    // "U1\rU2". With none ticked Codigo is empty. Name, e-mail and password are not set in this
    // mode.
    QStringList codigos;
    for (int i = 0; i < dlg.lbUsuarios->count(); ++i)
      if (dlg.lbUsuarios->item(i)->checkState() == Qt::Checked)
        codigos << dlg.lbUsuarios->item(i)->data(Qt::UserRole).toString();
    Resultado.Codigo = codigos.join(u'\r');
  }
  return true;
}
