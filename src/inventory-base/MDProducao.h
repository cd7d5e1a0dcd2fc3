#pragma once
#include <QtCore/QString>

// What the module reads of the production module.

// True when the production parameters of the company reserve materials (15) or orders (16).
bool ProducaoUsaReserva(int CodColigada);
// The status description of the production-order item of a movement item; "Indefinido"
// when the item has no order or the status no description.
QString StatusProducaoItem(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd);
// "À PROGRAMAR", "PROGRAMADO", "PARCIALMENTE PROGRAMADO", "PARCIALMENTE FINALIZADO" or
// "FINALIZADO", from the movement's items, their order links and the finished orders.
QString StatusProducaoMovimento(int CodColigada, int IdMov);
