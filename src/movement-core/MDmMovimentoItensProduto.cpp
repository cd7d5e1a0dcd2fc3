// The items of the movement data module read with their product's codes and description.
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

void TdmMovimento::LigaItensProduto()
{
  auto* itens = static_cast<TQXSQuery*>(TItmMov());
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // the product registry may not be in this database yet: the items then read TITMMOV alone
  if (!dynamic_cast<TMovimentoServ*>(Servico()) || !ExisteTabela(db, QStringLiteral("TPRD")))
    return;
  // the product columns the item text adds stay as designed fields do
  std::unique_ptr<TQXSQuery> colunas = OpenSQLQuery(
      QStringLiteral("SELECT NOMEFANTASIA AS DESCPRD, CODIGOPRD, CODIGOAUXILIAR, CODIGOREDUZIDO, NUMNOFABRIC, CODFAB, "
                     "CODTBORCAMENTO AS CODTBORCAMENTOPRD FROM TPRD WHERE 1 = 0"),
      {});
  for (int i = 0; i < colunas->FieldCount(); ++i) {
    const TField* c = colunas->Fields(i);
    const QString nome = c->FieldName.toUpper();
    if (itens->FindField(nome))
      continue;
    TField* f = CreateFieldOfType(ftString, itens);
    f->FieldName = nome;
    f->setObjectName(nome);
    f->Size = c->Size > 0 ? c->Size : 100;
    f->SetDataSet(itens);
  }
  const TDataSetNotifyEvent liga = itens->BeforeOpen;
  itens->BeforeOpen = [this, liga](TDataSet* D) {
    // the order in place (the designed one or a title's) stays
    auto* q = static_cast<TQXSQuery*>(D);
    QString ordem;
    GetSQLOrderBy(q, ordem);
    q->SetSQLText(static_cast<TMovimentoServ*>(Servico())->SQLItens(ordem));
    if (liga)
      liga(D);
  };
}
