#pragma once
#include "TDatabase.h"
#include <QtCore/QMap>

// One open connection to a database engine, as the data layer needs it; one implementation
// per backend (sqlite/, postgresql/). Statements given to OpenCursor and Execute are already
// in the backend's dialect (see AdaptStatement); CallerSql is the caller's text, which errors
// quote. Failures raise EDBEngineError.
class TSqlBackend {
public:
  // Cached statements per connection: prepared, and adapted texts.
  static constexpr int kMaxPrepared = 64;
  static constexpr int kMaxAdapted = 512;
  virtual ~TSqlBackend();
  // The backend of an engine driver name ("SQLITE", "POSTGRESQL"); nullptr for any other.
  static std::unique_ptr<TSqlBackend> Create(const QString& DriverName);
  // Whether the name is one of the engine drivers above.
  static bool IsKnownDriver(const QString& DriverName);

  virtual QString DriverName() const = 0;
  // Params by upper-case name ("DATABASE NAME", "SERVER NAME", "PORT", "USER NAME", "PASSWORD").
  virtual void Open(const QMap<QString, QString>& Params) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // The system's statement (SQL Server idioms, "?" markers) in this backend's dialect.
  virtual QString AdaptStatement(const QString& Sql) const = 0;
  // One statement of the portable schema dialect in this backend's DDL.
  virtual QString AdaptSchemaStatement(const QString& Ddl) const = 0;
  // The tag of schema blocks for this backend only ("sqlite", "postgresql").
  virtual QString SchemaTag() const = 0;
  // Suffix of a SELECT that locks the rows it reads (" FOR UPDATE", or "" where the
  // write transaction already holds the database).
  virtual QString LockClause() const = 0;
  // A statement that locks a table against other writers until the transaction ends
  // ("" where a write transaction excludes other writers anyway).
  virtual QString ExclusiveLockStatement(const QString& Table) const = 0;

  virtual std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                                 const QString& CallerSql) = 0;
  // Rows affected.
  virtual int Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql) = 0;

  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

protected:
  // A connection name for QSqlDatabase that no other connection of the process uses.
  static QString NewConnectionName();
};
