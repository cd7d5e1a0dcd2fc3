#pragma once
#include <QtCore/QStringList>

class TDataSet;

// Reservations carried along with movements. Every routine that changes reservation data
// does nothing while the company does not use reservations.

// zPAR.USARESERVA is "S" for the current company.
bool UsaReserva();
// An active product of the current company uses the old grid.
bool ExistemProdutosGradeAntiga();
// Lowers the reserved balances of the movement (Movimento positioned on TMOV) when its
// stock effect is reversed.
void BaixaReservaPrdLoc(TDataSet* Movimento, bool Estornando);
// Carries the reservations of the origin items to the generated movements.
void TransfereReservasMovimentos(const QStringList& Movimentos);
// Copies the origin item's reservations to the destination item of the relation.
void CopiaReservaItemRelac(TDataSet* Cabecalho, TDataSet* Relacao);
// Removes the reservations of a movement (NSeqItmMov 0 or below) or of one of its items.
void ExcluiReservasMov(int IdMov, int NSeqItmMov);
