/*
 * Loads records into a pivot cube and answers the grid's questions about headings, totals and cell
 * values. FetchData and LoadData end in LoadRows, which folds the rows into a store with one cell
 * per combination of dimension members. Pivot turns the store, the field layout and the items'
 * visibility into row and column trees with their totals, and the reading methods work from that
 * cached result. Changes to fields and items drop the cache through Invalidate; a change of
 * function reads the database again only when the store lacks the figures it needs.
 */
#include "DCube.h"
#include "DCubeStore.h"
#include "QXSADO.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Items and fields

void TDCubeItem::SetText(const QString& Value)
{
  // Only the shown text changes; FName stays, and with it the match that LoadRows makes on the
  // next load. The pivot has to go because its heading lines hold copies of the texts.
  FText = Value;
  if (FField && FField->FCube)
    FField->FCube->Invalidate();
}

bool TDCubeItem::SetVisible(bool Value)
{
  if (FVisible == Value)
    return true;
  if (!Value && FField) {
    // Hiding is refused for the last visible item: with three items of which two are hidden, the
    // count is 1, the Error signal is emitted and the item stays visible. A cell needs a visible
    // member in every dimension, so a field with none would empty the whole cube.
    int visiveis = 0;
    for (const auto& i : FField->FItems)
      visiveis += i->FVisible ? 1 : 0;
    if (visiveis <= 1) {
      if (FField->FCube)
        emit FField->FCube->Error(DCErrAllItemsHidden);
      return false;
    }
  }
  FVisible = Value;
  if (FField && FField->FCube) {
    FField->FCube->Invalidate();
    if (!FField->FCube->FLoading)
      emit FField->FCube->Filtered();
  }
  return true;
}

// Each setter made here stores the value and drops the cached pivot, without a signal. Ranking and
// expansion are read while the pivot is built, so a cached one would keep the old layout.
#define QX_FIELD_SETTER(Setter, Member, Type) \
  void TDCubeField::Setter(Type Value)        \
  {                                           \
    Member = Value;                           \
    if (FCube)                                \
      FCube->Invalidate();                    \
  }
QX_FIELD_SETTER(SetCaption, FCaption, const QString&)
QX_FIELD_SETTER(SetWidth, FWidth, double)
QX_FIELD_SETTER(SetExpanded, FExpanded, bool)
QX_FIELD_SETTER(SetTotalCaption, FTotalCaption, const QString&)
QX_FIELD_SETTER(SetRelativeValue, FRelative, int)
QX_FIELD_SETTER(SetNumberFormat, FNumberFormat, const QString&)
QX_FIELD_SETTER(SetRankOrder, FRankOrder, int)
QX_FIELD_SETTER(SetRankField, FRankField, int)
QX_FIELD_SETTER(SetDataKind, FDataKind, int)
#undef QX_FIELD_SETTER

void TDCubeField::SetSubTotalFunction(int Value)
{
  FSubTotal = Value;
  if (FCube)
    FCube->StatisticsChanged();
}

void TDCubeField::SetAggregateFunction(int Value)
{
  FAggregate = Value;
  if (FCube)
    FCube->StatisticsChanged();
}

void TDCubeField::SetOrientation(int Value)
{
  if (Value < DCColumn || Value > DCPage)
    throw EDCubeError(QStringLiteral("Orientação inválida: %1.").arg(Value));
  if (Value == FOrientation)
    return;
  const int antiga = FOrientation;
  FOrientation = Value;
  // The largest int sorts after the positions in use, so renumbering places the field last in its
  // new area, while the first Renumber closes the gap it left. With 0 and 1 taken there, it
  // becomes 2.
  FPosition = std::numeric_limits<int>::max();
  if (FCube) {
    FCube->Renumber(antiga);
    FCube->Renumber(Value);
    FCube->Invalidate();
    if (!FCube->FLoading)
      emit FCube->Pivoted();
  }
}

void TDCubeField::SetPosition(int Value)
{
  if (!FCube) {
    FPosition = Value;
    return;
  }
  // Positions within an area run from 0 without gaps. The field is taken out before the clamp, so
  // the limit is the end of the list: moving A to 2 in A, B, C leaves B, C, inserts A at 2 and
  // renumbers to B, C, A.
  QList<TDCubeField*> area = FCube->AreaFields(FOrientation);
  area.removeOne(this);
  const int p = std::clamp(Value, 0, int(area.size()));
  area.insert(p, this);
  for (int i = 0; i < area.size(); ++i)
    area[i]->FPosition = i;
  FCube->Invalidate();
  if (!FCube->FLoading)
    emit FCube->Pivoted();
}

TDCubeItem* TDCubeField::Item(int Index) const
{
  if (Index < 0 || Index >= ItemCount())
    throw EDCubeError(QStringLiteral("Índice de item fora dos limites (%1).").arg(Index));
  return FItems[size_t(Index)].get();
}

TDCubeItem* TDCubeField::FindItem(const QString& Name) const
{
  for (const auto& i : FItems)
    if (i->FName == Name)
      return i.get();
  return nullptr;
}

void TDCubeField::RemoveItem(int Index)
{
  TDCubeItem* i = Item(Index);
  // The cells go first, while the item still exists to give its member number and name. The logged
  // field index and name let FetchAllStatistics repeat the removal after a reload, when member
  // numbers are new. The remaining items keep their numbers, which need not be contiguous.
  if (FCube && i->FMember >= 0) {
    FCube->RemoveMember(this, i->FMember);
    FCube->FStore->Removed.emplace_back(FCube->IndexOfField(this), i->FName);
  }
  FItems.erase(FItems.begin() + Index);
  if (FCube)
    FCube->Invalidate();
}

// ---------------------------------------------------------------------------
// Values of dimension members

namespace {

// The text is also the identity of a member: LoadRows gives two values with the same name one
// member. A date-time at midnight therefore joins the plain date, and doubles equal to 15
// significant digits join each other, so 0.1 + 0.2 and 0.3 both become "0.3".
QString MemberName(const QVariant& V)
{
  if (V.isNull())
    return QString();
  switch (V.typeId()) {
  case QMetaType::QDate: return V.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  case QMetaType::QDateTime: {
    const QDateTime d = V.toDateTime();
    if (d.time() == QTime(0, 0))
      return d.date().toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  case QMetaType::Double:
  case QMetaType::Float: return QString::number(V.toDouble(), 'g', 15);
  default: return V.toString();
  }
}

bool IsNumber(const QVariant& V)
{
  switch (V.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Short:
  case QMetaType::UShort: return true;
  default: return false;
  }
}

// The whole number a value holds, read without QVariant's conversions; false for a value
// of another kind.
bool IntegerIn(const QVariant& V, qint64& Out)
{
  const void* p = V.constData();
  switch (V.typeId()) {
  case QMetaType::Int: Out = *static_cast<const int*>(p); return true;
  case QMetaType::LongLong: Out = *static_cast<const qlonglong*>(p); return true;
  case QMetaType::UInt: Out = *static_cast<const uint*>(p); return true;
  case QMetaType::Short: Out = *static_cast<const short*>(p); return true;
  case QMetaType::UShort: Out = *static_cast<const ushort*>(p); return true;
  default: return false;
  }
}

// A value as a floating-point number (0 when null), the usual kinds read directly.
double DoubleOf(const QVariant& V)
{
  const void* p = V.constData();
  switch (V.typeId()) {
  case QMetaType::Double: return *static_cast<const double*>(p);
  case QMetaType::Int: return *static_cast<const int*>(p);
  case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(p));
  default: return V.toDouble();
  }
}

// Whole numbers below this are found by value in a table, not by hashing.
constexpr qint64 kDirectMembers = 1 << 16;

// Cells by their keys (N numbers each, kept in order in Keys): open addressing over the
// keys themselves, no allocation per cell.
struct TCellIndex {
  std::vector<quint32> Slots;  // cell + 1; 0 free
  static quint64 Hash(const qint32* Ids, size_t N)
  {
    // N and each id are mixed in turn, so the order of the ids matters. The last shift brings high
    // bits down, because Find keeps only the low bits of the hash.
    quint64 h = 0x9E3779B97F4A7C15ull ^ N;
    for (size_t i = 0; i < N; ++i)
      h = (h ^ quint32(Ids[i])) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
  }
  // The cell of Ids among the Count cells of Keys, or Count for a new one (New true).
  size_t Find(const qint32* Ids, size_t N, const std::vector<qint32>& Keys, size_t Count, bool& New)
  {
    // At most half the slots are in use, which guarantees a free one and so an end to the probing
    // below. With 64 slots, 32 cells present give (32 + 1) * 2 = 66, and the table doubles to 128
    // before the next key.
    if ((Count + 1) * 2 > Slots.size())
      Grow(N, Keys, Count);
    const size_t mask = Slots.size() - 1;
    for (size_t i = size_t(Hash(Ids, N)) & mask;; i = (i + 1) & mask) {
      const quint32 c = Slots[i];
      if (c == 0) {
        // The new cell is entered before its key exists: the caller must append the N ids to Keys
        // at once, or later comparisons read the wrong cell.
        Slots[i] = quint32(Count + 1);
        New = true;
        return Count;
      }
      if (N == 0 || std::equal(Ids, Ids + N, Keys.data() + size_t(c - 1) * N)) {
        New = false;
        return c - 1;
      }
    }
  }
  void Grow(size_t N, const std::vector<qint32>& Keys, size_t Count)
  {
    // Sizes stay powers of two (64, 128, 256), which the mask needs. The slots are refilled from
    // Keys alone, so Keys must already hold the keys of all Count cells.
    Slots.assign(std::max<size_t>(64, Slots.size() * 2), 0);
    const size_t mask = Slots.size() - 1;
    for (size_t c = 0; c < Count; ++c) {
      size_t i = size_t(Hash(Keys.data() + c * N, N)) & mask;
      while (Slots[i] != 0)
        i = (i + 1) & mask;
      Slots[i] = quint32(c + 1);
    }
  }
};

// The number a value holds: a number, or a text that reads as one (the database sums it
// so, as a column of no declared type may come as text).
bool NumberIn(const QVariant& V, double& Out)
{
  if (IsNumber(V)) {
    Out = V.toDouble();
    return true;
  }
  if (V.typeId() != QMetaType::QString)
    return false;
  bool ok = false;
  Out = V.toString().trimmed().toDouble(&ok);
  return ok;
}

bool IsDate(const QVariant& V) { return V.typeId() == QMetaType::QDate || V.typeId() == QMetaType::QDateTime; }

int CompareKeys(const QVariant& A, const QVariant& B)
{
  if (A.isNull() || B.isNull())
    return A.isNull() == B.isNull() ? 0 : (A.isNull() ? -1 : 1);
  if (IsNumber(A) && IsNumber(B)) {
    const double a = A.toDouble(), b = B.toDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (IsDate(A) && IsDate(B)) {
    const QDateTime a = A.toDateTime(), b = B.toDateTime();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  // Texts sort without regard to case, and the exact comparison then separates those differing
  // only in case, so "abc" and "ABC" get a fixed order. A number against a text also ends here and
  // is compared as text.
  const int c = QString::compare(A.toString(), B.toString(), Qt::CaseInsensitive);
  return c != 0 ? c : QString::compare(A.toString(), B.toString());
}

bool NumericType(TFieldType T)
{
  switch (T) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftLargeint:
  case ftAutoInc: return true;
  default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The cube

TDCube::TDCube(QObject* Owner) : QObject(Owner), FStore(std::make_unique<TDCubeStore>()) {}

TDCube::~TDCube() = default;

TDCubeField* TDCube::Field(int Index) const
{
  if (Index < 0 || Index >= FieldCount())
    throw EDCubeError(QStringLiteral("Índice de campo fora dos limites (%1).").arg(Index));
  return FFields[size_t(Index)].get();
}

TDCubeField* TDCube::FindField(const QString& Name) const
{
  for (const auto& f : FFields)
    if (f->FName.compare(Name, Qt::CaseInsensitive) == 0)
      return f.get();
  return nullptr;
}

int TDCube::IndexOfField(const TDCubeField* Field) const
{
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].get() == Field)
      return int(i);
  return -1;
}

TDCubeField* TDCube::AddField(const QString& Name, const QString& Caption, int Orientation)
{
  if (Orientation < DCColumn || Orientation > DCPage)
    throw EDCubeError(QStringLiteral("Orientação inválida: %1.").arg(Orientation));
  if (FindField(Name))
    throw EDCubeError(QStringLiteral("O campo \"%1\" já existe no cubo.").arg(Name));
  // The cube owns the field through a unique_ptr, so the returned pointer survives later additions
  // and dies in ClearFields. Its position is the number of fields already in the area. A field
  // added after a load has no cells until the next one.
  auto f = std::make_unique<TDCubeField>();
  f->FCube = this;
  f->FName = Name;
  f->FCaption = Caption.isEmpty() ? Name : Caption;
  f->FOrientation = Orientation;
  f->FPosition = int(AreaFields(Orientation).size());
  FFields.push_back(std::move(f));
  Invalidate();
  return FFields.back().get();
}

QList<TDCubeField*> TDCube::AreaFields(int Orientation) const
{
  QList<TDCubeField*> r;
  for (const auto& f : FFields)
    if (f->FOrientation == Orientation)
      r << f.get();
  std::stable_sort(r.begin(), r.end(), [](TDCubeField* A, TDCubeField* B) { return A->FPosition < B->FPosition; });
  return r;
}

void TDCube::Renumber(int Orientation)
{
  const QList<TDCubeField*> area = AreaFields(Orientation);
  for (int i = 0; i < area.size(); ++i)
    area[i]->FPosition = i;
}

void TDCube::ClearFields()
{
  FFields.clear();
  ClearData();
}

void TDCube::RemoveAllItems()
{
  for (const auto& f : FFields)
    for (int i = f->ItemCount() - 1; i >= 0; --i) {
      try {
        f->RemoveItem(i);
      } catch (const Exception&) {
      }
    }
}

bool TDCube::HasData() const { return FStore->Cells > 0; }

void TDCube::ClearData()
{
  // The items survive with their names, texts and visibility, which the next load picks up again;
  // -1 marks them as having no cells. The log of removed items belongs to the old store and goes
  // with it.
  FStore = std::make_unique<TDCubeStore>();
  for (const auto& f : FFields)
    for (const auto& i : f->FItems)
      i->FMember = -1;
  Invalidate();
}

// Pivot builds anew on the next question. References obtained from Pivot() dangle after this, so
// none may be held across a change.
void TDCube::Invalidate() { FPivot.reset(); }

void TDCube::RemoveMember(TDCubeField* Field, int Member)
{
  TDCubeStore& s = *FStore;
  const int fi = IndexOfField(Field);
  const auto d = std::find(s.Dims.begin(), s.Dims.end(), fi);
  if (d == s.Dims.end() || s.Cells == 0)
    return;
  const size_t dim = size_t(d - s.Dims.begin());
  const size_t nd = s.Dims.size(), stride = s.Stride();
  // Cells are compacted in place: out never passes c, so a kept cell moves down onto one already
  // read. Dropping cell 1 of 0, 1, 2 copies cell 2 to place 1 and cuts the vectors to two cells.
  // Member numbers are untouched, so the items of other members still match.
  size_t out = 0;
  for (size_t c = 0; c < s.Cells; ++c) {
    if (s.Members[c * nd + dim] == Member)
      continue;
    if (out != c) {
      std::copy_n(s.Members.begin() + c * nd, nd, s.Members.begin() + out * nd);
      std::copy_n(s.Acc.begin() + c * stride, stride, s.Acc.begin() + out * stride);
    }
    ++out;
  }
  s.Cells = out;
  s.Members.resize(out * nd);
  s.Acc.resize(out * stride);
}

void TDCube::FetchData()
{
  TQXSADOConnection* c = Connection ? Connection : DefaultADOConnection();
  const QString sql = RewriteSQLForKind(DCRecordSource, c->GetDatabaseKind());
  QStringList marcas;
  const QString texto = TParams::ParseSQL(sql, marcas);
  if (!marcas.isEmpty()) {  // a sentence with markers goes through the query and its parameters
    auto q = OpenSQLQueryADO(DCRecordSource, {}, Connection);
    LoadData(q.get());
    return;
  }
  if (!c->Connected())
    c->Open();
  TDatabase* db = c->ConnectionObject();
  if (!db)
    throw EDCubeError(QStringLiteral("Conexão com o banco de dados não disponível."));
  if (FetchAggregated(db, texto, c->GetDatabaseKind() == dkSQLite))
    return;
  // The rows straight from the engine's cursor, in batches: no dataset between them.
  std::unique_ptr<TSqlCursor> cursor = db->OpenCursor(texto, {});
  QStringList nomes;
  QList<int> tipos;
  for (const TColumnInfo& i : cursor->Columns()) {
    nomes << i.Name;
    tipos << int(i.DataType);
  }
  // The reader holds a bare pointer to the cursor, which therefore has to live until LoadRows
  // returns.
  LoadRows(nomes, tipos, CursorRows(cursor.get()), false);
}

std::function<bool(QVariantList&)> TDCube::CursorRows(TSqlCursor* Cursor)
{
  // The batch, the position in it and the end flag are shared pointers because std::function may
  // copy the lambda, and all copies must go on reading from the same place.
  auto lote = std::make_shared<QList<QVariantList>>();
  auto atual = std::make_shared<qsizetype>(0);
  auto mais = std::make_shared<bool>(true);
  return [=](QVariantList& Row) {
    while (*atual >= lote->size()) {
      // Checked only once the batch is used up, so rows delivered together with the final false of
      // Fetch are still handed out. A batch that comes back empty with more to come just loops
      // again.
      if (!*mais)
        return false;
      lote->clear();
      *atual = 0;
      *mais = Cursor->Fetch(4096, *lote);
    }
    Row.swap((*lote)[(*atual)++]);
    return true;
  };
}

// The database sums the sentence by the dimensions and the cube reads one row per
// combination: sum, count, minimum and maximum of each measure and the count of rows.
// False (nothing changed) when the sentence cannot be read that way.
bool TDCube::FetchAggregated(TDatabase* Db, const QString& Sql, bool Untyped)
{
  if (FFields.empty())
    return false;
  QHash<QString, TFieldType> tipos;
  QSet<QString> calculadas;  // columns not read from a table
  try {
    // The probe returns no rows: it gives the column types and tells which columns come from a
    // table. A sentence the database does not accept as a subquery raises here and is read as
    // plain rows instead.
    std::unique_ptr<TSqlCursor> sonda =
        Db->OpenCursor(QStringLiteral("SELECT * FROM (%1) QXCUBO WHERE 1 = 0").arg(Sql), {});
    for (const TColumnInfo& i : sonda->Columns()) {
      tipos.insert(i.Name.toUpper(), i.DataType);
      if (i.Origin.Column.isEmpty())
        calculadas.insert(i.Name.toUpper());
    }
  } catch (const Exception&) {
    return false;
  }
  QStringList nomes, selecao, grupo;
  QList<int> colunas;
  for (const auto& f : FFields) {
    const QString n = f->FName.toUpper();
    if (!tipos.contains(n))
      return false;
    // Names go into the sentence unquoted, so only letters, digits and underscores not starting
    // with a digit are accepted; with a field called "QTD TOTAL" or "2024" the data is read row by
    // row instead.
    const bool valido =
        !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar C) { return C.isLetterOrNumber() || C == u'_'; });
    if (!valido || n.front().isDigit())
      return false;
    nomes << n;
    // SQLite names no type for a computed column ("1 AS QTD", "A * B"): a measure is summed
    // as numbers by the database, which reads a text that is not one as 0
    if (Untyped && f->FOrientation == DCData && calculadas.contains(n) && !NumericType(tipos.value(n)))
      tipos.insert(n, ftFloat);
    // nomes and colunas follow the field order, one entry per field, while selecao puts the
    // dimensions before the measures. LoadRows uses the first pair for names and types and works
    // out the positions of the aggregates itself.
    colunas << int(tipos.value(n));
    if (f->FOrientation != DCData) {
      selecao << n;
      grupo << n;
    }
  }
  // the sums alone when the fields show nothing else: fewer aggregates for the database
  const bool somasApenas = !FAllStatistics && !NeedsStatistics();
  for (const auto& f : FFields) {
    const QString n = f->FName.toUpper();
    if (f->FOrientation != DCData)
      continue;
    const TFieldType tipo = tipos.value(n);
    // the extremes of exact decimals as the cube keeps them, in floating point (the same
    // values: the conversion keeps the order), which the database compares and holds
    // cheaply; the sums stay exact
    const QString extremo = tipo == ftBCD || tipo == ftCurrency ? QStringLiteral("CAST(%1 AS FLOAT)").arg(n) : n;
    if (!NumericType(tipo))
      selecao << QStringLiteral("COUNT(%1)").arg(n);
    else if (somasApenas)
      selecao << QStringLiteral("SUM(%1)").arg(n);
    else
      selecao << QStringLiteral("SUM(%1), COUNT(%1), MIN(%2), MAX(%2)").arg(n, extremo);
  }
  if (!somasApenas)
    selecao << QStringLiteral("COUNT(*)");
  QString agrupa = QStringLiteral("SELECT %1 FROM (%2) QXCUBO").arg(selecao.join(QLatin1String(", ")), Sql);
  if (!grupo.isEmpty())
    agrupa += QStringLiteral(" GROUP BY ") + grupo.join(QLatin1String(", "));
  std::unique_ptr<TSqlCursor> cursor;
  // A sentence can pass the probe and still fail when aggregated; nothing in the cube has been
  // changed yet, so plain reading can take over.
  try {
    cursor = Db->OpenCursor(agrupa, {});
  } catch (const Exception&) {
    return false;
  }
  LoadRows(nomes, colunas, CursorRows(cursor.get()), true, somasApenas);
  return true;
}

bool TDCube::NeedsStatistics() const
{
  // A sum can be shown from sums alone; any other aggregate of a measure, and subtotals that
  // average or count, also need counts or extremes. Subtotals are checked on every field, whatever
  // its area.
  for (const auto& f : FFields) {
    if (f->FOrientation == DCData && f->FAggregate != DCAggSum)
      return true;
    if (f->FSubTotal == DCSubAverage || f->FSubTotal == DCSubCount)
      return true;
  }
  return false;
}

void TDCube::StatisticsChanged()
{
  Invalidate();
  if (FStore->SumsOnly && NeedsStatistics())
    FetchAllStatistics();
}

void TDCube::FetchAllStatistics()
{
  // the items removed from the data stay removed
  const std::vector<std::pair<int, QString>> removidos = FStore->Removed;
  // Makes FetchAggregated ask for all figures, and has to be reset on both ways out, or later
  // loads would never use the sums alone again.
  FAllStatistics = true;
  try {
    FetchData();
  } catch (...) {
    FAllStatistics = false;
    throw;
  }
  FAllStatistics = false;
  // Matched by name, because the reload numbered the members anew; a removed value no longer in
  // the data is simply not found. RemoveItem logs each one again in the new store.
  for (const auto& [campo, nome] : removidos) {
    TDCubeField* f = campo >= 0 && campo < FieldCount() ? Field(campo) : nullptr;
    if (!f)
      continue;
    for (int i = 0; i < f->ItemCount(); ++i)
      if (f->Item(i)->Name() == nome) {
        f->RemoveItem(i);
        break;
      }
  }
}

void TDCube::LoadData(TDataSet* Source)
{
  const int nc = Source->FieldCount();
  QStringList nomes;
  QList<int> tipos;
  for (int i = 0; i < nc; ++i) {
    nomes << Source->Fields(i)->FieldName;
    tipos << int(Source->Fields(i)->DataType);
  }
  bool primeiro = true;
  LoadRows(
      nomes, tipos,
      [&](QVariantList& Row) {
        if (!primeiro)
          Source->Next();
        primeiro = false;
        if (Source->Eof())
          return false;
        Row.resize(nc);
        for (int i = 0; i < nc; ++i) {
          TField* f = Source->Fields(i);
          // exact decimals are read as numbers
          Row[i] = f->IsNull()                                         ? QVariant()
                   : f->DataType == ftBCD || f->DataType == ftCurrency ? QVariant(f->AsFloat())
                                                                       : f->AsVariant();
        }
        return true;
      },
      false);
}

void TDCube::LoadRows(const QStringList& Names, const QList<int>& Types,
                      const std::function<bool(QVariantList& Row)>& NextRow, bool Aggregated, bool SumsOnly)
{
  const int nc = int(Names.size());
  if (FFields.empty()) {
    for (int i = 0; i < nc; ++i) {
      const bool numero = NumericType(TFieldType(Types[i]));
      TDCubeField* f = AddField(Names[i], Names[i], numero ? DCData : DCPage);
      f->FDataKind = numero ? 2 : 1;
    }
  }
  auto store = std::make_unique<TDCubeStore>();
  std::vector<int> dimCols, measCols;
  std::vector<bool> measNumeric;
  for (size_t fi = 0; fi < FFields.size(); ++fi) {
    TDCubeField* f = FFields[fi].get();
    int col = -1;
    for (int i = 0; i < nc && col < 0; ++i)
      if (Names[i].compare(f->FName, Qt::CaseInsensitive) == 0)
        col = i;
    // A field without a column is left out of the store; Pivot then skips it on an axis and has no
    // value for it as a measure.
    if (col < 0)
      continue;
    if (f->FOrientation == DCData) {
      store->Measures.push_back(int(fi));
      measCols.push_back(col);
      measNumeric.push_back(NumericType(TFieldType(Types[col])));
    } else {
      store->Dims.push_back(int(fi));
      dimCols.push_back(col);
    }
  }
  const size_t nd = dimCols.size(), nm = measCols.size(), stride = store->Stride();
  // Aggregated rows: the dimensions first, then per measure its sum, count, minimum and
  // maximum (a count alone for a measure that is not a number), then the count of rows;
  // with the sums alone, a sum per measure that is a number and no count of rows.
  std::vector<int> aggCols(nm);
  int totalCol = 0;
  if (Aggregated) {
    // For two dimensions and two numeric measures, the dimensions are columns 0 and 1, the
    // measures start at 2 and 6 and the row count is column 10. With the sums alone the measures
    // are 2 and 3, and totalCol is not read.
    int c = int(nd);
    for (size_t d = 0; d < nd; ++d)
      dimCols[d] = int(d);
    for (size_t m = 0; m < nm; ++m) {
      aggCols[m] = c;
      c += measNumeric[m] && !SumsOnly ? 4 : 1;
    }
    totalCol = c;
  }
  store->SumsOnly = Aggregated && SumsOnly;
  std::vector<QHash<QString, int>> index(nd);
  std::vector<QHash<qint64, int>> porNumero(nd);
  // small non-negative whole numbers (codes, years) straight by value: member + 1
  std::vector<std::vector<qint32>> porValor(nd);
  std::vector<std::vector<QVariant>> keys(nd);
  TCellIndex cells;
  std::vector<qint32> ids(nd);
  // Members are numbered by first appearance, not by value, and the key kept is that of the first
  // value with the name. NULL has an empty name and shares a member with an empty text.
  auto membro = [&](size_t D, const QVariant& V) {
    const QString nome = MemberName(V);
    auto t = index[D].constFind(nome);
    if (t == index[D].constEnd()) {
      t = index[D].insert(nome, int(keys[D].size()));
      keys[D].push_back(V);
    }
    return t.value();
  };
  QVariantList linha;
  while (NextRow(linha)) {
    for (size_t d = 0; d < nd; ++d) {
      const QVariant& v = linha.at(dimCols[d]);
      qint64 n = 0;
      if (!IntegerIn(v, n)) {
        ids[d] = membro(d, v);
        continue;
      }
      // the common case, without a text per row
      if (n >= 0 && n < kDirectMembers) {
        // The entry holds member + 1 so that 0 can mean not seen. If 2024 is the first value, it
        // becomes member 0 and 1 is stored; the next row with 2024 reads 1 and gets 0 without
        // building a text.
        std::vector<qint32>& direto = porValor[d];
        if (size_t(n) >= direto.size())
          direto.resize(size_t(n) + 1, 0);
        qint32& m = direto[size_t(n)];
        if (m == 0)
          m = membro(d, v) + 1;
        ids[d] = m - 1;
        continue;
      }
      auto it = porNumero[d].constFind(n);
      if (it == porNumero[d].constEnd())
        it = porNumero[d].insert(n, membro(d, v));
      ids[d] = it.value();
    }
    bool novo = false;
    const size_t pos = cells.Find(ids.data(), nd, store->Members, store->Cells, novo);
    if (novo) {
      store->Members.insert(store->Members.end(), ids.begin(), ids.end());
      store->Acc.resize(store->Acc.size() + stride, 0.0);
      for (size_t m = 0; m < nm; ++m) {
        // Infinities are the neutral start for minimum and maximum: the first value replaces them.
        // They remain where no value came, which is why AggregateOf tests the count first.
        store->Acc[store->Cells * stride + m * 4 + 2] = std::numeric_limits<double>::infinity();
        store->Acc[store->Cells * stride + m * 4 + 3] = -std::numeric_limits<double>::infinity();
      }
      ++store->Cells;
    }
    double* a = store->Acc.data() + pos * stride;
    if (Aggregated) {
      // Added rather than assigned: groups that differ for the database can share a member name
      // here and so fall into one cell.
      for (size_t m = 0; m < nm; ++m) {
        double* am = a + m * 4;
        const int k = aggCols[m];
        if (!measNumeric[m]) {
          am[1] += DoubleOf(linha.at(k));
          continue;
        }
        if (SumsOnly) {
          am[0] += DoubleOf(linha.at(k));  // NULL when no value: nothing added
          continue;
        }
        const double n = DoubleOf(linha.at(k + 1));
        // A group of NULLs only has no extremes; read as numbers they would be 0 and spoil the
        // minimum of a cell with values such as 5 and 8.
        if (n <= 0)
          continue;
        am[0] += DoubleOf(linha.at(k));
        am[1] += n;
        am[2] = std::min(am[2], DoubleOf(linha.at(k + 2)));
        am[3] = std::max(am[3], DoubleOf(linha.at(k + 3)));
      }
      if (!SumsOnly)
        a[nm * 4] += DoubleOf(linha.at(totalCol));
      continue;
    }
    for (size_t m = 0; m < nm; ++m) {
      const QVariant& c = linha.at(measCols[m]);
      if (c.isNull())
        continue;
      double* am = a + m * 4;
      // Each value that is not null counts, even a text that is not a number: "10" and "abc" give
      // count 2 and sum 10.
      am[1] += 1;
      double x = 0;
      if (measNumeric[m])
        x = DoubleOf(c);
      else if (!NumberIn(c, x))  // a column of no declared type holds numbers row by row
        continue;
      am[0] += x;
      am[2] = std::min(am[2], x);
      am[3] = std::max(am[3], x);
    }
    a[nm * 4] += 1;
  }
  // Items: the values of each dimension in order; visibility and texts of the items
  // already known are kept.
  for (size_t d = 0; d < nd; ++d) {
    TDCubeField* f = FFields[size_t(store->Dims[d])].get();
    std::vector<std::unique_ptr<TDCubeItem>> antigos = std::move(f->FItems);
    f->FItems.clear();
    std::vector<int> ordem(keys[d].size());
    for (size_t i = 0; i < ordem.size(); ++i)
      ordem[i] = int(i);
    const std::vector<QVariant>& k = keys[d];
    if (std::all_of(k.begin(), k.end(), [](const QVariant& V) { return IsNumber(V); })) {
      // numbers alone: by their values, read once
      std::vector<double> v(k.size());
      for (size_t i = 0; i < k.size(); ++i)
        v[i] = DoubleOf(k[i]);
      std::sort(ordem.begin(), ordem.end(), [&](int A, int B) { return v[size_t(A)] < v[size_t(B)]; });
    } else {
      std::sort(ordem.begin(), ordem.end(), [&](int A, int B) { return CompareKeys(k[size_t(A)], k[size_t(B)]) < 0; });
    }
    for (int m : ordem) {
      auto it = std::make_unique<TDCubeItem>();
      it->FField = f;
      it->FKey = keys[d][size_t(m)];
      it->FName = MemberName(it->FKey);
      it->FText = it->FName;
      // The member number points into the cells; the place in FItems is the sorted order. Both are
      // needed, as members 0, 1, 2 with keys 30, 10, 20 become the items with members 1, 2, 0.
      it->FMember = m;
      for (const auto& a : antigos)
        if (a->FName == it->FName) {
          it->FText = a->FText;
          it->FVisible = a->FVisible;
          break;
        }
      f->FItems.push_back(std::move(it));
    }
    // When the new data contains only values hidden before, all are shown again, keeping the rule
    // of SetVisible that a field has a visible item.
    if (!f->FItems.empty() &&
        std::none_of(f->FItems.begin(), f->FItems.end(), [](const auto& I) { return I->FVisible; }))
      for (const auto& i : f->FItems)
        i->FVisible = true;
  }
  // The old store was left alone until now: a reader that throws midway leaves the former items
  // and cells in place.
  FStore = std::move(store);
  Invalidate();
  emit LoadCompleted();
  emit Changed();
}

void TDCube::Refresh()
{
  Invalidate();
  Pivot();
  if (FStore->Cells > 0 && Pivot().Rows.empty())
    emit InvalidFilter();
  emit Changed();
}

// ---------------------------------------------------------------------------
// The grid

namespace {

struct TAxisBuild {
  std::vector<TDCubeAxisNode>& Nodes;
  std::unordered_map<quint64, int> Children;
  int Child(int Parent, int Level, int Member)
  {
    // Parent in the high half and member in the low half give every pair its own key: parent 2
    // with member 5 is 2 * 2^32 + 5. The same member under two parents is thus two nodes.
    const quint64 k = (quint64(quint32(Parent)) << 32) | quint32(Member);
    auto [it, novo] = Children.try_emplace(k, int(Nodes.size()));
    if (novo) {
      TDCubeAxisNode n;
      n.Parent = Parent;
      n.Level = Level;
      n.Member = Member;
      Nodes.push_back(n);
      Nodes[size_t(Parent)].Children.push_back(it->second);
    }
    return it->second;
  }
};

double AggregateOf(const double* A, int Fn)
{
  // Averages are worked out only when read, from sum and count, so they remain right after cells
  // have been added together.
  switch (Fn) {
  case DCAggCount: return A[1];
  case DCAggAverage: return A[1] > 0 ? A[0] / A[1] : 0.0;
  case DCAggMin: return A[1] > 0 ? A[2] : 0.0;  // a cell of NULL values has no extreme
  case DCAggMax: return A[1] > 0 ? A[3] : 0.0;
  default: return A[0];
  }
}

}  // namespace

const TDCubePivot& TDCube::Pivot() const
{
  if (FPivot)
    return *FPivot;
  auto p = std::make_unique<TDCubePivot>();
  const TDCubeStore& s = *FStore;
  const size_t nd = s.Dims.size(), stride = s.Stride();
  auto dimOf = [&](const TDCubeField* F) {
    const int fi = IndexOfField(F);
    for (size_t d = 0; d < nd; ++d)
      if (s.Dims[d] == fi)
        return int(d);
    return -1;
  };
  // Axes down to the first collapsed field.
  auto axisFields = [&](int Orientation, std::vector<int>& Dims, std::vector<TDCubeField*>& Fields) {
    for (TDCubeField* f : AreaFields(Orientation)) {
      const int d = dimOf(f);
      if (d < 0)
        continue;
      Dims.push_back(d);
      Fields.push_back(f);
      // The collapsed field is still shown, the ones below it are not: for A expanded, B collapsed
      // and then C, the axis is A, B and the members of C fold into B.
      if (!f->Expanded())
        break;
    }
  };
  axisFields(DCRow, p->RowDims, p->RowFieldList);
  axisFields(DCColumn, p->ColDims, p->ColFieldList);
  for (TDCubeField* f : DataFields()) {
    const int fi = IndexOfField(f);
    // Stays -1 for a field not loaded as a measure, for instance one moved here from an axis since
    // the last load; DataValue then returns null.
    int m = -1;
    for (size_t i = 0; i < s.Measures.size(); ++i)
      if (s.Measures[i] == fi)
        m = int(i);
    p->Data.push_back(f);
    p->DataMeasure.push_back(m);
  }
  // Visible members of every dimension.
  std::vector<std::vector<char>> visivel(nd);
  // Every dimension filters, page fields included, whether or not it is on an axis. Members
  // without an item stay 0 and count as hidden.
  for (size_t d = 0; d < nd; ++d) {
    const TDCubeField* f = FFields[size_t(s.Dims[d])].get();
    int maior = -1;
    for (const auto& i : f->FItems)
      maior = std::max(maior, i->FMember);
    visivel[d].assign(size_t(maior + 1), 0);
    for (const auto& i : f->FItems)
      if (i->FMember >= 0)
        visivel[d][size_t(i->FMember)] = i->FVisible ? 1 : 0;
  }
  p->RowNodes.push_back({});
  p->ColNodes.push_back({});
  TAxisBuild rows{p->RowNodes, {}}, cols{p->ColNodes, {}};
  const size_t nData = p->Data.size();
  p->Stride = nData * 4 + 1;
  // The cells of the store summed first by their row and column (the members of the
  // query area fold together), then into every total above them.
  const size_t nm = s.Measures.size();
  std::vector<qint32> pares;  // row node, column node
  std::vector<double> somas;  // p->Stride per pair
  TCellIndex indice;
  for (size_t c = 0; c < s.Cells; ++c) {
    const qint32* mem = s.Members.data() + c * nd;
    bool ok = true;
    for (size_t d = 0; d < nd && ok; ++d)
      ok = size_t(mem[d]) < visivel[d].size() && visivel[d][size_t(mem[d])];
    if (!ok)
      continue;
    // Each level steps down from the node of the level above, so par ends at the deepest shown
    // node on each axis; with no field on an axis it stays 0, the root.
    qint32 par[2] = {0, 0};
    for (size_t l = 0; l < p->RowDims.size(); ++l)
      par[0] = rows.Child(par[0], int(l + 1), mem[p->RowDims[l]]);
    for (size_t l = 0; l < p->ColDims.size(); ++l)
      par[1] = cols.Child(par[1], int(l + 1), mem[p->ColDims[l]]);
    bool novo = false;
    const size_t i = indice.Find(par, 2, pares, pares.size() / 2, novo);
    if (novo) {
      pares.insert(pares.end(), par, par + 2);
      somas.resize(somas.size() + p->Stride, 0.0);
      for (size_t k = 0; k < nData; ++k) {
        somas[i * p->Stride + k * 4 + 2] = std::numeric_limits<double>::infinity();
        somas[i * p->Stride + k * 4 + 3] = -std::numeric_limits<double>::infinity();
      }
    }
    const double* src = s.Acc.data() + c * stride;
    double* a = somas.data() + i * p->Stride;
    for (size_t k = 0; k < nData; ++k) {
      const int m = p->DataMeasure[k];
      if (m < 0)
        continue;
      const double* sm = src + size_t(m) * 4;
      double* am = a + k * 4;
      am[0] += sm[0];
      am[1] += sm[1];
      am[2] = std::min(am[2], sm[2]);
      am[3] = std::max(am[3], sm[3]);
    }
    a[nData * 4] += src[nm * 4];
  }
  for (size_t i = 0; i < pares.size() / 2; ++i) {
    const double* src = somas.data() + i * p->Stride;
    // Climbs from the pair to both roots, adding to each combination. With two row fields and one
    // column field, a pair goes into 3 * 2 = 6 totals, among them the grand total under key 0.
    for (int r = pares[2 * i]; r >= 0; r = p->RowNodes[size_t(r)].Parent)
      for (int k = pares[2 * i + 1]; k >= 0; k = p->ColNodes[size_t(k)].Parent) {
        const quint64 key = (quint64(quint32(r)) << 32) | quint32(k);
        auto [it, novo] = p->Cells.try_emplace(key);
        std::vector<double>& a = it->second;
        if (novo) {
          a.assign(src, src + p->Stride);
          continue;
        }
        for (size_t d = 0; d < nData; ++d) {
          const double* sm = src + d * 4;
          double* am = a.data() + d * 4;
          am[0] += sm[0];
          am[1] += sm[1];
          am[2] = std::min(am[2], sm[2]);
          am[3] = std::max(am[3], sm[3]);
        }
        a[nData * 4] += src[nData * 4];
      }
  }
  // Order of the members and the lines of each axis.
  auto itemOrder = [&](const TDCubeField* F) {
    std::unordered_map<int, std::pair<int, const TDCubeItem*>> r;
    for (size_t i = 0; i < F->FItems.size(); ++i)
      r[F->FItems[i]->FMember] = {int(i), F->FItems[i].get()};
    return r;
  };
  auto build = [&](bool IsRow) {
    std::vector<TDCubeAxisNode>& nodes = IsRow ? p->RowNodes : p->ColNodes;
    const std::vector<TDCubeField*>& fields = IsRow ? p->RowFieldList : p->ColFieldList;
    std::vector<TDCubeAxisLine>& lines = IsRow ? p->Rows : p->ColLines;
    std::vector<std::unordered_map<int, std::pair<int, const TDCubeItem*>>> orders;
    for (const TDCubeField* f : fields)
      orders.push_back(itemOrder(f));
    // Fields but no visible members: the axis gets no lines, not even the total.
    if (nodes[0].Children.empty() && !fields.empty())
      return;
    if (!IsRow && fields.empty()) {
      lines.push_back({0, 0, -1, {}});
      return;
    }
    if (IsRow && fields.empty()) {
      if (s.Cells > 0 && p->Cells.count(0))
        lines.push_back({0, 0, -1, {}});
      return;
    }
    std::function<void(int, QStringList)> walk = [&](int Node, QStringList Path) {
      std::vector<int> filhos = nodes[size_t(Node)].Children;
      const size_t level = size_t(nodes[size_t(Node)].Level);  // children are at level + 1
      const TDCubeField* f = fields[level];
      const auto& ordem = orders[level];
      auto pos = [&](int N) {
        auto it = ordem.find(nodes[size_t(N)].Member);
        return it == ordem.end() ? 0 : it->second.first;
      };
      int rankData = -1;
      // RankField is an index into all the cube's fields and is turned into a place among the data
      // fields. If it names no data field, rankData stays -1 and the order applies to the items'
      // own positions instead.
      if (f->RankOrder() != DCRankNone && f->RankField() >= 0 && f->RankField() < FieldCount())
        for (size_t i = 0; i < p->Data.size(); ++i)
          if (IndexOfField(p->Data[i]) == f->RankField())
            rankData = int(i);
      auto value = [&](int N) {
        // The other axis is held at its root, so lines are ranked by their totals.
        const quint64 key = IsRow ? (quint64(quint32(N)) << 32) : quint64(quint32(N));
        auto it = p->Cells.find(key);
        if (it == p->Cells.end())
          return 0.0;
        return AggregateOf(it->second.data() + size_t(rankData) * 4, p->Data[size_t(rankData)]->AggregateFunction());
      };
      std::stable_sort(filhos.begin(), filhos.end(), [&](int A, int B) {
        if (rankData >= 0) {
          const double a = value(A), b = value(B);
          if (a != b)
            return f->RankOrder() == DCRankAscending ? a < b : a > b;
          return pos(A) < pos(B);
        }
        return f->RankOrder() == DCRankDescending ? pos(A) > pos(B) : pos(A) < pos(B);
      });
      for (int c : filhos) {
        auto it = ordem.find(nodes[size_t(c)].Member);
        QStringList caminho = Path;
        caminho << (it == ordem.end() ? QString() : it->second.second->Text());
        if (level + 1 < fields.size()) {
          walk(c, caminho);
          // The subtotal follows the lines it sums and points at their parent's node, whose totals
          // were added up above. Its last heading gets the caption: "2024" with "Total" reads
          // "2024 Total".
          if (f->SubTotalFunction() != DCSubNone && fields[level]->SubTotalFunction() != DCSubNone) {
            QStringList sub = caminho;
            const QString cap = fields[level]->TotalCaption();
            sub.back() = cap.isEmpty() ? sub.back() : sub.back() + u' ' + cap;
            lines.push_back({c, 1, IndexOfField(fields[level]), sub});
          }
        } else {
          lines.push_back({c, 0, -1, caminho});
        }
      }
    };
    walk(0, {});
    // Kind 2 is the grand total, 1 a subtotal and 0 a detail line.
    lines.push_back({0, 2, -1, {QStringLiteral("Total")}});
  };
  build(true);
  build(false);
  FPivot = std::move(p);
  return *FPivot;
}

int TDCube::DataRows() const { return int(Pivot().Rows.size()); }

int TDCube::DataCols() const
{
  const TDCubePivot& p = Pivot();
  if (p.Rows.empty())
    return 0;
  return int(p.ColLines.size() * std::max<size_t>(1, p.Data.size()));
}

int TDCube::RowHeadingLevels(int Row) const
{
  const TDCubePivot& p = Pivot();
  if (Row < 0 || size_t(Row) >= p.Rows.size())
    return 0;
  return int(p.Rows[size_t(Row)].Headings.size());
}

QString TDCube::RowHeading(int Row, int Level) const
{
  const TDCubePivot& p = Pivot();
  if (Row < 0 || size_t(Row) >= p.Rows.size())
    return QString();
  const QStringList& h = p.Rows[size_t(Row)].Headings;
  return Level >= 1 && Level <= h.size() ? h[Level - 1] : QString();
}

int TDCube::ColumnHeadingLevels(int Col) const
{
  const TDCubePivot& p = Pivot();
  const size_t nd = std::max<size_t>(1, p.Data.size());
  if (Col < 0 || size_t(Col) / nd >= p.ColLines.size())
    return 0;
  // Several data fields add one last level with the field's caption, given by ColumnHeading; a
  // single one adds none.
  return int(p.ColLines[size_t(Col) / nd].Headings.size()) + (p.Data.size() > 1 ? 1 : 0);
}

QString TDCube::ColumnHeading(int Col, int Level) const
{
  const TDCubePivot& p = Pivot();
  const size_t nd = std::max<size_t>(1, p.Data.size());
  if (Col < 0 || size_t(Col) / nd >= p.ColLines.size())
    return QString();
  const QStringList& h = p.ColLines[size_t(Col) / nd].Headings;
  if (Level >= 1 && Level <= h.size())
    return h[Level - 1];
  if (Level == h.size() + 1 && p.Data.size() > 1)
    return p.Data[size_t(Col) % nd]->Caption();
  return QString();
}

bool TDCube::IsTotalRow(int Row) const
{
  const TDCubePivot& p = Pivot();
  return Row >= 0 && size_t(Row) < p.Rows.size() && p.Rows[size_t(Row)].Kind != 0;
}

bool TDCube::IsTotalCol(int Col) const
{
  const TDCubePivot& p = Pivot();
  const size_t nd = std::max<size_t>(1, p.Data.size());
  return Col >= 0 && size_t(Col) / nd < p.ColLines.size() && p.ColLines[size_t(Col) / nd].Kind != 0;
}

TDCubeField* TDCube::DataFieldOfCol(int Col) const
{
  const TDCubePivot& p = Pivot();
  if (p.Data.empty() || Col < 0)
    return nullptr;
  return p.Data[size_t(Col) % p.Data.size()];
}

QVariant TDCube::DataValue(int Row, int Col) const
{
  const TDCubePivot& p = Pivot();
  const size_t nd = p.Data.size();
  if (nd == 0 || Row < 0 || Col < 0 || size_t(Row) >= p.Rows.size() || size_t(Col) / nd >= p.ColLines.size())
    return QVariant();
  const TDCubeAxisLine& r = p.Rows[size_t(Row)];
  const TDCubeAxisLine& c = p.ColLines[size_t(Col) / nd];
  const size_t d = size_t(Col) % nd;
  if (p.DataMeasure[d] < 0)
    return QVariant();
  const TDCubeField* df = p.Data[d];
  int sub = -1;
  // A subtotal row decides before a subtotal column where the two cross. Grand totals keep the
  // measure's own aggregate.
  if (r.Kind == 1)
    sub = Field(r.SubField)->SubTotalFunction();
  else if (c.Kind == 1)
    sub = Field(c.SubField)->SubTotalFunction();
  auto valueAt = [&](int RNode, int CNode, bool& Found) {
    auto it = p.Cells.find((quint64(quint32(RNode)) << 32) | quint32(CNode));
    Found = it != p.Cells.end();
    if (!Found)
      return 0.0;
    const double* a = it->second.data() + d * 4;
    switch (sub) {
    case DCSubAverage: return a[1] > 0 ? a[0] / a[1] : 0.0;
    // Counts records, nulls included, unlike DCAggCount, which counts the values present in the
    // measure.
    case DCSubCount: return it->second[nd * 4];
    default: return AggregateOf(a, df->AggregateFunction());
    }
  };
  bool achou = false;
  const double v = valueAt(r.Node, c.Node, achou);
  // No cell for this crossing: null, so that it shows blank and not as 0.
  if (!achou)
    return QVariant();
  // The relative value divides by the total along the chosen axis, read with the same function as
  // the value itself. For DCRelRow a cell of 30 in a row totalling 120 gives 0.25; a total of 0
  // gives 0.
  int rn = r.Node, cn = c.Node;
  switch (df->RelativeValue()) {
  case DCRelRow: cn = 0; break;
  case DCRelColumn: rn = 0; break;
  case DCRelGrand: rn = cn = 0; break;
  default: return v;
  }
  bool ok = false;
  const double total = valueAt(rn, cn, ok);
  return ok && total != 0 ? QVariant(v / total) : QVariant(0.0);
}

QString TDCube::FormattedValue(int Row, int Col) const
{
  const QVariant v = DataValue(Row, Col);
  if (v.isNull())
    return QString();
  const TDCubeField* f = DataFieldOfCol(Col);
  const QString fmt = f && !f->NumberFormat().isEmpty() ? f->NumberFormat() : QStringLiteral("#,##0.##");
  return FormatCubeNumber(fmt, v.toDouble()).trimmed();
}

// ---------------------------------------------------------------------------

QString FormatCubeNumber(const QString& Format, double Value)
{
  // Sections are separated by semicolons: the first serves all values, the second, if not empty,
  // the negative ones, which then show no automatic sign: "0.00;(0.00)" turns -5 into "(5,00)".
  const QStringList secoes = Format.split(u';');
  QString s = secoes.value(0);
  bool sinal = Value < 0;
  if (Value < 0 && secoes.size() > 1 && !secoes[1].isEmpty()) {
    s = secoes[1];
    sinal = false;
  }
  double v = std::fabs(Value);
  // With "0.0%", 0.256 becomes 25.6 and shows as "25,6%".
  if (s.contains(u'%'))
    v *= 100;
  const auto ePadrao = [](QChar C) { return C == u'#' || C == u'0' || C == u',' || C == u'.'; };
  qsizetype ini = -1, fim = -1;
  for (qsizetype i = 0; i < s.size(); ++i)
    if (ePadrao(s[i])) {
      if (ini < 0)
        ini = i;
      fim = i;
    }
  if (ini < 0)
    return s;
  const QString padrao = s.mid(ini, fim - ini + 1);
  const qsizetype ponto = padrao.indexOf(u'.');
  const QString dec = ponto >= 0 ? padrao.mid(ponto + 1) : QString();
  const int obrig = int(dec.count(u'0')), casas = int(dec.size());
  QString txt = QString::number(v, 'f', casas);
  QString inteira = txt.section(u'.', 0, 0), frac = txt.section(u'.', 1);
  // Trailing zeros are dropped down to the count of 0 marks after the point. With "#,##0.##",
  // 1234.5 is first "1234.50", then loses its last zero and ends as "1.234,5".
  while (frac.size() > obrig && frac.endsWith(u'0'))
    frac.chop(1);
  // The pattern is written with a comma for thousands and a point for decimals, the result the
  // other way round. Groups are cut from the right: "1234567" takes a point at 4, then at 1,
  // giving "1.234.567".
  if (padrao.left(ponto >= 0 ? ponto : padrao.size()).contains(u','))
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
      inteira.insert(i, u'.');
  QString num = inteira + (frac.isEmpty() ? QString() : u',' + frac);
  if (sinal)
    num.prepend(u'-');
  return s.left(ini) + num + s.mid(fim + 1);
}
