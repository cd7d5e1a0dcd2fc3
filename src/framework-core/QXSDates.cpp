/*
 * Packs a day, month and year into one integer and does the calendar work on it: validity, day
 * counts, moves by days, text in and out. The validity test and the day moves share DiasDoMes for
 * month lengths, and 0 is kept apart as the empty date. Times are plain minute counts with their
 * own empty value. The short-date functions read their format from FormatSettings at each call.
 */
#include "QXSDates.h"
#include "core/Exception.h"
#include "QXSFormat.h"
#include "QXSFormatSettings.h"
#include <cstdlib>

TDataPacked DataPacked(quint8 Dia, quint8 Mes, quint16 Ano)
{
  // The parts are widened before shifting: a quint16 would be promoted to int, where a year of
  // 32768 or more reaches the sign bit. 5 March 2024 gives 0x07E80305.
  return TDataPacked(Dia) | (TDataPacked(Mes) << 8) | (TDataPacked(Ano) << 16);
}

bool DataPackedVazia(TDataPacked D) { return D == 0; }

bool AnoBissexto(int Ano) { return Ano % 4 == 0 && (Ano % 100 != 0 || Ano % 400 == 0); }

int DiasDoMes(int Mes, int Ano)
{
  static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Mes < 1 || Mes > 12)
    return 0;
  return Mes == 2 && AnoBissexto(Ano) ? 29 : Days[Mes - 1];
}

bool DataPackedValida(TDataPacked D)
{
  if (D == 0)
    return true;
  const int m = MesDe(D);
  const int d = DiaDe(D);
  return m >= 1 && m <= 12 && d >= 1 && d <= DiasDoMes(m, AnoDe(D));
}

int ComparaDataPacked(TDataPacked A, TDataPacked B)
{
  // Year, month and day stand from the high bits to the low ones.
  return A > B ? 1 : (A < B ? -1 : 0);
}

qint32 DataPackedDias(TDataPacked D)
{
  if (D == 0)
    return 0;
  const qint32 d = DiaDe(D), m = MesDe(D), y = AnoDe(D);
  // Counts 31 days for each earlier month; from March on, (4 * m + 23) / 10 takes back the excess,
  // 3 for March as January and February have 59 days, not 62. In January and February the leap
  // terms use the year before, since this year's 29 February is still ahead.
  qint32 n = d + 365 * y + 31 * (m - 1);
  if (m > 2)
    n = n - (4 * m + 23) / 10 + y / 4 - (3 * (y / 100) + 3) / 4;
  else
    n = n + (y - 1) / 4 - (3 * ((y - 1) / 100) + 3) / 4;
  return n;
}

qint32 DiasEntreDatas(TDataPacked A, TDataPacked B)
{
  if (B == 0)
    return -1;
  return std::abs(DataPackedDias(A) - DataPackedDias(B));
}

namespace {
bool MoveForward(TDataPacked& D, qint64 N)
{
  int d = DiaDe(D), m = MesDe(D), y = AnoDe(D);
  // Each turn uses up the days to the first of the next month: for 31 January plus 1, 32 > 31, so
  // N drops to 0 and the date becomes 1 February. D is written after the loop, which keeps it
  // unchanged on false.
  while (d + N > DiasDoMes(m, y)) {
    N -= DiasDoMes(m, y) - d + 1;
    d = 1;
    if (++m > 12) {
      m = 1;
      if (++y > 0xFFFF)
        return false;
    }
  }
  D = DataPacked(quint8(d + N), quint8(m), quint16(y));
  return true;
}

bool MoveBack(TDataPacked& D, qint64 N)
{
  int d = DiaDe(D), m = MesDe(D), y = AnoDe(D);
  // N equal to the day already leaves the month, as there is no day 0: 1 March 2024 less 1 goes to
  // February with d = 29 and N = 0.
  while (N >= d) {
    N -= d;
    if (--m < 1) {
      m = 12;
      if (--y < 1)
        return false;
    }
    d = DiasDoMes(m, y);
  }
  D = DataPacked(quint8(d - N), quint8(m), quint16(y));
  return true;
}
}  // namespace

// The empty date is no day to move from.
bool SomaDias(TDataPacked& D, qint32 N)
{
  if (D == 0 || !DataPackedValida(D))
    return false;
  // Widened before the sign is turned, since the lowest qint32 has no positive counterpart.
  return N >= 0 ? MoveForward(D, N) : MoveBack(D, -qint64(N));
}

bool SubtraiDias(TDataPacked& D, qint32 N)
{
  if (D == 0 || !DataPackedValida(D))
    return false;
  return N >= 0 ? MoveBack(D, N) : MoveForward(D, -qint64(N));
}

bool SomaDiasDataPacked(TDataPacked& D, qint32 N) { return SomaDias(D, N); }

bool SubtraiDiasDataPacked(TDataPacked& D, qint32 N) { return SubtraiDias(D, N); }

QDate DataPackedToDate(TDataPacked D)
{
  const QDate date(AnoDe(D), MesDe(D), DiaDe(D));
  // QDate has no year 0, which the packed check accepts, so its own validity is asked too.
  if (D == 0 || !DataPackedValida(D) || !date.isValid())
    throw EConvertError(QStringLiteral("Data inválida: %1").arg(FormataDataPacked(D)));
  return date;
}

TDataPacked DateToDataPacked(const QDate& Date)
{
  if (!Date.isValid() || Date.year() < 1 || Date.year() > 0xFFFF)
    return 0;
  return DataPacked(quint8(Date.day()), quint8(Date.month()), quint16(Date.year()));
}

TDataPacked DateToDataPacked(const QDateTime& Date) { return DateToDataPacked(Date.date()); }

QString FormataDataPacked(TDataPacked D)
{
  if (D == 0)
    return QString();
  return FormatExt(QStringLiteral("%02d/%02d/%04d"), {DiaDe(D), MesDe(D), AnoDe(D)});
}

QString FormataDataCurta(TDataPacked D)
{
  if (D == 0)
    return QString();
  const QString f = FormatSettings().ShortDateFormat;
  int nd = 0, nm = 0, ny = 0;
  for (QChar c : f) {
    const QChar u = c.toUpper();
    nd += u == u'D';
    nm += u == u'M';
    ny += u == u'Y';
  }
  QString r;
  qsizetype i = 0;
  // A part is skipped by the total count of its letter, so equal letters must stand together in
  // the format. With dd/MM/yy, 5 March 2024 gives 05/03/24; a single d does not cut the day, 15
  // stays 15.
  while (i < f.size()) {
    const QChar u = f[i].toUpper();
    if (u == u'D') {
      r += QString::number(DiaDe(D)).rightJustified(nd, u'0');
      i += nd;
    } else if (u == u'M') {
      r += QString::number(MesDe(D)).rightJustified(nm, u'0');
      i += nm;
    } else if (u == u'Y') {
      r += QString::number(AnoDe(D)).rightJustified(4, u'0').right(ny);
      i += ny;
    } else {
      r += f[i++];
    }
  }
  return r.left(15);
}

int ParseDataShortFormat(const QString& Texto, TDataPacked& Data)
{
  Data = 0;
  if (Texto.isEmpty())
    return 0;
  const QString f = FormatSettings().ShortDateFormat;
  if (Texto.size() != f.size())
    return 1;
  int d = 0, m = 0, y = 0, ny = 0;
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar u = f[i].toUpper();
    const QChar c = Texto[i];
    const bool digit = c >= u'0' && c <= u'9';
    const int v = c.unicode() - u'0';
    if (u == u'D') {
      if (!digit)
        return 2;
      // The cap keeps a long run of digits from overflowing, yet stays above 0xFF so that the
      // range test below still refuses it.
      d = qMin(d * 10 + v, 1000);
    } else if (u == u'M') {
      if (!digit)
        return 3;
      m = qMin(m * 10 + v, 1000);
    } else if (u == u'Y') {
      if (!digit)
        return 4;
      y = qMin(y * 10 + v, 100000);
      ++ny;
    } else if (c != f[i]) {
      return 5;
    }
  }
  // Two year letters mean the 2000s: 99 is read as 2099.
  if (ny == 2)
    y += 2000;
  // Tested before the narrowing casts, where a day of 257 would turn into 1.
  if (d > 0xFF || m > 0xFF || y > 0xFFFF)
    return 6;
  const TDataPacked r = DataPacked(quint8(d), quint8(m), quint16(y));
  if (!DataPackedValida(r))
    return 6;
  Data = r;
  return 0;
}

int AnoDaData(const QDate& Date) { return Date.year(); }

QString DataParaTexto(const QString& Texto)
{
  const qsizetype a = Texto.indexOf(u'/');
  const qsizetype b = a < 0 ? -1 : Texto.indexOf(u'/', a + 1);
  if (b < 0)
    return QString();
  bool ok = false;
  Texto.mid(b + 1).toInt(&ok);
  if (!ok)
    return QString();
  return Texto.mid(a + 1, b - a - 1) + u'/' + Texto.left(a) + u'/' + Texto.mid(b + 1);
}

QString FormataDDMMAA(const QString& Texto)
{
  if (Texto.size() == 6)
    return Texto.left(2) + u'/' + Texto.mid(2, 2) + u'/' + Texto.mid(4, 2);
  if (Texto.size() == 8)
    return Texto.left(2) + u'/' + Texto.mid(2, 2) + u'/' + Texto.mid(6, 2);
  return QString(8, u' ');
}

bool DuracaoValida(qint32 Minutos) { return Minutos >= 0 || Minutos == HoraVazia; }

bool HoraValida(qint32 Minutos) { return Minutos >= 0 && Minutos <= 24 * 60; }

QString HoraParaTexto(qint32 Minutos)
{
  // HoraVazia lies outside HoraValida's range, so it has to be caught first or it would print as
  // 00:00.
  if (Minutos == HoraVazia)
    return QString(5, u' ');
  if (!HoraValida(Minutos))
    return QStringLiteral("00:00");
  return FormatExt(QStringLiteral("%02d:%02d"), {HorasDe(Minutos), MinutosDe(Minutos)});
}

int ComparaHora(qint32 A, qint32 B)
{
  if (A == B)
    return 0;
  if (A == HoraVazia)
    return -1;
  if (B == HoraVazia)
    return 1;
  return A > B ? 1 : -1;
}

const QStringList& MesesAbreviados()
{
  static const QStringList Names = {"###", "JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                    "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
  return Names;
}

const QStringList& NomesDosMeses()
{
  static const QStringList Names = {"MES INVALIDO", "Janeiro", "Fevereiro", "Março",   "Abril",    "Maio",    "Junho",
                                    "Julho",        "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro"};
  return Names;
}

const QStringList& DiasDaSemanaAbreviados()
{
  // QDate::dayOfWeek counts from Monday = 1 and needs % 7 + 1 to index this table: Sunday, 7,
  // gives 1.
  static const QStringList Names = {"inv", "DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
  return Names;
}

QDate DaysInMonthOf(const QDate& Date) { return QDate(Date.year(), Date.month(), Date.daysInMonth()); }

QDate InicioDoMes(const QDate& Date) { return QDate(Date.year(), Date.month(), 1); }

int DiaDoMes(const QDate& Date) { return Date.day(); }
