#pragma once
#include <QtCore/QString>

class TSelectionList;

// The billing and deletion requests of the movement data module: the module-wide
// selection of the movement list, the order type being billed and the invoice the last
// billing created; and the native deletion of a movement that answers the deletion form.

// The movements selected in the movement list, as IDMOV texts in selection order.
TSelectionList& SelecaoMovimentos();
// The type code of the orders being billed (set by the list's billing command).
extern QString CodTmvOrigemFat;
// The IDMOV of the invoice that the last billing request created.
extern int IdMovFaturado;

// Result files of this session and user: the billing form's outcome, and the reason a
// deletion was refused.
QString ArquivoRetornoFaturamento(const QString& CodUsuario);
QString ArquivoRetornoExclusao(const QString& CodUsuario);

// The deletion request of one movement.
QString RequisicaoExclusaoMovimento(int CodColigada, const QString& CodUsuario, const QString& IdMov);

// Deletes the movement of a deletion request with every row that belongs to it, its
// relations and its boxes, in one transaction, after the user's right to delete it. The
// answer is empty when the movement is gone (or never existed) and the reason otherwise;
// nothing of a refused movement changes. Database errors pass to the caller.
QString ExcluiMovimento(const QString& Requisicao);

// Frees the pieces of the movement's boxes and deletes its boxes.
void LiberaCaixasMovimento(int CodColigada, int IdMov);

// Registers the deletion under the deletion form's name.
void RegistraExclusaoMovimento();
