/*
 * Marks the database session with the name of the process that writes through it, by a means that
 * depends on the database kind. LogProcess and LogProcessADO run the same steps on two connection
 * layers: take the default connection, find its kind, let LogProcessAction pick the means, then
 * send the mark. WriteZLogProcessos is shared by both through the exec function they hand it.
 */
#include "QXSLogAuditoria.h"
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSTerminal.h"
#include "db/TParams.h"

namespace {

// The false makes the setting last for the whole session instead of the current transaction. As a
// SELECT it returns a row, so it is run through the value-reading calls.
const QString kApplicationName = QStringLiteral("SELECT set_config('application_name', :1, false)");

}  // namespace

// ServerVersion matters for dkMSSQL alone; the callers leave it empty for the other kinds.
TLogProcessAction LogProcessAction(TDatabaseKind Kind, const QString& ServerVersion)
{
  switch (Kind) {
  case dkSQLite: return lpaNone;
  case dkPostgreSQL: return lpaApplicationName;
  case dkMSSQL:
    return ServerVersion.startsWith(QLatin1String("Microsoft SQL Server  7.00"), Qt::CaseInsensitive) ? lpaZLogProcessos
                                                                                                      : lpaContextInfo;
  case dkODBC: return lpaContextInfo;
  default: return lpaClientInfo;
  }
}

QString LogWorkstationName()
{
  QString name;
  try {
    // A failed lookup of the client name counts as no name, so the computer's own name is used.
    name = GetClientHostName();
  } catch (...) {
    name.clear();
  }
  return name.isEmpty() ? GetComputerName() : name;
}

void WriteZLogProcessos(const std::function<int(const QString&, const QVariantList&)>& Exec, const QString& Detail1,
                        const QString& Detail2, const QString& UserName)
{
  const QString computer = LogWorkstationName();
  // Deleting first keeps one row per workstation, however often it is marked.
  Exec(QStringLiteral("DELETE FROM ZLOGPROCESSOS WHERE COMPUTERNAME=:1"), {computer});
  // Both details are filled in one pass, so a "%1" inside Detail1 stays as it is. The joined text
  // is cut to 100 characters.
  Exec(QStringLiteral("INSERT INTO ZLOGPROCESSOS (COMPUTERNAME,PROCESSO,USERNAME) VALUES (:1,:2,:3)"),
       {computer, QStringLiteral("%1; %2").arg(Detail1, Detail2).left(100), UserName});
}

void TLogAuditoria::LogProcess(const QString& Process, const QString& Detail1, const QString& Detail2)
{
  TDatabase* db = DefaultConnection();
  if (!db)
    return;
  const TDatabaseKind kind = GetDatabaseKind(db);
  QString version;
  if (kind == dkMSSQL)
    GetServerVersionText(db, version);
  auto exec = [db](const QString& Sql, const QVariantList& Values) { return ExecSQLCommandDB(db, Sql, Values); };
  switch (LogProcessAction(kind, version)) {
  case lpaNone: return;
  case lpaZLogProcessos: WriteZLogProcessos(exec, Detail1, Detail2, PlenorbQX()->CodUsuario); return;
  case lpaContextInfo:
    // CONTEXT_INFO holds binary data, so the name is sent as Latin-1 bytes in a blob value.
    exec(QStringLiteral("SET CONTEXT_INFO :p1"), {MakeBlobVariant(Process.toLatin1(), ftBlob)});
    return;
  case lpaApplicationName: ExecSQLValorDB(db, kApplicationName, {Process}, QVariant()); return;
  case lpaClientInfo: {
    TQXSStoredProc proc;
    proc.DatabaseName = db->DatabaseName;
    proc.StoredProcName = QStringLiteral("DBMS_APPLICATION_INFO.SET_CLIENT_INFO");
    proc.Params()->CreateParam(ftString, QStringLiteral("1"), ptInput)->SetAsString(Process);
    proc.ExecProc();
    return;
  }
  }
}

void TLogAuditoria::LogProcessADO(const QString& Process, const QString& Detail1, const QString& Detail2)
{
  TQXSADOConnection* c = DefaultADOConnection();
  if (!c)
    return;
  const TDatabaseKind kind = GetADODatabaseKind(c);
  const QString version = kind == dkMSSQL ? ServerVersionADO(c) : QString();
  auto exec = [c](const QString& Sql, const QVariantList& Values) { return ExecSQLCommandADO(Sql, Values, c); };
  switch (LogProcessAction(kind, version)) {
  case lpaNone: return;
  case lpaZLogProcessos: WriteZLogProcessos(exec, Detail1, Detail2, PlenorbQX()->CodUsuario); return;
  case lpaContextInfo:
    exec(QStringLiteral("SET CONTEXT_INFO :p1"), {MakeBlobVariant(Process.toLatin1(), ftBlob)});
    return;
  case lpaApplicationName: ExecSQLValorADO(kApplicationName, {Process}, QVariant(), c); return;
  case lpaClientInfo: {
    TQXSADOStoredProc proc(c);
    proc.StoredProcName = QStringLiteral("DBMS_APPLICATION_INFO.SET_CLIENT_INFO");
    proc.Params()->CreateParam(ftString, QStringLiteral("1"), ptInput)->SetAsString(Process);
    proc.ExecProc();
    return;
  }
  }
}
