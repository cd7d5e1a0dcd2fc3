#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TDatabase;

// Relations between movements (TMOVRELAC) and between their items (TITMMOVRELAC): the
// readers of billing chains and the deleter of billing relations. The rows are written by
// InsereRelacMov and InsereRelacItmMov of the movement core. Every routine runs on the
// database given, or on the session's database when none is given.

// The destination invoice bills the origin order.
inline const QString RelacFaturamentoPedido = QStringLiteral("P");
// The destination was split off the origin order during billing.
inline const QString RelacDesdobramentoFaturamento = QStringLiteral("Q");

struct TRelacaoMov {
  int CodColOrigem = 0;
  int IdMovOrigem = 0;
  int CodColDestino = 0;
  int IdMovDestino = 0;
  QString TipoRelac;
  int IdProcesso = 0;
};

struct TRelacaoItmMov {
  int CodColOrigem = 0;
  int IdMovOrigem = 0;
  int NSeqItmMovOrigem = 0;
  int CodColDestino = 0;
  int IdMovDestino = 0;
  int NSeqItmMovDestino = 0;
};

// A new run number for the relation rows written together (counter "IDPROCESSOFAT" of
// system "T", current company).
int NovoProcessoRelacao();

// The orders of an invoice: the origins of its "P" and "Q" rows, ascending.
QList<int> PedidosFatura(int CodColigada, int IdMov, TDatabase* Database = nullptr);
// The invoices of an order: the destinations of its "P" and "Q" rows, ascending.
QList<int> FaturasPedido(int CodColigada, int IdMov, TDatabase* Database = nullptr);
// The latest invoice of an order (the highest destination of its "P" rows); 0 when none.
int UltimaFaturaPedido(int CodColigada, int IdMov, TDatabase* Database = nullptr);
// The runs that related the movement by "P" or "Q", as origin or destination, ascending.
QList<int> ProcessosMovimento(int CodColigada, int IdMov, TDatabase* Database = nullptr);
// The "P" and "Q" rows of one run, by destination and origin.
QList<TRelacaoMov> RelacoesProcesso(int IdProcesso, TDatabase* Database = nullptr);
// The origin item of an item; false when it has none.
bool ItemOrigem(int CodColDestino, int IdMovDestino, int NSeqItmMovDestino, TRelacaoItmMov& Relacao,
                TDatabase* Database = nullptr);

// Removes the movement's "P" and "Q" rows as origin and as destination, the item rows of
// the movement whose pair of movements keeps no relation row, and the billing log rows of
// the orders of the removed rows. Relations of other kinds stay with their item rows.
// Joins the caller's transaction; without one it runs in a transaction of its own.
void ExcluiRelacoesFaturamento(int CodColigada, int IdMov, TDatabase* Database = nullptr);
