#pragma once
#include <QtCore/QString>

// The movement store: takes a movement request ("MovMovimento"), checks it and stores the
// whole movement with its relations in one transaction. It answers the two form names of
// the hosted layer under "Trivax.Ws" and leaves its outcome in the result file.

// Path of the result file of the save request of this session and user, in the
// installation's temporary folder.
QString ArquivoRetornoMovimento(const QString& CodUsuario);

// Stores the movement of the request on the session's database. The outcome is the stored
// IDMOV as text (digits only) or, when the movement is refused, the reason (always longer
// than 11 characters); nothing of a refused movement is written, also inside a caller's
// transaction. The request acts on the session's company only. On an edit the rows are
// updated in place by their keys, in the columns the request carries; the rows it no
// longer carries are deleted. A new movement whose integration id is stored already is
// that movement, edited.
QString ArmazenaMovimento(const QString& Requisicao, const QString& CodUsuario);

// Registers the store under the two form names.
void RegistraArmazenamentoMovimento();
