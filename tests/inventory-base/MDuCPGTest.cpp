/*
 * Checks how a payment condition (TCPG) is turned into instalments by TCondicaoPagamento: the
 * value of each, the placing of the rounding remainder, and the due dates. Each calculation
 * appends to the instalments already held, so a test either starts with a new object, calls Limpa,
 * or relies on the appending on purpose. Amounts are Currency values, mostly parsed from text, and
 * are compared exactly. No database is involved.
 */
#include "MDuCPG.h"
#include "core/Exception.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

Currency CpgValor(const char* Texto)
{
  Currency c;
  Currency::TryParse(QString::fromLatin1(Texto), c);
  return c;
}

// Instalments are numbered from 1, unlike the QList they are copied to.
QList<Currency> CpgValores(TCondicaoPagamento& C)
{
  QList<Currency> r;
  for (int i = 1; i <= C.NumParcelas(); ++i)
    r << C.GetParcela(i).Valor;
  return r;
}

// Values of one calculation: rounding modes, remainder rules and rows.
TEST(PaymentConditions, InstalmentValues)
{
  struct Linha {
    int vezes;
    const char* percentual;
  };
  struct Caso {
    const char* valor;
    char modo, resto;
    std::vector<Linha> linhas;
    std::vector<const char*> esperado;
  };
  // Each share is rounded by the mode, then the first (P) or last (U) instalment takes the
  // difference. For 200.00 in 3, N gives 66.67 each, 200.01 in all, so one drops to 66.66. For
  // 250.00, D gives 80 each and the missing 10 makes 90. For 21.00 in 2, C rounds 10.50 up to 11
  // and the adjusted one falls to 10. Percentages short of 100 are made up the same way: 50 and 40
  // give 60.00 and 40.00. A null mode acts as N.
  const Caso casos[] = {
      {"200.00", 'N', 'P', {{3, "100"}}, {"66.66", "66.67", "66.67"}},
      {"200.00", 'N', 'U', {{3, "100"}}, {"66.67", "66.67", "66.66"}},
      {"100.00", 'N', 'P', {{3, "100"}}, {"33.34", "33.33", "33.33"}},
      {"100.00", 'N', 'U', {{3, "100"}}, {"33.33", "33.33", "33.34"}},
      {"100.00", '\0', 'P', {{3, "100"}}, {"33.34", "33.33", "33.33"}},
      {"250.00", 'D', 'P', {{3, "100"}}, {"90.00", "80.00", "80.00"}},
      {"123.45", 'D', 'P', {{2, "100"}}, {"63.45", "60.00"}},
      {"123.45", 'D', 'U', {{2, "100"}}, {"60.00", "63.45"}},
      {"10.00", 'C', 'P', {{3, "100"}}, {"4.00", "3.00", "3.00"}},
      {"21.00", 'C', 'P', {{2, "100"}}, {"10.00", "11.00"}},
      {"299.98", 'E', 'P', {{2, "100"}}, {"199.98", "100.00"}},
      {"77.77", 'E', 'P', {{1, "100"}}, {"77.77"}},
      {"100.00", 'N', 'P', {{1, "33.33"}, {1, "33.33"}, {1, "33.33"}}, {"33.34", "33.33", "33.33"}},
      {"100.00", 'N', 'U', {{1, "33.33"}, {1, "33.33"}, {1, "33.33"}}, {"33.33", "33.33", "33.34"}},
      {"100.00", 'N', 'P', {{1, "50"}, {1, "40"}}, {"60.00", "40.00"}},
      {"100.00", 'N', 'P', {{0, "100"}}, {}},
      {"100.00", 'N', 'P', {}, {}},
  };
  for (const Caso& c : casos) {
    TCPG cpg;
    cpg.ArredDezOuCent = QChar(c.modo);
    cpg.ArredPrimOuUlt = QChar(c.resto);
    for (const Linha& l : c.linhas)
      cpg.AdicionaItem(l.vezes, 0, 30, {}, u'F', u'0', CpgValor(l.percentual));
    TCondicaoPagamento cond;
    cond.CalculaParcelas(cpg, 2, true, nullptr, nullptr, QDate(2024, 3, 1), CpgValor(c.valor));
    QList<Currency> esperado;
    for (const char* v : c.esperado)
      esperado << CpgValor(v);
    EXPECT_EQ(CpgValores(cond), esperado) << c.valor << " " << c.modo << c.resto << " " << c.linhas.size();
  }
}

// A calculation appended to the instalments of another adjusts only its own; many
// instalments of a small total never go below zero, and every calculation sums to its total.
TEST(PaymentConditions, InstalmentsSumToTheirTotalAndNoneIsNegative)
{
  const auto condicao = [](int Vezes, char Modo, char Resto) {
    auto c = std::make_unique<TCPG>();
    c->ArredDezOuCent = QChar(Modo);
    c->ArredPrimOuUlt = QChar(Resto);
    c->AdicionaItem(Vezes, 0, 30, {}, u'F', u'0', CpgValor("100"));
    return c;
  };
  {
    TCondicaoPagamento cond;
    cond.CalculaParcelas(*condicao(1, 'N', 'P'), 2, true, nullptr, nullptr, QDate(2024, 3, 1), CpgValor("100"));
    cond.CalculaParcelas(*condicao(3, 'N', 'P'), 2, true, nullptr, nullptr, QDate(2024, 3, 1), CpgValor("50"));
    // 50 in 3 rounds to 16.67 each, one cent too much. The cent comes off the first instalment of
    // the second calculation, and the 100 of the first one stays as it was.
    EXPECT_EQ(CpgValores(cond),
              (QList<Currency>{CpgValor("100"), CpgValor("16.66"), CpgValor("16.67"), CpgValor("16.67")}));
  }
  // Totals where one instalment often can't absorb the difference. 1.00 in 150 rounds to 0.01
  // each, 1.50 in all, and no single 0.01 can give back 0.50. With 19.00 in 3, D rounds to 10
  // each, and the excess of 11 is more than the last one holds. The negative total checks the same
  // rule with the sign reversed.
  const struct {
    const char* Valor;
    int Vezes;
    char Modo, Resto;
  } casos[] = {
      {"1.00", 150, 'N', 'P'}, {"1.00", 150, 'N', 'U'}, {"1.00", 199, 'N', 'P'}, {"0.05", 10, 'N', 'P'},
      {"2.00", 3, 'C', 'P'},   {"19.00", 3, 'D', 'U'},  {"1.00", 7, 'N', 'P'},   {"-1.00", 150, 'N', 'P'},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Valor) + " " + std::to_string(c.Vezes) + c.Modo + c.Resto);
    TCondicaoPagamento cond;
    const Currency total = CpgValor(c.Valor);
    cond.CalculaParcelas(*condicao(c.Vezes, c.Modo, c.Resto), 2, true, nullptr, nullptr, QDate(2024, 3, 1), total);
    ASSERT_EQ(cond.NumParcelas(), c.Vezes);
    EXPECT_EQ(cond.ValorTotal(), total);
    for (const Currency& v : CpgValores(cond))
      EXPECT_TRUE(total > Currency() ? v >= Currency() : v <= Currency()) << v.ToString().toStdString();
  }
}

// Due dates of the instalments: a term in days, then month steps; the customer's fixed
// days replace the condition's unless the condition's are forced.
TEST(PaymentConditions, InstalmentDueDates)
{
  TCPG cpg;
  cpg.ArredDezOuCent = u'N';
  // The term of 10 days moves March 1 to March 11. The interval of 30 then counts as a month: the
  // next date is April 11, where thirty days would give April 10.
  cpg.AdicionaItem(3, 10, 30, {}, u'P', u'0', Currency(100));
  TCondicaoPagamento cond;
  cond.CalculaParcelas(cpg, 2, true, nullptr, nullptr, QDate(2024, 3, 1), Currency(300));
  ASSERT_EQ(cond.NumParcelas(), 3);
  EXPECT_EQ(cond.GetParcela(1).Vencimento, QDate(2024, 3, 11));
  EXPECT_EQ(cond.GetParcela(2).Vencimento, QDate(2024, 4, 11));
  EXPECT_EQ(cond.GetParcela(3).Vencimento, QDate(2024, 5, 11));
  EXPECT_EQ(cond.ValorTotal(), Currency(300));

  // the condition's own day 5 applies when the customer has no settings
  TCPG fixo;
  fixo.AdicionaItem(2, 0, 30, {QStringLiteral("5")}, u'F', u'0', Currency(100));
  TCarenciaCfo cliente;
  // Without this the new instalments would follow the three above, and GetParcela(1) would still
  // return March 11.
  cond.Limpa();
  cond.CalculaParcelas(fixo, 2, false, &cliente, nullptr, QDate(2024, 3, 1), Currency(10));
  EXPECT_EQ(cond.GetParcela(1).Vencimento, QDate(2024, 3, 5));
  // From here the customer has a fixed day, so the same condition falls on the 20th instead of the
  // 5th.
  cliente.AdicionaDia(QStringLiteral("20"));
  EXPECT_TRUE(cliente.TemConfiguracao());
  cond.Limpa();
  cond.CalculaParcelas(fixo, 2, false, &cliente, nullptr, QDate(2024, 3, 1), Currency(10));
  EXPECT_EQ(cond.GetParcela(1).Vencimento, QDate(2024, 3, 20));
  EXPECT_EQ(cond.GetParcela(2).Vencimento, QDate(2024, 4, 20));
  cond.Limpa();
  // The third argument, now true, forces the condition's own day 5 although the customer still has
  // day 20.
  cond.CalculaParcelas(fixo, 2, true, &cliente, nullptr, QDate(2024, 3, 1), Currency(10));
  EXPECT_EQ(cond.GetParcela(1).Vencimento, QDate(2024, 3, 5));

  // the working-day move, with the fixed base counting from the unmoved date
  TCPG util;
  util.RegraDiaNaoUtil = 1;
  util.FixarDiaBase = 1;
  util.AdicionaItem(2, 0, 30, {}, u'F', u'0', Currency(100));
  cond.Limpa();
  // March 16, 2024 is a Saturday, so the first instalment moves to Monday the 18th. The second is
  // counted from the 16th and falls on April 16, not 18.
  cond.CalculaParcelas(util, 2, true, nullptr, nullptr, QDate(2024, 3, 16), Currency(10));
  EXPECT_EQ(cond.GetParcela(1).Vencimento, QDate(2024, 3, 18));
  EXPECT_EQ(cond.GetParcela(2).Vencimento, QDate(2024, 4, 16));

  // The time of day is dropped, and the added instalment takes the last number.
  cond.AdicionaParcela(QDateTime(QDate(2024, 6, 5), QTime(14, 30)), Currency(1));
  EXPECT_EQ(cond.GetParcela(cond.NumParcelas()).Vencimento, QDate(2024, 6, 5));
  EXPECT_THROW(cond.GetParcela(99), EListError);
}

// A first due date that cannot be computed is reported, not replaced by the base date.
TEST(PaymentConditions, ImpossibleFirstDueDateIsReported)
{
  TCPG cpg;
  cpg.Codigo = QStringLiteral("30DD");
  cpg.AdicionaItem(1, 0, 0, {}, u'F', u'0', Currency(100));
  TCondicaoPagamento cond;
  try {
    // A null base date leaves nothing to count from. The message must carry the condition's code,
    // so the user can tell which one failed.
    cond.CalculaParcelas(cpg, 2, true, nullptr, nullptr, QDate(), Currency(10));
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("30DD"))) << qPrintable(e.Message());
  }
  // The failed calculation leaves no partial instalment behind.
  EXPECT_EQ(cond.NumParcelas(), 0);
}

// Tens, hundreds and units by their thresholds.
TEST(PaymentConditions, RoundingToTensOrUnits)
{
  // The limit is the point from which the value goes up, in cents for C, units for D and the last
  // two whole digits for E. With D and 5, 84.99 goes down to 80 and 85.00 up to 90. An unknown
  // mode returns the value unchanged, all four decimals kept.
  const std::tuple<char, int, const char*, const char*> casos[] = {
      {'C', 50, "10.49", "10"}, {'C', 50, "10.50", "11"},   {'C', 50, "10.00", "10"}, {'D', 5, "84.99", "80"},
      {'D', 5, "85.00", "90"},  {'E', 50, "149.99", "100"}, {'E', 50, "150", "200"},  {'X', 50, "1.2345", "1.2345"},
  };
  for (const auto& [modo, limite, valor, esperado] : casos)
    EXPECT_EQ(ArredondaDezOuCent(QChar(modo), limite, CpgValor(valor)), CpgValor(esperado)) << modo << valor;
  // The first argument is the number of decimals kept in mode N, and a half goes up: 1.005 becomes
  // 1.01.
  EXPECT_EQ(TCondicaoPagamento::ArredondaParcela(2, u'N', CpgValor("1.005")), CpgValor("1.01"));
  EXPECT_EQ(TCondicaoPagamento::ArredondaParcela(2, u'D', CpgValor("84.99")), CpgValor("80"));
}

}  // namespace
