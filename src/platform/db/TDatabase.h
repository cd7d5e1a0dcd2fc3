#pragma once
#include "DbTypes.h"
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class TDataSet;
class TSession;
class TSqlBackend;

// One column of a result, as the backend describes it.
struct TColumnInfo {
  QString Name;  // upper case
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters for strings
  int Precision = 0;
  int Scale = 0;
  TColumnOrigin Origin;
};

// A value bound to one "?" marker. DataType says how to bind it (ftBlob binary,
// ftMemo long text, ftBCD exact decimal ...); a null or invalid Value binds NULL.
struct TSqlValue {
  QVariant Value;
  TFieldType DataType = ftUnknown;
};
// moved in a list as its bytes, as QVariant is
Q_DECLARE_TYPEINFO(TSqlValue, Q_RELOCATABLE_TYPE);

// A result being read. Rows come as they are needed.
// Values by column type: ftSmallint/ftInteger int, ftLargeint qlonglong, ftFloat/ftBCD
// double, ftString/ftMemo QString, ftDate QDate, ftTime QTime, ftDateTime QDateTime,
// ftBlob QByteArray, ftBoolean bool; NULL is an invalid QVariant. A string column of
// Size 0 is an expression of unknown length.
class TSqlCursor {
public:
  virtual ~TSqlCursor() = default;
  virtual const QList<TColumnInfo>& Columns() const = 0;
  // Appends up to Max rows to Rows; returns false once the result is exhausted.
  virtual bool Fetch(int Max, QList<QVariantList>& Rows) = 0;
};

// The connection: named by DatabaseName, reaching a backend through an alias of the
// session's aliases file (or through its own DriverName and Params when it has no alias).
// SQL handed to OpenCursor and Execute uses "?" markers and may use the SQL Server idioms
// that the backend's dialect adapts. Failures raise EDBEngineError with the engine codes.
// OpenCursor, Execute and StartTransaction connect a closed database first. A statement
// "EXEC name args" runs the C++ routine registered under that name (StoredProcRegistry.h).
// Transactions: StartTransaction while one is active and Commit without one raise
// EDatabaseError; Rollback without one does nothing. On PostgreSQL a statement that fails
// inside a transaction aborts it: roll it back (a Commit then raises, nothing is written).
class TDatabase : public QObject {
  Q_OBJECT
public:
  explicit TDatabase(QObject* Owner = nullptr, TSession* Session = nullptr);
  ~TDatabase() override;

  QString DatabaseName;
  QString AliasName;
  QString DriverName;  // "SQLITE" or "POSTGRESQL" when there is no alias
  QStringList Params;  // "NAME=VALUE" lines
  bool KeepConnection = true;
  bool Temporary = false;  // created by a dataset for an alias; freed with its last user

  TSession* Session() const { return FSession; }
  bool Connected() const;
  void SetConnected(bool Value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values);
  int Execute(const QString& Sql, const QList<TSqlValue>& Values);
  // A write whose count of rows the caller does not need: inside a transaction it may go to
  // the server with the next statement, and its failure is then raised by that statement
  // (see TSqlBackend::ExecuteWithNext). For a transaction that a failure undoes whole. With Rows
  // of 0 or more, changing another count of rows is such a failure.
  void ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, int Rows = -1);
  // A modify of one row by its key (the statement's last marker) that the caller knows finds
  // its row as read, kept by the backend to go with the next ones (TSqlBackend::KeepKeyWrite);
  // false when not kept, the caller then writes it.
  bool KeepKeyWrite(const QString& Sql, const QList<TSqlValue>& Values);

  // The engine driver of this database: its alias's driver, else DriverName.
  QString EngineDriverName() const;
  TSqlBackend* Backend() const { return FBackend.get(); }

  // Value of one parameter line of Params ("" when absent).
  QString ParamValue(const QString& Name) const;

  // Fills the table and column names of an origin given by the engine's numbers, once per
  // table of the connection; false when it has no names (an expression, or the database
  // is closed or could not tell). Never raises.
  bool NameOrigin(TColumnOrigin& Origin);

  // Columns of a table's primary key in key order, upper case; empty when it has none.
  QStringList PrimaryKeyFields(const QString& Table);
  // Applies the cached updates of DataSets in one transaction and then commits them in
  // each dataset; on a failure rolls back and every dataset keeps its pending changes.
  void ApplyUpdates(const QList<TDataSet*>& DataSets);

signals:
  void AfterConnect();
  // Before the connection closes: the datasets on it close themselves.
  void BeforeDisconnect();

protected:
  // The engine's own connect and disconnect; descendants wrap them with their steps.
  virtual void DoConnect();
  virtual void DoDisconnect();

private:
  friend class TSession;
  void RunStoredProc(const QString& Name, QList<TSqlValue>& Params, const QString& Sql);

  TSession* FSession;
  std::unique_ptr<TSqlBackend> FBackend;
};

// The engine session: its databases and the aliases file. Safe to share between
// threads: its lists and use counts are guarded by a lock that is never held while a
// database connects, closes or runs SQL. A connection belongs to the thread that
// created it, so a name is looked up among the databases of the calling thread.
class TSession {
public:
  TSession();
  ~TSession();
  static TSession* Default();

  // The aliases file (INI: one section per alias, DRIVER= plus the alias parameters).
  QString ConfigFile() const;
  void SetConfigFile(const QString& Path);

  QList<TDatabase*> Databases() const;
  // By DatabaseName, any case, among the databases of the calling thread.
  TDatabase* FindDatabase(const QString& Name) const;
  // An open database of that name, or a temporary one opened on the alias of that name.
  TDatabase* OpenDatabase(const QString& Name);
  // OpenDatabase calls not yet closed.
  int DatabaseUses(TDatabase* Database) const;
  // Ends one OpenDatabase use; at the last one a temporary database is freed and one
  // without KeepConnection is closed.
  void CloseDatabase(TDatabase* Database);

  bool IsAlias(const QString& Name) const;
  QStringList GetAliasNames() const;
  QString GetAliasDriverName(const QString& Alias) const;  // "" when no such alias
  QStringList GetAliasParams(const QString& Alias) const;  // "NAME=VALUE" lines
  void AddAlias(const QString& Alias, const QString& Driver, const QStringList& Params);
  // Sets the given parameters of the alias, keeping the others.
  void ModifyAlias(const QString& Alias, const QStringList& Params);
  void DeleteAlias(const QString& Alias);

private:
  friend class TDatabase;
  mutable QRecursiveMutex FLock;
  QString FConfigFile;
  QList<TDatabase*> FDatabases;
  QHash<TDatabase*, int> FUses;  // OpenDatabase calls not yet closed
};
