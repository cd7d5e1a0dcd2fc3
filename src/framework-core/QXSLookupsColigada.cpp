/*
 * Keeps one program-wide list of weak pointers to queries. Registering and changing company both
 * drop the entries of destroyed queries before they use the list.
 */
#include "QXSLookupsColigada.h"
#include "db/TParams.h"
#include "db/TQuery.h"

QList<QPointer<TQuery>>& ListaLookupsColigada()
{
  static QList<QPointer<TQuery>> lista;
  return lista;
}

void RegistraLookupColigada(TQuery* Query)
{
  QList<QPointer<TQuery>>& lista = ListaLookupsColigada();
  lista.removeAll(nullptr);
  if (Query && !lista.contains(Query))
    lista.append(Query);
}

void ReabreLookupsColigada(int Coligada)
{
  QList<QPointer<TQuery>>& lista = ListaLookupsColigada();
  lista.removeAll(nullptr);
  // a copy: reading a query again may make or free others
  const QList<QPointer<TQuery>> copia = lista;
  for (const QPointer<TQuery>& q : copia) {
    if (!q)
      continue;
    TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA"));
    if (!p)
      continue;
    const bool aberta = q->Active();
    if (aberta)
      q->Close();
    p->SetAsInteger(Coligada);
    // A query that was closed just keeps the new value for its next opening; company 0 leaves an
    // open one closed.
    if (aberta && Coligada != 0)
      q->Open();
  }
}
