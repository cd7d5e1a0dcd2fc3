/*
 * Maintains user-defined tables and their items in three forms: a list with an item grid below, an
 * edit form with an item page, and a modal form for one item. All of them work on the datasets of
 * the global dmTabDinam, so a move or change made in one is seen by the others. The buttons are
 * set again from the dataset state and the user's rights when the record or the state changes.
 * RegistraTabelasDinamicas adds the menu command and gives the module the callbacks that open the
 * forms.
 */
#include "PLvTabDinam.h"
#include "PLmTabDinam.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>

TfvTabDinam* fvTabDinam = nullptr;
TfdTabDinam* fdTabDinam = nullptr;

namespace {

// Turns a module that does not exist yet into a readable exception instead of a null dereference.
// DoDataChange and DoStateChange test dmTabDinam themselves, as they should do nothing in that
// case rather than throw.
TdmTabDinam* TabDinamModulo()
{
  if (!dmTabDinam)
    throw Exception(QStringLiteral("Módulo de tabelas dinâmicas não criado."));
  return dmTabDinam;
}

TQXSDBEdit* TabDinamEdit(QWidget* Pai, QFormLayout* F, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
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

// ---------------------------------------------------------------------------

TfvTabDinam::TfvTabDinam(QWidget* Owner) : TfQXSView(Owner)
{
  // Registers the pair once per run, at the first construction: a static local is initialised a
  // single time, and the comma expression yields true after RegisterPair has been called.
  static const bool registrado = (FormRegistry->RegisterPair(fvTabDinam, fdTabDinam), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvTabDinam"));
  SetCaption(QStringLiteral("Tabelas Dinâmicas"));
  Tag = 100120;
  Grid->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  auto* divisor = new QSplitter(Qt::Vertical, ClientArea);
  // Grid already sits in the client area's layout. It is taken out so that it can move into the
  // splitter, which then fills the area in its place with the tables above and the items below.
  ClientArea->layout()->removeWidget(Grid);
  divisor->addWidget(Grid);
  dsItens = new TQXSDataSource(this);
  GridItens = new TQXSDBGrid(divisor);
  GridItens->setObjectName(QStringLiteral("GridItens"));
  GridItens->AddColumn(QStringLiteral("CODCLIENTE"), QStringLiteral("Código"));
  GridItens->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  GridItens->RowSelect = true;
  // The items are only displayed here; they are changed from the item page of the edit form.
  GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  divisor->addWidget(GridItens);
  ClientArea->layout()->addWidget(divisor);
  resize(640, 480);
}

TfvTabDinam::~TfvTabDinam()
{
  if (fvTabDinam == this)
    fvTabDinam = nullptr;
}

void TfvTabDinam::FormCreate()
{
  TfQXSView::FormCreate();
  dsChild->SetDataSet(TabDinamModulo()->TabDinam);
  SetMainDataSource(dsChild);
}

void TfvTabDinam::FormShow()
{
  TfQXSView::FormShow();
  TabDinamModulo()->PreencheFinalidades(0xF);
  // The item grid gets its data at show time, after PreencheFinalidades has run, and not in
  // FormCreate like the main grid.
  dsItens->SetDataSet(dmTabDinam->ItensDinam);
  GridItens->SetDataSource(dsItens);
}

void TfvTabDinam::DoDataChange(TField* Field)
{
  TfQXSView::DoDataChange(Field);
  // A null Field means that the record as a whole changed, for example by moving to another table.
  // The module is then asked again, as its answer may differ from table to table.
  if (!Field && dmTabDinam)
    btnExcluir->setEnabled(dmTabDinam->PodeExcluirLista(UserHasRight(Tag, 2)));
}

// ---------------------------------------------------------------------------

TfdTabDinam::TfdTabDinam(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTabDinam"));
  SetCaption(QStringLiteral("Tabela Dinâmica"));
  Tag = 100120;
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  cCODIGO = TabDinamEdit(id, f, "cCODIGO", QStringLiteral("Código:"), dsChild, "CODIGO");
  cGlobal = new TQXSDBCheckBox(id);
  cGlobal->setObjectName(QStringLiteral("cGlobal"));
  cGlobal->SetCaption(QStringLiteral("Visível a todas as Coligadas"));
  // The box edits the company code itself: checked stores 0, which makes the table visible to all
  // companies, and unchecked stores the current company's code, set in FormCreate.
  cGlobal->ValueChecked = QStringLiteral("0");
  cGlobal->SetDataSource(dsChild);
  cGlobal->SetDataField(QStringLiteral("CODCOLIGADA"));
  f->addRow(QString(), cGlobal);
  cDESCRICAO = TabDinamEdit(id, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  dsFinalidade = new TQXSDataSource(this);
  cFINALIDADE = new TQXSDBLookupComboBox(id);
  cFINALIDADE->setObjectName(QStringLiteral("cFINALIDADE"));
  cFINALIDADE->SetKeyField(QStringLiteral("CODFINALIDADE"));
  cFINALIDADE->SetListField(QStringLiteral("STRFINALIDADE"));
  cFINALIDADE->SetDataSource(dsChild);
  cFINALIDADE->SetDataField(QStringLiteral("FINALIDADE"));
  f->addRow(QStringLiteral("Finalidade:"), cFINALIDADE);

  auto* itens = new QWidget;
  itens->setObjectName(QStringLiteral("tsItens"));
  PageCtrl->addTab(itens, QStringLiteral("Itens da Tabela"));
  auto* v = new QVBoxLayout(itens);
  auto* botoes = new QHBoxLayout;
  btnNovoItem = new QPushButton(QStringLiteral("Novo"), itens);
  btnNovoItem->setObjectName(QStringLiteral("btnNovoItem"));
  btnEditarItem = new QPushButton(QStringLiteral("Editar"), itens);
  btnEditarItem->setObjectName(QStringLiteral("btnEditarItem"));
  btnExcluirItem = new QPushButton(QStringLiteral("Excluir"), itens);
  btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
  for (QPushButton* b : {btnNovoItem, btnEditarItem, btnExcluirItem})
    botoes->addWidget(b);
  botoes->addStretch();
  v->addLayout(botoes);
  dsItens = new TQXSDataSource(this);
  GridItens = new TQXSDBGrid(itens);
  GridItens->setObjectName(QStringLiteral("GridItens"));
  GridItens->AddColumn(QStringLiteral("CODCLIENTE"), QStringLiteral("Código"))->Width = 84;
  GridItens->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->Width = 398;
  GridItens->RowSelect = true;
  GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(GridItens);
  connect(btnNovoItem, &QPushButton::clicked, this, Guarded([this] { AbreItem(true); }));
  connect(btnEditarItem, &QPushButton::clicked, this, Guarded([this] { AbreItem(false); }));
  connect(btnExcluirItem, &QPushButton::clicked, this, Guarded([this] {
            TDataSet* i = dmTabDinam->ItensDinam;
            if (Confirm(QStringLiteral("Confirma a exclusão do item ?"))) {
              i->Delete();
              // Sends the deletion on at once instead of leaving it among the pending changes.
              ApplyPendingUpdates();
            }
          }));
  resize(660, 420);
}

TfdTabDinam::~TfdTabDinam()
{
  if (fdTabDinam == this)
    fdTabDinam = nullptr;
}

void TfdTabDinam::FormCreate()
{
  // the lists (and their items) are copied to the companies chosen in the copy dialog
  ChildCtrl->OnCopyRecords = [](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
    dmTabDinam->CopiaRegistros(De, Para, Todos, Sobrescreve);
    ShowMessage(QStringLiteral("A cópia dos registros entre as coligadas foi concluída!"));
  };
  TfQXSEdit::FormCreate();
  // Depends on the company selected when the form is created: for company 3, an unchecked box
  // stands for "3" in CODCOLIGADA. It is set before the dataset is bound, so the first record
  // shown already meets the right value.
  cGlobal->ValueUnchecked = QString::number(CurrentCodColigada());
  dsChild->SetDataSet(TabDinamModulo()->TabDinam);
  SetMainDataSource(dsChild);
  dsFinalidade->SetDataSet(dmTabDinam->Finalidade);
  // The choices come from the Finalidade dataset, while the chosen code is stored in the
  // FINALIDADE field of the table through dsChild.
  cFINALIDADE->SetListDataSet(dmTabDinam->Finalidade);
  dsItens->SetDataSet(dmTabDinam->ItensDinam);
  GridItens->SetDataSource(dsItens);
}

void TfdTabDinam::FormShow()
{
  TfQXSEdit::FormShow();
  // Sets the buttons for the record that is already current, without waiting for a dataset event.
  DoStateChange();
}

void TfdTabDinam::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Changes to a single field leave the caption and buttons alone.
  if (Field || !dmTabDinam)
    return;
  TDataSet* t = dmTabDinam->TabDinam;
  // A table with code 01 and description Cores gives the caption "01 - Cores". With a closed or
  // empty dataset the previous caption stays.
  if (t->Active() && !t->IsEmpty())
    SetCaption(t->FieldByName(QStringLiteral("CODIGO"))->AsString() + QStringLiteral(" - ") +
               t->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
  // Moving to another table can change what is allowed while the dataset stays in browse state, so
  // the buttons are refreshed here too.
  DoStateChange();
}

void TfdTabDinam::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // The button pointers start as null, so a state change that arrives before the constructor has
  // created them ends here.
  if (!dmTabDinam || !btnNovoItem)
    return;
  // Items can be handled only under an existing table that is not being edited. While a new table
  // is still unposted, all three item buttons are off.
  const bool navegando = dmTabDinam->TabDinam->State() == dsBrowse && !dmTabDinam->TabDinam->IsEmpty();
  // Right 1 is asked for when inserting and right 2 when deleting, both under this form's Tag. The
  // module receives the answer and has the last word.
  btnNovoItem->setEnabled(navegando && dmTabDinam->PodeIncluirItem(UserHasRight(Tag, 1)));
  btnEditarItem->setEnabled(navegando && dmTabDinam->ItensDinam->Active() && !dmTabDinam->ItensDinam->IsEmpty());
  btnExcluirItem->setEnabled(navegando && dmTabDinam->PodeExcluirItem(UserHasRight(Tag, 2)));
  btnExcluir->setEnabled(dmTabDinam->PodeExcluirLista(UserHasRight(Tag, 2)) && navegando);
}

// Opens the item form modally on the current item or, with Novo, on a blank one. The record is
// appended before the form is shown, so the fields are already on the new item.
void TfdTabDinam::AbreItem(bool Novo)
{
  // The pointer frees the form on return and also when something below throws.
  std::unique_ptr<TfdItensDinam> f(CreateForm<TfdItensDinam>(this));
  if (Novo)
    dmTabDinam->ItensDinam->Append();
  f->ShowModal();
  // An item still in insert or edit state after the dialog has closed was not posted. It is
  // cancelled so that the dataset is back in browse state, which the item buttons depend on.
  if (dmTabDinam->ItensDinam->State() != dsBrowse)
    dmTabDinam->ItensDinam->Cancel();
  DoStateChange();
}

// ---------------------------------------------------------------------------

TfdItensDinam::TfdItensDinam(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdItensDinam"));
  SetCaption(QStringLiteral("Item de Tabela Dinâmica"));
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  cCODCLIENTE = TabDinamEdit(id, f, "cCODCLIENTE", QStringLiteral("Código:"), dsChild, "CODCLIENTE");
  cDESCRICAO = TabDinamEdit(id, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  resize(460, 200);
}

TfdItensDinam::~TfdItensDinam() = default;

void TfdItensDinam::FormCreate()
{
  TfQXSEdit::FormCreate();
  dsChild->SetDataSet(TabDinamModulo()->ItensDinam);
  SetMainDataSource(dsChild);
}

void TfdItensDinam::FormShow()
{
  TfQXSEdit::FormShow();
  TDataSet* t = dmTabDinam->TabDinam;
  // The caption names the table the item belongs to, not the item itself.
  if (t->Active() && !t->IsEmpty())
    SetCaption(t->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}

// ---------------------------------------------------------------------------

void RegistraTabelasDinamicas()
{
  RegisterMenuTarget(QStringLiteral("TfvTabDinam"), [] {
    TdmTabDinam* m = TabDinamModulo();
    // A callback already present is kept, so choosing the command again does not replace it.
    if (!m->MostraView)
      m->MostraView = [] { TfQXSChild::ShowChildForm(TFormReference(fvTabDinam), FormClassOf<TfvTabDinam>(), false); };
    if (!m->MostraFormItens)
      m->MostraFormItens = [] {
        // Unlike AbreItem, this neither appends nor cancels a record; the dataset state before and
        // after the dialog is left to the caller.
        std::unique_ptr<TfdItensDinam> f(CreateForm<TfdItensDinam>(nullptr));
        f->ShowModal();
      };
    // The callbacks are in place before this call, so the module can already use them here.
    m->MostraTabelasDinamicas(30071, 30072, 30073, 30074);
  });
}
