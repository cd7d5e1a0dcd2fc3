#include "TUpdateSQL.h"
#include "TDataSet.h"
#include "TField.h"
#include "TParams.h"
#include "TQuery.h"
#include "core/Exception.h"

TDataSetUpdateObject::TDataSetUpdateObject(QObject* Owner) : QObject(Owner) {}

TDataSetUpdateObject::~TDataSetUpdateObject() = default;

TDataSet* TDataSetUpdateObject::DataSet() const { return FDataSet.data(); }

void TDataSetUpdateObject::SetDataSet(TDataSet* Value) { FDataSet = Value; }

bool TDataSetUpdateObject::ApplyTo(TDataSet* Values, TUpdateKind UpdateKind)
{
  const QPointer<TDataSet> saved = FDataSet;
  FDataSet = Values;
  try {
    Apply(UpdateKind);
  } catch (...) {
    FDataSet = saved;
    throw;
  }
  FDataSet = saved;
  return true;
}

// ---- TUpdateSQL ----

TUpdateSQL::TUpdateSQL(QObject* Owner) : TDataSetUpdateObject(Owner) {}

TUpdateSQL::~TUpdateSQL()
{
  for (TQuery*& q : FQueries) {
    delete q;
    q = nullptr;
  }
}

QStringList& TUpdateSQL::SQL(TUpdateKind UpdateKind)
{
  switch (UpdateKind) {
  case ukInsert: return InsertSQL;
  case ukDelete: return DeleteSQL;
  default: return ModifySQL;
  }
}

TQuery* TUpdateSQL::CreateQuery() { return new TQuery(nullptr); }

TQuery* TUpdateSQL::Query(TUpdateKind UpdateKind)
{
  TQuery*& q = FQueries[int(UpdateKind)];
  if (!q)
    q = CreateQuery();
  if (auto* ds = qobject_cast<TDBDataSet*>(DataSet()))
    q->DatabaseName = ds->DatabaseName;
  const QStringList& text = SQL(UpdateKind);
  if (q->SQL != text)
    q->SQL = text;
  return q;
}

void TUpdateSQL::SetParams(TUpdateKind UpdateKind)
{
  TDataSet* ds = DataSet();
  if (!ds)
    return;
  for (TParam* p : *Query(UpdateKind)->Params()) {
    QString name = p->Name;
    const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    if (old)
      name = name.mid(4);
    TField* f = ds->FindField(name);
    if (!f)
      continue;
    p->AssignFieldValue(f, old ? f->OldValue() : f->NewValue());
  }
}

void TUpdateSQL::ExecSQL(TUpdateKind UpdateKind)
{
  TQuery* q = Query(UpdateKind);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Update failed"));
}

void TUpdateSQL::Apply(TUpdateKind UpdateKind)
{
  SetParams(UpdateKind);
  ExecSQL(UpdateKind);
}

bool TUpdateSQL::Writes(TUpdateKind UpdateKind) const
{
  const QStringList& text = UpdateKind == ukInsert ? InsertSQL : UpdateKind == ukDelete ? DeleteSQL : ModifySQL;
  return !text.join(QString()).trimmed().isEmpty();
}

bool TUpdateSQL::ApplyTo(TDataSet* Values, TUpdateKind UpdateKind)
{
  if (!Writes(UpdateKind))
    return false;
  Query(UpdateKind);  // takes the database of the dataset before Values stands in for it
  return TDataSetUpdateObject::ApplyTo(Values, UpdateKind);
}
