#pragma once
#include <QtCore/QString>

class TDataSet;

// True when the product of the current company has TIPOCONTA "T" (work-account product).
bool ProdutoContaTrabalho(int IdPrd);

// Writes one TCTT row for each item of a work-account product, walking the items from the
// first to the end. Modo (the type's USARQTDEPRODUCAOCT): 2 entry QUANTIDADE and production
// QTDUNDPEDIDO, 1 the other way round, other values entry QUANTIDADE and production 0.
// The rows of the movement are written all or none.
void GeraLinhasContaTrabalho(TDataSet* Mov, TDataSet* Itens, int CodColCfo, int Modo, const QString& CodCfo);
