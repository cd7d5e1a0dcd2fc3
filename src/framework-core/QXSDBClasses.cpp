/*
 * Builds the query, server and transaction calls shared by the engines on a handful of virtual
 * primitives that each engine supplies. A one-shot call creates its query, sets the parameters
 * from the value list, then opens or executes it, and the query dies with the owner of the
 * returned pointer or at the end of the call. Server questions choose their SQL by GetServerKind
 * and run through the same path. The cache data set at the end pulls a whole result through a
 * temporary provider and then lives without it.
 */
#include "QXSDBClasses.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <algorithm>

TDBServices::TDBServices(QObject* Connection, bool OwnsConnection)
    : FConnection(Connection), FOwnsConnection(OwnsConnection)
{}

TDBServices::~TDBServices()
{
  // The connection is deleted here only if ownership was handed over at construction; otherwise it
  // must outlive this object's last query.
  if (FOwnsConnection)
    delete FConnection;
}

std::unique_ptr<TDataSet> TDBServices::CreateQueryParams(const QString& SQL, const QVariantList& Values,
                                                         bool RequestLive)
{
  std::unique_ptr<TDataSet> q = CreateQuery(SQL, RequestLive);
  SetParams(q.get(), Values);
  return q;
}

std::unique_ptr<TDataSet> TDBServices::OpenQuery(const QString& SQL, const QVariantList& Values)
{
  std::unique_ptr<TDataSet> q = CreateQueryParams(SQL, Values, false);
  q->Open();
  return q;
}

int TDBServices::ExecSQLCommand(const QString& SQL, const QVariantList& Values)
{
  std::unique_ptr<TDataSet> q = CreateQueryParams(SQL, Values, false);
  return ExecSQL(q.get());
}

bool TDBServices::ExistsSQL(const QString& SQL, const QVariantList& Values)
{
  // The temporary query lives until the end of the full expression, so IsEmpty is read before it
  // is destroyed.
  return !OpenQuery(SQL, Values)->IsEmpty();
}

QVariant TDBServices::ExecSQLValor(const QString& SQL, const QVariantList& Values, const QVariant& Default)
{
  std::unique_ptr<TDataSet> q = OpenQuery(SQL, Values);
  // Only the first column of the first row counts. SELECT MAX(X) over an empty table gives one row
  // holding NULL, so that too yields Default.
  if (q->IsEmpty() || q->FieldCount() == 0 || q->Fields(0)->IsNull())
    return Default;
  return q->Fields(0)->Value();
}

void TDBServices::ReopenQuery(TDataSet* DataSet, const QVariantList& Values)
{
  // Closed first, because the new values take effect with the next Open.
  DataSet->Close();
  SetParams(DataSet, Values);
  DataSet->Open();
}

QDateTime TDBServices::GetServerNow()
{
  QString sql;
  switch (GetServerKind()) {
  case skOracle: sql = QStringLiteral("SELECT SYSDATE FROM DUAL"); break;
  case skSQLServer:
  case skSQLite:
  case skPostgreSQL: sql = QStringLiteral("SELECT GETDATE()"); break;
  case skInterBase: sql = QStringLiteral("SELECT CAST(\"NOW\" AS DATE) FROM GPARAMS"); break;
  case skOther: break;
  }
  // A server of kind skOther has no statement, so this machine's clock answers instead.
  if (sql.isEmpty())
    return QDateTime::currentDateTime();
  return OpenQuery(sql, {})->Fields(0)->AsDateTime();
}

QDateTime TDBServices::GetServerDateTime()
{
  QDateTime d = GetServerNow();
  // The time is rebuilt without milliseconds, cut and not rounded: 10:20:30.750 becomes 10:20:30.
  d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
  return d;
}

QDate TDBServices::GetServerDate() { return GetServerNow().date(); }

void TDBServices::GetServerVersionText(QString& Text)
{
  Text.clear();
  switch (GetServerKind()) {
  case skOracle:
    try {
      Text = ExecSQLValor(QStringLiteral("SELECT 'Oracle ' || VERSION FROM V$INSTANCE"), {}, QString()).toString();
    } catch (...) {
      // The second view is tried only when the first query raises, not when it returns nothing. If
      // both raise, the text stays empty and no error reaches the caller.
      try {
        Text =
            ExecSQLValor(QStringLiteral("SELECT 'Oracle ' || VERSION_TEXT FROM SM$VERSION"), {}, QString()).toString();
      } catch (...) {
        Text.clear();
      }
    }
    break;
  case skSQLServer:
    Text = ExecSQLValor(QStringLiteral("SELECT convert(varchar(190), @@VERSION)"), {}, QString()).toString();
    break;
  case skSQLite:
    Text = ExecSQLValor(QStringLiteral("SELECT 'SQLite ' || sqlite_version()"), {}, QString()).toString();
    break;
  case skPostgreSQL: Text = ExecSQLValor(QStringLiteral("SELECT version()"), {}, QString()).toString(); break;
  default: break;
  }
  // Keeps the first line only, since SQL Server's @@VERSION spans several.
  const qsizetype lf = Text.indexOf(u'\n');
  if (lf >= 0)
    Text.truncate(lf);
}

void TDBServices::StartTransaction()
{
  EnsureConnected();
  InternalStartTransaction();
}

void TDBServices::Commit() { InternalCommit(); }
void TDBServices::Rollback() { InternalRollback(); }

// ---------------------------------------------------------------------------
// TCacheDataSet

TCacheDataSet::TCacheDataSet(QObject* Owner) : TClientDataSet(Owner) { ReadOnly = true; }

TCacheDataSet::~TCacheDataSet() = default;

void TCacheDataSet::LoadFrom(TDataSet* Source)
{
  // Read whole through a provider of its own, then stand alone.
  Close();
  // The provider is local to this call, so it must be detached on the failure path as well as on
  // success, or the data set would keep a pointer to a destroyed object.
  TDataSetProvider provider;
  provider.SetDataSet(Source);
  SetProvider(&provider);
  try {
    Open();
  } catch (...) {
    SetProvider(nullptr);
    throw;
  }
  SetProvider(nullptr);
}
