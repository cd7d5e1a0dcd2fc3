#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;

// Services around one financial entry: the person kind of its customer/supplier, the
// credit limit, the apportionment rescaling and the document numbers of new entries
// and instalments.

// PAGREC and PESSOAFISOUJUR of a customer/supplier, in one read kept for the operation under
// way (QXSLeituras.h); empty when there is none.
QVariantList LinhaCliFor(const QVariant& CodColCfo, const QString& CodCfo);
// The columns LinhaCliFor reads, of the customer/supplier joined as Alias, in its order (each named
// Alias_COLUMN);
// GuardaCliFor keeps for the operation under way what a read of them found (empty: none).
QString ColunasCliFor(const QString& Alias);
void GuardaCliFor(const QVariant& CodColCfo, const QString& CodCfo, const QVariantList& Linha);
// PESSOAFISOUJUR of the dataset, else of its customer/supplier; "J" when not found.
void GetPessoaFisOuJur(TDataSet* Lancamento, QString& Tipo);
// True without a limit; else whether the limit covers Valor (in "R$") plus the open
// balance.
bool LimiteCreditoSuficiente(int CodColCfo, const QString& CodCfo, const QString& Moeda, Currency Valor);
// Keeps for the operation under way what a read of the party's LIMITECREDITO found (empty: none).
void GuardaLimiteCredito(int CodColCfo, const QString& CodCfo, const QVariantList& Linha);
// Open receivables, less the open payables unless DesconsideraLanPagLimCred is on.
Currency SaldoAbertoCliFor(int CodColCfo, const QString& CodCfo);
// Sets the field unless it is read-only.
void AtribuiCampoSeEditavel(TDataSet* DataSet, const QString& Campo, const QVariant& Valor);
// Rescales the apportionment rows (106 departments, 107 cost centres) from ValorDe to
// ValorPara; the rounding difference goes to the last row.
void DistribuiRateio(TDataSet* Rateio, int Tipo, TDataSet* Referencia, Currency ValorDe, Currency ValorPara);
// The sum of the absolute VALOR of the rows; the dataset is left after its last row.
Currency SomaRateio(TDataSet* Rateio);
// Whether the program works inside a cash session.
bool EmSessaoCaixa();
// Reopens the entry dataset on the same IDLAN.
void ReabreLancamentoMesmoIdLan(TDataSet* DataSet);
// Scholarship lists are not attached to entries here.
bool UsaBolsaLancamento();
// The next number of the document type's counter, as a document number.
void ProximoNumeroAutoIncTipoDoc(const QString& CodTdo, QString& Numero);
// "000" from 100 instalments on, else "00".
QString MascaraParcela(int QtdParcelas);
// The document number cut so that it, the separator and the instalment suffix fit
// TamNumeroDoc.
QString NumeroBaseDocumento(const QString& Numero, int QtdParcelas, const QString& Separador, bool PorLetra);
// The document number of a new entry (ComParcela off) or of one instalment.
QString NumeroDocumentoParcela(bool ComParcela, const QString& Numero, const QString& Separador, int Parcela,
                               int QtdParcelas, int IdLan, const QString& CodTdo, bool PorLetra);
