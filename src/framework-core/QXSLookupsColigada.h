#pragma once
#include <QtCore/QList>
#include <QtCore/QPointer>

class TQuery;

// The company-bound lookup queries: lookup data modules add their company-dependent
// queries here, and every company change gives them the new company as their
// :CODCOLIGADA and reads again those that are open. A query destroyed leaves the list by
// itself.
QList<QPointer<TQuery>>& ListaLookupsColigada();
// Adds a query to the list once.
void RegistraLookupColigada(TQuery* Query);
// What a company change does to the listed queries.
void ReabreLookupsColigada(int Coligada);
