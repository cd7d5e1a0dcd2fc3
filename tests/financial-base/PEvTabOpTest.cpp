#include "PEdTabOp.h"
#include "PEmPcn.h"
#include "PEvTabOp.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "Main.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The optional-table forms opened from the menu over the registers module of company 1.
class TabOpFormTest : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    Dm = std::make_unique<TdmQXSData>();
    Pcn = std::make_unique<TfdmPcn>();
    RegistraTabelasOpcionais();
    FormRegistry->RegisterPair(fvTabOp2Ext, fdTabOp2Ext);
    FormRegistry->RegisterPair(fvTabOp3Ext, fdTabOp3Ext);
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    delete fvTabOp2Ext;
    delete fvTabOp3Ext;
    Pcn.reset();
    Dm.reset();
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    for (int n = 1; n <= 5; ++n) {
      UnregisterMenuTarget(QStringLiteral("TfvTabOp%1Ext").arg(n));
      UnregisterFormPair(QStringLiteral("TfvTabOp%1Ext").arg(n));
    }
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  QString Valor(const char* Sql) { return ExecSQLValorDB(Db, QString::fromUtf8(Sql), {}, QVariant()).toString(); }
  std::unique_ptr<TdmQXSData> Dm;
  std::unique_ptr<TfdmPcn> Pcn;
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
  QString FNomeBanco;
};

TEST_P(TabOpFormTest, UserAddsARowOfTableTwoWithoutAccountingPage)
{
  Param()->NomeTabOp2 = QStringLiteral("Obras");
  Param()->IntegracaoQXRatium = false;
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp2Ext"));
  ASSERT_NE(fvTabOp2Ext, nullptr);
  EXPECT_TRUE(fvTabOp2Ext->isVisible());
  EXPECT_TRUE(fvTabOp2Ext->Caption().startsWith(QStringLiteral("Obras"))) << qPrintable(fvTabOp2Ext->Caption());

  std::unique_ptr<TfdTabOp2Ext> f(CreateForm<TfdTabOp2Ext>(nullptr));
  f->show();
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_LE(f->width(), 1366);
  EXPECT_LE(f->height(), 768);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  EXPECT_FALSE(f->cPERMITELANC->isVisible());
  f->btnNovo->click();
  f->cCodTabOp->setFocus();
  QTest::keyClicks(f->cCodTabOp, "OB1");
  f->cDESCRICAO->setFocus();
  QTest::keyClicks(f->cDESCRICAO, "Obra Norte");
  {
    qxui::Script s;
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM FTB2 WHERE CODCOLIGADA = 1 AND CODTB2PCN = 'OB1'"), "Obra Norte");
  EXPECT_EQ(Valor("SELECT PERMITELANC FROM FTB2 WHERE CODTB2PCN = 'OB1'"), "1");
  EXPECT_EQ(Valor("SELECT ATIVO FROM FTB2 WHERE CODTB2PCN = 'OB1'"), "1");
  EXPECT_EQ(f->Caption(), QStringLiteral("Obras - Obra Norte"));
  EXPECT_TRUE(f->cCodTabOp->ReadOnly());
}

TEST_P(TabOpFormTest, DeletingARowTakesItsLinksAndApportionmentOrNothing)
{
  Exec("INSERT INTO FTB3 (CODCOLIGADA, CODTB3PCN, DESCRICAO) VALUES (1, 'A', 'Alfa')");
  Exec(
      "INSERT INTO FTB3CONT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTA, CODCONTA) VALUES (1, 1, "
      "'A', 1, 1, '1.1')");
  Exec(
      "INSERT INTO FTB3RAT (CODCOLIGADA, IDTB3CONT, CODTB3PCN, DEBOUCRED, CODCOLCONTAGER, CODCONTAGER) VALUES (1, "
      "1, 'A', 1, 1, 'G')");
  Exec("DROP TABLE FRELLAN");
  Exec("DROP TABLE FLAN");
  TfQXSMDI::RunTarget(QStringLiteral("TfvTabOp3Ext"));
  ASSERT_NE(fvTabOp3Ext, nullptr);
  // an entry still uses the code: nothing goes
  Exec(
      "CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, CODTB3PCN VARCHAR(25), PRIMARY "
      "KEY (CODCOLIGADA, IDLAN), CONSTRAINT FKFLAN_FTB3 FOREIGN KEY (CODCOLIGADA, CODTB3PCN) REFERENCES FTB3 "
      "(CODCOLIGADA, CODTB3PCN))");
  Exec("INSERT INTO FLAN VALUES (1, 1, 'A')");
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk,
             QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.\n"));
    fvTabOp3Ext->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3"), "1");

  Exec("DELETE FROM FLAN");
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    fvTabOp3Ext->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3RAT"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3CONT"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTB3"), "0");
}

QX_INSTANTIATE_DB_TEST(TabOpFormTest);

}  // namespace
