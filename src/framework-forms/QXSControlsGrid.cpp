/*
 * Shows the records of a data set in a QTableView and lets a click on a title sort them. TGridLink
 * turns the data set's events into calls on TQXSDBGrid, which owns the TColumn objects, and
 * TQXSDataSetModel presents the loaded records through those columns. A column's place in FColumns
 * is its section number, so changes of the columns go through a model reset or AppendColumns and
 * then through LayColumn. FSyncing is set while the grid follows the data set's record and
 * FLayingOut while it sizes or moves sections itself, so neither comes back as a user's action.
 * The sort order is held by the data set: GetSortText reads it, SetSortText writes it and
 * MostraOrdenacao marks the titles from it.
 */
#include "QXSControls.h"
#include <QtCore/QHash>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSignalBlocker>
#include <algorithm>
#include <limits>
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "QXSSQLUtils.h"
#include "ui/Forms.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOption>

// ===========================================================================
// Grid

// The delegate that opens the grid's cell editors (QXSControlsGridEdit.cpp).
QAbstractItemDelegate* NewGridDelegate(TQXSDBGrid* Grid);

namespace {

// A header section's size from its title, measured once for its text, fonts, sort marks,
// orientation and style, in this header or in another (Medida: the header's own measure).
QSize TamanhoTitulo(const QHeaderView* Cabecalho, int Logical, const std::function<QSize()>& Medida);

// The row titles. A title is the current record's mark or nothing, so the size the rows'
// titles ask for is that of a marked title and of a plain one, among the rows the header
// measures (the first and the last hundred), without measuring each row again.
class TTitulosLinhas : public QHeaderView {
public:
  explicit TTitulosLinhas(QWidget* Pai) : QHeaderView(Qt::Vertical, Pai)
  {
    // QTableView turns clicks and highlighting on only in the headers it makes itself, so a header
    // put in their place has to do it.
    setSectionsClickable(true);
    setHighlightSections(true);
  }
  QSize sizeHint() const override
  {
    auto* m = qobject_cast<TQXSDataSetModel*>(model());
    const int n = count();
    // With hidden rows, a foreign model or at most two rows the short cut below does not hold, and
    // Qt measures the rows itself.
    if (!m || n <= 2 || hiddenSectionCount() > 0)
      return QHeaderView::sizeHint();
    const int marcada = m->LinhaMarcada();
    // Picks a row that surely has no mark: row 0, or row 1 when the mark is on row 0. Row 1 exists
    // because n is above 2 here.
    QSize s = sectionSizeFromContents(marcada == 0 ? 1 : 0);
    // The mark counts only where Qt would have measured it. With 500 rows, a mark on row 30 or row
    // 450 widens the header and a mark on row 250 does not.
    if (marcada >= 0 && marcada < n && (marcada < 100 || marcada >= n - 100))
      s = s.expandedTo(sectionSizeFromContents(marcada));
    return s;
  }

protected:
  QSize sectionSizeFromContents(int Logical) const override
  {
    return TamanhoTitulo(this, Logical, [&] { return QHeaderView::sectionSizeFromContents(Logical); });
  }
};

// The column titles. Their size is measured again only when what it is made of changes (the
// titles and their fonts, the header's font and style, the hidden columns, the sort marks):
// the view asks for it after every change of the columns, a reset or a new title colour.
class TTitulosColunas : public QHeaderView {
public:
  explicit TTitulosColunas(QWidget* Pai) : QHeaderView(Qt::Horizontal, Pai)
  {
    setSectionsClickable(true);
    setHighlightSections(true);
  }
  QSize sizeHint() const override
  {
    // The key holds whatever can change the height or width asked for. The style goes in as an
    // address, since only its identity matters here.
    QVariantList chave{quintptr(style()), font(), isSortIndicatorShown(), sortIndicatorSection(), count()};
    if (const QAbstractItemModel* m = model())
      for (int i = 0; i < count(); ++i) {
        if (isSectionHidden(i)) {
          // An empty entry stands for a hidden column, so hiding or showing one changes the key
          // even when its title stays the same.
          chave << QVariant();
          continue;
        }
        for (int papel : {int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::DecorationRole), int(Qt::TextAlignmentRole)})
          chave << m->headerData(i, Qt::Horizontal, papel);
      }
    // FMedido is tested besides the key because an event may void the measure while the key still
    // compares equal.
    if (!FMedido || chave != FChave) {
      FTamanho = QHeaderView::sizeHint();
      FChave = std::move(chave);
      FMedido = true;
    }
    return FTamanho;
  }

protected:
  bool viewportEvent(QEvent* E) override
  {
    // The measure is dropped before the base class handles the event, so a size asked for during
    // that handling is already a new one.
    if (E->type() == QEvent::FontChange || E->type() == QEvent::StyleChange)
      FMedido = false;
    return QHeaderView::viewportEvent(E);
  }
  QSize sectionSizeFromContents(int Logical) const override
  {
    return TamanhoTitulo(this, Logical, [&] { return QHeaderView::sectionSizeFromContents(Logical); });
  }

private:
  // Mutable because sizeHint() is const and still has to remember its last result.
  mutable QVariantList FChave;
  mutable QSize FTamanho;
  mutable bool FMedido = false;
};

// What a title's size is made of: its text (a null one takes no margin) in its font made
// bold, its sort mark, the header's orientation, style and resolution.
struct TTituloMedido {
  // The members stand in the order in which TamanhoTitulo fills them by position; moving one means
  // changing that list too.
  const QStyle* Estilo;
  QString NomeEstilo;
  int Dpi;
  QFont Fonte;
  bool Ordem;
  Qt::Orientation Orientacao;
  bool Nulo;
  QString Texto;
  bool operator==(const TTituloMedido& O) const
  {
    return Estilo == O.Estilo && Dpi == O.Dpi && Ordem == O.Ordem && Orientacao == O.Orientacao && Nulo == O.Nulo &&
           Texto == O.Texto && NomeEstilo == O.NomeEstilo && Fonte == O.Fonte;
  }
};

// Hashes fewer members than operator== compares. That keeps the rule that equal keys have equal
// hashes; keys that differ only in NomeEstilo merely share a bucket.
size_t qHash(const TTituloMedido& T, size_t Seed = 0)
{
  return qHashMulti(Seed, quintptr(T.Estilo), T.Dpi, T.Ordem, int(T.Orientacao), T.Nulo, T.Texto, T.Fonte);
}

// A title measured once, in this grid or in another, is not measured again. Titles with an
// icon or a size of their own, and headers under a style sheet, are measured as Qt measures
// them.
QSize TamanhoTitulo(const QHeaderView* Cabecalho, int Logical, const std::function<QSize()>& Medida)
{
  // Polishing may still change the header's font and style, so it comes before either is read into
  // the key.
  Cabecalho->ensurePolished();
  const QAbstractItemModel* m = Cabecalho->model();
  const Qt::Orientation o = Cabecalho->orientation();
  QStyle* estilo = Cabecalho->style();
  // A style sheet, a size hint or an icon affects the size without being part of the key, so such
  // a title must not be stored or looked up.
  if (!m || estilo->inherits("QStyleSheetStyle") || m->headerData(Logical, o, Qt::SizeHintRole).isValid() ||
      m->headerData(Logical, o, Qt::DecorationRole).isValid())
    return Medida();
  const QVariant fonteTitulo = m->headerData(Logical, o, Qt::FontRole);
  const QString texto = m->headerData(Logical, o, Qt::DisplayRole).toString();
  TTituloMedido chave{estilo,
                      estilo->name(),
                      Cabecalho->logicalDpiX(),
                      fonteTitulo.isValid() && fonteTitulo.canConvert<QFont>() ? fonteTitulo.value<QFont>()
                                                                               : Cabecalho->font(),
                      Cabecalho->isSortIndicatorShown(),
                      o,
                      texto.isNull(),
                      texto};
  // Qt measures a title in bold, so titles that differ only in weight have one size and share one
  // entry.
  chave.Fonte.setBold(true);
  // One store for the headers of every grid, which is why the key carries style, resolution and
  // orientation and not the header itself.
  static QHash<TTituloMedido, QSize> medidos;
  const auto achado = medidos.constFind(chave);
  if (achado != medidos.constEnd())
    return *achado;
  const QSize tamanho = Medida();
  // Keeps the store bounded: at 4096 entries it is emptied whole, and titles still in use are
  // simply measured once more.
  if (medidos.size() >= 4096)
    medidos.clear();
  medidos.insert(std::move(chave), tamanho);
  return tamanho;
}

}  // namespace

// A change of state or layout rebuilds the columns, a change of data rereads the rows, and a
// scroll or a changed field only refreshes the cells and moves the cursor. The lighter the event,
// the more of the view's state survives it.
class TQXSDBGrid::TGridLink : public TDataLink {
public:
  explicit TGridLink(TQXSDBGrid* Grid) : FGrid(Grid) {}

protected:
  void ActiveChanged() override { FGrid->LinkActive(); }
  void DataSetChanged() override { FGrid->DataSetChanged(); }
  void DataSetScrolled(int) override { FGrid->DataSetScrolled(); }
  void LayoutChanged() override { FGrid->LinkActive(); }
  void RecordChanged(TField*) override { FGrid->DataSetScrolled(); }
  void EditingChanged() override { FGrid->EditingChanged(); }

private:
  TQXSDBGrid* FGrid;
};

// Gives nullptr while the data set is closed, the name is empty or no such field exists; callers
// have to test for it.
TField* TColumn::Field() const
{
  TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
  if (!ds || !ds->Active() || FieldName.isEmpty())
    return nullptr;
  // every cell asks: the field found last is taken while the data set holds it at the same
  // place under the same name
  if (FFieldAt >= 0 && FFieldAt < ds->FieldCount()) {
    // The remembered pointer is only compared, not followed, so a field destroyed since then does
    // no harm. The name is read from the field the data set holds now.
    TField* f = ds->Fields(FFieldAt);
    if (f == FFieldFound && f->FieldName == FieldName)
      return f;
  }
  FFieldFound = ds->FindField(FieldName);
  // The place is remembered only when the name matches exactly. If FindField accepts a name spelt
  // otherwise, FFieldAt stays -1 and the next call searches again, since the test above would fail
  // anyway.
  FFieldAt = FFieldFound && FFieldFound->FieldName == FieldName ? FFieldFound->Index() : -1;
  return FFieldFound;
}

void TColumn::SetVisible(bool Value)
{
  FVisible = Value;
  if (FGrid)
    FGrid->LayColumn(Index());
}

// Searches the grid's list, because a column does not store its place and MoveColumn need not
// renumber anything. It is -1 for a column not yet in the list; LayColumn and MoveColumn both
// ignore that value.
int TColumn::Index() const
{
  if (FGrid)
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
      if (FGrid->Columns(i) == this)
        return i;
  return -1;
}

void TColumn::SetIndex(int Value)
{
  if (FGrid)
    FGrid->MoveColumn(Index(), Value);
}

// A Width above zero is a fixed width. Zero or less gives the column back to its title, which can
// then widen it but not narrow it.
void TColumn::SetWidth(int Value)
{
  Width = Value;
  if (FGrid)
    FGrid->LayColumn(Index());
}

TQXSDataSetModel::TQXSDataSetModel(TQXSDBGrid* Grid) : QAbstractTableModel(Grid), FGrid(Grid) {}

// FRows is the number of rows the view has been told of, not the number loaded. It changes only
// between the begin and end calls of a reset or an insertion, as Qt demands of a model.
int TQXSDataSetModel::rowCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : FRows; }

int TQXSDataSetModel::columnCount(const QModelIndex& Parent) const
{
  return Parent.isValid() ? 0 : FGrid->ColumnCount();
}

QVariant TQXSDataSetModel::data(const QModelIndex& Index, int Role) const
{
  if (Role != Qt::DisplayRole && Role != Qt::TextAlignmentRole)
    return QVariant();
  TDataSet* ds = FGrid->DataSet();
  // The data set may already hold fewer records than the view was told of, so the row is checked
  // against the loaded records.
  if (!ds || !ds->Active() || Index.row() >= ds->LoadedRecordCount())
    return QVariant();
  const TColumn* column = FGrid->Columns(Index.column());
  TField* f = column->Field();
  if (!f)
    return QVariant();
  if (Role == Qt::TextAlignmentRole) {
    const int h = f->Alignment == taRightJustify ? Qt::AlignRight
                  : f->Alignment == taCenter     ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
    return int(h | Qt::AlignVCenter);
  }
  // guarded as a slot is, without a guard made for every cell
  QString text;
  // Makes the fields read this row instead of the current record, without moving the cursor. It
  // has to be undone with -1 on every way out, or later reads of the fields would still see this
  // row.
  ds->SetDisplayRecord(Index.row());
  try {
    text = f->DisplayText();
    if (column->SimNao && !f->IsNull()) {
      const QString v = f->AsString().trimmed().toUpper();
      // For a SimNao column, "1", "T", "S" and "TRUE" in either case become Sim, and other values
      // Não. With the value " t " the trimmed, raised text is "T", so the cell shows Sim. A null
      // keeps the field's own text.
      text = v == u"1" || v == u"T" || v == u"S" || v == u"TRUE" ? QStringLiteral("Sim") : QStringLiteral("Não");
    }
  } catch (const EAbort&) {
  } catch (...) {
    ds->SetDisplayRecord(-1);
    // The error is reported only after the display record is put back, since the handler may run
    // code that reads the same data set.
    Application->HandleException(std::current_exception());
    return text;
  }
  ds->SetDisplayRecord(-1);
  return text;
}

int TQXSDataSetModel::LinhaMarcada() const
{
  TDataSet* ds = FGrid->DataSet();
  return ds && ds->Active() ? ds->CurrentRecordIndex() : -1;
}

QVariant TQXSDataSetModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
  if (Orientation == Qt::Vertical) {
    if (Role == Qt::DisplayRole && Section >= 0 && LinhaMarcada() == Section)
      return QStringLiteral("▶");
    // A null text, not an invalid value: rows carry no number, and a null title takes no margin
    // when it is measured.
    return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  }
  if (Section < 0 || Section >= FGrid->ColumnCount())
    return QVariant();
  const TColumnTitle& t = FGrid->Columns(Section)->Title;
  switch (Role) {
  case Qt::DisplayRole: return t.Caption;
  case Qt::FontRole: return t.Font;
  case Qt::ForegroundRole: return t.Color.isValid() ? QVariant(t.Color) : QVariant();
  default: return QVariant();
  }
}

Qt::ItemFlags TQXSDataSetModel::flags(const QModelIndex& Index) const
{
  Qt::ItemFlags f = QAbstractTableModel::flags(Index);
  if (Index.isValid() && FGrid->CanEditCell(Index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool TQXSDataSetModel::canFetchMore(const QModelIndex& Parent) const
{
  TDataSet* ds = FGrid->DataSet();
  if (Parent.isValid() || !ds || !ds->Active())
    return false;
  // True in two cases: records are loaded that the view has not heard of, or the data set has more
  // to read.
  return ds->LoadedRecordCount() > FRows || !ds->AllRecordsLoaded();
}

void TQXSDataSetModel::fetchMore(const QModelIndex& Parent)
{
  if (Parent.isValid())
    return;
  TDataSet* ds = FGrid->DataSet();
  if (!ds || !ds->Active())
    return;
  // Reads another batch only if the view already knows all that is loaded. If the data set got
  // ahead, say 80 loaded against 50 shown, announcing those 30 is enough.
  QX_GUARD({
    if (ds->LoadedRecordCount() <= FRows)
      ds->FetchMoreRecords();
  });
  RowsChanged();
}

void TQXSDataSetModel::Reset()
{
  beginResetModel();
  TDataSet* ds = FGrid->DataSet();
  FRows = ds && ds->Active() ? ds->LoadedRecordCount() : 0;
  endResetModel();
}

// Brings the view in line with the loaded records without losing selection or scroll position
// where it can. Going from 50 to 80 announces rows 50 to 79 as inserted. Fewer rows than before
// leads to a full reset, because nothing here tells which ones went.
void TQXSDataSetModel::RowsChanged()
{
  TDataSet* ds = FGrid->DataSet();
  const int n = ds && ds->Active() ? ds->LoadedRecordCount() : 0;
  if (n > FRows) {
    beginInsertRows(QModelIndex(), FRows, n - 1);
    FRows = n;
    endInsertRows();
  } else if (n < FRows) {
    Reset();
    return;
  }
  // The values of known rows may have changed as well, so all their cells are announced and not
  // just the new rows.
  if (FRows > 0)
    emit dataChanged(index(0, 0), index(FRows - 1, std::max(0, columnCount() - 1)));
  // The mark of the current record is a row title, so it moves only if the titles are announced
  // too.
  emit headerDataChanged(Qt::Vertical, 0, std::max(0, FRows - 1));
}

// Add must append exactly Count columns to the end of the grid's list, since the range is
// announced before it runs. With 3 columns and a Count of 2, sections 3 and 4 are announced.
void TQXSDataSetModel::AppendColumns(int Count, const std::function<void()>& Add)
{
  if (Count <= 0)
    return;
  const int at = columnCount();
  beginInsertColumns(QModelIndex(), at, at + Count - 1);
  Add();
  endInsertColumns();
}

// The grid listens to this signal and widens its columns through FitTitles, so a caption changed
// in code needs this call to be seen in full.
void TQXSDataSetModel::TitlesChanged()
{
  if (columnCount() > 0)
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

namespace {

// A plain click of a multi-select list keeps the view's own press handling out, and the view's
// double click waits for that press: the double click on a row is told from here.
class TDuploCliqueMultiplo : public QObject {
public:
  explicit TDuploCliqueMultiplo(TQXSDBGrid* Grid) : QObject(Grid), FGrid(Grid) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::MouseButtonDblClick || Watched != FGrid->viewport() || !FGrid->MultiSelect ||
        !FGrid->NewMultiSelect)
      return false;
    const auto* m = static_cast<QMouseEvent*>(Event);
    const QModelIndex i = FGrid->indexAt(m->position().toPoint());
    if (m->button() != Qt::LeftButton || (m->modifiers() & Qt::ControlModifier) || !i.isValid())
      return false;
    // The row becomes current first, which moves the data set to it, so whoever receives the
    // double click finds the record that was clicked. NoUpdate leaves the selected rows alone.
    FGrid->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    emit FGrid->doubleClicked(i);
    // Taking the event keeps the view from handling the same double click again.
    return true;
  }

private:
  TQXSDBGrid* FGrid;
};

}  // namespace

TQXSDBGrid::TQXSDBGrid(QWidget* Parent)
    : QTableView(Parent), FLink(std::make_unique<TGridLink>(this)), FModel(new TQXSDataSetModel(this))
{
  // Read before the header is replaced; it is the plain font that titles start with and return to
  // when their sort marks go.
  FTitleFont = horizontalHeader()->font();
  setHorizontalHeader(new TTitulosColunas(this));
  setVerticalHeader(new TTitulosLinhas(this));
  setModel(FModel);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSectionsMovable(true);
  // a title wider than its column loses its end, never its start
  horizontalHeader()->setTextElideMode(Qt::ElideRight);
  // a row is one line: a long text loses its end, it is not wrapped
  setWordWrap(false);
  connect(FModel, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation O) {
    if (O == Qt::Horizontal)
      FitTitles();
  });
  // Also fires for widths the grid sets itself; SectionResized tells them apart by FLayingOut.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          Guarded([this](int Section, int, int NewSize) { SectionResized(Section, NewSize); }));
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
          Guarded([this](int, int OldVisual, int NewVisual) { SectionMoved(OldVisual, NewVisual); }));
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, Guarded([this](int Section) {
            TitleClick(Section, QApplication::keyboardModifiers() & Qt::ControlModifier);
          }));
  // Without tracking, moves arrive only while a button is held, and OnMouseOverCell would miss
  // plain hovering.
  setMouseTracking(true);
  viewport()->installEventFilter(new TDuploCliqueMultiplo(this));
  FDelegate = NewGridDelegate(this);
  setItemDelegate(FDelegate);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // The selection model is made by setModel(), so these two connections have to come after it.
  connect(selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
          Guarded([this](const QModelIndex& Current, const QModelIndex&) { ColumnEnter(Current.column()); }));
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          Guarded([this](const QModelIndex& Current, const QModelIndex&) { CurrentRowChanged(Current); }));
}

// Cuts the link while the members still exist, since its callbacks use FModel and FColumns.
TQXSDBGrid::~TQXSDBGrid() { FLink->SetDataSource(nullptr); }

TDataSource* TQXSDBGrid::DataSource() const { return FLink->DataSource(); }

void TQXSDBGrid::SetDataSource(TDataSource* Value)
{
  FLink->SetDataSource(Value);
  LinkActive();
}

TDataSet* TQXSDBGrid::DataSet() const { return FLink->DataSet(); }

TDataLink* TQXSDBGrid::GridLink() const { return FLink.get(); }

TColumn* TQXSDBGrid::AddColumn(const QString& FieldName, const QString& Caption)
{
  AddColumns({{FieldName, Caption}});
  // The list holds pointers, so the column's address survives later additions and moves. The grid
  // keeps ownership, and the pointer ends with the column.
  return FColumns.back().get();
}

// The grid's other columns keep their sections: adding columns costs no more than the new
// columns' own layout.
void TQXSDBGrid::AddColumns(const QList<std::pair<QString, QString>>& Columns)
{
  if (Columns.isEmpty())
    return;
  // Default columns and explicit ones do not mix: the first explicit column drops the ones made
  // from the fields. FSortedColumns points into FColumns and must be emptied along with it.
  if (FDefaultColumns) {
    // the default columns go, and the sort marks they carried with them
    FSortedColumns.clear();
    FMarksShown = false;
    FDefaultColumns = false;
    if (!FColumns.empty()) {
      FColumns.clear();
      FModel->Reset();
    }
  }
  std::vector<std::unique_ptr<TColumn>> novas;
  for (const auto& [campo, titulo] : Columns) {
    auto c = std::make_unique<TColumn>();
    c->FGrid = this;
    c->FieldName = campo;
    // Without a title the field's name stands in until the field exists: a column "NOME" shows
    // NOME until TitleFromField gives it the field's label.
    c->Title.Caption = titulo.isEmpty() ? campo : titulo;
    c->FTitleFromField = titulo.isEmpty();
    c->Title.Font = FTitleFont;
    TitleFromField(c.get());
    novas.push_back(std::move(c));
  }
  const int primeira = ColumnCount();
  // The columns are built beforehand so that only the append happens between the model's begin and
  // end calls. Layout follows after, once the header has sections for them.
  FModel->AppendColumns(int(novas.size()), [&] {
    for (auto& c : novas)
      FColumns.push_back(std::move(c));
  });
  for (int i = primeira; i < ColumnCount(); ++i)
    LayColumn(i);
}

// To is the place the column ends up in, whichever way it moves. With A B C D, moving 1 to 3 takes
// out B and inserts it at 3, giving A C D B. A bad From is ignored, while To is brought into
// range.
void TQXSDBGrid::MoveColumn(int From, int To)
{
  const int n = ColumnCount();
  if (From < 0 || From >= n)
    return;
  To = std::clamp(To, 0, n - 1);
  if (From == To)
    return;
  auto c = std::move(FColumns[From]);
  FColumns.erase(FColumns.begin() + From);
  FColumns.insert(FColumns.begin() + To, std::move(c));
  // The reset makes the header size its sections anew. Without the flag those sizes would be
  // stored as widths chosen by the user; ApplyColumnLayout then restores the real ones from the
  // columns.
  const QScopedValueRollback laying(FLayingOut, true);
  FModel->Reset();
  ApplyColumnLayout();
}

void TQXSDBGrid::ApplyColumnLayout()
{
  for (int i = 0; i < ColumnCount(); ++i)
    LayColumn(i);
}

void TQXSDBGrid::LayColumn(int Index)
{
  // The header can know fewer sections than there are columns, as between BuildDefaultColumns and
  // the reset that follows it.
  if (Index < 0 || Index >= ColumnCount() || Index >= horizontalHeader()->count())
    return;
  const QScopedValueRollback laying(FLayingOut, true);
  const TColumn* c = FColumns[Index].get();
  if (isColumnHidden(Index) == c->Visible())
    setColumnHidden(Index, !c->Visible());
  // A hidden section reports a width of 0, but a size set on it is kept by the header and used
  // once the column is shown.
  if (c->Width > 0) {
    if (columnWidth(Index) != c->Width || !c->Visible())
      setColumnWidth(Index, c->Width);
  } else if (c->Visible()) {
    // Without a fixed width the column only grows to fit its title: if the title needs 90, a
    // column of 60 becomes 90 and one of 100 stays.
    const int need = TitleWidth(Index);
    if (columnWidth(Index) < need)
      setColumnWidth(Index, need);
  }
}

int TQXSDBGrid::TitleWidth(int Index)
{
  TColumn* c = FColumns[Index].get();
  // the header's sort arrows, once shown, take room beside every title
  const QHeaderView* titles = horizontalHeader();
  const bool sort = titles->isSortIndicatorShown();
  // Measuring is costly and asked for on each layout, so the column remembers its result with the
  // caption, fonts and sort arrow state it was made from. A difference in one of them measures
  // again.
  if (!c->FFitMeasured || c->FFitCaption != c->Title.Caption || c->FFitSortShown != sort ||
      c->FFitTitleFont != c->Title.Font || c->FFitHeaderFont != titles->font()) {
    c->FFitWidth = titles->sectionSizeHint(Index);
    c->FFitMeasured = true;
    c->FFitCaption = c->Title.Caption;
    c->FFitTitleFont = c->Title.Font;
    c->FFitHeaderFont = titles->font();
    c->FFitSortShown = sort;
  }
  return c->FFitWidth;
}

// Runs when titles change, mainly as sort marks lengthen them. Hidden columns and those with a
// fixed Width are passed over, so a width dragged by the user is kept even if the mark does not
// fit.
void TQXSDBGrid::FitTitles()
{
  const QScopedValueRollback laying(FLayingOut, true);
  for (int i = 0; i < ColumnCount() && i < horizontalHeader()->count(); ++i) {
    if (FColumns[i]->Width > 0 || isColumnHidden(i))
      continue;
    const int need = TitleWidth(i);
    if (columnWidth(i) < need)
      setColumnWidth(i, need);
  }
}

void TQXSDBGrid::SectionResized(int Section, int NewSize)
{
  // Only sizes that come from outside the grid's own layout may become a fixed Width. Hiding a
  // section reports size 0, which would otherwise erase the width.
  if (FLayingOut || NewSize <= 0 || Section < 0 || Section >= ColumnCount() || isColumnHidden(Section))
    return;
  FColumns[Section]->Width = NewSize;
}

// A title dragged to another place: the header's order goes back to the columns' order and
// the column itself moves, so column N is always section N.
void TQXSDBGrid::SectionMoved(int OldVisual, int NewVisual)
{
  if (FLayingOut)
    return;
  {
    // Dragging title 0 to place 2 first moves the section back from 2 to 0, then calls
    // MoveColumn(0, 2). The flag and the blocker keep the way back from being taken for another
    // drag; both end before MoveColumn starts.
    const QScopedValueRollback laying(FLayingOut, true);
    const QSignalBlocker block(horizontalHeader());
    horizontalHeader()->moveSection(NewVisual, OldVisual);
  }
  MoveColumn(OldVisual, NewVisual);
}

// Replaces the columns without telling the model, so the caller must reset it before the view asks
// for anything, as LinkActive does.
void TQXSDBGrid::BuildDefaultColumns()
{
  FColumns.clear();
  FSortedColumns.clear();
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (!f->Visible)
      continue;
    auto c = std::make_unique<TColumn>();
    c->FGrid = this;
    c->FieldName = f->FieldName;
    c->Title.Caption = f->DisplayName();
    c->Title.Font = FTitleFont;
    FColumns.push_back(std::move(c));
  }
}

// A column added without a title takes its field's label when the field first exists,
// unless the code has titled it meanwhile.
void TQXSDBGrid::TitlesFromFields()
{
  for (const auto& c : FColumns)
    TitleFromField(c.get());
}

void TQXSDBGrid::TitleFromField(TColumn* Column)
{
  if (!Column->FTitleFromField)
    return;
  TField* f = Column->Field();
  if (!f)
    return;
  // Cleared once a field is found, so the label is taken a single time and later captions set in
  // code are not overwritten. A caption that no longer equals the field name was set by code and
  // stays.
  Column->FTitleFromField = false;
  if (Column->Title.Caption == Column->FieldName)
    Column->Title.Caption = f->DisplayName();
}

// The order matters. Titles are taken from the fields before the sort marks are added, because a
// marked caption would no longer equal the field name. The reset comes before the layout, which
// needs the sections, and the cursor is placed last, when the rows exist.
void TQXSDBGrid::LinkActive()
{
  if (FDefaultColumns) {
    FMarksShown = false;
    BuildDefaultColumns();
  }
  TitlesFromFields();
  FModel->Reset();
  ApplyColumnLayout();
  if (FSortColumns && !FMarksShown)
    MostraOrdenacao(true);
  DataSetScrolled();
}

void TQXSDBGrid::DataSetChanged()
{
  // the rows are read again; the cursor stays in its column
  const int col = currentIndex().column();
  FModel->Reset();
  ApplyColumnLayout();
  TDataSet* ds = DataSet();
  const int row = ds && ds->Active() ? ds->CurrentRecordIndex() : -1;
  // Column 0 needs nothing here, as DataSetScrolled falls back to it after a reset. For the others
  // the old column was read before the reset, which clears the current index.
  if (col > 0 && col < ColumnCount() && row >= 0 && row < FModel->rowCount()) {
    // Keeps CurrentRowChanged from sending this move back to the data set, which is already on the
    // record.
    const QScopedValueRollback setting(FSyncing, true);
    selectionModel()->setCurrentIndex(FModel->index(row, col),
                                      MultiSelect && NewMultiSelect
                                          ? QItemSelectionModel::NoUpdate
                                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  DataSetScrolled();
}

void TQXSDBGrid::DataSetScrolled()
{
  FModel->RowsChanged();
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return;
  const int row = ds->CurrentRecordIndex();
  // Nothing to do without a current record, for a record the view does not show, or when the
  // cursor is already there, as after a move that began in the grid.
  if (row < 0 || row >= FModel->rowCount() || currentIndex().row() == row)
    return;
  const QScopedValueRollback setting(FSyncing, true);
  const int col = std::max(0, currentIndex().column());
  selectionModel()->setCurrentIndex(FModel->index(row, col),
                                    MultiSelect && NewMultiSelect
                                        ? QItemSelectionModel::NoUpdate
                                        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TQXSDBGrid::updateGeometries()
{
  // A hidden grid may be reset many times while it is filled; the work is done once, in showEvent.
  if (!isVisible()) {
    FGeometriesPending = true;
    return;
  }
  FGeometriesPending = false;
  QTableView::updateGeometries();
  // the view's own check looks at the first column, which a list may hide
  if (FFetchPosted || FModel->rowCount() == 0 || !FModel->canFetchMore(QModelIndex()))
    return;
  // Fetching inserts rows, and that calls updateGeometries again, so it is posted rather than run
  // from inside it. The flag allows one waiting fetch at a time.
  FFetchPosted = true;
  QMetaObject::invokeMethod(this, Guarded([this] { FetchForScreen(); }), Qt::QueuedConnection);
}

void TQXSDBGrid::showEvent(QShowEvent* Event)
{
  // The widget already counts as visible when this event arrives, so the call does not put itself
  // off again.
  if (FGeometriesPending)
    updateGeometries();
  QTableView::showEvent(Event);
}

namespace {
// Counts the paints in which the grid filled its lines itself, read through
// GradesDeLinhasPreenchidas.
int LinhasPreenchidas = 0;
}  // namespace

int GradesDeLinhasPreenchidas() { return LinhasPreenchidas; }

void TQXSDBGrid::paintEvent(QPaintEvent* Event)
{
  QColor cor;
  if (!FillsGridLines(cor)) {
    QTableView::paintEvent(Event);
    return;
  }
  // the view draws its cells without the lines, leaving their room, and the lines are filled
  // after them, as the view strokes them after the cells; the style is set back without a
  // repaint
  QWidget* v = viewport();
  const bool parado = v->testAttribute(Qt::WA_UpdatesDisabled);
  const auto estilo = [&](Qt::PenStyle Estilo) {
    // setGridStyle() asks for a repaint; with updates off that request is dropped. Otherwise each
    // paint would call for the next one without end. The attribute then returns to the state it
    // had before.
    v->setAttribute(Qt::WA_UpdatesDisabled, true);
    setGridStyle(Estilo);
    v->setAttribute(Qt::WA_UpdatesDisabled, parado);
  };
  estilo(Qt::NoPen);
  QTableView::paintEvent(Event);
  estilo(Qt::SolidLine);
  FillGridLines(Event->region(), cor);
  ++LinhasPreenchidas;
}

// The grid lays no spans, which the view would keep its lines off.
bool TQXSDBGrid::FillsGridLines(QColor& Color)
{
  // Tells whether filled one-pixel rectangles give the same picture as Qt's stroked lines.
  // Whatever casts doubt on that, such as another pen, right-to-left layout, a column drag or a
  // foreign delegate, leaves the painting to Qt.
  if (!showGrid() || gridStyle() != Qt::SolidLine || isRightToLeft() || state() == DraggingState ||
      itemDelegate() != FDelegate || !model())
    return false;
  QStyleOptionViewItem opcao;
  initViewItemOption(&opcao);
  if (style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &opcao, this))
    return false;
  Color = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opcao, this)));
  // Where a row line crosses a column line the pixel is filled twice, which shows no difference
  // only with an opaque colour.
  if (Color.alpha() != 255)
    return false;
  for (int c = 0; c < model()->columnCount(); ++c)
    if (itemDelegateForColumn(c))
      return false;
  const int primeira = std::max(verticalHeader()->visualIndexAt(0), 0);
  // Gives -1 when the rows end above the bottom of the viewport; the last row is then the last one
  // to check.
  int ultima = verticalHeader()->visualIndexAt(verticalHeader()->height());
  if (ultima < 0)
    ultima = verticalHeader()->count() - 1;
  for (int r = primeira; r <= ultima; ++r)
    if (itemDelegateForRow(verticalHeader()->logicalIndex(r)))
      return false;
  // Opened only to look at the device and its transform. It ends with this method, which it must,
  // because the view opens its own painter on the viewport right after. Scaling or a shift by part
  // of a pixel would make strokes and fills cover different pixels.
  QPainter p(viewport());
  const QTransform& m = p.deviceTransform();
  return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster && p.device()->devicePixelRatio() == 1 &&
         p.opacity() == 1 && p.compositionMode() == QPainter::CompositionMode_SourceOver &&
         !(p.renderHints() & QPainter::Antialiasing) && m.type() <= QTransform::TxTranslate &&
         m.dx() == qRound(m.dx()) && m.dy() == qRound(m.dy());
}

void TQXSDBGrid::FillGridLines(const QRegion& Region, const QColor& Color)
{
  QHeaderView* colunas = horizontalHeader();
  QHeaderView* linhas = verticalHeader();
  if (colunas->count() == 0 || linhas->count() == 0)
    return;
  // where the view strokes them: the last pixel row of each row and column, across each dirty
  // rectangle as far as the cells go
  const int x = colunas->length() - colunas->offset() - 1;
  const int y = linhas->length() - linhas->offset() - 1;
  QPainter p(viewport());
  for (QRect area : Region) {
    area.setBottom(std::min(area.bottom(), y));
    area.setRight(std::min(area.right(), x));
    if (!area.isValid())
      continue;
    int esquerda = colunas->visualIndexAt(area.left());
    int direita = colunas->visualIndexAt(area.right());
    // No section was found at the edge, so the range is opened to the first or last column; the
    // same is done for the last row below.
    if (esquerda == -1)
      esquerda = 0;
    if (direita == -1)
      direita = colunas->count() - 1;
    int fim = linhas->visualIndexAt(area.bottom());
    if (fim == -1)
      fim = linhas->count() - 1;
    const int inicio = linhas->visualIndexAt(area.top());
    // No row lies at the top of this area, so it has no lines to draw.
    if (inicio == -1 || inicio > fim)
      continue;
    for (int k = inicio; k <= fim; ++k) {
      const int r = linhas->logicalIndex(k);
      if (linhas->isSectionHidden(r))
        continue;
      // A row that starts at 40 and is 20 high has its line at 59, inside the row, in the room the
      // view left free.
      const int ly = rowViewportPosition(r) + rowHeight(r) - 1;
      // A QRect made from two corners includes both, so equal y values give a rectangle one pixel
      // high.
      p.fillRect(QRect(QPoint(area.left(), ly), QPoint(area.right(), ly)), Color);
    }
    for (int k = esquerda; k <= direita; ++k) {
      const int c = colunas->logicalIndex(k);
      if (colunas->isSectionHidden(c))
        continue;
      const int lx = columnViewportPosition(c) + columnWidth(c) - 1;
      p.fillRect(QRect(QPoint(lx, area.top()), QPoint(lx, area.bottom())), Color);
    }
  }
}

void TQXSDBGrid::FetchForScreen()
{
  // Cleared first, so that the rows inserted below can post the next fetch. Batches follow one
  // another this way until the screen is full or the data set ends.
  FFetchPosted = false;
  const int rows = FModel->rowCount();
  // Checked again because the data set may have been closed or filled between posting and running.
  if (rows == 0 || !FModel->canFetchMore(QModelIndex()))
    return;
  // Ten rows of 20 from the top end at 200; in a viewport of 300 there is room left and another
  // batch is read. A last row below the viewport, or scrolled off above it, reads nothing.
  const int bottom = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
  if (bottom >= 0 && bottom < viewport()->height())
    FModel->fetchMore(QModelIndex());
}

void TQXSDBGrid::CurrentRowChanged(const QModelIndex& Current)
{
  TDataSet* ds = DataSet();
  if (FSyncing || !Current.isValid() || !ds || !ds->Active())
    return;
  // The move is relative: with the record at 4 and a click on row 7, the data set moves by 3.
  const int distance = Current.row() - ds->CurrentRecordIndex();
  if (distance == 0)
    return;
  try {
    ds->MoveBy(distance);
  } catch (...) {
    // The move was refused: the current row goes back to the data set's record.
    DataSetScrolled();
    throw;
  }
}

// Gives row numbers in ascending order, since selectedRows() promises none. They are places in the
// loaded rows and lose their meaning once the data set is sorted or reread.
QList<int> TQXSDBGrid::SelectedRows() const
{
  QList<int> out;
  for (const QModelIndex& i : selectionModel()->selectedRows())
    out << i.row();
  std::sort(out.begin(), out.end());
  return out;
}

void TQXSDBGrid::SetSortColumns(bool Value)
{
  FSortColumns = Value;
  if (Value && !FMarksShown)
    MostraOrdenacao(true);
}

void TQXSDBGrid::Loaded()
{
  ComponentState &= ~TQXSComponentState(csLoading);
  // If the data set is still closed, CanSort refuses and nothing is marked; LinkActive then does
  // it when the data set opens.
  if (FSortColumns && !FMarksShown)
    MostraOrdenacao(true);
}

QString TQXSDBGrid::ComponentID()
{
  QString id;
  if (OnComponentID)
    OnComponentID(this, id);
  else {
    // the form that holds the grid: an MDI child's window is the main form
    QWidget* form = parentWidget();
    while (form && !qobject_cast<TForm*>(form))
      form = form->parentWidget();
    // A grid "Grid1" on a form "FClientes" gives "FClientes.Grid1". Without a form above it the
    // result is ".Grid1".
    id = (form ? form->objectName() : QString()) + u'.' + objectName();
  }
  return id;
}

// The three kinds of data set accepted here are those that GetSortText and SetSortText know how to
// read and write.
bool TQXSDBGrid::CanSort() const
{
  if ((ComponentState & csDesigning) || !FSortColumns)
    return false;
  TDataSet* ds = DataSet();
  if (!ds || !ds->Active())
    return false;
  return qobject_cast<TTable*>(ds) || qobject_cast<TQXSQuery*>(ds) || qobject_cast<TQXSClientDataSet*>(ds);
}

QString TQXSDBGrid::GetSortText() const
{
  TDataSet* ds = DataSet();
  QString s;
  if (auto* t = qobject_cast<TTable*>(ds))
    s = t->IndexFieldNames();
  else if (qobject_cast<TQXSQuery*>(ds))
    GetSQLOrderBy(ds, s);
  else if (auto* c = qobject_cast<TQXSClientDataSet*>(ds))
    s = c->IndexFieldNames();
  // Repeated until nothing is left, because a single pass removes only one space beside each
  // semicolon. "Nome  ; Idade desc" ends as "NOME;IDADE DESC", the form the comparisons in
  // FindSortItem rely on.
  while (s.contains(QLatin1String(" ;")) || s.contains(QLatin1String("; "))) {
    s.replace(QLatin1String(" ;"), QLatin1String(";"));
    s.replace(QLatin1String("; "), QLatin1String(";"));
  }
  return s.trimmed().toUpper();
}

void TQXSDBGrid::SetSortText(const QString& Value)
{
  TDataSet* ds = DataSet();
  if (auto* t = qobject_cast<TTable*>(ds))
    t->SetIndexFieldNames(Value);
  else if (qobject_cast<TQXSQuery*>(ds))
    SetSQLOrderBy(ds, Value);
  else if (auto* c = qobject_cast<TQXSClientDataSet*>(ds))
    c->SetIndexFieldNames(Value);
  if (ds && ds->Filtered())
    ds->SetFiltered(true);
}

namespace {
// "T.NOME" gives "NOME". Without a dot indexOf gives -1, the start becomes 0 and the whole text is
// returned.
QString AfterFirstDot(const QString& S) { return S.mid(S.indexOf(u'.') + 1); }
}  // namespace

// Gives the name under which a field stands in the sort text, in capitals to match GetSortText. An
// empty result means the field cannot be sorted by, and TitleClick then leaves the order alone.
QString TQXSDBGrid::SortItemName(TField* Field) const
{
  TDataSet* ds = DataSet();
  TField* f = Field;
  if (f->Calculated()) {
    QString origin = f->Origin;
    // A calculated field is sorted by the field it comes from: "DB.T.NOME" is cut to "T.NOME", and
    // "NOME" is then looked up in the data set.
    if (origin.count(u'.') == 2)
      origin = AfterFirstDot(origin);
    f = origin.isEmpty() ? nullptr : ds->FindField(AfterFirstDot(origin));
    if (!f)
      return QString();
  }
  QString item;
  if (auto* q = qobject_cast<TQuery*>(ds)) {
    const QString list = GetSortText();
    // Keeps the list in one form: if it is empty or already uses numbers, the new item is a field
    // number too, otherwise a name.
    if (!q->RequestLive && (list.isEmpty() || list.at(0).isDigit()))
      item = QString::number(f->FieldNo());
    else
      item = f->Origin;
  }
  if (item.isEmpty())
    item = f->FullName();
  if (item.count(u'.') >= 2)
    item = AfterFirstDot(item);
  return item.toUpper();
}

int TQXSDBGrid::FindSortItem(const QString& Item, const QString& List)
{
  // The added semicolons make only whole entries match, so NOME is not found inside NOMEPAI. They
  // also make the result count from 1: NOME in "IDADE;NOME DESC" gives 7, and 0 means absent.
  const QString l = u';' + List + u';';
  qsizetype p = l.indexOf(u';' + Item + u';');
  if (p < 0)
    p = l.indexOf(u';' + Item + QLatin1String(" ASC;"));
  if (p < 0)
    p = l.indexOf(u';' + Item + QLatin1String(" DESC;"));
  return p < 0 ? 0 : int(p) + 1;
}

// Moves one item to its next direction. On its own, "NOME" becomes "NOME DESC", then "NOME ASC",
// then "NOME DESC" again. Beside others a descending item leaves the list, so "A;NOME DESC"
// becomes "A". An item not in the list changes nothing.
QString TQXSDBGrid::ToggleSortDirection(const QString& Item, const QString& List)
{
  QString list = List;
  const int start = FindSortItem(Item, list) - 1;
  if (start < 0)
    return list;
  qsizetype end = list.indexOf(u';', start);
  if (end < 0)
    end = list.size();
  const QString seg = list.mid(start, end - start);
  if (!seg.contains(QLatin1String(" DESC")) && !seg.contains(QLatin1String(" ASC"))) {
    list.insert(start + Item.size(), QLatin1String(" DESC"));
  } else if (seg.contains(QLatin1String(" ASC"))) {
    const qsizetype i = list.indexOf(Item + QLatin1String(" ASC"));
    list.replace(i, Item.size() + 4, Item + QLatin1String(" DESC"));
  } else {
    // Takes the semicolon after the item as well. For the last item there is none, and the one
    // before it is left over, to be cut off below.
    list.remove(start, seg.size() + 1);
    if (list.startsWith(u';'))
      list.remove(0, 1);
    if (list.endsWith(u';'))
      list.chop(1);
    if (list.trimmed().isEmpty())
      list = Item + QLatin1String(" ASC");
  }
  return list;
}

// Ignores case because names from the sort text come in capitals.
TColumn* GetColumnByFieldName(TQXSDBGrid* Grid, const QString& Name)
{
  for (int i = 0; i < Grid->ColumnCount(); ++i)
    if (Grid->Columns(i)->FieldName.compare(Name, Qt::CaseInsensitive) == 0)
      return Grid->Columns(i);
  return nullptr;
}

TColumn* TQXSDBGrid::FindSortColumn(const QString& Item) const
{
  TColumn* found = nullptr;
  // An entry that starts with a digit is a field number, otherwise a field name.
  if (!Item.isEmpty() && Item.at(0).isDigit()) {
    const int n = Item.section(u' ', 0, 0).toInt();
    for (const auto& c : FColumns)
      if (TField* f = c->Field(); f && f->FieldNo() == n) {
        found = c.get();
        break;
      }
  } else {
    QString name = Item;
    if (qobject_cast<TQuery*>(DataSet()))
      name = AfterFirstDot(name);
    found = GetColumnByFieldName(const_cast<TQXSDBGrid*>(this), name);
  }
  // A calculated column is sorted under its origin's name, so when no column bears the name
  // itself, the origins of the calculated columns are searched.
  if (!found)
    for (const auto& c : FColumns)
      if (TField* f = c->Field(); f && f->Calculated() && AfterFirstDot(f->Origin) == Item)
        found = c.get();
  return found;
}

void TQXSDBGrid::ParseSortColumns(const QString& List)
{
  FSortedColumns.clear();
  // Splitting an empty text would still give one empty entry.
  if (List.isEmpty())
    return;
  // An entry without a column is kept as a null pointer, so those who walk this list must test for
  // it.
  for (const QString& item : List.split(u';'))
    FSortedColumns.append(FindSortColumn(item.section(u' ', 0, 0)));
}

bool TQXSDBGrid::IsDescending(TColumn* Column) const
{
  const QString list = GetSortText();
  QString name = Column->FieldName;
  // A list of field numbers, such as "3 DESC", holds no names, so the column is looked for by its
  // number.
  if (!list.isEmpty() && list.at(0).isDigit())
    if (TField* f = Column->Field())
      name = QString::number(f->FieldNo());
  return (u';' + list).toUpper().contains(u';' + name.toUpper() + QLatin1String(" DESC")) ||
         list.contains(u'.' + name + QLatin1String(" DESC"));
}

// Does nothing while the data set cannot be sorted, and FMarksShown then stays as it was. For
// "NOME;IDADE DESC" the titles become "Nome (1) " and "Idade (2-)", numbered by rank among the
// sorted columns that the grid has.
void TQXSDBGrid::MostraOrdenacao(bool Show)
{
  if (!CanSort())
    return;
  if (Show) {
    if (FMarksShown)
      MostraOrdenacao(false);  // shown again, not twice
    ParseSortColumns(GetSortText());
    int n = 0;
    for (TColumn* c : FSortedColumns) {
      if (!c)
        continue;
      ++n;
      c->Title.Color = QColor(Qt::red);
      c->Title.Caption = IsDescending(c) ? QStringLiteral("%1 (%2-)").arg(c->Title.Caption).arg(n)
                                         : QStringLiteral("%1 (%2) ").arg(c->Title.Caption).arg(n);
    }
  } else {
    for (TColumn* c : FSortedColumns) {
      if (!c)
        continue;
      c->Title.Font = FTitleFont;
      c->Title.Color = QColor();
      // Takes off the mark and the space before it: in "Nome (1) " the bracket is at 5, and the
      // first 4 characters are kept.
      const qsizetype p = c->Title.Caption.indexOf(u'(');
      if (p >= 0)
        c->Title.Caption = c->Title.Caption.left(std::max<qsizetype>(p - 1, 0));
    }
  }
  FMarksShown = Show;
  FModel->TitlesChanged();
}

void TQXSDBGrid::TitleClick(int ColumnIndex, bool Ctrl)
{
  if (ColumnIndex < 0 || ColumnIndex >= ColumnCount())
    return;
  TColumn* column = FColumns.at(ColumnIndex).get();
  TField* field = column->Field();
  // Fields that have no order of their own in the data set only report the click.
  if (!CanSort() || !field || field->FieldKind == fkLookup || field->FieldKind == fkInternalCalc ||
      field->FieldKind == fkAggregate) {
    if (OnTitleClick)
      OnTitleClick(column);
    return;
  }
  TDataSet* ds = DataSet();
  QString list = GetSortText();
  // The fields that tie a detail to its master must stay at the front of the index. They are kept
  // ahead of the clicked item, and a click on one of them changes nothing.
  const QString link = qobject_cast<TQuery*>(ds) ? QString() : GetDetailLinkFieldNames(ds);
  const QString item = SortItemName(field);
  if (item.isEmpty())
    return;
  const int type = int(field->DataType);
  if ((type >= ftBytes && type <= ftFixedChar) || (type >= 26 && type <= 29))
    return;
  if (!link.isEmpty() && link.contains(item))
    return;
  // Where a direction cannot be given, a second Ctrl+click takes the item out of the order instead
  // of turning it round.
  const bool reversible =
      qobject_cast<TQXSQuery*>(ds) || (qobject_cast<TQXSClientDataSet*>(ds) && field->Origin.isEmpty());
  const int position = FindSortItem(item, list);
  if (!Ctrl) {
    // A plain click sorts by this column alone. With "NOME;IDADE" in force, a click on IDADE gives
    // "IDADE", and another click, where reversing is possible, gives "IDADE DESC".
    if (position > 0 && !list.contains(u';') && reversible)
      list = ToggleSortDirection(item, list);
    else
      list = link.isEmpty() ? item : link + u';' + item;
  } else if (position > 0 && reversible) {
    list = ToggleSortDirection(item, list);
  } else if (position > 0) {
    // The position counts from 1. From "A;NOME", taking out NOME leaves "A;" and the last
    // semicolon is cut; from "NOME;A" it leaves ";A" and the first one goes.
    list.remove(position - 1, item.size());
    if (position - 1 >= list.size())
      list.chop(1);
    else
      list.remove(position - 1, 1);
  } else {
    // Ctrl adds the column behind those already sorted, as the next lesser key.
    list = list.isEmpty() ? item : list + u';' + item;
  }
  // Selected rows are kept by place, and after sorting the same places hold other records.
  if (MultiSelect && NewMultiSelect)
    selectionModel()->clearSelection();
  // Goes before the new order is set, while FSortedColumns still names the marked columns; setting
  // the order may reopen the data set and rebuild them.
  MostraOrdenacao(false);
  try {
    if (BeforeSort)
      BeforeSort(this);
    SetSortText(list);
    if (AfterSort)
      AfterSort(this);
  } catch (...) {
    // The marks are read again from the data set, so after a failure they show the order really in
    // force.
    if (!FMarksShown)
      MostraOrdenacao(true);
    throw;
  }
  if (!FMarksShown)  // a reopened dataset may have shown them already
    MostraOrdenacao(true);
  if (OnTitleClick)
    OnTitleClick(column);
}

// The grid's own keys are tried in turn, and the first that applies sets handled; what is left
// goes to QTableView. RunKeyDown comes before all of them.
void TQXSDBGrid::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    TDataSet* ds = DataSet();
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    int key = Event->key();
    if (RunKeyDown(key, Event->modifiers())) {
      handled = true;
      return;
    }
    if (key == Qt::Key_Escape && ds && FLink->Active() && (ds->State() == dsEdit || ds->State() == dsInsert)) {
      handled = true;
      ds->Cancel();
      return;
    }
    if (!RowSelect && !ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
      handled = true;
      MoveToColumn(NextVisibleColumn(SelectedIndex(), key == Qt::Key_Right ? 1 : -1));
      return;
    }
    if (Editing && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && ds && ds->Active()) {
      // Tab walks the row's columns, then goes on to the next row
      handled = true;
      // Shift+Tab reaches Qt as Key_Backtab, so both that key and a Tab with Shift step backwards.
      const int step = key == Qt::Key_Tab && !(Event->modifiers() & Qt::ShiftModifier) ? 1 : -1;
      const int next = NextVisibleColumn(SelectedIndex(), step);
      if (next >= 0) {
        MoveToColumn(next);
      } else if (LeaveCell(QModelIndex())) {
        ds->MoveBy(step);
        // Starts from just outside the row, at -1 or ColumnCount(), so the search for a visible
        // column finds the first one going forward and the last one going back.
        SetCurrentColumn(NextVisibleColumn(step > 0 ? -1 : ColumnCount(), step));
      }
      return;
    }
    if (ctrl && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
      handled = true;
      if (ds && FLink->Active()) {
        const TDataSetState s = ds->State();
        if (s == dsEdit || s == dsInsert || s == dsSetKey)
          ds->Post();
      }
      return;
    }
    if (RowSelect && (Event->key() == Qt::Key_Left || Event->key() == Qt::Key_Right)) {
      handled = true;
      ScrollColumns(Event->key() == Qt::Key_Right ? 1 : -1);
      return;
    }
    if (MultiSelect && NewMultiSelect && ds && ds->Active()) {
      // Moves that leave the selection as it is.
      const int page = VisibleRowCount();
      // Taken as handled unless the default case below says otherwise.
      handled = true;
      switch (Event->key()) {
      case Qt::Key_Space:
        selectionModel()->select(FModel->index(ds->CurrentRecordIndex(), 0),
                                 QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        break;
      case Qt::Key_PageUp: ds->MoveBy(-page); break;
      case Qt::Key_PageDown: ds->MoveBy(page); break;
      // Scrolls rather than First/Last: a data set change rebuilds the rows and drops the selection.
      case Qt::Key_Home: ds->MoveBy(-std::max(0, ds->CurrentRecordIndex())); break;
      // The current place is subtracted so that place plus distance cannot pass the largest int:
      // from record 40 the sum is exactly that limit.
      case Qt::Key_End: ds->MoveBy(std::numeric_limits<int>::max() - std::max(0, ds->CurrentRecordIndex())); break;
      // With Ctrl it moves a page less one row, so a row of the old page stays in sight, and at
      // least one row in a very low grid.
      case Qt::Key_Up: ds->MoveBy(ctrl ? -std::max(1, page - 1) : -1); break;
      case Qt::Key_Down: ds->MoveBy(ctrl ? std::max(1, page - 1) : 1); break;
      default: handled = false; break;
      }
    }
  });
  if (handled) {
    Event->accept();
    return;
  }
  TDataSet* ds = DataSet();
  // Noted before the view handles the key, because moving past the end there can make the data set
  // start a new record.
  const bool inserting = ds && ds->State() == dsInsert;
  // Ctrl+End goes to the last record, not to the last one read so far
  if (Event->key() == Qt::Key_End && (Event->modifiers() & Qt::ControlModifier) && ds && ds->Active() &&
      ds->State() == dsBrowse && !ds->AllRecordsLoaded())
    ds->Last();
  QTableView::keyPressEvent(Event);
  // A record that began with this key is entered from its first column, not from the column the
  // cursor was in.
  if (ds && !inserting && ds->State() == dsInsert && ColumnCount() > 0)
    selectionModel()->setCurrentIndex(FModel->index(ds->CurrentRecordIndex(), 0), QItemSelectionModel::NoUpdate);
}

int TQXSDBGrid::LeftCol() const
{
  const int c = columnAt(0);
  return c < 0 ? 0 : c;
}

int TQXSDBGrid::VisibleRowCount() const
{
  // Without rows the height of row 0 is 0, and the header's default is used. The result is at
  // least 1, so a page move always moves: 305 pixels with rows of 20 give 15.
  const int h = rowHeight(0) > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
  return std::max(1, viewport()->height() / std::max(1, h));
}

// Only the sign of Distance counts: the view moves one column a call. To the right it stops once
// the last column is in full sight.
void TQXSDBGrid::ScrollColumns(int Distance)
{
  const int count = ColumnCount();
  if (count == 0)
    return;
  const int left = LeftCol();
  int target = left;
  if (Distance > 0) {
    const int last = count - 1;
    const bool lastShown = columnViewportPosition(last) + columnWidth(last) <= viewport()->width();
    if (left < last && !lastShown)
      target = left + 1;
  } else if (left > 0) {
    target = left - 1;
  }
  if (target == left)
    return;
  // The scroll bar counts columns in one mode and pixels in the other, so the target has to be
  // given in the matching unit.
  if (horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
    horizontalScrollBar()->setValue(target);
  else
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(target));
}

// ===========================================================================
// Grid mouse

void TQXSDBGrid::mousePressEvent(QMouseEvent* Event)
{
  // Set on each press, so a change of MultiSelect takes effect at the next click.
  setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  // LeaveCell may refuse to let go of the cell being edited; the click is then dropped and the
  // cursor stays.
  if (const QModelIndex at = indexAt(Event->position().toPoint()); at.isValid() && !LeaveCell(at))
    return;
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  if (MultiSelect && NewMultiSelect && !ctrl && Event->type() != QEvent::MouseButtonDblClick) {
    const QModelIndex i = indexAt(Event->position().toPoint());
    if (!i.isValid())
      return;  // outside every cell
    // A plain click moves to the row and leaves every selection as it was.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    return;
  }
  if (MultiSelect && NewMultiSelect && ctrl) {
    const QModelIndex i = indexAt(Event->position().toPoint());
    if (i.isValid())
      selectionModel()->setCurrentIndex(i, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    return;
  }
  QTableView::mousePressEvent(Event);
}

void TQXSDBGrid::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->position().y() >= 0)
    QTableView::mouseReleaseEvent(Event);
}

void TQXSDBGrid::mouseMoveEvent(QMouseEvent* Event)
{
  QTableView::mouseMoveEvent(Event);
  if (!OnMouseOverCell)
    return;
  const QModelIndex i = indexAt(Event->position().toPoint());
  const QPoint cell = i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
  // The handler is called once for each cell entered and not for each pixel. Outside the cells the
  // place is (-1, -1), so leaving them is reported once, with a null field.
  if (cell == FLastCell)
    return;
  FLastCell = cell;
  QX_GUARD({
    if (!i.isValid()) {
      OnMouseOverCell(this, nullptr);
      return;
    }
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
      return;
    ds->SetDisplayRecord(i.row());
    try {
      // The field reads the row under the mouse while the handler runs, though the current record
      // has not moved. Both ways out set the display record back.
      OnMouseOverCell(this, Columns(i.column())->Field());
    } catch (...) {
      ds->SetDisplayRecord(-1);
      throw;
    }
    ds->SetDisplayRecord(-1);
  });
}

void TQXSDBGrid::ColumnEnter(int Column)
{
  if (Column < 0 || Column >= ColumnCount())
    return;
  if (OnColEnter)
    OnColEnter(this);
  TField* f = Columns(Column)->Field();
  // A lookup query is opened afresh on entering its column, so its list shows the table as it is
  // now. A lookup data set of another kind, a missing one or a query without a base table is left
  // as it is.
  if (f && f->FieldKind == fkLookup)
    if (auto* q = qobject_cast<TQXSQuery*>(f->LookupDataSet.data()); q && q->BaseTable())
      ReopenDataSet(q);
}
