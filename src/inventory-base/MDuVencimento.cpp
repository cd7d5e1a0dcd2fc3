/*
 * Works out due dates for instalments. A calculation first moves the base date by a start rule,
 * then adds days, business days or months, and then fits the result to a weekday mask or a list of
 * fixed days. One family takes its holidays from a TCacheFeriado passed in and can also move off
 * non-business days; the simpler one queries the bank holiday table. Dates built from day, month
 * and year go through MDuVencimentoData, so one flag decides whether a day beyond the month's end
 * spills over or is cut. No state is kept between calls.
 */
#include "MDuVencimento.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "MDuCPG.h"
#include "QXSBDE.h"
#include "core/Exception.h"

namespace {

// The date (Ano, Mes, Dia) with the month-overflow rule; impossible dates raise.
QDate MDuVencimentoData(int Dia, int Mes, int Ano, bool ProximoMes)
{
  // Must come before DiasMes, which gives 0 for a month that does not exist.
  if (Mes < 1 || Mes > 12 || Dia < 1)
    throw EConvertError(QStringLiteral("Data inválida: dia %1, mês %2, ano %3").arg(Dia).arg(Mes).arg(Ano));
  const int ultimo = DiasMes(Mes, Ano);
  if (Dia > ultimo) {
    if (ProximoMes) {
      // 31 February 2023 becomes 3 March with ProximoMes, otherwise 28 February.
      Dia -= ultimo;
      if (++Mes > 12) {
        Mes = 1;
        ++Ano;
      }
    } else
      Dia = ultimo;
  }
  const QDate r(Ano, Mes, Dia);
  // The overflow is carried over one month only, so a day that is still too large for the next
  // month raises here.
  if (!r.isValid())
    throw EConvertError(QStringLiteral("Data inválida: dia %1, mês %2, ano %3").arg(Dia).arg(Mes).arg(Ano));
  return r;
}

void MDuVencimentoProximoMes(int& Mes, int& Ano)
{
  if (++Mes > 12) {
    Mes = 1;
    ++Ano;
  }
}

// Qt numbers the days from Monday 1 to Sunday 7.
bool MDuVencimentoFimDeSemana(const QDate& D) { return D.dayOfWeek() >= 6; }

bool MDuVencimentoCalendarioUtil(const QDate& D)
{
  // The weekend test comes first and spares a query for those days.
  return !MDuVencimentoFimDeSemana(D) && ContaFeriadosBanco(D, D) == 0;
}

// The start rule; Dia/Mes/Ano become those of the new start (rule "1" keeps the date's).
QDate MDuVencimentoInicio(QChar Inicio, bool Todas, const QDate& Data, int& Dia, int& Mes, int& Ano)
{
  Dia = Data.day();
  Mes = Data.month();
  Ano = Data.year();
  switch (Inicio.unicode()) {
  // Returns the Monday but leaves Dia, Mes and Ano at the original date, so kind "F", which counts
  // from those three, is not moved by this rule.
  case '1': return ProximaSegunda(Data);
  case '2':
    MDuVencimentoProximoMes(Mes, Ano);
    Dia = 1;
    break;
  // Start of the next half month: 15 March gives 16 March, 16 March gives 1 April.
  case '3':
    if (Dia <= 15)
      Dia = 16;
    else {
      Dia = 1;
      MDuVencimentoProximoMes(Mes, Ano);
    }
    break;
  // Start of the next ten-day period: the 11th, the 21st or the first of the next month.
  case '4':
    if (Dia <= 10)
      Dia = 11;
    else if (Dia <= 20)
      Dia = 21;
    else {
      Dia = 1;
      MDuVencimentoProximoMes(Mes, Ano);
    }
    break;
  // First of January of the next year, used only when the caller asks for all rules.
  case '5':
    if (!Todas)
      return Data;
    Dia = 1;
    Mes = 1;
    ++Ano;
    break;
  default: return Data;
  }
  return QDate(Ano, Mes, Dia);
}

// Kind "F": n div 30 months when n is a multiple of 30, else one.
QDate MDuVencimentoMeses(int Dias, int Dia, int Mes, int Ano, bool ProximoMes)
{
  // 60 gives two months, 45 gives one and 0 gives none.
  const int meses = Dias % 30 == 0 ? Dias / 30 : 1;
  Mes += meses;
  if (Mes > 12) {
    // The subtraction keeps December in its own year: month 14 becomes February of the next year,
    // month 12 stays.
    Ano += (Mes - 1) / 12;
    Mes = (Mes - 1) % 12 + 1;
  }
  return MDuVencimentoData(Dia, Mes, Ano, ProximoMes);
}

// The month-end correction of a wanted day for kind "F".
QDate MDuVencimentoCorrigeDia(int DiaDesejado, QChar Contagem, bool ProximoMes, const QDate& Data, QDate R)
{
  // Brings back the agreed day after a short month changed it. With 31 wanted, Data on 28 February
  // and R on 28 March, the result is 31 March.
  if (Contagem != u'F' || DiaDesejado == Data.day() || DiaDesejado < 1 || DiaDesejado > 31)
    return R;
  int mes = R.month();
  int ano = R.year();
  // A gap of more than 3 days means that the previous date had spilled into the following month,
  // so R is one month too far. With 31 wanted, Data 3 March 2023 and R 3 April, the month goes
  // back and the result is 31 March.
  if (DiaDesejado > 28 && DiaDesejado - Data.day() > 3) {
    if (mes > 1)
      --mes;
    else if (ProximoMes) {
      mes = 12;
      --ano;
    }
  }
  return MDuVencimentoData(DiaDesejado, mes, ano, ProximoMes);
}

bool MDuVencimentoProximoMesParametro()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par && par->CpgFaturaProximoMes();
}

}  // namespace

int DiasMes(int Mes, int Ano) { return QDate(Ano, Mes, 1).daysInMonth(); }

// Always later than Data: a Monday moves seven days, a Sunday one.
QDate ProximaSegunda(const QDate& Data) { return Data.addDays(8 - Data.dayOfWeek()); }

// Each weekend day found pushes the end by one, and the loop also checks the days gained. From
// Friday 1 March 2024 with 3 days, the end moves from Monday to Wednesday 6 March. Holidays are
// added afterwards, over the stretched span.
QDate SomaDiasUteis(int Dias, const TCacheFeriado* H, const QDate& Data)
{
  QDate fim = Data.addDays(Dias);
  for (QDate d = Data; d <= fim; d = d.addDays(1))
    if (MDuVencimentoFimDeSemana(d))
      fim = fim.addDays(1);
  fim = fim.addDays(TCacheFeriado::ContaFeriados(H, Data, fim));
  // the holidays added may end on a weekend or another holiday
  while (!TCacheFeriado::EhDiaUtil(H, fim))
    fim = fim.addDays(1);
  return fim;
}

// Both ends are included, up to the last second of Ate. Holidays on a weekend are left out,
// because callers already handle weekend days and would count them twice.
int ContaFeriadosBanco(const QDate& De, const QDate& Ate)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString calendario = par ? par->CodCalendario() : QString();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT DIAFERIADO FROM GFERIADO WHERE (CODCALENDARIO = :CODCALENDARIO) AND "
                                  "(DIAFERIADO >= :DATAINICIO AND DIAFERIADO <= :DATAFIM) AND FERIADO = 'T'"),
                   {calendario, QDateTime(De, QTime(0, 0)), QDateTime(Ate, QTime(23, 59, 59))});
  int n = 0;
  for (q->First(); !q->Eof(); q->Next())
    if (!MDuVencimentoFimDeSemana(q->Fields(0)->AsDateTime().date()))
      ++n;
  return n;
}

// Holidays are counted on the plain span before weekends stretch it, the reverse of SomaDiasUteis.
// Swapping the steps changes the resulting dates.
QDate SomaDiasUteisBanco(int Dias, const QDate& Data)
{
  QDate fim = Data.addDays(Dias);
  fim = fim.addDays(ContaFeriadosBanco(Data, fim));
  for (QDate d = Data; d <= fim; d = d.addDays(1))
    if (MDuVencimentoFimDeSemana(d))
      fim = fim.addDays(1);
  while (!MDuVencimentoCalendarioUtil(fim))
    fim = fim.addDays(1);
  return fim;
}

// Moves forward to the nearest listed day. With 5, 10 and 20, 12 March gives 20 March and 25 March
// gives 5 April. The list needs no order; entries that are not numbers from 1 to 31 are skipped,
// and 0 marks a side where nothing was found.
QDate AjustaDiasFixos(const QStringList* DiasFixos, bool ProximoMes, const QDate& Data)
{
  if (!DiasFixos)
    return Data;
  const int d = Data.day();
  int acima = 0;
  int abaixo = 0;
  for (const QString& s : *DiasFixos) {
    bool ok = false;
    const int dia = s.trimmed().toInt(&ok);
    if (!ok || dia < 1 || dia > 31)
      continue;
    if (dia == d)
      return Data;
    if (dia > d && (acima == 0 || dia < acima))
      acima = dia;
    // Keeps the smallest day, since it is the first one reached in the next month.
    if (dia < d && (abaixo == 0 || dia < abaixo))
      abaixo = dia;
  }
  int mes = Data.month();
  int ano = Data.year();
  if (acima)
    return MDuVencimentoData(acima, mes, ano, ProximoMes);
  if (!abaixo)
    return Data;
  MDuVencimentoProximoMes(mes, ano);
  return MDuVencimentoData(abaixo, mes, ano, ProximoMes);
}

// Monday is 1 and Sunday 64; a number outside 1 to 7 gives no bit.
int BitDiaSemana(int DiaSemana) { return DiaSemana >= 1 && DiaSemana <= 7 ? 1 << (DiaSemana - 1) : 0; }

QDate AjustaDiaSemana(int DiasSemana, const QDate& Data)
{
  // Without a weekday bit the loop below would never end.
  if (DiasSemana <= 0 || (DiasSemana & 127) == 0)
    return Data;
  QDate d = Data;
  while (!(BitDiaSemana(d.dayOfWeek()) & DiasSemana))
    d = d.addDays(1);
  return d;
}

// The order matters: start rule, counting, weekday or fixed day, then the non-business rule. As
// that one comes last, it may move the date off the chosen weekday or fixed day.
QDate CalculaVencimentoParcela(int Dias, QChar Contagem, QChar Inicio, int DiasSemana, const TCacheFeriado* H,
                               int RegraDiaNaoUtil, const QStringList* DiasFixos, bool ProximoMes, const QDate& Data)
{
  int dia, mes, ano;
  QDate q = MDuVencimentoInicio(Inicio, true, Data, dia, mes, ano);
  switch (Contagem.unicode()) {
  case 'P': q = q.addDays(Dias); break;
  case 'U': q = SomaDiasUteis(Dias, H, q); break;
  case 'F': q = MDuVencimentoMeses(Dias, dia, mes, ano, ProximoMes); break;
  default:
    if (Contagem == u'C')
      q = q.addDays(Dias);
    // A moved start counts as the first day. For kind "C", 10 days and start rule "2", 10 March
    // gives 1 April and then 10 April, not 11 April. With "0" the base date itself is not counted.
    if (Dias != 0 && Inicio != u'0')
      q = q.addDays(-1);
  }
  // a mask without any weekday bit counts as no weekday rule
  const bool semana = DiasSemana > 0 && (DiasSemana & 127) != 0;
  q = semana ? AjustaDiaSemana(DiasSemana, q) : AjustaDiasFixos(DiasFixos, ProximoMes, q);
  if (RegraDiaNaoUtil == 1)
    while (!TCacheFeriado::EhDiaUtil(H, q))
      q = q.addDays(1);
  else if (RegraDiaNaoUtil == 2)
    while (!TCacheFeriado::EhDiaUtil(H, q))
      q = q.addDays(-1);
  return q;
}

// The wanted day is restored on the finished date, after the weekday and non-business rules have
// run.
QDate CalculaVencimentoDiaFixoCPG(int DiaDesejado, int Dias, QChar Contagem, QChar Inicio, int DiasSemana,
                                  const TCacheFeriado* H, int RegraDiaNaoUtil, const QStringList* DiasFixos,
                                  bool ProximoMes, const QDate& Data)
{
  const QDate r =
      CalculaVencimentoParcela(Dias, Contagem, Inicio, DiasSemana, H, RegraDiaNaoUtil, DiasFixos, ProximoMes, Data);
  return MDuVencimentoCorrigeDia(DiaDesejado, Contagem, ProximoMes, Data, r);
}

// Differs from CalculaVencimentoParcela in that start rule "5" leaves the date alone, business
// days follow the bank calendar, and kind "P" takes the same path as "C", including the day taken
// off.
QDate CalculaVencimentoParcelaSimples(int Dias, QChar Contagem, QChar Inicio, const QStringList* DiasFixos,
                                      bool ProximoMes, const QDate& Data)
{
  int dia, mes, ano;
  QDate q = MDuVencimentoInicio(Inicio, false, Data, dia, mes, ano);
  if (Contagem == u'U')
    q = SomaDiasUteisBanco(Dias, q);
  else if (Contagem == u'F')
    q = MDuVencimentoMeses(Dias, dia, mes, ano, ProximoMes);
  else {
    q = q.addDays(Dias);
    if (Dias != 0 && Inicio != u'0')
      q = q.addDays(-1);
  }
  return AjustaDiasFixos(DiasFixos, ProximoMes, q);
}

QDate CalculaVencimentoDiaFixo(int DiaDesejado, int Dias, QChar Contagem, const QStringList* DiasFixos, bool ProximoMes,
                               QChar Inicio, const QDate& Data)
{
  const QDate r = CalculaVencimentoParcelaSimples(Dias, Contagem, Inicio, DiasFixos, ProximoMes, Data);
  return MDuVencimentoCorrigeDia(DiaDesejado, Contagem, ProximoMes, Data, r);
}

// Counts Primeira too, and a date equal to Limite. Monthly dates from 10 January to 10 April give
// 4; a Primeira after Limite gives 0.
int ContaVencimentos(int DiaDesejado, int Dias, QChar Contagem, const QStringList* DiasFixos, QChar Inicio,
                     const QDate& Limite, const QDate& Primeira)
{
  const bool proximoMes = MDuVencimentoProximoMesParametro();
  int n = 0;
  QDate d = Primeira;
  while (d <= Limite) {
    ++n;
    const QDate proxima = CalculaVencimentoDiaFixo(DiaDesejado, Dias, Contagem, DiasFixos, proximoMes, Inicio, d);
    // Terms that do not advance, such as 0 days, would otherwise repeat the same date forever.
    if (proxima <= d)
      break;
    d = proxima;
  }
  return n;
}

// The day comes from Dia; Data supplies only month and year.
QDate SomaMeses(int Dia, int Meses, const QDate& Data)
{
  int ano = Data.year();
  int mes = Data.month() + Meses;
  if (mes > 12) {
    ano += (mes - 1) / 12;
    mes = (mes - 1) % 12 + 1;
  }
  return MDuVencimentoData(Dia, mes, ano, MDuVencimentoProximoMesParametro());
}

// First such day on or after Data: for day 10, 8 March gives 10 March and 12 March gives 10 April.
// Day 0 means no fixed day.
QDate VencimentoDiaFixo(int Dia, const QDate& Data)
{
  if (Dia == 0)
    return Data;
  int mes = Data.month();
  int ano = Data.year();
  if (Data.day() > Dia)
    MDuVencimentoProximoMes(mes, ano);
  return MDuVencimentoData(Dia, mes, ano, MDuVencimentoProximoMesParametro());
}

// Takes the latest of three limits, each moved forward to the fixed day. Day 10, 30 days and base
// 5 March reach 4 April, hence 10 April; a minimum of 12 April moves that to 10 May.
QDate CalculaVencimentoComCarencia(int Dia, int Dias, const QDate& DataMinima, const QDate& DataBase)
{
  QDate r = VencimentoDiaFixo(Dia, DataBase.addDays(Dias));
  if (DataMinima.isValid() && DataMinima > r)
    r = VencimentoDiaFixo(Dia, DataMinima);
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (par && par->DiaFinalCarencia() > 0) {
    // The grace period runs from DataBase, not from the date found so far, and can only postpone
    // the result.
    const QDate g = SomaMeses(par->DiaFinalCarencia(), par->NumMesesCarencia(), DataBase);
    if (g > r)
      r = VencimentoDiaFixo(Dia, g);
  }
  return r;
}

// Type 2 reads its own rule and every other type reads that of type 1. Rule 1 moves to the next
// business day, rule 2 to the previous one, and others leave the date.
QDate AjustaDiaUtilFinanceiro(int Tipo, const TCacheFeriado* H, const QDate& Data)
{
  const int regra = ParametrosFinanceiros().RegraDiaNaoUtilLancamento(Tipo == 2 ? 2 : 1);
  QDate d = Data;
  if (regra == 1)
    while (!TCacheFeriado::EhDiaUtil(H, d))
      d = d.addDays(1);
  else if (regra == 2)
    while (!TCacheFeriado::EhDiaUtil(H, d))
      d = d.addDays(-1);
  return d;
}
