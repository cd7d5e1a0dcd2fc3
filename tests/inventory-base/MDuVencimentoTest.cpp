/*
 * Checks how due dates are calculated: first from arguments and an in-memory holiday cache, then
 * from the parameters and holiday calendar in the database. An instalment date passes through a
 * start rule, a way of counting days, an optional weekday mask or list of fixed days, and a rule
 * for non-working days. The database tests clear the module caches after changing parameters,
 * before they call the calculations.
 */
#include "ModuleSession.h"
#include "MDuCPG.h"
#include "MDuVencimento.h"
#include "core/Exception.h"

namespace {

// Takes day, month, year, the reverse of QDate's own order, so the tables read like the dates in
// the comments.
QDate VencD(int Dia, int Mes, int Ano) { return QDate(Ano, Mes, Dia); }

// Friday 15/03/2024 before the cached holiday Monday 18/03/2024.
TCacheFeriado VencFeriados()
{
  TCacheFeriado h;
  h.AdicionaFeriado(QStringLiteral("CAL"), QStringLiteral("Padroeiro"), QString(), true, 0, 0, VencD(18, 3, 2024));
  return h;
}

// Start rules, counting kinds, weekday masks, fixed days and the non-working-day rules.
TEST(DueDateRules, InstalmentDueDates)
{
  const TCacheFeriado h = VencFeriados();
  // "x" and "40" are not days of a month and must be skipped: from 26 March the next due date is
  // 10 April.
  const QStringList fixos = {QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("x"), QStringLiteral("40")};
  struct Caso {
    int dias;
    // 'P' adds the days, 'U' adds working days and 'F' adds whole months of 30 days, so 45 counts
    // as one month. 'C' includes the starting day when a start rule applies: 30 days from 1
    // February 2024 end on 1 March, whereas with start '0' 10 January plus 30 gives 9 February.
    char contagem, inicio;
    // Bit 1 is Monday and 64 is Sunday. The value 16 selects Friday, so Wednesday 6 March moves to
    // the 8th, and the mask takes precedence over the fixed day 10.
    int mascara;
    bool feriados;
    // 0 leaves the date alone, 1 moves a non-working day forward and 2 moves it back: Sunday the
    // 17th becomes Friday the 15th.
    int regra;
    bool comFixos, proximoMes;
    QDate data, esperado;
  };
  // The start rules move the base date before any days are added. '1' goes to the next Monday, '2'
  // to the first of the next month and '5' to the first of the next year. '3' starts the next
  // half-month, so the 15th gives the 16th and the 16th gives 1 April. '4' does the same with
  // ten-day periods, changing after the 10th and the 20th.
  const Caso casos[] = {
      {0, 'P', '2', 0, false, 0, false, false, VencD(15, 12, 2023), VencD(1, 1, 2024)},
      {0, 'P', '3', 0, false, 0, false, false, VencD(15, 3, 2024), VencD(16, 3, 2024)},
      {0, 'P', '3', 0, false, 0, false, false, VencD(16, 3, 2024), VencD(1, 4, 2024)},
      {0, 'P', '4', 0, false, 0, false, false, VencD(10, 3, 2024), VencD(11, 3, 2024)},
      {0, 'P', '4', 0, false, 0, false, false, VencD(20, 3, 2024), VencD(21, 3, 2024)},
      {0, 'P', '4', 0, false, 0, false, false, VencD(21, 3, 2024), VencD(1, 4, 2024)},
      {0, 'P', '5', 0, false, 0, false, false, VencD(21, 3, 2024), VencD(1, 1, 2025)},
      {0, 'P', '1', 0, false, 0, false, false, VencD(11, 3, 2024), VencD(18, 3, 2024)},
      {10, 'P', '2', 0, false, 0, false, false, VencD(10, 1, 2024), VencD(11, 2, 2024)},
      {30, 'C', '2', 0, false, 0, false, false, VencD(10, 1, 2024), VencD(1, 3, 2024)},
      {30, 'C', '0', 0, false, 0, false, false, VencD(10, 1, 2024), VencD(9, 2, 2024)},
      {1, 'U', '0', 0, false, 0, false, false, VencD(15, 3, 2024), VencD(18, 3, 2024)},
      {1, 'U', '0', 0, true, 0, false, false, VencD(15, 3, 2024), VencD(19, 3, 2024)},
      {60, 'F', '0', 0, false, 0, false, false, VencD(31, 1, 2024), VencD(31, 3, 2024)},
      {45, 'F', '0', 0, false, 0, false, false, VencD(31, 1, 2024), VencD(29, 2, 2024)},
      {30, 'F', '0', 0, false, 0, false, true, VencD(31, 1, 2024), VencD(2, 3, 2024)},
      {0, 'P', '0', 0, false, 0, true, false, VencD(5, 3, 2024), VencD(10, 3, 2024)},
      {0, 'P', '0', 0, false, 0, true, false, VencD(12, 3, 2024), VencD(25, 3, 2024)},
      {0, 'P', '0', 0, false, 0, true, false, VencD(26, 3, 2024), VencD(10, 4, 2024)},
      {0, 'P', '0', 0, false, 0, true, false, VencD(10, 3, 2024), VencD(10, 3, 2024)},
      {0, 'P', '0', 16, false, 0, true, false, VencD(6, 3, 2024), VencD(8, 3, 2024)},
      // a mask without a weekday bit is ignored (the fixed days apply)
      {0, 'P', '0', 128, false, 0, true, false, VencD(12, 3, 2024), VencD(25, 3, 2024)},
      {0, 'P', '0', 0, false, 1, false, false, VencD(16, 3, 2024), VencD(18, 3, 2024)},
      {0, 'P', '0', 0, true, 1, false, false, VencD(16, 3, 2024), VencD(19, 3, 2024)},
      {0, 'P', '0', 0, false, 2, false, false, VencD(17, 3, 2024), VencD(15, 3, 2024)},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(CalculaVencimentoParcela(c.dias, QChar(c.contagem), QChar(c.inicio), c.mascara, c.feriados ? &h : nullptr,
                                       c.regra, c.comFixos ? &fixos : nullptr, c.proximoMes, c.data),
              c.esperado)
        << c.dias << c.contagem << c.inicio << " " << c.mascara << " " << qPrintable(c.data.toString());

  EXPECT_EQ(AjustaDiaSemana(128, VencD(6, 3, 2024)), VencD(6, 3, 2024));
  // The extra bit is ignored beside a valid one: Wednesday the 6th moves to Monday the 11th.
  EXPECT_EQ(AjustaDiaSemana(128 | 1, VencD(6, 3, 2024)), VencD(11, 3, 2024));
  EXPECT_EQ(BitDiaSemana(7), 64);
  EXPECT_EQ(BitDiaSemana(8), 0);
  EXPECT_EQ(ProximaSegunda(VencD(17, 3, 2024)), VencD(18, 3, 2024));
  // A Monday moves a full week, as the result is strictly after the given date.
  EXPECT_EQ(ProximaSegunda(VencD(18, 3, 2024)), VencD(25, 3, 2024));
  EXPECT_EQ(DiasMes(2, 2024), 29);
  EXPECT_EQ(DiasMes(2, 2023), 28);
}

// Working days end on a working day, also when a holiday is added at the end of a week.
TEST(DueDateRules, WorkingDaysEndOnAWorkingDay)
{
  TCacheFeriado h;
  h.AdicionaFeriado(QStringLiteral("CAL"), QString(), QString(), true, 0, 0, VencD(15, 3, 2024));
  // Friday the 15th is a holiday and the weekend follows, so one working day after Thursday the
  // 14th is Monday the 18th. A null cache means that weekends alone are skipped.
  EXPECT_EQ(SomaDiasUteis(1, &h, VencD(14, 3, 2024)), VencD(18, 3, 2024));
  EXPECT_EQ(SomaDiasUteis(1, nullptr, VencD(14, 3, 2024)), VencD(15, 3, 2024));
  EXPECT_EQ(SomaDiasUteis(3, nullptr, VencD(14, 3, 2024)), VencD(19, 3, 2024));
  EXPECT_FALSE(TCacheFeriado::EhDiaUtil(&h, VencD(15, 3, 2024)));
  EXPECT_FALSE(TCacheFeriado::EhDiaUtil(nullptr, VencD(16, 3, 2024)));
  EXPECT_TRUE(TCacheFeriado::EhDiaUtil(&h, VencD(14, 3, 2024)));
  // a holiday on a Saturday is not counted
  h.AdicionaFeriado(QStringLiteral("CAL"), QString(), QString(), true, 0, 0, VencD(16, 3, 2024));
  EXPECT_EQ(TCacheFeriado::ContaFeriados(&h, VencD(1, 3, 2024), VencD(31, 3, 2024)), 1);
}

// The month-end day wanted is kept.
TEST(DueDateRules, FixedDayKeepsTheMonthEnd)
{
  // April has no day 31; counting from 3 March, the wanted day is met in March itself.
  EXPECT_EQ(CalculaVencimentoDiaFixoCPG(31, 30, u'F', u'0', 0, nullptr, 0, nullptr, true, VencD(3, 3, 2024)),
            VencD(31, 3, 2024));
  EXPECT_EQ(CalculaVencimentoDiaFixo(31, 30, u'F', nullptr, true, u'0', VencD(3, 3, 2024)), VencD(31, 3, 2024));
  EXPECT_EQ(CalculaVencimentoDiaFixo(10, 30, u'F', nullptr, false, u'0', VencD(10, 1, 2024)), VencD(10, 2, 2024));
  // Start '5' does not move to the next year here. It only makes the starting day count, so 10
  // January plus 29 days gives 8 February.
  EXPECT_EQ(CalculaVencimentoParcelaSimples(30, u'C', u'5', nullptr, false, VencD(10, 1, 2024)), VencD(8, 2, 2024));
}

class DueDateRulesDb : public ModuleSession {};

// The rules that read the module's parameters and calendar.
TEST_P(DueDateRulesDb, ParametersAndCalendar)
{
  ParametrosGeraisAtuais();
  Exec("UPDATE zPAR SET CPGFATURAPROXIMOMES = 0, CODCALENDARIO = 'CAL' WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  EXPECT_EQ(SomaMeses(10, 12, VencD(15, 12, 2023)), VencD(10, 12, 2024));
  EXPECT_EQ(SomaMeses(10, 1, VencD(15, 12, 2023)), VencD(10, 1, 2024));
  // With CPGFATURAPROXIMOMES at 0, a day the month lacks stops at the month's last day instead of
  // running into March.
  EXPECT_EQ(SomaMeses(31, 2, VencD(15, 12, 2023)), VencD(29, 2, 2024));
  EXPECT_THROW(SomaMeses(-1, 2, VencD(15, 12, 2023)), EConvertError);
  EXPECT_EQ(VencimentoDiaFixo(10, VencD(12, 3, 2024)), VencD(10, 4, 2024));
  // Day 0 means that no fixed day is wanted, and the date comes back unchanged.
  EXPECT_EQ(VencimentoDiaFixo(0, VencD(12, 3, 2024)), VencD(12, 3, 2024));
  EXPECT_EQ(CalculaVencimentoComCarencia(10, 0, QDate(), VencD(5, 3, 2024)), VencD(10, 3, 2024));
  // 10 March lies before the minimum date of 20 March, so the due date goes on to April. The
  // invalid date in the check above sets no minimum.
  EXPECT_EQ(CalculaVencimentoComCarencia(10, 0, VencD(20, 3, 2024), VencD(5, 3, 2024)), VencD(10, 4, 2024));
  // Both ends count: the 10th of January, February, March and April.
  EXPECT_EQ(ContaVencimentos(10, 30, u'F', nullptr, u'0', VencD(10, 4, 2024), VencD(10, 1, 2024)), 4);
  // a rule that does not move the date counts it once instead of looping
  EXPECT_EQ(ContaVencimentos(10, 0, u'P', nullptr, u'0', VencD(10, 4, 2024), VencD(10, 1, 2024)), 1);

  // holidays of the calendar, bound: a code with a quote is only a code
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('CAL', :1, 'Sexta', 'T')",
       {QDateTime(VencD(15, 3, 2024), QTime(0, 0))});
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('CAL', :1, 'Sábado', 'T')",
       {QDateTime(VencD(16, 3, 2024), QTime(0, 0))});
  // The 19th is a Tuesday, but its FERIADO flag is 'F', so it is not counted. The 16th is left out
  // as a Saturday, and Friday the 15th remains.
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('CAL', :1, 'Ponto', 'F')",
       {QDateTime(VencD(19, 3, 2024), QTime(0, 0))});
  Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, FERIADO) VALUES ('X''Y', :1, 'Outro', 'T')",
       {QDateTime(VencD(20, 3, 2024), QTime(0, 0))});
  EXPECT_EQ(ContaFeriadosBanco(VencD(1, 3, 2024), VencD(31, 3, 2024)), 1);
  EXPECT_EQ(SomaDiasUteisBanco(1, VencD(14, 3, 2024)), VencD(18, 3, 2024));
  EXPECT_EQ(CalculaVencimentoParcelaSimples(1, u'U', u'0', nullptr, false, VencD(14, 3, 2024)), VencD(18, 3, 2024));
  Exec("UPDATE zPAR SET CODCALENDARIO = 'X''Y' WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  EXPECT_EQ(ContaFeriadosBanco(VencD(1, 3, 2024), VencD(31, 3, 2024)), 1);
  // The other calendar's single holiday is on the 20th, so a range ending on the 19th finds none;
  // the first calendar's days must not leak in.
  EXPECT_EQ(ContaFeriadosBanco(VencD(1, 3, 2024), VencD(19, 3, 2024)), 0);
}

// The grace window of the contract parameters moves the first due date.
TEST_P(DueDateRulesDb, GraceWindow)
{
  ParametrosGeraisAtuais();
  // Clears the company's row first so that the values inserted next are the only ones that apply.
  Exec("DELETE FROM TCNTPAR WHERE CODCOLIGADA = 1");
  Exec("INSERT INTO TCNTPAR (CODCOLIGADA, DIAFINALCARENCIA, NUMMESESCARENCIA) VALUES (1, 20, 1)");
  LimpaCachesModulo();
  // One month on, closing on day 20, puts the end of the grace window at 20 April. 10 April falls
  // inside it, so the first due date is 10 May instead of the 10 March given without grace.
  EXPECT_EQ(CalculaVencimentoComCarencia(10, 0, QDate(), VencD(5, 3, 2024)), VencD(10, 5, 2024));
}

QX_INSTANTIATE_DB_TEST(DueDateRulesDb);

}  // namespace
