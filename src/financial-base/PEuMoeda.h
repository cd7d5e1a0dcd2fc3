#pragma once
#include <QtCore/QVariant>
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TField;

// Money services of the financial module: display masks, quotations against the
// national currency "R$", conversions, the whole-number form of stored quotations, the
// rounding of a record's value fields, sums and the value and date input boxes.

// "0." and Decimais zeros, or "0".
QString FormatoDecimais(int Decimais);
// "#,##0.00" for 2; "#,##0." for 0 or less.
QString FormatoCasasDecimais(int Decimais);

// The currency of the cash account (trimmed); "R$" when it has none or does not exist.
void GetMoedaContaCaixa(int Coligada, const QString& CodCxa, QString& Simbolo);
// CODMOEDA and ATIVA of a cash account, in one read kept for the operation under way
// (QXSLeituras.h); empty when there is no such account. Then DATAINIINCEXTRATO,
// DATAFIMINCEXTRATO, CODAPLFIN, CODCOLPROP and NUMBANCO; then CARTEIRA, CONVENIO, DIGCONVENIO
// and NROCONTA of its bank account (FCONTA), null when the account has none.
enum { kContaCaixaNumBanco = 6, kContaCaixaCarteira, kContaCaixaConvenio, kContaCaixaDigConvenio, kContaCaixaNroConta };
QVariantList LinhaContaCaixa(int Coligada, const QString& CodCxa);
// The columns LinhaContaCaixa reads, in its order, of the account joined as FCXA and its bank
// account joined by JuncaoContaBancaria (after FCXA); GuardaContaCaixa keeps for the operation
// under way what a read of them found (empty when there is no such account).
QString ColunasContaCaixa();
QString JuncaoContaBancaria();
void GuardaContaCaixa(int Coligada, const QString& CodCxa, const QVariantList& Linha);
// A currency other than "R$" while UsarMultiplasMoedas is on.
bool UsaMoedaEstrangeira(const QString& Simbolo);
// The quotation of the currency in "R$" on the date: 1 for "R$" (no lookup) and when
// the lookup fails for any reason.
double CotacaoParaMoedaNacional(const QString& Simbolo, const QDate& Data);
// The same with the quotation of the date or, failing it, one of its month.
double CotacaoMoedaNoMes(const QString& Simbolo, const QDate& Data);
// GMOEDA.NUMCASASDECIMAIS: 2 without a row, 0 when the lookup fails.
int NumCasasDecimaisMoeda(const QString& Simbolo);
// Cotacao times 10^Decimais, cut (not rounded) at 15 significant digits.
qint64 CotacaoParaInteiro(int Decimais, double Cotacao);
double CotacaoDeInteiro(int Decimais, qint64 Valor);
// The quotation of the date in its stored whole-number form.
double CotacaoInteiraMoeda(const QString& Simbolo, const QDate& Data);
// Valor in "R$": unchanged for "R$", else times the quotation, to four decimals.
Currency ConverteParaMoedaNacional(const QString& Simbolo, const QDate& Data, Currency Valor);
// An entry's value in "R$": VALORBAIXADO when settled, else VALORORIGINAL converted.
Currency ValorLancamentoNacional(TDataSet* Lancamento, const QDate& Data);
// The whole-number quotation to store: the stored one (or the quotation of the date),
// offered to the user when Perguntar is set; 0 when the user cancels.
qint64 ValidaValorMoeda(const QString& Simbolo, bool Perguntar, const QDateTime& Data, double CotacaoArmazenada);
// Asks for and stores the issue (or settlement) quotation of a foreign-currency entry.
void InformaCotacaoLancamento(TDataSet* Lancamento, bool NaBaixa);
// The settlement quotation of the entry's currency.
double CotacaoBaixaLancamento(TDataSet* Lancamento, const QDate& Data);
// Converts the optional and adjustment values of an entry into the currency of its link
// or cash account.
void ConverteValoresMoedaVinculo(TDataSet* Lancamento);
// One of the 13 rate fields (percentages and rates).
bool EhCampoPercentual(const QString& Campo);
// Rounds the filled, writable float and decimal fields of the current record: the 13
// rate fields to NumCasasDecimaisPerc, the others to Decimais. The dataset is already
// in edit or insert state.
void ArredondaCamposValor(TDataSet* DataSet, int Decimais);
// How many values ArredondaCamposValor has read through their field or rounded: a null, and
// money held at its places already, are told from the record and not counted.
int ValoresLidosNoArredondamento();
// The money a field holds, as AsCurrency reads it; a BCD or currency column holding money is
// read in place, without a copy of its value.
Currency ValorMoeda(const TField* Campo);
// The sum of the field over every record; the dataset is left where it was.
Currency SomaCampoDataSet(TDataSet* DataSet, const QString& Campo);
// The value input box; text that is no number raises "\"%s\" não é um valor válido.".
bool PerguntaValor(const QString& Titulo, const QString& Pergunta, double& Valor, int Decimais);
// The date input box, asked again until the text is a date.
bool PerguntaData(const QString& Titulo, const QString& Pergunta, QDateTime& Data);

// Where quotations are read (the global data module's GetCotacao against "R$", lag
// applied, search mode Modo); tests replace it.
extern std::function<double(const QString& Simbolo, const QDate& Data, int Modo)> LeCotacaoMoeda;
