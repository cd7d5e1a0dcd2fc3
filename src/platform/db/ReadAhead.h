#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TDatabase;
class TQuery;
struct TSqlValue;

// The statements of closed queries of one database about to be opened, in this order, run
// together ahead where the backend can (TSqlBackend::ReadAhead): each Open that follows, with
// nothing run in between, takes its rows from there.
void ReadAhead(const QList<TQuery*>& Queries);

// As ReadAhead, the queries' statements after one of Db that the caller opens next, before
// anything else runs (a write that gives back rows may be it).
void ReadAheadAfter(TDatabase* Db, const QString& Sql, const QList<TSqlValue>& Values, const QList<TQuery*>& Queries);
