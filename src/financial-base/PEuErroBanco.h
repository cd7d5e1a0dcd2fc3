#pragma once
#include <QtCore/QString>

class TDataSet;

// Turns a database error of the cash accounts (205), entries (208) or customers/suppliers
// (211) into the user's message, by the constraint name the error names: a sentence for
// duplicate keys, else the table and the thing whose code is wrong followed by the
// server's text. For those tables it always raises; other codes return.
void TrataErroBanco(const QString& Mensagem, int Tabela, TDataSet* DataSet);
inline void TraduzErroRestricaoCfo(const QString& Mensagem, int Tabela, TDataSet* DataSet)
{
  TrataErroBanco(Mensagem, Tabela, DataSet);
}
