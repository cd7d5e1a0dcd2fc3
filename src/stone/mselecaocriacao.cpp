/*
 * Keeps lot numbers in an in-memory table of one integer column, created empty with the module,
 * and copies them out by walking it, which leaves its cursor at the end.
 */
#include "mselecaocriacao.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

Tdmselecao::Tdmselecao(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmselecao"));
  cdsSelecao = new TClientDataSet(this);
  cdsSelecao->setObjectName(QStringLiteral("cdsSelecao"));
  cdsSelecao->FieldDefs()->Add(QStringLiteral("IDLOTE"), ftInteger, 0);
  cdsSelecao->CreateDataSet();
}

Tdmselecao::~Tdmselecao() { cdsSelecao->Close(); }

QList<int> Tdmselecao::Lotes() const
{
  QList<int> r;
  for (cdsSelecao->First(); !cdsSelecao->Eof(); cdsSelecao->Next())
    r << cdsSelecao->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
  return r;
}
