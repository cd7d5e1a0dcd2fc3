/*
 * Checks date rules against a database: moving a date to a working day, choosing a branch's
 * calendar, working out tax due dates and filling an entry's optional dates. The fixture seeds two
 * branches and a few holidays, and tests change the rules through Param(), whose new values must
 * count from the next call on. Holidays stay in memory once read, so a test that adds one after a
 * lookup has to call FeriadosAlterados() before expecting it to count. Entries are written with
 * Lancamento() and read back through AbreLancamento().
 */
#include "PEDadosApp.h"
#include "PEuDatas.h"
#include "QXSData.h"
#include "ServicosFinanceirosFixture.h"
#include "core/Exception.h"

namespace {

// Takes day, month, year, the reverse of QDate's own order, so the tables below read like
// Brazilian dates.
QDate D(int Dia, int Mes, int Ano) { return QDate(Ano, Mes, Dia); }
QDateTime DH(int Dia, int Mes, int Ano) { return QDateTime(D(Dia, Mes, Ano), QTime(0, 0)); }

// Branch 1 has a calendar of its own, CAL1, while branch 2 has none and so falls back to the
// official calendar; the tests compare the two.
class DatasDb : public ServicosFinanceiros {
protected:
  void SetUp() override
  {
    ServicosFinanceiros::SetUp();
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, CODCALENDARIO) VALUES (1, 1, 'Matriz', 'CAL1')");
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 2, 'Pedreira')");
    Feriado("CAL1", D(20, 11, 2023), "Consciência Negra");
    Feriado("CAL1", D(12, 12, 2007), "Feriado municipal");
    Feriado("CAL1", D(15, 2, 2006), "Feriado de fevereiro");
    // No holiday is entered for OFICIAL, so under it only weekends are skipped.
    Param()->CodCalendOficial = QStringLiteral("OFICIAL");
    Param()->ConsiderarSabadoDiaUtil = false;
  }
  // Writes the row straight to the table and does not announce it, which lets a test tell a stored
  // holiday from one the lookups already know.
  void Feriado(const char* Calendario, const QDate& Dia, const char* Nome)
  {
    Exec("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME) VALUES (:1, :2, :3)",
         {QString::fromUtf8(Calendario), QDateTime(Dia, QTime(0, 0)), QString::fromUtf8(Nome)});
  }
};

}  // namespace

TEST_P(DatasDb, DatesMoveToWorkingDaysOfTheCalendar)
{
  // sentido 1 moves forward, 2 moves back and 0 leaves the date alone even on a Sunday. With
  // sabadoUtil on, a Saturday is a valid place to stop: going back from Sunday 19/11/2023 ends on
  // the 18th.
  struct Caso {
    int sentido;
    QDate data;
    bool sabadoUtil;
    QDate esperada;
    const char* motivo;
  } casos[] = {
      {1, D(14, 10, 2023), false, D(16, 10, 2023), "Sábado"},
      {1, D(14, 10, 2023), true, D(14, 10, 2023), "antes"},
      {1, D(15, 10, 2023), false, D(16, 10, 2023), "Domingo"},
      // Saturday before a Monday holiday: Tuesday, for the first reason met
      {1, D(18, 11, 2023), false, D(21, 11, 2023), "Sábado"},
      {2, D(20, 11, 2023), false, D(17, 11, 2023), "Consciência Negra"},
      {2, D(19, 11, 2023), true, D(18, 11, 2023), "Domingo"},
      {0, D(15, 10, 2023), false, D(15, 10, 2023), "antes"},
      {1, D(17, 10, 2023), false, D(17, 10, 2023), "antes"},
  };
  for (const Caso& c : casos) {
    Param()->ConsiderarSabadoDiaUtil = c.sabadoUtil;
    // Starts with a marker text, so the rows expecting "antes" prove that a date which does not
    // move leaves the reason untouched.
    QString motivo = QStringLiteral("antes");
    EXPECT_EQ(AjustaDiaUtil(c.sentido, QStringLiteral("CAL1"), motivo, c.data), c.esperada)
        << c.sentido << " " << c.data.toString().toStdString();
    EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << c.sentido << " " << c.data.toString().toStdString();
  }
  // only the first reason given is kept
  QString motivo;
  // The flag is what protects the first reason: the call for the 20th sets it, and the call for
  // Sunday the 19th then finds it set and leaves the text alone.
  bool dado = false;
  EXPECT_FALSE(EhDiaUtil(motivo, QStringLiteral("CAL1"), dado, D(20, 11, 2023)));
  EXPECT_FALSE(EhDiaUtil(motivo, QStringLiteral("CAL1"), dado, D(19, 11, 2023)));
  EXPECT_EQ(motivo, "Consciência Negra");
  EXPECT_TRUE(dado);
  // another calendar has other holidays; the code is a bound value
  EXPECT_TRUE(EhDiaUtil(motivo, QStringLiteral("CAL2"), dado, D(20, 11, 2023)));
  EXPECT_TRUE(EhDiaUtil(motivo, QStringLiteral("X' OR '1'='1"), dado, D(20, 11, 2023)));
}

TEST_P(DatasDb, HolidaysReadOncePerCalendarAndAgainAfterASave)
{
  QString motivo;
  // This call has to come before the insert, since it is the one that loads CAL1 without the new
  // holiday.
  EXPECT_EQ(AjustaDiaUtil(1, QStringLiteral("CAL1"), motivo, D(21, 11, 2023)), D(21, 11, 2023));
  // a holiday written behind the readers' back is not seen until one is saved
  Feriado("CAL1", D(21, 11, 2023), "Ponte");
  EXPECT_EQ(AjustaDiaUtil(1, QStringLiteral("CAL1"), motivo, D(21, 11, 2023)), D(21, 11, 2023));
  FeriadosAlterados();
  // With the 21st now a holiday, the same call moves on to Wednesday the 22nd.
  EXPECT_EQ(AjustaDiaUtil(1, QStringLiteral("CAL1"), motivo, D(21, 11, 2023)), D(22, 11, 2023));
  EXPECT_EQ(motivo, "Ponte");
}

TEST_P(DatasDb, BranchNextWorkingDayFollowsHolidaysAndParameters)
{
  // Saturday before the Monday holiday of branch 1's calendar
  const QDate sabado = D(18, 11, 2023);
  // Branch 1 passes over Sunday the 19th and the holiday on the 20th; branch 2 does not know that
  // holiday and stops on Monday the 20th.
  EXPECT_EQ(ProximoDiaUtilFilialMemo(1, sabado), D(21, 11, 2023));
  EXPECT_EQ(ProximoDiaUtilFilialMemo(2, sabado), D(20, 11, 2023));
  // No FeriadosAlterados() follows this change: a remembered result must not outlive the parameter
  // it was worked out with.
  Param()->ConsiderarSabadoDiaUtil = true;
  EXPECT_EQ(ProximoDiaUtilFilialMemo(1, sabado), sabado);
  Param()->ConsiderarSabadoDiaUtil = false;
  Feriado("CAL1", D(21, 11, 2023), "Ponte");
  FeriadosAlterados();
  EXPECT_EQ(ProximoDiaUtilFilialMemo(1, sabado), D(22, 11, 2023));
  // branch 2 follows the official calendar, whichever it is
  EXPECT_EQ(ProximoDiaUtilFilialMemo(2, sabado), D(20, 11, 2023));
  Param()->CodCalendOficial = QStringLiteral("CAL1");
  // Once CAL1 is the official calendar, branch 2 meets both the 20th and the 21st as holidays and
  // lands on the 22nd, like branch 1.
  EXPECT_EQ(ProximoDiaUtilFilialMemo(2, sabado), D(22, 11, 2023));
  // A null date comes back as an invalid one instead of being moved.
  EXPECT_FALSE(ProximoDiaUtilFilialMemo(1, QDate()).isValid());
}

TEST_P(DatasDb, BranchCalendarOrTheOfficialOne)
{
  QString calendario;
  // With -1 as second argument the first one decides. The last call passes 2 there and gets the
  // official calendar, although the first argument is still 1.
  CalendarioFilial(1, -1, calendario);
  EXPECT_EQ(calendario, "CAL1");
  CalendarioFilial(2, -1, calendario);
  EXPECT_EQ(calendario, "OFICIAL");
  CalendarioFilial(1, 2, calendario);
  EXPECT_EQ(calendario, "OFICIAL");
}

TEST_P(DatasDb, WithheldIncomeTaxDueDates)
{
  // The two suppliers differ in PESSOAFISOUJUR, 'F' for a person and 'J' for a company, which
  // decides the parameter that picks the base date.
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR) VALUES (1, 'PF', 'Ana', 1, 'F')");
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR) VALUES (1, 'PJ', 'Pedra', 1, 'J')");
  // The rule depends on the period of the issue date. The December 2006 and 2007 rows count from
  // the end of a ten-day period: 15/12/2006 belongs to the one ending on the 20th, and the 21st,
  // 22nd and 25th are the three working days, as CAL1 has no holiday on the 25th. The other 2007
  // and 2009 rows fall on the 10th of the next month, moved back if it is not a working day.
  struct Caso {
    QDate emissao;
    QDate esperada;
  } casos[] = {
      // the third working day after 10/12/2007, past the holiday of the 12th
      {D(5, 12, 2007), D(14, 12, 2007)},
      {D(15, 3, 2007), D(10, 4, 2007)},
      // the 10th, a Sunday: back to Friday
      {D(15, 4, 2009), D(8, 5, 2009)},
      {D(15, 5, 2009), D(10, 6, 2009)},
      {D(15, 2, 2009), D(10, 3, 2009)},
      // the third working day after 20/12/2006
      {D(15, 12, 2006), D(25, 12, 2006)},
      // the Wednesday of the next week
      {D(14, 12, 2005), D(21, 12, 2005)},
  };
  int id = 0;
  for (const Caso& c : casos) {
    ++id;
    Lancamento(id, {"CODFILIAL", "CODCOLCFO", "CODCFO", "DATAEMISSAO"},
               {1, 1, QStringLiteral("PJ"), DH(c.emissao.day(), c.emissao.month(), c.emissao.year())});
    // The null second argument leaves the choice of date to the entry and the parameters.
    EXPECT_EQ(VencimentoIRRFLancamento(AbreLancamento(id).get(), QDate()), c.esperada)
        << c.emissao.toString("dd/MM/yyyy").toStdString();
  }
  // a person's entries by the due date, from the parameter of persons
  Lancamento(100, {"CODFILIAL", "CODCOLCFO", "CODCFO", "DATAEMISSAO", "DATAVENCIMENTO"},
             {1, 1, QStringLiteral("PF"), DH(5, 12, 2007), DH(15, 3, 2007)});
  // The entry's two dates give different answers, so the result shows which was used: the due date
  // 15/03/2007 leads to 10/04/2007, while the issue date would lead to 14/12/2007.
  Param()->DataGeracaoIRRF = 2;
  Param()->DataGeracaoIRRFPJ = 1;
  EXPECT_EQ(VencimentoIRRFLancamento(AbreLancamento(100).get(), QDate()), D(10, 4, 2007));
  // A date passed by the caller wins over the one the parameter selects.
  EXPECT_EQ(VencimentoIRRFLancamento(AbreLancamento(100).get(), D(5, 12, 2007)), D(14, 12, 2007));
}

TEST_P(DatasDb, FortnightlyRetentionDueDates)
{
  // The 2005 rows end on a Friday: 10/10/2005 lies in the fortnight closing on Saturday the 15th,
  // so the tax is due on the 21st. The 2006 rows go to the end of the following fortnight, then
  // back to a working day.
  struct Caso {
    QDate pagamento;
    QDate esperada;
  } casos[] = {
      {D(20, 10, 2005), D(11, 11, 2005)},  // the Friday of the week of 07/11/2005
      {D(10, 10, 2005), D(21, 10, 2005)}, {D(20, 1, 2006), D(14, 2, 2006)},  // 15/02/2006 is a holiday
      {D(5, 1, 2006), D(31, 1, 2006)},    {D(10, 9, 2006), D(29, 9, 2006)},  // the 30th is a Saturday
  };
  for (const Caso& c : casos)
    EXPECT_EQ(VencimentoRetencaoQuinzenal(1, c.pagamento), c.esperada)
        << c.pagamento.toString("dd/MM/yyyy").toStdString();
  Lancamento(1, {"CODFILIAL", "DATABAIXA"}, {1, DH(20, 10, 2005)});
  EXPECT_EQ(VencimentoRetencaoNaBaixa(AbreLancamento(1).get()), D(11, 11, 2005));
}

TEST_P(DatasDb, DatesOfAnEntryByKind)
{
  const QDate base = PEDadosApp()->GetDataBase();
  ASSERT_TRUE(base.isValid());
  Lancamento(1, {"DATAEMISSAO", "DATAVENCIMENTO", "DATACHEQUE"}, {DH(1, 3, 2024), DH(31, 3, 2024), DH(5, 3, 2024)});
  auto q = AbreLancamento(1);
  // Kind 1 is the application's base date, 3 the due date, 4 the issue date and 6 the cheque date.
  // When the entry has no date for the kind, as with 5, the last argument chooses between the base
  // date (false) and a null date (true).
  EXPECT_EQ(GetDataPorTipo(q.get(), 1, true), base);
  EXPECT_EQ(GetDataPorTipo(q.get(), 3, true), D(31, 3, 2024));
  EXPECT_EQ(GetDataPorTipo(q.get(), 4, true), D(1, 3, 2024));
  EXPECT_EQ(GetDataPorTipo(q.get(), 6, true), D(5, 3, 2024));
  EXPECT_EQ(GetDataPorTipo(q.get(), 5, false), base);
  EXPECT_EQ(GetDataPorTipo(q.get(), 5, true), QDate());
  EXPECT_EQ(GetDataPorTipo(q.get(), 9, true), QDate());
  // The kinds are numbered differently here: 1 and 3 give the issue date and 2 the due date, while
  // 4 takes the caller's date or, without one, the due date.
  EXPECT_EQ(DataDeLancamentoPorTipo(q.get(), 4, QDate()), D(31, 3, 2024));
  EXPECT_EQ(DataDeLancamentoPorTipo(q.get(), 4, D(2, 3, 2024)), D(2, 3, 2024));
  EXPECT_EQ(DataDeLancamentoPorTipo(q.get(), 3, QDate()), D(1, 3, 2024));
  EXPECT_EQ(DataDeLancamentoPorTipo(q.get(), 2, QDate()), D(31, 3, 2024));
  EXPECT_EQ(DataDeLancamentoPorTipo(q.get(), 1, QDate()), D(1, 3, 2024));
}

TEST_P(DatasDb, OptionalDatesTakeTheirDefaults)
{
  Lancamento(1, {"DATAEMISSAO", "DATAVENCIMENTO"}, {DH(1, 3, 2024), DH(31, 3, 2024)});
  Param()->UsarDataOp1 = true;
  Param()->DefaultDataOp1 = 3;
  Param()->UsarDataOp2 = true;
  Param()->DefaultDataOp2 = 2;  // settlement: none yet
  Param()->UsarDataOp3 = true;
  Param()->DefaultDataOp3 = 4;
  Param()->DataOpParaRemessa = 10;  // optional date 3 is the remittance's
  Param()->UsarDataPrevBx = true;
  auto q = AbreLancamento(1);
  q->Edit();
  // Filled beforehand to show that a default with no date to offer clears the column instead of
  // leaving the old value.
  q->FieldByName("DATAOP2")->SetAsDateTime(DH(9, 9, 2024));
  PreencheDatasDefault(q.get(), true, QString());
  EXPECT_EQ(q->FieldByName("DATAPREVBAIXA")->AsDateTime(), DH(31, 3, 2024));
  EXPECT_EQ(q->FieldByName("DATAOP1")->AsDateTime(), DH(31, 3, 2024));
  EXPECT_TRUE(q->FieldByName("DATAOP2")->IsNull());
  EXPECT_TRUE(q->FieldByName("DATAOP3")->IsNull());
  // Drops the filled values, so the second half starts again from the stored row.
  q->Cancel();
  // named columns keep what the caller gave
  q->Edit();
  q->FieldByName("DATAOP1")->SetAsDateTime(DH(2, 2, 2024));
  // The list is separated by semicolons. DATAPREVBAIXA is named while still null and stays null,
  // so being named is enough to shut out the default.
  PreencheDatasDefault(q.get(), true, QStringLiteral("DATAPREVBAIXA;DATAOP1"));
  EXPECT_TRUE(q->FieldByName("DATAPREVBAIXA")->IsNull());
  EXPECT_EQ(q->FieldByName("DATAOP1")->AsDateTime(), DH(2, 2, 2024));
  q->Cancel();
  EXPECT_THROW(PreencheDataOpcional(6, q.get()), EAbort);
}

// TEST_P cases run only when their suite is instantiated.
QX_INSTANTIATE_DB_TEST(DatasDb);
