#pragma once
#include <QtCore/QList>

class TQuery;

// The statements of closed queries of one database about to be opened, in this order, run
// together ahead where the backend can (TSqlBackend::ReadAhead): each Open that follows, with
// nothing run in between, takes its rows from there.
void ReadAhead(const QList<TQuery*>& Queries);
