#pragma once
#include "SqlAdapter.h"
#include "TDatabase.h"
#include "TextHashes.h"
#include <QtCore/QHash>
#include <QtCore/QMap>

// A foreign key of a table as the schema names it, with the table it refers to (upper case).
struct TForeignKey {
  QString Name;
  QString Referenced;
};

// What a table makes of an inserted row besides the values the insert gives it.
struct TInsertTraits {
  // A table of its own without triggers or rules that change an inserted row.
  bool Plain = false;
  // How a column keeps a value bound to it.
  enum TKeeps {
    kOther,  // may store it otherwise (read it back)
    kNumbers,  // numbers, dates, times and bytes as bound; a text may become a number
    kTexts,  // texts, dates, times and bytes as bound; a number becomes a text
    kInteger,
    kFloat,
    kNumeric,  // to Scale places (-1: as bound)
    kText,  // up to Length characters (-1: any)
    kDate,
    kDateTime,
    kTime,
    kBoolean,
    kBytes
  };
  struct TColumn {
    QString Name;  // upper case
    bool Filled = false;  // given a value when the insert leaves it null (default, identity, generated)
    TKeeps Keeps = kOther;
    int Scale = -1;
    int Length = -1;
    // Whether a non-null value bound to the column is stored and read back as it is.
    bool KeepsValue(const QVariant& Value) const;
  };
  QList<TColumn> Columns;  // in table order
  QHash<QString, int> Index;  // by name
  void Add(const TColumn& Column);
  // The column of a name (any case), tried first at Position (a field's place among the columns
  // a SELECT * reads); nullptr when the table has none.
  const TColumn* Find(const QString& Name, int Position) const;
};

// One open connection to a database engine, as the data layer needs it; one implementation
// per backend (sqlite/, postgresql/). Statements given to OpenCursor and Execute are already
// in the backend's dialect (see AdaptStatement); CallerSql is the caller's text, which errors
// quote. Failures raise EDBEngineError.
class TSqlBackend;

// TParams::ParseSQL for a text that goes to Backend as it stands: the backend's adaptation finds
// the markers in its own scan where it can, and keeps its adapted text; nullptr: the markers'
// rule alone.
QString QxParseStatement(const QString& SQL, QStringList& Names, const TSqlBackend* Backend);

class TSqlBackend : private qxsql::TColumnSource {
public:
  // Cached statements per connection: prepared, and adapted texts.
  static constexpr int kMaxPrepared = 256;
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

  // The system's statement (SQL Server idioms, "?" markers) in this backend's dialect. Adapted
  // texts are kept per connection; where a date literal meets a column, the column's type is
  // asked of the database once per table and kept until a statement changes the schema.
  QString AdaptStatement(const QString& Sql) const;
  // The same for a statement written with ":NAME" markers, where one scan of the text finds
  // them and adapts it: Parsed and Names as TParams::ParseSQL gives them, and the adaptation
  // kept as AdaptStatement(Parsed) keeps it. False (nothing kept) where the statement needs
  // more than that scan; TParams::ParseSQL and AdaptStatement then take it.
  bool AdaptNamedStatement(const QString& Sql, QString& Parsed, QStringList& Names) const;
  // Times the database was asked for the columns of a table.
  int ColumnQuestions() const { return FColumnQuestions; }
  // Statements adapted by AdaptNamedStatement.
  int NamedStatementScans() const { return FNamedScans; }
  // The columns of a table as kept for the adapter; nullptr for one the database does not know.
  std::shared_ptr<const qxsql::TTableColumns> TableColumns(const QString& Table) const { return Columns(Table); }
  // Whether the database knows a table (or view) of that name, answered by the database's own
  // knowledge of its tables or from its columns kept as above; false when it could not be asked
  // (Exists is then left as it is).
  bool HasTable(const QString& Table, bool& Exists) const;
  // A table's primary key columns as kept per connection until the schema changes; nullptr
  // when they were not kept yet.
  const QStringList* KeptPrimaryKey(const QString& Table) const;
  void KeepPrimaryKey(const QString& Table, const QStringList& Columns) const;
  // The columns a statement ("?" markers) gave when it last read no rows on this connection
  // with values of the same kinds (see ValueKinds), kept until the schema changes; nullptr
  // when none are kept.
  const QList<TColumnInfo>* EmptyColumns(const QString& Sql, const QList<int>& Kinds) const;
  // Schema: the generation the statement was opened under.
  void KeepEmptyColumns(const QString& Sql, const QList<int>& Kinds, const QList<TColumnInfo>& Columns,
                        quint64 Schema) const;
  // The type of each value as it is bound.
  static QList<int> ValueKinds(const QList<TSqlValue>& Values);
  // What a table (the name as the system writes it) makes of an inserted row, kept per
  // connection like the columns above; nullptr when the database could not tell.
  std::shared_ptr<const TInsertTraits> InsertTraits(const QString& Table);
  // Whether a statement that fails changes nothing and leaves the transaction usable, so that
  // a write of one statement needs no savepoint of its own.
  virtual bool FailedStatementLeavesNothing() const { return false; }
  // Grows whenever a connection of the process changes the schema (or may have): what was
  // read of the tables' columns under an older number may be stale.
  static quint64 SchemaGeneration();
  // One statement of the portable schema dialect in this backend's DDL.
  virtual QString AdaptSchemaStatement(const QString& Ddl) const = 0;
  // The tag of schema blocks for this backend only ("sqlite", "postgresql").
  virtual QString SchemaTag() const = 0;
  // Suffix of a SELECT that locks the rows it reads (" FOR UPDATE", or "" where the
  // write transaction already holds the database).
  virtual QString LockClause() const = 0;
  // Whether a write in a WITH list may feed the statement it heads ("WITH N AS (UPDATE ...
  // RETURNING ...) INSERT ... SELECT ... FROM N"): a counter's step and the insert that takes its
  // value then go as one statement.
  virtual bool WritesInWithList() const { return false; }
  // A statement that locks a table against other writers until the transaction ends
  // ("" where a write transaction excludes other writers anyway).
  virtual QString ExclusiveLockStatement(const QString& Table) const = 0;
  // A statement that brings the planner's statistics of a table up to date once many rows
  // were written to it ("" where the backend plans well without).
  virtual QString AnalyzeStatement(const QString& /*Table*/) const { return QString(); }
  // A statement that takes the lock named by two numbers (two markers) for the life of the
  // connection, outside any transaction, giving one row: 1 taken, 0 held by another
  // connection; and the statement that gives it back. Empty where the backend has no such
  // locks: the caller keeps a row naming the owner instead.
  virtual QString SessionLockStatement() const { return QString(); }
  virtual QString SessionUnlockStatement() const { return QString(); }

  // Gives the text columns of the database's tables the collation that the DDL translation
  // gives new ones (case and accents ignored, or byte-wise for the columns that compare so),
  // in the open transaction. Rows that would then repeat under a unique key raise an
  // EDatabaseError naming them, before anything changes.
  virtual void CollateTextColumns() = 0;

  virtual std::unique_ptr<TSqlCursor> OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                                 const QString& CallerSql) = 0;
  // Rows affected.
  virtual int Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql) = 0;
  // A write whose count of rows the caller does not need. Inside a transaction a backend may
  // keep it to go with the connection's next statement (or the Commit) in one round trip: its
  // failure is then raised by that statement, which does not run. With Rows of 0 or more, a
  // write that changes another count of rows fails so (UpdateFailed, the row changed by another
  // user), once that statement has run.
  virtual void ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql,
                               int Rows = -1);
  // Sends the writes kept by ExecuteWithNext now, in one round trip: a failure of one is
  // raised here.
  virtual void SendKeptWrites() {}
  // Reads to be opened next, in this order, that a backend may run together ahead (on a
  // server, in one round trip): each following OpenCursor of the same text and values takes
  // the rows so read, and any other statement lets the rest go. A backend that cannot run them
  // so leaves them to their openings. The first may be a write that gives back rows (a
  // counter's step): it is done there, and its caller opens it next.
  struct TReadAhead {
    QString Sql;
    QList<TSqlValue> Values;
    QString CallerSql;
  };
  virtual void ReadAhead(const QList<TReadAhead>& /*Reads*/) {}
  // Whether ReadAhead may read anything (no statement need be made for it otherwise).
  virtual bool CanReadAhead() const { return false; }

  // The foreign keys of a table (the name as the system writes it) that the schema names,
  // with their referenced tables; keys the engine named itself are left out. Raises when
  // the catalogue cannot be read.
  virtual QList<TForeignKey> ForeignKeys(const QString& Table) = 0;

  // The names of an origin the backend's cursors give by number (see TColumnOrigin);
  // false when it has none. May raise.
  virtual bool NameOrigin(TColumnOrigin& Origin) { return !Origin.Column.isEmpty(); }

  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // What the connection sees of the data at one moment: two equal marks mean that no other
  // connection committed a change it sees and that it changed nothing itself in between.
  struct TReadMark {
    quint64 Connection = 0;
    qint64 Version = 0, Changes = 0;
    bool operator==(const TReadMark&) const = default;
  };
  // The mark of now; false when the backend cannot tell (or inside a transaction).
  virtual bool ReadMark(TReadMark& /*Mark*/) { return false; }

  // A mark of this connection's writes, taken inside a transaction that keeps every other
  // writer out until it ends; 0 where the backend cannot promise that (another connection may
  // write meanwhile, or no such transaction is open).
  virtual quint64 WriteMark() const { return 0; }
  // Whether no statement of this connection wrote Table (the name as the system writes it),
  // through its triggers and foreign keys too, since Mark, in the same transaction: rows of it
  // read after the mark are then as stored.
  virtual bool UnwrittenSince(const QString& /*Table*/, quint64 /*Mark*/) const { return false; }
  // Whether the last statement of this connection that wrote changed one row and nothing
  // else (no other row by its triggers or foreign keys' actions): every other row of the
  // database is then as before it. False where the backend cannot tell.
  virtual bool LastWriteChangedOneRow() const { return false; }
  // A modify of one row found by its key, the statement's last marker, that the caller knows
  // finds its row as read (inside a transaction keeping every other writer out): a backend may
  // keep it, to go with the ones kept after it of the same text and values but the key as one
  // statement, before any other statement of the connection runs (or at SendKeptWrites, or the
  // Commit; a rollback forgets them). A row not found then fails them all (UpdateFailed, the
  // row changed by another user). False when not kept: the caller writes it itself.
  virtual bool KeepKeyWrite(const QString& /*Sql*/, const QList<TSqlValue>& /*Values*/, const QString& /*CallerSql*/)
  {
    return false;
  }
  // Whether key writes are kept, not sent yet.
  virtual bool KeyWritesKept() const { return false; }
  // The write mark (see WriteMark) of the statement that last sent kept key writes (0: none),
  // and whether it changed their rows and nothing else.
  virtual quint64 KeyWritesSentAt() const { return 0; }
  virtual bool KeyWritesSentAlone() const { return false; }

protected:
  // Key values of a unique key that repeat once texts compare without case and accents.
  struct TRepeatedKey {
    QString Table, Key;
    QStringList Values;  // one text per repeated value, with its rows
  };
  // Raises the error that names them.
  [[noreturn]] static void RefuseRepeatedKeys(const QList<TRepeatedKey>& Keys);
  // Every row of a statement already in this backend's dialect.
  QList<QVariantList> SelectRows(const QString& Sql);
  // A connection name for QSqlDatabase that no other connection of the process uses.
  static QString NewConnectionName();

  // The dialect's form of a statement, with the columns of its tables from Columns.
  virtual QString Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const = 0;
  // The rules whose qxsql::AdaptStatement of Sql as it stands is Adapt's form of it; nullptr
  // where Adapt changes the text first.
  virtual const qxsql::TDialectRules* PlainRules(const QString& /*Sql*/) const { return nullptr; }
  // The one question about a table's columns (the name as the adapted statement writes it);
  // false when it could not be asked. Found is false for a table the database does not know.
  virtual bool ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found) = 0;
  // The one question about what a table makes of an inserted row; false when it could not be
  // asked (Out.Plain stays false for a name that is not a plain table).
  virtual bool ReadInsertTraits(const QString& Table, TInsertTraits& Out) = 0;
  // Whether the database has a table of that plain name, known without reading its columns;
  // false when it cannot tell so (the table is then asked by its columns).
  virtual bool KnowsTable(const QString& /*Table*/) const { return false; }
  // A statement has changed the schema (or may have): every connection of the process
  // forgets the column types and the adapted texts it keeps, again when this transaction ends.
  void SchemaChanged();
  // The transaction has ended (committed or rolled back).
  void TransactionEnded();
  // Whether a statement text (one or several statements) creates, alters or drops something.
  static bool ChangesSchema(const QByteArray& Text);
  // The connection opens or closes: nothing kept of another connection.
  void ForgetAdapted();
  // A name of the adapted statement split into schema (empty when none) and name; unquoted
  // parts as written, quoted ones without their quotes (Quoted tells).
  static void SplitTableName(const QString& Table, QString& Schema, QString& Name, bool& Quoted);

private:
  std::shared_ptr<const qxsql::TTableColumns> Columns(const QString& Table) const override;
  // Forgets what was read of the tables under an older schema generation.
  void FollowSchema() const;

  // statement → its adapted text; a caller that keeps its text passes the same data each time,
  // found without hashing or reading the text
  mutable QHash<THashedText, QString> FAdapted;
  mutable QHash<QString, std::shared_ptr<const qxsql::TTableColumns>> FTableColumns;  // by table as written
  mutable QHash<QString, std::shared_ptr<const TInsertTraits>> FInsertTraits;  // by table as written
  mutable QHash<QString, QStringList> FPrimaryKeys;  // by table name
  struct TEmptyColumns {
    QList<int> Kinds;
    QList<TColumnInfo> Columns;
  };
  mutable QHash<THashedText, TEmptyColumns> FEmptyColumns;  // by statement
  mutable quint64 FSchemaSeen = 0;
  mutable bool FColumnsFailed = false;
  mutable int FColumnQuestions = 0;
  mutable int FNamedScans = 0;
  bool FSchemaInTransaction = false;
};

class EDBEngineError;
// The failure of a write that changed another count of rows than it was meant to.
EDBEngineError ChangedByAnotherUser();
// Raises ChangedByAnotherUser when Rows is 0 or more and the write changed another count.
void CheckRowsChanged(int Changed, int Rows);
