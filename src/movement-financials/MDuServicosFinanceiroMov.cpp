/*
 * Three independent helpers: one steps a date to a working day, one asks the database whether
 * movements span several customers or suppliers, and one renumbers an item dataset in place.
 */
#include "MDuServicosFinanceiroMov.h"
#include "PEuParam.h"
#include "MDuCPG.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <QtCore/QStringList>

QDate AjustaDataPrevisaoBaixa(int PagRec, const TCacheFeriado* Feriados, const QDate& Data)
{
  const int regra =
      PagRec == 2 ? ParametrosPecuno()->AceitaPrevFimSemPagar : ParametrosPecuno()->AceitaPrevFimSemReceber;
  // Rule 1 walks forward and rule 2 backward, a day at a time; with another rule or an invalid
  // date it stays as given.
  if (!Data.isValid() || (regra != 1 && regra != 2))
    return Data;
  QDate d = Data;
  while (!TCacheFeriado::EhDiaUtil(Feriados, d))
    d = d.addDays(regra == 1 ? 1 : -1);
  return d;
}

bool MovimentosComVariosCfo(const QList<int>& IdMovs)
{
  if (IdMovs.isEmpty())
    return false;
  QStringList marcas;
  QVariantList valores{QXSApplication()->GetCodColigada()};
  for (int id : IdMovs) {
    // The company is already value 1, so the first movement gets marker :2.
    valores << id;
    marcas << QStringLiteral(":%1").arg(valores.size());
  }
  const auto q = OpenSQLQuery(QStringLiteral("SELECT DISTINCT CODCOLCFO, CODCFO FROM TMOV WHERE CODCOLIGADA = :1 AND "
                                             "CODCFO IS NOT NULL AND IDMOV IN (%1)")
                                  .arg(marcas.join(u',')),
                              valores);
  QSet<QString> pares;
  // The separator keeps pairs apart: company 1 with code 23 and company 12 with code 3 would
  // otherwise both read 123.
  for (; !q->Eof(); q->Next())
    pares.insert(q->FieldByName(QStringLiteral("CODCOLCFO"))->AsString() + QChar(1) +
                 q->FieldByName(QStringLiteral("CODCFO"))->AsString());
  return pares.size() > 1;
}

int RenumeraNumeroSequencial(TDataSet* Itens)
{
  int n = 1;
  for (Itens->First(); !Itens->Eof(); Itens->Next(), ++n) {
    TField* f = Itens->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"));
    if (!f->IsNull() && f->AsInteger() == n)
      continue;
    Itens->Edit();
    f->SetAsInteger(n);
    Itens->Post();
  }
  return n;
}
