#pragma once
#include "db/TSqlBackend.h"
#include "db/TextHashes.h"
#include <QtCore/QSet>

struct sqlite3;
struct sqlite3_stmt;
class TSqliteCursor;
struct TSqliteTables;

// A SQLite database file through one connection (WAL, synchronous FULL, foreign keys on;
// parameters DATABASE NAME, the file, created when missing, and BUSY TIMEOUT, the
// milliseconds a statement waits for another connection's lock, 10000 by default).
// Several cursors stream at once; before a statement that writes a table they read (any
// table, for schema work and for a rollback), the live cursors read their remaining rows
// into their own buffers, so that none of them sees rows change under it or is cut short.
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
  // a failing statement is undone alone (its conflict resolution aborts it), the transaction goes on
  bool FailedStatementLeavesNothing() const override { return true; }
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
  // Statements of finished cursors kept prepared for the next cursor of the same text.
  int IdleCursorStatements() const { return FIdleCount; }
  // Cursors whose statement is still stepping (not read to the end nor drained).
  int StreamingCursors() const { return int(FCursors.size()); }

protected:
  QString Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const override;
  const qxsql::TDialectRules* PlainRules(const QString& Sql) const override;
  bool ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found) override;
  bool ReadInsertTraits(const QString& Table, TInsertTraits& Out) override;
  bool KnowsTable(const QString& Table) const override;
  bool ReadMark(TReadMark& Mark) override;
  quint64 WriteMark() const override;
  bool UnwrittenSince(const QString& Table, quint64 Mark) const override;
  bool LastWriteChangedOneRow() const override { return FOneRowAt && FOneRowAt == FWrites; }
  bool KeepKeyWrite(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql) override;
  // The key writes kept go now (KeepKeyWrite): a failure is raised here.
  void SendKeptWrites() override { SendKeyWrites(); }
  bool KeyWritesKept() const override { return !FKeyWrites.Keys.isEmpty(); }
  quint64 KeyWritesSentAt() const override { return FKeyWritesSentAt; }
  bool KeyWritesSentAlone() const override { return FKeyWritesAlone; }

private:
  friend class TSqliteCursor;
  using TTables = std::shared_ptr<const TSqliteTables>;
  struct TPrepared {
    sqlite3_stmt* Stmt = nullptr;
    quint64 LastUse = 0;
    bool Busy = false;
    TTables Tables;  // the tables it reads and writes, under the schema generation below
    quint64 TablesGeneration = 0;
  };
  void Run(const char* Sql, const QString& CallerSql);
  // Prepares the first statement of Text, noting the tables it reads and writes.
  sqlite3_stmt* Prepare(const char* Text, int Size, const char** Tail, TTables& Tables, const QString& CallerSql);
  // The tables of a statement kept prepared under Text; nullptr when not known.
  TTables KnownTables(const QString& Text);
  void NoteTables(const QString& Text, TTables Tables);
  // The cursors that read a table Writer writes read their remaining rows; all of them when
  // Writer does other work (schema, transaction) or is not known.
  void DrainCursors(const TSqliteTables* Writer = nullptr);
  // Runs one prepared statement to its end; rows affected.
  int Step(sqlite3_stmt* Stmt, const QList<TSqlValue>& Values, const QString& CallerSql);
  // Stmt, of Tables, is run: unless it only reads, its tables are written (any table, when
  // not known or with no statement given).
  void NoteWrite(const TSqliteTables* Tables, sqlite3_stmt* Stmt = nullptr);
  void KeepPrepared(const THashedText& Key, sqlite3_stmt* Stmt, TTables Tables);
  void FinalizePrepared();
  // The columns a kept statement described at its last run.
  struct TKnownColumns {
    QList<TColumnInfo> Columns;
    QList<bool> Declared;  // typed by declaration; the others by the first row of each run
    int Reprepared = 0;  // the statement's count of automatic re-preparations then
  };
  // A kept statement of a read cursor of Text, reset and unbound, with its columns when
  // known; nullptr when none is idle.
  sqlite3_stmt* TakeIdleCursor(const QString& Text, std::shared_ptr<const TKnownColumns>& Columns);
  // A read cursor is done with its statement: kept for the next cursor of Text, or finalized.
  void ReturnCursorStatement(const QString& Text, sqlite3_stmt* Stmt, quint64 Generation,
                             std::shared_ptr<const TKnownColumns> Columns);
  void FinalizeIdleCursors();

  QString FConnection;
  sqlite3* FDb = nullptr;
  QList<TSqliteCursor*> FCursors;
  QHash<THashedText, TPrepared> FPrepared;  // by statement text
  struct TIdleCursors {
    QList<sqlite3_stmt*> Stmts;
    quint64 LastUse = 0;
  };
  QHash<THashedText, TIdleCursors> FIdleCursors;  // by statement text
  QHash<sqlite3_stmt*, std::shared_ptr<const TKnownColumns>> FIdleColumns;
  QHash<THashedText, TTables> FTables;  // of the statements kept prepared, by text
  sqlite3_stmt* FColumnsQuestion[2] = {};  // a table's columns asked, without and with its schema
  mutable sqlite3_stmt* FSchemaCheck = nullptr;  // brings SQLite's copy of the schema up to date
  bool FWriteLocked = false;  // inside the transaction of StartTransaction, which holds the write lock
  mutable bool FSchemaCheckedLocked = false;  // FSchemaCheck stepped inside that transaction
  sqlite3_stmt* FDataVersion = nullptr;  // PRAGMA data_version
  quint64 FOpening = 0;  // which opening of a connection this is, of any backend of the process
  mutable QSet<QString> FKnownTables;  // found by KnowsTable under the schema generation below
  mutable quint64 FKnownTablesGeneration = 0;
  TSqliteTables* FNoting = nullptr;  // the tables of the statement being prepared
  quint64 FTablesGeneration = 0;
  int FIdleCount = 0;
  quint64 FIdleGeneration = 0;  // the schema generation the idle statements were kept under
  quint64 FUses = 0;
  // The connection's writes counted: the count at the start of the write transaction, at the
  // last write of unknown tables, and at the last write of each table (in capitals).
  quint64 FWrites = 0;
  quint64 FTransactionWrites = 0;
  quint64 FUnknownWrite = 0;
  quint64 FOneRowAt = 0;  // the write that changed one row alone, 0 when the last did not
  QHash<QByteArray, quint64> FTableWrites;
  // Key writes kept (KeepKeyWrite): one text, the values but the key, the keys in order.
  struct TKeyWrites {
    QString Sql;
    QList<TSqlValue> Head;
    QList<TSqlValue> Keys;
    QSet<qint64> KeySet;
    QString CallerSql;
  };
  TKeyWrites FKeyWrites;
  void SendKeyWrites();
  quint64 FKeyWritesSentAt = 0;
  bool FKeyWritesAlone = false;
  // The tables of a statement Execute runs, prepared now and kept for it when it was not;
  // nullptr when it is not kept so.
  TTables PreparedTables(const QString& Sql, const QString& CallerSql);
};
