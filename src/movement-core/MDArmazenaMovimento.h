#pragma once
#include <QtCore/QString>

// The movement store: takes a movement request ("MovMovimento"), checks it and stores the
// whole movement with its relations in one transaction. It answers the two form names of
// the hosted layer under "Trivax.Ws" and leaves its outcome in the result file.

// Name of the result file of the save request of this session and user.
QString ArquivoRetornoMovimento(const QString& CodUsuario);

// Stores the movement of the request on the session's database. The outcome is the stored
// IDMOV as text (at most 11 characters) or, when the movement is refused, the reason
// (always longer than 11 characters); nothing of a refused movement is written.
QString ArmazenaMovimento(const QString& Requisicao, const QString& CodUsuario);

// Registers the store under the two form names.
void RegistraArmazenamentoMovimento();
