/*
 * Shows the stored SQL sentences as a tree, one root per company with dotted codes nested beneath,
 * and starts their creation, editing, deletion, copying and execution. The tree and the dataset
 * qConsSQL of the shared data module follow each other: picking a node locates its row, and
 * scrolling the dataset picks the node. FSync is true only while that link may act; code that
 * moves the dataset or rebuilds the tree clears it first, so one side's events don't drive the
 * other back. The form must acquire the module before the dataset is used, and must detach its
 * scroll handler before releasing it.
 */
#include "PLdConsSQL.h"
#include "PLvConsSQL.h"
#include "PLdConsSQLEditor.h"
#include "PLdExecSQL.h"
#include "PLmConsSQL.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <algorithm>

namespace {

// The images of the tree: 0 the shared sentences, 1 a company, 2 a sentence, 3 the
// selected sentence, 4 a sentence with others under it.
QIcon ConsSQLImagem(int Indice)
{
  // The position in this array is the image number that NodeImage returns, so the order must stay
  // in step with it; valid indexes are 0 to 4.
  static const QStyle::StandardPixmap figuras[] = {QStyle::SP_DriveNetIcon, QStyle::SP_ComputerIcon,
                                                   QStyle::SP_FileIcon, QStyle::SP_FileDialogContentsView,
                                                   QStyle::SP_DirIcon};
  return QApplication::style()->standardIcon(figuras[Indice]);
}

}  // namespace

namespace {

constexpr int kConsSQLRightCode = 100038;
constexpr int kConsSQLCodeSize = 16;
const QString kAdministrador = QStringLiteral("rirara");

// NodeCodigo reads the code back from this caption by cutting at the first " - ", so the code must
// stay in front and the separator must stay the same in both places.
QString ConsSQLCaption(TDataSet* D)
{
  return D->FieldByName(QStringLiteral("CODSENTENCA"))->AsString() + QStringLiteral(" - ") +
         D->FieldByName(QStringLiteral("TITULO"))->AsString();
}

}  // namespace

bool ConsSQLAdministrador()
{
  return QXSApplication()->GetCodUsuario().compare(kAdministrador, Qt::CaseInsensitive) == 0;
}

// Indice picks the operation under this screen's right code; UpdateButtons asks for 1 to create or
// copy and 2 to delete. With no UserRightProc installed the answer is no.
bool ConsSQLDireito(int Indice)
{
  if (ConsSQLAdministrador())
    return true;
  return UserRightProc && UserRightProc(kConsSQLRightCode, Indice);
}

// Points the query at the resolved database, but only while it is closed. An open dataset may
// already be in use by another form sharing the module, so its connection is left alone.
void ConsSQLBanco(TdmConsSQL* Dm)
{
  if (Dm->qConsSQL->Active())
    return;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  Dm->qConsSQL->DatabaseName = db->DatabaseName;
}

// ---------------------------------------------------------------------------
// TfvConsSQL

TfvConsSQL::TfvConsSQL(QWidget* Owner) : TfQXSDBChild(Owner)
{
  SetName(QStringLiteral("fvConsSQL"));
  SetCaption(QStringLiteral("Consultas SQL"));
  Tag = kConsSQLRightCode;
  HelpContext = 30135;
  resize(560, 520);
  auto* bar = static_cast<QBoxLayout*>(ToolbarAction->layout());
  int posicao = 0;
  // Inserting at a running position puts the buttons in the order of the calls below, ahead of
  // whatever the toolbar layout already holds.
  auto botao = [&](QToolButton*& B, const char* Nome, const char* Dica, int Tag) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(QString::fromUtf8(Dica));
    B->setToolTip(B->text());
    B->setAutoRaise(true);
    B->setProperty("Tag", Tag);
    bar->insertWidget(posicao++, B);
  };
  botao(btnNovo, "btnNovo", "Novo", 1);
  botao(btnExcluir, "btnExcluir", "Excluir", 2);
  botao(btnEditar, "btnEditar", "Editar", 3);
  botao(btnCopiarEstrutura, "btnCopiarEstrutura", "Copiar Estrutura", 0);
  botao(btnExecutar, "btnExecutar", "Executar Sentença SQL", 0);
  botao(btnRefresh, "btnRefresh", "Atualizar Visão", 0);
  botao(btnFindReference, "btnFindReference", "Procurar Referências", 0);
  TreeView = new QTreeWidget(ClientArea);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (!ClientArea->layout())
    new QVBoxLayout(ClientArea);
  ClientArea->layout()->addWidget(TreeView);

  connect(btnNovo, &QToolButton::clicked, this, Guarded([this] { btnNovoClick(); }));
  connect(btnExcluir, &QToolButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(btnEditar, &QToolButton::clicked, this, Guarded([this] { btnEditarClick(); }));
  connect(btnCopiarEstrutura, &QToolButton::clicked, this, Guarded([this] { btnCopiarEstruturaClick(); }));
  connect(btnExecutar, &QToolButton::clicked, this, Guarded([this] { btnExecutarClick(); }));
  connect(btnRefresh, &QToolButton::clicked, this, Guarded([this] { btnRefreshClick(); }));
  connect(btnFindReference, &QToolButton::clicked, this, Guarded([this] { btnFindReferenceClick(); }));
  connect(TreeView, &QTreeWidget::currentItemChanged, this, Guarded([this] { NodeSelected(); }));
  connect(TreeView, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { TreeViewDblClick(); }));
}

// FormDestroy sets Dm to null after releasing it, so the release here happens only when that
// method did not run, and the module is never released twice.
TfvConsSQL::~TfvConsSQL()
{
  // freed without going through FormDestroy
  if (Dm) {
    Dm->qConsSQL->AfterScroll = nullptr;
    ReleaseDataModule(Dm);
  }
}

void TfvConsSQL::FormCreate()
{
  TfQXSDBChild::FormCreate();
  LigaModulo();
}

// Called at creation, and again by EditRecord when the module has vanished; each call attaches
// this form's data source and scroll handler to the module just acquired.
void TfvConsSQL::LigaModulo()
{
  AcquireDataModule(Dm);
  ConsSQLBanco(Dm);
  dsChild->SetDataSet(Dm->qConsSQL);
  SetMainDataSource(dsChild);
  // The handler already in place is captured and run first, so its work is kept. The lambda also
  // captures this form, which is why both teardown paths clear AfterScroll before the module is
  // released.
  Dm->qConsSQL->AfterScroll = [this, anterior = Dm->qConsSQL->AfterScroll](TDataSet* D) {
    if (anterior)
      anterior(D);
    RowChanged();
  };
}

void TfvConsSQL::FormShow()
{
  TfQXSDBChild::FormShow();
  // The shared module may arrive with its query already open; reopening is then unnecessary. The
  // search fields and the tree below need the open dataset.
  if (!Dm->qConsSQL->Active())
    Dm->qConsSQL->Open();
  AddSearchField(Dm->qConsSQL->FieldByName(QStringLiteral("CODSENTENCA")), QStringLiteral("Código"));
  AddSearchField(Dm->qConsSQL->FieldByName(QStringLiteral("TITULO")), QStringLiteral("Título"));
  BuildTree();
}

void TfvConsSQL::FormDestroy()
{
  if (Dm) {
    // Must come before the release: the module can outlive this form, and a later scroll would
    // then call into a destroyed object.
    Dm->qConsSQL->AfterScroll = nullptr;
    ReleaseDataModule(Dm);
    Dm = nullptr;
  }
  TfQXSDBChild::FormDestroy();
}

// Climbs to the root, whose text starts with the company number: a node under "3 - Name" gives 3.
// A null node gives 0, the same value as the shared sentences.
int TfvConsSQL::NodeColigada(QTreeWidgetItem* Node)
{
  while (Node && Node->parent())
    Node = Node->parent();
  return Node ? Node->text(0).section(QStringLiteral(" - "), 0, 0).trimmed().toInt() : 0;
}

QString TfvConsSQL::NodeCodigo(QTreeWidgetItem* Node)
{
  return Node ? Node->text(0).section(QStringLiteral(" - "), 0, 0) : QString();
}

int TfvConsSQL::NodeImage(QTreeWidgetItem* Node, bool Selected)
{
  if (!Node->parent())
    return NodeColigada(Node) == 0 ? 0 : 1;
  if (Selected)
    return 3;
  return Node->childCount() > 0 ? 4 : 2;
}

void TfvConsSQL::UpdateImages()
{
  for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
    QTreeWidgetItem* n = *it;
    QIcon icone = ConsSQLImagem(NodeImage(n, false));
    // Adding the selected picture as the icon's Selected mode lets Qt swap it by itself when the
    // selection moves, with no repaint code here. Roots keep one picture.
    if (n->parent())
      icone.addPixmap(ConsSQLImagem(3).pixmap(16), QIcon::Selected);
    n->setIcon(0, icone);
    n->setData(0, Qt::UserRole + 1, NodeImage(n, false));
  }
}

void TfvConsSQL::BuildTree()
{
  FSync = false;
  TDataSet* q = Dm->qConsSQL;
  // The current row's key is taken before anything is rebuilt, so that its node can be selected
  // again at the end.
  const int coligada = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const QString codigo = q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("CODSENTENCA"))->AsString();
  TreeView->clear();
  int nos = 0;
  // in key order (company, code), whatever order the server returns the rows in
  struct TLinha {
    int Coligada;
    QString Codigo;
    QString Texto;
  };
  QList<TLinha> linhas;
  {
    q->DisableControls();
    // The walk below leaves the dataset at its end; the bookmark brings it back to the row the
    // user was on.
    const TBookmark marca = q->GetBookmark();
    for (q->First(); !q->Eof(); q->Next())
      linhas << TLinha{q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                       q->FieldByName(QStringLiteral("CODSENTENCA"))->AsString(), ConsSQLCaption(q)};
    q->GotoBookmark(marca);
    q->EnableControls();
  }
  // The nesting loop relies on this order: rows of one company must be adjacent, and a code must
  // come before its dotted extensions, as "V" before "V.1".
  std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha& A, const TLinha& B) {
    if (A.Coligada != B.Coligada)
      return A.Coligada < B.Coligada;
    return A.Codigo.compare(B.Codigo, Qt::CaseInsensitive) < 0;
  });
  QTreeWidgetItem* raiz = nullptr;
  int coligadaRaiz = -1;
  // The chain of ancestors still able to take children, outermost first. It is emptied at each new
  // company, so a sentence never nests under another company's.
  QList<QTreeWidgetItem*> abertos;
  for (const TLinha& l : linhas) {
    if (!raiz || l.Coligada != coligadaRaiz) {
      raiz = new QTreeWidgetItem(TreeView);
      raiz->setText(0, l.Coligada == 0
                           ? QStringLiteral("0 - Visível a todas Coligadas")
                           : QStringLiteral("%1 - %2").arg(l.Coligada).arg(QXSApplication()->GetNomeFantasia()));
      coligadaRaiz = l.Coligada;
      abertos.clear();
      ++nos;
    }
    // Drops ancestors until one is a dotted prefix of the new code. With V, V.1 and V.1.2 open,
    // V.2 removes the last two and hangs under V. The added dot keeps V.10 from landing under V.1.
    // If V.1 doesn't exist, V.1.2 hangs directly under V.
    while (!abertos.isEmpty() && !l.Codigo.startsWith(NodeCodigo(abertos.last()) + u'.', Qt::CaseInsensitive))
      abertos.removeLast();
    auto* no = new QTreeWidgetItem(abertos.isEmpty() ? raiz : abertos.last());
    no->setText(0, l.Texto);
    abertos << no;
    ++nos;
  }
  TreeView->expandAll();
  UpdateImages();
  SetRecordCount(qMax(0, nos - 1));
  // Still with FSync off, so selecting the first root only refreshes the buttons. The selection
  // further down runs with it on and locates the row too.
  if (TreeView->topLevelItemCount() > 0)
    TreeView->setCurrentItem(TreeView->topLevelItem(0));
  FSync = true;
  if (QTreeWidgetItem* no = FindNode(coligada, codigo))
    TreeView->setCurrentItem(no);
  UpdateButtons();
}

// Searches level by level within the matching company's root. The root itself is skipped, because
// its text also yields a "code", the company number. Returns null when nothing matches.
QTreeWidgetItem* TfvConsSQL::FindNode(int Coligada, const QString& Codigo) const
{
  for (int i = 0; i < TreeView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* raiz = TreeView->topLevelItem(i);
    if (NodeColigada(raiz) != Coligada)
      continue;
    QList<QTreeWidgetItem*> pilha{raiz};
    while (!pilha.isEmpty()) {
      QTreeWidgetItem* n = pilha.takeFirst();
      if (n != raiz && NodeCodigo(n).compare(Codigo, Qt::CaseInsensitive) == 0)
        return n;
      for (int k = 0; k < n->childCount(); ++k)
        pilha << n->child(k);
    }
  }
  return nullptr;
}

// Moves the dataset to the selected sentence. FSync is off during the Locate, so the scroll it
// causes doesn't come back through RowChanged. A root leaves the dataset where it is; a sentence
// no longer found sends it to the first row.
void TfvConsSQL::NodeSelected()
{
  if (FSync) {
    QTreeWidgetItem* no = TreeView->currentItem();
    FSync = false;
    if (no && no->parent()) {
      if (!Dm->qConsSQL->Locate(QStringLiteral("CODCOLIGADA;APLICACAO;CODSENTENCA"),
                                QVariantList{NodeColigada(no), PlenorbQX()->CodSistema, NodeCodigo(no)},
                                loCaseInsensitive))
        Dm->qConsSQL->First();
    }
    FSync = true;
  }
  UpdateButtons();
}

// The opposite direction of NodeSelected: setting the current item triggers that method, which
// finds FSync off and only refreshes the buttons.
void TfvConsSQL::RowChanged()
{
  if (!FSync || Dm->qConsSQL->IsEmpty())
    return;
  FSync = false;
  if (QTreeWidgetItem* no = FindNode(Dm->qConsSQL->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                     Dm->qConsSQL->FieldByName(QStringLiteral("CODSENTENCA"))->AsString()))
    TreeView->setCurrentItem(no);
  FSync = true;
  UpdateButtons();
}

// Copying creates a sentence, so it needs the same right as creating one. Editing, running and
// finding references ask only for a sentence node, not a root.
void TfvConsSQL::UpdateButtons()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  const bool sentenca = no && no->parent();
  const bool novo = ConsSQLDireito(1);
  btnNovo->setEnabled(novo);
  btnEditar->setEnabled(sentenca);
  btnExcluir->setEnabled(sentenca && ConsSQLDireito(2));
  btnCopiarEstrutura->setEnabled(sentenca && novo);
  btnExecutar->setEnabled(sentenca);
  btnFindReference->setEnabled(sentenca);
}

// Tag selects the operation: 1 appends and then edits, 2 deletes, 3 edits the current row.
// Modified is cleared first, so afterwards it tells whether this operation reached the database.
void TfvConsSQL::EditRecord(int Tag)
{
  FSync = false;
  Dm->Modified = false;
  TDataSet* q = Dm->qConsSQL;
  try {
    if (Tag == 1) {
      q->Append();
    } else if (Tag == 2) {
      if (!q->IsEmpty()) {
        QTreeWidgetItem* no = TreeView->currentItem();
        q->Delete();
        // A deleted leaf can be removed on its own, and clearing Modified avoids a full rebuild. A
        // node with children keeps Modified set, because BuildTree must hang them under another
        // parent.
        if (no && no->parent() && no->childCount() == 0 && Dm->Modified) {
          delete no;
          UpdateImages();
          Dm->Modified = false;
        }
      }
    }
    if (Tag == 1 || Tag == 3) {
      // Becomes null by itself if the module is destroyed. The inner block frees the edit form
      // first, so the test after it sees the effect of that form's teardown.
      const QPointer<TdmConsSQL> modulo(Dm);
      {
        std::unique_ptr<TfdConsSQL> edit(CreateForm<TfdConsSQL>(this));
        edit->ShowModal();
      }
      if (!modulo) {
        // the shared module went away with the edit form: take a new one
        Dm = nullptr;
        MessageDlg(QStringLiteral("Data-module não criado!!!"), mtError, mbOK);
        LigaModulo();
        Dm->qConsSQL->Open();
        Dm->Modified = true;
      }
    }
  } catch (...) {
    // Without this, a failed operation would leave the tree and the dataset unlinked for the rest
    // of the form's life.
    FSync = true;
    throw;
  }
  FSync = true;
  if (Dm->Modified)
    BuildTree();
  else
    RowChanged();
  UpdateButtons();
}

void TfvConsSQL::btnNovoClick() { EditRecord(1); }
void TfvConsSQL::btnExcluirClick() { EditRecord(2); }
void TfvConsSQL::btnEditarClick() { EditRecord(3); }

void TfvConsSQL::btnCopiarEstruturaClick()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (!no || !no->parent())
    return;
  const QString base = NodeCodigo(no);
  // the smallest free number among the sentences listed after the selected one
  QStringList depois;
  bool achou = false;
  for (QTreeWidgetItemIterator it(TreeView); *it; ++it) {
    if (*it == no)
      achou = true;
    else if (achou && (*it)->parent())
      depois << NodeCodigo(*it).toUpper();
  }
  // With V.1 and V.3 listed after V, the proposal is V.2. Sentences of companies further down the
  // tree count as well, so a number used there is also skipped.
  int n = 1;
  while (depois.contains((base + u'.' + QString::number(n)).toUpper()))
    ++n;
  QString codigo = base + u'.' + QString::number(n);
  if (!InputQuery(QStringLiteral("Código da Consulta SQL"), QStringLiteral("Informe o Código da nova consulta SQL"),
                  codigo))
    return;
  // Checked after the prompt because the user may have changed the proposal. A 14-character code
  // plus ".1" just fits in 16; with ".10" it is refused.
  if (codigo.size() > kConsSQLCodeSize)
    throw Exception(QStringLiteral("Não é possível copiar a estrutura pois o novo código excederia o máximo de "
                                   "caracteres permitido (%1)!")
                        .arg(kConsSQLCodeSize));
  const int coligada = NodeColigada(no);
  TDataSet* q = Dm->qConsSQL;
  QString titulo;
  try {
    if (!q->Locate(QStringLiteral("CODCOLIGADA;APLICACAO;CODSENTENCA"),
                   QVariantList{coligada, PlenorbQX()->CodSistema, base}, loCaseInsensitive))
      throw Exception(QStringLiteral("Não foi possível localizar o item no banco de dados!"));
    titulo = QStringLiteral("Cópia de %1").arg(q->FieldByName(QStringLiteral("TITULO"))->AsString());
    // The row goes straight into the table, past the dataset, which therefore shows it only after
    // the reopening below.
    ExecSQLCommandDB(static_cast<TQXSQuery*>(q)->Database(),
                     QStringLiteral("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) "
                                    "VALUES (:1,:2,:3,:4,:5)"),
                     {coligada, PlenorbQX()->CodSistema, codigo, titulo,
                      q->FieldByName(QStringLiteral("SENTENCA"))->AsString()});
  } catch (const EAbort&) {
    // An abort passes on unchanged; the handler after it would turn it into a copy failure
    // message.
    throw;
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Não foi possível copiar a estrutura da sentença SQL!\r\r%1").arg(e.Message()));
  }
  FSync = false;
  q->Close();
  q->Open();
  // Standing on the new row makes BuildTree select the copy, since it restores whichever row is
  // current.
  q->Locate(QStringLiteral("CODCOLIGADA;APLICACAO;CODSENTENCA"),
            QVariantList{coligada, PlenorbQX()->CodSistema, codigo}, loCaseInsensitive);
  FSync = true;
  BuildTree();
}

void TfvConsSQL::btnExecutarClick()
{
  TDataSet* q = Dm->qConsSQL;
  if (q->IsEmpty())
    return;
  // Only in picker mode does the sentence run against the caller's dataset; otherwise null is
  // passed. The picker then closes, having done its one job.
  ExecuteConsSQL(q->FieldByName(QStringLiteral("SENTENCA"))->AsString(), Picker ? SourceDataSet.data() : nullptr, q,
                 true, GetConsSQLCaption(Dm));
  if (Picker)
    Close();
}

void TfvConsSQL::btnRefreshClick()
{
  TDataSet* q = Dm->qConsSQL;
  // The key has to be read before Close, while the row is still there; an empty dataset gives an
  // empty key and no Locate.
  const QVariantList chave =
      q->IsEmpty() ? QVariantList{}
                   : QVariantList{q->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(), PlenorbQX()->CodSistema,
                                  q->FieldByName(QStringLiteral("CODSENTENCA"))->Value()};
  FSync = false;
  q->Close();
  q->Open();
  if (!chave.isEmpty())
    q->Locate(QStringLiteral("CODCOLIGADA;APLICACAO;CODSENTENCA"), chave, loCaseInsensitive);
  FSync = true;
  BuildTree();
}

void TfvConsSQL::btnFindReferenceClick()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (no && no->parent())
    Dm->ProcurarReferencias();
}

// Sentences with others under them are ignored, since a double click on such a node expands or
// collapses it in Qt.
void TfvConsSQL::TreeViewDblClick()
{
  QTreeWidgetItem* no = TreeView->currentItem();
  if (!no || !no->parent() || no->childCount() > 0)
    return;
  if (Picker)
    btnExecutarClick();
  else if (btnEditar->isEnabled())
    btnEditarClick();
}

// With the toolbar hidden, double-clicking a sentence is what runs it on Source. Source and Picker
// must be set before ShowModal, which returns only once the form closes.
void PickAndExecuteConsSQL(TDataSet* Source)
{
  std::unique_ptr<TfvConsSQL> form(CreateForm<TfvConsSQL>(Application->MainForm()));
  form->ToolbarAction->setVisible(false);
  form->SourceDataSet = Source;
  form->Picker = true;
  form->ShowModal();
}
