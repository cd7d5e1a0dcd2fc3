#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>

// Services of the movement core that the movement calculation uses.

class TDataSet;
class TTMV;

// The movement's currency conversion date: the header column chosen by the first character
// of DATABASEMOV ("0" DATAEMISSAO, "1" DATASAIDA, "2" DATAEXTRA1, "3" DATAEXTRA2); today for
// any other character, when Le is false or when the column is empty.
QDate DataConversaoMoeda(const QString& DataBaseMov, TDataSet* Movimento, bool Le);
// The current item's VALORDESC and PERCENTUALDESC, each from the other on Base by the type's
// TIPODESCIT (per unit of the price with PRECOCOMDESCPED); raises "Este tipo de movimento pode
// conter no máximo ..." when the percentage passes the type's maximum for the product's kind,
// leaving the item as it was.
void AjustaDescontoItem(TTMV* TipoMov, TDataSet* Itens, Currency Base);
// The current item's VALORDESP and PERCENTUALDESP by TIPODESPIT, on Base less the discount
// when USADESCONTOPARADESPESA is 1.
void AjustaDespesaItem(TTMV* TipoMov, TDataSet* Itens, Currency Base);

// Contract items billed into movements.
class TQXSQuery;
// Closes the query and loads into it the movement items of one contract item whose movement
// is not cancelled: the movement's STATUS, CODTMV, CODFILIAL and CODLOC and the item's
// IMPRIMEMOV, DATAINIFAT and DATAFIMFAT, the last billed period first. The company is the
// session's; the caller binds iIdContrato and iNumSequencial.
void PreparaQueryItensContrato(TQXSQuery* Query);
