#include "PEuBaixa.h"

void TBaixa::AjustaVlrRepasse(QStringList&) {}

void TBaixa::PreparaLancamentoRepasse() {}

QDate TBaixa::DataVencimentoRepasse(TDataSet*, const QDate&, const QDate& DataVencimento) { return DataVencimento; }
