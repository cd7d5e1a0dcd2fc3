/*
 * Checks the financial parameters that other code reads through one global access point, first
 * with the defaults and then with an installed replacement. The customer filter follows the
 * session's company by default and is taken from the installed object afterwards.
 */
#include "ModuleSession.h"
#include "MDFinanceiro.h"

namespace {

// Puts the defaults back whatever the test installed.
struct RestauraFinanceiro {
  // A destructor does this so that it also happens when a test ends early; the parameters are
  // global and would otherwise reach later tests.
  ~RestauraFinanceiro() { InstalaParametrosFinanceiros(nullptr); }
};

// A financial module whose company 1 shares the customers of company 0.
class TFinanceiroTeste : public TParametrosFinanceirosPadrao {
public:
  bool UsaMoeda() const override { return false; }
  QChar ManutencaoMedulon() const override { return u'N'; }
  bool UsaTabelaOpcional(int N) const override { return N == 2; }
  QString NomeTabelaOpcional(int N) const override { return N == 2 ? QStringLiteral("Projeto") : QString(); }
  QString FiltroColigadaCfo() const override { return QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0)"); }
};

class FinanceiroDb : public ModuleSession {};

TEST_P(FinanceiroDb, DefaultsUntilTheFinancialModuleInstallsItsParameters)
{
  RestauraFinanceiro restaura;
  const IParametrosFinanceiros& p = ParametrosFinanceiros();
  EXPECT_TRUE(p.UsaMoeda());
  EXPECT_EQ(p.ManutencaoMedulon(), u' ');
  for (int n = 1; n <= 5; ++n)
    EXPECT_FALSE(p.UsaTabelaOpcional(n)) << n;
  EXPECT_EQ(p.NomeTabelaOpcional(1), QStringLiteral("Portador"));
  EXPECT_EQ(p.NomeTabelaOpcional(2), QString());
  EXPECT_EQ(p.RegraDiaNaoUtilLancamento(1), -1);
  EXPECT_EQ(p.RegraDiaNaoUtilLancamento(2), -1);
  EXPECT_EQ(p.RegraDiaNaoUtilCondPagto(1), 0);
  EXPECT_EQ(p.RegraDiaNaoUtilCondPagto(2), 0);
  QString filtro;
  FiltroColigadaCfo(filtro);
  EXPECT_EQ(filtro, QStringLiteral("(CODCOLIGADA = 1)"));
  App.SetCodColigada(2);
  // The same string is passed again and ends up holding only the new filter, so the call replaces
  // the text instead of adding to it.
  FiltroColigadaCfo(filtro);
  EXPECT_EQ(filtro, QStringLiteral("(CODCOLIGADA = 2)"));

  InstalaParametrosFinanceiros(std::make_shared<TFinanceiroTeste>());
  // Fetched again, because the reference p was taken before the installation.
  const IParametrosFinanceiros& f = ParametrosFinanceiros();
  EXPECT_FALSE(f.UsaMoeda());
  EXPECT_EQ(f.ManutencaoMedulon(), u'N');
  EXPECT_TRUE(f.UsaTabelaOpcional(2));
  EXPECT_EQ(f.NomeTabelaOpcional(2), QStringLiteral("Projeto"));
  FiltroColigadaCfo(filtro);
  EXPECT_EQ(filtro, QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0)"));
}

QX_INSTANTIATE_DB_TEST(FinanceiroDb);

}  // namespace
