#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <functional>

class TQuery;

// Posts a movement's active lines (ZMOVCONT, ZMOVRAT) into its accounting batch: entries
// ZLCTLOTE, apportionments CRATEIOLC, the batch's total and final date; returns the total
// of the debit values posted. Runs in the caller's transaction.
Currency ContabilizaMovimento(int CodColigada, int IdMov, bool PorTotal, bool SegundoNumero, bool AtualizaLote,
                              QString& CodDiario, QString& SeqDiario);
// Refuses a date on or before the closing date or outside the accounting period.
void VerificaPeriodoContabil(const QDate& Data);
// Refuses a blank history as the accounting parameters require.
void VerificaHistoricoContabil(const QString& CodHistP, const QString& Complemento);
// The value in the second currency (0 when it is not kept); nature 1 debit, 2 credit.
Currency ConverteValorMoedaConta(int CodColConta, const QString& CodConta, int Natureza, const QDate& Data,
                                 Currency Valor);
// Runs the plug-in command of an entry's insert, then the insert.
void ExecutaInsercaoContabil(TQuery* Query);
// Posts the movement, then stores its journal in the header (Portuguese installations).
Currency ContabilizaMovGravaDiario(int CodColigada, int IdMov, bool PorTotal, bool SegundoNumero, bool AtualizaLote);
