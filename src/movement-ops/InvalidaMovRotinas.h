#pragma once
#include <QtCore/QString>

class TDataSet;
class TTMV;

// Small readers shared by the cancellation, deletion and reopening of movements.
bool InvTemTabela(const QString& Tabela);
// Within an operation a table is asked about once. Before the operation's own transaction
// the tables its steps touch are asked about, so that inside it no probe needs a savepoint.
void InvConheceTabelas(const QString& Operacao);
bool InvTemColuna(const QString& Tabela, const QString& Coluna);
int InvInteiro(TDataSet* D, const char* Nome);
QString InvTexto(TDataSet* D, const char* Nome);
QString InvTextoTipo(const TTMV* T, const char* Nome);
int InvInteiroTipo(const TTMV* T, const char* Nome);
