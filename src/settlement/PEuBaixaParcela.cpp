#include "PEuBaixa.h"
#include "core/Exception.h"

bool TBaixa::PreparaParcelaBaixaParcial(TDataSet*, int)
{
  throw Exception(QStringLiteral("Parcela de baixa parcial não implementada."));
}

bool TBaixa::GeraExtratoParcela() { return false; }
