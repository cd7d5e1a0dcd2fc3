/*
 * Opens database connections from an alias or a driver name and sends statements to the backend,
 * or to a registered routine when the statement is a procedure call. A TDatabase registers with
 * its session when constructed and leaves it when destroyed. The session finds databases by name,
 * creates temporary ones for aliases and counts their uses, so OpenDatabase and CloseDatabase must
 * be paired. FLock guards the session's lists, counts and aliases file, while connecting and
 * closing run outside it. Statements that may write are counted through CountDbWrite before or
 * after they reach the backend.
 */
#include "TDatabase.h"
#include "AliasFile.h"
#include "DbWrites.h"
#include "KeptWrites.h"
#include "SqlSupport.h"
#include "StoredProcRegistry.h"
#include "TSqlBackend.h"
#include "core/Exception.h"
#include "os/Paths.h"
#include <QtCore/QMap>
#include <QtCore/QThread>
#include <atomic>

namespace {

// the dynamic property holding the number of the database's last transaction started
const char* const kTransacao = "qxTransacao";

// The result of a procedure call: no rows.
class TEmptyCursor final : public TSqlCursor {
public:
  const QList<TColumnInfo>& Columns() const override { return FColumns; }
  bool Fetch(int, QList<QVariantList>&) override { return false; }

private:
  QList<TColumnInfo> FColumns;
};

EDBEngineError NoAlias(const QString& Alias, const QString& File)
{
  return EDBEngineError(DbiErr::InvalidAlias,
                        QStringLiteral("O alias \"%1\" não existe no arquivo de aliases \"%2\".").arg(Alias, File));
}

}  // namespace

// ---- TDatabase ----

TDatabase::TDatabase(QObject* Owner, TSession* Session)
    : QObject(Owner), FSession(Session ? Session : TSession::Default())
{
  QMutexLocker lock(&FSession->FLock);
  FSession->FDatabases.append(this);
}

TDatabase::~TDatabase()
{
  if (FBackend) {
    // An exception must not leave a destructor, so a failing close is swallowed and the backend is
    // dropped anyway.
    try {
      FBackend->Close();
    } catch (...) {
    }
    FBackend.reset();
  }
  // Null when the session was destroyed first: its destructor clears this pointer in the databases
  // it still lists.
  if (FSession) {
    QMutexLocker lock(&FSession->FLock);
    FSession->FDatabases.removeOne(this);
    FSession->FUses.remove(this);
  }
}

bool TDatabase::Connected() const { return FBackend && FBackend->IsOpen(); }

void TDatabase::SetConnected(bool Value)
{
  if (Value == Connected())
    return;
  if (Value) {
    try {
      DoConnect();
    } catch (...) {
      // Leaves no backend behind after a failed attempt, so Connected stays false and a later
      // attempt starts afresh.
      FBackend.reset();
      throw;
    }
    emit AfterConnect();
  } else {
    // Emitted while the connection is still open, so receivers can still use it.
    emit BeforeDisconnect();
    DoDisconnect();
  }
}

void TDatabase::DoConnect()
{
  if (!FSession)
    throw EDatabaseError(QStringLiteral("O banco de dados \"%1\" não pertence a nenhuma sessão.").arg(DatabaseName));
  QString driver = DriverName;
  QStringList params;
  // An alias wins over DriverName: both the driver and the first set of parameters then come from
  // the aliases file.
  if (!AliasName.trimmed().isEmpty()) {
    const TAliasFile aliases(FSession->ConfigFile());
    if (!aliases.Contains(AliasName))
      throw NoAlias(AliasName, FSession->ConfigFile());
    driver = aliases.Value(AliasName, QStringLiteral("DRIVER"));
    params = aliases.Params(AliasName);
  } else if (driver.trimmed().isEmpty()) {
    throw EDBEngineError(DbiErr::InvalidAlias,
                         QStringLiteral("O banco de dados \"%1\" não tem alias nem driver definido.").arg(DatabaseName));
  }
  // Alias parameters go in first and the database's own Params second, so on the same key the own
  // value replaces the alias one. Keys are upper-cased for this: an alias line PORT=1 and an own
  // line port=2 leave PORT with 2. Lines without an equals sign are skipped.
  QMap<QString, QString> values;
  for (const QStringList* list : {&params, &Params})
    for (const QString& line : *list)
      if (line.contains(u'='))
        values.insert(TAliasFile::KeyOf(line).toUpper(), TAliasFile::ValueOf(line));
  std::unique_ptr<TSqlBackend> backend = TSqlBackend::Create(driver);
  if (!backend)
    throw EDBEngineError(DbiErr::InvalidAlias,
                         QStringLiteral("Driver de banco de dados desconhecido: \"%1\" (os drivers são SQLITE e "
                                        "POSTGRESQL).")
                             .arg(driver));
  // FBackend is assigned only after Open succeeds, so a failure here destroys the local backend
  // and the database never holds a half-open one.
  backend->Open(values);
  FBackend = std::move(backend);
}

void TDatabase::DoDisconnect()
{
  if (FBackend) {
    FBackend->Close();
    FBackend.reset();
  }
}

void TDatabase::StartTransaction()
{
  if (!Connected())
    Open();
  if (FBackend->InTransaction())
    throw EDatabaseError(QStringLiteral("Já existe uma transação ativa"));
  FBackend->StartTransaction();
  // One counter for every database in the process, atomic because databases may live on different
  // threads. It is incremented before use, so the first number is 1 and 0 stays free to mean no
  // transaction.
  static std::atomic<quint64> transacoes{0};
  setProperty(kTransacao, QVariant::fromValue(++transacoes));
}

void TDatabase::Commit()
{
  // Unlike Rollback, which does nothing without a transaction, Commit raises, so a caller learns
  // that there was nothing to confirm.
  if (!InTransaction())
    throw EDatabaseError(QStringLiteral("Não há transação ativa para confirmar"));
  CountDbWrite();
  FBackend->Commit();
}

void TDatabase::Rollback()
{
  if (InTransaction()) {
    CountDbWrite();
    FBackend->Rollback();
  }
}

bool TDatabase::InTransaction() const { return Connected() && FBackend->InTransaction(); }

quint64 TransactionNumber(const TDatabase* Database)
{
  // The property keeps its last number after the transaction ends, so it counts only while a
  // transaction is active.
  return Database && Database->InTransaction() ? Database->property(kTransacao).toULongLong() : 0;
}

void TDatabase::RunStoredProc(const QString& Name, QList<TSqlValue>& Params, const QString& Sql)
{
  const TStoredProcRoutine routine = FindStoredProc(Name);
  if (!routine)
    throw QxStatementError(DbiErr::GeneralSQL, 0, QStringLiteral("42883"),
                           QStringLiteral("Procedimento armazenado não encontrado: %1").arg(StoredProcKey(Name)), Sql);
  routine(*this, StoredProcKey(Name), Params);
}

std::unique_ptr<TSqlCursor> TDatabase::OpenCursor(const QString& Sql, const QList<TSqlValue>& Values)
{
  if (!Connected())
    Open();
  // A cursor can also run a statement that changes data, so whatever is not known to only read is
  // counted as a write, procedure calls included.
  if (!StatementReadsOnly(Sql))
    CountDbWrite(Sql);
  QString name;
  QList<TSqlValue> params;
  if (ParseExecStatement(Sql, Values, name, params)) {
    RunStoredProc(name, params, Sql);
    return std::make_unique<TEmptyCursor>();
  }
  // The backend gets the adapted text to run and the statement as the caller wrote it as well.
  return FBackend->OpenCursor(FBackend->AdaptStatement(Sql), Values, Sql);
}

int TDatabase::Execute(const QString& Sql, const QList<TSqlValue>& Values)
{
  if (!Connected())
    Open();
  CountDbWrite(Sql);
  QString name;
  QList<TSqlValue> params;
  if (ParseExecStatement(Sql, Values, name, params)) {
    RunStoredProc(name, params, Sql);
    // A procedure call reports no row count, so 0 here does not mean that nothing changed.
    return 0;
  }
  return FBackend->Execute(FBackend->AdaptStatement(Sql), Values, Sql);
}

void TDatabase::ExecuteWithNext(const QString& Sql, const QList<TSqlValue>& Values, int Rows)
{
  QString name;
  QList<TSqlValue> params;
  // Outside a transaction, and for procedure calls, the statement runs at once and its row count
  // is checked here. Execute parses the statement again and counts the write itself, so this
  // branch must not count it too. Otherwise the backend receives the expected Rows along with the
  // statement.
  if (!Connected() || !FBackend->InTransaction() || ParseExecStatement(Sql, Values, name, params)) {
    CheckRowsChanged(Execute(Sql, Values), Rows);
    return;
  }
  CountDbWrite(Sql);
  FBackend->ExecuteWithNext(FBackend->AdaptStatement(Sql), Values, Sql, Rows);
}

bool TDatabase::KeepKeyWrite(const QString& Sql, const QList<TSqlValue>& Values)
{
  QString name;
  QList<TSqlValue> params;
  // The tests run in order, so the backend is asked only when connected, in a transaction and not
  // calling a procedure. On false nothing was counted and the caller still has the write to do.
  if (!Connected() || !FBackend->InTransaction() || ParseExecStatement(Sql, Values, name, params) ||
      !FBackend->KeepKeyWrite(FBackend->AdaptStatement(Sql), Values, Sql))
    return false;
  CountDbWrite(Sql);
  return true;
}

void SendKeptWrites(TDatabase* Db)
{
  // Does not open a closed database: without a connection there is nothing to send.
  if (Db->Connected())
    Db->Backend()->SendKeptWrites();
}

QString TDatabase::EngineDriverName() const
{
  // an open connection is on its backend's driver: the aliases file is not read again
  if (Connected())
    return FBackend->DriverName();
  QString driver = DriverName;
  if (FSession && !AliasName.trimmed().isEmpty()) {
    const QString aliasDriver = FSession->GetAliasDriverName(AliasName);
    // An alias without a driver leaves DriverName in force. The result is trimmed and upper-cased,
    // so " sqlite " gives SQLITE.
    if (!aliasDriver.isEmpty())
      driver = aliasDriver;
  }
  return driver.trimmed().toUpper();
}

QString TDatabase::ParamValue(const QString& Name) const
{
  // Looks only at the database's own Params, not at the alias parameters. The first line with the
  // key gives the value; a missing key gives a null string.
  for (const QString& line : Params)
    if (line.contains(u'=') && TAliasFile::KeyOf(line).compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
      return TAliasFile::ValueOf(line);
  return QString();
}

// ---- TSession ----

TSession::TSession() = default;

TSession::~TSession()
{
  QList<TDatabase*> databases;
  {
    // The databases are detached under the lock but destroyed or closed after it. With FSession
    // null, their destructors no longer reach into this session.
    QMutexLocker lock(&FLock);
    databases = FDatabases;
    for (TDatabase* d : databases)
      d->FSession = nullptr;
    FDatabases.clear();
    FUses.clear();
  }
  for (TDatabase* d : databases) {
    // Temporary databases were created by OpenDatabase and belong to the session. The others have
    // owners elsewhere, so they are only closed.
    if (d->Temporary) {
      delete d;
      continue;
    }
    try {
      d->Close();
    } catch (...) {
    }
  }
}

TSession* TSession::Default()
{
  // never freed: databases owned by forms may outlive static destruction
  static TSession* session = new TSession();
  return session;
}

QString TSession::ConfigFile() const
{
  // The alias methods call this while already holding FLock, so the mutex has to allow locking
  // again from the same thread.
  QMutexLocker lock(&FLock);
  return FConfigFile.isEmpty() ? QxAliasesFile() : FConfigFile;
}

void TSession::SetConfigFile(const QString& Path)
{
  QMutexLocker lock(&FLock);
  FConfigFile = Path;
}

QList<TDatabase*> TSession::Databases() const
{
  QMutexLocker lock(&FLock);
  // Returns a copy of the list, which later changes do not alter; the pointers in it stay valid
  // only while their databases exist.
  return FDatabases;
}

TDatabase* TSession::FindDatabase(const QString& Name) const
{
  const QString name = Name.trimmed();
  if (name.isEmpty())
    return nullptr;
  QThread* current = QThread::currentThread();
  QMutexLocker lock(&FLock);
  // Only this thread's databases: their names are not written meanwhile, and a
  // connection of another thread could not be used from this one.
  for (TDatabase* d : FDatabases)
    if (d->thread() == current && d->DatabaseName.compare(name, Qt::CaseInsensitive) == 0)
      return d;
  return nullptr;
}

int TSession::DatabaseUses(TDatabase* Database) const
{
  QMutexLocker lock(&FLock);
  return FUses.value(Database);
}

TDatabase* TSession::OpenDatabase(const QString& Name)
{
  // The lock guards the lists and counts only; connecting runs outside it.
  if (TDatabase* d = FindDatabase(Name)) {
    if (!d->Connected())
      d->Open();
    QMutexLocker lock(&FLock);
    // A database not counted yet starts from 0, so its first opening makes 1. The count rises only
    // after the connection is open, so a failed opening leaves no use to give back.
    ++FUses[d];
    return d;
  }
  if (!IsAlias(Name))
    throw EDBEngineError(DbiErr::InvalidAlias,
                         QStringLiteral("O banco de dados ou alias \"%1\" não existe.").arg(Name.trimmed()));
  auto* d = new TDatabase(nullptr, this);
  // The database takes the alias as its own name, so the next OpenDatabase of that name on this
  // thread finds it and shares the connection.
  d->DatabaseName = Name.trimmed();
  d->AliasName = Name.trimmed();
  d->Temporary = true;
  try {
    d->Open();
  } catch (...) {
    // The destructor also takes the database off the session's list, where the constructor had put
    // it.
    delete d;
    throw;
  }
  QMutexLocker lock(&FLock);
  ++FUses[d];
  return d;
}

void TSession::CloseDatabase(TDatabase* Database)
{
  {
    QMutexLocker lock(&FLock);
    // Destroyed databases leave the list, so a pointer to one is ignored here without being read.
    if (!Database || !FDatabases.contains(Database))
      return;
    // After two openings the first close stores 1 and returns; the second gets 0 and goes on to
    // release. A database never counted gives -1 and is released as well.
    const int left = FUses.value(Database) - 1;
    if (left > 0) {
      FUses[Database] = left;
      return;
    }
    FUses.remove(Database);
  }
  // Done after the lock is released, as closing may take long and calls receivers of
  // BeforeDisconnect. A named database with KeepConnection stays connected with no uses left.
  if (Database->Temporary)
    delete Database;
  else if (!Database->KeepConnection)
    Database->Close();
}

bool TSession::IsAlias(const QString& Name) const
{
  QMutexLocker lock(&FLock);
  // The file is loaded on each call, so changes made to it outside this session are seen.
  return TAliasFile(ConfigFile()).Contains(Name);
}

QStringList TSession::GetAliasNames() const
{
  QMutexLocker lock(&FLock);
  return TAliasFile(ConfigFile()).Names();
}

QString TSession::GetAliasDriverName(const QString& Alias) const
{
  QMutexLocker lock(&FLock);
  return TAliasFile(ConfigFile()).Value(Alias, QStringLiteral("DRIVER"));
}

QStringList TSession::GetAliasParams(const QString& Alias) const
{
  QMutexLocker lock(&FLock);
  return TAliasFile(ConfigFile()).Params(Alias);
}

void TSession::AddAlias(const QString& Alias, const QString& Driver, const QStringList& Params)
{
  // The aliases file is read and rewritten whole: one thread at a time.
  QMutexLocker lock(&FLock);
  TAliasFile file(ConfigFile());
  // Checked before anything is set, and the file is written only by Save at the end, so a refused
  // alias leaves it as it was.
  if (Alias.trimmed().isEmpty() || file.Contains(Alias))
    throw EDatabaseError(QStringLiteral("O alias \"%1\" já existe ou não tem nome.").arg(Alias));
  file.Set(Alias, QStringLiteral("DRIVER"), Driver);
  for (const QString& line : Params)
    if (line.contains(u'='))
      file.Set(Alias, TAliasFile::KeyOf(line), TAliasFile::ValueOf(line));
  file.Save();
}

void TSession::ModifyAlias(const QString& Alias, const QStringList& Params)
{
  QMutexLocker lock(&FLock);
  TAliasFile file(ConfigFile());
  if (!file.Contains(Alias))
    throw NoAlias(Alias, ConfigFile());
  // Sets only the keys named in Params; the alias's other entries are not touched here. Databases
  // already connected keep the values they were opened with.
  for (const QString& line : Params)
    if (line.contains(u'='))
      file.Set(Alias, TAliasFile::KeyOf(line), TAliasFile::ValueOf(line));
  file.Save();
}

void TSession::DeleteAlias(const QString& Alias)
{
  QMutexLocker lock(&FLock);
  TAliasFile file(ConfigFile());
  if (!file.Contains(Alias))
    throw NoAlias(Alias, ConfigFile());
  // Changes only the aliases file: connections opened through the alias stay open, but a later
  // connect by that name raises.
  file.Remove(Alias);
  file.Save();
}
