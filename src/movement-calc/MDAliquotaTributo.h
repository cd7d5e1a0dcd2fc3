#pragma once
#include "core/Currency.h"
#include <QtCore/QChar>
#include <QtCore/QString>

// Rates of the tax rows (TTRBMOV) of a movement and of its items, taken from the source
// the tax's rate-source letter names.

class TDataSet;
class TTMV;
class TTributoTMV;
class TCacheNaturezaItem;
class TCacheProdutoItem;

// The rate-source letter of a tax: its definition's, or, for "C", the type's tax of the
// same code (item tax when Item, movement tax otherwise) when the type has one.
QChar LetraAliquotaTributo(TTMV* TipoMov, const QString& CodTrb, bool Item);

// Fills the current tax row: code, rate (and reduction, withholding code) by the source,
// the nature's factors, base tax and collection kind. IdPrd -1 for movement rows.
void DefineAliquotaTributo(TDataSet* Movimento, TDataSet* Tributos, TTributoTMV* TributoTmv, int IdPrd,
                           int IdMotivoRef);
// Carries the nature's reduction, substitution factor and (for letter "N") rate into the
// current row; a row not being edited is posted when it changed.
void AjustaFatoresNatureza(TDataSet* Tributos, TCacheNaturezaItem* Natureza, const QString& TipoTribFisc,
                           Currency FatorReducao, Currency FatorSubstTrib, QChar Letra);

// Each answers whether a rate (or reduction) changed. Tipo: "I" item rows, "M" movement rows.
bool AjustaAliquotaInterestadual(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento,
                                 TDataSet* Itens);
bool AjustaAliquotaProduto(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento,
                           TDataSet* Itens);
// False also when a database error occurred.
bool AjustaAliquotaInss(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento, TDataSet* Itens);
bool AjustaAliquotaProjeto(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento);
bool AjustaAliquotaMunicipio(TTMV* TipoMov, TDataSet* Tributos, TDataSet* Itens, TDataSet* Movimento);
void AjustaCodigoReceita(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento, TDataSet* Itens);
// The rate of the current row's withholding code, for letter "D"; not posted.
void AtualizaAliquotaCodigoReceita(TTMV* TipoMov, TDataSet* Tributos, const QString& Tipo);

// Source lookups: 0 when nothing is found.
Currency AliquotaInterestadual(int CodFilial, int CodColCfo, int CodFilialDestino, const QString& CodCfo);
Currency AliquotaProdutoItem(int IdPrd, const QString& CodTrb, int IdMov, int NSeqItmMov);
Currency AliquotaIssProjeto(int CodColigada, int IdPrj);
Currency AliquotaInssMovimento(TDataSet* Movimento, int IdPrd);
Currency AliquotaCodigoReceita(const QString& CodReceita);
void AliquotaMunicipioProduto(int IdPrd, const QString& Estado, const QString& Municipio, const QString& CodTrb,
                              Currency& Aliquota, Currency& FatorReducao);
// The withholding code: the type's over the product's over the party's.
QString CodigoReceitaTributo(TTributoTMV* TributoTmv, TDataSet* Movimento, TCacheProdutoItem* Produto);

// TipoCodigo: first character of the type's code ("1" entries, "2" exits).
bool NaturezaZeraAliquotaICMS(int IdNat, QChar TipoCodigo, bool Devolucao);
bool NaturezaZeraAliquotaIPI(int IdNat, QChar TipoCodigo, bool Devolucao);
