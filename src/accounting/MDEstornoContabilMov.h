#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

// Removes a movement's accounting as if it had never been posted: takes its active lines
// out of their entries, apportionments and batch total, then deletes its lines (and, with
// ZeraCabecalho, clears the header's event, batch and export status). Opens a transaction
// when none is open; errors arrive as "Erro ao excluir contabilidade:" + message. SemLinhas:
// the caller found no line nor apportionment row of the movement, none is read nor deleted.
bool ExcluiContabilidadeMov(int IdMov, const QVariant& Lote, bool PorTotal, bool ZeraCabecalho, bool SemLinhas = false);
// What the un-posting read of a movement's accounting rows: a table read without any row of
// the movement, with no plug-in told in between, holds none.
struct TContabilidadeLida {
  bool SemLinhas = false;
  bool SemRateios = false;
};
// The un-posting alone, in the caller's transaction.
TContabilidadeLida ExcluiLancamentosContabeisMov(int CodColigada, int IdMov);
// Deletes the movement's lines and apportionment rows; the tables Lida found without rows of
// the movement are not deleted from.
void ApagaContabilidadeMov(int IdMov, bool ZeraCabecalho, const TContabilidadeLida& Lida = {});
// Reverses a posted movement into the reversal batch: inverse entries dated Data, the
// lines made inactive and the header without batch and journal. In the caller's
// transaction.
void EstornaContabilidadeMov(int LoteEstorno, int IdMov, const QString& Complemento, const QDate& Data,
                             const QString& Documento);
