#include "SqliteBackend.h"
#include "SqliteColumnTypes.h"
#include "SqliteDialect.h"
#include "SqliteErrors.h"
#include "SqliteFunctions.h"
#include "SqliteMemory.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <sqlite3.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

// The tables a statement reads and writes, as SQLite's authorizer reports them while it is
// prepared (the statements of its triggers included).
struct TSqliteTables {
  QSet<QByteArray> Reads, Writes;
  bool Other = false;  // schema, transaction or other work
  bool Triggered = false;  // a trigger's statements among them
  // the table the last read and the last write named as SQLite gave it: each column read or
  // updated names its table again (a name as long as the buffer is not kept)
  static constexpr size_t kNameMax = 64;
  struct TLast {
    char Text[kNameMax];
    size_t Size = kNameMax;
  };
  TLast LastRead, LastWrite;

  // Reads a table that Writer changes, or cannot tell.
  bool Meets(const TSqliteTables& Writer) const
  {
    if (Other || Writer.Other)
      return true;
    for (const QByteArray& t : Writer.Writes)
      if (Reads.contains(t))
        return true;
    return false;
  }
};

namespace {

// A table's name in capitals into Names: an ASCII name upper-cased in a buffer, and copied
// only when new to them. False for a name not so made (longer, or beyond ASCII).
bool NoteName(QSet<QByteArray>& Names, const char* Name, size_t Size)
{
  if (Size >= TSqliteTables::kNameMax)
    return false;
  char upper[TSqliteTables::kNameMax];
  uchar all = 0;
  for (size_t i = 0; i < Size; ++i) {
    const uchar c = uchar(Name[i]);
    all |= c;
    upper[i] = char(c - (unsigned(c - 'a') < 26u ? 'a' - 'A' : 0));
  }
  if (all >= 0x80)
    return false;
  if (!Names.contains(QByteArray::fromRawData(upper, qsizetype(Size))))
    Names.insert(QByteArray(upper, qsizetype(Size)));
  return true;
}

// A table into Names, unless it is the one Last holds.
void NoteTable(QSet<QByteArray>& Names, TSqliteTables::TLast& Last, const char* Name)
{
  const size_t size = strlen(Name);
  if (size == Last.Size && memcmp(Last.Text, Name, size) == 0)
    return;
  if (NoteName(Names, Name, size)) {
    memcpy(Last.Text, Name, size);
    Last.Size = size;
    return;
  }
  Last.Size = TSqliteTables::kNameMax;
  Names.insert(QByteArray(Name, qsizetype(size)).toUpper());
}

// The connection's authorizer, installed once (installing one expires every statement kept):
// Data points to the tables of the statement being prepared, nullptr when none is noted.
int NoteAccess(void* Data, int Action, const char* Name, const char*, const char*, const char* Inner)
{
  TSqliteTables* t = *static_cast<TSqliteTables**>(Data);
  if (!t)
    return SQLITE_OK;
  // the trigger (or view) the access comes from
  if (Inner)
    t->Triggered = true;
  switch (Action) {
  case SQLITE_READ:
    if (Name)
      NoteTable(t->Reads, t->LastRead, Name);
    break;
  case SQLITE_INSERT:
  case SQLITE_UPDATE:
  case SQLITE_DELETE:
    if (Name)
      NoteTable(t->Writes, t->LastWrite, Name);
    break;
  case SQLITE_SELECT:
  case SQLITE_FUNCTION:
  case SQLITE_RECURSIVE: break;
  default: t->Other = true; break;
  }
  return SQLITE_OK;
}

// Idle statements kept for one text: as many as cursors of it usually open at once.
constexpr int kMaxIdlePerText = 4;

// Whether the last BindAll of the thread bound a long text or bytes: SQLite keeps its copy of
// them while they stay bound.
thread_local bool tBoundLong = false;

bool LongValue(const QVariant& Value)
{
  constexpr qsizetype kLong = 4096;
  switch (Value.typeId()) {
  case QMetaType::QByteArray: return static_cast<const QByteArray*>(Value.constData())->size() > kLong;
  case QMetaType::QString: return static_cast<const QString*>(Value.constData())->size() > kLong;
  default: return false;
  }
}

// Binds Values to the markers of Stmt: the marker numbered n ("?n", or the n-th of any other
// form, as SQLite numbers them) takes value n. Every marker is bound, a NULL too: a statement
// kept is reset with the values of its last run still bound (but long ones, see tBoundLong).
void BindAll(sqlite3* Db, sqlite3_stmt* Stmt, const QList<TSqlValue>& Values, const QString& CallerSql)
{
  tBoundLong = false;
  const int count = sqlite3_bind_parameter_count(Stmt);
  for (int i = 1; i <= count; ++i) {
    if (i > Values.size())
      throw QxStatementError(DbiErr::GeneralSQL, 0, QString(),
                             QStringLiteral("O parâmetro %1 do comando não recebeu valor.").arg(i), CallerSql);
    const TSqlValue& v = Values[i - 1];
    // most values bind as they stand, without the checks below
    if (const int rc = TSqliteColumnTypes::BindPlain(Stmt, i, v); rc != TSqliteColumnTypes::kNotPlain) {
      if (rc != SQLITE_OK)
        throw TSqliteErrors::Error(Db, CallerSql);
      continue;
    }
    if (QxIsNullBindValue(v.Value, v.DataType)) {
      if (sqlite3_bind_null(Stmt, i) != SQLITE_OK)
        throw TSqliteErrors::Error(Db, CallerSql);
      continue;
    }
    QxCheckTextValue(v.Value, v.DataType, i, CallerSql);
    if (TSqliteColumnTypes::BindNotNull(Stmt, i, v) != SQLITE_OK)
      throw TSqliteErrors::Error(Db, CallerSql);
    if (LongValue(v.Value))
      tBoundLong = true;
  }
}

// Statements that Execute keeps prepared: writes, which a program repeats with new values.
bool Cacheable(const QByteArray& Text)
{
  qsizetype i = 0;
  while (i < Text.size() && isspace(uchar(Text[i])))
    ++i;
  qsizetype j = i;
  while (j < Text.size() && isalpha(uchar(Text[j])))
    ++j;
  const QByteArray word = Text.mid(i, j - i).toUpper();
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE";
}

bool OnlyBlanks(const char* p, const char* end)
{
  for (; p < end; ++p)
    if (!isspace(uchar(*p)) && *p != ';')
      return false;
  return true;
}

// The pages a savepoint or a statement keeps to undo its changes stay in memory up to this
// size, instead of SQLite's 64 KiB, past which it writes them to a temporary file: a sale's
// save under its savepoints keeps about 100 KiB.
constexpr int kStatementJournalInMemory = 1024 * 1024;

// The log's pages past which a commit copies them into the database file. Each copy costs
// three syncs besides the commits' own (the log, the file, the log's new header), and a page
// saved many times between two copies is written to the file once: SQLite's 1000 pages make
// a copy every 17 sales or so. A commit still syncs the log.
constexpr int kWalCheckpointPages = 4000;

// Set once, before the library's first connection (later it cannot change, and the default stays).
void ConfigureLibrary()
{
  static const bool done = [] {
    // no count of its memory, which would take the library's memory lock at each allocation
    // (a statement's preparing makes thousands)
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory);
    // a page cache takes its pages one at a time from the store below, not 20 at once: each
    // temporary table of a statement (DISTINCT, IN lists, sorts) has a cache of its own, needs
    // a page or two, and 20 pages (about 88 KB) are written into each time it opens
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    TSqliteMemory::Install();
    return true;
  }();
  (void)done;
}

}  // namespace

// A statement being stepped; rows are read one step ahead, so that the end is known.
class TSqliteCursor final : public TSqlCursor {
public:
  // Keep: a statement given back to Owner for the next cursor of Text when done.
  TSqliteCursor(TSqliteBackend* Owner, sqlite3_stmt* Stmt, const QString& CallerSql, const QString& Text, bool Keep,
                quint64 Generation, TSqliteBackend::TTables Tables)
      : FOwner(Owner), FStmt(Stmt), FCallerSql(CallerSql), FText(Text), FTables(std::move(Tables)),
        FGeneration(Generation), FKeep(Keep)
  {
    FOwner->FCursors.append(this);
  }
  ~TSqliteCursor() override { Release(); }

  // First step: the columns, typed by declaration or by the first row; those Known gives
  // when the statement is the one that described them (same count, not prepared again).
  void Start(std::shared_ptr<const TSqliteBackend::TKnownColumns> Known = nullptr)
  {
    Step();
    const int n = sqlite3_column_count(FStmt);
    const int reprepared = sqlite3_stmt_status(FStmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (Known && Known->Columns.size() == n && Known->Reprepared == reprepared) {
      FColumns = Known->Columns;
      FDeclared = Known->Declared;
      for (int i = 0; i < n; ++i)
        if (!FDeclared[i]) {
          TColumnInfo c;
          c.Name = Known->Columns[i].Name;
          c.Origin = Known->Columns[i].Origin;
          if (FHasRow)
            TSqliteColumnTypes::FromValue(FStmt, i, c);
          else
            c.DataType = ftString;
          FColumns[i] = c;
        }
      FKnown = std::move(Known);
      if (!FHasRow)
        Release();
      return;
    }
    FDeclared.resize(n);
    FColumns.reserve(n);
    // a column named as its origin shares its text, as columns of one table share the table's
    const char* tabela = nullptr;
    QString nomeTabela;
    for (int i = 0; i < n; ++i) {
      TColumnInfo c;
      const char* nome = sqlite3_column_name(FStmt, i);
      const char* column = sqlite3_column_origin_name(FStmt, i);
      if (column) {
        c.Origin.Column = QxUpperName(column);
        const char* table = sqlite3_column_table_name(FStmt, i);
        if (!table || !tabela || strcmp(table, tabela) != 0) {
          tabela = table;
          nomeTabela = QxUpperName(table);
        }
        c.Origin.Table = nomeTabela;
      }
      c.Name = column && nome && strcmp(nome, column) == 0 ? c.Origin.Column : QxUpperName(nome);
      const char* decl = sqlite3_column_decltype(FStmt, i);
      FDeclared[i] = decl && TSqliteColumnTypes::FromDeclaredType(decl, c);
      if (!FDeclared[i]) {
        if (FHasRow)
          TSqliteColumnTypes::FromValue(FStmt, i, c);
        else
          c.DataType = ftString;
      }
      FColumns << std::move(c);
    }
    if (FKeep)
      FKnown = std::make_shared<const TSqliteBackend::TKnownColumns>(
          TSqliteBackend::TKnownColumns{FColumns, FDeclared, reprepared});
    if (!FHasRow)
      Release();
  }

  const QList<TColumnInfo>& Columns() const override { return FColumns; }

  bool Fetch(int Max, QList<QVariantList>& Rows) override
  {
    int taken = 0;
    while (taken < Max && !FBuffer.isEmpty()) {
      Rows << FBuffer.takeFirst();
      ++taken;
    }
    while (taken < Max && FHasRow) {
      Rows << Row();
      ++taken;
      Step();
      if (!FHasRow)
        Release();
    }
    if (FBuffer.isEmpty() && !FHasRow && FError) {
      auto e = FError;
      FError = nullptr;
      std::rethrow_exception(e);
    }
    return !FBuffer.isEmpty() || FHasRow;
  }

  // Reads a table that Writer changes (unknown tables meet every writer).
  bool Meets(const TSqliteTables* Writer) const { return !Writer || !FTables || FTables->Meets(*Writer); }

  // Reads the remaining rows into the buffer and lets the statement go.
  void Drain()
  {
    try {
      while (FHasRow) {
        FBuffer << Row();
        Step();
      }
    } catch (...) {
      FError = std::current_exception();
    }
    Release();
  }

  // The connection closes: the statement goes, the rows read so far stay.
  void Detach()
  {
    FKeep = false;
    Release();
  }

private:
  QVariantList Row() const
  {
    // null values stay as made; the others are written in place
    const qsizetype n = FColumns.size();
    QVariantList r(n);
    QVariant* v = r.data();
    for (int i = 0; i < n; ++i)
      if (const int t = sqlite3_column_type(FStmt, i); t != SQLITE_NULL)
        v[i] = TSqliteColumnTypes::Value(FStmt, i, FColumns[i], FDeclared[i], t);
    return r;
  }

  void Step()
  {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) {
      FHasRow = true;
      return;
    }
    FHasRow = false;
    if (rc != SQLITE_DONE) {
      EDBEngineError e = TSqliteErrors::Error(rc, QString::fromUtf8(sqlite3_errmsg(FOwner->FDb)), FCallerSql);
      FKeep = false;
      Release();
      throw e;
    }
  }

  void Release()
  {
    FHasRow = false;
    sqlite3_stmt* st = std::exchange(FStmt, nullptr);
    TSqliteBackend* owner = std::exchange(FOwner, nullptr);
    if (owner)
      owner->FCursors.removeOne(this);
    if (!st)
      return;
    if (owner && FKeep)
      owner->ReturnCursorStatement(FText, st, FGeneration, std::move(FKnown));
    else
      sqlite3_finalize(st);
  }

  TSqliteBackend* FOwner;
  sqlite3_stmt* FStmt;
  QString FCallerSql;
  QList<TColumnInfo> FColumns;
  QList<bool> FDeclared;
  QList<QVariantList> FBuffer;
  std::exception_ptr FError;
  QString FText;
  TSqliteBackend::TTables FTables;
  std::shared_ptr<const TSqliteBackend::TKnownColumns> FKnown;
  quint64 FGeneration;
  bool FKeep;
  bool FHasRow = false;
};

TSqliteBackend::TSqliteBackend() = default;

TSqliteBackend::~TSqliteBackend() { Close(); }

void TSqliteBackend::Open(const QMap<QString, QString>& Params)
{
  if (FDb)
    return;
  const QString path = Params.value(QStringLiteral("DATABASE NAME")).trimmed();
  if (path.isEmpty())
    throw EDBEngineError(DbiErr::GeneralSQL,
                         QStringLiteral(
                             "O parâmetro DATABASE NAME (arquivo do banco de dados SQLite) não foi informado."));
  // how long a statement waits for another connection's write lock
  bool ok = false;
  int busy = Params.value(QStringLiteral("BUSY TIMEOUT")).toInt(&ok);
  if (!ok || busy < 0)
    busy = 10000;
  const QString name = NewConnectionName();
  QString failure;
  ConfigureLibrary();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy));
    if (!db.isValid())
      failure = QStringLiteral("O driver SQLite do Qt (QSQLITE) não está instalado.");
    else if (!db.open())
      failure = db.lastError().text();
    else
      FDb = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
  }
  if (!FDb) {
    QSqlDatabase::removeDatabase(name);
    throw EDBEngineError(
        DbiErr::GeneralSQL,
        QStringLiteral("Não foi possível abrir o banco de dados SQLite \"%1\".\n%2").arg(path, failure));
  }
  FConnection = name;
  static std::atomic<quint64> openings{0};
  FOpening = ++openings;
  ForgetAdapted();
  sqlite3_extended_result_codes(FDb, 1);
  try {
    // LIKE is the registered like(), which ignores case and accents
    Run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;", QString());
    sqlite3_busy_timeout(FDb, busy);
    sqlite3_wal_autocheckpoint(FDb, kWalCheckpointPages);
    sqlite3_set_authorizer(FDb, NoteAccess, &FNoting);
    if (!TSqliteFunctions::Register(FDb))
      throw TSqliteErrors::Error(FDb, QString());
  } catch (...) {
    Close();
    throw;
  }
}

void TSqliteBackend::Close()
{
  if (!FDb)
    return;
  for (TSqliteCursor* c : QList<TSqliteCursor*>(FCursors))
    c->Detach();
  FinalizePrepared();
  FinalizeIdleCursors();
  for (sqlite3_stmt*& st : FColumnsQuestion)
    sqlite3_finalize(std::exchange(st, nullptr));
  sqlite3_finalize(std::exchange(FSchemaCheck, nullptr));
  FWriteLocked = FSchemaCheckedLocked = false;
  FKeyWrites = {};
  sqlite3_finalize(std::exchange(FDataVersion, nullptr));
  FKnownTables.clear();
  if (!sqlite3_get_autocommit(FDb))
    sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
  FDb = nullptr;
  TransactionEnded();
  ForgetAdapted();
  {
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(FConnection);
  FConnection.clear();
}

QString TSqliteBackend::Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const
{
  return TSqliteDialect::AdaptStatement(Sql, nullptr, Columns);
}

const qxsql::TDialectRules* TSqliteBackend::PlainRules(const QString& Sql) const
{
  return TSqliteDialect::PlainRules(Sql);
}

bool TSqliteBackend::ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found)
{
  QString schema, name;
  bool quoted = false;
  SplitTableName(Table, schema, name, quoted);
  const char* sql = schema.isEmpty()
                        ? "SELECT name, type, \"notnull\" <> 0 AND dflt_value IS NULL FROM pragma_table_info(?1)"
                        : "SELECT name, type, \"notnull\" <> 0 AND dflt_value IS NULL FROM pragma_table_info(?1, ?2)";
  // prepared once for the connection, reset after each table
  sqlite3_stmt*& st = FColumnsQuestion[schema.isEmpty() ? 0 : 1];
  if (!st && sqlite3_prepare_v2(FDb, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    st = nullptr;
    return false;
  }
  sqlite3_reset(st);
  const QByteArray n = name.toUtf8(), s = schema.toUtf8();
  sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
  if (!schema.isEmpty())
    sqlite3_bind_text(st, 2, s.constData(), int(s.size()), SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toUpper();
    // SQLite's rule for a column of text affinity
    const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper();
    Out.Names << column;
    Out.Text.insert(column, type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"));
    if (sqlite3_column_int(st, 2) != 0)
      Out.Required << column;
  }
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  Found = rc == SQLITE_DONE && !Out.Names.isEmpty();
  // a schema that is not attached is an answer too; a lock is not
  return rc == SQLITE_DONE || rc == SQLITE_ERROR;
}

bool TSqliteBackend::KnowsTable(const QString& Table) const
{
  if (!FDb)
    return false;
  // found before under the same schema, as the columns are kept
  if (FKnownTablesGeneration != SchemaGeneration()) {
    FKnownTables.clear();
    FKnownTablesGeneration = SchemaGeneration();
  }
  if (FKnownTables.contains(Table))
    return true;
  // another connection may have changed the schema: a step on the schema table reads SQLite's
  // copy of it again when it did; under this connection's write lock none can, once is enough
  const bool travada = FWriteLocked && !sqlite3_get_autocommit(FDb);
  if (!travada || !FSchemaCheckedLocked) {
    if (!FSchemaCheck &&
        sqlite3_prepare_v2(FDb, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &FSchemaCheck, nullptr) != SQLITE_OK) {
      sqlite3_finalize(std::exchange(FSchemaCheck, nullptr));
      return false;
    }
    const int rc = sqlite3_step(FSchemaCheck);
    sqlite3_reset(FSchemaCheck);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
      return false;
    FSchemaCheckedLocked = travada;
  }
  // every attached schema searched; a view or a name it does not hold is asked by its columns
  const QByteArray name = Table.toUtf8();
  if (sqlite3_table_column_metadata(FDb, nullptr, name.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr) != SQLITE_OK)
    return false;
  FKnownTables.insert(Table);
  return true;
}

bool TSqliteBackend::ReadMark(TReadMark& Mark)
{
  // outside a transaction: a change of its own undone later would leave its count as it is
  if (!FDb || !sqlite3_get_autocommit(FDb))
    return false;
  // the commits of other connections, as a read begun now sees them
  if (!FDataVersion && sqlite3_prepare_v2(FDb, "PRAGMA data_version", -1, &FDataVersion, nullptr) != SQLITE_OK) {
    sqlite3_finalize(std::exchange(FDataVersion, nullptr));
    return false;
  }
  const int rc = sqlite3_step(FDataVersion);
  const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(FDataVersion, 0) : 0;
  sqlite3_reset(FDataVersion);
  if (rc != SQLITE_ROW)
    return false;
  Mark.Connection = FOpening;
  Mark.Version = version;
  Mark.Changes = sqlite3_total_changes64(FDb);
  return true;
}

void TSqliteBackend::NoteWrite(const TSqliteTables* Tables, sqlite3_stmt* Stmt)
{
  // transaction control and savepoints read as read-only, and may undo writes
  if (Stmt && Tables && !Tables->Other && sqlite3_stmt_readonly(Stmt))
    return;
  ++FWrites;
  if (!Tables || Tables->Other) {
    FUnknownWrite = FWrites;
    return;
  }
  for (const QByteArray& t : Tables->Writes)
    FTableWrites.insert(t, FWrites);
}

quint64 TSqliteBackend::WriteMark() const { return FWriteLocked && InTransaction() ? FWrites : 0; }

bool TSqliteBackend::UnwrittenSince(const QString& Table, quint64 Mark) const
{
  // BEGIN IMMEDIATE holds the write lock: no other connection writes until the transaction ends
  if (!Mark || !FWriteLocked || !InTransaction() || Mark < FTransactionWrites || FUnknownWrite > Mark)
    return false;
  return FTableWrites.value(Table.toUpper().toUtf8()) <= Mark;
}

bool TSqliteBackend::ReadInsertTraits(const QString& Table, TInsertTraits& Out)
{
  QString schema, name;
  bool quoted = false;
  SplitTableName(Table, schema, name, quoted);
  if (!schema.isEmpty())
    return true;  // not plain: read back
  const QByteArray n = name.toUtf8();
  // every row of a statement on the table's name; false when it could not be read
  auto rows = [&](const char* Sql, const std::function<void(sqlite3_stmt*)>& Row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(FDb, Sql, -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      Row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  };
  auto text = [](sqlite3_stmt* St, int I) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(St, I));
    return p ? QString::fromUtf8(p).toUpper() : QString();
  };
  bool table = false, inserts = false;
  if (!rows("SELECT type, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')",
            [&](sqlite3_stmt* St) {
              table = text(St, 0) == u"TABLE" && !text(St, 1).contains(QLatin1String("VIRTUAL"));
            }))
    return false;
  // a trigger on an insert: the words before its ON name the event
  if (!rows("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE",
            [&](sqlite3_stmt* St) {
              const QString sql = text(St, 0);
              const qsizetype on = sql.indexOf(QRegularExpression(QStringLiteral("\\bON\\b")));
              if (on < 0 || sql.left(on).contains(QRegularExpression(QStringLiteral("\\bINSERT\\b"))))
                inserts = true;
            }))
    return false;
  int keys = 0;
  QString rowid;
  if (!rows("SELECT name, type, dflt_value IS NOT NULL OR hidden IN (2, 3), pk FROM pragma_table_xinfo(?1)",
            [&](sqlite3_stmt* St) {
              TInsertTraits::TColumn c;
              const QString type = text(St, 1);
              c.Name = text(St, 0);
              c.Filled = sqlite3_column_int(St, 2) != 0;
              // SQLite's rule for a column of text affinity
              const bool textual = !type.contains(u"INT") &&
                                   (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"));
              c.Keeps = textual ? TInsertTraits::kTexts : TInsertTraits::kNumbers;
              if (sqlite3_column_int(St, 3) > 0) {
                ++keys;
                if (type == u"INTEGER")
                  rowid = c.Name;
              }
              Out.Add(c);
            }))
    return false;
  // the one INTEGER key is the row id, numbered when left null
  if (keys == 1 && !rowid.isEmpty())
    Out.Columns[Out.Index.value(rowid)].Filled = true;
  Out.Plain = table && !inserts && !Out.Columns.isEmpty();
  return true;
}

QList<TForeignKey> TSqliteBackend::ForeignKeys(const QString& Table)
{
  QString schema, name;
  bool quoted = false;
  SplitTableName(Table, schema, name, quoted);
  return TSqliteErrors::ForeignKeys(FDb, name);
}

QString TSqliteBackend::AdaptSchemaStatement(const QString& Ddl) const
{
  return TSqliteDialect::AdaptSchemaStatement(Ddl);
}

void TSqliteBackend::CollateTextColumns()
{
  auto quoted = [](const QString& Name) { return u'"' + QString(Name).replace(u'"', QStringLiteral("\"\"")) + u'"'; };
  auto literal = [](const QString& Text) { return u'\'' + QString(Text).replace(u'\'', QStringLiteral("''")) + u'\''; };
  struct TChange {
    QString Table, Sql;
  };
  QList<TChange> changes;
  QList<TRepeatedKey> repeated;
  const auto tables =
      SelectRows(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql IS "
                                "NOT NULL AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name"));
  for (const QVariantList& t : tables) {
    const QString table = t.value(0).toString(), sql = t.value(1).toString();
    const QString collated = TSqliteDialect::CollateTextColumns(sql);
    if (collated == sql)
      continue;
    changes << TChange{table, collated};
    // the unique keys over text columns that become case- and accent-blind
    QHash<QString, bool> text;
    for (const QVariantList& c :
         SelectRows(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(%1)").arg(literal(table)))) {
      const QString type = c.value(1).toString();
      text.insert(c.value(0).toString(), (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT")) &&
                                             !QxByteWiseTextColumn(c.value(0).toString().toUpper()));
    }
    for (const QVariantList& index : SelectRows(
             QStringLiteral("SELECT name FROM pragma_index_list(%1) WHERE \"unique\" = 1").arg(literal(table)))) {
      const QString name = index.value(0).toString();
      QStringList columns, grouped;
      bool folds = false;
      for (const QVariantList& c :
           SelectRows(QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(%1) WHERE key = 1 "
                                     "ORDER BY seqno")
                          .arg(literal(name)))) {
        const QString column = c.value(0).toString();
        const bool fold = text.value(column) && c.value(1).toString().compare(u"BINARY", Qt::CaseInsensitive) == 0;
        folds = folds || fold;
        columns << column;
        grouped << quoted(column) + (fold ? QStringLiteral(" COLLATE QXCI") : QString());
      }
      if (!folds || columns.contains(QString()))
        continue;
      QStringList values;
      QStringList shown;
      for (const QString& c : columns)
        shown << QStringLiteral("group_concat(DISTINCT %1)").arg(quoted(c));
      for (const QVariantList& r :
           SelectRows(QStringLiteral("SELECT %1, count(*) FROM %2 GROUP BY %3 HAVING count(*) > "
                                     "1 LIMIT 20")
                          .arg(shown.join(QStringLiteral(", ")), quoted(table), grouped.join(QStringLiteral(", "))))) {
        QStringList parts;
        for (int i = 0; i < columns.size(); ++i)
          parts << r.value(i).toString();
        values << QStringLiteral("%1 (%2 registros)").arg(parts.join(QStringLiteral(" / "))).arg(r.last().toInt());
      }
      if (!values.isEmpty())
        repeated << TRepeatedKey{table, u'(' + columns.join(QStringLiteral(", ")) + u')', values};
    }
  }
  if (!repeated.isEmpty())
    RefuseRepeatedKeys(repeated);
  if (changes.isEmpty())
    return;
  // the tables' text takes the collations in place; their indexes are then built again
  const int version = SelectRows(QStringLiteral("PRAGMA schema_version")).value(0).value(0).toInt();
  Run("PRAGMA writable_schema = ON", QString());
  try {
    for (const TChange& c : changes)
      Execute(QStringLiteral("UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2"),
              {TSqlValue{c.Sql, ftString}, TSqlValue{c.Table, ftString}}, QString());
    Run(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1).toUtf8().constData(), QString());
    Run("PRAGMA writable_schema = OFF", QString());
  } catch (...) {
    sqlite3_exec(FDb, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    throw;
  }
  SchemaChanged();
  for (const TChange& c : changes)
    Run(("REINDEX " + quoted(c.Table)).toUtf8().constData(), QString());
}

void TSqliteBackend::Run(const char* Sql, const QString& CallerSql)
{
  NoteWrite(nullptr);
  char* message = nullptr;
  const int rc = sqlite3_exec(FDb, Sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    throw TSqliteErrors::Error(sqlite3_extended_errcode(FDb), text,
                               CallerSql.isEmpty() ? QString::fromUtf8(Sql) : CallerSql);
  }
}

void TSqliteBackend::DrainCursors(const TSqliteTables* Writer)
{
  // a copy read as it is: walking it must not detach it
  const QList<TSqliteCursor*> cursors = FCursors;
  for (TSqliteCursor* c : cursors)
    if (c->Meets(Writer))
      c->Drain();
}

sqlite3_stmt* TSqliteBackend::Prepare(const char* Text, int Size, const char** Tail, TTables& Tables,
                                      const QString& CallerSql)
{
  auto tables = std::make_shared<TSqliteTables>();
  FNoting = tables.get();
  sqlite3_stmt* st = nullptr;
  const int rc = sqlite3_prepare_v2(FDb, Text, Size, &st, Tail);
  FNoting = nullptr;
  if (rc != SQLITE_OK)
    throw TSqliteErrors::Error(FDb, CallerSql);
  tables->LastRead.Size = tables->LastWrite.Size = TSqliteTables::kNameMax;
  Tables = std::move(tables);
  return st;
}

TSqliteBackend::TTables TSqliteBackend::KnownTables(const QString& Text)
{
  if (FTablesGeneration != SchemaGeneration()) {
    FTables.clear();
    FTablesGeneration = SchemaGeneration();
  }
  return FTables.value(QxHashedText(Text));
}

void TSqliteBackend::NoteTables(const QString& Text, TTables Tables)
{
  KnownTables(QString());
  // statements kept are few; an overflow forgets them all, and their cursors drain as before
  if (FTables.size() >= 4 * TSqlBackend::kMaxPrepared)
    FTables.clear();
  FTables.insert(QxHashedText(Text), std::move(Tables));
}

std::unique_ptr<TSqlCursor> TSqliteBackend::OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                                       const QString& CallerSql)
{
  if (!FKeyWrites.Keys.isEmpty())
    SendKeyWrites();
  // a read run before by a cursor now done takes its statement
  std::shared_ptr<const TKnownColumns> known;
  sqlite3_stmt* st = TakeIdleCursor(Sql, known);
  quint64 generation = FIdleGeneration;
  TTables tables = st ? KnownTables(Sql) : nullptr;
  if (st && !tables) {
    // prepared afresh, so that its tables are known again
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (st) {
    try {
      BindAll(FDb, st, Values, CallerSql);
    } catch (...) {
      sqlite3_finalize(st);
      throw;
    }
    NoteWrite(tables.get(), st);
    if (!sqlite3_stmt_readonly(st))
      DrainCursors(tables.get());
    auto cursor = std::make_unique<TSqliteCursor>(this, st, CallerSql, Sql, true, generation, std::move(tables));
    cursor->Start(std::move(known));
    return cursor;
  }
  generation = SchemaGeneration();
  const QByteArray utf8 = Sql.toUtf8();
  st = Prepare(utf8.constData(), int(utf8.size()), nullptr, tables, CallerSql);
  if (!st)
    throw QxStatementError(DbiErr::GeneralSQL, 0, QString(), QStringLiteral("Comando SQL vazio."), CallerSql);
  try {
    BindAll(FDb, st, Values, CallerSql);
  } catch (...) {
    sqlite3_finalize(st);
    throw;
  }
  // reads and writes (UPDATE ... RETURNING) are kept for the next cursor of the text; schema
  // work is not
  const bool readOnly = sqlite3_stmt_readonly(st);
  const bool schema = !readOnly && ChangesSchema(utf8);
  if (!schema)
    NoteTables(Sql, tables);
  NoteWrite(tables.get(), st);
  if (!readOnly)
    DrainCursors(tables.get());
  auto cursor = std::make_unique<TSqliteCursor>(this, st, CallerSql, Sql, !schema, generation, tables);
  cursor->Start();
  if (schema)
    SchemaChanged();
  return cursor;
}

int TSqliteBackend::Step(sqlite3_stmt* Stmt, const QList<TSqlValue>& Values, const QString& CallerSql)
{
  BindAll(FDb, Stmt, Values, CallerSql);
  // the changes of every statement, its triggers' and foreign keys' actions counted
  const sqlite3_int64 before = sqlite3_total_changes64(FDb);
  const bool readOnly = sqlite3_stmt_readonly(Stmt);
  if (!readOnly)
    FOneRowAt = 0;
  int rc;
  while ((rc = sqlite3_step(Stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    throw TSqliteErrors::WriteError(FDb, Stmt, rc, CallerSql);
  if (readOnly)
    return 0;
  const int changed = sqlite3_changes(FDb);
  if (changed == 1 && sqlite3_total_changes64(FDb) - before == 1)
    FOneRowAt = FWrites;
  return changed;
}

namespace {

// The text of a modify of one row by its key, the last of its Count markers, "UPDATE table
// SET ... = ?n": the length of its text before that marker's "= ?n". False for any other text.
bool KeyModify(const QString& Sql, qsizetype Count, qsizetype& Before)
{
  const QString marker = QStringLiteral("= ?") + QString::number(Count);
  const QStringView text = QStringView(Sql).trimmed();
  // the key's marker only there
  if (Count < 2 || !text.endsWith(marker) || Sql.count(QStringView(marker).mid(2)) != 1)
    return false;
  qsizetype i = 0;
  const auto word = [&](QLatin1StringView W) {
    if (!text.mid(i).startsWith(W, Qt::CaseInsensitive) || i + W.size() >= text.size() ||
        !text.at(i + W.size()).isSpace())
      return false;
    i += W.size();
    while (i < text.size() && text.at(i).isSpace())
      ++i;
    return true;
  };
  if (!word(QLatin1StringView("UPDATE")))
    return false;
  const qsizetype name = i;
  while (i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == u'_') && text.at(i).unicode() < 0x80)
    ++i;
  if (i == name || i >= text.size() || !text.at(i).isSpace())
    return false;
  while (i < text.size() && text.at(i).isSpace())
    ++i;
  if (!word(QLatin1StringView("SET")))
    return false;
  Before = (text.data() - Sql.constData()) + text.size() - marker.size();
  return true;
}

}  // namespace

TSqliteBackend::TTables TSqliteBackend::PreparedTables(const QString& Sql, const QString& CallerSql)
{
  const THashedText key = QxHashedText(Sql);
  if (const auto kept = FPrepared.constFind(key); kept != FPrepared.cend())
    return !kept->Busy && kept->TablesGeneration == SchemaGeneration() ? kept->Tables : nullptr;
  const QByteArray utf8 = Sql.toUtf8();
  if (!Cacheable(utf8))
    return nullptr;
  const char* tail = nullptr;
  TTables tables;
  sqlite3_stmt* st = Prepare(utf8.constData(), int(utf8.size()), &tail, tables, CallerSql);
  if (!st)
    return nullptr;
  if (!OnlyBlanks(tail, utf8.constData() + utf8.size())) {
    sqlite3_finalize(st);
    return nullptr;
  }
  KeepPrepared(key, st, tables);
  return tables;
}

bool TSqliteBackend::KeepKeyWrite(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql)
{
  if (!FDb || !FWriteLocked || !InTransaction())
    return false;
  // the key a whole number, as the keys of a JSON array are read back
  const int type = Values.isEmpty() ? QMetaType::UnknownType : Values.last().Value.typeId();
  if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
      type != QMetaType::ULongLong && type != QMetaType::Short)
    return false;
  // a text kept already is known to be one; one that runs triggers would have its rows
  // written in another order than one by one
  if (FKeyWrites.Keys.isEmpty() || FKeyWrites.Sql != Sql) {
    qsizetype before = 0;
    if (!KeyModify(Sql, Values.size(), before))
      return false;
    const TTables tables = PreparedTables(Sql, CallerSql);
    if (!tables || tables->Other || tables->Triggered)
      return false;
  }
  const QList<TSqlValue> head = Values.mid(0, Values.size() - 1);
  const auto same = [&] {
    if (FKeyWrites.Sql != Sql || FKeyWrites.Head.size() != head.size())
      return false;
    for (qsizetype i = 0; i < head.size(); ++i)
      if (FKeyWrites.Head.at(i).DataType != head.at(i).DataType || FKeyWrites.Head.at(i).Value != head.at(i).Value)
        return false;
    return true;
  };
  // a row kept already goes before it is written again
  const qint64 key = Values.last().Value.toLongLong();
  if (!FKeyWrites.Keys.isEmpty() && (!same() || FKeyWrites.KeySet.contains(key)))
    SendKeyWrites();
  if (FKeyWrites.Keys.isEmpty()) {
    FKeyWrites.Sql = Sql;
    FKeyWrites.Head = head;
    FKeyWrites.CallerSql = CallerSql;
  }
  FKeyWrites.Keys << Values.last();
  FKeyWrites.KeySet.insert(key);
  return true;
}

void TSqliteBackend::SendKeyWrites()
{
  if (FKeyWrites.Keys.isEmpty())
    return;
  const TKeyWrites kept = std::exchange(FKeyWrites, {});
  QList<TSqlValue> values = kept.Head;
  QString sql = kept.Sql;
  const qsizetype n = kept.Keys.size();
  if (n == 1)
    values << kept.Keys.first();
  else {
    // the keys as a JSON array, found by the statement's own condition on them
    qsizetype before = 0;
    KeyModify(kept.Sql, values.size() + 1, before);
    sql = kept.Sql.left(before) + QStringLiteral("IN (SELECT value FROM json_each(?%1))").arg(values.size() + 1);
    QStringList keys;
    keys.reserve(n);
    for (const TSqlValue& k : kept.Keys)
      keys << QString::number(k.Value.toLongLong());
    values << TSqlValue{QString(u'[' + keys.join(u',') + u']'), ftString};
  }
  const sqlite3_int64 total = sqlite3_total_changes64(FDb);
  const int changed = Execute(sql, values, kept.CallerSql);
  FKeyWritesSentAt = FWrites;
  FKeyWritesAlone = changed == n && sqlite3_total_changes64(FDb) - total == n;
  if (changed != n)
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
}

void TSqliteBackend::KeepPrepared(const THashedText& Key, sqlite3_stmt* Stmt, TTables Tables)
{
  if (FPrepared.size() >= TSqlBackend::kMaxPrepared) {
    auto oldest = FPrepared.end();
    for (auto i = FPrepared.begin(); i != FPrepared.end(); ++i)
      if (!i->Busy && (oldest == FPrepared.end() || i->LastUse < oldest->LastUse))
        oldest = i;
    if (oldest == FPrepared.end()) {
      sqlite3_finalize(Stmt);
      return;
    }
    sqlite3_finalize(oldest->Stmt);
    FPrepared.erase(oldest);
  }
  FPrepared.insert(Key, TPrepared{Stmt, ++FUses, false, std::move(Tables), SchemaGeneration()});
}

sqlite3_stmt* TSqliteBackend::TakeIdleCursor(const QString& Text, std::shared_ptr<const TKnownColumns>& Columns)
{
  if (FIdleGeneration != SchemaGeneration()) {
    FinalizeIdleCursors();
    FIdleGeneration = SchemaGeneration();
    return nullptr;
  }
  auto idle = FIdleCursors.find(QxHashedText(Text));
  if (idle == FIdleCursors.end())
    return nullptr;
  sqlite3_stmt* st = idle->Stmts.takeLast();
  if (idle->Stmts.isEmpty())
    FIdleCursors.erase(idle);
  --FIdleCount;
  Columns = FIdleColumns.take(st);
  return st;
}

void TSqliteBackend::ReturnCursorStatement(const QString& Text, sqlite3_stmt* Stmt, quint64 Generation,
                                           std::shared_ptr<const TKnownColumns> Columns)
{
  sqlite3_reset(Stmt);
  sqlite3_clear_bindings(Stmt);
  if (Generation != SchemaGeneration() || Generation != FIdleGeneration) {
    sqlite3_finalize(Stmt);
    return;
  }
  // a few per text (cursors of one text open at once), the least used text goes when full
  const THashedText key = QxHashedText(Text);
  auto idle = FIdleCursors.find(key);
  if (idle != FIdleCursors.end() && idle->Stmts.size() >= kMaxIdlePerText) {
    sqlite3_finalize(Stmt);
    return;
  }
  if (FIdleCount >= TSqlBackend::kMaxPrepared) {
    auto oldest = FIdleCursors.end();
    for (auto i = FIdleCursors.begin(); i != FIdleCursors.end(); ++i)
      if (i != idle && (oldest == FIdleCursors.end() || i->LastUse < oldest->LastUse))
        oldest = i;
    if (oldest == FIdleCursors.end()) {
      sqlite3_finalize(Stmt);
      return;
    }
    for (sqlite3_stmt* s : std::as_const(oldest->Stmts)) {
      FIdleColumns.remove(s);
      sqlite3_finalize(s);
    }
    FIdleCount -= int(oldest->Stmts.size());
    FIdleCursors.erase(oldest);
    idle = FIdleCursors.find(key);
  }
  if (idle == FIdleCursors.end())
    idle = FIdleCursors.insert(key, TIdleCursors());
  idle->Stmts.append(Stmt);
  idle->LastUse = ++FUses;
  if (Columns)
    FIdleColumns.insert(Stmt, std::move(Columns));
  ++FIdleCount;
}

void TSqliteBackend::FinalizeIdleCursors()
{
  for (const TIdleCursors& i : std::as_const(FIdleCursors))
    for (sqlite3_stmt* s : i.Stmts)
      sqlite3_finalize(s);
  FIdleCursors.clear();
  FIdleColumns.clear();
  FIdleCount = 0;
}

void TSqliteBackend::FinalizePrepared()
{
  for (const TPrepared& p : std::as_const(FPrepared))
    sqlite3_finalize(p.Stmt);
  FPrepared.clear();
}

int TSqliteBackend::Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql)
{
  // the key writes kept go first; a rollback to a savepoint, set before them, would undo them
  if (!FKeyWrites.Keys.isEmpty()) {
    if (QStringView(Sql).trimmed().startsWith(QLatin1StringView("ROLLBACK"), Qt::CaseInsensitive))
      FKeyWrites = {};
    else
      SendKeyWrites();
  }
  // a statement run before: reset and bound again; prepared afresh when its tables are forgotten
  const THashedText key = QxHashedText(Sql);
  auto kept = FPrepared.find(key);
  const TTables known =
      kept != FPrepared.end() && !kept->Busy && kept->TablesGeneration == SchemaGeneration() ? kept->Tables : nullptr;
  if (kept != FPrepared.end() && !kept->Busy && !known) {
    sqlite3_finalize(kept->Stmt);
    FPrepared.erase(kept);
    kept = FPrepared.end();
  }
  if (known) {
    // draining gives statements back to the idle cursors, not to the kept ones: the entry
    // found stays where it is
    DrainCursors(known.get());
    sqlite3_stmt* st = kept->Stmt;
    NoteWrite(known.get(), st);
    kept->Busy = true;
    kept->LastUse = ++FUses;
    try {
      const int affected = Step(st, Values, CallerSql);
      sqlite3_reset(st);
      if (tBoundLong)
        sqlite3_clear_bindings(st);
      kept->Busy = false;
      return affected;
    } catch (...) {
      FPrepared.remove(key);
      sqlite3_finalize(st);
      throw;
    }
  }

  const QByteArray utf8 = Sql.toUtf8();
  const char* p = utf8.constData();
  const char* end = p + utf8.size();
  const bool cacheable = kept == FPrepared.end() && Cacheable(utf8);
  // the column types that adapted statements were made with may change
  struct TSchemaNote {
    TSqliteBackend* Self;
    bool Changes;
    ~TSchemaNote()
    {
      if (Changes)
        Self->SchemaChanged();
    }
  } note{this, ChangesSchema(utf8)};
  int affected = 0;
  while (p < end) {
    const char* tail = nullptr;
    TTables tables;
    sqlite3_stmt* st = Prepare(p, int(end - p), &tail, tables, CallerSql);
    const bool keep = cacheable && p == utf8.constData() && OnlyBlanks(tail, end);
    p = tail;
    if (!st)
      continue;
    try {
      DrainCursors(tables.get());
      NoteWrite(tables.get(), st);
      affected += Step(st, Values, CallerSql);
    } catch (...) {
      sqlite3_finalize(st);
      throw;
    }
    if (keep) {
      sqlite3_reset(st);
      if (tBoundLong)
        sqlite3_clear_bindings(st);
      KeepPrepared(key, st, std::move(tables));
    } else {
      sqlite3_finalize(st);
    }
  }
  return affected;
}

void TSqliteBackend::StartTransaction()
{
  // IMMEDIATE: the write lock is taken now (waiting up to the busy timeout), not at the
  // first write, where a reader's stale snapshot could not be upgraded.
  FWriteLocked = FSchemaCheckedLocked = false;
  Run("BEGIN IMMEDIATE", QStringLiteral("BEGIN TRANSACTION"));
  FWriteLocked = true;
  FTransactionWrites = FWrites;
}

void TSqliteBackend::Commit()
{
  SendKeyWrites();
  FWriteLocked = FSchemaCheckedLocked = false;
  Run("COMMIT", QStringLiteral("COMMIT"));
  TransactionEnded();
}

void TSqliteBackend::Rollback()
{
  FKeyWrites = {};
  FWriteLocked = FSchemaCheckedLocked = false;
  // a rollback would abort the statements still reading
  DrainCursors();
  TransactionEnded();
  Run("ROLLBACK", QStringLiteral("ROLLBACK"));
}

bool TSqliteBackend::InTransaction() const { return FDb && !sqlite3_get_autocommit(FDb); }
