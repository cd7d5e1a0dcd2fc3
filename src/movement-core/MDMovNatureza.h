#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class TDataSet;
class TField;
class TTMV;

// Operation natures of a movement: the default natures of its header and the agreement of
// its taxes with what a nature declares for ICMS and IPI. Company of the session.

// CODNAT of the nature; empty when there is none.
QString CodigoNatureza(int IdNat);
// Among the natures of the filter (a complete condition on DNATUREZA, or empty), the one of
// lowest code that begins with the code of the base nature, of the branch when natures are
// kept by branch; 0 when none.
int LocalizaNatureza(const QString& Filtro, int Base, const QVariant& CodFilial);
bool NaturezaAtendeFiltro(int IdNat, const QString& Filtro);
// Fills the header's empty nature column ("IDNAT" or "IDNAT2") with the type's default for
// operations inside or outside the state, when the type lets the user edit it and the
// nature found passes the filter. Atribui sets the field (the field's own setter when
// empty). True when the column was set.
bool DefineNaturezaPadrao(const QString& Campo, const QString& Filtro, TTMV* Tmv, TDataSet* Transporte,
                          TDataSet* Cabecalho, const std::function<void(TField*, int)>& Atribui = {});
// Raise "Tributos do Movimento incompatíveis com a definição da Natureza." or, per item,
// "Item n:" + line break + "Tributos do Item incompatíveis com a definição da Natureza."
// when the fiscal books are integrated and the tax rows disagree with the nature's ICMS
// and IPI kinds.
void VerificaNaturezaTributosMov(int IdNat, TDataSet* Cabecalho, TDataSet* TributosMov, TDataSet* TributosItem);
void VerificaNaturezaTributosItem(const QString& CodTmv, TDataSet* Item, TDataSet* TributosItem, TDataSet* TributosMov);
