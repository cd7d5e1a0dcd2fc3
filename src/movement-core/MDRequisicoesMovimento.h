#pragma once
#include <QtCore/QString>

class TSelectionList;

// The billing and deletion requests of the movement data module: the module-wide
// selection of the movement list, the order type being billed and the invoice the last
// billing created. The deletion form that answers the requests is registered by the
// movement operations.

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

// Frees the pieces of the movement's boxes and deletes its boxes.
void LiberaCaixasMovimento(int CodColigada, int IdMov);
