#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QDateTime>
#include <cstdint>
#include <functional>
#include <memory>
#include "db/TDatabase.h"

// Kind of a database, derived from its engine driver. SQLite and PostgreSQL are
// kinds of their own after the ten the engine knows.
enum TDatabaseKind : std::uint8_t {
  dkUnknown = 0,
  dkParadox = 1,
  dkInterBase = 2,
  dkOracle = 3,
  dkSybase = 4,
  dkDB2 = 5,
  dkMSSQL = 6,
  dkAccess = 7,
  dkInformix = 8,
  dkODBC = 9,
  dkSQLite = 10,
  dkPostgreSQL = 11
};

enum TDriverType : std::uint8_t {
  dtUnknown,
  dtStandard,
  dtAsciiDrv,
  dtIntrbase,
  dtOracle,
  dtSybase,
  dtInformix,
  dtMSSQL,
  dtDB2,
  dtMSAccess,
  dtInterbase_4_x_Driver_by_Visigen,
  dtInterbase_5_x_Driver_by_Visigen,
  dtMicrosoft_Access_Driver,
  dtMicrosoft_dBase_Driver,
  dtMicrosoft_Excel_Driver,
  dtMicrosoft_FoxPro_Driver,
  dtMicrosoft_ODBC_for_Oracle,
  dtMicrosoft_Text_Driver,
  dtMicrosoft_Visual_FoxPro_Driver,
  dtSQL_Server,
  dtMicrosoft_Paradox_Driver,
  dtWBEM_ODBC_Driver,
  dtOracle73,
  dtSQL_Server_Native_Client_10_0,
  dtSQL_Server_Native_Client_11_0,
  dtODBC_Driver_11_for_SQL_Server,
  dtODBC_Driver_13_for_SQL_Server
};

// Driver name to driver type and kind ("SQLITE" and "POSTGRESQL" are our own engines).
TDriverType DriverTypeFromName(const QString& DriverName);
TDatabaseKind DatabaseKindFromDriverType(TDriverType Type);
TDatabaseKind DatabaseKindFromDriverName(const QString& DriverName);
TDatabaseKind GetDatabaseKind(TDatabase* Database);

// Statement text as handed to the engine: line comments removed outside literals,
// blanks collapsed and upper case outside single-quoted literals, trimmed.
QString NormalizeSQL(const QString& SQL);
// NormalizeSQL plus the rewriting of the database kind ("||" on SQL Server and
// Sybase, "(NOLOCK)" on every kind but SQL Server).
QString RewriteSQLForKind(const QString& SQL, TDatabaseKind Kind);
// Letters outside single-quoted literals upper-cased.
QString UpperCaseOutsideQuotes(const QString& Text);

// Blob markers: a two-element list, the data and the field type (15 blob, 16 memo).
QVariant MakeBlobVariant(const QByteArray& Data, int BlobType);
bool IsBlobVariant(const QVariant& V);
QByteArray GetBlobVariantData(const QVariant& V);
int GetBlobVariantType(const QVariant& V);

// The framework's connection: applies the framework's engine settings to itself
// and to its alias before connecting, and the per-server session settings after.
// The first one created is DefaultConnection() (cleared again when it is freed).
class TQXSDatabase : public TDatabase {
  Q_OBJECT
public:
  explicit TQXSDatabase(QObject* Owner = nullptr, TSession* Session = nullptr);
  ~TQXSDatabase() override;

  bool Locked = false;
  bool UsePlenorbParams = true;
  bool Designing = false;

  TDatabaseKind Kind() const { return GetDatabaseKind(const_cast<TQXSDatabase*>(this)); }

protected:
  void DoConnect() override;
};

// Applies the framework's engine settings for a kind to a "NAME=VALUE" list;
// true when any line changed.
bool ApplyPlenorbParams(QStringList& Params, TDatabaseKind Kind);

// The OLE DB connection text of a database (nothing given: DefaultConnection()).
QString BuildConnectionString(TDatabase* Database);

// Writes the SQL Server client's translation settings when its key exists; never raises.
void ConfigureDBLibClient();

TQXSDatabase* DefaultConnection();
void SetDefaultConnection(TQXSDatabase* Database);

// ---------------------------------------------------------------------------
// Query routines. Values are bound by position: value i to the i-th marker of the
// text (a name standing twice takes two values); an empty list binds nothing.
// Queries returned belong to the caller.

class TDataSet;
class TQXSQuery;
class TCacheDataSet;

// A database given stays; nothing given is DefaultConnection(), else the first
// database of the default session, else "Database NÃO existente!".
void ResolveDatabase(TDatabase*& Database);

void PrepareSQLDataSet(TDataSet* DataSet, const QString& SQL, const QVariantList& Values);
void PrepareSQLDataSetDB(TDatabase* Database, TDataSet* DataSet, const QString& SQL, const QVariantList& Values);

std::unique_ptr<TQXSQuery> CreateSQLQuery(const QString& SQL, const QVariantList& Values, bool RequestLive = false);
std::unique_ptr<TQXSQuery> CreateSQLQueryDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                                            bool RequestLive = false);
std::unique_ptr<TQXSQuery> OpenSQLQuery(const QString& SQL, const QVariantList& Values, bool RequestLive = false);
std::unique_ptr<TQXSQuery> OpenSQLQueryDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                                          bool RequestLive = false);

int ExecSQLCommand(const QString& SQL, const QVariantList& Values);
int ExecSQLCommandDB(TDatabase* Database, const QString& SQL, const QVariantList& Values);
// A write whose count of rows the caller does not need, in a transaction that a failure undoes
// whole: it may go to the server with the next statement, which then raises its failure. With
// Rows of 0 or more, a write that changes another count of rows fails so (the row changed by
// another user).
void ExecSQLCommandWithNextDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, int Rows = -1);
bool ExistsSQL(const QString& SQL, const QVariantList& Values);
bool ExistsSQLDB(TDatabase* Database, const QString& SQL, const QVariantList& Values);
// Whether the database has the table; inside a transaction the transaction stays usable.
bool ExisteTabela(TDatabase* Database, const QString& Tabela);
QVariant ExecSQLValor(const QString& SQL, const QVariantList& Values, const QVariant& Default);
QVariant ExecSQLValorDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, const QVariant& Default);

using TDataSetMethod = std::function<void(TDataSet*)>;
void ForEachSQLRecord(const QString& SQL, const QVariantList& Values, const TDataSetMethod& Method,
                      bool RequestLive = false);
void ForEachSQLRecordDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                        const TDataSetMethod& Method, bool RequestLive = false);
// A read-only copy of the whole result, searched by its index fields.
std::unique_ptr<TCacheDataSet> OpenSQLCache(const QString& SQL, const QVariantList& Values,
                                            const QString& IndexFieldNames);

void ReopenSQLQuery(TDataSet* Query, const QVariantList& Values);
void ReExecSQLQuery(TDataSet* Query, const QVariantList& Values);
void ReexecSQLQuery(TDataSet* Query, const QVariantList& Values);
void PrepareQuery(TDataSet* Query, bool Prepare);

// The method once per record: controls disabled, from the first record, back to it at the end.
void DataSetForEach(TDataSet* DataSet, const TDataSetMethod& Method);

// Questions about the server.
bool IsOracleDatabase(TDatabase* Database = nullptr);
bool IsSQLServerDatabase(TDatabase* Database = nullptr);
// The date format (the system's format letters) in which a statement's date literals are
// written for the database kind: "mm/dd/yyyy" as SQL Server reads them, "mm-dd-yyyy" on
// Oracle (its session date format), "yyyy-mm-dd" on SQLite and PostgreSQL.
QString GetSQLDateFormat(TDatabaseKind Kind);
QString GetSQLDateFormat(TDatabase* Database = nullptr);
bool IsInterBaseDatabase(TDatabase* Database = nullptr);
bool IsSQLServer6(TDatabase* Database = nullptr);
void GetServerVersionText(TDatabase* Database, QString& Text);
QDateTime GetServerNow(TDatabase* Database = nullptr);
QDateTime GetServerDateTime(TDatabase* Database = nullptr);
QDate GetServerDate(TDatabase* Database = nullptr);
QTime GetServerTimeOnly(TDatabase* Database = nullptr);
// " (NOLOCK)" when the connection context's database is SQL Server, else "".
void GetNoLockHint(QString& Text);

// The ORDER BY clause of a query's statement (columns joined by ";").
void GetSQLOrderBy(TDataSet* Query, QString& Columns);
void SetSQLOrderBy(TDataSet* Query, const QString& Columns);
// The statement without its closing ORDER BY, for counting its rows. An ORDER BY inside
// parentheses, literals or comments stays; so does the statement when its order picks the
// rows (TOP, LIMIT, OFFSET, FETCH) or the text cannot be read (unbalanced parentheses).
QString SQLWithoutOrderBy(const QString& SQL);

// ---------------------------------------------------------------------------
// Query classes

#include "db/TQuery.h"
#include "db/TStoredProc.h"
#include "db/TTable.h"
#include "db/TUpdateSQL.h"
#include <QtCore/QPointer>

class TDataSource;
class TField;
class TParam;

// Values of the fields of the record being edited, kept from the start of the edit
// until its post or cancel.
class TQXSOldValues {
public:
  explicit TQXSOldValues(TDataSet* DataSet) : FDataSet(DataSet) {}
  void Save();
  void Clear();
  // Raises the list's index error for a name that was not stored.
  QVariant GetOldValue(const QString& FieldName) const;
  // Raises the field-not-found error for a name that is no field.
  bool FieldChanged(const QString& FieldName) const;

private:
  TDataSet* FDataSet;
  bool FSaved = false;
  // the record's values at the start of the edit, shared with the record until it changes
  QVariantList FValues;
};

// What the framework's query and table add to the engine's: date-time text handling,
// empty strings written as NULL, old values and the posting flag.
class TQXSDataSetHooks {
public:
  explicit TQXSDataSetHooks(TDataSet* DataSet) : OldValues(DataSet), FDataSet(DataSet) {}
  TQXSOldValues OldValues;
  bool Posting = false;
  bool Designing = false;

  void InstallSetText();
  void RestoreSetText();
  // Times InstallSetText looked over the fields for the date-time ones.
  int SetTextScans() const { return FScans; }
  // The value a field stores for Value: NULL for an empty string of a string field, else
  // Value itself (no copy).
  static const QVariant& StoredValue(const TField* Field, const QVariant& Value);
  // Runs the after-open step, then installs the set-text handlers (also when it fails).
  template <typename F> void AfterOpen(F&& EngineAfterOpen)
  {
    try {
      EngineAfterOpen();
    } catch (...) {
      InstallSetText();
      throw;
    }
    InstallSetText();
  }
  template <typename F> void Post(F&& EnginePost)
  {
    Posting = true;
    try {
      EnginePost();
    } catch (...) {
      Posting = false;
      throw;
    }
    Posting = false;
  }

private:
  TDataSet* FDataSet;
  QList<QPair<QPointer<TField>, std::function<void(TField*, const QString&)>>> FSaved;
  // the date-time fields of the field list of that generation and count
  QList<TField*> FDateTimeFields;
  quint64 FDateTimeGeneration = 0;
  int FDateTimeCount = -1;
  int FScans = 0;
};

// Assigns a date-time field's text: the field's own handler when it had one, NULL for
// the blank edit mask, else the text.
void DateTimeFieldSetText(TField* Field, const QString& Text,
                          const std::function<void(TField*, const QString&)>& OwnHandler);

class TQXSQuery : public TQuery {
  Q_OBJECT
public:
  explicit TQXSQuery(QObject* Owner = nullptr);
  ~TQXSQuery() override;

  TQXSOldValues& OldValues() { return FHooks.OldValues; }
  bool Posting() const { return FHooks.Posting; }
  void SetDesigning(bool Value) { FHooks.Designing = Value; }
  int SetTextScans() const { return FHooks.SetTextScans(); }

  TDataSet* MasterDataSet() const;
  void SetMasterDataSet(TDataSet* Value);
  // The query's data source unless it is the owned one.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);

  TTable* BaseTable() const { return FBaseTable; }
  void SetBaseTable(TTable* Table);
  bool BaseTableChanged() const { return FBaseTableChanged; }
  void ClearBaseTableChanged() { FBaseTableChanged = false; }

  // Types and assigns one parameter by the framework's binding rules.
  void SetParamValue(TParam* Param, const QVariant& Value);
  // Value i to the i-th parameter by the same rules; an empty list binds nothing, and fewer
  // values than parameters are refused.
  void SetParamValues(const QVariantList& Values);
  void OpenWithParams(const QString& ParamNames, const QVariant& Values);
  void ExecWithParams(const QString& ParamNames, const QVariant& Values);
  // Prepare and unprepare do nothing on Oracle.
  void PrepareQuery();
  void UnPrepareQuery();
  void ForEach(const TDataSetMethod& Method);
  TDatabaseKind DatabaseKind();

  void SetFieldData(TField* Field, const QVariant& Value) override;
  // The update object's dataset is given back after the engine's provider update.
  bool ProviderUpdateRecord(TUpdateKind UpdateKind, TDataSet* Delta) override;

protected:
  QString GetStatementText() override;
  void InternalPost() override;
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  void DoAfterEdit() override;
  void DoAfterPost() override;
  void DoAfterCancel() override;

private:
  void AssignParams(const QString& ParamNames, const QVariant& Values);
  void RestoreBaseTable();
  TQXSDataSetHooks FHooks;
  TDataSource* FMasterSource = nullptr;
  QPointer<TTable> FBaseTable;
  TDataSetNotifyEvent FSavedAfterDelete, FSavedAfterPost;
  bool FBaseTableChanged = false;
  // The statement text last rewritten, for the lines and kind it was made from.
  QStringList FRewrittenSQL;
  TDatabaseKind FRewrittenKind = dkUnknown;
  QString FRewritten;
};

// Types and assigns one parameter by the framework's binding rules. With AdoRules (the
// ADO queries) money is bound as BCD, any blob marker that is not binary as memo, on
// Oracle floats and money go as floats, and a parameter that already has a type keeps it.
void BindParamValue(TParam* Param, const QVariant& Value, TDatabaseKind Kind, bool AdoRules = false);

// Binds Values by position to every parameter of the query through Bind; an empty list
// binds nothing, and fewer values than parameters are refused.
void BindValuesByPosition(TQuery* Query, const QVariantList& Values,
                          const std::function<void(TParam*, const QVariant&)>& Bind);

// Reopens a query unless it has a base table that did not change since.
void ReopenDataSet(TQXSQuery* Query);

class TQXSTable : public TTable {
  Q_OBJECT
public:
  explicit TQXSTable(QObject* Owner = nullptr);
  ~TQXSTable() override;

  TQXSOldValues& OldValues() { return FHooks.OldValues; }
  bool Posting() const { return FHooks.Posting; }
  void SetDesigning(bool Value) { FHooks.Designing = Value; }

  TDataSet* MasterDataSet() const;
  void SetMasterDataSet(TDataSet* Value);

  bool IndexAuto = false;
  int IndexAutoInc() const { return FIndexAutoInc; }
  void SetIndexAutoInc(int Value) { FIndexAutoInc = Value < 1 ? 1 : Value; }
  bool KeyReadOnly() const { return FKeyReadOnly; }
  void SetKeyReadOnly(bool Value);
  // The primary-key fields, known from the open on.
  const QList<QPointer<TField>>& KeyFields() const { return FKeyFields; }

  void ForEach(const TDataSetMethod& Method);
  TDatabaseKind DatabaseKind();
  void GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields) override;

  void SetFieldData(TField* Field, const QVariant& Value) override;

protected:
  QString EngineTableName() const override;
  QString EngineFilterText() const override;
  void InternalPost() override;
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  void DoBeforeInsert() override;
  void DoOnNewRecord() override;
  void DoAfterDelete() override;
  void DoAfterEdit() override;
  void DoAfterPost() override;
  void DoAfterCancel() override;

private:
  void SetKeyFieldsReadOnly(bool Value);
  void Renumber();
  TQXSDataSetHooks FHooks;
  TDataSource* FMasterSource;
  int FIndexAutoInc = 1;
  bool FKeyReadOnly = false;
  bool FRenumbering = false;
  QList<QPointer<TField>> FKeyFields;
};

class TQXSStoredProc : public TStoredProc {
  Q_OBJECT
public:
  using TStoredProc::TStoredProc;
};

class TQXSUpdateSQL : public TUpdateSQL {
  Q_OBJECT
public:
  using TUpdateSQL::TUpdateSQL;
  void Apply(TUpdateKind UpdateKind) override;
  void ExecSQL(TUpdateKind UpdateKind) override;
  void SetParams(TUpdateKind UpdateKind) override;

protected:
  TQuery* CreateQuery() override;
};

TDatabaseKind GetDataSetDatabaseKind(TDataSet* DataSet);

#include "QXSDBClasses.h"

// The database services over an engine database (which it never owns).
class TBDEServices : public TDBServices {
public:
  explicit TBDEServices(TDatabase* Database);
  std::unique_ptr<TDataSet> CreateQuery(const QString& SQL, bool RequestLive) override;
  void SetParams(TDataSet* DataSet, const QVariantList& Values) override;
  int ExecSQL(TDataSet* DataSet) override;
  void Prepare(TDataSet* DataSet, bool Prepare) override;
  TServerKind GetServerKind() override;
  void InternalStartTransaction() override;
  void InternalCommit() override;
  void InternalRollback() override;
  void GetConnectionText(QString& Text) override;
  TDatabase* Database() const;

protected:
  void EnsureConnected() override;
};
