#include "TDBDataSet.h"
#include "ReadMarks.h"
#include "RecordSavepoints.h"
#include "TDatabase.h"
#include "TField.h"
#include "TSqlBackend.h"
#include "TUpdateSQL.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "DbValues.h"
#include "DbWrites.h"
#include <QtCore/QHash>
#include <utility>

using qxdb::IsNullV;
using qxdb::SameValue;

namespace {

TFieldType BindType(const TField* Field)
{
  switch (Field->DataType) {
  case ftAutoInc: return ftInteger;
  case ftFixedChar:
  case ftWideString: return ftString;
  default: return Field->DataType;
  }
}

TSqlValue SqlValueOf(const TField* Field, const QVariant& Value)
{
  TSqlValue v;
  v.DataType = BindType(Field);
  v.Value = IsNullV(Value) ? QVariant() : Value;
  return v;
}

// Whether the row an insert of Data stores may differ from what the fields hold: a column
// left null that the table fills, a value it keeps otherwise, or a trigger or rule.
bool InsertMayChangeRow(const TDataSet* D, TDatabase* Db, const QString& Table, const QList<TField*>& Data)
{
  TSqlBackend* backend = Db->Backend();
  const auto traits = backend ? backend->InsertTraits(Table) : nullptr;
  if (!traits || !traits->Plain)
    return true;
  const QVariantList* values = D->ActiveRecordValues();
  for (qsizetype i = 0; i < Data.size(); ++i) {
    const TField* f = Data.at(i);
    const TInsertTraits::TColumn* c = traits->Find(f->FieldName, f->FieldNo() - 1);
    if (!c)
      return true;
    const int slot = f->ValueSlot();
    // the record's stored value as it is, without a copy
    QVariant lido;
    const QVariant& v = values && slot >= 0 && slot < values->size() ? values->at(slot) : (lido = f->Value());
    if (IsNullV(v) ? c->Filled : !c->KeepsValue(v))
      return true;
  }
  return false;
}

// The answer of InsertMayChangeRow for the record being written by ApplyUpdateAttempt, kept
// for its read-back.
struct TKnownReadBack {
  const TDataSet* DataSet = nullptr;
  bool Reads = true;
};
thread_local TKnownReadBack tKnownReadBack;

// The fields a live write writes: the cursor's data columns.
QList<TField*> DataFields(const TDataSet* D)
{
  QList<TField*> data;
  const TFields& fields = *D->Fields();
  data.reserve(fields.Count());
  for (TField* f : fields)
    if (f->FieldKind == fkData && f->FieldNo() > 0)
      data << f;
  return data;
}

// Whether F still holds, exactly, the value it was read with: Value() and OldValue() are then
// equal without converting either. False tells nothing.
bool HoldsReadValue(const TDataSet* D, const TField* F)
{
  const QVariant& now = D->FieldValueRef(F);
  const QVariant& read = D->FieldOldValueRef(F);
  // most columns of a row are empty, as read
  if (!now.isValid() && !read.isValid())
    return true;
  if (F->HoldsOldValue())
    return true;
  // a double equal to the one read converts as it does
  return now.typeId() == QMetaType::Double && read.typeId() == QMetaType::Double && !now.isNull() && !read.isNull() &&
         *static_cast<const double*>(now.constData()) == *static_cast<const double*>(read.constData());
}

// Whether the live insert of D's record reads its row back (see ReadBackInserted).
bool InsertReadsBack(TDatabase* Db, const QString& Table, const QStringList& Keys, const TDataSet* D)
{
  if (Table.isEmpty() || Keys.isEmpty())
    return false;
  for (const QString& k : Keys) {
    const TField* f = D->FindField(k);
    if (!f || f->IsNull())
      return false;
  }
  return InsertMayChangeRow(D, Db, Table, DataFields(D));
}

[[noreturn]] void UpdateFailed()
{
  throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
}

}  // namespace

TDBDataSet::TDBDataSet(QObject* Owner) : TDataSet(Owner) {}

namespace {

// What a dataset that keeps read marks read: the mark of its database when its cursor opened,
// and the rows the cursor gave since.
struct TReadOfDataSet {
  TDatabase* Db = nullptr;
  TSqlBackend::TReadMark Mark;
  quint64 Writes = 0;  // the process's writes counted then (schema changes among them)
  bool Marked = false;
  QList<QVariantList> Rows;
};

// Per thread: a dataset is opened and read on the thread that asked for its marks. Made when
// first asked for and never freed, so that datasets going at the program's end still find it.
using TReadsOfDataSets = QHash<const TDBDataSet*, TReadOfDataSet>;
thread_local TReadsOfDataSets* GReadsOfDataSets = nullptr;

TReadOfDataSet* ReadOf(const TDBDataSet* DataSet)
{
  TReadsOfDataSets* r = GReadsOfDataSets;
  if (!r || r->isEmpty())
    return nullptr;
  const auto i = r->find(DataSet);
  return i == r->end() ? nullptr : &*i;
}

// The first columns of Record are those of Row, value for value.
bool HoldsRow(const QVariantList& Record, const QVariantList& Row)
{
  if (Record.isSharedWith(Row))
    return true;
  if (Record.size() < Row.size())
    return false;
  for (qsizetype i = 0; i < Row.size(); ++i) {
    const QVariant& a = Record.at(i);
    const QVariant& b = Row.at(i);
    if (a.isNull() != b.isNull() || a.typeId() != b.typeId() || (!a.isNull() && a != b))
      return false;
  }
  return true;
}

}  // namespace

void KeepReadMarks(TDataSet* DataSet)
{
  auto* d = qobject_cast<TDBDataSet*>(DataSet);
  if (!d || ReadOf(d))
    return;
  if (!GReadsOfDataSets)
    GReadsOfDataSets = new TReadsOfDataSets;
  GReadsOfDataSets->insert(d, TReadOfDataSet());
}

bool ReadUnchanged(TDataSet* DataSet, TDatabase* Db)
{
  auto* d = qobject_cast<TDBDataSet*>(DataSet);
  TReadOfDataSet* r = d ? ReadOf(d) : nullptr;
  if (!r || !r->Marked || !Db || r->Db != Db || !Db->Connected() || r->Rows.isEmpty() || !d->Active() ||
      d->State() == dsInsert || d->UpdateStatus() == usInserted)
    return false;
  const QVariantList* values = d->LoadedOldRecordValues();
  if (!values)
    return false;
  TSqlBackend::TReadMark now;
  if (DbWriteCount() != r->Writes || !Db->Backend()->ReadMark(now) || !(now == r->Mark))
    return false;
  for (const QVariantList& row : std::as_const(r->Rows))
    if (HoldsRow(*values, row))
      return true;
  return false;
}

TDBDataSet::~TDBDataSet()
{
  FCursor.reset();
  ReleaseDatabase();
  if (ReadOf(this))
    GReadsOfDataSets->remove(this);
}

TDatabase* TDBDataSet::Database()
{
  if (TDatabase* db = FDatabase.data())
    if (db->DatabaseName.compare(DatabaseName, Qt::CaseInsensitive) == 0)
      return db;
  ReleaseDatabase();
  TDatabase* db = TSession::Default()->OpenDatabase(DatabaseName);
  FDatabase = db;
  connect(db, &TDatabase::BeforeDisconnect, this, &TDBDataSet::DatabaseClosing);
  return db;
}

TDatabase* TDBDataSet::HeldDatabase() const
{
  TDatabase* db = FDatabase.data();
  return db && db->Connected() && db->DatabaseName.compare(DatabaseName, Qt::CaseInsensitive) == 0 ? db : nullptr;
}

void TDBDataSet::ReleaseDatabase()
{
  if (TDatabase* db = FDatabase.data()) {
    disconnect(db, nullptr, this, nullptr);
    FDatabase.clear();
    TSession::Default()->CloseDatabase(db);
  }
}

void TDBDataSet::DatabaseClosing()
{
  if (Active())
    Close();
}

void TDBDataSet::OpenCursor(const QString& Sql, const QList<TSqlValue>& Values)
{
  TDatabase* db = Database();
  // the mark before the statement begins: what it reads is at least as new
  if (TReadOfDataSet* r = ReadOf(this)) {
    r->Rows.clear();
    r->Db = db;
    r->Writes = DbWriteCount();
    r->Marked = db->Connected() && db->Backend()->ReadMark(r->Mark);
  }
  FCursor = db->OpenCursor(Sql, Values);
}

void TDBDataSet::CloseCursor() { FCursor.reset(); }

namespace {

// Equal texts, one data shared by both seen without reading it.
bool SameText(const QString& A, const QString& B)
{
  return (A.constData() == B.constData() && A.size() == B.size()) || A == B;
}

// The defs are those the columns make: a reopening on the same columns keeps them.
bool DefsOfColumns(const TFieldDefs& Defs, const QList<TColumnInfo>& Columns)
{
  if (Defs.Count() != Columns.size())
    return false;
  for (int i = 0; i < Defs.Count(); ++i) {
    const TFieldDef& d = Defs.Items(i);
    const TColumnInfo& c = Columns.at(i);
    if (d.DataType != c.DataType || d.Size != (c.DataType == ftBCD ? c.Scale : c.Size) || d.Precision != c.Precision ||
        d.Required || d.FieldNo != i + 1 || !d.ChildDefs.isEmpty() || !d.MasterFields.isEmpty() ||
        !d.DetailFields.isEmpty() || d.Origin.TableId != c.Origin.TableId || d.Origin.ColumnId != c.Origin.ColumnId ||
        !SameText(d.Name, c.Name) || !SameText(d.Origin.Table, c.Origin.Table) ||
        !SameText(d.Origin.Column, c.Origin.Column))
      return false;
  }
  return true;
}

}  // namespace

void TDBDataSet::InternalInitFieldDefs()
{
  if (FCursor)
    DefsFromColumns(FCursor->Columns());
}

void TDBDataSet::DefsFromColumns(const QList<TColumnInfo>& Columns)
{
  if (DefsOfColumns(*FieldDefs(), Columns))
    return;
  FieldDefs()->Clear();
  for (const TColumnInfo& c : Columns) {
    TFieldDef& d = FieldDefs()->Add(c.Name, c.DataType, c.DataType == ftBCD ? c.Scale : c.Size);
    d.Precision = c.Precision;
    d.Origin = c.Origin;
  }
}

bool TDBDataSet::InternalFetch(int Max, QList<QVariantList>& Rows)
{
  if (!FCursor)
    return false;
  const qsizetype before = Rows.size();
  const bool more = FCursor->Fetch(Max, Rows);
  if (TReadOfDataSet* r = ReadOf(this); r && r->Marked)
    r->Rows.append(Rows.mid(before));
  if (!more)
    FCursor.reset();  // the statement goes as soon as its rows are read
  return more;
}

void TDBDataSet::InternalClose()
{
  FCursor.reset();
  if (TReadOfDataSet* r = ReadOf(this))
    *r = TReadOfDataSet();
  TDataSet::InternalClose();
}

void TDBDataSet::Requery()
{
  CheckBrowseMode();
  FCursor.reset();
  ClearRecords();
  ReopenCursor();
  First();
}

void TDBDataSet::InternalRefresh()
{
  if (UpdatesPending())
    throw EDatabaseError(QStringLiteral("Não é possível reler os registros com alterações pendentes"));
  // The current record is found again by its key (or all its columns).
  QList<TField*> keys;
  for (const QString& k : UpdateKeyFields())
    if (TField* f = FindField(k))
      keys << f;
  if (keys.isEmpty())
    for (int i = 0; i < FieldCount(); ++i)
      if (Fields(i)->FieldKind == fkData && !Fields(i)->IsBlob())
        keys << Fields(i);
  QVariantList values;
  for (TField* f : keys)
    values << f->Value();
  const int oldIndex = CurrentRecordIndex();
  FCursor.reset();
  ClearRecords();
  ReopenCursor();
  int index = -1;
  if (oldIndex >= 0) {
    QList<int> cols;
    for (TField* f : keys)
      cols << f->FieldNo() - 1;
    FindRecordIndex(
        [&](const QVariantList& rec) {
          for (int i = 0; i < keys.size(); ++i) {
            const int s = cols.at(i);
            QVariant v = s >= 0 && s < rec.size() ? rec.at(s) : QVariant();
            if (!IsNullV(v)) {
              try {
                v = keys.at(i)->ConvertValue(v);
              } catch (const Exception&) {
              }
            }
            if (!SameValue(v, values.at(i)))
              return false;
          }
          return true;
        },
        index);
  }
  SetCurrentRecordIndex(index >= 0 ? index : oldIndex);
}

bool TDBDataSet::GetCanModify() const { return !UpdateTableName().isEmpty() || CachedUpdates() || UpdateObject(); }

void TDBDataSet::ApplyRecordUpdate(TUpdateKind UpdateKind)
{
  // an update object without a statement for the kind leaves it to the live write
  if (UpdateObject() && UpdateObject()->Writes(UpdateKind)) {
    TDataSet::ApplyRecordUpdate(UpdateKind);
    return;
  }
  if (UpdateTableName().isEmpty())
    throw EDatabaseError(QStringLiteral("Não é possível modificar um conjunto de dados somente leitura"));
  WriteLiveRecord(UpdateKind);
}

namespace {
thread_local QSet<const TDatabase*> tSemSavepointsDeLinha;
}  // namespace

bool RecordSavepoints(const TDatabase* Db) { return !tSemSavepointsDeLinha.contains(Db); }

void SetRecordSavepoints(const TDatabase* Db, bool Value)
{
  if (Value)
    tSemSavepointsDeLinha.remove(Db);
  else
    tSemSavepointsDeLinha.insert(Db);
}

void TDBDataSet::ApplyUpdateAttempt(const std::function<void()>& Attempt)
{
  TDatabase* db = Database();
  if (!db->InTransaction()) {
    Attempt();
    return;
  }
  // one statement that the database undoes alone when it fails needs no savepoint
  bool alone = false;
  struct TKeep {
    TKnownReadBack Saved = tKnownReadBack;
    ~TKeep() { tKnownReadBack = Saved; }
  } keep;
  if (!OnUpdateRecord && db->Backend() && db->Backend()->FailedStatementLeavesNothing()) {
    const TUpdateStatus st = UpdateStatus();
    const TUpdateKind kind = st == usInserted ? ukInsert : (st == usDeleted ? ukDelete : ukModify);
    const bool own = !(UpdateObject() && UpdateObject()->Writes(kind));
    const bool reads = own && kind == ukInsert && InsertReadsBack(db, UpdateTableName(), UpdateKeyFields(), this);
    tKnownReadBack = {this, reads};  // its read-back asks no more
    alone = own && !reads;
  }
  if (alone || !RecordSavepoints(db)) {
    Attempt();
    return;
  }
  db->Execute(QStringLiteral("SAVEPOINT QXRECORD"), {});
  try {
    Attempt();
  } catch (...) {
    try {
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXRECORD"), {});
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXRECORD"), {});
    } catch (...) {
    }
    throw;
  }
  db->Execute(QStringLiteral("RELEASE SAVEPOINT QXRECORD"), {});
}

bool TDBDataSet::ProviderUpdateRecord(TUpdateKind UpdateKind, TDataSet* Delta)
{
  TDataSetUpdateObject* u = UpdateObject();
  return u && u->ApplyTo(Delta, UpdateKind);
}

QStringList TDBDataSet::UpdateKeyFields()
{
  const QString table = UpdateTableName();
  if (table.isEmpty())
    return {};
  if (table.compare(FKeyTable, Qt::CaseInsensitive) != 0) {
    FKeyFields = Database()->PrimaryKeyFields(table);
    FKeyTable = table;
  }
  return FKeyFields;
}

void TDBDataSet::WriteLiveRecord(TUpdateKind UpdateKind)
{
  const QString table = UpdateTableName();
  const QList<TField*> data = DataFields(this);
  QList<TSqlValue> values;
  QString sql;
  if (UpdateKind == ukInsert) {
    QStringList cols;
    cols.reserve(data.size());
    for (TField* f : data) {
      if (f->IsNull())
        continue;
      cols << f->FieldName;
      values << SqlValueOf(f, f->Value());
    }
    // records that fill the same columns share one text
    if (table != FInsertTable || cols != FInsertColumns || FInsertSql.isEmpty()) {
      const QStringList marks(cols.size(), QStringLiteral("?"));
      FInsertSql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
      FInsertTable = table;
      FInsertColumns = cols;
    }
    // nothing here needs the insert's count
    if (TDatabase* db = Database(); InsertsWithNext && db->InTransaction() && !RecordSavepoints(db))
      db->ExecuteWithNext(FInsertSql, values);
    else
      db->Execute(FInsertSql, values);
    ReadBackInserted(data);
    return;
  }

  QList<TField*> changed;
  // a column still holding the value it was read with is unchanged without converting either
  if (UpdateKind == ukModify) {
    // with every column loaded, a column empty now and as read is seen in the record's lists
    const QVariantList* now = LoadedRecordValues();
    const QVariantList* read = now ? LoadedOldRecordValues() : nullptr;
    for (TField* f : data) {
      const qsizetype s = f->ValueSlot();
      if (read && s >= 0 && s < now->size() && s < read->size() && !now->at(s).isValid() && !read->at(s).isValid())
        continue;
      if (!HoldsReadValue(this, f) && !SameValue(f->Value(), f->OldValue()))
        changed << f;
    }
  }
  // an update that changes nothing writes nothing
  if (UpdateKind == ukModify && changed.isEmpty())
    return;

  // The row is found by its key (all plain columns when the table has none) as read.
  QList<TField*> where;
  for (const QString& k : UpdateKeyFields()) {
    TField* f = FindField(k);
    if (!f) {
      where.clear();
      break;
    }
    where << f;
  }
  // Besides the key, where-all compares every column as read and where-changed the
  // changed ones, so that a row another user changed since is not overwritten; where-key-only
  // compares every column too: a write over another user's change is refused, never silent.
  const QList<TField*> keys = where;
  QList<TField*> compared;
  if (keys.isEmpty() || UpdateMode != upWhereChanged)
    compared = data;
  else if (UpdateMode == upWhereChanged)
    compared = changed;
  // the compared fields are distinct: only the key can hold one of them already
  for (TField* f : compared)
    if (!keys.contains(f) && (keys.isEmpty() ? !f->IsBlob() : QxComparableField(f)))
      where << f;
  if (UpdateKind == ukModify) {
    QStringList sets;
    for (TField* f : changed) {
      sets << f->FieldName + QStringLiteral(" = ?");
      values << SqlValueOf(f, f->Value());
    }
    sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", ")));
  } else {
    sql = QStringLiteral("DELETE FROM %1").arg(table);
  }
  QStringList conds;
  for (TField* f : where) {
    const QVariant old = f->OldValue();
    if (IsNullV(old)) {
      conds << f->FieldName + QStringLiteral(" IS NULL");
    } else {
      conds << (keys.contains(f) ? f->FieldName + QStringLiteral(" = ?") : QxCompareCondition(f, Database()));
      values << SqlValueOf(f, old);
    }
  }
  if (!conds.isEmpty())
    sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  if (TDatabase* db = Database(); UpdateKind == ukModify && UpdatesWithNext && db->InTransaction())
    db->ExecuteWithNext(sql, values, 1);
  else if (db->Execute(sql, values) == 0)
    UpdateFailed();
}

void TDBDataSet::ReadBackInserted(const QList<TField*>& Data)
{
  // the row as the database keeps it (defaults, values it fills), so that a later write of
  // the record compares what is stored
  QStringList conds;
  QList<TSqlValue> values;
  for (const QString& k : UpdateKeyFields()) {
    TField* f = FindField(k);
    if (!f || f->IsNull())
      return;
    conds << f->FieldName + QStringLiteral(" = ?");
    values << SqlValueOf(f, f->Value());
  }
  if (conds.isEmpty())
    return;
  // the table keeps the row as the record holds it: nothing to read
  if (tKnownReadBack.DataSet == this ? !tKnownReadBack.Reads
                                     : !InsertMayChangeRow(this, Database(), UpdateTableName(), Data))
    return;
  QStringList cols;
  for (TField* f : Data)
    cols << f->FieldName;
  auto cursor = Database()->OpenCursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                           .arg(cols.join(QStringLiteral(", ")), UpdateTableName(),
                                                conds.join(QStringLiteral(" AND "))),
                                       values);
  QList<QVariantList> rows;
  while (cursor->Fetch(2, rows) && rows.size() < 2) {
  }
  if (rows.size() != 1)
    return;
  for (int i = 0; i < Data.size() && i < rows.first().size(); ++i) {
    QVariant v = rows.first().at(i);
    if (!IsNullV(v)) {
      try {
        v = Data.at(i)->ConvertValue(v);
      } catch (const Exception&) {
        continue;
      }
    }
    if (!SameValue(v, Data.at(i)->Value()))
      SetFieldNewValue(Data.at(i), IsNullV(v) ? QVariant() : v);
  }
}

bool QxComparableField(const TField* Field) { return Field->DataType != ftDataSet; }

QString QxCompareCondition(const TField* Field, TDatabase* Database)
{
  const QString& c = Field->FieldName;
  const bool pg =
      Database && Database->EngineDriverName().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0;
  switch (Field->DataType) {
  // money is read to four places, and a value kept as a double (SQLite) need not equal them
  case ftBCD:
  case ftCurrency: return QStringLiteral("ABS(%1 - ?) < 0.00005").arg(c);
  case ftFloat: return QStringLiteral("ABS(%1 - ?) <= 0.000000000001 * ABS(%1)").arg(c);
  case ftDateTime:
    return pg ? QStringLiteral("DATE_TRUNC('milliseconds', %1) = ?").arg(c)
              : QStringLiteral("julianday(%1) = julianday(?)").arg(c);
  case ftTime:
    return pg ? QStringLiteral("DATE_TRUNC('milliseconds', CAST(%1 AS INTERVAL)) = CAST(? AS INTERVAL)").arg(c)
              : QStringLiteral("julianday(%1) = julianday(?)").arg(c);
  // text columns compare without regard to case and accents; a change of either is a change
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
  case ftFmtMemo:
    return pg ? QStringLiteral("%1 COLLATE \"C\" = ?").arg(c) : QStringLiteral("%1 = ? COLLATE BINARY").arg(c);
  // bytes as they are (SQLite may keep a text in a blob column)
  case ftBlob:
  case ftGraphic:
  case ftBytes:
  case ftVarBytes: return pg ? c + QStringLiteral(" = ?") : QStringLiteral("CAST(%1 AS BLOB) = ?").arg(c);
  default: return c + QStringLiteral(" = ?");
  }
}

// ---- TDatabase helpers that belong to the data layer ----

bool TDatabase::NameOrigin(TColumnOrigin& Origin)
{
  if (!Origin.Column.isEmpty())
    return true;
  if (Origin.TableId == 0 || !Connected())
    return false;
  try {
    return FBackend->NameOrigin(Origin);
  } catch (...) {
    return false;  // a caption is not worth an error
  }
}

QStringList TDatabase::PrimaryKeyFields(const QString& Table)
{
  QString name = Table.trimmed();
  const int dot = name.lastIndexOf(u'.');
  if (dot >= 0)
    name = name.mid(dot + 1);
  name.remove(u'"');
  // kept per connection until the schema changes
  if (Connected() && FBackend)
    if (const QStringList* kept = FBackend->KeptPrimaryKey(name))
      return *kept;
  QString sql;
  TSqlValue v;
  v.DataType = ftString;
  v.Value = name;
  if (EngineDriverName().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0) {
    sql = QStringLiteral(
        "SELECT kcu.column_name FROM information_schema.table_constraints tc "
        "JOIN information_schema.key_column_usage kcu ON kcu.constraint_name = tc.constraint_name "
        "AND kcu.table_schema = tc.table_schema AND kcu.table_name = tc.table_name "
        "WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = current_schema() AND tc.table_name = ? "
        "ORDER BY kcu.ordinal_position");
    v.Value = name.toLower();  // unquoted names are kept in lower case
  } else {
    sql = QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk");
  }
  auto cursor = OpenCursor(sql, {v});
  QStringList out;
  QList<QVariantList> rows;
  while (cursor->Fetch(64, rows)) {
  }
  for (const QVariantList& r : rows)
    out << r.value(0).toString().toUpper();
  if (Connected() && FBackend)
    FBackend->KeepPrimaryKey(name, out);
  return out;
}

void TDatabase::ApplyUpdates(const QList<TDataSet*>& DataSets)
{
  const bool own = !InTransaction();
  if (own)
    StartTransaction();
  try {
    for (TDataSet* ds : DataSets)
      ds->ApplyUpdates();
    if (own)
      Commit();
  } catch (...) {
    if (own) {
      try {
        Rollback();
      } catch (...) {
      }
    }
    throw;
  }
  for (TDataSet* ds : DataSets)
    ds->CommitUpdates();
}
