#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QString>

class TDataSet;
class TTMV;

// Small readers shared by the cancellation, deletion and reopening of movements.
bool InvTemTabela(const QString& Tabela);
bool InvTemColuna(const QString& Tabela, const QString& Coluna);
int InvInteiro(TDataSet* D, const char* Nome);
QString InvTexto(TDataSet* D, const char* Nome);
QString InvTextoTipo(const TTMV* T, const char* Nome);
int InvInteiroTipo(const TTMV* T, const char* Nome);

// The movement's status written (a null status keeps it: the row is only locked) and, with
// ComData, its cancellation date: one statement for all of them.
void InvGravaStatus(int Coligada, int IdMov, const QString& Status, bool ComData = false,
                    const QDateTime& Data = QDateTime());
