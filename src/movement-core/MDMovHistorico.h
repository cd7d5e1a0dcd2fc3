#pragma once
#include <QtCore/QString>

class TDataSet;
class TTMV;

// The rows beside a movement header: relations between movements and between their items,
// the history text and the cancellation motive. Each routine runs its statements on the
// session's database, inside the caller's transaction when one is open.

// A TMOVRELAC row; both companies are the module's current one. Database errors (a
// duplicate relation) pass to the caller.
void InsereRelacMov(int IdMovOrigem, int IdMovDestino, const QString& TipoRelac, int IdProcesso);
// A TITMMOVRELAC row between two items.
void InsereRelacItmMov(int IdMovOrigem, int NSeqItmMovOrigem, int CodColOrigem, int IdMovDestino, int NSeqItmMovDestino,
                       int CodColDestino);
// Sets the quantity still to receive of an order item.
void AtualizaQuantidadeAReceber(int CodColigada, int IdMov, int NSeqItmMov, double Quantidade);
// The current item's company and a cleared re-invoicing flag.
void InicializaFlagRefaturamento(TDataSet* Itens);

// "HISTORICOLONGO" when the type keeps the history whole (TIPOHISTORICO 1), else
// "HISTORICOCURTO"; no type is the short column.
QString CampoHistoricoTmv(const TTMV* Tmv);
// Whether the type of the stored movement (current company) keeps the history whole.
bool HistoricoLongoMov(int IdMov);
QString CampoHistoricoMov(int IdMov);
// The stored history of the movement (current company); empty without a row.
QString LeHistoricoMov(int IdMov);
// The text as its column takes it: the short column keeps the first 255 characters.
QString AjustaTamanhoHistorico(int IdMov, const QString& Texto);
QString AjustaTamanhoHistorico(const TTMV* Tmv, const QString& Texto);

// Writes the history text into the column (one of the two history columns): updates the
// movement's row, deletes it for a blank text, or inserts one for a text. Database errors
// pass to the caller.
void GravaTextoHistoricoMov(int CodColigada, int IdMov, const QString& Coluna, const QString& Texto);
// The history (cut to the stored type's column) and the cancellation motive of the
// movement. A failed history write is undone and answered false; the motive is always
// written (an empty one too) and its errors pass to the caller.
bool GravaHistoricoMov(int CodColigada, int IdMov, const QString& Historico, const QString& Motivo);

// What GravaHistoricoMov reads of a movement, read in one statement before the history is made
// from its stored text: that text (as LeHistoricoMov gives it), the column its type keeps it in,
// and whether the movement has a history row and a fiscal row (of CodColigada).
struct THistoricoLido {
  QString Texto;
  QString Coluna;
  bool Existe = false;
  bool Fiscal = false;
};
THistoricoLido LeHistoricoParaGravar(int CodColigada, int IdMov);
// GravaHistoricoMov with what LeHistoricoParaGravar read, nothing written to those rows since.
bool GravaHistoricoMov(int CodColigada, int IdMov, const QString& Historico, const QString& Motivo,
                       const THistoricoLido& Lido);
