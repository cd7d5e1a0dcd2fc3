/*
 * Settles the open financial entries of one movement that fall due on their issue date. The
 * entries are first filtered into a list of identifiers, the query is closed, and one settlement
 * object then works through the list. The application's base date is the server's day throughout.
 */
#include "MDBaixaLancamentos.h"
#include "MDGeraFinanceiro.h"
#include "PEuBxLan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QScopeGuard>
#include <memory>

namespace {

// The return kind of a document type; empty when the type has no row.
QString BxTipoDocumento(int CodColigada, const QString& CodTdo)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND CODTDO=:2 "),
                   {CodColigada, CodTdo});
  // A type without a row gives an empty text, which differs from "4", so its entry is still
  // settled.
  return q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
}

}  // namespace

void BaixaLancamentosMovimento(int IdMov)
{
  TQXSApplication* app = QXSApplication();
  const QDate dataAnterior = app->GetDataBase();
  // The guard exists before the date changes, so an exception from any later step also restores
  // it.
  const auto restaura = qScopeGuard([app, dataAnterior] { app->SetDataBase(dataAnterior); });
  app->SetDataBase(GetServerDateTime().date());
  TBxLan bx;
  const int coligada = app->GetCodColigada();
  auto lan = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA =:CODCOLIGADA AND  IDMOV "
                                         "=:IDMOV AND (NFOUDUP=:1 OR NFOUDUP=:2)"),
                          {coligada, IdMov, 0, 2});
  // the identifiers first: each settlement writes the rows the query reads
  QList<int> aBaixar;
  for (lan->First(); !lan->Eof(); lan->Next()) {
    // Only the day counts: 08:00 and 17:00 on one date are equal.
    if (lan->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime().date() !=
        lan->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date())
      continue;
    if (lan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() == 1)
      continue;
    if (BxTipoDocumento(coligada, lan->FieldByName(QStringLiteral("CODTDO"))->AsString()) == QLatin1String("4"))
      continue;
    aBaixar << lan->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  }
  lan->Close();
  // An exception from one settlement ends the loop, leaving the later entries unsettled.
  for (int idLan : aBaixar) {
    bx.Dados()->AjustaDataDiaUtil = true;
    bx.Baixar(idLan);
  }
}

// The leading :: selects the free function; without it the method would call itself.
void financeiromov::TFinanceiro::BaixaLancamentosMovimento(int IdMov) { ::BaixaLancamentosMovimento(IdMov); }
