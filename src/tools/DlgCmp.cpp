/*
 * Lets the user tick and order what a filter's report prints, and keeps that choice as sectioned
 * text in GFILTROS.CONFIG. TFilterIni moves the text between the database row and the ini base
 * class. TfmDlgCmp reads the stored choice in its constructor, so its getters work without the
 * window being shown; the lists are filled on first show, and Save rewrites the text from the
 * ticked rows. The owner's report groups must be loaded before the form is constructed, because
 * reading the choice fills their Fields.
 */
#include "DlgCmp.h"
#include "DlgFiltro.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kMaster = QStringLiteral("Master");
const QString kFields = QStringLiteral("Fields");
const QString kSubDetails = QStringLiteral("SubDetails");
// Rows of the main list carry RoleKind and RoleKey; rows of the tabs carry RoleKey, RoleTable and
// RoleColumn.
constexpr int RoleKind = Qt::UserRole;
constexpr int RoleKey = Qt::UserRole + 1;  // TABLE.FIELD, "F:" + code, or detail name
constexpr int RoleTable = Qt::UserRole + 2;
constexpr int RoleColumn = Qt::UserRole + 3;

// The empty case is handled apart because split would return one empty entry for it. "A.X;A.Y"
// gives two entries.
QStringList SplitList(const QString& Value)
{
  if (Value.isEmpty())
    return {};
  return Value.split(QLatin1Char(';'));
}

// Tab object names are built through this both when a tab is opened and when it is looked up, so
// the two must keep using the same form.
QString NoBlanks(QString Text) { return Text.remove(QLatin1Char(' ')); }

// Main list: moves within itself only; a left press or the space bar syncs detail tabs.
class TEntryList : public QTreeWidget {
public:
  TEntryList(TfmDlgCmp* Owner) : QTreeWidget(Owner), FOwner(Owner) {}

protected:
  // The base handler is not called: MoveEntry moves the row object itself, which keeps its tick
  // and data. Reporting IgnoreAction stops the drag from ending as a move, after which the view
  // could remove the source row on its own.
  void dropEvent(QDropEvent* Event) override
  {
    if (Event->source() != this) {
      Event->ignore();
      return;
    }
    QTreeWidgetItem* target = itemAt(Event->position().toPoint());
    QTreeWidgetItem* moving = currentItem();
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    if (target && moving && target != moving)
      RunGuarded([&] { FOwner->MoveEntry(moving, target); });
  }
  void mousePressEvent(QMouseEvent* Event) override
  {
    QTreeWidget::mousePressEvent(Event);
    QTreeWidgetItem* item = itemAt(Event->position().toPoint());
    if (!item)
      return;
    if (Event->button() == Qt::LeftButton)
      RunGuarded([&] { FOwner->SyncDetailTab(item); });
    // Detail tables have an empty hint, so a right click on them shows nothing.
    if (Event->button() == Qt::RightButton) {
      const QString hint = FOwner->EntryHint(item);
      if (!hint.isEmpty())
        RunGuarded([&] { ShowMessage(hint); });
    }
  }
  // The base class runs first because it toggles the tick on the space bar, and SyncDetailTab acts
  // on the new state.
  void keyPressEvent(QKeyEvent* Event) override
  {
    QTreeWidget::keyPressEvent(Event);
    if (Event->key() == Qt::Key_Space && currentItem())
      RunGuarded([&] { FOwner->SyncDetailTab(currentItem()); });
  }

private:
  TfmDlgCmp* FOwner;
};

}  // namespace

// ---------------------------------------------------------------------------
// TFilterIni

TFilterIni::TFilterIni(int Coligada, int Id, TDatabase* Db) : CodColigada(Coligada), IdFiltro(Id), Database(Db) {}

// Replaces Target with the CONFIG text of the filter's row. A missing row raises instead of
// passing for an empty configuration.
void TFilterIni::BeforeRead(QStringList& Target)
{
  auto q = OpenSQLQueryDB(Database, QStringLiteral("SELECT CONFIG FROM GFILTROS WHERE CODCOLIGADA = :1 AND ID = :2"),
                          {CodColigada, IdFiltro});
  if (q->Eof())
    throw Exception(QString::fromUtf8("Não foi possível encontrar filtro."));
  Target = TextToLines(q->FieldByName(QStringLiteral("CONFIG"))->AsString());
}

// Writes the whole text back, not just the changed value. Zero updated rows means the filter is no
// longer stored, which is reported as an error.
void TFilterIni::AfterWrite(QStringList& Source)
{
  const int n =
      ExecSQLCommandDB(Database, QStringLiteral("UPDATE GFILTROS SET CONFIG = :p1 WHERE CODCOLIGADA = :2 AND ID = :3"),
                       {LinesToText(Source), CodColigada, IdFiltro});
  if (n == 0)
    throw Exception(QString::fromUtf8("Não foi possível encontrar filtro."));
}

// A missing section or key reads as an empty string, which SplitList turns into an empty list.
QString TFilterIni::Read(const QString& Section, const QString& Key)
{
  return ReadValue(Section, Key, QString()).toString();
}

// The order of calls becomes the stored order: appending "A.X" and then "B.Y" leaves "A.X;B.Y".
// The first item gets no separator in front.
void TFilterIni::AppendValue(const QString& Section, const QString& Key, const QString& Item)
{
  QString v = Read(Section, Key);
  if (!v.isEmpty())
    v += QLatin1Char(';');
  WriteValue(Section, Key, v + Item);
}

// ---------------------------------------------------------------------------
// TfmDlgCmp

TfmDlgCmp::TfmDlgCmp(TDlgFiltro* Owner, int IdFiltro)
    : TForm(nullptr), FFiltro(Owner), FIni(Owner->CodColigada.toInt(), IdFiltro)
{
  SetName(QStringLiteral("fmDlgCmp"));
  SetCaption(QStringLiteral("Campos"));
  Position = poScreenCenter;
  resize(640, 440);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  lvInativos = new TEntryList(this);
  lvInativos->setObjectName(QStringLiteral("lvInativos"));
  lvInativos->setHeaderLabels({QStringLiteral("Campos")});
  lvInativos->setRootIsDecorated(false);
  lvInativos->setMouseTracking(true);
  lvInativos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvInativos->setDragDropMode(QAbstractItemView::InternalMove);
  lvInativos->setDragEnabled(true);
  lvInativos->setAcceptDrops(true);
  // The tooltip follows the current row, not the row under the pointer.
  connect(lvInativos, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* Item) { lvInativos->setToolTip(Item ? EntryHint(Item) : QString()); });
  pcFields = new QTabWidget(this);
  pcFields->setObjectName(QStringLiteral("pcFields"));
  lists->addWidget(lvInativos, 1);
  lists->addWidget(pcFields, 1);
  layout->addLayout(lists);
  auto* buttons = new QHBoxLayout;
  cbDefault = new QCheckBox(QString::fromUtf8("&Definir como padrão"), this);
  cbDefault->setObjectName(QStringLiteral("cbDefault"));
  cbDefault->hide();
  buttons->addWidget(cbDefault);
  buttons->addStretch();
  btOk = AddButton(this, buttons, "btOk", QStringLiteral("OK"));
  btCancel = AddButton(this, buttons, "btCancel", QStringLiteral("Cancelar"));
  btAjuda = AddButton(this, buttons, "btAjuda", QStringLiteral("&Ajuda"));
  layout->addLayout(buttons);
  connect(btOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // Done here and not on show, since TDlgFiltro::BuildReportSQL uses the form without opening it.
  ReadChoice();
}

TfmDlgCmp::~TfmDlgCmp() = default;

// Opens the database if it is closed. Errors while resolving or opening are caught and turned into
// a null pointer, so callers see one uniform message for any such failure.
void TfmDlgCmp::CheckConnection() const
{
  TDatabase* db = FIni.Database;
  try {
    ResolveDatabase(db);
    if (!db->Connected())
      db->Open();
  } catch (const Exception&) {
    db = nullptr;
  }
  if (!db || !db->Connected())
    throw Exception(QString::fromUtf8("Não existe conexão com o banco."));
}

// Collects the main entries, the tables they need, the fields of each report group and the fields
// of each detail table.
void TfmDlgCmp::ReadChoice()
{
  FSubDetails = FFiltro->SubDetails;
  CheckConnection();
  FChosen = SplitList(FIni.Read(kMaster, kFields));
  FChosenDetails = SplitList(FIni.Read(kMaster, kSubDetails));
  for (const QString& e : FChosen) {
    const int dot = e.indexOf(QLatin1Char('.'));
    // Formula entries such as "F:12" have no dot and so add no table.
    if (dot < 0)
      continue;
    const QString t = e.left(dot);
    // The filter's own table is left out, whatever its case, because the report query already
    // selects from it; the rest are the tables to join.
    if (!FChosenTables.contains(t) && t.compare(FFiltro->TableInSelect, Qt::CaseInsensitive) != 0)
      FChosenTables << t;
  }
  TGroupItems& groups = FFiltro->ReportGroups();
  // Overwrites Fields in the owner's groups, which FormShow later uses to tick the group tabs.
  for (int i = 0; i < groups.Count(); ++i)
    groups.GetItem(i)->Fields = SplitList(FIni.Read(groups.GetItem(i)->TableName, kFields));
  for (const QString& d : FSubDetails) {
    CheckConnection();
    const QStringList f = SplitList(FIni.Read(d, kFields));
    // Details without stored fields get no entry; looking them up later yields an empty list.
    if (!f.isEmpty())
      FDetailFields.insert(d, f);
  }
}

// Adds to List without clearing it and keeps the order of the groups. A field that is already
// chosen, or shared by two groups, is not added twice.
void TfmDlgCmp::GroupSelectItems(QStringList& List) const
{
  TGroupItems& groups = FFiltro->ReportGroups();
  for (int i = 0; i < groups.Count(); ++i) {
    const QString q = groups.GetItem(i)->QualifiedName();
    if (!FChosen.contains(q) && !List.contains(q))
      List << q;
  }
}

// The cast holds because OpenTab is the only place that adds pages, and it adds tree widgets.
// Returns null when no page has that name.
QTreeWidget* TfmDlgCmp::TabList(const QString& TabName) const
{
  for (int i = 0; i < pcFields->count(); ++i)
    if (pcFields->widget(i)->objectName() == TabName)
      return static_cast<QTreeWidget*>(pcFields->widget(i));
  return nullptr;
}

// Builds a page with one unticked row per column of Table. The row whose COLUNA is '#' is skipped
// because it describes the table itself; FormShow reads the caption of a detail table from it.
QTreeWidget* TfmDlgCmp::OpenTab(const QString& Name, const QString& Caption, const QString& Table)
{
  auto* list = new QTreeWidget;
  list->setObjectName(Name);
  list->setHeaderLabels({QStringLiteral("Campos do Grupo")});
  list->setRootIsDecorated(false);
  list->setColumnWidth(0, pcFields->width() - 4);
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM GCAMPOS WHERE TABELA = :p1 AND COLUNA <> '#' ORDER BY COLUNA"),
                        {Table});
  for (; !q->Eof(); q->Next()) {
    auto* item = new QTreeWidgetItem(list, {q->FieldByName(QStringLiteral("DESCRICAO"))->AsString()});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    const QString col = q->FieldByName(QStringLiteral("COLUNA"))->AsString();
    item->setData(0, RoleTable, Table);
    item->setData(0, RoleColumn, col);
    item->setData(0, RoleKey, Table + QLatin1Char('.') + col);
  }
  // From here on the tab widget owns the list.
  pcFields->addTab(list, Caption);
  return list;
}

// Moves the stored entries to the top in stored order and ticks them; next is the number placed so
// far. With rows A, B, C, D and "D;B" stored, D goes to 0 (D, A, B, C), then B to 1 (D, B, A, C).
// A key that no longer has a row is skipped without using up a position, and rows already placed
// are not searched again.
void TfmDlgCmp::PlaceChoice(QTreeWidget* List, const QStringList& Stored, bool MainList)
{
  int next = 0;
  for (const QString& s : Stored) {
    for (int i = next; i < List->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = List->topLevelItem(i);
      // A detail is known by its table name and is placed by the second pass, so it must not match
      // here.
      if (MainList && item->data(0, RoleKind).toInt() == ekDetail)
        continue;
      if (item->data(0, RoleKey).toString() != s)
        continue;
      List->takeTopLevelItem(i);
      List->insertTopLevelItem(next++, item);
      item->setCheckState(0, Qt::Checked);
      break;
    }
  }
  if (!MainList)
    return;
  // Details are stored under a key of their own, so they follow the ticked fields and formulas.
  for (const QString& d : FChosenDetails) {
    for (int i = next; i < List->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = List->topLevelItem(i);
      if (item->data(0, RoleKind).toInt() != ekDetail || item->data(0, RoleKey).toString() != d)
        continue;
      List->takeTopLevelItem(i);
      List->insertTopLevelItem(next++, item);
      item->setCheckState(0, Qt::Checked);
      // Needs the tick set just above, since the tab is opened only for a ticked entry.
      SyncDetailTab(item);
      break;
    }
  }
}

void TfmDlgCmp::DoShow()
{
  TForm::DoShow();
  RunGuarded([this] { FormShow(); });
}

void TfmDlgCmp::FormShow()
{
  // Showing the form again must not add the rows and tabs a second time, nor lose the user's
  // ticks.
  if (FFilled)
    return;
  FFilled = true;
  TGroupItems& groups = FFiltro->ReportGroups();
  for (int i = 0; i < groups.Count(); ++i) {
    TGroupItem* g = groups.GetItem(i);
    // A group gets a tab only if it prints a title or a total and its table is not the filter's
    // own.
    if (g->TableName.compare(FFiltro->TableInSelect, Qt::CaseInsensitive) == 0 || !(g->Title || g->Total))
      continue;
    // The group's ID is part of the name so that groups over the same table can be told apart.
    QTreeWidget* list =
        OpenTab(QStringLiteral("ts") + NoBlanks(g->TableName + QString::number(g->ID)), g->Description, g->TableName);
    PlaceChoice(list, g->Fields, false);
  }
  auto add = [this](const QString& Caption, TEntryKind Kind, const QString& Key) {
    auto* item = new QTreeWidgetItem(lvInativos, {Caption});
    // Rows can be dragged but do not accept drops into themselves, which keeps the list flat.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, RoleKind, int(Kind));
    item->setData(0, RoleKey, Key);
    if (Kind != ekField)
      item->setIcon(0, style()->standardIcon(Kind == ekDetail ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    return item;
  };
  TGroupItems& inactive = FFiltro->InactiveFields();
  for (int i = 0; i < inactive.Count(); ++i) {
    TGroupItem* f = inactive.GetItem(i);
    add(f->Description, ekField, f->QualifiedName());
  }
  for (const QString& d : FSubDetails) {
    const QVariant desc =
        ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = :p1\nAND GCAMPOS.COLUNA = '#'"), {d},
                     QVariant());
    // A detail table without a description is not offered at all.
    if (desc.isValid() && !desc.isNull())
      add(desc.toString(), ekDetail, d);
  }
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODIGO,TITULO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2"),
                        {FFiltro->CodColigada.toInt(), FFiltro->CodAplicacao});
  for (; !q->Eof(); q->Next())
    add(q->FieldByName(QStringLiteral("TITULO"))->AsString(), ekFormula,
        QStringLiteral("F:") + q->FieldByName(QStringLiteral("CODIGO"))->AsString());
  // Sorted once, before the choice is placed, so unticked rows stay alphabetical below the chosen
  // ones. Sorting then has to be off, or it would undo the order set by PlaceChoice and by
  // dragging.
  lvInativos->sortItems(0, Qt::AscendingOrder);
  lvInativos->setSortingEnabled(false);
  PlaceChoice(lvInativos, FChosen, true);
}

// Makes the tab agree with the tick and does nothing if it already does, so it can be called after
// any click. Entries other than details are ignored.
void TfmDlgCmp::SyncDetailTab(QTreeWidgetItem* Item)
{
  if (Item->data(0, RoleKind).toInt() != ekDetail)
    return;
  const QString detail = Item->data(0, RoleKey).toString();
  const QString name = QStringLiteral("ts") + NoBlanks(detail);
  QTreeWidget* tab = TabList(name);
  if (Item->checkState(0) == Qt::Checked) {
    if (tab)
      return;
    QTreeWidget* list = OpenTab(name, Item->text(0), detail);
    // Ticks come from the stored choice, so a tab that was closed and opened again does not keep
    // unsaved ticks.
    PlaceChoice(list, FDetailFields.value(detail), false);
  } else if (tab) {
    pcFields->removeTab(pcFields->indexOf(tab));
    // removeTab only detaches the page, so it has to be deleted here.
    delete tab;
  }
}

QString TfmDlgCmp::EntryHint(QTreeWidgetItem* Item) const
{
  const QString key = Item->data(0, RoleKey).toString();
  switch (Item->data(0, RoleKind).toInt()) {
  case ekField: return key;
  // Drops the "F:" prefix: "F:12" shows as "12".
  case ekFormula: return key.mid(2);
  default: return QString();
  }
}

// The target index is taken before the row is removed, so the row ends up at the position Target
// had. In A, B, C, D, moving A onto C gives B, C, A, D, below the target; moving D onto B gives A,
// D, B, C, above it.
void TfmDlgCmp::MoveEntry(QTreeWidgetItem* Item, QTreeWidgetItem* Target)
{
  const int to = lvInativos->indexOfTopLevelItem(Target);
  const int from = lvInativos->indexOfTopLevelItem(Item);
  if (from < 0 || to < 0)
    return;
  lvInativos->takeTopLevelItem(from);
  lvInativos->insertTopLevelItem(to, Item);
  // Taking the row out made another one current.
  lvInativos->setCurrentItem(Item);
}

void TfmDlgCmp::Save()
{
  CheckConnection();
  // The stored text is emptied first; every append below is written at once.
  FIni.Clear();
  // Also proves that the row exists before any entry is appended.
  if (ExecSQLCommandDB(FIni.Database,
                       QStringLiteral("UPDATE GFILTROS SET CONFIG = :p1 WHERE CODCOLIGADA = :2 AND ID = :3"),
                       {QString(), FIni.CodColigada, FIni.IdFiltro}) == 0)
    throw Exception(QString::fromUtf8("Não foi possível encontrar filtro."));
  for (int i = 0; i < lvInativos->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvInativos->topLevelItem(i);
    if (item->checkState(0) != Qt::Checked)
      continue;
    const QString key = item->data(0, RoleKey).toString();
    // Rows are visited from top to bottom, so the order on screen is the order stored and later
    // printed.
    FIni.AppendValue(kMaster, item->data(0, RoleKind).toInt() == ekDetail ? kSubDetails : kFields, key);
  }
  // Only open tabs are written. Unticking a detail therefore also drops its stored fields, as the
  // old text is already gone.
  for (int t = 0; t < pcFields->count(); ++t) {
    auto* list = static_cast<QTreeWidget*>(pcFields->widget(t));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      if (item->checkState(0) == Qt::Checked)
        FIni.AppendValue(item->data(0, RoleTable).toString(), kFields, item->data(0, RoleKey).toString());
    }
  }
}
