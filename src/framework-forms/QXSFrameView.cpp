/*
 * Builds a list panel with a search bar, action buttons and a grid over one dataset, and opens the
 * paired edit form for new and existing records. The host sets the dataset and the ChildCtrl
 * handlers, then calls Loaded, which works out rights, order and button limits and sets FLoaded.
 * From then on the events of dsFrame drive the button states through dsFrameStateChange and
 * dsFrameDataChange. Searching and navigating first settle a pending edit through FinishEdit, and
 * posts and deletions are passed on by Commit while FCommitAfterPost is set.
 */
#include "QXSFrameView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSMidas.h"
#include "QXSUserRights.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDBDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TTable.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Used with the frame's object name to store the sort order. The destructor writes it and Loaded
// reads it, so changing either name loses track of the saved order.
const QString SOrdem = QStringLiteral("OrdenacaoVisao");

// Fields of these kinds are not offered for a search.
bool Pesquisavel(TFieldType Tipo)
{
  switch (Tipo) {
  case ftBytes:
  case ftVarBytes:
  case ftAutoInc:
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftFmtMemo:
  case ftTypedBinary: return false;
  default: return true;
  }
}

QToolButton* Botao(QWidget* Pai, QBoxLayout* Lay, const char* Nome, const QString& Texto, const QString& Dica = {})
{
  auto* b = new QToolButton(Pai);
  b->setObjectName(QLatin1String(Nome));
  b->setText(Texto);
  // Without a hint the caption doubles as the tooltip.
  b->setToolTip(Dica.isEmpty() ? Texto : Dica);
  b->setAutoRaise(true);
  Lay->addWidget(b);
  return b;
}

}  // namespace

TQXSFrameView::TQXSFrameView(QWidget* Parent) : QFrame(Parent)
{
  setObjectName(QStringLiteral("QXSFrameView"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);

  ToolbarLocate = new QFrame(this);
  ToolbarLocate->setObjectName(QStringLiteral("ToolbarLocate"));
  auto* hl = new QHBoxLayout(ToolbarLocate);
  hl->setContentsMargins(2, 2, 2, 2);
  btnProcurar = Botao(ToolbarLocate, hl, "btnProcurar", QStringLiteral("Procurar"));
  btnFirst = Botao(ToolbarLocate, hl, "btnFirst", QStringLiteral("<<"), QStringLiteral("Primeiro registro"));
  btnPrior = Botao(ToolbarLocate, hl, "btnPrior", QStringLiteral("<"), QStringLiteral("Registro anterior"));
  btnNext = Botao(ToolbarLocate, hl, "btnNext", QStringLiteral(">"), QStringLiteral("Próximo registro"));
  btnLast = Botao(ToolbarLocate, hl, "btnLast", QStringLiteral(">>"), QStringLiteral("Último registro"));
  eProcurarPor = new QComboBox(ToolbarLocate);
  eProcurarPor->setObjectName(QStringLiteral("eProcurarPor"));
  eProcurarPor->setMinimumWidth(120);
  hl->addWidget(eProcurarPor);
  eProcurar = new QLineEdit(ToolbarLocate);
  eProcurar->setObjectName(QStringLiteral("eProcurar"));
  hl->addWidget(eProcurar, 1);
  lay->addWidget(ToolbarLocate);

  ToolbarAction = new QFrame(this);
  ToolbarAction->setObjectName(QStringLiteral("ToolbarAction"));
  ToolbarAction->setFocusPolicy(Qt::TabFocus);
  auto* ha = new QHBoxLayout(ToolbarAction);
  ha->setContentsMargins(2, 2, 2, 2);
  btnNovo = Botao(ToolbarAction, ha, "btnNovo", QStringLiteral("Novo"));
  btnExcluir = Botao(ToolbarAction, ha, "btnExcluir", QStringLiteral("Excluir"));
  btnEditar = Botao(ToolbarAction, ha, "btnEditar", QStringLiteral("Editar"));
  btnConfigurar =
      Botao(ToolbarAction, ha, "btnConfigurar", QStringLiteral("Configurar"), QStringLiteral("Configurar Colunas"));
  btnRefresh = Botao(ToolbarAction, ha, "btnRefresh", QStringLiteral("Atualizar"));
  btnNovo->setProperty("Tag", 1);
  btnExcluir->setProperty("Tag", 2);
  btnEditar->setProperty("Tag", 3);
  // Indexes 0 to 7 become btnUser1 to btnUser8. They start hidden and without a caption.
  for (int i = 0; i < 8; ++i) {
    const QByteArray nome = "btnUser" + QByteArray::number(i + 1);
    btnUser[i] = Botao(ToolbarAction, ha, nome.constData(), QString());
    btnUser[i]->hide();
  }
  ha->addStretch(1);
  lay->addWidget(ToolbarAction);

  dsFrame = new TDataSource(this);
  dsFrame->setObjectName(QStringLiteral("dsFrame"));
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetDataSource(dsFrame);
  Grid->ReadOnly = true;
  Grid->RowSelect = true;
  Grid->SetSortColumns(true);
  Grid->OnComponentID = [this](QObject*, QString& Id) { Id = GridComponentID(); };
  lay->addWidget(Grid, 1);

  ChildCtrl = new TQXSChildCtrl(this);
  ChildCtrl->setObjectName(QStringLiteral("ChildCtrl"));

  // FLoaded is still false here, so data events that arrive before Loaded leave the buttons
  // untouched.
  dsFrame->OnStateChange = [this](TDataSource*) { QX_GUARD(dsFrameStateChange()); };
  dsFrame->OnDataChange = [this](TDataSource*, TField* Field) { QX_GUARD(dsFrameDataChange(Field)); };
  connect(btnProcurar, &QToolButton::clicked, this, Guarded([this] { acnProcurarExecute(); }));
  connect(btnFirst, &QToolButton::clicked, this, Guarded([this] { Navega(0); }));
  connect(btnPrior, &QToolButton::clicked, this, Guarded([this] { Navega(1); }));
  connect(btnNext, &QToolButton::clicked, this, Guarded([this] { Navega(2); }));
  connect(btnLast, &QToolButton::clicked, this, Guarded([this] { Navega(3); }));
  connect(btnNovo, &QToolButton::clicked, this, Guarded([this] { acnNovoExecute(); }));
  connect(btnEditar, &QToolButton::clicked, this, Guarded([this] { acnEditarExecute(); }));
  connect(btnExcluir, &QToolButton::clicked, this, Guarded([this] { acnExcluirExecute(); }));
  connect(btnConfigurar, &QToolButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
  connect(btnRefresh, &QToolButton::clicked, this, Guarded([this] { acnRefreshExecute(); }));
  connect(eProcurar, &QLineEdit::textChanged, this, [this] { UpdateSearchButton(); });
  connect(eProcurarPor, &QComboBox::currentIndexChanged, this, [this] { UpdateSearchButton(); });
  // acnEditarExecute does not look at the button itself, so the double click has to test it to
  // obey the same rules.
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] {
            if (btnEditar->isEnabled())
              acnEditarExecute();
          }));
  // Refilling the list after a title click lets the search field follow the grid's new order.
  Grid->OnTitleClick = [this](TColumn*) { FillSearchList(); };
  Grid->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    if (!(Shift & Qt::ControlModifier))
      return;
    QToolButton* b = nullptr;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
      b = btnEditar;
    else if (Key == Qt::Key_Insert)
      b = btnNovo;
    else if (Key == Qt::Key_Delete)
      b = btnExcluir;
    if (!b)
      return;
    // The key is cleared before the enabled test, so the shortcut is used up whether or not its
    // button can be clicked.
    Key = 0;
    if (b->isEnabled())
      b->click();
  };
  eProcurar->installEventFilter(this);
  UpdateSearchButton();
}

TQXSFrameView::~TQXSFrameView()
{
  // The host is told first, while the controls and the dataset link are still in place.
  if (ChildCtrl->OnDestroy)
    ChildCtrl->OnDestroy(this);
  // A frame that never got through Loaded has not read the saved order, so it must not overwrite
  // it.
  if (FLoaded && QXSUserSetup()->GetSalvaOrdenacao())
    QXSUserSetup()->WriteValue(SOrdem, objectName(), Order());
  // the grid goes first: no data event reaches a half-destroyed frame
  dsFrame->OnStateChange = nullptr;
  dsFrame->OnDataChange = nullptr;
}

TDataSet* TQXSFrameView::DataSet() const { return dsFrame->DataSet(); }

QString TQXSFrameView::GridComponentID() const
{
  // Climbs to the nearest enclosing form. A frame named "QXSFrameView" in a form "fLista" gives
  // "fLista.QXSFrameView"; with no form above, the part before the dot is empty.
  const QWidget* w = parentWidget();
  while (w && !qobject_cast<const TForm*>(w))
    w = w->parentWidget();
  return ((w ? w->objectName() : QString()) + u'.' + objectName()).trimmed();
}

bool TQXSFrameView::LinkFormAvailable() const { return FLinkForm; }

void TQXSFrameView::Loaded()
{
  // The enabled states set by the host are kept as an upper limit: dsFrameStateChange and
  // dsFrameDataChange can disable these buttons further but never enable one that started
  // disabled.
  FNovoDesenho = btnNovo->isEnabled();
  FExcluirDesenho = btnExcluir->isEnabled();
  TFormReference ref;
  TFormClass cls;
  if (ChildCtrl->OnLinkForm)
    ChildCtrl->OnLinkForm(const_cast<TQXSFrameView*>(this), ref, cls);
  // a form of the class shown modally elsewhere is not opened again from here
  TForm* aberto = cls.IsNull() ? nullptr : FindFormOfClass(cls);
  // Worked out once, here. Without an OnLinkForm handler, or when it gives no class, the flag is
  // false and both Novo and Editar stay disabled.
  FLinkForm = !cls.IsNull() && !(aberto && aberto->Modal());
  FCommitAfterPost = FApplyUpdates = FApplyRights = true;

  // the titles of the frame's grids in the active caption's colour
  const QColor titulo = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  for (TQXSDBGrid* g : findChildren<TQXSDBGrid*>()) {
    QPalette p = g->horizontalHeader()->palette();
    p.setColor(QPalette::ButtonText, titulo);
    p.setColor(QPalette::WindowText, titulo);
    g->horizontalHeader()->setPalette(p);
  }

  auto* form = qobject_cast<TForm*>(window());
  if (Tag != 0 && form) {
    // the rights are the frame's own: its tag is the menu code of its buttons
    const int tagForm = form->Tag;
    // The form carries the frame's tag only while the buttons are linked. It must be put back on
    // every way out, including an exception, or the form would keep the frame's code as its own.
    form->Tag = Tag;
    try {
      for (QToolButton* b : {btnNovo, btnExcluir, btnEditar}) {
        // The visibility is noted before LinkControl and restored after it, so linking does not
        // reveal a button that the host or the constructor hid.
        const bool oculto = b->isHidden();
        QXSFormSecurity()->LinkControl(form, b);
        b->setHidden(oculto);
      }
      for (QToolButton* b : btnUser) {
        const bool oculto = b->isHidden();
        QXSFormSecurity()->LinkControl(form, b);
        b->setHidden(oculto);
      }
    } catch (...) {
      form->Tag = tagForm;
      throw;
    }
    form->Tag = tagForm;
  }
  if (QXSUserSetup()->GetSalvaOrdenacao()) {
    // A saved order is used only if every field it names still exists in the dataset.
    const QString ordem = QXSUserSetup()->ReadValue(SOrdem, objectName(), QString()).toString();
    if (!ordem.trimmed().isEmpty() && ValidOrder(ordem))
      ApplyOrder(ordem);
  }
  if (FApplyRights && form)
    AplicaPermissoesCampos(form);
  Grid->MostraOrdenacao(true);
  CarregaConfigGrid(Grid);
  // The empty list makes dsFrameStateChange fill it again if the dataset is open. FLoaded has to
  // be set before that call, since the handler returns at once without it.
  eProcurarPor->clear();
  FLoaded = true;
  dsFrameStateChange();
}

QString TQXSFrameView::Order() const { return TfQXSDBChild::DataSetOrder(DataSet()); }

bool TQXSFrameView::ValidOrder(const QString& Ordem) const
{
  TDataSet* ds = DataSet();
  if (!ds)
    return false;
  QString texto = Ordem;
  // Both separators are accepted: "Codigo;Nome" is checked as the two fields Codigo and Nome. An
  // empty order passes, which is why Loaded tests for one beforehand.
  texto.replace(u';', u',');
  for (const QString& item : texto.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts))
    if (!ds->FindField(item.trimmed()))
      return false;
  return true;
}

void TQXSFrameView::ApplyOrder(const QString& Ordem)
{
  TDataSet* ds = DataSet();
  // An open query is closed while its order changes and then opened again. Other datasets, and a
  // closed query, take the order directly.
  if (qobject_cast<TQXSQuery*>(ds) && ds->Active()) {
    ds->Close();
    TfQXSDBChild::SetDataSetOrder(ds, Ordem);
    ds->Open();
  } else {
    TfQXSDBChild::SetDataSetOrder(ds, Ordem);
  }
}

TField* TQXSFrameView::OrderField() const { return TfQXSDBChild::LastOrderField(DataSet(), Order()); }

void TQXSFrameView::FillSearchList()
{
  // Clearing and filling the box would otherwise run UpdateSearchButton at each index change; it
  // is called once at the end instead.
  const QSignalBlocker bloqueio(eProcurarPor);
  eProcurarPor->clear();
  QList<TField*> campos;
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    TField* f = c->Field();
    // Columns without a field, hidden fields, fields that are not plain data and the types refused
    // by Pesquisavel are left out.
    if (!f || !f->Visible || f->FieldKind != fkData || !Pesquisavel(f->DataType))
      continue;
    QString texto = (c->Title.Caption.isEmpty() ? f->DisplayName() : c->Title.Caption).trimmed();
    // the grid's sort mark, as in "Nome (1)"
    if (texto.size() >= 2 && texto.endsWith(u')') && texto.at(texto.size() - 2).isDigit())
      texto.chop(4);
    // Of several columns with the same caption the first one wins. Skipping the others before both
    // additions keeps campos and the box entries at matching indexes, which the pairing below
    // relies on.
    if (eProcurarPor->findText(texto) >= 0)
      continue;
    campos << f;
    eProcurarPor->addItem(texto);
  }
  // the list is sorted; each entry keeps its field
  QList<QPair<QString, TField*>> itens;
  for (int i = 0; i < campos.size(); ++i)
    itens << qMakePair(eProcurarPor->itemText(i), campos[i]);
  std::sort(itens.begin(), itens.end(),
            [](const auto& A, const auto& B) { return QString::localeAwareCompare(A.first, B.first) < 0; });
  eProcurarPor->clear();
  // The field name travels as the item's data, so SearchField does not depend on the caption or on
  // the position in the list.
  for (const auto& [texto, campo] : itens)
    eProcurarPor->addItem(texto, campo->FieldName);
  const bool algum = eProcurarPor->count() > 0;
  eProcurarPor->setEnabled(algum);
  eProcurar->setEnabled(algum);
  if (algum) {
    // The list starts on the field the dataset is ordered by, or on the first entry when that
    // field is not offered.
    int indice = 0;
    if (TField* ordem = OrderField())
      for (int i = 0; i < eProcurarPor->count(); ++i)
        if (eProcurarPor->itemData(i).toString() == ordem->FieldName)
          indice = i;
    eProcurarPor->setCurrentIndex(indice);
  }
  UpdateSearchButton();
}

// The entry keeps its field's name: a dataset reopened may have made its fields anew.
TField* TQXSFrameView::SearchField() const
{
  TDataSet* ds = DataSet();
  const QString nome = eProcurarPor->currentData().toString();
  return ds && !nome.isEmpty() ? ds->FindField(nome) : nullptr;
}

void TQXSFrameView::UpdateSearchButton()
{
  TDataSet* ds = DataSet();
  // Searching needs a dataset in browse state, a chosen field and some text other than blanks. The
  // Enter key in the search box relies on this state too.
  btnProcurar->setEnabled(ds && ds->State() == dsBrowse && eProcurarPor->currentIndex() >= 0 &&
                          !eProcurar->text().trimmed().isEmpty());
}

bool TQXSFrameView::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == eProcurar) {
    if (Event->type() == QEvent::FocusIn) {
      if (TField* f = SearchField()) {
        // Text fields limit the input to their size, other types to their display width. A result
        // of zero leaves the current limit as it is.
        const int tamanho = f->DataType == ftString || f->DataType == ftWideString ? f->Size : f->GetDisplayWidth();
        if (tamanho > 0)
          eProcurar->setMaxLength(tamanho);
      }
      eProcurar->selectAll();
    } else if (Event->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(Event)->key();
      if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        if (btnProcurar->isEnabled())
          btnProcurar->click();
        // Enter is taken even when no search is possible, so it does not travel on from the search
        // box.
        return true;
      }
    }
  }
  return QFrame::eventFilter(Watched, Event);
}

void TQXSFrameView::acnProcurarExecute()
{
  TField* f = SearchField();
  TDataSet* ds = DataSet();
  if (!f || !ds)
    return;
  // Locate moves the record, so a pending edit is posted or cancelled before it.
  FinishEdit();
  const TCursor antes = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  const QString texto = eProcurar->text().left(eProcurar->maxLength());
  bool achou = false;
  try {
    // Case is ignored and the start of a value is enough: "par" finds "Parafuso".
    achou = ds->Locate(f->FieldName, texto, TLocateOptions(loCaseInsensitive | loPartialKey));
  } catch (...) {
    Screen->SetCursor(antes);
    throw;
  }
  // The cursor is restored before the message, so the dialog does not appear under an hourglass.
  Screen->SetCursor(antes);
  if (!achou)
    MessageDlg(QStringLiteral("Nenhum registro foi encontrado."), mtWarning, mbOK);
  eProcurar->setFocus(Qt::OtherFocusReason);
  // The selected text is replaced by the next typing, ready for another search.
  eProcurar->selectAll();
}

void TQXSFrameView::Navega(int Para)
{
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  // A pending change is settled before the move. Para is 0 for first, 1 for previous and 2 for
  // next; any other value goes to the last record.
  FinishEdit();
  switch (Para) {
  case 0: ds->First(); break;
  case 1: ds->Prior(); break;
  case 2: ds->Next(); break;
  default: ds->Last(); break;
  }
}

void TQXSFrameView::FinishEdit()
{
  TDataSet* ds = DataSet();
  if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert))
    return;
  // Brings values still held in the bound controls into the record, so that Modified() below takes
  // them into account.
  ds->UpdateRecord();
  // An untouched record is cancelled without a question.
  if (!ds->Modified()) {
    ds->Cancel();
    return;
  }
  if (ChildCtrl->ConfirmUpdate && MessageDlg(ds->State() == dsInsert ? QStringLiteral("Confirma a inclusão ?")
                                                                     : QStringLiteral("Confirma a alteração ?"),
                                             mtConfirmation, mbYes | mbNo) != mrYes) {
    // Answering no discards the changes; the caller then carries on with its move or search.
    ds->Cancel();
    return;
  }
  ds->Post();
  if (FCommitAfterPost)
    Commit();
}

void TQXSFrameView::Commit()
{
  TDataSet* ds = DataSet();
  if (!ds)
    return;
  // After FinishEdit the record is already posted and this is skipped; it serves a Commit called
  // while a record is still being edited.
  if (ds->State() == dsEdit || ds->State() == dsInsert)
    ds->Post();
  if (FApplyUpdates) {
    if (auto* cds = qobject_cast<TClientDataSet*>(ds)) {
      // a client dataset without a provider keeps its rows in memory: nothing to apply
      if (!cds->ProviderName().isEmpty() && cds->ChangeCount() > 0)
        ApplyClientChanges(cds, 0);
    } else if (auto* bde = qobject_cast<TDBDataSet*>(ds); bde && bde->CachedUpdates() && bde->UpdatesPending()) {
      bde->Database()->ApplyUpdates({bde});
    }
  }
  dsFrameStateChange();
}

void TQXSFrameView::dsFrameStateChange()
{
  // before the load the buttons keep the state the host gave them
  if (!FLoaded)
    return;
  TDataSet* ds = DataSet();
  const bool aberto = ds && ds->Active();
  // Novo needs all of these: enabled by the host, a linked form, an open dataset and one that
  // accepts changes.
  SetButtonEnabled(btnNovo, FNovoDesenho && FLinkForm && aberto && ds->CanModify());
  // While a record is edited outside the grid, the grid is locked so that the user cannot leave
  // the row. An edit made in the grid itself keeps it enabled.
  if (ChildCtrl->OnLinkForm)
    Grid->setEnabled(!ds || ds->State() == dsBrowse || ds->State() == dsInactive || Grid->Editing);
  if (aberto && eProcurarPor->count() == 0)
    FillSearchList();
  UpdateSearchButton();
  // opening and closing change what Edit and Delete may do too
  dsFrameDataChange();
}

void TQXSFrameView::dsFrameDataChange(TField*)
{
  if (!FLoaded)
    return;
  TDataSet* ds = DataSet();
  const bool aberto = ds && ds->Active();
  // Editar does not ask for CanModify, so records of a read-only dataset can still be opened in
  // the form.
  SetButtonEnabled(btnEditar, aberto && !ds->IsEmpty() && FLinkForm);
  SetButtonEnabled(btnExcluir, FExcluirDesenho && aberto && ds->CanModify() && !ds->IsEmpty());
}

void TQXSFrameView::acnRefreshExecute()
{
  TDataSet* ds = DataSet();
  // Refreshing is refused during an edit or insert, so pending input is not lost.
  if (!ds || ds->State() != dsBrowse)
    return;
  if (auto* q = qobject_cast<TQXSQuery*>(ds)) {
    // the record is found again by its values: a position does not outlive the reopening,
    // whose rows may come in another order
    QStringList campos;
    QVariantList valores;
    if (!q->IsEmpty())
      for (int i = 0; i < q->FieldCount(); ++i)
        if (TField* f = q->Fields(i); f->FieldKind == fkData && !f->IsBlob()) {
          campos << f->FieldName;
          valores << f->Value();
        }
    ReopenDataSet(q);
    try {
      // Several fields need a list of values, a single field the plain value: "Codigo;Nome" goes
      // with the list 7, "Porca", but "Codigo" alone with 7.
      if (!campos.isEmpty())
        q->Locate(campos.join(u';'), valores.size() == 1 ? valores.first() : QVariant(valores));
    } catch (...) {
      // the record is gone: the list stays on its first row
    }
  } else {
    ds->Refresh();
  }
}

// The paired edit form, made once and kept in the host's reference (nullptr when none).
TfQXSDBChild* TQXSFrameView::FormVinculado()
{
  TFormReference ref;
  TFormClass cls;
  if (ChildCtrl->OnLinkForm)
    ChildCtrl->OnLinkForm(this, ref, cls);
  if (ref.IsNull() || cls.IsNull() || !cls.Create)
    return nullptr;
  // This test is what makes the static_cast at the end valid.
  if (!cls.InheritsFrom(TfQXSDBChild::staticMetaObject))
    throw Exception(QStringLiteral("Form deve ser DESCENDENTE de TfQXDBChild"));
  // An existing form of the class is reused; a new one is created with the main form as its owner.
  TForm* form = FindFormOfClass(cls);
  if (!form)
    form = cls.Create(Application->MainForm());
  // Stored on every call, so the host's variable also follows a form that was created elsewhere.
  ref.Assign(form);
  return static_cast<TfQXSDBChild*>(form);
}

void TQXSFrameView::acnNovoExecute()
{
  // FormVinculado gives nullptr when the host links no form, and the action then does nothing.
  if (TfQXSDBChild* f = FormVinculado())
    f->NewRecord(ChildCtrl->ModalLinkForm);
}

void TQXSFrameView::acnEditarExecute()
{
  if (TfQXSDBChild* f = FormVinculado())
    f->ShowRecord(ChildCtrl->ModalLinkForm);
}

void TQXSFrameView::acnExcluirExecute()
{
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  QList<int> linhas = Grid->SelectedRows();
  // With no selection or a single selected row, the dataset's current record is the one deleted.
  if (linhas.size() < 2) {
    if (ChildCtrl->ConfirmUpdate &&
        MessageDlg(QStringLiteral("Confirma a exclusão ?"), mtConfirmation, mbYes | mbNo) != mrYes)
      return;
    ds->Delete();
    if (FCommitAfterPost)
      Commit();
    return;
  }
  if (ChildCtrl->ConfirmUpdate && MessageDlg(QStringLiteral("Confirma a exclusão do(s) registro(s) selecionado(s) ?"),
                                             mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // from the last selected row to the first: the rows before each keep their numbers
  std::sort(linhas.begin(), linhas.end());
  for (auto it = linhas.crbegin(); it != linhas.crend(); ++it) {
    // Grid rows count from 0 and record numbers from 1. With rows 1 and 3 selected, record 4 is
    // deleted first and then record 2; the other way round, the second row would already have
    // moved to record 3.
    ds->SetRecNo(*it + 1);
    // An exception here ends the loop: the rows further down are already deleted, those above are
    // still there.
    ds->Delete();
    if (FCommitAfterPost)
      Commit();
  }
}

void TQXSFrameView::btnConfigurarClick()
{
  // The smart pointer frees the dialog when the method ends, also if Executa throws.
  std::unique_ptr<TfQXSViewConfig> dialogo(new TfQXSViewConfig(qobject_cast<TForm*>(window())));
  dialogo->Executa(Grid);
}
