#pragma once
#include <QtCore/QString>

class TDataSet;
class TParams;
class TQXSQuery;
class TTMV;
class TTributoTMV;

// Tax rows (TTRBMOV) of a movement created by program, from its type's taxes: one row per
// movement tax (item sequence 0) and one per item tax of every item, each with the rate its
// source letter finds.

// Each row but the last goes with the next one's insert (ExecutaComOProximo); with
// UltimoComOProximo the last too, a statement of the caller's following before it returns.
void AplicaDefaultsTributosMov(TTMV* Tipo, TParams* Cabecalho, TQXSQuery* InsereTributo,
                               bool UltimoComOProximo = false);
// The item's rows are deleted and written again; a failed delete raises.
void AplicaDefaultsTributosItem(TTMV* Tipo, TParams* Cabecalho, TParams* Item, TQXSQuery* InsereTributo, int IdPrd);
// Fills the parameters of one row. IdNatItem -1 and IdPrd -1: none.
void DefineAliquotaTributo(TTMV* Tipo, TParams* Cabecalho, TParams* Tributo, TTributoTMV* TributoTmv, int IdMotivoRef,
                           int IdNatItem, int IdPrd);
// The nature's coefficients (and, for letter "N", its rate) on every row of the open item
// tax rows, each posted.
void AjustaTributosNatureza(TTMV* Tipo, int IdNat, TDataSet* Tributos);
// Raises the database's error when the delete fails.
void ExcluiTributosItem(int IdMov, int NSeqItmMov);
// Runs Query's insert, whose count nobody reads: in an open transaction it may go with the
// connection's next statement, which raises its failure. For a caller whose next step is a
// statement of the same operation.
void ExecutaComOProximo(TQXSQuery* Query);
