/*
 * Builds and runs two extra pages on the user form, both keyed by the user being edited and the
 * current company. The constructor lays out the controls, FormCreate attaches the shared rights
 * data set, and AposMover reopens it and rebuilds the type tree when the user shown differs.
 * Selecting a node goes through tvTipoMovChange, which settles the pending rights row before it
 * moves to another one, so the grid and the check boxes follow the tree. The lot status right
 * takes another path: it is read from its own table by LeStatusLote and written by GravaStatusLote
 * through the user's save.
 */
#include "MDdUser.h"
#include "MDdCopiaAcessoMov.h"
#include "MDdmSecurity.h"
#include "MDParametros.h"
#include "MDuMensagens.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

TfdUserMD* fdUserMD = nullptr;

namespace {

// check box caption and column, in the order of the page
struct TUserMDDireito {
  // Also the key in Direitos and the end of the control's name: ALTERAR gives cbALTERAR.
  const char* Coluna;
  // Read as UTF-8 because of the accents, while the column is read as Latin-1.
  const char* Texto;
};

const TUserMDDireito kUserMDAlteracoes[] = {{"ALTERAR", "Alterar"},
                                            {"INCLUIR", "Incluir"},
                                            {"EXCLUIR", "Excluir"},
                                            {"ATIVAR", "Ativar/Tornar Inativo"},
                                            {"CANCELAR", "Cancelar"},
                                            {"REABRIR", "Reabrir"},
                                            {"ALTERARDEPOISIMP", "Alterar após Imprimir"},
                                            {"ALTERARDEPOISEMAIL", "Alterar após EMail"}};

const TUserMDDireito kUserMDOutros[] = {{"IMPRIMIR", "Imprimir"},
                                        {"LANCAR", "Lançar"},
                                        {"COPIAR", "Copiar"},
                                        {"FATURAR", "Faturar"},
                                        {"CONTABILIZAR", "Contabilizar"},
                                        {"ESTORNARCONTAB", "Estornar Contabilidade"},
                                        {"INCLUIRPORFAT", "Incluir por Faturamento"},
                                        {"EMAIL", "Enviar  EMail"}};

// A null data set counts as not being edited, so callers may pass one.
bool UserMDEditando(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

}  // namespace

TfdUserMD::TfdUserMD(QWidget* Owner) : TfdUser(Owner)
{
  SetName(QStringLiteral("fdUserMD"));
  resize(820, 600);
  dsTmvPermis = new TDataSource(this);

  // --- movement types
  tsTipoMov = NovaPagina("tsTipoMov", QStringLiteral("Movimentos"));
  tsTipoMov->setProperty("HelpContext", 5318);
  auto* ml = new QHBoxLayout(tsTipoMov);
  auto* divisor = new QSplitter(Qt::Horizontal, tsTipoMov);
  tvTipoMov = new QTreeWidget(divisor);
  tvTipoMov->setObjectName(QStringLiteral("tvTipoMov"));
  tvTipoMov->setHeaderHidden(true);
  tvTipoMov->setMinimumWidth(220);
  auto* direita = new QWidget(divisor);
  auto* dl = new QVBoxLayout(direita);
  dl->setContentsMargins(0, 0, 0, 0);
  dbgTmvPermis = new TQXSDBGrid(direita);
  dbgTmvPermis->setObjectName(QStringLiteral("dbgTmvPermis"));
  // The grid and the check boxes share this source, so the boxes always show the grid's current
  // row.
  dbgTmvPermis->SetDataSource(dsTmvPermis);
  dbgTmvPermis->AddColumn(QStringLiteral("TIPOMOV"), QStringLiteral("Descrição"))->SetWidth(360);
  dbgTmvPermis->setMaximumHeight(140);
  dl->addWidget(dbgTmvPermis);
  gbTmvPermis = new QGroupBox(QStringLiteral("Movimentos do tipo - "), direita);
  gbTmvPermis->setObjectName(QStringLiteral("gbTmvPermis"));
  auto* gl = new QVBoxLayout(gbTmvPermis);
  // Makes a check box bound to one rights column and enters it in Direitos. Its name comes from
  // the column, so a column must be used only once.
  auto caixa = [this](QWidget* Pai, const char* Coluna, const QString& Texto) {
    auto* c = new TQXSDBCheckBox(Pai);
    c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(Coluna));
    c->SetDataSource(dsTmvPermis);
    c->SetDataField(QString::fromLatin1(Coluna));
    c->SetCaption(Texto);
    // The columns hold 1 and 0, the same values that MarcaTodas writes.
    c->ValueChecked = QStringLiteral("1");
    c->ValueUnchecked = QStringLiteral("0");
    Direitos.insert(QString::fromLatin1(Coluna), c);
    return c;
  };
  gl->addWidget(caixa(gbTmvPermis, "CONSULTAR", QStringLiteral("Consultar")));
  auto* alteracoes = new QGroupBox(gbTmvPermis);
  alteracoes->setObjectName(QStringLiteral("gbAlteracoes"));
  auto* al = new QGridLayout(alteracoes);
  int i = 0;
  for (const TUserMDDireito& d : kUserMDAlteracoes) {
    // Two boxes to a row, filled from left to right: index 5, REABRIR, lands in row 2, column 1,
    // counting from 0.
    al->addWidget(caixa(alteracoes, d.Coluna, QString::fromUtf8(d.Texto)), i / 2, i % 2);
    ++i;
  }
  gl->addWidget(alteracoes);
  auto* outros = new QGridLayout;
  i = 0;
  for (const TUserMDDireito& d : kUserMDOutros) {
    outros->addWidget(caixa(gbTmvPermis, d.Coluna, QString::fromUtf8(d.Texto)), i / 2, i % 2);
    ++i;
  }
  gl->addLayout(outros);
  dl->addWidget(gbTmvPermis);
  // Placed outside the group box, so tvTipoMovChange has to show and hide it separately. Only the
  // object name is changed next; in Direitos it stays under ZMOVINTEGRA.
  cbTrava = caixa(direita, "ZMOVINTEGRA", QStringLiteral("Ocultar Movimento no Quarrodex"));
  cbTrava->setObjectName(QStringLiteral("cbTrava"));
  dl->addWidget(cbTrava);
  auto* botoes = new QHBoxLayout;
  // Captures the local layout by reference, so it may only be called while the constructor runs.
  auto botao = [&](const char* Nome, const QString& Dica, QStyle::StandardPixmap Icone) {
    auto* b = new QPushButton(direita);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setToolTip(Dica);
    b->setText(Dica);
    b->setIcon(style()->standardIcon(Icone));
    botoes->addWidget(b);
    return b;
  };
  spbMarcaTodasPermissoesMov =
      botao("spbMarcaTodasPermissoesMov", QStringLiteral("Marca Todas as Permissões do Movimento"),
            QStyle::SP_DialogApplyButton);
  spdDesmarcaTodasPermissoesMov =
      botao("spdDesmarcaTodasPermissoesMov", QStringLiteral("Desmarca Todas as Permissões do Movimento"),
            QStyle::SP_DialogResetButton);
  spdCopiaAcessoaMovimentos =
      botao("spdCopiaAcessoaMovimentos", QStringLiteral("Copiar Acessos a Movimentos entre Usuários"),
            QStyle::SP_FileDialogDetailedView);
  // The caption goes and the icon stays; the tooltip still tells what the button does.
  for (QPushButton* b : {spbMarcaTodasPermissoesMov, spdDesmarcaTodasPermissoesMov, spdCopiaAcessoaMovimentos})
    b->setText(QString());
  botoes->addStretch();
  dl->addLayout(botoes);
  dl->addStretch();
  divisor->setStretchFactor(1, 1);
  ml->addWidget(divisor);

  // --- stock
  tsEstoque = NovaPagina("tsEstoque", QStringLiteral("Estoque"));
  auto* el = new QVBoxLayout(tsEstoque);
  cbStatus = new QCheckBox(QStringLiteral("Pode Alterar Status de Lotes"), tsEstoque);
  cbStatus->setObjectName(QStringLiteral("cbStatus"));
  CheckBox1 = new QCheckBox(QStringLiteral("Pode Alterar Lotes Bloqueados"), tsEstoque);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  el->addWidget(cbStatus);
  el->addWidget(CheckBox1);
  el->addStretch();

  // FConstruindo silences the signals sent while the tree is cleared and filled; without it,
  // half-built nodes would be handled as a user's choice and could create rights rows.
  connect(tvTipoMov, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* Atual, QTreeWidgetItem*) {
            if (!FConstruindo)
              tvTipoMovChange(Atual);
          }));
  SetControlOnClick(spbMarcaTodasPermissoesMov, [this] { MarcaTodas(true); });
  SetControlOnClick(spdDesmarcaTodasPermissoesMov, [this] { MarcaTodas(false); });
  SetControlOnClick(spdCopiaAcessoaMovimentos, [this] { spdCopiaAcessoaMovimentosClick(); });
  // Uses clicked, not toggled: LeStatusLote sets the box by code, and that must not mark the user
  // as changed.
  connect(cbStatus, &QCheckBox::clicked, this, Guarded([this] {
            FStatusAlterado = true;
            UsuarioEmEdicao();
          }));
  connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this] { UsuarioEmEdicao(); }));
  // OK and Salvar run this class's handlers, which settle the rights row and call the inherited
  // handlers themselves.
  SetControlOnClick(btnOK, [this] { btnOKMDClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarMDClick(); });
}

TfdUserMD::~TfdUserMD()
{
  // FechaCadastro clears the flag when it releases the module, so each acquisition is released
  // once, whichever of the two comes first.
  if (FSeguranca)
    LiberaMdSecurity();
}

void TfdUserMD::FormCreate()
{
  AdquireMdSecurity();
  FSeguranca = true;
  TfdUser::FormCreate();
  // the rows are read again for the first user shown
  dmMdSecurity->tTmvPermis->Close();
  dsTmvPermis->SetDataSet(dmMdSecurity->tTmvPermis);
  dsTmvPermis->OnStateChange = [this](TDataSource*) { RunGuarded([this] { DoStateChange(); }); };
}

void TfdUserMD::FechaCadastro()
{
  TfdUser::FechaCadastro();
  if (FSeguranca) {
    // The handler and the data set are detached before the close, so closing the table does not
    // call DoStateChange on a form that is shutting down.
    dsTmvPermis->OnStateChange = nullptr;
    dsTmvPermis->SetDataSet(nullptr);
    if (dmMdSecurity)
      dmMdSecurity->tTmvPermis->Close();
    LiberaMdSecurity();
    FSeguranca = false;
  }
}

void TfdUserMD::FormShow()
{
  TfdUser::FormShow();
  PageCtrl->setCurrentWidget(PageIdentificacao);
}

// Gives the trimmed code, or an empty string when there is no open user data set. The callers take
// empty as "no user" and then neither look up nor write rights.
QString TfdUserMD::UsuarioEditado() const
{
  TDataSet* u = dmSecurity ? static_cast<TDataSet*>(dmSecurity->Usuario) : nullptr;
  return u && u->Active() ? u->FieldByName(QStringLiteral("CODUSUARIO"))->AsString().trimmed() : QString();
}

// The length of a full type code, which tells types from groups: a mask of 8 characters gives 8,
// and no parameters or an empty mask gives 6.
int TfdUserMD::TamanhoTipo() const
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int n = par ? par->MascCodTipoMov().size() : 0;
  return n > 0 ? n : 6;
}

void TfdUserMD::AposMover()
{
  TfdUser::AposMover();
  if (!dmMdSecurity || !dmSecurity->Usuario->Active())
    return;
  // the grid lists the rights of the user being edited
  TDataSet* permis = dmMdSecurity->tTmvPermis;
  // A user being inserted has no rights yet, so the rights are opened for an empty code even if a
  // code has already been typed.
  const QString usuario = dmSecurity->Usuario->State() == dsInsert ? QString() : UsuarioEditado();
  if (!permis->Active() || dmMdSecurity->Usuario() != usuario) {
    dmMdSecurity->AbreUsuario(usuario);
    ConstroiArvore();
  }
  // Done on every move, even when the rights are still those of the same user, so an unsaved tick
  // is replaced by what the table holds.
  LeStatusLote();
}

void TfdUserMD::DoStateChange()
{
  TfdUser::DoStateChange();
  // The state can change before the constructor has made the page, hence the test of tsTipoMov.
  if (!dmSecurity || !tsTipoMov)
    return;
  const bool inserindo = dmSecurity->Usuario->State() == dsInsert;
  const bool supervisor = QXSApplication()->IsSupervisor();
  // Hidden during an insert because the rights rows need the code of a user already saved.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsTipoMov), supervisor && !inserindo);
  spdCopiaAcessoaMovimentos->setVisible(supervisor);
  if (dmMdSecurity && UserMDEditando(dmMdSecurity->tTmvPermis))
    SetButtonEnabled(btnSalvar, true);
}

// The rights row and the status box lie outside the user's own row, so each is asked about
// separately.
bool TfdUserMD::IsModified()
{
  return TfdUser::IsModified() || FStatusAlterado || (dmMdSecurity && UserMDEditando(dmMdSecurity->tTmvPermis));
}

void TfdUserMD::ConstroiArvore()
{
  FConstruindo = true;
  tvTipoMov->clear();
  FCodTmv.clear();
  TDatabase* db = BancoSeguranca();
  const int tamanho = TamanhoTipo();
  const QIcon grupo = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon tipo = style()->standardIcon(QStyle::SP_FileIcon);
  QTreeWidgetItem* topo = nullptr;
  QTreeWidgetItem* meio = nullptr;
  if (db && ExisteTabela(db, QStringLiteral("TTMV")))
    ForEachSQLRecordDB(db, QStringLiteral("SELECT CODTMV, NOME FROM TTMV WHERE CODCOLIGADA = :1 ORDER BY CODTMV"),
                       {CurrentCodColigada()}, [&](TDataSet* D) {
                         const QString codigo = D->Fields(0)->AsString().trimmed();
                         const QString texto = codigo + QStringLiteral(" - ") + D->Fields(1)->AsString();
                         QTreeWidgetItem* no = nullptr;
                         // The length of the code gives its level. With full codes of 6
                         // characters, "1" becomes a top node, "1.2" goes under it and "1.2.01"
                         // under "1.2". Codes of other lengths are left out.
                         if (codigo.size() == 1) {
                           no = topo = new QTreeWidgetItem(tvTipoMov, {texto});
                           // A new top group ends the middle group before it, so the types that
                           // follow cannot hang from the wrong branch.
                           meio = nullptr;
                         } else if (codigo.size() == 3 && topo) {
                           no = meio = new QTreeWidgetItem(topo, {texto});
                         } else if (codigo.size() == tamanho) {
                           // A type with no middle group before it goes to the root, so it can
                           // still be selected.
                           no = meio ? new QTreeWidgetItem(meio, {texto}) : new QTreeWidgetItem(tvTipoMov, {texto});
                         }
                         if (no)
                           no->setIcon(0, codigo.size() == tamanho ? tipo : grupo);
                       });
  tvTipoMov->expandAll();
  FConstruindo = false;
  // Hidden first, so an empty tree leaves no boxes on view.
  gbTmvPermis->setVisible(false);
  cbTrava->setVisible(false);
  if (tvTipoMov->topLevelItemCount() > 0) {
    // Setting a node that is already current sends no signal, so the handler is called directly in
    // that case.
    if (tvTipoMov->currentItem() == tvTipoMov->topLevelItem(0))
      tvTipoMovChange(tvTipoMov->topLevelItem(0));
    else
      tvTipoMov->setCurrentItem(tvTipoMov->topLevelItem(0));
  }
}

void TfdUserMD::tvTipoMovChange(QTreeWidgetItem* Node)
{
  if (!dmMdSecurity)
    return;
  TDataSet* permis = dmMdSecurity->tTmvPermis;
  const QString texto = Node ? Node->text(0) : QString();
  // The code is the text before the first hyphen: "1.2.01 - Venda" gives "1.2.01". With no node
  // the text and the code are both empty.
  const QString codigo = texto.left(texto.indexOf(u'-')).trimmed();
  gbTmvPermis->setTitle(QStringLiteral("Movimentos do tipo - ") + codigo);
  // The pending row may belong to the node just left, so the question names the row's own type,
  // not the new one. It must be settled before the data set moves below; any answer but yes drops
  // the changes.
  if (UserMDEditando(permis)) {
    const QString pendente = permis->FieldByName(QStringLiteral("CODTMV"))->AsString();
    if (ConfirmaMensagem(QStringLiteral("Confirma alterações para movimentos do tipo ") + pendente +
                         QStringLiteral(" - ") + dmMdSecurity->NomeTipo(pendente) + QStringLiteral(" ?")) == mrYes)
      permis->Post();
    else
      permis->Cancel();
  }
  // Set only after the pending row is settled; if the post fails with an exception, the former
  // code stays.
  FCodTmv = codigo;
  const bool tipo = !codigo.isEmpty() && codigo.size() == TamanhoTipo();
  const QString usuario = UsuarioEditado();
  if (tipo && dmSecurity->Usuario->State() != dsInsert && !usuario.isEmpty()) {
    TDatabase* db = BancoSeguranca();
    if (!ExistsSQLDB(db,
                     QStringLiteral("SELECT 1 FROM TUSRTMV WHERE CODUSUARIO = :1 AND CODCOLIGADA = :2 AND CODTMV = :3"),
                     {usuario, CurrentCodColigada(), codigo})) {
      // the type's row reaches the table at once, every right 0
      permis->Append();
      permis->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
      permis->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(usuario);
      permis->FieldByName(QStringLiteral("CODTMV"))->SetAsString(codigo);
      permis->Post();
    }
    // Brings the data set to the type's row, so that the boxes and MarcaTodas work on the selected
    // type.
    permis->Locate(QStringLiteral("CODUSUARIO;CODCOLIGADA;CODTMV"),
                   QVariantList{usuario, CurrentCodColigada(), codigo});
  }
  gbTmvPermis->setVisible(tipo);
  cbTrava->setVisible(tipo);
}

// Leaves the row in edit without posting, so the marks are still subject to the question in
// tvTipoMovChange. Nothing happens on a group, such as "1.2" when full codes have 6 characters, or
// when the current row is of another type.
void TfdUserMD::MarcaTodas(bool Marcar)
{
  TDataSet* permis = dmMdSecurity->tTmvPermis;
  // only the rights of the type shown: a group node shows none
  if (!permis->Active() || permis->IsEmpty() || FCodTmv.size() != TamanhoTipo() ||
      permis->FieldByName(QStringLiteral("CODTMV"))->AsString() != FCodTmv)
    return;
  if (!UserMDEditando(permis))
    permis->Edit();
  for (const QString& c : TdmMdSecurity::ColunasMarcaTodos())
    permis->FieldByName(c)->SetAsInteger(Marcar ? 1 : 0);
}

void TfdUserMD::spdCopiaAcessoaMovimentosClick()
{
  TfdCopiaAcessoMov copia(this);
  copia.Executa(UsuarioEditado());
}

// The stock boxes are bound to no field, so a click has to put the user's row in edit by hand. A
// row already in edit or insert is left as it is.
void TfdUserMD::UsuarioEmEdicao()
{
  TDataSet* u = dmSecurity->Usuario;
  if (u->Active() && !UserMDEditando(u))
    u->Edit();
}

// The right is the mere presence of a row for the user and company. Reading it also clears the
// change mark.
void TfdUserMD::LeStatusLote()
{
  FStatusAlterado = false;
  const QString usuario = UsuarioEditado();
  cbStatus->setChecked(!usuario.isEmpty() &&
                       ExistsSQLDB(BancoSeguranca(),
                                   QStringLiteral("SELECT 1 FROM ZUSERSTATUSLOTE WHERE CODUSUARIO = :1 AND "
                                                  "CODCOLIGADA = :2"),
                                   {usuario, CurrentCodColigada()}));
}

void TfdUserMD::GravaStatusLote()
{
  const QString usuario = UsuarioEditado();
  if (usuario.isEmpty())
    return;
  TDatabase* db = BancoSeguranca();
  const int coligada = CurrentCodColigada();
  if (cbStatus->isChecked()) {
    // An existing row is kept, with the date and the user recorded in it. The insert names no
    // columns, so its values must follow the column order of the table.
    if (!ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM ZUSERSTATUSLOTE WHERE CODUSUARIO = :1 AND CODCOLIGADA = :2"),
                     {usuario, coligada}))
      ExecSQLCommandDB(db, QStringLiteral("INSERT INTO ZUSERSTATUSLOTE VALUES (:1, :2, :3, :4)"),
                       {coligada, usuario, QDateTime::currentDateTime(), QXSApplication()->GetCodUsuario()});
  } else {
    // Needs no check beforehand: with no row to remove, the statement changes nothing.
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM ZUSERSTATUSLOTE WHERE CODCOLIGADA = :1 AND CODUSUARIO = :2"),
                     {coligada, usuario});
  }
}

void TfdUserMD::Commit()
{
  TfdUser::Commit();
  // Reached only when the inherited commit returns; after an exception the form still counts as
  // modified.
  FStatusAlterado = false;
}

// after the user row, in the same transaction
void TfdUserMD::GravaComUsuario() { GravaStatusLote(); }

void TfdUserMD::btnOKMDClick()
{
  // a pending rights row is settled by the question of the type change
  if (QTreeWidgetItem* no = tvTipoMov->currentItem())
    tvTipoMovChange(no);
  // Runs whatever the answer was: a refused rights row is dropped and the OK goes on.
  btnOKClick();
}

// The inherited save comes first. The selected node is then handled again, which asks about a
// rights row still pending and creates the type's row if the user has none.
void TfdUserMD::btnSalvarMDClick()
{
  btnSalvarClick();
  if (QTreeWidgetItem* no = tvTipoMov->currentItem())
    tvTipoMovChange(no);
}
