#pragma once
#include <QtCore/QString>

// Creates the entry of an entry request (root "NewDataSet", one "FLAN") through the entry
// module in one transaction (or inside the caller's). The outcome is "1;" followed by the
// new entry's IDLAN, or the refusal; nothing of a refused entry is written.
QString IncluiLancamentoWs(const QString& Requisicao);
// The new entry's IDLAN of an outcome of IncluiLancamentoWs; 0 when it is a refusal.
int IdLanInclusaoWs(const QString& Resultado);
// The hosted entry form "Trivax.Ws.frmFinInclusao": the request's outcome goes to
// "retfinlaninc.xml".
void RegistraInclusaoLanWs();
