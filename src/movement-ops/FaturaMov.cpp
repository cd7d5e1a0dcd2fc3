#include "FaturaMov.h"
#include "InsMov.h"
#include "MDClasses.h"
#include "MDuMovContexto.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "db/TDataSet.h"

namespace {

std::unique_ptr<TQXSQuery> NovaConsulta()
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = DefaultDatabaseName;
  return q;
}

}  // namespace

TFaturaMov::TFaturaMov()
    : FQPedidos(NovaConsulta()), FQItens(NovaConsulta()), FQLotes(NovaConsulta()), FQRatCCuItens(NovaConsulta()),
      FQRatDepItens(NovaConsulta()), FQTributos(NovaConsulta()), FQRatCCuMov(NovaConsulta()),
      FQRatDepMov(NovaConsulta()), FQHistoricoMov(NovaConsulta()), FQHistoricoItem(NovaConsulta()),
      FSelecao(std::make_unique<TSelectionList>()), FGerados(std::make_unique<TSelectionList>()),
      FInsMov(std::make_unique<TInsMov>(true))
{}

TFaturaMov::~TFaturaMov() = default;

void TFaturaMov::Fatura(TSelectionList*, const QString&) {}

void TFaturaMov::FaturaTransferencia(TSelectionList*, const QString&) {}
