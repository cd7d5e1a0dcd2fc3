#include "QXSView.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSQuickList.h"
#include "QXSSQLUtils.h"
#include "QXSUserRights.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolButton>

namespace {

QToolButton* NewButton(QWidget* Parent, const QString& Name, const QString& Hint, int Tag = 0)
{
  auto* b = new QToolButton(Parent);
  b->setObjectName(Name);
  b->setToolTip(Hint);
  b->setText(Hint);
  b->setAutoRaise(true);
  if (Tag)
    SetComponentTag(b, Tag);
  Parent->layout()->addWidget(b);
  return b;
}

const QString SOrderSection = QStringLiteral("OrdenacaoVisao");

// The number of records the title shows, per view: counted by the database while rows of the
// statement remain unread, kept while the view's dataset stays open in browse on the same statement.
struct TViewCount {
  QString Sql;
  QString Values;
  int Count = -1;
  int Loaded = 0;  // rows read at the last question: fewer now means rows were deleted
};
QHash<const QObject*, TViewCount>& ViewCounts()
{
  static QHash<const QObject*, TViewCount> counts;
  return counts;
}
int CountsRun = 0;

// Whether a statement is one SELECT, which a derived table may hold.
bool IsSingleSelect(const QString& Sql)
{
  const QString t = Sql.trimmed();
  return t.size() > 7 && t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && t[6].isSpace() &&
         !t.contains(u';');
}

int CountForTitle(const QObject* View, TDataSet* DataSet)
{
  auto* q = qobject_cast<TQXSQuery*>(DataSet);
  TDatabase* db = q && !DataSet->AllRecordsLoaded() ? q->Database() : nullptr;
  if (!db || DataSet->Filtered() || DataSet->UpdatesPending() || db->InTransaction() || !IsSingleSelect(q->SQLText()))
    return DataSet->RecordCount();
  QString values;
  for (int i = 0; i < q->Params()->Count(); ++i)
    values += q->Params()->Items(i)->AsString() + u'\x1f';
  TViewCount& c = ViewCounts()[View];
  const int loaded = DataSet->LoadedRecordCount();
  if (c.Count < 0 || c.Sql != q->SQLText() || c.Values != values || loaded < c.Loaded) {
    TQXSQuery count;
    count.DatabaseName = q->DatabaseName;
    // neither the order nor the columns change the count
    count.SetSQLText(SQLForCount(q->SQLText()));
    count.Params()->AssignValues(*q->Params());
    count.Open();
    ++CountsRun;
    c.Sql = q->SQLText();
    c.Values = values;
    c.Count = count.Fields(0)->AsInteger();
  }
  c.Loaded = loaded;
  // never fewer than the rows already read
  return std::max(c.Count, loaded);
}

// The company's trade name and the server's date and time; empty parts when the
// database cannot tell them.
QString ReportHeaderText()
{
  QString name, now;
  try {
    name = ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = :CODCOLIGADA"),
                        {CurrentCodColigada()}, QString())
               .toString();
  } catch (const Exception&) {
  }
  try {
    now = GetServerDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  } catch (const Exception&) {
  }
  return name + QStringLiteral(" - ") + now;
}

}  // namespace

bool IsReportableField(const TField* F)
{
  switch (F->DataType) {
  case ftBlob:
  case ftMemo:
  case ftGraphic:
  case ftFmtMemo:
  case ftParadoxOle:
  case ftDBaseOle:
  case ftTypedBinary:
  case ftCursor: return false;
  default: return true;
  }
}

TfQXSView::TfQXSView(QWidget* Owner) : TfQXSDBChild(Owner)
{
  setObjectName(QStringLiteral("fQXSView"));
  Position = poDefault;
  btnNovo = NewButton(ToolbarAction, QStringLiteral("btnNovo"), QStringLiteral("Novo"), 1);
  btnExcluir = NewButton(ToolbarAction, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), 2);
  btnEditar = NewButton(ToolbarAction, QStringLiteral("btnEditar"), QStringLiteral("Editar"), 3);
  btnConfigurar = NewButton(ToolbarAction, QStringLiteral("btnConfigurar"), QStringLiteral("Configurar Colunas"));
  btnRefresh = NewButton(ToolbarAction, QStringLiteral("btnRefresh"), QStringLiteral("Atualizar Visão"));
  btnMultiUpdate =
      NewButton(ToolbarAction, QStringLiteral("btnMultiUpdate"), QStringLiteral("Atualização de Múltiplos Registros"));
  btnExecSQL = NewButton(ToolbarAction, QStringLiteral("btnExecSQL"), QStringLiteral("Executar Consulta SQL"));
  btnReport = NewButton(ToolbarAction, QStringLiteral("btnReport"), QStringLiteral("Imprimir relatório simplificado"));
  static_cast<QHBoxLayout*>(ToolbarAction->layout())->addStretch(1);
  SetControlOnClick(btnNovo, [this] { btnNovoClick(); });
  SetControlOnClick(btnExcluir, [this] { btnExcluirClick(); });
  SetControlOnClick(btnEditar, [this] { btnEditarClick(); });
  SetControlOnClick(btnConfigurar, [this] { btnConfigurarClick(); });
  SetControlOnClick(btnReport, [this] { btnReportClick(); });

  acnRefresh = new TAction(this);
  acnRefresh->SetName(QStringLiteral("acnRefresh"));
  acnRefresh->SetCaption(QStringLiteral("Atualizar Visão"));
  acnRefresh->SetHint(QStringLiteral("Atualizar Visão"));
  acnRefresh->OnExecute = [this](TAction*) { btnRefreshClick(); };
  acnRefresh->OnUpdate = [this](TAction* A) { btnRefreshUpdate(A); };
  acnRefresh->SetActionList(Actions);
  acnMultiUpdate = new TAction(this);
  acnMultiUpdate->SetName(QStringLiteral("acnMultiUpdate"));
  acnMultiUpdate->SetCaption(QStringLiteral("Atualização de Múltiplos Registros"));
  acnMultiUpdate->SetHint(QStringLiteral("Atualização de Múltiplos Registros"));
  acnMultiUpdate->OnExecute = [this](TAction*) { btnMultiUpdateClick(); };
  acnMultiUpdate->OnUpdate = [this](TAction* A) { btnMultiUpdateUpdate(A); };
  acnMultiUpdate->SetActionList(Actions);
  acnExecSQL = new TAction(this);
  acnExecSQL->SetName(QStringLiteral("acnExecSQL"));
  acnExecSQL->SetCaption(QStringLiteral("Executar Consulta SQL"));
  acnExecSQL->SetHint(QStringLiteral("Executar Consulta SQL"));
  acnExecSQL->OnExecute = [this](TAction*) { btnExecSQLClick(); };
  acnExecSQL->SetActionList(Actions);
  SetControlAction(btnRefresh, acnRefresh);
  SetControlAction(btnMultiUpdate, acnMultiUpdate);
  SetControlAction(btnExecSQL, acnExecSQL);

  Grid = new TQXSDBGrid(ClientArea);
  Grid->setObjectName(QStringLiteral("Grid"));
  ClientArea->layout()->addWidget(Grid);
  Grid->SetDataSource(dsChild);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setAlternatingRowColors(true);
  QPalette p = Grid->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(230, 242, 255));
  Grid->setPalette(p);
  Grid->setFont(QFont(QStringLiteral("Tahoma"), 8));
  QFont title = Grid->horizontalHeader()->font();
  title.setBold(true);
  Grid->horizontalHeader()->setFont(title);
  Grid->SetSortColumns(true);
  Grid->BeforeSort = [this](QObject*) { RunGuarded([this] { LoadLayout(); }); };
  Grid->AfterSort = [this](QObject*) { RunGuarded([this] { LoadLayout(); }); };
  Grid->OnTitleClick = [this](TColumn*) {
    RunGuarded([this] {
      SaveLayout();
      RefreshSearchBar();
    });
  };
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { GridDblClick(); }));
  connect(Grid->horizontalHeader(), &QHeaderView::sectionMoved, this, Guarded([this] { SaveLayout(); }));

  Report = new QXSQuickList(this);
  Report->setObjectName(QStringLiteral("Report"));

  qApp->installEventFilter(this);
}

TfQXSView::~TfQXSView()
{
  ViewCounts().remove(this);
  if (qApp)
    qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------------------
// Set-up, show, close

void TfQXSView::FormCreate()
{
  ViewCaption = Caption();
  CanInsert = btnNovo->isEnabled();
  CanDelete = btnExcluir->isEnabled();
  HasEditForm = HasLinkForm();
  ToolbarAction->setFocusPolicy(Qt::TabFocus);
  TfQXSDBChild::FormCreate();
  // rights hold for every user: no login name passes by them
  if (Tag != 0)
    RegisterSecurityControls({btnNovo, btnExcluir, btnEditar});
  MultiUpdateFields.clear();
  Report->TotalizaValores = true;
  Report->NomeEmpresa = ReportHeaderText();
  Report->NumberFormat = QStringLiteral("#,##0.00");
  Report->DataSet = dsChild->GetDataSet();
}

bool TfQXSView::SaveOrders() const
{
  return QXSUserSetup()->ReadValue(SOrderSection, QStringLiteral("SalvaOrdenacao"), false).toBool();
}

bool TfQXSView::IsValidOrder(const QString& Order) const
{
  TDataSet* ds = GetDataSet();
  if (Order.trimmed().isEmpty() || !ds)
    return false;
  QString text = Order;
  text.replace(u';', u',');
  const QStringList parts = text.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
  for (QString part : parts) {
    part = part.trimmed();
    const int dot = part.indexOf(u'.');
    if (dot >= 0)
      part = part.mid(dot + 1);
    if (part.isEmpty())
      continue;
    if (part.compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0 ||
        part.compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0)
      continue;
    if (part.at(0).isDigit()) {
      bool ok = false;
      const int n = part.toInt(&ok);
      if (!ok || n > ds->FieldCount())
        return false;
      continue;
    }
    if (!ds->FindField(part))
      return false;
  }
  return true;
}

void TfQXSView::ApplySavedOrder(const QString& Order)
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return;
  const QString previous = DataSetOrder(ds);
  const bool wasOpen = ds->Active();
  try {
    if (previous != Order)
      SetDataSetOrder(ds, Order);
    if (!ds->Active())
      ds->Open();
  } catch (...) {
    try {
      SetDataSetOrder(ds, previous);
      if (wasOpen && !ds->Active())
        ds->Open();
    } catch (...) {
    }
  }
}

void TfQXSView::FormShow()
{
  if (SaveOrders()) {
    const QString order = QXSUserSetup()->ReadValue(SOrderSection, Name(), QString()).toString();
    if (IsValidOrder(order))
      ApplySavedOrder(order);
  }
  Grid->MostraOrdenacao(false);
  TfQXSDBChild::FormShow();
  Grid->MostraOrdenacao(true);
  LoadLayout();
  FillSearchFields();
  // the buttons follow their actions
  acnMultiUpdate->setVisible(!MultiUpdateFields.isEmpty());
  acnExecSQL->setVisible(ChildCtrl->ExecSQL);
  btnNovo->setToolTip(btnNovo->toolTip() + QStringLiteral(" (Ctrl + Ins)"));
  btnExcluir->setToolTip(btnExcluir->toolTip() + QStringLiteral(" (Ctrl + Del)"));
  btnEditar->setToolTip(btnEditar->toolTip() + QStringLiteral(" (Ctrl + Enter)"));
  btnRefresh->setToolTip(btnRefresh->toolTip() + QStringLiteral(" (F5)"));
  DoStateChange();
  DoDataChange(nullptr);
  dsChildDataChange(dsChild, nullptr);
  Actions->UpdateActions();
}

void TfQXSView::FormClose(TCloseAction& Action)
{
  TfQXSDBChild::FormClose(Action);
  if (SaveOrders())
    QXSUserSetup()->WriteValue(SOrderSection, Name(), DataSetOrder(GetDataSet()));
  SaveLayout();
}

void TfQXSView::FormCloseQuery()
{
  TfQXSDBChild::FormCloseQuery();
  TFormReference ref;
  TFormClass cls;
  FindLinkForm(ref, cls);
  if (cls.IsNull())
    return;
  QPointer<TForm> edit = FindFormOfClass(cls);
  if (!edit || edit == this || edit->Modal() || !edit->Visible())
    return;
  edit->Close();
  if (edit && edit->Visible())
    Abort();
}

void TfQXSView::FormDestroy()
{
  MultiUpdateFields.clear();
  TfQXSDBChild::FormDestroy();
}

void TfQXSView::SaveLayout()
{
  if (btnConfigurar->isEnabled())
    SalvaConfigGrid(Grid);
}

void TfQXSView::LoadLayout()
{
  if (btnConfigurar->isEnabled())
    CarregaConfigGrid(Grid);
}

void TfQXSView::SetMultiUpdateFields(const QStringList& FieldNames)
{
  TDataSet* ds = Grid->DataSet();
  for (const QString& name : FieldNames) {
    TField* f = ds ? ds->FindField(name) : nullptr;
    if (!f)
      continue;
    QString table, column;
    SplitFieldOrigin(f, table, column);
    if (UserPodeAlterar(table, column))
      MultiUpdateFields << name;
  }
  if (!MultiUpdateFields.isEmpty())
    Grid->MultiSelect = true;
  acnMultiUpdate->setVisible(!MultiUpdateFields.isEmpty());
}

void TfQXSView::FillSearchFields()
{
  eProcurarPor->clear();
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    AddSearchField(c->Field(), c->Title.Caption);
  }
  RefreshSearchBar();
}

// ---------------------------------------------------------------------------
// States and title

void TfQXSView::DoDataChange(TField* Field)
{
  TfQXSDBChild::DoDataChange(Field);
  TDataSet* ds = GetDataSet();
  const bool open = ds && ds->Active();
  SetButtonEnabled(btnEditar, HasEditForm && open && !ds->IsEmpty());
  SetButtonEnabled(btnExcluir, CanDelete && open && ds->CanModify() && !ds->IsEmpty());
}

int TfQXSView::TitleCountsRun() { return CountsRun; }
int TfQXSView::TitleCount(TDataSet* DataSet) const { return CountForTitle(this, DataSet); }

void TfQXSView::DoStateChange()
{
  TfQXSDBChild::DoStateChange();
  TDataSet* ds = GetDataSet();
  const bool open = ds && ds->Active();
  // an insert, edit or close may change the count; browse on an open dataset keeps it
  if (!open || ds->State() != dsBrowse)
    ViewCounts().remove(this);
  SetButtonEnabled(btnNovo, CanInsert && HasEditForm && open && ds->CanModify());
  // a record edited in the paired form locks the list; a grid that edits its own cells
  // stays usable while its record is in edit
  Grid->setEnabled(Grid->Editing || !ds || ds->State() == dsBrowse || ds->State() == dsInactive);
}

void TfQXSView::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSDBChild::dsChildDataChange(Sender, Field);
  TDataSet* ds = GetDataSet();
  if (ds && ds->Active() && ds->State() == dsBrowse)
    SetCaption(ViewCaption + QStringLiteral(" (") + QString::number(CountForTitle(this, ds)) + u')');
  Grid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Buttons

void TfQXSView::btnNovoClick() { GetLinkForm()->NewRecord(ChildCtrl->ModalLinkForm); }

void TfQXSView::btnEditarClick() { GetLinkForm()->ShowRecord(ChildCtrl->ModalLinkForm); }

void TfQXSView::GridDblClick()
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  btnEditarClick();
}

void TfQXSView::btnExcluirClick()
{
  const QList<int> rows = Grid->SelectedRows();
  if (rows.size() < 2) {
    DeleteRecord();
    return;
  }
  TDataSet* ds = GetDataSet();
  QList<TBookmark> marks;
  QList<int> sorted = rows;
  std::sort(sorted.begin(), sorted.end());
  for (int row : sorted) {
    ds->SetRecNo(row + 1);
    marks << ds->GetBookmark();
  }
  DeleteSelected(marks);
}

void TfQXSView::btnConfigurarClick()
{
  std::unique_ptr<TfQXSViewConfig> dialog(new TfQXSViewConfig(this));
  dialog->Executa(Grid);
}

void TfQXSView::btnRefreshClick()
{
  TDataSet* ds = GetDataSet();
  if (!ds)
    return;
  SaveLayout();
  CancelPendingUpdates();
  if (dynamic_cast<TQXSADOQuery*>(ds) || qobject_cast<TQXSQuery*>(ds)) {
    const TBookmark mark = ds->GetBookmark();
    ds->Close();
    ds->Open();
    try {
      if (!mark.isEmpty() && ds->BookmarkValid(mark))
        ds->GotoBookmark(mark);
    } catch (...) {
    }
  } else {
    ds->Refresh();
  }
  LoadLayout();
}

void TfQXSView::btnRefreshUpdate(TAction* Sender)
{
  TDataSet* ds = GetDataSet();
  const bool known = qobject_cast<TQXSTable*>(ds) || qobject_cast<TQXSQuery*>(ds) ||
                     qobject_cast<TClientDataSet*>(ds) || dynamic_cast<TQXSADOQuery*>(ds);
  Sender->SetEnabled(known && ds->State() == dsBrowse);
}

void TfQXSView::btnMultiUpdateClick()
{
  // the paired edit form answers which fields the user may change, record by record; made
  // for the question when it is not open, and freed after
  QPointer<TfQXSDBChild> edit;
  TFormReference ref;
  bool made = false;
  if (HasLinkForm()) {
    TFormClass cls;
    FindLinkForm(ref, cls);
    made = !FindFormOfClass(cls);
    edit = GetLinkForm();
  }
  const auto release = qScopeGuard([&] {
    if (!made)
      return;
    if (edit)
      edit->Release();
    ref.Assign(nullptr);
  });
  std::function<bool(const QString&)> canChange;
  if (edit)
    canChange = [edit](const QString& FieldName) { return edit && edit->CanChangeField(FieldName); };
  QStringList fields;
  for (const QString& name : MultiUpdateFields)
    if (!canChange || canChange(name))
      fields << name;
  ShowMultiUpdate(FormClassOf<TfQXSMultiUpdate>(), Grid, fields, canChange, MultiUpdateSave);
}

void TfQXSView::btnMultiUpdateUpdate(TAction* Sender)
{
  TDataSet* ds = GetDataSet();
  Sender->SetEnabled(!Grid->SelectedRows().isEmpty() && ds && ds->CanModify() && !MultiUpdateFields.isEmpty() &&
                     btnEditar->isEnabled());
}

void TfQXSView::btnExecSQLClick()
{
  if (QueryServices())
    QueryServices()->ShowStoredSQL(this, GetDataSet());
}

bool TfQXSView::ExecuteFilter(const QString& TableInSelect, QString& Condition, QString& FilterName)
{
  TQueryServices* services = QueryServices();
  return services && services->ExecuteFilter(this, TableInSelect, CurrentCodColigada(),
                                             QXSApplication()->GetCodSistema(), Condition, FilterName);
}

int TfQXSView::ReportColumnChars(int WidthPixels) const
{
  const QFontMetrics fm(Grid->font());
  const int avg = std::max(1, fm.averageCharWidth());
  return (WidthPixels + avg / 2 - 3) / avg;
}

void TfQXSView::btnReportClick()
{
  QStringList fields;
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    TField* f = c->Field();
    const QString title = Grid->model()->headerData(i, Qt::Horizontal).toString();
    if (!c->Visible() || !f || title.trimmed().isEmpty() || !IsReportableField(f))
      continue;
    const int width = c->Width > 0 ? c->Width : Grid->columnWidth(i);
    fields << QStringLiteral("%1;%2").arg(c->FieldName).arg(ReportColumnChars(width));
  }
  Report->FieldsToPrint = fields;
  Report->DataSet = dsChild->GetDataSet();  // descendants bind dsChild after the set-up
  Report->CampoTotal = nullptr;
  Report->Imprime();
}

// ---------------------------------------------------------------------------
// Shortcuts

bool TfQXSView::FormShortCut(int Key, Qt::KeyboardModifiers Modifiers)
{
  if (Modifiers == Qt::ControlModifier) {
    QAbstractButton* button = nullptr;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
      button = btnEditar;
    else if (Key == Qt::Key_Insert)
      button = btnNovo;
    else if (Key == Qt::Key_Delete)
      button = btnExcluir;
    if (!button)
      return false;
    if (button->isEnabled())
      button->click();
    return true;
  }
  if (Key == Qt::Key_F5 && !(Modifiers & Qt::ControlModifier)) {
    acnRefresh->Update();
    if (acnRefresh->Enabled())
      btnRefresh->click();
    return true;
  }
  return false;
}

bool TfQXSView::GridKeyDown(int Key)
{
  TDataSet* ds = GetDataSet();
  if (Key != Qt::Key_Space || !Grid->MultiSelect || !ds || !ds->Active() || ds->IsEmpty())
    return false;
  Grid->selectionModel()->select(Grid->model()->index(ds->CurrentRecordIndex(), 0),
                                 QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  return true;
}

bool TfQXSView::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && Watched == Grid && GridKeyDown(static_cast<QKeyEvent*>(Event)->key()))
    return true;
  if (Event->type() == QEvent::KeyPress && Watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(Watched);
    if (w == this || isAncestorOf(w)) {
      auto* key = static_cast<QKeyEvent*>(Event);
      bool taken = false;
      RunGuarded([&] { taken = FormShortCut(key->key(), key->modifiers() & ~Qt::KeypadModifier); });
      if (taken)
        return true;
    }
  }
  return TfQXSDBChild::eventFilter(Watched, Event);
}
