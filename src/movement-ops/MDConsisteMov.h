#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TDataSet;
class TTMV;

// Checks and completions of a movement created by program. Each check raises its message;
// the caller aborts the creation.

void InsereComplementoMov(TTMV* Tipo, int CodColigada, int IdMov);
void InsereComplementoItem(TTMV* Tipo, int CodColigada, int IdMov, int NSeqItmMov);
// The same with the item complement's defaults (CarregaDefaultsCompl of TITMMOVCOMPL) read already.
void InsereComplementoItem(TTMV* Tipo, int CodColigada, int IdMov, int NSeqItmMov, const QStringList& Defaults);
// The header's income-tax and INSS data from the product, where still empty.
void PreencheIrrfInssMovimento(TTMV* Tipo, int IdMov, int IdPrd);
// The same, the kind of the type's document (its EDEVOLUCAO, 0 without one) given.
void PreencheIrrfInssMovimento(TTMV* Tipo, int IdMov, int IdPrd, int Devolucao);
// The EDEVOLUCAO of the type's duplicate document type, 0 without one.
int DevolucaoDocumentoTipo(TTMV* Tipo);
// The row LinhaTipoDocumento reads of the type's duplicate document type, in its columns'
// order (empty when the type names none or it does not exist); its company and code given
// back (the code empty when the type names none).
QVariantList LinhaDocumentoTipo(TTMV* Tipo, int& Coligada, QString& CodTdo);
// The same read with whether the complement table TabDados has defaults (CarregaDefaultsCompl
// would find lines), in one statement; Lido tells whether that statement ran (not for a type
// that names no document type), TemDefaults then its answer. With Produto, the product's
// ColunasProduto (of alias P) are read in it too, into Produto (empty without its row).
QVariantList LinhaDocumentoTipoComDefaults(TTMV* Tipo, int& Coligada, QString& CodTdo, const QString& TabDados,
                                           bool& Lido, bool& TemDefaults, const QString& ColunasProduto = QString(),
                                           int IdPrd = 0, QVariantList* Produto = nullptr);
void ValidaInssItem(TTMV* Tipo, TDataSet* Cabecalho, int IdPrd);
void ValidaIrrfItem(TTMV* Tipo, TDataSet* Cabecalho, int IdPrd);
void ValidaUnidadeItem(TTMV* Tipo, TDataSet* Item);
// What ValidaUnidadeItem reads of the item's unit, kept for the operation under way, given
// the base unit (null for a null one) of each unit of TUND that the movement's items name.
// A unit not among them, or an item without a unit or base, is left to the read.
void GuardaUnidadeItem(TTMV* Tipo, TDataSet* Item, const QHash<QString, QVariant>& BasesUnidades);
void ValidaCentroCustoMov(TTMV* Tipo, TDataSet* Cabecalho);
void ValidaCentroCustoItem(TTMV* Tipo, TDataSet* Item);
void ValidaQuantidadeItem(TTMV* Tipo, TDataSet* Item);
// Branch and location from the products' base location; without datasets, the stored
// header and its items are read.
void AplicaLocalBase(TTMV* Tipo, int IdMov, TDataSet* Cabecalho, TDataSet* Produtos);
// The service municipality of a header that owes the municipal service tax.
void AplicaMunicipioIss(TTMV* Tipo, TDataSet* Cabecalho);
// Tabela is one of the movement's apportionment tables.
void ExcluiLinhasMovimento(int IdMov, const QString& Tabela);
bool TipoMovRetemIrrf(TTMV* Tipo);
bool TipoMovRetemInss(TTMV* Tipo);
