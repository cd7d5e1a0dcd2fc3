/*
 * Builds a SELECT statement from the tables and columns listed in GCAMPOS. SetText cuts an
 * existing statement into clauses, one memo for each of fields, filter, grouping and order, with
 * the tables in a list; Text joins them again. Selecting a table loads its columns into three
 * grids at once, and FilterFields then shows only the rows of selected tables. AddTable does not
 * refresh the grids itself, so its callers finish with FilterFields. EditConsSQLText wraps the
 * whole exchange in a modal call.
 */
#include "PLdConsSQLEditor.h"
#include "PLmConsSQL.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

namespace {

QTreeWidget* EditorGrade(QWidget* Parent, const char* Nome, const QStringList& Titulos)
{
  auto* g = new QTreeWidget(Parent);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setHeaderLabels(Titulos);
  g->setRootIsDecorated(false);
  g->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return g;
}

QPlainTextEdit* EditorMemo(QWidget* Parent, const char* Nome)
{
  auto* m = new QPlainTextEdit(Parent);
  m->setObjectName(QString::fromLatin1(Nome));
  return m;
}

QPushButton* EditorBotao(QWidget* Parent, const char* Nome, const char* Texto)
{
  auto* b = new QPushButton(QString::fromUtf8(Texto), Parent);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

}  // namespace

TfdConsSQLEditor::TfdConsSQLEditor(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdConsSQLEditor"));
  SetCaption(QStringLiteral("Editor de Consultas SQL"));
  HelpContext = 30139;
  resize(720, 520);
  auto* lay = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  lay->addWidget(PageControl, 1);

  auto* p1 = new QWidget;
  PageControl->addTab(p1, QStringLiteral("Tabelas / Campos"));
  auto* l1 = new QGridLayout(p1);
  TabsDisp = EditorGrade(p1, "TabsDisp", {QStringLiteral("Tabela"), QStringLiteral("Descrição")});
  TabsSel = new QListWidget(p1);
  TabsSel->setObjectName(QStringLiteral("TabsSel"));
  // The list sorts itself, so the tables in the FROM clause come out in alphabetical order, not in
  // the order they were chosen.
  TabsSel->setSortingEnabled(true);
  FieldsDisp =
      EditorGrade(p1, "FieldsDisp", {QStringLiteral("Tabela"), QStringLiteral("Campo"), QStringLiteral("Descrição")});
  vFields = EditorMemo(p1, "vFields");
  btnAddTable = EditorBotao(p1, "btnAddTable", ">");
  btnAddTable->setToolTip(QStringLiteral("Adicionar tabela"));
  btnRemoveTable = EditorBotao(p1, "btnRemoveTable", "<");
  btnRemoveTable->setToolTip(QStringLiteral("Remover tabela"));
  btnAddField = EditorBotao(p1, "btnAddField", "Adicionar campo");
  auto* bt = new QVBoxLayout;
  bt->addStretch();
  bt->addWidget(btnAddTable);
  bt->addWidget(btnRemoveTable);
  bt->addStretch();
  l1->addWidget(new QLabel(QStringLiteral("Tabelas disponíveis"), p1), 0, 0);
  l1->addWidget(new QLabel(QStringLiteral("Tabelas selecionadas"), p1), 0, 2);
  l1->addWidget(TabsDisp, 1, 0);
  l1->addLayout(bt, 1, 1);
  l1->addWidget(TabsSel, 1, 2);
  l1->addWidget(new QLabel(QStringLiteral("Campos disponíveis"), p1), 2, 0);
  l1->addWidget(new QLabel(QStringLiteral("Campos Selecionados"), p1), 2, 2);
  l1->addWidget(FieldsDisp, 3, 0);
  l1->addWidget(btnAddField, 3, 1, Qt::AlignCenter);
  l1->addWidget(vFields, 3, 2);

  auto* p2 = new QWidget;
  PageControl->addTab(p2, QStringLiteral("Filtros / Condições"));
  auto* l2 = new QVBoxLayout(p2);
  FieldsFiltro =
      EditorGrade(p2, "FieldsFiltro", {QStringLiteral("Tabela"), QStringLiteral("Campo"), QStringLiteral("Descrição")});
  vFilter = EditorMemo(p2, "vFilter");
  l2->addWidget(FieldsFiltro, 1);
  l2->addWidget(new QLabel(QStringLiteral("Condições"), p2));
  l2->addWidget(vFilter, 1);

  auto* p3 = new QWidget;
  PageControl->addTab(p3, QStringLiteral("Agrupar / Ordenar"));
  auto* l3 = new QGridLayout(p3);
  FieldsOrdem =
      EditorGrade(p3, "FieldsOrdem", {QStringLiteral("Tabela"), QStringLiteral("Campo"), QStringLiteral("Descrição")});
  vGroup = EditorMemo(p3, "vGroup");
  vOrder = EditorMemo(p3, "vOrder");
  btnGroup = EditorBotao(p3, "btnGroup", "Agrupar");
  btnOrder = EditorBotao(p3, "btnOrder", "Ordenar");
  l3->addWidget(FieldsOrdem, 0, 0, 4, 1);
  l3->addWidget(btnGroup, 0, 1);
  l3->addWidget(new QLabel(QStringLiteral("Agrupar por"), p3), 0, 2);
  l3->addWidget(vGroup, 1, 1, 1, 2);
  l3->addWidget(btnOrder, 2, 1);
  l3->addWidget(new QLabel(QStringLiteral("Ordenar por"), p3), 2, 2);
  l3->addWidget(vOrder, 3, 1, 1, 2);

  auto* bl = new QHBoxLayout;
  lay->addLayout(bl);
  bl->addStretch();
  btnOK = EditorBotao(this, "btnOK", "&OK");
  btnCancel = EditorBotao(this, "btnCancel", "&Cancelar");
  bl->addWidget(btnOK);
  bl->addWidget(btnCancel);

  connect(btnAddTable, &QPushButton::clicked, this, Guarded([this] { btnAddTableClick(); }));
  // Gives IncrementalSearch a steady count of milliseconds to measure the pause between keys,
  // unaffected by changes of the system clock.
  FClock.start();
  for (QTreeWidget* g : {TabsDisp, FieldsDisp, FieldsFiltro, FieldsOrdem})
    g->installEventFilter(this);
  connect(TabsDisp, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { btnAddTableClick(); }));
  connect(btnRemoveTable, &QPushButton::clicked, this, Guarded([this] { btnRemoveTableClick(); }));
  connect(btnAddField, &QPushButton::clicked, this, Guarded([this] { btnAddFieldClick(); }));
  connect(FieldsDisp, &QTreeWidget::itemDoubleClicked, this, Guarded([this](QTreeWidgetItem* It, int) {
            // The grid allows several selected rows. The selection is cut down to the row that was
            // double-clicked, so that btnAddFieldClick adds just that one.
            FieldsDisp->clearSelection();
            It->setSelected(true);
            btnAddFieldClick();
          }));
  connect(FieldsFiltro, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { FieldsFiltroDblClick(); }));
  connect(btnGroup, &QPushButton::clicked, this, Guarded([this] { btnGroupClick(); }));
  connect(btnOrder, &QPushButton::clicked, this, Guarded([this] { btnOrderClick(); }));
  // Help topics follow the page order: page 0 gives 30139, page 1 gives 30140 and page 2 gives
  // 30141. A page inserted between them would shift the topics.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int I) { HelpContext = 30139 + I; });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // The modal result reaches EditConsSQLText through ShowModal; a window shown without it has
    // nobody waiting for a result and just closes.
    if (IsModal())
      SetModalResult(mrOk);
    else
      Close();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (IsModal())
      SetModalResult(mrCancel);
    else
      Close();
  });

  // A row whose COLUNA is '#' describes the table itself, so this reads one line per table;
  // LoadFields takes the other rows.
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT TABELA, DESCRICAO \nFROM GCAMPOS \nWHERE COLUNA = '#' \nORDER BY TABELA"),
                   {});
  for (q->First(); !q->Eof(); q->Next())
    new QTreeWidgetItem(TabsDisp, {q->FieldByName(QStringLiteral("TABELA"))->AsString().trimmed(),
                                   q->FieldByName(QStringLiteral("DESCRICAO"))->AsString()});
  // No table is selected yet, so this mainly brings the buttons to their starting state.
  FilterFields();
}

TfdConsSQLEditor::~TfdConsSQLEditor() = default;

void TfdConsSQLEditor::Append(QPlainTextEdit* Memo, const QString& Text)
{
  // Trimming first keeps the separator tidy: "A.X" followed by a line break, plus "A.Y", becomes
  // "A.X, A.Y". An empty memo takes the text without a comma.
  const QString atual = Memo->toPlainText().trimmed();
  Memo->setPlainText(atual.isEmpty() ? Text : atual + QStringLiteral(", ") + Text);
}

void TfdConsSQLEditor::SetText(const QString& Text)
{
  // The four memos are overwritten, while the tables below are added to those already in the list.
  vFields->setPlainText(GetSQLClause(Text, scSelect));
  vFilter->setPlainText(GetSQLClause(Text, scWhere));
  vGroup->setPlainText(GetSQLClause(Text, scGroupBy));
  vOrder->setPlainText(GetSQLClause(Text, scOrderBy));
  // The FROM clause is cut at its commas, so "GCAMPOS, GCONSSQL" selects two tables. Blank pieces
  // are skipped, which covers a text without a FROM clause.
  for (const QString& t : GetSQLClause(Text, scFrom).split(u','))
    if (!t.trimmed().isEmpty())
      AddTable(t.trimmed());
  FilterFields();
}

QString TfdConsSQLEditor::Text() const
{
  QStringList tabelas;
  for (int i = 0; i < TabsSel->count(); ++i)
    tabelas << TabsSel->item(i)->text();
  // SELECT and FROM are written in any case, the other clauses only when their memo holds text.
  // With the field GCAMPOS.COLUNA and no conditions the result is two lines, "SELECT
  // GCAMPOS.COLUNA" and "FROM GCAMPOS". The result is thus never empty, which EditConsSQLText
  // relies on.
  QString s = QStringLiteral("SELECT ") + vFields->toPlainText().trimmed() + QStringLiteral("\r\n");
  s += QStringLiteral("FROM ") + tabelas.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
  if (!vFilter->toPlainText().trimmed().isEmpty())
    s += QStringLiteral("WHERE ") + vFilter->toPlainText().trimmed() + QStringLiteral("\r\n");
  if (!vGroup->toPlainText().trimmed().isEmpty())
    s += QStringLiteral("GROUP BY ") + vGroup->toPlainText().trimmed() + QStringLiteral("\r\n");
  if (!vOrder->toPlainText().trimmed().isEmpty())
    s += QStringLiteral("ORDER BY ") + vOrder->toPlainText().trimmed() + QStringLiteral("\r\n");
  return s;
}

void TfdConsSQLEditor::AddTable(const QString& Table)
{
  // MatchFixedString compares the whole text without regard to case, so "gcampos" is not added
  // beside "GCAMPOS".
  if (!TabsSel->findItems(Table, Qt::MatchFixedString).isEmpty())
    return;
  TabsSel->addItem(Table);
  LoadFields(Table);
}

void TfdConsSQLEditor::LoadFields(const QString& Table)
{
  // Columns are loaded once per table. Removing a table only hides its rows, and selecting it
  // again shows them without a second query or duplicate rows.
  if (FLoaded.contains(Table, Qt::CaseInsensitive))
    return;
  FLoaded << Table;
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GCAMPOS WHERE TABELA = :1 AND COLUNA <> '#'"), {Table});
  QList<QStringList> linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas << QStringList{Table, q->FieldByName(QStringLiteral("COLUNA"))->AsString().trimmed(),
                          q->FieldByName(QStringLiteral("DESCRICAO"))->AsString()};
  // A made-up row that lets the user pick "TABELA.*" like any column.
  linhas << QStringList{Table, QStringLiteral("*"), QStringLiteral("Todos os campos")};
  for (QTreeWidget* g : {FieldsDisp, FieldsFiltro, FieldsOrdem})
    for (const QStringList& l : linhas)
      new QTreeWidgetItem(g, l);
}

void TfdConsSQLEditor::FilterFields()
{
  for (QTreeWidget* g : {FieldsDisp, FieldsFiltro, FieldsOrdem}) {
    for (int i = 0; i < g->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = g->topLevelItem(i);
      // Column 0 holds the table name. The rows stay in the grid and are merely hidden when their
      // table is not selected.
      it->setHidden(TabsSel->findItems(it->text(0), Qt::MatchFixedString).isEmpty());
    }
    // The order of the two sorts matters. The second one keeps rows with equal tables in the order
    // left by the first, so the grid ends up sorted by table and then by column.
    g->sortItems(1, Qt::AscendingOrder);
    g->sortItems(0, Qt::AscendingOrder);
  }
  UpdateButtons();
}

void TfdConsSQLEditor::UpdateButtons()
{
  bool campos = false;
  // The search stops at the first visible row, as one is enough to enable the button.
  for (int i = 0; i < FieldsDisp->topLevelItemCount() && !campos; ++i)
    campos = !FieldsDisp->topLevelItem(i)->isHidden();
  btnAddField->setEnabled(campos);
  btnAddTable->setEnabled(TabsDisp->topLevelItemCount() > 0);
  btnRemoveTable->setEnabled(TabsSel->count() > 0);
}

void TfdConsSQLEditor::btnAddTableClick()
{
  for (QTreeWidgetItem* it : TabsDisp->selectedItems())
    AddTable(it->text(0));
  FilterFields();
}

void TfdConsSQLEditor::btnRemoveTableClick()
{
  QListWidgetItem* it = TabsSel->currentItem();
  if (!it)
    return;
  // The name is copied because the item is deleted further down.
  const QString tabela = it->text();
  QStringList ficam;
  // Field entries that mention the table, in any case, go with it. Removing GCAMPOS from
  // "GCAMPOS.TABELA, GCONSSQL.TITULO" leaves "GCONSSQL.TITULO".
  for (const QString& e : vFields->toPlainText().split(u','))
    if (!e.trimmed().isEmpty() && !e.contains(tabela, Qt::CaseInsensitive))
      ficam << e.trimmed();
  vFields->setPlainText(ficam.join(QStringLiteral(", ")));
  // The conditions, grouping and order are cleared only with the last table. While others remain
  // these texts are left to the user.
  if (TabsSel->count() == 1) {
    vFilter->clear();
    vGroup->clear();
    vOrder->clear();
  }
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete TabsSel->takeItem(TabsSel->row(it));
  FilterFields();
}

void TfdConsSQLEditor::btnAddFieldClick()
{
  for (QTreeWidgetItem* it : FieldsDisp->selectedItems()) {
    // A row can be selected and then hidden when its table is removed; such a row must not add its
    // field.
    if (it->isHidden())
      continue;
    const QString nome = it->text(0) + u'.' + it->text(1);
    // The name is looked for in the memo's text, so fields typed by hand count as well. Answering
    // No skips this field and goes on with the next one.
    if (vFields->toPlainText().contains(nome, Qt::CaseInsensitive) &&
        MessageDlg(QStringLiteral("O campo \"%1\" da tabela \"%2\" já se encontra na lista de campos selecionados. "
                                  "Deseja adicionar este campo novamente?")
                       .arg(it->text(1), it->text(0)),
                   mtConfirmation, mbYes | mbNo) != mrYes)
      continue;
    Append(vFields, nome);
  }
}

void TfdConsSQLEditor::FieldsFiltroDblClick()
{
  QTreeWidgetItem* it = FieldsFiltro->currentItem();
  // The column is added after a blank, without an operator, which the user types. The form of arg
  // with several values fills the markers in a single pass, so a pattern such as '%2' already in
  // the filter is not replaced.
  if (it)
    vFilter->setPlainText(QStringLiteral("%1 %2.%3").arg(vFilter->toPlainText(), it->text(0), it->text(1)));
}

void TfdConsSQLEditor::btnGroupClick()
{
  for (QTreeWidgetItem* it : FieldsOrdem->selectedItems())
    Append(vGroup, it->text(0) + u'.' + it->text(1));
}

void TfdConsSQLEditor::btnOrderClick()
{
  for (QTreeWidgetItem* it : FieldsOrdem->selectedItems())
    Append(vOrder, it->text(0) + u'.' + it->text(1));
}

void TfdConsSQLEditor::IncrementalSearch(QTreeWidget* Grid, const QString& Key, qint64 Moment)
{
  // The pause is measured from the previous key, not from the first. Keys at 0, 500 and 1100 ms
  // build one text of three letters, and a key at 1800 ms, exactly 700 later, starts a new one.
  if (!FSearch.isEmpty() && Moment - FLastKey < 700)
    FSearch += Key;
  else
    FSearch = Key;
  // Kept even when no row matches, so a mistyped letter stays in the text until the pause runs
  // out.
  FLastKey = Moment;
  for (int i = 0; i < Grid->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = Grid->topLevelItem(i);
    // Rows are tried in the order shown and hidden ones are passed over. Without a match the
    // current row stays.
    if (!it->isHidden() && it->text(0).startsWith(FSearch, Qt::CaseInsensitive)) {
      Grid->clearSelection();
      Grid->setCurrentItem(it);
      Grid->scrollToItem(it);
      return;
    }
  }
}

bool TfdConsSQLEditor::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress) {
    auto* grade = qobject_cast<QTreeWidget*>(Watched);
    const auto* tecla = static_cast<QKeyEvent*>(Event);
    const QString texto = tecla->text();
    // Only a single letter or digit counts as search input. Arrow keys carry no text, and
    // combinations with Ctrl or Alt stay shortcuts.
    if (grade && texto.size() == 1 && texto.at(0).isLetterOrNumber() &&
        !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      IncrementalSearch(grade, texto, FClock.elapsed());
      // Returning true keeps the key from the grid, whose built-in keyboard search would otherwise
      // move the current row too.
      return true;
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

QString EditConsSQLText(const QString& Text)
{
  std::unique_ptr<TfdConsSQLEditor> f(CreateForm<TfdConsSQLEditor>(Application->MainForm()));
  f->SetText(Text);
  // A confirmed text starts with SELECT, so an empty result can only mean that the editor was not
  // closed with OK.
  return f->ShowModal() == mrOk ? f->Text() : QString();
}
