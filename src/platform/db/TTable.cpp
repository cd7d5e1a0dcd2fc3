/*
 * Reads one table as a dataset by turning its index, master link and range into a single SELECT.
 * The current index fields tie these together: they order the rows and pair by position with the
 * master's fields, the range's bounds and the key values. BuildSelect makes the text both for
 * opening and for reopening the cursor, so a new setting reaches an open table when it is queried
 * again. Key searches run no SQL of their own: they fill a key buffer in dsSetKey state and
 * compare the records with it.
 */
#include "TTable.h"
#include "TDataSource.h"
#include "TDatabase.h"
#include "TField.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "DbValues.h"

using qxdb::IsNullV;

// Follows the master of a detail table: reads the detail's range again as it moves.
class TTableMasterLink : public TDataLink {
public:
  explicit TTableMasterLink(TTable* Table) : FTable(Table) {}
  TDataSet* DetailDataSet() const override { return FTable; }

protected:
  void ActiveChanged() override { Changed(); }
  void RecordChanged(TField* Field) override
  {
    // Without a Field the whole record may have changed, so the detail is read again; an edit to a
    // master field outside the link leaves it alone.
    if (!Field || FTable->FMasterFields.split(u';').contains(Field->FieldName, Qt::CaseInsensitive))
      Changed();
  }
  void CheckBrowseMode() override
  {
    if (FTable->Active())
      FTable->CheckBrowseMode();
  }

private:
  void Changed()
  {
    // A master in dsSetKey is being given search values, not moved to a record, so the detail does
    // not follow it.
    if (FTable->Active() && DataSource() && DataSource()->State() != dsSetKey)
      FTable->MasterChanged();
  }
  // Not owned: the table owns this link and destroys it first.
  TTable* FTable;
};

namespace {

// Trims the names and drops empty ones: "A; B;;" gives A and B, and an empty text gives an empty
// list.
QStringList SplitNames(const QString& Names)
{
  QStringList out;
  for (const QString& n : Names.split(u';'))
    if (!n.trimmed().isEmpty())
      out << n.trimmed();
  return out;
}

// -1, 0, 1; NULL sorts first.
int CompareKey(const QVariant& A, const QVariant& B)
{
  const bool an = IsNullV(A), bn = IsNullV(B);
  if (an || bn)
    return an == bn ? 0 : (an ? -1 : 1);
  if (A.typeId() == qMetaTypeId<Currency>() && B.typeId() == qMetaTypeId<Currency>()) {
    const Currency x = A.value<Currency>(), y = B.value<Currency>();
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  // One text is enough to compare both as texts, case-sensitively: the number 10 against "9" gives
  // -1, as "1" sorts before "9".
  if (A.typeId() == QMetaType::QString || B.typeId() == QMetaType::QString) {
    const int c = QString::compare(A.toString(), B.toString());
    return c < 0 ? -1 : (c == 0 ? 0 : 1);
  }
  const QPartialOrdering o = QVariant::compare(A, B);
  if (o == QPartialOrdering::Less)
    return -1;
  if (o == QPartialOrdering::Greater)
    return 1;
  // Also reached when the two values have no order between them.
  return 0;
}

}  // namespace

// ---- TIndexDefs ----

const TIndexDef* TIndexDefs::Find(const QString& Name) const
{
  // The pointer leads into the list, so it holds only until the list changes.
  for (const TIndexDef& d : FList)
    if (d.Name.compare(Name, Qt::CaseInsensitive) == 0)
      return &d;
  return nullptr;
}

// Compares the wanted fields with an index's leading ones, in order: "A;B" finds an index on
// "A;B;C" but not one on "B;A". The first match wins, and an empty Fields matches the first index
// in the list.
const TIndexDef* TIndexDefs::GetIndexForFields(const QString& Fields) const
{
  const QStringList want = SplitNames(Fields);
  for (const TIndexDef& d : FList) {
    const QStringList have = SplitNames(d.Fields);
    if (have.size() < want.size())
      continue;
    bool ok = true;
    for (int i = 0; i < want.size() && ok; ++i)
      ok = have.at(i).compare(want.at(i), Qt::CaseInsensitive) == 0;
    if (ok)
      return &d;
  }
  return nullptr;
}

void TIndexDefs::Add(const QString& Name, const QString& Fields, TIndexOptions Options)
{
  FList.append(TIndexDef{Name, Fields, Options});
}

// ---- TTable ----

TTable::TTable(QObject* Owner)
    : TDBDataSet(Owner), FIndexDefs(std::make_unique<TIndexDefs>()),
      FMasterLink(std::make_unique<TTableMasterLink>(this))
{}

// The link points back to this table, so it goes while the table's other members still stand.
TTable::~TTable() { FMasterLink.reset(); }

void TTable::ReadIndexDefs()
{
  FIndexDefs->Clear();
  const QStringList pk = Database()->PrimaryKeyFields(EngineTableName());
  if (!pk.isEmpty())
    FIndexDefs->Add(QStringLiteral("PRIMARY"), pk.join(u';'), TIndexOptions(ixPrimary | ixUnique));
  // Set last: if the lookup raises, the next use asks again. A table without a primary key counts
  // as read too, with an empty list.
  FIndexDefsRead = true;
}

TIndexDefs* TTable::IndexDefs()
{
  if (!FIndexDefsRead)
    ReadIndexDefs();
  return FIndexDefs.get();
}

void TTable::GetIndexNames(QStringList& List)
{
  List.clear();
  for (int i = 0; i < IndexDefs()->Count(); ++i)
    List << IndexDefs()->Items(i).Name;
}

// Field names given directly win over a named index, and that one over the primary key. With none
// of them the list is empty and BuildSelect writes no ORDER BY.
QStringList TTable::CurrentIndexFields()
{
  if (!FIndexFieldNames.trimmed().isEmpty())
    return SplitNames(FIndexFieldNames);
  if (!FIndexName.isEmpty()) {
    const TIndexDef* d = IndexDefs()->Find(FIndexName);
    if (!d)
      throw EDatabaseError(QStringLiteral("Índice '%1' não encontrado").arg(FIndexName));
    return SplitNames(d->Fields);
  }
  for (int i = 0; i < IndexDefs()->Count(); ++i)
    if (IndexDefs()->Items(i).Options & ixPrimary)
      return SplitNames(IndexDefs()->Items(i).Fields);
  return {};
}

int TTable::IndexFieldCount() { return CurrentIndexFields().size(); }

TField* TTable::IndexFields(int Index)
{
  const QStringList names = CurrentIndexFields();
  if (Index < 0 || Index >= names.size())
    throw EDatabaseError(QStringLiteral("Índice de campo fora dos limites: %1").arg(Index));
  return FieldByName(names.at(Index));
}

void TTable::SetIndexFieldNames(const QString& Value)
{
  if (Value == FIndexFieldNames)
    return;
  FIndexFieldNames = Value;
  // Field names and index name exclude each other, so names given here drop the index name.
  if (!Value.isEmpty())
    FIndexName.clear();
  if (Active()) {
    CheckBrowseMode();
    InternalRefresh();
    Resync();
  }
}

void TTable::SetIndexName(const QString& Value)
{
  if (Value == FIndexName)
    return;
  FIndexName = Value;
  // The field names must go, as CurrentIndexFields looks at them first and would not reach the
  // index name.
  FIndexFieldNames.clear();
  if (Active()) {
    CheckBrowseMode();
    InternalRefresh();
    Resync();
  }
}

TDataSource* TTable::MasterSource() const { return FMasterLink->DataSource(); }

void TTable::SetMasterSource(TDataSource* Value)
{
  // A source that itself depends on this table would make each requery set off another.
  if (Value && IsLinkedTo(Value))
    throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  FMasterLink->SetDataSource(Value);
}

void TTable::SetMasterFields(const QString& Value)
{
  FMasterFields = Value;
  if (Active())
    MasterChanged();
}

// Conditions and Values must grow in step, since the markers are bound by order. With index A;B,
// one master field holding 5 and no range, the text ends in "WHERE A = ? ORDER BY A, B" and Values
// holds 5.
void TTable::BuildSelect(QString& Sql, QList<TSqlValue>& Values)
{
  Values.clear();
  Sql = QStringLiteral("SELECT * FROM ") + EngineTableName();
  const QStringList index = CurrentIndexFields();
  QStringList conds;
  TDataSource* src = FMasterLink->DataSource();
  TDataSet* master = src ? src->DataSet() : nullptr;
  const QStringList masterFields = SplitNames(FMasterFields);
  // A closed master, or no linking fields, adds no condition: the rows are then limited by the
  // range alone.
  if (master && master->Active() && !masterFields.isEmpty()) {
    // Each master field needs the index field at its own position; the loop below reads both lists
    // by the same number.
    if (masterFields.size() > index.size())
      throw EDatabaseError(
          QStringLiteral("Campos de ligação com o mestre sem índice correspondente em %1").arg(TableName));
    for (int i = 0; i < masterFields.size(); ++i) {
      const TField* mf = master->FieldByName(masterFields.at(i));
      // In SQL "= NULL" is never true, so a null master value needs IS NULL, which binds nothing.
      if (mf->IsNull()) {
        conds << index.at(i) + QStringLiteral(" IS NULL");
      } else {
        conds << index.at(i) + QStringLiteral(" = ?");
        TSqlValue v;
        v.Value = mf->Value();
        v.DataType = mf->DataType == ftAutoInc ? ftInteger : mf->DataType;
        Values << v;
      }
    }
  }
  // Range bounds also count from the first index field, not from the one after the linked fields;
  // both sets of conditions must hold.
  if (FRangeActive)
    AddRangeConditions(index, conds, Values);
  if (!conds.isEmpty())
    Sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  if (!index.isEmpty())
    Sql += QStringLiteral(" ORDER BY ") + index.join(QStringLiteral(", "));
}

// With index A;B, a range from (1, 2) to (1, 5) gives "A = ?", "B >= ?" and "B <= ?". From (1, 2)
// to (3, 4) it gives "(A, B) >= (?, ?)" and "(A, B) <= (?, ?)": a row (2, 9) is inside, because A
// decides before B is looked at.
void TTable::AddRangeConditions(const QStringList& Index, QStringList& Conds, QList<TSqlValue>& Values)
{
  const int n = int(qMax(FRangeStart.size(), FRangeEnd.size()));
  if (n > Index.size())
    throw EDatabaseError(QStringLiteral("Faixa com mais campos que o índice de %1").arg(TableName));
  auto valueOf = [this](const QString& Field, const QVariant& V) {
    TSqlValue s;
    s.Value = V;
    const TField* f = FindField(Field);
    s.DataType = !f || f->DataType == ftAutoInc ? ftUnknown : f->DataType;
    return s;
  };
  auto at = [](const QVariantList& L, int I) { return I < L.size() ? L.at(I) : QVariant(); };
  // Fields with equal bounds are plain equalities; from the first that differs on, the
  // bounds compare as row values, each over the fields it gives.
  int i = 0;
  for (; i < n; ++i) {
    const QVariant s = at(FRangeStart, i), e = at(FRangeEnd, i);
    // A null or missing bound ends the equalities as well: from (1) to (1, 5) gives "A = ?" and
    // then only "B <= ?".
    if (IsNullV(s) || IsNullV(e) || CompareKey(s, e) != 0)
      break;
    Conds << Index.at(i) + QStringLiteral(" = ?");
    Values << valueOf(Index.at(i), s);
  }
  // Starts at the field where the equalities stopped and ends at this bound's first null; a bound
  // with nothing left there leaves its side open. The start's values are added before the end's,
  // as their markers stand in the text.
  auto bound = [&](const QVariantList& L, const QString& Op) {
    QStringList cols, marks;
    for (int j = i; j < n && !IsNullV(at(L, j)); ++j) {
      cols << Index.at(j);
      marks << QStringLiteral("?");
      Values << valueOf(Index.at(j), at(L, j));
    }
    if (cols.size() == 1)
      Conds << cols.first() + Op + QStringLiteral("?");
    else if (!cols.isEmpty())
      Conds << QStringLiteral("(%1)%2(%3)").arg(cols.join(QStringLiteral(", ")), Op, marks.join(QStringLiteral(", ")));
  };
  bound(FRangeStart, QStringLiteral(" >= "));
  bound(FRangeEnd, QStringLiteral(" <= "));
}

void TTable::SetRange(const QVariantList& Start, const QVariantList& End)
{
  if (FRangeActive && FRangeStart == Start && FRangeEnd == End)
    return;
  // Checked before anything is stored, so a refused range leaves the former one in force. On a
  // closed table the index is not asked for yet, and AddRangeConditions makes the check at
  // opening.
  if (Active() && qMax(Start.size(), End.size()) > CurrentIndexFields().size())
    throw EDatabaseError(QStringLiteral("Faixa com mais campos que o índice de %1").arg(TableName));
  FRangeStart = Start;
  FRangeEnd = End;
  FRangeActive = true;
  // During opening the range is only stored, so that no requery runs inside the opening.
  if (Active() && State() != dsOpening)
    Requery();
}

void TTable::CancelRange()
{
  if (!FRangeActive)
    return;
  FRangeActive = false;
  FRangeStart.clear();
  FRangeEnd.clear();
  if (Active() && State() != dsOpening)
    Requery();
}

void TTable::InternalOpen()
{
  if (TableName.trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("Nome da tabela não informado"));
  // The index definitions are read afresh for each opening, as the table name or its key may have
  // changed since the last.
  FIndexDefsRead = false;
  QString sql;
  QList<TSqlValue> values;
  BuildSelect(sql, values);
  OpenCursor(sql, values);
  TDBDataSet::InternalOpen();
}

void TTable::InternalClose()
{
  TDBDataSet::InternalClose();
  // A range ends with the closing and must be set again; one set while the table is closed does
  // last into the next opening.
  FRangeActive = false;
  FRangeStart.clear();
  FRangeEnd.clear();
}

// Builds the statement anew rather than keeping the old one, because the master's values, the
// index and the range may all have changed.
void TTable::ReopenCursor()
{
  QString sql;
  QList<TSqlValue> values;
  BuildSelect(sql, values);
  OpenCursor(sql, values);
}

void TTable::MasterChanged() { Requery(); }

void TTable::DoOnNewRecord()
{
  TDataSource* src = FMasterLink->DataSource();
  TDataSet* master = src ? src->DataSet() : nullptr;
  const QStringList masterFields = SplitNames(FMasterFields);
  // A new row takes the master's linking values, so that it belongs to the rows BuildSelect reads
  // for that master record. They are set before the inherited step, which then finds them in
  // place.
  if (master && master->Active() && !masterFields.isEmpty()) {
    const QStringList index = CurrentIndexFields();
    for (int i = 0; i < masterFields.size() && i < index.size(); ++i)
      FieldByName(index.at(i))->SetValue(master->FieldByName(masterFields.at(i))->Value());
  }
  TDBDataSet::DoOnNewRecord();
}

bool TTable::GetCanModify() const { return !ReadOnly && TDBDataSet::GetCanModify(); }

QString TTable::UpdateTableName() const { return ReadOnly ? QString() : EngineTableName(); }

void TTable::GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields)
{
  // Emptied first, so that both lists come back empty when there is no master.
  MasterFields.clear();
  DetailFields.clear();
  TDataSource* src = MasterSource();
  TDataSet* master = src ? src->DataSet() : nullptr;
  if (!master)
    return;
  for (const QString& n : SplitNames(FMasterFields))
    MasterFields << master->FieldByName(n);
  const QStringList index = CurrentIndexFields();
  for (int i = 0; i < index.size() && i < MasterFields.size(); ++i)
    if (TField* f = FindField(index.at(i)))
      DetailFields << f;
}

// ---- keys ----

void TTable::SetKey()
{
  CheckBrowseMode();
  QVariantList& key = KeyBuffer();
  // Keeps the buffer's length but makes each value null; EditKey leaves the former values to be
  // changed one by one.
  key = QVariantList(key.size());
  SetState(dsSetKey);
  DataEvent(deDataSetChange);
}

void TTable::EditKey()
{
  CheckBrowseMode();
  KeyBuffer();
  SetState(dsSetKey);
  DataEvent(deDataSetChange);
}

// Compares index fields up to the first null in the key buffer: with index A;B;C and key (5, NULL,
// 7) only A counts. Nearest also accepts a record greater at the first field that differs: key (5,
// 3) accepts (5, 4) and (6, 1), but not (5, 2). Gives -1 when no record is accepted.
int TTable::SearchKey(bool Nearest)
{
  QList<TField*> fields;
  for (const QString& n : CurrentIndexFields())
    fields << FieldByName(n);
  const QVariantList& key = KeyBuffer();
  QVariantList values;
  for (TField* f : fields) {
    // FieldNo counts from 1 and the buffer from 0; a field without a place in the buffer counts as
    // null and ends the key.
    const int slot = f->FieldNo() - 1;
    const QVariant v = slot >= 0 && slot < key.size() ? key.at(slot) : QVariant();
    if (IsNullV(v))
      break;
    values << v;
  }
  int index = -1;
  FindRecordIndex(
      [&](const QVariantList& rec) {
        for (int i = 0; i < values.size(); ++i) {
          const int slot = fields.at(i)->FieldNo() - 1;
          QVariant v = slot < rec.size() ? rec.at(slot) : QVariant();
          // The record's value is brought to the field's type before comparing; one that cannot be
          // converted is compared as it is.
          if (!IsNullV(v)) {
            try {
              v = fields.at(i)->ConvertValue(v);
            } catch (const Exception&) {
            }
          }
          const int c = CompareKey(v, values.at(i));
          if (c != 0)
            return Nearest && c > 0;
        }
        // All given values are equal, or the key had none, in which case any record matches.
        return true;
      },
      index);
  return index;
}

bool TTable::GotoKey()
{
  CheckBrowseMode();
  const int index = SearchKey(false);
  // Without a match this search moves to no record.
  if (index < 0)
    return false;
  MoveToIndex(index);
  return true;
}

void TTable::GotoNearest()
{
  CheckBrowseMode();
  const int index = SearchKey(true);
  // No record equals or follows the key, so the last one is the nearest.
  if (index < 0)
    Last();
  else
    MoveToIndex(index);
}

bool TTable::FindKey(const QVariantList& KeyValues)
{
  // SetKey comes first: it blanks the buffer, and in its state the fields' SetValue gives key
  // values instead of editing the record. Values beyond the index fields are ignored.
  SetKey();
  const QStringList index = CurrentIndexFields();
  for (int i = 0; i < KeyValues.size() && i < index.size(); ++i)
    FieldByName(index.at(i))->SetValue(KeyValues.at(i));
  return GotoKey();
}

void TTable::FindNearest(const QVariantList& KeyValues)
{
  // Fewer values than index fields search by the leading ones: with index A;B, the single value 5
  // looks for a record whose A is 5 or more.
  SetKey();
  const QStringList index = CurrentIndexFields();
  for (int i = 0; i < KeyValues.size() && i < index.size(); ++i)
    FieldByName(index.at(i))->SetValue(KeyValues.at(i));
  GotoNearest();
}
