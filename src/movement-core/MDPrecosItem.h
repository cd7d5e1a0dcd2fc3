#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

// Prices, units and lots of a movement item, in the session's company.

// TVENVAL.VALOR of the seller at the branch and cost centre; 0 without a row.
Currency ValorVendedor(int CodFilial, const QString& CodVen, const QString& CodCCusto);
// The unit value of an item of another movement: by its sequence when PorSequencia,
// else the first item of the product (SeqOuProduto is then the product).
Currency PrecoItemOutroMov(int IdMov, int SeqOuProduto, bool PorSequencia);
Currency PrecoProdutoOutroMov(int IdMov, int IdPrd);
// The product's sale price for the group of the customer/supplier; 0 outside any group.
Currency PrecoGrupoCfo(int CodColCfo, const QString& CodCfo, int IdPrd);
// A value column of the product's row at the branch and location (TPRDLOC); 0 without one.
Currency ValorLocalProduto(int CodFilial, const QString& CodLoc, int IdPrd, const QString& Coluna);

// The factor between the product's control unit and CodUnd: from the control unit to
// CodUnd when ParaUnidade, the other way otherwise; 1 for an unknown product.
double FatorConversaoUndPrd(int IdPrd, const QString& CodUnd, bool ParaUnidade);
double ConverteUnidadePrd(const QString& De, const QString& Para);
// The base unit of the product's control unit.
QString UnidadeBasePrd(int IdPrd);
// TLOTEPRD.IDLOTE of the product's lot number; null for a blank number or no lot.
QVariant IdLotePorNumero(int IdPrd, const QString& NumLote);
bool PrdControladoPorLote(int IdPrd);
