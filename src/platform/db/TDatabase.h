#pragma once
#include "DbTypes.h"
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class TSession;
class TSqlBackend;

// One column of a result, as the backend describes it.
struct TColumnInfo {
  QString Name;           // upper case
  TFieldType DataType = ftUnknown;
  int Size = 0;           // characters for strings
  int Precision = 0;
  int Scale = 0;
};

// A value bound to one "?" marker. DataType says how to bind it (ftBlob binary,
// ftMemo long text, ftBCD exact decimal ...); a null or invalid Value binds NULL.
struct TSqlValue {
  QVariant Value;
  TFieldType DataType = ftUnknown;
};

// A result being read. Rows come as they are needed.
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
class TDatabase : public QObject {
  Q_OBJECT
public:
  explicit TDatabase(QObject* Owner = nullptr, TSession* Session = nullptr);
  ~TDatabase() override;

  QString DatabaseName;
  QString AliasName;
  QString DriverName;     // "SQLITE" or "POSTGRESQL" when there is no alias
  QStringList Params;     // "NAME=VALUE" lines
  bool KeepConnection = true;
  bool Temporary = false; // created by a dataset for an alias; freed with its last user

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

  // The engine driver of this database: its alias's driver, else DriverName.
  QString EngineDriverName() const;
  TSqlBackend* Backend() const { return FBackend.get(); }

  // Value of one parameter line of Params ("" when absent).
  QString ParamValue(const QString& Name) const;

protected:
  // The engine's own connect and disconnect; descendants wrap them with their steps.
  virtual void DoConnect();
  virtual void DoDisconnect();

private:
  TSession* FSession;
  std::unique_ptr<TSqlBackend> FBackend;
};

// The engine session: its databases and the aliases file.
class TSession {
public:
  TSession();
  ~TSession();
  static TSession* Default();

  // The aliases file (INI: one section per alias, DRIVER= plus the alias parameters).
  QString ConfigFile() const;
  void SetConfigFile(const QString& Path);

  QList<TDatabase*> Databases() const { return FDatabases; }
  TDatabase* FindDatabase(const QString& Name) const;  // by DatabaseName, any case
  // An open database of that name, or a temporary one opened on the alias of that name.
  TDatabase* OpenDatabase(const QString& Name);
  void CloseDatabase(TDatabase* Database);

  bool IsAlias(const QString& Name) const;
  QStringList GetAliasNames() const;
  QString GetAliasDriverName(const QString& Alias) const;   // "" when no such alias
  QStringList GetAliasParams(const QString& Alias) const;   // "NAME=VALUE" lines
  void AddAlias(const QString& Alias, const QString& Driver, const QStringList& Params);
  void ModifyAlias(const QString& Alias, const QStringList& Params);
  void DeleteAlias(const QString& Alias);

private:
  friend class TDatabase;
  QString FConfigFile;
  QList<TDatabase*> FDatabases;
};
