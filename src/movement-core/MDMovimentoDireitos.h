#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TDataSet;
class TDatabase;

// True when the dataset is closed or empty, or its current row, as it was read, still
// equals the TMOV row of its key (CODCOLIGADA, IDMOV) in the columns it reads from TMOV (a
// name it reads from a registry is not compared). A row someone else deleted is a changed
// row.
bool MovimentoInalterado(TDataSet* DataSet);
// The same for the rights checks of one opening: while a TPermissao::TLeituraUnica lives,
// the first answer for a header read serves the later checks of the same read.
bool MovimentoInalteradoNaAbertura(TDataSet* DataSet);
// The header was read again: the next check reads its row.
void EsqueceMovimentoInalterado();

// True when the dataset is closed or empty, or its current record equals the stored TMOV
// row of its key (CODCOLIGADA, IDMOV), column by column (those it reads from TMOV).
bool RegistroMovInalterado(TDataSet* DataSet);
// Before an operation on a stored movement (the operation word: "excluir", "cancelar",
// "alterar" ...): raises "<movement>: Impossível <operation> movimentos. Este registro foi
// alterado por outro usuário." when its stored row is no longer the one under edit. The
// operation "incluir" is never refused.
void VerificaAlteracaoOutroUsuario(const QString& Operacao, TDataSet* DataSet);

// Locks every field that is not read-only (ReadOnly, and Tag 1 as the marker), or unlocks
// the fields whose Tag is 1; controls are disabled meanwhile. Null datasets are skipped.
void DefineSomenteLeitura(const QList<TDataSet*>& DataSets, bool Editavel);

// A digest of every stored row of a movement that the store writes (header, items and
// their satellites, payments): equal digests, unchanged rows.
QString VersaoMovimento(TDatabase* Db, int CodColigada, int IdMov);

// Before a movement is written: the right of the session's user to include it (IdMov 0, a
// new movement) or to change it, and, when the version the editor read is given, that
// nobody changed its stored rows since ("Este registro foi alterado por outro usuário.").
// Inside the caller's transaction the header row stays locked until it ends. Raises the
// refusal; passes silently.
void VerificaGravacaoMovimento(TDatabase* Db, int CodColigada, int IdMov, const QString& CodTmv, quint8 Modo,
                               const QString& VersaoLida);
