/*
 * Draws the locations of one product from TPRDLOCBASE as a tree and edits them through one
 * parameterized live query and a modal dialog. Activating the frame, or changing the product while
 * it is active, rebuilds the tree; after an edit or a deletion CarregaLocais refreshes it in
 * place. Items carry their kind and, where they have them, branch and code as item data, and the
 * buttons and lookups work from these instead of the text. A saved base location passes its level
 * through FNivel to DefineLocalBase, which takes the level away from the others.
 */
#include "MDfrmPrdLocBase.h"
#include "MDParametros.h"
#include "MDdPrdLocBase.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QIcon IconeDoNo(QWidget* W, int Tipo)
{
  // Indexed by the kind of node, so the order must follow TTipoNo: 0 gives the home picture of the
  // root, 4 the mark of the base location.
  static const QStyle::StandardPixmap figuras[] = {QStyle::SP_DirHomeIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon,
                                                   QStyle::SP_FileDialogInfoView, QStyle::SP_DialogApplyButton};
  return W->style()->standardIcon(figuras[Tipo]);
}

bool NoDeLocal(const QTreeWidgetItem* No)
{
  if (!No)
    return false;
  const int t = No->data(0, TfrmPrdLocBase::kTipoRole).toInt();
  return t == TfrmPrdLocBase::tnLocal || t == TfrmPrdLocBase::tnLocalBase;
}

}  // namespace

TfrmPrdLocBase::TfrmPrdLocBase(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("frmPrdLocBase"));
  qPrdLocBase = new TQXSQuery(this);
  qPrdLocBase->setObjectName(QStringLiteral("qPrdLocBase"));
  qPrdLocBase->SQL = QStringList{QStringLiteral("SELECT *"),
                                 QStringLiteral("FROM TPRDLOCBASE"),
                                 QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA"),
                                 QStringLiteral("AND IDPRD = :IDPRD"),
                                 QStringLiteral("AND CODFILIAL = :CODFILIAL"),
                                 QStringLiteral("AND CODLOC = :CODLOC")};
  qPrdLocBase->DatabaseName = DefaultDatabaseName;
  qPrdLocBase->RequestLive = true;
  // a location without its branch or code is refused by name before it reaches the table
  qPrdLocBase->AfterOpen = [](TDataSet* D) {
    for (const char* c : {"CODFILIAL", "CODLOC"})
      D->FieldByName(QLatin1String(c))->Required = true;
  };
  qPrdLocBase->BeforePost = [this](TDataSet* D) { qPrdLocBaseBeforePost(D); };
  qPrdLocBase->AfterPost = [this](TDataSet* D) { qPrdLocBaseAfterPost(D); };

  auto* lay = new QVBoxLayout(this);
  tvLocais = new QTreeWidget(this);
  tvLocais->setObjectName(QStringLiteral("tvLocais"));
  tvLocais->setHeaderHidden(true);
  tvLocais->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lay->addWidget(tvLocais);
  auto* botoes = new QHBoxLayout;
  const auto botao = [&](QPushButton*& B, const char* Nome, const QString& Texto) {
    B = new QPushButton(Texto, this);
    B->setObjectName(QString::fromLatin1(Nome));
    // The capture copies the pointer just created, so each button hands itself to btnClick.
    connect(B, &QPushButton::clicked, this, Guarded([this, B] { btnClick(B); }));
    botoes->addWidget(B);
  };
  botao(btnNovo, "btnNovo", QStringLiteral("Novo"));
  botao(btnEditar, "btnEditar", QStringLiteral("Editar"));
  botao(btnExcluir, "btnExcluir", QStringLiteral("Excluir"));
  botoes->addStretch();
  lay->addLayout(botoes);
  connect(tvLocais, &QTreeWidget::itemSelectionChanged, this, [this] { AtualizaBotoes(); });
  AtualizaBotoes();
}

// Cleared here while the buttons still exist, since emptying the tree can change the selection and
// so run AtualizaBotoes.
TfrmPrdLocBase::~TfrmPrdLocBase() { LimpaArvore(); }

void TfrmPrdLocBase::SetProduto(int Value)
{
  if (Value == FProduto)
    return;
  FProduto = Value;
  if (FAtivo)
    MontaArvore();
}

void TfrmPrdLocBase::SetAtivo(bool Value)
{
  if (Value == FAtivo)
    return;
  FAtivo = Value;
  if (FAtivo)
    MontaArvore();
  else
    LimpaArvore();
  AtualizaBotoes();
}

void TfrmPrdLocBase::LimpaArvore()
{
  if (tvLocais)
    tvLocais->clear();
}

void TfrmPrdLocBase::AtualizaBotoes()
{
  btnNovo->setEnabled(FAtivo);
  const bool local = NoDeLocal(NoLocalSelecionado());
  btnEditar->setEnabled(local);
  btnExcluir->setEnabled(local);
}

QTreeWidgetItem* TfrmPrdLocBase::NoLocalSelecionado() const
{
  QTreeWidgetItem* no = tvLocais->currentItem();
  // The current item can remain current without being selected, so both are asked before Editar or
  // Excluir may act on it.
  return no && no->isSelected() && NoDeLocal(no) ? no : nullptr;
}

QTreeWidgetItem* TfrmPrdLocBase::NoFilial(int Filial) const
{
  QTreeWidgetItem* raiz = tvLocais->topLevelItem(0);
  for (int i = 0; raiz && i < raiz->childCount(); ++i) {
    QTreeWidgetItem* no = raiz->child(i);
    if (no->data(0, kTipoRole).toInt() == tnFilial && no->data(0, kFilialRole).toInt() == Filial)
      return no;
  }
  return nullptr;
}

void TfrmPrdLocBase::MontaArvore()
{
  LimpaArvore();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Only the value 2 asks for a base location per branch; with another value, or without
  // parameters, the locations hang directly from the root.
  FPorFilial = p && p->TipoCtrlLocBase() == 2;
  auto* raiz = new QTreeWidgetItem(tvLocais, QStringList{QStringLiteral("Local Base")});
  raiz->setData(0, kTipoRole, int(tnRaiz));
  raiz->setIcon(0, IconeDoNo(this, tnRaiz));
  if (FPorFilial)
    ForEachSQLRecord(
        QStringLiteral(
            "select codfilial,nomefantasia from gfilial where codcoligada = :codcoligada order by codfilial"),
        {CurrentCodColigada()}, [&](TDataSet* D) {
          const int filial = D->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
          auto* no = new QTreeWidgetItem(raiz, QStringList{QStringLiteral("%1 - %2").arg(filial).arg(
                                                   D->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString())});
          no->setData(0, kTipoRole, int(tnFilial));
          no->setData(0, kFilialRole, filial);
          no->setIcon(0, IconeDoNo(this, tnFilial));
        });
  // The branch items have to exist by now, because CarregaLocais looks for each location's parent
  // among them.
  CarregaLocais();
  raiz->setExpanded(true);
  AtualizaBotoes();
}

void TfrmPrdLocBase::CarregaLocais()
{
  QTreeWidgetItem* raiz = tvLocais->topLevelItem(0);
  if (!raiz)
    return;
  // The join drops a location that has no row in TLOC; :1 takes the company and :2 the product, in
  // the order of the list passed below.
  const QString sql = QStringLiteral(
                          "SELECT B.*,L.NOME FROM TPRDLOCBASE B, TLOC L WHERE B.CODCOLIGADA = L.CODCOLIGADA  AND "
                          "B.CODFILIAL = L.CODFILIAL AND B.CODLOC = L.CODLOC AND B.CODCOLIGADA = :1 AND B.IDPRD = :2") +
                      (FPorFilial ? QStringLiteral(" ORDER BY B.CODFILIAL,B.NIVEL DESC,B.CODLOC")
                                  : QStringLiteral(" ORDER BY B.NIVEL DESC,B.CODFILIAL,B.CODLOC"));
  // the base location first; the others in a steady order
  tvLocais->setUpdatesEnabled(false);
  // Turns repainting on again on every way out, also when a missing branch throws inside the loop.
  struct Redesenha {
    QTreeWidget* T;
    ~Redesenha() { T->setUpdatesEnabled(true); }
  } redesenha{tvLocais};
  ForEachSQLRecord(sql, {CurrentCodColigada(), FProduto}, [&](TDataSet* D) {
    const int filial = D->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    const QString local = D->FieldByName(QStringLiteral("CODLOC"))->AsString().trimmed();
    QTreeWidgetItem* pai = raiz;
    if (FPorFilial) {
      pai = NoFilial(filial);
      if (!pai)
        throw Exception(QStringLiteral("Filial não existe."));
    }
    QTreeWidgetItem* no = nullptr;
    // Branch and trimmed code together identify an item: one already there is updated in place, so
    // a reload after an edit adds no duplicate and keeps the item's expansion.
    for (int i = 0; i < pai->childCount() && !no; ++i) {
      QTreeWidgetItem* c = pai->child(i);
      if (NoDeLocal(c) && c->data(0, kFilialRole).toInt() == filial && c->data(0, kLocalRole).toString() == local)
        no = c;
    }
    if (!no) {
      no = new QTreeWidgetItem(pai);
      no->setData(0, kFilialRole, filial);
      no->setData(0, kLocalRole, local);
      // The allocation's item is made along with its location, so that child(0) below finds it.
      new QTreeWidgetItem(no);
    }
    const int tipo = D->FieldByName(QStringLiteral("NIVEL"))->AsInteger() != 0 ? tnLocalBase : tnLocal;
    QString texto = local + QStringLiteral(" - ") + D->FieldByName(QStringLiteral("NOME"))->AsString();
    // Branch 2, code 01 and name Central give "01 - Central" under the branch's item and "Filial:
    // 2 - 01 - Central" under the root, where the branch would otherwise not show.
    if (!FPorFilial)
      texto = QStringLiteral("Filial: %1 - ").arg(filial) + texto;
    no->setText(0, texto);
    no->setData(0, kTipoRole, tipo);
    no->setIcon(0, IconeDoNo(this, tipo));
    QTreeWidgetItem* alocacao = no->child(0);
    alocacao->setText(0, QStringLiteral("Alocação: ") + D->FieldByName(QStringLiteral("ALOCACAO"))->AsString());
    alocacao->setData(0, kTipoRole, int(tnAlocacao));
    alocacao->setIcon(0, IconeDoNo(this, tnAlocacao));
  });
}

// Expects FNivel to hold the level just stored, since that value is written to the chosen row. The
// first update sets the product's other locations to 0 and spares the chosen one; by branch, the
// fifth value narrows it. With bases 1/01 and 2/05, choosing 1/02 resets 1/01 and leaves 2/05
// under control by branch, but resets both without it.
void TfrmPrdLocBase::DefineLocalBase(int Filial, const QString& Local)
{
  TDatabase* db = qPrdLocBase->Database();
  QString normais = QStringLiteral(
      "update tprdlocbase set nivel = 0 where codcoligada = :1 and idprd = :2 and not (codfilial = :3 and codloc = "
      ":4)");
  QVariantList valores{CurrentCodColigada(), FProduto, Filial, Local};
  if (FPorFilial) {
    normais += QStringLiteral(" and codfilial = :5");
    valores << Filial;
  }
  db->StartTransaction();
  try {
    ExecSQLCommandDB(db, normais, valores);
    ExecSQLCommandDB(db,
                     QStringLiteral("update tprdlocbase set nivel = :new_nivel where codcoligada = :codcoligada and "
                                    "idprd = :idprd and codfilial = :codfilial and codloc = :codloc"),
                     {FNivel, CurrentCodColigada(), FProduto, Filial, Local});
    db->Commit();
  } catch (...) {
    // The transaction may already have ended when the failure comes, so it is rolled back only if
    // still open, and the cause goes on to the caller.
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
}

void TfrmPrdLocBase::btnClick(QPushButton* Sender)
{
  if (Sender == btnNovo) {
    EditaLocal(true, 0, QString());
    return;
  }
  QTreeWidgetItem* no = NoLocalSelecionado();
  if (!no)
    return;
  const int filial = no->data(0, kFilialRole).toInt();
  const QString local = no->data(0, kLocalRole).toString();
  if (Sender == btnEditar)
    EditaLocal(false, filial, local);
  else if (Sender == btnExcluir)
    ExcluiLocal(filial, local);
}

void TfrmPrdLocBase::EditaLocal(bool Novo, int Filial, const QString& Local)
{
  TfdPrdLocBase dialogo(this, qPrdLocBase);
  qPrdLocBase->Close();
  qPrdLocBase->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  qPrdLocBase->ParamByName(QStringLiteral("IDPRD"))->SetAsInteger(FProduto);
  qPrdLocBase->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(Filial);
  qPrdLocBase->ParamByName(QStringLiteral("CODLOC"))->SetAsString(Local);
  qPrdLocBase->Open();
  // The key is fixed only when the row was found; an edit whose row is gone goes on as a new one.
  if (!Novo && !qPrdLocBase->IsEmpty()) {
    dialogo.SetChaveFixa(true);
  } else {
    dialogo.SetChaveFixa(false);
    qPrdLocBase->Append();
    qPrdLocBase->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    qPrdLocBase->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(FProduto);
    qPrdLocBase->FieldByName(QStringLiteral("NIVEL"))->SetAsInteger(0);
    QTreeWidgetItem* no = tvLocais->currentItem();
    // By branch, the new location starts in the branch of the selected item, be it the branch
    // itself or one of its locations.
    if (FPorFilial && no && no->isSelected()) {
      const int tipo = no->data(0, kTipoRole).toInt();
      if (tipo == tnFilial || NoDeLocal(no))
        qPrdLocBase->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(no->data(0, kFilialRole).toInt());
    }
  }
  if (dialogo.ShowModal() != mrOk) {
    if (qPrdLocBase->State() == dsInsert || qPrdLocBase->State() == dsEdit)
      qPrdLocBase->Cancel();
    qPrdLocBase->Close();
    return;
  }
  // the stored row, as the post left it
  qPrdLocBase->Close();
  qPrdLocBase->Open();
  if (!qPrdLocBase->IsEmpty())
    FNivel = qPrdLocBase->FieldByName(QStringLiteral("NIVEL"))->AsInteger();
  // Level 0 needs no further work: storing an ordinary location changes no other row, and only a
  // base one takes the level from the rest.
  if (!qPrdLocBase->IsEmpty() && FNivel != 0)
    DefineLocalBase(qPrdLocBase->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                    qPrdLocBase->FieldByName(QStringLiteral("CODLOC"))->AsString());
  CarregaLocais();
}

// Moves the query's parameters to the key being posted. A new location was opened with branch 0
// and an empty code, so without this the reopening in EditaLocal would look for that key instead
// of the row just stored.
void TfrmPrdLocBase::qPrdLocBaseBeforePost(TDataSet* DataSet)
{
  qPrdLocBase->ParamByName(QStringLiteral("CODFILIAL"))
      ->SetAsInteger(DataSet->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
  qPrdLocBase->ParamByName(QStringLiteral("CODLOC"))
      ->SetAsString(DataSet->FieldByName(QStringLiteral("CODLOC"))->AsString());
  const QString evento = QStringLiteral("ccOnBeforePostPrdLocBase");
  // The event is offered to the plug-in with the row still unposted, and only when a command is
  // registered for it; with no plug-in or no command the post simply goes on.
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(evento))
    comandos->Execute(evento, false, DataSet);
}

void TfrmPrdLocBase::qPrdLocBaseAfterPost(TDataSet* DataSet)
{
  FNivel = DataSet->FieldByName(QStringLiteral("NIVEL"))->AsInteger();
}

void TfrmPrdLocBase::ExcluiLocal(int Filial, const QString& Local)
{
  if (MessageDlg(QStringLiteral("Confirma a exclusão ?"), mtConfirmation, mbYes | mbCancel) != mrYes)
    return;
  ExecSQLCommand(QStringLiteral("delete from tprdlocbase where codcoligada = :codcoligada and idprd = :idprd and "
                                "codfilial = :codfilial and codloc = :codloc"),
                 {CurrentCodColigada(), FProduto, Filial, Local});
  // CarregaLocais adds and updates items but removes none, so the deleted location's item goes
  // here, together with its allocation.
  if (QTreeWidgetItem* no = NoLocalSelecionado())
    delete no;
  // no other location is left selected for a second deletion
  tvLocais->setCurrentItem(nullptr);
  tvLocais->clearSelection();
  CarregaLocais();
  AtualizaBotoes();
}
