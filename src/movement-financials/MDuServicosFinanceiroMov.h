#pragma once
#include <QtCore/QDate>
#include <QtCore/QList>

class TCacheFeriado;
class TDataSet;

// The expected-settlement date moved off non-working days by the rule of payables (2) or
// receivables.
QDate AjustaDataPrevisaoBaixa(int PagRec, const TCacheFeriado* Feriados, const QDate& Data);
// True when the movements name more than one customer/supplier among those they fill.
bool MovimentosComVariosCfo(const QList<int>& IdMovs);
// Numbers the items 1, 2, 3... in their order, writing only those that differ; the next number.
int RenumeraNumeroSequencial(TDataSet* Itens);
