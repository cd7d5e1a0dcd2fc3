/*
 * Lists the datasets found under the application's forms and data modules in a grid, and shows the
 * SQL and parameters of the current row in two read-only text boxes. The constructor builds the
 * controls and calls Carrega, which takes its datasets from SessionDataSets and stores everything
 * as cell text. The boxes read those cells and not the datasets, so the window shows a snapshot
 * that changes only when Carrega runs again.
 */
#include "QXSDebugDB.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDBDataSet.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// These numbers must follow the header labels set in the constructor and the order of the texts in
// Carrega; a new column also needs a higher column count for Grid.
enum { colNum, colOwner, colName, colClass, colRecords, colTable, colFilter, colSQL, colParams };

// Sorts "#" as a number.
class TNumberItem : public QTableWidgetItem {
public:
  // The number is stored again under UserRole so that operator< compares integers: compared as
  // text, "10" would come before "2".
  explicit TNumberItem(int Value) : QTableWidgetItem(QString::number(Value)) { setData(Qt::UserRole, Value); }
  bool operator<(const QTableWidgetItem& Other) const override
  {
    return data(Qt::UserRole).toInt() < Other.data(Qt::UserRole).toInt();
  }
};

// Gives one line per parameter, in the form Name: "value". A null parameter list gives an empty
// string.
QString ParamsText(TQuery* Query)
{
  QStringList lines;
  TParams* p = Query->Params();
  for (int i = 0; p && i < p->Count(); ++i)
    lines << p->Items(i)->Name + QStringLiteral(": \"") + p->Items(i)->AsString() + QStringLiteral("\"");
  return lines.join(u'\n');
}

}  // namespace

TfdDebugDB::TfdDebugDB(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fdDebugDB"));
  SetCaption(QStringLiteral("Debug Database"));
  auto* lay = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  Grid = new QTableWidget(0, 9, split);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Owner"), QStringLiteral("DataSet Name"),
                                   QStringLiteral("Class"), QStringLiteral("Records"), QStringLiteral("Table Name"),
                                   QStringLiteral("Filter"), QStringLiteral("SQL"), QStringLiteral("Params")});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSortingEnabled(true);
  auto* bottom = new QSplitter(Qt::Horizontal, split);
  mmSQL = new QPlainTextEdit(bottom);
  mmSQL->setObjectName(QStringLiteral("mmSQL"));
  mmSQL->setReadOnly(true);
  mmParams = new QPlainTextEdit(bottom);
  mmParams->setObjectName(QStringLiteral("mmParams"));
  mmParams->setReadOnly(true);
  lay->addWidget(split);
  // Row is -1 when the grid loses its current cell, for instance when its rows are removed; both
  // boxes are then emptied.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this](int Row) {
    mmSQL->setPlainText(Row >= 0 && Grid->item(Row, colSQL) ? Grid->item(Row, colSQL)->text() : QString());
    mmParams->setPlainText(Row >= 0 && Grid->item(Row, colParams) ? Grid->item(Row, colParams)->text() : QString());
  });
  Carrega();
}

TfdDebugDB::~TfdDebugDB() = default;

QList<TDataSet*> TfdDebugDB::SessionDataSets()
{
  TQXSDatabase* db = QXSApplication()->Database();
  QList<QObject*> roots;
  for (TDataModule* m : Screen->DataModules())
    roots << m;
  for (TForm* f : Screen->Forms())
    roots << f;
  QList<TDataSet*> out;
  for (QObject* r : roots)
    for (TDataSet* d : r->findChildren<TDataSet*>()) {
      auto* dbd = qobject_cast<TDBDataSet*>(d);
      // With a session database, a dataset that is no TDBDataSet or names another database is left
      // out. Without one the test is never true and everything is kept.
      if (db && (!dbd || dbd->DatabaseName.compare(db->DatabaseName, Qt::CaseInsensitive) != 0))
        continue;
      // findChildren searches the whole tree below each root, so a form nested in another would
      // bring the same dataset twice; the first find sets its place.
      if (!out.contains(d))
        out << d;
    }
  return out;
}

void TfdDebugDB::Carrega()
{
  // With sorting on, a row could move as soon as its cell in the sorted column was set, and the
  // next setItem(i, ...) would write into another row.
  Grid->setSortingEnabled(false);
  Grid->setRowCount(0);
  const QList<TDataSet*> sets = SessionDataSets();
  for (int i = 0; i < sets.size(); ++i) {
    TDataSet* d = sets.at(i);
    auto* query = qobject_cast<TQuery*>(d);
    auto* table = qobject_cast<TTable*>(d);
    // The position in this list is the column number. The first text is only a placeholder, since
    // the "#" cell is made as a TNumberItem below.
    const QStringList texts{QString(),
                            (d->parent() ? d->parent()->objectName() : QStringLiteral("nil")).left(30),
                            d->objectName().left(30),
                            QString::fromLatin1(d->metaObject()->className()),
                            (d->Active() ? QString::number(d->RecordCount()) : QStringLiteral("Closed")).left(10),
                            table ? table->TableName : QString(),
                            d->Filtered() ? d->Filter().left(60) : QString(),
                            query ? query->SQLText() : QString(),
                            query ? ParamsText(query) : QString()};
    Grid->insertRow(i);
    Grid->setItem(i, colNum, new TNumberItem(i + 1));
    for (int c = colOwner; c < texts.size(); ++c)
      Grid->setItem(i, c, new QTableWidgetItem(texts.at(c)));
  }
  // The indicator is set first because turning sorting on sorts at once by the column it names.
  Grid->horizontalHeader()->setSortIndicator(colNum, Qt::AscendingOrder);
  Grid->setSortingEnabled(true);
  // Making a cell current fires the handler connected in the constructor, which fills the two text
  // boxes.
  if (Grid->rowCount() > 0)
    Grid->setCurrentCell(0, 0);
}

void TfdDebugDB::FormClose(TCloseAction& Action)
{
  Grid->setRowCount(0);
  TfQXSChild::FormClose(Action);
}
