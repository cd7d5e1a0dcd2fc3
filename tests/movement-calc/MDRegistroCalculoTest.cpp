#include "../shell/ShellFixture.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegistroCalculo.h"
#include "QXFormula.h"
#include "QXSControls.h"
#include <QtGui/QAction>

namespace {

class TrocaDeEmpresa : public Shell {};

// The engine is made once, at the first company selection, and set up at every one:
// company, rounding by the module parameter and five decimals.
TEST_P(TrocaDeEmpresa, TheEngineIsMadeOnceAndSetUpForEveryCompany)
{
  SemTroca();
  SegundaColigada(true);
  Exec(QStringLiteral("DELETE FROM zPAR"));
  Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, ARREDOUTRUNCA) VALUES (1, 'A')"));
  Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, ARREDOUTRUNCA) VALUES (2, 'T')"));
  RegistraCalculoMovimento();
  EXPECT_EQ(FormulaMovimento(), nullptr);

  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  tTFormula* motor = FormulaMovimento();
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(Frame->FormulaMovimento(), motor);
  EXPECT_EQ(FormulaCorrente, motor);
  EXPECT_EQ(motor->Company, 1);
  EXPECT_EQ(motor->RoundingMode, 1);
  EXPECT_EQ(motor->Decimals, 5);
  EXPECT_EQ(motor->ContextCount, 10);
  EXPECT_TRUE(motor->HostSwitch);

  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  EXPECT_EQ(FormulaMovimento(), motor);
  EXPECT_EQ(motor->Company, 2);
  EXPECT_EQ(motor->RoundingMode, 2);
  EXPECT_EQ(motor->Decimals, 5);
}

QX_INSTANTIATE_DB_TEST(TrocaDeEmpresa);

}  // namespace
