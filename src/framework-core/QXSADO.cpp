#include "QXSADO.h"
#include "QXSContext.h"
#include "QXSTerminal.h"
#include "core/Currency.h"
#include "db/TField.h"
#include "db/SqlSupport.h"
#include "db/TParams.h"
#include <QtCore/QRecursiveMutex>
#include <atomic>

namespace {

thread_local TQXSADOConnection* tDefaultConnection = nullptr;
thread_local QString* tDefaultConnectionString = nullptr;

QStringList SplitEntries(const QString& Text)
{
  QStringList out;
  QString cur;
  bool quoted = false;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if (c == u'"') {
      if (quoted && i + 1 < Text.size() && Text.at(i + 1) == u'"') {
        cur += QStringLiteral("\"\"");
        ++i;
        continue;
      }
      quoted = !quoted;
      cur += c;
    } else if (c == u';' && !quoted) {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.trimmed().isEmpty())
    out << cur;
  return out;
}

QString EntryName(const QString& Entry)
{
  const qsizetype eq = Entry.indexOf(u'=');
  return (eq < 0 ? Entry : Entry.left(eq)).trimmed();
}

QString Unquote(const QString& V)
{
  const QString t = V.trimmed();
  if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
    return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  return t;
}

QString QuoteValue(const QString& V)
{
  if (!V.contains(u';') && !V.contains(u'"'))
    return V;
  QString s = V;
  s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

std::atomic<int> gConnectionNumber{0};

// The engine database of an ADO connection.
std::unique_ptr<TDatabase> NewEngineDatabase(const QString& ConnectionString, TDatabaseKind Kind)
{
  auto value = [&](const char* n) { return ADOConnectionStringValue(ConnectionString, QString::fromLatin1(n)); };
  QStringList params;
  QString driver;
  if (Kind == dkSQLite) {
    driver = QStringLiteral("SQLITE");
    params << QStringLiteral("DATABASE NAME=") + value("Data Source");
    if (!value("Busy Timeout").isEmpty())
      params << QStringLiteral("BUSY TIMEOUT=") + value("Busy Timeout");
  } else if (Kind == dkPostgreSQL) {
    driver = QStringLiteral("POSTGRESQL");
    params << QStringLiteral("SERVER NAME=") + value("Data Source") << QStringLiteral("PORT=") + value("Port")
           << QStringLiteral("DATABASE NAME=") + value("Initial Catalog")
           << QStringLiteral("USER NAME=") + value("User ID") << QStringLiteral("PASSWORD=") + value("Password");
  } else {
    const QString provider = value("Provider");
    throw EDatabaseError(
        QStringLiteral("O provedor \"%1\" não está disponível nesta instalação: as conexões ADO usam os bancos "
                       "SQLite e PostgreSQL.")
            .arg(provider.isEmpty() ? QStringLiteral("(vazio)") : provider));
  }
  auto db = std::make_unique<TDatabase>(nullptr, TSession::Default());
  db->DatabaseName = QStringLiteral("QXSADO_%1").arg(++gConnectionNumber);
  db->DriverName = driver;
  db->Params = params;
  return db;
}

// Runs Work; on failure runs Cleanup and passes the failure on.
template <typename W, typename C> void Guarded(W&& Work, C&& Cleanup)
{
  try {
    Work();
  } catch (...) {
    Cleanup();
    throw;
  }
}

void BindByPosition(TQXSADOQuery* Query, const QVariantList& Values)
{
  BindValuesByPosition(Query, Values, [Query](TParam* P, const QVariant& V) { Query->SetParamValue(P, V); });
}

TQXSADOQuery* AsADOQuery(TDataSet* DataSet)
{
  auto* q = dynamic_cast<TQXSADOQuery*>(DataSet);
  if (!q)
    throw EDatabaseError(QStringLiteral("O conjunto de dados não é uma consulta ADO."));
  return q;
}

// Read-only marks of the fields, cleared while a record posts.
template <typename F> void PostWritable(TDataSet* DataSet, F&& Post)
{
  QList<QPair<TField*, bool>> saved;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    saved.append({f, f->ReadOnly});
    f->ReadOnly = false;
  }
  auto restore = [&saved] {
    for (const auto& s : saved)
      s.first->ReadOnly = s.second;
  };
  Guarded(Post, restore);
  restore();
}

}  // namespace

// ---------------------------------------------------------------------------
// Connection strings

QString ADOConnectionStringValue(const QString& ConnectionString, const QString& Name)
{
  for (const QString& e : SplitEntries(ConnectionString))
    if (EntryName(e).compare(Name, Qt::CaseInsensitive) == 0)
      return e.contains(u'=') ? Unquote(e.mid(e.indexOf(u'=') + 1)) : QString();
  return QString();
}

QString SetADOConnectionStringValue(const QString& ConnectionString, const QString& Name, const QString& Value)
{
  QStringList entries = SplitEntries(ConnectionString);
  const QString entry = Name + u'=' + QuoteValue(Value);
  bool found = false;
  for (QString& e : entries)
    if (EntryName(e).compare(Name, Qt::CaseInsensitive) == 0) {
      e = entry;
      found = true;
    }
  if (!found)
    entries << entry;
  return entries.join(u';').trimmed();
}

QString AdjustADOConnectionString(const QString& ConnectionString, TDatabaseKind Kind, const QString& Workstation)
{
  QString s = ConnectionString;
  if (Kind == dkMSSQL) {
    s = SetADOConnectionStringValue(s, QStringLiteral("Auto Translate"), QStringLiteral("False"));
    s = SetADOConnectionStringValue(s, QStringLiteral("Workstation ID"), Workstation);
  }
  return SetADOConnectionStringValue(s, QStringLiteral("Persist Security Info"), QStringLiteral("True"));
}

QString BuildADOConnectionString(TDatabase* Database)
{
  ResolveDatabase(Database);
  const TDatabaseKind kind = GetDatabaseKind(Database);
  if (kind != dkSQLite && kind != dkPostgreSQL)
    return BuildConnectionString(Database);
  QStringList params;
  if (!Database->AliasName.trimmed().isEmpty() && Database->Session())
    params = Database->Session()->GetAliasParams(Database->AliasName);
  params += Database->Params;  // its own lines win: read last
  auto p = [&params](const char* n) {
    QString v;
    for (const QString& l : params)
      if (l.contains(u'=') && l.section(u'=', 0, 0).trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
        v = l.section(u'=', 1);
    return v;
  };
  QString s;
  auto add = [&s](const char* Name, const QString& Value) {
    s = SetADOConnectionStringValue(s, QString::fromLatin1(Name), Value);
  };
  if (kind == dkSQLite) {
    add("Provider", QStringLiteral("SQLite"));
    add("Data Source", p("DATABASE NAME"));
    return s;
  }
  add("Provider", QStringLiteral("PostgreSQL"));
  add("Data Source", p("SERVER NAME"));
  add("Port", p("PORT"));
  add("Initial Catalog", p("DATABASE NAME"));
  add("User ID", p("USER NAME"));
  add("Password", p("PASSWORD"));
  return s;
}

TDatabaseKind ADOProviderKind(const QString& Provider)
{
  const QString p = Provider.trimmed().toUpper();
  if (p == u"SQLITE")
    return dkSQLite;
  if (p == u"POSTGRESQL")
    return dkPostgreSQL;
  if (p.contains(QLatin1String("MSDAORA")) || p.contains(QLatin1String("ORAOLEDB")))
    return dkOracle;
  if (p.contains(QLatin1String("SQL")))
    return dkMSSQL;
  return dkInterBase;
}

// ---------------------------------------------------------------------------
// Per-thread defaults

TQXSADOConnection* DefaultADOConnection() { return tDefaultConnection; }
void SetDefaultADOConnection(TQXSADOConnection* Connection) { tDefaultConnection = Connection; }

QString DefaultADOConnectionString() { return tDefaultConnectionString ? *tDefaultConnectionString : QString(); }

void SetDefaultADOConnectionString(const QString& Value)
{
  if (!tDefaultConnectionString)
    tDefaultConnectionString = new QString;  // one per thread, kept for its life
  *tDefaultConnectionString = Value;
}

TDatabaseKind GetADODatabaseKind(TQXSADOConnection* Connection)
{
  TQXSADOConnection* c = Connection ? Connection : DefaultADOConnection();
  return c ? c->GetDatabaseKind()
           : ADOProviderKind(ADOConnectionStringValue(DefaultADOConnectionString(), QStringLiteral("Provider")));
}

bool IsSQLServerADO(TQXSADOConnection* Connection) { return GetADODatabaseKind(Connection) == dkMSSQL; }
bool IsOracleADO(TQXSADOConnection* Connection) { return GetADODatabaseKind(Connection) == dkOracle; }
bool IsInterBaseADO(TQXSADOConnection* Connection) { return GetADODatabaseKind(Connection) == dkInterBase; }

// ---------------------------------------------------------------------------
// TQXSADOConnection

TQXSADOConnection::TQXSADOConnection(QObject* Owner) : TQXSADOConnection(Owner, false) {}

TQXSADOConnection::TQXSADOConnection(QObject* Owner, bool Private) : QObject(Owner)
{
  if (!Private && !tDefaultConnection)
    tDefaultConnection = this;
}

TQXSADOConnection::~TQXSADOConnection()
{
  FAdopted.clear();
  FAdopting = false;
  if (tDefaultConnection == this)
    tDefaultConnection = nullptr;
  FOwn.reset();
}

QString TQXSADOConnection::ProviderName() const
{
  return Provider.isEmpty() ? ADOConnectionStringValue(ConnectionString, QStringLiteral("Provider")) : Provider;
}

TDatabaseKind TQXSADOConnection::GetDatabaseKind() const { return ADOProviderKind(ProviderName()); }

TDatabase* TQXSADOConnection::ConnectionObject() const { return FAdopting ? FAdopted.data() : FOwn.get(); }

void TQXSADOConnection::AdoptConnectionObject(TDatabase* Connection)
{
  FAdopted = Connection;
  FAdopting = Connection != nullptr;
}

bool TQXSADOConnection::Connected() const
{
  TDatabase* db = ConnectionObject();
  return db && db->Connected();
}

void TQXSADOConnection::SetConnected(bool Value)
{
  if (Value == Connected())
    return;
  if (Value) {
    DoConnect();
    if (AfterConnect)
      AfterConnect(this);
    return;
  }
  if (TDatabase* db = ConnectionObject())
    db->Close();
  if (AfterDisconnect)
    AfterDisconnect(this);
}

void TQXSADOConnection::DoConnect()
{
  KeepConnection = true;
  const TDatabaseKind kind = GetDatabaseKind();
  ConnectionString =
      AdjustADOConnectionString(ConnectionString, kind, kind == dkMSSQL ? GetClientHostName() : QString());
  if (FAdopting) {
    if (FAdopted && !FAdopted->Connected())
      FAdopted->Open();
    return;
  }
  FOwn.reset();
  FOwn = NewEngineDatabase(ConnectionString, kind);
  Guarded([this] { FOwn->Open(); }, [this] { FOwn.reset(); });
  ConfigureSession();
}

void TQXSADOConnection::ConfigureSession()
{
  const TDatabaseKind kind = GetDatabaseKind();
  if (kind == dkMSSQL) {
    const QString catalog = ADOConnectionStringValue(ConnectionString, QStringLiteral("Initial Catalog"));
    if (ServerVersionADO(this).left(30) == QLatin1String("Microsoft SQL Server  2000 - 8") && !catalog.isEmpty()) {
      const QString collation =
          ExecSQLValorADO(QStringLiteral("SELECT DATABASEPROPERTYEX(:1,'Collation')"), {catalog}, QString(), this)
              .toString();
      if (collation == QLatin1String("SQL_Latin1_General_CP1_CI_AI"))
        return;
    }
    ConfigureDBLibClient();
  } else if (kind == dkOracle) {
    const QString charset =
        ExecSQLValorADO(QStringLiteral(
                            "SELECT VALUE FROM NLS_DATABASE_PARAMETERS WHERE PARAMETER = 'NLS_CHARACTERSET'"),
                        {}, QString(), this)
            .toString();
    if (charset == QLatin1String("WE8ISO8859P1"))
      for (const char* s :
           {"ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'", "ALTER SESSION SET NLS_CURRENCY = '$'",
            "ALTER SESSION SET NLS_ISO_CURRENCY = 'AMERICA'", "ALTER SESSION SET NLS_CALENDAR = 'GREGORIAN'",
            "ALTER SESSION SET NLS_DATE_LANGUAGE = 'AMERICAN'", "ALTER SESSION SET NLS_SORT = 'XWEST_EUROPEAN'"})
        ExecSQLCommandADO(QString::fromLatin1(s), {}, this);
    ExecSQLCommandADO(QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'MM-DD-YYYY'"), {}, this);
  }
}

void TQXSADOConnection::BeginTrans()
{
  if (!Connected())
    Open();
  ConnectionObject()->StartTransaction();
}

void TQXSADOConnection::CommitTrans()
{
  if (!ConnectionObject())
    throw EDatabaseError(QStringLiteral("Não há transação ativa para confirmar"));
  ConnectionObject()->Commit();
}

void TQXSADOConnection::RollbackTrans()
{
  if (TDatabase* db = ConnectionObject())
    db->Rollback();
}

bool TQXSADOConnection::InTransaction() const
{
  TDatabase* db = ConnectionObject();
  return db && db->InTransaction();
}

// ---------------------------------------------------------------------------
// Datasets

TQXSADOConnection* TQXSADOConnectionUser::Acquire()
{
  if (FAcquired)
    return FConnection;
  FUserConnection = FConnection;
  TQXSADOConnection* c = FConnection;
  if (!c) {
    TQXSADOConnection* def = DefaultADOConnection();
    if (DefaultADOConnectionString().isEmpty() && def)
      SetDefaultADOConnectionString(def->ConnectionString);
    if (def && def->InTransaction()) {
      c = def;
    } else {
      if (!FPrivate) {
        FPrivate = new TQXSADOConnection(nullptr, true);
        FPrivate->ConnectionString = DefaultADOConnectionString();
      }
      c = FPrivate;
    }
  }
  try {
    if (!c->Connected())
      c->Open();
  } catch (...) {
    Release();
    throw;
  }
  FConnection = c;
  FAcquired = true;
  return c;
}

void TQXSADOConnectionUser::Release()
{
  if (FPrivate && FPrivate != DefaultADOConnection())
    delete FPrivate;
  FPrivate = nullptr;
  FConnection = FUserConnection;
  FAcquired = false;
}

TQXSADOQuery::TQXSADOQuery(QObject* Owner) : TQuery(Owner), FOldValues(this) {}

TQXSADOQuery::~TQXSADOQuery()
{
  try {
    Close();
  } catch (...) {
  }
  Release();
}

void TQXSADOQuery::UseConnection(TQXSADOConnection* Connection)
{
  DatabaseName = Connection->ConnectionObject()->DatabaseName;
  Database();
}

TDatabaseKind TQXSADOQuery::DatabaseKind() { return GetADODatabaseKind(Connection()); }

bool TQXSADOQuery::InTransaction() { return Connection() && Connection()->WorksOnAdopted(); }

QString TQXSADOQuery::GetStatementText() { return RewriteSQLForKind(TQuery::GetStatementText(), DatabaseKind()); }

void TQXSADOQuery::InternalOpen()
{
  UseConnection(Acquire());
  Guarded([this] { TQuery::InternalOpen(); }, [this] { Release(); });
}

void TQXSADOQuery::InternalClose()
{
  TQuery::InternalClose();
  Release();
}

void TQXSADOQuery::ExecSQL()
{
  if (Active()) {
    UseConnection(Acquire());
    TQuery::ExecSQL();
    return;
  }
  UseConnection(Acquire());
  Guarded([this] { TQuery::ExecSQL(); }, [this] { Release(); });
  Release();
}

void TQXSADOQuery::InternalPost()
{
  PostWritable(this, [this] { TQuery::InternalPost(); });
}

void TQXSADOQuery::DoAfterEdit()
{
  FOldValues.Save();
  TQuery::DoAfterEdit();
}

void TQXSADOQuery::DoAfterPost()
{
  FOldValues.Clear();
  TQuery::DoAfterPost();
}

void TQXSADOQuery::DoAfterCancel()
{
  FOldValues.Clear();
  TQuery::DoAfterCancel();
}

void TQXSADOQuery::SetParamValue(TParam* Param, const QVariant& Value)
{
  if (Param->ParamType == ptUnknown)
    Param->ParamType = ptInput;
  BindParamValue(Param, Value, DatabaseKind(), true);
}

void TQXSADOQuery::OpenWithParams(const QString& ParamNames, const QVariant& Values)
{
  QList<TParam*> params;
  for (const QString& n : ParamNames.split(u';'))
    params.append(ParamByName(n.trimmed()));
  Close();
  if (params.size() == 1) {
    SetParamValue(params.first(), Values);
  } else {
    const QVariantList list = Values.toList();
    for (int i = 0; i < params.size(); ++i)
      SetParamValue(params.at(i), i < list.size() ? list.at(i) : QVariant());
  }
  Open();
}

void TQXSADOQuery::ForEach(const TDataSetMethod& Method) { DataSetForEach(this, Method); }

TQXSADOTable::TQXSADOTable(QObject* Owner) : TTable(Owner) {}

TQXSADOTable::~TQXSADOTable()
{
  try {
    Close();
  } catch (...) {
  }
  Release();
}

QString TQXSADOTable::EngineTableName() const { return TableName.toUpper(); }

bool TQXSADOTable::InTransaction() { return Connection() && Connection()->WorksOnAdopted(); }

void TQXSADOTable::InternalOpen()
{
  TQXSADOConnection* c = Acquire();
  {
    DatabaseName = c->ConnectionObject()->DatabaseName;
    Database();
  }
  Guarded([this] { TTable::InternalOpen(); }, [this] { Release(); });
}

void TQXSADOTable::InternalClose()
{
  TTable::InternalClose();
  Release();
}

void TQXSADOTable::InternalPost()
{
  PostWritable(this, [this] { TTable::InternalPost(); });
}

TQXSADOStoredProc::TQXSADOStoredProc(TQXSADOConnection* Connection, QObject* Owner) : TStoredProc(Owner)
{
  if (Connection) {
    if (!Connection->Connected())
      Connection->Open();
    DatabaseName = Connection->ConnectionObject()->DatabaseName;
    Database();
  }
}

// ---------------------------------------------------------------------------
// Routines

TQXSADOConnection* ResolveADOConnection(TQXSADOConnection* Connection)
{
  return Connection ? Connection : DefaultADOConnection();
}

void PrepareSQLQueryADO(TQXSADOConnection* Connection, TQXSADOQuery* Query, const QString& SQL,
                        const QVariantList& Values)
{
  if (!Query->Connection())
    Query->SetConnection(ResolveADOConnection(Connection));
  Query->SetSQLText(SQL);
  BindByPosition(Query, Values);
}

std::unique_ptr<TQXSADOQuery> CreateSQLQueryADO(const QString& SQL, const QVariantList& Values,
                                                TQXSADOConnection* Connection)
{
  auto q = std::make_unique<TQXSADOQuery>();
  if (TQXSADOConnection* c = ResolveADOConnection(Connection))
    q->CommandTimeout = c->CommandTimeout;
  PrepareSQLQueryADO(Connection, q.get(), SQL, Values);
  return q;
}

std::unique_ptr<TQXSADOQuery> OpenSQLQueryADO(const QString& SQL, const QVariantList& Values,
                                              TQXSADOConnection* Connection)
{
  auto q = CreateSQLQueryADO(SQL, Values, Connection);
  q->Open();
  return q;
}

int ExecSQLCommandADO(const QString& SQL, const QVariantList& Values, TQXSADOConnection* Connection)
{
  auto q = CreateSQLQueryADO(SQL, Values, Connection);
  q->ExecSQL();
  return q->RowsAffected();
}

bool ExistsSQLADO(const QString& SQL, const QVariantList& Values, TQXSADOConnection* Connection)
{
  return !OpenSQLQueryADO(SQL, Values, Connection)->IsEmpty();
}

QVariant ExecSQLValorADO(const QString& SQL, const QVariantList& Values, const QVariant& Default,
                         TQXSADOConnection* Connection)
{
  auto q = OpenSQLQueryADO(SQL, Values, Connection);
  if (q->IsEmpty() || q->FieldCount() == 0 || q->Fields(0)->IsNull())
    return Default;
  return q->Fields(0)->Value();
}

void ForEachSQLRecordADO(const QString& SQL, const QVariantList& Values, const TDataSetMethod& Method,
                         TQXSADOConnection* Connection)
{
  auto q = OpenSQLQueryADO(SQL, Values, Connection);
  q->First();
  while (!q->Eof()) {
    Method(q.get());
    q->Next();
  }
  q->Close();
}

void ReopenSQLQueryADO(TQXSADOQuery* Query, const QVariantList& Values)
{
  Query->Close();
  BindByPosition(Query, Values);
  Query->Open();
}

QString ServerVersionADO(TQXSADOConnection* Connection)
{
  TQXSADOConnection* c = ResolveADOConnection(Connection);
  QString text;
  switch (GetADODatabaseKind(c)) {
  case dkMSSQL:
    text = ExecSQLValorADO(QStringLiteral("SELECT convert(varchar(190), @@VERSION)"), {}, QString(), c).toString();
    break;
  case dkOracle:
    try {
      text =
          ExecSQLValorADO(QStringLiteral("SELECT 'Oracle ' || VERSION FROM V$INSTANCE"), {}, QString(), c).toString();
    } catch (const Exception&) {
      try {
        text = ExecSQLValorADO(QStringLiteral("SELECT 'Oracle ' || VERSION_TEXT FROM SM$VERSION"), {}, QString(), c)
                   .toString();
      } catch (const Exception&) {
        text.clear();
      }
    }
    break;
  case dkSQLite:
    text = ExecSQLValorADO(QStringLiteral("SELECT 'SQLite ' || sqlite_version()"), {}, QString(), c).toString();
    break;
  case dkPostgreSQL: text = ExecSQLValorADO(QStringLiteral("SELECT version()"), {}, QString(), c).toString(); break;
  default: break;
  }
  const qsizetype lf = text.indexOf(u'\n');
  return lf >= 0 ? text.left(lf) : text;
}

QDateTime ServerDateTimeADO(TQXSADOConnection* Connection)
{
  TQXSADOConnection* c = ResolveADOConnection(Connection);
  QString sql;
  switch (GetADODatabaseKind(c)) {
  case dkInterBase: sql = QStringLiteral("SELECT CAST(\"NOW\" AS DATE) FROM GPARAMS"); break;
  case dkOracle: sql = QStringLiteral("SELECT SYSDATE FROM DUAL"); break;
  default: sql = QStringLiteral("SELECT GETDATE()"); break;
  }
  return ExecSQLValorADO(sql, {}, QVariant(), c).toDateTime();
}

QDateTime ServerDateTimeSecondsADO(TQXSADOConnection* Connection)
{
  QDateTime d = ServerDateTimeADO(Connection);
  d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
  return d;
}

// ---------------------------------------------------------------------------
// Services

namespace {

TQXSADOConnection* NewServiceConnection(const QString& ConnectionString)
{
  auto* c = new TQXSADOConnection();
  c->LoginPrompt = false;
  c->KeepConnection = true;
  c->ConnectionString = ConnectionString;
  c->Provider = ADOConnectionStringValue(ConnectionString, QStringLiteral("PROVIDER"));
  return c;
}

}  // namespace

TADOServices::TADOServices(const QString& ConnectionString) : TDBServices(NewServiceConnection(ConnectionString), true)
{}

TADOServices::TADOServices(TQXSADOConnection* Connection) : TDBServices(Connection, false) {}

TQXSADOConnection* TADOServices::ADOConnection() const { return static_cast<TQXSADOConnection*>(Connection()); }

std::unique_ptr<TDataSet> TADOServices::CreateQuery(const QString& SQL, bool)
{
  auto q = std::make_unique<TQXSADOQuery>();
  q->SetConnection(ADOConnection());
  q->CommandTimeout = ADOConnection()->CommandTimeout;
  q->SetSQLText(SQL);
  return q;
}

void TADOServices::SetParams(TDataSet* DataSet, const QVariantList& Values)
{
  TQXSADOQuery* q = AsADOQuery(DataSet);
  const int count = q->ParamCount();
  for (int i = 0; i < count && i < Values.size(); ++i)
    q->SetParamValue(q->Params()->Items(i), Values.at(i));
}

int TADOServices::ExecSQL(TDataSet* DataSet)
{
  TQXSADOQuery* q = AsADOQuery(DataSet);
  q->ExecSQL();
  return q->RowsAffected();
}

void TADOServices::Prepare(TDataSet* DataSet, bool Prepare) { AsADOQuery(DataSet)->SetPrepared(Prepare); }

TServerKind TADOServices::GetServerKind()
{
  const QString p = ADOConnection()->ProviderName().trimmed().toUpper();
  if (p == u"SQLITE")
    return skSQLite;
  if (p == u"POSTGRESQL")
    return skPostgreSQL;
  if (p.contains(QLatin1String("MSDAORA")))
    return skOracle;
  if (p.contains(QLatin1String("SQLOLEDB")))
    return skSQLServer;
  return skOther;
}

void TADOServices::InternalStartTransaction() { ADOConnection()->BeginTrans(); }
void TADOServices::InternalCommit() { ADOConnection()->CommitTrans(); }
void TADOServices::InternalRollback() { ADOConnection()->RollbackTrans(); }
void TADOServices::GetConnectionText(QString& Text) { Text = ADOConnection()->ConnectionString; }

void TADOServices::EnsureConnected()
{
  if (!ADOConnection()->Connected())
    ADOConnection()->Open();
}

TPlenorbServices::TPlenorbServices(const QString& ContextText)
    : TADOServices(TPlenorbContext(ContextText).GetConnectionString()),
      FContext(std::make_unique<TPlenorbContext>(ContextText)), FOwner(true)
{}

TPlenorbServices::TPlenorbServices(TQXSADOConnection* Connection) : TADOServices(Connection) {}

TPlenorbServices::~TPlenorbServices() = default;

void TPlenorbServices::InternalStartTransaction()
{
  if (FOwner)
    TADOServices::InternalStartTransaction();
}

void TPlenorbServices::InternalCommit()
{
  if (FOwner)
    TADOServices::InternalCommit();
}

void TPlenorbServices::InternalRollback()
{
  if (FOwner) {
    TADOServices::InternalRollback();
    return;
  }
  if (std::exception_ptr e = std::current_exception())
    std::rethrow_exception(e);
  throw EPlenorbServices(QStringLiteral("Rollback em \"%1\"").arg(ClassName()));
}
