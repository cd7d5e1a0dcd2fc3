/*
 * Shows the company's cost centres as a tree and keeps the selected node and the cursor of a
 * shared table in step. Picking a node moves the table, while scrolling, posting or deleting in
 * the table updates the tree through event handlers that the form installs when created and puts
 * back when destroyed. FSincronizando is raised around each such update so that one side's
 * reaction does not start the other's again. The tree is filled by its own query, sorted by code,
 * which MontaNosHierarquicos turns into nested nodes. A derived view swaps the table and the edit
 * form through virtual methods and switches off some features with FVarianteGlobal.
 */
#include "RAvCCusto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "RAdCCusto.h"
#include "RAdCopiaNivelCC.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TfRAvCCusto* fRAvCCusto = nullptr;
TfvCCusto* fvCCusto = nullptr;

namespace {

QToolButton* RAvCCustoBotao(QWidget* Pai, QHBoxLayout* Barra, const char* Nome, const QString& Texto, int Tag)
{
  auto* b = new QToolButton(Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Texto);
  b->setToolTip(Texto);
  b->setProperty("Tag", Tag);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Barra->addWidget(b);
  return b;
}

}  // namespace

// The chain holds the path from a first-level code down to the last row read, so the rows must
// come sorted with each code ahead of its descendants. With 1, 1.01, 1.01.001 and 1.02, the last
// row drops 1.01.001 and 1.01 from the chain and lands under 1. Reading starts at the dataset's
// current row and leaves it at the end.
void MontaNosHierarquicos(QTreeWidgetItem* Raiz, TDataSet* DataSet, const QString& CampoCodigo,
                          const std::function<void(QTreeWidgetItem*, TDataSet*)>& PreencheNo)
{
  QList<QPair<QString, QTreeWidgetItem*>> cadeia;
  TField* campo = DataSet->FieldByName(CampoCodigo);
  QList<QTreeWidgetItem*> filhos;
  QTreeWidgetItem* paiAnterior = nullptr;
  // children are added to their parent in blocks: far faster than one by one
  const auto descarrega = [&] {
    // On the first call there is no previous parent and no waiting child, so nothing is added.
    if (paiAnterior && !filhos.isEmpty())
      paiAnterior->addChildren(filhos);
    filhos.clear();
  };
  for (; !DataSet->Eof(); DataSet->Next()) {
    const QString codigo = campo->AsString();
    while (!cadeia.isEmpty()) {
      const QString& c = cadeia.last().first;
      // The length test comes first so that at() stays inside the string. Requiring the dot keeps
      // 1.1 from adopting 1.10, which begins with the same characters but is its sibling.
      if (codigo.size() > c.size() && codigo.at(c.size()) == u'.' && codigo.startsWith(c, Qt::CaseInsensitive))
        break;
      cadeia.removeLast();
    }
    QTreeWidgetItem* pai = cadeia.isEmpty() ? Raiz : cadeia.last().second;
    // A change of parent flushes the block. When a row goes under the node just created, that node
    // is still waiting in the block and is attached here, before it receives children of its own.
    if (pai != paiAnterior) {
      descarrega();
      paiAnterior = pai;
    }
    auto* no = new QTreeWidgetItem;
    PreencheNo(no, DataSet);
    filhos << no;
    cadeia.append({codigo, no});
  }
  // The last block has no later change of parent to flush it; without this call its nodes would be
  // neither shown nor owned by the tree.
  descarrega();
}

// Each icon is painted on its first use and kept for the run, a null icon marking one not painted
// yet. An index outside 0 to 3 falls back to 0, which also keeps the array access in range.
QIcon IconeArvore(int Imagem)
{
  static QIcon icones[4];
  if (Imagem < 0 || Imagem > 3)
    Imagem = 0;
  if (icones[Imagem].isNull()) {
    static const QColor cores[4] = {QColor(70, 110, 170), QColor(40, 150, 60), QColor(170, 60, 50),
                                    QColor(150, 150, 150)};
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setBrush(cores[Imagem]);
    g.setPen(cores[Imagem].darker());
    g.drawRect(1, 1, 9, 9);
    g.end();
    icones[Imagem] = QIcon(p);
  }
  return icones[Imagem];
}

void DefineImagemNo(QTreeWidgetItem* No, int Imagem)
{
  No->setData(0, ArvoreCCusto::Imagem, Imagem);
  No->setIcon(0, IconeArvore(Imagem));
}

// ---------------------------------------------------------------------------

TQXOldForm::TQXOldForm(TForm* Form) : FForm(Form) {}

// The controls are held through QPointer, so one destroyed before the form reads as null and
// DoShow skips it.
void TQXOldForm::AdicionaControles(const QList<QPair<QWidget*, int>>& Controles)
{
  for (const auto& c : Controles)
    FControles.append({QPointer<QWidget>(c.first), c.second});
}

// Rights are asked again on each call and set the control both ways, enabled or disabled. The
// form's Tag must hold its right code by then. The keyboard shortcuts respect the result too,
// because TeclaAtalho tests the button's enabled state.
void TQXOldForm::DoShow()
{
  for (const auto& c : FControles)
    if (c.first)
      c.first->setEnabled(UserHasRight(FForm->Tag, c.second));
}

// ---------------------------------------------------------------------------

TfRAvCCusto::TfRAvCCusto(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fRAvCCusto"));
  SetCaption(QStringLiteral("Centros de Custos"));
  // DoShow passes this value to UserHasRight as the form's right code.
  Tag = 100010;
  auto* v = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  btnIncluir = RAvCCustoBotao(this, barra, "btnIncluir", QStringLiteral("Novo"), 1);
  btnExcluir = RAvCCustoBotao(this, barra, "btnExcluir", QStringLiteral("Excluir"), 2);
  btnEditar = RAvCCustoBotao(this, barra, "btnEditar", QStringLiteral("Editar"), 3);
  btnAtualizar = RAvCCustoBotao(this, barra, "btnAtualizar", QStringLiteral("Atualizar"), 0);
  btnCopiaNivelCC = RAvCCustoBotao(this, barra, "btnCopiaNivelCC", QStringLiteral("Cópia de Centro de Custo"), 1);
  btnManutencao = RAvCCustoBotao(this, barra, "btnManutencao", QStringLiteral("Manutenção de Centro de Custo"), 0);
  btnManutencao->hide();
  barra->addStretch();
  v->addLayout(barra);
  auto* busca = new QHBoxLayout;
  auto* rotuloPor = new QLabel(QStringLiteral("Localizar &por:"), this);
  rotuloPor->setObjectName(QStringLiteral("lPesquisaCCusto"));
  cbPesquisaCCusto = new QComboBox(this);
  cbPesquisaCCusto->setObjectName(QStringLiteral("cbPesquisaCCusto"));
  cbPesquisaCCusto->addItems({QStringLiteral("Código"), QStringLiteral("Reduzido"), QStringLiteral("Descrição")});
  // No search field is chosen until FormShow picks the first; HabilitaLocalizar treats -1 as
  // nothing to search by.
  cbPesquisaCCusto->setCurrentIndex(-1);
  rotuloPor->setBuddy(cbPesquisaCCusto);
  auto* rotulo = new QLabel(QStringLiteral("&Localizar:"), this);
  rotulo->setObjectName(QStringLiteral("lLocalizar"));
  eLocalizar = new QLineEdit(this);
  eLocalizar->setObjectName(QStringLiteral("eLocalizar"));
  eLocalizar->setMaxLength(25);
  rotulo->setBuddy(eLocalizar);
  btnLocalizar = new QToolButton(this);
  btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar->setText(QStringLiteral("Localizar"));
  btnLocalizar->setToolTip(QStringLiteral("Localizar"));
  btnLocalizar->setEnabled(false);
  busca->addWidget(rotuloPor);
  busca->addWidget(cbPesquisaCCusto);
  busca->addWidget(rotulo);
  busca->addWidget(eLocalizar, 1);
  busca->addWidget(btnLocalizar);
  v->addLayout(busca);
  TreeView = new QTreeWidget(this);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  TreeView->setColumnCount(1);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView->setUniformRowHeights(true);
  v->addWidget(TreeView, 1);
  dsChild = new TQXSDataSource(this);
  dsChild->setObjectName(QStringLiteral("dsChild"));
  // Ctrl with Enter, Insert or Delete reaches the form from any of its controls
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);

  connect(btnIncluir, &QToolButton::clicked, this, Guarded([this] { btnIncluirClick(); }));
  connect(btnExcluir, &QToolButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(btnEditar, &QToolButton::clicked, this, Guarded([this] { btnEditarClick(); }));
  connect(btnAtualizar, &QToolButton::clicked, this, Guarded([this] { btnAtualizarClick(); }));
  connect(btnCopiaNivelCC, &QToolButton::clicked, this, Guarded([this] { btnCopiaNivelCCClick(); }));
  connect(btnLocalizar, &QToolButton::clicked, this, Guarded([this] { btnLocalizarClick(); }));
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { btnEditarClick(); }));
  connect(TreeView, &QTreeWidget::currentItemChanged, this, Guarded([this] { TreeViewChange(); }));
  // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
  // preselection in FormShow does not clear the text through here.
  connect(cbPesquisaCCusto, &QComboBox::activated, this, Guarded([this] {
            eLocalizar->clear();
            eLocalizar->setFocus();
            HabilitaLocalizar();
          }));
  connect(eLocalizar, &QLineEdit::textChanged, this, Guarded([this] { HabilitaLocalizar(); }));
  connect(eLocalizar, &QLineEdit::returnPressed, this, Guarded([this] {
            if (btnLocalizar->isEnabled())
              btnLocalizar->click();
          }));
  // The tree is usable only while the table is browsing, closed or absent. During an insert or
  // edit, selecting another node would run Locate on a table with a pending row.
  dsChild->OnStateChange = [this](TDataSource*) {
    TDataSet* t = dsChild->GetDataSet();
    TreeView->setEnabled(!t || t->State() == dsBrowse || t->State() == dsInactive);
  };
  resize(560, 520);
}

TfRAvCCusto::~TfRAvCCusto()
{
  Devolve();
  if (fRAvCCusto == this)
    fRAvCCusto = nullptr;
}

TQXSTable* TfRAvCCusto::Tabela() const { return Modulo ? Modulo->CCusto : nullptr; }

// Undoes FormCreate in reverse: handlers first, so that closing the table no longer calls into
// this form, then the table, then the module reference. The flags let it run after a FormCreate
// that stopped halfway. It works on FTabela rather than Tabela(), because in the base destructor
// the virtual call no longer reaches a derived override.
void TfRAvCCusto::Devolve()
{
  TQXSTable* t = FTabela;
  if (t && FEventosTrocados) {
    t->AfterPost = FAfterPost;
    t->AfterScroll = FAfterScroll;
    t->AfterDelete = FAfterDelete;
  }
  FEventosTrocados = false;
  if (FAberto && t)
    DeactivateDataSets({t});
  FAberto = false;
  if (Modulo) {
    TRAdmCCusto* m = Modulo;
    Modulo = nullptr;
    ReleaseDataModuleRef(m);
  }
}

void TfRAvCCusto::FormCreate()
{
  // The variant flag is set by the derived constructor after the base one has finished, so it can
  // be tested here but not in the base constructor. The global variant takes no module reference
  // and therefore has none to release.
  if (!FVarianteGlobal)
    Modulo = GetDataModuleRef(Modulo);
  TQXSTable* t = Tabela();
  if (!t)
    throw Exception(QStringLiteral("Módulo global de dados não criado."));
  FTabela = t;
  dsChild->SetDataSet(t);
  TfQXSChild::FormCreate();
  // The handlers already on the table are kept, both to be called first by the ones installed
  // below and to be put back by Devolve.
  FAfterPost = t->AfterPost;
  FAfterScroll = t->AfterScroll;
  FAfterDelete = t->AfterDelete;
  t->AfterPost = [this](TDataSet* D) { CCustoAfterPost(D); };
  t->AfterScroll = [this](TDataSet* D) { CCustoAfterScroll(D); };
  t->AfterDelete = [this](TDataSet* D) { CCustoAfterDelete(D); };
  FEventosTrocados = true;
  // Opening comes after the handlers are in place, so a scroll fired by it may find the tree still
  // empty; SelecionaNo copes with that.
  ActivateDataSets({t});
  FAberto = true;
  HelpContext = 30043;
  FOldForm = std::make_unique<TQXOldForm>(this);
  QList<QPair<QWidget*, int>> controles{{btnIncluir, 1}, {btnExcluir, 2}, {btnEditar, 3}};
  // The level copy follows the same right as inserting, and is not registered in the variant that
  // hides its button.
  if (!FVarianteGlobal)
    controles.append({btnCopiaNivelCC, 1});
  FOldForm->AdicionaControles(controles);
  if (FVarianteGlobal)
    MontaArvore();
}

// Outside the global variant the tree is built on each show, and the count has to follow it
// because it is taken from the nodes.
void TfRAvCCusto::FormShow()
{
  TfQXSChild::FormShow();
  if (!FVarianteGlobal)
    MontaArvore();
  SetRecordCount(NosCCusto());
  cbPesquisaCCusto->setCurrentIndex(0);
  eLocalizar->setFocus();
  btnCopiaNivelCC->setToolTip(QStringLiteral("Cópia de Centro de Custo"));
  if (FOldForm)
    FOldForm->DoShow();
  HabilitaLocalizar();
}

void TfRAvCCusto::FormClose(TCloseAction& Action)
{
  TfQXSChild::FormClose(Action);
  // Clearing FAberto after this keeps Devolve from deactivating the table a second time.
  if (FAberto && FTabela)
    DeactivateDataSets({static_cast<TDataSet*>(FTabela)});
  FAberto = false;
}

// Walks the whole tree and leaves out the company root, so a root with three cost centres gives 3
// and an empty tree gives 0.
int TfRAvCCusto::NosCCusto() const
{
  int n = 0;
  for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
    ++n;
  return n > 0 ? n - 1 : 0;
}

// Signals stay blocked during the rebuild; otherwise clearing the tree would reach TreeViewChange
// and could move the table. No node is current afterwards, so callers that want the selection back
// call SelecionaNo themselves.
void TfRAvCCusto::MontaArvore()
{
  const QSignalBlocker bloqueio(TreeView);
  TreeView->setUpdatesEnabled(false);
  TreeView->setSortingEnabled(false);
  TreeView->clear();
  // The root never receives the Codigo role, and that absence is how TreeViewChange and
  // CCustoAfterDelete tell it from a cost centre.
  auto* raiz = new QTreeWidgetItem(TreeView);
  QString nome = QXSApplication()->GetNomeFantasia();
  if (nome.isEmpty())
    nome = ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = :1"),
                        {CurrentCodColigada()}, QString())
               .toString();
  raiz->setText(0, nome);
  DefineImagemNo(raiz, 0);
  try {
    // Sorting by code first is what MontaNosHierarquicos depends on to meet a superior level
    // before its inferior ones.
    auto q = OpenSQLQuery(QStringLiteral("SELECT CODCCUSTO,NOME,ATIVO\rFROM GCCUSTO WHERE CODCOLIGADA= "
                                         ":CODCOLIGADA\rGROUP BY CODCCUSTO,NOME,ATIVO\rORDER BY 1,2,3"),
                          {CurrentCodColigada()});
    MontaNosHierarquicos(raiz, q.get(), QStringLiteral("CODCCUSTO"),
                         [this](QTreeWidgetItem* No, TDataSet* D) { PreencheNo(No, D); });
  } catch (...) {
    // A failed query must not leave the tree with painting switched off. The signal blocker undoes
    // itself when the scope ends.
    TreeView->setUpdatesEnabled(true);
    throw;
  }
  raiz->setExpanded(true);
  TreeView->setUpdatesEnabled(true);
}

void TfRAvCCusto::PreencheNo(QTreeWidgetItem* No, TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
  const bool ativo = D->FieldByName(QStringLiteral("ATIVO"))->AsString() == QLatin1String("T");
  No->setData(0, ArvoreCCusto::Codigo, codigo);
  No->setData(0, ArvoreCCusto::Ativo, ativo);
  No->setText(0, codigo + QStringLiteral(" - ") + D->FieldByName(QStringLiteral("NOME"))->AsString());
  DefineImagemNo(No, ativo ? 1 : 2);
}

// Selects the first node, in tree order, whose code begins with the given text, letter case
// included. Asking for 1.0 can thus select 1.01, and an empty text selects the first cost centre,
// so a caller needing the exact code must compare it afterwards. The selection signals a change,
// which is why callers raise FSincronizando first.
bool TfRAvCCusto::SelecionaNo(const QString& Codigo)
{
  QTreeWidgetItemIterator it(TreeView);
  if (*it)
    ++it;  // the root
  for (; *it; ++it) {
    const QString c = (*it)->data(0, ArvoreCCusto::Codigo).toString();
    if (c.left(Codigo.size()) == Codigo) {
      TreeView->setCurrentItem(*it);
      return true;
    }
  }
  return false;
}

// Empty both when nothing is selected and when the root is.
QString TfRAvCCusto::CodigoSelecionado() const
{
  QTreeWidgetItem* no = TreeView->currentItem();
  return no ? no->data(0, ArvoreCCusto::Codigo).toString() : QString();
}

void TfRAvCCusto::HabilitaLocalizar()
{
  if (FVarianteGlobal) {
    btnLocalizar->setEnabled(true);
    return;
  }
  btnLocalizar->setEnabled(!eLocalizar->text().trimmed().isEmpty() && cbPesquisaCCusto->currentIndex() >= 0);
}

// The table follows the tree here. Locate accepts a partial code, so Editar and Excluir locate the
// whole key again before they act.
void TfRAvCCusto::TreeViewChange()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (FSincronizando || !no || !no->data(0, ArvoreCCusto::Codigo).isValid())
    return;
  FSincronizando = true;
  try {
    Tabela()->Locate(QStringLiteral("CODCCUSTO"), no->data(0, ArvoreCCusto::Codigo).toString().trimmed(),
                     TLocateOptions(loCaseInsensitive) | loPartialKey);
  } catch (...) {
    // If the flag stayed raised after a failure, tree and table would stop following each other.
    FSincronizando = false;
    throw;
  }
  FSincronizando = false;
}

void TfRAvCCusto::CCustoAfterScroll(TDataSet* D)
{
  if (FAfterScroll)
    FAfterScroll(D);
  // Only a browsed row has a node to select; a row being inserted or edited is handled once it is
  // posted.
  if (!FSincronizando && D->State() == dsBrowse && !D->IsEmpty()) {
    FSincronizando = true;
    SelecionaNo(D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString().trimmed());
    FSincronizando = false;
  }
}

// A posted row whose code already has a node is updated in place, which keeps the expanded
// branches. Otherwise the code is new or changed and may belong anywhere in the hierarchy, so the
// tree is rebuilt. The equality test matters because a new 1.03 could match an existing 1.031 by
// prefix.
void TfRAvCCusto::CCustoAfterPost(TDataSet* D)
{
  if (FAfterPost)
    FAfterPost(D);
  const QString codigo = D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
  FSincronizando = true;
  const bool achou = SelecionaNo(codigo) && CodigoSelecionado() == codigo;
  FSincronizando = false;
  if (achou) {
    const bool ativo = D->FieldByName(QStringLiteral("ATIVO"))->AsString() == QLatin1String("T");
    QTreeWidgetItem* no = TreeView->currentItem();
    no->setData(0, ArvoreCCusto::Ativo, ativo);
    DefineImagemNo(no, ativo ? 1 : 2);
    no->setText(0, codigo + QStringLiteral(" - ") + D->FieldByName(QStringLiteral("NOME"))->AsString());
    return;
  }
  MontaArvore();
  SetRecordCount(NosCCusto());
  FSincronizando = true;
  SelecionaNo(codigo);
  FSincronizando = false;
}

// After a delete the table stands on another row, or on none. The selected node is removed when
// its code differs from that row's, an empty table counting as different, and then the node of the
// new row is selected.
void TfRAvCCusto::CCustoAfterDelete(TDataSet* D)
{
  if (FAfterDelete)
    FAfterDelete(D);
  QTreeWidgetItem* no = TreeView->currentItem();
  if (!no || !no->data(0, ArvoreCCusto::Codigo).isValid())
    return;
  const QString atual = D->IsEmpty() ? QString() : D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString().trimmed();
  if (atual != no->data(0, ArvoreCCusto::Codigo).toString().left(100).trimmed()) {
    FSincronizando = true;
    // Deleting the item takes it, with its descendants, out of the tree and makes another node
    // current; the flag keeps that change from moving the table.
    delete no;
    FSincronizando = false;
    SetRecordCount(NosCCusto());
    if (!D->IsEmpty()) {
      FSincronizando = true;
      SelecionaNo(atual);
      FSincronizando = false;
    }
  }
}

void TfRAvCCusto::NovoRegistro() { Tabela()->Insert(); }

void TfRAvCCusto::AbreEdicao()
{
  TfQXSChild::ShowChildForm(TFormReference(fRAdCCusto), FormClassOf<TfRAdCCusto>(), false);
}

// The row is inserted before the edit form opens, so the form finds the table already in insert
// state. The cursor is restored on failure as well.
void TfRAvCCusto::btnIncluirClick()
{
  Screen->SetCursor(crHourGlass);
  try {
    NovoRegistro();
    AbreEdicao();
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
}

// The root stands for the company and cannot be edited, so a double click on it does nothing here.
// The form opens only if the exact row is still found.
void TfRAvCCusto::btnEditarClick()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (!no || no == TreeView->topLevelItem(0))
    return;
  if (Tabela()->Locate(QStringLiteral("CODCOLIGADA;CODCCUSTO"),
                       QVariantList{CurrentCodColigada(), CodigoSelecionado()}))
    AbreEdicao();
}

void TfRAvCCusto::btnExcluirClick()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (!no || no == TreeView->topLevelItem(0))
    return;
  // Inferior levels are looked for in the tree as last built, and the refusal comes before the
  // user is asked to confirm.
  if (no->childCount() > 0)
    throw Exception(
        QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores."));
  if (MessageDlg(QStringLiteral("Confirma exclusão?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  if (Tabela()->Locate(QStringLiteral("CODCOLIGADA;CODCCUSTO"),
                       QVariantList{CurrentCodColigada(), CodigoSelecionado()}))
    Tabela()->Delete();
}

// The table is refreshed before the tree is rebuilt, and the node of its current row is then
// selected again because the rebuild loses the selection.
void TfRAvCCusto::btnAtualizarClick()
{
  Tabela()->Refresh();
  MontaArvore();
  SetRecordCount(NosCCusto());
  TDataSet* t = Tabela();
  if (t->Active() && !t->IsEmpty()) {
    FSincronizando = true;
    SelecionaNo(t->FieldByName(QStringLiteral("CODCCUSTO"))->AsString().trimmed());
    FSincronizando = false;
  }
}

// The inner block destroys the dialog before the refresh, which runs however the dialog was
// closed.
void TfRAvCCusto::btnCopiaNivelCCClick()
{
  {
    std::unique_ptr<TfdCopiaNivelCC> d(CreateForm<TfdCopiaNivelCC>(this));
    d->ShowModal();
  }
  btnAtualizarClick();
}

void TfRAvCCusto::btnLocalizarClick()
{
  const QString texto = eLocalizar->text().trimmed();
  if (FVarianteGlobal) {
    if (!texto.isEmpty())
      Tabela()->Locate(QStringLiteral("CODCCUSTO"), texto, TLocateOptions(loCaseInsensitive) | loPartialKey);
    return;
  }
  if (texto.isEmpty() || cbPesquisaCCusto->currentIndex() < 0)
    return;
  // The order must match the items of cbPesquisaCCusto, since its index picks the column: 1,
  // Reduzido, searches CODREDUZIDO. The tree follows a hit through CCustoAfterScroll.
  static const char* const campos[] = {"CODCCUSTO", "CODREDUZIDO", "NOME"};
  if (!Tabela()->Locate(QString::fromLatin1(campos[cbPesquisaCCusto->currentIndex()]), texto,
                        TLocateOptions(loCaseInsensitive) | loPartialKey))
    WarningDlg(QStringLiteral("Centro de custo não encontrado!"));
}

// Returning true stops the key here, so Ctrl+Delete in the search box presses Excluir instead of
// deleting text.
bool TfRAvCCusto::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && TeclaAtalho(static_cast<QKeyEvent*>(Event)))
    return true;
  return TfQXSChild::eventFilter(Watched, Event);
}

void TfRAvCCusto::keyPressEvent(QKeyEvent* Event)
{
  if (!TeclaAtalho(Event))
    TfQXSChild::keyPressEvent(Event);
}

// Ctrl must be the only modifier. The key counts as handled even when its button is disabled, so
// it is not passed on to the focused control.
bool TfRAvCCusto::TeclaAtalho(QKeyEvent* Event)
{
  if (Event->modifiers() == Qt::ControlModifier) {
    QToolButton* b = nullptr;
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
      b = btnEditar;
    else if (Event->key() == Qt::Key_Insert)
      b = btnIncluir;
    else if (Event->key() == Qt::Key_Delete)
      b = btnExcluir;
    if (b) {
      if (b->isEnabled())
        b->click();
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------

TfvCCusto::TfvCCusto(QWidget* Owner) : TfRAvCCusto(Owner)
{
  SetName(QStringLiteral("fvCCusto"));
  // The base constructor has already run, so its controls exist and are adapted here; the flag
  // takes effect from FormCreate on.
  FVarianteGlobal = true;
  btnCopiaNivelCC->hide();
  cbPesquisaCCusto->hide();
  if (auto* l = findChild<QLabel*>(QStringLiteral("lPesquisaCCusto")))
    l->hide();
  if (auto* l = findChild<QLabel*>(QStringLiteral("lLocalizar")))
    l->setText(QStringLiteral("&Localizar Código:"));
  btnLocalizar->setEnabled(true);
}

TfvCCusto::~TfvCCusto()
{
  if (fvCCusto == this)
    fvCCusto = nullptr;
}

// Without the global data module this is null, and FormCreate then raises its exception.
TQXSTable* TfvCCusto::Tabela() const { return dmQXSData ? dmQXSData->CCusto : nullptr; }

void TfvCCusto::AbreEdicao() { TfQXSChild::ShowChildForm(TFormReference(fdCCusto), FormClassOf<TfdCCusto>(), false); }
