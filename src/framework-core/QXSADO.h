#pragma once
#include "QXSBDE.h"
#include "QXSDBClasses.h"
#include "core/Exception.h"
#include "db/TQuery.h"
#include "db/TStoredProc.h"
#include "db/TTable.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <functional>
#include <memory>

class TPlenorbContext;

// ---------------------------------------------------------------------------
// Connection strings ("Name=Value" entries separated by ";"; a value holding ";" or a
// double quote is written between double quotes).

QString ADOConnectionStringValue(const QString& ConnectionString, const QString& Name);
// Sets (or appends) one entry.
QString SetADOConnectionStringValue(const QString& ConnectionString, const QString& Name, const QString& Value);
// The string as it is connected: on SQL Server "Auto Translate" False and "Workstation ID"
// the client's name; on every kind "Persist Security Info" True.
QString AdjustADOConnectionString(const QString& ConnectionString, TDatabaseKind Kind, const QString& Workstation);
// The ADO connection string of an engine database (nothing given: DefaultConnection()).
// SQLite and PostgreSQL databases give "Provider=SQLite;Data Source=<file>" and
// "Provider=PostgreSQL;Data Source=<host>;Port=..;Initial Catalog=..;User ID=..;Password=..";
// the other kinds the OLE DB text of BuildConnectionString.
QString BuildADOConnectionString(TDatabase* Database = nullptr);
// Kind of a provider name: SQLite and PostgreSQL, then Oracle (MSDAORA, OraOLEDB),
// then SQL Server (any provider holding "SQL"), else InterBase.
TDatabaseKind ADOProviderKind(const QString& Provider);

// ---------------------------------------------------------------------------

// An ADO connection: a database connection of its own on the database that its
// connection string names. The first one created on a thread is that thread's
// DefaultADOConnection().
class TQXSADOConnection : public QObject {
  Q_OBJECT
public:
  explicit TQXSADOConnection(QObject* Owner = nullptr);
  ~TQXSADOConnection() override;

  QString ConnectionString;
  QString Provider;  // empty: the string's "Provider" entry
  bool LoginPrompt = false;
  bool KeepConnection = true;
  int CommandTimeout = 30;
  int ConnectionTimeout = 15;
  QString Context;  // a context text (TPlenorbContext)
  // Raised after the connection opens and after it closes.
  std::function<void(TQXSADOConnection* Sender)> AfterConnect;
  std::function<void(TQXSADOConnection* Sender)> AfterDisconnect;

  bool Connected() const;
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;

  QString ProviderName() const;
  TDatabaseKind GetDatabaseKind() const;

  // The engine connection it works on (nullptr before the first connect).
  TDatabase* ConnectionObject() const;
  // Works on another connection's engine connection from now on (its own is kept aside).
  void AdoptConnectionObject(TDatabase* Connection);
  bool WorksOnAdopted() const { return FAdopting; }

protected:
  // Adjusts the connection string, connects, then sets up the session per kind.
  virtual void DoConnect();

private:
  friend class TQXSADOConnectionUser;
  TQXSADOConnection(QObject* Owner, bool Private);
  void ConfigureSession();
  std::unique_ptr<TDatabase> FOwn;
  QPointer<TDatabase> FAdopted;
  bool FAdopting = false;
};

// The default ADO connection of the running thread and the connection string of
// private connections.
TQXSADOConnection* DefaultADOConnection();
void SetDefaultADOConnection(TQXSADOConnection* Connection);
QString DefaultADOConnectionString();
void SetDefaultADOConnectionString(const QString& Value);

TDatabaseKind GetADODatabaseKind(TQXSADOConnection* Connection = nullptr);
bool IsSQLServerADO(TQXSADOConnection* Connection = nullptr);
bool IsOracleADO(TQXSADOConnection* Connection = nullptr);
bool IsInterBaseADO(TQXSADOConnection* Connection = nullptr);

// Keeps a dataset on a connection of its own choosing: the one given, else the thread's
// default while it has a transaction open, else a private one for the life of the cursor.
class TQXSADOConnectionUser {
public:
  TQXSADOConnection* Connection() const { return FConnection; }
  void SetConnection(TQXSADOConnection* Value) { FConnection = Value; }
  bool UsesPrivateConnection() const { return FPrivate != nullptr; }

protected:
  // The connection the next statement runs on, connected.
  TQXSADOConnection* Acquire();
  void Release();

private:
  QPointer<TQXSADOConnection> FConnection;
  QPointer<TQXSADOConnection> FUserConnection;
  TQXSADOConnection* FPrivate = nullptr;
  bool FAcquired = false;
};

class TQXSADOQuery : public TQuery, public TQXSADOConnectionUser {
public:
  explicit TQXSADOQuery(QObject* Owner = nullptr);
  ~TQXSADOQuery() override;

  int CommandTimeout = 30;
  TQXSOldValues& OldValues() { return FOldValues; }

  // Types and assigns one parameter by the value's type.
  void SetParamValue(TParam* Param, const QVariant& Value);
  void OpenWithParams(const QString& ParamNames, const QVariant& Values);
  void ForEach(const TDataSetMethod& Method);
  TDatabaseKind DatabaseKind();
  // Runs the statement on the connection chosen as for a cursor.
  void ExecSQL();
  // True when the connection works on an adopted connection object.
  bool InTransaction();

protected:
  QString GetStatementText() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost() override;
  void DoAfterEdit() override;
  void DoAfterPost() override;
  void DoAfterCancel() override;

private:
  void UseConnection(TQXSADOConnection* Connection);
  TQXSOldValues FOldValues;
};

class TQXSADOTable : public TTable, public TQXSADOConnectionUser {
public:
  explicit TQXSADOTable(QObject* Owner = nullptr);
  ~TQXSADOTable() override;
  bool InTransaction();

protected:
  QString EngineTableName() const override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost() override;
};

class TQXSADOStoredProc : public TStoredProc {
public:
  explicit TQXSADOStoredProc(TQXSADOConnection* Connection, QObject* Owner = nullptr);
};

// ---------------------------------------------------------------------------
// Query routines on a connection (nothing given: the thread's DefaultADOConnection()).
// Values bind by position; queries returned belong to the caller.

TQXSADOConnection* ResolveADOConnection(TQXSADOConnection* Connection);
void PrepareSQLQueryADO(TQXSADOConnection* Connection, TQXSADOQuery* Query, const QString& SQL,
                        const QVariantList& Values);
std::unique_ptr<TQXSADOQuery> CreateSQLQueryADO(const QString& SQL, const QVariantList& Values,
                                                TQXSADOConnection* Connection = nullptr);
std::unique_ptr<TQXSADOQuery> OpenSQLQueryADO(const QString& SQL, const QVariantList& Values,
                                              TQXSADOConnection* Connection = nullptr);
int ExecSQLCommandADO(const QString& SQL, const QVariantList& Values, TQXSADOConnection* Connection = nullptr);
bool ExistsSQLADO(const QString& SQL, const QVariantList& Values, TQXSADOConnection* Connection = nullptr);
QVariant ExecSQLValorADO(const QString& SQL, const QVariantList& Values, const QVariant& Default,
                         TQXSADOConnection* Connection = nullptr);
void ForEachSQLRecordADO(const QString& SQL, const QVariantList& Values, const TDataSetMethod& Method,
                         TQXSADOConnection* Connection = nullptr);
void ReopenSQLQueryADO(TQXSADOQuery* Query, const QVariantList& Values);
QString ServerVersionADO(TQXSADOConnection* Connection = nullptr);
QDateTime ServerDateTimeADO(TQXSADOConnection* Connection = nullptr);
QDateTime ServerDateTimeSecondsADO(TQXSADOConnection* Connection = nullptr);

// ---------------------------------------------------------------------------

// The database services over an ADO connection.
class TADOServices : public TDBServices {
public:
  // An owned connection on that connection string.
  explicit TADOServices(const QString& ConnectionString);
  // A connection of someone else.
  explicit TADOServices(TQXSADOConnection* Connection);

  std::unique_ptr<TDataSet> CreateQuery(const QString& SQL, bool RequestLive) override;
  void SetParams(TDataSet* DataSet, const QVariantList& Values) override;
  int ExecSQL(TDataSet* DataSet) override;
  void Prepare(TDataSet* DataSet, bool Prepare) override;
  TServerKind GetServerKind() override;
  void InternalStartTransaction() override;
  void InternalCommit() override;
  void InternalRollback() override;
  void GetConnectionText(QString& Text) override;

  TQXSADOConnection* ADOConnection() const;

protected:
  void EnsureConnected() override;
};

class EPlenorbServices : public Exception {
public:
  using Exception::Exception;
};

// A service on the connection that a context text names; it commits and rolls back
// only the transactions it started itself.
class TPlenorbServices : public TADOServices {
public:
  explicit TPlenorbServices(const QString& ContextText);
  // On a connection whose transactions belong to someone else.
  explicit TPlenorbServices(TQXSADOConnection* Connection);
  ~TPlenorbServices() override;

  TPlenorbContext* Context() const { return FContext.get(); }
  bool Owner() const { return FOwner; }
  virtual QString ClassName() const { return QStringLiteral("TPlenorbServices"); }

  void InternalStartTransaction() override;
  void InternalCommit() override;
  // On a service that is not the owner: raises the exception being handled, else
  // "Rollback em \"<class>\"".
  void InternalRollback() override;

private:
  std::unique_ptr<TPlenorbContext> FContext;
  bool FOwner = false;
};
