#pragma once
#include "db/TSqlBackend.h"

struct sqlite3;
struct sqlite3_stmt;
class TSqliteCursor;

// A SQLite database file through one connection (WAL, synchronous FULL, foreign keys on;
// parameters DATABASE NAME, the file, created when missing, and BUSY TIMEOUT, the
// milliseconds a statement waits for another connection's lock, 10000 by default).
// Several cursors stream at once; before a statement that writes or a rollback, the live
// cursors read their remaining rows into their own buffers, so that none of them sees
// rows change under it or is cut short.
class TSqliteBackend final : public TSqlBackend {
public:
  TSqliteBackend();
  ~TSqliteBackend() override;

  QString DriverName() const override { return QStringLiteral("SQLITE"); }
  void Open(const QMap<QString, QString>& Params) override;
  void Close() override;
  bool IsOpen() const override { return FDb != nullptr; }

  QString AdaptSchemaStatement(const QString& Ddl) const override;
  QString SchemaTag() const override { return QStringLiteral("sqlite"); }
  QString LockClause() const override { return QString(); }
  QString ExclusiveLockStatement(const QString&) const override { return QString(); }

  void CollateTextColumns() override;

  std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                         const QString& CallerSql) override;
  int Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql) override;

  QList<TForeignKey> ForeignKeys(const QString& Table) override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;

  sqlite3* Handle() const { return FDb; }
  // Statements of Execute kept prepared for their next run.
  int PreparedStatements() const { return int(FPrepared.size()); }

protected:
  QString Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const override;
  bool ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found) override;

private:
  friend class TSqliteCursor;
  struct TPrepared {
    sqlite3_stmt* Stmt = nullptr;
    quint64 LastUse = 0;
    bool Busy = false;
  };
  void Run(const char* Sql, const QString& CallerSql);
  void DrainCursors();
  // Runs one prepared statement to its end; rows affected.
  int Step(sqlite3_stmt* Stmt, const QList<TSqlValue>& Values, const QString& CallerSql);
  void KeepPrepared(const QString& Text, sqlite3_stmt* Stmt);
  void FinalizePrepared();

  QString FConnection;
  sqlite3* FDb = nullptr;
  QList<TSqliteCursor*> FCursors;
  QHash<QString, TPrepared> FPrepared;  // by statement text
  quint64 FUses = 0;
};
