/*
 * Copies records between datasets and tables. A TQXSCopyRecord builds and prepares one INSERT and
 * one UPDATE in its constructor; later calls bind them to the source's current record, with some
 * values replaced by the caller's, so the caller moves the source between calls. Both statements
 * take their values by position, in the order fixed by the field lists. The free routines copy
 * from dataset to dataset, insert rows by named parameters, and set parameters and fields from
 * variants.
 */
#include "QXSCopyRecord.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSSQLUtils.h"
#include "db/TTable.h"
#include <QtCore/QFileInfo>
#include <climits>
#include <utility>

namespace {

const QString SCopyError = QStringLiteral("Erro durante cópia de registros");

QStringList SplitNames(const QString& Names)
{
  // "A; B" gives A and B, and an empty text gives no names. An empty name beside others, as in
  // "A;;B" or "A;", stays in the list, and the constructor refuses such key fields.
  QStringList out;
  for (const QString& n : Names.split(u';'))
    out << n.trimmed();
  if (out.size() == 1 && out.first().isEmpty())
    out.clear();
  return out;
}

// The value a copied field hands to its parameter: memos as text, other blobs as markers.
QVariant CopyValue(TField* Field)
{
  // Tested first, so that a null memo stays null and does not become an empty text.
  if (Field->IsNull())
    return QVariant();
  if (Field->DataType == ftMemo || Field->DataType == ftFmtMemo)
    return Field->AsString();
  if (Field->IsBlob())
    return MakeBlobVariant(Field->Value().toByteArray(), ftBlob);
  return Field->Value();
}

bool IsKeyViolation(const EDBEngineError& E) { return E.ErrorCode() == DbiErr::KeyViol; }

// A savepoint around one statement inside the caller's transaction, so that a failure of
// that statement does not spoil the transaction (PostgreSQL aborts it otherwise).
class TStatementSavepoint {
public:
  // Outside a transaction FDb stays null and the whole object does nothing. No destructor closes
  // the savepoint, so each way out of the guarded statement has to call Release or Undo.
  explicit TStatementSavepoint(TDatabase* Db) : FDb(Db->InTransaction() ? Db : nullptr)
  {
    if (FDb)
      FDb->Execute(QStringLiteral("SAVEPOINT QXCOPYRECORD"), {});
  }
  void Release()
  {
    if (FDb)
      FDb->Execute(QStringLiteral("RELEASE SAVEPOINT QXCOPYRECORD"), {});
    FDb = nullptr;
  }
  void Undo() noexcept
  {
    if (!FDb)
      return;
    // Errors are swallowed so that the caller can still report the one that made the statement
    // fail. ROLLBACK TO leaves the savepoint standing, hence the RELEASE; without it, failed
    // copies in one transaction would pile savepoints up.
    try {
      FDb->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXCOPYRECORD"), {});
      FDb->Execute(QStringLiteral("RELEASE SAVEPOINT QXCOPYRECORD"), {});
    } catch (...) {
    }
    FDb = nullptr;
  }

private:
  TDatabase* FDb;
};

}  // namespace

// ---- TQXSCopyRecord ----

TQXSCopyRecord::TQXSCopyRecord(TDataSet* Source, const QString& KeyFields, const QString& TableName,
                               TDatabase* Database)
    : FSource(Source), FTableName(TableName), FDatabase(Database)
{
  ResolveDatabase(FDatabase);
  const QStringList keys = SplitNames(KeyFields);
  if (keys.isEmpty() || keys.contains(QString()))
    throw EDatabaseError(
        QStringLiteral("Campos chave não informados para a cópia de registros da tabela %1").arg(TableName));
  for (const QString& k : keys)
    FKeyFields << Source->FieldByName(k);

  QStringList columns;
  QHash<TField*, QString> columnOf;
  for (TField* f : *Source->Fields()) {
    if (f->FieldKind != fkData)
      continue;
    QString table, column;
    SplitFieldOrigin(f, table, column);
    if (!table.isEmpty() && table != FTableName)
      continue;
    // FCopyFields and columns grow together: the n-th column is filled from the n-th field. A
    // field without a known table is taken as belonging to this one.
    FCopyFields << f;
    columnOf.insert(f, column);
    columns << column;
    if (!FKeyFields.contains(f))
      FUpdateFields << f;
  }
  // A key field passed over above, such as one from another table of a join, still needs a column
  // name for the WHERE.
  for (TField* k : FKeyFields)
    if (!columnOf.contains(k)) {
      QString table, column;
      SplitFieldOrigin(k, table, column);
      columnOf.insert(k, column);
    }

  QStringList markers;
  for (int i = 1; i <= columns.size(); ++i)
    markers << QStringLiteral(":%1").arg(i);
  const QString insert = QStringLiteral("INSERT INTO ") + FTableName + QStringLiteral("\r  (") + columns.join(u',') +
                         QStringLiteral(")\r  VALUES (") + markers.join(u',') + u')';

  QStringList sets;
  // One counter runs through SET and WHERE. With key A and fields B and C the text is SET B = :1,
  // C = :2 WHERE A = :3, so Update has to send the values of FUpdateFields first and the keys
  // after them.
  int n = 0;
  for (TField* f : FUpdateFields)
    sets << QStringLiteral("\r  %1 = :%2").arg(columnOf.value(f)).arg(++n);
  QString update = QStringLiteral("UPDATE ") + FTableName + QStringLiteral(" SET") + sets.join(u',');
  QStringList wheres;
  for (TField* k : FKeyFields)
    wheres << QStringLiteral(" %1 = :%2").arg(columnOf.value(k)).arg(++n);
  update += QStringLiteral("\r  WHERE\r    ") + wheres.join(QStringLiteral(" AND"));

  FInsertQuery = CreateSQLQueryDB(FDatabase, insert, {});
  FUpdateQuery = CreateSQLQueryDB(FDatabase, update, {});
  FInsertQuery->PrepareQuery();
  FUpdateQuery->PrepareQuery();
}

TQXSCopyRecord::~TQXSCopyRecord() = default;

// Gives one value for each of Fields, in their order: the caller's when FieldNames names the
// field, else the source's current one. Names and Values pair by position; a name unknown to the
// source is passed over, a missing value becomes null, and the first of a repeated name wins.
QVariantList TQXSCopyRecord::ValuesFor(const QList<TField*>& Fields, const QString& FieldNames,
                                       const QVariantList& Values) const
{
  const QStringList names = SplitNames(FieldNames);
  QHash<TField*, QVariant> overrides;
  for (qsizetype i = 0; i < names.size(); ++i)
    if (TField* f = FSource->FindField(names.at(i)); f && !overrides.contains(f))
      overrides.insert(f, Values.value(i));
  QVariantList out;
  for (TField* f : Fields)
    out << (overrides.contains(f) ? overrides.value(f) : CopyValue(f));
  return out;
}

void TQXSCopyRecord::Exec(TQXSQuery* Query, const QVariantList& Values)
{
  TParams* params = Query->Params();
  for (int i = 0; i < params->Count(); ++i)
    Query->SetParamValue(params->Items(i), Values.value(i));
  Query->ExecSQL();
}

void TQXSCopyRecord::Insert(const QString& FieldNames, const QVariantList& Values)
{
  Exec(FInsertQuery.get(), ValuesFor(FCopyFields, FieldNames, Values));
}

void TQXSCopyRecord::Update(const QString& FieldNames, const QVariantList& Values)
{
  if (FUpdateFields.isEmpty())
    return;
  // The keys take the caller's replacements too: a record of company 1 copied with CODCOLIGADA
  // given as 2 updates the row of company 2, not the source's own.
  Exec(FUpdateQuery.get(), ValuesFor(FUpdateFields, FieldNames, Values) + ValuesFor(FKeyFields, FieldNames, Values));
}

// Tries the INSERT and turns to the UPDATE only on a key violation, so no query has to look for
// the row first. With AllowUpdate false a duplicate is no error: the existing row stays as it is.
void TQXSCopyRecord::CopyRecord(const QString& FieldNames, const QVariantList& Values, bool AllowUpdate)
{
  TStatementSavepoint savepoint(FDatabase);
  try {
    Insert(FieldNames, Values);
  } catch (const EDBEngineError& E) {
    // Must come before Update: in PostgreSQL the failed INSERT leaves the transaction refusing
    // statements until it is rolled back to the savepoint.
    savepoint.Undo();
    if (!IsKeyViolation(E))
      throw;
    if (AllowUpdate)
      Update(FieldNames, Values);
    return;
  } catch (...) {
    savepoint.Undo();
    throw;
  }
  savepoint.Release();
}

void TQXSCopyRecord::CopyInto(const QString& FieldNames, const QVariantList& Values, bool Overwrite)
{
  // Without Overwrite a duplicate key raises, unlike CopyRecord with AllowUpdate false, which
  // skips it.
  if (Overwrite)
    CopyRecord(FieldNames, Values, true);
  else
    Insert(FieldNames, Values);
}

// ---- Free routines ----

bool CopyRecordFields(TDataSet* Source, TDataSet* Target, bool FireEvents)
{
  if (!Source->Active() || !Target->Active())
    return false;
  try {
    // The target is left in edit or insert state; posting is up to the caller.
    if (Target->State() != dsEdit && Target->State() != dsInsert)
      Target->Edit();
    for (TField* s : *Source->Fields()) {
      TField* t = Target->FindField(s->FieldName);
      // A null in the source does not clear the target: the value already there stays.
      if (!t || s->IsNull())
        continue;
      if (FireEvents) {
        t->SetValue(s->Value());
        continue;
      }
      // The handlers are taken off for this one assignment and put back on failure as well, so the
      // field does not lose them.
      const auto onChange = std::exchange(t->OnChange, nullptr);
      const auto onValidate = std::exchange(t->OnValidate, nullptr);
      try {
        t->SetValue(s->Value());
      } catch (...) {
        t->OnChange = onChange;
        t->OnValidate = onValidate;
        throw;
      }
      t->OnChange = onChange;
      t->OnValidate = onValidate;
    }
  } catch (...) {
    throw Exception(SCopyError);
  }
  return true;
}

// Mode 1 also copies the source's current record and Mode 2 all its records; any other value
// copies the structure alone. Mode 2 leaves the source at its end and the client on its first
// record.
void CopyDataSetStructure(TClientDataSet* Client, TDataSet* Source, int Mode)
{
  Client->Close();
  Client->FieldDefs()->Clear();
  QList<TField*> copied;
  for (TField* f : *Source->Fields()) {
    if (f->Calculated() || f->IsLookup() || f->FieldKind != fkData)
      continue;
    copied << f;
    if (const TFieldDef* def = Source->FieldDefs()->Find(f->FieldName)) {
      TFieldDef& d = Client->FieldDefs()->Add(f->FieldName, def->DataType, def->Size, def->Required);
      d.Precision = def->Precision;
    } else {
      Client->FieldDefs()->Add(f->FieldName, f->DataType, f->Size, f->Required);
    }
  }
  Client->CreateDataSet();
  auto copyOne = [&](bool Append) {
    if (Append)
      Client->Append();
    else
      Client->Insert();
    // Pairs by index, which holds because the definitions were added in the order of copied and
    // skipped fields are in neither.
    for (qsizetype i = 0; i < copied.size(); ++i)
      Client->Fields(int(i))->SetValue(copied.at(i)->Value());
    Client->Post();
  };
  if (Mode == 1) {
    copyOne(false);
  } else if (Mode == 2) {
    Source->First();
    while (!Source->Eof()) {
      copyOne(true);
      Source->Next();
    }
    Client->First();
  }
}

// Columns "A;B" give (A,B) and VALUES (:A, :B), filled by name from each row of Source, which is
// read from its first row and left at its end. ExtraNames has effect just for names that are in
// Columns.
void InsertQueryRows(const QString& Table, const QString& Columns, TDataSet* Source, const QVariant& ExtraValues,
                     const QString& ExtraNames)
{
  QString dbName;
  PlenorbQX()->GetDatabaseName(dbName);
  TDatabase* db = PlenorbQX()->Database;
  const QStringList columns = SplitNames(Columns);
  TQXSQuery query;
  query.DatabaseName = dbName;
  query.SQL << QStringLiteral("INSERT INTO ") + Table << u'(' + columns.join(u',') + u')'
            << QStringLiteral("VALUES (:") + columns.join(QStringLiteral(", :")) + u')';
  // All rows or none: a transaction of its own unless the caller holds one.
  const bool own = !db->InTransaction();
  if (own)
    db->StartTransaction();
  try {
    Source->First();
    while (!Source->Eof()) {
      for (const QString& c : columns)
        query.ParamByName(c)->AssignField(Source->FieldByName(c));
      // Comes after the row's own values so that the extra ones win, and is repeated for each row
      // because the loop above overwrites them.
      SetParamsByName(&query, ExtraNames, ExtraValues);
      query.ExecSQL();
      Source->Next();
    }
  } catch (...) {
    if (own)
      db->Rollback();
    throw;
  }
  if (own)
    db->Commit();
}

// Pairs Names and Values by position and chooses the parameter type from each value's type. A name
// without a parameter is skipped but still uses up its position. A missing value, a failed
// conversion or a Values that is no list sets the parameter to null instead of raising.
void SetParamsByName(TQXSQuery* Query, const QString& Names, const QVariant& Values)
{
  const bool isArray = Values.typeId() == QMetaType::QVariantList || Values.typeId() == QMetaType::QStringList;
  const QVariantList list = isArray ? Values.toList() : QVariantList();
  const QStringList names = Names.split(u';');
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString name = names.at(i).trimmed();
    TParam* p = Query->Params()->FindParam(name);
    if (!p)
      continue;
    try {
      if (!isArray || i >= list.size())
        throw EListError(QStringLiteral("Índice fora dos limites"));
      const QVariant& v = list.at(i);
      switch (v.typeId()) {
      case QMetaType::QString:
        if (v.toString().size() > 255)
          p->SetAsMemo(v.toString());
        else
          p->SetAsString(v.toString());
        break;
      case QMetaType::Float:
      case QMetaType::Double: p->SetAsBCD(Currency(v.toDouble())); break;
      case QMetaType::SChar:
      case QMetaType::UChar:
      case QMetaType::Char:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::ULong:
      case QMetaType::LongLong:
      case QMetaType::ULongLong: {
        const qlonglong n = v.toLongLong();
        // 3,000,000,000 is above INT_MAX (2,147,483,647) and goes as a large integer; 5 goes as a
        // plain one.
        if (n >= INT_MIN && n <= INT_MAX)
          p->SetAsInteger(int(n));
        else
          p->SetAsLargeInt(n);
        break;
      }
      case QMetaType::QDate:
      case QMetaType::QDateTime: p->SetAsDateTime(v.toDateTime()); break;
      default:
        if (v.typeId() == qMetaTypeId<Currency>()) {
          p->SetAsBCD(v.value<Currency>());
          break;
        }
        p->SetValue(v);
        if (p->DataType == ftMemo && p->AsString().trimmed().isEmpty())
          p->Clear();
      }
    } catch (...) {
      p->Clear();
    }
  }
}

bool IsParamNull(TQXSQuery* Query, const QString& Name)
{
  TParam* p = Query->Params()->FindParam(Name.trimmed());
  // A missing parameter gives false as well, so false does not prove that there is a value.
  return p && p->IsNull();
}

// Builds the text and values without running them: fields CODCOLIGADA, CODIGO, NOME give
// VALUES(:CODCOLIGADA, :CODIGO, :NOME). The first marker is fixed and there is no column list, so
// the source must start with the company field and follow the table's column order.
void InsertRecordSQL(TDataSet* Source, QVariantList& Values, int CodColigada, const QString& Table, QString& SQL)
{
  static const QString kCodColigada = QStringLiteral("CODCOLIGADA");
  Values.clear();
  SQL = QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" VALUES(:CODCOLIGADA");
  for (int i = 0; i < Source->FieldCount(); ++i) {
    TField* f = Source->Fields(i);
    const bool company = f->FieldName.compare(kCodColigada, Qt::CaseInsensitive) == 0;
    if (i > 0)
      SQL += QStringLiteral(", :") + f->FieldName;
    Values << (company ? QVariant(CodColigada) : f->Value());
  }
  SQL += u')';
}

void SetFieldValueVariant(TField* Field, const QVariant& Value)
{
  const bool readOnly = Field->ReadOnly;
  Field->ReadOnly = false;
  try {
    // Comes before the type switch, so null is accepted even for types the switch refuses, such as
    // memos.
    if (!Value.isValid() || Value.isNull()) {
      Field->Clear();
    } else {
      switch (Field->DataType) {
      case ftString:
      case ftFixedChar:
      case ftWideString: Field->SetAsString(Value.toString()); break;
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftAutoInc:
      case ftLargeint: {
        bool ok = false;
        const qlonglong n = Value.toLongLong(&ok);
        if (!ok)
          throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Value.toString()));
        Field->SetAsLargeInt(n);
        break;
      }
      case ftFloat:
      case ftCurrency:
      case ftBCD: {
        Currency c;
        if (Value.typeId() == qMetaTypeId<Currency>()) {
          c = Value.value<Currency>();
        } else {
          double d = 0;
          bool ok = false;
          if (Value.typeId() == QMetaType::QString)
            ok = DbConvert::TryStrToFloat(Value.toString(), d);
          else
            d = Value.toDouble(&ok);
          if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(Value.toString()));
          c = Currency(d);
        }
        Field->SetAsCurrency(c);
        break;
      }
      case ftDate:
      case ftDateTime: {
        QDateTime dt;
        if (Value.typeId() == QMetaType::QDate)
          dt = Value.toDate().startOfDay();
        else if (Value.typeId() == QMetaType::QDateTime)
          dt = Value.toDateTime();
        else if (Value.typeId() == QMetaType::QString) {
          if (!DbConvert::TryStrToDateTime(Value.toString(), dt))
            throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Value.toString()));
        } else {
          bool ok = false;
          const double serial = Value.toDouble(&ok);
          if (!ok)
            throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Value.toString()));
          dt = DbConvert::SerialToDateTime(serial);
        }
        Field->SetAsDateTime(dt);
        break;
      }
      default: throw Exception(QStringLiteral("Tipo de dado desconhecido para o campo: ") + Field->FieldName);
      }
    }
  } catch (...) {
    Field->ReadOnly = readOnly;
    throw;
  }
  Field->ReadOnly = readOnly;
}

QVariantList GetFieldValues(const QString& FieldNames, TDataSet* DataSet)
{
  QVariantList out;
  for (const QString& n : FieldNames.split(u';')) {
    TField* f = DataSet->FindField(n.trimmed());
    // An unknown name keeps its place with an invalid QVariant, so the result runs parallel to the
    // names.
    out << (f ? f->Value() : QVariant());
  }
  return out;
}

QVariantList ListToVariantArray(const QString& Text)
{
  QVariantList out;
  if (Text.isEmpty())
    return out;
  // Items stay untrimmed strings, even when they look like numbers: "1;;3" gives "1", "" and "3".
  for (const QString& s : Text.split(u';'))
    out << s;
  return out;
}
