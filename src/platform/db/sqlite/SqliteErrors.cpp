#include "SqliteErrors.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include <sqlite3.h>

int TSqliteErrors::EngineCode(int ExtendedCode)
{
  switch (ExtendedCode) {
  case SQLITE_CONSTRAINT_UNIQUE:
  case SQLITE_CONSTRAINT_PRIMARYKEY: return DbiErr::KeyViol;
  case SQLITE_CONSTRAINT_FOREIGNKEY: return DbiErr::ForeignKey;
  case SQLITE_CONSTRAINT_NOTNULL: return DbiErr::RequiredErr;
  case SQLITE_CONSTRAINT_CHECK: return DbiErr::CheckViol;
  default: break;
  }
  switch (ExtendedCode & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED: return DbiErr::Locked;
  default: return DbiErr::GeneralSQL;
  }
}

EDBEngineError TSqliteErrors::Error(int ExtendedCode, const QString& Message, const QString& Statement)
{
  return QxStatementError(EngineCode(ExtendedCode), ExtendedCode, QString(), Message, Statement);
}

EDBEngineError TSqliteErrors::Error(sqlite3* Db, const QString& Statement)
{
  return Error(sqlite3_extended_errcode(Db), QString::fromUtf8(sqlite3_errmsg(Db)), Statement);
}
