// "Alterar Exercício Corrente" from Opções > Selecionar Exercício Fiscal: the year chosen is the
// session's current one of the branch chosen (of the company when natures are global).
#include "CadastrosMenuFixture.h"
#include "MDParametros.h"
#include "MDdSelExercicio.h"
#include "QXSLookup.h"
#include "TBExercicioNatureza.h"
#include "UiScript.h"
#include "db/TDataSource.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class SelExercicioMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', "
                       "'Matriz'), (1, 2, 'Paulista', 'Paulista')"));
    ExercicioNatureza()->Limpa();
  }
  void TearDown() override
  {
    ExercicioNatureza()->Limpa();
    LimpaParametrosGerais();
    CadastrosMenu::TearDown();
  }
  // Natures per branch (0) or for the whole company (1).
  void Global(int Valor)
  {
    Exec(QStringLiteral("DELETE FROM DPARAMETROS"));
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL) VALUES (1, :1)"),
                     {Valor});
    LimpaParametrosGerais();
  }
  void Exercicio(int Id, const QVariant& Filial, int Ano)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, "
                         "DATAFINAL, DESCRICAO) VALUES (1, :1, :2, :3, :4, :5)"),
                     {Id, Filial.isNull() ? QVariant(QMetaType(QMetaType::Int)) : Filial,
                      QDateTime(QDate(Ano, 1, 1), QTime(0, 0)), QDateTime(QDate(Ano, 12, 31), QTime(0, 0)),
                      QStringLiteral("Exercício %1").arg(Id)});
  }
  static int Campo(TfdMDSelExercicio* D, const char* Nome)
  {
    return D->dsExerciciosCorrentes->DataSet()->FieldByName(QString::fromLatin1(Nome))->AsInteger();
  }
  // The dialog from its menu command, driven by Passo.
  void Seleciona(const std::function<void(TfdMDSelExercicio*)>& Passo)
  {
    bool abriu = false;
    When<TfdMDSelExercicio>([&](TfdMDSelExercicio* D) {
      abriu = true;
      Passo(D);
      D->btnFechar->click();
    });
    Frame->Item(QStringLiteral("mnuSelecionarExercicio"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(abriu);
  }
};

// With natures per branch, another year chosen for branch 1 is what the session answers for
// branch 1; branch 2 keeps its year.
TEST_P(SelExercicioMenu, AYearChosenForABranchChangesThatBranchOnly)
{
  Global(0);
  Exercicio(10, 1, 2025);
  Exercicio(11, 1, 2026);
  Exercicio(12, 2, 2026);
  ExercicioNatureza()->CarregaExercicio(10);
  ExercicioNatureza()->CarregaExercicio(12);
  Seleciona([&](TfdMDSelExercicio* D) {
    EXPECT_FALSE(D->cFilial->isHidden());
    D->cFilial->setFocus();
    QTest::keyClick(D->cFilial, Qt::Key_Down);
    ASSERT_EQ(Campo(D, "CODFILIAL"), 1);
    // the branch's current year is shown, and the list holds the branch's years only
    EXPECT_EQ(Campo(D, "IDEXERCICIOCORRENTE"), 10);
    D->cExercicio->setFocus();
    QTest::keyClick(D->cExercicio, Qt::Key_Down);
    ASSERT_EQ(Campo(D, "IDEXERCICIOCORRENTE"), 11);
    qxui::Script semDialogos;
    D->btnConfirmar->click();
  });
  EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(1), 11);
  EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(2), 12);
}

// With global natures the branch is not asked: the year chosen is the company's, answered for
// every branch.
TEST_P(SelExercicioMenu, WithGlobalNaturesTheYearIsTheCompanys)
{
  Global(1);
  Exercicio(20, QVariant(), 2025);
  Exercicio(21, QVariant(), 2026);
  ExercicioNatureza()->CarregaExercicio(20);
  Seleciona([&](TfdMDSelExercicio* D) {
    EXPECT_TRUE(D->cFilial->isHidden());
    EXPECT_EQ(Campo(D, "CODFILIAL"), 0);
    EXPECT_EQ(Campo(D, "IDEXERCICIOCORRENTE"), 20);
    D->cExercicio->setFocus();
    QTest::keyClick(D->cExercicio, Qt::Key_Down);
    ASSERT_EQ(Campo(D, "IDEXERCICIOCORRENTE"), 21);
    qxui::Script semDialogos;
    D->btnConfirmar->click();
  });
  for (int filial : {0, 1, 2})
    EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(filial), 21) << filial;
}

QX_INSTANTIATE_DB_TEST(SelExercicioMenu);

}  // namespace
