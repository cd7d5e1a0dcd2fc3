#include "PgBackend.h"
#include "PgColumnTypes.h"
#include "PgDialect.h"
#include "PgErrors.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <optional>
#include <vector>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <libpq-fe.h>
#include <utility>
#include <QtCore/QDataStream>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryFile>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <vector>

namespace {

void SilentNotice(void*, const char*) {}

// Whether the server has ended an idle connection (it was restarted, or ended the session):
// what it sent since the last statement is read first. An idle connection receives nothing
// but the news of its end, which its close follows at once.
bool Ended(PGconn* Conn)
{
  pollfd p{PQsocket(Conn), POLLIN, 0};
  for (int i = 0; i < 4 && PQstatus(Conn) == CONNECTION_OK && poll(&p, 1, i == 0 ? 0 : 250) > 0; ++i)
    if (!PQconsumeInput(Conn))
      break;
  return PQstatus(Conn) != CONNECTION_OK;
}

// Whether a statement that failed with E on a lost connection cannot have been run: the
// server ended the session before (shut down, restarted, or ended by an administrator).
bool NotRun(const EDBEngineError& E)
{
  const QString state = E.Errors().isEmpty() ? QString() : E.Errors().first().SqlState;
  return state == u"57P01" || state == u"57P02" || state == u"57P03";
}

// Moves i to the last character of the quoted text or name, or of the comment, that starts
// at i; false when none starts there.
bool SkipQuotedOrComment(const QByteArray& s, qsizetype& i)
{
  const qsizetype n = s.size();
  const char c = s[i];
  if (c == '\'' || c == '"') {
    for (++i; i < n; ++i)
      if (s[i] == c) {
        if (i + 1 < n && s[i + 1] == c) {
          ++i;
          continue;
        }
        break;
      }
    return true;
  }
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    while (i < n && s[i] != '\n')
      ++i;
    return true;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    const qsizetype e = s.indexOf("*/", i + 2);
    i = e < 0 ? n : e + 1;
    return true;
  }
  return false;
}

// The highest "$n" of a statement, outside quotes and comments.
int MarkerCount(const QByteArray& s)
{
  int top = 0;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = s[i];
    // only quotes, comments and dollars matter
    if (c != '\'' && c != '"' && c != '-' && c != '/' && c != '$')
      continue;
    if (SkipQuotedOrComment(s, i))
      continue;
    if (c == '$' && i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9' &&
        (i == 0 || !(isalnum(uchar(s[i - 1])) || s[i - 1] == '_'))) {
      int v = 0;
      while (i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9')
        v = v * 10 + (s[++i] - '0');
      top = qMax(top, v);
    } else if (c == '$') {
      qsizetype j = i + 1;
      while (j < n && (isalnum(uchar(s[j])) || s[j] == '_'))
        ++j;
      if (j < n && s[j] == '$' && (i == 0 || !(isalnum(uchar(s[i - 1])) || s[i - 1] == '_'))) {
        const QByteArray tag = s.mid(i, j - i + 1);
        const qsizetype e = s.indexOf(tag, j + 1);
        i = e < 0 ? n : e + tag.size() - 1;
      }
    }
  }
  return top;
}

// The first word of a statement, upper case, past blanks, comments and parentheses.
QByteArray FirstWord(const QByteArray& s)
{
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const char c = s[i];
    if (isspace(uchar(c)) || c == '(') {
      ++i;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n')
        ++i;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const qsizetype e = s.indexOf("*/", i + 2);
      i = e < 0 ? n : e + 2;
    } else {
      break;
    }
  }
  qsizetype j = i;
  while (j < n && (isalpha(uchar(s[j])) || s[j] == '_'))
    ++j;
  return s.mid(i, j - i).toUpper();
}

bool Write(const QByteArray& Word) { return Word == "INSERT" || Word == "UPDATE" || Word == "DELETE"; }

// Where the statement of a WITH text starts: its verb, at the outer level, right after the
// parenthesis that closes the last query the WITH names; -1 when there is none.
qsizetype MainVerbAfterWith(const QByteArray& s)
{
  int depth = 0;
  bool afterClose = false;
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = s[i];
    if (SkipQuotedOrComment(s, i)) {
      // a comment is no word: what stood before it still counts
      if (c == '\'' || c == '"')
        afterClose = false;
    } else if (c == '$' && i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9') {
      while (i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9')
        ++i;
      afterClose = false;
    } else if (c == '$') {
      return -1;  // a dollar-quoted text: not looked into
    } else if (c == '(') {
      ++depth;
      afterClose = false;
    } else if (c == ')') {
      --depth;
      afterClose = depth == 0;
    } else if (isalpha(uchar(c)) || c == '_') {
      qsizetype j = i;
      while (j < n && (isalnum(uchar(s[j])) || s[j] == '_'))
        ++j;
      if (depth == 0 && afterClose) {
        const QByteArray word = s.mid(i, j - i).toUpper();
        if (Write(word) || word == "SELECT" || word == "VALUES" || word == "TABLE" || word == "MERGE")
          return i;
      }
      afterClose = false;
      i = j - 1;
    } else if (!isspace(uchar(c))) {
      afterClose = false;
    }
  }
  return -1;
}

// Statements kept prepared: writes that return no rows, whose plans the server
// revalidates by itself when a table they name changes. A write after a WITH list counts
// when the write itself returns no rows (what the queries of the list return stays inside).
// Writes that return rows, run by cursors (after a WITH list too), are kept prepared as well
// (Returning); a table changed by another connection may change the rows they return, which
// the server refuses as such (0A000). Upper: the text in capitals.
void WriteKinds(const QByteArray& Word, const QByteArray& Text, const QByteArray& Upper, bool& Cacheable,
                bool& Returning)
{
  Cacheable = Returning = false;
  if (Word == "WITH") {
    const qsizetype at = MainVerbAfterWith(Text);
    if (at < 0)
      return;
    const QByteArray main = Upper.mid(at);
    if (!Write(FirstWord(main)))
      return;
    Returning = main.contains("RETURNING");
  } else {
    if (!Write(Word))
      return;
    Returning = Upper.contains("RETURNING");
  }
  Cacheable = !Returning;
}

// The error of a statement prepared before a table it names changed.
bool StalePlan(const QByteArray& State) { return State.startsWith("22") || State.startsWith("42") || State == "0A000"; }

// Statements after which the prepared ones are dropped: schema changes (parameter types
// were inferred from the old tables) and the server's own ways of dropping them. A text
// without parameters may hold several statements: any of these words in it counts.
bool EndsPrepared(const QByteArray& Upper, const QByteArray& Word, bool Script)
{
  static const auto words = {"CREATE", "ALTER", "DROP", "DISCARD", "DEALLOCATE"};
  for (const char* w : words)
    if (Word == w)
      return true;
  return Script && QxSqlHasWord(Upper, words);
}

// A SELECT that reads nothing of the session (settings, sequences of the session, temporary
// tables) and makes no table from it; it may take row locks.
bool SessionFreeSelect(const QByteArray& Word, const QByteArray& Text, const QByteArray& Upper)
{
  if (Word != "SELECT" && Word != "VALUES")
    return false;
  if (Text.contains("\"#"))  // a temporary table ("#T") lives on this connection only
    return false;
  return !QxSqlHasWord(Upper, {"INTO", "CURRENT_SETTING", "SET_CONFIG", "PG_BACKEND_PID", "LASTVAL", "CURRVAL",
                               "NEXTVAL", "SETVAL", "PG_TEMP", "TXID_CURRENT", "PG_CURRENT_XACT_ID",
                               "PG_MY_TEMP_SCHEMA", "INET_CLIENT_PORT", "PG_ADVISORY_LOCK", "PG_TRY_ADVISORY_LOCK",
                               "PG_ADVISORY_XACT_LOCK", "PG_ADVISORY_UNLOCK", "PG_ADVISORY_UNLOCK_ALL", "PG_NOTIFY"});
}

bool TakesRowLocks(const QByteArray& Upper)
{
  static const QRegularExpression locking(QStringLiteral("\\bFOR\\s+(UPDATE|SHARE|NO\\s+KEY|KEY\\s+SHARE)\\b"));
  return locking.match(QString::fromUtf8(Upper)).hasMatch();
}

// Statements that take locks a reader of the table holds up.
bool LocksTables(const QByteArray& Upper, const QByteArray& Word, bool Script)
{
  static const auto words = {"ALTER", "DROP", "TRUNCATE", "LOCK", "REINDEX", "VACUUM", "CLUSTER", "REFRESH"};
  for (const char* w : words)
    if (Word == w)
      return true;
  return Script && QxSqlHasWord(Upper, words);
}

constexpr int kMaxReaders = 4;  // read connections at most, busy or idle; kept open when free

}  // namespace

// The parameters of one statement in the arrays libpq takes, converted once when the statement
// is given: their bytes one after the other in one buffer (a few kept without the heap).
class TPgParams {
public:
  QByteArray Data;
  QVarLengthArray<Oid, 16> Types;
  QVarLengthArray<const char*, 16> Values;
  QVarLengthArray<int, 16> Lengths, Formats;

  TPgParams(int Count, const QList<TSqlValue>& Source, const QString& CallerSql)
  {
    if (Source.size() < Count)
      throw QxStatementError(DbiErr::GeneralSQL, 0, QString(),
                             QStringLiteral("O parâmetro %1 do comando não recebeu valor.").arg(Source.size() + 1),
                             CallerSql);
    Types.reserve(Count);
    Values.reserve(Count);
    Lengths.reserve(Count);
    Formats.reserve(Count);
    Data.reserve(Count * 12);
    // where each value starts in Data (-1 for NULL): the pointers are taken once it is whole
    QVarLengthArray<qsizetype, 16> starts;
    starts.reserve(Count);
    for (int i = 0; i < Count; ++i) {
      QxCheckTextValue(Source[i].Value, Source[i].DataType, i + 1, CallerSql);
      const qsizetype at = Data.size();
      TPgColumnTypes::TParam p;
      const bool given = TPgColumnTypes::AppendParam(Source[i], Data, p);
      starts.push_back(given ? at : -1);
      Lengths.push_back(given ? int(Data.size() - at) : 0);
      if (given && p.Format == 0)
        Data.append('\0');
      Types.push_back(p.Type);
      Formats.push_back(p.Format);
    }
    const char* base = Data.constData();
    for (const qsizetype at : starts)
      Values.push_back(at < 0 ? nullptr : base + at);
  }
  TPgParams(const TPgParams&) = delete;
  TPgParams& operator=(const TPgParams&) = delete;
  int Count() const { return int(Types.size()); }
};

static std::atomic<qint64> gBufferedRows{0};
// Rows read ahead that a cursor keeps in memory; the rest waits in a temporary file.
constexpr int kMemoryRows = 1000;

// A result read row by row (single-row mode), one row ahead so that the end is known; on
// the main connection or on a read connection that it holds until its rows are read.
class TPgCursor final : public TSqlCursor {
public:
  TPgCursor(TPgBackend* Owner, PGconn* Conn, bool Reader, const QString& CallerSql)
      : FOwner(Owner), FConn(Conn), FReader(Reader), FCallerSql(CallerSql)
  {
    FOwner->FCursors.append(this);
  }

  ~TPgCursor() override
  {
    if (FNext)
      PQclear(FNext);
    if (FStreaming && FOwner && !DropArrived()) {
      // outside a transaction the server may stop the query; inside one a cancel would
      // abort the transaction, so the remaining rows are read and dropped
      if (FReader || !FOwner->FInTransaction) {
        if (PGcancel* c = PQgetCancel(FConn)) {
          char buffer[256];
          PQcancel(c, buffer, sizeof buffer);
          PQfreeCancel(c);
        }
      }
      Finish();
    }
    Unregister();
    gBufferedRows -= FBuffer.size();
  }

  // The results are those of a prepared statement, described once for it.
  void DescribeAs(std::shared_ptr<TPgDescription> Kept) { FKept = std::move(Kept); }

  // Reads the first result: the columns and the first row.
  void Start()
  {
    FStreaming = true;
    FNext = Read(true);
  }

  const QList<TColumnInfo>& Columns() const override { return FColumns; }
  bool Streaming() const { return FStreaming; }
  bool OnReader() const { return FReader; }

  bool Fetch(int Max, QList<QVariantList>& Rows) override
  {
    int taken = 0;
    while (taken < Max) {
      if (FBuffer.isEmpty() && FSpilled > 0)
        Unspill();
      if (FBuffer.isEmpty())
        break;
      Rows << FBuffer.takeFirst();
      --gBufferedRows;
      ++taken;
    }
    while (taken < Max && FNext) {
      Rows << Row(FNext);
      ++taken;
      PQclear(FNext);
      FNext = nullptr;
      if (FStreaming)
        FNext = Read(false);
    }
    if (FBuffer.isEmpty() && FSpilled == 0 && !FNext && FError) {
      auto e = FError;
      FError = nullptr;
      std::rethrow_exception(e);
    }
    return !FBuffer.isEmpty() || FSpilled > 0 || FNext;
  }

  // The connection is wanted for another statement: the rest of the rows go to the buffer.
  // The error that ended the read, if any, is kept for Fetch and returned.
  std::exception_ptr Drain()
  {
    if (FNext) {
      Keep(FNext);
      PQclear(FNext);
      FNext = nullptr;
    }
    try {
      while (FStreaming)
        if (PGresult* r = Read(false)) {
          std::unique_ptr<PGresult, decltype(&PQclear)> row(r, PQclear);
          Keep(r);
        }
    } catch (...) {
      FError = std::current_exception();
      if (FStreaming)
        Finish();  // what the server still sends is dropped: the connection must be free
    }
    if (FSpill) {
      FSpill->flush();
      FSpill->seek(0);
      FSpillStream.resetStatus();
    }
    return FError;
  }

  // The connection is closing: what was not read is gone.
  void Detach()
  {
    FStreaming = false;
    if (FOwner)
      FOwner->FCursors.removeOne(this);
    FOwner = nullptr;
    FConn = nullptr;
  }

  // The statement runs in a pipeline of its own (after its preparing), which the connection
  // leaves once the statement's results are read.
  void InPipeline() { FPipeline = true; }

  // The statement's rows read whole, as one result; raises its error.
  void TakeWhole()
  {
    PGresult* r = PQgetResult(FConn);
    while (PGresult* rest = NextResult())
      PQclear(rest);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      EDBEngineError e = TPgErrors::Error(FConn, r, FCallerSql);
      PQclear(r);
      Unregister();
      throw e;
    }
    Take(r);
  }

  // A whole result read at once: its rows wait in the buffer, the connection is free.
  void Take(PGresult* r)
  {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(r, PQclear);
    Describe(r);
    FStreaming = false;
    Unregister();
    for (int i = 0, n = PQntuples(r); i < n; ++i)
      Keep(r, i);
    if (FSpill) {
      FSpill->flush();
      FSpill->seek(0);
      FSpillStream.resetStatus();
    }
  }

private:
  void Describe(const PGresult* r)
  {
    if (FKept)
      TPgColumnTypes::DescribeKept(r, *FKept, FColumns, FTypes);
    else
      TPgColumnTypes::DescribeAll(r, FColumns, FTypes);
  }

  // A row read ahead: in memory while few, else in the temporary file.
  void Keep(const PGresult* r, int RowNumber = 0)
  {
    if (!FSpill && FBuffer.size() >= kMemoryRows) {
      auto file = std::make_unique<QTemporaryFile>();
      if (file->open()) {
        FSpill = std::move(file);
        FSpillStream.setDevice(FSpill.get());
      }
    }
    if (FSpill) {
      FSpillStream << Row(r, RowNumber);
      if (FSpillStream.status() == QDataStream::Ok) {
        ++FSpilled;
        return;
      }
      throw EDBEngineError(
          DbiErr::GeneralSQL,
          QStringLiteral("Não foi possível guardar as linhas lidas no arquivo temporário %1.").arg(FSpill->fileName()));
    }
    FBuffer << Row(r, RowNumber);
    ++gBufferedRows;
  }

  // The next rows of the temporary file into memory.
  void Unspill()
  {
    for (int i = 0; i < kMemoryRows && FSpilled > 0; ++i) {
      QVariantList row;
      FSpillStream >> row;
      if (FSpillStream.status() != QDataStream::Ok)
        throw EDBEngineError(DbiErr::GeneralSQL,
                             QStringLiteral("Não foi possível ler as linhas guardadas no arquivo temporário %1.")
                                 .arg(FSpill->fileName()));
      FBuffer << row;
      ++gBufferedRows;
      --FSpilled;
    }
    if (FSpilled == 0) {
      FSpillStream.setDevice(nullptr);
      FSpill.reset();
    }
  }

  QVariantList Row(const PGresult* r, int RowNumber = 0) const
  {
    // null values stay as made; the others are written in place
    const qsizetype n = FColumns.size();
    QVariantList row(n);
    QVariant* v = row.data();
    for (int i = 0; i < n; ++i)
      if (!PQgetisnull(r, RowNumber, i))
        v[i] = TPgColumnTypes::Value(r, RowNumber, i, FTypes[i]);
    return row;
  }

  // The next row from the server, or nullptr at the end; raises the statement's error.
  PGresult* Read(bool First)
  {
    if (!FConn) {
      FStreaming = false;
      return nullptr;
    }
    PGresult* r = NextResult();
    if (!r) {
      FStreaming = false;
      Unregister();
      return nullptr;
    }
    const ExecStatusType status = PQresultStatus(r);
    if (First && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
      Describe(r);
    }
    if (status == PGRES_SINGLE_TUPLE)
      return r;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
      PQclear(r);
      Finish();
      return nullptr;
    }
    EDBEngineError e = TPgErrors::Error(FConn, r, FCallerSql);
    PQclear(r);
    Finish();
    throw e;
  }

  // Drops the rows the server has already sent, without waiting; true when that was the
  // whole result and the connection is free (a short result is not worth a cancel, which
  // opens a connection of its own).
  bool DropArrived()
  {
    if (!FConn)
      return false;
    for (;;) {
      if (PQisBusy(FConn) && (!PQconsumeInput(FConn) || PQisBusy(FConn)))
        return false;
      PGresult* r = NextResult();
      if (!r) {
        FStreaming = false;
        Unregister();
        return true;
      }
      PQclear(r);
    }
  }

  // Reads what is left of the statement's results, so that the connection is free.
  void Finish()
  {
    if (FOwner && FConn)
      while (PGresult* r = NextResult())
        PQclear(r);
    FStreaming = false;
    Unregister();
  }

  // The next result of the statement; nullptr at its end, the end of its pipeline read too.
  PGresult* NextResult()
  {
    PGresult* r = PQgetResult(FConn);
    if (r || !FPipeline)
      return r;
    PQclear(PQgetResult(FConn));
    PQexitPipelineMode(FConn);
    FPipeline = false;
    return nullptr;
  }

  // Only a streaming cursor needs its connection; a read connection goes back to the pool.
  void Unregister()
  {
    if (FOwner) {
      FOwner->FCursors.removeOne(this);
      if (FReader && FConn)
        FOwner->ReleaseReader(FConn);
    }
    FOwner = nullptr;
    FConn = nullptr;
  }

  TPgBackend* FOwner;
  PGconn* FConn;
  bool FReader;
  QString FCallerSql;
  QList<TColumnInfo> FColumns;
  QList<unsigned> FTypes;
  std::shared_ptr<TPgDescription> FKept;
  QList<QVariantList> FBuffer;
  PGresult* FNext = nullptr;
  std::exception_ptr FError;
  bool FStreaming = false;
  bool FPipeline = false;
  std::unique_ptr<QTemporaryFile> FSpill;
  QDataStream FSpillStream;
  qint64 FSpilled = 0;  // rows in the file not yet read back
};

TPgBackend::TPgBackend() = default;

TPgBackend::~TPgBackend() { Close(); }

void TPgBackend::Open(const QMap<QString, QString>& Params)
{
  if (FConn)
    return;
  QString host = Params.value(QStringLiteral("SERVER NAME")).trimmed();
  QString port = Params.value(QStringLiteral("PORT")).trimmed();
  // "host:port" in SERVER NAME when there is no PORT
  if (port.isEmpty() && host.count(u':') == 1) {
    port = host.section(u':', 1);
    host = host.section(u':', 0, 0);
  }
  const QString database = Params.value(QStringLiteral("DATABASE NAME")).trimmed();
  const QString user = Params.value(QStringLiteral("USER NAME")).trimmed();
  const QString password = Params.value(QStringLiteral("PASSWORD"));
  const QString where = host.isEmpty() ? QStringLiteral("local") : port.isEmpty() ? host : host + u':' + port;

  const QString name = NewConnectionName();
  QString failure;
  bool refused = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host);
    if (!port.isEmpty())
      db.setPort(port.toInt());
    db.setDatabaseName(database);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=Quarrodex"));
    const QVariant handle = db.isValid() ? db.driver()->handle() : QVariant();
    const QByteArrayView type(handle.typeName());
    if (!db.isValid())
      failure = QStringLiteral("O driver PostgreSQL do Qt (QPSQL) não está instalado.");
    else if (!db.open()) {
      refused = true;
      failure = db.lastError().databaseText().trimmed();
    } else if (type == "PGconn*" || type == "pg_conn*")
      FConn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    else
      failure = QStringLiteral("O driver QPSQL não dá acesso à conexão da libpq (%1).").arg(QString::fromLatin1(type));
    if (!FConn)
      db.close();
  }
  if (!FConn && !refused) {
    QSqlDatabase::removeDatabase(name);
    throw EDBEngineError(DbiErr::GeneralSQL, failure);
  }
  if (!FConn) {
    QSqlDatabase::removeDatabase(name);
    // was the server there at all?
    const QByteArray h = host.toUtf8(), p = port.toUtf8(), d = database.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {h.isEmpty() ? nullptr : h.constData(), p.isEmpty() ? nullptr : p.constData(),
                            d.isEmpty() ? nullptr : d.constData(), "10", nullptr};
    const PGPing ping = PQpingParams(keys, values, 0);
    if (ping == PQPING_NO_RESPONSE || ping == PQPING_REJECT)
      throw EDBEngineError(DbiErr::NetworkInit,
                           QStringLiteral("Não foi possível conectar ao servidor de banco de dados %1: o servidor "
                                          "não responde ou recusou a conexão.\n%2")
                               .arg(where, failure),
                           {TDBError{DbiErr::NetworkInit, 0, QStringLiteral("08001"), failure}});
    throw EDBEngineError(DbiErr::GeneralSQL,
                         QStringLiteral("O servidor de banco de dados %1 recusou o acesso ao banco \"%2\" pelo "
                                        "usuário \"%3\": verifique o usuário, a senha e o nome do banco.\n%4")
                             .arg(where, database, user, failure),
                         {TDBError{DbiErr::GeneralSQL, 0, QStringLiteral("28000"), failure}});
  }
  FConnection = name;
  ForgetAdapted();
  ForgetTables();
  FPreparedSchema = SchemaGeneration();  // nothing is prepared on a new connection
  FReaderKeys.clear();
  FReaderValues.clear();
  auto key = [this](const char* Key, const QString& Value) {
    if (!Value.isEmpty()) {
      FReaderKeys << QByteArray(Key);
      FReaderValues << Value.toUtf8();
    }
  };
  key("host", host);
  key("port", port);
  key("dbname", database);
  key("user", user);
  key("password", password);
  key("connect_timeout", QStringLiteral("10"));
  key("application_name", QStringLiteral("Quarrodex"));
  PQsetNoticeProcessor(FConn, SilentNotice, nullptr);
  try {
    QByteArray settings = SessionSettings();
    // the statements of this connection (the transactions' writes and reads, by their keys) are
    // planned once, for any values, instead of once per run for their first runs; the read
    // connections, whose reads (lists, searches) may find their best plan in the values, keep
    // the server's choice
    if (PQserverVersion(FConn) >= 120000)
      settings += "; SET plan_cache_mode = force_generic_plan";
    Command(settings.constData());
    KeepSettings();
  } catch (...) {
    Close();
    throw;
  }
  CreateCollation();
}

void TPgBackend::CreateCollation()
{
  // the text columns' collation, in the database's first schema; a user who may not create it
  // still works with a database that has it (its DDL names it where it is missing)
  static const char* exists =
      "SELECT 1 FROM pg_catalog.pg_collation WHERE collname = 'qxci' "
      "AND pg_catalog.pg_collation_is_visible(oid)";
  PGresult* r = PQexec(FConn, exists);
  const bool found = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
  PQclear(r);
  if (found)
    return;
  r = PQexec(FConn,
             "CREATE COLLATION IF NOT EXISTS qxci "
             "(provider = icu, locale = 'und-u-ks-level1', deterministic = false)");
  PQclear(r);
}

QByteArray TPgBackend::SessionSettings() const
{
  QByteArray sql("SET DATESTYLE TO 'ISO, YMD'");
  // the program's statements are short: compiling one costs more than it saves, and a
  // list's first screen would wait for it
  if (PQserverVersion(FConn) >= 110000)
    sql += "; SET jit = off";
  return sql;
}

void TPgBackend::KeepSettings()
{
  FSettings.clear();
  PGresult* r = PQexec(FConn, "SELECT name, setting FROM pg_catalog.pg_settings WHERE source = 'session'");
  if (PQresultStatus(r) == PGRES_TUPLES_OK)
    for (int i = 0; i < PQntuples(r); ++i)
      FSettings.append({QByteArray(PQgetvalue(r, i, 0)), QByteArray(PQgetvalue(r, i, 1))});
  PQclear(r);
}

void TPgBackend::Close()
{
  DropReadAhead();
  if (!FConn)
    return;
  for (TPgCursor* c : QList<TPgCursor*>(FCursors))
    c->Detach();
  for (PGconn* r : FReaders)
    PQfinish(r);
  FReaders.clear();
  FIdleReaders.clear();
  FReaderPrepared.clear();
  if (FCounter)
    PQfinish(FCounter);
  FCounter = nullptr;
  FCounting = false;
  FConn = nullptr;
  FInTransaction = false;
  FBeginPending = false;
  FWithNext.clear();
  FPrepared.clear();
  FSettings.clear();
  FTableNames.clear();
  ForgetTables();
  TransactionEnded();
  ForgetAdapted();
  {
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(FConnection);
  FConnection.clear();
}

void TPgBackend::CollateTextColumns()
{
  auto quoted = [](const QString& Name) { return u'"' + QString(Name).replace(u'"', QStringLiteral("\"\"")) + u'"'; };
  const auto columns = SelectRows(QStringLiteral(
      "SELECT c.oid, c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
      "COALESCE(co.collname, '') FROM pg_catalog.pg_class c "
      "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
      "LEFT JOIN pg_catalog.pg_collation co ON co.oid = a.attcollation "
      "WHERE c.relkind IN ('r', 'p') AND c.relnamespace = "
      "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = current_schema()) "
      "AND a.attnum > 0 AND NOT a.attisdropped AND t.typname IN ('varchar', 'bpchar', 'text') "
      "ORDER BY c.relname, a.attnum"));
  QMap<QString, QStringList> alters;  // by table: its ALTER COLUMN clauses
  QMap<QString, QString> oids;
  QHash<QString, QSet<QString>> folding;  // by table: the columns that become case- and accent-blind
  for (const QVariantList& c : columns) {
    const QString table = c.value(1).toString(), column = c.value(2).toString();
    const bool byteWise = QxByteWiseTextColumn(column.toUpper());
    const QString target = byteWise ? QStringLiteral("C") : QStringLiteral("qxci");
    if (c.value(4).toString() == target)
      continue;
    oids.insert(table, c.value(0).toString());
    alters[table] << QStringLiteral("ALTER COLUMN %1 TYPE %2 COLLATE %3")
                         .arg(quoted(column), c.value(3).toString(), byteWise ? QStringLiteral("\"C\"") : target);
    if (!byteWise)
      folding[table].insert(column);
  }
  QList<TRepeatedKey> repeated;
  for (auto t = folding.constBegin(); t != folding.constEnd(); ++t) {
    const auto indexes = SelectRows(
        QStringLiteral("SELECT ic.relname, ARRAY_TO_STRING(ARRAY(SELECT a.attname FROM UNNEST(i.indkey::int2[]) "
                       "WITH ORDINALITY k(n, o) JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND "
                       "a.attnum = k.n ORDER BY k.o), ',') FROM pg_catalog.pg_index i "
                       "JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid WHERE i.indrelid = %1 AND i.indisunique "
                       "ORDER BY ic.relname")
            .arg(oids.value(t.key())));
    for (const QVariantList& index : indexes) {
      const QStringList keyColumns = index.value(1).toString().split(u',', Qt::SkipEmptyParts);
      QStringList shown, grouped;
      bool folds = false;
      for (const QString& k : keyColumns) {
        const bool fold = t->contains(k);
        folds = folds || fold;
        shown << QStringLiteral("STRING_AGG(DISTINCT CAST(%1 AS TEXT) COLLATE \"C\", ',')").arg(quoted(k));
        grouped << quoted(k) + (fold ? QStringLiteral(" COLLATE qxci") : QString());
      }
      if (!folds)
        continue;
      QStringList values;
      for (const QVariantList& r : SelectRows(
               QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %3 HAVING COUNT(*) > 1 LIMIT 20")
                   .arg(shown.join(QStringLiteral(", ")), quoted(t.key()), grouped.join(QStringLiteral(", "))))) {
        QStringList parts;
        for (int i = 0; i < keyColumns.size(); ++i)
          parts << r.value(i).toString();
        values << QStringLiteral("%1 (%2 registros)").arg(parts.join(QStringLiteral(" / "))).arg(r.last().toInt());
      }
      if (!values.isEmpty())
        repeated << TRepeatedKey{t.key().toUpper(),
                                 QStringLiteral("(%1)").arg(keyColumns.join(QStringLiteral(", ")).toUpper()), values};
    }
  }
  if (!repeated.isEmpty())
    RefuseRepeatedKeys(repeated);
  for (auto t = alters.constBegin(); t != alters.constEnd(); ++t) {
    const QString sql = QStringLiteral("ALTER TABLE %1 %2").arg(quoted(t.key()), t->join(QStringLiteral(", ")));
    Execute(sql, {}, sql);
  }
}

QString TPgBackend::Adapt(const QString& Sql, const qxsql::TColumnSource* Columns) const
{
  return TPgDialect::AdaptStatement(Sql, nullptr, Columns);
}

const qxsql::TDialectRules* TPgBackend::PlainRules(const QString& Sql) const { return TPgDialect::PlainRules(Sql); }

// A catalogue statement whose $1 is a table's name and $2 its schema (blank: the tables this
// session sees), run on the main connection, which sees this session's temporary tables and
// uncommitted ones.
PGresult* TPgBackend::ReadTableCatalog(const QString& Table, const char* Sql)
{
  QString schema, name;
  bool quoted = false;
  SplitTableName(Table, schema, name, quoted);
  if (!quoted)
    name = name.toLower();  // as the server folds a name without quotes
  DrainCursors();
  if (!FInTransaction && Ended(FConn))
    Reconnect();
  const QByteArray n = name.toUtf8(), sc = schema.toUtf8();
  const char* values[2] = {n.constData(), sc.constData()};
  const Oid types[2] = {25, 25};  // text
  return PQexecParams(FConn, Sql, 2, types, values, nullptr, nullptr, 0);
}

bool TPgBackend::ReadColumns(const QString& Table, qxsql::TTableColumns& Out, bool& Found)
{
  // a plain name missing from the names kept under this schema is no table of the database
  if (FTablesRead && FTablesGeneration == SchemaGeneration()) {
    QString schema, name;
    bool quoted = false;
    SplitTableName(Table, schema, name, quoted);
    if (schema.isEmpty() && !quoted && !FTables.contains(name.toLower().toUtf8())) {
      Found = false;
      return true;
    }
  }
  ++FColumnReads;
  static const char* sql =
      "SELECT a.attname, t.typcategory, a.attnotnull AND NOT a.atthasdef AND a.attidentity = '' "
      "FROM pg_catalog.pg_class c "
      "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
      "WHERE c.relname = $1 AND c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped "
      "AND CASE WHEN $2 = '' THEN pg_catalog.pg_table_is_visible(c.oid) ELSE c.relnamespace IN "
      "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE lower(n.nspname) = lower($2)) END "
      "ORDER BY a.attnum";
  PGresult* r = ReadTableCatalog(Table, sql);
  const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
  if (ok)
    for (int i = 0; i < PQntuples(r); ++i) {
      const QString column = QString::fromUtf8(PQgetvalue(r, i, 0)).toUpper();
      Out.Names << column;
      Out.Text.insert(column, PQgetvalue(r, i, 1)[0] == 'S');  // the string category
      if (PQgetvalue(r, i, 2)[0] == 't')
        Out.Required << column;
    }
  PQclear(r);
  Found = !Out.Names.isEmpty();
  return ok;
}

bool TPgBackend::TablesKept() const
{
  if (!FConn)
    return false;
  const quint64 generation = SchemaGeneration();
  if (FTablesRead && FTablesGeneration == generation)
    return true;
  // the names of the tables and views ReadColumns looks among, on the main connection, which
  // sees this session's temporary tables and uncommitted ones
  static const char* sql =
      "SELECT c.relname FROM pg_catalog.pg_class c WHERE c.relkind IN ('r', 'v', 'm', 'p', 'f') "
      "AND pg_catalog.pg_table_is_visible(c.oid)";
  auto* self = const_cast<TPgBackend*>(this);
  self->DrainCursors();
  if (!FInTransaction && Ended(FConn))
    self->Reconnect();
  PGresult* r = PQexec(FConn, sql);
  FTablesRead = PQresultStatus(r) == PGRES_TUPLES_OK;
  FTables.clear();
  if (FTablesRead) {
    for (int i = 0; i < PQntuples(r); ++i)
      FTables.insert(QByteArray(PQgetvalue(r, i, 0)));
    ++FTableNameReads;
  }
  PQclear(r);
  FTablesGeneration = generation;
  return FTablesRead;
}

bool TPgBackend::KnowsTable(const QString& Table) const
{
  // a plain name as the server folds it
  return TablesKept() && FTables.contains(Table.toLower().toUtf8());
}

void TPgBackend::ForgetTables()
{
  FTables.clear();
  FTablesRead = false;
}

bool TPgBackend::ReadInsertTraits(const QString& Table, TInsertTraits& Out)
{
  // a table of its own without rules or triggers on an insert (internal ones check keys only)
  static const char* sql =
      "SELECT c.relkind = 'r' AND NOT c.relhasrules AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger g "
      "WHERE g.tgrelid = c.oid AND NOT g.tgisinternal AND (g.tgtype & 4) <> 0), "
      "a.attname, t.typname, a.atttypmod, a.atthasdef OR a.attidentity <> '' OR a.attgenerated <> '' "
      "FROM pg_catalog.pg_class c "
      "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
      "WHERE c.relname = $1 AND c.relkind IN ('r', 'v', 'm', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped "
      "AND CASE WHEN $2 = '' THEN pg_catalog.pg_table_is_visible(c.oid) ELSE c.relnamespace IN "
      "(SELECT n.oid FROM pg_catalog.pg_namespace n WHERE lower(n.nspname) = lower($2)) END "
      "ORDER BY a.attnum";
  PGresult* r = ReadTableCatalog(Table, sql);
  const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
  bool plain = ok && PQntuples(r) > 0;
  if (ok)
    for (int i = 0; i < PQntuples(r); ++i) {
      plain = plain && PQgetvalue(r, i, 0)[0] == 't';
      TInsertTraits::TColumn c;
      const QByteArray type = PQgetvalue(r, i, 2);
      const int mod = atoi(PQgetvalue(r, i, 3));
      c.Filled = PQgetvalue(r, i, 4)[0] == 't';
      // kinds stored as bound; timestamps and times to the millisecond at least
      if (type == "int2" || type == "int4" || type == "int8")
        c.Keeps = TInsertTraits::kInteger;
      else if (type == "float8")
        c.Keeps = TInsertTraits::kFloat;
      else if (type == "numeric") {
        c.Keeps = TInsertTraits::kNumeric;
        c.Scale = mod >= 4 ? (mod - 4) & 0xffff : -1;
      } else if (type == "varchar" || type == "text") {
        c.Keeps = TInsertTraits::kText;
        c.Length = mod >= 4 ? mod - 4 : -1;
      } else if (type == "date")
        c.Keeps = TInsertTraits::kDate;
      else if (type == "timestamp" && (mod < 0 || mod >= 3))
        c.Keeps = TInsertTraits::kDateTime;
      else if (type == "time" && (mod < 0 || mod >= 3))
        c.Keeps = TInsertTraits::kTime;
      else if (type == "bool")
        c.Keeps = TInsertTraits::kBoolean;
      else if (type == "bytea")
        c.Keeps = TInsertTraits::kBytes;
      c.Name = QString::fromUtf8(PQgetvalue(r, i, 1)).toUpper();
      Out.Add(c);
    }
  PQclear(r);
  Out.Plain = plain;
  return ok;
}

QList<TForeignKey> TPgBackend::ForeignKeys(const QString& Table)
{
  QString schema, name;
  bool quoted = false;
  SplitTableName(Table, schema, name, quoted);
  if (!quoted)
    name = name.toLower();
  DrainCursors();
  if (!FInTransaction && Ended(FConn))
    Reconnect();
  static const char* sql =
      "SELECT k.conname, r.relname FROM pg_catalog.pg_constraint k "
      "JOIN pg_catalog.pg_class c ON c.oid = k.conrelid JOIN pg_catalog.pg_class r ON r.oid = k.confrelid "
      "WHERE k.contype = 'f' AND c.relname = $1 AND CASE WHEN $2 = '' THEN pg_catalog.pg_table_is_visible(c.oid) "
      "ELSE c.relnamespace IN (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE lower(n.nspname) = lower($2)) END";
  const QByteArray n = name.toUtf8(), sc = schema.toUtf8();
  const char* values[2] = {n.constData(), sc.constData()};
  const Oid types[2] = {25, 25};  // text
  PGresult* r = PQexecParams(FConn, sql, 2, types, values, nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const EDBEngineError e = TPgErrors::Error(FConn, r, QString::fromLatin1(sql));
    PQclear(r);
    throw e;
  }
  QList<TForeignKey> keys;
  for (int i = 0; i < PQntuples(r); ++i) {
    const QString key = QString::fromUtf8(PQgetvalue(r, i, 0));
    if (!key.endsWith(u"_fkey"))  // the names the server makes up, as its errors leave them out
      keys << TForeignKey{key.toUpper(), QString::fromUtf8(PQgetvalue(r, i, 1)).toUpper()};
  }
  PQclear(r);
  return keys;
}

bool TPgBackend::NameOrigin(TColumnOrigin& Origin)
{
  if (!Origin.Column.isEmpty())
    return true;
  if (Origin.TableId == 0 || !FConn)
    return false;
  auto it = FTableNames.constFind(Origin.TableId);
  if (it == FTableNames.constEnd()) {
    // the table's columns in one row, each as "number:length:name" (the length in characters)
    static const QString sql = QStringLiteral(
        "SELECT c.relname, string_agg(a.attnum || ':' || length(a.attname::text) || ':' || a.attname::text, '' "
        "ORDER BY a.attnum) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
        "WHERE c.oid = CAST($1 AS OID) AND a.attnum > 0 GROUP BY c.relname");
    TTableNames names;
    auto cursor = OpenCursor(sql, {TSqlValue{QString::number(Origin.TableId), ftString}}, sql);
    QList<QVariantList> rows;
    while (cursor->Fetch(16, rows)) {
    }
    for (const QVariantList& r : rows) {
      names.Table = QxUpperName(r.value(0).toString());
      const QString lista = r.value(1).toString();
      const QStringView v(lista);
      qsizetype i = 0;
      const auto numero = [&v, &i]() {
        int n = 0;
        while (i < v.size() && v[i] != u':')
          n = n * 10 + (v[i++].unicode() - u'0');
        ++i;
        return n;
      };
      while (i < v.size()) {
        const int coluna = numero();
        int caracteres = numero();
        // a pair of surrogates is one character
        qsizetype fim = i;
        while (caracteres-- > 0 && fim < v.size())
          fim += v[fim].isHighSurrogate() && fim + 1 < v.size() ? 2 : 1;
        names.Columns.insert(coluna, QxUpperName(v.sliced(i, fim - i)));
        i = fim;
      }
    }
    it = FTableNames.insert(Origin.TableId, names);
  }
  Origin.Table = it->Table;
  Origin.Column = it->Columns.value(Origin.ColumnId);
  return !Origin.Column.isEmpty();
}

QString TPgBackend::AdaptSchemaStatement(const QString& Ddl) const { return TPgDialect::AdaptSchemaStatement(Ddl); }

QString TPgBackend::ExclusiveLockStatement(const QString& Table) const
{
  return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(Table);
}

int TPgBackend::StreamingCursors() const
{
  int n = 0;
  for (const TPgCursor* c : FCursors)
    n += c->Streaming() ? 1 : 0;
  return n;
}

void TPgBackend::DrainCursors()
{
  std::exception_ptr failure;
  for (TPgCursor* c : QList<TPgCursor*>(FCursors))
    if (!c->OnReader())
      if (auto e = c->Drain(); e && !failure)
        failure = e;
  // the error has aborted the transaction: it is the one to report, not the next statement's
  if (failure && FInTransaction) {
    if (PQstatus(FConn) != CONNECTION_OK)
      TransactionLost(QString());
    std::rethrow_exception(failure);
  }
}

void TPgBackend::DrainReaders()
{
  for (TPgCursor* c : QList<TPgCursor*>(FCursors))
    if (c->OnReader())
      c->Drain();
}

qint64 TPgBackend::BufferedRows() { return gBufferedRows; }

PGconn* TPgBackend::AcquireReader(const TPreparedKey* Key)
{
  // a read kept prepared goes to the free read connection that keeps it
  if (Key && FIdleReaders.size() > 1)
    for (qsizetype i = FIdleReaders.size() - 1; i >= 0; --i) {
      const auto kept = FReaderPrepared.constFind(FIdleReaders.at(i));
      if (kept == FReaderPrepared.constEnd() || !kept->Statements.contains(*Key))
        continue;
      PGconn* r = FIdleReaders.takeAt(i);
      if (!Ended(r))
        return r;
      ForgetReader(r);
      break;
    }
  while (!FIdleReaders.isEmpty()) {
    PGconn* r = FIdleReaders.takeLast();
    if (!Ended(r))
      return r;
    ForgetReader(r);
  }
  if (FReaders.size() >= kMaxReaders)
    return nullptr;
  // the main connection reads instead when none is made
  PGconn* r = Connect(SessionSettings() + "; SET default_transaction_read_only = on");
  if (r)
    FReaders << r;
  return r;
}

PGconn* TPgBackend::Connect(const QByteArray& Settings)
{
  std::vector<const char*> keys, values;
  for (int i = 0; i < FReaderKeys.size(); ++i) {
    keys.push_back(FReaderKeys[i].constData());
    values.push_back(FReaderValues[i].constData());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* r = PQconnectdbParams(keys.data(), values.data(), 0);
  if (PQstatus(r) == CONNECTION_OK) {
    PQsetNoticeProcessor(r, SilentNotice, nullptr);
    PGresult* set = PQexec(r, Settings.constData());
    const bool ok = PQresultStatus(set) == PGRES_COMMAND_OK;
    PQclear(set);
    if (ok)
      return r;
  }
  PQfinish(r);
  return nullptr;
}

void TPgBackend::ReleaseReader(PGconn* Reader)
{
  if (!FReaders.contains(Reader))
    return;
  if (PQstatus(Reader) != CONNECTION_OK || PQtransactionStatus(Reader) != PQTRANS_IDLE) {
    ForgetReader(Reader);
    return;
  }
  FIdleReaders << Reader;
}

int TPgBackend::ReadPreparedStatements() const
{
  int n = 0;
  for (const TReaderStatements& s : FReaderPrepared)
    n += int(s.Statements.size());
  return n;
}

void TPgBackend::ForgetReader(PGconn* Reader)
{
  FReaders.removeOne(Reader);
  FIdleReaders.removeOne(Reader);
  FReaderPrepared.remove(Reader);
  PQfinish(Reader);
}

void TPgBackend::Command(const char* Sql)
{
  DrainCursors();
  PGresult* r = PQexec(FConn, Sql);
  const ExecStatusType status = PQresultStatus(r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    EDBEngineError e = TPgErrors::Error(FConn, r, QString::fromUtf8(Sql));
    PQclear(r);
    throw e;
  }
  PQclear(r);
}

std::unique_ptr<TSqlCursor> TPgBackend::OpenCursor(const QString& Sql, const QList<TSqlValue>& Values,
                                                   const QString& CallerSql)
{
  const std::shared_ptr<TStatementText> statement = Statement(Sql);
  const QByteArray& text = statement->Text;
  // the next of the reads run ahead
  if (!FReadAhead.isEmpty()) {
    std::shared_ptr<TPgDescription> description;
    if (PGresult* rows = TakeReadAhead(text, Values, description)) {
      ++FReadsTaken;
      auto cursor = std::make_unique<TPgCursor>(this, FConn, false, CallerSql);
      cursor->DescribeAs(std::move(description));
      cursor->Take(rows);
      return cursor;
    }
  }
  const TStatementInfo& info = statement->Info;
  if (!FInTransaction && info.ReadOnly) {
    // converted before a read connection is taken, which a value refused here would keep
    const TPgParams params(info.Markers, Values, CallerSql);
    const bool again = info.Markers > 0 && statement->Reads > 0;
    const TPreparedKey& key = KeyOf(*statement, params);
    if (PGconn* reader = AcquireReader(again ? &key : nullptr)) {
      if (info.Markers > 0)
        ++statement->Reads;
      try {
        return StartOnReader(reader, text, key, again, params, CallerSql);
      } catch (const EDBEngineError& e) {
        // a function that writes refused by the read connection, or a read connection the
        // server has ended (closed when released): the main one runs it
        const bool ended = e.ErrorCode() == DbiErr::NetworkInit && !FReaders.contains(reader);
        if (!ended && (e.Errors().isEmpty() || e.Errors().first().SqlState != QLatin1String("25006")))
          throw;
      }
    }
  }
  // a plain read with parameters run before is kept prepared here too, and so is one that locks
  // the rows it reads
  bool again = false;
  if ((info.ReadOnly || info.LockingRead) && info.Markers > 0)
    again = ++statement->Reads > 1;
  // the transaction's first statement, prepared before, takes its BEGIN with it, and a read
  // after kept writes or a savepoint takes them with it (the savepoint set before it, so that
  // it undoes a failed read)
  std::shared_ptr<const TPgParams> params;
  if ((FBeginPending || !FWithNext.isEmpty() || SavepointSetPending() || (!info.ReadOnly && !FSavepoints.isEmpty())) &&
      FInTransaction && (info.CacheableCursor || again) && !info.EndsPrepared &&
      FPreparedSchema == SchemaGeneration()) {
    params = std::make_shared<const TPgParams>(info.Markers, Values, CallerSql);
    const TPreparedKey& key = KeyOf(*statement, *params);
    if (const auto known = FPrepared.constFind(key); known != FPrepared.constEnd()) {
      const QByteArray name = known->Name;
      return OnMain(
          info.ReadOnly, CallerSql, [&] { return StartPreparedAfterBegin(name, key, params, CallerSql); }, true);
    }
  }
  if (!params)
    params = std::make_shared<const TPgParams>(info.Markers, Values, CallerSql);
  // a read lets releases wait on; a savepoint goes first, so that it undoes a failed read
  if (SavepointSetPending() || !info.ReadOnly)
    SendPendingSavepoints();
  return OnMain(info.ReadOnly, CallerSql, [&] {
    auto cursor = info.CacheableCursor || again ? StartPrepared(text, KeyOf(*statement, *params), *params, CallerSql)
                                                : Start(FConn, false, text, *params, CallerSql);
    if (info.EndsPrepared)
      SchemaChanged();
    return cursor;
  });
}

template <class F> auto TPgBackend::OnMain(bool Read, const QString& CallerSql, F&& Run, bool SendsBegin)
    -> decltype(Run())
{
  DropReadAhead();
  DrainCursors();
  if (Ended(FConn)) {
    if (FInTransaction)
      TransactionLost(CallerSql);
    Reconnect();
  }
  if (!SendsBegin) {
    SendPendingBegin();
    SendWithNext();
  }
  try {
    return Run();
  } catch (const EDBEngineError& e) {
    if (PQstatus(FConn) == CONNECTION_OK)
      throw;
    if (FInTransaction)
      TransactionLost(CallerSql);
    Reconnect();
    // a write may have been run before the connection was lost: it is not run twice
    if (!Read && !NotRun(e))
      throw;
  }
  return Run();
}

void TPgBackend::Reconnect()
{
  FInTransaction = false;
  FBeginPending = false;
  FWithNext.clear();
  TransactionEnded();
  FPrepared.clear();  // prepared again on the new session as they are used
  FPreparedSchema = SchemaGeneration();
  FSchemaChangedHere = false;
  ForgetTables();  // its temporary tables are gone
  PQreset(FConn);
  if (PQstatus(FConn) != CONNECTION_OK)
    throw QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                           QStringLiteral(
                               "A conexão com o servidor de banco de dados foi perdida e não pôde ser refeita.\n%1")
                               .arg(QString::fromUtf8(PQerrorMessage(FConn)).trimmed()),
                           QString());
  for (const auto& [name, value] : FSettings) {
    const char* values[2] = {name.constData(), value.constData()};
    PQclear(
        PQexecParams(FConn, "SELECT pg_catalog.set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0));
  }
}

void TPgBackend::TransactionLost(const QString& CallerSql)
{
  FInTransaction = false;
  FSchemaChangedHere = false;
  FBeginPending = false;
  FWithNext.clear();
  TransactionEnded();
  throw QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                         QStringLiteral("A conexão com o servidor de banco de dados foi perdida e a transação em "
                                        "andamento foi desfeita: nada dela foi gravado. Repita a operação."),
                         CallerSql);
}

std::unique_ptr<TSqlCursor> TPgBackend::Start(PGconn* Conn, bool Reader, const QByteArray& Text,
                                              const TPgParams& params, const QString& CallerSql)
{
  if (!PQsendQueryParams(Conn, Text.constData(), params.Count(), params.Types.data(), params.Values.data(),
                         params.Lengths.data(), params.Formats.data(), 0)) {
    EDBEngineError e = TPgErrors::Error(Conn, nullptr, CallerSql);
    if (Reader)
      ReleaseReader(Conn);
    throw e;
  }
  PQsetSingleRowMode(Conn);
  auto cursor = std::make_unique<TPgCursor>(this, Conn, Reader, CallerSql);
  cursor->Start();
  return cursor;
}

void TPgBackend::SendPreparing(PGconn* Conn, const QByteArray& Name, const QByteArray& Text, const TPgParams& Params,
                               const QString& CallerSql)
{
  const auto lost = [&]() -> EDBEngineError {
    return QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                            QString::fromUtf8(PQerrorMessage(Conn)).trimmed(), CallerSql);
  };
  if (!PQenterPipelineMode(Conn))
    throw lost();
  const bool sent = PQsendPrepare(Conn, Name.constData(), Text.constData(), Params.Count(), Params.Types.data()) &&
                    PQsendQueryPrepared(Conn, Name.constData(), Params.Count(), Params.Values.data(),
                                        Params.Lengths.data(), Params.Formats.data(), 0) &&
                    PQpipelineSync(Conn);
  PGresult* prepared = sent ? PQgetResult(Conn) : nullptr;
  if (prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK) {
    PQclear(prepared);
    while (PGresult* rest = PQgetResult(Conn))  // the end of the preparing's results
      PQclear(rest);
    return;
  }
  // refused (the run is then aborted) or lost: what is left of the pipeline is read
  std::optional<EDBEngineError> failure;
  if (prepared)
    failure = TPgErrors::Error(Conn, prepared, CallerSql);
  PQclear(prepared);
  for (bool synced = !sent; !synced;) {
    PGresult* r = PQgetResult(Conn);
    if (!r && PQstatus(Conn) != CONNECTION_OK)
      break;
    synced = r && PQresultStatus(r) == PGRES_PIPELINE_SYNC;
    PQclear(r);
  }
  if (!failure)
    failure = lost();
  PQexitPipelineMode(Conn);
  throw *failure;
}

std::unique_ptr<TPgCursor> TPgBackend::StartPipelined(PGconn* Conn, bool Reader, const QString& CallerSql,
                                                      std::shared_ptr<TPgDescription> Description)
{
  auto cursor = std::make_unique<TPgCursor>(this, Conn, Reader, CallerSql);
  cursor->DescribeAs(std::move(Description));
  cursor->InPipeline();
  if (PQsetSingleRowMode(Conn))
    cursor->Start();
  else
    cursor->TakeWhole();
  return cursor;
}

std::unique_ptr<TSqlCursor> TPgBackend::StartOnReader(PGconn* Reader, const QByteArray& Text, const TPreparedKey& key,
                                                      bool Keep, const TPgParams& params, const QString& CallerSql)
{
  if (!Keep)
    return Start(Reader, true, Text, params, CallerSql);
  QByteArray name;
  std::shared_ptr<TPgDescription> description;
  bool known = false;
  {
    TReaderStatements& kept = FReaderPrepared[Reader];
    // a table may have changed since they were prepared
    if (const quint64 schema = SchemaGeneration(); kept.Schema != schema) {
      if (!kept.Statements.isEmpty())
        PQclear(PQexec(Reader, "DEALLOCATE ALL"));
      kept.Statements.clear();
      kept.Schema = schema;
    }
    auto it = kept.Statements.find(key);
    known = it != kept.Statements.end();
    if (!known) {
      if (kept.Statements.size() >= TSqlBackend::kMaxPrepared) {
        auto oldest = kept.Statements.begin();
        for (auto i = kept.Statements.begin(); i != kept.Statements.end(); ++i)
          if (i->LastUse < oldest->LastUse)
            oldest = i;
        PQclear(PQexec(Reader, ("DEALLOCATE " + oldest->Name).constData()));
        kept.Statements.erase(oldest);
      }
      // prepared in the round trip of its first run
      const QByteArray fresh = "qx_stmt_" + QByteArray::number(++FNextStatement);
      try {
        SendPreparing(Reader, fresh, Text, params, CallerSql);
      } catch (...) {
        ReleaseReader(Reader);
        throw;
      }
      ++FReadPreparations;
      auto columns = std::make_shared<TPgDescription>();
      kept.Statements.insert(key, TPrepared{fresh, ++FUses, columns});
      return StartPipelined(Reader, true, CallerSql, std::move(columns));
    }
    it->LastUse = ++FUses;
    name = it->Name;
    description = it->Description;
  }
  if (!PQsendQueryPrepared(Reader, name.constData(), params.Count(), params.Values.data(), params.Lengths.data(),
                           params.Formats.data(), 0)) {
    EDBEngineError e = TPgErrors::Error(Reader, nullptr, CallerSql);
    ReleaseReader(Reader);
    throw e;
  }
  PQsetSingleRowMode(Reader);
  auto cursor = std::make_unique<TPgCursor>(this, Reader, true, CallerSql);
  cursor->DescribeAs(std::move(description));
  try {
    cursor->Start();
  } catch (const EDBEngineError& e) {
    // prepared before a table changed elsewhere: prepared again next time, and run again
    // unprepared now (the failed cursor gave its connection back)
    if (!known || e.Errors().isEmpty() || !StalePlan(e.Errors().first().SqlState.toLatin1()))
      throw;
    cursor.reset();
    if (auto kept = FReaderPrepared.find(Reader); kept != FReaderPrepared.end()) {
      kept->Statements.remove(key);
      if (FIdleReaders.contains(Reader))
        PQclear(PQexec(Reader, ("DEALLOCATE " + name).constData()));
    }
    if (PGconn* again = AcquireReader())
      return Start(again, true, Text, params, CallerSql);
    return OnMain(true, CallerSql, [&] { return Start(FConn, false, Text, params, CallerSql); });
  }
  return cursor;
}

std::unique_ptr<TSqlCursor> TPgBackend::StartPrepared(const QByteArray& Text, const TPreparedKey& key,
                                                      const TPgParams& params, const QString& CallerSql)
{
  // a table may have changed through another connection since they were prepared
  if (const quint64 schema = SchemaGeneration(); FPreparedSchema != schema) {
    ForgetPrepared();
    FPreparedSchema = schema;
  }
  if (!FPrepared.contains(key)) {
    // prepared in the round trip of its first run
    MakeRoomToPrepare();
    const QByteArray fresh = "qx_stmt_" + QByteArray::number(++FNextStatement);
    SendPreparing(FConn, fresh, Text, params, CallerSql);
    auto columns = std::make_shared<TPgDescription>();
    FPrepared.insert(key, TPrepared{fresh, ++FUses, columns});
    return StartPipelined(FConn, false, CallerSql, std::move(columns));
  }
  const QByteArray name = *Prepared(key, Text, params.Count(), params.Types.data(), CallerSql);
  if (!PQsendQueryPrepared(FConn, name.constData(), params.Count(), params.Values.data(), params.Lengths.data(),
                           params.Formats.data(), 0))
    throw TPgErrors::Error(FConn, nullptr, CallerSql);
  PQsetSingleRowMode(FConn);
  auto cursor = std::make_unique<TPgCursor>(this, FConn, false, CallerSql);
  cursor->DescribeAs(FPrepared.value(key).Description);
  try {
    cursor->Start();
  } catch (const EDBEngineError& e) {
    // prepared before a table changed: prepared again next time, and outside a transaction
    // this statement runs again unprepared now
    if (e.Errors().isEmpty() || !StalePlan(e.Errors().first().SqlState.toLatin1()))
      throw;
    FPrepared.remove(key);
    if (FInTransaction)
      throw;
    cursor.reset();
    PQclear(PQexec(FConn, ("DEALLOCATE " + name).constData()));
    return Start(FConn, false, Text, params, CallerSql);
  }
  return cursor;
}

TPgBackend::TPreparedKey TPgBackend::PreparedKey(const QByteArray& Text, const unsigned* Types, int Count)
{
  QByteArray key = Text;
  key.append('\0').append(reinterpret_cast<const char*>(Types), qsizetype(Count * sizeof(Oid)));
  const size_t hash = qHash(key, 0);
  return TPreparedKey{std::move(key), hash};
}

std::shared_ptr<TPgBackend::TStatementText> TPgBackend::Statement(const QString& Sql)
{
  const THashedText key = QxHashedText(Sql);
  if (const auto it = FTexts.constFind(key); it != FTexts.constEnd())
    return *it;
  if (FTexts.size() >= TSqlBackend::kMaxAdapted)
    FTexts.clear();
  auto statement = std::make_shared<TStatementText>();
  statement->Text = Sql.toUtf8();
  statement->Info = Info(statement->Text);
  FTexts.insert(key, statement);
  return statement;
}

const TPgBackend::TPreparedKey& TPgBackend::KeyOf(TStatementText& Statement, const TPgParams& Params)
{
  const QByteArrayView types(reinterpret_cast<const char*>(Params.Types.data()), Params.Count() * sizeof(Oid));
  if (!Statement.KeyMade || QByteArrayView(Statement.KeyTypes) != types) {
    Statement.Key = PreparedKey(Statement.Text, Params.Types.data(), Params.Count());
    Statement.KeyTypes = types.toByteArray();
    Statement.KeyMade = true;
  }
  return Statement.Key;
}

const TPgBackend::TStatementInfo& TPgBackend::Info(const QByteArray& Text)
{
  auto it = FInfo.constFind(Text);
  if (it != FInfo.constEnd())
    return *it;
  if (FInfo.size() >= TSqlBackend::kMaxAdapted)
    FInfo.clear();
  // the text in capitals once, for every word looked for
  TStatementInfo info;
  info.Markers = MarkerCount(Text);
  const QByteArray word = FirstWord(Text);
  const QByteArray upper = Text.toUpper();
  bool cacheable = false, returning = false;
  if (info.Markers > 0)
    WriteKinds(word, Text, upper, cacheable, returning);
  info.Cacheable = cacheable;
  info.CacheableCursor = returning;
  info.EndsPrepared = EndsPrepared(upper, word, info.Markers == 0);
  // a SELECT that reads the same on any connection is a plain read; one that locks rows runs on
  // the main connection only
  const bool sessionFree = SessionFreeSelect(word, Text, upper);
  info.LockingRead = sessionFree && TakesRowLocks(upper);
  info.ReadOnly = sessionFree && !info.LockingRead;
  info.LocksTables = LocksTables(upper, word, info.Markers == 0);
  return *FInfo.insert(Text, info);
}

const QByteArray* TPgBackend::Prepared(const TPreparedKey& Key, const QByteArray& Text, int Count,
                                       const unsigned* Types, const QString& CallerSql)
{
  auto it = FPrepared.find(Key);
  if (it != FPrepared.end()) {
    it->LastUse = ++FUses;
    return &it->Name;
  }
  MakeRoomToPrepare();
  const QByteArray name = "qx_stmt_" + QByteArray::number(++FNextStatement);
  PGresult* r = PQprepare(FConn, name.constData(), Text.constData(), Count, Types);
  if (PQresultStatus(r) != PGRES_COMMAND_OK) {
    EDBEngineError e = TPgErrors::Error(FConn, r, CallerSql);
    PQclear(r);
    throw e;
  }
  PQclear(r);
  it = FPrepared.insert(Key, TPrepared{name, ++FUses, std::make_shared<TPgDescription>()});
  return &it->Name;
}

void TPgBackend::MakeRoomToPrepare()
{
  if (FPrepared.size() < TSqlBackend::kMaxPrepared)
    return;
  auto oldest = FPrepared.begin();
  for (auto i = FPrepared.begin(); i != FPrepared.end(); ++i)
    if (i->LastUse < oldest->LastUse)
      oldest = i;
  PQclear(PQexec(FConn, ("DEALLOCATE " + oldest->Name).constData()));
  FPrepared.erase(oldest);
}

PGresult* TPgBackend::PrepareAndRun(const TPreparedKey& Key, const QByteArray& Text, const TPgParams& Params,
                                    const QString& CallerSql)
{
  MakeRoomToPrepare();
  const QByteArray name = "qx_stmt_" + QByteArray::number(++FNextStatement);
  const auto lost = [&]() -> EDBEngineError {
    return QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                            QString::fromUtf8(PQerrorMessage(FConn)).trimmed(), CallerSql);
  };
  if (!PQenterPipelineMode(FConn))
    throw lost();
  const bool sent = PQsendPrepare(FConn, name.constData(), Text.constData(), Params.Count(), Params.Types.data()) &&
                    PQsendQueryPrepared(FConn, name.constData(), Params.Count(), Params.Values.data(),
                                        Params.Lengths.data(), Params.Formats.data(), 0) &&
                    PQpipelineSync(FConn);
  // the prepare's result, the run's (aborted when the prepare was refused), then the end
  PGresult* results[2] = {};
  bool whole = sent;
  for (PGresult*& result : results) {
    result = whole ? PQgetResult(FConn) : nullptr;
    whole = whole && result;
    while (PGresult* rest = whole ? PQgetResult(FConn) : nullptr)
      PQclear(rest);
  }
  if (whole) {
    PGresult* sync = PQgetResult(FConn);
    whole = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
  }
  if (!whole) {
    const EDBEngineError e = lost();
    PQexitPipelineMode(FConn);
    for (PGresult* result : results)
      PQclear(result);
    throw e;
  }
  PQexitPipelineMode(FConn);
  if (PQresultStatus(results[0]) != PGRES_COMMAND_OK) {
    EDBEngineError e = TPgErrors::Error(FConn, results[0], CallerSql);
    PQclear(results[0]);
    PQclear(results[1]);
    throw e;
  }
  PQclear(results[0]);
  FPrepared.insert(Key, TPrepared{name, ++FUses, std::make_shared<TPgDescription>()});
  ++FPreparedWithRun;
  return results[1];
}

void TPgBackend::ForgetPrepared()
{
  FTableNames.clear();  // a table may have been made again
  if (FPrepared.isEmpty())
    return;
  FPrepared.clear();
  // outside an aborted transaction this frees them on the server; else they stay unused
  PQclear(PQexec(FConn, "DEALLOCATE ALL"));
}

namespace {
const QByteArray kBegin = QByteArrayLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
const QByteArray kSavepoint = QByteArrayLiteral("SAVEPOINT ");
const QByteArray kRelease = QByteArrayLiteral("RELEASE SAVEPOINT ");
const QByteArray kRollbackTo = QByteArrayLiteral("ROLLBACK TO SAVEPOINT ");

// The name of a savepoint that Sql sets (After "SAVEPOINT ") or releases, as a plain name;
// empty for any other statement.
QByteArray SavepointName(const QByteArray& Sql, const QByteArray& After)
{
  if (!Sql.startsWith(After) || Sql.size() == After.size())
    return {};
  const QByteArray name = Sql.mid(After.size());
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return {};
  return name;
}

// The rows a command changed (none for a result of rows).
int RowsChanged(PGresult* R) { return PQresultStatus(R) == PGRES_COMMAND_OK ? QByteArray(PQcmdTuples(R)).toInt() : 0; }
}  // namespace

bool TPgBackend::SavepointSetPending() const
{
  for (const QByteArray& s : FSavepoints)
    if (s.startsWith(kSavepoint))
      return true;
  return false;
}

void TPgBackend::SendPendingSavepoints()
{
  const QList<QByteArray> pending = std::exchange(FSavepoints, {});
  if (pending.isEmpty() || !FInTransaction)
    return;
  const QByteArray text = pending.join("; ");
  const QString sql = QString::fromUtf8(text);
  const TStatementInfo info = Info(text);
  OnMain(false, sql, [&] { return ExecuteOnce(text, info, TPreparedKey(), TPgParams(0, {}, sql), sql); });
}

int TPgBackend::Execute(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql)
{
  const std::shared_ptr<TStatementText> statement = Statement(Sql);
  const QByteArray& text = statement->Text;
  // a savepoint and its release wait for the next statement
  if (FInTransaction && Values.isEmpty()) {
    if (const QByteArray name = SavepointName(text, kSavepoint); !name.isEmpty()) {
      FSavepoints << text;
      FSavepointNames << name;
      return 0;
    }
    if (const QByteArray name = SavepointName(text, kRelease); !name.isEmpty()) {
      if (const qsizetype at = FSavepointNames.lastIndexOf(name); at >= 0)
        FSavepointNames.resize(at);
      // nothing ran under the savepoint: it is neither set nor released
      if (!FSavepoints.isEmpty() && FSavepoints.last() == kSavepoint + name)
        FSavepoints.removeLast();
      else
        FSavepoints << text;
      return 0;
    }
    if (const QByteArray name = SavepointName(text, kRollbackTo); !name.isEmpty()) {
      // only releases waiting, of savepoints set under this one since it was sent: going back
      // to it ends them, and they cannot go to a transaction a refused statement has stopped
      if (const qsizetype at = FSavepointNames.lastIndexOf(name); at >= 0) {
        if (!SavepointSetPending())
          FSavepoints.clear();
        FSavepointNames.resize(at + 1);
      }
    }
  }
  const TStatementInfo& info = statement->Info;
  // a statement prepared before goes with what waits in one round trip; one to prepare waits
  // for the savepoints, so that a refusal of its text is undone with them
  std::shared_ptr<const TPgParams> params;
  if ((FBeginPending || !FSavepoints.isEmpty() || !FWithNext.isEmpty()) && FInTransaction && info.Markers > 0 &&
      info.Cacheable && !info.LocksTables && !info.EndsPrepared && Values.size() >= info.Markers) {
    params = std::make_shared<const TPgParams>(info.Markers, Values, CallerSql);
    const TPreparedKey& key = KeyOf(*statement, *params);
    const auto known = FPrepared.constFind(key);
    if (known != FPrepared.constEnd()) {
      const QByteArray name = known->Name;
      return OnMain(
          false, CallerSql, [&] { return ExecuteAfterPending(name, key, params, CallerSql); }, true);
    }
  }
  if (!params)
    params = std::make_shared<const TPgParams>(info.Markers, Values, CallerSql);
  SendPendingSavepoints();
  const TPreparedKey& key = info.Cacheable && info.Markers > 0 ? KeyOf(*statement, *params) : TPreparedKey();
  return OnMain(info.ReadOnly, CallerSql, [&] { return ExecuteOnce(text, info, key, *params, CallerSql); });
}

void TPgBackend::ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, const QString& CallerSql, int Rows)
{
  // kept only behind statements already sent, when prepared before; a release waiting may go
  // after it, nothing going back to that savepoint since
  DropReadAhead();
  if (FInTransaction && !FBeginPending && !SavepointSetPending() && FConn) {
    const std::shared_ptr<TStatementText> statement = Statement(Sql);
    const TStatementInfo& info = statement->Info;
    if (info.Markers > 0 && info.Cacheable && !info.LocksTables && !info.EndsPrepared &&
        Values.size() >= info.Markers) {
      auto params = std::make_shared<const TPgParams>(info.Markers, Values, CallerSql);
      const TPreparedKey& key = KeyOf(*statement, *params);
      if (const auto known = FPrepared.constFind(key); known != FPrepared.constEnd()) {
        FWithNext.append(TWithNext{known->Name, key, std::move(params), CallerSql, Rows});
        return;
      }
    }
  }
  CheckRowsChanged(Execute(Sql, Values, CallerSql), Rows);
}

void TPgBackend::SendKeptWrites()
{
  if (FWithNext.isEmpty())
    return;
  OnMain(false, FWithNext.last().CallerSql, [] { return 0; });
}

void TPgBackend::SendWithNext()
{
  if (FWithNext.isEmpty())
    return;
  const TWithNext last = FWithNext.takeLast();
  PGresult* r = RunAfterPending({}, {last}).first();
  const int written = RowsChanged(r);
  PQclear(r);
  CheckRowsChanged(written, last.Rows);
}

int TPgBackend::ExecuteAfterPending(const QByteArray& Name, const TPreparedKey& Key,
                                    const std::shared_ptr<const TPgParams>& Params, const QString& CallerSql)
{
  QList<QByteArray> pending;
  if (std::exchange(FBeginPending, false))
    pending << kBegin;
  pending << std::exchange(FSavepoints, {});
  PGresult* r = RunAfterPending(pending, Name, Key, Params, CallerSql);
  const int affected = RowsChanged(r);
  PQclear(r);
  return affected;
}

PGresult* TPgBackend::RunAfterPending(const QList<QByteArray>& Pending, const QByteArray& Name, const TPreparedKey& Key,
                                      const std::shared_ptr<const TPgParams>& Params, const QString& CallerSql)
{
  return RunAfterPending(Pending, {TWithNext{Name, Key, Params, CallerSql}}).first();
}

QList<PGresult*> TPgBackend::RunAfterPending(const QList<QByteArray>& Pending, const QList<TWithNext>& Last)
{
  // the writes kept for the next statement go first, in the order they were given
  const QList<TWithNext> kept = std::exchange(FWithNext, {});
  const QString& callerSql = Last.last().CallerSql;
  for (const TWithNext& l : Last)
    if (auto p = FPrepared.find(l.Key); p != FPrepared.end())
      p->LastUse = ++FUses;
  const auto lost = [&]() -> EDBEngineError {
    return QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                            QString::fromUtf8(PQerrorMessage(FConn)).trimmed(), callerSql);
  };
  if (!PQenterPipelineMode(FConn))
    throw lost();
  bool sent = true;
  for (const TWithNext& w : kept) {
    const TPgParams& p = *w.Params;
    sent = sent && PQsendQueryPrepared(FConn, w.Name.constData(), p.Count(), p.Values.data(), p.Lengths.data(),
                                       p.Formats.data(), 0);
  }
  for (const QByteArray& s : Pending)
    sent = sent && PQsendQueryParams(FConn, s.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  for (const TWithNext& l : Last) {
    const TPgParams& params = *l.Params;
    sent = sent && PQsendQueryPrepared(FConn, l.Name.constData(), params.Count(), params.Values.data(),
                                       params.Lengths.data(), params.Formats.data(), 0);
  }
  sent = sent && PQpipelineSync(FConn);
  // every result is read, up to the end of the pipeline, before the first failure is raised
  // (a kept write's failure names that write)
  std::optional<EDBEngineError> failure;
  std::vector<std::unique_ptr<PGresult, decltype(&PQclear)>> last;
  const qsizetype firstLast = kept.size() + Pending.size();
  const qsizetype lastIndex = firstLast + Last.size() - 1;
  QList<TPreparedKey> stale;
  for (qsizetype i = 0; sent && i <= lastIndex; ++i) {
    PGresult* r = PQgetResult(FConn);
    if (!r) {
      sent = false;
      break;
    }
    if (PQresultStatus(r) == PGRES_FATAL_ERROR && !failure) {
      const bool prepared = i < kept.size() || i >= firstLast;
      const TWithNext& w = i < kept.size() ? kept.at(i) : Last.at(std::max<qsizetype>(i - firstLast, 0));
      if (prepared && StalePlan(PQresultErrorField(r, PG_DIAG_SQLSTATE)))
        stale << w.Key;
      failure = TPgErrors::Error(FConn, r, i < kept.size() || i >= firstLast ? w.CallerSql : callerSql);
      PQclear(r);
    } else if (i < kept.size() && kept.at(i).Rows >= 0 && !failure && RowsChanged(r) != kept.at(i).Rows) {
      // a kept write that changed another count of rows: the statements after it have run
      failure = ChangedByAnotherUser();
      PQclear(r);
    } else if (i >= firstLast)
      last.emplace_back(r, PQclear);
    else
      PQclear(r);
    while (PGresult* rest = PQgetResult(FConn))  // the end of this statement's results
      PQclear(rest);
  }
  if (sent) {
    PGresult* sync = PQgetResult(FConn);
    sent = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
  }
  if (!sent) {
    const EDBEngineError e = lost();
    PQexitPipelineMode(FConn);
    throw e;
  }
  PQexitPipelineMode(FConn);
  for (const TPreparedKey& k : stale)
    FPrepared.remove(k);  // a table changed under it: prepared again next time
  if (failure)
    throw *failure;
  if (qsizetype(last.size()) != Last.size())
    throw lost();
  QList<PGresult*> results;
  for (auto& r : last)
    results << r.release();
  return results;
}

void TPgBackend::ReadAhead(const QList<TReadAhead>& Reads)
{
  DropReadAhead();
  // inside a transaction, each a plain read kept prepared on the connection, or one that locks
  // the rows it reads (taking its locks there, before the reads after it run); the first may be
  // a write that gives back rows, which its caller opens next
  if (!FInTransaction || !FConn || Reads.size() < 2 || FPreparedSchema != SchemaGeneration())
    return;
  QList<TWithNext> reads;
  QList<TReadResult> held;
  for (const TReadAhead& r : Reads) {
    const std::shared_ptr<TStatementText> statement = Statement(r.Sql);
    const QByteArray& text = statement->Text;
    const TStatementInfo& info = statement->Info;
    const bool write = held.isEmpty() && info.CacheableCursor;
    if (!(info.ReadOnly || info.LockingRead || write) || info.Markers == 0 || info.EndsPrepared ||
        r.Values.size() < info.Markers)
      return;
    auto params = std::make_shared<const TPgParams>(info.Markers, r.Values, r.CallerSql);
    const TPreparedKey& key = KeyOf(*statement, *params);
    const auto known = FPrepared.constFind(key);
    if (known == FPrepared.constEnd())
      return;
    reads.append(TWithNext{known->Name, key, std::move(params), r.CallerSql});
    held.append(TReadResult{text, r.Values, nullptr, known->Description});
  }
  const QList<PGresult*> rows = OnMain(
      true, Reads.last().CallerSql,
      [&] {
        QList<QByteArray> pending;
        if (std::exchange(FBeginPending, false))
          pending << kBegin;
        pending << std::exchange(FSavepoints, {});
        // the pipeline's first statement may keep the single-row mode of the connection's last
        // cursor: a read does not go first
        if (pending.isEmpty() && FWithNext.isEmpty())
          pending << QByteArray("");
        return RunAfterPending(pending, reads);
      },
      true);
  for (qsizetype i = 0; i < held.size(); ++i) {
    held[i].Rows = rows.at(i);
    if (PQresultStatus(rows.at(i)) != PGRES_TUPLES_OK) {
      for (PGresult* r : rows)
        PQclear(r);
      return;
    }
  }
  FReadAhead = std::move(held);
}

PGresult* TPgBackend::TakeReadAhead(const QByteArray& Text, const QList<TSqlValue>& Values,
                                    std::shared_ptr<TPgDescription>& Description)
{
  const auto same = [](const QList<TSqlValue>& A, const QList<TSqlValue>& B) {
    if (A.size() != B.size())
      return false;
    for (qsizetype i = 0; i < A.size(); ++i)
      if (A.at(i).DataType != B.at(i).DataType || A.at(i).Value != B.at(i).Value ||
          A.at(i).Value.isNull() != B.at(i).Value.isNull())
        return false;
    return true;
  };
  if (FReadAhead.first().Text == Text && same(FReadAhead.first().Values, Values)) {
    TReadResult r = FReadAhead.takeFirst();
    Description = std::move(r.Description);
    return r.Rows;
  }
  DropReadAhead();
  return nullptr;
}

void TPgBackend::DropReadAhead()
{
  for (const TReadResult& r : std::exchange(FReadAhead, {}))
    PQclear(r.Rows);
}

int TPgBackend::ExecuteOnce(const QByteArray& text, const TStatementInfo& info, const TPreparedKey& key,
                            const TPgParams& params, const QString& CallerSql)
{
  if (info.LocksTables)
    DrainReaders();
  const int count = info.Markers;
  PGresult* r;
  if (count == 0) {
    r = PQexec(FConn, text.constData());  // may hold several statements
  } else {
    if (info.Cacheable && !FPrepared.contains(key)) {
      r = PrepareAndRun(key, text, params, CallerSql);
    } else if (info.Cacheable) {
      const QByteArray name = *Prepared(key, text, count, params.Types.data(), CallerSql);
      r = PQexecPrepared(FConn, name.constData(), params.Count(), params.Values.data(), params.Lengths.data(),
                         params.Formats.data(), 0);
      if (PQresultStatus(r) == PGRES_FATAL_ERROR) {
        // a table may have changed under a statement prepared before: it is prepared again
        // next time, and outside a transaction this statement runs again unprepared now
        if (StalePlan(PQresultErrorField(r, PG_DIAG_SQLSTATE))) {
          FPrepared.remove(key);
          if (!FInTransaction) {
            PQclear(r);
            PQclear(PQexec(FConn, ("DEALLOCATE " + name).constData()));
            r = PQexecParams(FConn, text.constData(), params.Count(), params.Types.data(), params.Values.data(),
                             params.Lengths.data(), params.Formats.data(), 0);
          }
        }
      }
    } else {
      r = PQexecParams(FConn, text.constData(), params.Count(), params.Types.data(), params.Values.data(),
                       params.Lengths.data(), params.Formats.data(), 0);
    }
  }
  if (info.EndsPrepared) {
    ForgetPrepared();
    SchemaChanged();
    // nothing is prepared now: what is prepared next sees the schema as it stands
    FPreparedSchema = SchemaGeneration();
    FSchemaChangedHere = FSchemaChangedHere || FInTransaction;
  }
  const ExecStatusType status = PQresultStatus(r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
    EDBEngineError e = TPgErrors::Error(FConn, r, CallerSql);
    PQclear(r);
    throw e;
  }
  const int affected = RowsChanged(r);
  PQclear(r);
  return affected;
}

void TPgBackend::StartTransaction()
{
  FSavepoints.clear();
  FSavepointNames.clear();
  FBeginPending = false;
  FWithNext.clear();
  // a connection the server has ended is made again now, before the transaction begins
  OnMain(true, QStringLiteral("BEGIN"), [] {});
  FInTransaction = true;
  FBeginPending = true;
}

void TPgBackend::SendPendingBegin()
{
  if (!std::exchange(FBeginPending, false) || !FInTransaction)
    return;
  Command(kBegin.constData());
}

std::unique_ptr<TSqlCursor> TPgBackend::StartPreparedAfterBegin(const QByteArray& Name, const TPreparedKey& Key,
                                                                const std::shared_ptr<const TPgParams>& Params,
                                                                const QString& CallerSql)
{
  QList<QByteArray> pending;
  if (std::exchange(FBeginPending, false))
    pending << kBegin;
  pending << std::exchange(FSavepoints, {});
  PGresult* rows = RunAfterPending(pending, Name, Key, Params, CallerSql);
  if (PQresultStatus(rows) != PGRES_TUPLES_OK) {
    PQclear(rows);
    throw QxStatementError(DbiErr::NetworkInit, 0, QStringLiteral("08006"),
                           QString::fromUtf8(PQerrorMessage(FConn)).trimmed(), CallerSql);
  }
  auto cursor = std::make_unique<TPgCursor>(this, FConn, false, CallerSql);
  if (const auto known = FPrepared.constFind(Key); known != FPrepared.constEnd())
    cursor->DescribeAs(known->Description);
  cursor->Take(rows);
  return cursor;
}

void TPgBackend::Commit()
{
  DropReadAhead();
  DrainCursors();
  if (Ended(FConn))
    TransactionLost(QStringLiteral("COMMIT"));
  // a kept write that fails leaves the transaction open, for the caller to roll back
  SendWithNext();
  FInTransaction = false;
  FSavepoints.clear();  // the commit takes the savepoints with it
  FSavepointNames.clear();
  // nothing ran in the transaction: nothing was sent of it
  if (std::exchange(FBeginPending, false)) {
    TransactionEnded();
    return;
  }
  const quint64 schema = SchemaGeneration();
  const bool changedHere = std::exchange(FSchemaChangedHere, false);
  PGresult* r = PQexec(FConn, "COMMIT");
  TransactionEnded();
  const ExecStatusType status = PQresultStatus(r);
  const QByteArray tag = PQcmdStatus(r);
  if (status != PGRES_COMMAND_OK && PQstatus(FConn) != CONNECTION_OK) {
    PQclear(r);
    TransactionLost(QStringLiteral("COMMIT"));
  }
  if (status != PGRES_COMMAND_OK) {
    EDBEngineError e = TPgErrors::Error(FConn, r, QStringLiteral("COMMIT"));
    PQclear(r);
    throw e;
  }
  PQclear(r);
  // the server answers ROLLBACK when a statement of the transaction had failed
  if (tag == "ROLLBACK")
    throw QxStatementError(DbiErr::GeneralSQL, 0, QStringLiteral("25P02"),
                           QStringLiteral("A transação foi desfeita porque um comando dela falhou; nada foi gravado."),
                           QStringLiteral("COMMIT"));
  // the commit of this transaction's own schema change, and no other since, leaves the statements
  // prepared after that change as they were prepared
  if (changedHere && FPreparedSchema == schema && SchemaGeneration() == schema + 1)
    FPreparedSchema = schema + 1;
  if (++FCommits >= FNextCount) {
    FNextCount = 2 * FCommits + kCommitsPerCount;
    CountGrownTables();
  }
}

void TPgBackend::CountGrownTables()
{
  // The server counts a table's rows only on its own rounds. Until then a table filled from
  // empty is planned as if each column held a value per row, so a lookup by its key may take
  // any index that starts with the key's first column; and a table counted while small is
  // planned as small, a scan of all its rows. A plan kept for a statement or a key check keeps
  // that choice as the table grows (until the count, which plans it again). So a table never
  // counted that has grown past a few pages, or one grown kGrowthToCount times since its last
  // count, is counted here; one another session is counting is left to it. A round still
  // under way takes this one's place.
  if (PQserverVersion(FConn) < 120000 || !CountDone(false))
    return;
  const QByteArray sql =
      "DO $$ DECLARE t TEXT; BEGIN FOR t IN SELECT c.relname FROM pg_catalog.pg_class c "
      "WHERE c.relnamespace = (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = current_schema()) "
      "AND c.relkind = 'r' AND pg_catalog.pg_relation_size(c.oid) >= 8192 * GREATEST(" +
      QByteArray::number(kPagesToCount) + ", " + QByteArray::number(kGrowthToCount) +
      " * c.relpages) LOOP EXECUTE 'ANALYZE (SKIP_LOCKED) ' || pg_catalog.quote_ident(t); END LOOP; END $$";
  // sent on a connection of its own, made at the first round and kept, and answered later
  // (the read connections stay free for the reads, and warm); without one the count runs here.
  // A count refused (a table of another owner) changes nothing and is not the caller's failure.
  if (!FCounter || Ended(FCounter)) {
    if (FCounter)
      PQfinish(FCounter);
    FCounter = Connect(SessionSettings());
  }
  if (FCounter && PQsendQuery(FCounter, sql.constData())) {
    FCounting = true;
    return;
  }
  PQclear(PQexec(FConn, sql.constData()));
}

bool TPgBackend::CountDone(bool Wait)
{
  if (!FCounting)
    return true;
  if (!Wait && PQconsumeInput(FCounter) && PQisBusy(FCounter))
    return false;
  while (PGresult* res = PQgetResult(FCounter))
    PQclear(res);
  FCounting = false;
  return true;
}

void TPgBackend::FinishCount() { CountDone(true); }

void TPgBackend::Rollback()
{
  DropReadAhead();
  FSchemaChangedHere = false;
  FWithNext.clear();
  FInTransaction = false;
  FSavepoints.clear();
  FSavepointNames.clear();
  TransactionEnded();
  // a lost connection took the transaction with it; one that ran nothing was never sent
  if (std::exchange(FBeginPending, false) || Ended(FConn))
    return;
  try {
    Command("ROLLBACK");
  } catch (const EDBEngineError&) {
    if (PQstatus(FConn) == CONNECTION_OK)
      throw;
  }
}
