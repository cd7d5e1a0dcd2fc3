#pragma once
#include "core/Currency.h"
#include <QtCore/QString>

class TDataSet;

// Services on the datasets of a movement: spreading a total over records and the defaults
// of complementary fields.

// Sets Campo of every record to NovoTotal x Campo / TotalAntigo (0 when TotalAntigo is not
// positive), rounded to the value decimals when Arredonda is set; the last record takes
// what the others left. Each record is edited and posted; when a post fails, every record
// gets its old value back and the error goes on.
void RateiaValorRegistros(TDataSet* DataSet, const QString& Campo, bool Arredonda, Currency TotalAntigo,
                          Currency NovoTotal);
// Spreads Total over the records when the column does not sum to it.
void AjustaTotalCampo(TDataSet* DataSet, const QString& Campo, bool Arredonda, Currency Total);
void AjustaTotalValorOriginal(TDataSet* DataSet, Currency Total);
// Whether one of the columns (";"-separated) of the table has a default value for
// application "T" in the company.
bool ExisteDefaultCamposCompl(int CodColigada, const QString& Tabela, const QString& Colunas);
