#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class TClientDataSet;
class TDatabase;
class TDataSet;
class TField;
class TQXSQuery;

// Inserts the current record of a source dataset into a table; a key violation becomes
// an update of the existing row when asked. The copied fields are the source's data
// fields whose origin table is empty or TableName (given in upper case).
class TQXSCopyRecord {
public:
  // KeyFields: ";" list of source fields. No key, or a key the source lacks, raises
  // before anything is written. Database nullptr: the default database.
  TQXSCopyRecord(TDataSet* Source, const QString& KeyFields, const QString& TableName, TDatabase* Database = nullptr);
  ~TQXSCopyRecord();
  TQXSCopyRecord(const TQXSCopyRecord&) = delete;
  TQXSCopyRecord& operator=(const TQXSCopyRecord&) = delete;

  TDataSet* Source() const { return FSource; }
  const QString& TableName() const { return FTableName; }
  const QList<TField*>& KeyFields() const { return FKeyFields; }
  const QList<TField*>& UpdateFields() const { return FUpdateFields; }
  const QList<TField*>& CopyFields() const { return FCopyFields; }
  TQXSQuery* InsertQuery() const { return FInsertQuery.get(); }
  TQXSQuery* UpdateQuery() const { return FUpdateQuery.get(); }

  // FieldNames (";" list of source fields) take Values at their position instead of the
  // record's own. Inside a transaction the insert runs under a savepoint, so that a key
  // violation leaves the transaction usable for the update.
  void CopyRecord(const QString& FieldNames, const QVariantList& Values, bool AllowUpdate);
  // A copy into another company: with Overwrite a row the target has is updated; without
  // it that row's key violation raises, so that the caller reports it.
  void CopyInto(const QString& FieldNames, const QVariantList& Values, bool Overwrite);
  void Insert(const QString& FieldNames, const QVariantList& Values);
  // Nothing when every copied field is a key field.
  void Update(const QString& FieldNames, const QVariantList& Values);

private:
  QVariantList ValuesFor(const QList<TField*>& Fields, const QString& FieldNames, const QVariantList& Values) const;
  void Exec(TQXSQuery* Query, const QVariantList& Values);

  TDataSet* FSource;
  QString FTableName;
  TDatabase* FDatabase;
  QList<TField*> FKeyFields;
  QList<TField*> FUpdateFields;
  QList<TField*> FCopyFields;
  std::unique_ptr<TQXSQuery> FInsertQuery;
  std::unique_ptr<TQXSQuery> FUpdateQuery;
};

// Assigns the source's non-null fields to the same-named fields of the target, which is
// put in edit state unless editing or inserting; nothing is posted. Without FireEvents
// the target fields' OnChange and OnValidate are off during the assignment. False when
// either dataset is closed; any failure raises "Erro durante cópia de registros".
bool CopyRecordFields(TDataSet* Source, TDataSet* Target, bool FireEvents);

// Gives the client dataset the definitions of the source's data fields and opens it.
// Mode 1 copies the source's current record, 2 every record in source order (the
// client ends on its first record), 0 none.
void CopyDataSetStructure(TClientDataSet* Client, TDataSet* Source, int Mode);

// Inserts every record of the source into Table: each column of Columns (";" list)
// from the source field of that name, then the extra parameters by name. Runs on the
// connection context's database.
void InsertQueryRows(const QString& Table, const QString& Columns, TDataSet* Source, const QVariant& ExtraValues,
                     const QString& ExtraNames);

// Types and assigns the named parameters from the array by position; a missing value,
// a value that is no array or any failure leaves the parameter NULL.
void SetParamsByName(TQXSQuery* Query, const QString& Names, const QVariant& Values);
bool IsParamNull(TQXSQuery* Query, const QString& Name);

// "INSERT INTO T VALUES(:CODCOLIGADA, :F2, ...)" over all fields of the source, with the
// record's values in Values and every CODCOLIGADA field given the company. Not run.
void InsertRecordSQL(TDataSet* Source, QVariantList& Values, int CodColigada, const QString& Table, QString& SQL);

// Assigns by the field's type, also to a read-only field; an unsupported type raises
// "Tipo de dado desconhecido para o campo: " and the field's name.
void SetFieldValueVariant(TField* Field, const QVariant& Value);

// One value per name of the list; an invalid QVariant for a name the dataset lacks.
QVariantList GetFieldValues(const QString& FieldNames, TDataSet* DataSet);
QVariantList ListToVariantArray(const QString& Text);
