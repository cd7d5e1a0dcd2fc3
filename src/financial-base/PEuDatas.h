#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>

class TDataSet;

// Working days of the holiday calendars, the dates of an entry by date kind, the
// defaults of its optional dates and the due dates of withheld taxes. A date that is
// "zero" is a null QDate.

// Whether Data is a working day of the calendar; when it is not and MotivoDado is still
// false, Motivo takes the reason ("Domingo", "Sábado" or the holiday's name).
bool EhDiaUtil(QString& Motivo, const QString& Calendario, bool& MotivoDado, const QDate& Data);
// Sentido 0 Data itself; 1 the next working day from Data on, 2 the previous one.
// Motivo takes the reason of the first non-working day met.
QDate AjustaDiaUtil(int Sentido, const QString& Calendario, QString& Motivo, const QDate& Data);
// GFILIAL.CODCALENDARIO of the branch (Coligada -1: the current company), else the
// official calendar CodCalendOficial.
void CalendarioFilial(int CodFilial, int Coligada, QString& Calendario);
// The same for the current company, the branch's calendar kept until the holidays are
// read again.
void CalendarioFilialMemo(int CodFilial, QString& Calendario);
// The branch's first working day from Data on (Data itself when it is one), kept until the
// holidays, the calendar parameters or the company change.
QDate ProximoDiaUtilFilialMemo(int CodFilial, const QDate& Data);
// The entry's date of kind Tipo: 1 base date, 2 settlement, 3 due, 4 issue, 5 expected
// settlement, 6 cheque; the base date instead of zero unless PermiteVazia.
QDate GetDataPorTipo(TDataSet* Lancamento, int Tipo, bool PermiteVazia);
// The date base of tax generation: 2 due, 3 accounting (else issue), 4 settlement (else
// DataInformada, else due), any other issue.
QDate DataDeLancamentoPorTipo(TDataSet* Lancamento, int Tipo, const QDate& DataInformada);
// DataGeracaoIRRF for a person's entry, else DataGeracaoIRRFPJ.
int ParametroPorTipoPessoa(TDataSet* Lancamento);
// The default of the optional date N (1 to 5; any other aborts silently).
void PreencheDataOpcional(int N, TDataSet* Lancamento);
// Defaults of the expected-settlement and optional dates not named in CamposInformados.
void PreencheDatasDefault(TDataSet* Lancamento, bool AplicaPrevisao, const QString& CamposInformados);
// Due date of the income tax withheld on the entry.
QDate VencimentoIRRFLancamento(TDataSet* Lancamento, const QDate& DataInformada);
// VencimentoRetencaoQuinzenal of the entry's branch and settlement date.
QDate VencimentoRetencaoNaBaixa(TDataSet* Lancamento);
// Due date of a tax withheld at the settlement of a payment made at Data.
QDate VencimentoRetencaoQuinzenal(int CodFilial, const QDate& Data);
// Forgets the holidays kept per calendar, here and by every reader that follows the holiday
// saves (they are read again when next needed).
void LimpaCacheFeriados();
