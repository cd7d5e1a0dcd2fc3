#pragma once
#include <QtCore/QString>

class TdmMovimento;

// The billing service behind the billing form of the hosted layer: takes the billing request
// of the selected orders and, in one transaction, stores the invoice under edit in the
// movement data module as the movement store stores a movement, relates it to every order
// ("P", one process) and its items to the order items they bill (with the quantity taken
// from each), lowers each order item's quantity to receive by what was billed and sets the
// order's status: "F" when nothing remains to receive, else "A". An invoice item bills its
// own order item first and then the other selected orders' items of its product. A refusal
// (an item beyond what its orders have to receive, a request of another company, a refused
// store) writes nothing.

// The outcome: the IDMOV of the invoice (digits only), or the reason of the refusal (always
// longer than 11 characters).
QString FaturaPedidos(const QString& Requisicao, TdmMovimento* Modulo, const QString& CodUsuario);

// Registers the service under the billing form's name.
void RegistraFaturamentoPedidos();
