#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>

// Packed date: day in bits 0-7, month in bits 8-15, full year in bits 16-31.
// 0 is the empty date: valid, formats as an empty text, sorts first.
using TDataPacked = quint32;

TDataPacked DataPacked(quint8 Dia, quint8 Mes, quint16 Ano);
inline int DiaDe(TDataPacked D) { return int(D & 0xFF); }
inline int MesDe(TDataPacked D) { return int((D >> 8) & 0xFF); }
inline int AnoDe(TDataPacked D) { return int(D >> 16); }

bool DataPackedVazia(TDataPacked D);
bool DataPackedValida(TDataPacked D);  // a real calendar date, or the empty date
int DiasDoMes(int Mes, int Ano);  // 0 for a month outside 1-12
bool AnoBissexto(int Ano);
int ComparaDataPacked(TDataPacked A, TDataPacked B);  // 1, 0 or -1
qint32 DataPackedDias(TDataPacked D);  // day count; 0 for the empty date
qint32 DiasEntreDatas(TDataPacked A, TDataPacked B);  // -1 when B is empty
// Move the date by N days; false (date unchanged) when it is not a real date or the
// result falls outside the years 1 to 65535. A negative N moves the other way.
bool SomaDias(TDataPacked& D, qint32 N);
bool SubtraiDias(TDataPacked& D, qint32 N);
// The same under the names the expression engine and the module call.
bool SomaDiasDataPacked(TDataPacked& D, qint32 N);
bool SubtraiDiasDataPacked(TDataPacked& D, qint32 N);
// Raises EConvertError for the empty or an impossible date.
QDate DataPackedToDate(TDataPacked D);
TDataPacked DateToDataPacked(const QDate& Date);
TDataPacked DateToDataPacked(const QDateTime& Date);
QString FormataDataPacked(TDataPacked D);  // "dd/mm/yyyy"; empty for the empty date
QString FormataDataCurta(TDataPacked D);  // by the system's short date format
// Reads a text in the system's short date format. Codes: 0 ok (or empty text, giving
// the empty date), 1 wrong length, 2 day, 3 month, 4 year not a digit, 5 separator
// differs, 6 not a valid date (Data is then empty).
int ParseDataShortFormat(const QString& Texto, TDataPacked& Data);

int AnoDaData(const QDate& Date);
// The last and the first day of the date's month, and its day of the month.
QDate DaysInMonthOf(const QDate& Date);
QDate InicioDoMes(const QDate& Date);
int DiaDoMes(const QDate& Date);
// "dd/mm/yyyy" to "mm/dd/yyyy" for dates written into SQL; empty when malformed.
QString DataParaTexto(const QString& Texto);
// "dd/mm/yy" from "ddmmyy" or "ddmmyyyy"; eight blanks otherwise.
QString FormataDDMMAA(const QString& Texto);

// Times of day and durations as signed minute counts.
constexpr qint32 HoraVazia = 65460;  // no time
inline qint32 HorasDe(qint32 Minutos) { return Minutos / 60; }
inline qint32 MinutosDe(qint32 Minutos) { return Minutos % 60; }
bool DuracaoValida(qint32 Minutos);  // 0 or more, or empty
bool HoraValida(qint32 Minutos);  // 00:00 to 23:59, or exactly 24:00
QString HoraParaTexto(qint32 Minutos);  // "hh:mm"; "00:00" when invalid; 5 blanks when empty
int ComparaHora(qint32 A, qint32 B);  // the empty time is the smaller

// Name tables; index 0 holds a filler ("###", "MES INVALIDO", "inv").
const QStringList& MesesAbreviados();  // "JAN" .. "DEZ"
const QStringList& NomesDosMeses();  // "Janeiro" .. "Dezembro"
const QStringList& DiasDaSemanaAbreviados();  // "DOM" .. "SAB", 1 = Sunday
