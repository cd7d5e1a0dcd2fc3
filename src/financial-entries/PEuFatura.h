#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>

class TDataSet;
class TSelectionList;

// Invoices (FFAT): billing check of an entry, cancellation and deletion of an invoice, and
// the settled value and status that follow the settlements of its instalments. Everything
// runs in the session's company.

// Raises the first rule that forbids billing the entry the dataset is positioned on.
void ValidaFaturamentoLancamento(TDataSet* Lancamento);
// The same, told whether the entry is linked (relation 2 or 22 on either side).
void ValidaFaturamentoLancamento(TDataSet* Lancamento, bool Vinculado);
// Raises when the invoice may not be cancelled.
void ValidaCancelamentoFatura(int IdFat);
// Cancels the instalments and the invoice and releases the billed entries, in the open
// transaction or, when none is open, in one of its own.
void CancelaFatura(int IdFat, bool TransacaoPropria);
// CancelaFatura for the IDFAT of the dataset's row; nothing for an empty dataset.
void CancelaFaturaDataSet(TDataSet* Faturas, bool TransacaoPropria);
// Deletes each invoice of the list (IDFAT texts), which must be cancelled.
void ExcluiFaturas(TSelectionList* Lista, bool TransacaoPropria);
void ExcluiFatura(int IdFat);
// Adds (Modo 1) or subtracts (Modo 0) a settlement of the instalment of the dataset to the
// settled value of its invoice and recomputes the invoice's status. Valor 0 or less: the
// instalment's VALORORIGINAL.
void AtualizaFaturaPelaBaixa(TDataSet* Lancamento, int Modo, const QDate& Data, Currency Valor);
// The status of an invoice with these values: 0 open, 1 settled, 3 partly settled.
int StatusFaturaPorValores(Currency ValorBaixado, Currency ValorOriginal);
