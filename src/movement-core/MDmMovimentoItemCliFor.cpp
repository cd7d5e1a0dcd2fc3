// The movement data module: the lock on changing an item, the customer/supplier's code of
// the item's product, and the equipment history kept only where its table is.
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

QVariant IcfValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->Value() : QVariant();
}

bool IcfTabela(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db && ExisteTabela(db, QLatin1String(Tabela));
}

}  // namespace

void TdmMovimento::AntesEditarItem()
{
  auto* servico = dynamic_cast<TMovimentoServ*>(FServico.get());
  if (!servico)
    return;
  servico->VerificaItemAtualEmCotacao();
  VerificaItemProducao();
}

void TdmMovimento::CodigoProdutoCliFor(QString& Campo) const
{
  Campo.clear();
  const TDataSet* cab = TMov();
  const TDataSet* itens = TItmMov();
  if (!cab->Active() || !itens->Active())
    return;
  const QVariant idPrd = IcfValor(itens, "IDPRD");
  const QVariant codColCfo = IcfValor(cab, "CODCOLCFO");
  const QVariant codCfo = IcfValor(cab, "CODCFO");
  if (idPrd.isNull() || codColCfo.isNull() || codCfo.toString().trimmed().isEmpty() || !IcfTabela("TPRDCFO"))
    return;
  Campo = ExecSQLValor(QStringLiteral("SELECT CODNOFORN FROM TPRDCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = :2 "
                                      "AND CODCOLCFO = :3 AND CODCFO = :4"),
                       {GetCodColigada(), idPrd, codColCfo, codCfo}, QString())
              .toString();
}

void TdmMovimento::LigaHistoricoEPI()
{
  // the equipment history is kept by the human-resources module: without its table the
  // dataset is never opened
  if (auto* historico = qobject_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("VHistEPI")));
      historico && !IcfTabela("VHISTMOVEPI"))
    historico->SetSQLText(QString());
}
