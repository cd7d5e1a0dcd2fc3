/*
 * Runs the application shell through login and company selection to check what
 * RegistraCalculoMovimento hooks into it. Registration comes first, then the answers to the
 * dialogs are queued, and only then does ConectaBanco or the menu item start a selection. Both
 * tests pick company 1 and then company 2, giving each company different data so that a value left
 * from the first one shows.
 */
#include "../shell/ShellFixture.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRegistroCalculo.h"
#include "QXFormula.h"
#include "QXSControls.h"
#include "TBExercicioNatureza.h"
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
  // 'A' becomes RoundingMode 1 and 'T' becomes 2, so the second selection must change the mode.
  Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, ARREDOUTRUNCA) VALUES (1, 'A')"));
  Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, ARREDOUTRUNCA) VALUES (2, 'T')"));
  RegistraCalculoMovimento();
  // Registering alone makes no engine; it waits for the first company.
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
  // The pointer stays the same, so code that kept it, FormulaCorrente included, sees the new
  // company.
  EXPECT_EQ(FormulaMovimento(), motor);
  EXPECT_EQ(motor->Company, 2);
  EXPECT_EQ(motor->RoundingMode, 2);
  EXPECT_EQ(motor->Decimals, 5);
}

// Every company selection empties the fiscal years of natures and loads the current one
// of the company (natures serving every branch: one year, no branch).
TEST_P(TrocaDeEmpresa, EachCompanySelectionLoadsItsFiscalYearOfNatures)
{
  SemTroca();
  SegundaColigada(true);
  // The year's id is ten times the company, 10 and 20, and so tells whose year was loaded. The
  // range 2000 to 2100 makes it current on the day of the run.
  for (int c : {1, 2})
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES "
                         "(:1, :2, :3, :4)"),
                     {c, c * 10, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                      QDateTime(QDate(2100, 12, 31), QTime(0, 0))});
  RegistraCalculoMovimento();
  // The list is shared by the whole process: it is emptied here against earlier tests and at the
  // end for later ones.
  ExercicioNatureza()->Limpa();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
  Frame->ConectaBanco();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
  EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(0), 10);
  When<TfdSelColigada>([](TfdSelColigada* D) {
    D->Grid->selectRow(1);
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarColigada"))->trigger();
  ASSERT_EQ(QXSApplication()->GetCodColigada(), 2);
  // A count of 1 shows that company 1's year was dropped and not merely joined by the new one.
  EXPECT_EQ(ExercicioNatureza()->Count(), 1);
  EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(0), 20);
  ExercicioNatureza()->Limpa();
}

QX_INSTANTIATE_DB_TEST(TrocaDeEmpresa);

}  // namespace
