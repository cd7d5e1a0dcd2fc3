#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>

// Changes by program to movements created through the preparation module. A change request
// is a ";" field list, its values (an invalid QVariant: not given, the column keeps its
// value; a null one writes NULL) and the kinds of its columns (6 floating point, 7
// currency, 8 fixed-point decimal; other kinds bind the value as given).

// The message of the last change that failed through AlteraMovimento or
// AlteraItemMovimento; a change that succeeds clears it.
QString UltimoErroPrepare();

// Header columns (HISTORICO: the history text); a processed movement is unprocessed first.
// Raises "Erro atualizando movimento!\r\n..." with the cause.
void AtualizaMovimento(const QString& CodTmv, int IdMov, const QString& Campos, const QVariantList& Valores,
                       const QVariantList& Tipos);
// Item columns (the key names are ignored); unprocesses first when asked. Raises "Erro
// atualizando item de movimento!\r\n..." with the cause.
void AtualizaItemMovimento(const QString& CodTmv, int IdMov, int NSeqItmMov, const QString& Campos,
                           const QVariantList& Valores, const QVariantList& Tipos, bool Desprocessa);
// IdMov, or 0 with the message in UltimoErroPrepare.
int AlteraMovimento(const QString& CodTmv, int IdMov, const QString& Campos, const QVariantList& Valores,
                    const QVariantList& Tipos);
int AlteraItemMovimento(const QString& CodTmv, int IdMov, int NSeqItmMov, const QString& Campos,
                        const QVariantList& Valores, const QVariantList& Tipos, bool Desprocessa);
// Deletes an item (the movement too when it was the last) and processes the rest again
// without numbering. Raises "Erro deletando item de movimento!\r\n..." with the cause.
void ExcluiItemMovimento(int IdMov, int NSeqItmMov);

// The cost column of the product at the location; the average cost is the branch's once the
// company converted costs to branches. 0 without a row.
double CustoProdutoLocal(int CodColigada, int IdPrd, int CodFilial, const QString& CodLoc, const QString& Coluna);
