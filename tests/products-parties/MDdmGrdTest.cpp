// The item grid data module: a grid saved with its items and their coordinates, a grid
// used by a product kept, and copies to another company with and without overwrite.
#include "MDdmGrd.h"
#include "RowsText.h"
#include "ModuleSession.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "UiScript.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class GrdDm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Dm = std::make_unique<TfdmGrd>();
    Dm->AbreGrades();
  }
  void TearDown() override
  {
    Dm.reset();
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  void Item(const char* Codigo, const char* Um, const char* Dois)
  {
    Dm->qItmGrd->Append();
    Dm->qItmGrd->FieldByName(QStringLiteral("CODITMGRD"))->SetAsString(QString::fromLatin1(Codigo));
    Dm->qItmGrd->FieldByName(QStringLiteral("CODITMGRD1"))->SetAsString(QString::fromLatin1(Um));
    Dm->qItmGrd->FieldByName(QStringLiteral("CODITMGRD2"))->SetAsString(QString::fromLatin1(Dois));
    Dm->qItmGrd->Post();
  }
  // Grid Codigo with three items, saved.
  void Grade(const char* Codigo)
  {
    Dm->qGrd->Append();
    Dm->qGrd->FieldByName(QStringLiteral("CODGRD"))->SetAsString(QString::fromLatin1(Codigo));
    Dm->qGrd->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Chapas"));
    Item("A1", "A", "1");
    Item("A2", "A", "2");
    Item("B1", "B", "1");
    Dm->qGrd->Post();
    ASSERT_TRUE(Dm->GravaAlteracoes());
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql, true); }
  std::unique_ptr<TfdmGrd> Dm;

private:
  QString FBancoAntigo;
};

// The grid and its three items are written at the save, items numbered 1 to 3; a deleted
// item's number is not taken again; an empty code is refused.
TEST_P(GrdDm, GridSavedWithItsItemsAndCoordinates)
{
  Grade("G1");
  EXPECT_EQ(Linhas("SELECT CODCOLIGADA, CODGRD, DESCRICAO FROM TGRD"), "1,G1,Chapas");
  EXPECT_EQ(Linhas("SELECT CODGRD, NSEQITMGRD, CODITMGRD, CODITMGRD1, CODITMGRD2, INATIVO FROM TITMGRD ORDER BY "
                   "NSEQITMGRD"),
            "G1,1,A1,A,1,0;G1,2,A2,A,2,0;G1,3,B1,B,1,0");
  ASSERT_TRUE(Dm->qItmGrd->Locate(QStringLiteral("CODITMGRD"), QStringLiteral("A2")));
  Dm->qItmGrd->Delete();
  Item("B2", "B", "2");
  ASSERT_TRUE(Dm->GravaAlteracoes());
  EXPECT_EQ(Linhas("SELECT NSEQITMGRD, CODITMGRD FROM TITMGRD ORDER BY NSEQITMGRD"), "1,A1;3,B1;4,B2");

  Dm->qItmGrd->Append();
  EXPECT_THROW(Dm->qItmGrd->Post(), Exception);
  Dm->qItmGrd->Cancel();
  Dm->qGrd->Append();
  try {
    Dm->qGrd->Post();
    ADD_FAILURE() << "saved without a code";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Código não foi preenchido!");
  }
  Dm->DesfazAlteracoes();
  // a code already kept is refused by the database; the save fails and keeps the changes
  Dm->qGrd->Append();
  Dm->qGrd->FieldByName(QStringLiteral("CODGRD"))->SetAsString(QStringLiteral("G1"));
  Dm->qGrd->Post();
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Grade já foi cadastrada. "));
    EXPECT_FALSE(Dm->GravaAlteracoes());
  }
  EXPECT_TRUE(Dm->qGrd->UpdatesPending());
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TGRD"), "1");
}

// A grid named by a product stays with its items; another goes with its items.
TEST_P(GrdDm, UsedGridIsNotDeleted)
{
  Grade("G1");
  Grade("G2");
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODGRD) VALUES (1, 5, '01', 'G1')");
  ASSERT_TRUE(Dm->qGrd->Locate(QStringLiteral("CODGRD"), QStringLiteral("G1")));
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
    EXPECT_THROW(Dm->qGrd->Delete(), EAbort);
  }
  ASSERT_TRUE(Dm->qGrd->Locate(QStringLiteral("CODGRD"), QStringLiteral("G2")));
  Dm->qGrd->Delete();
  EXPECT_EQ(Linhas("SELECT CODGRD FROM TGRD"), "G1");
  EXPECT_EQ(Linhas("SELECT CODGRD, COUNT(*) FROM TITMGRD GROUP BY CODGRD"), "G1,3");
  EXPECT_FALSE(Dm->qGrd->Database()->InTransaction());
}

// The use check takes the grid's code as a value: a code with an apostrophe used by a
// product keeps its grid.
TEST_P(GrdDm, UsedGridWithAnApostropheInItsCodeIsKept)
{
  Grade("D'AGUA");
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODGRD) VALUES (1, 5, '01', 'D''AGUA')");
  ASSERT_TRUE(Dm->qGrd->Locate(QStringLiteral("CODGRD"), QStringLiteral("D'AGUA")));
  {
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
    EXPECT_THROW(Dm->qGrd->Delete(), EAbort);
  }
  EXPECT_EQ(Linhas("SELECT CODGRD, (SELECT COUNT(*) FROM TITMGRD) FROM TGRD"), "D'AGUA,3");
}

// A copy to company 2: the current grid alone, then every grid; without overwrite a grid
// company 2 has stops the copy with the composite message, with it the grid is updated.
TEST_P(GrdDm, CopiesToAnotherCompany)
{
  Grade("G1");
  Grade("G2");
  Exec("INSERT INTO TGRD (CODCOLIGADA, CODGRD, DESCRICAO) VALUES (2, 'G2', 'Antiga')");
  ASSERT_TRUE(Dm->qGrd->Locate(QStringLiteral("CODGRD"), QStringLiteral("G1")));
  Dm->CopiaParaColigada(2, false, false);
  EXPECT_EQ(Linhas("SELECT CODGRD, DESCRICAO FROM TGRD WHERE CODCOLIGADA = 2 ORDER BY CODGRD"), "G1,Chapas;G2,Antiga");
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMGRD WHERE CODCOLIGADA = 2"), "3");

  Exec("DELETE FROM TITMGRD WHERE CODCOLIGADA = 2");
  Exec("DELETE FROM TGRD WHERE CODCOLIGADA = 2 AND CODGRD = 'G1'");
  const QString erro = Erro([&] { Dm->CopiaParaColigada(2, true, false); });
  EXPECT_TRUE(erro.startsWith("Erro ao copiar grade cujo código = [G2] para a coligada = 2 . #13 Mensagem original: "))
      << erro.toStdString();
  EXPECT_EQ(Linhas("SELECT CODGRD, DESCRICAO FROM TGRD WHERE CODCOLIGADA = 2 ORDER BY CODGRD"), "G1,Chapas;G2,Antiga");

  Dm->CopiaParaColigada(2, true, true);
  EXPECT_EQ(Linhas("SELECT CODGRD, DESCRICAO FROM TGRD WHERE CODCOLIGADA = 2 ORDER BY CODGRD"), "G1,Chapas;G2,Chapas");
  EXPECT_EQ(Linhas("SELECT CODGRD, COUNT(*) FROM TITMGRD WHERE CODCOLIGADA = 2 GROUP BY CODGRD ORDER BY CODGRD"),
            "G1,3;G2,3");
  EXPECT_FALSE(Dm->qGrd->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(GrdDm);

}  // namespace
