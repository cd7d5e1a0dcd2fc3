#pragma once
#include <QtCore/QString>

// The operation nature carried into the tax rows and items: factors, rates, tax situations
// (CST, PIS and COFINS) and the partial deferral of ICMS.

class TDataSet;
class TTMV;

// After the movement's nature changed: the movement-tax rows, the items' natures (unless
// the type lets items carry their own) with their tax rows, and the deferral of the
// current item-tax row.
void AplicaNaturezaMovimento(TTMV* TipoMov, TDataSet* Movimento, TDataSet* Itens, TDataSet* TributosMov,
                             TDataSet* TributosItem, TDataSet* Fiscal);
// The nature's factors and rates into the rows, and the PIS and COFINS situations.
void AplicaNaturezaTributos(TTMV* TipoMov, int IdNat, TDataSet* Tributos, TDataSet* Itens = nullptr);
// The current item's CST: origin digit (0 to 2; another value takes the product's) and
// the nature's situation. False when neither nature has a situation.
bool DefineSituacaoTributariaItem(TDataSet* Movimento, TDataSet* Itens, int Origem);
// The PIS and COFINS situations of the tax rows by the nature.
void DefineSituacaoPisCofins(TTMV* TipoMov, int IdNat, TDataSet* Tributos, TDataSet* Itens = nullptr);
void DefinePercDiferimentoItem(TDataSet* Movimento, TDataSet* Itens, TDataSet* TributosItem, TDataSet* Fiscal,
                               TTMV* TipoMov);
// 0 deferral allowed, 9 no tax; 1 to 5 refused (see ValidaDiferimento).
int CodigoDiferimento(const QString& CodTrb, int IdNat, bool CupomFiscal, bool ConsumidorFinal);
// Raises the message of a refused deferral.
void ValidaDiferimento(const QString& CodTrb, int IdNat, bool CupomFiscal, bool ConsumidorFinal);
