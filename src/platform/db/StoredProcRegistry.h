#pragma once
#include "TDatabase.h"
#include <functional>

// Stored procedures run as C++ routines registered under the procedure's name; a statement
// "EXEC [schema.]NAME args" handed to a TDatabase runs the routine on that database (its
// connection and transaction). Params hold the call's arguments in order; a routine may
// change them to give output values.
using TStoredProcRoutine = std::function<void(TDatabase&, const QString& Name, QList<TSqlValue>& Params)>;

// Names compare without case and without a schema prefix ("DBO.SP_X" is "SP_X").
// Registering a name again replaces its routine; an empty routine removes it.
void RegisterStoredProc(const QString& Name, TStoredProcRoutine Routine);
TStoredProcRoutine FindStoredProc(const QString& Name);
// The registry's form of a procedure name ("dbo.sp_x" → "SP_X").
QString StoredProcKey(const QString& Name);

// Reads "EXEC[UTE] [schema.]NAME a, b" or "EXEC NAME(a, b)": "?" arguments take Values in
// order, literals and NULL their own value, "@P = x" the value x. False when Sql is not
// such a call.
bool ParseExecStatement(const QString& Sql, const QList<TSqlValue>& Values, QString& Name, QList<TSqlValue>& Params);
