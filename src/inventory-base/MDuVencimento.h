#pragma once
#include <QtCore/QChar>
#include <QtCore/QDate>
#include <QtCore/QStringList>

class TCacheFeriado;

// Due-date rules. Start rule: "0" the date, "1" next Monday, "2" next month, "3" next
// fortnight, "4" next ten-day period, "5" next year. Counting kind: "P" term in calendar
// days, "C" calendar days from the start, "U" working days, "F" months. Weekday mask:
// Monday 1 ... Sunday 64. An impossible date raises EConvertError.

int DiasMes(int Mes, int Ano);
QDate ProximaSegunda(const QDate& Data);
// Cached holidays (H may be null: weekends only).
QDate SomaDiasUteis(int Dias, const TCacheFeriado* H, const QDate& Data);
// Holidays of the module's calendar in [De, Ate] that fall Monday to Friday.
int ContaFeriadosBanco(const QDate& De, const QDate& Ate);
QDate SomaDiasUteisBanco(int Dias, const QDate& Data);
// Fixed days of the month; invalid entries are ignored.
QDate AjustaDiasFixos(const QStringList* DiasFixos, bool ProximoMes, const QDate& Data);
int BitDiaSemana(int DiaSemana);
// A mask without any weekday bit is ignored.
QDate AjustaDiaSemana(int DiasSemana, const QDate& Data);
QDate CalculaVencimentoParcela(int Dias, QChar Contagem, QChar Inicio, int DiasSemana, const TCacheFeriado* H,
                               int RegraDiaNaoUtil, const QStringList* DiasFixos, bool ProximoMes, const QDate& Data);
QDate CalculaVencimentoDiaFixoCPG(int DiaDesejado, int Dias, QChar Contagem, QChar Inicio, int DiasSemana,
                                  const TCacheFeriado* H, int RegraDiaNaoUtil, const QStringList* DiasFixos,
                                  bool ProximoMes, const QDate& Data);
QDate CalculaVencimentoParcelaSimples(int Dias, QChar Contagem, QChar Inicio, const QStringList* DiasFixos,
                                      bool ProximoMes, const QDate& Data);
QDate CalculaVencimentoDiaFixo(int DiaDesejado, int Dias, QChar Contagem, const QStringList* DiasFixos, bool ProximoMes,
                               QChar Inicio, const QDate& Data);
// Due dates from Primeira up to Limite; stops when a due date does not move forward.
int ContaVencimentos(int DiaDesejado, int Dias, QChar Contagem, const QStringList* DiasFixos, QChar Inicio,
                     const QDate& Limite, const QDate& Primeira);
QDate SomaMeses(int Dia, int Meses, const QDate& Data);
QDate VencimentoDiaFixo(int Dia, const QDate& Data);
// DataMinima may be null (no minimum).
QDate CalculaVencimentoComCarencia(int Dia, int Dias, const QDate& DataMinima, const QDate& DataBase);
QDate AjustaDiaUtilFinanceiro(int Tipo, const TCacheFeriado* H, const QDate& Data);
