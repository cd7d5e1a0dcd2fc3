// The available serial numbers of the movement data module: read for the current item,
// with the batch number of each when batches and serial numbers go together.
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TParams.h"
#include "db/TQuery.h"

void TdmMovimento::LigaNumSerieDisponiveis()
{
  auto* servico = dynamic_cast<TMovimentoServ*>(Servico());
  auto* disponiveis = static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TNumSerieDisp")));
  if (!servico || !disponiveis)
    return;
  // the available batches of the item's product are read by the service's text as well
  if (auto* lotes = static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TLotePrd"))))
    lotes->BeforeOpen = [servico](TDataSet* D) {
      auto* q = static_cast<TQXSQuery*>(D);
      QVariantMap valores;
      q->SetSQLText(servico->SQLLotesDisponiveis(QString(), valores));
      q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(servico->GetCodColigada());
      q->Params()->ParamByName(QStringLiteral("CODTMV"))->SetValue(servico->GetCodTmv());
      for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q->Params()->ParamByName(it.key())->SetValue(it.value());
    };
  disponiveis->BeforeOpen = [servico](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    QVariantMap valores;
    q->SetSQLText(servico->SQLNumSerieDisponiveis(valores));
    q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(servico->GetCodColigada());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
      q->Params()->ParamByName(it.key())->SetValue(it.value());
  };
  // moving to another item lists the numbers of its product, branch and location
  TDataSet* itens = TItmMov();
  const TDataSetNotifyEvent rolar = itens->AfterScroll;
  itens->AfterScroll = [servico, disponiveis, rolar](TDataSet* D) {
    if (rolar)
      rolar(D);
    if (disponiveis->Active())
      servico->ReabreNumSerieDisponiveis();
  };
}
