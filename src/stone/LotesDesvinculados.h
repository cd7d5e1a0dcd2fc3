#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// The company's lots with a stone row that no movement item holds; with PorUsuario only
// those the current user created. Parameter :CODCOLIGADA, and :USERNAME with PorUsuario.
QString SqlLotesDesvinculados(bool PorUsuario);

// A lot the deletion left, and why.
struct TLoteNaoExcluido {
  int IdLote = 0;
  QString Motivo;
};

// Deletes each lot with its stone, complement, work and balance rows and writes its log row,
// one transaction per lot, after checking there again that no item holds it. Returns the
// lots not deleted with the reason.
QList<TLoteNaoExcluido> ExcluiLotesDesvinculados(int CodColigada, const QList<int>& Lotes);
