/*
 * Tests the payroll functions for income tax and social security, Brazilian and Portuguese, and
 * the calculation's log. The fixtures store tables, bands and fixed values in the test database;
 * the functions load them into the shared TabelaIRRF, TabelaINSS and ValoresFixosCalculo or into a
 * table of the test, and hand results back through reference arguments. Those globals,
 * PeriodoCalculo, the country and the working date outlive a test, so TearDown has to reset them.
 * Most expected amounts are worked out by hand as base times rate less the band's deduction, then
 * truncated or rounded as the table says.
 */
#include "../inventory-base/ModuleSession.h"
#include "../support/UiScript.h"
#include "MDCalcImpostos.h"
#include "PlenorbQX.h"
#include "db/TDataSet.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cmath>

namespace {

using S = QString;

// The members are in the order of the braces passed to Tabela. Percentual2 is the rate of the
// second social security pass; a row of three numbers leaves it at 0.
struct Faixa {
  double Limite;
  double Percentual;
  double Deduzir;
  double Percentual2 = 0;
};

// Company 1 with the public monthly income-tax table valid from April 2015 to April 2023
// ("IRRF": up to 1903.98 free, 7.5% less 142.80, 15% less 354.80, 22.5% less 636.13,
// 27.5% less 869.36 up to 10000) and an INSS table of 2019 (8%, 9% and 11% up to
// 5839.45). The shared tables and period are put back after each test.
class CalcImpostos : public ModuleSession {
protected:
  // The base runs first because Tabela writes to the session's database. The lookups go by
  // purpose, not by code: 2 finds the income tax table and 1 the social security table.
  void SetUp() override
  {
    ModuleSession::SetUp();
    Tabela("IRRF", 2, QDate(2015, 4, 1), QDate(2023, 4, 30), 0, 0,
           {{1903.98, 0, 0},
            {2826.65, 7.5, 142.80},
            {3751.05, 15, 354.80},
            {4664.68, 22.5, 636.13},
            {10000, 27.5, 869.36}});
    Tabela("INSS", 1, QDate(2019, 1, 1), QDate(2019, 12, 31), 0, 0,
           {{1751.81, 8, 0, 7.5}, {2919.72, 9, 0, 8.5}, {5839.45, 11, 0, 10}});
  }
  // The bands are let go through ImpLimpaTabela before the structs are overwritten, so no struct
  // is replaced while it still holds bands. The base comes last, after the shared state is back to
  // its defaults.
  void TearDown() override
  {
    ImpLimpaTabela(TabelaINSS);
    ImpLimpaTabela(TabelaIRRF);
    TabelaINSS = TTabelaCalculo();
    TabelaIRRF = TTabelaCalculo();
    PeriodoCalculo = TPeriodoCalculo();
    // Taken by reference so that the zeros land in the shared array; a value such as the minimum
    // of 5 that a test writes into entry 8 would otherwise reach the next test.
    for (long double& v : ValoresFixosCalculo)
      v = 0;
    PlenorbQX()->SetPais(QString());
    PlenorbQX()->SetContextDate(QDate());
    ModuleSession::TearDown();
  }
  // Stores the table's header row, then its bands numbered from 1 in list order, so the list must
  // run from the lowest limit to the highest. Header and bands are tied by code and start date,
  // which is why Inicio is written to both.
  void Tabela(const char* Codigo, int Finalidade, QDate Inicio, QDate Fim, int Arredonda, int Despreza,
              std::initializer_list<Faixa> Faixas)
  {
    Exec(S("INSERT INTO PTABCALC (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, ARREDONDAVALOR, "
           "DESPREZACENTAVOS) VALUES (1, :1, :2, :3, :4, :5, :6)"),
         {S(Codigo), Inicio, Fim, Finalidade, Arredonda, Despreza});
    int n = 0;
    for (const Faixa& f : Faixas)
      Exec(S("INSERT INTO PCALCVLR (CODCOLIGADA, CODTABCALC, INICIOVIGENCIA, NROFAIXA, LIMITESUPERIOR, PERCENTUAL, "
             "VALDEDUZIR, VALACRESCENTAR, PERCENTUAL2) VALUES (1, :1, :2, :3, :4, :5, :6, 0, :7)"),
           {S(Codigo), Inicio, ++n, f.Limite, f.Percentual, f.Deduzir, f.Percentual2});
  }
  // The code is made from the purpose, so purpose 4 is stored as VF4, the code a lookup is
  // expected to give back. The default validity covers the months these tests ask for; a purpose
  // is then missing just because a test did not store it.
  void ValorFixo(int Finalidade, double Valor, QDate Inicio = QDate(2015, 1, 1), QDate Fim = QDate(2030, 12, 31))
  {
    Exec(S("INSERT INTO PVALFIX (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE, VALOR) VALUES (1, "
           ":1, :2, :3, :4, :5)"),
         {S("VF%1").arg(Finalidade), Inicio, Fim, Finalidade, Valor});
  }
  void ValoresINSS()
  {
    // The purposes the social security calculation asks for. Values of 100 times the purpose tell
    // them apart: purpose 9 must later be found as 900 in ValoresFixosCalculo.
    for (int f : {1, 2, 3, 7, 9})
      ValorFixo(f, 100 * f);
  }
  // The IRRF of a base the way the financial entries compute it, on the table of May 2020.
  long double IRRF(long double Base, long double* Aliquota = nullptr, const char* Codigo = "IRRF")
  {
    // The lookup by purpose 2 runs on each call, even when Codigo names another table, so tables
    // added by a test must have another purpose or they would compete with IRRF here.
    QString cod;
    TDataPacked inicio = 0;
    EXPECT_TRUE(ImpBuscaTabelaVigente(2, 5, 2020, cod, inicio));
    EXPECT_EQ(cod, S("IRRF"));
    EXPECT_EQ(inicio, DataPacked(1, 4, 2015));
    // Tables are loaded by code and start together. Those the tests add start on 1 January 2020,
    // so the start found for IRRF would not match them.
    if (QLatin1String(Codigo) != QLatin1String("IRRF"))
      inicio = DataPacked(1, 1, 2020);
    EXPECT_TRUE(ImpCarregaTabela(S(Codigo), inicio, TabelaIRRF));
    // The rate and band start at -1, which no calculation gives, so an output left unwritten shows
    // up in the checks.
    long double aliq = -1;
    int faixa = -1;
    const long double v = ImpCalculaFaixa(TabelaIRRF, false, false, Base, aliq, faixa, false);
    // The result is already in v, so the shared table can be emptied before the next call loads it
    // again.
    ImpLimpaTabela(TabelaIRRF);
    EXPECT_FALSE(TabelaIRRF.faixas);
    if (Aliquota)
      *Aliquota = aliq;
    return v;
  }
  // The fields start at -1 so that a run that stops early can be told from one that calculates 0.
  struct INSS {
    long double Aliquota = -1, Valor = -1, Aliquota2 = -1, Valor2 = -1;
  };
  // Asks for June 2019, which lies inside the validity of the INSS table. The module takes the
  // results as separate reference arguments, and the wrapper gathers them in one struct.
  INSS CalculaINSSMes(long double Base, const char* Marca = "", int SegundaPassada = 1, long double Deducao = 0,
                      const char* Chapa = "")
  {
    INSS r;
    ImpCalculaINSSMes(6, 2019, r.Aliquota, Base, Deducao, r.Valor, r.Aliquota2, r.Valor2, SegundaPassada, S(Marca),
                      S(Chapa));
    return r;
  }
};

TEST_P(CalcImpostos, IncomeTaxOfTheMonthlyTableByBandsAndAboveTheLast)
{
  ValorFixo(4, 189.59);
  QString cod;
  long double deducao = 0;
  ASSERT_TRUE(ImpValorFixo(4, 5, 2020, cod, deducao));
  EXPECT_EQ(cod, S("VF4"));
  EXPECT_NEAR(double(deducao), 189.59, 1e-9);
  // deducao still holds 189.59 from the successful lookup, so the 0 checked next proves that a
  // failed lookup clears its output.
  EXPECT_FALSE(ImpValorFixo(5, 5, 2020, cod, deducao));
  EXPECT_EQ(deducao, 0);

  // Worked as base times rate less deduction: 4664.68 at 22.5% is 1049.553, less 636.13 is
  // 413.423, cut to 413.42. 5000 at 27.5% is 1375, less 869.36 is 505.64; 12000 gives 3300 less
  // the same 869.36.
  struct Caso {
    double Base;
    double Imposto;
    double Aliquota;
  } casos[] = {
      {1903.98, 0, 0},  // the top of the free band
      {2826.65, 69.19, 7.5},  // at a band's limit: that band (69.19875 truncated)
      {2826.66, 69.19, 15},  // 423.999 - 354.80
      {3000.00, 95.20, 15},
      {4664.68, 413.42, 22.5},
      {5000.00, 505.64, 27.5},
      // above the last limit the last band applies, not nothing
      {12000.00, 2430.64, 27.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Base);
    long double aliq = -1;
    EXPECT_NEAR(double(IRRF(c.Base, &aliq)), c.Imposto, 1e-9);
    EXPECT_NEAR(double(aliq), c.Aliquota, 1e-9);
  }
}

// The three tables have purpose 3, so the helper's lookup by purpose 2 still finds IRRF. They
// differ just in the two flags: 0 and 0 truncates to 12.34, 1 and 0 rounds to 12.35, 1 and 1 also
// drops the cents and leaves 12.
TEST_P(CalcImpostos, ResultsAreRoundedTruncatedOrLoseTheirCents)
{
  // 10% of 123.49 is 12.349
  Tabela("TRUNCA", 3, QDate(2020, 1, 1), QDate(2020, 12, 31), 0, 0, {{1000, 10, 0}});
  Tabela("ARRED", 3, QDate(2020, 1, 1), QDate(2020, 12, 31), 1, 0, {{1000, 10, 0}});
  Tabela("INTEIRO", 3, QDate(2020, 1, 1), QDate(2020, 12, 31), 1, 1, {{1000, 10, 0}});
  EXPECT_NEAR(double(IRRF(123.49, nullptr, "TRUNCA")), 12.34, 1e-9);
  EXPECT_NEAR(double(IRRF(123.49, nullptr, "ARRED")), 12.35, 1e-9);
  EXPECT_NEAR(double(IRRF(123.49, nullptr, "INTEIRO")), 12, 1e-9);
}

// Loading a table without usable bands raises an error, while looking up a month without a table
// just returns false.
TEST_P(CalcImpostos, TablesWithoutBandsOrOutsideTheirValidityFail)
{
  // A header without band rows: the table exists and is valid, so the failure can come from the
  // missing bands alone.
  Exec(S("INSERT INTO PTABCALC (CODCOLIGADA, CODIGO, INICIOVIGENCIA, FINALVIGENCIA, FINALIDADE) VALUES (1, 'VAZIA', "
         ":1, :2, 2)"),
       {QDate(2020, 1, 1), QDate(2020, 12, 31)});
  TTabelaCalculo t;
  EXPECT_EQ(Erro([&] { ImpCarregaTabela(S("VAZIA"), DataPacked(1, 1, 2020), t); }),
            S("Faixas da Tabela VAZIA não foram cadastradas"));
  EXPECT_FALSE(t.faixas);
  QString cod = S("X");
  // Both outputs start with values that are not empty, to show that the failed lookup resets them.
  // May 2023 is the first month after the IRRF table ends.
  TDataPacked inicio = 5;
  EXPECT_FALSE(ImpBuscaTabelaVigente(2, 5, 2023, cod, inicio));
  EXPECT_TRUE(cod.isEmpty());
  EXPECT_EQ(inicio, 0u);

  // no start given: the table valid in the month of the working date; never a month 0
  PlenorbQX()->SetContextDate(QDate(2020, 5, 10));
  ASSERT_TRUE(ImpCarregaTabela(S("IRRF"), 0, t));
  EXPECT_EQ(t.quantidade, 5);
  // The working date is still May 2020, for which the table loads. The error shows that a payroll
  // period, once set, goes before it: March 2024 is past the table's end.
  PeriodoCalculo.MesReferencia = 3;
  PeriodoCalculo.AnoReferencia = 2024;
  EXPECT_EQ(Erro([&] { ImpCarregaTabela(S("IRRF"), 0, t); }), S("Faixas da Tabela IRRF não foram cadastradas"));
  // t belongs to the test, so TearDown does not empty it.
  ImpLimpaTabela(t);
}

// Follows one employee through the deductions. In the calls to CalculaIRRF the first flag takes
// the dependants from the history instead of the employee row, and the second selects the minimum
// tax of the 13th salary.
TEST_P(CalcImpostos, EmployeeIncomeTaxDeductsDependantsAndDropsTaxBelowTheMinimum)
{
  // Purpose 4 is the amount per dependant, 5 the minimum tax, 6 the deduction over 65 and 8 the
  // minimum tax of the 13th.
  ValorFixo(4, 189.59);
  ValorFixo(5, 10);
  ValorFixo(6, 1903.98);
  ValorFixo(8, 100);
  // Must come before CalculaIRRF, which works with the table and fixed values that this call puts
  // in the shared variables.
  ASSERT_TRUE(ImpCarregaParametros(5, 2020, 2));
  EXPECT_EQ(TabelaIRRF.quantidade, 5);
  Exec(
      S("INSERT INTO PFUNC (CODCOLIGADA, CHAPA, NOME, NRODEPIRRF, TEMMAIS65ANOS, APOSENTADO, DEDUZIRRF65) VALUES "
        "(1, '007', 'Rui', 2, 0, '1', 1)"));
  // Two history rows around the month asked for: in May 2020 the row of January 2019 with one
  // dependant is in force, and the June 2020 row with none is not yet. The employee row says two,
  // so the source used shows in the result.
  Exec(S("INSERT INTO PFHSTNDP (CODCOLIGADA, CHAPA, DTMUDANCA, NRODEPENDIRRF) VALUES (1, '007', :1, 1)"),
       {QDate(2019, 1, 1)});
  Exec(S("INSERT INTO PFHSTNDP (CODCOLIGADA, CHAPA, DTMUDANCA, NRODEPENDIRRF) VALUES (1, '007', :1, 0)"),
       {QDate(2020, 6, 1)});
  auto func = OpenSQLQuery(S("SELECT * FROM PFUNC WHERE CODCOLIGADA = 1 AND CHAPA = '007'"), {});
  TCalcImpostosBR br;
  long double v = -1, aliq = -1;
  // 3379.18 less 2 dependants of 189.59 is 3000
  br.CalculaIRRF(TabelaIRRF, func.get(), false, false, v, aliq, 3379.18);
  EXPECT_NEAR(double(v), 95.20, 1e-9);
  // from the history of May 2020 (the month asked for): one dependant, 3189.59 less 189.59
  PeriodoCalculo.MesReferencia = 5;
  // The history is read for the month in PeriodoCalculo, so the period must be set before the flag
  // is passed as true.
  PeriodoCalculo.AnoReferencia = 2020;
  br.CalculaIRRF(TabelaIRRF, func.get(), true, false, v, aliq, 3189.59);
  EXPECT_NEAR(double(v), 95.20, 1e-9);
  // 7.5% of 2000 less 142.80 is 7.20: below the minimum of 10, but not of the 13th
  br.CalculaIRRF(TabelaIRRF, func.get(), true, false, v, aliq, 2189.59);
  EXPECT_EQ(v, 0);
  // The rate is dropped along with the tax, so no rate is reported for a tax that is not charged.
  EXPECT_EQ(aliq, 0);
  // The 13th is measured against its own minimum, 100 at this point, so 7.20 is still dropped.
  // With 5 written over it below, the same base gives 7.20.
  br.CalculaIRRF(TabelaIRRF, func.get(), true, true, v, aliq, 2189.59);
  EXPECT_EQ(v, 0);
  // Written straight into the shared array: the parameters were loaded earlier, and a new row in
  // the database would not reach them.
  ValoresFixosCalculo[8] = 5;
  br.CalculaIRRF(TabelaIRRF, func.get(), true, true, v, aliq, 2189.59);
  EXPECT_NEAR(double(v), 7.20, 1e-9);
  // retired over 65 with the deduction: 5000 less 1903.98 less 2 dependants
  Exec(S("UPDATE PFUNC SET TEMMAIS65ANOS = 1"));
  // Opened again so that the row carries the changed TEMMAIS65ANOS. APOSENTADO and DEDUZIRRF65
  // were set from the start, so this field alone turns the deduction on.
  func = OpenSQLQuery(S("SELECT * FROM PFUNC WHERE CODCOLIGADA = 1 AND CHAPA = '007'"), {});
  br.CalculaIRRF(TabelaIRRF, func.get(), false, false, v, aliq, 5000);
  // 2716.84: 203.763 less 142.80, truncated
  EXPECT_NEAR(double(v), 60.96, 1e-9);
}

// Checks both passes of the calculation side by side: Valor with the first rate and Valor2 with
// the second, which picks Percentual2 of the same band.
TEST_P(CalcImpostos, SocialSecurityKeepsItsCeilingAndTheSelfEmployedRate)
{
  ValoresINSS();
  // For 1751.81 the first pass gives 140.1448 and the second 131.38575, both cut to two decimals.
  // The last case shows that a base under half a cent counts as 0.
  struct Caso {
    double Base;
    const char* Marca;
    double Valor, Aliquota, Valor2, Aliquota2;
  } casos[] = {
      {1000, "", 80, 8, 75, 7.5},
      {1751.81, "", 140.14, 8, 131.38, 7.5},
      // at and above the ceiling: 11% of 5839.45 (642.3395 truncated); the second rate's
      // pass above it takes the first rate at the top
      {5839.45, "", 642.33, 11, 583.94, 10},
      {7000, "", 642.33, 11, 642.33, 11},
      // self-employed: the last band's rate on the whole base, at most on its limit
      {2000, "A", 220, 0, 220, 8.5},
      {7000, "A", 642.33, 11, 642.33, 11},
      {0.004, "", 0, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.Base) + c.Marca);
    const INSS r = CalculaINSSMes(c.Base, c.Marca);
    EXPECT_NEAR(double(r.Valor), c.Valor, 1e-9);
    EXPECT_NEAR(double(r.Aliquota), c.Aliquota, 1e-9);
    EXPECT_NEAR(double(r.Valor2), c.Valor2, 1e-9);
    EXPECT_NEAR(double(r.Aliquota2), c.Aliquota2, 1e-9);
  }
  // without a second pass both results are the first; a deduction never goes below 0
  INSS r = CalculaINSSMes(1000, "", 0, 30);
  // 8% of 1000 is 80, less the deduction of 30.
  EXPECT_NEAR(double(r.Valor), 50, 1e-9);
  EXPECT_NEAR(double(r.Valor2), 50, 1e-9);
  EXPECT_NEAR(double(r.Aliquota2), 8, 1e-9);
  r = CalculaINSSMes(1000, "", 1, 90);
  // Here the deduction of 90 is more than either pass, 80 and 75, so both stop at 0.
  EXPECT_EQ(r.Valor, 0);
  EXPECT_EQ(r.Valor2, 0);
  EXPECT_NEAR(double(ValoresFixosCalculo[9]), 900, 1e-9);
}

// The blocks share one database and build on each other: purposes 1, 2, 3 and 9 stored in the
// first are still there in the second, which adds just 7. Swapping the blocks would change which
// message comes first.
TEST_P(CalcImpostos, MissingTablesAndFixedValuesAreReportedAndNothingIsWritten)
{
  {
    // no fixed value of the minimum wage (purpose 7): the table loaded is let go
    for (int f : {1, 2, 3, 9})
      ValorFixo(f, 1);
    // Script holds the answers to the message boxes in the order they are expected.
    qxui::Script s;
    s.Answer(mrOk, S("Verificar existência/vigência de valor fixo para Valor do salário mínimo"));
    const INSS r = CalculaINSSMes(1000);
    EXPECT_EQ(r.Valor, -1);
    EXPECT_EQ(r.Valor2, -1);
    EXPECT_FALSE(TabelaINSS.faixas);
  }
  {
    // no table valid in the month
    ValorFixo(7, 1);
    qxui::Script s;
    s.Answer(mrOk, S("Verificar existência/vigência da tabela de INSS"));
    INSS r;
    // Called directly because the wrapper is fixed to June 2019. The fixed values are valid in
    // January 2021 and the table ended in 2019, so the table is what is missing.
    ImpCalculaINSSMes(1, 2021, r.Aliquota, 1000, 0, r.Valor, r.Aliquota2, r.Valor2, 1, S("A"), S());
    EXPECT_EQ(r.Valor, -1);
    EXPECT_EQ(r.Aliquota, -1);
  }
  {
    // no table of the purpose at all: first the box, then the message
    Exec(S("DELETE FROM PCALCVLR WHERE CODTABCALC = 'IRRF'"));
    Exec(S("DELETE FROM PTABCALC WHERE CODIGO = 'IRRF'"));
    qxui::Script s;
    // The two blanks are part of the expected text: no table was found, so there is no code to put
    // between them.
    s.Answer(mrOk, S("Tabela  não foi encontrada"));
    s.Answer(mrOk, S("Verificar existência/vigência da tabela de IRRF"));
    EXPECT_FALSE(ImpCarregaParametros(5, 2020, 2));
    EXPECT_EQ(s.Shown().at(0).Caption, S("Erro "));
  }
}

// Unlike the other tables, each part of the base is taxed at the rate of its own band and the
// slices are added. The total is not cut to cents, hence results such as 78.375.
TEST_P(CalcImpostos, ProgressiveBandsAddTheirSlices)
{
  TCalcImpostosBR br;
  TTabelaCalculo t;
  Tabela("PROG", 1, QDate(2020, 3, 1), QDate(2020, 12, 31), 0, 0,
         {{1045, 7.5, 0}, {2089.60, 9, 0}, {3134.40, 12, 0}, {6101.06, 14, 0}});
  ASSERT_TRUE(br.CarregaTabela(S("PROG"), DataPacked(1, 3, 2020), t));
  // The full slices are 1045 at 7.5% = 78.375, 1044.60 at 9% = 94.014, 1044.80 at 12% = 125.376
  // and 2966.66 at 14% = 415.3324. For 3000 the third slice is the 910.40 above 2089.60.
  struct Caso {
    long double Base;
    double Imposto;
  } casos[] = {
      {1000, 75},
      {1045, 78.375},
      {3000, 78.375 + 94.014 + (3000 - 2089.60) * 0.12},
      {6101.06, 78.375 + 94.014 + 125.376 + 415.3324},
      // above the last limit: the part above the second-to-last limit at the last rate
      {7000, 78.375 + 94.014 + 125.376 + (7000 - 3134.40) * 0.14},
  };
  for (const Caso& c : casos) {
    long double b = c.Base;
    EXPECT_NEAR(double(br.CalculaFaixasAcumuladas(t, b)), c.Imposto, 1e-6) << double(c.Base);
  }
}

// The same session on a Portuguese installation. The employee's row, with its fiscal data in
// PFUNCPT, now decides which table applies.
class CalcImpostosPT : public CalcImpostos {
protected:
  void SetUp() override
  {
    // Stores the Brazilian tables and leaves the shared state to the inherited TearDown, which
    // also takes the country back.
    CalcImpostos::SetUp();
    PlenorbQX()->SetPais(S("PTG"));
    Exec(S("INSERT INTO PSECAO (CODCOLIGADA, CODIGO, ESTADO) VALUES (1, 'FUNCHAL', '31')"));
    Exec(S("INSERT INTO PSECAO (CODCOLIGADA, CODIGO, ESTADO) VALUES (1, 'PORTO', '13')"));
    // The code must match letter by letter what CodigoTabelaIRS builds for employee A1. SS11 is
    // the social security code that Funcionario gives to its employees.
    Tabela("MNCN5", 2, QDate(2020, 1, 1), QDate(2020, 12, 31), 1, 0, {{1000, 10, 0}, {99999, 20, 100}});
    Tabela("SS11", 1, QDate(2020, 1, 1), QDate(2020, 12, 31), 1, 0, {{3000, 11, 0}});
  }
  // Writes the employee and the fiscal data as two rows with the same CHAPA. An empty QVariant is
  // stored as null, which stands for no fixed rate or for unknown dependants; SS11 and the ceiling
  // are set for each employee.
  void Funcionario(const char* Chapa, const char* Secao, const char* Aposentado, QVariant Dependentes,
                   QVariant TaxaFixa, const char* Estado = "C", const char* Deficiente = "N")
  {
    Exec(S("INSERT INTO PFUNC (CODCOLIGADA, CHAPA, CODSECAO, APOSENTADO, NRODEPIRRF) VALUES (1, :1, :2, :3, :4)"),
         {S(Chapa), S(Secao), S(Aposentado), Dependentes});
    Exec(S("INSERT INTO PFUNCPT (CODCOLIGADA, CHAPA, TAXAFIXAIRS, ESTADOCIVILFISCAL, DEFICIENTEFISICO, CODCONTRIBSS, "
           "TETOSSOCIAL) VALUES (1, :1, :2, :3, :4, 'SS11', 1)"),
         {S(Chapa), TaxaFixa, S(Estado), S(Deficiente)});
  }
  // The caller must keep the returned pointer as long as it passes the row on with get().
  std::unique_ptr<TQXSQuery> Linha(const char* Chapa)
  {
    return OpenSQLQuery(S("SELECT * FROM PFUNC WHERE CODCOLIGADA = 1 AND CHAPA = :1"), {S(Chapa)});
  }
};

TEST_P(CalcImpostosPT, TheIncomeTaxTableComesFromRegionRetirementAndDependants)
{
  // The codes lie on both sides of each boundary: 31 and 32 give M while 30 and 33 do not, and 41
  // to 49 give A while 40 and 50 do not. An empty state falls back to C.
  struct Regiao {
    const char* Estado;
    const char* Letra;
  } regioes[] = {{"18", "C"}, {"19", "C"}, {"30", "C"}, {"31", "M"}, {"32", "M"}, {"33", "C"},
                 {"40", "C"}, {"41", "A"}, {"49", "A"}, {"50", "C"}, {"", "C"}};
  for (const Regiao& r : regioes)
    EXPECT_EQ(TCalcImpostosPT::RegiaoDoDistrito(S(r.Estado)), S(r.Letra)) << r.Estado;

  // The code is put together from region, retirement, marital status, disability and dependants.
  // A1 has 7 dependants but gets the digit 5, the highest. A2 is retired (P) and gets 0 in spite
  // of 3 dependants; A3 has no section and null dependants, which give C and 0.
  Funcionario("A1", "FUNCHAL", "0", 7, QVariant());
  Funcionario("A2", "PORTO", "1", 3, QVariant(), "S", "S");
  Funcionario("A3", "", "0", QVariant(), QVariant());
  TCalcImpostosPT pt;
  QString cod;
  TDataPacked inicio = 0;
  auto a1 = Linha("A1");
  // The return value tells whether the table exists in that month. The code is filled in either
  // way, so it can be checked for tables that were never stored.
  EXPECT_TRUE(pt.CodigoTabelaIRS(2, 5, a1.get(), inicio, cod, 2020));
  EXPECT_EQ(cod, S("MNCN5"));
  EXPECT_EQ(inicio, DataPacked(1, 1, 2020));
  // before 2007 the region is always the mainland's
  EXPECT_FALSE(pt.CodigoTabelaIRS(2, 5, a1.get(), inicio, cod, 2006));
  EXPECT_EQ(cod, S("CNCN5"));
  auto a2 = Linha("A2");
  EXPECT_FALSE(pt.CodigoTabelaIRS(2, 5, a2.get(), inicio, cod, 2020));
  EXPECT_EQ(cod, S("CPSS0"));
  auto a3 = Linha("A3");
  EXPECT_FALSE(pt.CodigoTabelaIRS(2, 5, a3.get(), inicio, cod, 2020));
  EXPECT_EQ(cod, S("CNCN0"));

  // the IRS of the employee's table: 20% of 1500 less 100
  PeriodoCalculo.MesReferencia = 5;
  PeriodoCalculo.AnoReferencia = 2020;
  long double v = -1, aliq = -1;
  TTabelaCalculo t;
  // t is passed empty: the table is found from the employee's row, used and let go, so neither t
  // nor the shared table holds bands afterwards.
  pt.CalculaIRRF(t, a1.get(), false, false, v, aliq, 1500);
  EXPECT_NEAR(double(v), 200, 1e-9);
  EXPECT_NEAR(double(aliq), 20, 1e-9);
  EXPECT_FALSE(TabelaIRRF.faixas);
  EXPECT_FALSE(t.faixas);
}

// A fixed rate takes the place of the table: F1 pays 12.5% of 8000000, which is 1000000, though no
// table fits a single code of this employee.
TEST_P(CalcImpostosPT, FixedRatesMissingDataAndTheSocialSecurityCeiling)
{
  Funcionario("F1", "", "0", 0, 12.5);
  PeriodoCalculo.MesReferencia = 5;
  PeriodoCalculo.AnoReferencia = 2020;
  TCalcImpostosPT pt;
  long double v = -1, aliq = -1;
  TTabelaCalculo t;
  auto f1 = Linha("F1");
  pt.CalculaIRRF(t, f1.get(), false, false, v, aliq, 8000000);
  EXPECT_NEAR(double(v), 1000000, 1e-6);

  // an employee without fiscal data
  Exec(S("INSERT INTO PFUNC (CODCOLIGADA, CHAPA) VALUES (1, 'X9')"));
  // X9 has a row in PFUNC but none in PFUNCPT, so there is neither a table code nor a rate to use
  // and both taxes must raise.
  auto x9 = Linha("X9");
  EXPECT_EQ(Erro([&] { pt.CalculaIRRF(t, x9.get(), false, false, v, aliq, 100); }),
            S("Funcionário chapa ( X9 ) não possui tabela de IRS ou percentual cadastrados!!!"));
  INSS r;
  EXPECT_EQ(Erro([&] {
              ImpCalculaINSS(TabelaINSS, r.Aliquota, 100, 0, r.Valor, r.Aliquota2, r.Valor2, 1, S(), S("X9"));
            }),
            S("Funcionário chapa ( X9 ) não possui tabela de SS ou percentual cadastrados!!!"));

  // social security with the ceiling on: 11% of 3000 at most
  r = CalculaINSSMes(5000, "", 1, 0, "F1");
  // The wrapper asks for June 2019, when SS11 is not valid yet. The table is found because the
  // period set above, May 2020, decides.
  EXPECT_NEAR(double(r.Valor), 330, 1e-9);
  // A second pass was asked for, but Valor2 comes back as 0 and not as a second amount.
  EXPECT_EQ(r.Valor2, 0);
  Exec(S("UPDATE PFUNCPT SET TETOSSOCIAL = 0"));
  // With the ceiling off the whole base counts: 11% of 5000 is 550.
  r = CalculaINSSMes(5000, "", 1, 0, "F1");
  EXPECT_NEAR(double(r.Valor), 550, 1e-9);
  // without a payroll period the employee's table is the one of the month asked for
  PeriodoCalculo = TPeriodoCalculo();
  // Put back to -1 so that the 550 of the last call cannot pass for a result.
  r = INSS();
  ImpCalculaINSSMes(5, 2020, r.Aliquota, 1000, 0, r.Valor, r.Aliquota2, r.Valor2, 1, S(), S("F1"));
  EXPECT_NEAR(double(r.Valor), 110, 1e-9);
  // The month asked for must not stay behind in the shared period, or later calculations would
  // take it for a payroll period.
  EXPECT_EQ(PeriodoCalculo.MesReferencia, 0);

  // on a Portuguese installation the parameters are never missing; without an employee
  // nothing is computed
  EXPECT_TRUE(ImpCarregaParametros(5, 2020, 1));
  r = CalculaINSSMes(1000);
  // The first amount and rate are not touched and keep their -1, while the second pair is set to
  // 0.
  EXPECT_EQ(r.Valor, -1);
  EXPECT_EQ(r.Aliquota, -1);
  EXPECT_EQ(r.Valor2, 0);
  EXPECT_EQ(r.Aliquota2, 0);
}

// Needs no database, so it is a plain test outside the fixtures.
TEST(LogCalculo, WritesOnlyWhenEnabledAndFlushesPast200Lines)
{
  QTemporaryDir dir;
  const QString arquivo = dir.filePath(S("calculo.log"));
  TLogCalculo log;
  // Nothing is registered yet: the line is dropped without an error and must not turn up in the
  // file.
  log.Escreve(S("2"), S("sem log"));
  log.Registra(S("1"), arquivo);
  log.Escreve(S("2"), S("desligado"));
  EXPECT_EQ(log.LinhasPendentes(S("2")), 0);
  log.Habilitado = true;
  // every name goes to the first log
  for (int i = 1; i <= 200; ++i)
    log.Escreve(S("2"), S("linha %1").arg(i));
  // The lines were written under the name 2 and are counted under 1, the name that was registered.
  EXPECT_EQ(log.LinhasPendentes(S("1")), 200);
  log.Escreve(S("2"));
  EXPECT_EQ(log.LinhasPendentes(S("1")), 0);
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  ASSERT_EQ(linhas.size(), 202);  // 201 lines and the last line feed
  EXPECT_EQ(linhas.first(), S("linha 1"));
  // Index 200 is the empty line that set off the write; index 201 is what split gives after the
  // last line feed.
  EXPECT_EQ(linhas.at(200), S(""));
  // the program's log is never enabled: the calculation writes nothing
  EXPECT_FALSE(LogCalculo()->Habilitado);
}

}  // namespace

// Tests are tied to the fixture they name, so those of CalcImpostos do not run again under
// CalcImpostosPT although it derives from it.
QX_INSTANTIATE_DB_TEST(CalcImpostos);
QX_INSTANTIATE_DB_TEST(CalcImpostosPT);
