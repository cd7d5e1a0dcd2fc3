#pragma once
#include <QtCore/QString>

// Copies the optional table of link kind Tipo (200 to 204) from company De into company
// Para: the row Codigo, or every row of De when Todos. Each row goes with its accounting
// links and their apportionment, all or nothing; with Sobrepoe an existing row is
// overwritten and its old links and apportionment replaced, else it is left as it is.
// Failures are written to the log "CopiaTb<n>.txt" of the program folder, which is shown
// when there was one. Answers the number of failures.
int CopiaTabelaOpcional(int Tipo, int De, int Para, bool Todos, bool Sobrepoe, const QString& Codigo);
// The log file of a copy of table Numero.
QString ArquivoCopiaTabelaOpcional(int Numero);
