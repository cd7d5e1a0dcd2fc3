/*
 * Turns a failed libpq result, or the connection's last error, into an EDBEngineError. Error
 * gathers state and message, EngineCode picks the engine code from the state, and a broken
 * connection overrides that choice.
 */
#include "PgErrors.h"
#include "core/Exception.h"
#include "db/SqlSupport.h"
#include <libpq-fe.h>

int TPgErrors::EngineCode(const QString& SqlState)
{
  if (SqlState == u"23505")
    return DbiErr::KeyViol;
  if (SqlState == u"23503")
    return DbiErr::ForeignKey;
  if (SqlState == u"23502")
    return DbiErr::RequiredErr;
  if (SqlState == u"23514")
    return DbiErr::CheckViol;
  if (SqlState == u"55P03")
    return DbiErr::Locked;
  if (SqlState == u"40001" || SqlState == u"40P01")
    return DbiErr::RecChanged;
  // Class 57 is matched by single states because it also holds 57014, a cancelled query, which
  // leaves the connection usable.
  if (SqlState.startsWith(u"08") || SqlState == u"57P01" || SqlState == u"57P02" || SqlState == u"57P03")
    return DbiErr::NetworkInit;
  // An empty state ends here too, as when there was no result to read.
  return DbiErr::GeneralSQL;
}

EDBEngineError TPgErrors::Error(PGconn* Conn, const PGresult* Result, const QString& Statement)
{
  QString state, message;
  if (Result) {
    // A field the server did not send comes back null and becomes an empty string, so isEmpty is
    // test enough.
    state = QString::fromLatin1(PQresultErrorField(Result, PG_DIAG_SQLSTATE));
    message = QString::fromUtf8(PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY));
    const QString detail = QString::fromUtf8(PQresultErrorField(Result, PG_DIAG_MESSAGE_DETAIL));
    if (!detail.isEmpty())
      message += u'\n' + detail;
    if (message.isEmpty())
      message = QString::fromUtf8(PQresultErrorMessage(Result));
    // the violated key as the schema names it (the server folds unquoted names to lower
    // case); the names the server makes up for unnamed keys are left out, as SQLite has none
    const QString restricao = QString::fromUtf8(PQresultErrorField(Result, PG_DIAG_CONSTRAINT_NAME));
    // "orders_pkey" is left out, while "uq_email" is shown as UQ_EMAIL.
    const bool inventada = restricao.endsWith(u"_pkey") || restricao.endsWith(u"_key") || restricao.endsWith(u"_fkey");
    if (!restricao.isEmpty() && !inventada && (state == u"23505" || state == u"23503"))
      message += QStringLiteral("\nRestrição: ") + restricao.toUpper();
  }
  if (message.isEmpty())
    message = QString::fromUtf8(PQerrorMessage(Conn));
  int code = EngineCode(state);
  if (PQstatus(Conn) == CONNECTION_BAD)
    code = DbiErr::NetworkInit;
  return QxStatementError(code, QxSqlStateNumber(state), state, message, Statement);
}
