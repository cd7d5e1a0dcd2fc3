/*
 * Presents departments as a tree of company, branches and nested departments, and edits them in a
 * modal form. The tree and the Depto dataset follow each other: selecting a node moves the dataset
 * through TreeChange, and moving the dataset selects a node through dsChildDataChange, both
 * meeting in SincronizaArvore. Nodes carry no separate key, so branch number and department code
 * are parsed back from the node text. The form shares the dataset of dmQXSData with others, which
 * is why it restores the filter on closing and the AfterDelete handler on destruction.
 */
#include "PLvDepto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSChildCtrl.h"
#include "RAvCCusto.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TfvDepto* fvDepto = nullptr;
TfdDepto* fdDepto = nullptr;

namespace {

// Turns a missing data module into a readable error instead of a null dereference.
TdmQXSData* DeptoModulo()
{
  if (!dmQXSData)
    throw Exception(QStringLiteral("Módulo global de dados não criado."));
  return dmQXSData;
}

QToolButton* DeptoBotao(QWidget* Pai, QHBoxLayout* Barra, const char* Nome, const QString& Dica)
{
  auto* b = new QToolButton(Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Dica);
  b->setToolTip(Dica);
  Barra->addWidget(b);
  return b;
}

// Builds for example "01.02 - Compras (Sala 3)". CodigoDepartamentoNo reads the code back by
// cutting at the first " - ", so the code must stay in front and must not contain that separator
// itself; the name may.
QString DeptoTextoNo(TDataSet* D)
{
  QString t = D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString() + QStringLiteral(" - ") +
              D->FieldByName(QStringLiteral("NOME"))->AsString();
  const QString local = D->FieldByName(QStringLiteral("LOCALIZACAO"))->AsString();
  if (!local.isEmpty())
    t += QStringLiteral(" (") + local + u')';
  return t;
}

// Image 2 marks an active department and 3 any other value, an empty field included. The root uses
// 0 and the branches use 1.
int DeptoImagem(TDataSet* D)
{
  return D->FieldByName(QStringLiteral("ATIVO"))->AsString().toUpper() == QLatin1String("T") ? 2 : 3;
}

TQXSDBEdit* DeptoEdit(QWidget* Pai, QFormLayout* F, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                      const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  F->addRow(Rotulo, e);
  return e;
}

}  // namespace

TfvDepto::TfvDepto(QWidget* Owner) : TfQXSDBChild(Owner)
{
  SetName(QStringLiteral("fvDepto"));
  SetCaption(QStringLiteral("Departamentos"));
  Tag = 100009;
  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QHBoxLayout;
  btnNovo = DeptoBotao(this, barra, "btnNovo", QStringLiteral("Novo"));
  btnExcluir = DeptoBotao(this, barra, "btnExcluir", QStringLiteral("Excluir"));
  btnEditar = DeptoBotao(this, barra, "btnEditar", QStringLiteral("Editar"));
  btnRefresh = DeptoBotao(this, barra, "btnRefresh", QStringLiteral("Atualizar Visão"));
  chkInativo = new QCheckBox(QStringLiteral("Visualizar inativos"), this);
  chkInativo->setObjectName(QStringLiteral("chkInativo"));
  barra->addWidget(chkInativo);
  barra->addStretch();
  v->addLayout(barra);
  TrvDepto = new QTreeWidget(this);
  TrvDepto->setObjectName(QStringLiteral("TrvDepto"));
  TrvDepto->setHeaderHidden(true);
  TrvDepto->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(TrvDepto, 1);
  // A box layout already on the client area is extended; otherwise the new layout becomes the
  // area's own.
  if (auto* l = qobject_cast<QBoxLayout*>(ClientArea->layout()))
    l->addLayout(v);
  else
    ClientArea->setLayout(v);
  // Each lambda holds its button by value, and BotaoClick tells the actions apart by comparing
  // that pointer.
  for (QToolButton* b : {btnNovo, btnExcluir, btnEditar, btnRefresh})
    connect(b, &QToolButton::clicked, this, Guarded([this, b] { BotaoClick(b); }));
  connect(TrvDepto, &QTreeWidget::currentItemChanged, this, Guarded([this] { TreeChange(); }));
  connect(TrvDepto, &QTreeWidget::itemDoubleClicked, this, Guarded([this] {
            // The company and branch nodes both yield "-1", so a double click on them only does
            // what the tree itself does.
            if (TrvDepto->currentItem() && CodigoDepartamentoNo(TrvDepto->currentItem()) != QLatin1String("-1"))
              BotaoClick(btnEditar);
          }));
  connect(chkInativo, &QCheckBox::toggled, this, Guarded([this](bool Marcado) {
            TDataSet* t = DeptoModulo()->Depto;
            // The dataset filter is on while the box is unticked. The tree must be rebuilt because
            // its nodes are a copy of the rows, not a live view.
            t->SetFiltered(!Marcado);
            MontaArvore();
            TrvDepto->expandToDepth(0);
          }));
  resize(560, 520);
}

TfvDepto::~TfvDepto()
{
  // Called while the object is still a TfvDepto: once this destructor has finished, virtual calls
  // no longer reach the overrides of this class.
  BeforeDestruction();
  if (fvDepto == this)
    fvDepto = nullptr;
}

void TfvDepto::FormCreate()
{
  HabilitaBotoes(nullptr);
  dsChild->SetDataSet(DeptoModulo()->Depto);
  SetMainDataSource(dsChild);
  TfQXSDBChild::FormCreate();
  HelpContext = 30041;
  // The previous handler is kept so that DeptoAfterDelete can run it first and FormDestroy can put
  // it back.
  FAfterDelete = dmQXSData->Depto->AfterDelete;
  dmQXSData->Depto->AfterDelete = [this](TDataSet* D) { DeptoAfterDelete(D); };
  FHooked = true;
}

void TfvDepto::FormShow()
{
  TfQXSDBChild::FormShow();
  TDataSet* t = dmQXSData->Depto;
  if (!t->Active())
    t->Open();
  if (eProcurarPor) {
    // The search fields are rebuilt on every showing; without the clear they would pile up.
    eProcurarPor->clear();
    for (const char* n : {"CODFILIAL", "CODDEPARTAMENTO", "NOME"})
      AddSearchField(t->FieldByName(QString::fromLatin1(n)));
    RefreshSearchBar();
  }
  // FormClose switches the filter off, so it is set again here from the state of the check box.
  t->SetFiltered(!chkInativo->isChecked());
  MontaArvore();
  TrvDepto->expandToDepth(0);
  HabilitaBotoes(nullptr);
}

void TfvDepto::FormClose(TCloseAction& Action)
{
  TfQXSDBChild::FormClose(Action);
  TrvDepto->clear();
  // Other users of the shared dataset get the inactive departments back.
  if (dmQXSData)
    dmQXSData->Depto->SetFiltered(false);
}

void TfvDepto::FormDestroy()
{
  TfQXSDBChild::FormDestroy();
  // The installed lambda captures this form, so leaving it in place would make a later deletion
  // call into a destroyed object. FHooked keeps an unset FAfterDelete from overwriting the handler
  // when FormCreate never got that far.
  if (FHooked && dmQXSData)
    dmQXSData->Depto->AfterDelete = FAfterDelete;
  FHooked = false;
}

// Rebuilds the whole tree in one pass over the dataset and returns to the record it started from.
// The rows must come ordered by branch and then by code: a branch that reappears later would get a
// second node, and a child read before its parent would hang directly under the branch.
void TfvDepto::MontaArvore()
{
  // Clearing and filling the tree would otherwise fire currentItemChanged and run TreeChange,
  // which moves the dataset in the middle of the walk.
  const QSignalBlocker bloqueio(TrvDepto);
  TrvDepto->setUpdatesEnabled(false);
  TrvDepto->clear();
  auto* raiz = new QTreeWidgetItem(TrvDepto);
  // The trade name comes from the application, with the company table as fallback when it is
  // empty.
  QString nome = QXSApplication()->GetNomeFantasia();
  if (nome.isEmpty())
    nome = ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = :1"),
                        {CurrentCodColigada()}, QString())
               .toString();
  raiz->setText(0, nome);
  DefineImagemNo(raiz, 0);
  TDataSet* t = dmQXSData->Depto;
  // The handler is set aside so that stepping through the records does not run it and pull the
  // tree selection along.
  const auto fonte = dsChild->OnDataChange;
  dsChild->OnDataChange = nullptr;
  const TBookmark marca = t->GetBookmark();
  t->DisableControls();
  try {
    if (t->Active()) {
      QTreeWidgetItem* filial = nullptr;
      QList<QPair<QString, QTreeWidgetItem*>> cadeia;
      QString filialAnterior;
      bool primeiro = true;
      for (t->First(); !t->Eof(); t->Next()) {
        const QString codFilial = t->FieldByName(QStringLiteral("CODFILIAL"))->AsString();
        // The flag is needed for a first row with an empty branch code, which would equal the
        // initial filialAnterior and leave filial null.
        if (primeiro || codFilial != filialAnterior) {
          filial = new QTreeWidgetItem(raiz);
          PreencheNo(filial, t, 1);
          cadeia.clear();
          filialAnterior = codFilial;
          primeiro = false;
        }
        const QString codigo = t->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString();
        // The list holds the path from the branch down to the last department added. Entries are
        // dropped from its end until one is a prefix of the new code. After 01, 01.02 and
        // 01.02.003, the code 01.03 drops the last two and lands under 01.
        while (!cadeia.isEmpty()) {
          const QString& c = cadeia.last().first;
          // The dot right after the prefix is required, so 010 is not taken for a child of 01.
          if (codigo.size() > c.size() && codigo.at(c.size()) == u'.' && codigo.startsWith(c, Qt::CaseInsensitive))
            break;
          cadeia.removeLast();
        }
        // With no ancestor left the department goes straight under its branch.
        auto* no = new QTreeWidgetItem(cadeia.isEmpty() ? filial : cadeia.last().second);
        PreencheNo(no, t, 2);
        cadeia.append({codigo, no});
      }
    }
  } catch (...) {
    t->EnableControls();
    dsChild->OnDataChange = fonte;
    TrvDepto->setUpdatesEnabled(true);
    throw;
  }
  // The starting record may be gone from the view, for instance after the filter was switched on.
  if (t->BookmarkValid(marca))
    t->GotoBookmark(marca);
  // Controls are enabled before the handler returns, so a data change raised by this call does not
  // reach it.
  t->EnableControls();
  dsChild->OnDataChange = fonte;
  raiz->setExpanded(true);
  TrvDepto->setUpdatesEnabled(true);
}

// Level 1 fills a branch node and runs one query for its name; any other level is treated as a
// department. If the branch is not found the name stays empty and the text is "3 - ", from which
// FilialNo still reads 3.
void TfvDepto::PreencheNo(QTreeWidgetItem* No, TDataSet* D, int Nivel)
{
  if (Nivel == 1) {
    const QVariant filial = D->FieldByName(QStringLiteral("CODFILIAL"))->Value();
    const QString nome =
        ExecSQLValor(QStringLiteral("SELECT NOME FROM GFILIAL WHERE CODCOLIGADA =:1 AND CODFILIAL = :2"),
                     {CurrentCodColigada(), filial}, QString())
            .toString();
    No->setText(0, filial.toString() + QStringLiteral(" - ") + nome);
    DefineImagemNo(No, 1);
    return;
  }
  No->setText(0, DeptoTextoNo(D));
  DefineImagemNo(No, DeptoImagem(D));
}

int TfvDepto::FilialNo(QTreeWidgetItem* No)
{
  if (!No || !No->parent())
    return -1;
  // Climbs until the parent is the root, so a department at any depth gives the number of its
  // branch.
  while (No->parent() && No->parent()->parent())
    No = No->parent();
  // From "3 - Centro" this takes "3". A text that does not start with a number gives 0, which the
  // callers treat as no branch.
  return No->text(0).section(QStringLiteral(" - "), 0, 0).toInt();
}

// Returns "-1" for null, the root and a branch, so callers can use it as the test for "not a
// department".
QString TfvDepto::CodigoDepartamentoNo(QTreeWidgetItem* No)
{
  if (!No || !No->parent() || !No->parent()->parent())
    return QStringLiteral("-1");
  return No->text(0).section(QStringLiteral(" - "), 0, 0);
}

// The root stands for "not found", which SincronizaArvore relies on. The code is compared with
// regard to case, unlike the Locate calls.
QTreeWidgetItem* TfvDepto::LocalizaNo(int Filial, const QString& Codigo) const
{
  for (QTreeWidgetItemIterator it(TrvDepto); *it; ++it)
    if (FilialNo(*it) == Filial && CodigoDepartamentoNo(*it) == Codigo)
      return *it;
  return TrvDepto->topLevelItem(0);
}

// Puts dataset and tree on the same department. The requested record is located first, and the
// tree then follows whatever record the dataset really stands on, so a failed search still leaves
// both in agreement.
void TfvDepto::SincronizaArvore(int Filial, const QString& Codigo)
{
  // Locate below raises data changes that come back through dsChildDataChange; the flag stops that
  // recursion, and the signal blocker does the same for the tree's side.
  if (TrvDepto->topLevelItemCount() == 0 || FSincronizando)
    return;
  FSincronizando = true;
  const QSignalBlocker bloqueio(TrvDepto);
  TDataSet* t = dmQXSData->Depto;
  try {
    const TLocateOptions opcoes(loCaseInsensitive);
    // A branch number of 0 or less, or the code "-1", names no department, so the dataset stays
    // where it is.
    if (Filial > 0 && Codigo != QLatin1String("-1") &&
        !t->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{Filial, Codigo}, opcoes))
      t->First();
    if (t->Active() && !t->IsEmpty()) {
      // Read back from the record because the search ignores case, while the node comparison does
      // not.
      const int filial = t->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
      const QString codigo = t->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString();
      QTreeWidgetItem* atual = TrvDepto->currentItem();
      if (!(atual && FilialNo(atual) == filial && CodigoDepartamentoNo(atual) == codigo)) {
        QTreeWidgetItem* no = LocalizaNo(filial, codigo);
        // The record has no node, as after an insert or a changed code, so the tree is rebuilt.
        // The record is located again afterwards, and if it still has no node the root is
        // selected.
        if (no == TrvDepto->topLevelItem(0)) {
          MontaArvore();
          t->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{filial, codigo}, opcoes);
          no = LocalizaNo(filial, codigo);
        }
        TrvDepto->setCurrentItem(no);
      }
    }
  } catch (...) {
    // Left set, the flag would turn off every later synchronisation.
    FSincronizando = false;
    throw;
  }
  FSincronizando = false;
  HabilitaBotoes(TrvDepto->currentItem());
}

void TfvDepto::HabilitaBotoes(QTreeWidgetItem* No)
{
  const bool depto = No && CodigoDepartamentoNo(No) != QLatin1String("-1");
  // New needs only right 1, whatever is selected; deleting and editing also need a department
  // node.
  btnNovo->setEnabled(UserHasRight(Tag, 1));
  btnExcluir->setEnabled(depto && UserHasRight(Tag, 2));
  btnEditar->setEnabled(depto && UserHasRight(Tag, 3));
}

void TfvDepto::TreeChange()
{
  QTreeWidgetItem* no = TrvDepto->currentItem();
  // The root has no parent and names no record, so selecting it only updates the buttons.
  if (no && no->parent())
    SincronizaArvore(FilialNo(no), CodigoDepartamentoNo(no));
  HabilitaBotoes(no);
}

void TfvDepto::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSDBChild::dsChildDataChange(Sender, Field);
  TDataSet* t = dmQXSData ? dmQXSData->Depto : nullptr;
  // A null Field means that the record as a whole changed. Outside browse state the record is
  // being edited or inserted, and the selection must not move under it.
  if (!Field && t && t->State() == dsBrowse && !t->IsEmpty() && !FSincronizando)
    SincronizaArvore(t->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                     t->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString());
}

void TfvDepto::dsChildUpdateData(TDataSource* Sender)
{
  TfQXSDBChild::dsChildUpdateData(Sender);
  QTreeWidgetItem* no = TrvDepto->currentItem();
  TDataSet* t = dmQXSData->Depto;
  if (TrvDepto->topLevelItemCount() == 0 || !no || !TrvDepto->topLevelItem(0)->childCount())
    return;
  // The text is refreshed only when the node still matches the record. With a changed code it is
  // left alone, and SincronizaArvore rebuilds the tree when it finds no node for the new one.
  if (FilialNo(no) == t->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger() &&
      CodigoDepartamentoNo(no) == t->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString()) {
    no->setText(0, DeptoTextoNo(t));
    DefineImagemNo(no, DeptoImagem(t));
  }
}

void TfvDepto::DeptoAfterDelete(TDataSet* D)
{
  if (FAfterDelete)
    FAfterDelete(D);
  if (!TrvDepto->currentItem())
    return;
  // These are the keys of the record the dataset stands on after the deletion; both stay null or
  // empty when no row is left.
  const QVariant filial = D->IsEmpty() ? QVariant() : D->FieldByName(QStringLiteral("CODFILIAL"))->Value();
  const QString codigo = D->IsEmpty() ? QString() : D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString();
  // Goes through the refresh branch, which rebuilds without asking for rights; the selection is
  // lost and is restored below.
  BotaoClick(btnRefresh);
  if (!filial.isNull()) {
    D->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{filial, codigo},
              TLocateOptions(loCaseInsensitive));
    SincronizaArvore(filial.toInt(), codigo);
  }
}

void TfvDepto::AbreEdicao()
{
  // The form lives only for the modal call. The global points to it meanwhile, and its destructor
  // clears the global too if ShowModal throws.
  std::unique_ptr<TfdDepto> f(CreateForm<TfdDepto>(this));
  fdDepto = f.get();
  f->ShowModal();
  fdDepto = nullptr;
}

// Refresh works with any selection, New needs its right, and the other two need a department node.
// Enabled states are checked again because the double click calls this without going through the
// button.
void TfvDepto::BotaoClick(QToolButton* Sender)
{
  QTreeWidgetItem* no = TrvDepto->currentItem();
  const bool depto = no && CodigoDepartamentoNo(no) != QLatin1String("-1");
  if (Sender == btnRefresh) {
    MontaArvore();
    TrvDepto->expandToDepth(0);
    return;
  }
  if (Sender == btnNovo) {
    if (!btnNovo->isEnabled())
      return;
    dmQXSData->Depto->Insert();
    // The branch of the selected node is proposed for the new department; the root gives -1 and
    // leaves the field as it is.
    if (no && FilialNo(no) > 0)
      dmQXSData->Depto->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FilialNo(no));
    AbreEdicao();
    // Still in insert state means the dialog ended without posting, so the pending row is dropped
    // instead of lingering in the shared dataset.
    if (dmQXSData->Depto->State() == dsInsert)
      dmQXSData->Depto->Cancel();
    return;
  }
  if (!depto)
    return;
  // Editing and deleting act on the dataset's current record, so it must first stand on the
  // selected node.
  SincronizaArvore(FilialNo(no), CodigoDepartamentoNo(no));
  if (Sender == btnEditar && btnEditar->isEnabled()) {
    AbreEdicao();
    if (dmQXSData->Depto->State() == dsEdit)
      dmQXSData->Depto->Cancel();
  } else if (Sender == btnExcluir && btnExcluir->isEnabled()) {
    DeleteRecord();
  }
}

// ---------------------------------------------------------------------------

TfdDepto::TfdDepto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdDepto"));
  SetCaption(QStringLiteral("Departamento"));
  Tag = 100009;
  HelpContext = 30042;
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cCODFILIAL = DeptoEdit(tsIdentificacao, f, "cCODFILIAL", QStringLiteral("Código da Filial:"), dsChild, "CODFILIAL");
  cNOMEFILIAL = DeptoEdit(tsIdentificacao, f, "cNOMEFILIAL", QStringLiteral("Nome da Filial:"), dsChild, "NOMEFILIAL");
  // The branch name is only displayed; the branch is chosen by its code.
  cNOMEFILIAL->SetReadOnly(true);
  cATIVO = new TQXSDBCheckBox(tsIdentificacao);
  cATIVO->setObjectName(QStringLiteral("cATIVO"));
  cATIVO->SetCaption(QStringLiteral("Ativo"));
  // The same "T" that DeptoImagem tests to choose the active image.
  cATIVO->ValueChecked = QStringLiteral("T");
  cATIVO->ValueUnchecked = QStringLiteral("F");
  cATIVO->SetDataSource(dsChild);
  cATIVO->SetDataField(QStringLiteral("ATIVO"));
  f->addRow(QString(), cATIVO);
  cCODDEPARTAMENTO = new TQXSDBEditMask(tsIdentificacao);
  cCODDEPARTAMENTO->setObjectName(QStringLiteral("cCODDEPARTAMENTO"));
  cCODDEPARTAMENTO->PermiteIncompleto = true;
  cCODDEPARTAMENTO->VerificaExistencia = false;
  cCODDEPARTAMENTO->SetDataSource(dsChild);
  cCODDEPARTAMENTO->SetDataField(QStringLiteral("CODDEPARTAMENTO"));
  f->addRow(QStringLiteral("Código do Departamento:"), cCODDEPARTAMENTO);
  cNOME = DeptoEdit(tsIdentificacao, f, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  cLOCALIZACAO = DeptoEdit(tsIdentificacao, f, "cLOCALIZACAO", QStringLiteral("Localização:"), dsChild, "LOCALIZACAO");
  cCONTATO = DeptoEdit(tsIdentificacao, f, "cCONTATO", QStringLiteral("Contato:"), dsChild, "CONTATO");
  cEMAIL = DeptoEdit(tsIdentificacao, f, "cEMAIL", QStringLiteral("E-mail:"), dsChild, "EMAIL");
  cTELEFONE = DeptoEdit(tsIdentificacao, f, "cTELEFONE", QStringLiteral("Telefone:"), dsChild, "TELEFONE");
  cRAMAL = DeptoEdit(tsIdentificacao, f, "cRAMAL", QStringLiteral("Ramal:"), dsChild, "RAMAL");
  cFAX = DeptoEdit(tsIdentificacao, f, "cFAX", QStringLiteral("Fax:"), dsChild, "FAX");
  resize(560, 420);
}

TfdDepto::~TfdDepto()
{
  BeforeDestruction();
  if (fdDepto == this)
    fdDepto = nullptr;
}

void TfdDepto::FormCreate()
{
  SetFormID(QStringLiteral("101031"));
  dsChild->SetDataSet(DeptoModulo()->Depto);
  SetMainDataSource(dsChild);
  // The copy is carried out by the data module; the lambda captures nothing, so it does not depend
  // on this form's lifetime.
  ChildCtrl->OnCopyRecords = [](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    dmQXSData->CopiaDeptos(De, Para, Todos, Sobrepoe);
  };
  TfQXSEdit::FormCreate();
  // The search mask is cut to 30 characters, while the edit control gets the full mask in
  // FormShow.
  SearchMasks.insert(QStringLiteral("CODDEPARTAMENTO"), ColigadaAtual.MascaraDep.left(30));
}

void TfdDepto::FormShow()
{
  TfQXSEdit::FormShow();
  cCODDEPARTAMENTO->SetMascara(ColigadaAtual.MascaraDep);
  // Closed and reopened to read the branches afresh, since an open list would keep its old rows.
  if (dmQXSData->LookFilial->Active())
    dmQXSData->LookFilial->Close();
  dmQXSData->LookFilial->Open();
  // the branch name is looked up in the list just read
  if (dmQXSData->Depto->Active())
    dmQXSData->Depto->Resync();
  // A null field stands for the whole record and makes the caption follow it from the start.
  DoDataChange(nullptr);
}

void TfdDepto::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Field && dmQXSData) {
    // An empty title falls back to the form's base caption.
    const QString titulo = dmQXSData->TituloDepto();
    SetCaption(titulo.isEmpty() ? BaseCaption : titulo);
  }
}
