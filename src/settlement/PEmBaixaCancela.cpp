#include "PEmBaixa.h"
#include "core/Exception.h"

void TfPEmBaixa::CancelaBaixa(int, bool, int, int, const std::function<bool(const QString&)>&, int, const QString&,
                              bool, const QDate&)
{
  throw Exception(QStringLiteral("Cancelamento de baixa não implementado."));
}

void TfPEmBaixa::CancelaExtratosBaixa(bool) {}
