#pragma once
#include <QtCore/QString>

class TDatabase;

// A count that grows with every statement that may have changed data, on any database of the
// process: each TDatabase::Execute, each cursor of a statement other than a SELECT (procedures
// among them), each commit and rollback. A cache of rows read keeps the count it read under
// and reads again once the count has moved; changes made by other programs are not counted.
quint64 DbWriteCount();
// One write that may have changed any table (a commit, a rollback).
void CountDbWrite();
// CountDbWrite for the statement Sql (as the caller wrote it), which also counts it for the
// tables it may have changed: an INSERT, UPDATE or DELETE for each table whose name its text
// holds, any other statement for every table.
void CountDbWrite(const QString& Sql);
// The writes counted for Table (a name in upper case) since the first time it was asked for: a
// kept read of that table alone reads again once it has moved. Commits, rollbacks and
// statements of another kind count for every table; writes by other programs are not counted.
quint64 TableWriteCount(const QString& Table);
// The statement only reads: it begins with SELECT (after blanks and opening parentheses).
bool StatementReadsOnly(const QString& Sql);
// Which transaction of the database is open: a new number for each one it starts (on any
// database of the process), 0 without one. Rows a caller wrote under the same number are
// not yet seen by other connections.
quint64 TransactionNumber(const TDatabase* Database);
