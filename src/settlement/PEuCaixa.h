#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;
struct TValoresLan;

// The rules that tie a cheque row of the cash statement (FXCX TIPO 7 issued, 12 received)
// to the entries (FLAN) it pays or receives. Every routine works on the rows of datasets
// its caller gives, positioned on the row concerned, and refuses by raising.
// Tipo: 1 receive, 2 pay. Modo: 10 one cheque for the list, 20 the current entry, 30 the
// listed entries of the first listed entry's customer/supplier.

void ConsisteEmissaoCheque(TDataSet* Lancamento, int Tipo, int TipoContabil, bool Varios, const QDate& Data);
void ConsisteMoedaContaCheque(TDataSet* Cheque);

Currency ValorLancamentoNaData(TValoresLan& Valores, TDataSet* Lancamento, const QDate& Data);
Currency ValorLancamentoCheque(TDataSet* Lancamento, TDataSet* Cheque, bool ConsiderarVencimento, TValoresLan& Valores);
Currency SomaValorLancamentosCheque(TDataSet* Lancamentos, TDataSet* Cheque, bool ConsiderarVencimento);
Currency ValorChequeLancamentos(const QStringList& Lista, TDataSet* Lancamentos, TDataSet* Cheque, int Modo,
                                bool ConsiderarVencimento);
void AtribuiValorCheque(const QStringList& Lista, TDataSet* Cheque, TDataSet* Lancamentos, bool ConsiderarVencimento,
                        bool Parcial, int Modo);
Currency ValorRestanteChequeParcial(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, bool ConsiderarVencimento);
void ConsisteValorCheque(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, int Tipo, bool ConsiderarVencimento);

void InicializaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, int Tipo);
void InicializaChequeLista(const QStringList& Lista, TDataSet* Cheque, TDataSet* Lancamentos, int Modo, int Tipo);
void InicializaChequeDataSet(TDataSet* Cheque, TDataSet* Lancamentos, int Tipo);
// Bank, agency, account, telephone and clearing place of the entry's payment data.
void PreencheDadosBancariosEmitente(TDataSet* Cheque, TDataSet* Lancamento);
void PreencheEmitenteCheque(TDataSet* Cheque, TDataSet* Lancamento, int Tipo);
void CopiaClassificacaoCheque(TDataSet* Cheque, TDataSet* Lancamentos, int Modo, const QStringList& Lista);
QString MontaHistoricoCheque(const QString& Texto, TDataSet* Lancamento);
void FinalizaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, bool VinculaIdLan, bool Varios);
void DefineVencimentoPreDatado(TDataSet* Cheque, TDataSet* Lancamento);
void VinculaChequeLancamento(TDataSet* Cheque, TDataSet* Lancamento, bool Parcial, bool Varios,
                             bool ConsiderarVencimento);
void VinculaChequeLancamentoBaixado(TDataSet* Cheque, TDataSet* Lancamento, int Tipo);

// Cheque numbers per cash account. Classe: 1 received, 2 issued, 255 either. IdXCx is the
// row being checked, left out of the search (0: none).
bool ExisteNumeroCheque(const QString& Numero, const QString& CodCxa, int CodColCxa, int Classe, int IdXCx = 0);
void ConsisteNumeroCheque(TDataSet* Cheque);
QString ProximoNumeroCheque(int CodColCxa, const QString& CodCxa);
void NumeraCheque(TDataSet* Cheque, int Passo);
void FormataNumeroCheque(QString& Texto);

QDate DiaUtilCheque(int CodFilial, QString& Motivo, const QDate& Data);
void ConsisteDiaUtilCheque(int CodFilial, const QString& Prefixo, const QDate& Data);
