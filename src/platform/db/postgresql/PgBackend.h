#pragma once
#include "db/TSqlBackend.h"
#include <QtCore/QSet>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class TPgCursor;
class TPgParams;
struct TPgDescription;

// A PostgreSQL database through one connection, at read committed. A cursor streams its
// rows (libpq single-row mode). Outside a transaction a plain SELECT reads on a read
// connection of its own (a few are kept open beside the main one, and stay open when free), so
// that other statements leave it streaming and the rows held stay few however big the result; a
// read with parameters run again is kept prepared on the connection that runs it, and goes to
// the free one that keeps it when there is one. On the main
// connection (inside a transaction, or for reads bound to the session: locks, INTO, session
// settings) a cursor streams while it is the connection's last statement; before the
// connection runs any other statement it reads its remaining rows ahead (a thousand kept in
// memory, the rest in a temporary file), and an error met there inside a transaction is
// raised at once, as itself. Statements that lock
// whole tables (ALTER, DROP, TRUNCATE, LOCK ...) first do the same to the read connections'
// cursors, which would otherwise hold them up. A statement that fails inside a transaction
// aborts that transaction on the server: the caller must roll it back (a Commit of such a
// transaction raises, and nothing is committed). A connection the server has ended (a restart)
// is made again at the next statement outside a transaction, with the settings of its
// session, and the statement runs on it; a statement that met the loss runs again there only
// when it reads or the server ended the session before running it. A transaction is gone with
// its connection: its statement, or its Commit, raises that it was undone, and its Rollback
// does nothing.
class TPgBackend final : public TSqlBackend {
public:
  TPgBackend();
  ~TPgBackend() override;

  QString DriverName() const override { return QStringLiteral("POSTGRESQL"); }
  void Open(const QMap<QString, QString>& Params) override;
  void Close() override;
  bool IsOpen() const override { return FConn != nullptr; }

  QString AdaptSchemaStatement(const QString& Ddl) const override;
  QString SchemaTag() const override { return QStringLiteral("postgresql"); }
  QString LockClause() const override { return QStringLiteral(" FOR UPDATE"); }
  bool WritesInWithList() const override { return true; }
  QString ExclusiveLockStatement(const QString& Table) const override;
  QString AnalyzeStatement(const QString& Table) const override { return QStringLiteral("ANALYZE ") + Table; }
  QString SessionLockStatement() const override
  {
    return QStringLiteral(
        "SELECT CASE WHEN pg_try_advisory_lock(CAST(? AS INTEGER), CAST(? AS INTEGER)) THEN 1 ELSE 0 END");
  }
  QString SessionUnlockStatement() const override
  {
    return QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS INTEGER), CAST(? AS INTEGER))");
  }

  void CollateTextColumns() override;

  std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                         const QString& CallerSql) override;
  int Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql) override;
  // Kept, when the statement is already prepared on the connection, to go with the next one.
  void ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql,
                       int Rows = -1) override;
  void SendKeptWrites() override;
  // In a transaction, reads kept prepared on the connection (locking ones too) run ahead
  // together in one round trip with what waits to be sent; their rows are held for their openings.
  void ReadAhead(const QList<TReadAhead>& Reads) override;
  bool CanReadAhead() const override { return FInTransaction; }
  // Reads run ahead whose rows wait for their openings.
  int ReadsAhead() const { return int(FReadAhead.size()); }
  // Openings that took their rows from reads run ahead.
  int ReadsTaken() const { return FReadsTaken; }
  // Writes kept to go with the next statement.
  int WaitingWrites() const { return int(FWithNext.size()); }

  // Names a table's columns by their numbers once per connection (one catalog read).
  bool NameOrigin(TColumnOrigin& Origin) override;
  // Times the names of the tables this connection sees were read (see KnowsTable), and times
  // the columns of a table were read from the catalogue.
  int TableNameReads() const { return FTableNameReads; }
  int ColumnReads() const { return FColumnReads; }

  QList<TForeignKey> ForeignKeys(const QString& Table) override;

  void StartTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override { return FInTransaction; }
  // After kCommitsPerCount commits, and again after twice as many as before each time, the
  // schema's tables that hold kPagesToCount pages or more and kGrowthToCount times the pages of
  // their last count (none when never counted) are counted (ANALYZE), on a connection kept
  // for it, while this one goes on: the commit does not wait for it.
  static constexpr int kCommitsPerCount = 50;
  static constexpr int kPagesToCount = 8;
  static constexpr int kGrowthToCount = 4;

  // Waits for the count of grown tables under way, if any.
  void FinishCount();
  // The connection kept for the counts: 1 once a round has made it.
  int CountConnections() const { return FCounter ? 1 : 0; }

  PGconn* Handle() const { return FConn; }
  // Cursors of this connection still streaming rows from the server.
  int StreamingCursors() const;
  // Read connections open beside the main one.
  int ReadConnections() const { return int(FReaders.size()); }
  // Rows that the cursors of every PostgreSQL connection of the process hold read ahead.
  static qint64 BufferedRows();

  // Statements of this connection kept prepared on the server.
  int PreparedStatements() const { return int(FPrepared.size()); }
  // Reads kept prepared on the read connections, all of them together.
  int ReadPreparedStatements() const;
  // Times a read was prepared on a read connection.
  int ReadPreparations() const { return FReadPreparations; }
  // Writes prepared in the round trip of their first run.
  int PreparedWithTheirRun() const { return FPreparedWithRun; }

protected:
  QString Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const override;
  const qxsql::TDialectRules* PlainRules(const QString& Sql) const override;
  bool ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found) override;
  bool ReadInsertTraits(const QString& Table, TInsertTraits& Out) override;
  // From the names of the tables and views this connection sees, read in one question and kept
  // until the schema changes (or may have); a plain name not among them is answered as absent
  // by ReadColumns while they are kept.
  bool KnowsTable(const QString& Table) const override;

private:
  friend class TPgCursor;
  PGresult* ReadTableCatalog(const QString& Table, const char* Sql);
  struct TPrepared {
    QByteArray Name;
    quint64 LastUse = 0;
    std::shared_ptr<TPgDescription> Description;  // of its results
  };
  // The key of a prepared statement, its text and the types of its parameters, with its hash:
  // two keys of the same bytes compare without reading them.
  struct TPreparedKey {
    QByteArray Bytes;
    size_t Hash = 0;
    friend bool operator==(const TPreparedKey& A, const TPreparedKey& B)
    {
      return A.Hash == B.Hash &&
             ((A.Bytes.constData() == B.Bytes.constData() && A.Bytes.size() == B.Bytes.size()) || A.Bytes == B.Bytes);
    }
    friend size_t qHash(const TPreparedKey& K, size_t) noexcept { return K.Hash; }
  };
  // What Execute needs to know of a statement text, worked out once.
  struct TStatementInfo {
    int Markers = 0;
    bool Cacheable = false;  // kept prepared
    bool CacheableCursor = false;  // a write returning rows, kept prepared for cursors
    bool EndsPrepared = false;  // drops the prepared ones
    bool ReadOnly = false;  // a plain SELECT that any connection may run
    bool LockingRead = false;  // a SELECT that takes row locks (main connection only)
    bool LocksTables = false;  // waits for the readers of the tables it names
  };
  const TStatementInfo& Info(const QByteArray& Text);
  // A statement's text as given (the adapted text, which the caller keeps), with what is worked
  // out of it once: its bytes, what Info tells of it, and the key of its prepared form for the
  // parameter types it last ran with.
  struct TStatementText {
    QByteArray Text;
    TStatementInfo Info;
    int Reads = 0;  // runs of a plain read (kept prepared from the second)
    bool KeyMade = false;
    QByteArray KeyTypes;
    TPreparedKey Key;
  };
  std::shared_ptr<TStatementText> Statement(const QString& Sql);
  // The key of the statement's prepared form for the types of Params.
  static const TPreparedKey& KeyOf(TStatementText& Statement, const TPgParams& Params);
  int ExecuteOnce(const QByteArray& Text, const TStatementInfo& Info, const TPreparedKey& Key, const TPgParams& Params,
                  const QString& CallerSql);
  // Runs a statement on the main connection, made again when the server has ended it (see above).
  // A BEGIN that waits is sent first, unless Run sends it with its own statement.
  template <class F> auto OnMain(bool Read, const QString& CallerSql, F&& Run, bool SendsBegin = false)
      -> decltype(Run());
  void Reconnect();
  [[noreturn]] void TransactionLost(const QString& CallerSql);
  // The session settings of the main connection and of every read connection.
  QByteArray SessionSettings() const;
  // The settings this session has set, given again to a connection made again.
  void KeepSettings();
  void CountGrownTables();
  // Takes the answer of the count under way once the server has given it (Wait: waits for
  // it). False while it runs.
  bool CountDone(bool Wait);
  PGconn* FCounter = nullptr;  // the connection that counts, made at the first round
  bool FCounting = false;  // a count sent and its answer not yet taken
  qint64 FCommits = 0;
  qint64 FNextCount = kCommitsPerCount;
  // Creates the collation of the text columns when the database has none.
  void CreateCollation();
  void DrainCursors();
  void DrainReaders();
  // A free read connection (opened when there are fewer than the most kept), or nullptr; for
  // a Key given, the free one that keeps that read prepared when there is one.
  PGconn* AcquireReader(const TPreparedKey* Key = nullptr);
  // A connection to the server as the read connections reach it, with the settings given; or
  // nullptr.
  PGconn* Connect(const QByteArray& Settings);
  void ReleaseReader(PGconn* Reader);
  std::unique_ptr<TSqlCursor> Start(PGconn* Conn, bool Reader, const QByteArray& Text, const TPgParams& Params,
                                    const QString& CallerSql);
  // A cursor of a read connection; a read with parameters run there before is kept prepared
  // on that connection, prepared with its run (the rest run unprepared, each planned afresh by
  // the server).
  std::unique_ptr<TSqlCursor> StartOnReader(PGconn* Reader, const QByteArray& Text, const TPreparedKey& Key, bool Keep,
                                            const TPgParams& Params, const QString& CallerSql);
  void ForgetReader(PGconn* Reader);
  // Prepares Text as Name and sends its run with Params, in one round trip (a pipeline of their
  // own): the connection is left with the run's results to read. The server's refusal of the
  // text is raised, and the pipeline ended.
  void SendPreparing(PGconn* Conn, const QByteArray& Name, const QByteArray& Text, const TPgParams& Params,
                     const QString& CallerSql);
  // The cursor of the run SendPreparing sent, its rows described as Description.
  std::unique_ptr<TPgCursor> StartPipelined(PGconn* Conn, bool Reader, const QString& CallerSql,
                                            std::shared_ptr<TPgDescription> Description);
  // A cursor of the main connection on the statement kept prepared (prepared with its run when
  // it is not).
  std::unique_ptr<TSqlCursor> StartPrepared(const QByteArray& Text, const TPreparedKey& Key, const TPgParams& Params,
                                            const QString& CallerSql);
  // The key of a prepared statement: its text and the types of its parameters.
  static TPreparedKey PreparedKey(const QByteArray& Text, const unsigned* Types, int Count);
  void Command(const char* Sql);
  // The prepared statement for Key (text and parameter types), prepared when missing;
  // nullptr when the server refused it (Error then holds the failure).
  const QByteArray* Prepared(const TPreparedKey& Key, const QByteArray& Text, int Count, const unsigned* Types,
                             const QString& CallerSql);
  void ForgetPrepared();
  // Drops the statement used longest ago when as many are kept as may be.
  void MakeRoomToPrepare();
  // A write prepared for Key and run with Params in one round trip: the run's result, for the
  // caller to clear; the server's refusal of its text is raised, and nothing is kept of it.
  PGresult* PrepareAndRun(const TPreparedKey& Key, const QByteArray& Text, const TPgParams& Params,
                          const QString& CallerSql);
  int FPreparedWithRun = 0;

  QString FConnection;
  PGconn* FConn = nullptr;
  QList<QByteArray> FReaderKeys, FReaderValues;  // how a read connection reaches the server
  QList<PGconn*> FReaders;  // open read connections
  QList<PGconn*> FIdleReaders;
  bool FInTransaction = false;
  // Savepoints set and released in the transaction and not yet sent, in their order: they go
  // with the next statement in one round trip, or before any other statement; a savepoint
  // released before anything ran under it is not sent. A read lets releases alone wait on.
  QList<QByteArray> FSavepoints;
  // the names of the transaction's savepoints as set, sent or waiting, outermost first
  QList<QByteArray> FSavepointNames;
  bool SavepointSetPending() const;
  void SendPendingSavepoints();
  // A transaction begun and not yet sent to the server: its BEGIN goes with the transaction's
  // first statement when that one is prepared already (one round trip), else before it; a
  // transaction that ran nothing ends without a word to the server.
  bool FBeginPending = false;
  void SendPendingBegin();
  // The pending BEGIN, savepoints or kept writes and a cursor's statement already prepared, in one
  // round trip; its rows read whole.
  std::unique_ptr<TSqlCursor> StartPreparedAfterBegin(const QByteArray& Name, const TPreparedKey& Key,
                                                      const std::shared_ptr<const TPgParams>& Params,
                                                      const QString& CallerSql);
  // The pending savepoint statements, then a statement already prepared, in one round trip.
  int ExecuteAfterPending(const QByteArray& Name, const TPreparedKey& Key,
                          const std::shared_ptr<const TPgParams>& Params, const QString& CallerSql);
  // The statements given, then one already prepared, in one round trip: the prepared one's
  // result, for the caller to clear.
  PGresult* RunAfterPending(const QList<QByteArray>& Pending, const QByteArray& Name, const TPreparedKey& Key,
                            const std::shared_ptr<const TPgParams>& Params, const QString& CallerSql);
  // Writes of the open transaction, already prepared, kept to go before the next statement in
  // its round trip (ExecuteWithNext); the transaction's end forgets them when it undoes them.
  struct TWithNext {
    QByteArray Name;
    TPreparedKey Key;
    std::shared_ptr<const TPgParams> Params;  // converted when the statement was given
    QString CallerSql;
    int Rows = -1;  // the rows it must change (any count when negative)
  };
  QList<TWithNext> FWithNext;
  // The kept writes alone, in one round trip.
  void SendWithNext();
  // The pending statements, then those of Last already prepared, in one round trip: the results
  // of Last, for the caller to clear.
  QList<PGresult*> RunAfterPending(const QList<QByteArray>& Pending, const QList<TWithNext>& Last);
  // Rows of reads run ahead, in the order of their openings; any other statement drops them.
  struct TReadResult {
    QByteArray Text;
    QList<TSqlValue> Values;
    PGresult* Rows = nullptr;
    std::shared_ptr<TPgDescription> Description;
  };
  QList<TReadResult> FReadAhead;
  int FReadsTaken = 0;
  // The rows of the next read held, when it is the one of Text and Values (else all are dropped).
  PGresult* TakeReadAhead(const QByteArray& Text, const QList<TSqlValue>& Values,
                          std::shared_ptr<TPgDescription>& Description);
  void DropReadAhead();
  QList<TPgCursor*> FCursors;
  QHash<TPreparedKey, TPrepared> FPrepared;
  quint64 FPreparedSchema = 0;  // the schema generation the cursors' statements were prepared under
  // The open transaction has changed the schema itself (its commit moves the generation on once).
  bool FSchemaChangedHere = false;
  // The reads kept prepared on each read connection, for the schema generation they were
  // prepared under (a later one drops them all).
  struct TReaderStatements {
    quint64 Schema = 0;
    QHash<TPreparedKey, TPrepared> Statements;
  };
  QHash<PGconn*, TReaderStatements> FReaderPrepared;
  int FReadPreparations = 0;
  QList<QPair<QByteArray, QByteArray>> FSettings;
  QHash<QByteArray, TStatementInfo> FInfo;
  QHash<THashedText, std::shared_ptr<TStatementText>> FTexts;
  quint64 FUses = 0;
  int FNextStatement = 0;
  // Tables named for NameOrigin: the name and the names of the columns by number.
  struct TTableNames {
    QString Table;
    QHash<int, QString> Columns;
  };
  QHash<quint32, TTableNames> FTableNames;
  // The names KnowsTable answers from (as the server keeps them), under the schema generation read
  // with them; none read while FTablesRead is false.
  mutable QSet<QByteArray> FTables;
  mutable quint64 FTablesGeneration = 0;
  mutable bool FTablesRead = false;
  mutable int FTableNameReads = 0;
  int FColumnReads = 0;
  // The names above, read again when the schema has changed since; false when they could not be.
  bool TablesKept() const;
  void ForgetTables();
};
